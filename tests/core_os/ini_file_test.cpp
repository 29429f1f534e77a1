/*
 * These tests write exact bytes to a file in a temporary folder, call the INI functions on its
 * path, and compare the returned value or the whole file afterwards. The read tests go through
 * tables of section, key and expected value. The write tests share one helper, which makes the
 * file, writes one key, checks every byte and reads the value back. Comparing whole files shows
 * damage to lines that the call had no reason to touch. The later tests repeat this for lone CR
 * line ends, byte-order marks, UTF-16 and double-byte names.
 */
#include "core_os/ini_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Mixes LF and CRLF line ends, blanks around names and values, a matched and an unmatched quote, a
// line without an equals sign, and two sections of the same name, so that one file serves every
// row of the first test.
const std::string kFile = "; comment line\n"
                          "[Settings]\r\n"
                          "Window=ABC\r\n"
                          "  font  =  \"quoted value\"  \n"
                          "empty=\n"
                          "no equals sign\n"
                          "[ html ]\n"
                          "BgColor = 255\n"
                          "Half=\"one\n"
                          "[Settings]\n"
                          "Later=second section of the same name\n";

// One write into a file that holds `before` (no file when it is empty):
// the file afterwards and the value read back.
struct WriteCase
{
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // The whole file, not just the changed line. A successful write ends each line with CRLF, so
    // untouched lines that ended in LF differ here from `before`.
    std::string after;
};

// Taking the table by reference to an array lets N be deduced, so rows can be added without
// keeping a count.
template <std::size_t N>
void ExpectWrites(const WriteCase (&cases)[N], const std::string& path)
{
    for (const auto& c : cases) {
        // The cases share one path. Without the removal, a case with an empty `before` would start
        // from the file that the previous case left.
        std::filesystem::remove(path);
        if (!c.before.empty())
            WriteAll(path, c.before);
        EXPECT_TRUE(IniWriteString(c.section, c.key, c.value, path)) << c.name;
        EXPECT_EQ(ReadAll(path), c.after) << c.name;
        // The default "-" is not the value of any case, so a key that was written but cannot be
        // found again fails here. The names are passed as the case gives them, blanks included, so
        // reading must trim them as writing does.
        EXPECT_EQ(IniGetString(c.section, c.key, "-", path), c.value) << c.name;
    }
}

TEST(IniFile, ReadsLikeThePlatform)
{
    TempFolder dir;
    const std::string path = dir.File("t.ini");
    WriteAll(path, kFile);
    struct
    {
        const char* section;
        const char* key;
        // "default" marks a lookup that must fail. An empty value is still a found key and gives
        // "", while a line without an equals sign is no key at all. "Later" stands only in the
        // second [Settings], so the search must go on past the end of the first one.
        const char* value;
    } cases[] = {
        {"Settings", "Window", "ABC"},
        {"SETTINGS", "window", "ABC"},
        {"Settings", "Font", "quoted value"},
        {"Settings", "empty", ""},
        {"Settings", "no equals sign", "default"},
        {"Html", "bgcolor", "255"},
        {"Html", "Half", "\"one"},
        {"Html", "Window", "default"},
        {"Settings", "Later", "second section of the same name"},
        {" settings\t", " Window ", "ABC"},
        {"; comment line", "x", "default"},
        {"Missing", "Window", "default"},
    };
    for (auto c : cases)
        EXPECT_EQ(IniGetString(c.section, c.key, "default", path), c.value) << c.section << "/" << c.key;
    // A missing file reads like a missing key.
    EXPECT_EQ(IniGetString("Settings", "Window", "default", dir.File("absent.ini")), "default");
}

TEST(IniFile, StringsGoThroughA4096ByteBuffer)
{
    TempFolder dir;
    const std::string path = dir.File("t.ini");
    // The zero byte is added as a std::string of length one, because inside a plain literal it
    // would end the text and "cd" would never reach the file.
    WriteAll(path, "[s]\nlong=" + std::string(5000, 'x') + "\nnul=ab" + std::string(1, '\0') + "cd\n");
    // One of the 4096 bytes goes to the terminating zero, so 4095 characters of the value remain.
    EXPECT_EQ(IniGetString("s", "long", "", path), std::string(4095, 'x'));
    // The cut applies to the default as well, not only to text from the file.
    EXPECT_EQ(IniGetString("s", "none", std::string(4096, 'd'), path), std::string(4095, 'd'));
    EXPECT_EQ(IniGetString("s", "nul", "", path), "ab");
}

// The integer reading: the default only for a missing key or an empty value;
// otherwise an optional sign and decimal digits up to the first other
// character, with 32-bit wrap-around, and 0 when there are no digits.
TEST(IniFile, IntegerReadingRule)
{
    struct
    {
        const char* value;
        // Worked rows: 2147483648 is one above the largest int and wraps to the smallest, and
        // 4294967297 is 2^32 + 1 and wraps to 1. "0x10" stops at the x and gives 0. Blanks and
        // matching quotes are gone before the digits are read, so " 5 " gives 5 and "\"9\"" gives
        // 9. The smallest int is spelled as a subtraction because 2147483648 does not fit an int
        // literal.
        int expected;
    } cases[] = {
        {"16777215", 16777215},
        {"-42", -42},
        {"+7", 7},
        {"12abc", 12},
        {"0x10", 0},
        {"abc", 0},
        {"-", 0},
        {" 5 ", 5},
        {"\"9\"", 9},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},
        {"4294967297", 1},
        {"-2147483648", -2147483647 - 1},
        {"1 2", 1},
        {"", 99},
    };
    TempFolder dir;
    const std::string path = dir.File("t.ini");
    for (auto c : cases) {
        WriteAll(path, std::string("[s]\nk=") + c.value + "\n");
        EXPECT_EQ(IniGetInt("s", "k", 99, path), c.expected) << '"' << c.value << '"';
    }
    EXPECT_EQ(IniGetInt("s", "missing", 99, path), 99);
}

TEST(IniFile, WritesKeepEveryOtherLine)
{
    // A replaced line takes the caller's spelling of the key, while the section header keeps its
    // own. A new key goes after the last non-blank line of its section: z=3 follows "odd line" and
    // stays above the blank line before [B]. If only the second section of a name has the key, it
    // is replaced there and not added to the first.
    const WriteCase cases[] = {
        {"new file", "", "Settings", "Font", "AB", "[Settings]\r\nFont=AB\r\n"},
        {"replace, any case", "[settings]\nFONT = old \n", "Settings", "Font", "new", "[settings]\r\nFont=new\r\n"},
        {"new key ends its section", "; c\n[A]\nx=1\nodd line\n\n[B]\ny=2", "a", "z", "3",
            "; c\r\n[A]\r\nx=1\r\nodd line\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"new section ends the file", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"bytes kept", "[A]\n\x82\xa0=\xff\tz \n", "A", "k", "v", "[A]\r\n\x82\xa0=\xff\tz \r\nk=v\r\n"},
        {"blanks around names", "[A]\nk=1\n", " a ", " k\t", "2", "[A]\r\nk=2\r\n"},
        {"blanks around a new name", "", " B ", " k ", "v", "[B]\r\nk=v\r\n"},
        {"second section of a name", "[A]\n[B]\n[A]\nk=1\n", "A", "k", "2", "[A]\r\n[B]\r\n[A]\r\nk=2\r\n"},
    };
    TempFolder dir;
    ExpectWrites(cases, dir.File("t.ini"));
}

TEST(IniFile, DeletingASectionRemovesAllItsLines)
{
    TempFolder dir;
    const std::string path = dir.File("t.ini");
    // The section occurs twice in different case, and a comment line stands inside the first. All
    // of it must go, leaving [A] and [B] side by side.
    WriteAll(
        path, "[A]\nx=1\n[Recent File List]\nFile1=/a\nFile7=/b\n; note\n[recent file list]\nFile2=/c\n[B]\ny=2\n");
    EXPECT_TRUE(IniDeleteSection("Recent File List", path));
    EXPECT_EQ(ReadAll(path), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    // Having nothing to delete counts as success, both for a missing section and for a missing
    // file, and the missing file must not be created.
    EXPECT_TRUE(IniDeleteSection("None", path));
    EXPECT_TRUE(IniDeleteSection("A", dir.File("absent.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.ini")));
}

TEST(IniFile, RefusedWritesLeaveTheFileAlone)
{
    TempFolder dir;
    const std::string path = dir.File("t.ini");
    WriteAll(path, "[A]\nx=1\n");
    // Each row has a character that would change how the file is parsed: a line break in a value
    // or section name, a bracket closing the header early, an equals sign inside a key, or a key
    // that would read as a header or a comment.
    struct
    {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {
        {"A", "x", "two\r\nlines"},
        {"A", "x", "line\nfeed"},
        {"A]", "x", "v"},
        {"A", "x=y", "v"},
        {"A", "[B]", "v"},
        {"A", "; c", "v"},
        {"A\n", "x", "v"},
    };
    for (auto c : bad)
        EXPECT_FALSE(IniWriteString(c.section, c.key, c.value, path)) << c.section << "/" << c.key;
    // The LF line ends show that the file was not even rewritten, since a successful write would
    // have turned them into CRLF.
    EXPECT_EQ(ReadAll(path), "[A]\nx=1\n");

    // A folder that does not exist, and a path that is a folder.
    EXPECT_FALSE(IniWriteString("A", "x", "v", dir.File("no/such.ini")));
    EXPECT_FALSE(IniWriteString("A", "x", "v", dir.Path().string()));
    EXPECT_FALSE(IniDeleteSection("A", dir.Path().string()));
}

// Files edited by hand, as other editors save them.

// A UTF-16 file's bytes: its byte-order mark, then the units.
std::string Utf16File(std::u16string_view text, bool little = true)
{
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    // Units are copied one by one without checking surrogates, so a test can put an unpaired one
    // in the file. U+3042 becomes the bytes 42 30 in little-endian order and 30 42 in big-endian
    // order.
    for (char16_t u : text) {
        bytes += char(little ? u & 0xFF : u >> 8);
        bytes += char(little ? u >> 8 : u & 0xFF);
    }
    return bytes;
}

TEST(IniFile, ReadsHandEditedFiles)
{
    struct
    {
        const char* name;
        std::string file;
        const char* section;
        // In the double-byte rows 0x83 is a lead byte, and the 0x41 or 0x61 after it is half of a
        // character, not the letter A or a. Folding it would make two different names equal. The S
        // and k after the pair are real letters and do fold.
        const char* key;
        const char* def;
        // Values come back in code page 932 whatever the file's encoding: U+3042 reads as 82 A0,
        // and a surrogate pair that the code page lacks becomes a single question mark.
        std::string value;
    } cases[] = {
        {"lone CR ends a line", "[Settings]\rWindow=ABC\rFont=X\r", "Settings", "Font", "-", "X"},
        {"line ends mixed", "[A]\r\nx=1\ry=2\nz=3", "A", "y", "-", "2"},
        {"line ends mixed, last", "[A]\r\nx=1\ry=2\nz=3", "A", "z", "-", "3"},
        {"single quotes", "[s]\nk='7'\n", "s", "k", "-", "7"},
        {"single quotes inside blanks", "[s]\nk =  'a b'  \n", "s", "k", "-", "a b"},
        {"one single quote", "[s]\nk='7\n", "s", "k", "-", "'7"},
        {"quotes that do not match", "[s]\nk='7\"\n", "s", "k", "-", "'7\""},
        {"UTF-8 mark before the first section", "\xEF\xBB\xBF[Settings]\r\nWindow=ABC\r\n", "Settings", "Window", "-",
            "ABC"},
        {"default loses trailing blanks", "[s]\n", "s", "k", "dflt \t ", "dflt"},
        {"default keeps leading blanks", "[s]\n", "s", "k", "  d", "  d"},
        {"a trail byte is not case-folded", "[s]\n\x83\x41=a\n", "s", "\x83\x61", "-", "-"},
        {"nor the other way", "[s]\n\x83\x61=a\n", "s", "\x83\x41", "-", "-"},
        {"a double-byte name matches itself", "[s]\n\x83\x41=a\n", "s", "\x83\x41", "-", "a"},
        {"letters after it still fold", "[\x83\x41S]\n\x83\x41k=a\n", "\x83\x41s", "\x83\x41K", "-", "a"},
        {"UTF-16 little-endian", Utf16File(u"[Settings]\r\nFace=\x3042\r\n"), "settings", "Face", "-", "\x82\xA0"},
        {"UTF-16 big-endian", Utf16File(u"[Settings]\rWindow=ABC\r", false), "Settings", "Window", "-", "ABC"},
        {"UTF-16 with a character the code page lacks", Utf16File(u"[s]\nk=\xD83D\xDE00!\n"), "s", "k", "-", "?!"},
    };
    TempFolder dir;
    const std::string path = dir.File("t.ini");
    for (const auto& c : cases) {
        WriteAll(path, c.file);
        EXPECT_EQ(IniGetString(c.section, c.key, c.def, path), c.value) << c.name;
    }
    WriteAll(path, "[s]\nk='7'\nm=\"-3\"\n");
    // Quotes are removed before the number is read; otherwise the leading quote would be no digit
    // and the result 0.
    EXPECT_EQ(IniGetInt("s", "k", 0, path), 7);
    EXPECT_EQ(IniGetInt("s", "m", 0, path), -3);
}

TEST(IniFile, WritesIntoHandEditedFilesInTheirOwnForm)
{
    // The file keeps its encoding, byte order and mark; only line ends change. UTF-16 lines must
    // not pass through the code page, which would lose the emoji and the unpaired DC00. The new
    // value is converted the other way: 82 A0 95 5C is stored as U+3042 U+8868. A UTF-8 mark must
    // not hide the first header, or a second [Settings] would be added.
    const WriteCase cases[] = {
        {"lone CRs", "[A]\rx=1\r", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"lone CRs, a key replaced", "[A]\rx=1\rz=3", "a", "X", "9", "[A]\r\nX=9\r\nz=3\r\n"},
        {"UTF-8 mark kept, no second section", "\xEF\xBB\xBF[Settings]\r\nWindow=ABC\r\n", "Settings", "Font", "AB",
            "\xEF\xBB\xBF[Settings]\r\nWindow=ABC\r\nFont=AB\r\n"},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", "Html", "BgColor", "1", "\xEF\xBB\xBF[Html]\r\nBgColor=1\r\n"},
        {"UTF-16, other lines exactly as they were",
            Utf16File(u"; \xD83D\xDE00\n[Settings]\nName=\xFF5E\x2225\r\nOdd=\xDC00\n"), "Settings", "Font", "AB",
            Utf16File(u"; \xD83D\xDE00\r\n[Settings]\r\nName=\xFF5E\x2225\r\nOdd=\xDC00\r\nFont=AB\r\n")},
        {"UTF-16, a code-page value", Utf16File(u"[s]\r\nk=1\r\n"), "s", "k", "\x82\xA0\x95\x5C",
            Utf16File(u"[s]\r\nk=\x3042\x8868\r\n")},
        {"UTF-16 big-endian, a new section", Utf16File(u"[A]\r\nx=1\r\n", false), "B", "y", "2",
            Utf16File(u"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", false)},
        {"a double-byte key is not another's", "[s]\r\n\x83\x41=a\r\n", "s", "\x83\x61", "b",
            "[s]\r\n\x83\x41=a\r\n\x83\x61=b\r\n"},
    };
    TempFolder dir;
    const std::string path = dir.File("t.ini");
    ExpectWrites(cases, path);

    const std::string utf16
        = Utf16File(u"[A]\r\nx=1\r\n[Recent File List]\r\nFile1=/\x3042\r\n[B]\r\ny=\xD83D\xDE00\r\n");
    WriteAll(path, utf16);
    EXPECT_TRUE(IniDeleteSection("recent file list", path));
    EXPECT_EQ(ReadAll(path), Utf16File(u"[A]\r\nx=1\r\n[B]\r\ny=\xD83D\xDE00\r\n"));

    // UTF-16 that ends in half a unit cannot be written back exactly: the
    // write fails and the file stays as it was.
    const std::string odd = Utf16File(u"[A]\r\nx=1\r\n") + "\x41";
    WriteAll(path, odd);
    // The stray last byte stops writes only; reading still finds the key.
    EXPECT_EQ(IniGetString("A", "x", "-", path), "1");
    EXPECT_FALSE(IniWriteString("A", "x", "2", path));
    EXPECT_FALSE(IniDeleteSection("A", path));
    EXPECT_EQ(ReadAll(path), odd);
}

} // namespace

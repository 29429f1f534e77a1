/*
 * Checks how the program's settings are turned into text, where their file goes and what is read
 * back from it. The typed readers and writers sit on a CSettingsStore, which keeps sections of
 * key=value lines; structures go through a letter encoding of their bytes, while colours and
 * counts that are single numbers are stored in decimal. Most tests use a fixture with a store on a
 * file in a temporary folder, and either write through the store and inspect the text, or plant
 * text and read it through the store. Absent, short or garbled values have to come back as
 * defaults or as nothing.
 */
#include "core_desktop/settings_keys.h"
#include "core_os/settings_store.h"
#include "program_profile.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace settings;

// Also checks the line ends: getline takes the \n, and the \r that must precede it is removed
// here, so callers compare bare text.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A byte becomes two letters, low half first, each counted from 'A': 0x2C gives 12, 'M', then 2,
// 'C'.
TEST(ProfileBinary, LetterEncoding)
{
    struct
    {
        Bytes bytes;
        const char* letters;
    } cases[] = {
        {{0x2C}, "MC"},
        {{0x1F}, "PB"},
        {{0x00, 0xFF}, "AAPP"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeProfileBinary(c.bytes), c.letters);
        EXPECT_EQ(DecodeProfileBinary(c.letters), c.bytes) << c.letters;
    }
    // Decoding does not reject letters outside A to P; it computes first + 16 * second and keeps
    // the low eight bits. For "a~" that is 32 + 16 * 61 = 1008, which leaves 240; for "AZ" it is
    // 16 * 25 = 400, which leaves 0x90. An odd last letter is dropped, so "MCP" is one byte and
    // "P" none. These inputs do not survive a round trip, hence the separate table.
    struct
    {
        std::string letters;
        Bytes bytes;
    } unchecked[] = {
        {"QA", {0x10}},
        {"MCP", {0x2C}},
        {"P", {}},
        {"a~", {240}},
        {"\xff\xff", {158}},
        {"AZ", {0x90}},
    };
    for (const auto& c : unchecked)
        EXPECT_EQ(DecodeProfileBinary(c.letters), c.bytes) << c.letters;
}

TEST(SettingsFilePath, FollowsTheExecutableName)
{
    EXPECT_EQ(SettingsFilePath("/opt/tw/tintwr"), "/opt/tw/tintwr.ini");
    EXPECT_EQ(SettingsFilePath("/opt/tw/tintwr.exe"), "/opt/tw/tintwr.ini");
    // The dot belongs to the folder, not to an extension, so .ini is appended to the whole name.
    EXPECT_EQ(SettingsFilePath("/opt/t.w/tintwr"), "/opt/t.w/tintwr.ini");
    // Here the settings path would be the executable itself, so there is no path at all.
    EXPECT_EQ(SettingsFilePath("/opt/tw/odd.ini"), std::nullopt);
    EXPECT_EQ(SettingsFilePath(""), std::nullopt);
}

// Where the settings of a running program go. A folder that does not exist
// stands for one that cannot be written, which root could write anyway.
TEST(ChooseSettingsFilePath, BesideAWritableExecutableElseInTheUsersConfigurationFolder)
{
    TempFolder dir;
    const std::string home = dir.File("home");
    // Neither "missing" nor "bin" exists, so these cases have to fall back to the user's
    // configuration folder.
    const std::string missing = dir.File("missing/bin/tintwr");
    struct Case
    {
        const char* name;
        std::string exe;
        std::optional<std::string> configHome;
        std::string expected;
    };
    // Root, whose folder of its own may be any installed copy's, never
    // keeps them beside the program.
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {"a writable folder", dir.File("tintwr"), dir.File("cfg"),
            root ? dir.File("cfg/tintwr/tintwr.ini") : dir.File("tintwr.ini")},
        {"XDG_CONFIG_HOME", missing, dir.File("cfg"), dir.File("cfg/tintwr/tintwr.ini")},
        {"no XDG_CONFIG_HOME", missing, std::nullopt, home + "/.config/tintwr/tintwr.ini"},
        {"an empty XDG_CONFIG_HOME", missing, std::string(), home + "/.config/tintwr/tintwr.ini"},
        {"a relative XDG_CONFIG_HOME", missing, std::string("cfg"), home + "/.config/tintwr/tintwr.ini"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        // For root the first case expects the configuration folder too, so this is false in every
        // case and the access expected is Shared.
        const bool beside = c.expected == dir.File("tintwr.ini");
        const SettingsLocation expected{c.expected, beside ? TargetAccess::Private : TargetAccess::Shared};
        EXPECT_EQ(ChooseSettingsFilePath(c.exe, "tintwr", "tintwr.ini"), expected);
        // The folder is there to be written at the end, for this user alone.
        struct stat st;
        const std::string folder = c.expected.substr(0, c.expected.rfind('/'));
        // The test never creates the configuration folders, so finding one here shows that
        // choosing the path made it.
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        if (!beside) {
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
    }
    // Falling back must not create the executable's missing folder on the way.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

// Members are built in the order declared: the path needs the folder and the store needs the path.
// Constructing the store does not create the file.
class SettingsTest : public ::testing::Test
{
protected:
    TempFolder m_dir;
    std::string m_path = m_dir.File("tintwr.ini");
    CSettingsStore m_store{m_path};
};

TEST_F(SettingsTest, WorkedValues)
{
    // A colour is four bytes, red first and the last one zero, so pure red is FF 00 00 00,
    // "PPAAAAAA". Four corners make 16 bytes, 32 letters.
    WriteCornerColors(m_store, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)});
    EXPECT_EQ(m_store.GetProfileString("Settings", "Colors"), "PPAAAAAAAAPPAAAAAAAAPPAAPPPPPPAA");
    WriteCornerColors(m_store, {0, 0, 0, 0});
    EXPECT_EQ(m_store.GetProfileString("Settings", "Colors"), std::string(32, 'A'));

    WINDOWPLACEMENT wp;
    wp.ptMinPosition = {-1, -1};
    wp.ptMaxPosition = {-1, -1};
    // Coordinates are four little-endian bytes each: 740 is 0x2E4, bytes E4 02 00 00, which gives
    // "EOCAAAAA". The whole placement takes 44 bytes, and the leading "MC" is that size, 0x2C.
    wp.rcNormalPosition = {100, 80, 740, 560};
    WriteWindowPlacement(m_store, wp);
    EXPECT_EQ(m_store.GetProfileString("Settings", "Window"),
        "MCAAAAAAAAAAAAAABAAAAAAAPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPEGAAAAAAAFAAAAAAEOCAAAAAADCAAAAA");
    EXPECT_EQ(ReadWindowPlacement(m_store), wp);

    WriteBgColor(m_store, RGB(255, 255, 255));
    EXPECT_EQ(m_store.GetProfileString("Html", "BgColor"), "16777215");
    WriteBgColor(m_store, 0x00FF0000);
    EXPECT_EQ(m_store.GetProfileString("Html", "BgColor"), "16711680");
    EXPECT_EQ(ReadBgColor(m_store), 0x00FF0000u);
}

TEST_F(SettingsTest, BinaryValuesAreCutToTheirSizeOrAbsent)
{
    LOGFONT lf = DefaultEditorFont(96);
    auto font = LogFontToBytes(lf);
    Bytes longer(font.begin(), font.end());
    // 15 bytes beyond the 60 of a font. The raw read returns all 75, while ReadFont uses the first
    // 60 and ignores the rest.
    longer.resize(75, 0x5A);
    WriteAll(m_path,
        "[Html]\nFont=" + EncodeProfileBinary(longer) + "\n[Settings]\nFont="
            + EncodeProfileBinary(Bytes(font.begin(), font.begin() + 59)) + "\nColors=\nWindow=QA\n");
    EXPECT_EQ(m_store.GetProfileString("Html", "Font").size(), 150u);
    EXPECT_EQ(m_store.GetProfileBinary("Html", "Font")->size(), 75u);
    EXPECT_EQ(ReadFont(m_store, kSectionHtml), lf);
    // One byte short of a font counts as no font; nothing is filled in.
    EXPECT_EQ(ReadFont(m_store, kSectionSettings), std::nullopt);
    EXPECT_EQ(m_store.GetProfileBinary("Settings", "Colors"), std::nullopt);
    EXPECT_EQ(ReadCornerColors(m_store), std::nullopt);
    // "QA" decodes to a single byte, which the raw read hands over but which is too short for a
    // placement.
    EXPECT_EQ(m_store.GetProfileBinary("Settings", "Window"), Bytes{0x10});
    EXPECT_EQ(ReadWindowPlacement(m_store), std::nullopt);
}

TEST_F(SettingsTest, FirstRunDefaults)
{
    auto expectDefaults = [this](const char* what) {
        EXPECT_EQ(ReadWindowPlacement(m_store), std::nullopt) << what;
        EXPECT_EQ(ReadFont(m_store, kSectionSettings), std::nullopt) << what;
        EXPECT_EQ(ReadCornerColors(m_store), std::nullopt) << what;
        EXPECT_EQ(ReadFont(m_store, kSectionHtml), std::nullopt) << what;
        EXPECT_EQ(ReadBgColor(m_store), 0xFFFFFFu) << what;
        EXPECT_EQ(ReadRecentFiles(m_store), RecentFileList(kRecentFileCount)) << what;
        EXPECT_EQ(ReadPreviewPages(m_store), 0) << what;
    };
    expectDefaults("no file");

    std::string garbage;
    // A fixed seed gives the same garbage on every run; the arithmetic wraps at 32 bits and the
    // top byte is taken.
    std::uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        garbage += char(x >> 24);
    }
    WriteAll(m_path, garbage);
    expectDefaults("garbage");

    LOGFONT editor = DefaultEditorFont(96);
    EXPECT_EQ(editor.faceName(), "FixedSys");
    EXPECT_EQ(editor.lfHeight, -18);
    LOGFONT preview = DefaultPreviewFont(96);
    EXPECT_EQ(preview.faceName(), "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
    EXPECT_EQ(preview.lfHeight, -16);
    EXPECT_EQ(preview.lfCharSet, 1);
}

TEST_F(SettingsTest, FirstRunWritesTheLinesInOrder)
{
    // The end of a first run: frame, then view, then the application.
    WINDOWPLACEMENT wp;
    WriteWindowPlacement(m_store, wp);
    WriteFont(m_store, kSectionSettings, DefaultEditorFont(96));
    WriteFont(m_store, kSectionHtml, DefaultPreviewFont(96));
    // Written after the [Html] font, yet expected under [Settings]: a new key joins its existing
    // section rather than the end of the file.
    WriteCornerColors(m_store, {0, 0, 0, 0});
    WriteBgColor(m_store, kDefaultBgColor);
    WriteRecentFiles(m_store, {"/home/u/a.twr"});
    // Zero pages add no line, which is why nine lines are expected and not ten.
    WritePreviewPages(m_store, 0);

    auto lines = Lines(ReadAll(m_path));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "[Settings]");
    EXPECT_EQ(lines[1], "Window=" + EncodeProfileBinary(WindowPlacementToBytes(wp)));
    EXPECT_EQ(lines[1].size(), 7u + 88u);
    EXPECT_EQ(lines[2].substr(0, 5), "Font=");
    EXPECT_EQ(lines[2].size(), 5u + 120u);
    EXPECT_EQ(lines[3], "Colors=" + std::string(32, 'A'));
    EXPECT_EQ(lines[4], "[Html]");
    EXPECT_EQ(lines[5].size(), 5u + 120u);
    EXPECT_EQ(lines[6], "BgColor=16777215");
    EXPECT_EQ(lines[7], "[Recent File List]");
    EXPECT_EQ(lines[8], "File1=/home/u/a.twr");
    EXPECT_EQ(ReadFont(m_store, kSectionHtml), DefaultPreviewFont(96));
}

TEST_F(SettingsTest, RecentFileSectionIsRewrittenFromScratch)
{
    WriteAll(m_path,
        "[Recent File List]\nFile1=/a.twr\nFile2=\nFile3=/c d.twr\nFile7=/x.twr\nMine=1\n"
        "[Settings]\nPreviewPages=2\nUnknown=kept\n[Custom]\nk=v\n");
    RecentFileList files = ReadRecentFiles(m_store);
    // The list has five places whatever the file holds: gaps read as empty strings, and File7 lies
    // beyond the range.
    EXPECT_EQ(files, (RecentFileList{"/a.twr", "", "/c d.twr", "", ""}));

    WriteRecentFiles(m_store, files);
    WritePreviewPages(m_store, ReadPreviewPages(m_store));
    // The old section goes as a whole, with File7 and Mine, and comes back at the end of the file.
    // Empty entries get no line but keep their number, so File3 does not become File2. The kept
    // lines were planted with a bare \n and must now end in \r\n, as Lines checks.
    EXPECT_EQ(Lines(ReadAll(m_path)),
        (std::vector<std::string>{"[Settings]", "PreviewPages=2", "Unknown=kept", "[Custom]", "k=v",
            "[Recent File List]", "File1=/a.twr", "File3=/c d.twr"}));
}

TEST_F(SettingsTest, PreviewPagesWrittenOnlyWhenNotZero)
{
    WritePreviewPages(m_store, 0);
    // Writing zero does not even create the file; a missing key reads as zero anyway.
    EXPECT_FALSE(std::filesystem::exists(m_path));
    WritePreviewPages(m_store, 3);
    EXPECT_EQ(ReadPreviewPages(m_store), 3);
}

TEST_F(SettingsTest, WritesToAnUnwritablePlaceFailQuietly)
{
    // The store does not create the missing parent folder: writes return false and reads give the
    // caller's default.
    CSettingsStore nowhere(m_dir.File("missing/tintwr.ini"));
    EXPECT_FALSE(nowhere.WriteProfileInt("Html", "BgColor", 1));
    EXPECT_FALSE(nowhere.WriteProfileBinary("Settings", "Colors", Bytes{1, 2}));
    EXPECT_EQ(nowhere.GetProfileInt("Html", "BgColor", 7), 7);

    WriteAll(m_path, "[Html]\nBgColor=5\n");
    EXPECT_TRUE(m_store.WriteProfileInt("Html", "BgColor", -1));
    EXPECT_EQ(m_store.GetProfileInt("Html", "BgColor", 7), -1);
    // A line break would split the value into two lines of the file, so the write is refused.
    EXPECT_FALSE(m_store.WriteProfileString("Recent File List", "File1", "/bad\npath"));
    // Without a key the whole section is removed, so the read below falls back to its default, 7.
    EXPECT_TRUE(m_store.WriteProfileString("Html", std::nullopt, ""));
    EXPECT_EQ(m_store.GetProfileInt("Html", "BgColor", 7), 7);
}

} // namespace

/*
 * Drives a most-recent-first list of fixed size and the menu captions made from it. Entries()
 * flattens a list, so that order and length are compared in one assertion. The caption and
 * path-shortening suites each run one test body over a table of UTF-8 strings.
 */
#include "framework/recent_file_list.h"

#include <gtest/gtest.h>

namespace {

QStringList Entries(const CRecentFileList& list)
{
    QStringList out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.append(list[i]);
    return out;
}

TEST(RecentFileList, KeepsFiveMostRecentFirstAndMovesAReopenedOne)
{
    CRecentFileList list(5);
    for (int i = 1; i <= 5; ++i)
        list.Add(QStringLiteral("/w/f%1.twr").arg(i));
    EXPECT_EQ(Entries(list), (QStringList{"/w/f5.twr", "/w/f4.twr", "/w/f3.twr", "/w/f2.twr", "/w/f1.twr"}));

    // The sixth path pushes out the oldest one, f1.
    list.Add(QStringLiteral("/w/f6.twr"));
    EXPECT_EQ(Entries(list), (QStringList{"/w/f6.twr", "/w/f5.twr", "/w/f4.twr", "/w/f3.twr", "/w/f2.twr"}));

    // f4 stands third, so it moves to the front, f6 and f5 shift down by one, and nothing drops
    // off the end.
    list.Add(QStringLiteral("/w/f4.twr"));
    EXPECT_EQ(Entries(list), (QStringList{"/w/f4.twr", "/w/f6.twr", "/w/f5.twr", "/w/f3.twr", "/w/f2.twr"}));

    // Paths differing only in case are different files here.
    list.Add(QStringLiteral("/w/F4.twr"));
    EXPECT_EQ(list[0], QStringLiteral("/w/F4.twr"));
    EXPECT_EQ(list[1], QStringLiteral("/w/f4.twr"));

    // The list was full with F4 in front, f2 having dropped out. Removing slot 0 moves the others
    // up and leaves slot 4 readable as an empty string, so the count falls to 4.
    list.Remove(0);
    EXPECT_EQ(list[0], QStringLiteral("/w/f4.twr"));
    EXPECT_EQ(list[4], QString());
    EXPECT_EQ(list.GetCount(), 4);
}

TEST(RecentFileList, CountStopsAtTheFirstEmptyEntry)
{
    CRecentFileList list(5);
    EXPECT_EQ(list.GetCount(), 0);
    list.Add(QStringLiteral("/a"));
    list.Add(QStringLiteral("/b"));
    EXPECT_EQ(list.GetCount(), 2);
}

struct CaptionCase
{
    const char* path;
    const char* curDir;
    const char* caption;
};

class RecentFileCaption : public ::testing::TestWithParam<CaptionCase>
{ };

TEST_P(RecentFileCaption, NamesTheFileAsTheMenuShowsIt)
{
    CRecentFileList list(5);
    list.Add(QString::fromUtf8(GetParam().path));
    EXPECT_EQ(list.MenuCaption(0, QString::fromUtf8(GetParam().curDir)), QString::fromUtf8(GetParam().caption));
}

// The bare name appears only for a file directly in the current folder; a parent such as /home
// gives the full path. An ampersand is doubled because a single one marks a menu mnemonic.
INSTANTIATE_TEST_SUITE_P(Cases, RecentFileCaption,
    ::testing::Values(CaptionCase{"/home/user/a.twr", "/home/user", "&1 a.twr"},
        CaptionCase{"/home/user/a.twr", "/home/user/", "&1 a.twr"},
        CaptionCase{"/home/user/a.twr", "/home", "&1 /home/user/a.twr"},
        CaptionCase{"/home/user/R&D.twr", "/home/user", "&1 R&&D.twr"},
        CaptionCase{"/home/user/R&D.twr", "/tmp", "&1 /home/user/R&&D.twr"},
        CaptionCase{"/home/user/projects/2024/spring/colours.twr", "/tmp", "&1 /.../2024/spring/colours.twr"},
        CaptionCase{"/home/user/サンプル.twr", "/home/user", "&1 サンプル.twr"}));

struct AbbreviateCase
{
    const char* path;
    const char* shortened;
};

class Abbreviate : public ::testing::TestWithParam<AbbreviateCase>
{ };

TEST_P(Abbreviate, KeepsTheFileNameWithinThirtyCharacters)
{
    const QString out = AbbreviatePath(QString::fromUtf8(GetParam().path), 30);
    EXPECT_EQ(out, QString::fromUtf8(GetParam().shortened));
    const QString name = QString::fromUtf8(GetParam().path).section(QLatin1Char('/'), -1);
    EXPECT_TRUE(out.endsWith(name));
    // A name longer than the limit is kept whole, so the bound applies only to names that fit.
    if (name.size() <= 30) {
        EXPECT_LE(out.size(), 30);
    }
}

// Folders go from the front: the third path has 38 characters and its shortened form exactly 30.
// In the fourth, the 29-character name leaves no room for "/.../", so it stands alone.
INSTANTIATE_TEST_SUITE_P(Cases, Abbreviate,
    ::testing::Values(AbbreviateCase{"/short/path.twr", "/short/path.twr"},
        AbbreviateCase{"/exactly/thirty/chars/ab.twr12", "/exactly/thirty/chars/ab.twr12"},
        AbbreviateCase{"/a/very/long/folder/name/here/file.twr", "/.../folder/name/here/file.twr"},
        AbbreviateCase{"/folder/averyveryverylongfilename.twr", "averyveryverylongfilename.twr"},
        AbbreviateCase{
            "/x/a_file_name_that_is_over_thirty_characters.twr", "a_file_name_that_is_over_thirty_characters.twr"}));

} // namespace

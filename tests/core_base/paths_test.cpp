/*
 * Checks how a path splits into folder and extension and how two parts join, with some
 * expectations chosen by the separators the platform accepts.
 */
#include "core_base/paths.h"

#include <gtest/gtest.h>
#include <span>

namespace {

const bool kBackslashSeparates = kPathSeparators.size() > 1;

struct PathCase
{
    const char* path;
    const char* folder; // RemoveFileSpec
    const char* withIni; // RenameExtension(path, ".ini")
};

} // namespace

TEST(Paths, FolderAndExtensionOfAPath)
{
    // The root keeps its slash and a bare name has an empty folder. The dot in /a.d belongs to a
    // folder, so c gains .ini there.
    const PathCase both[] = {
        {"/a/b/c.exe", "/a/b", "/a/b/c.ini"},
        {"/c", "/", "/c.ini"},
        {"c.exe", "", "c.ini"},
        {"/a.d/c", "/a.d", "/a.d/c.ini"},
    };
    for (const auto& c : both) {
        EXPECT_EQ(RemoveFileSpec(c.path), c.folder) << c.path;
        EXPECT_EQ(RenameExtension(c.path, ".ini"), c.withIni) << c.path;
    }
    // A backslash separates only on Windows; elsewhere it is part of a name.
    const PathCase windows[] = {
        {"C:\\a\\b.exe", "C:\\a", "C:\\a\\b.ini"},
        {"C:\\b.exe", "C:\\", "C:\\b.ini"},
        {"C:\\a.d\\b", "C:\\a.d", "C:\\a.d\\b.ini"},
        {"C:/a\\b.exe", "C:/a", "C:/a\\b.ini"},
    };
    // With no backslash separator, a.d\b is one name whose extension is .d\b, so all of that is
    // replaced.
    const PathCase posix[] = {
        {"C:\\a\\b.exe", "", "C:\\a\\b.ini"},
        {"/x/a.d\\b", "/x", "/x/a.ini"},
    };
    for (const auto& c : kBackslashSeparates ? std::span<const PathCase>(windows) : std::span<const PathCase>(posix)) {
        EXPECT_EQ(RemoveFileSpec(c.path), c.folder) << c.path;
        EXPECT_EQ(RenameExtension(c.path, ".ini"), c.withIni) << c.path;
    }
    EXPECT_EQ(PathAppend("/a/", "/b"), "/a/b");
    // Where the backslash is part of the name, it stays and a slash is still added.
    EXPECT_EQ(PathAppend("C:\\a\\", "b"), kBackslashSeparates ? "C:\\a\\b" : "C:\\a\\/b");
}

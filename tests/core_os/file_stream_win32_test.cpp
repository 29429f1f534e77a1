// What replacing and reading files must get right on Windows: UTF-8 names
// of every script, both separators, the read-only attribute, a target that
// another program holds open, devices, links, and no new file left behind.
#include "core_os/file_identity.h"
#include "core_os/file_stream.h"
#include "core_os/interprocess_lock.h"
#include "core_os/system_error_text.h"
#include "core_os/win32_names.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The folder's entries, as UTF-8 names.
std::vector<std::string> Entries(const TempFolder& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(Utf8Name(e.path().filename().wstring()));
    // The order in which a directory is listed is unspecified, so the names are sorted and tests
    // can compare them with a fixed list, written in byte order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Utf8Path(const TempFolder& dir) { return Utf8OfPath(dir.Path()); }

std::string ReadWhole(const std::string& path) { return FileReadStream(path).ReadAll(); }

void Save(const std::string& path, const std::string& bytes)
{
    // WriteInPlace lets the same helper write to devices, which Refuse turns down with EINVAL.
    FileWriteStream out(path, NonRegularTarget::WriteInPlace);
    out.Write(bytes.data(), bytes.size());
    // Without Commit the written bytes are dropped when the stream is destroyed, and the old file
    // stays.
    out.Commit();
}

// Turns the outcome of a save into a number that a test can compare: 0 after a commit, otherwise
// the errno value carried by the StreamError. Any other exception passes through and fails the
// test.
int SaveError(const std::string& path, const std::string& bytes)
{
    try {
        Save(path, bytes);
    } catch (const StreamError& e) {
        return e.ErrorNumber();
    }
    return 0;
}

} // namespace

TEST(Win32FileStream, NamesInEveryScriptAndEitherSeparator)
{
    TempFolder dir;
    const std::string root = Utf8Path(dir);
    ASSERT_TRUE(::CreateDirectoryW(WideName(root + "\\サブ").c_str(), nullptr));
    // Japanese, an emoji outside the BMP, and a name longer than a short
    // temporary name could take.
    const std::string names[] = {"日本語.txt", "😀 emoji.html", std::string(200, 'x') + ".txt"};
    for (const std::string& name : names) {
        for (const char* separator : {"\\", "/"}) {
            const std::string path = root + separator + "サブ" + separator + name;
            // A stream in text mode would change the \r\n pair or take the 0x1A byte for the end
            // of the file, so these bytes come back intact only from binary writing and reading.
            // The second save replaces an existing file, where the first one may create it.
            Save(path, "first\r\n\x1a");
            Save(path, "second\r\n\x1a");
            EXPECT_EQ(ReadWhole(path), "second\r\n\x1a") << path;
        }
    }
    std::vector<std::string> inside;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / L"サブ"))
        inside.push_back(Utf8Name(e.path().filename().wstring()));
    std::sort(inside.begin(), inside.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    // Three names with two separators make six paths but three files. A separator taken for part
    // of a name, a garbled name or a leftover temporary file would show up as a difference here.
    EXPECT_EQ(inside, expected);
}

TEST(Win32FileStream, RefusalsLeaveTheTargetAndNoNewFile)
{
    TempFolder dir;
    const std::string root = Utf8Path(dir);
    const std::string readOnly = root + "\\read-only.txt";
    Save(readOnly, "kept");
    ASSERT_TRUE(::SetFileAttributesW(WideName(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(SaveError(readOnly, "lost"), EACCES);
    EXPECT_EQ(ReadWhole(readOnly), "kept");

    // Another program holds the file open and lets nobody delete it.
    const std::string held = root + "\\held.txt";
    Save(held, "kept");
    // FILE_SHARE_DELETE is left out, so Windows refuses to delete the file or rename over it while
    // this handle is open, though others may still read and write it.
    const HANDLE other = ::CreateFileW(WideName(held).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    // Expected as EBUSY and not EACCES, so that a user can tell a file in use from a read-only
    // one.
    EXPECT_EQ(SaveError(held, "lost"), EBUSY);
    EXPECT_EQ(SystemErrorText(EBUSY), "the file is open in another program");
    ::CloseHandle(other);
    // One that lets nobody read it either.
    const HANDLE alone = ::CreateFileW(
        WideName(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(alone, INVALID_HANDLE_VALUE);
    // Share mode 0 makes every further open fail with a sharing violation. The constructor itself
    // has to throw; the failure line is reached if it does not.
    try {
        FileReadStream refused(held);
        ADD_FAILURE() << "read a file held alone by another program";
    } catch (const StreamError& e) {
        EXPECT_EQ(e.ErrorNumber(), EBUSY);
    }
    ::CloseHandle(alone);
    // Read after the exclusive handle is closed, since until then this read would be refused as
    // well.
    EXPECT_EQ(ReadWhole(held), "kept");

    EXPECT_EQ(SaveError(root, "x"), EISDIR);
    EXPECT_EQ(SaveError(root + "\\no such folder\\x.txt", "x"), ENOENT);
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"held.txt", "read-only.txt"}));
    ::SetFileAttributesW(WideName(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32FileStream, ADiscardedSaveKeepsTheOldBytesAndASavedOneTheAttributes)
{
    TempFolder dir;
    const std::string path = Utf8Path(dir) + "\\a.txt";
    Save(path, "old");
    ASSERT_TRUE(::SetFileAttributesW(WideName(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    Save(path, "old");
    EXPECT_NE(::GetFileAttributesW(WideName(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    {
        // The scope ends without a Commit, so the destructor has to discard the three bytes and
        // remove whatever new file it made.
        FileWriteStream out(path);
        out.Write("new", 3);
    }
    EXPECT_EQ(ReadWhole(path), "old");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"a.txt"});
}

TEST(Win32FileStream, DevicesAreWrittenAsDevices)
{
    TempFolder dir;
    const std::string root = Utf8Path(dir);
    // "NUL" and "nul.txt" in any folder are the null device.
    for (const std::string& device : {std::string("NUL"), root + "\\nul.txt", root + "\\NUL"}) {
        EXPECT_EQ(SaveError(device, "gone"), 0) << device;
        try {
            FileWriteStream refused(device, NonRegularTarget::Refuse);
            ADD_FAILURE() << device << " was not refused";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.ErrorNumber(), EINVAL);
        }
        EXPECT_THROW(FileReadStream(device, true), StreamError) << device;
    }
    // A name such as nul.txt handled as an ordinary file would have left an entry in the folder.
    EXPECT_TRUE(Entries(dir).empty());
}

TEST(Win32FileStream, ALinkStaysALinkToTheNewFile)
{
    TempFolder dir;
    const std::string root = Utf8Path(dir);
    const std::string target = root + "\\target.txt";
    Save(target, "old");
    const std::string link = root + "\\link.txt";
    // Making links needs a privilege that not every account has, and
    // Wine answers success without making one.
    if (!::CreateSymbolicLinkW(WideName(link).c_str(), WideName(target).c_str(), 0)
        || ::GetFileAttributesW(WideName(link).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this system made no symbolic link";
    Save(link, "new");
    // Read through the target's own name: had the save replaced the link with a regular file, the
    // target would still say "old".
    EXPECT_EQ(ReadWhole(target), "new");
    // GetFileAttributesW describes the link itself and does not follow it, so the reparse flag
    // shows that the link survived.
    EXPECT_NE(::GetFileAttributesW(WideName(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"link.txt", "target.txt"}));
}

TEST(Win32FileStream, IdentityAndLockFollowTheFile)
{
    TempFolder dir;
    const std::string path = Utf8Path(dir) + "\\版.txt";
    Save(path, "one");
    const auto first = FileIdentityOf(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 3);
    // The length goes from 3 to 5 bytes, so the two states differ in size even if both saves fall
    // within one tick of the file clock.
    Save(path, "three");
    const auto second = FileIdentityOf(path);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    // A missing file gives an empty result, not an exception.
    EXPECT_FALSE(FileIdentityOf(path + ".absent"));

    const std::string lockPath = Utf8Path(dir) + "\\ロック.lock";
    InterprocessLock held(lockPath, std::chrono::milliseconds(0));
    EXPECT_TRUE(held.Held());
    // The lock must also exclude a second holder in the same process. When the 20 ms run out, the
    // constructor returns normally and Held() tells that the lock was not obtained.
    InterprocessLock second_(lockPath, std::chrono::milliseconds(20));
    EXPECT_FALSE(second_.Held());
}

TEST(Win32FileStream, RelativeNamesAndWhatAKilledSaveLeft)
{
    TempFolder dir;
    // The current directory belongs to the whole process, so it is remembered and put back before
    // the checks at the end. Windows also refuses to remove a folder that is some process's
    // current directory.
    wchar_t before[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(::SetCurrentDirectoryW(dir.Path().wstring().c_str()));
    ASSERT_TRUE(::CreateDirectoryW(L"sub", nullptr));
    // A new file of a save killed before this process started.
    const HANDLE left = ::CreateFileW(L"sub\\.a.txt.abc123.new", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(left, INVALID_HANDLE_VALUE);
    // The second member is the high word: 0x01000000 there means 2^56 ticks of 100 ns, about 228
    // years after 1601, so the file dates from around 1829, before any process now running
    // started.
    const FILETIME longAgo{0, 0x01000000};
    ::SetFileTime(left, nullptr, nullptr, &longAgo);
    ::CloseHandle(left);
    // The first two spell the same file with either separator; the third has no folder part at
    // all, so its folder is the current directory.
    for (const char* path : {"sub\\a.txt", "sub/a.txt", "a.txt"}) {
        Save(path, "one");
        Save(path, "two");
        EXPECT_EQ(ReadWhole(path), "two") << path;
    }
    std::vector<std::string> inside;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / L"sub"))
        inside.push_back(Utf8Name(e.path().filename().wstring()));
    ::SetCurrentDirectoryW(before);
    // The planted .a.txt.abc123.new is gone as well: saving a.txt in the same folder has to clear
    // away the old leftover.
    EXPECT_EQ(inside, std::vector<std::string>{"a.txt"});
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"a.txt", "sub"}));
}

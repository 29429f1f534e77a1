#include "core_base/byte_stream.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

std::size_t EntriesIn(const std::filesystem::path& folder)
{
    auto it = std::filesystem::directory_iterator(folder);
    return std::size_t(std::distance(it, std::filesystem::directory_iterator()));
}

TEST(MemoryStream, ReadsShortOnlyAtTheEnd)
{
    MemoryStream s(std::string_view("abcde"));
    char buf[4];
    EXPECT_EQ(s.Read(buf, 3), 3u);
    EXPECT_EQ(s.Remaining(), 2u);
    EXPECT_FALSE(s.ReadExact(buf, 4));
    EXPECT_EQ(std::string(buf, 2), "de");
    EXPECT_EQ(s.Read(buf, 1), 0u);
    s.Write("xy", 2);
    EXPECT_EQ(s.Data().size(), 7u);
}

TEST(FileReadStream, ReadsAFileAndKnowsWhatRemains)
{
    TempFolder dir;
    WriteAll(dir.File("a"), "hello");
    FileReadStream in(dir.File("a"));
    EXPECT_EQ(in.Size(), 5u);
    char buf[8];
    EXPECT_EQ(in.Read(buf, 2), 2u);
    EXPECT_EQ(in.Remaining(), 3u);
    EXPECT_EQ(in.Read(buf, 8), 3u);
    EXPECT_EQ(std::string(buf, 3), "llo");
    EXPECT_THROW(in.Write("x", 1), StreamError);
}

TEST(FileStreams, FailuresCarryErrnoAndPath)
{
    TempFolder dir;
    struct { std::string path; bool write; int err; } cases[] = {
        {dir.File("missing"), false, ENOENT},
        {dir.Path().string(), false, EISDIR},
        {dir.File("no/such/folder"), true, ENOENT},
        {dir.Path().string(), true, EISDIR},
    };
    for (const auto& c : cases) {
        try {
            if (c.write)
                FileWriteStream out(c.path);
            else
                FileReadStream in(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.err) << c.path;
            EXPECT_EQ(e.Path(), c.path);
        }
    }
}

TEST(FileReadStream, RegularOnlyRefusesANamedPipeWithoutWaitingForAWriter)
{
    TempFolder dir;
    const std::string fifo = dir.File("pipe.twr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        FileReadStream in(fifo, true);
        FAIL() << "a named pipe was opened";
    } catch (const StreamError& e) {
        EXPECT_EQ(e.ErrorNumber(), EINVAL);
    }

    const std::string file = dir.File("plain.twr");
    {
        std::ofstream(file, std::ios::binary) << "abc";
    }
    FileReadStream in(file, true);
    char buf[8];
    EXPECT_EQ(in.Read(buf, sizeof buf), 3u);
}

TEST(FileWriteStream, WithoutCommitTheOldFileStays)
{
    TempFolder dir;
    const std::string path = dir.File("p.twr");
    WriteAll(path, "old");
    {
        FileWriteStream out(path);
        out.Write("new content", 11);
        EXPECT_EQ(ReadAll(path), "old");
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    {
        FileWriteStream out(dir.File("never.twr"));
        out.Write("x", 1);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.twr")));
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(FileWriteStream, CommitReplacesKeepingModeAndLink)
{
    TempFolder dir;
    const std::string real = dir.File("real.ini");
    const std::string link = dir.File("link.ini");
    WriteAll(real, "old");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);

    FileWriteStream out(link);
    out.Write("new", 3);
    out.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "new");
    struct stat st;
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
    EXPECT_THROW(out.Write("x", 1), StreamError);
}

} // namespace

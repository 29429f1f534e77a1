/*
 * Drives one MemoryStream through full, short and empty reads, then a write at its end.
 */
#include "core_base/byte_stream.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryStream, ReadsShortOnlyAtTheEnd)
{
    MemoryStream s(std::string_view("abcde"));
    char buf[4];
    EXPECT_EQ(s.Read(buf, 3), 3u);
    EXPECT_EQ(s.Remaining(), 2u);
    // Fails with two bytes left, yet still copies and consumes them.
    EXPECT_FALSE(s.ReadExact(buf, 4));
    EXPECT_EQ(std::string(buf, 2), "de");
    EXPECT_EQ(s.Read(buf, 1), 0u);
    s.Write("xy", 2);
    EXPECT_EQ(s.Data().size(), 7u);
}

} // namespace

#include "core_os/background_sink.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Pieces of every size, small and larger than the sink's buffers, arrive
// whole and in order.
TEST(BackgroundSink, PassesEverythingOnInOrder)
{
    std::string expected, got;
    StringSink next(got);
    {
        BackgroundSink sink(next);
        for (std::size_t k = 0; k < 400; ++k) {
            const std::string piece(k * k * 7 % 700001, char('a' + k % 26));
            expected += piece;
            sink.Write(piece);
        }
        sink.Finish();
    }
    EXPECT_TRUE(got == expected) << got.size() << " bytes of " << expected.size();
}

class FailingSink : public ByteSink
{
public:
    using ByteSink::Write;
    void Write(const char*, std::size_t size) override
    {
        m_seen += size;
        if (m_seen > 200000)
            throw std::runtime_error("disk full");
    }

private:
    std::size_t m_seen = 0;
};

TEST(BackgroundSink, ThrowsTheNextSinksFailureToTheWriter)
{
    const std::string piece(100000, 'x');
    // The failure comes to Finish() after a few pieces, to Write() after many.
    for (int pieces : {5, 50}) {
        SCOPED_TRACE(pieces);
        FailingSink next;
        BackgroundSink sink(next);
        try {
            for (int k = 0; k < pieces; ++k)
                sink.Write(piece);
            sink.Finish();
            FAIL() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "disk full");
        }
    }
    // Destroyed without Finish(), with buffers queued: nothing waits.
    FailingSink next;
    BackgroundSink sink(next);
    sink.Write(piece);
}

} // namespace

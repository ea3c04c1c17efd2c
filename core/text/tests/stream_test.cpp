// Reading a stream to its end.
#include "core/text/stream.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// A stream that never ends and hands out at most three bytes a read, as pipes and archive
// handles may: "abcabc...".
class EndlessStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override {
        auto* out = static_cast<char*>(buffer);
        const int32_t n = std::min(count, 3);
        for (int32_t i = 0; i < n; ++i)
            out[i] = char('a' + (served_++ % 3));
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return -1; }

private:
    int64_t served_ = 0;
};

TEST(Stream, ReadToEndTakesTheRestFromThePosition) {
    TMemoryStream memory(std::vector<uint8_t>{'h', 'e', 'a', 'd', 0, 't', 'a', 'i', 'l'});
    memory.SetPosition(3);
    EXPECT_EQ(ReadToEnd(memory), std::string("d\0tail", 6));
    EXPECT_EQ(ReadToEnd(memory), "") << "at the end nothing is left";
    memory.SetPosition(0);
    EXPECT_EQ(ReadToEnd(memory, 4), "head");
    EXPECT_EQ(ReadToEnd(memory, 0), "");

    // Short reads are gathered; a stream without end is cut at the limit, not one byte later.
    EndlessStream endless;
    const std::string cut = ReadToEnd(endless, 100000);
    ASSERT_EQ(cut.size(), 100000u);
    EXPECT_EQ(cut.substr(0, 7), "abcabca");
    EXPECT_EQ(cut.substr(99997), "bca");
}

} // namespace
} // namespace kelm

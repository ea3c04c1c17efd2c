// Subtitles of the frame videos: the lines of a subtitle file, and the announcements and clears
// that reach the interface scripts frame by frame.
#include "core/text/wide_string.h"
#include "video/prcx.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// A silent film of `frames` one-pixel-high frames.
TPrcX Film(int frames) {
    TPrxWriter writer({});
    writer.AddChunk(4, 1, TPrcXMode::CM_nocomp, 0, {0, 0, 0, 0});
    // Change chunks without entries: these tests need frames to count, not pictures.
    for (int f = 1; f < frames; ++f)
        writer.AddChunk(4, 1, TPrcXMode::CM_pixel, 0, {});
    TMemoryStream stream(writer.Bytes());
    return TPrcX(stream);
}

// Collects the script lines a film sends through VideoRunLua instead of running them.
class Subtitles : public ::testing::Test {
protected:
    void SetUp() override {
        VideoRunLua = [this](const std::string& s) { said.push_back(s); };
    }
    // The hook points into this fixture, so it must not outlive the test.
    void TearDown() override { VideoRunLua = nullptr; }
    std::vector<std::string> said;
};

// The first comma ends the start and the first colon after it ends the end frame; later ones
// belong to the text, as in "Hello, world: again". Blanks around the line go. Of the nine lines
// three survive: an empty text is accepted, while a negative, empty or unreadable number or a
// lacking colon drops the line.
TEST_F(Subtitles, LinesAreStartCommaEndColonText) {
    TPrcX video = Film(2);
    video.LoadSubtitleLines({u"  10,60:Hello, world: again  ", u",5:starts with a comma",
                             u"no comma here", u"-1,5:negative start", u"3,:empty end", u"4,9",
                             u"5,8:", u"x,8:not a number", u"20,30:second"});
    const auto& items = video.Subtitles();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].FrameStart, 10);
    EXPECT_EQ(items[0].FrameEnd, 60);
    EXPECT_EQ(items[0].SubTitle, u"Hello, world: again");
    EXPECT_EQ(items[1].SubTitle, u"");
    EXPECT_EQ(items[2].FrameStart, 20);
    // Loading clears what an earlier video showed; a second load keeps the first list.
    EXPECT_EQ(said, (std::vector<std::string>{"FROMQV_VIDEO_SUBTITLE();"}));
    video.LoadSubtitleLines({u"0,1:other"});
    EXPECT_EQ(video.Subtitles().size(), 3u);
}

// A blank may stand before a number but not after it, and $ marks hexadecimal, so $A,$14 gives 10
// and 20. The signs are read as well, yet the line is dropped because its end is negative.
TEST_F(Subtitles, FrameNumbersAreReadAsTheGameReadsIntegers) {
    struct Case {
        const char16_t* line;
        int32_t start, end; // -1: the line is skipped
    };
    const Case cases[] = {
        {u"7, 9:a blank before the end", 7, 9},
        {u"7 ,9:a blank after the start", -1, -1},
        {u"7,9 :a blank after the end", -1, -1},
        {u"$A,$14:hexadecimal", 10, 20},
        {u"+3,-4:signs", 3, -1},
        {u"1.5,9:no fraction", -1, -1},
    };
    for (const Case& c : cases) {
        // A new film for each case, since a film keeps the first list it loads.
        TPrcX video = Film(2);
        video.LoadSubtitleLines({c.line});
        if (c.start < 0 || c.end < 0) {
            EXPECT_TRUE(video.Subtitles().empty()) << Utf16ToUtf8(c.line);
            continue;
        }
        ASSERT_EQ(video.Subtitles().size(), 1u) << Utf16ToUtf8(c.line);
        EXPECT_EQ(video.Subtitles()[0].FrameStart, c.start) << Utf16ToUtf8(c.line);
        EXPECT_EQ(video.Subtitles()[0].FrameEnd, c.end) << Utf16ToUtf8(c.line);
    }
}

TEST_F(Subtitles, EachNewFrameInsideAnItemAnnouncesItAndTheFirstAfterClearsOnce) {
    TPrcX video = Film(70);
    video.LoadSubtitleLines({u"10,60:one", u"12,65:overlapping"});
    // Drops the clear that loading itself sends.
    said.clear();
    std::vector<std::string> perFrame;
    for (int f = 0; f < 67; ++f) {
        said.clear();
        // Frame 0 comes without time; after that each call brings exactly one frame. The extra
        // 1e-9 keeps rounding from leaving a step just short.
        video.Idle(f == 0 ? 0 : kFrameVideoStep + 1e-9);
        perFrame.push_back(said.empty() ? "" : said.back());
    }
    EXPECT_EQ(perFrame[9], "");
    EXPECT_EQ(perFrame[10], "FROMQV_VIDEO_SUBTITLE(\"one\");");
    // The earlier item wins while both cover the frame.
    EXPECT_EQ(perFrame[30], "FROMQV_VIDEO_SUBTITLE(\"one\");");
    // The end frame is exclusive: "one" covers 10 to 59, so at 60 the second item takes over and
    // lasts to 64. Frame 65 clears, and 66 has nothing left to say.
    EXPECT_EQ(perFrame[60], "FROMQV_VIDEO_SUBTITLE(\"overlapping\");");
    EXPECT_EQ(perFrame[65], "FROMQV_VIDEO_SUBTITLE();");
    EXPECT_EQ(perFrame[66], "");
    EXPECT_EQ(video.LastSubtitleText(), u"");
}

// The quote in the text gets a backslash, so the literal runs on to its real end and the rest
// stays text.
TEST_F(Subtitles, TextThatCouldEndItsLiteralReachesTheScriptAsText) {
    TPrcX video = Film(2);
    video.LoadSubtitleLines({u"0,2:a\") os.exit() --"});
    said.clear();
    video.Idle(0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "FROMQV_VIDEO_SUBTITLE(\"a\\\") os.exit() --\");");
}

} // namespace
} // namespace kelm

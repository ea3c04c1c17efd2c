// The Theora decoder: the colour tables as the game computes them, the demo film decoded against
// the pictures it was made from, the video clock, the decoder cache, and damaged files.
#include "video/demo_pictures.h"
#include "video/tests/video_files.h"
#include "video/theora_video.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kelm {
namespace {

using testing_videos::ReadDisk;

std::vector<uint8_t> DemoOgv() {
    return ReadDisk(std::string(KELM_BUILT_VIDEO_DIR) + "intro.ogv");
}

TKRA_TheoraVideo* Decoder(const std::vector<uint8_t>& bytes, const std::string& name = "intro") {
    return new TKRA_TheoraVideo(name, 3, nullptr, std::make_unique<TMemoryStream>(bytes));
}

TEST(TheoraTables, ValuesAreTruncatedProductsClampedToBytes) {
    const TYRGBDECODE& t = YRGBDECODE();
    struct Case {
        const char* name;
        int value;
        int expected;
    };
    const Case cases[] = {
        {"black", t.R[16][128], 0},
        {"white: trunc(219 x 1.164) = 254", t.R[235][128], 254},
        {"luma above white clamps", t.B[255][128], 255},
        {"red above range clamps", t.R[128][255], 255},
        {"red below range clamps", t.R[128][0], 0},
        {"red 130 - 44", t.R[128][100], 86},
        {"blue 130 - 56", t.B[128][100], 74},
        {"green 130 + trunc(22.764 - 8.602)", t.G[128][100][150], 144},
        {"green 97 + trunc(-58.536 + 30.498)", t.G[100][200][50], 69},
        {"negative products truncate toward zero", t.G[128][129][128], 130},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(Theora, DemoFilmDecodesToItsPicturesWithinTheCodecsLoss) {
    const std::vector<uint8_t> bytes = DemoOgv();
    ASSERT_FALSE(bytes.empty());
    TKRA_TheoraVideo* video = Decoder(bytes);
    ASSERT_TRUE(video->Loaded()) << video->Error();
    const TDemoFilm film = DrawDemoFilm();
    ASSERT_EQ(video->Width(), film.width);
    ASSERT_EQ(video->Height(), film.height);
    EXPECT_EQ(video->WidthA() % 16, 0);
    EXPECT_NEAR(video->FPS(), 25.0, 1e-9);
    const std::vector<uint8_t> rgb = DemoFilmRGB(film);
    const size_t w = film.width, h = film.height, wa = size_t(video->WidthA());
    const size_t skip = size_t(video->HeightA()) - h;
    // Steps a little shorter than a frame show every frame, some twice.
    int frames = 0;
    int64_t shown = 0;
    for (int step = 0; step < 100; ++step) {
        if (step > 0 && video->Update(0.039)) break;
        if (video->FrameNum() == shown) continue;
        shown = video->FrameNum();
        ASSERT_EQ(shown, frames + 1);
        video->DecodeFrame();
        double error = 0;
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                // The picture is the top of the frame: bottom-up rows from `skip` on.
                const uint8_t* have = video->FrameBuffer() + ((skip + h - 1 - y) * wa + x) * 3;
                const uint8_t* want = &rgb[(size_t(frames) * h * w + y * w + x) * 3];
                for (int c = 0; c < 3; ++c)
                    error += std::abs(int(have[2 - c]) - int(want[c]));
            }
        EXPECT_LT(error / double(w * h * 3), 6.0) << "frame " << frames;
        ++frames;
    }
    EXPECT_EQ(frames, int(film.pictures.size()));
    // After the end the decoder is back at frame 0.
    EXPECT_EQ(video->FrameNum(), 1);
    TKRA_TheoraVideo::Free(video);
}

TEST(Theora, TheDebugSwitchCountsTheFramesAtOpening) {
    const std::vector<uint8_t> bytes = DemoOgv();
    const auto pictures = int64_t(DrawDemoFilm().pictures.size());
    struct Case {
        bool counting;
        int64_t frameCount;
        double length;
    };
    // Counted: the index of the last frame, and that over 25 frames a second.
    const Case cases[] = {{false, -1, 0.0}, {true, pictures - 1, double(pictures - 1) / 25.0}};
    for (const Case& c : cases) {
        Debug_TheoraVideoFrameCount = c.counting;
        TKRA_TheoraVideo* video = Decoder(bytes);
        Debug_TheoraVideoFrameCount = false;
        ASSERT_TRUE(video->Loaded()) << video->Error();
        EXPECT_EQ(video->FrameCount(), c.frameCount) << "counting " << c.counting;
        EXPECT_NEAR(video->Length(), c.length, 1e-9) << "counting " << c.counting;
        // Counting read the whole file, yet the film still starts at its first frame.
        EXPECT_EQ(video->FrameNum(), 1);
        EXPECT_FALSE(video->Update(0.02));
        EXPECT_EQ(video->FrameNum(), 1);
        TKRA_TheoraVideo::Free(video);
    }
}

TEST(Theora, LateFramesAreDroppedToCatchUp) {
    TKRA_TheoraVideo* video = Decoder(DemoOgv());
    ASSERT_TRUE(video->Loaded());
    // 0.1 s per step at 25 fps: two or three packets a step, the last one current.
    int64_t before = video->FrameNum();
    EXPECT_EQ(before, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(video->Update(0.1));
        const int64_t step = video->FrameNum() - before;
        EXPECT_TRUE(step == 2 || step == 3) << "step " << i << " decoded " << step;
        before = video->FrameNum();
    }
    EXPECT_EQ(before, 11);
    TKRA_TheoraVideo::Free(video);
}

TEST(Theora, CacheSharesAbsoluteNamesAndNeverRelativeOnes) {
    VideoManager = std::make_unique<TKRA_TheoraVideoManager>();
    const std::vector<uint8_t> bytes = DemoOgv();
    auto stream = [&] { return std::make_unique<TMemoryStream>(bytes); };
    TKRA_TheoraVideo* a = VideoManager->Load(stream(), nullptr, 3, "/films/intro");
    ASSERT_TRUE(a->Loaded());
    EXPECT_EQ(a->Name(), "/films/intro.ogv");
    TKRA_TheoraVideo* b = VideoManager->Load(stream(), nullptr, 3, "/films/intro");
    EXPECT_EQ(a, b);
    TKRA_TheoraVideo* c = VideoManager->Load(stream(), nullptr, 3, "intro");
    TKRA_TheoraVideo* d = VideoManager->Load(stream(), nullptr, 3, "intro");
    EXPECT_NE(c, d);
    EXPECT_EQ(VideoManager->Videos().size(), 3u);
    // Releasing one user keeps the shared decoder for the other.
    TKRA_TheoraVideo::Free(a);
    EXPECT_EQ(VideoManager->Videos().size(), 3u);
    TKRA_TheoraVideo::Free(b);
    EXPECT_EQ(VideoManager->Videos().size(), 2u);
    VideoManager.reset();
}

TEST(Theora, DamagedFilesDoNotLoadAndReportWhy) {
    const std::vector<uint8_t> good = DemoOgv();
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not an Ogg file", std::vector<uint8_t>(5000, 'x')},
        {"cut inside the headers", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
    };
    std::vector<uint8_t> frame = good;
    // The frame size in the identification header (bytes 10..13 of its packet, after "theora").
    const size_t at = std::string(frame.begin(), frame.end()).find("theora");
    ASSERT_NE(at, std::string::npos);
    frame[at + 9] = 0xFF;
    frame[at + 10] = 0xFF;
    cases.emplace_back("page checksum broken by a changed frame size", frame);
    for (const auto& [name, bytes] : cases) {
        TKRA_TheoraVideo* video = Decoder(bytes);
        EXPECT_FALSE(video->Loaded()) << name;
        EXPECT_FALSE(video->Error().empty()) << name;
        EXPECT_EQ(video->Width(), 0) << name;
        EXPECT_EQ(video->HeightA(), 0) << name;
        TKRA_TheoraVideo::Free(video);
    }
}

} // namespace
} // namespace kelm

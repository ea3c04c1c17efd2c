// Films through the outside decoder: the demo AVI decodes to exactly the pictures it was made
// from, the AVI player's real-time clock and its finish, the 4XM-style player's paused start,
// flipped 5-6-5 frames and its end, and damaged files.
#include "core/text/file_hooks.h"
#include "video/demo_pictures.h"
#include "video/outside_video.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

const std::string kAvi = std::string(KELM_BUILT_VIDEO_DIR) + "intro.avi";

// The players' clock, moved by the test.
class OutsideVideo : public ::testing::Test {
protected:
    void SetUp() override {
        VideoClock = [this] { return now; };
        saved = CustomSystemFileExists;
        CustomSystemFileExists = SystemFileExists;
    }
    void TearDown() override {
        VideoClock = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
        CustomSystemFileExists = saved;
    }
    double now = 1000.0;
    TCustomSystemFileExists saved = nullptr;
};

TEST_F(OutsideVideo, AviFramesAreThePicturesBottomRowFirst) {
    const TDemoFilm film = DrawDemoFilm();
    const std::vector<uint8_t> rgb = DemoFilmRGB(film);
    TAVI avi(7);
    avi.VidInit(kAvi, false, false, nullptr, 3);
    ASSERT_EQ(avi.AVIState(), TAVI_State::aviStopped) << avi.Error();
    ASSERT_EQ(avi.Width(), film.width);
    ASSERT_EQ(avi.Height(), film.height);
    ASSERT_EQ(avi.FrameCount(), int32_t(film.pictures.size()));
    const size_t w = film.width, h = film.height;
    avi.Play();
    for (int32_t f = 0; f < avi.FrameCount(); ++f) {
        now += 0.04;
        ASSERT_TRUE(avi.Idle(true)) << f;
        ASSERT_EQ(avi.CurrentFrame(), f + 1 < avi.FrameCount() ? f + 1 : f) << f;
        const std::vector<uint8_t> got = avi.GetFrameRGB();
        const size_t shown = size_t(avi.CurrentFrame());
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* want = &rgb[(shown * h * w + y * w + x) * 3];
                const uint8_t* have = &got[((h - 1 - y) * w + x) * 3];
                ASSERT_TRUE(have[0] == want[2] && have[1] == want[1] && have[2] == want[0])
                    << "frame " << shown << " at " << x << "," << y;
            }
        if (avi.CurrentFrame() == avi.FrameCount() - 1) break;
    }
}

TEST_F(OutsideVideo, AviRunsInRealTimeAndFinishesOnce) {
    int finished = 0;
    TAVI avi(5);
    avi.VidInit(
        kAvi, false, false, [&](int32_t tag) { finished += tag; }, 3);
    ASSERT_EQ(avi.AVIState(), TAVI_State::aviStopped);
    // Pausing a stopped player does nothing.
    avi.Pause();
    EXPECT_EQ(avi.AVIState(), TAVI_State::aviStopped);
    avi.Play();
    now += 0.4;
    EXPECT_TRUE(avi.Idle(false));
    EXPECT_EQ(avi.CurrentFrame(), 10);
    // Ten seconds paused do not count.
    avi.Pause();
    now += 10;
    EXPECT_FALSE(avi.Idle(false));
    avi.Pause();
    EXPECT_EQ(avi.AVIState(), TAVI_State::aviPlaying);
    now += 0.2;
    avi.Idle(false);
    EXPECT_EQ(avi.CurrentFrame(), 15);
    now += 5;
    EXPECT_FALSE(avi.Idle(false));
    EXPECT_EQ(avi.AVIState(), TAVI_State::aviStopped);
    EXPECT_EQ(finished, 5);
    avi.Stop();
    EXPECT_EQ(finished, 5);
}

TEST_F(OutsideVideo, AviNamesOpenTheAviOfTheSameNameAndMissingFilesFinish) {
    int finished = 0;
    TAVI avi(1);
    avi.VidInit(
        std::string(KELM_BUILT_VIDEO_DIR) + "intro.bik", false, false, [&](int32_t) { ++finished; },
        3);
    EXPECT_EQ(avi.AVIState(), TAVI_State::aviStopped);
    EXPECT_EQ(finished, 0);
    avi.VidInit(
        std::string(KELM_BUILT_VIDEO_DIR) + "none.avi", false, false, [&](int32_t) { ++finished; },
        3);
    EXPECT_EQ(avi.AVIState(), TAVI_State::aviNoFile);
    EXPECT_EQ(finished, 1);
}

TEST_F(OutsideVideo, FourXmPlayerStartsPausedAndFlipsItsFrames) {
    T4XM film(kAvi, false);
    ASSERT_TRUE(film.Ready()) << film.Error();
    EXPECT_EQ(film.W(), 160);
    bool has = true;
    // Paused at the start: nothing until Play.
    now += 1;
    EXPECT_TRUE(film.Idle(has));
    EXPECT_FALSE(has);
    film.Play();
    EXPECT_TRUE(film.Idle(has));
    ASSERT_TRUE(has);
    // The top row of the frame is the last row of the flipped buffer; 5-6-5 of the sky's top.
    const TDemoFilm demo = DrawDemoFilm();
    const auto& sky = demo.palette[demo.pictures[0][0]];
    const uint16_t want = uint16_t((sky[0] >> 3) << 11 | (sky[1] >> 2) << 5 | (sky[2] >> 3));
    const uint8_t* last = film.Buffer2() + size_t(film.H() - 1) * size_t(film.W()) * 2;
    EXPECT_EQ(uint16_t(last[0] | last[1] << 8), want);
    EXPECT_EQ(uint16_t(film.Buffer()[0] | film.Buffer()[1] << 8), want);
    // Without time passing no new frame is due.
    EXPECT_TRUE(film.Idle(has));
    EXPECT_FALSE(has);
    int frames = 1;
    for (int i = 0; i < 100; ++i) {
        now += 0.04;
        // The last frame comes with the end.
        const bool going = film.Idle(has);
        frames += has ? 1 : 0;
        if (!going) break;
    }
    EXPECT_EQ(frames, int(demo.pictures.size()));
    // At the end it is open again at its start.
    EXPECT_TRUE(film.Ready());
}

TEST_F(OutsideVideo, FourXmPlayerReopenedAtAnotherSizeShowsNothingMore) {
    // Stop opens the file again; one replaced meanwhile by a picture of another size must not
    // be fetched into the buffers of the first size.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelm_video_swap";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "film.4xm").string();
    std::filesystem::copy_file(kAvi, path, std::filesystem::copy_options::overwrite_existing);
    T4XM film(path, false);
    ASSERT_TRUE(film.Ready()) << film.Error();
    ASSERT_EQ(film.W(), 160);
    std::filesystem::copy_file(std::string(KELM_BUILT_VIDEO_DIR) + "../interface/KGUI/ascii.png",
                               path, std::filesystem::copy_options::overwrite_existing);
    film.Stop();
    EXPECT_FALSE(film.Error().empty());
    bool has = true;
    now += 1;
    EXPECT_FALSE(film.Idle(has));
    EXPECT_FALSE(has);
    EXPECT_EQ(film.W(), 160);
    std::filesystem::remove_all(dir);
}

TEST_F(OutsideVideo, DamagedFilesAreRefusedWithAReason) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelm_video_bad";
    std::filesystem::create_directories(dir);
    std::ifstream in(kAvi, std::ios::binary);
    std::vector<char> avi((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::pair<std::string, std::vector<char>>> cases = {
        {"empty.avi", {}},
        {"text.avi", std::vector<char>(3000, 'k')},
        {"cut.avi", std::vector<char>(avi.begin(), avi.begin() + 200)},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        std::string error;
        EXPECT_EQ(platform::VideoFile::Open(path, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
        TAVI player(0);
        player.VidInit(path, false, false, nullptr, 3);
        EXPECT_EQ(player.AVIState(), TAVI_State::aviNoFile) << name;
        T4XM film(path, false);
        EXPECT_FALSE(film.Ready()) << name;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kelm

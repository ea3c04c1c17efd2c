// Damaged copies of the demo films (bytes changed at random with a fixed seed, files cut short)
// are read, played and converted without a fault: each either opens and plays or is refused.
// The Theora decoder hands out no picture before its first decoded frame, which a damaged file
// can keep from coming.
#include "video/ascii_video.h"
#include "video/prcx.h"
#include "video/tests/video_files.h"
#include "video/theora_video.h"

#include <gtest/gtest.h>
#include <random>

namespace kelm {
namespace {

std::vector<uint8_t> Damaged(const std::vector<uint8_t>& good, std::mt19937& rng) {
    std::vector<uint8_t> bytes = good;
    const int changes = 1 + int(rng() % 8);
    for (int k = 0; k < changes; ++k)
        bytes[rng() % bytes.size()] = uint8_t(rng());
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    return bytes;
}

TEST(DamagedFilms, PaletteFilmsOpenOrAreRefused) {
    std::mt19937 rng(78);
    const auto good = testing_videos::ReadDisk(std::string(KELM_BUILT_VIDEO_DIR) + "intro.prx");
    ASSERT_FALSE(good.empty());
    for (int i = 0; i < 400; ++i) {
        TMemoryStream stream(Damaged(good, rng));
        TPrcX video(stream);
        EXPECT_EQ(video.Ready(), video.Error().empty());
        for (int32_t f = 0; f < video.FrameCount() && video.Ready(); ++f)
            video.DrawFrame(f);
    }
}

TEST(DamagedFilms, TheoraFilmsOpenOrAreRefused) {
    std::mt19937 rng(78);
    const auto good = testing_videos::ReadDisk(std::string(KELM_BUILT_VIDEO_DIR) + "intro.ogv");
    ASSERT_FALSE(good.empty());
    for (int i = 0; i < 400; ++i) {
        auto* video = new TKRA_TheoraVideo("damaged", 3, nullptr,
                                           std::make_unique<TMemoryStream>(Damaged(good, rng)));
        for (int k = 0; k < 30 && video->Loaded(); ++k) {
            video->Update(0.07);
            video->DecodeFrame();
        }
        TKRA_TheoraVideo::Free(video);
    }
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST(DamagedFilms, CharacterFilmsOpenOrAreRefused) {
    std::mt19937 rng(78);
    const auto good = testing_videos::ReadDisk(std::string(KELM_BUILT_VIDEO_DIR) + "intro.frm");
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> bgra(size_t(128) * 210 * 4, 0);
    TASCIIFont font;
    ReadASCIIGlyphs(font, bgra.data(), 128, 210);
    font.BT.assign(224 * 224, 32);
    InstallASCIIFont(std::move(font));
    for (bool twice : {false, true}) {
        ASCII_DOUBLE = twice;
        for (int i = 0; i < 300; ++i) {
            TMemoryStream stream(Damaged(good, rng));
            TASCII film(stream);
            EXPECT_EQ(film.Ready(), film.Error().empty());
            for (int32_t f = 0; f < film.FrameCount() && film.Ready(); ++f)
                film.DrawFrame(f);
        }
    }
    ASCII_DOUBLE = false;
    ResetASCIIFont();
}

} // namespace
} // namespace kelm

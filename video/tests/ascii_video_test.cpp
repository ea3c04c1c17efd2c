// The character-cell film: the header and both layouts, the runs of codes, the glyphs drawn
// from the bottom of their cells, double size with in-between characters, the glow, and damaged
// files. The font is the demo font picture the build draws.
#include "core/text/little_endian.h"
#include "render/image_decoders.h"
#include "video/ascii_video.h"
#include "video/tests/video_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

const std::string kInterface = std::string(KELM_BUILT_VIDEO_DIR) + "../interface/KGUI/";

class AsciiVideo : public ::testing::Test {
protected:
    void SetUp() override {
        ResetASCIIFont();
        AsciiFileLoader = [](const std::string& name) -> std::unique_ptr<TStream> {
            const std::string file = name.substr(name.find_last_of('\\') + 1);
            std::vector<uint8_t> bytes = testing_videos::ReadDisk(kInterface + file);
            if (bytes.empty()) return nullptr;
            return std::make_unique<TMemoryStream>(std::move(bytes));
        };
        ASCII_DOUBLE = false;
    }
    void TearDown() override {
        ASCII_DOUBLE = false;
        ResetASCIIFont();
    }
    static TASCII Open(const std::vector<uint8_t>& bytes) {
        TMemoryStream stream(bytes);
        return TASCII(stream);
    }
    // Whether the cell (column cx, row cy from the top) shows glyph g exactly.
    static bool CellShows(const TASCII& v, int32_t cx, int32_t cy, int32_t g) {
        const auto& glyph = ASCIIFont().Glyphs[size_t(g)];
        const uint8_t* rgb = v.GetRGB();
        for (int32_t y = 0; y < 15; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                const int32_t row = v.Height() - 15 - 15 * cy + y;
                const uint8_t* have = rgb + (size_t(row) * v.Width() + size_t(8 * cx + x)) * 3;
                const uint8_t* want = &glyph[size_t(y * 8 + x) * 3];
                if (have[0] != want[0] || have[1] != want[1] || have[2] != want[2]) return false;
            }
        return true;
    }
};

TEST_F(AsciiVideo, HeaderIs21BytesAndGivesThePictureSize) {
    const std::vector<uint8_t> bytes = WriteFrm(80, 25, {std::vector<uint8_t>(80 * 25, 33)});
    ASSERT_GE(bytes.size(), 21u);
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 7), "0SFRM0");
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(Get32(&bytes[9]), 1u);
    EXPECT_EQ(Get32(&bytes[13]), 80u);
    EXPECT_EQ(Get32(&bytes[17]), 25u);
    TASCII film = Open(bytes);
    ASSERT_TRUE(film.Ready()) << film.Error();
    EXPECT_EQ(film.Width(), 640);
    EXPECT_EQ(film.Height(), 375);
    ASCII_DOUBLE = true;
    TASCII twice = Open(bytes);
    EXPECT_EQ(twice.Width(), 1280);
    EXPECT_EQ(twice.Height(), 750);
}

TEST_F(AsciiVideo, RunsFillCellsAcrossRowsAndCodeZeroStaysBlack) {
    // Two columns, three rows: the run of three 'A' ends the first row and starts the second.
    std::vector<uint8_t> bytes = WriteFrm(2, 3, {});
    Put32(&bytes[9], 2);
    const std::vector<uint8_t> data = {255, 3, 65 - 32, 66 - 32, 0, 90 - 32};
    uint8_t size[4];
    Put32(size, uint32_t(data.size()));
    bytes.insert(bytes.end(), size, size + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    TASCII film = Open(bytes);
    ASSERT_TRUE(film.Ready()) << film.Error();
    ASSERT_EQ(film.FrameCount(), 2);
    film.DrawFrame(0);
    EXPECT_TRUE(CellShows(film, 0, 0, 65 - 32));
    EXPECT_TRUE(CellShows(film, 1, 0, 65 - 32));
    EXPECT_TRUE(CellShows(film, 0, 1, 65 - 32));
    EXPECT_TRUE(CellShows(film, 1, 1, 66 - 32));
    EXPECT_TRUE(CellShows(film, 0, 2, 0));
    EXPECT_TRUE(CellShows(film, 1, 2, 90 - 32));
    // The glyph's bottom line is the cell's bottom: 'A' has ink low in its cell, none at its top.
    film.DrawFrame(1);
    const uint8_t* rgb = film.GetRGB();
    EXPECT_TRUE(std::all_of(rgb, rgb + size_t(film.Width()) * film.Height() * 3,
                            [](uint8_t b) { return b == 0; }));
}

TEST_F(AsciiVideo, OlderLayoutFillsGapsAndNeedsItsEndMark) {
    auto older = [](const std::vector<int32_t>& ids, int32_t endMark) {
        std::vector<uint8_t> b(4);
        Put32(b.data(), uint32_t(ids.size()));
        for (int32_t id : ids) {
            std::vector<uint8_t> r(13 + 1 + 4, 0);
            Put32(&r[0], uint32_t(id));
            Put16(&r[5], 3);
            Put16(&r[7], 2);
            Put32(&r[9], 1);
            r[13] = 40;
            b.insert(b.end(), r.begin(), r.end());
        }
        uint8_t mark[4];
        Put32(mark, uint32_t(endMark));
        b.insert(b.end(), mark, mark + 4);
        return b;
    };
    TASCII film = Open(older({0, 1, 4}, 5678));
    ASSERT_TRUE(film.Ready()) << film.Error();
    EXPECT_EQ(film.Width(), 24);
    EXPECT_EQ(film.Height(), 30);
    ASSERT_EQ(film.FrameCount(), 5);
    EXPECT_TRUE(film.Frames()[1].has_value());
    EXPECT_FALSE(film.Frames()[2].has_value());
    EXPECT_FALSE(film.Frames()[3].has_value());
    EXPECT_TRUE(film.Frames()[4].has_value());
    EXPECT_FALSE(Open(older({0, 1}, 5679)).Ready());
    // Numbers that jump past what a film can hold are refused, not filled.
    EXPECT_FALSE(Open(older({0, 2000000000}, 5678)).Ready());
}

TEST_F(AsciiVideo, OlderFramesWiderThanThePictureWrapAtTheirOwnWidth) {
    // The first record (2 x 2 characters) gives the picture; the second claims 3 columns and
    // 32767 rows. Its codes fill rows of three: 1 2 3 / 4 5 6, of which the picture shows the
    // first two columns of the first two rows.
    std::vector<uint8_t> b(4);
    Put32(b.data(), 2);
    auto record = [&](int32_t id, int16_t cols, int16_t rows, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> r(13, 0);
        Put32(&r[0], uint32_t(id));
        Put16(&r[5], uint16_t(cols));
        Put16(&r[7], uint16_t(rows));
        Put32(&r[9], uint32_t(data.size()));
        b.insert(b.end(), r.begin(), r.end());
        b.insert(b.end(), data.begin(), data.end());
        b.insert(b.end(), {0, 0, 0, 0});
    };
    record(0, 2, 2, {40, 40, 40, 40});
    record(1, 3, 32767, {33, 34, 35, 36, 37, 38, 255, 255, 39});
    // The older layout's end mark after the last record.
    b.resize(b.size() + 4);
    Put32(&b[b.size() - 4], uint32_t(kFrmOldEndMark));
    for (bool twice : {false, true}) {
        ASCII_DOUBLE = twice;
        TASCII film = Open(b);
        ASSERT_TRUE(film.Ready()) << film.Error();
        film.DrawFrame(1);
        if (twice) {
            EXPECT_TRUE(CellShows(film, 0, 0, 33));
            EXPECT_TRUE(CellShows(film, 2, 0, 34));
            EXPECT_TRUE(CellShows(film, 0, 2, 36));
            EXPECT_TRUE(CellShows(film, 2, 2, 37));
        } else {
            EXPECT_TRUE(CellShows(film, 0, 0, 33));
            EXPECT_TRUE(CellShows(film, 1, 0, 34));
            EXPECT_TRUE(CellShows(film, 0, 1, 36));
            EXPECT_TRUE(CellShows(film, 1, 1, 37));
        }
    }
}

TEST_F(AsciiVideo, DamagedHeadersAreRefused) {
    const std::vector<uint8_t> good = WriteFrm(4, 2, {std::vector<uint8_t>(8, 1)});
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {{"zero byte set", 8, 1},
                          {"count beyond the file", 9, 0x7FFFFFFF},
                          {"columns beyond 16 bits", 13, 8192},
                          {"rows beyond 16 bits", 17, 4370},
                          {"frame size beyond the file", 21, 1000}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        if (c.at == 8)
            b[8] = uint8_t(c.value);
        else
            Put32(&b[c.at], c.value);
        TASCII film = Open(b);
        EXPECT_FALSE(film.Ready()) << c.name;
        EXPECT_FALSE(film.Error().empty()) << c.name;
    }
    // Without its font picture no film is ready.
    AsciiFileLoader = [](const std::string&) -> std::unique_ptr<TStream> { return nullptr; };
    ResetASCIIFont();
    EXPECT_FALSE(Open(good).Ready());
}

TEST_F(AsciiVideo, DoubleSizeFillsInBetweenCells) {
    ASCII_DOUBLE = true;
    // One column: every odd column copies its left neighbour; the last odd row the row above.
    TASCII film = Open(WriteFrm(1, 2, {{65 - 32, 66 - 32}}));
    ASSERT_TRUE(film.Ready()) << film.Error();
    film.DrawFrame(0);
    const auto& bt = ASCIIFont().BT;
    const int32_t between = bt[size_t(65 - 32) * 224 + size_t(66 - 32)] - 32;
    EXPECT_TRUE(CellShows(film, 0, 0, 65 - 32));
    EXPECT_TRUE(CellShows(film, 1, 0, 65 - 32));
    EXPECT_TRUE(CellShows(film, 0, 1, between));
    EXPECT_TRUE(CellShows(film, 1, 1, 65 - 32));
    EXPECT_TRUE(CellShows(film, 0, 2, 66 - 32));
    EXPECT_TRUE(CellShows(film, 0, 3, 66 - 32));
    EXPECT_TRUE(CellShows(film, 1, 3, 66 - 32));
    // A pair of the same glyph is matched by that glyph.
    EXPECT_EQ(bt[size_t(65 - 32) * 224 + size_t(65 - 32)], 65);
}

TEST_F(AsciiVideo, GlowBoxesAndPlayback) {
    EXPECT_EQ(BoxRadiiForGauss(5), (std::array<int32_t, 3>{4, 4, 5}));
    TASCII film = Open(testing_videos::ReadDisk(std::string(KELM_BUILT_VIDEO_DIR) + "intro.frm"));
    ASSERT_TRUE(film.Ready()) << film.Error();
    EXPECT_EQ(film.FrameCount(), 25);
    EXPECT_EQ(film.Width(), 160);
    EXPECT_EQ(film.Height(), 120);
    EXPECT_TRUE(film.Idle(0));
    EXPECT_FALSE(film.Idle(0.02));
    // 0.02 s and 0.1 s: three steps of 0.04 s.
    EXPECT_TRUE(film.Idle(0.1));
    EXPECT_EQ(film.Frame(), 3);
    // The glow lifts the green around the characters: green above red where no ink is.
    const uint8_t* rgb = film.GetRGB();
    size_t greener = 0;
    for (size_t i = 0; i < size_t(film.Width()) * film.Height(); ++i)
        greener += rgb[i * 3 + 1] > rgb[i * 3 + 2] ? 1 : 0;
    EXPECT_GT(greener, 100u);
    EXPECT_TRUE(film.Idle(10));
    EXPECT_TRUE(film.Finished());
    EXPECT_FALSE(film.Idle(0.04));
}

TEST_F(AsciiVideo, ExportWritesEveryFrameAsANumberedPicture) {
    const std::vector<uint8_t> bytes =
        WriteFrm(3, 2,
                 {std::vector<uint8_t>(6, 33), std::vector<uint8_t>(6, 0),
                  std::vector<uint8_t>(6, 65 - 32)});
    TASCII film = Open(bytes);
    ASSERT_TRUE(film.Ready()) << film.Error();
    const std::string dir = ::testing::TempDir() + "frm_export/a/b";
    std::filesystem::remove_all(::testing::TempDir() + "frm_export");
    ASSERT_TRUE(film.DoExport(dir, true));
    for (const char* name : {"output0000.png", "output0001.png", "output0002.png"}) {
        const std::vector<uint8_t> png = testing_videos::ReadDisk(dir + "/" + name);
        ASSERT_GT(png.size(), 8u) << name;
        TMemoryStream stream(png);
        int32_t w = 0, h = 0, bits = 0;
        uint8_t trans = 0;
        const std::vector<uint8_t> pixels = LoadPNG(stream, w, h, bits, trans);
        EXPECT_EQ(w, 24) << name;
        EXPECT_EQ(h, 30) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/output0003.png"));
    std::filesystem::remove_all(::testing::TempDir() + "frm_export");
}

} // namespace
} // namespace kelm

// SHP sheets of both layouts, made here byte by byte: the format test, the codings, the guesses
// of game and kind, the palette choice and the frames' colour, alpha and side-colour buffers.
#include "content_test_util.h"
#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "tools/content/shp.h"

#include <gtest/gtest.h>

using namespace kelm;
using namespace kelm::content;
using namespace kelm::test;

using Bytes = std::vector<uint8_t>;

namespace {

void Add16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Add32(Bytes& b, uint32_t v) {
    Add16(b, v & 0xFFFF);
    Add16(b, v >> 16);
}

struct TDFrame {
    uint8_t Coding = 0x80;
    uint32_t RefOffset = 0; // for 0x40: the data offset of the reference frame
    Bytes Data;
};

// The older layout; `endAtSecond` puts the end-of-file offset into the second entry after the
// last frame instead of the first.
Bytes TDFile(uint16_t w, uint16_t h, const std::vector<TDFrame>& frames, bool endAtSecond = false) {
    Bytes b;
    Add16(b, uint16_t(frames.size()));
    Add16(b, 0);
    Add16(b, 0);
    Add16(b, w);
    Add16(b, h);
    Add16(b, 0);
    Add16(b, 0);
    uint32_t at = uint32_t(14 + (frames.size() + 2) * 8);
    for (const TDFrame& f : frames) {
        Add32(b, at | (uint32_t(f.Coding) << 24));
        Add32(b, f.RefOffset);
        at += uint32_t(f.Data.size());
    }
    Add32(b, endAtSecond ? 0 : at);
    Add32(b, 0);
    Add32(b, endAtSecond ? at : 0);
    Add32(b, 0);
    for (const TDFrame& f : frames)
        b.insert(b.end(), f.Data.begin(), f.Data.end());
    return b;
}

// Literal bytes in LCW, then the end command.
Bytes Lcw(const Bytes& pixels) {
    Bytes b{uint8_t(0x80 | pixels.size())};
    b.insert(b.end(), pixels.begin(), pixels.end());
    b.push_back(0x80);
    return b;
}

struct TSFrame {
    uint16_t X = 0, Y = 0, W = 0, H = 0;
    uint32_t Flags = 0;
    Bytes Data; // empty: no data offset
};

Bytes TSFile(uint16_t w, uint16_t h, const std::vector<TSFrame>& frames) {
    Bytes b;
    Add16(b, 0);
    Add16(b, w);
    Add16(b, h);
    Add16(b, uint16_t(frames.size()));
    uint32_t at = uint32_t(8 + frames.size() * 24);
    for (const TSFrame& f : frames) {
        for (uint16_t v : {f.X, f.Y, f.W, f.H})
            Add16(b, v);
        Add32(b, f.Flags);
        Add32(b, 0);
        Add32(b, 0);
        Add32(b, f.Data.empty() ? 0 : at);
        at += uint32_t(f.Data.size());
    }
    for (const TSFrame& f : frames)
        b.insert(b.end(), f.Data.begin(), f.Data.end());
    return b;
}

TSHP Load(const Bytes& b) {
    TSHP s;
    s.LoadFromBytes(b.data(), b.size());
    return s;
}

std::vector<TDFrame> TDFrames(size_t n, size_t pixels) {
    return std::vector<TDFrame>(n, TDFrame{0x80, 0, Lcw(Bytes(std::min<size_t>(pixels, 63), 5))});
}

} // namespace

TEST(SHP, OlderLayoutIsKnownByTheEndOffsetInEitherEntryAfterTheFrames) {
    for (bool second : {false, true}) {
        const Bytes b = TDFile(4, 2, {{0x80, 0, Lcw({1, 2, 3, 4, 5, 6, 7, 8})}}, second);
        EXPECT_EQ(TSHP::GetSHPFileType(b.data(), b.size()), TSHP_FileType::sftTD);
        TSHP s = Load(b);
        ASSERT_EQ(s.GetCount(), 1);
        EXPECT_EQ(*s.FFrames[0].PalData, Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    }
    Bytes shifted = TDFile(4, 2, {{0x80, 0, Lcw({1})}});
    shifted.push_back(0);
    // No end offset matches, and as the newer layout its first word is not 0.
    EXPECT_EQ(TSHP::GetSHPFileType(shifted.data(), shifted.size()), TSHP_FileType::sftNone);
    TSHP none = Load(shifted);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.FW, 0);
}

TEST(SHP, LcwCommands) {
    struct Case {
        const char* what;
        Bytes src;
        Bytes out;
        bool ok;
    };
    const Case cases[] = {
        {"literal then end", {0x83, 7, 8, 9, 0x80, 0x81, 1}, {7, 8, 9, 0, 0, 0}, true},
        {"relative copy repeats an overlap", {0x81, 4, 0x20, 0x01}, {4, 4, 4, 4, 4, 4}, true},
        {"absolute copy", {0x82, 1, 2, 0xC0, 0x00, 0x00}, {1, 2, 1, 2, 1, 0}, true},
        {"fill", {0xFE, 0x04, 0x00, 9}, {9, 9, 9, 9, 0, 0}, true},
        {"long absolute copy",
         {0x82, 5, 6, 0xFF, 0x02, 0x00, 0x01, 0x00},
         {5, 6, 6, 6, 0, 0},
         true},
        {"copy from before the start", {0x81, 4, 0x00, 0x05}, {4, 0, 0, 0, 0, 0}, false},
        {"output limit", {0xFE, 0x09, 0x00, 3}, {3, 3, 3, 3, 3, 3}, false},
        {"truncated command", {0x82, 1}, {1, 0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        Bytes out(6, 0);
        EXPECT_EQ(decode80d(c.src.data(), c.src.size(), out.data(), out.size()), c.ok) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(SHP, XorDeltaCommands) {
    const Bytes ref{1, 2, 3, 4, 5, 6};
    struct Case {
        const char* what;
        Bytes src;
        Bytes out;
    };
    const Case cases[] = {
        {"fill xor", {0x00, 3, 0xF0}, {0xF1, 0xF2, 0xF3, 0, 0, 0}},
        {"literal xor", {0x02, 0x10, 0x20}, {0x11, 0x22, 0, 0, 0, 0}},
        {"short skip copies the reference", {0x84, 0x01, 0xFF}, {1, 2, 3, 4, 0xFA, 0}},
        {"long skip", {0x80, 0x05, 0x00, 0x80, 0x00, 0x00, 0x01, 7}, {1, 2, 3, 4, 5, 0}},
        {"long fill", {0x80, 0x03, 0xC0, 0x0F}, {0x0E, 0x0D, 0x0C, 0, 0, 0}},
        {"long literal", {0x80, 0x02, 0x80, 0xAA, 0xBB}, {0xAB, 0xB9, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes out(6, 0);
        EXPECT_TRUE(Decode40Tri(c.src.data(), c.src.size(), ref.data(), out.data(), out.size()))
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
    Bytes out(6, 0);
    const Bytes tooLong{0x00, 9, 0};
    EXPECT_FALSE(Decode40Tri(tooLong.data(), tooLong.size(), ref.data(), out.data(), out.size()));
}

TEST(SHP, OlderLayoutDeltaFramesFindTheirReference) {
    const uint32_t firstData = 14 + 5 * 8;
    const Bytes base = Lcw({1, 2, 3, 4});
    const Bytes file =
        TDFile(2, 2,
               {
                   {0x20, 0, base},                                   // first frame: LCW instead
                   {0x20, 0, {0x01, 0x08, 0x80, 0, 0}},               // against frame 0
                   {0x40, firstData, {0x83, 0x01, 0x10, 0x80, 0, 0}}, // against frame 0
               });
    TSHP s = Load(file);
    ASSERT_EQ(s.GetCount(), 3);
    EXPECT_EQ(*s.FFrames[0].PalData, Bytes({1, 2, 3, 4}));
    EXPECT_EQ(*s.FFrames[1].PalData, Bytes({9, 0, 0, 0}));
    EXPECT_EQ(*s.FFrames[2].PalData, Bytes({1, 2, 3, 0x14}));
    // An unknown coding leaves the frame's rectangle empty.
    TSHP odd = Load(TDFile(2, 2, {{0x10, 0, base}}));
    EXPECT_EQ(odd.FFrames[0].UsedArea.W, 0);
}

TEST(SHP, NewerLayoutRawAndZeroRunRows) {
    // Raw 2 x 2 at (1, 0); zero-run rows 3 x 2 at (0, 1): "5, skip 1, 6" and "7"; a frame
    // without data; a truncated raw frame.
    const Bytes zeroRuns{6, 0, 5, 0, 1, 6, 3, 0, 7};
    const Bytes file = TSFile(4, 3,
                              {{1, 0, 2, 2, 0, {1, 2, 3, 4}},
                               {0, 1, 3, 2, 2, zeroRuns},
                               {0, 0, 2, 2, 0, {}},
                               {0, 0, 4, 3, 0, {9, 9, 9}}});
    TSHP s = Load(file);
    EXPECT_EQ(s.FSHPFileType, TSHP_FileType::sftTS);
    ASSERT_EQ(s.GetCount(), 4);
    EXPECT_EQ(*s.FFrames[0].PalData, Bytes({0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(*s.FFrames[1].PalData, Bytes({0, 0, 0, 0, 5, 0, 6, 0, 7, 0, 0, 0}));
    EXPECT_FALSE(s.FFrames[2].PalData.has_value());
    EXPECT_EQ(s.FFrames[2].UsedArea.W, 0);
    EXPECT_EQ(*s.FFrames[3].PalData, Bytes({9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    TSHP empty = Load(TSFile(0, 5, {{}}));
    EXPECT_EQ(empty.GetCount(), 1);
    EXPECT_EQ(empty.FH, 0);
    EXPECT_TRUE(empty.GetRGBFrame(0).empty());
}

TEST(SHP, GameAndKindGuesses) {
    struct Case {
        const char* what;
        Bytes file;
        TSHP_Game game;
        TSHP_Type type;
    };
    auto tsFrames = [](size_t n, uint16_t w, uint16_t h) {
        return std::vector<TSFrame>(n, TSFrame{0, 0, w, h, 0, Bytes(size_t(w) * h, 3)});
    };
    const Case cases[] = {
        {"newer cameo", TSFile(60, 48, tsFrames(2, 60, 48)), TSHP_Game::sgRA2, TSHP_Type::stCameo},
        {"newer building", TSFile(96, 72, tsFrames(8, 4, 4)), TSHP_Game::sgTS,
         TSHP_Type::stBuilding},
        {"older unit", TDFile(50, 40, TDFrames(64, 1)), TSHP_Game::sgTD, TSHP_Type::stUnit},
        {"older animation", TDFile(50, 40, TDFrames(20, 1)), TSHP_Game::sgTD,
         TSHP_Type::stAnimation},
        {"older building", TDFile(48, 24, TDFrames(3, 1)), TSHP_Game::sgTD, TSHP_Type::stBuilding},
        {"older cameo", TDFile(64, 48, TDFrames(1, 1)), TSHP_Game::sgTD, TSHP_Type::stCameo},
        {"newer eight frames", TSFile(50, 40, tsFrames(8, 2, 2)), TSHP_Game::sgRA2,
         TSHP_Type::stIsoSnoBuilding},
    };
    for (const Case& c : cases) {
        TSHP s = Load(c.file);
        EXPECT_EQ(s.FGame, c.game) << c.what;
        EXPECT_EQ(s.FType, c.type) << c.what;
    }
    // A newer unit sheet with index 12 in frame 0 belongs to the newer game.
    auto unit = tsFrames(64, 2, 2);
    unit[0].Data = {0, 12, 0, 0};
    TSHP ra2 = Load(TSFile(50, 40, unit));
    EXPECT_EQ(ra2.FType, TSHP_Type::stUnit);
    EXPECT_EQ(ra2.FGame, TSHP_Game::sgRA2);
}

TEST(SHP, ExtraTrailerSetsGameKindAndPalette) {
    Bytes file = TSFile(60, 48, {{0, 0, 1, 1, 0, {7}}});
    Bytes pal(768, 0);
    pal[7 * 3] = 10;
    pal[7 * 3 + 1] = 20;
    pal[7 * 3 + 2] = 30;
    file.insert(file.end(), pal.begin(), pal.end());
    file.push_back(uint8_t(TSHP_Game::sgTS));
    file.push_back(uint8_t(TSHP_Type::stAnimation));
    for (char c : {'\0', '\0', '\0', 'E', 'X', 'T', 'R', 'A'})
        file.push_back(uint8_t(c));
    TSHP s = Load(file);
    EXPECT_TRUE(s.FSHPExtra);
    EXPECT_EQ(s.FGame, TSHP_Game::sgTS); // not turned into a cameo
    EXPECT_EQ(s.FType, TSHP_Type::stAnimation);
    EXPECT_EQ(Bytes(s.GetRGBFrame(0).begin(), s.GetRGBFrame(0).begin() + 3), Bytes({10, 20, 30}));

    file[file.size() - 9] = 7; // no such kind
    TSHP bad;
    EXPECT_THROW(bad.LoadFromBytes(file.data(), file.size()), EReadException);
    EXPECT_EQ(bad.GetCount(), 0);
}

TEST(SHP, FrameBuffersShowTransparencyAndSideColours) {
    TSHP s = Load(TSFile(3, 1, {{0, 0, 3, 1, 0, {0, 16, 32}}}));
    const Bytes& rgb = s.GetRGBFrame(0);
    // Index 0 is the transparent colour (red 1, green 2, blue 255), stored blue first.
    EXPECT_EQ(Bytes(rgb.begin(), rgb.begin() + 3), Bytes({255, 2, 1}));
    const uint8_t g16 = uint8_t(15 * 255 / 254);
    EXPECT_EQ(Bytes(rgb.begin() + 3, rgb.begin() + 6), Bytes({g16, g16, g16}));
    EXPECT_EQ(s.GetAlphaFrame(0), Bytes({0, 255, 255}));
    EXPECT_EQ(s.GetSideColFrame(0), Bytes({0, 255, 0}));
    EXPECT_EQ(s.FPalette[255], MakeTriple(255, 255, 255));
    EXPECT_EQ(s.FPalette[1], MakeTriple(0, 0, 0));
}

TEST(SHP, SheetsAskingForTooMuchMemoryAreRefused) {
    // 65535 x 65535 pixels in one frame, all in a file of a few dozen bytes.
    Bytes file = TSFile(65535, 65535, {{0, 0, 1, 1, 0, {1}}});
    TSHP s;
    EXPECT_THROW(s.LoadFromBytes(file.data(), file.size()), EReadException);
    EXPECT_EQ(s.GetCount(), 0);
}

TEST(SHP, FramesSharingOneLongRunOfDataCostNoMoreThanTheirPixels) {
    // Many frames of a one-pixel sheet point at one block: a pixel 7, then four megabytes of
    // commands that write nothing (older layout), or rows far wider and higher than the sheet
    // (newer layout). Each frame takes its pixel and stops; none walks the whole block.
    constexpr size_t Frames = 65535;
    Bytes block{0x81, 7};
    for (size_t i = 0; i < (size_t(4) << 20) / 4; ++i)
        block.insert(block.end(), {0xFE, 0, 0, 0});
    std::vector<TDFrame> td(Frames, TDFrame{0x80, 0, {}});
    td.back().Data = block;
    const TSHP older = Load(TDFile(1, 1, td));
    ASSERT_EQ(older.GetCount(), int32_t(Frames));
    EXPECT_EQ(*older.FFrames.front().PalData, Bytes({7}));
    EXPECT_EQ(*older.FFrames.back().PalData, Bytes({7}));

    Bytes ts;
    for (uint32_t v : {0u, 1u, 1u, uint32_t(Frames)})
        Add16(ts, v);
    const uint32_t at = uint32_t(8 + Frames * 24);
    for (size_t i = 0; i < Frames; ++i) {
        for (uint32_t v : {0u, 0u, 65535u, 65535u})
            Add16(ts, v);
        for (uint32_t v : {0u, 0u, 0u, at})
            Add32(ts, v);
    }
    ts.push_back(7);
    ts.insert(ts.end(), size_t(4) << 20, 9);
    const TSHP newer = Load(ts);
    ASSERT_EQ(newer.GetCount(), int32_t(Frames));
    EXPECT_EQ(*newer.FFrames.front().PalData, Bytes({7}));
    EXPECT_EQ(*newer.FFrames.back().PalData, Bytes({7}));
}

TEST(SHP, PaletteComesFromTheGameFolderByExtensionOrKind) {
    const auto dir = ContentDir("shp_pal");
    fs::create_directories(dir / "TD");
    Bytes desert(768, 0), temperat(768, 0);
    desert[3] = 10;   // entry 1, red 10 of 63
    temperat[3] = 20; // entry 1, red 20 of 63
    PutBytes(dir / "TD" / "desert.pal", desert);
    PutBytes(dir / "TD" / "temperat.pal", temperat);
    struct Case {
        const char* name;
        TSHP_PalType type;
        std::string autoPal;
        uint8_t red;
    };
    const Case cases[] = {
        {"a.des", TSHP_PalType::sptDes, "TD/desert.pal", 40},
        // The extension is compared as written: upper case is no known kind, so the sheet's
        // kind (an animation of the older game) picks the game's unit palette.
        {"a.DES", TSHP_PalType::sptDefault, "TD/temperat.pal", 80},
        // No winter palette and no "unittem.pal": the palette stays the default greys.
        {"a.win", TSHP_PalType::sptWin, "", 0},
    };
    for (const Case& c : cases) {
        PutBytes(dir / c.name, TDFile(50, 40, TDFrames(20, 1)));
        TSHP s;
        s.LoadFromFile((dir / c.name).string());
        EXPECT_EQ(s.FPalType, c.type) << c.name;
        s.LoadPaletteFromDir(dir.string() + "\\");
        EXPECT_EQ(s.FAutoPalette, c.autoPal) << c.name;
        EXPECT_EQ(s.FPalette[1].rgbtRed, c.red) << c.name;
    }

    // Frame 3 of an isometric building takes the isometric palette, which must be there.
    auto frames = std::vector<TSFrame>(8, TSFrame{0, 0, 1, 1, 0, {1}});
    TSHP iso = Load(TSFile(50, 40, frames));
    ASSERT_EQ(iso.FType, TSHP_Type::stIsoSnoBuilding);
    iso.PaletteDirectory = dir.string();
    EXPECT_NO_THROW(iso.GetRGBFrame(2));
    EXPECT_THROW(iso.GetRGBFrame(3), EInOutError);
    fs::create_directories(dir / "RA2");
    Bytes isosno(768, 0);
    isosno[5] = 63; // entry 1, blue 63
    PutBytes(dir / "RA2" / "isosno.pal", isosno);
    EXPECT_EQ(iso.GetRGBFrame(3)[0], 252);
}

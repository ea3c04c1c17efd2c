// The export: palette building, closest-colour matching, the files it writes; the quantiser and
// PNG pictures it starts from.
#include "content_test_util.h"
#include "core/text/errors.h"
#include "platform/path.h"
#include "tools/content/color_quantizer.h"
#include "tools/content/gm_file.h"
#include "tools/content/png_image.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"
#include "tools/content/smd_export.h"
#include "tools/content/sprite_build.h"
#include "tools/content/sprite_set_layout.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using namespace kelm;
using namespace kelm::content;
using namespace kelm::test;

using Bytes = std::vector<uint8_t>;

namespace {

// Builds small documents and pictures in memory, exports them and checks the palette entries,
// pixel indices and file bytes that result. The palette tests call MakePalette and
// GetFrameWithPalette directly; the file tests go through SaveAsGM, SaveAsGMOptions or
// BuildSpriteSet and load the output again with TGM_File. Document colours are 5-6-5 values while
// palettes hold 8-bit triples, so some expected values are the reduced ones. OnSpriteSetExport and
// ShowSaveOptionsDialog are global hooks, which the tests that set them clear again.
const TRGBTriple Magenta = MakeTriple(255, 0, 255);

// One frame of n x 1 pixels with the given 5-6-5 colours, all opaque.
TSMD Strip(const std::vector<uint16_t>& colours) {
    TSMD doc(uint16_t(colours.size()), 1);
    doc.AddFrame(1);
    TSMDLayer& l = doc.Frame(0)->Layers[1];
    doc.SetupLayer(l);
    *l.RGB16 = colours;
    // Full opacity is the starting point; tests that need a transparent pixel set its Trans value
    // to 0 afterwards.
    l.Trans->assign(colours.size(), 255);
    doc.Frame(0)->Edited = true;
    return doc;
}

} // namespace

TEST(ExportPalette, ReservedRampsHaveTheirFixedValues) {
    TSMD doc(2, 2);
    doc.AddFrame(1);
    TGM_Palette pal = doc.MakePalette(true, true, true, false);
    // The side ramp has two halves of twelve that meet in one colour: entries 12 and 13 are both
    // (120, 28, 16). The first half starts at (8, 0, 0) and the second ends at (248, 128, 96) in
    // entry 24.
    const int red[] = {8,   18,  28,  39,  49,  59,  69,  79,  89,  100, 110, 120,
                       120, 132, 143, 155, 167, 178, 190, 201, 213, 225, 236, 248};
    const int green[] = {0,  3,  5,  8,  10, 13, 15, 18, 20,  23,  25,  28,
                         28, 37, 46, 55, 64, 73, 83, 92, 101, 110, 119, 128};
    const int blue[] = {0,  1,  3,  4,  6,  7,  9,  10, 12, 13, 15, 16,
                        16, 23, 31, 38, 45, 52, 60, 67, 74, 81, 89, 96};
    for (int e = 1; e <= 24; ++e)
        EXPECT_EQ(pal[size_t(e)],
                  MakeTriple(uint8_t(red[e - 1]), uint8_t(green[e - 1]), uint8_t(blue[e - 1])))
            << e;
    const int ugreen[] = {4,  12,  20,  28,  35,  43,  51,  59,  67,  74,  82,  90,
                          98, 106, 114, 122, 129, 137, 145, 153, 161, 168, 176, 184};
    const int ublue[] = {0,  5,  11, 16, 21, 27, 32, 37,  43,  48,  53,  59,
                         64, 69, 75, 80, 85, 91, 96, 101, 107, 112, 117, 123};
    // The unit ramp's red climbs by 10 per entry, from (8, 4, 0) in entry 25 to (238, 184, 123) in
    // entry 48.
    for (int e = 25; e <= 48; ++e)
        EXPECT_EQ(pal[size_t(e)], MakeTriple(uint8_t(10 * (e - 25) + 8), uint8_t(ugreen[e - 25]),
                                             uint8_t(ublue[e - 25])))
            << e;
    EXPECT_EQ(pal[49], MakeTriple(0, 0, 0));
    EXPECT_EQ(pal[50], MakeTriple(2, 1, 1));       // f = 1: 4/3 -> 1, 2/3 -> 1
    // The hair ramp holds 120 entries, f = entry - 49, with red 2f, green 4f/3 and blue 2f/3
    // rounded: f = 119 gives 238, 158.67 -> 159 and 79.33 -> 79.
    EXPECT_EQ(pal[168], MakeTriple(238, 159, 79)); // f = 119
    EXPECT_EQ(pal[0], MakeTriple(32, 96, 32));
    // No opaque pixel: nothing is quantised and the free entries stay magenta.
    EXPECT_EQ(pal[169], Magenta);
    EXPECT_EQ(pal[255], Magenta);

    // The mammoth flag changes the values inside the reserved ramps. Hair is off here, so the
    // reserved range ends at 48 and entry 49 is free.
    TGM_Palette mammoth = doc.MakePalette(true, true, false, true);
    EXPECT_EQ(mammoth[0], MakeTriple(32, 96, 32));
    EXPECT_EQ(mammoth[14], MakeTriple(8, 108, 8));
    EXPECT_EQ(mammoth[48], MakeTriple(248, 192, 128));
    EXPECT_EQ(mammoth[49], Magenta);

    TGM_Palette plain = doc.MakePalette(false, true, true, false);
    EXPECT_EQ(plain[0], MakeTriple(32, 96, 32));
    EXPECT_EQ(plain[1], Magenta); // without side colours nothing else is reserved
}

TEST(ExportPalette, QuantiserGetsWhatIsLeftOfTheEntries) {
    // 255 distinct colours fit exactly into entries 1 to 255 without side colours.
    std::vector<uint16_t> colours;
    colours.reserve(255);
    // Red takes i % 32 and green i / 32, a pair that never repeats, so all 255 colours differ: i =
    // 33 gives red 1 and green 1.
    for (int i = 0; i < 255; ++i)
        colours.push_back(uint16_t(((i % 32) << 11) | ((i / 32) << 5) | 3));
    TSMD doc = Strip(colours);
    TGM_Palette pal = doc.MakePalette(false, false, false, false);
    // Each colour must be found unchanged. The search starts at entry 1 because entry 0 is fixed
    // and not available to the quantiser.
    for (uint16_t c : colours)
        EXPECT_NE(std::find(pal.begin() + 1, pal.end(), hicolor_to_color(c)), pal.end());
    // With side colours, unit and hair 169 entries are reserved: at most 87 are quantised.
    TGM_Palette hair = doc.MakePalette(true, true, true, false);
    // 256 - 169 leaves 87 entries, and none may still be magenta, since the strip has more than
    // enough colours to fill them.
    std::vector<TRGBTriple> quantised(hair.begin() + 169, hair.end());
    EXPECT_EQ(quantised.size(), 87u);
    EXPECT_EQ(std::count(quantised.begin(), quantised.end(), Magenta), 0);
    // A colour equal to a place-holder (side entry 8's) is not quantised: only green is left.
    TSMD placeHolder = Strip({rgb2w565(0, 40, 232), rgb2w565(0, 200, 0)});
    // Without the unit ramp the free range starts at entry 25, so the one remaining colour lands
    // there and 26 keeps the filler.
    TGM_Palette p2 = placeHolder.MakePalette(true, false, false, false);
    EXPECT_EQ(p2[25], MakeTriple(0, 200, 0));
    EXPECT_EQ(p2[26], Magenta);
}

TEST(ExportPalette, PixelsTakeTheClosestEntryAndSidePixelsASideEntry) {
    TSMD doc = Strip({rgb2w565(120, 28, 16), rgb2w565(200, 200, 200), rgb2w565(8, 0, 0),
                      rgb2w565(100, 0, 0), rgb2w565(0, 0, 0)});
    TSMDFrame& f = *doc.Frame(0);
    // The mask and the two opacities cleared below cover the four combinations: pixels 0 and 1 are
    // masked and opaque, 2 is plain and opaque, 3 is plain and transparent, 4 is masked and
    // transparent.
    f.SideCol = Bytes{1, 1, 0, 0, 1};
    (*f.Layers[1].Trans)[3] = 0;
    (*f.Layers[1].Trans)[4] = 0; // masked pixels take a side entry even when transparent
    f.Edited = true;
    TGM_Palette pal{};
    pal.fill(MakeTriple(0, 0, 0));
    pal[0] = MakeTriple(32, 96, 32);
    // Side entry e is the grey 10e, so the expected index of a masked grey can be read off its
    // brightness.
    for (int e = 1; e <= 24; ++e)
        pal[size_t(e)] = MakeTriple(uint8_t(e * 10), uint8_t(e * 10), uint8_t(e * 10));
    // Replaces one grey with the exact colour of pixel 0, which 5-6-5 holds without loss.
    pal[12] = MakeTriple(120, 28, 16);
    pal[30] = MakeTriple(10, 0, 0);
    // This would be the nearest entry for pixel 3 if it were opaque, so the index 0 expected there
    // comes from its transparency.
    pal[31] = MakeTriple(99, 0, 0);
    Bytes idx = doc.GetFrameWithPalette(0, pal, true);
    EXPECT_EQ(idx[0], 12);
    EXPECT_EQ(idx[1], 20); // grey 200 is entry 20's (luminosity 200)
    EXPECT_EQ(idx[2], 30); // closest ordinary entry; side entries are not candidates
    EXPECT_EQ(idx[3], 0);  // transparent
    EXPECT_EQ(idx[4], 1);  // black: nearest grey is entry 1 (10)
    // Without side colours the mask counts for nothing.
    Bytes plain = doc.GetFrameWithPalette(0, pal, false);
    // Entry 12 is still found because it matches exactly, now as an ordinary candidate.
    EXPECT_EQ(plain[0], 12);
    EXPECT_EQ(plain[4], 0);
}

TEST(ExportFiles, TypeFromExtensionAndPaletteOnlyForPaletteTypes) {
    auto dir = ContentDir("export");
    // The third pixel is made transparent next, which leaves a used box of 2 x 1 on the 3 x 1
    // canvas.
    TSMD doc = Strip({rgb2w565(255, 0, 0), rgb2w565(0, 255, 0), 0});
    (*doc.Frame(0)->Layers[1].Trans)[2] = 0;
    doc.Frame(0)->ExtraData = {1, 0, 2, 0, 3, 0};
    doc.Frame(0)->ExtraDataSize = 6;
    int cleared = 0;
    OnSpriteSetExport = [&] { ++cleared; };
    struct Case {
        const char* name;
        uint8_t type;
        bool palette;
    };
    // The upper-case ".GMA" shows that case does not matter, and ".png" that another extension
    // falls back to Z. One document serves all six exports, so an export must leave it fit for the
    // next.
    for (Case c : {Case{"a.gms", GM_Type_S, false}, Case{"a.gmx", GM_Type_X, true},
                   Case{"b.gmz", GM_Type_Z, true}, Case{"c.GMA", GM_Type_A, false},
                   Case{"d.gme", GM_Type_E, false}, Case{"e.png", GM_Type_Z, true}}) {
        SCOPED_TRACE(c.name);
        std::string path = (dir / c.name).string();
        SaveAsGM(doc, path, false, false, false, false);
        EXPECT_EQ(fs::exists(platform::ChangeFileExtension(path, ".p16")), c.palette);
        Bytes file = GetBytes(path);
        TGMSetHeader h = ReadSpriteSetHeader(file.data(), file.size());
        EXPECT_EQ(h.Header.Unknown, 0xFF);
        EXPECT_EQ(h.Header.Small, 'G');
        // The third byte tells a Z file from the others: '.' in place of the usual 'M'.
        EXPECT_EQ(h.Header.ZBufConverted, c.type == GM_Type_Z ? '.' : 'M');
        EXPECT_EQ(h.Header.Typ, c.type);
        EXPECT_EQ(h.TypeLetter, c.type);
        ASSERT_EQ(h.Count, 1);
        size_t pos = h.FirstPicture;
        TGMPictureView v = ReadPictureRecord(file.data(), file.size(), pos, 1);
        // The only record must end exactly at the end of the file.
        EXPECT_EQ(pos, file.size());
        // Offset of the 2 x 1 used box on a 3 x 1 canvas, then the points.
        ASSERT_EQ(v.ExtraSize, 10);
        // The first four bytes are the offset as two little-endian words, -1 and 0; the document's
        // six bytes follow unchanged, which makes ten.
        EXPECT_EQ(Bytes(v.Extra, v.Extra + 10), (Bytes{0xFF, 0xFF, 0, 0, 1, 0, 2, 0, 3, 0}));
        EXPECT_EQ(v.Width, 2);
        EXPECT_EQ(v.Height, 1);
        if (c.palette) {
            TGM_Palette pal{};
            LoadQVPalette(platform::ChangeFileExtension(path, ".p16"), pal);
            TGM_File gm(GM_Type_X);
            gm.LoadFromFile(path);
            // The colours are looked up through the stored indices, so the order of the quantised
            // entries does not matter. Full red comes back as 248 and full green as 252, the
            // nearest that 5 and 6 bits allow without filling the low bits.
            EXPECT_EQ(pal[gm.Frame(0)->RGB[0]], MakeTriple(248, 0, 0));
            EXPECT_EQ(pal[gm.Frame(0)->RGB[1]], MakeTriple(0, 252, 0));
        }
    }
    // One call for each of the six exports.
    EXPECT_EQ(cleared, 6);
    // The hook refers to the local counter and must not outlive this test.
    OnSpriteSetExport = nullptr;

    // An A export keeps colours and opacities unquantised.
    TSMD soft = Strip({rgb2w565(40, 80, 120)});
    (*soft.Frame(0)->Layers[1].Trans)[0] = 255;
    std::string a = (dir / "soft.gma").string();
    SaveAsGM(soft, a, true, true, true, false);
    // The type given here gives way to the file's own on loading: X goes in and A is read back.
    TGM_File gm(GM_Type_X);
    gm.LoadFromFile(a);
    EXPECT_EQ(gm.GM_Type(), GM_Type_A);
    // The opacity 255 reads back as 252, without its two lowest bits.
    EXPECT_EQ(gm.Frame(0)->Alpha, (Bytes{252}));
}

TEST(Quantizer, KeepsFewColoursExactlyAndFoldsMany) {
    // Three pixels, the last equal to the first, so two table entries are expected with their
    // values untouched.
    Bytes few{10, 20, 30, 40, 50, 60, 10, 20, 30};
    TColorQuantizer q(8, 8);
    q.ProcessImage(few.data(), 3);
    auto table = q.GetColorTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], (TRGBQuad{10, 20, 30, 0}));
    EXPECT_EQ(table[1], (TRGBQuad{40, 50, 60, 0}));

    Bytes many;
    // The casts wrap at 256, which scatters the first two channels while the third climbs slowly
    // from 0 to 255.
    for (int i = 0; i < 4096; ++i) {
        many.push_back(uint8_t(i * 7));
        many.push_back(uint8_t(i * 13));
        many.push_back(uint8_t(i >> 4));
    }
    TColorQuantizer q16(16, 8);
    q16.ProcessImage(many.data(), 4096);
    auto t16 = q16.GetColorTable();
    EXPECT_LE(t16.size(), 16u);
    // The lower bound catches a quantiser that folds far more than the limit of 16 demands.
    EXPECT_GE(t16.size(), 8u);
    TColorQuantizer again(16, 8);
    again.ProcessImage(many.data(), 4096);
    // The same pixels must give the same table in a second run, so that repeated builds agree.
    EXPECT_EQ(again.GetColorTable(), t16);
}

TEST(PngImage, RoundTripsAndRefusesDamage) {
    auto dir = ContentDir("png");
    TPngImage img(3, 2, true);
    img.Pixel(0, 0)[0] = 255;
    img.Pixel(0, 0)[3] = 255;
    img.Pixel(2, 1)[1] = 7;
    img.Pixel(2, 1)[3] = 100;
    // The folder "p" has not been made, so saving has to create it.
    std::string path = (dir / "p" / "a.png").string();
    img.SaveToFile(path);
    TPngImage back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Width(), 3);
    EXPECT_TRUE(back.HasAlpha());
    EXPECT_EQ(back.Pixels(), img.Pixels());

    img.SetHasAlpha(false);
    Bytes rgb = img.SaveToBytes();
    // The picture object still has alpha from the previous load; loading must replace that state
    // too.
    back.LoadFromBytes(rgb.data(), rgb.size());
    EXPECT_FALSE(back.HasAlpha());
    EXPECT_EQ(back.Pixel(2, 1)[3], 255); // opaque without alpha
    EXPECT_EQ(back.Pixel(2, 1)[1], 7);

    Bytes broken = rgb;
    // Half the file keeps the PNG signature, so this damage shows only further in, while "hello"
    // already fails at the signature.
    broken.resize(broken.size() / 2);
    EXPECT_THROW(back.LoadFromBytes(broken.data(), broken.size()), EPicException);
    Bytes notPng{'h', 'e', 'l', 'l', 'o'};
    EXPECT_THROW(back.LoadFromBytes(notPng.data(), notPng.size()), EPicException);
    EXPECT_THROW(back.LoadFromFile((dir / "none.png").string()), EPicException);
}

TEST(SpriteBuild, SheetCellsBecomeFramesWithSideColours) {
    auto dir = ContentDir("sheet");
    TPngImage sheet(8, 4, true), mask(8, 4, true);
    // Columns 1 and 5 are the same place in the two 4 x 4 cells. Each cell gets a masked grey
    // pixel at (1, 1) and an unmasked red one at (2, 2), so both frames have the same 2 x 2 used
    // box.
    for (int x : {1, 5}) {
        uint8_t* p = sheet.Pixel(x, 1);
        p[0] = p[1] = p[2] = 180;
        p[3] = 255;
        mask.Pixel(x, 1)[3] = 255;
        uint8_t* q = sheet.Pixel(x + 1, 2);
        q[0] = 200;
        q[3] = 255;
    }
    sheet.SaveToFile((dir / "s.png").string());
    mask.SaveToFile((dir / "m.png").string());
    TSpriteSource source;
    source.Picture = (dir / "s.png").string();
    source.SideMask = (dir / "m.png").string();
    source.CellWidth = 4;
    source.CellHeight = 4;
    source.IsUnit = true;
    std::string out = (dir / "o" / "unit.gmz").string();
    BuildSpriteSet(source, out);
    EXPECT_TRUE(CheckSpriteSet(out).empty());
    TGM_File gm(GM_Type_X);
    gm.LoadFromFile(out);
    ASSERT_EQ(gm.FrameCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TGM_Frame& f = *gm.Frame(i);
        ASSERT_EQ(f.RGB.size(), 4u); // the 2 x 2 used box
        // Index 0 of the box is the grey pixel, which the mask sends to a side entry; index 3 is
        // the red one.
        EXPECT_GE(f.RGB[0], 1);
        EXPECT_LE(f.RGB[0], 24);
        EXPECT_GT(f.RGB[3], 48); // the red pixel is an ordinary entry
        EXPECT_EQ(f.RGB[1], 0);
    }
    // A width of 8 does not divide by 3, so the sheet has no whole cells.
    source.CellWidth = 3;
    EXPECT_THROW(BuildSpriteSet(source, out), EPicException);
    // Three bytes are fewer than the six-byte header; the check has to report this as a problem
    // and not throw.
    PutBytes(dir / "bad.gmz", {1, 2, 3});
    auto problems = CheckSpriteSet((dir / "bad.gmz").string());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("bad.gmz"), std::string::npos);
}

// A points file gives each frame its attachment points after the 4-byte offset the writer
// fills; bad words, counts not in threes and extra lines are refused with the file's name.
TEST(SpriteBuild, PointsFileGivesTheFramesTheirAttachmentPoints) {
    // The blank second line still counts as frame 1. The third holds the extreme 16-bit values and
    // two points, which makes six words or 12 bytes.
    const auto points = ParsePoints("1 -2 3\n\n-32768 32767 0 4 5 6\n", 3, "p.points");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], (std::vector<uint8_t>{1, 0, 0xFE, 0xFF, 3, 0}));
    EXPECT_TRUE(points[1].empty());
    EXPECT_EQ(points[2].size(), 12u);
    // In turn: two values instead of three, a word that is no number, a number above 32767, and
    // four lines for three frames.
    for (const char* bad : {"1 2\n", "1 2 x\n", "1 2 40000\n", "1 2 3\n4 5 6\n7 8 9\n1 1 1\n"}) {
        try {
            ParsePoints(bad, 3, "p.points");
            ADD_FAILURE() << bad;
        } catch (const EPicException& e) {
            EXPECT_NE(std::string(e.what()).find("p.points"), std::string::npos) << bad;
        }
    }

    auto dir = ContentDir("points");
    TPngImage sheet(8, 4, true);
    // One opaque pixel per cell gives each frame something to store.
    sheet.Pixel(1, 1)[3] = 255;
    sheet.Pixel(5, 1)[3] = 255;
    sheet.SaveToFile((dir / "s.png").string());
    std::ofstream((dir / "s.points").string()) << "3 -4 5\n7 8 9 1 1 1\n";
    TSpriteSource source;
    source.Picture = (dir / "s.png").string();
    source.Points = (dir / "s.points").string();
    source.CellWidth = 4;
    source.CellHeight = 4;
    std::string out = (dir / "o" / "pts.gmz").string();
    BuildSpriteSet(source, out);
    TGM_File gm(GM_Type_Z);
    gm.LoadFromFile(out);
    ASSERT_EQ(gm.FrameCount(), 2);
    EXPECT_EQ(gm.Frame(0)->ExtraDataSize, 4 + 6);
    EXPECT_EQ(gm.Frame(1)->ExtraDataSize, 4 + 12);
    // The offset takes bytes 0 to 3 and x takes 4 and 5, so the first point's y is the word at 6.
    // The cast restores its sign.
    EXPECT_EQ(int16_t(gm.Frame(0)->ExtraData[6] | gm.Frame(0)->ExtraData[7] << 8), -4);
}

TEST(ExportFiles, OptionsDialogDecidesWhetherAndHowToSave) {
    auto dir = ContentDir("options");
    TSMD doc = Strip({rgb2w565(90, 90, 90), rgb2w565(10, 200, 10)});
    doc.Frame(0)->SideCol = Bytes{1, 0};
    std::string path = (dir / "u.gmz").string();
    ShowSaveOptionsDialog = nullptr;
    // Without a dialog installed nothing is saved, the same outcome as a cancelled dialog; the
    // missing file below covers both calls.
    EXPECT_FALSE(SaveAsGMOptions(doc, path));
    ShowSaveOptionsDialog = [](TSMD&, const std::string&, TExportOptions&) { return false; };
    EXPECT_FALSE(SaveAsGMOptions(doc, path));
    EXPECT_FALSE(fs::exists(path));
    // The options set by the dialog steer the export, as the entry ranges checked below show.
    ShowSaveOptionsDialog = [](TSMD&, const std::string&, TExportOptions& o) {
        o.UseSideCols = true;
        o.IsUnit = true;
        return true;
    };
    EXPECT_TRUE(SaveAsGMOptions(doc, path));
    ShowSaveOptionsDialog = nullptr;
    TGM_File gm(GM_Type_X);
    gm.LoadFromFile(path);
    EXPECT_GE(gm.Frame(0)->RGB[0], 1); // the masked pixel took a side entry
    EXPECT_LE(gm.Frame(0)->RGB[0], 24);
    EXPECT_GT(gm.Frame(0)->RGB[1], 48); // entries up to 48 are reserved for the unit
}

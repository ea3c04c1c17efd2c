// The multi-layer document: layers and composing, the ".smd" file, resizing, renderings and
// opening sprite sets as documents.
#include "content_test_util.h"
#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "tools/content/gm_file.h"
#include "tools/content/png_image.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace kelm;
using namespace kelm::content;
using namespace kelm::test;

using Bytes = std::vector<uint8_t>;

namespace {

// Paints a layer: colour c with opacity a at the listed pixels.
void Paint(TSMD& doc, TSMDLayer& layer, std::initializer_list<size_t> pixels, uint16_t c,
           uint8_t a = 255) {
    // The buffers are optionals that a fresh layer lacks, so SetupLayer has to run before either
    // is dereferenced.
    doc.SetupLayer(layer);
    for (size_t p : pixels) {
        (*layer.RGB16)[p] = c;
        (*layer.Trans)[p] = a;
    }
}

// Two frames of 4 x 3: frame 0 with one layer, frame 1 with three, a mask, depth and points.
TSMD Sample() {
    // A 4 x 3 canvas gives buffers of 12 entries, indexed as y * 4 + x: pixel 5 is (1, 1) and
    // pixel 11 the bottom right corner. Tests below rely on these numbers.
    TSMD doc(4, 3);
    doc.AddFrame(2);
    Paint(doc, doc.Frame(0)->Layers[1], {0, 5, 11}, 0xF800);
    // AddFrame gave each frame its composite (layer 0) and one edited layer; two more make
    // Layers[3] valid here.
    doc.AddLayer(1, 2);
    Paint(doc, doc.Frame(1)->Layers[1], {1, 2}, 0x07E0);
    // Pixel 2 is painted on layers 1 and 2, which lets the composite test see which one wins. The
    // low opacity of 10 shows whether layers are blended or simply laid over.
    Paint(doc, doc.Frame(1)->Layers[2], {2, 3}, 0x001F, 10);
    Paint(doc, doc.Frame(1)->Layers[3], {7}, 0x1234);
    doc.Frame(1)->Layers[3].Vis = false;
    doc.Frame(1)->Selected = 2;
    for (int i = 0; i < 2; ++i) {
        TSMDFrame& f = *doc.Frame(i);
        f.Edited = true;
        f.SideCol = Bytes(12, 0);
        (*f.SideCol)[5] = 1;
        // The depth value differs by frame, 20 in frame 0 and 21 in frame 1, so a test can tell
        // whose buffer it was given.
        f.ZBuff = Bytes(12, uint8_t(20 + i));
    }
    // Three 16-bit numbers 1, 2, 3, low byte first. ExtraDataSize counts bytes, hence 6, and has
    // to be set along with the vector.
    doc.Frame(1)->ExtraData = {1, 0, 2, 0, 3, 0};
    doc.Frame(1)->ExtraDataSize = 6;
    return doc;
}

} // namespace

TEST(SMD, CompositeTakesLayerOneAsBaseAndOnlyVisibleLayersAbove) {
    TSMD doc = Sample();
    doc.Frame(1)->Layers[1].Vis = false;
    // Asking for layer 0 of a frame marked Edited builds the composite first and clears the mark,
    // which the next check confirms. Code that changes pixels or visibility has to set Edited for
    // the composite to follow.
    TSMDLayer& l0 = doc.GetLayer(1, 0);
    EXPECT_FALSE(doc.Frame(1)->Edited);
    EXPECT_EQ((*l0.RGB16)[1], 0x07E0); // hidden layer 1 is still the base
    EXPECT_EQ((*l0.RGB16)[2], 0x001F); // layer 2 over it
    EXPECT_EQ((*l0.Trans)[2], 255);    // any opacity above 0 lays the pixel on fully
    EXPECT_EQ((*l0.Trans)[3], 255);
    EXPECT_EQ((*l0.Trans)[7], 0); // hidden layer 3 left out
    EXPECT_EQ((*l0.Trans)[0], 0);
}

TEST(SMD, LayerListEdits) {
    TSMD doc(2, 2);
    doc.AddFrame(1);
    TSMDFrame& f = *doc.Frame(0);
    EXPECT_EQ(f.Count, 1);
    EXPECT_EQ(f.Selected, 1);
    // Adding zero layers is a no-op.
    doc.AddLayer(0, 0);
    EXPECT_EQ(f.Count, 1);
    Paint(doc, f.Layers[1], {0}, 1);
    // Inserting at 1 pushes the painted layer from index 1 to 3, its pixels intact.
    doc.InsertLayer(0, 1, 2); // two empty layers below the painted one
    EXPECT_EQ(f.Count, 3);
    // The list holds Count + 1 entries, because Count leaves out the composite at index 0.
    EXPECT_EQ(f.Layers.size(), 4u);
    EXPECT_EQ((*f.Layers[3].RGB16)[0], 1);
    EXPECT_FALSE(f.Layers[1].RGB16.has_value());
    // Position 0 belongs to the composite, so an insert there is ignored and Count stays 3.
    doc.InsertLayer(0, 0, 2);
    EXPECT_EQ(f.Count, 3);
    // Removing one of the empty layers moves the painted one from index 3 down to 2.
    doc.DeleteLayer(0, 1);
    EXPECT_EQ(f.Count, 2);
    EXPECT_EQ((*f.Layers[2].RGB16)[0], 1);
    doc.DeleteLayer(0, 0); // the composite stays
    EXPECT_EQ(f.Count, 2);
    // A new layer gets its buffers on first use, visible.
    doc.SetupLayer(f.Layers[1]);
    EXPECT_TRUE(f.Layers[1].Vis);
    EXPECT_EQ(f.Layers[1].Trans->size(), 4u);
}

// Pins the byte offsets of the format: the fixed header fills bytes 0 to 19, then come 8 bytes per
// frame, one visibility byte per layer, the mask and depth planes, the colours, the opacities and
// the attachment points.
TEST(SMD, FileLayoutOfLayerCountsAndFrameHeaders) {
    TSMD doc = Sample();
    Bytes file = doc.SaveToBytes();
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'S', 'M', 'D', 0}));
    EXPECT_EQ(Get16(&file[4]), 4);
    EXPECT_EQ(Get16(&file[6]), 3);
    EXPECT_EQ(Get16(&file[8]), 2);
    // The total in the header counts the composites too, unlike each frame's own Count.
    EXPECT_EQ(Get32(&file[12]), 6u); // (1 + 1) + (3 + 1)
    EXPECT_EQ(file[16], 1);
    EXPECT_EQ(file[17], 1);
    // Two frame headers of 8 bytes: Count, Selected, and at offset 4 the number of layers stored
    // ahead of the frame. Frame 1 has 2 there, the composite and single layer of frame 0.
    EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 36),
              (Bytes{1, 1, 0, 0, 0, 0, 0, 0, 3, 2, 0, 0, 2, 0, 0, 0}));
    // One visibility byte for each of the six layers, composites included; the final 0 is the
    // hidden layer 3 of frame 1.
    EXPECT_EQ(Bytes(file.begin() + 36, file.begin() + 42), (Bytes{1, 1, 1, 1, 1, 0}));
    const size_t plane = 12;
    // Mask and depth take 2 planes for each of 2 frames, 48 bytes; six layers take 3 bytes per
    // pixel, two of colour and one of opacity, 216 bytes. With the 42 bytes before them the tables
    // end at 306.
    size_t tables = 42 + 2 * plane * 2 + 6 * plane * 3;
    ASSERT_EQ(file.size(), tables + 2 * 2 + 4 + 6);
    // The tail holds a 16-bit size per frame (0 and 6), their 32-bit total (6) and then the points
    // themselves.
    EXPECT_EQ(Bytes(file.begin() + ptrdiff_t(tables), file.end()),
              (Bytes{0, 0, 6, 0, 6, 0, 0, 0, 1, 0, 2, 0, 3, 0}));
    // Frame 0's composite colours come first among the colour blocks.
    size_t colours = 42 + 2 * plane * 2;
    // Sample() never asks for layer 0, so finding layer 1's colour here also shows that saving
    // builds the composite.
    EXPECT_EQ(Get16(&file[colours]), 0xF800);
}

TEST(SMD, RoundTripsByteForByte) {
    auto dir = ContentDir("smd");
    TSMD doc = Sample();
    std::string path = (dir / "a" / "doc.smd").string();
    doc.SaveToFile(path);
    EXPECT_EQ(doc.Filename(), path);
    Bytes first = GetBytes(path);
    TSMD back(path, false);
    ASSERT_EQ(back.FrameCount(), 2);
    EXPECT_EQ(back.Frame(1)->Count, 3);
    EXPECT_EQ(back.Frame(1)->Selected, 2);
    EXPECT_FALSE(back.Frame(1)->Layers[3].Vis);
    EXPECT_EQ(back.Frame(1)->ExtraDataSize, 6);
    EXPECT_EQ((*back.Frame(0)->ZBuff)[3], 20);
    EXPECT_EQ(back.SaveToBytes(), first);

    // A write that fails keeps the name the document had.
    { std::ofstream(dir / "plain") << "x"; }
    // "plain" is an ordinary file, so no folder of that name can hold the document and the save
    // has to fail.
    EXPECT_THROW(doc.SaveToFile((dir / "plain" / "doc.smd").string()), Exception);
    EXPECT_EQ(doc.Filename(), path);
}

// The selected layer is one of the frame's edited layers (1 .. Count) whatever a file says; frame
// 1 of the sample has three.
TEST(SMD, StoredSelectedLayerStaysAmongTheEditedLayers) {
    const Bytes good = Sample().SaveToBytes();
    const struct {
        uint8_t stored, loaded;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {255, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        // Each case patches its own copy, so one stored value can't leak into the next case.
        Bytes file = good;
        file[29] = c.stored; // frame 1's header: Count at 28, Selected at 29
        TSMD doc(0, 0);
        doc.LoadFromBytes(file.data(), file.size());
        ASSERT_EQ(doc.FrameCount(), 2);
        EXPECT_EQ(doc.Frame(1)->Selected, c.loaded);
        TSMD one(0, 0);
        // One-frame mode must be chosen before loading, since it decides what the load keeps.
        one.SetOneFrame(true);
        file[21] = c.stored; // frame 0's Selected
        one.LoadFromBytes(file.data(), file.size());
        ASSERT_EQ(one.FrameCount(), 1);
        // Frame 0 has a single edited layer, so every stored value ends up as 1.
        EXPECT_EQ(one.Frame(0)->Selected, 1);
    }
}

TEST(SMD, WithoutPointsTheFileEndsAfterTheOpacities) {
    TSMD doc = Sample();
    // With no points in any frame, the size list and the total are left out as well, not written
    // as zeros.
    doc.Frame(1)->ExtraData.clear();
    doc.Frame(1)->ExtraDataSize = 0;
    // Only frame 0 loses its mask and depth. Frame 1 still has both, yet the expected size, 42 +
    // 216 = 258 bytes, has no room for its planes.
    doc.Frame(0)->SideCol.reset();
    doc.Frame(0)->ZBuff.reset();
    Bytes file = doc.SaveToBytes();
    EXPECT_EQ(file.size(), 42u + 6 * 12 * 3);
    TSMD back(0, 0);
    back.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(back.Frame(0)->ExtraDataSize, 0);
    EXPECT_EQ(back.Frame(1)->ExtraDataSize, 0);
    EXPECT_FALSE(back.Frame(1)->SideCol.has_value()); // frame 0 decides for all
}

TEST(SMD, OneFrameModeKeepsTheFirstStoredComposite) {
    auto dir = ContentDir("smd1");
    TSMD doc = Sample();
    std::string path = (dir / "doc.smd").string();
    doc.SaveToFile(path);
    TSMD one(path, true);
    ASSERT_EQ(one.FrameCount(), 1);
    const TSMDFrame& f = *one.Frame(0);
    EXPECT_EQ((*f.Layers[0].RGB16)[5], 0xF800);
    EXPECT_EQ((*f.Layers[0].Trans)[11], 255);
    // The edited layer exists in the list but has no buffers: the stored layer pixels are skipped
    // and only the composite is read.
    EXPECT_FALSE(f.Layers[1].RGB16.has_value());
    EXPECT_EQ(f.ExtraDataSize, 0);
    EXPECT_EQ((*f.SideCol)[5], 1);
}

TEST(SMD, WrongIdGivesAnEmptyDocumentAndDamageIsAnError) {
    TSMD doc(7, 9);
    doc.AddFrame(3);
    Bytes wrong{'S', 'M', 'X', 0, 1, 0, 1, 0, 1, 0};
    doc.LoadFromBytes(wrong.data(), wrong.size());
    EXPECT_EQ(doc.FrameCount(), 0);
    EXPECT_EQ(doc.Width(), 7); // the canvas size is left as it was
    // Two bytes can't even hold the id; that counts as a wrong id and not as a damaged file, so
    // nothing is thrown.
    doc.LoadFromBytes(wrong.data(), 2);
    EXPECT_EQ(doc.FrameCount(), 0);

    Bytes good = Sample().SaveToBytes();
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    Bytes huge = good;
    // 65535 x 65535 is over four thousand million pixels. The expected message is the one for
    // tables that run past the file, so the sizes have to be compared with the file's length in
    // arithmetic that doesn't wrap.
    Put16(&huge[4], 0xFFFF);
    Put16(&huge[6], 0xFFFF);
    Bytes manyLayers = good;
    // The frames now add up to (1 + 1) + (200 + 1) = 203 layers against the 6 in the header.
    manyLayers[28] = 200; // frame 1 claims 200 layers
    Bytes badTotal = good;
    // The file ends with the 4-byte total and 6 bytes of points, so the total sits 10 bytes from
    // the end. It now says 2 while the frame sizes add up to 6.
    Put32(&badTotal[badTotal.size() - 10], 2);
    const Case cases[] = {
        {"short header", Bytes(good.begin(), good.begin() + 12), "the header run past"},
        {"cut tables", Bytes(good.begin(), good.begin() + 300), "the frame and layer tables"},
        {"huge canvas", huge, "the frame and layer tables"},
        {"more layers than the header", manyLayers, "its frames have 203 layers, its header 6"},
        {"points past their total", badTotal, "do not match their total"},
        {"cut points", Bytes(good.begin(), good.end() - 3), "the attachment points run past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSMD d(0, 0);
        try {
            d.LoadFromBytes(c.file.data(), c.file.size());
            ADD_FAILURE() << "no error";
        } catch (const EReadException& e) {
            // Only a fragment of the message is compared, enough to prove that the intended check
            // fired and not an earlier one.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SMD, ResizeShiftsAndCrops) {
    TSMD doc(4, 2);
    doc.AddFrame(1);
    TSMDLayer& l = doc.Frame(0)->Layers[1];
    doc.SetupLayer(l);
    for (uint16_t i = 0; i < 8; ++i) {
        (*l.RGB16)[i] = uint16_t(i + 1);
        (*l.Trans)[i] = uint8_t(i + 1);
    }
    doc.Frame(0)->ZBuff = Bytes{1, 2, 3, 4, 5, 6, 7, 8};
    // The arguments are the growth at the left, top, right and bottom, negative to crop. Two
    // columns added left and two cut right keep the width at 4 but turn the row 1 2 3 4 into 0 0 1
    // 2.
    doc.Resize(2, 0, -2, 0);
    EXPECT_EQ(doc.Width(), 4);
    EXPECT_TRUE(doc.Frame(0)->Edited);
    EXPECT_EQ(*l.Trans, (Bytes{0, 0, 1, 2, 0, 0, 5, 6}));
    EXPECT_EQ(*l.RGB16, (std::vector<uint16_t>{0, 0, 1, 2, 0, 0, 5, 6}));
    EXPECT_EQ(*doc.Frame(0)->ZBuff, (Bytes{0, 0, 1, 2, 0, 0, 5, 6}));
    // Cuts the first column and adds an empty row on top, giving 3 x 3.
    doc.Resize(-1, 1, 0, 0);
    EXPECT_EQ(doc.Width(), 3);
    EXPECT_EQ(doc.Height(), 3);
    EXPECT_EQ(*l.Trans, (Bytes{0, 0, 0, 0, 1, 2, 0, 5, 6}));
    // A width of 3 - 10 = -7 is refused.
    EXPECT_THROW(doc.Resize(-10, 0, 0, 0), ERangeError);
}

TEST(SMD, RenderingsForViews) {
    TSMD doc = Sample();
    TPngImage png;
    doc.FrameToPNG(0, png);
    ASSERT_EQ(png.Width(), 4);
    // Full 5-bit red, 31, is widened by a shift to 248, not 255; the low bits stay 0.
    EXPECT_EQ(png.Pixel(0, 0)[0], 248);
    EXPECT_EQ(png.Pixel(0, 0)[3], 255);
    EXPECT_EQ(png.Pixel(1, 0)[3], 0);
    doc.SideColToPNG(0, png);
    EXPECT_EQ(png.Pixel(1, 1)[1], 248 / 3 + 100); // masked pixel (5) in green
    EXPECT_EQ(png.Pixel(1, 1)[0], 0);
    EXPECT_EQ(png.Pixel(0, 0)[0], 248 / 4); // others a dark grey
    doc.SideColToPNG_Actual(0, png);
    EXPECT_EQ(png.Pixel(1, 1)[1], 255);
    EXPECT_EQ(png.Pixel(0, 0)[1], 0);
    doc.ZBuffToPNG(1, png);
    EXPECT_EQ(png.Pixel(2, 0)[0], 21);
    EXPECT_EQ(png.Pixel(2, 0)[3], 255);
    TSMD empty(0, 0);
    empty.AddFrame(1);
    empty.FrameToPNG(0, png);
    // An empty canvas still gives a 1 x 1 picture, so callers needn't handle a size of zero.
    EXPECT_EQ(png.Width(), 1);
    EXPECT_EQ(png.Height(), 1);
    Bytes rgb = doc.GetFrameRGB(0);
    EXPECT_EQ(rgb[2], 248); // red third
    EXPECT_EQ(rgb[0], 0);
}

TEST(SMD, SpriteSetsOpenAsDocuments) {
    auto dir = ContentDir("loadgm");
    TGM_File gm(GM_Type_Z);
    gm.AddFrames(1);
    TGM_Frame& f = *gm.Frame(0);
    f.Size = {3, 1};
    f.RGB = {200, 12, 0};
    f.ZBuffer = {9, 8, 0};
    // The first four bytes are dropped on opening; the document keeps the three numbers after
    // them.
    f.ExtraData = {0, 0, 0, 0, 5, 0, 6, 0, 7, 0};
    f.ExtraDataSize = 10;
    f.Offset = {-1, 0};
    std::string path = (dir / "unit.gmz").string();
    gm.SaveToFile(path);

    // Without a palette the indices show as greys.
    auto doc = LoadGM(path, false);
    ASSERT_EQ(doc->FrameCount(), 1);
    // The canvas reaches equally far to both sides of the sprite's origin. The picture spans x
    // from -1 to 2, so 2 each way makes 4 wide, and y from 0 to 1 makes 2 high. Its first pixel
    // lands at (1, 1), index 5.
    EXPECT_EQ(doc->Width(), 4);
    EXPECT_EQ(doc->Height(), 2);
    TSMDFrame& d = *doc->Frame(0);
    EXPECT_TRUE(d.Edited);
    TSMDLayer& l1 = d.Layers[1];
    EXPECT_EQ((*l1.RGB16)[5], rgb2w565(200, 200, 200));
    EXPECT_EQ((*l1.Trans)[5], 255);
    // Index 0 is transparent.
    EXPECT_EQ((*l1.Trans)[7], 0);
    // Index 12 is a side colour and marks the mask; index 200 isn't.
    EXPECT_EQ((*d.SideCol)[6], 255);
    EXPECT_EQ((*d.SideCol)[5], 0);
    EXPECT_EQ((*d.ZBuff)[5], 9);
    EXPECT_EQ(d.ExtraData, (Bytes{5, 0, 6, 0, 7, 0}));
    EXPECT_EQ(d.ExtraDataSize, 6);

    TGM16_Palette pal{};
    pal[200] = 0xABCD;
    // The palette is found by name: it shares the sprite set's folder and base name, and LoadGM
    // isn't told of it.
    SaveQVPalette16((dir / "unit.p16").string(), pal);
    doc = LoadGM(path, true);
    EXPECT_EQ((*doc->Frame(0)->Layers[1].RGB16)[5], 0xABCD);

    // ".smd" in any case opens as a document.
    TSMD smd = Sample();
    smd.SaveToFile((dir / "x.SMD").string());
    EXPECT_EQ(LoadGM((dir / "x.SMD").string(), false)->FrameCount(), 2);
}

TEST(SMD, SpriteSetsTooLargeForADocumentAreRefused) {
    // One-pixel pictures whose offsets lie 8000 apart make a canvas of 64 million pixels: one
    // frame of it fits in a document, three do not (every frame is held at the full canvas).
    auto dir = ContentDir("loadgm_large");
    auto spread = [&](int32_t frames) {
        TGM_File gm(GM_Type_Z);
        gm.AddFrames(frames);
        for (int32_t n = 0; n < frames; ++n) {
            TGM_Frame& f = *gm.Frame(n);
            f.Size = {1, 1};
            f.RGB = {5};
            f.ZBuffer = {1};
            f.ExtraData.assign(4, 0);
            f.ExtraDataSize = 4;
            // Pixels at -4000 and at 3999 both need 4000 to one side of the origin, so one frame
            // alone already gives the 8000 x 8000 canvas.
            f.Offset = n % 2 ? TGMOffset{3999, 3999} : TGMOffset{-4000, -4000};
        }
        const std::string path = (dir / ("s" + std::to_string(frames) + ".gmz")).string();
        gm.SaveToFile(path);
        return path;
    };
    EXPECT_EQ(LoadGM(spread(1), false)->Width(), 8000);
    const std::string three = spread(3);
    try {
        LoadGM(three, false);
        ADD_FAILURE() << "a document of three frames of 8000 x 8000 pixels was made";
    } catch (const EReadException& e) {
        EXPECT_EQ(e.Message(),
                  three + ": 3 frames of 8000 x 8000 pixels are too many for a sprite document");
    }
    // Its first frame alone still opens, as the open window's thumbnails read it.
    EXPECT_EQ(LoadGM(three, true)->FrameCount(), 1);
}

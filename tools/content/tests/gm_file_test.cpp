// The sprite set object: the codings byte for byte, round trips, the container layout, the
// canvas and damaged files.
#include "content_test_util.h"
#include "core/text/errors.h"
#include "tools/content/gm_codings.h"
#include "tools/content/gm_file.h"
#include "tools/content/sprite_set_layout.h"

#include <gtest/gtest.h>

using namespace kelm;
using namespace kelm::content;
using namespace kelm::test;

using Bytes = std::vector<uint8_t>;

namespace {

// A sprite set of one frame holding the given pixels (1 byte per pixel, or 3 plus alpha).
TGM_File OneFrame(uint8_t type, uint16_t w, uint16_t h, const Bytes& rgb, const Bytes& alpha = {},
                  const Bytes& depth = {}) {
    // Alpha and depth stay empty unless they are passed in, so a type that needs them has to get
    // them here. The frame has no extra data; a caller that wants its offset in a file adds that
    // itself.
    TGM_File gm(type);
    gm.AddFrames(1);
    TGM_Frame& f = *gm.Frame(0);
    f.Size = {w, h};
    f.RGB = rgb;
    f.Alpha = alpha;
    f.ZBuffer = depth;
    return gm;
}

// The nine bytes before the first record: a four-byte mark, a 16-bit text length of 0, the type
// letter and the picture count, low byte first. A count of 500 becomes 0xF4, 0x01. Only Z has a
// dot in its mark; the other letters have an M.
Bytes Header(char type, uint16_t count) {
    return Bytes{0xFF,
                 'G',
                 uint8_t(type == 'Z' ? '.' : 'M'),
                 uint8_t(type),
                 0,
                 0,
                 uint8_t(type),
                 uint8_t(count),
                 uint8_t(count >> 8)};
}

} // namespace

// These expectations fix the exact bytes of each coding, so a packer that finds a different but
// still readable split of the runs fails here.
TEST(GMCodings, PackedBytesOfTheDocumentedCases) {
    // In the X coding 0x80 + n is a run of n equal pixels followed by their index. The last pixel
    // gets an entry of its own, so ten pixels become 9 + 1, not one run of 10.
    EXPECT_EQ(PackX(Bytes(10, 7).data(), 10), (Bytes{0x89, 7, 0x81, 7}));
    // A byte below 0x80 is a count of transparent pixels and has no index after it.
    EXPECT_EQ(PackX(Bytes{0}.data(), 1), (Bytes{0x01}));
    // A literal stretch stops where four equal pixels begin.
    Bytes mixed{1, 2, 3, 5, 5, 5, 5, 5, 9};
    // 0xC3 announces three literal indexes, 0x85 a run of five, and 0x81 the last pixel: 3 + 5 + 1
    // = 9.
    EXPECT_EQ(PackX(mixed.data(), mixed.size()), (Bytes{0xC3, 1, 2, 3, 0x85, 5, 0x81, 9}));
    // A transparent run holds at most 127 pixels, and the last pixel is again split off: 127 + 127
    // + 45 + 1 = 300.
    EXPECT_EQ(PackX(Bytes(300, 0).data(), 300), (Bytes{127, 127, 45, 0x01}));
    // The S coding stores no index, since a shadow pixel is just a flag. Its runs stop at 126 and
    // the last pixel is not split off: 126 + 126 + 48 = 300.
    EXPECT_EQ(PackS(Bytes(300, 1).data(), 300), (Bytes{0xFE, 0xFE, 0xB0}));
    EXPECT_EQ(PackS(Bytes{0, 0, 1, 0}.data(), 4), (Bytes{0x02, 0x81, 0x01}));

    // The Z coding starts with one 32-bit offset per row. After it, 0x00 and a count stand for
    // transparent pixels, at most 255 at a time: 255 + 45 = 300.
    Bytes z = PackZ(Bytes(300, 0).data(), Bytes(300, 0).data(), 300, 1);
    EXPECT_EQ(z, (Bytes{0, 0, 0, 0, 0x00, 0xFF, 0x00, 0x2D}));
    // Two rows: the first row's trailing run is written before the second row's entry.
    Bytes px{0, 0, 4, 0, 0, 0, 0, 6};
    Bytes depth{0, 0, 40, 0, 0, 0, 0, 60};
    // Row offsets count from the end of the offset table. Row 0 takes six bytes (skip 2, index 4
    // with depth 40, skip 1), so row 1 starts at 6 with its skip of 3.
    EXPECT_EQ(PackZ(px.data(), depth.data(), 4, 2),
              (Bytes{0, 0, 0, 0, 6, 0, 0, 0, 0x00, 2, 4, 40, 0x00, 1, 0x00, 3, 6, 60}));
}

TEST(GMCodings, AlphaLevelsAndTransparentRuns) {
    Bytes rgb{8, 4, 248, 0, 0, 0}; // blue, green, red
    Bytes alpha{255, 16};
    // A visible pixel is 0x80 + level, then its 5-6-5 colour with the low byte first. Red 248,
    // green 4 and blue 8 give 31, 1 and 1, which is 0xF821. Alpha 16 falls to level 0 but is still
    // written as a pixel, 0x80, and not as a transparent run.
    EXPECT_EQ(PackA(rgb.data(), alpha.data(), 2), (Bytes{0x88, 0x21, 0xF8, 0x80, 0x00, 0x00}));
    Bytes clear(300 * 3, 0), none(300, 0);
    // Here the last pixel stays in its run, unlike in the X coding: 127 + 127 + 46 = 300.
    EXPECT_EQ(PackA(clear.data(), none.data(), 300), (Bytes{127, 127, 46}));

    Bytes out(3 * 3, 0), a(3, 0);
    // Level 8 reads back as alpha 252, not 255, and the colour is scaled up to make good the
    // difference.
    UnpackA(Bytes{0x88, 0x21, 0xF8}.data(), 3, out.data(), a.data(), 3);
    EXPECT_EQ(a[0], 252);
    EXPECT_EQ(out[2], 251); // 248 x 255 / 252 = 250.95
    // A count byte of 0 skips 128 pixels.
    Bytes many(200 * 3, 0), ma(200, 0);
    UnpackA(Bytes{0x00, 0x88, 0xFF, 0xFF}.data(), 4, many.data(), ma.data(), 200);
    EXPECT_EQ(ma[127], 0);
    EXPECT_EQ(ma[128], 252);
    // Level 0 gives alpha 1 so that a stored pixel stays apart from a skipped one, whose alpha is
    // 0. Level 1 gives 28 and level 8 gives 252.
    for (int level = 0; level <= 8; ++level)
        EXPECT_EQ(AlphaOfLevel(level), level == 0 ? 1 : level * 32 - 4);
    // Level 4 of 8 halves each channel separately: 31, 63, 31 become 15, 31, 15, with no bits
    // carried into the neighbouring channel.
    EXPECT_EQ(ScaleHicolor(0xFFFF, 4), 0x7BEF);
    // Level 7 takes one eighth off each channel: 0x18E3 holds 3, 7 and 3, the eighths of 31, 63
    // and 31 rounded down.
    EXPECT_EQ(ScaleHicolor(0xFFFF, 7), 0xFFFF - 0x18E3);
}

// Each call gives counts that reach past the pixels or past the packed bytes. The unpackers must
// stop at whichever ends first and leave the remaining pixels at 0.
TEST(GMCodings, UnpackingStaysInsideTheFrame) {
    Bytes px(5, 0);
    // 0xBF is a run of 63 for a frame of five pixels. The literal entry behind it finds the frame
    // already full and must write nothing.
    UnpackX(Bytes{0xBF, 9, 0xFF, 1, 2}.data(), 5, px.data(), 5);
    EXPECT_EQ(px, Bytes(5, 9));
    Bytes lit(3, 0);
    UnpackX(Bytes{0xC5, 1, 2}.data(), 3, lit.data(), 3); // literal announces more than is there
    EXPECT_EQ(lit, (Bytes{1, 2, 0}));
    Bytes s(4, 0);
    // 0xFF is a run of 127 flags, cut to the four pixels there are.
    UnpackS(Bytes{0xFF}.data(), 1, s.data(), 4);
    EXPECT_EQ(s, Bytes(4, 1));
    Bytes z(2, 0), d(2, 0);
    // After the row offset, 3 and 30 make a whole pixel. The 7 has no depth byte behind it, so the
    // second pixel stays 0 in both planes.
    UnpackZ(Bytes{0, 0, 0, 0, 3, 30, 7}.data(), 7, 1, z.data(), d.data(), 2);
    EXPECT_EQ(z, (Bytes{3, 0}));
    EXPECT_EQ(d, (Bytes{30, 0}));
}

// Each type is packed, read into a set of another type or the same, and packed again. The decoded
// pixels are compared where the coding keeps them, and the bytes are compared for all types.
TEST(GMFile, EveryTypeRoundTripsByteForByte) {
    struct Case {
        uint8_t type;
        bool colour;
    };
    for (Case c : {Case{GM_Type_X, false}, Case{GM_Type_Z, false}, Case{GM_Type_S, false},
                   Case{GM_Type_Q, false}, Case{GM_Type_A, true}, Case{GM_Type_E, true}}) {
        SCOPED_TRACE(std::string(1, char(c.type)));
        TGM_File gm(c.type);
        gm.AddFrames(3);
        for (int i = 0; i < 3; ++i) {
            TGM_Frame& f = *gm.Frame(i);
            // The frames measure 5 x 3, 12 x 4 and 19 x 5, so runs cross the row ends at different
            // places in each.
            f.Size = {uint16_t(5 + i * 7), uint16_t(3 + i)};
            f.Offset = {int16_t(-3 * i), int16_t(i - 2)};
            size_t n = f.PixelCount();
            for (size_t p = 0; p < n; ++p) {
                // Four transparent pixels, then seven of index 1 to 200, repeated. The 1 + keeps a
                // visible pixel from becoming 0, which would make it transparent.
                uint8_t v = (p % 11 < 4) ? 0 : uint8_t(1 + (p * 37 + i) % 200);
                if (c.colour) {
                    // Full alpha levels and E values survive a read unchanged.
                    f.Alpha.push_back(v ? 255 : 0);
                    uint16_t col = uint16_t(p * 2654435761u);
                    // The channels go in as blue, green, red. The shifts leave the low bits at 0,
                    // so the 5-6-5 colour of an A pixel loses nothing in the first write. An E
                    // pixel keeps its one value in the blue byte.
                    f.RGB.push_back(c.type == GM_Type_E ? v : uint8_t((col & 0x1F) << 3));
                    f.RGB.push_back(c.type == GM_Type_E ? 0 : uint8_t(((col >> 5) & 0x3F) << 2));
                    f.RGB.push_back(c.type == GM_Type_E ? 0 : uint8_t((col >> 11) << 3));
                } else {
                    f.RGB.push_back(v);
                    if (c.type == GM_Type_Z) f.ZBuffer.push_back(uint8_t(p));
                }
            }
            if (i == 1) {
                // The first four bytes are the place of the offset, which is written over them;
                // three 16-bit values follow. This is the frame whose offset and extra size are
                // checked after the read.
                f.ExtraData = {0, 0, 0, 0, 1, 0, 2, 0, 3, 0};
                f.ExtraDataSize = 10;
            }
        }
        gm.AddFrames(1); // a frame without pixels
        Bytes first = gm.SaveToBytes();
        // Built as X so that for the other letters the type has to come from the file.
        TGM_File back(GM_Type_X);
        back.LoadFromBytes(first.data(), first.size());
        EXPECT_EQ(back.GM_Type(), c.type);
        // An assertion, because the lines below use the pointers to frames 1 and 3.
        ASSERT_EQ(back.FrameCount(), 4);
        EXPECT_EQ(back.Frame(1)->Offset.X, -3);
        EXPECT_EQ(back.Frame(1)->Offset.Y, -1);
        EXPECT_EQ(back.Frame(1)->ExtraDataSize, 10);
        EXPECT_EQ(back.Frame(3)->PixelCount(), 0u);
        for (int i = 0; i < 3; ++i) {
            const TGM_Frame& was = *gm.Frame(i);
            const TGM_Frame& is = *back.Frame(i);
            // Alpha 255 comes back as 252 and the colours are rescaled to match, so the planes
            // differ from the source. The comparison of the saved bytes at the end covers their
            // contents.
            if (c.type == GM_Type_A) {
                EXPECT_EQ(is.Alpha.size(), was.Alpha.size());
            } else if (c.type == GM_Type_S) {
                // Shadow pixels read back as the flag 1.
                for (size_t p = 0; p < was.RGB.size(); ++p)
                    EXPECT_EQ(is.RGB[p], was.RGB[p] ? 1 : 0);
            } else {
                EXPECT_EQ(is.RGB, was.RGB);
            }
        }
        if (c.type == GM_Type_Z) {
            // Depth of transparent pixels is not stored.
            const TGM_Frame& f = *back.Frame(2);
            // The source has a depth for each pixel, but the Z coding skips transparent ones
            // without it, so those read back as 0. Frame 2 has 95 pixels, so uint8_t(p) does not
            // wrap.
            for (size_t p = 0; p < f.PixelCount(); ++p)
                EXPECT_EQ(f.ZBuffer[p], f.RGB[p] ? uint8_t(p) : 0);
        }
        // Unpacking and packing again must give the same file, also for A and S, where the decoded
        // pixels are not those of the source.
        EXPECT_EQ(back.SaveToBytes(), first);
    }
}

// An A set of every alpha and many colours: the first write quantizes, and from then on a read
// and a write change nothing; a faint pixel stays faint.
TEST(GMFile, AlphaSetsRoundTripWithPartialAlpha) {
    // 256 x 16 pixels give each alpha from 0 to 255 sixteen times, each time with another colour.
    const uint16_t w = 256, h = 16;
    Bytes rgb, alpha;
    for (uint32_t p = 0; p < uint32_t(w) * h; ++p) {
        alpha.push_back(uint8_t(p % 256));
        // The product wraps at 32 bits on purpose; its upper 24 bits are spread over the three
        // colour bytes.
        const uint32_t c = (p * 2654435761u) >> 8;
        rgb.push_back(uint8_t(c));
        rgb.push_back(uint8_t(c >> 8));
        rgb.push_back(uint8_t(c >> 16));
    }
    TGM_File gm = OneFrame(GM_Type_A, w, h, rgb, alpha);
    const Bytes first = gm.SaveToBytes();
    TGM_File back(GM_Type_X);
    back.LoadFromBytes(first.data(), first.size());
    const TGM_Frame& f = *back.Frame(0);
    for (size_t p = 0; p < f.Alpha.size(); ++p)
        if (alpha[p] > 0 && alpha[p] < 28) {
            // Level 1 would read back as 28, so a result between 0 and 28 means that the pixel was
            // kept at level 0.
            ASSERT_LT(f.Alpha[p], 28) << "a faint pixel does not turn opaque (pixel " << p << ")";
            ASSERT_GT(f.Alpha[p], 0) << "nor vanish from the file";
        }
    EXPECT_EQ(back.SaveToBytes(), first);
    // A second object read from the same bytes must match `back`, which has been saved in between,
    // so saving may not change the pixels of a set.
    TGM_File again(GM_Type_X);
    again.LoadFromBytes(first.data(), first.size());
    EXPECT_EQ(again.Frame(0)->RGB, back.Frame(0)->RGB);
    EXPECT_EQ(again.Frame(0)->Alpha, back.Frame(0)->Alpha);
}

TEST(GMFile, FilesRoundTripThroughDiskAndReplaceWhole) {
    auto dir = ContentDir("gmdisk");
    TGM_File gm = OneFrame(GM_Type_X, 4, 2, Bytes{0, 1, 1, 1, 1, 1, 2, 0});
    // The test makes neither `sub` nor `deeper`; SaveToFile has to create the folders on the way.
    std::string path = (dir / "sub" / "deeper" / "set.gmx").string();
    gm.SaveToFile(path);
    Bytes written = GetBytes(path);
    TGM_File back(GM_Type_Z);
    back.LoadFromFile(path);
    // This save replaces the file that was just read, and the folder must afterwards hold that one
    // file alone.
    back.SaveToFile(path);
    EXPECT_EQ(GetBytes(path), written);
    size_t entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir / "sub" / "deeper"))
        ++entries;
    EXPECT_EQ(entries, 1u); // no temporary file left beside it
    // A file that cannot be opened raises EInOutError, while damaged contents raise
    // EReadException.
    EXPECT_THROW(back.LoadFromFile((dir / "missing.gmx").string()), EInOutError);
}

TEST(GMFile, WrittenHeaderAndRecordFollowTheContainerLayout) {
    TGM_File gm = OneFrame(GM_Type_Z, 2, 1, Bytes{5, 0}, {}, Bytes{9, 0});
    gm.Frame(0)->Offset = {-1, -2};
    // The 0xAA bytes must not reach the file: the writer puts the offset there, -1 as 0xFF, 0xFF
    // and -2 as 0xFE, 0xFF.
    gm.Frame(0)->ExtraData = {0xAA, 0xAA, 0xAA, 0xAA, 7, 0, 8, 0, 9, 0};
    gm.Frame(0)->ExtraDataSize = 10;
    Bytes file = gm.SaveToBytes();
    Bytes expected = Header('Z', 1);
    // The packed size of 8 counts the four-byte row offset, the pixel 5 with depth 9, and the two
    // bytes of the transparent run.
    Bytes record{10, 0, 0xFF, 0xFF, 0xFE, 0xFF, 7,    0, 8, 0, 9, 0, // offset then points
                 2,  0, 1,    0,                                     // width, height
                 8,  0, 0,    0,                                     // packed size
                 0,  0, 0,    0,    5,    9,    0x00, 1};
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(file, expected);
}

TEST(GMFile, ReaderSkipsTheTextBlockAndUpperCasesTheType) {
    // The four mark bytes are 0 here and the file still reads, so the type comes from the letter
    // behind the text, a small x, and not from the mark.
    Bytes file{0, 0, 0, 0, 3, 0, 'a', 'b', 'c', 'x', 1, 0};
    Bytes rec{0, 0, 2, 0, 1, 0, 3, 0, 0, 0, 0xC2, 4, 5};
    file.insert(file.end(), rec.begin(), rec.end());
    TGM_File gm(GM_Type_Z);
    gm.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(gm.GM_Type(), GM_Type_X);
    ASSERT_EQ(gm.FrameCount(), 1);
    EXPECT_EQ(gm.Frame(0)->RGB, (Bytes{4, 5}));
    EXPECT_EQ(gm.Frame(0)->ExtraDataSize, 0);
}

TEST(GMFile, OneFrameModeAndTheCanvas) {
    TGM_File many(GM_Type_X);
    many.AddFrames(40);
    // Frame i holds index i + 1, so no frame is transparent.
    for (int i = 0; i < 40; ++i) {
        many.Frame(i)->Size = {2, 2};
        many.Frame(i)->RGB = Bytes(4, uint8_t(i + 1));
    }
    Bytes file = many.SaveToBytes();
    TGM_File one(GM_Type_X);
    one.SetLoadOneFrame(true);
    one.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(one.FrameCount(), 1);
    Bytes empty = Header('X', 0);
    // The same object is read into again: a set without pictures must drop the earlier frame and
    // bring the canvas back to 0 x 0.
    one.LoadFromBytes(empty.data(), empty.size());
    EXPECT_EQ(one.FrameCount(), 0);
    EXPECT_EQ(one.Width(), 0);
    EXPECT_EQ(one.Height(), 0);

    // Offsets count from the middle of the canvas. A 13 x 7 frame at offset 0 reaches 13 right and
    // 7 down, and the canvas takes the same on the other side: 26 x 14.
    TGM_File odd = OneFrame(GM_Type_X, 13, 7, Bytes(91, 1));
    Bytes oddFile = odd.SaveToBytes();
    odd.LoadFromBytes(oddFile.data(), oddFile.size());
    EXPECT_EQ(odd.Width(), 26);
    EXPECT_EQ(odd.Height(), 14);

    // A frame left of the centre widens the canvas to keep it inside.
    TGM_File left = OneFrame(GM_Type_X, 4, 2, Bytes(8, 1));
    left.Frame(0)->Offset = {-10, 0};
    left.Frame(0)->ExtraData.assign(4, 0);
    // The offset is stored in the first four extra bytes, so the frame gets that much room for its
    // -10 to reach the file.
    left.Frame(0)->ExtraDataSize = 4;
    Bytes leftFile = left.SaveToBytes();
    left.LoadFromBytes(leftFile.data(), leftFile.size());
    // The frame covers -10 to -7, so half the canvas must be 10 wide. Its left edge then lands on
    // column 10 - 10 = 0.
    EXPECT_EQ(left.Width(), 20);
    std::vector<uint8_t> trans = left.GetFrameTrans(0);
    EXPECT_EQ(left.Height(), 4);
    // Row 2 is the middle of the four rows. The frame fills columns 0 to 3, and column 4 is the
    // first one outside it.
    EXPECT_EQ(trans[2 * 20 + 0], 255);
    EXPECT_EQ(trans[2 * 20 + 4], 0);
}

TEST(GMFile, FullCanvasConversions) {
    TGM_File gm = OneFrame(GM_Type_Z, 2, 1, Bytes{3, 30}, {}, Bytes{77, 88});
    gm.SetSize(4, 2);
    // The middle of a 4 x 2 canvas is (2, 1), so the two pixels get the canvas positions 1 x 4 + 1
    // = 5 and 6.
    gm.Frame(0)->Offset = {-1, 0}; // lands on canvas (1, 1) and (2, 1)
    TGM_Palette pal{};
    pal[0] = MakeTriple(1, 2, 3);
    pal[3] = MakeTriple(30, 31, 32);
    pal[30] = MakeTriple(60, 61, 62);
    Bytes rgb = gm.GetFrameRGB(0, pal);
    EXPECT_EQ(rgb[0], 3);          // entry 0 around the frame (blue first)
    EXPECT_EQ(rgb[5 * 3], 32);     // index 3
    EXPECT_EQ(rgb[6 * 3 + 2], 60); // index 30
    TGM16_Palette pal16{};
    pal16[0] = 0x1111;
    pal16[3] = 0x3333;
    auto c16 = gm.GetFrameRGB16(0, pal16);
    EXPECT_EQ(c16[0], 0x1111);
    EXPECT_EQ(c16[5], 0x3333);
    EXPECT_EQ(gm.GetFrameTrans(0), (Bytes{0, 0, 0, 0, 0, 255, 255, 0}));
    EXPECT_EQ(gm.GetFrameZBuffer(0), (Bytes{0, 0, 0, 0, 0, 77, 88, 0}));
    // The side colour mask depends on the index: 3 belongs to it, 30 does not, although both
    // pixels are visible.
    EXPECT_EQ(gm.GetFrameSideCol(0), (Bytes{0, 0, 0, 0, 0, 255, 0, 0}));

    TGM_File shadow = OneFrame(GM_Type_S, 2, 1, Bytes{1, 0});
    // The frame starts at the middle, (1, 1), which is position 3; its second pixel falls off the
    // right edge. A shadow pixel gives 127, not the 255 of a solid one.
    shadow.SetSize(2, 2);
    EXPECT_EQ(shadow.GetFrameTrans(0)[3], 127);
}

TEST(GMFile, SetFrameCropsToTheUsedBox) {
    TGM_File gm(GM_Type_Z);
    gm.SetSize(6, 4);
    gm.AddFrames(2);
    Bytes idx(24, 0), depth(24, 0);
    // The used pixels are (2, 1) and (4, 2). Their box is 3 x 2, and its corner measured from the
    // middle (3, 2) is (-1, -1).
    idx[1 * 6 + 2] = 5;
    idx[2 * 6 + 4] = 6;
    depth[2 * 6 + 4] = 99;
    gm.SetFrameRGB8(0, idx.data(), depth.data());
    const TGM_Frame& f = *gm.Frame(0);
    EXPECT_EQ(f.Size.Width, 3);
    EXPECT_EQ(f.Size.Height, 2);
    EXPECT_EQ(f.Offset.X, -1);
    EXPECT_EQ(f.Offset.Y, -1);
    EXPECT_EQ(f.RGB, (Bytes{5, 0, 0, 0, 0, 6}));
    EXPECT_EQ(f.ZBuffer[5], 99);
    EXPECT_EQ(f.ExtraDataSize, 4);
    // A canvas without a used pixel has no box; the frame keeps the whole 6 x 4, with its corner
    // at -6 / 2 = -3.
    gm.SetFrameRGB8(1, Bytes(24, 0).data(), Bytes(24, 0).data());
    EXPECT_EQ(gm.Frame(1)->Size.Width, 6);
    EXPECT_EQ(gm.Frame(1)->Size.Height, 4);
    EXPECT_EQ(gm.Frame(1)->Offset.X, -3);

    TGM_File a(GM_Type_A);
    a.SetSize(2, 2);
    a.AddFrames(1);
    // In an A set the alpha decides which pixels are used: just the last one here. Its blue byte
    // 50 and alpha 200 are kept exactly, as quantizing waits for the write.
    Bytes colours(12, 0), alphas{0, 0, 0, 200};
    colours[9] = 50;
    a.SetFrameRGB(0, colours.data(), alphas.data());
    EXPECT_EQ(a.Frame(0)->Size.Width, 1);
    EXPECT_EQ(a.Frame(0)->RGB, (Bytes{50, 0, 0}));
    EXPECT_EQ(a.Frame(0)->Alpha, (Bytes{200}));
}

TEST(GMFile, LettersWithoutCodingKeepTheirBytes) {
    Bytes file = Header('T', 1);
    // Extra data of four bytes for the offset (1, 2), a 2 x 1 rectangle and three packed bytes. T
    // has no unpacker, so the pixels are clear, but the three bytes must survive a save.
    Bytes rec{4, 0, 1, 0, 2, 0, 2, 0, 1, 0, 3, 0, 0, 0, 9, 8, 7};
    file.insert(file.end(), rec.begin(), rec.end());
    TGM_File gm(GM_Type_X);
    gm.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(gm.Frame(0)->RGB, (Bytes{0, 0}));
    EXPECT_EQ(gm.SaveToBytes(), file);
    // A Q picture whose size does not match its rectangle stays clear and is kept as read.
    Bytes q = Header('Q', 1);
    Bytes qrec{0, 0, 2, 0, 1, 0, 3, 0, 0, 0, 1, 2, 3};
    q.insert(q.end(), qrec.begin(), qrec.end());
    TGM_File gq(GM_Type_X);
    gq.LoadFromBytes(q.data(), q.size());
    EXPECT_EQ(gq.Frame(0)->RGB, (Bytes{0, 0}));
    EXPECT_EQ(gq.SaveToBytes(), q);
}

// A frame whose packed bytes are fewer than its pixels is read, not refused: an E frame unpacks as
// far as its bytes go and leaves the rest clear; a Q frame whose size does not match stays clear,
// keeps its bytes and writes them back as read.
TEST(GMFile, FramesShortOfTheirPixelsAreReadAsFarAsTheyGo) {
    Bytes e = Header('E', 1);
    // Two bytes for four pixels: index 7 is visible, and the 0 behind it and the two pixels
    // without bytes all get alpha 0.
    Bytes erec{0, 0, 4, 0, 1, 0, 2, 0, 0, 0, 7, 0};
    e.insert(e.end(), erec.begin(), erec.end());
    TGM_File ge(GM_Type_X);
    ge.LoadFromBytes(e.data(), e.size());
    ASSERT_EQ(ge.GM_Type(), GM_Type_E);
    EXPECT_EQ(ge.Frame(0)->RGB, (Bytes{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ge.Frame(0)->Alpha, (Bytes{255, 0, 0, 0}));

    Bytes q = Header('Q', 1);
    Bytes qrec{0, 0, 4, 0, 2, 0, 3, 0, 0, 0, 5, 6, 7};
    q.insert(q.end(), qrec.begin(), qrec.end());
    TGM_File gq(GM_Type_X);
    gq.LoadFromBytes(q.data(), q.size());
    EXPECT_EQ(gq.Frame(0)->RGB, Bytes(8, 0));
    EXPECT_EQ(gq.Frame(0)->RawData, (Bytes{5, 6, 7}));
    EXPECT_EQ(gq.SaveToBytes(), q);
}

// The canvas follows the offsets a file gives; one larger than 8192 x 8192 pixels loads (the
// set can be written back) but is refused for the full-canvas buffers before any is made.
TEST(GMFile, CanvasesBeyondTheLargestAreNotMade) {
    struct Case {
        int16_t offset;
        int32_t side; // the canvas's width and height
        bool fits;
    };
    // The canvas is twice the larger reach from the middle: 2 x 4096 = 8192 just fits, 4097 gives
    // 8194, and 32768 gives 65536, which needs the 32-bit side.
    const Case cases[] = {{-4096, 8192, true}, {-4097, 8194, false}, {-32768, 65536, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Bytes file = Header('X', 1);
        // The unsigned copy lets the negative offset be split into its low and high byte.
        const auto o = uint16_t(c.offset);
        const Bytes rec{
            4, 0,    uint8_t(o), uint8_t(o >> 8), uint8_t(o), uint8_t(o >> 8), 1, 0, 1, 0, 2, 0, 0,
            0, 0x81, 5};
        file.insert(file.end(), rec.begin(), rec.end());
        TGM_File gm(GM_Type_X);
        gm.LoadFromBytes(file.data(), file.size());
        EXPECT_EQ(gm.Width(), c.side);
        EXPECT_EQ(gm.Height(), c.side);
        EXPECT_EQ(gm.CanvasFits(), c.fits);
        EXPECT_EQ(gm.SaveToBytes(), file);
        if (c.fits) continue;
        const TGM_Palette pal{};
        const TGM16_Palette pal16{};
        // Each getter has to check for itself before it allocates: 65536 x 65536 pixels at one
        // byte each would already be 4 GB.
        EXPECT_THROW(gm.CheckCanvas(), EReadException);
        EXPECT_THROW((void)gm.GetFrameRGB(0, pal), EReadException);
        EXPECT_THROW((void)gm.GetFrameRGB16(0, pal16), EReadException);
        EXPECT_THROW((void)gm.GetFrameTrans(0), EReadException);
        EXPECT_THROW((void)gm.GetFrameZBuffer(0), EReadException);
        EXPECT_THROW((void)gm.GetFrameSideCol(0), EReadException);
    }
}

TEST(GMFile, DamagedFilesAreRefusedWithoutHugeAllocations) {
    auto withRecord = [](Bytes rec, uint16_t count = 1) {
        Bytes f = Header('X', count);
        f.insert(f.end(), rec.begin(), rec.end());
        return f;
    };
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    const Case cases[] = {
        {"short header", Bytes{0xFF, 'G', '.'}, "the header runs past the end of the file"},
        {"text block past the end", Bytes{0xFF, 'G', 'M', 'X', 50, 0, 'X'},
         "the text block runs past the end of the file"},
        {"count beyond the records", Header('X', 500), "too short for its 500 pictures"},
        {"extra data past the end", withRecord({40, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         "picture 1's extra data runs past the end of the file"},
        {"pixels past the end", withRecord({0, 0, 2, 0, 2, 0, 100, 0, 0, 0, 1, 2}),
         "picture 1's pixels runs past the end of the file"},
        {"negative size", withRecord({0, 0, 2, 0, 2, 0, 0, 0, 0, 0x80, 1, 2}),
         "picture 1 has a negative packed size"},
        {"forged rectangle", withRecord({0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0x7F, 0x7F}),
         "picture 1 is larger than its packed pixels can fill"},
        // Three bytes of the X coding fill at most 3 x 127 pixels.
        {"rectangle past its runs", withRecord({0, 0, 0x81, 1, 1, 0, 3, 0, 0, 0, 0x7F, 0x7F, 0x7F}),
         "picture 1 is larger than its packed pixels can fill"},
        // A frame short of its bytes is read as far as they go, but one byte never stands for
        // more than 128 pixels, in any coding.
        {"E rectangle past what its bytes could fill",
         [] {
             Bytes f = Header('E', 1);
             // 129 x 1 pixels from one byte, just one pixel over the bound of 128.
             Bytes rec{0, 0, 129, 0, 1, 0, 1, 0, 0, 0, 1};
             f.insert(f.end(), rec.begin(), rec.end());
             return f;
         }(),
         "picture 1 is larger than its packed pixels can fill"},
        // No picture beyond 8192 x 8192 pixels, however many bytes it brings.
        {"picture beyond the largest",
         [] {
             Bytes f = Header('X', 1);
             // 600000 bytes could fill 76.2 million pixels at 127 each, and 8193 x 8192 is 67.1
             // million. The bound on packed bytes would let this picture through, so the size
             // limit alone has to refuse it.
             const uint32_t size = 600000;
             Bytes rec{0,
                       0,
                       0x01,
                       0x20,
                       0x00,
                       0x20,
                       uint8_t(size),
                       uint8_t(size >> 8),
                       uint8_t(size >> 16),
                       0};
             f.insert(f.end(), rec.begin(), rec.end());
             f.resize(f.size() + size, 0x7F);
             return f;
         }(),
         "picture 1 is larger than its packed pixels can fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGM_File gm(GM_Type_X);
        // Two frames of its own give the object a state that a half-done read would change.
        gm.AddFrames(2);
        try {
            gm.LoadFromBytes(c.file.data(), c.file.size());
            ADD_FAILURE() << "no error";
        } catch (const EReadException& e) {
            // The message is matched in part, so text around it may vary, but it must name the
            // right cause and picture.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(gm.FrameCount(), 2); // a failed read leaves the object as it was
        EXPECT_EQ(gm.GM_Type(), GM_Type_X);
    }
    // A rectangle with no packed bytes is a frame without pixels, not an error.
    Bytes empty = withRecord({0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    TGM_File gm(GM_Type_X);
    gm.LoadFromBytes(empty.data(), empty.size());
    EXPECT_TRUE(gm.Frame(0)->RGB.empty());
    EXPECT_EQ(gm.SaveToBytes(), empty); // and is written back the same way
}

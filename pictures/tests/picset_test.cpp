// Sprite set files, frame links and palettes: loading through the archives, lookup, the header
// variants, and files that do not hold what they claim.
#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "core/diag/tests/diag_test_util.h"
#include "core/text/little_endian.h"
#include "pictures/palette_registry.h"
#include "pictures/picset.h"
#include "pictures/sprite_coding.h"
#include "pictures/tests/pictures_test_util.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::GameArchive;
using test::Picture;
using test::Pixels;

// Taking int lets character and hex literals stand in one list without narrowing errors; each
// value is then cut to a byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
    return std::vector<uint8_t>(b.begin(), b.end());
}

// The smallest set: one 2 x 1 picture of type X without an offset block, one repeat run.
const std::vector<uint8_t> kSmallest =
    Bytes({0xFF, 'G', 'M', 'X', 0, 0, 'X', 1, 0, 0, 0, 2, 0, 1, 0, 2, 0, 0, 0, 0x82, 0x05});

TEST(SpriteFile, TheSmallestSetLoadsThroughTheArchives) {
    // The 21 bytes are 4 of signature, 2 of text length, the type letter, 2 of picture count, then
    // for the picture 2 of extra size, 2 of width, 2 of height, 4 of data size and 2 of data. The
    // damage cases further down patch bytes at these offsets.
    ASSERT_EQ(kSmallest.size(), 21u);
    TSpritePicture p;
    p.dx = 2;
    p.dy = 1;
    // 0x82 is the repeat mark 0x80 with a count of 2, and 0x05 is the palette index repeated.
    p.data = {0x82, 0x05};
    EXPECT_EQ(WriteSpriteFile('X', false, {p}), kSmallest);

    // The archive must be mounted before the set is made, because the constructor loads the file
    // by name.
    GameArchive archive({{"sprites\\one.gmx", kSmallest}});
    TPicSet set("sprites\\one.gmx");
    ASSERT_TRUE(set.ready);
    EXPECT_EQ(set.typ, 'X');
    EXPECT_EQ(set.Fname, "sprites\\one.gmx");
    EXPECT_EQ(set.src_filename, "sprites\\one.gmx");
    EXPECT_FALSE(set.Fsmallversion);
    EXPECT_FALSE(set.Fzbufferconverted);
    EXPECT_EQ(set.GetPics_count(), 1);
    TPic* pic = set.GetPic(1);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->dx, 2);
    EXPECT_EQ(pic->size, 2);
    EXPECT_EQ(pic->spec, nullptr);
    EXPECT_EQ(pic->get_rect(10, 20), Rect(10, 20, 12, 21));

    // Drawn through a palette: index 5 twice.
    PLayer l = create_layer(4, 2, "t");
    uint16_t pal[256] = {};
    pal[5] = 0x1234;
    // Drawing at (1, 1) puts the run on columns 1 and 2 of row 1; column 3 must stay at 0.
    set.draw_pic(l.get(), 1, 1, 1, pal);
    EXPECT_EQ(l->row(1)[1], 0x1234);
    EXPECT_EQ(l->row(1)[2], 0x1234);
    EXPECT_EQ(l->row(1)[3], 0);

    // A missing file leaves a set that is not ready, with only its blank picture.
    TPicSet missing("sprites\\none.gmx");
    EXPECT_FALSE(missing.ready);
    EXPECT_EQ(missing.GetPics_count(), 0);
    // An index past the last picture falls back to the last one, which in an empty set is blank
    // picture 0.
    EXPECT_EQ(missing.GetPic(3), missing.GetPic(0));
    EXPECT_EQ(missing.Fname, "unknow");
    TPicSet shell("sprites\\one.gmx", 1);
    // The file exists in the archive, so the set is unready only because the second argument was
    // 1; the name is still recorded.
    EXPECT_FALSE(shell.ready);
    EXPECT_EQ(shell.src_filename2, "sprites\\one.gmx");
}

// A program that draws nothing keeps every set as an empty shell: the names are recorded, the
// archive's file is not read, and no picture exists, not even the blank one.
TEST(SpriteFile, ShellsRecordTheNamesAndHoldNoPicture) {
    GameArchive archive({{"sprites\\one.gmx", kSmallest}});
    // The switch is global and is read while the set is constructed, so it is on just for that
    // line and off again before other sets are made.
    PicSetsAsShells = true;
    TPicSet set("sprites\\one.gmx", 0, "sprites\\one.fst");
    PicSetsAsShells = false;
    EXPECT_FALSE(set.ready);
    EXPECT_EQ(set.src_filename2, "sprites\\one.gmx");
    EXPECT_EQ(set.src_fstname, "sprites\\one.fst");
    // src_filename is filled by a load, while src_filename2 and src_fstname are filled by the
    // constructor.
    EXPECT_EQ(set.src_filename, "") << "no file read";
    EXPECT_EQ(set.GetPics_count(), 0);
    for (int32_t i : {-1, 0, 1, 5})
        EXPECT_EQ(set.GetPic(i), nullptr) << i;
    PLayer l = create_layer(4, 2, "t");
    uint16_t pal[256] = {};
    // Drawing from a set without pictures must be harmless, as callers do not ask first whether it
    // is a shell.
    set.draw_pic(l.get(), 1, 1, 1, pal);
    EXPECT_EQ(l->row(1)[1], 0);
    PicSetsAsShells = true;
    EXPECT_FALSE(set.load_picfile("sprites\\one.gmx"));
    PicSetsAsShells = false;
    EXPECT_EQ(set.GetPics_count(), 0);
    // The switch is off by now, so the refusal comes from the set itself: once made as a shell, it
    // stays one.
    set.load_picfile_image("sprites\\one.gmx", kSmallest.data(), kSmallest.size());
    EXPECT_EQ(set.GetPics_count(), 0) << "a shell takes no file image either";
    EXPECT_EQ(set.GetPic(0), nullptr);
    EXPECT_FALSE(set.ready);
    // The same file loads in a drawing program.
    TPicSet drawn("sprites\\one.gmx");
    EXPECT_TRUE(drawn.ready);
    EXPECT_EQ(drawn.GetPics_count(), 1);
}

TEST(SpriteFile, HeaderVariantsAndLookup) {
    // A three-byte text block moves the type letter to offset 9; a lower-case letter counts.
    std::vector<uint8_t> file = WriteSpriteFile(
        'Z', true, {Picture('Z', {test::ZPix(1, 0)}, 1, 1), Picture('Z', {-1, -1}, 2, 1, -3, 4)});
    // Bytes 4 and 6 are patched before the insert, which moves the type letter from offset 6 to 9;
    // afterwards index 6 would hold the 'a'.
    file[6] = 'z';
    file[4] = 3;
    file.insert(file.begin() + 6, {'a', 'b', 'c'});
    TPicSet set("set", 1);
    set.load_picfile_image("set", file.data(), file.size());
    // The lower-case letter in the file is stored as a capital, so code comparing typ needs only
    // one form.
    EXPECT_EQ(set.typ, 'Z');
    EXPECT_TRUE(set.Fsmallversion);
    EXPECT_TRUE(set.Fzbufferconverted);
    EXPECT_EQ(set.GetPics_count(), 2);
    EXPECT_EQ(set.GetPic(2)->ox, -3);
    EXPECT_EQ(set.GetPic(2)->oy, 4);
    // The offset block is two 16-bit values, hence 4 bytes. Picture 1 was written without offsets
    // and so has no extra data.
    EXPECT_EQ(set.GetPic(2)->spec_size, 4);
    EXPECT_EQ(set.GetPic(1)->ox, 0);
    EXPECT_EQ(set.GetPic(1)->spec_size, 0);
    // Index 7 in a set of 2 gives picture 2, the last. A negative index is not brought into range
    // but gives null.
    EXPECT_EQ(set.GetPic(2 + 5), set.GetPic(2));
    EXPECT_EQ(set.GetPic(-1), nullptr);
    EXPECT_FALSE(set.GetPic(0)->ready);

    // Loading twice is a fault of the caller.
    try {
        set.load_picfile_image("again", file.data(), file.size());
        FAIL();
    } catch (const EAssertionFailed& e) {
        // rfind with position 0 matches only at the start of the message, so the text after the
        // bracket may vary.
        EXPECT_EQ(std::string(e.what()).rfind("TPicSet.load_picfile double loading - again (", 0),
                  0u)
            << e.what();
    }
}

TEST(SpriteFile, AttachmentPointsAreReadInsideTheExtraData) {
    TSpritePicture p = Picture('X', {1}, 1, 1);
    // The extra data is 4 bytes of offset followed by three 16-bit values 7, 8 and 9, 10 bytes in
    // all.
    p.extra = SpriteOffsetBlock(5, -6);
    for (int v : {7, 8, 9})
        p.extra.push_back(uint8_t(v)), p.extra.push_back(0);
    auto file = WriteSpriteFile('X', false, {p});
    TPicSet set("pts", 1);
    set.load_picfile_image("pts", file.data(), file.size());
    const TPic* pic = set.GetPic(1);
    // q is a cursor that each read moves on: 4 bytes for the offset, then 6 for the point. At
    // exactly 10 the access check still holds; one more read makes it fail.
    const uint8_t* q = pic->get_spec();
    int32_t x, y, z;
    pic->read_oxoy(q, x, y);
    EXPECT_EQ((std::array<int, 2>{x, y}), (std::array<int, 2>{5, -6}));
    pic->read_oxoyoz(q, x, y, z);
    EXPECT_EQ((std::array<int, 3>{x, y, z}), (std::array<int, 3>{7, 8, 9}));
    EXPECT_TRUE(pic->spec_access(q));
    pic->read_oxoyoz(q, x, y, z); // past the end: zeros, and the check fails
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(pic->spec_access(q));
    try {
        pic->check_spec_access(q);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("pts[unknow] maly pocet kulicek", 0), 0u);
    }
    const uint8_t* none = nullptr;
    pic->read_oxoy(none, x, y);
    EXPECT_EQ(x, 0);
}

TEST(SpriteFile, FrameLinks) {
    std::vector<TSpritePicture> pics = {Picture('X', {1, 2}, 2, 1), Picture('X', {3, 3}, 2, 1),
                                        Picture('X', {4, 4}, 2, 1), Picture('X', {5}, 1, 1)};
    GameArchive archive({{"a.gmx", WriteSpriteFile('X', false, pics)},
                         {"a.fst", WriteFrameLinks({0, 0, 1, 9})},
                         {"bad.fst", Bytes({3, 0, 1, 0})}});
    // The link list has one entry per picture, 0 meaning none: picture 3 links to 1, and picture 4
    // to 9, which is not there.
    TPicSet set("a.gmx", 0, "a.fst");
    ASSERT_TRUE(set.ready);
    // A linking picture holds no data of its own, so callers must go through GetPic, which follows
    // the link, instead of reading pics_list directly.
    EXPECT_EQ(set.pics_list[3]->data, nullptr);
    EXPECT_EQ(set.pics_list[3]->frame, 1);
    EXPECT_EQ(set.GetPic(3), set.GetPic(1));
    // A link to a picture that does not exist gives the linking picture.
    EXPECT_EQ(set.GetPic(4), set.pics_list[4].get());
    EXPECT_EQ(set.GetPic(2)->frame, 0);
    PLayer l = create_layer(2, 1, "l");
    uint16_t pal[256] = {};
    // Picture 4 was written with index 5, so a 9 in the layer would show that its own data was
    // drawn after all.
    pal[5] = 9;
    set.draw_pic(l.get(), 0, 0, 4, pal); // a picture with no data draws nothing
    EXPECT_EQ(l->row(0)[0], 0);

    TPicSet other("x", 1);
    // A missing link file only returns false; one that is present but malformed throws.
    EXPECT_FALSE(other.load_fstfile("missing.fst"));
    try {
        other.load_fstfile("bad.fst");
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("TPicSet.load_fstfile invalid file (", 0), 0u);
    }
}

TEST(SpriteFile, TypeTGetsAWorkBufferOfTheLargestSizes) {
    // Pixels of -1 are skips, so no index can fall outside the backed-up area and stop the load.
    Pixels a(200, -1), b(150, -1);
    GameArchive archive(
        {{"t.gmt",
          WriteSpriteFile('T', false, {Picture('T', a, 10, 20), Picture('T', b, 30, 5)})}});
    TPicSet set("t.gmt");
    // Width and height are maximised separately: 30 from the second picture times 20 from the
    // first is 600 pixels, at 2 bytes each 1200. The larger single picture would need only 400.
    EXPECT_EQ(set.tr_size, 1200);
    ASSERT_NE(set.tr_buffer, nullptr);
}

TEST(SpriteFile, AlphaColoursAndPalettesFollowTheColourFormat) {
    // The format has to be set before loading, since colours are converted as the file is read.
    // False selects 5-5-5, where 0xFFFF becomes 0x7FFF.
    test::ScopedFormat f(false);
    ResetSoftGamma();
    auto file = WriteSpriteFile('A', false, {Picture('A', {test::APix(8, 0xFFFF), -1}, 2, 1)});
    TPicSet set("a", 1);
    set.load_picfile_image("a", file.data(), file.size());
    // Each 'A' pixel is a level byte followed by its 16-bit colour, so the colour starts at offset
    // 1.
    EXPECT_EQ(Get16(set.GetPic(1)->data.get() + 1), 0x7FFF);

    std::vector<uint16_t> colours(256, 0);
    colours[1] = 0xF800;
    colours[2] = 0x07E0;
    auto image = WritePaletteFile(colours);
    PPal pal = TPICSET_palette_from_image(image.data(), image.size());
    // Red 31 moves down from bit 11 to bit 10, and green loses its lowest bit: 0xF800 gives 0x7C00
    // and 0x07E0 gives 0x03E0.
    EXPECT_EQ((*pal)[1], 0x7C00);
    EXPECT_EQ((*pal)[2], 0x03E0);
    // The file holds 256 colours but the record has 512 entries; the upper half stays 0.
    EXPECT_EQ((*pal)[300], 0);
    EXPECT_THROW(TPICSET_palette_from_image(image.data(), 4), EAssertionFailed);

    GameArchive archive({{"p.p16", image}});
    PPal loaded = TPICSET_load_palfile("p.p16");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ((*loaded)[1], 0x7C00);
    EXPECT_EQ(TPICSET_load_palfile("none.p16"), nullptr);
    // Registering the palette first makes the unload also deal with its registry entry. The loop
    // below checks that no entry is left with a null palette, and the caller's pointer is cleared
    // as well.
    registry_palette(loaded.get(), 6, 0, "p", 0);
    TPICSET_unload_palfile(loaded);
    EXPECT_EQ(loaded, nullptr);
    for (auto& reg : *palregs)
        EXPECT_NE(reg->pal, nullptr);
    ResetSoftGamma();
}

// The palette record takes the file's bytes as they lie, at most 1024 of them: a file of odd
// length gives its last byte as the low half of the last entry it reaches; what the file does not
// cover stays 0.
TEST(SpriteFile, PaletteRecordsTakeTheFileBytesAsTheyLie) {
    // In 5-6-5 the colours pass unconverted, so the entries can be compared with the raw bytes.
    test::ScopedFormat f(true);
    ResetSoftGamma();
    struct Case {
        std::vector<uint8_t> file;
        std::vector<std::pair<size_t, uint16_t>> entries;
    };
    // 1030 bytes are 6 more than the record holds; entry 511, the last, comes from bytes 1022 and
    // 1023.
    std::vector<uint8_t> longer(1030);
    // Neighbouring bytes differ under this pattern, so a shift by one byte would show. Entry 300,
    // for instance, is bytes 600 and 601, 0x69 and 0x70, giving 0x7069.
    for (size_t i = 0; i < longer.size(); ++i)
        longer[i] = uint8_t(i * 7 + 1);
    const Case cases[] = {
        {Bytes({0x34, 0x12, 0x78, 0x56, 0x9A}), {{0, 0x1234}, {1, 0x5678}, {2, 0x009A}, {3, 0}}},
        {Bytes({1, 2, 3, 4, 5, 6}), {{2, 0x0605}, {3, 0}, {511, 0}}},
        {longer,
         {{0, uint16_t(1 | (8 << 8))},
          {300, uint16_t(uint8_t(600 * 7 + 1) | (uint8_t(601 * 7 + 1) << 8))},
          {511, uint16_t(uint8_t(1022 * 7 + 1) | (uint8_t(1023 * 7 + 1) << 8))}}},
    };
    for (const Case& c : cases) {
        PPal pal = TPICSET_palette_from_image(c.file.data(), c.file.size());
        for (const auto& [index, colour] : c.entries)
            EXPECT_EQ((*pal)[index], colour) << c.file.size() << " bytes, entry " << index;
    }
    ResetSoftGamma();
}

TEST(SpriteFile, DamagedFilesAreRefusedWithTheirName) {
    // Four equal pixels pack into one 2-byte run, so the file is 21 bytes long with the same
    // offsets as the smallest set: 4 text length, 7 picture count, 11 width, 15 to 18 data size,
    // 19 first data byte.
    auto good = WriteSpriteFile('X', false, {Picture('X', {1, 1, 1, 1}, 2, 2)});
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* message;
    };
    // Every change works on a fresh copy of the good file, so a case differs from it only by its
    // own damage. Width 9, for example, asks for 18 pixels where the run covers 4.
    auto with = [&](auto change) {
        auto f = good;
        change(f);
        return f;
    };
    std::vector<Case> cases = {
        {"header", Bytes({0xFF, 'G', 'M'}), "header cut short"},
        {"text block past the end", with([](auto& f) { f[4] = 0xFF; }), "header cut short"},
        {"one picture too many", with([](auto& f) { f[7] = 2; }), "picture record cut short"},
        {"data past the end", with([](auto& f) { f[15] = 50; }),
         "picture data runs past the end of the file"},
        {"negative size", with([](auto& f) { f[18] = 0x80; }), "negative data size"},
        {"picture larger than its data", with([](auto& f) { f[11] = 9; }),
         "picture larger than its data"},
        {"no data at all", with([](auto& f) { f[15] = 0, f.resize(19); }),
         "picture larger than its data"},
        {"short offset block",
         Bytes({0xFF, 'G', 'M', 'X', 0, 0, 'X', 1, 0, 2, 0, 1, 2, 1, 0, 1, 0, 0, 0, 0, 0}),
         "offset block shorter than an offset"},
    };
    // Row tables: an offset past the data, a row that ends early, an index outside the area.
    auto z = WriteSpriteFile('Z', false, {Picture('Z', {test::ZPix(1, 0), -1}, 2, 1)});
    cases.push_back({"Z offset",
                     [&] {
                         // Byte 19 is the low byte of the first row's offset, which becomes 64
                         // while the picture has just 8 bytes of data.
                         auto f = z;
                         f[19] = 0x40;
                         return f;
                     }(),
                     "row offset past the end of the data"});
    // A 2 x 1 picture backs up two pixels, so only indices 0 and 1 are valid and 5 is refused.
    auto t = WriteSpriteFile('T', false, {Picture('T', {0, 5}, 2, 1)});
    cases.push_back({"T index", t, "index past the backed-up area"});
    cases.push_back({"T short",
                     [&] {
                         // The file and the recorded size shrink by the same 2 bytes, so the
                         // length check passes and the row is found to end after one of its two
                         // pixels. The bad index 5 goes with them.
                         auto f = t;
                         f.resize(f.size() - 2);
                         f[15] -= 2;
                         return f;
                     }(),
                     "picture larger than its data"});
    for (const Case& c : cases) {
        // Each case needs its own set, as a set accepts only one load.
        TPicSet set("s", 1);
        try {
            set.load_picfile_image("sprites\\bad.gmx", c.file.data(), c.file.size());
            ADD_FAILURE() << "loaded: " << c.what;
        } catch (const EPicException& e) {
            std::string m = e.what();
            EXPECT_EQ(m.rfind("TPicSet.load_picfile corrupted file - sprites\\bad.gmx: ", 0), 0u)
                << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        }
        // A refused file must leave the set as if nothing had been loaded, with no name and no
        // pictures.
        EXPECT_FALSE(set.ready) << c.what;
        EXPECT_TRUE(set.src_filename.empty()) << c.what;
        EXPECT_EQ(set.GetPics_count(), 0) << c.what;
    }
}

class SpriteLogTest : public testing_util::TempFolderTest {};

TEST_F(SpriteLogTest, OldDepthDataIsReportedAndLiveSetsAreListed) {
    PDebugInit({"kelm"});
    UseLogsInFinal = true;
    picsets_init();
    auto file = WriteSpriteFile('Z', false, {Picture('Z', {test::ZPix(1, 0)}, 1, 1)});
    // This byte makes the loader take the depth data as old. The set still loads and becomes
    // ready; only a warning is logged.
    file[2] = 'M';
    {
        TPicSet set("old.gmz", 1);
        set.load_picfile_image("old.gmz", file.data(), file.size());
        EXPECT_TRUE(set.ready);
        // The list of live sets is written here, so it must run while the set exists. Starting
        // again at once means the set is destroyed with the bookkeeping in place.
        picsets_done();
        picsets_init();
    }
    // The log text has to be flushed before the files are read back.
    FlushLog();
    std::string dir2 = dir + "debug/LOG_" + ComputerName + "_";
    EXPECT_NE(testing_util::ReadFile(dir2 + "grerror.txt")
                  .find("*** WARNING *** File \"old.gmz\" contains OLD ZBUFFER"),
              std::string::npos);
    // The start and end lines enclose exactly one name, so the match also proves that no other set
    // was still alive.
    EXPECT_NE(testing_util::ReadFile(dir2 + "prmem.txt")
                  .find("start of TPicSet\r\nTPicSet: old.gmz\r\nend of TPicSet"),
              std::string::npos);
}

} // namespace
} // namespace kelm

// The palette film: its layout as the game's files have it, each change mode, the playback
// clock, the demo film against the pictures it was made from, and damaged files.
#include "core/text/little_endian.h"
#include "video/demo_pictures.h"
#include "video/prcx.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Red is i, green 255 - i and blue i / 2, so entry 3 is 3, 252, 1 and entry 10 is 10, 245, 5. The
// three channels nearly always differ, which lets the tests below notice a swapped channel order.
std::array<std::array<uint8_t, 3>, 256> GreyPalette() {
    std::array<std::array<uint8_t, 3>, 256> p{};
    for (size_t i = 0; i < 256; ++i)
        p[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    return p;
}

// The stream dies when this returns, so the film has to take all it needs from it in the
// constructor.
TPrcX Open(const std::vector<uint8_t>& bytes) {
    TMemoryStream stream(bytes);
    return TPrcX(stream);
}

// A film of w x h whose first frame is blank and whose second is the chunk given.
std::vector<uint8_t> TwoFrames(uint16_t w, uint16_t h, TPrcXMode mode, int32_t count,
                               const std::vector<uint8_t>& data) {
    TPrxWriter writer(GreyPalette());
    // A chunk without data leaves the picture at 0, so whatever a test finds set afterwards was
    // written by the second chunk.
    writer.AddChunk(w, h, TPrcXMode::CM_nocomp, 0, {});
    writer.AddChunk(w, h, mode, count, data);
    return writer.Bytes();
}

// Checks the writer byte by byte first and then reads the same bytes back, so an error made alike
// in writer and reader cannot hide.
TEST(PrcX, FileLayoutIsCountPaletteChunksAndEndMark) {
    TPrxWriter writer(GreyPalette());
    writer.AddChunk(8, 2, TPrcXMode::CM_nocomp, 0, std::vector<uint8_t>(16, 7));
    const std::vector<uint8_t> bytes = writer.Bytes();
    // Frame count 4, palette 256 x 4, chunk size 4, rest of the chunk header 20, picture 8 x 2 =
    // 16, end mark 4.
    ASSERT_EQ(bytes.size(), 4u + 1024 + 4 + 20 + 16 + 4);
    EXPECT_EQ(Get32(bytes.data()), 1u);
    // Palette entry 3: red, green, blue, one unused byte.
    EXPECT_EQ(bytes[4 + 12], 3);
    EXPECT_EQ(bytes[4 + 13], 252);
    EXPECT_EQ(bytes[4 + 14], 1);
    const uint8_t* chunk = bytes.data() + 4 + 1024;
    // The chunk size leaves out its own four bytes: 20 of header and 16 of data make 36.
    EXPECT_EQ(Get32(chunk), 36u);
    EXPECT_EQ(Get16(chunk + 8), 8);
    EXPECT_EQ(Get16(chunk + 10), 2);
    EXPECT_EQ(Get16(chunk + 12), 0);
    // The data size is the last header field, so the picture itself starts 24 bytes into the
    // chunk.
    EXPECT_EQ(Get32(chunk + 20), 16u);
    EXPECT_EQ(Get32(bytes.data() + bytes.size() - 4), 12345678u);

    TPrcX video = Open(bytes);
    ASSERT_TRUE(video.Ready()) << video.Error();
    EXPECT_EQ(video.Width(), 8);
    EXPECT_EQ(video.Height(), 2);
    // The palette is kept blue, green, red.
    EXPECT_EQ(video.Palette()[3][0], 1);
    EXPECT_EQ(video.Palette()[3][2], 3);
}

// One change chunk and the picture it must leave behind. The count stands apart from the data so
// that a case can announce no entries, or a negative number, while bytes are present.
struct ModeCase {
    const char* name;
    TPrcXMode mode;
    int32_t count;
    // Packed entries, low byte first. A pixel is the colour and a three-byte offset: 9, 0x21, 0, 0
    // puts 9 at 33. A 2x2 block is a three-byte offset and four colours. A line is row, column and
    // length in 16 bits each, then its pixels: row 1, column 2 starts at 16 + 2 = 18.
    std::vector<uint8_t> data;
    // (offset, value) pairs the 8-bit picture must hold afterwards; the rest stays 0.
    std::vector<std::pair<size_t, uint8_t>> expect;
};

// Block positions count in blocks, so column 1, row 1 of the 4x4 mode starts at 4 * 16 + 4 = 68. A
// rectangle gives left, top, right, bottom with the last two exclusive: 3, 2, 5, 4 covers columns
// 3 and 4 of rows 2 and 3, from 2 * 16 + 3 = 35. The dropped entry has offset 0x1000 = 4096 in a
// picture of 128 pixels, and the entry after it must still be drawn.
TEST(PrcX, EachModeChangesThePictureAsTheFormatSays) {
    // A 16 x 8 picture, pitch 16.
    const std::vector<ModeCase> cases = {
        {"pixel: offset above the colour",
         TPrcXMode::CM_pixel,
         2,
         {9, 0x21, 0, 0, 5, 0x05, 0, 0},
         {{0x21, 9}, {0x05, 5}}},
        {"2x2 block",
         TPrcXMode::CM_4pixel,
         1,
         {18, 0, 0, 1, 2, 3, 4},
         {{18, 1}, {19, 2}, {34, 3}, {35, 4}}},
        {"4x4 block at column 1 row 1",
         TPrcXMode::CM_16pixel,
         1,
         {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {{68, 1},
          {69, 2},
          {70, 3},
          {71, 4},
          {84, 5},
          {85, 6},
          {86, 7},
          {87, 8},
          {100, 9},
          {101, 10},
          {102, 11},
          {103, 12},
          {116, 13},
          {117, 14},
          {118, 15},
          {119, 16}}},
        {"rectangle rows 2 and 3",
         TPrcXMode::CM_floatrect,
         1,
         {3, 0, 2, 0, 5, 0, 4, 0, 1, 2, 3, 4, 5, 6},
         {{35, 1}, {36, 2}, {51, 3}, {52, 4}}},
        {"rectangle with top equal to bottom copies one row",
         TPrcXMode::CM_floatrect,
         1,
         {0, 0, 1, 0, 2, 0, 1, 0, 8, 9, 7, 7},
         {{16, 8}, {17, 9}}},
        {"lines",
         TPrcXMode::CM_lines,
         2,
         {1, 0, 2, 0, 3, 0, 4, 5, 6, 7, 0, 0, 0, 1, 0, 9},
         {{18, 4}, {19, 5}, {20, 6}, {112, 9}}},
        {"run length draws nothing", TPrcXMode::CM_rle, 1, {1, 2, 3, 4}, {}},
        {"64 pixel draws nothing", TPrcXMode::CM_64pixel, 1, {1, 2, 3, 4}, {}},
        {"mode 7 draws nothing", TPrcXMode(7), 1, {1, 2, 3, 4}, {}},
        {"no entries draw nothing", TPrcXMode::CM_pixel, 0, {9, 0x21, 0, 0}, {}},
        {"negative entries draw nothing", TPrcXMode::CM_lines, -1, {1, 0, 2, 0, 1, 0, 4}, {}},
        {"an entry outside the picture is dropped",
         TPrcXMode::CM_pixel,
         2,
         {1, 0, 0x10, 0, 2, 3, 0, 0},
         {{3, 2}}},
    };
    for (const ModeCase& c : cases) {
        TPrcX video = Open(TwoFrames(16, 8, c.mode, c.count, c.data));
        ASSERT_TRUE(video.Ready()) << c.name << ": " << video.Error();
        video.DrawFrame(1);
        std::vector<uint8_t> expected(16 * 8, 0);
        for (const auto& [at, value] : c.expect)
            expected[at] = value;
        // The whole picture is compared, so a pixel written outside the expected places fails too.
        EXPECT_EQ(video.Picture8(), expected) << c.name;
    }
}

TEST(PrcX, BlockRowOffsetIsA16BitProduct) {
    // by = 110 with pitch 640: (640 * 110) mod 65536 = 4864, so the block lands at 4 * 4864.
    std::vector<uint8_t> entry = {0, 110};
    // Sixteen different colours tell the corners of the block apart: 1 is its first pixel and 16
    // its last.
    for (uint8_t i = 1; i <= 16; ++i)
        entry.push_back(i);
    TPrcX video = Open(TwoFrames(640, 480, TPrcXMode::CM_16pixel, 1, entry));
    ASSERT_TRUE(video.Ready());
    video.DrawFrame(1);
    // 4 * 4864 = 19456 is row 30, column 256, although the entry asks for block column 0.
    EXPECT_EQ(video.Picture8()[4 * 4864], 1);
    EXPECT_EQ(video.Picture8()[4 * 4864 + 3 * 640 + 3], 16);
    // The full product would put the block at 4 * 70400 = 281600, still inside the 307200 pixels,
    // so only the wrapped product leaves this pixel at 0.
    EXPECT_EQ(video.Picture8()[4 * 70400 % (640 * 480)], 0);
}

TEST(PrcX, TheTrueColourPictureIsUpsideDownThroughThePalette) {
    std::vector<uint8_t> full(4 * 2, 0);
    full[0] = 10;  // top left
    full[7] = 200; // bottom right
    TPrxWriter writer(GreyPalette());
    writer.AddChunk(4, 2, TPrcXMode::CM_nocomp, 0, full);
    TPrcX video = Open(writer.Bytes());
    video.DrawFrame(0);
    const uint8_t* rgb = video.GetRGB();
    // The 8-bit top row is the last row of the 24-bit picture, in blue, green, red.
    EXPECT_EQ(rgb[4 * 3 + 0], 5);
    EXPECT_EQ(rgb[4 * 3 + 1], 245);
    EXPECT_EQ(rgb[4 * 3 + 2], 10);
    // The bottom right pixel ends the first row of the 24-bit picture, at pixel 3; colour 200 has
    // red 200.
    EXPECT_EQ(rgb[3 * 3 + 2], 200);
}

TEST(PrcX, PlaybackRunsAt25FramesPerSecondAndAppliesSkippedFrames) {
    TPrxWriter writer(GreyPalette());
    writer.AddChunk(4, 1, TPrcXMode::CM_nocomp, 0, {0, 0, 0, 0});
    // Frame f writes its own number at column f % 4, so the final picture shows which frames were
    // applied and in what order.
    for (uint8_t f = 1; f < 8; ++f)
        writer.AddChunk(4, 1, TPrcXMode::CM_pixel, 1, {f, uint8_t(f % 4), 0, 0});
    TPrcX video = Open(writer.Bytes());
    ASSERT_TRUE(video.Ready());
    // The first call shows frame 0 even though no time has passed.
    EXPECT_TRUE(video.Idle(0));
    EXPECT_EQ(video.Frame(), 0);
    // 0.1 s advances two frames and leaves 0.02 s.
    EXPECT_TRUE(video.Idle(0.1));
    EXPECT_EQ(video.Frame(), 2);
    EXPECT_NEAR(video.Time(), 0.02, 1e-9);
    // 0.02 + 0.01 is short of the 0.04 s step, so the time is only kept; the next 0.015 makes
    // 0.045 and brings frame 3.
    EXPECT_FALSE(video.Idle(0.01));
    EXPECT_TRUE(video.Idle(0.015));
    EXPECT_EQ(video.Frame(), 3);
    // From 3 to 6 in one step: frames 4, 5 and 6 are applied in order.
    EXPECT_TRUE(video.Idle(0.12));
    EXPECT_EQ(video.Frame(), 6);
    // Columns 0, 1 and 2 hold 4, 5 and 6 from this step, and column 3 still holds the 3 of frame
    // 3. Jumping straight to frame 6 would have left the older 1 in column 1.
    EXPECT_EQ(video.Picture8(), (std::vector<uint8_t>{4, 5, 6, 3}));
    EXPECT_FALSE(video.Finished());
    // One second is worth 25 steps, but playback halts on the last frame, 7.
    EXPECT_TRUE(video.Idle(1.0));
    EXPECT_EQ(video.Frame(), 7);
    EXPECT_TRUE(video.Finished());
    video.Restart();
    EXPECT_FALSE(video.Finished());
    EXPECT_EQ(video.Frame(), 0);
}

TEST(PrcX, DemoFilmDecodesToThePicturesItWasMadeFrom) {
    const TDemoFilm film = DrawDemoFilm();
    TPrxWriter writer(film.palette);
    writer.AddPictures(film.width, film.height, film.pictures);
    TPrcX video = Open(writer.Bytes());
    ASSERT_TRUE(video.Ready()) << video.Error();
    ASSERT_EQ(video.FrameCount(), int32_t(film.pictures.size()));
    const std::vector<uint8_t> rgb = DemoFilmRGB(film);
    const size_t frameBytes = size_t(film.width) * film.height * 3;
    for (int32_t f = 0; f < video.FrameCount(); ++f) {
        video.DrawFrame(f);
        // Palette indices are compared exactly, because this format loses nothing.
        ASSERT_EQ(video.Picture8(), film.pictures[size_t(f)]) << "frame " << f;
        // Bottom row first, blue, green, red against the source's top row first RGB.
        const uint8_t* got = video.GetRGB();
        for (size_t y = 0; y < film.height; ++y)
            for (size_t x = 0; x < film.width; ++x) {
                const uint8_t* want = &rgb[f * frameBytes + (y * film.width + x) * 3];
                const uint8_t* have = got + ((film.height - 1 - y) * film.width + x) * 3;
                // Stops at the first wrong pixel instead of reporting each one.
                ASSERT_TRUE(have[0] == want[2] && have[1] == want[1] && have[2] == want[0])
                    << "frame " << f << " at " << x << "," << y;
            }
    }
}

TEST(PrcX, DamagedFilesAreRefusedBeforeAnythingIsAllocated) {
    TPrxWriter writer(GreyPalette());
    writer.AddChunk(8, 2, TPrcXMode::CM_nocomp, 0, std::vector<uint8_t>(16, 7));
    const std::vector<uint8_t> good = writer.Bytes();
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    // Each change works on its own copy of the good file, so a case carries just one kind of
    // damage.
    auto with = [&](const char* name, auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        cases.push_back({name, b});
    };
    with("wrong end mark", [](auto& b) { b.back() ^= 1; });
    // The chunk goes along with the count, so count, palette and end mark still fit together and
    // the zero count is the only thing wrong.
    with("no frames", [](auto& b) {
        Put32(b.data(), 0);
        b.erase(b.begin() + 4 + 1024, b.end() - 4);
    });
    with("frame count beyond the file", [](auto& b) { Put32(b.data(), 0x7FFFFFFF); });
    // The count is signed: 0xFFFFFFFF reads as -1.
    with("negative frame count", [](auto& b) { Put32(b.data(), 0xFFFFFFFF); });
    with("data size beyond the file", [](auto& b) { Put32(b.data() + 4 + 1024 + 20, 1u << 30); });
    // A size of 4 cannot even hold the 20 header bytes that follow it.
    with("chunk smaller than its data", [](auto& b) { Put32(b.data() + 4 + 1024, 4); });
    with("zero width", [](auto& b) { Put16(b.data() + 4 + 1024 + 8, 0); });
    with("cut inside the palette", [](auto& b) { b.resize(500); });
    with("cut inside a chunk", [](auto& b) { b.resize(4 + 1024 + 10); });
    for (const Damage& d : cases) {
        TPrcX video = Open(d.bytes);
        EXPECT_FALSE(video.Ready()) << d.name;
        EXPECT_FALSE(video.Error().empty()) << d.name;
        // A refused film hands out no picture, so callers have to expect null here.
        EXPECT_EQ(video.GetRGB(), nullptr) << d.name;
    }
    // The largest picture the format can ask for is refused rather than allocated.
    TPrxWriter huge(GreyPalette());
    // 65535 x 65535 is 4294836225 pixels, beyond a signed 32-bit number, asked for by a file of
    // little more than a kilobyte.
    huge.AddChunk(65535, 65535, TPrcXMode::CM_nocomp, 0, {});
    EXPECT_FALSE(Open(huge.Bytes()).Ready());
}

} // namespace
} // namespace kelm

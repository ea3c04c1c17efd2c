// Animated ground pictures: the numbered frames of a base file, the limit of 61 frames, the frame
// rate file beside them, 8-bit frames in 256-colour layers, and a slot reused.
#include "core/text/errors.h"
#include "pictures/ground_anims.h"
#include "pictures/tests/pictures_test_util.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// The test bitmaps: w, h, a byte 1 for indexed, then the pixels.
bool FakeBitmap(const uint8_t* p, size_t n, TDecodedBitmap& b) {
    // The three header bytes must be there; exactly three give a bitmap with no pixels.
    if (n < 3) return false;
    b.w = p[0];
    b.h = p[1];
    b.indexed = p[2] == 1;
    b.pixels.assign(p + 3, p + n);
    return true;
}

// One byte per pixel when indexed, else three: Bitmap(3, 2, false, 200) is 3 + 18 = 21 bytes. All
// pixel bytes are equal, so the order of the colour channels cannot matter.
std::vector<uint8_t> Bitmap(uint8_t w, uint8_t h, bool indexed, uint8_t value) {
    std::vector<uint8_t> b{w, h, uint8_t(indexed ? 1 : 0)};
    b.insert(b.end(), size_t(w) * h * (indexed ? 1 : 3), value);
    return b;
}

std::vector<uint8_t> Text(const std::string& s) {
    return {s.begin(), s.end()};
}

class GroundAnims : public ::testing::Test {
protected:
    void SetUp() override { GroundAnimBitmapDecoder = FakeBitmap; }
    // The slots are global, so frames left in them would be seen by the next test.
    void TearDown() override {
        animground_kill_all();
        GroundAnimBitmapDecoder = nullptr;
    }
};

TEST_F(GroundAnims, NumberedFramesAndTheirFrameRate) {
    std::map<std::string, std::vector<uint8_t>> files;
    // Numbers 0 to 69 exist, so the count of 61 below comes from the limit and not from a missing
    // file.
    for (int32_t n = 0; n < 70; ++n)
        files["anim\\lava" + animground_update_int2str4(n) + ".bmp"] = Bitmap(3, 2, false, 200);
    // The rate stands on the second line, in capitals and after another key, and must still be
    // found.
    files["anim\\lava.txt"] = Text("speed 3\r\nFPS 10\r\n");
    files["anim\\mud0000.bmp"] = Bitmap(4, 5, true, 7);
    files["anim\\mud0001.bmp"] = Bitmap(4, 5, true, 8);
    files["anim\\mud0003.bmp"] = Bitmap(4, 5, true, 9);
    files["anim\\mud.txt"] = Text("fps x\n");
    files["anim\\still0000.bmp"] = Bitmap(1, 1, false, 0);
    test::GameArchive archive(files);

    animground_add(0, "anim\\lava0000.bmp", 100, 200);
    const tanimground& lava = *animground[0];
    EXPECT_EQ(lava.frames, 61);
    // 3.5 ticks a frame at 10 frames a second makes 35 ticks a second.
    EXPECT_EQ(lava.ticksperframe, 3.5L);
    EXPECT_EQ(lava.base_x, 100);
    EXPECT_EQ(lava.base_y, 200);
    EXPECT_EQ(lava.base_dx, 3);
    EXPECT_EQ(lava.base_dy, 2);
    ASSERT_TRUE(lava.items[60].src_image);
    EXPECT_EQ(lava.items[60].src_image->row(1)[2], rgb_to_hicolor_565(200, 200, 200));

    animground_add(20, "anim\\mud0000.bmp", 0, 0);
    const tanimground& mud = *animground[20];
    EXPECT_EQ(mud.frames, 2) << "the sequence ends at the first missing number";
    // The rate "x" is no number, so the result is the same 7 as without a text file.
    EXPECT_EQ(mud.ticksperframe, 7.0L);
    ASSERT_TRUE(mud.items[1].src_image256);
    // The last pixel of the 4 x 5 frame keeps its palette index; 8 is the fill of mud0001.
    EXPECT_EQ(mud.items[1].src_image256->row(4)[3], 8);
    EXPECT_EQ(mud.base_dx, 4);

    animground_add(5, "anim\\still0000.bmp", 0, 0);
    EXPECT_EQ(animground[5]->ticksperframe, 7.0L) << "no text file";

    // The slot reused: the old frames go first.
    animground_add(0, "anim\\still0000.bmp", 1, 2);
    EXPECT_EQ(animground[0]->frames, 1);
    // Item 1 held a lava frame until the slot was refilled.
    EXPECT_FALSE(animground[0]->items[1].src_image);

    // Slot 20 was accepted above, so 21 is the first one out of range.
    EXPECT_THROW(animground_add(21, "anim\\still0000.bmp", 0, 0), ERangeError);
    animground_kill(5);
    EXPECT_FALSE(animground[5]);
}

} // namespace
} // namespace kelm

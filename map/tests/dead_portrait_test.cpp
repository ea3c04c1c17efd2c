// A dead-unit record keeps a copy of the human's portrait, marked dead and drawn again: the same
// face in grey, while the living human's portrait stays as it was.
#include "faces/face_types.h"
#include "map/face_portrait.h"
#include "map/testing/map_state_hooks.h"
#include "map/tests/creation_fixture.h"
#include "pictures/draw_data.h"

#include <algorithm>
#include <iterator>

namespace kelm::test {
namespace {

class DeadPortrait : public CreationTest {
protected:
    static void SetUpTestSuite() {
        CreationTest::SetUpTestSuite();
        FacePak = std::make_unique<TPak>("FacePak", "", "Data3");
        layers_init();
    }
    static void TearDownTestSuite() {
        FreeXichtPaks();
        CreationTest::TearDownTestSuite();
    }
    void SetUp() override {
        CreationTest::SetUp();
        testing::SetMapStateHooks();
    }
};

TEST_F(DeadPortrait, IsTheHumansFaceGreyed) {
    // The drawing's grey table: each 5-6-5 colour to the grey of its mean.
    for (uint32_t c = 0; c < 65536; ++c) {
        const uint32_t mean = ((c >> 11) + ((c >> 6) & 31) + (c & 31)) / 3;
        color2gray_table[c] = static_cast<uint16_t>(mean << 11 | mean << 6 | mean);
    }
    thumancreate r = human_at(0, 0, cl_soldier);
    r.unitcr.nplaced = false;
    r.ntypxichtu = xichtgeneruj;
    r.nrandomseed = 41;
    TQVHuman* h = create_human(r, false);
    ASSERT_TRUE(h && h->portret && h->portret->Portret.layer);
    const std::shared_ptr<TXichtPortret> dead = dead_portrait_of(*h->portret);
    ASSERT_TRUE(dead);
    EXPECT_NE(dead.get(), h->portret.get());
    EXPECT_TRUE(dead->dead);
    EXPECT_FALSE(h->portret->dead);
    EXPECT_EQ(dead->AktKomp, h->portret->AktKomp) << "the same face";
    ASSERT_TRUE(dead->Portret.layer) << "drawn again";
    const tlayer& grey = *dead->Portret.layer;
    const tlayer& live = *h->portret->Portret.layer;
    ASSERT_EQ(grey.dx, live.dx);
    ASSERT_EQ(grey.dy, live.dy);
    int32_t mismatches = 0;
    for (int32_t y = 0; y < grey.dy; ++y)
        for (int32_t x = 0; x < grey.dx; ++x)
            mismatches += grey.row(y)[x] != color2gray_table[live.row(y)[x]];
    EXPECT_EQ(mismatches, 0) << "each pixel is the living face's through the grey table";
    std::fill(std::begin(color2gray_table), std::end(color2gray_table), uint16_t{0});
    discard(h);
}

} // namespace
} // namespace kelm::test

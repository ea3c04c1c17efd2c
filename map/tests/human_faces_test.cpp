// Humans of the demo rules get their portraits and names from the face and name generators when
// they are created: a random face from the human's own seed, or a character of the demo gallery.
#include "faces/face_gallery.h"
#include "map/face_portrait.h"
#include "map/testing/map_state_hooks.h"
#include "map/tests/creation_fixture.h"
#include "pictures/draw_data.h"
#include "rules/random_streams.h"

#include <algorithm>
#include <iterator>

namespace kelm::test {
namespace {

// The base fixture's suite set-up runs first and its tear-down last. The face pack and the layers
// are made after the one, and the galleries and face packs are freed before the other.
class HumanFaces : public CreationTest {
protected:
    static void SetUpTestSuite() {
        CreationTest::SetUpTestSuite();
        FacePak = std::make_unique<TPak>("FacePak", "", "Data3");
        layers_init();
    }
    static void TearDownTestSuite() {
        FreeGalleries();
        FreeXichtPaks();
        CreationTest::TearDownTestSuite();
    }
    void SetUp() override {
        CreationTest::SetUp();
        test::SetMapStateHooks();
    }
};

TEST_F(HumanFaces, DemoHumansGetFacesAndNames) {
    struct Case {
        uint8_t cls, nation, sex;
        const char* face_type;
        bool full_name;
    };
    const Case cases[] = {
        {cl_soldier, nat_am, 1, "male", true},    {cl_engineer, nat_ru, 2, "female", true},
        {cl_scientist, nat_ar, 1, "male", true},  {cl_noble, nat_ar, 1, "male", true},
        {cl_apeman, nat_nature, 1, "ape", false},
    };
    int32_t seed = 5;
    for (const Case& c : cases) {
        thumancreate r = human_at(0, 0, c.cls);
        r.unitcr.nplaced = false;
        r.unitcr.nnat = c.nation;
        r.npoh = c.sex;
        r.ntypxichtu = xichtgeneruj;
        r.nrandomseed = ++seed;
        // With the requested name emptied, the name checked below has to come from the creation.
        r.njmeno.clear();
        // The shared stream's seed is noted before the creation and compared after it. A face
        // drawn from that stream would shift what later draws from it return.
        const int32_t stream = randomseed(TRandStream::xichty);
        TQVHuman* h = create_human(r, false);
        ASSERT_TRUE(h) << errormesg;
        ASSERT_TRUE(h->portret) << int(c.cls);
        // AddXichtPak must answer a name with the number the portrait already carries: ape for the
        // apeman, male or female by npoh for the others.
        EXPECT_EQ(h->portret->XichtTyp, AddXichtPak(c.face_type)) << int(c.cls);
        ASSERT_TRUE(h->portret->Portret.layer);
        EXPECT_EQ(h->portret->Portret.layer->dx, 80);
        EXPECT_EQ(h->portret->Portret.layer->dy, 100);
        EXPECT_TRUE(h->portret->Dogenerovano) << "the talking frames of a single-player human";
        EXPECT_FALSE(h->jmeno.empty()) << int(c.cls);
        EXPECT_EQ(h->jmeno.find(' ') != std::string::npos, c.full_name) << h->jmeno;
        EXPECT_NE(h->barvakuze, 0) << "the skin colour comes from the face";
        EXPECT_FALSE(h->colorkod.empty());
        EXPECT_EQ(randomseed(TRandStream::xichty), stream) << "the face is drawn from its own seed";
        discard(h);
    }

    // The same seed gives the same face.
    auto face_of = [&](int32_t s) {
        thumancreate r = human_at(0, 0, cl_soldier);
        r.unitcr.nplaced = false;
        r.ntypxichtu = xichtgeneruj;
        r.nrandomseed = s;
        TQVHuman* h = create_human(r, false);
        // The pointers are copied out before the human is discarded and are later compared, not
        // followed. Two lists are equal only if both faces use the same component objects in the
        // same order.
        std::vector<TXichtKomp*> comps(h->portret->AktKomp.begin(), h->portret->AktKomp.end());
        discard(h);
        return comps;
    };
    EXPECT_EQ(face_of(77), face_of(77));
}

TEST_F(HumanFaces, GalleryCharactersBringTheirNamesAndVoices) {
    thumancreate r = human_at(0, 0, cl_soldier);
    r.unitcr.nplaced = false;
    r.ngalery = "demo";
    r.ncxichtu = 2;
    r.njmeno.clear();
    r.unitcr.nnat = nat_ru;
    TQVHuman* h = create_human(r, false);
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->portret);
    // The name is read from the portrait here, while the voice is checked on the human itself.
    EXPECT_EQ(h->portret->Nazev, "Ilya Volkov");
    EXPECT_EQ(h->Voice, 11) << "the gallery character's voice";
    EXPECT_TRUE(h->portret->Portret.layer);
    discard(h);

    // The request is built anew, so the nation and the emptied name of the first part do not carry
    // over. Creation succeeds in all three parts; a missing face or gallery costs just the
    // portrait.
    r = human_at(0, 0, cl_soldier);
    r.unitcr.nplaced = false;
    r.ngalery = "demo";
    r.ncxichtu = 9;
    h = create_human(r, false);
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->portret) << "a face number the gallery lacks gives no portrait";
    discard(h);

    r = human_at(0, 0, cl_soldier);
    r.unitcr.nplaced = false;
    r.ngalery = "missing";
    r.ncxichtu = 1;
    h = create_human(r, false);
    ASSERT_TRUE(h) << "a gallery that cannot be read leaves the human without a portrait";
    EXPECT_FALSE(h->portret);
    discard(h);
}

// A dead-unit record keeps a copy of the human's portrait, marked dead and drawn again: the same
// face in grey, while the living human's portrait stays as it was.
TEST_F(HumanFaces, ADeadRecordsPortraitIsTheHumansFaceGreyed) {
    // The drawing's grey table: each 5-6-5 colour to the grey of its mean.
    for (uint32_t c = 0; c < 65536; ++c) {
        // Each channel counts as five bits, green without its lowest, so the mean is at most 31.
        // Pure red, 0xF800, gives 31 / 3 = 10 and becomes 10 << 11 | 10 << 6 | 10 = 21130.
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
    // A difference in size stops the test here, because the loop below reads the living layer
    // within the grey layer's bounds.
    ASSERT_EQ(grey.dx, live.dx);
    ASSERT_EQ(grey.dy, live.dy);
    int32_t mismatches = 0;
    for (int32_t y = 0; y < grey.dy; ++y)
        for (int32_t x = 0; x < grey.dx; ++x)
            mismatches += grey.row(y)[x] != color2gray_table[live.row(y)[x]];
    EXPECT_EQ(mismatches, 0) << "each pixel is the living face's through the grey table";
    // The table is global, so it is cleared before other tests can draw with this one's greys.
    std::fill(std::begin(color2gray_table), std::end(color2gray_table), uint16_t{0});
    discard(h);
}

} // namespace
} // namespace kelm::test

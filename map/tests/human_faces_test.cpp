// Humans of the demo rules get their portraits and names from the face and name generators when
// they are created: a random face from the human's own seed, or a character of the demo gallery.
#include "faces/face_gallery.h"
#include "map/testing/map_state_hooks.h"
#include "map/tests/creation_fixture.h"
#include "rules/random_streams.h"

namespace kelm::test {
namespace {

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
        testing::SetMapStateHooks();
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
        r.njmeno.clear();
        const int32_t stream = randomseed(TRandStream::xichty);
        TQVHuman* h = create_human(r, false);
        ASSERT_TRUE(h) << errormesg;
        ASSERT_TRUE(h->portret) << int(c.cls);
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
    EXPECT_EQ(h->portret->Nazev, "Ilya Volkov");
    EXPECT_EQ(h->Voice, 11) << "the gallery character's voice";
    EXPECT_TRUE(h->portret->Portret.layer);
    discard(h);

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

} // namespace
} // namespace kelm::test

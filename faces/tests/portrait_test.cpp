// Portraits of the demo face set: the fixed-seed portrait, the talking frames, the shade ramps,
// the weights, random choice and the text block.
#include "core/archive/crc32.h"
#include "core/diag/assertion.h"
#include "core/startup/settings_files.h"
#include "faces/face_gallery.h"
#include "faces/face_portrait.h"
#include "faces/tests/demo_faces.h"
#include "faces/tests/face_files.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/people_rules.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace kelm::test {
namespace {

// Chains the checksum row by row over dx * 2 bytes, as a pixel is 16 bits, so anything stored
// between rows does not count. The size is not part of the sum: an empty layer gives 0, and
// callers that care about dimensions check them separately.
uint32_t layer_crc(const tlayer& l) {
    uint32_t crc = 0;
    for (int32_t y = 0; y < l.dy; ++y)
        crc = Crc32Portable(crc, reinterpret_cast<const uint8_t*>(l.row(y)),
                            static_cast<size_t>(l.dx) * 2);
    return crc;
}

std::set<uint16_t> colours(const tlayer& l) {
    std::set<uint16_t> out;
    for (int32_t y = 0; y < l.dy; ++y)
        for (int32_t x = 0; x < l.dx; ++x)
            out.insert(l.row(y)[x]);
    return out;
}

// The face depends on the state of the xichty random stream, which the choice also advances, so
// two calls in a row need not give the same man. The picture data is loaded before the portrait is
// composed from it.
std::unique_ptr<TXichtPortret> soldier() {
    auto p = random_face(1, 0, 1, cl_soldier, 0x2040C0, false, 1);
    p->NactiData();
    p->GenerujPortret();
    return p;
}

TEST_F(DemoFaces, FixedSeedPortraitIsGolden) {
    auto p = soldier();
    ASSERT_TRUE(p->Portret.layer);
    // A reference into p, which therefore has to live until the last comparison below.
    const tlayer& l = *p->Portret.layer;
    ASSERT_EQ(l.dx, 80);
    ASSERT_EQ(l.dy, 100);
    EXPECT_GT(colours(l).size(), 40u) << "a face of shaded parts, not a flat picture";
    EXPECT_EQ(layer_crc(l), 2335148226u) << "the demo face set or the composition changed";
    ASSERT_TRUE(p->Portret.ogllayer);

    // Run again by hand to put the random streams back to the fixture's seeds; the first soldier
    // has already drawn from them.
    SetUp();
    auto again = soldier();
    EXPECT_EQ(layer_crc(*again->Portret.layer), layer_crc(l)) << "the same seed, the same face";
    set_randseed(TRandStream::xichty, 777);
    auto other = soldier();
    EXPECT_NE(layer_crc(*other->Portret.layer), layer_crc(l));
}

// The animation data is loaded before the frames are generated, in the same order as for the still
// portrait. Both crop rectangles are in the coordinates of the work picture, which is twice the
// size of the finished 80 x 100 portrait.
TEST_F(DemoFaces, TalkingFramesAreCroppedAroundMouthAndEyes) {
    auto p = soldier();
    p->NactiDataAnimaci();
    p->GenerujAnimace();
    EXPECT_TRUE(p->Dogenerovano);
    EXPECT_GE(p->SpodekMinMax.Top, 100) << "the lower frames never start above line 100";
    for (const TRect& r : {p->SpodekMinMax, p->VrsekMinMax}) {
        EXPECT_EQ(r.Left % 2, 0);
        EXPECT_EQ(r.Top % 2, 0);
        EXPECT_EQ(r.Right % 2, 0);
        EXPECT_EQ(r.Bottom % 2, 0);
        EXPECT_LT(r.Left, r.Right);
        EXPECT_LT(r.Top, r.Bottom);
    }
    for (const TXichtRefLayer& f : p->Spodek) {
        ASSERT_TRUE(f.layer);
        EXPECT_EQ(f.layer->dx, (p->SpodekMinMax.Right - p->SpodekMinMax.Left) / 2);
        EXPECT_EQ(f.ref.y, p->SpodekMinMax.Top / 2);
    }
    // The first index is the eyebrow frame and the second the eye frame, so every pairing has a
    // picture of its own.
    for (const auto& row : p->Vrsek)
        for (const TXichtRefLayer& f : row)
            ASSERT_TRUE(f.layer);
    EXPECT_NE(layer_crc(*p->Spodek[0].layer), layer_crc(*p->Spodek[2].layer))
        << "an open mouth differs from a closed one";
    EXPECT_NE(layer_crc(*p->Vrsek[0][0].layer), layer_crc(*p->Vrsek[0][2].layer))
        << "shut eyes differ from open ones";

    // Speaking pastes a frame onto the portrait where it belongs; frame 0 is the portrait's own.
    PLayer view = create_layer(80, 100, "view");
    // The checksum of the plain portrait is the reference for everything pasted afterwards.
    p->Kresli(view.get());
    const uint32_t still = layer_crc(*view);
    EXPECT_EQ(still, layer_crc(*p->Portret.layer));
    p->Pusa(0, view.get());
    EXPECT_EQ(layer_crc(*view), still);
    p->Pusa(2, view.get());
    EXPECT_NE(layer_crc(*view), still);
    EXPECT_EQ(p->SpodekActive, 2);
    p->Oboci(1, view.get());
    p->Oci(2, view.get());
    // One upper frame shows eyebrows and eyes together, so each call records its own number and
    // leaves the other's: slot 1 belongs to Oboci, slot 2 to Oci.
    EXPECT_EQ(p->VrsekActive[1], 1);
    EXPECT_EQ(p->VrsekActive[2], 2);

    // The still frames are the portrait itself: the upper frames belong to the still face, not
    // to the open jaw of the last mouth frame drawn.
    p->Pusa(0, view.get());
    // Both numbers have to return to 0 before the upper part is the still one again, as the
    // picture is chosen by the pair.
    p->Oboci(0, view.get());
    p->Oci(0, view.get());
    EXPECT_EQ(layer_crc(*view), still);
    // The last frames (the mouth's fourth, the face's third) are loaded and drawn too.
    TXichtKomp* open_face = p->AktKomp[C_Oblicej]->VratAnimaci(3);
    // VratAnimaci can hand back the component itself when it has no such frame, so this makes sure
    // the demo face really has an open jaw of its own before its picture is looked at.
    ASSERT_NE(open_face, p->AktKomp[C_Oblicej]);
    EXPECT_TRUE(open_face->Pic[1]->Loaded());
    EXPECT_TRUE(p->AktKomp[C_Pusa]->VratAnimaci(4)->Pic[1]->Loaded());
    EXPECT_NE(layer_crc(*p->Spodek[4].layer), layer_crc(*p->Spodek[3].layer));
}

TEST(FaceColours, ShadeRamp) {
    struct Case {
        int32_t colour, white, shade;
        uint32_t expected;
    };
    // Shade 32 is the colour itself. Below it the channels scale down to black: shade 16 halves 80
    // 40 20 to 40 20 10. Above it each channel moves towards 255 by (shade - 32) / step of what is
    // left. With the step of 136.4, shade 40 covers 8 / 136.4, so red goes from 128 to 128 + 127 *
    // 0.0587 = 135, which is 87.
    const Case cases[] = {
        {0xFFFFFF, 0, 63, 0xFFFFFF}, // light 255 becomes 254, top 255
        {0xFFFFFF, 0, 32, 0xFFFFFF},
        {0x804020, 40, 32, 0x804020},
        {0x804020, 40, 0, 0x000000},
        {0x804020, 40, 16, 0x402010},
        // light 79, top 119, step 31 / 40 x 176 = 136.4
        {0x804020, 40, 40, 0x874B2D},
        // top 255: step 31; shade 63 is white
        {0x804020, 255, 63, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VratBarvu(c.colour, c.white, c.shade), c.expected)
            << std::hex << c.colour << " " << std::dec << c.white << " " << c.shade;
}

TEST(FaceColours, WeightsByNationStrengthAndAge) {
    TXichtPortret p;
    p.SetVlast(1);
    EXPECT_EQ(p.Vlastnosti, (std::array<int32_t, 6>{0, 100, 0, 0, 50, 50}));
    struct Case {
        std::array<int32_t, 6> own;
        double expected;
    };
    // Each factor is (own / 100) to the power (wanted / 100), and slot 0 is unused. In the first
    // case 100 wanted at 100 gives 1, the two wanted at 0 do not count, and 36 and 64 wanted at 50
    // give 0.6 and 0.8. In the second an own value of 0 wanted at 100 wipes out the weight. The
    // third shows that 0 wanted at 0 still gives 1.
    const Case cases[] = {
        {{0, 100, 50, 50, 36, 64}, 10 * 0.6 * 0.8},
        {{0, 0, 100, 100, 100, 100}, 0.0},
        {{0, 50, 0, 0, 100, 100}, 5.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(xicht_weight(10, c.own, p.Vlastnosti), c.expected);
    // A negative wish turns the property round: the less of it a component has, the larger the
    // factor.
    const std::array<int32_t, 6> negative{0, 50, 50, 50, -25, 50};
    // Four properties of 50 wanted at 50 give 0.5^0.5 each; strength 20 wanted at -25 gives
    // (1 - 0.2)^0.25.
    EXPECT_DOUBLE_EQ(xicht_weight(10, {0, 50, 50, 50, 20, 50}, negative),
                     10 * 0.25 * std::pow(0.8, 0.25));
    p.SetVlast(0);
    EXPECT_EQ(p.Vlastnosti, (std::array<int32_t, 6>{0, 50, 50, 50, 50, 50}));
}

// A face type made in the test: backgrounds and foregrounds of the given names.
struct SmallType {
    TXichtTyp t;
    // Components are numbered from 1 in the order of the list, and komp() takes these numbers.
    // Each points back to its container in t, so t has to outlive every portrait made from it. The
    // equal weights of 1 leave the choice to the names, unless a test changes them.
    explicit SmallType(std::initializer_list<std::pair<int32_t, const char*>> comps) {
        t.Init("small\\");
        for (auto [kind, name] : comps) {
            auto c = std::make_unique<TXichtKomp>();
            c->Nazev = name;
            c->Typ = kind;
            c->Parent = &t.kont(kind);
            c->Cetnost = 1;
            t.kont(kind).Komp.push_back(std::move(c));
        }
    }
};

TEST(FaceChoice, BackgroundAndForegroundByInterface) {
    SmallType s({{C_Pozadi, "pozadi1"},
                 {C_Pozadi, "pokus2-3br"},
                 {C_Pozadi, "us-pozadi"},
                 {C_Popredi, "tygr-us"},
                 {C_Popredi, "vakm-ru"}});
    TXichtPortret p(&s.t);
    struct Case {
        bool important;
        int32_t iface;
        const char* background;
    };
    // Being important and the interface number decide together: only the pairs (true, 5) and
    // (false, 7) find a special background here, and the others fall back to "pozadi1".
    const Case cases[] = {{true, 5, "pokus2-3br"},
                          {false, 7, "us-pozadi"},
                          {false, 6, "pozadi1"},
                          {true, 1, "pozadi1"}};
    // The portrait is shared by the cases, so each call must also replace the background left by
    // the one before.
    for (const Case& c : cases) {
        face_background_iface(&p, c.important, c.iface, false);
        ASSERT_TRUE(p.AktKomp[C_Pozadi]);
        EXPECT_EQ(p.AktKomp[C_Pozadi]->Nazev, c.background) << c.iface;
    }
    // Interface 3 tries "ar", then "ru" (interface 2), then "us" (interface 1).
    face_critter_iface(&p, cl_tiger, 3, false);
    ASSERT_TRUE(p.AktKomp[C_Popredi]);
    EXPECT_EQ(p.AktKomp[C_Popredi]->Nazev, "tygr-us");
    // The type has just one foreground for this class, the "ru" one, so interface 6 has to end
    // there.
    face_critter_iface(&p, cl_baggie, 6, false);
    EXPECT_EQ(p.AktKomp[C_Popredi]->Nazev, "vakm-ru");
    // A number above the interfaces is group 0 ("us") before the walk reaches 9 ("ar").
    SmallType both({{C_Popredi, "tygr-ar"}, {C_Popredi, "tygr-us"}});
    TXichtPortret q(&both.t);
    face_critter_iface(&q, cl_tiger, 12, false);
    ASSERT_TRUE(q.AktKomp[C_Popredi]);
    EXPECT_EQ(q.AktKomp[C_Popredi]->Nazev, "tygr-us");
    face_critter_iface(&q, cl_tiger, 9, false);
    EXPECT_EQ(q.AktKomp[C_Popredi]->Nazev, "tygr-ar");
    // A mod's ini names its own background for a nation (the settings' XichtBacks).
    XichtBacks[0] = "pokus2-3br";
    face_background_iface(&p, false, 7, false);
    // The setting is global, so it is put back before the checks: a failed ASSERT leaves the
    // function at once and would carry the changed name into other tests.
    XichtBacks[0] = "us-pozadi";
    ASSERT_TRUE(p.AktKomp[C_Pozadi]);
    EXPECT_EQ(p.AktKomp[C_Pozadi]->Nazev, "pokus2-3br");
    // A null portrait is accepted and nothing is drawn from it or written to it.
    face_background_iface(nullptr, true, 1, true);
    face_critter_iface(nullptr, cl_tiger, 1, true);
    EXPECT_EQ(iface_group(2), 1);
    EXPECT_EQ(iface_group(9), 2);
    EXPECT_EQ(iface_group(0), 0);
}

TEST(FaceChoice, PlainChoiceSkipsAnimationFrames) {
    // Only component 2 may ever be chosen: 1 and 4 get the weight 0, and 3 is an animation frame.
    SmallType s({{C_Pusa, "a"}, {C_Pusa, "b"}, {C_Pusa, "frame"}, {C_Pusa, "c"}});
    s.t.kont(C_Pusa).komp(1).Cetnost = 0;
    s.t.kont(C_Pusa).komp(3).JeAnimace = true;
    // The weight makes a mistake visible: if frames counted, this one would win about 1000 draws
    // in 1001, so twenty rounds are plenty.
    s.t.kont(C_Pusa).komp(3).Cetnost = 1000;
    s.t.kont(C_Pusa).komp(4).Cetnost = 0;
    TXichtPortret p(&s.t);
    set_randseed(TRandStream::xichty, 99);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(p.NahodnaKomponenta(C_Pusa), 2);
        EXPECT_EQ(p.NahodnaKomponentaVl(C_Pusa), 2);
    }
    const int32_t before = randomseed(TRandStream::xichty_saty);
    // Draws among the components matching the given name. The seed of xichty_saty is compared
    // because clothes must not disturb the sequence that the rest of the face is drawn from.
    EXPECT_EQ(p.NahodnaKomponentaPovVl(C_Pusa, "b"), 2);
    EXPECT_NE(randomseed(TRandStream::xichty_saty), before) << "clothing draws from its own stream";
}

// A face type of one component per kind, whose pictures the cases set up themselves.
struct DrawnType {
    TXichtTyp t;
    // Every kind from 1 to C_NComp gets a component, because a portrait with an empty kind cannot
    // be laid out: PrepoctiRefBody throws. With a single candidate per kind the random choice is
    // also certain. The components point back into t, which must outlive the portraits using it.
    DrawnType() {
        t.Init("drawn\\");
        for (int32_t kind = 1; kind <= C_NComp; ++kind) {
            auto c = std::make_unique<TXichtKomp>();
            c->Nazev = "only";
            c->Typ = kind;
            c->Parent = &t.kont(kind);
            c->Cetnost = 1;
            t.kont(kind).Komp.push_back(std::move(c));
        }
    }
    // Gives sub-component s of the kind's component a picture of one row at (x, y).
    void picture(int32_t kind, int32_t s, uint8_t bits, const std::vector<uint16_t>& row, int32_t x,
                 int32_t y) {
        // The width is the length of the row and the height is 1. 16-bit pictures hold finished
        // pixels, the others hold shades or mask values cut to a byte. A picture already in the
        // slot is replaced.
        auto sub = std::make_unique<TXichtSubKomp>();
        sub->bits = bits;
        sub->dx = static_cast<uint16_t>(row.size());
        sub->dy = 1;
        sub->Ref = {x, y};
        if (bits == 16)
            sub->data16 = row;
        else
            for (uint16_t v : row)
                sub->data8.push_back(static_cast<uint8_t>(v));
        t.kont(kind).komp(1).Pic[static_cast<size_t>(s)] = std::move(sub);
    }
};

TEST(FaceComposition, LettersMasksAndShadows) {
    // The pixel format is settled first, because the expected values mix literals in 565 with
    // results of rgb_to_hicolor, and both must mean the same colours.
    PixForm565 = true;
    layers_init();
    // Nearly black but not 0, so that an untouched pixel can be told from one drawn black.
    const uint16_t under = 0x0841;
    // Shades of 804020 with white share 40 (the shade ramp cases above).
    const uint16_t s32 = rgb_to_hicolor(0x80, 0x40, 0x20);
    const uint16_t s16 = rgb_to_hicolor(0x40, 0x20, 0x10);
    const uint16_t s40 = rgb_to_hicolor(0x87, 0x4B, 0x2D);
    // The per-channel minimum of shade 32 (565: 16, 16, 4) and the pixel below.
    auto dark = [&](uint16_t below) {
        // Each channel is compared in place under its mask, without shifting. For F800 red is
        // min(31, 16) = 16, giving 8000; for 001F blue is min(31, 4) = 4, giving 0004. The pixel
        // 0841 is darker than shade 32 in every channel and stays as it is.
        return static_cast<uint16_t>(std::min(below & 0xF800, s32 & 0xF800) |
                                     std::min(below & 0x07E0, s32 & 0x07E0) |
                                     std::min(below & 0x001F, s32 & 0x001F));
    };
    struct Case {
        const char* what;
        std::vector<TDrawOrderItem> order;
        bool inverse, clip_by_mask;
        std::vector<uint16_t> row0;
    };
    // Sub-component 1 of the background: 16-bit, red, pure green, blue, another colour.
    // Face 1: shades 0 (transparent), 32, 16, 40. Face 2: the shadow, shade 32 but the last.
    // Face 3: a mask of 0, 7, 0, 7. Nose: no pictures.
    const Case cases[] = {
        {"16-bit copied, green skipped, whatever the letter",
         {{C_Pozadi, 1, 'O'}},
         false,
         false,
         {0xF800, under, 0x001F, 0x1234}},
        {"8-bit through the shade palette, 0 transparent",
         {{C_Pozadi, 1, 'N'}, {C_Oblicej, 1, 'N'}},
         false,
         false,
         {0xF800, s32, s16, s40}},
        {"the shadow darkens what lies below",
         {{C_Pozadi, 1, 'N'}, {C_Oblicej, 2, 'N'}},
         false,
         false,
         {dark(0xF800), dark(under), dark(0x001F), 0x1234}},
        {"O copies where the mask is not 0",
         {{C_Oblicej, 3, 'M'}, {C_Oblicej, 1, 'O'}},
         false,
         false,
         {under, s32, under, s40}},
        {"an inverted mask lets through where it is 0",
         {{C_Oblicej, 3, 'M'}, {C_Oblicej, 1, 'O'}},
         true,
         false,
         {under, under, s16, under}},
        {"O of the shadow darkens where the mask is not 0",
         {{C_Pozadi, 1, 'N'}, {C_Oblicej, 3, 'M'}, {C_Oblicej, 2, 'O'}},
         false,
         false,
         {0xF800, dark(under), 0x001F, 0x1234}},
        {"C of a picture marked to clip is O",
         {{C_Oblicej, 3, 'M'}, {C_Oblicej, 1, 'C'}},
         false,
         true,
         {under, s32, under, s40}},
        {"C of another picture is N",
         {{C_Oblicej, 3, 'M'}, {C_Oblicej, 1, 'C'}},
         false,
         false,
         {under, s32, s16, s40}},
        {"M of a missing picture lets everything pass",
         {{C_Oblicej, 3, 'M'}, {C_Nos, 1, 'M'}, {C_Oblicej, 1, 'O'}},
         false,
         false,
         {under, s32, s16, s40}},
        {"a missing picture draws nothing",
         {{C_Nos, 2, 'N'}, {C_Oblicej, 9, 'N'}},
         false,
         false,
         {under, under, under, under}},
    };
    // Type and portrait are built anew for each case, so no flag, mask or drawing order carries
    // over.
    for (const Case& c : cases) {
        DrawnType d;
        // 2016 is 07E0, pure green in 565, the value a 16-bit picture uses for transparent.
        d.picture(C_Pozadi, 1, 16, {0xF800, 2016, 0x001F, 0x1234}, 0, 0);
        d.picture(C_Oblicej, 1, 8, {0, 32, 16, 40}, 0, 0);
        d.picture(C_Oblicej, 2, 8, {32, 32, 32, 0}, 0, 0);
        // Beside the face row 0, 32, 16, 40 this mask passes pixels 1 and 3, which leaves shades
        // 32 and 40. Inverted it passes pixels 0 and 2; pixel 0 is transparent in the face, so
        // only shade 16 shows.
        d.picture(C_Oblicej, 3, 8, {0, 7, 0, 7}, 0, 0);
        d.t.kont(C_Oblicej).StinSubKomp = 2;
        d.t.kont(C_Oblicej).InverzniMaska = c.inverse;
        // The flag sits on the picture itself, so it can be set only after picture() has filled
        // slot 1.
        d.t.kont(C_Oblicej).komp(1).Pic[1]->Orezat = c.clip_by_mask;
        d.t.PoradiKresleni = c.order;
        TXichtPortret p(&d.t);
        p.VyberNahodneKomponenty();
        // All colour slots get the same colour, so the result does not depend on which slot the
        // face picture uses.
        for (auto& slot : p.AktivBarvy[C_Oblicej])
            slot = TDefBarva{0x804020, 40};
        p.PrepoctiRefBody();
        // PripravPortret draws onto a layer that is already there, which lets the test choose what
        // lies below. Without one it makes its own, as the placement test relies on.
        p.layer = create_layer(C_DPX, C_DPY, "under");
        for (int32_t y = 0; y < C_DPY; ++y)
            std::fill_n(p.layer->row(y), C_DPX, under);
        p.PripravPortret(false);
        const uint16_t* row = p.layer->row(0);
        EXPECT_EQ(std::vector<uint16_t>(row, row + 4), c.row0) << c.what;
        // The pictures are one row high, so the row beneath must be untouched.
        EXPECT_EQ(p.layer->row(1)[1], under) << c.what;
    }
}

TEST(FaceComposition, PlacementSpreadAndClip) {
    PixForm565 = true;
    layers_init();
    DrawnType d;
    // The face places the eyes at its first point; the eyes are spread apart over the face.
    TXichtKompKontejner& faces = d.t.kont(C_Oblicej);
    // The two tables mirror each other and have to agree: point 1 belongs to the eyes, and the
    // eyes belong to point 1. In TypNaUmBod 0 means that the kind has no point, so points count
    // from 1, while UmistBody holds point 1 as its entry 0.
    faces.TypUmistBoduCount = 1;
    faces.TypUmistBodu[1] = C_Oci;
    faces.TypNaUmBod[C_Oci] = 1;
    TBod point;
    point.Pozice = {10, 20};
    // Only the first and third numbers matter for this spread, 3 across and 1 down; using a 99 by
    // mistake would throw the halves far from the expected pixels.
    point.MaxRozesun = {3, 99, 1, 99};
    faces.komp(1).UmistBody = {point};
    // The eyes are spread by the limits stored at their point on the face, so the partner kind has
    // to be named along with the flag.
    d.t.kont(C_Oci).SRozesunem = true;
    d.t.kont(C_Oci).OpacnaZavislost = C_Oblicej;
    d.picture(C_Oblicej, 1, 16, {0x1111}, 2, 3);
    d.picture(C_Oci, 1, 16, {0x2222}, 0, 0);
    d.picture(C_Oci, 2, 16, {0x3333}, 0, 0);
    d.picture(C_Oci, 3, 16, {0x4444}, 1, 1);
    d.t.PoradiKresleni = {{C_Oblicej, 1, 'N'}, {C_Oci, 1, 'N'}, {C_Oci, 2, 'N'}, {C_Oci, 3, 'N'}};
    TXichtPortret p(&d.t);
    p.VyberNahodneKomponenty();
    // The offset has to be set before PrepoctiRefBody, which adds it into Ref.
    p.Posun[C_Oci] = {4, 5};
    p.Rozesun[C_Oci] = {2, 0};
    p.PrepoctiRefBody();
    // Eyes at the face's point (10, 20) plus their offset (4, 5).
    EXPECT_EQ(p.Ref[C_Oci].x, 14);
    EXPECT_EQ(p.Ref[C_Oci].y, 25);
    p.PripravPortret(false);
    EXPECT_EQ(p.layer->row(3)[2], 0x1111);
    // Left half moved by (-2 - 3, -0 - 1), right half by (+2 + 3, +0 + 1), the rest not at all.
    EXPECT_EQ(p.layer->row(24)[9], 0x2222);
    // From the eyes' place (14, 25) the right half lands at 14 + 2 + 3 = 19 and 25 + 0 + 1 = 26,
    // and the left half at 14 - 5 = 9 and 25 - 1 = 24.
    EXPECT_EQ(p.layer->row(26)[19], 0x3333);
    // Sub-component 3 has its own origin (1, 1), so it lands at (15, 26).
    EXPECT_EQ(p.layer->row(26)[15], 0x4444);

    // With the clip, only the rectangle (limited to the work picture) is drawn.
    kill_layer(p.layer);
    // Left and bottom lie outside the work picture and are cut to 0 and C_DPY in the member
    // itself. Of the four pixels only (15, 26) is inside: rows 3 and 24 are above 25, and column
    // 19 is past 16.
    p.ClipRect = TRect{-50, 25, 16, 400};
    p.PripravPortret(true);
    EXPECT_EQ(p.ClipRect.Left, 0);
    EXPECT_EQ(p.ClipRect.Bottom, C_DPY);
    EXPECT_EQ(p.layer->row(3)[2], 0);
    EXPECT_EQ(p.layer->row(24)[9], 0);
    EXPECT_EQ(p.layer->row(26)[15], 0x4444);
    EXPECT_EQ(p.layer->row(26)[19], 0) << "right of the clip";

    // A spread kind whose partner has no point for it.
    faces.TypNaUmBod[C_Oci] = 0;
    // The missing point is met while drawing and reported with the index found, 0, instead of
    // being used to read a point.
    try {
        p.PripravPortret(false);
        ADD_FAILURE();
    } catch (const EXichtError& e) {
        EXPECT_EQ(e.Message(), "TXichtPortret.PripravParametry: index=0");
    }
    // A kind without a component is refused when the reference points are worked out, before any
    // drawing.
    p.AktKomp[C_Nos] = nullptr;
    try {
        p.PrepoctiRefBody();
        ADD_FAILURE();
    } catch (const EXichtError& e) {
        EXPECT_EQ(e.Message(), "AktKomp Empty");
    }
}

TEST(FaceComposition, LowerCropRectangle) {
    PixForm565 = true;
    layers_init();
    DrawnType d;
    // Two more faces: one the animation file names as frame 0, one as frame 3 (open jaw).
    TXichtKompKontejner& faces = d.t.kont(C_Oblicej);
    for (const char* name : {"zero", "open"}) {
        auto c = std::make_unique<TXichtKomp>();
        c->Nazev = name;
        c->Typ = C_Oblicej;
        c->Parent = &faces;
        // Marked as frames, the added faces stay out of the random choice, so the portrait surely
        // gets component 1, as the assertion below checks.
        c->JeAnimace = true;
        faces.Komp.push_back(std::move(c));
    }
    // The links are made after both faces are added. The containers hold pointers, so the
    // components themselves do not move when the list grows.
    faces.komp(1).Animace[0] = &faces.komp(2);
    faces.komp(1).Animace[3] = &faces.komp(3);
    d.picture(C_Oblicej, 1, 16, {1}, 0, 120);
    d.picture(C_Pusa, 1, 16, {1}, 10, 90);
    // Does for any face what DrawnType::picture does for component 1 alone.
    auto at = [&](int32_t i, int32_t x, int32_t y) {
        auto sub = std::make_unique<TXichtSubKomp>();
        sub->bits = 16;
        sub->dx = sub->dy = 1;
        sub->data16 = {1};
        sub->Ref = {x, y};
        faces.komp(i).Pic[1] = std::move(sub);
    };
    // Frame 0 lies lowest on purpose: if it were counted, the bottom would be 152.
    at(2, 50, 150);
    at(3, 60, 130);
    TXichtPortret p(&d.t);
    p.VyberNahodneKomponenty();
    ASSERT_EQ(p.AktKomp[C_Oblicej], &faces.komp(1));
    p.GenerujMinMax();
    // The chosen face, mouth frames 0..4 (all the mouth itself) and frame 3 of the face for the
    // widest mouth; rounded outward to even, the top no higher than line 100.
    EXPECT_EQ(p.SpodekMinMax, (TRect{0, 100, 62, 132}));
    // Measuring puts frames in place of the chosen components for a while, so they must be
    // restored.
    EXPECT_EQ(p.AktKomp[C_Oblicej], &faces.komp(1)) << "the chosen components come back";
    // A minimum that no picture has lowered keeps its starting value.
    EXPECT_EQ(p.VrsekMinMax.Left, INT_MAX) << "no eyes or eyebrows: the upper rectangle is empty";
}

TEST(FaceComposition, WrittenBlockLayout) {
    DrawnType d;
    TXichtPortret p(&d.t);
    p.VyberNahodneKomponenty();
    p.Nazev = "Ray";
    // Slot 0 is not written. Slots 1 to 4 come out as six hex digits and the share of white: ab is
    // padded to 0000AB, and 12C0FFEE loses its top byte.
    p.AktivBarvy[C_Pozadi] = {TDefBarva{}, TDefBarva{0xab, 85}, TDefBarva{0x12C0FFEE, 0},
                              TDefBarva{0xFFFFFF, 255}, TDefBarva{0, 7}};
    p.Posun[C_Pozadi] = {-3, 4};
    p.Rozesun[C_Pozadi] = {5, -6};
    const TempFolder folder;
    const std::string path = folder / "block.txt";
    tsoubor out;
    otevri_soubor_pro_zapis(out, path);
    p.UlozSe(out);
    // Closed before reading, so that all the text has reached the disk.
    zavri_soubor(out);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The file is opened as binary, so the carriage returns are still there; they and trailing
        // blanks are cut to compare the words and the indentation only.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        lines.push_back(line);
    }
    // No VOICE line for voice 0; kinds in their order, each block indented under PORT_COMPONENTS.
    const std::vector<std::string> head = {"PORTRET",
                                           "  PAK drawn",
                                           "  PORT_COMPONENTS",
                                           "    NAZEV Ray",
                                           "    TYP POZADI",
                                           "      COMP only",
                                           "      BARVY 0000AB 85 C0FFEE 0 FFFFFF 255 000000 7",
                                           "      POSUN -3 4",
                                           "      ROZESUN 5 -6",
                                           "    END_OF_TYP",
                                           "    TYP KRKY"};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), head);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "  END_OF_PORT_COMPONENTS");
    EXPECT_EQ(lines.back(), "END_OF_PORTRET");
    // Four lines up to the name, six for each of the 14 kinds (TYP, COMP, BARVY, POSUN, ROZESUN,
    // END_OF_TYP) and two closing lines make 90. A new kind or a new line per kind changes this
    // sum.
    EXPECT_EQ(lines.size(), 4 + 14 * 6 + 2u);
}

TEST_F(DemoFaces, HumansOfEveryKindGetAFace) {
    auto ape = random_face(2, 0, 0, cl_apeman, 0x808080, false, 1);
    ASSERT_TRUE(ape);
    EXPECT_EQ(ape->XichtTyp, AddXichtPak("ape")) << "an ape class has an ape face whatever its sex";
    auto tiger = random_face(1, 0, 0, cl_tiger, 0x808080, false, 3);
    EXPECT_EQ(tiger->AktKomp[C_Popredi]->Nazev, "tygr-ar");

    auto noble = random_face(1, 0, 2, cl_noble, 0x00C0FF, true, 3);
    EXPECT_EQ(noble->AktKomp[C_Vlasy]->Nazev, "noble1");
    // The noble's hair is recoloured: slot 1 is black with a fixed share of white, and slot 4
    // takes the side's colour.
    EXPECT_EQ(noble->AktivBarvy[C_Vlasy][1].Barva, 0);
    EXPECT_EQ(noble->AktivBarvy[C_Vlasy][1].ProcBile, 85);
    EXPECT_EQ(noble->AktivBarvy[C_Vlasy][4].Barva, 0x00C0FF);
    EXPECT_EQ(noble->AktKomp[C_Pozadi]->Nazev, "pozadi5br");
    EXPECT_EQ(noble->AktKomp[C_Saty]->Nazev, "nob-ar") << "an Arabian noble's own clothing";

    auto woman = random_face(2, 0, 3, cl_scientist, 0xFF0000, false, 2);
    EXPECT_EQ(woman->XichtTyp, AddXichtPak("female"));
    EXPECT_EQ(woman->AktKomp[C_Saty]->Nazev, "doc-ru");
    EXPECT_EQ(woman->AktivBarvy[C_Saty][4].Barva, 0xFF0000) << "the side's colour on the clothes";
    // No kind may stay empty, or the portrait could not be laid out.
    for (int32_t k = 1; k <= C_NComp; ++k)
        ASSERT_TRUE(woman->AktKomp[static_cast<size_t>(k)]) << k;

    try {
        random_face(4, 0, 1, cl_soldier, 0, false, 1);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(e.Message().find("UXichty.random_face: invalid sex"), std::string::npos);
    }
    // An unknown type is no exception: the result is null and the reason is left in the global
    // ErrTXT.
    EXPECT_EQ(AddXichtPak("robot"), nullptr);
    EXPECT_EQ(ErrTXT, "XichtPortret: Unavailable facetype robot");
}

TEST_F(DemoFaces, CopiesAndUseCounts) {
    auto p = soldier();
    p->LockBarvy[3] = true;
    p->Vlastnosti[4] = 90;
    p->Nazev = "Ray";
    p->Voice = 3;
    p->dead = true;
    auto copy = p->VytvorKopii();
    // Compares pointers: a copy shares the components of the type with the original and does not
    // duplicate them. This is why the use count below changes for both portraits.
    EXPECT_EQ(copy->AktKomp, p->AktKomp);
    EXPECT_EQ(copy->Nazev, "Ray");
    EXPECT_EQ(copy->Voice, 3);
    EXPECT_TRUE(copy->dead);
    EXPECT_FALSE(copy->LockBarvy[3]) << "a copy has no locks";
    EXPECT_EQ(copy->Vlastnosti[4], 50);
    // The finished picture is not copied, so a copy has to load its data and compose its own
    // before it can be drawn.
    EXPECT_FALSE(copy->Portret.layer);
    EXPECT_EQ(copy->Signatura, p->Signatura);

    TXichtKomp& face = *p->AktKomp[C_Oblicej];
    // The first portrait already holds the face's pictures, so the count is at least 1. The copy
    // raises it by one and gives it back, and the pictures stay loaded because a user remains.
    const uint16_t uses = face.PicRead;
    ASSERT_GE(uses, 1);
    copy->NactiDataKomp(C_Oblicej);
    EXPECT_EQ(face.PicRead, uses + 1);
    copy->ZapomenDataKomp(C_Oblicej);
    EXPECT_EQ(face.PicRead, uses);
    EXPECT_TRUE(face.Pic[1]->Loaded());

    // A dead man's portrait is grey.
    copy->NactiData();
    copy->GenerujPortret();
    for (uint16_t c : colours(*copy->Portret.layer)) {
        uint8_t r = 0, g = 0, b = 0;
        hicolor_to_rgb(c, r, g, b);
        // Red and blue have five bits each in a 16-bit pixel, so one step is 8 and rounding may
        // part two equal greys by that much. Green is left out.
        EXPECT_LE(std::abs(int(r) - int(b)), 8);
    }
}

// Reads the text as a portrait file and returns the message of the exception, or an empty text if
// none came. The file hooks are replaced only for the time of the call.
std::string portrait_error(const std::string& text) {
    MemoryFaceFiles files;
    files.set("p.txt", text);
    tsoubor f;
    TXichtPortret p;
    try {
        otevri_soubor_face(f, "p.txt");
        p.NactiSe(f, true);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

TEST_F(DemoFaces, PortraitBlockErrors) {
    ASSERT_TRUE(AddXichtPak("male")) << "read from the archive before the files are replaced";
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string start = "PORTRET PAK faces\\male\\ ";
    // Each text goes wrong one step further into the block, so the messages show which word the
    // reader was waiting for. The NOSE text has an empty error because its message is not fixed:
    // the kind is unknown and its END_OF_TYP never comes, so reading has to fail instead of
    // searching for ever.
    const Case cases[] = {
        {"PORTRAIT", "Xicht ERROR: XichtPortret: PORTRET expected, expect a crash !"},
        {"PORTRET PACK male", "Xicht ERROR: XichtPortret: PAK expected, expect a crash ;) "},
        {"PORTRET PAK male COMPONENTS",
         "Xicht ERROR: XichtPortret: PORT_COMPONENTS expected instead of COMPONENTS"},
        {"PORTRET PAK male VOICE 3 PORT_COMPONENTS NAME",
         "Xicht ERROR: XichtPortret: END_OF_PORT_COMPONENTS expected instead of NAME"},
        {"PORTRET PAK male PORT_COMPONENTS TYP OCI SHADE 1",
         "Xicht ERROR: XichtPortret: END_OF_TYP expected instead of SHADE"},
        {"PORTRET PAK male PORT_COMPONENTS END_OF_PORT_COMPONENTS END",
         "Xicht ERROR: XichtPortret: END_OF_PORTRET expected, expect a crash !"},
        {"PORTRET PAK male PORT_COMPONENTS TYP NOSE COMP a", ""},
        {"PORTRET PAK male PORT_COMPONENTS END_OF_PORT_COMPONENTS END_OF_PORTRET", ""},
    };
    for (const Case& c : cases) {
        const std::string got = portrait_error(c.text);
        if (*c.error)
            EXPECT_EQ(got, c.error) << c.text;
        else if (std::string(c.text).find("NOSE") != std::string::npos)
            EXPECT_NE(got, "") << "a skipped kind block still ends";
        else
            EXPECT_EQ(got, "") << c.text;
    }
}

TEST_F(DemoFaces, PortraitBlockRoundTrip) {
    auto p = soldier();
    p->Nazev = "Ray \"Red\" Harlow";
    p->Voice = 7;
    p->Posun[C_Oci] = {1, -2};
    p->Rozesun[C_Oci] = {3, 0};
    // Composed again because the eyes have been moved since soldier() made the picture; the last
    // checksum then covers the offsets too.
    p->GenerujPortret();
    const TempFolder folder;
    const std::string path = folder / "portrait.txt";
    {
        // Leaves names as they are, so the file is written to the temporary path. The inner block
        // ends before the second MemoryFaceFiles is made, so that one saves the real hooks and not
        // these.
        MemoryFaceFiles files;
        tsoubor out;
        otevri_soubor_pro_zapis(out, path);
        p->UlozSe(out);
        zavri_soubor(out);
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text, line ends included.
    EXPECT_EQ(text.rfind("PORTRET\r\n  PAK male\r\n  VOICE 7\r\n  PORT_COMPONENTS\r\n", 0), 0u)
        << text;

    MemoryFaceFiles files;
    // An unknown kind is skipped whole; an unknown component of a known kind is chosen at random.
    const std::string extra = "TYP NOSE COMP x END_OF_TYP TYP BRYLE COMP monocle END_OF_TYP ";
    // The extra blocks go in front of the first kind. The real BRYLE block follows later and
    // replaces the random choice made for "monocle", so the components can still be compared as
    // equal.
    const size_t at = text.find("TYP POZADI");
    files.set("p.txt", text.substr(0, at) + extra + text.substr(at));
    tsoubor f;
    otevri_soubor_face(f, "p.txt");
    TXichtPortret back;
    ASSERT_TRUE(back.NactiSe(f, true));
    EXPECT_EQ(back.XichtTyp, p->XichtTyp);
    EXPECT_EQ(back.Nazev, p->Nazev);
    EXPECT_EQ(back.Voice, 7);
    EXPECT_FALSE(back.editable);
    EXPECT_EQ(back.AktKomp, p->AktKomp);
    EXPECT_EQ(back.Posun[C_Oci].y, -2);
    EXPECT_EQ(back.Rozesun[C_Oci].x, 3);
    for (int32_t k = 1; k <= C_NComp; ++k)
        for (int32_t s = 1; s <= C_NColorsComp; ++s) {
            // Only six hex digits are written, so a top byte in the original colour is lost and
            // has to be masked off.
            EXPECT_EQ(back.AktivBarvy[k][s].Barva, p->AktivBarvy[k][s].Barva & 0xFFFFFF);
            EXPECT_EQ(back.AktivBarvy[k][s].ProcBile, p->AktivBarvy[k][s].ProcBile);
        }
    back.NactiData();
    back.GenerujPortret();
    EXPECT_EQ(layer_crc(*back.Portret.layer), layer_crc(*p->Portret.layer));

    files.set("q.txt", "PORTRET PAK faces\\robot PORT_COMPONENTS END_OF_PORT_COMPONENTS");
    otevri_soubor_face(f, "q.txt");
    TXichtPortret robot;
    // An unavailable type makes NactiSe return false without throwing, and the portrait is left
    // without a type. The message names only the last part of the path.
    EXPECT_FALSE(robot.NactiSe(f, true));
    EXPECT_EQ(robot.XichtTyp, nullptr);
    EXPECT_EQ(ErrTXT, "XichtPortret: Unavailable facetype robot");
}

} // namespace
} // namespace kelm::test

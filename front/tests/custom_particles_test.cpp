// The particle image list: names lower-cased and cut, the .gma set first, the .gmz set with its
// palette (when its file is there) second, nothing added when neither loads; and what a frame
// queues of the clouds' particles on the animation layer.
#include "core/text/ascii_text.h"
#include "drawing/anim_layer.h"
#include "front/custom_particles.h"
#include "front/particle_lua.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/back_registration.h"
#include "pictures/layer.h"
#include "pictures/picset.h"
#include "pictures/sprite_file.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace kelm {
namespace {

// A picture set of n 3 x 3 pictures of the kind given; no file behind it.
std::unique_ptr<TPicSet> SetOf(uint8_t typ, int32_t n = 4) {
    // Each picture is filled with one value derived from its number, so pictures of a set differ
    // in content: for kind 'A', picture 3 carries 0x0421 * 3 = 0x0C63, while other kinds carry the
    // plain byte 3.
    std::vector<TSpritePicture> pics;
    for (int32_t i = 1; i <= n; ++i) {
        const test::Pixels px(9, typ == 'A' ? test::APix(8, uint16_t(0x0421 * i)) : i % 256);
        pics.push_back(test::Picture(typ, px, 3, 3, -1, -1));
    }
    // The pictures are written out as a sprite file in memory and loaded back, so the set is built
    // by the same loading code that reads a picture file's bytes.
    const std::vector<uint8_t> file = WriteSpriteFile(typ, false, pics);
    auto set = std::make_unique<TPicSet>("test", 1);
    set->load_picfile_image("test", file.data(), file.size());
    return set;
}

// The picture sets and palettes "in the archives" while a test runs.
class ParticleImages : public ::testing::Test {
protected:
    void SetUp() override {
        // The two loaders are globals shared by all tests. They are saved before being replaced
        // because the replacements capture this fixture and must not outlive it.
        savedSets_ = ParticlePicSetLoader;
        savedPalettes_ = ParticlePaletteLoader;
        // The lookup is exact and case-sensitive, on the whole name with folder and extension. A
        // name absent from sets gives nullptr, which stands for a file that cannot be loaded.
        ParticlePicSetLoader = [this](const std::string& file) -> std::unique_ptr<TPicSet> {
            const auto at = sets.find(file);
            if (at == sets.end()) return nullptr;
            opened.push_back(file);
            return SetOf(at->second);
        };
        ParticlePaletteLoader = [this](const std::string& file) -> PPal {
            if (!palettes.count(file)) return nullptr;
            return std::make_unique<tpal>();
        };
        // QV_CPS is global too, so clouds and images left by an earlier test are dropped here.
        // Particles refer to their image by its index in the list, so the clouds go before the
        // images.
        QV_CPS->Clear();
        QV_CPS->ClearImages();
    }
    void TearDown() override {
        QV_CPS->Clear();
        QV_CPS->ClearImages();
        ParticlePicSetLoader = savedSets_;
        ParticlePaletteLoader = savedPalettes_;
    }
    decltype(ParticlePicSetLoader) savedSets_;
    decltype(ParticlePaletteLoader) savedPalettes_;
    // Maps a full file name to the kind of picture its set holds. The kind is independent of the
    // extension, which lets a test put an unusual kind behind a .gma or .gmz name.
    std::map<std::string, uint8_t> sets;
    std::set<std::string> palettes;
    std::vector<std::string> opened;
};

TEST_F(ParticleImages, ImagesComeFromTheirPictureSets) {
    sets = {{"efects\\Spark.gma", 'A'}, {"efects\\smoke.gmz", 'Z'}, {"efects\\nopal.gmz", 'Z'}};
    palettes = {"efects\\smoke.p16"};
    const std::string longName = "Spark" + std::string(60, 'X');
    sets["efects\\" + longName + ".gma"] = 'A';
    for (const std::string& name : {std::string("Spark"), std::string("smoke"),
                                    std::string("nopal"), std::string("missing"), longName})
        QV_CPS->AddImage(name);
    const auto& images = QV_CPS->Images();
    // This one is an assertion that stops the test, because the lines below index the list
    // directly.
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].Name, "spark") << "the name is kept in lower case";
    EXPECT_EQ(images[0].PicSetFile, "efects\\Spark.gma") << "the file keeps the name as given";
    EXPECT_EQ(images[0].Pal, nullptr);
    EXPECT_EQ(images[1].PicSetFile, "efects\\smoke.gmz");
    EXPECT_EQ(images[1].PaletteFile, "efects\\smoke.p16");
    EXPECT_NE(images[1].Pal, nullptr);
    EXPECT_EQ(images[2].Name, "nopal") << "a set without its palette file is still an image";
    EXPECT_EQ(images[2].Pal, nullptr);
    // The name is 65 characters long and is kept as its first 50. Its file was registered under
    // all 65, so the lookup must use the uncut name.
    EXPECT_EQ(images[3].Name, AsciiLower(longName).substr(0, 50));
    EXPECT_EQ(QV_CPS->GetImage("smoke"), 1);
    QV_CPS->ClearImages();
    EXPECT_TRUE(QV_CPS->Images().empty());
}

// The clouds of a frame on the animation layer of a 40 x 40 map.
class ParticleDrawing : public ParticleImages {
protected:
    void SetUp() override {
        // The base set-up has to run first: it empties the image list and installs the loaders
        // that the AddImage calls below depend on.
        ParticleImages::SetUp();
        world_ = std::make_unique<test::TSimWorld>(40, 40);
        sectors_init();
        // The view starts away from the origin so that a missing conversion from map to view
        // shows. Queued positions are expected 20 to the left of and 10 above the map position.
        mvr.x = 20;
        mvr.y = 10;
        // With these two values the fog of a hex decides whether a particle on it is drawn. Tests
        // change one at a time to lift that rule.
        ktery_hrac = 1;
        druh_fogu = 0;
        anim_init();
        layer_ = create_zlayer(600, 500, "particles");
        // RegBackup gets a bare pointer while the fixture keeps ownership. The layer is a member,
        // so it is destroyed only after TearDown has run anim_close.
        U_anim::RegBackup->SetLayer(layer_.get());
        // Adding a cloud sends text to the script hook. These tests look at drawing only, so the
        // text is dropped.
        ParticleRunLua = [](const std::string&) {};
        sets = {{"efects\\flat.gma", 'A'}, {"efects\\deep.gmz", 'Z'}, {"efects\\dark.gmz", 'Z'}};
        palettes = {"efects\\deep.p16"};
        for (const char* name : {"flat", "deep", "dark"})
            QV_CPS->AddImage(name);
        // Every hex seen by the local side.
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                hexes[y][x].draw_fog = 1;
    }
    // Takes things down in the reverse of the set-up order: animation, then sectors, then the
    // world they were set up on. The base class comes last and clears the clouds and images.
    void TearDown() override {
        anim_close();
        sectors_close();
        world_.reset();
        druh_fogu = 0;
        mvr.x = mvr.y = 0;
        ParticleRunLua = [](const std::string& text) {
            if (QV_CPSLUA) QV_CPSLUA->ToLua(text);
        };
        ParticleImages::TearDown();
    }
    // One visible particle of its own cloud at the centre of hex (hx, hy).
    void Particle(int32_t hx, int32_t hy, const std::string& image, int32_t z, int32_t frame = 1) {
        int32_t x = 0, y = 0;
        hex_coordinates(hx, hy, x, y);
        // The cloud has one particle, so index 0 is its only valid one. Unit number 0 ties it to
        // no unit.
        const int32_t id = QV_CPS->Add("test", 1, x, y, 0);
        // The field number decides which of the last three arguments counts: the number for 0 (X),
        // 1 (Y), 4 (frame) and 6 (Z), the flag for 3 (visible), and the text for 5 (image name).
        QV_CPS->SetParticle(id, 0, 0, x, false, "");
        QV_CPS->SetParticle(id, 0, 1, y, false, "");
        QV_CPS->SetParticle(id, 0, 3, 0, true, "");
        QV_CPS->SetParticle(id, 0, 4, frame, false, "");
        QV_CPS->SetParticle(id, 0, 5, 0, false, image);
        QV_CPS->SetParticle(id, 0, 6, z, false, "");
    }
    // The part of a queued item the tests compare. The palette is reduced to whether there is one,
    // and the defaulted comparison lets a whole frame be checked against a list.
    struct TQueued {
        TBackPaintMode mode;
        int32_t x, y, z;
        bool paletted;
        bool operator==(const TQueued&) const = default;
    };
    // Emptying the list first makes each call show one frame only, so a test can change the fog or
    // the side and call it again with the same clouds.
    std::vector<TQueued> Frame() {
        U_anim::RegBackup->Clear();
        QV_CPS->Draw();
        std::vector<TQueued> out;
        for (const auto& i : U_anim::RegBackup->Fitem_list)
            out.push_back({i->Paint_type, i->x, i->y, i->z, i->pal != nullptr});
        return out;
    }
    std::unique_ptr<test::TSimWorld> world_;
    PLayer layer_;
};

TEST_F(ParticleDrawing, DepthAndKindChooseHowAParticleIsQueued) {
    int32_t x = 0, y = 0;
    hex_coordinates(10, 10, x, y);
    Particle(10, 10, "flat", 5);  // above depth 0: depth-tested at its depth
    Particle(10, 10, "deep", 0);  // per-pixel depth: at -200
    Particle(10, 10, "flat", -3); // otherwise flat
    // The items come in the order the clouds were added. The cloud and its particle both sit at x,
    // yet x - 20 is expected, so the particle's position is absolute and not added to the cloud's.
    // The depth of -3 is not passed on: a flat item is queued with 0.
    const std::vector<TQueued> want = {{TBackPaintMode::m_picz, x - 20, y - 10, 5, false},
                                       {TBackPaintMode::m_picz, x - 20, y - 10, -200, true},
                                       {TBackPaintMode::m_pic, x - 20, y - 10, 0, false}};
    EXPECT_EQ(Frame(), want);
}

// The first check shows that this particle is drawn when nothing prevents it. Without it, the
// empty frames further down could pass for an unrelated reason.
TEST_F(ParticleDrawing, HiddenFoggedAndImagelessParticlesAreLeftOut) {
    Particle(10, 10, "flat", 0);
    ASSERT_EQ(Frame().size(), 1u);
    // Under the local side's fog: left out, unless the fog is off or the side only watches.
    hexes[10][10].draw_fog = 2;
    EXPECT_TRUE(Frame().empty());
    druh_fogu = 2;
    EXPECT_EQ(Frame().size(), 1u);
    druh_fogu = 0;
    ktery_hrac = 9;
    EXPECT_EQ(Frame().size(), 1u);
    // Side and fog go back to their starting values, so the empty frame at the end can only be due
    // to the particles themselves.
    ktery_hrac = 1;
    hexes[10][10].draw_fog = 1;
    QV_CPS->Clear();
    // Hidden, off the map, without a loaded image, and a palette set without its palette.
    Particle(10, 10, "flat", 0);
    QV_CPS->SetParticle(QV_CPS->Clouds().back()->UniqueID, 0, 3, 0, false, "");
    // Only X is set outside the map; Y keeps its starting value of 0. The particle is visible and
    // has a loaded image, so its position is the one reason to leave it out.
    const int32_t off = QV_CPS->Add("test", 1, -500, -500, 0);
    QV_CPS->SetParticle(off, 0, 0, -500, false, "");
    QV_CPS->SetParticle(off, 0, 3, 0, true, "");
    QV_CPS->SetParticle(off, 0, 5, 0, false, "flat");
    Particle(10, 10, "nothing", 0);
    Particle(10, 10, "dark", 0);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(ParticleDrawing, SetsOfAKindNeitherBlitterDrawsAreLeftOut) {
    // The names end in .gma and .gmz as usual, but the sets behind them hold other kinds. Loading
    // succeeds, so the drawing pass has to look at the kind of the set.
    sets["efects\\back.gma"] = 'T';
    sets["efects\\odd.gma"] = 'Q';
    sets["efects\\glow.gmz"] = 'E';
    palettes.insert("efects\\glow.p16");
    for (const char* name : {"back", "odd", "glow"})
        QV_CPS->AddImage(name);
    // Depths 5 and 0 are both tried because a depth above 0 selects the depth-tested way and 0 the
    // flat one. Neither may accept these kinds.
    for (const char* name : {"back", "odd"}) {
        Particle(10, 10, name, 5);
        Particle(10, 10, name, 0);
    }
    // The flat palette pictures stay flat at any depth.
    Particle(10, 10, "glow", 5);
    const std::vector<TQueued> queued = Frame();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].mode, TBackPaintMode::m_pic);
    // What is queued draws.
    U_anim::RegBackup->Backup();
    EXPECT_NO_THROW(U_anim::RegBackup->Paint());
}

TEST_F(ParticleDrawing, ACloudOfAUnitTakesItsDrawingPositionUntilTheUnitIsGone) {
    TQVUnit* unit = world_->AddHuman(10, 10);
    // The world hands back a pointer, but a cloud is tied to a unit by its number in the table, so
    // the number is searched for. The loop ends at the first match.
    int32_t number = 0;
    for (int32_t n = 1; n <= maxjednotky && !number; ++n)
        if (unit_by_number(n) == unit) number = n;
    ASSERT_GT(number, 0);
    std::vector<std::string> texts;
    ParticleRunLua = [&](const std::string& text) { texts.push_back(text); };
    unit->draw_x = 300;
    unit->draw_y = 200;
    const int32_t id = QV_CPS->Add("smoke", 0, 5, 6, number);
    // The cloud was added at 5,6, but the text carries 300,200: the drawing position of the unit
    // replaces the given one from the start.
    EXPECT_EQ(texts.back(), "smoke.add(" + std::to_string(id) + ",300,200,0);");
    unit->draw_x = 310;
    QV_CPS->Tick();
    EXPECT_EQ(texts.back(), "smoke.tick(" + std::to_string(id) + ",310,200,{});");
    // Gone from the table: the cloud stays where its unit was last drawn.
    jednotky[number] = nullptr;
    // Moving the unit after its table entry is emptied shows that the cloud no longer follows it.
    // If it still read the unit, the text would say 999 instead of the remembered 310.
    unit->draw_x = 999;
    QV_CPS->Tick();
    // The entry is restored before the check, so the unit is back in the table when the world is
    // taken down.
    jednotky[number] = unit;
    EXPECT_EQ(texts.back(), "smoke.tick(" + std::to_string(id) + ",310,200,{});");
    // The recording hook holds a reference to the local texts, so it is replaced before that
    // vector goes out of scope.
    ParticleRunLua = [](const std::string&) {};
}

TEST_F(ParticleDrawing, AFrameIsAPictureNumberOfTheSet) {
    // The set holds pictures 1 to 4: frame 4 is its last picture, and a frame past it gives the
    // last one as well, as every drawing from a set does.
    Particle(10, 10, "flat", 0, 4);
    Particle(10, 10, "flat", 0, 4000);
    ASSERT_EQ(Frame().size(), 2u);
    const TPicSet* set = QV_CPS->Images()[size_t(QV_CPS->GetImage("flat"))].Image.get();
    // The number in the item is not compared directly, since 4000 may be queued as it is. What
    // matters is the picture it resolves to: the fourth, and not the same as the third.
    for (const auto& item : U_anim::RegBackup->Fitem_list) {
        EXPECT_EQ(item->pic, set);
        EXPECT_EQ(set->GetPic(item->pid), set->GetPic(4));
        EXPECT_NE(set->GetPic(item->pid), set->GetPic(3));
    }
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// Checks clouds without a map or a layer: whatever text would go to the scripts is recorded in
// ran, in order.
class ParticleClouds : public ::testing::Test {
protected:
    void SetUp() override {
        QV_CPS->Clear();
        ParticleRunLua = [this](const std::string& text) { ran.push_back(text); };
    }
    void TearDown() override {
        QV_CPS->Clear();
        ParticleRunLua = [](const std::string& text) {
            if (QV_CPSLUA) QV_CPSLUA->ToLua(text);
        };
    }
    std::vector<std::string> ran;
};

TEST_F(ParticleClouds, HandlersReceiveTheTextsAsWritten) {
    // These three take the ids 0, 1 and 2, so that the next cloud gets 3 and the id in the text
    // cannot be mistaken for a default 0.
    QV_CPS->Add("fire", 0, 5, 6, -1);
    QV_CPS->Add("fire", 0, 5, 6, -1);
    QV_CPS->Add("fire", 0, 5, 6, -1);
    EXPECT_EQ(QV_CPS->Add("smoke", 1, 100, 200, -1), 3);
    EXPECT_EQ(ran.back(), "smoke.add(3,100,200,1);");
    ran.clear();
    QV_CPS->Delete(0);
    QV_CPS->Delete(1);
    QV_CPS->Delete(2);
    QV_CPS->Tick();
    // Comparing the whole list also proves that the deleted clouds sent nothing. Particles are
    // numbered from 1 in the text, as Lua tables are, and a new one is hidden with all values 0.
    EXPECT_EQ(ran, (std::vector<std::string>{
                       "smoke.tick(3,100,200,{[1]={VIS=false,X=0,Y=0,Z=0,FRAME=0,},});"}));
    QV_CPS->FadeAway(3);
    EXPECT_EQ(ran.back(), "smoke.fade(3);");
    // The fade keeps the cloud; negative numbers keep their sign.
    ASSERT_NE(QV_CPS->GetCloud(3), nullptr);
    ran.clear();
    QV_CPS->Add(std::string(60, 'h'), 0, -7, -8, 0);
    EXPECT_EQ(ran.back(), std::string(50, 'h') + ".add(4,-7,-8,0);");
    ran.clear();
    QV_CPS->Tick();
    EXPECT_EQ(ran.back(), std::string(50, 'h') + ".tick(4,-7,-8,{});");
}

// A freed id is not reused while another cloud lives: with 0 deleted and 1 alive, the next is 2.
// Once the last cloud is gone, by Delete or by Clear, counting starts at 0 again.
TEST_F(ParticleClouds, IdsCountUpWhileACloudLivesAndRestartWhenNone) {
    EXPECT_EQ(QV_CPS->Add("a", 1, 0, 0, 0), 0);
    EXPECT_EQ(QV_CPS->Add("a", 1, 0, 0, 0), 1);
    QV_CPS->Delete(0);
    EXPECT_EQ(QV_CPS->Add("a", 1, 0, 0, 0), 2);
    QV_CPS->Delete(1);
    QV_CPS->Delete(2);
    EXPECT_EQ(QV_CPS->Add("a", 1, 0, 0, 0), 0);
    QV_CPS->Clear();
    EXPECT_EQ(QV_CPS->Add("a", 1, 0, 0, 0), 0);
    // Unknown ids do nothing.
    QV_CPS->Delete(9);
    ran.clear();
    QV_CPS->FadeAway(9);
    EXPECT_TRUE(ran.empty());
}

TEST_F(ParticleClouds, AHandlerThatKillsCloudsDuringTheTickPassSendsNoTextForThem) {
    for (const char* name : {"a", "b", "c"})
        QV_CPS->Add(name, 0, 0, 0, 0);
    // a's handler kills b (not yet ticked) and itself.
    ParticleRunLua = [this](const std::string& text) {
        ran.push_back(text);
        if (text.rfind("a.tick(", 0) == 0) {
            // Both deletions happen inside the running pass: one removes a cloud still waiting for
            // its turn, the other the cloud whose text is being run. The pass must survive both
            // and still reach c.
            QV_CPS->Delete(1);
            QV_CPS->Delete(0);
        }
    };
    ran.clear();
    QV_CPS->Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"a.tick(0,0,0,{});", "c.tick(2,0,0,{});"}));
    ASSERT_EQ(QV_CPS->Clouds().size(), 1u);
    EXPECT_EQ(QV_CPS->Clouds()[0]->UniqueID, 2);
}

TEST_F(ParticleClouds, ParticleSetChangesOnlyTheFieldsTheNumbersName) {
    const int32_t id = QV_CPS->Add("a", 2, 0, 0, 0);
    struct Case {
        int32_t index, field, number;
        bool changed;
    };
    // The cloud has two particles, so indexes 2 and -1 are out of range, and 2 and 7 are not
    // settable fields. The refused rows all use 99, a value that must not turn up in the text
    // below.
    const Case cases[] = {{0, 0, 11, true},    {0, 1, 12, true},  {0, 6, 5, true},
                          {1, 4, 70000, true}, {0, 2, 99, false}, {0, 7, 99, false},
                          {2, 0, 99, false},   {-1, 0, 99, false}};
    for (const Case& c : cases)
        EXPECT_EQ(QV_CPS->SetParticle(id, c.index, c.field, c.number, false, ""), c.changed)
            << c.index << "/" << c.field;
    EXPECT_FALSE(QV_CPS->SetParticle(id + 1, 0, 0, 1, false, ""));
    QV_CPS->SetParticle(id, 1, 3, 0, true, "");
    ran.clear();
    QV_CPS->Tick();
    // The frame of 70000 is held at the limit 65535; wrapping round at 16 bits would have given
    // 4464.
    EXPECT_EQ(ran.back(), "a.tick(0,0,0,{[1]={VIS=false,X=11,Y=12,Z=5,FRAME=0,},"
                          "[2]={VIS=true,X=0,Y=0,Z=0,FRAME=65535,},});");
}

TEST_F(ParticleClouds, TheParticleInstanceRunsHandlersThatSetAndKill) {
    // This fixture does not save the picture loader, so the test keeps it in a local and puts it
    // back at the end.
    const auto loader = ParticlePicSetLoader;
    ParticlePicSetLoader = [](const std::string& file) -> std::unique_ptr<TPicSet> {
        return file == "efects\\fire\\spark.gma" ? SetOf('A') : nullptr;
    };
    QV_CPS->ClearImages();
    QV_CPS->AddImage("fire\\spark");
    // Called by hand to swap the recording hook for the one that forwards to QV_CPSLUA; otherwise
    // the handlers below would never run. It also clears the clouds, and the framework calls it
    // once more after the test.
    TearDown();
    CreateCustomParticleLUA();
    ASSERT_TRUE(QV_CPSLUA && QV_CPSLUA->IsOpen());
    // Each tick adds 3.9 to X and the fraction is cut: 0 becomes 3, then 6.9 becomes 6. The kill
    // test reads the table passed in, so the third tick, which receives 6, is the first to kill
    // the cloud.
    QV_CPSLUA->ToLua(
        "assert(PARTICLE_SET_X == 0 and PARTICLE_SET_Y == 1 and PARTICLE_SET_VIS == 3 and "
        "PARTICLE_SET_FRAME == 4 and PARTICLE_SET_TEX == 5 and PARTICLE_SET_Z == 6) "
        "seen = '' "
        "smoke = {add = function(id, x, y, count) seen = seen .. 'add' .. count end, "
        "tick = function(id, x, y, p) "
        "  PARTICLE_SET(id, 0, PARTICLE_SET_X, p[1].X + 3.9) "
        "  PARTICLE_SET(id, 0, PARTICLE_SET_VIS, 1) "
        "  PARTICLE_SET(id, 0, PARTICLE_SET_TEX, 'Fire/Spark') "
        "  if p[1].X > 5 then CLOUD_KILL(id) end end, "
        "fade = function(id) seen = seen .. 'fade' end}");
    const int32_t id = QV_CPS->Add("smoke", 1, 0, 0, 0);
    QV_CPS->Tick();
    // The reference points into the cloud, so it may only be used before the ticks below, which
    // end with the cloud being killed.
    const TQV_CustomParticle& p = QV_CPS->GetCloud(id)->Particles[0];
    EXPECT_EQ(p.X, 3);
    EXPECT_TRUE(p.Visible);
    // The script wrote 'Fire/Spark' and the image was added as fire\spark, so the lookup ignores
    // case and takes either slash.
    EXPECT_EQ(p.Image, QV_CPS->GetImage("fire\\spark"));
    EXPECT_GE(p.Image, 0);
    // Fading only runs the script's handler. The cloud lives on, and the two ticks after it are
    // needed to bring X above 5.
    QV_CPS->FadeAway(id);
    QV_CPS->Tick();
    QV_CPS->Tick();
    EXPECT_EQ(QV_CPS->GetCloud(id), nullptr);
    FreeCustomParticleLUA();
    QV_CPS->ClearImages();
    ParticlePicSetLoader = loader;
}

} // namespace
} // namespace kelm

// The particle image list: names lower-cased and cut, the .gma set first, the .gmz set with its
// palette second, nothing added when neither loads.
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "front/custom_particles.h"
#include "front/particle_lua.h"

#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

TEST(CustomParticles, ImagesComeFromTheirPictureSets) {
    static std::set<std::string> files = {"efects\\spark.gma", "efects\\smoke.gmz",
                                          "efects\\smoke.p16", "efects\\nopal.gmz"};
    GameFileHooks.Exists = [](const std::string& name) { return files.count(name) > 0; };
    ASSERT_TRUE(QV_CPS) << "exists from program start";
    QV_CPS->ClearImages();
    const std::string longName = "Spark" + std::string(60, 'X');
    files.insert("efects\\" + longName + ".gma");
    QV_CPS->AddImage("spark");
    QV_CPS->AddImage("smoke");
    QV_CPS->AddImage("nopal");
    QV_CPS->AddImage("missing");
    QV_CPS->AddImage(longName);
    const auto& images = QV_CPS->Images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].PicSetFile, "efects\\spark.gma");
    EXPECT_EQ(images[0].PaletteFile, "");
    EXPECT_EQ(images[1].PicSetFile, "efects\\smoke.gmz");
    EXPECT_EQ(images[1].PaletteFile, "efects\\smoke.p16");
    EXPECT_EQ(images[2].Name, AsciiLower(longName).substr(0, 50));
    QV_CPS->ClearImages();
    EXPECT_TRUE(QV_CPS->Images().empty());
    ResetGameFileHooks();
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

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

TEST_F(ParticleClouds, ParticleSetChangesOnlyTheFieldsTheNumbersName) {
    const int32_t id = QV_CPS->Add("a", 2, 0, 0, 0);
    struct Case {
        int32_t index, field, number;
        bool changed;
    };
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
    EXPECT_EQ(ran.back(), "a.tick(0,0,0,{[1]={VIS=false,X=11,Y=12,Z=5,FRAME=0,},"
                          "[2]={VIS=true,X=0,Y=0,Z=0,FRAME=65535,},});");
}

TEST_F(ParticleClouds, TheParticleInstanceRunsHandlersThatSetAndKill) {
    static std::set<std::string> files = {"efects\\fire\\spark.gma"};
    GameFileHooks.Exists = [](const std::string& name) { return files.count(name) > 0; };
    QV_CPS->ClearImages();
    QV_CPS->AddImage("fire\\spark");
    TearDown();
    CreateCustomParticleLUA();
    ASSERT_TRUE(QV_CPSLUA && QV_CPSLUA->IsOpen());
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
    const TQV_CustomParticle& p = QV_CPS->GetCloud(id)->Particles[0];
    EXPECT_EQ(p.X, 3);
    EXPECT_TRUE(p.Visible);
    EXPECT_EQ(p.Image, QV_CPS->GetImage("fire\\spark"));
    EXPECT_GE(p.Image, 0);
    QV_CPS->FadeAway(id);
    QV_CPS->Tick();
    QV_CPS->Tick();
    EXPECT_EQ(QV_CPS->GetCloud(id), nullptr);
    FreeCustomParticleLUA();
    QV_CPS->ClearImages();
    ResetGameFileHooks();
}

} // namespace
} // namespace kelm

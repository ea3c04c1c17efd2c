// The scripted blasts and contamination go into the fight's attack queue with the rules' values.
#include "map/hex_map.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/unit_services.h"
#include "sail/world/tests/world_fixture.h"
#include "session/game_clock.h"
#include "units/attacks.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

using test::Log;

class AttackBuiltinsTest : public test::WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        ResetAttacks();
    }
    void TearDown() override {
        ResetAttacks();
        WorldScriptTest::TearDown();
    }
    std::string at(int32_t dx) const {
        return std::to_string(world->cx() + dx) + ", " + std::to_string(world->cy());
    }
};

TEST_F(AttackBuiltinsTest, AKelmiteBlastAndAnArtefactsContaminationAreQueuedAtTheHex) {
    const Log out =
        Eval({"SendKelmiteRocket(" + at(0) + ")", "ArtContamination(" + at(2) + ", 50)"});
    EXPECT_EQ(out, (Log{"1", "1"}));
    ASSERT_EQ(utoky.size(), 2u);
    const tutok& contamination = utoky.front();
    EXPECT_EQ(contamination.typ, typutoku_KelmiteExplosion_Contamination);
    EXPECT_EQ(contamination.cas, KelmiteExplosion_Contamination_Duration / 2);
    EXPECT_EQ(contamination.sila, KelmiteExplosion_Contamination_Damage);
    EXPECT_EQ(contamination.xh, world->cx() + 2);
    const tutok& blast = utoky.back();
    EXPECT_EQ(blast.typ, typutoku_KelmiteExplosion);
    EXPECT_EQ(blast.cas, KelmiteExplosion_Duration);
    EXPECT_EQ(blast.sila, KelmiteExplosion_Damage);
    EXPECT_EQ(blast.odkoho, nullptr);
}

TEST_F(AttackBuiltinsTest, AMineExplosionWoundsOnlyWhenAsked) {
    const Log out = Eval({"MineExplosion(" + at(0) + ", 0)", "MineExplosion(" + at(1) + ", 1)"});
    EXPECT_EQ(out, (Log{"1", "1"}));
    ASSERT_EQ(utoky.size(), 1u);
    EXPECT_EQ(utoky.front().typ, typutoku_mina);
    EXPECT_EQ(utoky.front().cas, tick + 1);
    EXPECT_EQ(utoky.front().xh, world->cx() + 1);
    EXPECT_EQ(utoky.front().sila, Mine_Damage);
}

TEST_F(AttackBuiltinsTest, ADepositIsContaminatedOnceWithTheSidesUpgrade) {
    nspecs = 1;
    specs[1] = tspec{world->cx(), world->cy(), 2, {}, 0};
    hexes[world->cy()][world->cx()].spec = 1;
    const Log out = Eval({"Contaminate(3, " + at(0) + ")", "Contaminate(1, " + at(0) + ")"});
    EXPECT_EQ(out, (Log{"1", "0"}));
    ASSERT_EQ(utoky.size(), 1u);
    const tutok& r = utoky.front();
    EXPECT_EQ(r.typ, typutoku_Contamination);
    EXPECT_EQ(r.cas, Contamination_Duration);
    const int32_t u = get_upgrade_value(25, 3);
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(r.sila[i], Contamination_Damage[i] * u / 100) << i;
    // An oil deposit is not contaminated.
    specs[1].typ = 1;
    ResetAttacks();
    EXPECT_EQ(Eval({"Contaminate(3, " + at(0) + ")"}), (Log{"0"}));
    EXPECT_TRUE(utoky.empty());
    hexes[world->cy()][world->cx()].spec = 0;
    nspecs = 0;
}

} // namespace
} // namespace kelm

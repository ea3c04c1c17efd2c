// The attack queue's resolutions by type: the hexes a shell covers and their counts, the rings of
// a kamikaze, the oil barrel's neighbours, the contamination of a deposit and of a kelmite blast by
// exact distance, the deposit's end, the kelmite blast's course and the time slow-down.
#include "map/power.h"
#include "map/terrain_costs.h"
#include "map/unit_creators.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/unit_create.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/field_effects.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_calls.h"
#include "units/unit_sim_hooks.h"
#include "units/wounds.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::THookCall;
using test::TSimWorld;

// The rules values the worked cases use, whatever the demo rules say, restored afterwards.
class TAttacks : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {Kamikaze_Range,
                  Contamination_Range,
                  Contamination_Period,
                  KelmiteExplosion_Duration,
                  KelmiteRocket_Range,
                  KelmiteExplosion_Contamination_Duration,
                  KelmiteExplosion_Contamination_Range,
                  KelmiteExplosion_Contamination_Period,
                  TimeShifting_Range,
                  TimeShifting_Duration};
        saved_tick_ = tick;
        Kamikaze_Range = 4;
        Contamination_Range = 10;
        Contamination_Period = 10;
        KelmiteExplosion_Duration = 125;
        KelmiteRocket_Range = 25;
        KelmiteExplosion_Contamination_Duration = 6000;
        KelmiteExplosion_Contamination_Range = 20;
        KelmiteExplosion_Contamination_Period = 10;
        TimeShifting_Range = 5;
        TimeShifting_Duration = 200;
        ResetAttacks();
        CombatHooks = {};
    }
    void TearDown() override {
        Kamikaze_Range = saved_[0];
        Contamination_Range = saved_[1];
        Contamination_Period = saved_[2];
        KelmiteExplosion_Duration = saved_[3];
        KelmiteRocket_Range = saved_[4];
        KelmiteExplosion_Contamination_Duration = saved_[5];
        KelmiteExplosion_Contamination_Range = saved_[6];
        KelmiteExplosion_Contamination_Period = saved_[7];
        TimeShifting_Range = saved_[8];
        TimeShifting_Duration = saved_[9];
        tick = saved_tick_;
        ResetAttacks();
        CombatHooks = {};
        UnitSimHooks.get_upgrade_value = unit_sim_default::get_upgrade_value;
    }
    TQVHuman* human(int32_t x, int32_t y, int32_t side = 1) {
        TQVHuman* h = w.AddHuman(x, y, side, 1, 1);
        EXPECT_NE(h, nullptr);
        h->health = 1000;
        h->obrana = 1;
        return h;
    }
    TQVVehicle* vehicle(int32_t x, int32_t y, int32_t side = 1) {
        tvehiclecreate r;
        r.unitcr.x = x;
        r.unitcr.y = y;
        r.unitcr.nplaced = true;
        r.unitcr.side = side;
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.chas = 1;
        r.eng = r.con = r.weap = 1;
        r.nfuel = 10000;
        TQVVehicle* v = create_vehicle(r);
        EXPECT_NE(v, nullptr);
        if (v) {
            v->health = 1000;
            v->obrana = 1;
            v->controler = 3; // no driver to hurt
        }
        return v;
    }
    // One walk of the queue on the next tick.
    static void walk() {
        ++tick;
        zpracuj_utoky();
    }
    int32_t events(int32_t number) const {
        int32_t n = 0;
        for (const THookCall& c : w.calls)
            n += c.hook == "sail_event" && c.a == number;
        return n;
    }
    TSimWorld w;

private:
    std::array<int32_t, 10> saved_{};
    int32_t saved_tick_ = 0;
};

TEST_F(TAttacks, ACannonShellOnTheCentreNodeHitsItsHexTwice) {
    const int32_t x = w.cx(), y = w.cy();
    // Node 6: H, H again and H's neighbour in direction 5; a vehicle counts twice, a human once.
    TQVVehicle* on_h = vehicle(x, y);
    TQVHuman* dir5 = human(x + dxh[5], y + dyh[5]);
    TQVHuman* dir0 = human(x + dxh[0], y + dyh[0]);
    ASSERT_TRUE(on_h && dir5 && dir0);
    registruj_utok(1, typutoku_delo, nullptr, tdamage{0, 30, 30, 30}, x, y, 6);
    walk();
    EXPECT_EQ(1000 - on_h->health, 200); // 300 x 2/3
    EXPECT_EQ(1000 - dir5->health, 100); // 300 x 1/3
    EXPECT_EQ(dir0->health, 1000);
    // Node 1: H, its neighbours in directions 1 and 0.
    TQVHuman* h = human(x + 6, y);
    TQVHuman* n1 = human(x + 6 + dxh[1], y + dyh[1]);
    TQVHuman* n0 = human(x + 6 + dxh[0], y + dyh[0]);
    TQVHuman* n2 = human(x + 6 + dxh[2], y + dyh[2]);
    registruj_utok(1, typutoku_delo, nullptr, tdamage{0, 30, 30, 30}, x + 6, y, 1);
    walk();
    for (const auto& [u, loss] :
         {std::pair{h, 100}, std::pair{n1, 100}, std::pair{n0, 100}, std::pair{n2, 0}})
        EXPECT_EQ(1000 - u->health, loss) << u->xs << "," << u->ys;
}

TEST_F(TAttacks, AKamikazeVehicleSparesItsNeighboursAHumanDoesNot) {
    struct TCase {
        const char* what;
        bool vehicle;
        std::array<int32_t, 6> loss; // by distance 0..5 from the kamikaze
    };
    // Raw 40 is 400 points; Kamikaze_Range 4 weighs the rings 100, 75, 50 and 25 per cent from
    // ring 1 for a human and from ring 2 for a vehicle.
    for (const TCase& c : {TCase{"human", false, {0, 400, 300, 200, 100, 0}},
                           TCase{"vehicle", true, {0, 0, 400, 300, 200, 100}}}) {
        w.calls.clear();
        const int32_t x = w.cx() - 6, y = c.vehicle ? w.cy() - 6 : w.cy() + 6;
        TQVUnit* kamikaze = c.vehicle ? static_cast<TQVUnit*>(vehicle(x, y, 2))
                                      : static_cast<TQVUnit*>(human(x, y, 2));
        ASSERT_NE(kamikaze, nullptr);
        const int32_t number = kamikaze->cislo;
        std::vector<TQVHuman*> victims;
        for (int32_t d = 1; d <= 5; ++d)
            victims.push_back(human(x + d, y));
        registruj_utok(1, typutoku_Kamikaze, kamikaze, tdamage{0, 40, 40, 40}, x, y, 6);
        walk();
        for (int32_t d = 1; d <= 5; ++d)
            EXPECT_EQ(1000 - victims[d - 1]->health, c.loss[d]) << c.what << " " << d;
        EXPECT_EQ(jednotky[number], nullptr) << c.what; // the kamikaze is gone
        EXPECT_EQ(events(SE_UnitKamikazed), 1) << c.what;
        for (TQVHuman* v : victims)
            sim::destroy(*v);
    }
}

TEST_F(TAttacks, AQueuedOilBarrelHitsOnlyTheNeighboursOfItsHex) {
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* centre = human(x, y);
    TQVHuman* beside = human(x + dxh[3], y + dyh[3]);
    TQVHuman* farther = human(x + 2, y);
    registruj_utok(1, typutoku_OilBarrel, nullptr, tdamage{0, 50, 0, 0}, x, y, 0);
    walk();
    EXPECT_EQ(centre->health, 1000);
    EXPECT_EQ(beside->health, 500);
    EXPECT_EQ(farther->health, 1000);
}

TEST_F(TAttacks, ContaminationWeighsLivingUnitsByTheirExactDistance) {
    struct TCase {
        const char* what;
        uint8_t type;
        int32_t distance;
        int32_t loss;
    };
    // A deposit's contamination (range 10) counts its own hex as distance 1: raw 11 x 10 x 10/11
    // = 100 at distances 0 and 1, 90 at 2. A kelmite blast's (range 20), on the first tick of its
    // countdown (the square root of 1): raw 21 x 10 x 21/21 = 210 on its hex, 200 at 1, 190 at 2.
    for (const TCase& c :
         {TCase{"deposit, on the hex", typutoku_Contamination, 0, 100},
          TCase{"deposit, next to it", typutoku_Contamination, 1, 100},
          TCase{"deposit, two away", typutoku_Contamination, 2, 90},
          TCase{"blast, on the hex", typutoku_KelmiteExplosion_Contamination, 0, 210},
          TCase{"blast, next to it", typutoku_KelmiteExplosion_Contamination, 1, 200},
          TCase{"blast, two away", typutoku_KelmiteExplosion_Contamination, 2, 190}}) {
        ResetAttacks();
        const int32_t x = w.cx(), y = w.cy();
        TQVHuman* h = human(x + c.distance, y);
        ASSERT_NE(h, nullptr);
        // The unit's turn in the period comes on the walk's tick.
        tick = 1000 - h->cislo % 10 - 1;
        const bool deposit = c.type == typutoku_Contamination;
        const tdamage damage = deposit ? tdamage{0, 11, 0, 0} : tdamage{0, 21, 0, 0};
        Register_SpecAttack(deposit ? 50 : KelmiteExplosion_Contamination_Duration + 1, c.type,
                            nullptr, damage, x, y, 0);
        walk();
        EXPECT_EQ(1000 - h->health, c.loss) << c.what;
        sim::destroy(*h);
    }
}

TEST_F(TAttacks, AContaminatedDepositExplodesAtTheEndUnlessItIsGoneFirst) {
    const int32_t x = w.cx(), y = w.cy();
    nspecs = 0;
    // Without a kelmite marker the record ends at its first tick, and nothing explodes.
    Register_SpecAttack(3, typutoku_Contamination, nullptr, tdamage{}, x, y, 0);
    walk();
    EXPECT_TRUE(utoky.empty());
    EXPECT_EQ(events(SE_KelmiteDepositDestroyed), 0);
    // On a deposit it counts down and then destroys it: the marker goes and a unit on it dies.
    ASSERT_TRUE(Create_spec(x, y, 2, 1));
    ASSERT_EQ(Get_spec_at_pos(x, y, -1), 2);
    TQVHuman* on_it = human(x, y);
    on_it->health = 30000;
    Register_SpecAttack(3, typutoku_Contamination, nullptr, tdamage{}, x, y, 0);
    walk();
    walk();
    EXPECT_EQ(utoky.size(), 1u);
    EXPECT_EQ(events(SE_KelmiteDepositDestroyed), 0);
    walk();
    EXPECT_TRUE(utoky.empty());
    EXPECT_EQ(events(SE_KelmiteDepositDestroyed), 1);
    EXPECT_EQ(Get_spec_at_pos(x, y, -1), -1);
    EXPECT_EQ(on_it->health, 0);
    nspecs = 0;
}

TEST_F(TAttacks, AKelmiteBlastRunsItsCourse) {
    std::vector<int32_t> phases;
    CombatHooks.KelmiteRocketEffect = [&](tutok&, int32_t phase) { phases.push_back(phase); };
    Register_SpecAttack(KelmiteExplosion_Duration, typutoku_KelmiteExplosion, nullptr,
                        KelmiteExplosion_Damage, w.cx(), w.cy(), 0);
    int32_t ticks = 0, contamination_at = -1;
    while (kelmite_explosion_in_flight() && ticks < 1000) {
        walk();
        ++ticks;
        for (const tutok& r : utoky)
            if (r.typ == typutoku_KelmiteExplosion_Contamination && contamination_at < 0)
                for (const tutok& b : utoky)
                    if (b.typ == typutoku_KelmiteExplosion) contamination_at = b.cas;
    }
    EXPECT_EQ(ticks, 125);
    // Registered on the tick its countdown read 62; that tick's walk then took it to 61.
    EXPECT_EQ(contamination_at, 61);
    std::vector<int32_t> every_phase;
    for (int32_t p = 0; p <= 24; ++p)
        every_phase.push_back(p);
    EXPECT_EQ(phases, every_phase);
}

TEST_F(TAttacks, ATimeShiftingShellSlowsAnAreaByItsSidesUpgrade) {
    UnitSimHooks.get_upgrade_value = [](int32_t, int32_t n) { return n == 37 ? 60 : 100; };
    std::vector<int32_t> registered, unregistered;
    CombatHooks.Register_TimeShifting = [&](int32_t, int32_t, int32_t radius, int32_t) {
        registered.push_back(radius);
    };
    CombatHooks.Unregister_TimeShifting = [&](int32_t, int32_t, int32_t radius) {
        unregistered.push_back(radius);
    };
    TQVHuman* shooter = human(w.cx() - 5, w.cy(), 2);
    registruj_utok(1, typutoku_TimeShifting, shooter, tdamage{}, w.cx(), w.cy(), 0);
    walk();
    // 60 per cent of radius 5 and of 200 ticks.
    EXPECT_EQ(registered, std::vector<int32_t>{3});
    int32_t ticks = 0;
    while (!utoky.empty() && ticks < 1000) {
        walk();
        ++ticks;
    }
    EXPECT_EQ(ticks, 120);
    EXPECT_EQ(unregistered, std::vector<int32_t>{3});
}

TEST_F(TAttacks, RecordsAimedOffTheMapHurtNobodyAndEnd) {
    // The field effects the game wires in.
    CombatHooks.ExplosionEffect_on_hexes = ExplosionEffect_on_hexes;
    CombatHooks.space_shifting = DoSpaceShifting;
    CombatHooks.Register_TimeShifting = [](int32_t x, int32_t y, int32_t r, int32_t) {
        Register_TimeShifting(x, y, r);
    };
    CombatHooks.Unregister_TimeShifting = Unregister_TimeShifting;
    CombatHooks.KelmiteRocketEffect = KelmiteRocketEffect;
    CombatHooks.DoOilBarrelAttack = DoOilBarrelAttack;
    CombatHooks.CanBeBurned = CanBeBurned;
    CombatHooks.BurnEnvironment2 = BurnEnvironment2;
    CombatHooks.BurnEnvironment = BurnEnvironment;
    CombatHooks.spocti_narocnosti_v_kruhu = spocti_narocnosti_v_kruhu;
    CombatHooks.rebuild_maps = rebuild_maps;
    TQVHuman* h = human(w.cx(), w.cy());
    ASSERT_NE(h, nullptr);
    // Just off the edge a blast still reaches the map; far off (as far as a saved record may
    // aim) nothing of the map is hit.
    struct TCase {
        int32_t x, y;
        bool far;
    };
    for (const TCase& c : {TCase{-5, -5, false}, TCase{-1, w.cy(), false}, TCase{5000, 3, true},
                           TCase{-1000000, 1000000, true}, TCase{1000000, -1000000, true}}) {
        ResetAttacks();
        h->health = 1000;
        for (uint8_t type = 0; type <= 29; ++type)
            AddAttack(is_special_attack(type) ? 125 : tick + 1, type, nullptr,
                      tdamage{0, 50, 50, 50}, c.x, c.y, type % 8, -1, -1);
        AddAttack(tick + 1, typutoku_delo, nullptr, tdamage{0, 50, 50, 50}, c.x, c.y, 255, -1, -1);
        for (int32_t t = 0; t < 200 && !utoky.empty(); ++t)
            walk();
        if (c.far) {
            EXPECT_EQ(h->health, 1000) << c.x << "," << c.y;
        }
    }
    ResetAttacks();
}

} // namespace
} // namespace kelm

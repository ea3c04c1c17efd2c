// The unit tick's own rules: the credit, the rotating start, activity codes out of range,
// deferred destruction, contamination, the idle report, and materialisation; and the hooks
// answering with the unit model's own procedures when no stand-in replaces them.
#include "core/diag/exception.h"
#include "core/text/lang_texts.h"
#include "map/face_portrait.h"
#include "map/hex_map.h"
#include "map/power.h"
#include "map/unit_creators.h"
#include "map/unit_pictures.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/state_digest.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"
#include "units/unit_tick.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

namespace kelm {
namespace {

using test::TSimWorld;

TEST(UnitTick, TheCreditIsCappedThenRaised) {
    TSimWorld w;
    // The numbers follow from a cap of 20000 and then a raise of 20000: 25000 becomes 20000 and
    // then 40000, 3000 becomes 23000. A debt is carried over, so -500 ends at 19500.
    for (const auto& [before, after] : {std::pair{25000, 40000}, {3000, 23000}, {-500, 19500}}) {
        kreditu_k_dispozici = before;
        zpracuj_cinnosti();
        EXPECT_EQ(kreditu_k_dispozici, after) << before;
    }
}

// With no units nobody can be refused a search, so nothing moves the start in three passes.
TEST(UnitTick, AnEmptyTableLeavesTheStartWhereItWas) {
    TSimWorld w;
    first_unit = 1;
    w.Run(3);
    EXPECT_EQ(first_unit, 1);
}

TEST(UnitTick, AUnitRefusedASearchStartsTheNextPass) {
    TSimWorld w;
    std::vector<TQVHuman*> h;
    for (int32_t i = 0; i < 4; ++i) {
        // The units stand two columns apart and each goes four rows down its own column, so they
        // do not get in each other's way.
        h.push_back(w.AddHuman(w.cx() - 3 + 2 * i, w.cy(), 1, 1, 1));
        TSimWorld::Order(h.back(), ukoljed, w.cx() - 3 + 2 * i, w.cy() + 4);
    }
    // Only the first two units of the pass can search; the third is refused and waits.
    std::vector<int32_t> order;
    // Each search costs 20000, a whole tick's raise, and the order of the calls shows who was let
    // through.
    UnitSimHooks.hledej_cestu = [&](TQVUnit& u, int32_t) {
        order.push_back(u.cislo);
        kreditu_k_dispozici -= 20000;
        return 1 + 2; // one step in direction 2
    };
    first_unit = 1;
    // The tick raises 0 to 20000. The first search leaves 0, which still allows the second; that
    // leaves -20000, and the third unit is refused. The next tick raises the debt to 0, enough for
    // one search only.
    kreditu_k_dispozici = 0;
    w.Run(1);
    EXPECT_EQ(order, (std::vector<int32_t>{h[0]->cislo, h[1]->cislo}));
    // The refused unit gets a wait of a single phase, so it is free to ask again in the next pass.
    EXPECT_EQ(h[2]->FActivity, act_wait);
    EXPECT_EQ(h[2]->nfazi, 1);
    // The pass remembers the refused unit as its next start; otherwise the units early in the
    // table would use up the credit every time.
    EXPECT_EQ(first_unit, h[2]->cislo);
    order.clear();
    w.Run(1);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), h[2]->cislo) << "the refused unit searches first";
    EXPECT_EQ(first_unit, h[3]->cislo) << "the next refused unit starts the pass after";
}

// The pass visits slot ((i + first_unit - 2) mod njednotek) + 1 for i = 1..njednotek: from
// first_unit on, round to slot 1 and up to the one before; a start outside the table wraps the
// same way (the mod of a negative number counting from the top).
TEST(UnitTick, ThePassStartsAtTheFirstUnitAndWrapsRoundTheTable) {
    struct Case {
        int32_t first;
        std::vector<int32_t> slots;
    };
    // With five units, a start of 7 gives (1 + 7 - 2) mod 5 + 1 = 2 as the first slot. A start of
    // 0 gives -1 mod 5 = 4, hence slot 5, and -4 gives -5 mod 5 = 0, hence slot 1.
    const Case cases[] = {{1, {1, 2, 3, 4, 5}}, {3, {3, 4, 5, 1, 2}},  {5, {5, 1, 2, 3, 4}},
                          {7, {2, 3, 4, 5, 1}}, {12, {2, 3, 4, 5, 1}}, {0, {5, 1, 2, 3, 4}},
                          {-4, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        TSimWorld w;
        std::vector<TQVHuman*> h;
        for (int32_t i = 0; i < 5; ++i) {
            h.push_back(w.AddHuman(w.cx() - 4 + 2 * i, w.cy(), 1, 1, 1));
            TSimWorld::Order(h.back(), ukoljed, w.cx() - 4 + 2 * i, w.cy() + 4);
        }
        std::vector<int32_t> order;
        // This search costs no credit, so nobody is refused and the recorded order is that of the
        // whole pass.
        UnitSimHooks.hledej_cestu = [&](TQVUnit& u, int32_t) {
            order.push_back(u.cislo);
            return 1 + 2;
        };
        first_unit = c.first;
        kreditu_k_dispozici = 0;
        w.Run(1);
        std::vector<int32_t> expected;
        // The table's slots are turned into unit numbers, since the hook records numbers.
        for (const int32_t slot : c.slots)
            expected.push_back(jednotky[slot]->cislo);
        EXPECT_EQ(order, expected) << "first unit " << c.first;
    }
    // The start is global, so it is put back for whatever runs next.
    first_unit = 1;
}

TEST(UnitTick, ActivityCodesOutsideTheTableAreReset) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    // Codes just past the table, far past it and below zero; the phases are filled too, so that
    // the reset has something to clear.
    for (int32_t bad : {63, 77, 100000, -3}) {
        h->FActivity = bad;
        h->faze = 5;
        h->nfazi = 9;
        zpracuj_cinnost_jednotky(h);
        // After the unit's whole tick only the range is checked, because the tick may go on to
        // another activity.
        EXPECT_GE(h->FActivity, 0) << bad;
        EXPECT_LE(h->FActivity, act_animate_custom) << bad;
        // The lock on destruction must be released on this path as well.
        EXPECT_EQ(NoDestroyUnit, 0);
    }
    h->FActivity = 63;
    // The single step shows the exact result of the reset, without the rest of the unit's tick.
    EXPECT_EQ(krok_cinnosti(h), TActivityStep::Continues);
    EXPECT_EQ(h->FActivity, act_none);
    EXPECT_EQ(h->faze, 1) << "reset to 0, then the idle phase";
}

TEST(UnitTick, ADestructionDuringTheUnitsOwnTickWaitsForItsEnd) {
    TSimWorld w;
    TQVHuman* animal = w.AddHuman(w.cx(), w.cy());
    // Nation 0 makes the human an animal, so that its tick calls the reaction hook.
    animal->narod = 0;
    // The number is copied first because the unit itself is gone when the checks run.
    const int32_t number = animal->cislo;
    bool deferred = false;
    UnitSimHooks.animal_reaction = [&](TQVUnit& u) {
        UnitSimHooks.destroy_unit(u);
        // Still inside the unit's tick: the slot must be filled and only the number noted down.
        // Removing the unit here would pull it away from the code that is still working on it.
        deferred = jednotky[number] != nullptr && WillBeDestroyed == number;
    };
    w.Run(1);
    EXPECT_TRUE(deferred);
    EXPECT_EQ(jednotky[number], nullptr);
    EXPECT_EQ(NoDestroyUnit, 0);
    // The noted number is used up at the end of the tick, so it cannot strike a later unit.
    EXPECT_EQ(WillBeDestroyed, 0);
}

TEST(UnitTick, AContaminatedHumanLosesOneHealthATick) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    // On a human, 127 in CrateDX is the mark of contamination.
    h->CrateDX = 127;
    h->health = 3;
    w.Run(2);
    EXPECT_EQ(h->health, 1);
    // Three more ticks take only the one point that is left: health stops at 0 and does not turn
    // negative.
    w.Run(3);
    EXPECT_EQ(h->health, 0);
}

TEST(UnitTick, TheIdleReportIsForcedOnceAtTheUnitsOwnTime) {
    TSimWorld w;
    std::vector<TQVHuman*> h;
    h.reserve(7);
    // Seven units are needed to get one numbered 7, whose report falls 700 ticks after
    // MaxUnitIdleTime.
    for (int32_t i = 0; i < 7; ++i)
        h.push_back(w.AddHuman(w.cx() - 6 + 2 * i, w.cy()));
    TQVHuman* seventh = h[6];
    ASSERT_EQ(seventh->cislo, 7);
    // The three ticks bring the idle time to 699, 700 and 701 past the maximum, one on each side
    // of the due moment.
    seventh->IdleTime = MaxUnitIdleTime + 698;
    w.calls.clear();
    w.Run(3);
    std::vector<int32_t> forced;
    for (const auto& c : w.calls)
        if (c.hook == "ProcessExclamation" && c.unit == 7) forced.push_back(c.b & 1);
    EXPECT_EQ(forced, (std::vector<int32_t>{0, 1, 0})) << "at idle time 4200 + 700 only";
}

TEST(UnitTick, AMaterialisedHumanDoesNotMaterialiseAgain) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    remove_unit_correctly(h, false);
    h->placed = false;
    // stav2 holds the tick of the appearance, and -1 when none is planned. Two ticks are still too
    // early, the third places the human.
    h->stav2 = tick + 3;
    w.Run(2);
    EXPECT_FALSE(h->placed);
    w.Run(1);
    EXPECT_TRUE(h->placed) << "appears at its tick";
    EXPECT_EQ(h->stav2, -1) << "its materialisation tick is spent";
    // The human is taken off again with stav2 at -1. If the tick had not been spent, the run below
    // could place it a second time.
    remove_unit_correctly(h, false);
    h->placed = false;
    w.Run(Prediction_Duration + 5);
    EXPECT_FALSE(h->placed) << "taken off the map, it stays off";
}

// The effect shows the delay ahead of the human, while it is not yet on the map; when it appears
// it takes its drawing order from the tick and its importance.
TEST(UnitTick, AMaterialisingHumanIsAnnouncedAheadAndSorted) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    remove_unit_correctly(h, false);
    h->placed = false;
    h->dulezitost = 40;
    // A value the result cannot have by chance: it must be replaced by the tick less the
    // importance of 40.
    h->SortNumber = -7;
    // Two ticks of margin let the effect start inside the run: it is expected at due -
    // Materialization_Delay, which is two ticks from now.
    const int32_t due = tick + Materialization_Delay + 2;
    h->stav2 = due;
    std::vector<std::pair<int32_t, bool>> effects;
    UnitSimHooks.vybuch_materializace = [&](TQVUnit& u, bool drawn) {
        EXPECT_EQ(&u, h);
        effects.emplace_back(tick, drawn);
    };
    int32_t placed_at = -1;
    // The bound lies two ticks past the due tick, so an appearance that never comes ends the loop
    // with placed_at at -1.
    for (int32_t i = 0; i < Materialization_Delay + 4 && placed_at < 0; ++i) {
        w.Run(1);
        if (h->placed) placed_at = tick;
    }
    // The lambda refers to locals of this test, so it is removed before they go.
    UnitSimHooks.vybuch_materializace = nullptr;
    // Exactly one entry: the effect is neither repeated on the following ticks nor shown again at
    // the appearance.
    EXPECT_EQ(effects,
              (std::vector<std::pair<int32_t, bool>>{{due - Materialization_Delay, true}}));
    ASSERT_EQ(placed_at, due);
    EXPECT_EQ(h->SortNumber, due - 40);
}

// A driverless vehicle that runs dry while being pushed: the one pushing it reports it.
TEST(UnitTick, AnEmptyVehicleWithoutDriverIsReportedByTheOnePushingIt) {
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed);
        TSimWorld w;
        TQVVehicle* v = w.AddVehicle(w.cx(), w.cy());
        TQVHuman* pusher = w.AddHuman(w.cx() + 3, w.cy(), 1, 3);
        // A vehicle with an engine, a large tank and nothing in it, already marked as dry.
        v->motor = 1;
        v->maxfuel = 100000;
        v->fuel = 0;
        v->out_of_fuel = true;
        v->driver = nullptr;
        v->SetActivity(1);
        if (pushed) {
            pusher->SetActivity(act_push_vehicle);
            // The vehicle does not know its pusher. The link runs the other way, from the pusher's
            // activity target, so both the activity and the target must fit.
            pusher->cilcinnosti = v;
        }
        w.calls.clear();
        // Only the fuel step is run, so no other part of the tick can add reports.
        zpracuj_fuel(*v);
        std::vector<int32_t> told;
        // The kind of report is doubled because bit 0 carries the forced flag. Comparing with the
        // even number therefore also demands that the report is not forced.
        for (const auto& c : w.calls)
            if (c.hook == "ProcessExclamation" && c.b == ex_out_of_fuel * 2) told.push_back(c.unit);
        EXPECT_EQ(told, pushed ? std::vector<int32_t>{pusher->cislo} : std::vector<int32_t>{});
    }
}

// A new class needs its own sprite sets and interface images, whatever was loaded before.
TEST(UnitTick, AChangeOfClassPreparesTheNewClassesPictures) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 1);
    std::vector<int32_t> pictures, palettes, faces;
    // The class is read at the moment of the call. A 2 in the list proves that the class had
    // changed before the pictures were asked for; the reverse order would load those of class 1.
    UnitPictureHooks.priprav_obrazky_cloveka = [&](TQVHuman& u) { pictures.push_back(u.povolani); };
    UnitPictureHooks.priprav_paletu_pro_cloveka = [&](TQVHuman& u) {
        palettes.push_back(u.povolani);
    };
    // This hook may already have an owner, so it is saved and put back, while the two picture
    // hooks are simply cleared.
    const auto saved_faces = DestroyFaceList_hook;
    DestroyFaceList_hook = [&](int32_t n) { faces.push_back(n); };
    rekvalifikuj(*h, 2);
    UnitPictureHooks.priprav_obrazky_cloveka = nullptr;
    UnitPictureHooks.priprav_paletu_pro_cloveka = nullptr;
    DestroyFaceList_hook = saved_faces;
    EXPECT_EQ(h->povolani, 2);
    EXPECT_EQ(pictures, std::vector<int32_t>{2});
    EXPECT_EQ(palettes, std::vector<int32_t>{2});
    // The face list is dropped by unit number, not by class.
    EXPECT_EQ(faces, std::vector<int32_t>{h->cislo});
}

// A remote-controlled vehicle that is under control again loses its mark of lost power.
TEST(UnitTick, ARemoteVehicleBackUnderControlLosesItsPowerMark) {
    TSimWorld w;
    TQVVehicle* v = w.AddVehicle(w.cx(), w.cy());
    TQVHuman* controller = w.AddHuman(w.cx() + 4, w.cy(), 1, 3);
    v->controler = controler_radar;
    v->Remote_driver = controller;
    v->stav3 = 5; // out of control for a while
    // Counts the marks of lost power among the special effects, which are numbered from 1 to
    // nspecs inclusive.
    const auto marks = [] {
        int32_t n = 0;
        for (int32_t j = 1; j <= nspecs; ++j)
            if (specs[size_t(j)].typ == spec_PowerZero) ++n;
        return n;
    };
    // The mark is made here from the state set by hand. Without it the zero at the end would prove
    // nothing.
    view_blackouts();
    ASSERT_EQ(marks(), 1);
    start_activity(v, act_wait, 0, 10); // with an activity it counts as controlled
    w.Run(1);
    // One tick ends the loss of control early, although stav3 stood at 5, and takes the mark away
    // with it.
    EXPECT_EQ(v->stav3, -1);
    EXPECT_EQ(marks(), 0);
    // The link set by hand is cut before the world and its units go.
    v->Remote_driver = nullptr;
}

TEST(UnitTick, ACrateAppearsAheadOfItsTickAndOnlyOnce) {
    TSimWorld w;
    tcratecreate r;
    r.unitcr.ncislo = -1;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.nkolik = 1;
    TQVUnit* crate = create_crates(r);
    ASSERT_NE(crate, nullptr);
    // Creation may already have put the crate on the map. It is taken off properly, so that its
    // hex does not keep it.
    if (crate->placed) remove_unit_correctly(crate, false);
    crate->placed = false;
    crate->stav2 = 4; // due at tick 4
    // After one tick the horizon is 1 + Materialization_Delay. The test makes sense only if this
    // already reaches tick 4.
    ASSERT_LE(4, Materialization_Delay + 1);
    w.Run(1);
    EXPECT_TRUE(crate->placed) << "shown from tick + delay on";
    // Being shown does not spend the tick: unlike a human, the crate stands on the map early and
    // keeps its stav2 until tick 4.
    EXPECT_EQ(crate->stav2, 4);
    w.Run(3);
    EXPECT_EQ(crate->stav2, -1) << "spent at its tick";
    remove_unit_correctly(crate, false);
    crate->placed = false;
    // With stav2 at -1 there is nothing left to bring the crate back.
    w.Run(5);
    EXPECT_FALSE(crate->placed);
}

// A side with material prediction and a computer lab hears a coming crate once, when the tick
// plus the prediction time reaches the crate's tick plus 5; without the technology nothing.
TEST(UnitTick, APredictedCrateIsHeardOnce) {
    for (const bool researched : {true, false}) {
        SCOPED_TRACE(researched);
        TSimWorld w;
        // The demo rules have a lab but no computer extension: one is added for the test.
        const int32_t lab_type = try_find_building(bud_lab1, 1);
        ASSERT_GT(lab_type, 0);
        // The slot behind the last building type is borrowed without raising nbuildings; the check
        // below keeps it inside the array.
        const int32_t computer_type = nbuildings + 1;
        ASSERT_LT(size_t(computer_type), defbuildings.buildings.size());
        defbuildings.buildings[size_t(computer_type)].kind = bud_lcomputer;
        tbuildingcreate b;
        b.unitcr.x = w.cx() + 3;
        b.unitcr.y = w.cy() + 4;
        b.unitcr.nplaced = true;
        // The lab belongs to the viewing side, the one whose technology is switched below.
        b.unitcr.side = ktery_hrac;
        b.unitcr.nnat = 1;
        b.unitcr.nhp = 1000;
        b.ntyp = lab_type;
        b.nlevel = 1;
        b.nbase = -1;
        TQVBuilding* lab = create_building(b);
        ASSERT_NE(lab, nullptr);
        // The borrowed type is attached as the lab's extension, which makes it a computer lab.
        lab->druh1 = uint8_t(computer_type);
        // The technology table is global, so the old value is kept and put back after the run.
        const bool saved = techs[9][ktery_hrac].res;
        techs[9][ktery_hrac].res = researched;

        tcratecreate r;
        r.unitcr.ncislo = -1;
        r.unitcr.x = w.cx();
        r.unitcr.y = w.cy();
        r.nkolik = 1;
        TQVUnit* crate = create_crates(r);
        ASSERT_NE(crate, nullptr);
        if (crate->placed) remove_unit_correctly(crate, false);
        crate->placed = false;
        crate->stav2 = tick + Prediction_Duration - 2; // heard three ticks from now
        // The sound is due when tick + Prediction_Duration equals stav2 + 5. With stav2 = now +
        // Prediction_Duration - 2 this gives now + 3.
        const int32_t due = crate->stav2 + 5 - Prediction_Duration;
        std::vector<int32_t> heard;
        UnitSoundHooks.Zapni_spec_zvuk = [&](TSpecSound kind) {
            EXPECT_EQ(kind, TSpecSound::ss_Prediction);
            heard.push_back(tick);
        };
        // Eight ticks run five past the due one, enough to catch a sound that repeats.
        w.Run(8);
        UnitSoundHooks = {};
        techs[9][ktery_hrac].res = saved;
        // The borrowed slot is emptied, so that later tests do not find a computer extension in
        // it.
        defbuildings.buildings[size_t(computer_type)].kind = 0;
        EXPECT_EQ(heard, researched ? std::vector<int32_t>{due} : std::vector<int32_t>{});
    }
}

TEST(UnitTick, ActivitiesCompleteWhenTheLastPhaseIsReached) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    h->freemode = false;
    h->odhrace = false;
    start_activity(h, act_wait, 0, 4);
    // Four ticks bring the phase to 4 and the wait still stands; completion comes with the tick
    // after, so an activity of n phases takes n + 1 ticks here.
    w.Run(4);
    EXPECT_EQ(h->FActivity, act_wait);
    EXPECT_EQ(h->faze, 4);
    w.Run(1);
    EXPECT_EQ(h->FActivity, act_none);
    EXPECT_EQ(h->zavazeni, zavazipevny) << "held units are fixed when idle";

    start_activity(h, act_change_class, 0, 1);
    // The new class waits in cimbude and is taken over only on completion: one tick for the phase,
    // one to finish.
    h->cimbude = 4;
    w.Run(2);
    EXPECT_EQ(h->povolani, 4);
    EXPECT_EQ(h->AktivniUtok, 1);

    start_activity(h, act_teleport_unit, 0, 1);
    w.Run(2);
    // The jump does not end in idleness as the plain wait did, but starts a wait of 10 phases.
    EXPECT_EQ(h->FActivity, act_wait) << "a jump ends in a short wait";
    EXPECT_EQ(h->nfazi, 10);
}

TEST(UnitTick, ASpaceShiftOrTeleportJumpsHalfwayAndTakesTheTargetAsHome) {
    struct Case {
        int32_t activity;
        int32_t dx; // the target's column from the start; far off the map when large
        bool jumps;
    };
    for (const Case& c : {Case{act_shift_unit, 4, true}, Case{act_teleport_unit, -3, true},
                          Case{act_teleport_unit, 1000, false}}) {
        TSimWorld w;
        TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 1, 0);
        h->freemode = false;
        h->odhrace = false;
        // Set beforehand so that the jump can be seen to clear it.
        h->nadvou = true;
        start_activity(h, c.activity, 0, 10);
        // The target is written after the start of the activity and read at the jump; cinparam is
        // the direction the unit faces on arrival.
        h->cincilx = w.cx() + c.dx;
        h->cincily = w.cy() + 2;
        h->cinparam = 3;
        // Half of ten phases is 5, so four ticks leave the unit in place and the fifth moves it.
        w.Run(4);
        EXPECT_EQ(h->xs, w.cx()) << "not before half the phases";
        // The unit's own position and the map's entry for the hex must agree before and after the
        // jump.
        EXPECT_EQ(hexes[w.cy()][w.cx()].jedn, h);
        w.Run(1);
        // A target off the map cancels the jump alone: the unit stays on its hex, and the activity
        // still runs to its end.
        const int32_t x = c.jumps ? w.cx() + c.dx : w.cx(), y = c.jumps ? w.cy() + 2 : w.cy();
        EXPECT_EQ(std::pair(h->xs, h->ys), std::pair(x, y)) << c.dx;
        EXPECT_EQ(hexes[y][x].jedn, h);
        if (c.jumps) {
            EXPECT_EQ(hexes[w.cy()][w.cx()].jedn, nullptr) << "the old hex is left";
            EXPECT_EQ(h->smer, 3);
            EXPECT_EQ(std::pair(h->domovx, h->domovy), std::pair(x, y)) << "home moves along";
            EXPECT_FALSE(h->nadvou);
        }
        // Eleven ticks in all, one more than the phases, so the activity completes. The position
        // is checked again because completion must not jump a second time.
        w.Run(6);
        EXPECT_EQ(h->FActivity, act_wait) << "then a short wait";
        EXPECT_EQ(std::pair(h->xs, h->ys), std::pair(x, y));
    }
}

TEST(UnitTick, AFinishedBehemothSiteGivesWayToItsBehemoth) {
    TSimWorld w;
    tbuildingcreate r;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.unitcr.nplaced = true;
    r.unitcr.side = 3;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.unitcr.sm = 2;
    r.ntyp = find_building(0, 1);
    r.nlevel = 1;
    TQVBuilding* site = create_building(r);
    ASSERT_NE(site, nullptr);
    // The site is destroyed within the tick, so its number is taken while it still exists.
    const int32_t number = site->cislo;
    start_activity(site, act_place_behemoth, 1, 100);
    w.Run(1);
    EXPECT_EQ(unit_by_number(number), nullptr) << "the site is gone once its tick ended";
    // The behemoth needs the very hex of the site, so the site has to leave the map before it can
    // stand there.
    TQVVehicle* b = as_vehicle(hexes[w.cy()][w.cx()].jedn);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->typ_vozidla, typvozidla_behemoth);
    // Hex, direction 2 and side 3 are taken over from the site.
    EXPECT_EQ(std::tuple(b->xs, b->ys, int32_t{b->smer}, b->strana),
              std::tuple(w.cx(), w.cy(), 2, 3));
    EXPECT_EQ(b->FActivity, act_behemoth_power_up);
    EXPECT_EQ(b->nfazi, 35);
    EXPECT_NE(
        std::find(w.calls.begin(), w.calls.end(), test::THookCall{"sail_event", b->cislo, 44, 0}),
        w.calls.end());
}

TEST(UnitTick, TheHooksStartWithTheUnitModelsOwnAnswers) {
    TSimWorld w;
    TQVHuman* h = w.AddHuman(w.cx(), w.cy());
    h->freemode = false;
    TSimWorld::Order(h, ukoljed, w.cx(), w.cy() + 4);
    // Counts the unit's path searches in the world's log of hook calls.
    const auto searches = [&] {
        return std::count_if(w.calls.begin(), w.calls.end(), [&](const test::THookCall& c) {
            return c.hook == "hledej_cestu" && c.unit == h->cislo;
        });
    };
    // Health 250 or less is not fit: the unit does not work on its tasks.
    h->health = 250;
    w.Run(3);
    EXPECT_EQ(searches(), 0);
    // One point above the limit is enough: 250 gave no search in three ticks, 251 gives one in the
    // first.
    h->health = 251;
    w.Run(1);
    EXPECT_EQ(searches(), 1);
    // Destruction takes the unit out of the table.
    UnitSimHooks.destroy_unit = TUnitSimHooks{}.destroy_unit;
    const int32_t n = h->cislo;
    UnitSimHooks.destroy_unit(*h);
    EXPECT_EQ(unit_by_number(n), nullptr);
    // Hints reach the interface's hint handler for the viewing side only.
    std::vector<std::pair<std::u16string, int32_t>> shown;
    SIH_Proc = [&](const std::u16string& text, int32_t ms, bool) { shown.emplace_back(text, ms); };
    UnitSimHooks.SetInterfaceHint = TUnitSimHooks{}.SetInterfaceHint;
    ktery_hrac = 2;
    // The same hint goes to side 1 and to side 2 while side 2 is viewing; a single entry shows
    // that the first was dropped.
    UnitSimHooks.SetInterfaceHint(1, 457, 3000, false);
    UnitSimHooks.SetInterfaceHint(2, 457, 3000, false);
    EXPECT_EQ(shown, (std::vector<std::pair<std::u16string, int32_t>>{{LangGetString(457), 3000}}));
    // The handler writes into a local list, so it is taken out before the test ends.
    SIH_Proc = nullptr;
    ktery_hrac = 0;
}

// The tick settles what it started, in every program alike: a human inside a host takes the
// host's hex, and each placed unit's new activity stops being new, whether a drawing saw it or
// not. An unplaced unit waits until it is placed.
TEST(UnitTick, SettlingNewActivitiesMovesOccupantsToTheirHostAndClearsTheMark) {
    TSimWorld w;
    TQVBuilding* host = w.AddBuilding(1, w.cx(), w.cy());
    TQVHuman* inside = w.AddHuman(w.cx() + 4, w.cy(), 1, 1, 1);
    TQVHuman* walker = w.AddHuman(w.cx() - 4, w.cy(), 1, 1, 1);
    TQVHuman* away = w.AddHuman(w.cx(), w.cy() + 4, 1, 1, 1);
    // Only the link to the host is set. The human keeps its place four columns away, so the move
    // to the host's hex can be seen.
    inside->jeuvnitr = host;
    // All three start alike, so the different results come only from the host and from being
    // placed.
    for (TQVHuman* h : {inside, walker, away}) {
        h->novacinnost = true;
        h->draw_newcin_seen = true;
        h->FActivity = act_forward;
    }
    away->placed = false;
    // Called directly, without a tick that could change the activities first.
    settle_new_activities();
    EXPECT_EQ(std::pair(inside->xs, inside->ys), std::pair(host->xs, host->ys));
    EXPECT_EQ(std::pair(walker->xs, walker->ys), std::pair(w.cx() - 4, w.cy()));
    for (TQVHuman* h : {inside, walker}) {
        EXPECT_FALSE(h->novacinnost);
        EXPECT_FALSE(h->draw_newcin_seen);
        // The settled activity is also remembered in old_c.
        EXPECT_EQ(h->old_c, act_forward);
    }
    EXPECT_TRUE(away->novacinnost);
}

} // namespace
} // namespace kelm

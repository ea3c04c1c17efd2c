// Units made by hand over a small rules database: classes with their class types, building
// types of the kinds the unit state reads, the weapons it names; the unit table, the technology
// state, attitudes and the per-side summaries reset around each test.
#pragma once

#include "core/startup/global_init.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/tests/rules_fixture.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"

#include <memory>
#include <vector>

namespace kelm::test {

// Gives a test an empty unit table over a small set of class and building types, which it fills
// through the helpers. SetUp puts the shared globals into a known state. The makers for people,
// vehicles and buildings all go through add, which numbers the unit and files it in jednotky,
// while put_inside and research write the links and flags directly, without the game's own checks.
// TearDown empties the table and puts the hooks back.
class UnitStateTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Pairs of class number and class type; several classes share a type, as 5, 7, 8 and 9
        // share type 1. Classes 6 and 10 are not listed and keep what the base SetUp left.
        const std::pair<int, int> class_types[] = {{1, 1},  {2, 2},  {3, 3},  {4, 4},  {5, 1},
                                                   {7, 1},  {8, 1},  {9, 1},  {11, 5}, {12, 6},
                                                   {13, 7}, {14, 8}, {15, 6}, {16, 6}, {17, 6}};
        for (auto [c, t] : class_types)
            defhumans.classes[static_cast<size_t>(c)].class_type = static_cast<TClassType>(t);
        maxbuildings = 45;
        // Cleared before resizing, since resize alone would keep old entries. Types count from 1,
        // so 45 of them need 46 places.
        defbuildings.buildings.clear();
        defbuildings.buildings.resize(46);
        nbuildings = 45;
        // Building type n is of kind n - 1 and nation 1; types 41..45 are kinds 0..4 of nation 2.
        for (int t = 1; t <= 40; ++t) {
            defbuildings.buildings[static_cast<size_t>(t)].kind = t - 1;
            defbuildings.buildings[static_cast<size_t>(t)].nation = 1;
        }
        for (int t = 41; t <= 45; ++t) {
            // Kinds 0 to 4 thus exist twice: kind 0 is type 1 for nation 1 and type 41 for nation
            // 2. For these kinds type_of gives the nation 1 type.
            defbuildings.buildings[static_cast<size_t>(t)].kind = t - 41;
            defbuildings.buildings[static_cast<size_t>(t)].nation = 2;
        }
        // Five kinds get a humans count; the others keep the default. put_inside does not look at
        // it.
        defbuildings.buildings[type_of(bud_armoury)].humans = 6;
        defbuildings.buildings[type_of(bud_barracks)].humans = 6;
        defbuildings.buildings[type_of(bud_bunker)].humans = 1;
        defbuildings.buildings[type_of(bud_depot)].humans = 6;
        defbuildings.buildings[type_of(bud_ct)].humans = 3;
        jednotky.clear();
        njednotek = 0;
        init_techs();
        init_attitudes();
        init_side_fog();
        init_specs();
        MikroParams = {};
        HoldFreeMode = {};
        RunAwayWoundedMode = {};
        RunAwayNonCombatMode = {};
        RunAwayVehiclesMode = {};
        // saved_hooks_ took its copy when the fixture object was built, which GoogleTest does
        // before SetUp, so clearing the hooks here loses nothing.
        UnitStateHooks = {};
        ktery_hrac = 1;
        Multiplayer = false;
        ResetGameClock();
    }
    void TearDown() override {
        jednotky.clear();
        njednotek = 0;
        // The units are freed after the table has dropped its plain pointers to them.
        owned_.clear();
        UnitStateHooks = saved_hooks_;
        Multiplayer = false;
        ktery_hrac = 0;
        init_techs();
        RulesTest::TearDown();
    }

    static size_t type_of(int32_t kind) { return static_cast<size_t>(kind + 1); }

    // Numbered units in the table, owned by the fixture.
    template <class T> T* add(int32_t side = 1, int32_t health = 1000) {
        auto u = std::make_unique<T>();
        T* p = u.get();
        // Incremented before use, so the first unit is number 1 and njednotek is also the highest
        // number given out.
        p->cislo = static_cast<int16_t>(++njednotek);
        p->strana = static_cast<uint8_t>(side);
        p->health = health;
        p->maxhealth = 1000;
        p->placed = true;
        jednotky[p->cislo] = p;
        // The plain pointer p stays good: moving a unique_ptr hands over ownership and leaves the
        // object where it is.
        owned_.push_back(std::move(u));
        return p;
    }
    TQVHuman* human(int32_t cls, int32_t side = 1, int32_t nation = 1, int32_t health = 1000) {
        TQVHuman* h = add<TQVHuman>(side, health);
        h->povolani = static_cast<uint8_t>(cls);
        h->narod = static_cast<uint8_t>(nation);
        return h;
    }
    TQVVehicle* vehicle(int32_t control, int32_t side = 1, int32_t weapon = 2) {
        TQVVehicle* v = add<TQVVehicle>(side);
        // Control, side and weapon are the caller's choice; engine, chassis and vehicle type are
        // fixed.
        v->controler = static_cast<uint8_t>(control);
        v->zbran = static_cast<uint8_t>(weapon);
        v->motor = motor_spalovaci;
        v->podvozek = 1;
        v->typ_vozidla = typvozidla_kombinovane;
        return v;
    }
    TQVBuilding* building(int32_t kind, int32_t side = 1) {
        TQVBuilding* b = add<TQVBuilding>(side);
        b->druh = static_cast<uint8_t>(type_of(kind));
        b->narod = 1;
        return b;
    }
    static void put_inside(TQVHuman* h, TQVUnit* host) {
        // Links both ways, from the person to the host and back. It neither checks for room nor
        // takes the person out of an earlier host.
        h->jeuvnitr = host;
        h->placed = false;
        if (host->FTyp == jednbudova) {
            auto* b = static_cast<TQVBuilding*>(host);
            // Slots count from 1, so slot 0 is not filled.
            b->uvnitr[++b->nuvnitr] = h;
        } else {
            // Any host that is not a building is taken to be a vehicle, and a driver already there
            // is replaced.
            static_cast<TQVVehicle*>(host)->driver = h;
        }
    }
    static void research(int32_t side, int32_t tech) {
        // Indexed by technology first and side second. Prerequisites are not checked, so a test
        // can research a late technology alone.
        techs[static_cast<size_t>(tech)][static_cast<size_t>(side)].res = true;
    }

private:
    std::vector<std::unique_ptr<TQVUnit>> owned_;
    // Whatever the program set in the hooks, restored for later tests.
    TUnitStateHooks saved_hooks_ = UnitStateHooks;
};

} // namespace kelm::test

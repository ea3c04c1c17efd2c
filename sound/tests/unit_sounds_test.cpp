// The units' own sounds: the file each choice asks the sound system for, on which channel and
// whether it loops; the engine's nation fallback, the weapon fire's loop rule, a building's work
// by activity, the selection sounds, and units that never had a sound.
#include "core/archive/pak_globals.h"
#include "core/startup/language_choice.h"
#include "map/power.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "sound/game_sounds.h"
#include "sound/tests/game_sound_fixture.h"
#include "sound/unit_sounds.h"
#include "units/activity_codes.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelm {
namespace {

using test::FlatWav;

// Starts and stops unit sounds and reads the outcome from the sound system's request queue and
// from the unit's own channel fields. A channel field holds the ID of the request playing on it,
// or -1 when silent. The fixture fills a few slots of the global rules tables, and the tests build
// units that name those slots by number and compare the newest play request with the expected file
// and loop flag. The files a test writes matter as well, since the choice of nation folder depends
// on which of them exist. Because the rules and hooks are global, they are reset around each test.
struct TPlayed {
    std::string name;
    bool loop = false;
    int32_t id = 0;
};

class UnitSoundsTest : public test::GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        // The tables are emptied before they are filled, so only the slots set below have a
        // meaning.
        reset_vehicle_rules();
        reset_people_rules();
        reset_building_rules();
        reset_tech_rules();
        defvehicles.chassis[1].sound = "trk";
        // Nation 3 is the ru folder, where a vehicle ends up when its own nation has no file.
        defvehicles.chassis[1].nation = 3;
        defvehicles.engines[1].sound = "dsl";
        defvehicles.engines[1].sound_cycle = true;
        defvehicles.weapons[3].sound = "gun";
        defvehicles.weapons[4].sound = "flame";
        defvehicles.weapons[4].sound_cycle = true;
        defvehicles.weapons[5].sound = "none";
        defvehicles.weapons[6].base_weapon = 8; // a kelmium rocket variant
        // The selection sound of weapon 49 comes from a fixed file name, so it is heard although
        // the weapon's own sound is "none".
        defvehicles.weapons[49].sound = "none";
        defhumans.classes[1].sound_name = "rifle";
        defhumans.classes[cl_noble].sound_name = "sabre";
        defhumans.classes[4].class_type = clt_scientist;
        // Slot 0 stays blank, since kinds count from 1 and 0 stands for no building.
        defbuildings.buildings.resize(6);
        // Sound names drop the first two characters of the identifier, so "b_mine" is played as
        // mine.wav.
        Type(1, "b_mine", bud_moil, 1);
        Type(2, "b_labsib", bud_lab, 2);
        // Kind 39 of nation 1 is the generic lab, which a building researching nothing borrows its
        // sound from.
        Type(3, "b_genlab", 39, 1);
        Type(4, "b_depot", bud_depot, 1);
        Type(5, "b_labbio", bud_lab1, 2);
        // Ties technology 5 to the kind of building 5, so research on it sounds like labbio rather
        // than like the lab doing the work.
        deftechs[5].lab = bud_lab1;
        cinnost_aktivni_budovy = 0;
    }
    void TearDown() override {
        reset_vehicle_rules();
        reset_people_rules();
        reset_building_rules();
        reset_tech_rules();
        UnitSoundHooks = {};
        GameSoundTest::TearDown();
    }
    // Kind and nation are what the search for a technology's lab goes by, so a building with the
    // wrong pair would not be found.
    static void Type(int n, const char* ident, int32_t kind, uint8_t nation) {
        tdefbuilding& d = defbuildings.buildings[size_t(n)];
        d.ident = ident;
        d.kind = kind;
        d.nation = nation;
    }
    // Counts requests of every action, stops included, so an unchanged count proves that nothing
    // at all was asked for.
    size_t Requests() const { return Sound->SfxFronta.size(); }
    // The last request to play, as the sound system received it.
    std::optional<TPlayed> LastPlay() const {
        // Walks back from the newest request and passes over stops and other actions. Gives
        // nothing when no play was queued.
        for (auto it = Sound->SfxFronta.rbegin(); it != Sound->SfxFronta.rend(); ++it)
            if ((*it)->Akce == SFX_PLAY) return TPlayed{(*it)->WavJm, (*it)->Looped, (*it)->ID};
        return std::nullopt;
    }
    size_t Plays() const {
        size_t n = 0;
        for (const auto& r : Sound->SfxFronta)
            n += r->Akce == SFX_PLAY ? 1 : 0;
        return n;
    }
    // Needs at least one request in the queue.
    int32_t LastAction() const { return Sound->SfxFronta.back()->Akce; }
};

TEST_F(UnitSoundsTest, EngineNamesChassisAndEngineInTheVehiclesNationElseTheChassis) {
    // This is the only engine file written. The ru file is expected further down without existing,
    // since the fallback name is passed on unchecked.
    WriteSound("Effects\\Vehicles\\am\\trkdsl.wav", FlatWav(400));
    TQVVehicle own, foreign, dry;
    for (TQVVehicle* v : {&own, &foreign, &dry}) {
        v->podvozek = 1;
        v->motor = 1;
    }
    own.narod = 1;
    foreign.narod = 2;
    dry.narod = 1;
    dry.out_of_fuel = true;

    zapni_motor_vozidlu(own);
    ASSERT_TRUE(LastPlay());
    EXPECT_EQ(LastPlay()->name, "Effects\\Vehicles\\am\\trkdsl.wav");
    EXPECT_TRUE(LastPlay()->loop) << "the engine's sound type";
    EXPECT_EQ(own.zvuk, LastPlay()->id);
    zapni_motor_vozidlu(foreign);
    EXPECT_EQ(LastPlay()->name, "Effects\\Vehicles\\ru\\trkdsl.wav")
        << "no file in the vehicle's nation folder: the chassis' nation";
    EXPECT_EQ(foreign.zvuk, LastPlay()->id);

    // The first vehicle is silent because its channel is taken, the other because it has no fuel.
    // Both must return before they queue anything.
    const size_t before = Requests();
    zapni_motor_vozidlu(own);
    zapni_motor_vozidlu(dry);
    EXPECT_EQ(Requests(), before) << "a running engine and a vehicle out of fuel start nothing";
    EXPECT_EQ(dry.zvuk, -1);

    vypni_motor_vozidlu(own);
    EXPECT_EQ(own.zvuk, -1);
    EXPECT_EQ(LastAction(), SFX_END_LOOP) << "the engine's loop ends, it is not cut";
}

TEST_F(UnitSoundsTest, WeaponFireByKindWithTheLoopRule) {
    // Each file sits in a different place on purpose: gun in the unit's own nation folder, flame
    // only in another nation's, rifle directly in the weapons folder. The sabre has no file
    // anywhere, and its request then names the unit's own nation.
    WriteSound("Effects\\Vehicles\\am\\gun.wav", FlatWav(400));
    WriteSound("Effects\\Vehicles\\ar\\flame.wav", FlatWav(400));
    WriteSound("Effects\\People\\Weapons\\rifle.wav", FlatWav(400));
    WriteSound("Effects\\People\\Weapons\\am\\carabine.wav", FlatWav(400));
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TQVUnit>()> make;
        std::function<void(TQVUnit&)> fire;
        const char* file; // nullptr: no sound
        bool loop;
    };
    // The factories build a new unit for each case, so its fire channel starts at -1 and the first
    // shot is never taken for a repeated one.
    auto vehicle = [](int weapon) {
        return [weapon] {
            auto v = std::make_unique<TQVVehicle>();
            v->zbran = uint8_t(weapon);
            v->narod = 1;
            return std::unique_ptr<TQVUnit>(std::move(v));
        };
    };
    // The attack number matters only for the noble, where 2 selects the carabine and 1 leaves the
    // class's own sound.
    auto human = [](int cls, int attack) {
        return [cls, attack] {
            auto h = std::make_unique<TQVHuman>();
            h->povolani = uint8_t(cls);
            h->AktivniUtok = attack;
            h->narod = 1;
            return std::unique_ptr<TQVUnit>(std::move(h));
        };
    };
    auto building = [](int weapon) {
        return [weapon] {
            auto b = std::make_unique<TQVBuilding>();
            b->zbran = uint8_t(weapon);
            b->narod = 1;
            return std::unique_ptr<TQVUnit>(std::move(b));
        };
    };
    // The casts are unchecked, so a row must pair each of these with the factory of the same unit
    // type.
    auto by_vehicle = [](TQVUnit& u) { zapni_strelbu_vozidlu(static_cast<TQVVehicle&>(u)); };
    auto by_human = [](TQVUnit& u) { zapni_strelbu_cloveku(static_cast<TQVHuman&>(u)); };
    auto by_building = [](TQVUnit& u) { zapni_strelbu_budove(static_cast<TQVBuilding&>(u)); };
    const Case cases[] = {
        {"vehicle, played once", vehicle(3), by_vehicle, "Effects\\Vehicles\\am\\gun.wav", false},
        {"vehicle, looped, found in another nation's folder", vehicle(4), by_vehicle,
         "Effects\\Vehicles\\ar\\flame.wav", true},
        {"vehicle without a weapon", vehicle(0), by_vehicle, nullptr, false},
        {"human", human(1, 1), by_human, "Effects\\People\\Weapons\\rifle.wav", false},
        {"noble with the carabine", human(cl_noble, 2), by_human,
         "Effects\\People\\Weapons\\am\\carabine.wav", false},
        {"noble with the sabre", human(cl_noble, 1), by_human,
         "Effects\\People\\Weapons\\am\\sabre.wav", false},
        {"human class without a sound", human(2, 1), by_human, nullptr, false},
        {"building", building(3), by_building, "Effects\\Vehicles\\am\\gun.wav", false},
        {"building weapon named none", building(5), by_building, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TQVUnit> unit = c.make();
        // The queue grows over all the cases, so silence shows as an unchanged count and not as an
        // empty queue.
        const size_t before = Requests();
        c.fire(*unit);
        if (!c.file) {
            EXPECT_EQ(Requests(), before);
            EXPECT_EQ(unit->zvukstrelby, -1);
            continue;
        }
        ASSERT_TRUE(LastPlay());
        EXPECT_EQ(LastPlay()->name, c.file);
        EXPECT_EQ(LastPlay()->loop, c.loop);
        EXPECT_EQ(unit->zvukstrelby, LastPlay()->id);
        // The second shot tells the two rules apart. A looping sound finds its channel taken and
        // returns, keeping its ID, while one played once is requested again and gets a new ID.
        const int32_t first = unit->zvukstrelby;
        c.fire(*unit);
        if (c.loop)
            EXPECT_EQ(unit->zvukstrelby, first) << "a looping fire sound keeps running";
        else
            EXPECT_NE(unit->zvukstrelby, first) << "a fire sound played once starts again";
    }
}

TEST_F(UnitSoundsTest, ABuildingsWorkSoundFollowsItsActivityAndOccupants) {
    TQVHuman scientist, visitor;
    // Class 4 was made a scientist in SetUp and class 1 was not, which is all that separates the
    // two research cases with technology 5.
    scientist.povolani = 4;
    visitor.povolani = 1;
    TQVVehicle car;
    struct Case {
        const char* what;
        int druh;
        int32_t activity;
        TQVUnit* inside;
        int research;
        const char* file; // nullptr: no sound
        bool loop;
    };
    // Research without a scientist falls through to the idle rules, where a human as first
    // occupant means silence. The empty depot and the one holding a vehicle reach those same rules
    // and do get a sound.
    const Case cases[] = {
        {"under construction", 4, act_build, nullptr, 0, "Effects\\Buildings\\build.wav", false},
        {"burning", 4, act_suspend, nullptr, 0, "Effects\\Buildings\\fire.wav", true},
        {"mining", 1, act_mine, nullptr, 0, "Effects\\Buildings\\work\\mine.wav", false},
        {"researching", 2, act_research, &scientist, 5, "Effects\\Buildings\\work\\labbio.wav",
         true},
        {"researching nothing (its energy is free here)", 2, act_research, &scientist, 0,
         "Effects\\Buildings\\work\\genlab.wav", true},
        {"research without a scientist", 2, act_research, &visitor, 5, nullptr, false},
        {"idle and empty", 4, act_none, nullptr, 0, "Effects\\Buildings\\select\\depot.wav", false},
        {"idle with a vehicle inside", 4, act_none, &car, 0,
         "Effects\\Buildings\\select\\select12.wav", false},
    };
    const int32_t energy = SpecResearchEnergy;
    SpecResearchEnergy = 0; // the labs stand without a base
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQVBuilding b;
        b.druh = uint8_t(c.druh);
        // Must equal the nation of building 5, or technology 5 would find no lab and play nothing.
        b.narod = 2;
        b.SetActivity(c.activity);
        b.research = uint8_t(c.research);
        if (c.inside) {
            // Occupants count from 1, so the first one sits in uvnitr[1].
            b.nuvnitr = 1;
            b.uvnitr[1] = c.inside;
        }
        const size_t before = Requests();
        zapni_praci_budove(b);
        // The activity is remembered even when the building makes no sound.
        EXPECT_EQ(cinnost_aktivni_budovy, c.activity);
        if (!c.file) {
            EXPECT_EQ(Requests(), before);
            EXPECT_EQ(b.zvuk, -1);
            continue;
        }
        ASSERT_TRUE(LastPlay());
        EXPECT_EQ(LastPlay()->name, c.file);
        EXPECT_EQ(LastPlay()->loop, c.loop);
        EXPECT_EQ(b.zvuk, LastPlay()->id);
    }
    SpecResearchEnergy = energy;
}

TEST_F(UnitSoundsTest, TheActiveBuildingsWorkSoundChangesWithItsActivity) {
    TQVBuilding b;
    b.druh = 4;
    // The building is set up as a placed unit in slot 2 and made the active one, since the sound
    // step looks after the active building and is not handed one.
    b.placed = true;
    b.SetActivity(act_build);
    b.zbran = 49;
    jednotky[2] = &b;
    njednotek = 2;
    ActiveUnit = &b;
    zapni_praci_budove(b);
    // Kept to show later that the channel was given a new request.
    const int32_t building = b.zvuk;
    EXPECT_EQ(LastPlay()->name, "Effects\\Buildings\\build.wav");
    EXPECT_GE(b.zvukSpec2, 0) << "the time lapser's selection sound";

    // Setting the activity does not touch the sound. The step notices that it differs from the
    // remembered one and restarts the work sound.
    b.SetActivity(act_none);
    unit_sound_step();
    EXPECT_NE(b.zvuk, building);
    EXPECT_EQ(LastPlay()->name, "Effects\\Buildings\\select\\depot.wav");
    EXPECT_EQ(cinnost_aktivni_budovy, act_none);
    // Counts plays only, because the claim is that no sound starts, not that the queue stays
    // untouched.
    const size_t plays = Plays();
    unit_sound_step();
    EXPECT_EQ(Plays(), plays) << "the same activity starts nothing new";

    vypni_praci_budove(b);
    EXPECT_EQ(b.zvuk, -1);
    EXPECT_EQ(b.zvukSpec2, -1);
    // The building is local to this test, so no global may still point at it afterwards.
    ActiveUnit = nullptr;
    jednotky.clear();
    njednotek = 0;
}

TEST_F(UnitSoundsTest, AVehiclesSelectionSoundsNameItsControllerAndSpecialWeapon) {
    struct Case {
        uint8_t controller;
        uint8_t weapon;
        const char* spec;  // on zvukSpec
        const char* spec2; // on zvukSpec2
        bool loop2;
    };
    // Weapon 6 counts as a rocket through its base weapon 8, and weapon 3 has no selection sound
    // at all. The rocket plays once, while the laser and the time lapser loop.
    const Case cases[] = {
        {controler_radar, 6, "Effects\\Vehicles\\Select\\RemoteControl.wav",
         "Effects\\Vehicles\\Select\\KelmiumRocket.wav", false},
        {controler_computer, 10, "Effects\\Vehicles\\Select\\ComputerControl.wav",
         "Effects\\Vehicles\\Select\\DoubleLaser.wav", true},
        {controler_apeman, 3, "Effects\\Vehicles\\Select\\Ape.wav", nullptr, false},
        {controler_human, 49, nullptr, "Effects\\Vehicles\\Select\\TimeLapser.wav", true},
        {controler_human, 3, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // A weapon number fits in a byte and stays below 1000, so the trace shows both numbers
        // apart: controller 2 with weapon 10 would read 2010.
        SCOPED_TRACE(int(c.controller) * 1000 + c.weapon);
        TQVVehicle v;
        v.controler = c.controller;
        v.zbran = c.weapon;
        const size_t before = Requests();
        Zvuk_selekce_vozidla(v);
        std::vector<TPlayed> played;
        // Takes only the requests of this case, since the earlier ones are still in the queue.
        for (size_t i = before; i < Requests(); ++i)
            played.push_back(
                {Sound->SfxFronta[i]->WavJm, Sound->SfxFronta[i]->Looped, Sound->SfxFronta[i]->ID});
        // Walks the requests in the order they are made, the controller's before the weapon's. A
        // case without a controller sound therefore expects its weapon sound first.
        size_t k = 0;
        if (c.spec) {
            ASSERT_LT(k, played.size());
            EXPECT_EQ(played[k].name, c.spec);
            EXPECT_FALSE(played[k].loop);
            EXPECT_EQ(v.zvukSpec, played[k].id);
            ++k;
        } else {
            EXPECT_EQ(v.zvukSpec, -1);
        }
        if (c.spec2) {
            ASSERT_LT(k, played.size());
            EXPECT_EQ(played[k].name, c.spec2);
            EXPECT_EQ(played[k].loop, c.loop2);
            EXPECT_EQ(v.zvukSpec2, played[k].id);
            ++k;
        } else {
            EXPECT_EQ(v.zvukSpec2, -1);
        }
        // Fails on any request beyond the expected ones.
        EXPECT_EQ(played.size(), k);
        Vypni_zvuk_selekce_vozidla(v);
        EXPECT_EQ(v.zvukSpec, -1);
        EXPECT_EQ(v.zvukSpec2, -1);
    }
    // The same rocket on a building uses a file of its own.
    TQVBuilding rocket_post;
    rocket_post.zbran = 6;
    Zapni_zvuk_selektovane_zbrane(nullptr, &rocket_post);
    EXPECT_EQ(LastPlay()->name, "Effects\\Vehicles\\Select\\KelmiumRocket1.wav");
}

// A unit made outside create_unit (a corpse record) ends its sounds without asking the sound
// system to stop anything.
TEST_F(UnitSoundsTest, AUnitThatNeverSoundedStopsNothing) {
    TQVHuman corpse;
    TQVBuilding building;
    zrus_zvuky_jednotky(corpse);
    vypni_praci_budove(building);
    EXPECT_EQ(Requests(), 0u);
}

TEST_F(UnitSoundsTest, TheHooksReachTheSoundsOnceInstalled) {
    // Bound as the programs' wiring binds them.
    UnitSoundHooks.zapni_motor_vozidlu = zapni_motor_vozidlu;
    UnitSoundHooks.Zapni_spec_zvuk_xy = Zapni_spec_zvuk_xy;
    UnitSoundHooks.Zapni_spec_zvuk = Zapni_spec_zvuk;
    WriteSound("Effects\\Vehicles\\am\\trkdsl.wav", FlatWav(400));
    TQVVehicle v;
    v.podvozek = 1;
    v.motor = 1;
    v.narod = 1;
    // Checked before the call below, which needs a bound target.
    ASSERT_TRUE(UnitSoundHooks.zapni_motor_vozidlu);
    UnitSoundHooks.zapni_motor_vozidlu(v);
    EXPECT_EQ(LastPlay()->name, "Effects\\Vehicles\\am\\trkdsl.wav");
    // This hook takes the unit the sound belongs to, while the one after it takes the sound alone.
    UnitSoundHooks.Zapni_spec_zvuk_xy(v, TSpecSound::ss_ApemanYell);
    EXPECT_EQ(LastPlay()->name, "Effects\\Nature\\ApemanYell.wav");
    UnitSoundHooks.Zapni_spec_zvuk(TSpecSound::ss_Prediction);
    EXPECT_EQ(LastPlay()->name, "Effects\\Explosions\\Detection\\Detection.wav");
}

} // namespace
} // namespace kelm

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "core/text/keyword_stream.h"
#include "core/text/soubor.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace kelm {
namespace {

class UnitClasses : public ::testing::Test {
protected:
    void SetUp() override { units_startup(); }
    void TearDown() override {
        jednotky.clear();
        njednotek = 0;
        nbflags = 0;
        units_shutdown();
    }
};

TEST_F(UnitClasses, KindsComeFromTheClass) {
    TQVUnit u;
    TQVHuman h;
    TQVVehicle v;
    TQVBuilding b;
    EXPECT_EQ(u.Typ(), jednbedny);
    EXPECT_EQ(h.Typ(), jednclovek);
    EXPECT_EQ(v.Typ(), jednvozidlo);
    EXPECT_EQ(b.Typ(), jednbudova);
    h.health = 5;
    h.jmeno = "Ann";
    h.ident = "x";
    h.Clear();
    EXPECT_EQ(h.health, 0);
    EXPECT_EQ(h.jmeno, "");
    EXPECT_EQ(h.ident, "");
    EXPECT_EQ(h.Typ(), jednclovek);
    EXPECT_EQ(h.options.size(), 14u);
}

// Objects made outside create_unit (corpse records, fog copies, scratch records) and cleared
// objects hold no sound: a channel of 0 would name a sound id to stop.
TEST_F(UnitClasses, SoundChannelsStartAndClearToNone) {
    TQVUnit u;
    TQVHuman h;
    TQVVehicle v;
    TQVBuilding b;
    for (TQVUnit* unit :
         {&u, static_cast<TQVUnit*>(&h), static_cast<TQVUnit*>(&v), static_cast<TQVUnit*>(&b)}) {
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(unit->zvuk, -1) << int(unit->Typ()) << " pass " << pass;
            EXPECT_EQ(unit->zvukstrelby, -1) << int(unit->Typ()) << " pass " << pass;
            EXPECT_EQ(unit->zvukSpec, -1) << int(unit->Typ()) << " pass " << pass;
            EXPECT_EQ(unit->zvukSpec2, -1) << int(unit->Typ()) << " pass " << pass;
            unit->zvuk = unit->zvukstrelby = unit->zvukSpec = unit->zvukSpec2 = 7;
            unit->Clear();
        }
    }
}

TEST_F(UnitClasses, CopyFromAcrossKindsCopiesOnlyTheBase) {
    TQVHuman h;
    h.health = 700;
    h.xs = 4;
    h.strana = 3;
    h.jmeno = "Bob";
    h.FHoldFire = true;
    h.FBattleMarked = 9;
    h.FIdleTime = 12;
    h.tvar = std::make_shared<thexshape>();
    TQVVehicle v;
    v.fuel = 1234;
    v.CopyFrom(h, false);
    EXPECT_EQ(v.Typ(), jednvozidlo);
    EXPECT_EQ(v.health, 700);
    EXPECT_EQ(v.xs, 4);
    EXPECT_EQ(v.strana, 3);
    EXPECT_EQ(v.fuel, 1234); // own fields untouched
    EXPECT_FALSE(v.FHoldFire);
    EXPECT_EQ(v.FBattleMarked, 0);
    EXPECT_EQ(v.FIdleTime, 0);
    EXPECT_EQ(v.tvar, nullptr);
    v.CopyFrom(h, true);
    EXPECT_EQ(v.fuel, 0);

    TQVHuman h2;
    h2.CopyFrom(h, false);
    EXPECT_EQ(h2.jmeno, "Bob");
}

TEST_F(UnitClasses, CopiesDropReferencesToOtherUnitsButShareOwnedRecords) {
    TQVUnit target;
    TQVBuilding b;
    TQVBuilding ext;
    TQVHuman builder;
    b.AttackTarget = &target;
    b.AttackTargetID = 42;
    b.cilcinnosti = &target;
    b.transport = &target;
    b.zednik = &builder;
    b.exts[1] = &ext;
    b.uvnitr[1] = &builder;
    b.nuvnitr = 1;
    b.druh = 7;
    b.vchody = std::make_shared<thexshape>();
    auto d = b.Duplicate();
    ASSERT_EQ(d->Typ(), jednbudova);
    auto& c = static_cast<TQVBuilding&>(*d);
    EXPECT_EQ(c.druh, 7);
    EXPECT_EQ(c.AttackTarget, nullptr);
    EXPECT_EQ(c.AttackTargetID, 42);
    EXPECT_EQ(c.cilcinnosti, nullptr);
    EXPECT_EQ(c.transport, nullptr);
    EXPECT_EQ(c.zednik, nullptr);
    EXPECT_EQ(c.exts[1], nullptr);
    EXPECT_EQ(c.uvnitr[1], nullptr);
    EXPECT_EQ(c.nuvnitr, 0);
    EXPECT_EQ(c.vchody, b.vchody);
    d.reset();
    EXPECT_EQ(b.vchody.use_count(), 1); // the shared shape outlives the copy
}

// A field of a unit record, for the tests of where the tick's fields lie: its name, where it lies
// and the bytes it takes (a pointer field's bytes are a pointer's).
struct TRecordField {
    const char* name;
    const void* at;
    size_t size;
};
TRecordField record_field(const char* name, const void* at, size_t size) {
    return {name, at, size};
}
// NOLINTNEXTLINE(bugprone-sizeof-expression)
#define RECORD_FIELD(record, field) record_field(#field, &(record).field, sizeof((record).field))

// A record of each kind (human, vehicle, building, crate) made on the heap as units are, each
// handed to check with its start, which lies on a cache line.
template <class Check> void for_each_kind(Check check) {
    const TQVHuman human;
    const TQVVehicle vehicle;
    const TQVBuilding building;
    const TQVUnit crate;
    for (const TQVUnit* kind :
         {static_cast<const TQVUnit*>(&human), static_cast<const TQVUnit*>(&vehicle),
          static_cast<const TQVUnit*>(&building), &crate}) {
        const std::unique_ptr<TQVUnit> made = kind->Duplicate();
        const auto start = reinterpret_cast<uintptr_t>(made.get());
        EXPECT_EQ(start % 64, 0u) << "kind " << int{made->FTyp};
        check(*made, start);
    }
}

// The tick's passes over the whole unit table read a handful of fields of every unit: a record
// of each kind starts on a cache line and holds all of them on that line, so each pass costs one
// line a unit.
TEST_F(UnitClasses, TheFieldsOfTheWholeTablePassesShareTheRecordsFirstLine) {
    for_each_kind([](const TQVUnit& u, uintptr_t start) {
        const TRecordField fields[] = {
            RECORD_FIELD(u, FTyp),         RECORD_FIELD(u, placed),
            RECORD_FIELD(u, strana),       RECORD_FIELD(u, narod),
            RECORD_FIELD(u, novacinnost),  RECORD_FIELD(u, Sleep),
            RECORD_FIELD(u, selected),     RECORD_FIELD(u, FBattleMarked),
            RECORD_FIELD(u, FActivity),    RECORD_FIELD(u, health),
            RECORD_FIELD(u, xs),           RECORD_FIELD(u, ys),
            RECORD_FIELD(u, umira),        RECORD_FIELD(u, stav2),
            RECORD_FIELD(u, AttackTarget), RECORD_FIELD(u, faze),
            RECORD_FIELD(u, nfazi),
        };
        for (const TRecordField& f : fields)
            EXPECT_LE(reinterpret_cast<uintptr_t>(f.at) - start + f.size, 64u)
                << f.name << " of kind " << int{u.FTyp};
    });
}

// The unit's step reads a few more fields of every unit each tick: those lie on the record's
// first three lines, and what it and the side summary read of a human on the one line its own
// fields start on, so a step that does little costs four lines a unit, whatever the kind.
TEST_F(UnitClasses, TheFieldsOfTheUnitStepShareFourLines) {
    const TQVHuman human;
    const std::unique_ptr<TQVUnit> made = human.Duplicate();
    const auto& h = static_cast<const TQVHuman&>(*made);
    const auto start = reinterpret_cast<uintptr_t>(static_cast<const TQVUnit*>(&h));
    ASSERT_EQ(start % 64, 0u);
    const TRecordField base[] = {
        RECORD_FIELD(h, FIdleTime), RECORD_FIELD(h, ukol),          RECORD_FIELD(h, plnena_zadost),
        RECORD_FIELD(h, je_cilem),  RECORD_FIELD(h, Time),          RECORD_FIELD(h, IdleTime),
        RECORD_FIELD(h, Flash),     RECORD_FIELD(h, kdo_postrelil), RECORD_FIELD(h, kdy_postrelil),
        RECORD_FIELD(h, freemode),  RECORD_FIELD(h, odhrace),       RECORD_FIELD(h, CrateDX),
        RECORD_FIELD(h, plan),      RECORD_FIELD(h, Expire),        RECORD_FIELD(h, domovx),
        RECORD_FIELD(h, domovy),    RECORD_FIELD(h, stesk),         RECORD_FIELD(h, zavazeni),
        RECORD_FIELD(h, nadvou),    RECORD_FIELD(h, dalsix),        RECORD_FIELD(h, dalsiy),
        RECORD_FIELD(h, rychlost),  RECORD_FIELD(h, velikost),
    };
    for (const TRecordField& f : base)
        EXPECT_LE(reinterpret_cast<uintptr_t>(f.at) - start + f.size, 3 * 64u) << f.name;
    const TRecordField own[] = {
        RECORD_FIELD(h, jeuvnitr), RECORD_FIELD(h, Slept),       RECORD_FIELD(h, cimbude),
        RECORD_FIELD(h, povolani), RECORD_FIELD(h, RemoteCount), RECORD_FIELD(h, plizi),
    };
    const uintptr_t line = (reinterpret_cast<uintptr_t>(&h.jeuvnitr) - start) / 64;
    for (const TRecordField& f : own) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(f.at) - start;
        EXPECT_EQ(at / 64, line) << f.name;
        EXPECT_EQ((at + f.size - 1) / 64, line) << f.name;
    }
}

// Placing and removing a unit (each step of one that walks does both) reads and writes, past the
// step's own lines, its sight on the fog counts, the groups that see it and the placing count:
// together on one line of the base record, whatever the kind, so they cost one line, not two.
TEST_F(UnitClasses, TheFieldsOfPlacingAUnitShareOneLine) {
    for_each_kind([](const TQVUnit& u, uintptr_t start) {
        const TRecordField fields[] = {
            RECORD_FIELD(u, kdokolikvidi),       RECORD_FIELD(u, sight_in_fog_range),
            RECORD_FIELD(u, sight_in_fog_group), RECORD_FIELD(u, sight_in_fog_hexes),
            RECORD_FIELD(u, Testovaci),
        };
        const uintptr_t line = (reinterpret_cast<uintptr_t>(&u.Testovaci) - start) / 64;
        for (const TRecordField& f : fields) {
            const uintptr_t at = reinterpret_cast<uintptr_t>(f.at) - start;
            EXPECT_EQ(at / 64, line) << f.name << " of kind " << int{u.FTyp};
            EXPECT_EQ((at + f.size - 1) / 64, line) << f.name << " of kind " << int{u.FTyp};
        }
    });
}

TEST_F(UnitClasses, ActivityIdleTimeAndBattleMark) {
    TQVUnit u;
    u.DoTick();
    u.DoTick();
    EXPECT_EQ(u.Act_IdleTime(), 2);
    u.SetActivity(0);
    EXPECT_EQ(u.Act_IdleTime(), 2);
    u.SetActivity(5);
    EXPECT_EQ(u.Act_IdleTime(), 0);
    u.DoTick();
    EXPECT_EQ(u.Act_IdleTime(), 0);

    int calls = 0;
    ProcessExclamationHook = [&](int32_t kind, TQVUnit* who, int32_t ex) {
        EXPECT_EQ(kind, at_Order_completed);
        EXPECT_EQ(ex, ex_order_completed_after_combat);
        EXPECT_EQ(who, &u);
        ++calls;
    };
    u.BattleMarkTick();
    EXPECT_EQ(u.BattleMarked(), 0);
    u.BattleMark();
    EXPECT_EQ(u.BattleMarked(), 105);
    for (int i = 0; i < 105; ++i)
        u.BattleMarkTick();
    EXPECT_EQ(u.BattleMarked(), 0);
    EXPECT_LE(calls, 1);
    // Over many marks roughly 30 in 100 end with the remark.
    calls = 0;
    for (int i = 0; i < 1000; ++i) {
        u.SetBattleMarked(1);
        u.BattleMarkTick();
    }
    EXPECT_GT(calls, 200);
    EXPECT_LT(calls, 400);
    ProcessExclamationHook = nullptr;
}

TEST_F(UnitClasses, TargetUnsuitability) {
    TQVUnit a, t;
    a.Nevhodnost_cile.fill(-1);
    a.Nevhodnost_cile[2] = 300;
    t.strana = 2;
    EXPECT_EQ(a.getNevhodnost_cile(t), 300);
    t.strana = 4;
    EXPECT_EQ(a.getNevhodnost_cile(t), 65535);
    t.HoldFireToggle();
    EXPECT_EQ(a.getNevhodnost_cile(t), 65534);
}

TEST_F(UnitClasses, BattleFlagDamageReduction) {
    TQVHuman h;
    h.strana = 2;
    EXPECT_DOUBLE_EQ(h.GetBFlagDamageReduction(), 0);
    nbflags = 1;
    bflags[1] = tBflag{};
    bflags[1].side = 2;
    bflags[1].prot = {0, 56, 71, 100};
    bflags[1].range = 10;
    bflags[1].x = 5;
    bflags[1].y = 5;
    h.xs = 8;
    h.ys = 5;
    EXPECT_NEAR(h.GetBFlagDamageReduction(), 0.44, 1e-9);
    h.xs = 20;
    EXPECT_NEAR(h.GetBFlagDamageReduction(), 0.22, 1e-9);
    h.xs = 26;
    EXPECT_DOUBLE_EQ(h.GetBFlagDamageReduction(), 0);
    TQVBuilding b; // buildings let 100 % through: no reduction
    b.strana = 2;
    b.xs = 5;
    b.ys = 5;
    EXPECT_DOUBLE_EQ(b.GetBFlagDamageReduction(), 0);
    h.strana = 3;
    h.xs = 5;
    EXPECT_DOUBLE_EQ(h.GetBFlagDamageReduction(), 0);
}

TEST_F(UnitClasses, HealthBarShowsForWoundedUnitsTheViewerSees) {
    ktery_hrac = 1;
    TQVUnit u;
    u.maxhealth = 1000;
    u.health = 1000;
    EXPECT_FALSE(u.ShowHPBar());
    u.kdokolikvidi[1] = 1;
    u.health = 250;
    EXPECT_TRUE(u.ShowHPBar());
    u.health = 900;
    EXPECT_FALSE(u.ShowHPBar());
    CanPlayerControlHook = [](const TQVUnit&) { return true; };
    u.FlashState[1] = 1; // long ago, but the player's own units keep their flash
    EXPECT_TRUE(u.ShowHPBar());
    CanPlayerControlHook = nullptr;
    EXPECT_FALSE(u.ShowHPBar());
    EXPECT_EQ(u.FlashState[1], 0u);
    ktery_hrac = 0;
}

TEST_F(UnitClasses, PageOfCratesAndUndefinedParts) {
    TQVUnit crate;
    EXPECT_EQ(crate.GetPage(), -1);
    TQVHuman h;
    EXPECT_EQ(h.GetPage(), -1);
    TQVVehicle v;
    EXPECT_EQ(v.GetPage(), -1);
}

TEST_F(UnitClasses, SlotsAreReusedOnceAllNumbersWereGiven) {
    TQVUnit dummy;
    for (int32_t i = 1; i <= maxjednotky; ++i) {
        const int32_t n = FindFreeUnitSlot();
        ASSERT_EQ(n, i);
        jednotky[n] = &dummy;
    }
    jednotky[17] = nullptr;
    EXPECT_EQ(FindFreeUnitSlot(), 17);
    EXPECT_EQ(njednotek, maxjednotky);
    jednotky[17] = &dummy;
    try {
        FindFreeUnitSlot();
        FAIL() << "no error";
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("FindFreeUnitSlot - Max Units Reached"),
                  std::string::npos);
    }
}

TEST_F(UnitClasses, NumbersFromOutsideAreChecked) {
    TQVUnit u;
    jednotky[5] = &u;
    EXPECT_EQ(unit_by_number(5), &u);
    for (int64_t n : {int64_t{-1}, int64_t{0}, int64_t{20001}, int64_t{1} << 40, int64_t{-70000}})
        EXPECT_EQ(unit_by_number(n), nullptr) << n;
    EXPECT_THROW(jednotky[20001], std::out_of_range);
}

TEST_F(UnitClasses, StartupSetsTheGameOptionsAndScratchObjects) {
    EXPECT_TRUE(GameOptions.AutoMissionObjectives);
    EXPECT_TRUE(GameOptions.PermanentStandGround);
    EXPECT_FALSE(GameOptions.RunAwayWounded);
    EXPECT_TRUE(GameOptions.RunAwayNonCombat);
    EXPECT_FALSE(GameOptions.RunAwayVehicles);
    ASSERT_NE(fictive_human, nullptr);
    EXPECT_EQ(fictive_vehicle->Typ(), jednvozidlo);
    EXPECT_EQ(fictive_unit, nullptr);
    EXPECT_TRUE(sepbases);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

std::string write_temp(const std::string& name, const std::string& text) {
    static const std::filesystem::path folder = test::FreshFolder("unit_extras");
    const auto path = folder / name;
    test::WriteFile(path, text);
    return path.string();
}

TEST(UnitExtras, SkippedUpToTheClosingValueAndAShortStreamFails) {
    const std::string good = write_temp("good.txt", "1 2 3 255 7");
    bin = false;
    otevri_soubor(keyword_text_file, good);
    TQVUnit u;
    u.LoadSExtra();
    EXPECT_EQ(cti_slovo(keyword_text_file), "7");
    zavri_soubor(keyword_text_file);
    const std::string cut = write_temp("cut.txt", "1 2 3");
    otevri_soubor(keyword_text_file, cut);
    EXPECT_THROW(u.LoadSExtra(), EReadException);
    zavri_soubor(keyword_text_file);
    std::filesystem::remove(good);
    std::filesystem::remove(cut);
}

} // namespace
} // namespace kelm

// The GAME section: case-blind keywords, every default, the last value wins.
#include "rules/game_constants.h"
#include "rules/tests/rules_fixture.h"

namespace kelm {
namespace {

using test::RulesTest;
using GameValues = std::vector<int32_t>;

// The values of an array indexed from 1 (its entry 0 is unused).
template <size_t N> GameValues values_from_1(const std::array<int32_t, N>& a) {
    // Copies the entries from index 1 on: {0, 2000, 20000, 17000} becomes {2000, 20000, 17000},
    // which matches the order of the values in the file. N must be at least 1, since begin() + 1
    // would otherwise step past the end.
    return GameValues(a.begin() + 1, a.end());
}

// Runs one load after another on the same globals: no section, then overrides, then no section
// again. The middle load must change values away from their defaults, or the last one would prove
// nothing about the reset.
TEST_F(RulesTest, GameConstantsDefaultsAndOverrides) {
    // Every default holds without a GAME section.
    read_gameinit();
    EXPECT_EQ(InvisibleDelay, 50);
    EXPECT_EQ(HackDelay, 175);
    // Arrays indexed from 1 keep a 0 in entry 0, so the whole array is compared to show that the
    // defaults are not shifted by one.
    EXPECT_EQ(KelmiteExplosion_Damage, (std::array<int32_t, 4>{0, 2000, 20000, 17000}));
    EXPECT_EQ(mission_exp_limits[1], 1250);
    EXPECT_EQ(mission_exp_limits[20], 5500);
    EXPECT_EQ(mission_exp_skip[15], 20000);
    // The range bonuses use both entries from index 0, so they have no unused slot to skip.
    EXPECT_EQ(breast_range_bonus, (std::array<int32_t, 2>{2, 4}));
    EXPECT_EQ(turret_range_bonus, (std::array<int32_t, 2>{1, 3}));
    EXPECT_EQ(limit_SpecProfessions, (std::array<int32_t, 4>{2, 3, 4, 5}));
    // Comparing reals exactly is fine here because 0.5, like the other ratios in these tests, has
    // an exact binary form.
    EXPECT_EQ(RecycleRatio, 0.5);
    EXPECT_EQ(Koeficient_zraneni_ridice_sniperem, 4);
    EXPECT_EQ(MaxAttackRange, 37);
    EXPECT_EQ(SpaceShifitng_Strange[5], 2);

    // The section mixes upper, lower and mixed case, gives one real with a decimal comma and names
    // HackDelay twice with different values.
    Read("GAME HackDelay 9 MINE_DAMAGE 1 2 3 recycleratio 0,75 breast_range_bonus 3 5\n"
         "limit_computervehicles 1 2 3 4 hackdelay 10 END_OF_GAME",
         "game");
    EXPECT_EQ(HackDelay, 10) << "the last one wins";
    // The three values go to entries 1 to 3 and leave the unused entry 0 at 0.
    EXPECT_EQ(Mine_Damage, (std::array<int32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(RecycleRatio, 0.75);
    // The bonus arrays are indexed by a bool: the first value in the file is the one for false,
    // the second the one for true.
    EXPECT_EQ(breast_range_bonus[false], 3);
    EXPECT_EQ(breast_range_bonus[true], 5);
    // This array is filled from index 0, so the fourth value lands in entry 3, unlike the damage
    // arrays.
    EXPECT_EQ(limit_ComputerVehicles[3], 4);
    EXPECT_EQ(InvisibleDelay, 50) << "keywords not given keep their defaults";

    // A new load starts from the defaults again.
    files_.clear();
    // With the files gone nothing sets HackDelay, so 175 can only come back if loading resets the
    // globals before it reads. Without that reset the 10 from the previous load would remain.
    read_gameinit();
    EXPECT_EQ(HackDelay, 175);
    EXPECT_EQ(RecycleRatio, 0.5);

    // The message shows the keyword in lower case, not as written in the file: MaxSpeed is
    // reported as maxspeed. Anything that compares this text has to expect the folded form.
    EXPECT_EQ(ErrorOf("GAME MaxSpeed 3", "game"),
              "Unexpected identifier maxspeed in GAME (at line 2)");
    // A real that is no finite number is an error naming the file and the line.
    for (const std::string word : {"nan", "inf", "-infinity", "NAN"}) {
        const std::string error = ErrorOf("GAME\nrecycleratio " + word + " END_OF_GAME", "game");
        // rfind with position 0 matches only at the very start, so this is a test for a prefix.
        // The value is echoed as written: NAN stays in upper case, although keywords are folded.
        EXPECT_EQ(error.rfind("Value " + word + " is not a finite number in ", 0), 0u) << error;
        EXPECT_NE(error.find("game"), std::string::npos) << error;
        EXPECT_TRUE(error.ends_with(" (at line 3)")) << error;
    }
}

// Every integer keyword of the section with its default; each is given distinct values below, so
// a keyword wired to another's global, or a misspelt keyword, shows.
TEST_F(RulesTest, EveryGameKeywordSetsItsOwnGlobal) {
    // One row per keyword. The length of defaults also decides how many values the test writes for
    // that keyword, so it must equal the number the reader consumes; one too few or too many would
    // put the rest of the section out of step. get reads the global at the moment of the call, so
    // the same row serves before and after the load.
    struct Case {
        const char* keyword;
        GameValues defaults;
        GameValues (*get)();
    };
    // A new integer keyword needs a row here. Arrays with an unused entry 0 go through
    // values_from_1, while those used from index 0 are copied whole. The lambdas capture nothing,
    // which lets them convert to the plain function pointer in get.
    const Case cases[] = {
        {"invisibledelay", {50}, [] { return GameValues{InvisibleDelay}; }},
        {"teleportdelay", {60}, [] { return GameValues{TeleportDelay}; }},
        {"hackdelay", {175}, [] { return GameValues{HackDelay}; }},
        {"contaminatedelay", {300}, [] { return GameValues{ContaminateDelay}; }},
        {"timelapser_intensity", {700}, [] { return GameValues{TimeLapser_Intensity}; }},
        {"timelapser_maxlimit", {1000}, [] { return GameValues{TimeLapser_MaxLimit}; }},
        {"timelapser_minlimit", {150}, [] { return GameValues{TimeLapser_MinLimit}; }},
        {"timeshifting_strength", {900}, [] { return GameValues{TimeShifting_Strength}; }},
        {"timeshifting_duration", {200}, [] { return GameValues{TimeShifting_Duration}; }},
        {"timeshifting_range", {5}, [] { return GameValues{TimeShifting_Range}; }},
        {"timeshifting_minlimit", {50}, [] { return GameValues{TimeShifting_MinLimit}; }},
        {"contamination_duration", {6000}, [] { return GameValues{Contamination_Duration}; }},
        {"contamination_range", {10}, [] { return GameValues{Contamination_Range}; }},
        {"contamination_period", {10}, [] { return GameValues{Contamination_Period}; }},
        {"contamination_damage", {10, 10, 0}, [] { return values_from_1(Contamination_Damage); }},
        {"contamination_explosiondamage",
         {1500, 1200, 900},
         [] { return values_from_1(Contamination_ExplosionDamage); }},
        {"kelmiterocket_range", {25}, [] { return GameValues{KelmiteRocket_Range}; }},
        {"kelmiterocket_ruinrange", {20}, [] { return GameValues{KelmiteRocket_RuinRange}; }},
        {"kelmiteexplosion_totaldestroyrange",
         {4},
         [] { return GameValues{KelmiteExplosion_TotalDestroyRange}; }},
        {"kelmiteexplosion_duration", {125}, [] { return GameValues{KelmiteExplosion_Duration}; }},
        {"kelmiteexplosion_damage",
         {2000, 20000, 17000},
         [] { return values_from_1(KelmiteExplosion_Damage); }},
        {"kelmiteexplosion_contamination_duration",
         {6000},
         [] { return GameValues{KelmiteExplosion_Contamination_Duration}; }},
        {"kelmiteexplosion_contamination_range",
         {20},
         [] { return GameValues{KelmiteExplosion_Contamination_Range}; }},
        {"kelmiteexplosion_contamination_period",
         {10},
         [] { return GameValues{KelmiteExplosion_Contamination_Period}; }},
        {"kelmiteexplosion_contamination_damage",
         {2000, 2000, 0},
         [] { return values_from_1(KelmiteExplosion_Contamination_Damage); }},
        {"mission_exp_limits",
         {1250, 1500, 1750, 2000,  2250,  2500, 2750, 3000,  3500,  4000,
          4500, 5500, 7500, 10000, 20000, 5500, 7500, 10000, 20000, 5500},
         [] { return values_from_1(mission_exp_limits); }},
        {"mission_exp_skip",
         {1250, 1500, 1750, 2000,  2250,  2500, 2750, 3000,  3500,  4000,
          4500, 5500, 7500, 10000, 20000, 5500, 7500, 10000, 20000, 5500},
         [] { return values_from_1(mission_exp_skip); }},
        {"max_distance", {26}, [] { return GameValues{max_distance}; }},
        {"max_distance_bonus", {8}, [] { return GameValues{max_distance_bonus}; }},
        {"sleptdelay", {10}, [] { return GameValues{SleptDelay}; }},
        {"kamikaze_range", {4}, [] { return GameValues{Kamikaze_Range}; }},
        {"rocket_range", {3}, [] { return GameValues{Rocket_Range}; }},
        {"mine_range", {3}, [] { return GameValues{Mine_Range}; }},
        {"mine_damage", {1000, 1000, 1000}, [] { return values_from_1(Mine_Damage); }},
        {"oilbarrel_damage", {400, 300, 300}, [] { return values_from_1(OilBarrel_Damage); }},
        {"explosion_damage", {100, 50, 50}, [] { return values_from_1(Explosion_Damage); }},
        {"selfdestruction_range", {5}, [] { return GameValues{SelfDestruction_Range}; }},
        {"selfdestruction_damage",
         {1500, 250, 187},
         [] { return values_from_1(SelfDestruction_Damage); }},
        {"animal_iq", {0}, [] { return GameValues{Animal_IQ}; }},
        {"recycledelay", {300}, [] { return GameValues{RecycleDelay}; }},
        {"kelmiterocketignition_delay",
         {175},
         [] { return GameValues{KelmiteRocketIgnition_Delay}; }},
        {"doublelaser_max_range", {35}, [] { return GameValues{DoubleLaser_max_range}; }},
        {"materialization_delay", {60}, [] { return GameValues{Materialization_Delay}; }},
        {"materialization_radius", {5}, [] { return GameValues{Materialization_Radius}; }},
        {"materialization_dispersal", {3}, [] { return GameValues{Materialization_Dispersal}; }},
        {"prediction_dispersal", {10}, [] { return GameValues{Prediction_Dispersal}; }},
        {"prediction_duration", {525}, [] { return GameValues{Prediction_Duration}; }},
        {"prediction_radius", {12}, [] { return GameValues{Prediction_Radius}; }},
        {"consumption_min", {0}, [] { return GameValues{consumption_min}; }},
        {"consumption_max", {1}, [] { return GameValues{consumption_max}; }},
        {"oil_mining_rate", {100}, [] { return GameValues{oil_mining_rate}; }},
        {"sib_mining_rate", {400}, [] { return GameValues{sib_mining_rate}; }},
        {"oil_consume_rate", {100}, [] { return GameValues{oil_consume_rate}; }},
        {"maxunitidletime", {4200}, [] { return GameValues{MaxUnitIdleTime}; }},
        {"maxtaskexpiretime", {140}, [] { return GameValues{MaxTaskExpireTime}; }},
        {"noble_mastodont_angle", {9}, [] { return GameValues{noble_mastodont_angle}; }},
        {"nvlimit", {100}, [] { return GameValues{nvlimit}; }},
        {"breast_range_bonus",
         {2, 4},
         [] { return GameValues(breast_range_bonus.begin(), breast_range_bonus.end()); }},
        {"armoury_range_bonus",
         {2, 4},
         [] { return GameValues(armoury_range_bonus.begin(), armoury_range_bonus.end()); }},
        {"barracks_range_bonus",
         {2, 4},
         [] { return GameValues(barracks_range_bonus.begin(), barracks_range_bonus.end()); }},
        {"breast_sight_bonus",
         {1, 1},
         [] { return GameValues(breast_sight_bonus.begin(), breast_sight_bonus.end()); }},
        {"armoury_sight_bonus",
         {1, 1},
         [] { return GameValues(armoury_sight_bonus.begin(), armoury_sight_bonus.end()); }},
        {"barracks_sight_bonus",
         {1, 1},
         [] { return GameValues(barracks_sight_bonus.begin(), barracks_sight_bonus.end()); }},
        {"turret_range_bonus",
         {1, 3},
         [] { return GameValues(turret_range_bonus.begin(), turret_range_bonus.end()); }},
        {"turret_sight_bonus",
         {1, 1},
         [] { return GameValues(turret_sight_bonus.begin(), turret_sight_bonus.end()); }},
        {"specresearchenergy", {50}, [] { return GameValues{SpecResearchEnergy}; }},
        {"maxattackrange", {37}, [] { return GameValues{MaxAttackRange}; }},
        {"zraneni_ve_vybuchujici_budove",
         {20},
         [] { return GameValues{zraneni_ve_vybuchujici_budove}; }},
        {"zraneni_po_vybuchle_budove",
         {200},
         [] { return GameValues{zraneni_po_vybuchle_budove}; }},
        {"koeficient_zraneni_ridice_sniperem",
         {4},
         [] { return GameValues{Koeficient_zraneni_ridice_sniperem}; }},
        {"limit_computervehicles",
         {6, 9, 12, 15},
         [] { return GameValues(limit_ComputerVehicles.begin(), limit_ComputerVehicles.end()); }},
        {"limit_remotevehicles",
         {6, 9, 12, 15},
         [] { return GameValues(limit_RemoteVehicles.begin(), limit_RemoteVehicles.end()); }},
        {"limit_specprofessions",
         {2, 3, 4, 5},
         [] { return GameValues(limit_SpecProfessions.begin(), limit_SpecProfessions.end()); }},
    };
    // Loads without a GAME section first, so that the loop below sees defaults and not values left
    // by an earlier test.
    read_gameinit();
    std::string section = "GAME\n";
    std::vector<GameValues> given;
    int32_t next = 1;
    // Does two jobs in one pass: it compares each global with its default and builds the section
    // for the second load. Nothing is loaded inside the loop, so the defaults hold until its end.
    for (const Case& c : cases) {
        EXPECT_EQ(c.get(), c.defaults) << c.keyword;
        // The table holds the keywords in lower case and the section writes them in upper case, so
        // every row also tests that case is ignored.
        section += AsciiUpper(c.keyword);
        GameValues values;
        for (size_t i = 0; i < c.defaults.size(); ++i) {
            // Each row gets its own hundred and each value in it the next number. The third row,
            // hackdelay, gets 300; the fifteenth, contamination_damage, gets 1500, 1501 and 1502.
            // The longest rows have 20 values, so offsets end at 19 and never reach the next row's
            // hundred.
            values.push_back(next * 100 + static_cast<int32_t>(i));
            section += " " + std::to_string(values.back());
        }
        section += "\n";
        // Kept in the same order as cases, because the check after the load pairs the two by
        // index.
        given.push_back(values);
        ++next;
    }
    // The ratios are reals, which a row of int32_t values cannot hold, so they are checked by hand
    // before and after the load.
    EXPECT_EQ(RecycleRatio, 0.5);
    EXPECT_EQ(DismantleRatio, 0.5);
    EXPECT_EQ(RebuildRatio, 0.5);
    // Adds the three ratios to the integer keywords and loads everything at once. They cover a
    // decimal point, a decimal comma and a whole number, and the end keyword is written in mixed
    // case.
    Read(section + "RecycleRatio 0.25 DismantleRatio 0,125 RebuildRatio 2 end_of_GAME", "game");
    // Compares only after the whole section is loaded. A keyword that writes to another row's
    // global then shows up whichever of the two comes first in the file: the later write leaves a
    // value from the wrong hundred, or the keyword's own global keeps its default.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].get(), given[i]) << cases[i].keyword;
    EXPECT_EQ(RecycleRatio, 0.25);
    EXPECT_EQ(DismantleRatio, 0.125);
    // A ratio may be above 1, and one written without a fraction is still read as a real.
    EXPECT_EQ(RebuildRatio, 2.0);
}

} // namespace
} // namespace kelm

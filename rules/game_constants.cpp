// The GAME section and the defaults of the game constants.
#include "rules/game_constants.h"

#include "core/text/ascii_text.h"
#include "rules/rule_reader.h"

namespace kelm {

// Holds the game constants as plain globals with built-in values and lets the GAME section of the
// rules replace them. read_game looks each word up in kGame, which leads straight to the variable
// to fill, so other code sees a new value as soon as it is read. Constants the text does not name
// keep their present value, which is why reset_game_constants is needed to get back to the
// built-in ones. The defaults stand both here and in that function, and the two places have to
// agree.
int32_t InvisibleDelay = 50;
int32_t TeleportDelay = 60;
int32_t HackDelay = 175;
int32_t ContaminateDelay = 300;
int32_t TimeLapser_Intensity = 700;
int32_t TimeLapser_MaxLimit = 1000;
int32_t TimeLapser_MinLimit = 150;
int32_t TimeShifting_Strength = 900;
int32_t TimeShifting_Duration = 200;
int32_t TimeShifting_Range = 5;
int32_t TimeShifting_MinLimit = 50;
int32_t Contamination_Duration = 6000;
int32_t Contamination_Range = 10;
int32_t Contamination_Period = 10;
// Used from index 1: kGame starts its three numbers at [1], and [0] is filler that the rules text
// cannot set. The 0 at the end, by contrast, is a real value for index 3. The other four-element
// damage arrays are laid out the same way.
std::array<int32_t, 4> Contamination_Damage = {0, 10, 10, 0};
std::array<int32_t, 4> Contamination_ExplosionDamage = {0, 1500, 1200, 900};
int32_t KelmiteRocket_Range = 25;
int32_t KelmiteRocket_RuinRange = 20;
int32_t KelmiteExplosion_TotalDestroyRange = 4;
int32_t KelmiteExplosion_Duration = 125;
std::array<int32_t, 4> KelmiteExplosion_Damage = {0, 2000, 20000, 17000};
int32_t KelmiteExplosion_Contamination_Duration = 6000;
int32_t KelmiteExplosion_Contamination_Range = 20;
int32_t KelmiteExplosion_Contamination_Period = 10;
std::array<int32_t, 4> KelmiteExplosion_Contamination_Damage = {0, 2000, 2000, 0};
// Numbers 1 to 20, again with [0] as filler. The values do not rise throughout: they climb to
// 20000 at index 15, drop to 5500 at 16, climb to 20000 at 19 and end with 5500. A search that
// expects a sorted table would go wrong here.
std::array<int32_t, 21> mission_exp_limits = {0,     1250,  1500, 1750, 2000,  2250,  2500,
                                              2750,  3000,  3500, 4000, 4500,  5500,  7500,
                                              10000, 20000, 5500, 7500, 10000, 20000, 5500};
// Starts with the same values as mission_exp_limits but is a separate table with its own keyword,
// so a text that changes one leaves the other as it was.
std::array<int32_t, 21> mission_exp_skip = {0,     1250,  1500, 1750, 2000,  2250,  2500,
                                            2750,  3000,  3500, 4000, 4500,  5500,  7500,
                                            10000, 20000, 5500, 7500, 10000, 20000, 5500};
int32_t max_distance = 26;
int32_t max_distance_bonus = 8;
int32_t SleptDelay = 10;
int32_t Kamikaze_Range = 4;
int32_t Rocket_Range = 3;
int32_t Mine_Range = 3;
std::array<int32_t, 4> Mine_Damage = {0, 1000, 1000, 1000};
std::array<int32_t, 4> OilBarrel_Damage = {0, 400, 300, 300};
std::array<int32_t, 4> Explosion_Damage = {0, 100, 50, 50};
int32_t SelfDestruction_Range = 5;
std::array<int32_t, 4> SelfDestruction_Damage = {0, 1500, 250, 187};
int32_t Animal_IQ = 0;
// One of the three constants that are read as reals; their entries in kGame use the real pointer
// and leave ints null.
double RecycleRatio = 0.5;
int32_t RecycleDelay = 300;
double DismantleRatio = 0.5;
double RebuildRatio = 0.5;
int32_t KelmiteRocketIgnition_Delay = 175;
int32_t DoubleLaser_max_range = 35;
int32_t Materialization_Delay = 60;
int32_t Materialization_Radius = 5;
int32_t Materialization_Dispersal = 3;
int32_t Prediction_Dispersal = 10;
int32_t Prediction_Duration = 525;
int32_t Prediction_Radius = 12;
int32_t consumption_min = 0;
int32_t consumption_max = 1;
int32_t oil_mining_rate = 100;
int32_t sib_mining_rate = 400;
int32_t oil_consume_rate = 100;
int32_t MaxUnitIdleTime = 4200;
int32_t MaxTaskExpireTime = 140;
int32_t noble_mastodont_angle = 9;
int32_t nvlimit = 100;
// From here on the arrays start at index 0, without filler, and kGame points at [0] with the full
// count. Taking over the [1] of the damage arrays would make read_game write past the end.
std::array<int32_t, 2> breast_range_bonus = {2, 4};
std::array<int32_t, 2> armoury_range_bonus = {2, 4};
std::array<int32_t, 2> barracks_range_bonus = {2, 4};
std::array<int32_t, 2> breast_sight_bonus = {1, 1};
std::array<int32_t, 2> armoury_sight_bonus = {1, 1};
std::array<int32_t, 2> barracks_sight_bonus = {1, 1};
std::array<int32_t, 2> turret_range_bonus = {1, 3};
std::array<int32_t, 2> turret_sight_bonus = {1, 1};
int32_t SpecResearchEnergy = 50;
int32_t MaxAttackRange = 37;
int32_t zraneni_ve_vybuchujici_budove = 20;
int32_t zraneni_po_vybuchle_budove = 200;
int32_t Koeficient_zraneni_ridice_sniperem = 4;
// Four values from index 0 on, unlike the damage arrays, which have the same size but hold only
// three.
std::array<int32_t, 4> limit_ComputerVehicles = {6, 9, 12, 15};
std::array<int32_t, 4> limit_RemoteVehicles = {6, 9, 12, 15};
std::array<int32_t, 4> limit_SpecProfessions = {2, 3, 4, 5};

// These three have no keyword in kGame and no line in reset_game_constants, so neither the GAME
// section nor a reset changes them.
double solarrechargepercent = 1.0;
int32_t solarrechargeamount = 0;
std::array<int32_t, 6> SpaceShifitng_Strange = {10, 9, 8, 6, 4, 2};

namespace {

// A keyword with its integers (count of them, stored from `ints` on) or its real.
struct TGameKeyword {
    // Has to be written in lower case, because read_game lowers the word from the text before
    // comparing.
    const char* word;
    // The first element to fill, inside the global itself; null for a real.
    int32_t* ints;
    // How many integers follow the keyword in the text. It must not exceed the elements left from
    // ints on: a 21-element array entered at [1] takes 20.
    int count;
    // Null for integer keywords; read_game decides by this pointer alone which kind to read.
    double* real;
};

// A new constant needs an entry here to be settable from the rules, and its default both at its
// definition and in reset_game_constants. The order of entries has no effect as long as the words
// differ, since the whole word is compared.
const TGameKeyword kGame[] = {
    {"invisibledelay", &InvisibleDelay, 1, nullptr},
    {"teleportdelay", &TeleportDelay, 1, nullptr},
    {"hackdelay", &HackDelay, 1, nullptr},
    {"contaminatedelay", &ContaminateDelay, 1, nullptr},
    {"timelapser_intensity", &TimeLapser_Intensity, 1, nullptr},
    {"timelapser_maxlimit", &TimeLapser_MaxLimit, 1, nullptr},
    {"timelapser_minlimit", &TimeLapser_MinLimit, 1, nullptr},
    {"timeshifting_strength", &TimeShifting_Strength, 1, nullptr},
    {"timeshifting_duration", &TimeShifting_Duration, 1, nullptr},
    {"timeshifting_range", &TimeShifting_Range, 1, nullptr},
    {"timeshifting_minlimit", &TimeShifting_MinLimit, 1, nullptr},
    {"contamination_duration", &Contamination_Duration, 1, nullptr},
    {"contamination_range", &Contamination_Range, 1, nullptr},
    {"contamination_period", &Contamination_Period, 1, nullptr},
    {"contamination_damage", &Contamination_Damage[1], 3, nullptr},
    {"contamination_explosiondamage", &Contamination_ExplosionDamage[1], 3, nullptr},
    {"kelmiterocket_range", &KelmiteRocket_Range, 1, nullptr},
    {"kelmiterocket_ruinrange", &KelmiteRocket_RuinRange, 1, nullptr},
    {"kelmiteexplosion_totaldestroyrange", &KelmiteExplosion_TotalDestroyRange, 1, nullptr},
    {"kelmiteexplosion_duration", &KelmiteExplosion_Duration, 1, nullptr},
    {"kelmiteexplosion_damage", &KelmiteExplosion_Damage[1], 3, nullptr},
    {"kelmiteexplosion_contamination_duration", &KelmiteExplosion_Contamination_Duration, 1,
     nullptr},
    {"kelmiteexplosion_contamination_range", &KelmiteExplosion_Contamination_Range, 1, nullptr},
    {"kelmiteexplosion_contamination_period", &KelmiteExplosion_Contamination_Period, 1, nullptr},
    {"kelmiteexplosion_contamination_damage", &KelmiteExplosion_Contamination_Damage[1], 3,
     nullptr},
    {"mission_exp_limits", &mission_exp_limits[1], 20, nullptr},
    {"mission_exp_skip", &mission_exp_skip[1], 20, nullptr},
    {"max_distance", &max_distance, 1, nullptr},
    {"max_distance_bonus", &max_distance_bonus, 1, nullptr},
    {"sleptdelay", &SleptDelay, 1, nullptr},
    {"kamikaze_range", &Kamikaze_Range, 1, nullptr},
    {"rocket_range", &Rocket_Range, 1, nullptr},
    {"mine_range", &Mine_Range, 1, nullptr},
    {"mine_damage", &Mine_Damage[1], 3, nullptr},
    {"oilbarrel_damage", &OilBarrel_Damage[1], 3, nullptr},
    {"explosion_damage", &Explosion_Damage[1], 3, nullptr},
    {"selfdestruction_range", &SelfDestruction_Range, 1, nullptr},
    {"selfdestruction_damage", &SelfDestruction_Damage[1], 3, nullptr},
    {"animal_iq", &Animal_IQ, 1, nullptr},
    {"recycleratio", nullptr, 0, &RecycleRatio},
    {"recycledelay", &RecycleDelay, 1, nullptr},
    {"dismantleratio", nullptr, 0, &DismantleRatio},
    {"rebuildratio", nullptr, 0, &RebuildRatio},
    {"kelmiterocketignition_delay", &KelmiteRocketIgnition_Delay, 1, nullptr},
    {"doublelaser_max_range", &DoubleLaser_max_range, 1, nullptr},
    {"materialization_delay", &Materialization_Delay, 1, nullptr},
    {"materialization_radius", &Materialization_Radius, 1, nullptr},
    {"materialization_dispersal", &Materialization_Dispersal, 1, nullptr},
    {"prediction_dispersal", &Prediction_Dispersal, 1, nullptr},
    {"prediction_duration", &Prediction_Duration, 1, nullptr},
    {"prediction_radius", &Prediction_Radius, 1, nullptr},
    {"consumption_min", &consumption_min, 1, nullptr},
    {"consumption_max", &consumption_max, 1, nullptr},
    {"oil_mining_rate", &oil_mining_rate, 1, nullptr},
    {"sib_mining_rate", &sib_mining_rate, 1, nullptr},
    {"oil_consume_rate", &oil_consume_rate, 1, nullptr},
    {"maxunitidletime", &MaxUnitIdleTime, 1, nullptr},
    {"maxtaskexpiretime", &MaxTaskExpireTime, 1, nullptr},
    {"noble_mastodont_angle", &noble_mastodont_angle, 1, nullptr},
    {"nvlimit", &nvlimit, 1, nullptr},
    {"breast_range_bonus", &breast_range_bonus[0], 2, nullptr},
    {"armoury_range_bonus", &armoury_range_bonus[0], 2, nullptr},
    {"barracks_range_bonus", &barracks_range_bonus[0], 2, nullptr},
    {"breast_sight_bonus", &breast_sight_bonus[0], 2, nullptr},
    {"armoury_sight_bonus", &armoury_sight_bonus[0], 2, nullptr},
    {"barracks_sight_bonus", &barracks_sight_bonus[0], 2, nullptr},
    {"turret_range_bonus", &turret_range_bonus[0], 2, nullptr},
    {"turret_sight_bonus", &turret_sight_bonus[0], 2, nullptr},
    {"specresearchenergy", &SpecResearchEnergy, 1, nullptr},
    {"maxattackrange", &MaxAttackRange, 1, nullptr},
    {"zraneni_ve_vybuchujici_budove", &zraneni_ve_vybuchujici_budove, 1, nullptr},
    {"zraneni_po_vybuchle_budove", &zraneni_po_vybuchle_budove, 1, nullptr},
    {"koeficient_zraneni_ridice_sniperem", &Koeficient_zraneni_ridice_sniperem, 1, nullptr},
    {"limit_computervehicles", &limit_ComputerVehicles[0], 4, nullptr},
    {"limit_remotevehicles", &limit_RemoteVehicles[0], 4, nullptr},
    {"limit_specprofessions", &limit_SpecProfessions[0], 4, nullptr},
};

} // namespace

// Reads keywords until end_of_game, each with a fixed number of values. "Mine_Damage 500 400 300"
// becomes "mine_damage", finds an entry with count 3 and fills Mine_Damage[1] to [3], while [0]
// stays 0. When a keyword comes twice the later values win.
void read_game() {
    for (;;) {
        // Lowering the word makes the section's keywords and its end word independent of case; the
        // MICROLOGIC reader compares words exactly as written.
        const std::string word = AsciiLower(read_word());
        if (word == "end_of_game") return;
        const TGameKeyword* hit = nullptr;
        for (const TGameKeyword& k : kGame)
            if (word == k.word) {
                hit = &k;
                break;
            }
        // Has to leave by an error, since hit is used right after. The word it reports is already
        // in lower case.
        if (!hit) unexpected_identifier(word, "GAME");
        // Tested first because a real has count 0 and null ints: taken as integers, it would read
        // nothing, and its number would then be met as the next keyword.
        if (hit->real)
            *hit->real = read_real();
        else
            for (int i = 0; i < hit->count; ++i)
                hit->ints[i] = read_int();
    }
}

// Puts back the built-in values, so that constants set by one rules text do not carry over into
// the next. Call it before read_game, as afterwards it would undo what was read. A default changed
// here but not at the definition would make the first load differ from those after a reset.
void reset_game_constants() {
    InvisibleDelay = 50;
    TeleportDelay = 60;
    HackDelay = 175;
    ContaminateDelay = 300;
    TimeLapser_Intensity = 700;
    TimeLapser_MaxLimit = 1000;
    TimeLapser_MinLimit = 150;
    TimeShifting_Strength = 900;
    TimeShifting_Duration = 200;
    TimeShifting_Range = 5;
    TimeShifting_MinLimit = 50;
    Contamination_Duration = 6000;
    Contamination_Range = 10;
    Contamination_Period = 10;
    // Assigns the whole array, so the filler at [0] is restored together with the three values in
    // use.
    Contamination_Damage = {0, 10, 10, 0};
    Contamination_ExplosionDamage = {0, 1500, 1200, 900};
    KelmiteRocket_Range = 25;
    KelmiteRocket_RuinRange = 20;
    KelmiteExplosion_TotalDestroyRange = 4;
    KelmiteExplosion_Duration = 125;
    KelmiteExplosion_Damage = {0, 2000, 20000, 17000};
    KelmiteExplosion_Contamination_Duration = 6000;
    KelmiteExplosion_Contamination_Range = 20;
    KelmiteExplosion_Contamination_Period = 10;
    KelmiteExplosion_Contamination_Damage = {0, 2000, 2000, 0};
    // All 21 elements are listed again; with a shorter list the remaining ones would silently
    // become 0.
    mission_exp_limits = {0,    1250, 1500, 1750,  2000,  2250, 2500, 2750,  3000,  3500, 4000,
                          4500, 5500, 7500, 10000, 20000, 5500, 7500, 10000, 20000, 5500};
    mission_exp_skip = {0,    1250, 1500, 1750,  2000,  2250, 2500, 2750,  3000,  3500, 4000,
                        4500, 5500, 7500, 10000, 20000, 5500, 7500, 10000, 20000, 5500};
    max_distance = 26;
    max_distance_bonus = 8;
    SleptDelay = 10;
    Kamikaze_Range = 4;
    Rocket_Range = 3;
    Mine_Range = 3;
    Mine_Damage = {0, 1000, 1000, 1000};
    OilBarrel_Damage = {0, 400, 300, 300};
    Explosion_Damage = {0, 100, 50, 50};
    SelfDestruction_Range = 5;
    SelfDestruction_Damage = {0, 1500, 250, 187};
    Animal_IQ = 0;
    // Real constants are reset like the integers; the split into two kinds matters only to
    // read_game.
    RecycleRatio = 0.5;
    RecycleDelay = 300;
    DismantleRatio = 0.5;
    RebuildRatio = 0.5;
    KelmiteRocketIgnition_Delay = 175;
    DoubleLaser_max_range = 35;
    Materialization_Delay = 60;
    Materialization_Radius = 5;
    Materialization_Dispersal = 3;
    Prediction_Dispersal = 10;
    Prediction_Duration = 525;
    Prediction_Radius = 12;
    consumption_min = 0;
    consumption_max = 1;
    oil_mining_rate = 100;
    sib_mining_rate = 400;
    oil_consume_rate = 100;
    MaxUnitIdleTime = 4200;
    MaxTaskExpireTime = 140;
    noble_mastodont_angle = 9;
    nvlimit = 100;
    // Two values fill the array from index 0; a leading 0 as in the damage arrays would be one
    // element too many and would not compile.
    breast_range_bonus = {2, 4};
    armoury_range_bonus = {2, 4};
    barracks_range_bonus = {2, 4};
    breast_sight_bonus = {1, 1};
    armoury_sight_bonus = {1, 1};
    barracks_sight_bonus = {1, 1};
    turret_range_bonus = {1, 3};
    turret_sight_bonus = {1, 1};
    SpecResearchEnergy = 50;
    MaxAttackRange = 37;
    zraneni_ve_vybuchujici_budove = 20;
    zraneni_po_vybuchle_budove = 200;
    Koeficient_zraneni_ridice_sniperem = 4;
    // The last three arrays take four values each, and none of them is filler.
    limit_ComputerVehicles = {6, 9, 12, 15};
    limit_RemoteVehicles = {6, 9, 12, 15};
    limit_SpecProfessions = {2, 3, 4, 5};
}

} // namespace kelm

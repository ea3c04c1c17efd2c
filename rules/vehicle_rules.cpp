// The VEHICLES section and its part catalogues.
#include "rules/vehicle_rules.h"

#include "core/text/number_words.h"
#include "rules/gameinit.h"
#include "rules/rule_reader.h"

namespace kelm {

// Fills defvehicles from the VEHICLES section by means of nested keyword tables. read_defvehicles
// runs kVehicles, whose entries open the part catalogues, each with a table of its own. In the
// four part catalogues a ..._TYPE line picks the current record by its number and puts many of its
// fields back to defaults, and the keywords after it write into that record, so the order of lines
// in the rules matters. The current numbers are file-level state, set afresh when a catalogue
// opens. Weapons get one more check after their whole catalogue has been read.
tdefvehicles defvehicles;
int32_t nwheels = 0, nchassis = 0, nengines = 0, ncontrols = 0, nweapons = 0;

namespace {

// Starts at 1, so a keyword that comes before the first CHASSIS_TYPE writes into record 1.
int32_t g_chassis = 1;
// The two catalogues can share it because they are read one after the other and each sets it to 1
// before it starts.
int32_t g_part = 1; // the current engine or control
// Also the index into g_attack_line, which has the same size as the weapon table.
int32_t g_weapon = 1;
// The line of each weapon's latest ATTACK block, for the timing check at the section end.
std::array<int32_t, maxweapons + 1> g_attack_line{};

tdefchassis& ch() {
    // Looked up on each call, so the keyword lambdas follow g_chassis without holding a reference
    // across lines.
    return defvehicles.chassis[g_chassis];
}
tdefengine& eng() {
    return defvehicles.engines[g_part];
}
tdefcontrol& ctl() {
    return defvehicles.controls[g_part];
}
tdefweapon& wpn() {
    return defvehicles.weapons[g_weapon];
}

void read_material(std::array<int32_t, 4>& m, int i) {
    // The callers pass 1 for CANS, 2 for OIL and 3 for KELMIUM; slot 0 stays as the reset left it.
    m[i] = read_int();
}

// The wheel type is a template argument so that each keyword gets a plain function of its own for
// the table. The line is read as number, direction, symbol.
template <int Type> void read_wheel() {
    const int32_t n = read_int_in(1, maxwheels);
    // Follows the latest line rather than the greatest number: wheels 3 and then 2 leave nwheels
    // at 2.
    nwheels = n;
    tdefwheel& w = defvehicles.wheels[n];
    w.wheeldir = read_int();
    w.symbol = read_word();
    w.wheeltype = Type;
}

constexpr TRuleKeyword kWheels[] = {
    {"WHEEL", read_wheel<wheeltype_wheel>},
    {"TRACK", read_wheel<wheeltype_track>},
    {"SPEC", read_wheel<wheeltype_spec>},
    {"HOVER", read_wheel<wheeltype_hover>},
};

constexpr TRuleKeyword kChassis[] = {
    {"CHASSIS_LABEL", [] { defvehicles.CHASSIS_LABEL = read_word(); }},
    {"CHASSIS_TYPE",
     [] {
         // The word is kept because check_range takes it along with the parsed number. Both checks
         // stand before g_chassis is set, as ch() uses that number as an array index: 101 meets
         // the first check, 0 only the second.
         const std::string word = read_word();
         const int32_t n = StrToInt(word);
         if (n > maxchassis) read_error("cislo>maxchassis!", rules_text_file.line);
         check_range(word, n, 1, maxchassis);
         g_chassis = n;
         // A high-water mark, not a count: types 5 and then 2 leave nchassis at 5.
         if (n > nchassis) nchassis = n;
         tdefchassis& c = ch();
         // Only the fields listed here go back to defaults. Others, such as speed, time, the
         // trample sizes and the animation arrays, hold their earlier values until their keyword
         // appears.
         c.name.clear();
         c.symbol.clear();
         c.rider_symbol.clear();
         c.nation = 255;
         c.movement_type = 0;
         c.vehicle_type = 1;
         c.unit_size = 0;
         c.weight = 0;
         c.nwheels = 0;
         // An opened record without PRODUCED_IN has -1, while one that was never opened has the 0
         // of the struct.
         c.produced_in = -1;
         c.trample_type = 0;
         c.tech = 0;
         c.sound = "none";
         c.sound_cycle = false;
         c.material.fill(0);
         c.repair = 100;
     }},
    {"NAME", [] { ch().name = read_word(); }},
    {"SYMBOL", [] { ch().symbol = read_word(); }},
    {"RIDER_SYMBOL", [] { ch().rider_symbol = read_word(); }},
    {"SOUND_NAME", [] { ch().sound = read_word(); }},
    {"NATION", [] { ch().nation = read_nation(); }},
    {"MOVEMENT_TYPE", [] { ch().movement_type = read_movement_type(); }},
    {"VEHICLE_TYPE", [] { ch().vehicle_type = read_vehicle_type(); }},
    {"UNIT_SIZE", [] { ch().unit_size = read_unit_size(); }},
    {"WHEELS",
     [] {
         // The line gives the count first and then that many wheel numbers, stored from index 1.
         // The limit of 8 fits the nine-entry array. A shorter list leaves older entries behind
         // it, so readers must stop at nwheels.
         const int32_t k = read_int_in(0, maxchassiswheels);
         ch().nwheels = k;
         for (int32_t i = 1; i <= k; ++i)
             ch().wheels[i] = read_byte();
     }},
    {"TRAMPLE",
     [] {
         // The sizes come in pairs, A then B for index 1, then for index 2. Separate statements
         // fix that reading order.
         ch().trample_type = read_trample_type();
         ch().trample_sizeA[1] = read_int();
         ch().trample_sizeB[1] = read_int();
         ch().trample_sizeA[2] = read_int();
         ch().trample_sizeB[2] = read_int();
     }},
    {"WEIGHT", [] { ch().weight = read_byte(); }},
    {"SPEED", [] { ch().speed = read_int(); }},
    {"DEFEND", [] { ch().defend = read_int(); }},
    {"PROTECTION", [] { ch().protection = read_int(); }},
    {"TIME", [] { ch().time = read_int(); }},
    {"PRODUCED_IN", [] { ch().produced_in = read_int(); }},
    {"REPAIR", [] { ch().repair = read_byte(); }},
    {"TECHNOLOGY", [] { ch().tech = read_byte(); }},
    {"CANS", [] { read_material(ch().material, 1); }},
    {"OIL", [] { read_material(ch().material, 2); }},
    {"KELMIUM", [] { read_material(ch().material, 3); }},
    {"SOUND_TYPE", [] { ch().sound_cycle = read_int() == 1; }},
    {"SEL_XY",
     [] {
         ch().sel_ox = read_int();
         ch().sel_oy = read_int();
     }},
    {"ANIM_ENGINE",
     [] {
         // All three pictures come first, then all three speeds, not picture and speed by turns.
         for (int i = 1; i <= 3; ++i)
             ch().anim_engine[i] = read_int();
         for (int i = 1; i <= 3; ++i)
             ch().anim_speed_engine[i] = read_int();
     }},
    {"ANIM_CONTROL",
     [] {
         for (int i = 1; i <= 5; ++i)
             ch().anim_control[i] = read_int();
         for (int i = 1; i <= 5; ++i)
             ch().anim_speed_control[i] = read_int();
     }},
};

constexpr TRuleKeyword kControls[] = {
    {"CONTROLS_LABEL", [] { defvehicles.CONTROL_LABEL = read_word(); }},
    {"CONTROL_TYPE",
     [] {
         // The range check comes before the number is used, since ctl() indexes the table with it.
         g_part = read_int_in(1, maxcontrols);
         if (g_part > ncontrols) ncontrols = g_part;
         tdefcontrol& c = ctl();
         // The chassis mask, the time and the two weights are not touched here.
         c.name.clear();
         c.symbol.clear();
         c.produced_in = -1;
         c.tech = 0;
         c.material.fill(0);
     }},
    {"NAME", [] { ctl().name = read_word(); }},
    {"SYMBOL", [] { ctl().symbol = read_word(); }},
    {"CHASSIS", [] { read_chassiscombinations(ctl().chassis); }},
    {"PRODUCED_IN", [] { ctl().produced_in = read_int(); }},
    {"TECHNOLOGY", [] { ctl().tech = read_byte(); }},
    {"CANS", [] { read_material(ctl().material, 1); }},
    {"OIL", [] { read_material(ctl().material, 2); }},
    {"KELMIUM", [] { read_material(ctl().material, 3); }},
    {"TIME", [] { ctl().time = read_int(); }},
    {"WEIGHT",
     [] {
         ctl().weight1 = read_int();
         ctl().weight2 = read_int();
     }},
};

constexpr TRuleKeyword kEngines[] = {
    {"ENGINES_LABEL", [] { defvehicles.ENGINE_LABEL = read_word(); }},
    {"ENGINE_TYPE",
     [] {
         // The limit is maxengineslots (5), not maxengines (3), so nengines can reach 5.
         g_part = read_int_in(1, maxengineslots);
         if (g_part > nengines) nengines = g_part;
         tdefengine& e = eng();
         e.name.clear();
         e.symbol.clear();
         e.produced_in = -1;
         e.tech = 0;
         e.material.fill(0);
         e.sound = "none";
         e.sound_cycle = false;
     }},
    {"NAME", [] { eng().name = read_word(); }},
    {"SYMBOL", [] { eng().symbol = read_word(); }},
    {"CHASSIS", [] { read_chassiscombinations(eng().chassis); }},
    {"PRODUCED_IN", [] { eng().produced_in = read_int(); }},
    {"TECHNOLOGY", [] { eng().tech = read_byte(); }},
    {"CANS", [] { read_material(eng().material, 1); }},
    {"OIL", [] { read_material(eng().material, 2); }},
    {"KELMIUM", [] { read_material(eng().material, 3); }},
    {"TIME", [] { eng().time = read_int(); }},
    {"WEIGHT",
     [] {
         eng().weight1 = read_int();
         eng().weight2 = read_int();
     }},
    {"SOUND_NAME", [] { eng().sound = read_word(); }},
    {"SOUND_TYPE", [] { eng().sound_cycle = read_int() == 1; }},
};

// The list runs to the end of its line: another value follows while the character that ended
// the last word was a blank rather than a line end.
void read_deny_control() {
    // The set is built apart and assigned at the end, so a second DENY_CONTROL line replaces the
    // first and an empty list gives 0. For the values 1 and 3 the bits 0 and 2 are set, which
    // makes 5.
    TControlKinds set = 0;
    while (rules_text_file.rznak == ' ') {
        const int32_t v = read_int();
        // Values outside 1..5 are read and dropped without ending the list; the test also keeps
        // the shift within bits 0 to 4.
        if (v >= 1 && v <= 5) set |= control_kind_bit(static_cast<TControlKind>(v - 1));
    }
    wpn().DENY_CONTROL = set;
}

constexpr TRuleKeyword kWeapons[] = {
    {"WEAPON_LABEL", [] { defvehicles.WEAPON_LABEL = read_word(); }},
    {"FIRE_SYMBOL",
     [] {
         // Fire pictures have their own number and leave g_weapon alone, so such a line may stand
         // between the lines of a weapon.
         const int32_t n = read_int_in(1, maxfires);
         defvehicles.fires[n] = read_word();
     }},
    {"WEAPON_TYPE",
     [] {
         g_weapon = read_int_in(1, maxweapons);
         if (g_weapon > nweapons) nweapons = g_weapon;
         tdefweapon& w = wpn();
         w.name.clear();
         w.symbol.clear();
         w.weight1 = w.weight2 = 0;
         w.rotate_type = TRotateType{};
         // Only an ATTACK block sets this again. The attack record itself is not cleared, so its
         // content counts only while canattack is true.
         w.canattack = false;
         w.produced_in = -1;
         w.tech = 0;
         w.sound = "none";
         w.sound_cycle = false;
         w.material.fill(0);
         w.modchassis = false;
         w.cargo_size = 0;
         w.base_weapon = 0;
         w.turretable = w.BarrelUseED = false;
         w.customlaser = w.PayloadOverride = w.rocketremainderweapon = w.rocketignitiondelay = 0;
         w.repair = 100;
         w.candestroyenv = false;
         w.commbuttonpage = -1;
         w.DENY_CONTROL = 0;
         w.DENY_HINT = 479;
     }},
    {"NAME", [] { wpn().name = read_word(); }},
    {"SYMBOL", [] { wpn().symbol = read_word(); }},
    {"SOUND_NAME", [] { wpn().sound = read_word(); }},
    {"WEIGHT",
     [] {
         wpn().weight1 = read_int();
         wpn().weight2 = read_int();
     }},
    {"NATION", [] { wpn().nation = read_nation(); }},
    {"ROTATE_TYPE", [] { wpn().rotate_type = read_rotate_type(); }},
    {"DISCHARGE", [] { wpn().discharge_type = read_discharge_type(); }},
    {"SIGHT", [] { wpn().sight = read_int(); }},
    {"TIME", [] { wpn().time = read_int(); }},
    {"PRODUCED_IN", [] { wpn().produced_in = read_int(); }},
    {"BASE_WEAPON", [] { wpn().base_weapon = read_int(); }},
    {"CUSTOMLASER", [] { wpn().customlaser = read_int(); }},
    {"PAYLOADOVERRIDE", [] { wpn().PayloadOverride = read_int(); }},
    {"ROCKETREMAINDERWEAPON", [] { wpn().rocketremainderweapon = read_int(); }},
    {"ROCKETIGNITIONDELAY", [] { wpn().rocketignitiondelay = read_int(); }},
    {"COMMBUTTONPAGE", [] { wpn().commbuttonpage = read_int(); }},
    {"DENY_HINT", [] { wpn().DENY_HINT = read_int(); }},
    {"REPAIR", [] { wpn().repair = read_byte(); }},
    {"CARGO_SIZE", [] { wpn().cargo_size = read_byte(); }},
    {"TECHNOLOGY", [] { wpn().tech = read_byte(); }},
    {"CANS", [] { read_material(wpn().material, 1); }},
    {"OIL", [] { read_material(wpn().material, 2); }},
    {"KELMIUM", [] { read_material(wpn().material, 3); }},
    {"MODIFY_CHASSIS", [] { wpn().modchassis = read_int() == 1; }},
    {"TURRETABLE", [] { wpn().turretable = read_int() == 1; }},
    {"BARRELUSEED", [] { wpn().BarrelUseED = read_int() == 1; }},
    {"CANDESTROYENV", [] { wpn().candestroyenv = read_int() == 1; }},
    {"CANTARGETENV", [] { wpn().candestroyenv = read_int() == 1; }},
    {"SOUND_TYPE", [] { wpn().sound_cycle = read_int() == 1; }},
    {"DENY_CONTROL", read_deny_control},
    {"ATTACK",
     [] {
         wpn().canattack = true;
         // Noted before the block is read, so that a later timing error can point at the ATTACK
         // line.
         g_attack_line[static_cast<size_t>(g_weapon)] = rules_text_file.line;
         read_defattack(wpn().attack, "VEHICLES WEAPONS");
     }},
    {"SEL_XY",
     [] {
         wpn().sel_ox = read_int();
         wpn().sel_oy = read_int();
     }},
};

// A machine gun's and a heavy gun's efficiency divides by its aiming plus firing time.
void check_weapon_timing() {
    // Runs up to the highest number, so it also meets numbers that this section never opened.
    for (int32_t n = 1; n <= nweapons; ++n) {
        const tdefweapon& w = defvehicles.weapons[static_cast<size_t>(n)];
        // Both tests are needed. canattack is false for a weapon opened again without ATTACK,
        // though its line is still noted; a line of 0 skips a weapon whose canattack is left from
        // an earlier load.
        if (!w.canattack || g_attack_line[static_cast<size_t>(n)] == 0) continue;
        // A variant is judged by the weapon it is based on: weapon 60 with base_weapon 6 counts as
        // 6. The times tested below are still its own.
        const int32_t base = w.base_weapon == 0 ? n : w.base_weapon;
        const bool divides = base == 2 || base == 24 || base == 42 || base == 6 || base == 46;
        // Added in 64 bits so that two large times cannot overflow. Only the sum counts: 0 and 10
        // pass, 0 and 0 raise the error.
        if (divides && static_cast<int64_t>(w.attack.aiming_time) + w.attack.firing_time <= 0)
            read_error("FREQUENCY of WEAPON_TYPE " + std::to_string(n) + " must sum above 0 in " +
                           GameInit_FileName,
                       g_attack_line[static_cast<size_t>(n)]);
    }
}

constexpr TRuleKeyword kVehicles[] = {
    {"VEHICLES_LABEL", [] { defvehicles.VEHICLE_LABEL = read_word(); }},
    {"SPEED_LABEL", [] { defvehicles.SPEED_LABEL = read_word(); }},
    {"WHEELS_AND_TRACKS",
     [] {
         nwheels = 0;
         read_section(kWheels, "END_OF_WHEELS_AND_TRACKS", "VEHICLES WHEELS AND TRACKS");
     }},
    {"CHASSIS",
     [] {
         nchassis = 0;
         g_chassis = 1;
         read_section(kChassis, "END_OF_CHASSIS", "VEHICLES CHASSIS");
     }},
    {"CONTROLS",
     [] {
         // Clears the names of all slots, so a number the new section leaves out does not keep its
         // old name; its other fields do stay.
         for (tdefcontrol& c : defvehicles.controls)
             c.name.clear();
         ncontrols = 0;
         g_part = 1;
         read_section(kControls, "END_OF_CONTROLS", "VEHICLES CONTROLS");
     }},
    {"ENGINES",
     [] {
         for (tdefengine& e : defvehicles.engines)
             e.name.clear();
         nengines = 0;
         g_part = 1;
         read_section(kEngines, "END_OF_ENGINES", "VEHICLES ENGINES");
     }},
    {"WEAPONS",
     [] {
         for (tdefweapon& w : defvehicles.weapons)
             w.name.clear();
         nweapons = 0;
         g_weapon = 1;
         // A line of 0 means that no ATTACK block was read for that weapon in this section.
         g_attack_line.fill(0);
         read_section(kWeapons, "END_OF_WEAPONS", "VEHICLES WEAPONS");
         // Has to wait for the end of the section, because BASE_WEAPON may come after ATTACK
         // within a weapon.
         check_weapon_timing();
     }},
};

} // namespace

void read_defvehicles() {
    // Nothing is wiped here: a catalogue or label missing from the section keeps what an earlier
    // load gave it. reset_vehicle_rules is the call that empties everything.
    read_section(kVehicles, "END_OF_VEHICLES", "VEHICLES");
}

void reset_vehicle_rules() {
    // The current numbers of the reader need no reset here, as each part catalogue sets its own
    // when it opens.
    defvehicles = {};
    nwheels = nchassis = nengines = ncontrols = nweapons = 0;
}

} // namespace kelm

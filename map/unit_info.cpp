// The information panel's texts, icons and production queues (see unit_info.h).
#include "map/unit_info.h"

#include "core/text/lang_texts.h"
#include "map/experience.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/display_texts.h"
#include "rules/name_tables.h"
#include "rules/people_rules.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelm {

namespace {

// Class numbers, compared with povolani to decide the "2x" mark. They are not skill indices,
// although level_text is called with skill 1 beside kSoldier and skill 3 beside kMechanic.
constexpr int32_t kSoldier = 1, kMechanic = 3;

std::u16string txt(int32_t id) {
    return LangGetString(id, true);
}
std::u16string num(int64_t n) {
    const std::string s = std::to_string(n);
    // std::to_string yields only ASCII digits and a minus sign, so widening each char to one
    // UTF-16 unit is enough.
    return {s.begin(), s.end()};
}
// Takes the side first, the reverse of get_upgrade_value. Some upgrades are read as per cent,
// where 100 changes nothing (10, 12, 17); others serve as a level that is printed or handed to
// skilltab (27, 32, 43).
int32_t u(int32_t side, int32_t upgrade) {
    return get_upgrade_value(upgrade, side);
}
// Caps the skills and bonuses that info_human hands to skilltab at 50. There is no lower limit.
int32_t min50(int32_t n) {
    return std::min(n, 50);
}
template <typename Table> std::u16string name_in(const Table& table, int32_t i) {
    // An index outside the table gives an empty name instead of reading past the end, so the name
    // functions can pass unit fields unchecked.
    return i >= 0 && static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : u"";
}
const tdefclass* class_def(const TQVHuman& h) {
    // Null when the class number lies beyond the table. Callers test for it before reading bonus
    // descriptions or class_type.
    return h.povolani < defhumans.classes.size() ? &defhumans.classes[h.povolani] : nullptr;
}
// A level read as a number, "2x" before it when the class fights (or drives) double.
std::u16string level_text(const TQVHuman& h, size_t skill, int32_t doubled_class) {
    // Only the prefix tells of the doubling; the number stays the stored level, so a stored 4
    // reads "2x4", not "8".
    return (h.povolani == doubled_class ? u"2x" : u"") + num(h.skills[skill]);
}
std::u16string name_or_unnamed(const TQVHuman& h) {
    const std::u16string n = Get_jmeno(h.jmeno);
    return n.empty() ? txt(353) : n;
}
int32_t efficiency_label(int32_t kind) {
    // Kinds count from 1. Kind 0 would give 349, the label weapon_upgrade_row uses. The grid gets
    // its kind as row - 2, which turns rows 3..5 into 1..3.
    return 349 + kind; // 350, 351, 352
}
const TQVHuman* driver_of(const TQVVehicle& v) {
    return as_human(v.driver);
}
const tdefattack* weapon_attack(int32_t weapon) {
    // Weapon 0 stands for no weapon, so it is refused together with numbers past the table. The
    // callers' zbran values can therefore come in as they are.
    if (weapon < 1 || static_cast<size_t>(weapon) >= defvehicles.weapons.size()) return nullptr;
    return &defvehicles.weapons[static_cast<size_t>(weapon)].attack;
}

// The weapon upgrade's share in per cent above 100, as a percent row; empty when none.
TInfoRow weapon_upgrade_row(int32_t side, int32_t weapon, bool behemoth) {
    // The groups are chosen by the base weapon, while the firing and aiming times come from the
    // weapon itself.
    const int32_t base = getBaseWeapon(weapon);
    const tdefattack* a = weapon_attack(weapon);
    int64_t p = 0;
    const int64_t f = a ? a->firing_time : 0, at = a ? a->aiming_time : 0;
    // Guards the divisions below against a weapon with no times or no table entry; the later
    // shares are still added for it. With aiming 20 and firing 80, upgrade 14 at 50 gives 100 -
    // (80 + 10) * 100 / 100 = 10, and upgrade 11 at 120 gives (20 + 96) * 100 / 100 - 100 = 16.
    if (at + f != 0) {
        if (base == 6 || base == 46) p = 100 - (f + at * u(side, 14) / 100) * 100 / (at + f);
        if (base == 2 || base == 24 || base == 42)
            p = (at + f * u(side, 11) / 100) * 100 / (at + f) - 100;
    }
    static constexpr std::array<int32_t, 7> kGuns{3, 5, 6, 23, 27, 44, 46};
    // Shares add up and do not multiply. Bases 6 and 46 are in this list too, so a timing share of
    // 10 and upgrade 12 at 110 make 20.
    if (std::find(kGuns.begin(), kGuns.end(), base) != kGuns.end()) p += u(side, 12) - 100;
    if (base == 9 || base == 10) p += u(side, 34) - 100;
    if (behemoth) p += u(side, 15) - 100;
    // A sum of zero or less leaves the cell empty, so this row never shows a penalty.
    if (p <= 0) return {};
    return build_info_percent(txt(349), static_cast<double>(p + 100) / 100.0);
}

int32_t engine_upgrade(const TQVVehicle& v) {
    switch (v.motor) {
    case motor_spalovaci:
        return u(v.strana, 5);
    case motor_solarni:
        return u(v.strana, 4);
    case motor_kelmiovy:
        return u(v.strana, 21);
    default:
        return 0;
    }
}

} // namespace

// A negative number brings its own minus sign from num, so only the plus is added here.
std::u16string int_to_bonus(int32_t n) {
    return n >= 0 ? u"+" + num(n) : num(n);
}
std::u16string int_to_bonus_space(int32_t n) {
    // The sign stands apart from the number, so the value is negated. Widening to 64 bits first
    // keeps that defined for the smallest int32_t, which has no positive counterpart. Zero reads "
    // + 0".
    return n >= 0 ? u" + " + num(n) : u" - " + num(-int64_t{n});
}
TInfoRow build_info_number(const std::u16string& label, int32_t n) {
    return {label, num(n)};
}
TInfoRow build_info_bonus(const std::u16string& label, int32_t n) {
    return {label, n >= 0 ? u"+" + num(n) : u"-" + num(-int64_t{n})};
}
// Takes a factor, not a percentage: 1.25 reads "+25%" and 0.9 reads "-10%".
TInfoRow build_info_percent(const std::u16string& label, double factor) {
    const double d = factor - 1.0;
    // Rounding is needed because the subtraction is inexact: 1.15 - 1.0 comes out slightly under
    // 0.15, and cutting off the fraction would show 14 instead of 15.
    const auto pc = static_cast<int64_t>(std::nearbyint(std::fabs(d) * 100.0));
    return {label, (d >= 0 ? u"+" : u"-") + num(pc) + u"%"};
}

// A cell with nothing to say comes back as an empty row, here and in the vehicle and building
// grids.
TInfoRow info_human(const TQVHuman& h, int32_t row, int32_t column) {
    const tdefclass* c = class_def(h);
    if (row == 1) {
        if (column == 1) return build_info_number(txt(311), get_basic_human_speed(h));
        if (column == 2 && c && get_human_speed_bonus(h) != 0)
            return build_info_bonus(name_in(defBonusNames, c->speed_bonus_desc),
                                    get_human_speed_bonus(h));
        if (column == 4) return build_info_number(txt(312), get_human_speed(h));
        return {};
    }
    if (row == 2) {
        const int32_t b = get_human_defend_bonus(h), a = get_human_armor_bonus(h);
        if (column == 1) return build_info_number(txt(313), get_basic_human_defend(h));
        // The label prints the whole bonus while the percentage stops growing at 50: a bonus of 60
        // is printed as 60 but looked up as 50.
        if (column == 2) return build_info_percent(txt(314) + u" " + num(b), skilltab(2, min50(b)));
        if (column == 3 && c && a != 0)
            return build_info_bonus(name_in(defBonusNames, c->armor_bonus_desc), min50(a));
        if (column == 4) return build_info_number(txt(315), get_human_defend(h));
        return {};
    }
    if (row < 3 || row > 5) return {};
    const int32_t d = row - 2;
    if (column == 1) return build_info_number(txt(316), get_basic_human_efficiency(h, d));
    if (column == 2) {
        const int32_t combat = get_human_skill(h, 1);
        // The mark comes from comparing the effective combat skill with the stored level, not from
        // the class as in level_text. A stored 6 with an effective 12 reads "2x6", and the
        // percentage is looked up for 12.
        const std::u16string level = (combat != h.skills[1] ? u"2x" : u"") + num(h.skills[1]);
        return build_info_percent(txt(317) + u" " + level, skilltab(4, min50(combat)));
    }
    // Rows 4 and 5 only, so the row against people never has this bonus. An upgrade value of 130
    // reads "+30%".
    if (column == 3 && row >= 4 && u(h.strana, 10) > 100)
        return build_info_percent(txt(325), u(h.strana, 10) / 100.0);
    if (column == 4) return build_info_number(txt(efficiency_label(d)), get_human_efficiency(h, d));
    return {};
}

TInfoRow build_driver_info(const TQVVehicle& v, int32_t table) {
    // Worked out before the controller is looked at, so driver_skill is also called for vehicles
    // without a driver; the cases that return an empty row drop the result. Callers pass table 1
    // for speed and 3 for defence and efficiency.
    const double factor = skilltab(table, driver_skill(v));
    switch (v.controler) {
    case controler_human: {
        const TQVHuman* d = driver_of(v);
        if (!d) return {};
        return build_info_percent(txt(327) + u" " + level_text(*d, 3, kMechanic), factor);
    }
    case controler_radar: {
        const TQVHuman* d = v.Remote_driver;
        if (!d) return {};
        std::u16string k = level_text(*d, 3, kMechanic) + num(u(v.strana, 32));
        if (d->RemoteCount > 1) k += num(-2 * (d->RemoteCount - 1));
        return build_info_percent(txt(329) + u" " + k, factor);
    }
    case controler_computer:
        return build_info_percent(txt(331) + u" " + num(u(v.strana, 27)), factor);
    case controler_desertrider:
        // This controller shows the factor without any level after the label.
        if (!v.driver) return {};
        return build_info_percent(txt(328) + u" ", factor);
    case controler_apeman:
        return build_info_percent(txt(332) + u" " + num(u(v.strana, 43)), factor);
    default:
        return {};
    }
}

TInfoRow build_occ_info(const TQVBuilding& b, int32_t table) {
    const int32_t kind = get_kind(b.druh);
    if (kind == bud_bunker) {
        // Occupants are counted from slot 1, and the slot is read only when the count says that
        // someone is inside.
        const TQVHuman* o = b.nuvnitr > 0 ? as_human(b.uvnitr[1]) : nullptr;
        if (!o) return {};
        return build_info_percent(txt(326) + u" " + level_text(*o, 1, kSoldier),
                                  skilltab(table, get_human_skill(*o, 1)));
    }
    // A turret needs no occupant: the value of upgrade 27 serves as its skill level, both in the
    // label and in the lookup. Vehicles under computer control print the same upgrade.
    if (kind == bud_turret)
        return build_info_percent(txt(331) + u" " + num(u(b.strana, 27)),
                                  skilltab(table, u(b.strana, 27)));
    return {};
}

TInfoRow info_vehicle(const TQVVehicle& v, int32_t row, int32_t column) {
    const bool m = Unit_is_mastodont(&v);
    if (row == 1 || row == 2) {
        const bool speed = row == 1;
        // 100 means no upgrade, and the column layout below depends on it.
        int32_t up = 100;
        if (speed) {
            up = engine_upgrade(v);
        } else if (v.podvozek < defvehicles.chassis.size()) {
            // Of the movement types, only these four have their defence row raised by upgrade 17.
            const int32_t mt = defvehicles.chassis[v.podvozek].movement_type;
            if (mt == 3 || mt == 5 || mt == 6 || mt == 9) up = u(v.strana, 17);
        }
        const int32_t basic = speed ? get_basic_vehicle_speed(v) : get_basic_vehicle_defend(v);
        // Answered before the mastodont test, so a mastodont still shows its resulting speed and
        // defence while its other cells in these two rows stay empty.
        if (column == 4)
            return build_info_number(txt(speed ? 334 : 335),
                                     speed ? get_vehicle_speed(v) : get_vehicle_defend(v));
        if (m) return {};
        if (column == 1) return build_info_number(txt(333), basic);
        const TInfoRow driver = build_driver_info(v, speed ? 1 : 3);
        // Without an upgrade the driver moves up to column 2, which leaves no gap. With one, the
        // upgrade takes column 2 and the driver column 3.
        if (up == 100) return column == 2 ? driver : TInfoRow{};
        if (column == 3) return driver;
        // Speed shows the gain in points, defence the percentage. A basic speed of 40 with an
        // upgrade of 125 gives 40 * 125 / 100 - 40, so "+10"; for defence the same 125 reads
        // "+25%". The product is taken in 64 bits so that it can't overflow.
        if (column == 2)
            return speed ? build_info_bonus(txt(337),
                                            static_cast<int32_t>(int64_t{up} * basic / 100 - basic))
                         : build_info_percent(txt(338), up / 100.0);
        return {};
    }
    if (row < 3 || row > 5) return {};
    const int32_t d = row - 2;
    if (column == 1) return build_info_number(txt(336), get_basic_vehicle_efficiency(v, d));
    if (column == 2) return build_driver_info(v, 3);
    // Vehicle type 2 turns on the extra share of upgrade 15; info_building always passes false.
    if (column == 3) return weapon_upgrade_row(v.strana, v.zbran, v.typ_vozidla == 2);
    if (column == 4)
        return build_info_number(txt(efficiency_label(d)), get_vehicle_efficiency(v, d));
    return {};
}

TInfoRow info_building(const TQVBuilding& b, int32_t row, int32_t column) {
    // Buildings fill only the efficiency rows; the speed and defence rows stay empty.
    if (row < 3 || row > 5) return {};
    const int32_t d = row - 2;
    if (column == 1) return build_info_number(txt(336), get_basic_building_efficiency(b, d));
    if (column == 2) return build_occ_info(b, 3);
    if (column == 3) return weapon_upgrade_row(b.strana, b.zbran, false);
    if (column == 4)
        return build_info_number(txt(efficiency_label(d)), get_building_efficiency(b, d));
    return {};
}

TInfoRow info_human_skill_new(const TQVHuman& h, int32_t s, int32_t line) {
    // Skills are numbered from 1, with texts 318 to 321 as their labels; the test also protects
    // the indexing below.
    if (s < 1 || s > 4) return {};
    const auto i = static_cast<size_t>(s);
    if (line == 1) return build_info_number(txt(317 + s), h.skills[i]);
    // Level 10 still shows the experience gained, but the experience for the next level appears
    // only below 10.
    if (line == 2 && h.skills[i] <= 10)
        return build_info_number(txt(322) + u":", GetExperiencesForInterface(h, s));
    if (line == 3 && h.skills[i] < 10)
        return build_info_number(txt(323) + u":", GetNextExperiencesForInterface(h, s));
    // A limit of 0 is reported by a label alone, with an empty value.
    if (line == 4 && h.limits[i] == 0) return {txt(396), u""};
    return {};
}

// Rows are numbered as in the grid, but bonus descriptions are added only for bonuses above zero,
// where the grid also shows negative ones.
std::u16string info_human_skill(const TQVHuman& h, int32_t row) {
    const tdefclass* c = class_def(h);
    if (row == 1) {
        std::u16string s = txt(311) + u" " + num(h.attr[2]);
        if (c && get_human_speed_bonus(h) > 0)
            s += u", " + name_in(defBonusNames, c->speed_bonus_desc);
        return s;
    }
    if (row == 2) {
        std::u16string s = txt(313) + u" " + num(h.attr[1]) + u", " + txt(314) + u" " +
                           int_to_bonus(get_human_defend_bonus(h));
        if (c && get_human_armor_bonus(h) > 0)
            s += u", " + name_in(defBonusNames, c->armor_bonus_desc);
        return s;
    }
    // The three efficiency rows share one text, because the combat skill does not depend on the
    // target.
    if (row >= 3 && row <= 5) return txt(318) + u" " + int_to_bonus(get_human_skill(h, 1));
    return u"???";
}

std::u16string info_human_speed(const TQVHuman& h) {
    return txt(312) + u": " + num(get_basic_human_speed(h)) +
           int_to_bonus_space(get_human_speed_bonus(h));
}
std::u16string info_human_defend(const TQVHuman& h) {
    const int32_t basic = get_basic_human_defend(h);
    // The bonus without armour comes first and armour is added as its own term. Basic 10, 14
    // without armour and an armour bonus of 3 read "10 + 4 + 3".
    std::u16string s = txt(315) + u": " + num(basic) +
                       int_to_bonus_space(get_human_defend_without_armor(h) - basic);
    if (get_human_armor_bonus(h) > 0) s += int_to_bonus_space(get_human_armor_bonus(h));
    return s;
}
std::u16string info_human_efficiency(const TQVHuman& h, int32_t kind) {
    const int32_t basic = get_basic_human_efficiency(h, kind);
    return txt(efficiency_label(kind)) + u": " + num(basic) +
           int_to_bonus_space(get_human_efficiency(h, kind) - basic);
}
std::u16string info_human_name(const TQVHuman& h) {
    return name_or_unnamed(h);
}
std::u16string GetClassSkillLevel(const TQVHuman& h) {
    const tdefclass* c = class_def(h);
    const auto k = c ? static_cast<int32_t>(c->class_type) : 0;
    // Class types 1 to 4 pick the skill of the same number. Any other type, or a class without a
    // definition, falls back to skill 1.
    return num(k >= 1 && k <= 4 ? h.skills[static_cast<size_t>(k)] : h.skills[1]);
}
std::u16string info_human_class(const TQVHuman& h) {
    std::u16string s = name_in(defPeopleNames, h.povolani);
    // Units of nature get the class name alone, without a level.
    if (!Unit_is_Nature(&h)) s += u" " + txt(354) + u" " + GetClassSkillLevel(h);
    return s;
}

std::u16string info_vehicle_skill(const TQVVehicle& v) {
    switch (v.controler) {
    case controler_human:
        if (const TQVHuman* d = driver_of(v))
            return txt(346) + u" " + int_to_bonus(get_human_skill(*d, 3));
        return txt(343);
    case controler_radar:
        // Remote control adds upgrade 32 to the driving skill: 2 and 5 read "+7".
        if (const TQVHuman* d = v.Remote_driver)
            return txt(347) + u" " + int_to_bonus(u(v.strana, 32) + get_human_skill(*d, 3));
        return txt(345);
    case controler_computer:
        return txt(339);
    case controler_desertrider:
        return v.driver ? u"" : txt(344);
    default:
        return u"";
    }
}
std::u16string info_vehicle_speed(const TQVVehicle& v) {
    const int32_t basic = get_basic_vehicle_speed(v);
    return txt(334) + u": " + num(basic) + int_to_bonus_space(get_vehicle_speed(v) - basic);
}
std::u16string info_vehicle_defend(const TQVVehicle& v) {
    const int32_t basic = get_basic_vehicle_defend(v);
    return txt(335) + u": " + num(basic) + int_to_bonus_space(get_vehicle_defend(v) - basic);
}
std::u16string info_vehicle_efficiency(const TQVVehicle& v, int32_t kind) {
    const int32_t basic = get_basic_vehicle_efficiency(v, kind);
    return txt(efficiency_label(kind)) + u": " + num(basic) + u" + " +
           num(get_vehicle_efficiency(v, kind) - basic);
}
std::u16string info_building_efficiency(const TQVBuilding& b, int32_t kind) {
    const int32_t basic = get_basic_building_efficiency(b, kind);
    return txt(efficiency_label(kind)) + u": " + num(basic) + u" + " +
           num(get_building_efficiency(b, kind) - basic);
}

std::u16string info_vehicle_type1(const TQVVehicle& v) {
    return name_in(defVehicleNames[0], v.podvozek);
}
std::u16string info_vehicle_type2(const TQVVehicle& v) {
    return Unit_is_mastodont(&v) ? u"" : Kelm2Ostr(name_in(defVehicleNames[1], v.motor));
}
std::u16string info_vehicle_type3(const TQVVehicle& v) {
    if (v.zbran == 0) return u"";
    std::u16string s = Kelm2Ostr(name_in(defVehicleNames[3], v.zbran));
    // Cargo weapons also show the load, slot 0 of Kolik_ceho_veze, against the capacity, as in
    // "(30/100)".
    if (IsWeaponCargo(v.zbran))
        s += u" (" + num(v.Kolik_ceho_veze[0]) + u"/" + num(getVehicleMaxCargo(v)) + u")";
    return s;
}
std::u16string info_vehicle_type4(const TQVVehicle& v) {
    switch (v.controler) {
    case controler_human:
        return txt(v.driver ? 340 : 343);
    case controler_radar:
        // Two separate conditions: no remote driver at all gives 345, while an assigned one gives
        // 341 or 342 depending on whether that human can control a remote vehicle at present.
        if (!v.Remote_driver) return txt(345);
        return txt(Unit_can_control_remote_vehicle(v.Remote_driver) ? 341 : 342);
    case controler_computer:
        return txt(341);
    case controler_desertrider:
        return v.driver ? u"" : txt(344);
    case controler_apeman:
        return txt(340);
    default:
        return u"";
    }
}
std::u16string info_vehicle_type5(const TQVVehicle& v) {
    // Under radar control the person shown is the remote driver, not whoever is in the driver
    // field.
    const TQVHuman* person = v.controler == controler_radar ? v.Remote_driver : driver_of(v);
    switch (v.controler) {
    case controler_human:
    case controler_radar:
        if (!person) return u"";
        return name_or_unnamed(*person) + u" (" + num(get_human_skill(*person, 3)) + u")";
    case controler_computer:
        return txt(330) + u" " + num(u(v.strana, 27));
    case controler_desertrider:
        // Uses the name as it is, so a nameless rider gives an empty text, not the "unnamed" text
        // the other drivers get.
        return person ? Get_jmeno(person->jmeno) : u"";
    case controler_apeman:
        return txt(332) + u" " + num(u(v.strana, 43));
    default:
        return u"";
    }
}
std::u16string info_building_type1(const TQVBuilding& b) {
    // Indexed by the building's kind, not by druh itself, which indexes defbuildings in
    // info_building_type3.
    return Kelm2Ostr(name_in(defBuildNames, get_kind(b.druh)));
}
std::u16string info_building_type2(const TQVBuilding& b) {
    return b.zbran == 0 ? txt(357) : name_in(defVehicleNames[3], b.zbran);
}
std::u16string info_building_type3(const TQVBuilding& b) {
    // The first occupant is named for any kind of building, with the combat skill in brackets. The
    // kind is not tested here, unlike in build_occ_info.
    if (const TQVHuman* o = b.nuvnitr > 0 ? as_human(b.uvnitr[1]) : nullptr)
        return name_or_unnamed(*o) + u" (" + num(get_human_skill(*o, 1)) + u")";
    // Reached only when no human was found in the first slot: a building type that takes humans
    // then shows text 358, any other type nothing.
    if (b.druh < defbuildings.buildings.size() && defbuildings.buildings[b.druh].humans > 0)
        return txt(358);
    return u"";
}

void GetUnitIcon(const TQVUnit& un, int32_t& left, int32_t& right) {
    left = right = fi_none;
    // In this function a unit counts as alive only above 250 health, unless it is stimulated.
    // Several icons depend on this, but not all: lack of fuel, a missing weapon and the remote
    // link show regardless.
    const bool alive = un.health > 250 || Unit_is_Stimulated(&un);
    const bool ready = unit_ready(&un);
    const int32_t idle = unit_idle(&un);
    int32_t first = fi_none, second = fi_none;
    if (const TQVHuman* h = as_human(&un)) {
        // The first match wins. A human inside a building also gets the idle icon once IdleTime
        // reaches 51, even if unit_idle reports something else.
        if (alive && idle == 1)
            first = fi_idle;
        else if (ready && idle == 2)
            first = fi_hold;
        else if (h->IdleTime >= 51 && as_building(h->jeuvnitr))
            first = fi_idle;
        if (as_building(h->jeuvnitr)) second = fi_in_building;
        if (as_vehicle(h->jeuvnitr)) second = fi_in_vehicle;
    } else if (const TQVVehicle* v = as_vehicle(&un)) {
        const int32_t base = getBaseWeapon(v->zbran);
        // With one of these base weapons an idle vehicle shows the idle icon; with any other base
        // it shows none.
        static constexpr std::array<int32_t, 11> kPeaceful{1,  11, 12, 13, 15, 30,
                                                           32, 49, 51, 52, 55};
        // Lack of fuel comes before idling and holding, so it hides both.
        if (v->out_of_fuel)
            first = fi_no_fuel;
        else if (ready && idle == 1)
            first = std::find(kPeaceful.begin(), kPeaceful.end(), base) != kPeaceful.end()
                        ? fi_idle
                        : fi_none;
        else if (ready && idle == 2)
            first = fi_hold;
        // The driver test and the health test work together: a vehicle without a driver that fails
        // the health limit gets no second icon.
        if (alive && v->controler == controler_human && !v->driver)
            second = fi_no_human;
        else if (v->controler == controler_human && v->driver)
            second = fi_in_vehicle;
        else if (v->controler == controler_radar)
            second = v->Remote_driver ? fi_remote_linked : fi_remote_unlinked;
    } else if (const TQVBuilding* b = as_building(&un); b && b->FActivity != act_build) {
        // A building whose activity is act_build does not get here and keeps both icons at
        // fi_none.
        const int32_t kind = get_kind(b->druh);
        // The laboratories are tested as a range, so the kinds from bud_lab to bud_lab2 must stay
        // contiguous in the enumeration.
        const bool works =
            kind == bud_workshop || kind == bud_factory || (kind >= bud_lab && kind <= bud_lab2);
        const int32_t a = b->FActivity;
        // Activity 30 comes first, so a paused building never shows as idle or unarmed. For
        // bunkers and turrets weapon 1 counts as no weapon, just like 0.
        if (alive && a == 30)
            first = fi_paused;
        else if ((kind == bud_bunker || kind == bud_turret) && (b->zbran == 0 || b->zbran == 1))
            first = fi_no_weapon;
        else if (alive && (a == act_none || a == 24) && works)
            first = fi_idle;
        // Low power outranks missing people. A working building counts as lacking people once it
        // has idled for more than 50 while its activity is neither none, 24 nor paused.
        if (alive && b->LowPower)
            second = fi_no_energy;
        else if (alive && b->IdleTime > 50 && a != act_none && a != 24 && a != 30 && works)
            second = fi_no_human;
        else if (alive && kind == bud_bunker && b->nuvnitr == 0)
            second = fi_no_human;
    }
    // A lone icon goes to the right. Only when there is a second one does the first move left, and
    // it may itself be fi_none.
    if (second != fi_none) {
        left = first;
        right = second;
    } else {
        right = first;
    }
}

// Returns the number of items filled in; entries beyond it are left untouched, so the caller must
// not read them as queue items.
int32_t Get_Factory_Queue(const TQVBuilding& b, std::array<TVehicleItem, maxqueue>& items) {
    int32_t n = 0;
    if (b.FActivity == 23 || b.FActivity == 30)
        items[static_cast<size_t>(n++)] = {b.crchassis, b.crengine, b.crcontrol, b.crweapon};
    // Tasks of other kinds are skipped without using a place, and the limit counts the item in
    // work too. Each parameter packs two numbers as low + 256 * high: a param1 of 770 is chassis 2
    // and engine 3.
    for (const tukol* t = b.ukol.get(); t && n < maxqueue; t = t->dalsi.get())
        if (t->druh == ukolkonstruuj)
            items[static_cast<size_t>(n++)] = {t->param1 % 256, t->param1 / 256, t->param2 % 256,
                                               t->param2 / 256};
    return n;
}

int32_t Get_Lab_Queue(const TQVBuilding& b, std::array<int32_t, maxqueue>& research) {
    int32_t n = 0;
    // Activity 30 counts as work here as well as in Get_Factory_Queue, so a paused item stays at
    // the head of the list.
    if (b.FActivity == 26 || b.FActivity == 30) research[static_cast<size_t>(n++)] = b.research;
    // Here param1 is the research number itself, with nothing packed into it.
    for (const tukol* t = b.ukol.get(); t && n < maxqueue; t = t->dalsi.get())
        if (t->druh == ukolzkoumej) research[static_cast<size_t>(n++)] = t->param1;
    return n;
}

} // namespace kelm

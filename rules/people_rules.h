// The people rules (PEOPLE): the human classes with their sprite sets per nation and gender,
// attacks, bonuses, sounds and panel page, and the named colours, genders, attributes and skills
// the interface shows. A human unit carries its class number and reads the rest from here.
#pragma once

#include "rules/rule_blocks.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

constexpr int32_t maxhumancolors = 2;
constexpr int32_t maxclasses = 99;
constexpr int32_t maxgenders = 2;
constexpr int32_t maxattributes = 2;
constexpr int32_t maxskills = 4;
constexpr int32_t maxclasstypes = 10;
// The nations a class has sprites for (0..3).
constexpr int32_t maxnations_people = 3;

// Class families (a class's `class_type`). A rules file may give any number; 0 stands for none
// (a unit that is no human). A family 1..4 names the class's main skill.
enum class TClassType : int32_t {
    clt_soldier = 1,
    clt_engineer = 2,
    clt_mechanic = 3,
    clt_scientist = 4,
    clt_noble = 5,
    clt_apeman = 6,
    clt_critter = 7,
    clt_tiger = 8,
};
using enum TClassType;

// Class numbers the code refers to; the data must use them for these classes.
constexpr int32_t cl_soldier = 1;
constexpr int32_t cl_engineer = 2;
constexpr int32_t cl_mechanic = 3;
constexpr int32_t cl_scientist = 4;
constexpr int32_t cl_sniper = 5;
constexpr int32_t cl_mortarer = 8;
constexpr int32_t cl_bazooker = 9;
constexpr int32_t cl_noble = 11;
constexpr int32_t cl_apeman = 12;
constexpr int32_t cl_baggie = 13;
constexpr int32_t cl_tiger = 14;
constexpr int32_t cl_apeman_soldier = 15;
constexpr int32_t cl_apeman_engineer = 16;
constexpr int32_t cl_apeman_kamikaze = 17;
constexpr int32_t cl_phororhacos = 18;
constexpr int32_t cl_frog = 19;
constexpr int32_t cl_fish = 20;
constexpr int32_t cl_prakun = 21;

constexpr int32_t attrstrength = 1;
constexpr int32_t attrspeed = 2;
constexpr int32_t skillcombat = 1;
constexpr int32_t skillengineering = 2;
constexpr int32_t skillmechanical = 3;
constexpr int32_t skillscientistical = 4;

struct tdefclass {
    std::string name;
    TClassType class_type{};
    // The one nation 0..3 whose sprites the entry defines, or -1 for nations 1..3.
    int32_t nation = 0;
    // [nation 0..3][gender 1..2]
    std::array<std::array<std::string, 3>, 4> symbols;
    std::array<std::array<bool, 3>, 4> defined{};
    int32_t armor_bonus = 0, speed_bonus = 0, sight_bonus = 0;
    uint8_t armor_bonus_desc = 0, speed_bonus_desc = 0, sight_bonus_desc = 0;
    int32_t anim_count = 0;
    std::array<std::array<int32_t, 3>, 4> fall_dirs{};
    int32_t attacks = 0;                // 0..3
    std::array<tdefattack, 4> attack{}; // 1..3
    int32_t sel_ox = 0, sel_oy = 0;
    std::string sound_name;
    bool sound_cycle = false;
    bool head = false;
    std::string customsound;
    int16_t height = 0;
    std::string icon;
    int32_t class_override = 0;
    int32_t PayloadOverride = 0;
    int32_t commbuttonpage = 0;
};

struct tdefhumancolor {
    std::string name;
};
struct tdefgender {
    std::string name, symbol;
};
struct tdefattribute {
    std::string name;
};
struct tdefskill {
    std::string name;
};

struct tdefhuman {
    std::string HUMAN_LABEL, NAME_LABEL, DESCRIPTION_LABEL;
    int32_t sight = 0;
    std::string COLORS_LABEL;
    std::array<tdefhumancolor, maxhumancolors + 1> colors;
    std::string CLASS_LABEL;
    std::array<tdefclass, maxclasses + 1> classes;
    std::string GENDER_LABEL;
    std::array<tdefgender, maxgenders + 1> genders;
    std::string ATTRIBUTES_LABEL;
    std::array<tdefattribute, maxattributes + 1> attributes;
    std::string SKILLS_LABEL;
    std::array<tdefskill, maxskills + 1> skills;
};

extern tdefhuman defhumans;
extern int32_t nhumancolors, nclasses, ngenders, nattributes, nskills;
// The class names, for the debug dump.
extern std::array<std::string, maxclasses + 1> professions_fnames;

void read_defhumans();
void reset_people_rules();

} // namespace kelm

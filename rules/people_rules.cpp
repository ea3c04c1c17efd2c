// The PEOPLE section and its sub-sections.
#include "rules/people_rules.h"

#include "core/text/file_hooks.h"
#include "rules/rule_reader.h"

namespace kelm {

// Parses the PEOPLE rules into defhumans by running keyword tables through read_section, with the
// top table opening a nested table for each sub-section. The handlers take no arguments, so they
// share two cursors: a numbered keyword such as CLASS or COLOR moves a cursor, and the keywords
// after it write through that cursor. The counts hold the highest entry number seen, not how many
// entries were read. Within a class, NATION has to come before SYMBOLS and FALL_DIRECTIONS,
// because it decides how many values those two read.
tdefhuman defhumans;
int32_t nhumancolors = 0, nclasses = 0, ngenders = 0, nattributes = 0, nskills = 0;
std::array<std::string, maxclasses + 1> professions_fnames;

namespace {

// The cursors start at 1, so a keyword that precedes any numbered entry writes to entry 1. The
// colours, genders, attributes and skills share g_entry, which is why each of them sets it back to
// 1 on opening.
int32_t g_class = 1;
int32_t g_entry = 1;

tdefclass& cls() {
    return defhumans.classes[g_class];
}

// An entry keyword of the small sub-sections: makes the entry current and raises the count;
// it resets nothing.
void entry_of(int32_t max, int32_t& count) {
    // The range 1..max fits arrays declared with max + 1 elements, so slot 0 is not reached
    // through this cursor.
    g_entry = read_int_in(1, max);
    // Numbers may come in any order and may leave gaps: SKILL 4 followed by SKILL 2 leaves nskills
    // at 4.
    if (g_entry > count) count = g_entry;
}

// Runs when a CLASS keyword opens a class. It leaves class_type, anim_count, attacks, attack and
// fall_dirs alone, so a second CLASS with the same number keeps their earlier values. Several
// defaults differ from the member initializers of tdefclass, such as head, nation and
// commbuttonpage.
void class_defaults(tdefclass& c) {
    c.name.clear();
    c.nation = -1;
    for (auto& n : c.symbols)
        for (auto& s : n)
            s.clear();
    for (auto& n : c.defined)
        n.fill(false);
    c.armor_bonus = c.speed_bonus = c.sight_bonus = 0;
    c.armor_bonus_desc = c.speed_bonus_desc = c.sight_bonus_desc = 0;
    c.sel_ox = 0;
    c.sel_oy = -30;
    c.sound_name = "none";
    c.sound_cycle = false;
    c.head = true;
    c.customsound.clear();
    c.height = 0;
    c.icon.clear();
    c.class_override = 0;
    c.PayloadOverride = 0;
    c.commbuttonpage = -1;
}

// Six values for nations 1..3 when the class serves all three, else two for its own nation.
template <class T, class Read> void per_nation(std::array<std::array<T, 3>, 4>& out, Read read) {
    // Values come nation by nation, gender 1 before gender 2. With nation 2 only out[2][1] and
    // out[2][2] are written, and the other slots keep what they held.
    if (cls().nation == -1) {
        for (int n = 1; n <= 3; ++n)
            for (int g = 1; g <= 2; ++g)
                out[n][g] = read();
    } else {
        out[cls().nation][1] = read();
        out[cls().nation][2] = read();
    }
}

void read_symbols() {
    tdefclass& c = cls();
    per_nation(c.symbols, [] { return read_word(); });
    // Every slot is tested again, including those this keyword did not read, so the flags agree
    // with the symbols. An empty symbol counts as undefined, and so does any symbol while no
    // Exists hook is set; the hook is tested before it is called.
    for (int n = 0; n <= 3; ++n)
        for (int g = 1; g <= 2; ++g)
            c.defined[n][g] = !c.symbols[n][g].empty() && GameFileHooks.Exists &&
                              GameFileHooks.Exists("people\\" + c.symbols[n][g] + ".gmz");
}

void read_bonus(uint8_t& desc, int32_t& value) {
    // The description byte stands before the bonus value in the data, so the two reads cannot be
    // swapped.
    desc = read_byte();
    value = read_int();
}

constexpr TRuleKeyword kColors[] = {
    {"COLORS_LABEL", [] { defhumans.COLORS_LABEL = read_word(); }},
    {"COLOR", [] { entry_of(maxhumancolors, nhumancolors); }},
    {"NAME", [] { defhumans.colors[g_entry].name = read_word(); }},
};
constexpr TRuleKeyword kGenders[] = {
    {"GENDER_LABEL", [] { defhumans.GENDER_LABEL = read_word(); }},
    {"GENDER", [] { entry_of(maxgenders, ngenders); }},
    {"NAME", [] { defhumans.genders[g_entry].name = read_word(); }},
    {"SYMBOL", [] { defhumans.genders[g_entry].symbol = read_word(); }},
};
constexpr TRuleKeyword kAttributes[] = {
    {"ATTRIBUTES_LABEL", [] { defhumans.ATTRIBUTES_LABEL = read_word(); }},
    {"ATTRIBUTE", [] { entry_of(maxattributes, nattributes); }},
    {"NAME", [] { defhumans.attributes[g_entry].name = read_word(); }},
};
constexpr TRuleKeyword kSkills[] = {
    {"SKILLS_LABEL", [] { defhumans.SKILLS_LABEL = read_word(); }},
    {"SKILL", [] { entry_of(maxskills, nskills); }},
    {"NAME", [] { defhumans.skills[g_entry].name = read_word(); }},
};

constexpr TRuleKeyword kClasses[] = {
    {"CLASS_LABEL", [] { defhumans.CLASS_LABEL = read_word(); }},
    {"CLASS",
     [] {
         g_class = read_int_in(1, maxclasses);
         if (g_class > nclasses) nclasses = g_class;
         // The cursor has to move first, because cls() looks the class up through g_class.
         class_defaults(cls());
     }},
    {"NAME",
     [] {
         cls().name = read_word();
         professions_fnames[g_class] = cls().name;
     }},
    {"CLASS_TYPE", [] { cls().class_type = TClassType(read_int()); }},
    {"CLASS_OVERRIDE", [] { cls().class_override = read_int(); }},
    // A class's sprites belong to one of the four nations; other nation numbers have no slot.
    {"NATION",
     [] {
         // read_nation can return numbers above 3, for example 7 from a numeric word. The range is
         // checked before the store because per_nation uses the field as an array index.
         const int32_t n = read_nation();
         check_range(std::to_string(n), n, 0, maxnations_people);
         cls().nation = n;
     }},
    {"HEAD", [] { cls().head = read_int() == 1; }},
    {"CUSTOMSOUND", [] { cls().customsound = read_word(); }},
    {"ICON", [] { cls().icon = read_word(); }},
    {"HEIGHT", [] { cls().height = static_cast<int16_t>(read_int_in(-32768, 32767)); }},
    {"PAYLOADOVERRIDE", [] { cls().PayloadOverride = read_int(); }},
    {"COMMBUTTONPAGE", [] { cls().commbuttonpage = read_int(); }},
    {"SYMBOLS", read_symbols},
    {"FALL_DIRECTIONS", [] { per_nation(cls().fall_dirs, [] { return read_int(); }); }},
    {"SPEED_BONUS", [] { read_bonus(cls().speed_bonus_desc, cls().speed_bonus); }},
    {"ARMOR_BONUS", [] { read_bonus(cls().armor_bonus_desc, cls().armor_bonus); }},
    {"SIGHT_BONUS", [] { read_bonus(cls().sight_bonus_desc, cls().sight_bonus); }},
    {"ATTACKS", [] { cls().attacks = read_int_in(0, 3); }},
    {"ANIM_COUNT", [] { cls().anim_count = read_int(); }},
    {"ATTACK",
     [] {
         // The block number selects slot 1..3 and is not compared with the ATTACKS value, which is
         // a separate field.
         const int32_t k = read_int_in(1, 3);
         read_defattack(cls().attack[k], "PEOPLE CLASSES");
     }},
    {"SEL_XY",
     [] {
         cls().sel_ox = read_int();
         cls().sel_oy = read_int();
     }},
    {"SOUND_NAME", [] { cls().sound_name = read_word(); }},
    {"SOUND_CYCLE", [] { cls().sound_cycle = read_int() == 1; }},
};

constexpr TRuleKeyword kPeople[] = {
    {"HUMAN_LABEL", [] { defhumans.HUMAN_LABEL = read_word(); }},
    {"NAME_LABEL", [] { defhumans.NAME_LABEL = read_word(); }},
    {"DESCRIPTION_LABEL", [] { defhumans.DESCRIPTION_LABEL = read_word(); }},
    {"SIGHT", [] { defhumans.sight = read_int(); }},
    {"COLORS",
     [] {
         // Opening a sub-section restarts its count but does not erase entries, so names from an
         // earlier read stay in the array beyond the new count.
         nhumancolors = 0;
         g_entry = 1;
         read_section(kColors, "END_OF_COLORS", "PEOPLE COLORS");
     }},
    {"CLASSES",
     [] {
         // Old class records also stay until a CLASS keyword opens their number again.
         nclasses = 0;
         g_class = 1;
         read_section(kClasses, "END_OF_CLASSES", "PEOPLE CLASSES");
     }},
    {"GENDERS",
     [] {
         ngenders = 0;
         g_entry = 1;
         read_section(kGenders, "END_OF_GENDERS", "PEOPLE GENDERS");
     }},
    {"ATTRIBUTES",
     [] {
         nattributes = 0;
         g_entry = 1;
         read_section(kAttributes, "END_OF_ATTRIBUTES", "PEOPLE ATTRIBUTES");
     }},
    {"SKILLS",
     [] {
         nskills = 0;
         g_entry = 1;
         read_section(kSkills, "END_OF_SKILLS", "PEOPLE SKILLS");
     }},
};

} // namespace

// Reads on top of whatever defhumans already holds; reset_people_rules is what gives a blank
// start.
void read_defhumans() {
    read_section(kPeople, "END_OF_PEOPLE", "PEOPLE");
}

// Restores the member initializers, not class_defaults, so a class that is never opened has nation
// 0 and head false. The cursors need no reset here because each sub-section sets its own on
// opening.
void reset_people_rules() {
    defhumans = {};
    nhumancolors = nclasses = ngenders = nattributes = nskills = 0;
    for (std::string& s : professions_fnames)
        s.clear();
}

} // namespace kelm

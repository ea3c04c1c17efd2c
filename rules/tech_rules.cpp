// The TECHNOLOGIES, TECHGROUP, UPGRADES and SHAPES sections.
#include "rules/tech_rules.h"

#include "core/diag/assertion.h"
#include "core/text/number_words.h"
#include "rules/gameinit.h"
#include "rules/rule_reader.h"

namespace kelm {

// Fills the tables of technologies, technology groups, upgrades and shapes from the rules text,
// with one read function for each section. Each function resets its section's cursor and hands
// read_section a keyword table. The table's functions capture nothing, so they share the g_
// variables: an entry keyword selects the current entry and the keywords after it write there.
// Entry numbers index the arrays directly, which is why these are one longer than their maximum.
std::array<tdeftech, maxtechs + 1> deftechs;
uint8_t ntechs = 0;
std::array<TTechGroup, maxtechgroups + 1> deftechgroups;
uint8_t ntechgroups = 0;
std::array<tdefupgrade, maxupgrades + 1> defupgrades;
int32_t nupgrades = 0;
std::array<thexshape, MaxShapes + 1> defshapes;

namespace {

// The current entry of each section, where 0 means none selected yet. g_order is the exception: it
// counts TECHNOLOGY keywords.
int32_t g_tech = 0;
int32_t g_order = 0;
int32_t g_group = 0;
int32_t g_upgrade = 0;
// Starts at 1, not 0, so HEXES before any SHAPE_TYPE goes to shape 1.
int32_t g_shape = 1;
// The line of each upgrade's latest UPGRADE keyword, for the divisor check at the section end.
std::array<int32_t, maxupgrades + 1> g_upgrade_line{};

// Entry 0 of these tables does not exist: a keyword before the section's first entry keyword
// has nowhere to go.
void need_entry(int32_t current, const char* keyword, const char* entryKeyword,
                const char* section) {
    if (current < 1)
        read_error(std::string(keyword) + " before the first " + entryKeyword + " in " + section,
                   rules_text_file.line);
}

// Handlers call this before they read their value, so a misplaced keyword is reported ahead of any
// fault in the value.
tdeftech& tech(const char* keyword) {
    need_entry(g_tech, keyword, "TECHNOLOGY", "TECHNOLOGIES");
    return deftechs[g_tech];
}

tdefupgrade& upgrade(const char* keyword) {
    need_entry(g_upgrade, keyword, "UPGRADE", "UPGRADES");
    return defupgrades[g_upgrade];
}

constexpr TRuleKeyword kTechnologies[] = {
    {"TECHNOLOGY",
     [] {
         g_tech = read_int_in(1, maxtechs);
         // ntechs is the highest number seen, not a count. Entries 5 and then 2 leave ntechs at 5
         // and get sort 1 and 2.
         if (g_tech > ntechs) ntechs = static_cast<uint8_t>(g_tech);
         ++g_order;
         // The order is kept in a byte.
         check_range(std::to_string(g_order) + " technologies", g_order, 1, 255);
         deftechs[g_tech].sort = static_cast<uint8_t>(g_order);
         // A technology without a HINT keyword thus ends with 0, even if an earlier load had set
         // one.
         deftechs[g_tech].LangID = 0;
     }},
    {"NAME",
     [] {
         tdeftech& e = tech("NAME");
         e.NAME = read_word();
     }},
    {"HINT",
     [] {
         tdeftech& e = tech("HINT");
         e.LangID = static_cast<uint16_t>(read_int_in(0, 65535));
     }},
    {"LAB",
     [] {
         tdeftech& e = tech("LAB");
         e.lab = read_byte();
     }},
    {"NATIONS",
     [] {
         tdeftech& t = tech("NATIONS");
         for (int i = 1; i <= 3; ++i)
             t.nations[i] = read_int() > 0;
     }},
    {"REQUIRES",
     [] {
         tdeftech& t = tech("REQUIRES");
         // The count comes first, then that many numbers: "REQUIRES 1 7" sets req1 to 7 and req2
         // to 0.
         const int32_t k = read_int();
         if (k < 0 || k > 2)
             read_error("TECHNOLOGY " + std::to_string(g_tech) + " requires too much",
                        rules_text_file.line);
         t.req1 = k >= 1 ? read_byte() : 0;
         t.req2 = k >= 2 ? read_byte() : 0;
     }},
    {"TIME",
     [] {
         tdeftech& e = tech("TIME");
         e.time = static_cast<int16_t>(read_int_in(-32768, 32767));
     }},
};

constexpr TRuleKeyword kTechGroups[] = {
    {"GROUP",
     [] {
         g_group = read_int_in(1, maxtechgroups);
         if (g_group > ntechgroups) ntechgroups = static_cast<uint8_t>(g_group);
     }},
    {"TECH",
     [] {
         need_entry(g_group, "TECH", "GROUP", "TECHGROUPS");
         TTechGroup& g = deftechgroups[g_group];
         const int32_t t = read_int_in(0, 65535);
         if (g.Count >= maxgrouptechs)
             read_error("More than " + std::to_string(maxgrouptechs) + " technologies in GROUP " +
                            std::to_string(g_group) + " in " + GameInit_FileName,
                        rules_text_file.line);
         // Techs is filled from index 1, so Count is also the index of the last one stored.
         g.Techs[++g.Count] = static_cast<uint16_t>(t);
     }},
};

constexpr TRuleKeyword kUpgrades[] = {
    {"UPGRADE",
     [] {
         const std::string word = read_word();
         const int32_t n = StrToInt(word);
         check_range(word, n, 1, INT32_MAX);
         // Only a number above all earlier ones in this section clears its entry. Naming 5 twice
         // keeps the levels read the first time.
         if (n > nupgrades) {
             if (n > maxupgrades) AssertionFailure("Maxupgrades!", __FILE__, __LINE__);
             nupgrades = n;
             defupgrades[n] = tdefupgrade{};
         }
         defupgrades[n].defined = true;
         // A line other than 0 also tells read_defupgrades that this section named the upgrade.
         g_upgrade_line[static_cast<size_t>(n)] = rules_text_file.line;
         g_upgrade = n;
     }},
    {"LEVEL",
     [] {
         tdefupgrade& u = upgrade("LEVEL");
         const std::string word = read_word();
         const int32_t l = StrToInt(word);
         check_range(word, l, 0, INT32_MAX);
         // Read even for a level above 3, so that the next word is a keyword again.
         const int32_t v = read_int();
         // A level above 3 stores nothing, so its value is not checked either.
         if (l <= 3 && is_divisor_upgrade(g_upgrade))
             check_range(std::to_string(v), v, 1, divisor_upgrade_max(g_upgrade));
         // A level's value also fills the levels above it: LEVEL 1 with 20 and then LEVEL 3 with
         // 50 gives 20, 20, 50 for levels 1 to 3. Levels must therefore come in rising order, or a
         // lower one overwrites a higher.
         for (int32_t i = l; i <= 3; ++i)
             u.values[i] = v;
     }},
    {"TECH",
     [] {
         tdefupgrade& u = upgrade("TECH");
         for (int i = 1; i <= 3; ++i)
             u.tech[i] = read_int();
     }},
    {"UHP", [] { upgrade("UHP").uhp = true; }},
    {"UVP", [] { upgrade("UVP").uvp = true; }},
    {"UBP", [] { upgrade("UBP").ubp = true; }},
    {"LOS", [] { upgrade("LOS").los = true; }},
};

constexpr TRuleKeyword kShapes[] = {
    {"SHAPE_TYPE",
     [] {
         const std::string word = read_word();
         const int32_t n = StrToInt(word);
         // Too high a number gets its own message; check_range is left to catch those below 1.
         if (n > MaxShapes) read_error("in SHAPES_TYPE", rules_text_file.line);
         check_range(word, n, 1, MaxShapes);
         g_shape = n;
     }},
    {"HEXES", [] { read_shape(defshapes[g_shape]); }},
};

} // namespace

void read_deftech() {
    ntechs = 0;
    g_order = 0;
    g_tech = 0;
    read_section(kTechnologies, "END_OF_TECHNOLOGIES", "TECHNOLOGIES");
}

void read_deftechgroups() {
    ntechgroups = 0;
    // TECH appends after Count, so groups kept from an earlier load would grow instead of being
    // replaced.
    deftechgroups = {};
    g_group = 0;
    read_section(kTechGroups, "END_OF_TECHGROUPS", "TECHGROUPS");
}

bool is_divisor_upgrade(int32_t upgrade) {
    for (int32_t d : divisor_upgrades)
        if (d == upgrade) return true;
    return false;
}

int32_t divisor_upgrade_max(int32_t upgrade) {
    // The upper limit for a divisor upgrade's level value; the lower limit is 1 for all of them.
    return upgrade == upgr_TauField ? 100 : INT32_MAX;
}

void read_defupgrades() {
    nupgrades = 0;
    g_upgrade = 0;
    g_upgrade_line.fill(0);
    read_section(kUpgrades, "END_OF_UPGRADES", "UPGRADES");
    // A level the file left unset is 0; the game divides by these.
    for (int32_t n : divisor_upgrades) {
        const tdefupgrade& u = defupgrades[static_cast<size_t>(n)];
        // An upgrade not named in this section is not checked. One that is named needs all four
        // levels above 0: with LEVEL 1 alone, a freshly cleared entry still has 0 at level 0 and
        // ends the load.
        if (g_upgrade_line[static_cast<size_t>(n)] == 0) continue;
        for (int32_t level = 0; level <= 3; ++level)
            if (u.values[static_cast<size_t>(level)] <= 0)
                read_error("UPGRADE " + std::to_string(n) + " has no value above 0 for LEVEL " +
                               std::to_string(level) + " in " + GameInit_FileName,
                           g_upgrade_line[static_cast<size_t>(n)]);
    }
}

void read_shapes() {
    g_shape = 1;
    read_section(kShapes, "END_OF_SHAPES", "SHAPES");
}

void free_shapes() {
    for (thexshape& s : defshapes)
        s = thexshape{};
}

// The g_ cursors are left out, since each read function sets its own before it starts.
void reset_tech_rules() {
    deftechs = {};
    ntechs = 0;
    deftechgroups = {};
    ntechgroups = 0;
    defupgrades = {};
    nupgrades = 0;
    free_shapes();
}

} // namespace kelm

// The SAIL menu's lists as script text.
#include "programs/kelmed/sail_lists.h"

#include "editor/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/rule_blocks.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"

#include <array>

namespace kelm {

namespace {

// n in decimal, with leading blanks to `width` characters.
std::string right(int32_t n, size_t width) {
    // A number wider than the field is kept whole, so the columns shift but no digit is lost: 7 in
    // width 3 gives two blanks and "7", 1234 gives "1234". A minus sign counts towards the width.
    const std::string s = std::to_string(n);
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string rules_text(const std::string& label) {
    std::string text;
    get_string(label, text);
    return text;
}

// "[a,b,c,d]" of the four class entries 1..4.
std::string four(const std::array<uint8_t, 5>& values) {
    // Entry 0 of the array is skipped, so the loop runs from 1 and puts a comma before entries 2
    // to 4.
    std::string text = "[";
    for (size_t i = 1; i <= 4; ++i)
        text += (i > 1 ? "," : "") + std::to_string(values[i]);
    return text + "]";
}

// Builds one bracketed list for a human. The fields are positional, so their order and the fixed
// "00," must stay as they are for a script that reads the list.
std::string character_entry(const TQVHuman& h) {
    // The gallery is folded into the sign: face 12 of "ru" is written as 12, of "us" as -12, and a
    // face of another gallery as 0.
    const int32_t face = h.galery == "ru" ? h.cxichtu : h.galery == "us" ? -h.cxichtu : 0;
    std::string long_id = "'" + h.ident + "',";
    // Quotes and comma count towards the 16 characters: "Bob" makes 6 and gets 10 blanks. A longer
    // identifier is not cut.
    if (long_id.size() < 16) long_id.append(16 - long_id.size(), ' ');
    // A shorter identifier gives all it has: an empty one, an empty text.
    const std::string short_id = "'" + h.ident.substr(0, 3) + "',";
    // Indexed by nation and class number, with an empty text for 0. The bounds tests below keep a
    // higher number from reading past the table; it then writes nothing, so the list has one field
    // fewer.
    static const char* const nations[] = {"", "'U',", "'A',", "'R',"};
    static const char* const classes[] = {"", "'sol',", "'eng',", "'mec',", "'sci',"};
    return "[" + right(face, 3) + "," + long_id + short_id + (h.pohlavi == 1 ? "'M'," : "'F',") +
           (h.narod <= 3 ? nations[h.narod] : "") + "00," +
           (h.povolani <= 4 ? classes[h.povolani] : "") + four(h.bskills) + "," + four(h.skills) +
           "," + "'" + h.jmeno + "'," + right(h.dulezitost, 3) + ",[" + right(h.attr[1], 2) + "," +
           right(h.attr[2], 2) + "]]";
}

} // namespace

// Walks the unit numbers from 1 and skips units that are no building. A side number above maxsides
// or a type the rules lack leaves its name empty instead of being looked up.
std::string building_list_text(int32_t player_side) {
    std::string text;
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVBuilding* b = as_building(unit_by_number(n));
        if (!b || (player_side != 0 && b->strana != player_side)) continue;
        const tdefbuilding* type = building_def(b->druh);
        text += right(b->xs, 3) + "," + right(b->ys, 3) + "," + right(b->smer, 2) + " {" +
                right(n, 3) + ": " + (b->placed ? "placed " : "hidden ") +
                (b->strana <= maxsides ? rules_text(defsides.sides[b->strana].name) : "") + " " +
                (type ? rules_text(type->NAME) : "");
        if (!b->ident.empty()) text += ", " + b->ident;
        if (b->narod == 0) text += ", APE !!!";
        text += " }\r";
    }
    return text;
}

// The separator is written before an entry, not after it, so the last one has no trailing comma; a
// map without matching humans gives "[]".
std::string character_list_text() {
    std::string text = "[";
    bool first = true;
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVHuman* h = as_human(unit_by_number(n));
        if (!h || !h->placed || h->jeuvnitr) continue;
        if (!first) text += ", \r";
        first = false;
        text += character_entry(*h);
    }
    return text + "]";
}

std::string source_list_text() {
    std::string text;
    // Markers count from 1. The second bound keeps the index within the table should nspecs exceed
    // maxspecs.
    for (int32_t i = 1; i <= nspecs && i <= maxspecs; ++i) {
        const tspec& m = specs[size_t(i)];
        if (m.typ != spec_oil && m.typ != spec_kelmium) continue;
        text += right(m.hx, 3) + "," + right(m.hy, 3) + ", {" +
                (m.typ == spec_oil ? " OIL" : " KELMITE") + " }\r";
    }
    return text;
}

// Collects one text per group and joins them at the end, so the groups keep the table's order
// whatever the order of the units. Side 0 has no special meaning here, unlike in
// building_list_text.
std::string base_positions_text(int32_t player_side) {
    struct TGroup {
        const char* name;
        int32_t first_kind, last_kind;
    };
    // Each group takes the kinds from its first to its last, both included, so the ranges rest on
    // the numeric order of the bud_ constants. A kind that fell into two ranges would be listed
    // under both.
    static constexpr std::array<TGroup, 12> groups{
        {{"mcs_depot_pos", bud_depot, bud_warehouse},
         {"mcs_armoury_pos", bud_armoury, bud_barracks},
         {"mcs_fact_pos", bud_workshop, bud_factory},
         {"mcs_lab_pos", bud_lab, bud_lab2},
         {"mcs_power_pos", bud_ppoil, bud_ppkelmium},
         {"mcs_defend_pos", bud_breast, bud_turret},
         {"mcs_ext_pos", bud_etrack, bud_elaser},
         {"mcs_oilmine_pos", bud_moil, bud_moil},
         {"mcs_sibmine_pos", bud_mkelmium, bud_mkelmium},
         {"mcs_teleport_pos", bud_teleport, bud_teleport},
         {"mcs_tower_pos", bud_ct, bud_ct},
         {"mcs_behemoth_pos", bud_behemoth, bud_behemoth}}};
    std::array<std::string, 12> texts;
    for (size_t g = 0; g < groups.size(); ++g)
        texts[g] = groups[g].name;
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVBuilding* b = as_building(unit_by_number(n));
        // A building of a type the rules lack has no kind to be grouped by.
        if (!b || !b->placed || b->strana != player_side || !building_def(b->druh)) continue;
        const int32_t kind = get_kind(b->druh);
        for (size_t g = 0; g < groups.size(); ++g)
            if (kind >= groups[g].first_kind && kind <= groups[g].last_kind)
                texts[g] += ", [" + std::to_string(b->xs) + ", " + std::to_string(b->ys) + ", " +
                            std::to_string(b->smer) + "]";
    }
    // Closes one group and opens the next between the texts. A group without buildings still
    // appears with its bare name, so the result starts like "  [ [mcs_depot_pos, [10, 12, 3]],"
    // and has 12 groups in any case.
    std::string text = "  [ [";
    for (size_t g = 0; g < texts.size(); ++g)
        text += (g > 0 ? "],\r  [" : "") + texts[g];
    return text + "] ];";
}

} // namespace kelm

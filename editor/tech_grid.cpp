// The technologies and restrictions grid's rules.
#include "editor/tech_grid.h"

#include "rules/building_rules.h"
#include "rules/rule_blocks.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"

namespace kelm {

namespace {

// A change can need several rounds to travel a chain of links, since a pass in ascending order may
// already have gone by the row it affects. The count is fixed, with no test for an early end.
constexpr int32_t consistency_rounds = 8;

std::string shown_name(const std::string& label) {
    std::string text;
    // When the lookup leaves `text` empty, the label itself is shown.
    get_string(label, text);
    return text.empty() ? label : text;
}

// Technologies count from 1. Both limits matter: `ntechs` is how many are defined, `maxtechs` how
// many the tables can hold.
bool valid_tech(int32_t t) {
    return t >= 1 && t <= std::min<int32_t>(ntechs, maxtechs);
}

// Kinds count from 0, unlike technologies, so 0 passes here.
bool valid_kind(int32_t k) {
    return k >= 0 && k <= maxrestricts;
}

// Null when no nation has a building of this kind; callers must test it before reading the rules.
const tdefbuilding* kind_type(int32_t kind) {
    const int32_t b = kind_building(kind);
    return b > 0 ? &defbuildings.buildings[size_t(b)] : nullptr;
}

// A side cell marked same as default whose flags differ from the default cell's loses the mark.
void drop_default_marks(TTechTable& tech_cells) {
    for (int32_t t = 1; valid_tech(t); ++t) {
        auto& row = tech_cells[size_t(t)];
        // Starts at 1 because column 0 is the default itself.
        for (size_t c = 1; c < 10; ++c)
            if (row[c].def && (row[c].enab != row[0].enab || row[c].res != row[0].res))
                row[c].def = false;
    }
}

// The kinds that a kind's being allowed brings with it (and whose absence forbids it).
template <class F> void kind_links(int32_t kind, F&& f, int32_t link8) {
    // `f` gets the linked kind: 6 for kind 9 and 3 for kinds 16 to 25. For 10 to 15 the caller
    // supplies it: consistent_upgrade passes 8, consistent_downgrade passes 7. Other kinds have no
    // link.
    if (kind == 9) f(6);
    if (kind >= 10 && kind <= 15) f(link8);
    if (kind >= 16 && kind <= 25) f(3);
}

} // namespace

int32_t kind_building(int32_t kind, const TNations* nations) {
    for (int32_t n = 1; n <= 3; ++n) {
        // A null `nations` lets all three count.
        if (nations && !(*nations)[size_t(n)]) continue;
        if (const int32_t b = try_find_building(kind, n); b > 0) return b;
    }
    return 0;
}

int32_t tech_requirement_depth(int32_t tech) {
    int32_t depth = 0;
    // Only the first requirement is followed. A technology that needs B, which needs C, which
    // needs nothing, has depth 2. The cap of 3 also ends the walk if requirements form a circle.
    for (int32_t t = tech; depth < 3 && valid_tech(t) && deftechs[size_t(t)].req1 > 0;
         t = deftechs[size_t(t)].req1)
        ++depth;
    return depth;
}

std::vector<TTechRow> tech_rows(const TTechTable& table, const TNations& nations) {
    std::vector<TTechRow> rows;
    // Scanning position by position orders the rows by `sort`, with equal positions in order of
    // id. A technology whose `sort` lies outside 0 to 200 is not listed.
    for (int32_t position = 0; position <= 200; ++position)
        for (int32_t t = 1; valid_tech(t); ++t) {
            const tdeftech& d = deftechs[size_t(t)];
            if (d.sort != position) continue;
            bool available = false;
            // One chosen nation that has the technology is enough.
            for (size_t n = 1; n <= 3; ++n)
                available = available || (nations[n] && d.nations[n]);
            if (!available) continue;
            TTechRow row;
            row.id = t;
            row.name = std::string(size_t(tech_requirement_depth(t)), ' ') + shown_name(d.NAME);
            for (size_t c = 0; c < 10; ++c) {
                const ttech& cell = table[size_t(t)][c];
                // `res` is tested first, so a cell that is both enabled and invented shows as
                // invented.
                TTechCell v = cell.res    ? TTechCell::invented
                              : cell.enab ? TTechCell::enabled
                                          : TTechCell::disabled;
                // The mark hides a side's own flags; in column 0 it is ignored, as there is no
                // default behind it to follow.
                if (c > 0 && cell.def) v = TTechCell::same;
                row.cell[c] = tech_cell_text(v, int32_t(c));
            }
            rows.push_back(std::move(row));
        }
    return rows;
}

std::vector<TTechRow> restriction_rows(const TRestrictTable& table, const TNations& nations) {
    std::vector<TTechRow> rows;
    for (int32_t kind = 0; kind <= maxrestricts; ++kind) {
        // The name and the upgrade shown come from the first chosen nation that has this kind, so
        // they can change with the selection.
        const int32_t b = kind_building(kind, &nations);
        if (b <= 0) continue;
        const tdefbuilding& d = defbuildings.buildings[size_t(b)];
        std::string name = shown_name(d.NAME);
        // Everything up to the first blank is dropped, so a name like "X Depot" shows as "Depot";
        // a name without a blank leaves only the number.
        const size_t blank = name.find(' ');
        name = blank == std::string::npos ? std::string() : name.substr(blank + 1);
        TTechRow row;
        row.id = kind;
        // Kind 0 is a kind too (the depot a warehouse is upgraded from); none is negative.
        row.name = (d.upgraded_from >= 0 ? "  " : "") + std::to_string(kind) + ". " + name;
        const auto& r = table[size_t(kind)];
        for (size_t c = 0; c < 10; ++c) {
            // The table has no mark for following the default, so equality stands in for it: a
            // side set by hand to the default's value also shows as blank.
            const TTechCell v = c > 0 && r[c] == r[0] ? TTechCell::same
                                : r[c]                ? TTechCell::enabled
                                                      : TTechCell::disabled;
            row.cell[c] = tech_cell_text(v, int32_t(c));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TTechCell tech_cell_value(const std::string& text) {
    // Only the first character counts, and only as a capital. Each text that tech_cell_text gives
    // for a side column reads back as the value it came from.
    const char c = text.empty() ? ' ' : text[0];
    if (c == 'D') return TTechCell::disabled;
    if (c == 'E') return TTechCell::enabled;
    if (c == 'I' || c == 'R') return TTechCell::invented;
    return TTechCell::same;
}

std::string tech_cell_text(TTechCell value, int32_t column) {
    switch (value) {
    case TTechCell::disabled:
        return "Disabled";
    case TTechCell::enabled:
        return "Enabled";
    case TTechCell::invented:
        return "Invented";
    case TTechCell::same:
        break;
    }
    // The default column has nothing to follow, so a blank value there reads "Disabled" and is
    // read back as disabled.
    return column == 0 ? "Disabled" : " ";
}

TTechCell tech_cell_after_key(TTechCell value, TTechKey key, TTechTab tab) {
    const bool techs_tab = tab == TTechTab::technologies;
    switch (key) {
    case TTechKey::step:
        // Steps through the enum in order and wraps. Technologies go blank, disabled, enabled,
        // invented, blank; restrictions leave out invented, so enabled (2) goes to (2 + 1) % 3 =
        // 0, blank. The numbers of TTechCell must stay consecutive for this.
        return TTechCell((int32_t(value) + 1) % (techs_tab ? 4 : 3));
    case TTechKey::same:
        return TTechCell::same;
    case TTechKey::disabled:
        return TTechCell::disabled;
    case TTechKey::enabled:
        return TTechCell::enabled;
    case TTechKey::invented:
        // A restriction can't be invented, so there the key changes nothing.
        return techs_tab ? TTechCell::invented : value;
    case TTechKey::other:
        break;
    }
    return value;
}

void read_back_tech_rows(const std::vector<TTechRow>& rows, TTechTable& table) {
    for (const TTechRow& row : rows) {
        // The id picks the table row, so technologies not listed for the chosen nations keep their
        // values.
        if (!valid_tech(row.id)) continue;
        auto& cells = table[size_t(row.id)];
        for (size_t c = 0; c < 10; ++c) {
            ttech& t = cells[c];
            switch (tech_cell_value(row.cell[c])) {
            case TTechCell::disabled:
                // Progress is kept for disabled and invented cells, but enabling a cell starts it
                // again from 0.
                t = {false, false, false, t.progress};
                break;
            case TTechCell::enabled:
                t = {false, true, false, 0};
                break;
            case TTechCell::invented:
                t = {false, true, true, t.progress};
                break;
            case TTechCell::same:
                // Copies the default cell's current values. Column 0 is handled first, so a side
                // takes the default just read from this row, not the one from before the edit.
                t = {true, cells[0].enab, cells[0].res, cells[0].progress};
                break;
            }
        }
    }
}

void read_back_restriction_rows(const std::vector<TTechRow>& rows, TRestrictTable& table) {
    for (const TTechRow& row : rows) {
        if (!valid_kind(row.id)) continue;
        auto& cells = table[size_t(row.id)];
        for (size_t c = 0; c < 10; ++c) {
            const TTechCell v = tech_cell_value(row.cell[c]);
            // Column 0 is again written before the sides that copy it. Any value but disabled
            // counts as allowed.
            cells[c] = v == TTechCell::same ? cells[0] : v != TTechCell::disabled;
        }
    }
}

std::string tech_requirement_text(int32_t tech) {
    // An unknown technology gives an empty text.
    if (!valid_tech(tech)) return {};
    const tdeftech& d = deftechs[size_t(tech)];
    auto name = [](int32_t t) {
        // A requirement outside the valid range shows as an empty pair of quotes.
        return "'" + (valid_tech(t) ? shown_name(deftechs[size_t(t)].NAME) : std::string()) + "'";
    };
    std::string text = "Technology '" + shown_name(d.NAME) + "' requires ";
    if (d.req1 > 0 && d.req2 > 0)
        text += name(d.req1) + " and " + name(d.req2);
    else if (d.req1 > 0 || d.req2 > 0)
        text += name(d.req1 > 0 ? d.req1 : d.req2);
    else
        text += "nothing";
    text += ".";
    // Each entry brings its own leading blank, so the nations can simply be appended; entry 0 is
    // unused.
    static const char* const nations[4] = {"", " Americans.", " Arabians.", " Russians."};
    for (size_t n = 1; n <= 3; ++n)
        if (d.nations[n]) text += nations[n];
    return text;
}

void tech_set_all(TTechAll what, TTechTab tab, TTechTable& tech_cells,
                  TRestrictTable& restrict_cells) {
    if (tab == TTechTab::technologies) {
        for (int32_t t = 1; valid_tech(t); ++t)
            for (size_t c = 0; c < 10; ++c) {
                ttech& cell = tech_cells[size_t(t)][c];
                // All columns get the same flags, so the sides can truthfully be marked as
                // following the default. Progress is left alone.
                cell.def = c > 0;
                // Inventing also enables, since an invented technology must be enabled too.
                cell.enab = what != TTechAll::disable;
                cell.res = what == TTechAll::invent;
            }
        return;
    }
    // Restrictions know only allowed and forbidden, so inventing leaves them as they are.
    if (what == TTechAll::invent) return;
    for (auto& row : restrict_cells)
        row.fill(what == TTechAll::enable);
}

void consistent_upgrade(bool cross, TTechTab tab, TTechTable& tech_cells,
                        TRestrictTable& restrict_cells) {
    // This direction only turns flags on: whatever is allowed brings along what it needs. A row's
    // own flags are never cleared, only its mark as default.
    for (int32_t round = 0; round < consistency_rounds; ++round) {
        if (cross || tab == TTechTab::restrictions)
            for (int32_t k = 0; k <= maxrestricts; ++k) {
                const tdefbuilding* b = kind_type(k);
                // A kind without a building type has no rules to follow.
                if (!b) continue;
                for (size_t c = 0; c < 10; ++c) {
                    // An allowed upgrade allows the kind it is built from.
                    if (valid_kind(b->upgraded_to) && restrict_cells[size_t(b->upgraded_to)][c])
                        restrict_cells[size_t(k)][c] = true;
                    // An allowed building enables its technology in the same column.
                    if (cross && restrict_cells[size_t(k)][c] && valid_tech(b->tech)) {
                        ttech& t = tech_cells[b->tech][c];
                        t.enab = true;
                        if (!tech_cells[b->tech][0].enab) t.def = false;
                    }
                    kind_links(
                        k,
                        [&](int32_t other) {
                            // Kind 12 being allowed allows kind 8, for example.
                            if (restrict_cells[size_t(k)][c])
                                restrict_cells[size_t(other)][c] = true;
                        },
                        8);
                }
            }
        // Runs after the buildings, so that technologies they have just enabled reach their own
        // requirements in the same round.
        if (cross || tab == TTechTab::technologies)
            for (int32_t t = 1; valid_tech(t); ++t) {
                const tdeftech& d = deftechs[size_t(t)];
                for (size_t c = 0; c < 10; ++c) {
                    const ttech cell = tech_cells[size_t(t)][c];
                    // An enabled technology allows the kind of its laboratory.
                    if (cross && cell.enab && valid_kind(d.lab)) restrict_cells[d.lab][c] = true;
                    for (const int32_t req : {int32_t(d.req1), int32_t(d.req2)}) {
                        if (!valid_tech(req)) continue;
                        // Enabled and invented pass to both requirements separately. A requirement
                        // with a higher id is still to come in this pass; one with a lower id
                        // hands the change on in the next round.
                        if (cell.enab) tech_cells[size_t(req)][c].enab = true;
                        if (cell.res) tech_cells[size_t(req)][c].res = true;
                    }
                }
            }
        // Needed after the flags change: a side that now differs from column 0 would otherwise
        // still show as blank, and reading the grid back would overwrite it with the default.
        if (cross || tab == TTechTab::technologies) drop_default_marks(tech_cells);
    }
}

void consistent_downgrade(bool cross, TTechTab tab, TTechTable& tech_cells,
                          TRestrictTable& restrict_cells) {
    // The reverse of consistent_upgrade: flags are only turned off, so whatever lacks something it
    // needs is lost. Technologies come first here, so that with `cross` the buildings see the
    // technologies lost in this round.
    for (int32_t round = 0; round < consistency_rounds; ++round) {
        if (cross || tab == TTechTab::technologies)
            for (int32_t t = 1; valid_tech(t); ++t) {
                const tdeftech& d = deftechs[size_t(t)];
                for (size_t c = 0; c < 10; ++c) {
                    ttech& cell = tech_cells[size_t(t)][c];
                    if (cross && valid_kind(d.lab) && !restrict_cells[d.lab][c]) cell.enab = false;
                    for (const int32_t req : {int32_t(d.req1), int32_t(d.req2)}) {
                        if (!valid_tech(req)) continue;
                        // Both requirements must be enabled for the technology to stay enabled,
                        // and both invented for it to stay invented.
                        if (!tech_cells[size_t(req)][c].enab) cell.enab = false;
                        if (!tech_cells[size_t(req)][c].res) cell.res = false;
                    }
                    // Keeps the rule that an invented technology is also enabled, whichever check
                    // above disabled it.
                    if (!cell.enab) cell.res = false;
                }
            }
        if (cross || tab == TTechTab::technologies) drop_default_marks(tech_cells);
        if (cross || tab == TTechTab::restrictions)
            for (int32_t k = 0; k <= maxrestricts; ++k) {
                const tdefbuilding* b = kind_type(k);
                if (!b) continue;
                for (size_t c = 0; c < 10; ++c) {
                    // An upgrade is forbidden along with the kind it is made from.
                    if (valid_kind(b->upgraded_from) &&
                        !restrict_cells[size_t(b->upgraded_from)][c])
                        restrict_cells[size_t(k)][c] = false;
                    if (cross && valid_tech(b->tech) && !tech_cells[b->tech][c].enab)
                        restrict_cells[size_t(k)][c] = false;
                    kind_links(
                        k,
                        [&](int32_t other) {
                            // Here the link is read the other way: with 7 forbidden, kinds 10 to
                            // 15 become forbidden.
                            if (!restrict_cells[size_t(other)][c])
                                restrict_cells[size_t(k)][c] = false;
                        },
                        7);
                }
            }
    }
}

} // namespace kelm

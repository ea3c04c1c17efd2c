// The computer players' shared tools; see macro_tools.h.
#include "ai/macro_tools.h"

#include "ai/macro_saving.h"
#include "core/diag/assertion.h"
#include "core/text/keyword_stream.h"
#include "map/stat_preview.h"
#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "sail/runtime/values.h"
#include "sail/world/world_builtins.h"
#include "session/orders/task_list_ops.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Supplies unit-number sets, unit lists, area tests and force strengths, and puts each of them on
// the keyword stream and reads it back. A unit's figures pass through one formula into three
// numbers, these are summed into a group's totals, and two such groups are compared by weights
// refined over a few rounds. Those weights are the shared state kept here, and a full comparison
// overwrites them. Readers take the values inside a block in the order its writer puts them, so
// the two must change together.
std::array<std::array<double, 4>, 3> mckoef{};

void additem(tsezn& s, int32_t number) {
    // Places run from 1 to maxmcunits, so n is raised before it serves as the index and items[0]
    // stays unused. A number that arrives when the set is full is dropped without a report.
    if (s.n < maxmcunits) s.items[static_cast<size_t>(++s.n)] = number;
}

bool is_in_sezn(int32_t number, const tsezn& s) {
    for (int32_t i = 1; i <= s.n; ++i)
        if (s.items[static_cast<size_t>(i)] == number) return true;
    return false;
}

bool excl_sezn_index(int32_t index, tsezn& s) {
    if (index < 1 || index > s.n) return false;
    // The later numbers move down one place, which keeps insertion order: taking index 2 out of 4,
    // 7, 9 leaves 4, 9.
    for (int32_t i = index; i < s.n; ++i)
        s.items[static_cast<size_t>(i)] = s.items[static_cast<size_t>(i) + 1];
    --s.n;
    return true;
}

bool excl_sezn(int32_t number, tsezn& s) {
    for (int32_t i = 1; i <= s.n; ++i)
        if (s.items[static_cast<size_t>(i)] == number) return excl_sezn_index(i, s);
    return false;
}

bool incl_sezn(int32_t number, tsezn& s) {
    if (is_in_sezn(number, s)) return true;
    additem(s, number);
    // False says only that the number was not there before. In a full set additem drops it and the
    // result is the same.
    return false;
}

bool incl_sezn_full(int32_t number, tsezn& s) {
    if (s.n > maxmcunits) return false;
    return incl_sezn(number, s);
}

void empty_sezn(tsezn& s) {
    // Only the count is reset. Old numbers stay in the array, so readers must stop at n.
    s.n = 0;
}

bool is_in_plist(int32_t number, const tplist& l) {
    return std::find(l.begin(), l.end(), number) != l.end();
}

void zarad_jednotku(int32_t number, tplist& l) {
    // Duplicates are not checked; a caller that wants a single entry removes the number first, as
    // AddMcUnit does.
    l.insert(l.begin(), number);
}

bool opatrne_seber_jednotku(int32_t number, tplist& l) {
    const auto it = std::find(l.begin(), l.end(), number);
    if (it == l.end()) return false;
    l.erase(it);
    return true;
}

void seber_jednotku(int32_t number, tplist& l) {
    // For callers whose own bookkeeping says the number must be in the list; where absence is
    // normal, opatrne_seber_jednotku returns false instead.
    if (!opatrne_seber_jednotku(number, l)) throw EAssertionFailed("Mc - internal error 4.");
}

void get_areadef(tareadef& def, const tvalue& value) {
    // Clearing first means a list of fewer than three items leaves typ 0, an area that no unit is
    // in.
    def = {};
    if (value.typ == value_list) {
        const auto items = list_items(value);
        if (items.size() >= 3) {
            def.typ = 2;
            def.x = to_int(items[0]);
            def.y = to_int(items[1]);
            def.r = to_int(items[2]);
        }
        return;
    }
    def.typ = 1;
    def.ar = to_int(value);
}

void unit_area_hex(const TQVUnit& unit, int32_t& x, int32_t& y) {
    const TQVUnit* at = &unit;
    if (const TQVHuman* h = as_human(&unit); h && h->jeuvnitr) at = h->jeuvnitr;
    x = at->xs;
    y = at->ys;
}

int32_t class_type(const TQVUnit& unit) {
    return static_cast<int32_t>(get_class_type(unit));
}

// A driver is off the map inside its vehicle, so the map area is tested at the container's hex
// whether the unit itself is placed or not.
bool is_in_areadef(const TQVUnit* unit, const tareadef& def) {
    if (!unit || (def.typ != 1 && def.typ != 2)) return false;
    int32_t x = 0, y = 0;
    unit_area_hex(*unit, x, y);
    if (def.typ == 1) return hex_in_area(x, y, def.ar);
    // The radius is inclusive: with r = 3 a unit at distance 3 is inside and one at 4 is not.
    return vzdalenost(x, y, def.x, def.y) <= def.r;
}

tukol* mc_order(TQVUnit& unit, unsigned char kind, TQVUnit* target, bool replace) {
    tukol* t = replace ? nahrad_ukoly_novym(unit, true) : pridej_dalsi_ukol(unit, true);
    t->druh = kind;
    t->cilobj = target;
    if (target) {
        // The hex is copied once, when the order is given. Without a target the task's hex is left
        // as the list routine made it.
        t->cilxs = target->xs;
        t->cilys = target->ys;
    }
    return t;
}

void resetuj_silu(tsila& s) {
    s = {};
}

tstrength3 spocti_silu_z_vlastnosti(int32_t health, int32_t speed, int32_t defence, int32_t sight,
                                    int32_t range, int32_t ef1, int32_t ef2, int32_t ef3) {
    // The floor of 5 keeps one very low or zero figure from wiping out the whole product.
    speed = std::max(speed, 5);
    range = std::max(range, 5);
    sight = std::max(sight, 5);
    const double raw = std::sqrt(std::sqrt(sight / 10.0) * (speed / 20.0) * range / 10.0) * defence;
    // Ties to even, as the game's rounding gives them (the default rounding mode).
    const int64_t e = static_cast<int64_t>(std::nearbyint(raw));
    // Health scales the strength linearly from 180 and counts as nothing up to 250. With sight 10,
    // speed 20, range 10 and defence 40 the root is 1 and e is 40; health 1000 gives k = 820 * 40
    // / 820 = 40, health 590 gives 20. The 64-bit product avoids overflow before the clamp.
    const int64_t k = health <= 250 ? 0 : (int64_t{health - 180} * e) / 820;
    auto clamp32 = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {clamp32(k * ef1), clamp32(k * ef2), clamp32(k * ef3)};
}

tstrength3 spocti_silu(const TQVUnit* unit) {
    if (!unit) return {};
    const TUnitFigures fig = get_unit_parameters(unit);
    return spocti_silu_z_vlastnosti(unit->health, fig.speed, fig.defend, fig.sight, fig.range,
                                    fig.eff1, fig.eff2, fig.eff3);
}

void pricti_silu(tsila& s, int32_t t, int32_t, int32_t, int32_t health, int32_t speed,
                 int32_t defence, int32_t sight, int32_t range, int32_t ef1, int32_t ef2,
                 int32_t ef3) {
    // The damage type picks the row, and row 0 is unused, so a unit with a type outside 1..3 adds
    // nothing. The unit type and side are accepted but play no part.
    if (t < 1 || t > 3) return;
    const tstrength3 v =
        spocti_silu_z_vlastnosti(health, speed, defence, sight, range, ef1, ef2, ef3);
    auto& row = s.reff[static_cast<size_t>(t)];
    row[1] += v.s1;
    row[2] += v.s2;
    row[3] += v.s3;
    s.ceff[static_cast<size_t>(t)] += v.s1 + v.s2 + v.s3;
    s.c += v.s1 + v.s2 + v.s3;
}

void pridej_silu_jednotky(tsila& s, const TQVUnit* unit) {
    if (!unit) return;
    const TUnitFigures fig = get_unit_parameters(unit);
    pricti_silu(s, get_damage_type(unit), unit->Typ(), unit->strana, unit->health, fig.speed,
                fig.defend, fig.sight, fig.range, fig.eff1, fig.eff2, fig.eff3);
}

namespace {

void normalise(std::array<double, 4>& w) {
    const double sum = w[1] + w[2] + w[3];
    // Weights 2, 1, 1 become 0.5, 0.25, 0.25. A zero sum gives zero weights instead of a division
    // by zero.
    for (int j = 1; j <= 3; ++j)
        w[static_cast<size_t>(j)] = sum == 0 ? 0.0 : w[static_cast<size_t>(j)] / sum;
}

} // namespace

double porovnej_sily(const tsila& mine, const tsila& his) {
    if (mine.c == 0 && his.c == 0) return 1.0;
    if (mine.c == 0) return 0.0;
    if (his.c == 0) return 99999.0;
    auto& wMine = mckoef[1];
    auto& wHis = mckoef[2];
    // Starts from an even mix of my three types. Each round weighs his types by the harm they do
    // to my current mix, then mine by the harm they do to his, so types that matter against the
    // actual opponent gain weight.
    wMine = {0, 1.0 / 3, 1.0 / 3, 1.0 / 3};
    for (int round = 0; round < 3; ++round) {
        for (size_t j = 1; j <= 3; ++j) {
            double v = 0;
            for (size_t k = 1; k <= 3; ++k)
                v += his.reff[j][k] * wMine[k];
            wHis[j] = v;
        }
        normalise(wHis);
        for (size_t j = 1; j <= 3; ++j) {
            double v = 0;
            for (size_t k = 1; k <= 3; ++k)
                v += mine.reff[j][k] * wHis[k];
            wMine[j] = v;
        }
        normalise(wMine);
    }
    double strength_mine = 0, strength_his = 0;
    for (size_t k = 1; k <= 3; ++k) {
        double col_mine = 0, col_his = 0;
        for (size_t j = 1; j <= 3; ++j) {
            col_mine += mine.reff[j][k];
            col_his += his.reff[j][k];
        }
        strength_mine += col_mine * wHis[k];
        strength_his += col_his * wMine[k];
    }
    return strength_his == 0 ? 0.0 : strength_mine / strength_his;
}

namespace {

// Writes the count and then the items, numbered from 1. The line breaks are layout only: 25 items
// put the count on its own line, then items 1 to 19, then 20 to 25.
template <typename Get> void save_counted(int32_t count, Get get) {
    wri(count);
    if (count > 4) ln();
    for (int32_t i = 1; i <= count; ++i) {
        if (i % 20 == 0) ln();
        wri(get(i));
    }
    ln();
}

} // namespace

void save_sezn(const tsezn& s) {
    save_counted(s.n, [&](int32_t i) { return s.items[static_cast<size_t>(i)]; });
}

void load_sezn(tsezn& s) {
    // The range check keeps a stored count from running past the array.
    s.n = rdi_range(0, maxmcunits);
    for (int32_t i = 1; i <= s.n; ++i)
        s.items[static_cast<size_t>(i)] = rdi();
}

void save_plist(const tplist& l) {
    save_counted(static_cast<int32_t>(l.size()),
                 [&](int32_t i) { return l[static_cast<size_t>(i) - 1]; });
}

void load_plist(tplist& l) {
    // Items are appended, so a list that still held some would mix old and new; load_macro_key
    // clears its list before calling.
    KELM_ASSERT(l.empty());
    const int32_t n = rdi_range(0, 20000);
    l.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        l.push_back(rdi());
}

void save_area_place(int32_t place) {
    // -1 stands for no place and is written as a lone 0. Any other place is a 1 followed by its
    // low 16 bits, so 7 becomes 1 7.
    if (place == -1) {
        wri(0);
        return;
    }
    wri(1);
    wri(static_cast<int16_t>(place));
}

void load_area_place(int32_t& place) {
    const int32_t flag = rdi();
    if (flag == 0) {
        place = -1;
        return;
    }
    if (flag != 1) error("Load error.");
    place = static_cast<int16_t>(rdi());
}

void save_areadef0(const tareadef& def) {
    wri(def.typ);
    // Only the fields the type uses are written, and load_areadef decides by the same type how
    // many numbers follow. Type 0 is the type alone.
    if (def.typ == 1) wri(def.ar);
    if (def.typ == 2) {
        wri(def.x);
        wri(def.y);
        wri(def.r);
    }
}

void save_keyword_value(int32_t keyword, int32_t value) {
    wrc(keyword);
    wri(value);
    ln();
}

void save_keyword_flag(int32_t keyword, bool value) {
    wrc(keyword);
    wrl(value);
    ln();
}

void save_areadef(int32_t keyword, const tareadef& def) {
    wrc(keyword);
    save_areadef0(def);
}

void load_areadef(tareadef& def) {
    def = {};
    def.typ = static_cast<uint8_t>(rdi_range(0, 2));
    if (def.typ == 1) def.ar = rdi();
    if (def.typ == 2) {
        def.x = rdi();
        def.y = rdi();
        def.r = rdi();
    }
}

void save_sila(const tsila& s) {
    wrc(C_STRENGTH);
    ln();
    ind();
    wrc(C_REFF);
    ind();
    ln();
    for (size_t t = 1; t <= 3; ++t) {
        for (size_t k = 1; k <= 3; ++k)
            wri(s.reff[t][k]);
        ln();
    }
    unind();
    wrc(C_CEFF);
    ind();
    for (size_t t = 1; t <= 3; ++t)
        wri(s.ceff[t]);
    unind();
    ln();
    wrc(C_SUM);
    wri(s.c);
    ln();
    unind();
    wrc(C_END_OF_DEFINITION);
    ln();
}

void load_sila(tsila& s) {
    // The parts are told apart by keyword, so they may come in any order, and one that is absent
    // leaves its old values in s. Other keywords are passed over, which covers the opening
    // C_STRENGTH if the caller has not read it.
    for (;;) {
        const int32_t k = rdc();
        if (k == C_END_OF_DEFINITION) return;
        if (k == C_END_OF_MAP_FILE) UnexpectedKeyword(k);
        if (k == C_CEFF) {
            for (size_t t = 1; t <= 3; ++t)
                s.ceff[t] = rdi();
        } else if (k == C_REFF) {
            for (size_t t = 1; t <= 3; ++t)
                for (size_t j = 1; j <= 3; ++j)
                    s.reff[t][j] = rdi();
        } else if (k == C_SUM) {
            s.c = rdi();
        }
    }
}

} // namespace kelm

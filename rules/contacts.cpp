// Contacts and battles between sides.
#include "rules/contacts.h"

#include "rules/script_events.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/game_clock.h"

#include <algorithm>

namespace kelm {

// Tracks fire between pairs of sides and derives from it whether they are in battle.
// eviduj_kontakt records a shot, raises the intensity of its direction and may start a battle;
// kontakt_tick lowers both directions as the last shot grows older and ends the battle. The query
// functions read the contact and battle tables without changing them. Those two tables use the
// cell [lower][higher], while intensity has a cell for each direction.
std::array<std::array<int32_t, 10>, 10> contact{};
std::array<std::array<int8_t, 10>, 10> intensity{};
std::array<std::array<bool, 10>, 10> battle{};

namespace {

// The highest side the per-side loops visit: the rules' side count, kept inside the tables.
int32_t last_side() {
    return std::clamp(nsides, 0, 9);
}

} // namespace

void init_kontakt() {
    for (auto& r : contact)
        r.fill(0);
    for (auto& r : intensity)
        r.fill(0);
    for (auto& r : battle)
        r.fill(false);
}

void eviduj_kontakt(int32_t s1, int32_t s2) {
    if (!valid_side(s1) || !valid_side(s2)) return;
    const auto lo = static_cast<size_t>(std::min(s1, s2)),
               hi = static_cast<size_t>(std::max(s1, s2));
    // A pair without contact counts as 10000 ticks apart, which leads to the branch that raises
    // the event. The gap must be taken before the tick is stored below.
    const int64_t gap = contact[lo][hi] == 0 ? 10000 : static_cast<int64_t>(tick) - contact[lo][hi];
    contact[lo][hi] = tick;
    int8_t& i12 = intensity[static_cast<size_t>(s1)][static_cast<size_t>(s2)];
    // At 10 the direction stops growing, though the contact tick is already updated. The highest
    // value is 11, reached from 9 by a step of 2.
    if (i12 >= 10) return;
    if (gap >= 0 && gap <= 40) {
        i12 = static_cast<int8_t>(i12 + 2);
    } else if (gap >= 41 && gap <= 100) {
        i12 = static_cast<int8_t>(i12 + 1);
    } else if (gap >= 101 && gap <= 200) {
    } else {
        // Gaps over 200 ticks, and negative ones, start the intensity afresh.
        i12 = 2;
        if (gap >= 1000)
            raise_script_event(ev_sides_met, {static_cast<int32_t>(lo), static_cast<int32_t>(hi)});
    }
    const int32_t i21 = intensity[static_cast<size_t>(s2)][static_cast<size_t>(s1)];
    // Both directions must contribute: 8 and 6 give 48 and start a battle, while one-sided fire
    // gives 0.
    if (i12 * i21 >= 48 && !battle[lo][hi]) battle[lo][hi] = true;
}

void kontakt_tick() {
    const int32_t n = last_side();
    for (int32_t j = 0; j <= n; ++j)
        for (int32_t k = j; k <= n; ++k) {
            const auto uj = static_cast<size_t>(j), uk = static_cast<size_t>(k);
            if (!battle[uj][uk]) continue;
            const int64_t age = static_cast<int64_t>(tick) - contact[uj][uk];
            // Cooling happens at chosen ages. Intensities 8 and 6 fall to 7 and 5 at age 10, then
            // once per tick from 50, reaching 2 and 0 at age 54, where the battle ends.
            if (age == 10 || (age >= 50 && age <= 54) || (age >= 100 && age <= 104) ||
                (age >= 150 && age <= 200)) {
                int8_t& a = intensity[uj][uk];
                int8_t& b = intensity[uk][uj];
                if (a > 0) --a;
                if (b > 0) --b;
                if (a * b <= 1) battle[uj][uk] = false;
            }
        }
    for (int32_t i = 1; i <= njednotek; ++i) {
        prefetch_unit_line(i + kUnitLinesAhead);
        if (TQVUnit* u = jednotky[i]) u->BattleMarkTick();
    }
}

int32_t ContactTime(int32_t s1, int32_t s2) {
    const int32_t lo = std::min(s1, s2), hi = std::max(s1, s2);
    // Checking the smaller and the larger number covers both sides before either is used as an
    // index.
    if (lo < 0 || hi > 9) return no_contact_time;
    const int32_t c = contact[static_cast<size_t>(lo)][static_cast<size_t>(hi)];
    if (c == 0) return no_contact_time;
    return tick - c;
}

bool InBattle(int32_t s1, int32_t s2) {
    const int32_t lo = std::min(s1, s2), hi = std::max(s1, s2);
    if (lo < 0 || hi > 9) return false;
    return battle[static_cast<size_t>(lo)][static_cast<size_t>(hi)];
}

// Starts from no_contact_time, so the result is at most 100000 even when the last contact is
// older.
int32_t SideContactTime(int32_t s) {
    int32_t best = no_contact_time;
    for (int32_t t = 0; t <= last_side(); ++t)
        if (t != s) best = std::min(best, ContactTime(s, t));
    return best;
}

bool SideInBattle(int32_t s) {
    for (int32_t t = 0; t <= last_side(); ++t)
        if (t != s && InBattle(s, t)) return true;
    return false;
}

} // namespace kelm

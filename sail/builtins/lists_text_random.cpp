// Built-ins that need no world: list editing (1 Replace, 2 Insert, 3 Delete), reseeding the
// random streams (10 Randomize, 11 RandomizeAll), sorting one list by another (76..79), the
// character of a code (563 Char) and a bit of a number (568 GetBinaryNumber).
#include "core/startup/global_init.h"
#include "rules/random_streams.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"

#include <algorithm>
#include <vector>

namespace kelm {

std::function<bool()> SailReplayPlaying;
std::function<void()> SailRecordRandoms;

namespace {

enum class Edit { replace, insert, remove };

void edit_list(tvalue& result, const tvalue& list, int32_t index, const tvalue* item, Edit edit) {
    tvalue out;
    empty_list(out);
    int32_t position = 1;
    for (const tvalue& e : list_items(list)) {
        const int32_t at = position++;
        if (at == index) {
            if (edit == Edit::insert) add_item_at_end(out, *item);
            if (edit == Edit::replace) {
                add_item_at_end(out, *item);
                continue;
            }
            if (edit == Edit::remove) continue;
        }
        add_item_at_end(out, e);
    }
    if (edit != Edit::remove && index >= position) {
        // An index past the end asks for undefined values up to it, so the script chooses the
        // length: refused before anything is built.
        check_list_count(index);
        const tvalue undefined{};
        for (; position < index; ++position)
            add_item_at_end(out, undefined);
        add_item_at_end(out, *item);
    }
    result = std::move(out);
}

void impl_Replace(tvalue& result, tmythread&, TSailArg* a) {
    // A list no other value holds (a temporary, or a variable the result replaces) changes in
    // place; the script sees the same either way.
    if (owns_list_storage(*a[0].l) && can_replace_item(*a[0].l, a[1].i, *a[2].v)) {
        result = std::move(*a[0].v);
        replace_item(result, a[1].i, *a[2].v);
        return;
    }
    edit_list(result, *a[0].l, a[1].i, a[2].v, Edit::replace);
}

void impl_Insert(tvalue& result, tmythread&, TSailArg* a) {
    edit_list(result, *a[0].l, a[1].i, a[2].v, Edit::insert);
}

void impl_Delete(tvalue& result, tmythread&, TSailArg* a) {
    edit_list(result, *a[0].l, a[1].i, nullptr, Edit::remove);
}

// Reseeding takes the clock, which peers and replays do not share: only in single play.
bool may_reseed() {
    return !Multiplayer && !(SailReplayPlaying && SailReplayPlaying());
}

void impl_Randomize(tvalue&, tmythread&, TSailArg*) {
    if (!may_reseed()) return;
    Randomize();
    set_randseed(14, RandSeed);
    Random(0);
    Randomize();
    set_randseed(12, RandSeed);
    if (SailRecordRandoms) SailRecordRandoms();
}

void impl_RandomizeAll(tvalue&, tmythread&, TSailArg*) {
    if (!may_reseed()) return;
    for (int32_t stream = 1; stream <= kRandStreams; ++stream) {
        Randomize();
        Random(0);
        set_randseed(stream, RandSeed);
    }
    if (SailRecordRandoms) SailRecordRandoms();
}

// Items ordered by the values paired with them (key to_int(value) * koef; equal keys keep the
// items' order); with onlybest the first item of the smallest key. Only as many pairs as the
// shorter list has count; none gives the integer 0. (Keys are compared in 64 bits, so the
// smallest integer sorts first and every key has its place.)
void sort_list_by_list(tvalue& result, TSailArg* a, int32_t koef, bool onlybest) {
    tvalue& items = *a[0].v;
    tvalue& values = *a[1].v;
    to_list(items);
    to_list(values);
    const int32_t nall = std::min(items.listcount(), values.listcount());
    if (nall <= 0) return set_int(result, 0);
    struct Pair {
        int64_t key;
        const tvalue* item;
    };
    std::vector<Pair> pairs;
    pairs.reserve(static_cast<size_t>(nall));
    const std::span<const tvalue> i = list_items(items), v = list_items(values);
    for (size_t k = 0; k < static_cast<size_t>(nall); ++k)
        pairs.push_back({int64_t{to_int(v[k])} * koef, &i[k]});
    if (onlybest) {
        const auto best = std::min_element(
            pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
        tvalue copy;
        copy_value(copy, *best->item);
        result = std::move(copy);
        return;
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& x, const Pair& y) { return x.key < y.key; });
    tvalue out;
    empty_list(out);
    for (const Pair& p : pairs)
        add_item_at_end(out, *p.item);
    result = std::move(out);
}

void impl_SortListByListAsc(tvalue& result, tmythread&, TSailArg* a) {
    sort_list_by_list(result, a, 1, false);
}

void impl_SortListByListDesc(tvalue& result, tmythread&, TSailArg* a) {
    sort_list_by_list(result, a, -1, false);
}

void impl_WorstFromListByList(tvalue& result, tmythread&, TSailArg* a) {
    sort_list_by_list(result, a, 1, true);
}

void impl_BestFromListByList(tvalue& result, tmythread&, TSailArg* a) {
    sort_list_by_list(result, a, -1, true);
}

void impl_Char(tvalue& result, tmythread&, TSailArg* a) {
    const int32_t code = a[0].i;
    set_string(result, code >= 0 && code <= 255 ? std::string(1, static_cast<char>(code)) : "");
}

// The mask is the single bit 2^(length - 1) (not length bits); a position above 0 first shifts
// the value right as an unsigned number, by the position modulo 32.
void impl_GetBinaryNumber(tvalue& result, tmythread&, TSailArg* a) {
    const int32_t position = a[1].i, length = a[2].i;
    uint32_t value = static_cast<uint32_t>(a[0].i);
    if (position > 0) value >>= static_cast<uint32_t>(position) % 32u;
    const uint32_t mask = length >= 1 && length <= 32 ? uint32_t{1} << (length - 1) : 0;
    set_int(result, static_cast<int32_t>(value & mask));
}

} // namespace

void register_lists_text_random() {
    register_sail_fce(1, impl_Replace);
    register_sail_fce(2, impl_Insert);
    register_sail_fce(3, impl_Delete);
    register_sail_fce(10, impl_Randomize);
    register_sail_fce(11, impl_RandomizeAll);
    register_sail_fce(76, impl_SortListByListAsc);
    register_sail_fce(77, impl_SortListByListDesc);
    register_sail_fce(78, impl_WorstFromListByList);
    register_sail_fce(79, impl_BestFromListByList);
    register_sail_fce(563, impl_Char);
    register_sail_fce(568, impl_GetBinaryNumber);
}

} // namespace kelm

/*
 * Finds a script constant's integer by binary search in a lower-cased, sorted copy of the table,
 * built on the first call.
 */
#include "sail/compiler/constants.h"

#include "core/text/ascii_text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kelm {

bool is_sail_const(const std::string& text, int32_t& value) {
    // sail_const_list: sorted case-blind; the first of equal names wins.
    static const std::vector<std::pair<std::string, int32_t>> sail_const_list = [] {
        std::vector<std::pair<std::string, int32_t>> v;
        for (const auto& c : sail_consts)
            v.emplace_back(AsciiLower(c.name), c.value);
        // An unstable sort could reorder equal names and so change which value lower_bound
        // reaches.
        std::stable_sort(v.begin(), v.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return v;
    }();
    const std::string key = AsciiLower(text);
    auto it = std::lower_bound(sail_const_list.begin(), sail_const_list.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    // lower_bound may stop at a greater name, hence the equality test; a miss leaves value
    // untouched.
    if (it == sail_const_list.end() || it->first != key) return false;
    value = it->second;
    return true;
}

} // namespace kelm

/*
 * Keeps script tags in one global map; reads use find, so asking for a missing index adds no
 * record.
 */
#include "sail/runtime/tags.h"

namespace kelm {

std::map<int32_t, int32_t> tags;

void SetTag(int32_t index, int32_t value) {
    tags[index] = value;
}

int32_t GetTag(int32_t index) {
    auto it = tags.find(index);
    return it == tags.end() ? 0 : it->second;
}

void ResetTags() {
    tags.clear();
}

} // namespace kelm

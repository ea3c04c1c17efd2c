// Script tags: a small integer map that scripts set and read (SetTag, GetTag) and that travels
// with the script state. An index without a record reads as 0.
#pragma once

#include <cstdint>
#include <map>

namespace kelm {

// Ordered by index, one record per index.
extern std::map<int32_t, int32_t> tags;

void SetTag(int32_t index, int32_t value);
int32_t GetTag(int32_t index);
void ResetTags();

} // namespace kelm

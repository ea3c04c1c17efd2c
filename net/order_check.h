// The order codec as the multiplayer layer uses it, kept apart because the layer's own order
// records (net/tick_data.h) share the codec's record name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelm {

// Whether the order codec reads an order text as a client sends it (without its due tick, which
// the host decides).
bool OrderTextReadable(std::string_view text);
// A decimal number filling the whole text within the bounds; none otherwise.
std::optional<int64_t> WholeNumber(std::string_view text, int64_t low, int64_t high);

} // namespace kelm

// The order codec for the multiplayer layer; see order_check.h.
#include "net/order_check.h"

#include "session/orders/order_format.h"

#include <string>

namespace kelm {

bool OrderTextReadable(std::string_view text) {
    return DecodeOrder("000000" + std::string(text)).order.has_value();
}

std::optional<int64_t> WholeNumber(std::string_view text, int64_t low, int64_t high) {
    return ParseOrderNumber(text, low, high);
}

} // namespace kelm

// Order and tick records; see tick_data.h.
#include "net/tick_data.h"

#include "core/text/little_endian.h"

#include <algorithm>

namespace kelm {

namespace {

// Turns orders and ticks into bytes and back, in two formats. Order records each carry their own
// length, ID and Time; a tick record joins its texts with separators through JoinOrderData, puts
// the first ID and Time last, and is taken apart by SplitOrderData. The Append functions check all
// texts before they touch the output, so a refusal leaves it as it was. The readers clear their
// result first, and after a false it may hold the records read so far.
void Append32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    Put32(b, v);
    out.insert(out.end(), b, b + 4);
}

void Append32(std::string& out, uint32_t v) {
    uint8_t b[4];
    Put32(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}

bool AllValid(const std::vector<TOrderRecord>& orders) {
    return std::all_of(orders.begin(), orders.end(),
                       [](const TOrderRecord& o) { return ValidOrderText(o.Text); });
}

} // namespace

bool ValidOrderText(std::string_view text) {
    return !text.empty() && text.size() <= MaxOrderText &&
           text.find(char(OrderSeparator)) == std::string_view::npos;
}

// Checks nothing itself: a text holding the separator would split differently later, so callers
// validate first. Texts of 2 and 3 characters give 2 + 1 + 8 + 3 = 14 bytes.
std::string JoinOrderData(const std::vector<TOrderRecord>& orders) {
    std::string data;
    for (size_t i = 0; i < orders.size(); ++i) {
        if (i > 0) {
            data.push_back(char(OrderSeparator));
            Append32(data, orders[i].ID);
            Append32(data, orders[i].Time);
        }
        data += orders[i].Text;
    }
    return data;
}

bool SplitOrderData(std::string_view data, uint32_t firstID, uint32_t firstTime,
                    std::vector<TOrderRecord>& orders) {
    orders.clear();
    if (data.empty()) return true;
    size_t pos = 0;
    uint32_t id = firstID, time = firstTime;
    for (;;) {
        // Without a further separator find gives npos, which min turns into the end of the data:
        // the last text runs to there.
        const size_t end = std::min(data.find(char(OrderSeparator), pos), data.size());
        TOrderRecord order{id, time, std::string(data.substr(pos, end - pos))};
        // Also catches data that stops right after an ID and Time, since the text is then empty.
        if (!ValidOrderText(order.Text)) return false;
        orders.push_back(std::move(order));
        if (end == data.size()) return true;
        // The separator is followed by the next order's ID and Time, then its text.
        if (data.size() - end < 1 + 8) return false;
        const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + end + 1;
        id = Get32(p);
        time = Get32(p + 4);
        pos = end + 1 + 8;
    }
}

bool AppendTickRecord(const TTickRecord& tick, std::vector<uint8_t>& out) {
    if (!AllValid(tick.Orders)) return false;
    const std::string data = JoinOrderData(tick.Orders);
    // The count field has 16 bits. 248 orders of 255 characters make 63240 + 247 * 9 = 65463 bytes
    // and fit; 249 do not.
    if (data.size() > 0xFFFF) return false;
    uint8_t count[2];
    Put16(count, uint16_t(data.size()));
    out.insert(out.end(), count, count + 2);
    if (tick.Orders.empty()) return true;
    out.insert(out.end(), data.begin(), data.end());
    Append32(out, tick.Orders[0].ID);
    Append32(out, tick.Orders[0].Time);
    return true;
}

bool ParseTickRecords(const uint8_t* data, size_t size, int32_t count,
                      std::vector<TTickRecord>& ticks) {
    ticks.clear();
    if (count < 0) return false;
    size_t pos = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Every tick takes at least its two count bytes: a count the bytes cannot hold is a lie.
        if (size - pos < 2) return false;
        const size_t msgCount = Get16(data + pos);
        pos += 2;
        TTickRecord tick;
        if (msgCount > 0) {
            // pos never passes size, so the unsigned difference cannot wrap. The 8 are the first
            // order's ID and Time behind the data.
            if (size - pos < msgCount + 8) return false;
            const std::string_view orderData(reinterpret_cast<const char*>(data + pos), msgCount);
            const uint32_t id = Get32(data + pos + msgCount);
            const uint32_t time = Get32(data + pos + msgCount + 4);
            if (!SplitOrderData(orderData, id, time, tick.Orders)) return false;
            pos += msgCount + 8;
        }
        ticks.push_back(std::move(tick));
    }
    // Bytes left over mean the count was too small; a count of 0 is right only for empty data.
    return pos == size;
}

bool AppendOrderRecords(const std::vector<TOrderRecord>& orders, std::vector<uint8_t>& out) {
    if (!AllValid(orders)) return false;
    for (const TOrderRecord& o : orders) {
        out.push_back(uint8_t(o.Text.size()));
        Append32(out, o.ID);
        Append32(out, o.Time);
        out.insert(out.end(), o.Text.begin(), o.Text.end());
    }
    return true;
}

bool ParseOrderRecords(const uint8_t* data, size_t size, std::vector<TOrderRecord>& orders) {
    orders.clear();
    size_t pos = 0;
    while (pos < size) {
        // Has to come before the length check, whose subtraction of 9 would otherwise wrap around.
        if (size - pos < 9) return false;
        const size_t length = data[pos];
        if (size - pos - 9 < length) return false;
        TOrderRecord order{Get32(data + pos + 1), Get32(data + pos + 5),
                           std::string(reinterpret_cast<const char*>(data + pos + 9), length)};
        if (!ValidOrderText(order.Text)) return false;
        orders.push_back(std::move(order));
        pos += 9 + length;
    }
    return true;
}

} // namespace kelm

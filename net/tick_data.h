// Order messages as the lockstep carries them.
//
// Order records (a client's orders, kind 25): each record is L (1 byte, text length), the
// order's ID and Time (32-bit each), then L bytes of order text.
//
// Tick records (the host's ticks, kind 13, and the order data of the host's tick history):
//   MsgCount   unsigned 16-bit: bytes of order data; 0 for a tick without orders (nothing follows)
//   order data the first order's text, then for each further order: byte 1, its ID, its Time,
//              its text
//   ID, Time   of the tick's first order
// Order texts never hold byte 1, so the data splits at each separator; the 8 bytes after a
// separator are the next order's ID and Time whatever their values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// Byte that separates the orders of a tick.
constexpr uint8_t OrderSeparator = 1;
// Longest order text (its length is one byte in an order record).
constexpr size_t MaxOrderText = 255;

struct TOrderRecord {
    uint32_t ID = 0;
    uint32_t Time = 0; // the sender's tick count in ms when the order was made
    std::string Text;

    bool operator==(const TOrderRecord&) const = default;
};

struct TTickRecord {
    std::vector<TOrderRecord> Orders; // empty: a tick without orders

    bool operator==(const TTickRecord&) const = default;
};

// An order text that can travel: 1..255 characters, none of them the separator.
bool ValidOrderText(std::string_view text);

// The order data of a tick (without the first order's ID and Time); empty for no orders.
std::string JoinOrderData(const std::vector<TOrderRecord>& orders);
// Splits order data into its orders, the first taking firstID and firstTime. False for data
// that does not split into valid orders.
bool SplitOrderData(std::string_view data, uint32_t firstID, uint32_t firstTime,
                    std::vector<TOrderRecord>& orders);

// Appends one tick record. False (nothing appended) for orders that cannot travel.
bool AppendTickRecord(const TTickRecord& tick, std::vector<uint8_t>& out);
// Reads exactly count tick records that fill the size bytes; false when they do not.
bool ParseTickRecords(const uint8_t* data, size_t size, int32_t count,
                      std::vector<TTickRecord>& ticks);

// Appends order records. False (nothing appended) for orders that cannot travel.
bool AppendOrderRecords(const std::vector<TOrderRecord>& orders, std::vector<uint8_t>& out);
// Reads order records that fill exactly the size bytes; false when they do not.
bool ParseOrderRecords(const uint8_t* data, size_t size, std::vector<TOrderRecord>& orders);

} // namespace kelm

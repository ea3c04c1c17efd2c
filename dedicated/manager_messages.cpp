// The server-manager messages: the table and the data forms.
#include "dedicated/manager_messages.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {
using D = TManagerDirection;
using K = TManagerData;
} // namespace

// A code is unique only within its direction: 0 is both drServerID and dcTalk. The codes must stay
// equal to the values of TDediReport and TDediCommand, since Send casts the enum directly.
const std::array<TManagerMessageInfo, 13> ManagerMessages = {{
    {0, D::ToManager, "drServerID", K::Text},
    {1, D::ToManager, "drAlive", K::Text},
    {2, D::ToManager, "drState", K::Text},
    {3, D::ToManager, "drStatus", K::Text},
    {4, D::ToManager, "drPlayerCount", K::Text},
    {5, D::ToManager, "drPlayerTable", K::PlayerTable},
    {6, D::ToManager, "drClearLog", K::None},
    {7, D::ToManager, "drLogLine", K::Text},
    {8, D::ToManager, "drGameTime", K::Text},
    {9, D::ToManager, "drMap", K::Text},
    {10, D::ToManager, "drServerName", K::Text},
    {0, D::ToServer, "dcTalk", K::Text},
    {1, D::ToServer, "dcKick", K::PlayerEntry},
}};

// The pointer leads into the constant table, so it stays valid and nobody frees it. An unknown
// code gives null, which callers with a received code must test.
const TManagerMessageInfo* FindManagerMessage(TManagerDirection direction, uint32_t code) {
    for (const auto& m : ManagerMessages)
        if (m.Direction == direction && m.Code == code) return &m;
    return nullptr;
}

namespace {

// Layout in bytes: 0 name length, 1 to 20 name, 21 and 22 family with the low byte first, 23 and
// 24 port, 25 to 28 address, 29 to 36 the address's zero field, 40 to 43 PLID with the low byte
// first. ReadEntry must change with it.
void WriteEntry(uint8_t* p, const TDediPlayerEntry& e) {
    // Clearing first gives the unused name bytes and the gap at 37 to 39 a fixed value.
    std::memset(p, 0, DediPlayerEntrySize);
    const size_t n = std::min<size_t>(e.Name.size(), 20);
    p[0] = uint8_t(n);
    std::copy_n(e.Name.data(), n, p + 1); // a short string: no terminating zero
    p[21] = uint8_t(e.Addr.family);
    p[22] = uint8_t(e.Addr.family >> 8);
    std::memcpy(p + 23, e.Addr.port, 2);
    std::memcpy(p + 25, e.Addr.address, 4);
    std::memcpy(p + 29, e.Addr.zero, 8);
    // The unsigned cast keeps the bits of a negative PLID: -1 is written as four 0xFF bytes, and
    // ReadEntry turns them back into -1.
    const auto plid = uint32_t(e.PLID);
    for (int i = 0; i < 4; ++i)
        p[40 + i] = uint8_t(plid >> (8 * i));
}

TDediPlayerEntry ReadEntry(const uint8_t* p) {
    TDediPlayerEntry e;
    // A length byte above 20 is the writer's fault; the name is never longer than its field.
    e.Name.assign(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], 20));
    e.Addr.family = uint16_t(p[21] | p[22] << 8);
    std::memcpy(e.Addr.port, p + 23, 2);
    std::memcpy(e.Addr.address, p + 25, 4);
    std::memcpy(e.Addr.zero, p + 29, 8);
    uint32_t plid = 0;
    for (int i = 0; i < 4; ++i)
        plid |= uint32_t(p[40 + i]) << (8 * i);
    e.PLID = int32_t(plid);
    return e;
}

} // namespace

std::vector<uint8_t> ManagerTextBlock(const std::string& text) {
    std::vector<uint8_t> b(text.begin(), text.end());
    // An empty text thus still makes a block of one byte.
    b.push_back(0);
    return b;
}

std::vector<uint8_t> WriteManagerMessage(const TManagerMessageInfo& info,
                                         const TManagerMessage& m) {
    switch (info.Data) {
    case K::Text:
        return ManagerTextBlock(m.Text);
    case K::PlayerTable: {
        // The 12 entries lie end to end, so entry 3 starts at byte 132 and the last ends at 528.
        std::vector<uint8_t> b(DediPlayerTableSize);
        for (size_t i = 0; i < m.Table.size(); ++i)
            WriteEntry(b.data() + i * DediPlayerEntrySize, m.Table[i]);
        return b;
    }
    case K::PlayerEntry: {
        std::vector<uint8_t> b(DediPlayerEntrySize);
        WriteEntry(b.data(), m.Entry);
        return b;
    }
    case K::None:
        break;
    }
    return {};
}

std::optional<TManagerMessage> ReadManagerMessage(const TManagerMessageInfo& info,
                                                  const std::vector<uint8_t>& data) {
    TManagerMessage m;
    m.Code = info.Code;
    switch (info.Data) {
    case K::Text: {
        const auto end = std::find(data.begin(), data.end(), uint8_t(0));
        m.Text.assign(data.begin(), end);
        break;
    }
    case K::PlayerTable:
        // The size is tested before any entry is read, because ReadEntry takes 44 bytes from its
        // pointer without a check of its own.
        if (data.size() != DediPlayerTableSize) return std::nullopt;
        for (size_t i = 0; i < m.Table.size(); ++i)
            m.Table[i] = ReadEntry(data.data() + i * DediPlayerEntrySize);
        break;
    case K::PlayerEntry:
        if (data.size() != DediPlayerEntrySize) return std::nullopt;
        m.Entry = ReadEntry(data.data());
        break;
    // A message without data accepts a block of any size and ignores it.
    case K::None:
        break;
    }
    return m;
}

} // namespace kelm

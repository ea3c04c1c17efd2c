// The node file writer and reader.
#include "session/mission/nodes_file.h"

#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/keyword_stream.h"
#include "map/hex_map.h"
#include "platform/atomic_file.h"

#include <cstring>
#include <vector>

namespace kelm {

namespace {

constexpr size_t kHeaderSize = 2 + 12 + 2 + 2;
constexpr size_t kRecordSize = 8;

// Appends the low byte first and keeps only the low 16 bits of the value.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// Does no bounds check: the caller must know that d holds at + 2 bytes.
uint16_t get16(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}

} // namespace

void save_nodes_BIN(const std::string& file) {
    std::string out;
    put16(out, 12);
    out.append(MapSaveID);
    put16(out, map->nminy);
    put16(out, map->nmaxy);
    // The records carry no coordinates, so the reader must walk rows and columns in this same
    // order.
    for (int32_t y = map->nminy; y <= map->nmaxy; ++y)
        for (int32_t x = map->nminx[y]; x <= map->nmaxx[y]; ++x) {
            const tnode& n = nodes[y][x];
            out += static_cast<char>(n.vyska);
            out += static_cast<char>(n.svetlost);
            out += static_cast<char>(n.odstin);
            out += static_cast<char>(n.trava1);
            out += static_cast<char>(n.trava2);
            out += static_cast<char>(n.objektek);
            out += static_cast<char>(n.selected);
            out += static_cast<char>(n.texture & 0xFF);
        }
    platform::WriteFileAtomically(GameFileHooks.AbsoluteName(file), out);
}

bool Load_Nodes_Bin(const std::string& file) {
    std::vector<uint8_t> d;
    if (!GameFileHooks.ReadFile || !GameFileHooks.ReadFile(file, false, d)) return false;
    // The size test comes first, so the header reads below stay inside the data.
    if (d.size() < kHeaderSize || get16(d, 0) != 12 ||
        std::memcmp(&d[2], MapSaveID.data(), 12) != 0)
        return false;
    // Checked after the header, so a missing or foreign file returns false even when no map
    // exists.
    if (!map) throw EReadException("Nodes.bin without a map");
    if (get16(d, 14) != map->nminy || get16(d, 16) != map->nmaxy)
        throw EReadException("Nodes.bin has a different size to map");
    size_t at = kHeaderSize;
    for (int32_t y = map->nminy; y <= map->nmaxy; ++y)
        for (int32_t x = map->nminx[y]; x <= map->nmaxx[y]; ++x) {
            // A short file ends the load without an error, and the remaining nodes keep their
            // values. With 31 bytes the record at 18 is taken; the one at 26 would end at 34, so
            // it is not.
            if (at + kRecordSize > d.size()) return true;
            tnode& n = nodes[y][x];
            n.vyska = d[at];
            // Goes through int8_t to restore the sign: byte 255 becomes -1.
            n.svetlost = static_cast<int8_t>(d[at + 1]);
            n.odstin = static_cast<int8_t>(d[at + 2]);
            n.trava1 = d[at + 3];
            n.trava2 = d[at + 4];
            // Bit 0 is dropped on load, so a stored 7 becomes 6.
            n.objektek = static_cast<uint8_t>(d[at + 5] & ~1);
            n.selected = d[at + 6];
            n.texture = d[at + 7];
            // These three follow the values just loaded, so fobjektek also lacks bit 0.
            n.ftrava1 = n.trava1;
            n.ftrava2 = n.trava2;
            n.fobjektek = n.objektek;
            at += kRecordSize;
        }
    return true;
}

} // namespace kelm

// The instruction tables, the code checksums and the code.bin reader.
#include "sail/runtime/code.h"

#include "core/archive/pak_stacks.h"
#include "core/text/little_endian.h"
#include "sail/runtime/decoded_code.h"
#include "sail/runtime/triggers.h"

#include <algorithm>
#include <cstddef>

namespace kelm {

// Holds the compiled script in global arrays and converts it to and from the code.bin image.
// Loading clears the old script, reads the sections in file order through one bounds-checked
// reader, and checks trigger starts last, when the code size is known; a failure clears everything
// again. Writing emits the same sections in the same order, so the two sides must change together.
// The operand table drives instruction_length, which get_crc uses to step from one opcode to the
// next.
const char* const instrstrings[kSailOpcodes + 1] = {
    "",
    "IFFALSE",
    "IFTRUE",
    "GO",
    "TICKTEST",
    "ENABLE",
    "DISABLE",
    "ENABLE_MARKED",
    "DISABLE_MARKED",
    "MARK",
    "SYNC",
    "ASYNC",
    "PLUS",
    "MINUS",
    "NEG",
    "MUL",
    "DIV",
    "MOD",
    "DIVREAL",
    "INC",
    "DEC",
    "EQUAL",
    "LESS",
    "LESSEQUAL",
    "GREATER",
    "GREATEREQUAL",
    "NONEQUAL",
    "AND",
    "OR",
    "XOR",
    "NOT",
    "LAND",
    "LOR",
    "LXOR",
    "LNOT",
    "EMPTY",
    "LIST",
    "ADD",
    "STR",
    "ARRAY",
    "TIME",
    "IN",
    "UNION",
    "ISECT",
    "DIFF",
    "DOUBLE",
    "PUSH",
    "POP",
    "FOR_IN",
    "FOR_TO",
    "FOR_DOWNTO",
    "PPUSH",
    "PPOPN",
    "LD_GLOB",
    "LD_EXP",
    "LD_LOC",
    "LD_QVVAR",
    "LD_VAR",
    "LD_FROM_GLOB",
    "LD_FROM_EXP",
    "LD_FROM_LOC",
    "LD_FROM_QVVAR",
    "LD_FROM_VAR",
    "LD_ADDR_GLOB",
    "LD_ADDR_EXP",
    "LD_ADDR_LOC",
    "LD_ADDR_QVVAR",
    "LD_ADDR_VAR",
    "ST_TO_ADDR",
    "LD_INT",
    "LD_REAL",
    "LD_STRING",
    "CALL_QV",
    "CALL",
    "RET",
    "END",
    "NOP",
    "NOP2",
    "NOP3",
    "NOP4",
    "NOP5",
    "NOP6",
};

// 1..52 take no operand except the jumps (i) and PPOPN (i).
const char instrparam[kSailOpcodes + 1] = {
    ' ', 'i', 'i', 'i', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-',
    '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-',
    '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-',
    '-', 'i', '#', '#', '#', '#', '$', '#', '#', '#', '#', '$', '#', '#', '#', '#', '$',
    '-', 'i', 'r', 's', '#', '%', '-', '-', '-', '1', '2', '3', '4', '5',
};

// The result includes the opcode word itself: form '5', used by NOP6, gives 6. An unknown opcode
// counts as one word, so a walk over the code still moves forward.
int32_t instruction_length(int32_t opcode) {
    if (opcode < 1 || opcode > kSailOpcodes) return 1;
    switch (instrparam[opcode]) {
    case '#':
    case '$':
    case '%':
        return 4;
    case 'i':
    case 's':
        return 2;
    case 'r':
        return 3;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
        return instrparam[opcode] - '0' + 1;
    default:
        return 1;
    }
}

std::vector<int32_t> prg;
int32_t addrp = 0;
std::vector<std::unique_ptr<tmystring>> strings;
int32_t nglob = 0, nexp = 0, nloc = 0;
std::vector<std::string> loaded_names[3];

// The three name lists are emptied but the array itself stays, since its index is the variable
// area.
void clear_code() {
    SAIL_code_changed();
    prg.clear();
    addrp = 0;
    strings.clear();
    nglob = nexp = nloc = 0;
    for (auto& names : loaded_names)
        names.clear();
    destroy_triggers();
}

// The first sum ignores order, while the second weights each word by its position plus one, so
// swapping two different neighbouring words changes it. For the words 3, 7 the sums are 10 and 17
// with length 2; with instr_only, 3 is GO and 7 its operand, giving 3, 3 and length 1. Unsigned
// arithmetic lets the sums wrap without undefined behaviour.
void get_crc(int32_t& crc1, int32_t& crc2, int32_t& len, bool instr_only) {
    uint32_t c1 = 0, c2 = 0;
    int32_t n = 0;
    int32_t a = 0;
    while (a < addrp && a < static_cast<int32_t>(prg.size())) {
        const uint32_t w = static_cast<uint32_t>(prg[a]);
        c1 += w;
        c2 += w * static_cast<uint32_t>(a + 1);
        ++n;
        // The weight uses the word's place in the code, not the instruction's ordinal, so operand
        // lengths still affect the second sum.
        a += instr_only ? instruction_length(prg[a]) : 1;
    }
    crc1 = static_cast<int32_t>(c1);
    crc2 = static_cast<int32_t>(c2);
    len = n;
}

namespace {

// Four integers, the enabled byte, three padding bytes, modnum and the line byte: 16 + 1 + 3 + 4 +
// 1. It is a file size, not the size of ttrigger.
constexpr int32_t kTriggerHeadSize = 25;

// The read position over the file image (SBinPos).
class TBinReader {
public:
    TBinReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // ReadData: the next bytes, or the end-of-file error.
    const uint8_t* ReadData(size_t count) {
        // pos_ never exceeds size_, so the subtraction cannot wrap, whereas pos_ + count could for
        // a huge count.
        if (count > size_ - pos_) throw ESailLoadError("Unexpected end of file (SAIL_load_bin)");
        const uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }
    int32_t ReadInt() { return static_cast<int32_t>(Get32(ReadData(4))); }
    uint8_t ReadByte() { return *ReadData(1); }
    size_t Left() const { return size_ - pos_; }

    // A count that must be 0..limit and whose items need at least itemSize bytes each.
    int32_t ReadCount(int32_t limit, size_t itemSize, const char* what) {
        const int32_t n = ReadInt();
        if (n < 0 || n > limit)
            throw ESailLoadError(std::string("Damaged code file: bad ") + what +
                                 " count (SAIL_load_bin)");
        // Rejects a count the remaining bytes cannot hold before the caller reserves memory for
        // it: 1000 trigger heads need 25000 bytes left. The product is taken in 64 bits so that it
        // cannot overflow.
        if (itemSize > 0 && static_cast<uint64_t>(n) * itemSize > Left())
            throw ESailLoadError("Unexpected end of file (SAIL_load_bin)");
        return n;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Offsets 17 to 19 are padding and are skipped. The line is a single byte, so it comes back as
// 0..255.
void read_trigger_head(TBinReader& r, ttrigger& t) {
    const uint8_t* p = r.ReadData(kTriggerHeadSize);
    t.start = static_cast<int32_t>(Get32(p));
    t.mark = static_cast<int32_t>(Get32(p + 4));
    t.periode = static_cast<int32_t>(Get32(p + 8));
    t.offset = static_cast<int32_t>(Get32(p + 12));
    t.enabled = p[16] != 0;
    t.modnum = static_cast<int32_t>(Get32(p + 20));
    t.linenum = p[24];
}

void load_vars(TBinReader& r) {
    // Each variable has a name entry of at least one byte at the end of the file.
    nglob = r.ReadCount(kMaxCodeWords, 1, "variable");
    nexp = r.ReadCount(kMaxCodeWords, 1, "variable");
    nloc = r.ReadCount(kMaxCodeWords, 1, "variable");
}

// Reads three lists that end differently: blocks by a zero tag byte, timed triggers by a leading
// count, event handlers by a zero integer. Start positions are not checked here because the code
// section comes later.
void load_triggers(TBinReader& r) {
    for (;;) {
        const uint8_t tag = r.ReadByte();
        if (tag == 0) break;
        auto t = std::make_unique<ttrigger>();
        // The head is read whatever the tag, so a record with a tag other than 1 or 2 is consumed
        // and dropped, and the reader stays in step. A repeated tag replaces the earlier block.
        read_trigger_head(r, *t);
        if (tag == 1)
            startingblock = std::move(t);
        else if (tag == 2)
            finalblock = std::move(t);
    }
    const int32_t n = r.ReadCount(kMaxCodeWords, kTriggerHeadSize, "trigger");
    for (int32_t i = 0; i < n; ++i)
        read_trigger_head(r, *new_trigger(nullptr, 0));
    for (;;) {
        const int32_t event = r.ReadInt();
        if (event == 0) break;
        // The number becomes an index into event_triggers, so it must be in range before the store
        // below.
        if (event < 1 || event > kSailEvents)
            throw ESailLoadError("Damaged code file: event number " + std::to_string(event) +
                                 " (SAIL_load_bin)");
        auto t = std::make_unique<ttrigger>();
        read_trigger_head(r, *t);
        event_triggers[event] = std::move(t);
    }
}

void load_code(TBinReader& r) {
    const int32_t n = r.ReadCount(kMaxCodeWords, 4, "code word");
    const uint8_t* p = r.ReadData(static_cast<size_t>(n) * 4);
    prg.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        prg[i] = static_cast<int32_t>(Get32(p + 4 * static_cast<size_t>(i)));
    // The loaded code fills the array exactly; check_start and the instruction walk rely on addrp
    // as its end.
    addrp = n;
}

void load_strings(TBinReader& r) {
    // Four bytes per item is the least a string can take, as an empty one still has its length
    // word.
    const int32_t n = r.ReadCount(kMaxStrings, 4, "string");
    strings.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t len = r.ReadInt();
        // Tested while still signed, since the cast to size_t would turn -1 into a huge length.
        if (len < 0) throw ESailLoadError("Damaged code file: bad string length (SAIL_load_bin)");
        const uint8_t* p = r.ReadData(static_cast<size_t>(len));
        auto s = std::make_unique<tmystring>();
        s->chars.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(len));
        strings.push_back(std::move(s));
    }
}

void load_range(TBinReader& r, std::vector<std::string>& names) {
    const int32_t n = r.ReadCount(kMaxCodeWords, 1, "name");
    names.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t len = r.ReadByte();
        const uint8_t* p = r.ReadData(len);
        std::string name(reinterpret_cast<const char*>(p), len);
        // All bytes of the name were already consumed, so cutting it does not shift the next
        // entry: a 120-byte name is read whole and its first 100 bytes are kept.
        if (name.size() > static_cast<size_t>(kMaxNameLength)) name.resize(kMaxNameLength);
        names.push_back(std::move(name));
    }
}

void load_ranges(TBinReader& r) {
    for (auto& names : loaded_names)
        load_range(r, names);
}

// Trigger starts must lie inside the code they start.
void check_start(const ttrigger* t) {
    if (t && (t->start < 0 || t->start >= addrp))
        throw ESailLoadError("Damaged code file: trigger starts at " + std::to_string(t->start) +
                             " outside the code (SAIL_load_bin)");
}

} // namespace

// The previous script is gone as soon as loading starts, even if the new image turns out damaged.
// Bytes left after the third name list are ignored.
void SAIL_load_bin_image(const uint8_t* data, size_t size) {
    clear_code();
    try {
        TBinReader r(data, size);
        load_vars(r);
        load_triggers(r);
        load_code(r);
        load_strings(r);
        load_ranges(r);
        // These checks need addrp, which load_code sets after the triggers have been read.
        check_start(startingblock.get());
        check_start(finalblock.get());
        for (auto& t : triggers)
            check_start(t.get());
        for (auto& t : event_triggers)
            check_start(t.get());
        // clear_code already announced a change for the emptied script; this call announces the
        // loaded one.
        SAIL_code_changed();
    } catch (...) {
        // A damaged file leaves no half-loaded script behind.
        clear_code();
        throw;
    }
}

namespace {

void put_int(std::vector<uint8_t>& out, int32_t v) {
    uint8_t b[4];
    Put32(b, static_cast<uint32_t>(v));
    out.insert(out.end(), b, b + 4);
}

void put_trigger_head(std::vector<uint8_t>& out, const ttrigger& t) {
    put_int(out, t.start);
    put_int(out, t.mark);
    put_int(out, t.periode);
    put_int(out, t.offset);
    out.push_back(t.enabled ? 1 : 0);
    out.insert(out.end(), 3, 0);
    put_int(out, t.modnum);
    out.push_back(static_cast<uint8_t>(t.linenum & 0xFF));
}

} // namespace

// Each list carries the count or terminator its loader expects, and it is written even when the
// list is empty.
std::vector<uint8_t> SAIL_write_bin_image() {
    std::vector<uint8_t> out;
    put_int(out, nglob);
    put_int(out, nexp);
    put_int(out, nloc);
    if (startingblock) {
        out.push_back(1);
        put_trigger_head(out, *startingblock);
    }
    if (finalblock) {
        out.push_back(2);
        put_trigger_head(out, *finalblock);
    }
    out.push_back(0);
    put_int(out, static_cast<int32_t>(triggers.size()));
    for (auto& t : triggers)
        put_trigger_head(out, *t);
    for (int32_t e = 1; e <= kSailEvents; ++e)
        if (event_triggers[e]) {
            put_int(out, e);
            put_trigger_head(out, *event_triggers[e]);
        }
    put_int(out, 0);
    // Only the first addrp words are written; prg may be longer, and the surplus stays out of the
    // image.
    put_int(out, addrp);
    for (int32_t i = 0; i < addrp; ++i)
        put_int(out, prg[static_cast<size_t>(i)]);
    put_int(out, static_cast<int32_t>(strings.size()));
    for (auto& s : strings) {
        put_int(out, s->length());
        out.insert(out.end(), s->chars.begin(), s->chars.end());
    }
    for (auto& names : loaded_names) {
        put_int(out, static_cast<int32_t>(names.size()));
        for (auto& n : names) {
            // The cut to 100 keeps the length within its single byte.
            const size_t len = std::min<size_t>(n.size(), kMaxNameLength);
            out.push_back(static_cast<uint8_t>(len));
            out.insert(out.end(), n.begin(), n.begin() + static_cast<std::ptrdiff_t>(len));
        }
    }
    return out;
}

// A missing file throws before the image loader runs, so the script already in memory is kept.
void SAIL_load_bin(const std::string& fileName) {
    int32_t size = 0;
    auto data = GamePakGetMemAndReadFile_RS(fileName, size);
    if (!data) throw ESailLoadError("File not found: " + fileName);
    SAIL_load_bin_image(data->data(), data->size());
}

} // namespace kelm

// The command panel's definition file, little-endian, records packed without padding.
#include "session/panel/comm_buttons_file.h"

#include <algorithm>

namespace kelm {

namespace {

// One length byte and 50 characters. The field takes 51 bytes in the file however short the text
// is.
constexpr size_t kShortString = 51;

// Reads fields one after another and does not check for the end itself. ReadCommButtons must
// compare the sizes before it reads; a new field needs its bytes added to the record size there.
class TReader {
public:
    explicit TReader(std::string_view bytes) : b_(bytes) {}
    uint8_t u8() { return uint8_t(b_[p_++]); }
    uint16_t u16() {
        // The low byte is read in a statement of its own, because C++ does not fix which operand
        // of | is evaluated first.
        const uint16_t v = uint16_t(u8());
        return uint16_t(v | uint16_t(u8()) << 8);
    }
    int32_t i32() {
        // Collected unsigned, so the top byte can be shifted into the sign bit; -1 is stored as
        // four bytes of 0xFF.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(u8()) << (8 * i);
        return int32_t(v);
    }
    // A length byte and 50 characters; a length above 50 keeps the 50 there are.
    std::string short_string() {
        const size_t n = std::min<size_t>(u8(), kShortString - 1);
        std::string s(b_.substr(p_, n));
        // Moves on by the full 50, not by n: after a text of length 3 the other 47 bytes are
        // skipped and the next field starts in the right place.
        p_ += kShortString - 1;
        return s;
    }
    size_t left() const { return b_.size() - p_; }

private:
    std::string_view b_;
    size_t p_ = 0;
};

void put16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void put32(std::string& out, int32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((uint32_t(v) >> (8 * i)) & 0xFF);
}

// Cuts a longer text to 50 characters and fills a shorter one with zeros, so that 51 bytes are
// written in either case.
void put_short(std::string& out, const std::string& s) {
    const size_t n = std::min(s.size(), kShortString - 1);
    out += char(n);
    out += s.substr(0, n);
    out.append(kShortString - 1 - n, '\0');
}

} // namespace

bool ReadCommButtons(std::string_view bytes, std::vector<TCommButtonPage>& pages,
                     std::vector<TCommButton>& buttons, std::string& error) {
    pages.clear();
    buttons.clear();
    TReader r(bytes);
    if (r.left() < 8) {
        error = "CommButtons.dat: the file is shorter than its two counts";
        return false;
    }
    // The pages' count comes first in the file; the declarators of one declaration are evaluated
    // from left to right.
    const int32_t P = r.i32(), B = r.i32();
    if (P < 0 || B < 0) {
        error = "CommButtons.dat: a negative count";
        return false;
    }
    // In 64 bits: two counts of 2^31 records cannot overflow the sum.
    const uint64_t need = uint64_t(P) * kCommPageRecord + uint64_t(B) * kCommButtonRecord;
    // The size must match exactly, so bytes left over are refused too: 1 page and 2 buttons need
    // 199 + 234 = 433. Only after this check are the counts used for resizing, so a false count
    // cannot ask for a huge allocation.
    if (need != r.left()) {
        error = "CommButtons.dat: " + std::to_string(P) + " pages and " + std::to_string(B) +
                " buttons need " + std::to_string(need) + " bytes after the counts, the file has " +
                std::to_string(r.left());
        return false;
    }
    pages.resize(size_t(P));
    for (TCommButtonPage& p : pages) {
        p.ID = r.u16();
        p.Base = r.u16();
        p.Name = r.short_string();
        // Stored nation by nation, then slot, then half. The cast back to signed turns 0xFFFF into
        // -1, the value that empties a slot.
        for (auto& nation : p.Buttons)
            for (auto& slot : nation)
                for (int16_t& half : slot)
                    half = int16_t(r.u16());
    }
    buttons.resize(size_t(B));
    for (TCommButton& b : buttons) {
        b.Name = r.short_string();
        b.BtnIndex = r.u16();
        b.TechReq = r.u16();
        b.LabTech = r.u16();
        b.Next = r.u16();
        // Any value but 0 counts as true, while the writer stores only 0 or 1.
        b.Half = r.u8() != 0;
        b.Command = r.u16();
        b.CommandStr = r.short_string();
        b.LangID = r.u16();
        b.LangReqID = r.u16();
    }
    return true;
}

// The fields must be written in exactly the order in which ReadCommButtons takes them, as the file
// holds no names or marks to find them by.
std::string WriteCommButtons(const std::vector<TCommButtonPage>& pages,
                             const std::vector<TCommButton>& buttons) {
    std::string out;
    put32(out, int32_t(pages.size()));
    put32(out, int32_t(buttons.size()));
    for (const TCommButtonPage& p : pages) {
        put16(out, p.ID);
        put16(out, p.Base);
        put_short(out, p.Name);
        for (const auto& nation : p.Buttons)
            for (const auto& slot : nation)
                for (int16_t half : slot)
                    put16(out, uint16_t(half));
    }
    for (const TCommButton& b : buttons) {
        put_short(out, b.Name);
        put16(out, b.BtnIndex);
        put16(out, b.TechReq);
        put16(out, b.LabTech);
        put16(out, b.Next);
        out += char(b.Half ? 1 : 0);
        put16(out, b.Command);
        put_short(out, b.CommandStr);
        put16(out, b.LangID);
        put16(out, b.LangReqID);
    }
    return out;
}

} // namespace kelm

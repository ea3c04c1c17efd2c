// Raw binary helpers.
#include "core/text/bin_file.h"

#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/text_file.h"
#include "platform/path.h"

#include <cstring>
#include <vector>

namespace kelm {

bool useBin2 = false;

namespace {

struct TBinOutput {
    TTextFile Stream;
} out;

struct TBinInput {
    std::string name;
    std::vector<uint8_t> buffer;
    size_t index = 0;
    bool open = false;
} in;

void put(const void* data, size_t size) {
    out.Stream.Write(std::string_view(static_cast<const char*>(data), size));
}

void put_u32(uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    put(b, 4);
}

// The bytes of the next item, after checking that the file holds them.
const uint8_t* take(size_t size) {
    if (!in.open) throw EInOutError("File not open for input");
    size_t left = in.buffer.size() - in.index;
    if (size > left)
        throw EReadException("Unexpected end of file \"" + in.name + "\" at byte " +
                             std::to_string(in.index) + " (" + std::to_string(size) +
                             " bytes wanted, " + std::to_string(left) + " left)");
    const uint8_t* p = in.buffer.data() + in.index;
    in.index += size;
    return p;
}

uint32_t get_u32() {
    const uint8_t* p = take(4);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

bool is_bin2_name(const std::string& name) {
    return AsciiLower(platform::FileExtension(name)) == ".bin2";
}

void bin_open_output_file(const std::string& name) {
    useBin2 = is_bin2_name(name);
    out.Stream.Rewrite(GameFileHooks.AbsoluteName(name));
}

void bin_close_output_file() {
    out.Stream.Close();
}

void bin_abandon_output_file() {
    out.Stream.Abandon();
}

void bwri(int32_t value) {
    put_u32(static_cast<uint32_t>(value));
}

void bwrr(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    put_u32(static_cast<uint32_t>(bits));
    put_u32(static_cast<uint32_t>(bits >> 32));
}

void bwrs(const std::string& text) {
    if (useBin2) {
        if (text.size() > 0x7FFFFFFF) throw ERangeError("Range check error");
        put_u32(static_cast<uint32_t>(text.size()));
    } else {
        if (text.size() > 255) throw ERangeError("Range check error");
        bwrb(static_cast<uint8_t>(text.size()));
    }
    put(text.data(), text.size());
}

void bwrws(const std::u16string& text) {
    if (text.size() > 32767) throw ERangeError("Range check error");
    uint16_t bytes = static_cast<uint16_t>(text.size() * 2);
    uint8_t b[2] = {static_cast<uint8_t>(bytes), static_cast<uint8_t>(bytes >> 8)};
    put(b, 2);
    std::string raw;
    raw.reserve(bytes);
    for (char16_t c : text) {
        raw += static_cast<char>(c & 0xFF);
        raw += static_cast<char>(c >> 8);
    }
    put(raw.data(), raw.size());
}

void bwrb(uint8_t value) {
    put(&value, 1);
}

void bwrl(bool value) {
    bwrb(value ? 1 : 0);
}

void bin_open_input_file(const std::string& name) {
    bin_close_input_file();
    useBin2 = is_bin2_name(name);
    if (!GameFileHooks.ReadFile(name, false, in.buffer))
        throw EInOutError("File not found: \"" + name + "\"");
    in.name = name;
    in.index = 0;
    in.open = true;
}

void bin_close_input_file() {
    in.buffer.clear();
    in.buffer.shrink_to_fit();
    in.index = 0;
    in.open = false;
}

int32_t brdi() {
    return static_cast<int32_t>(get_u32());
}

double brdr() {
    uint64_t lo = get_u32();
    uint64_t hi = get_u32();
    uint64_t bits = lo | (hi << 32);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

std::string brds() {
    size_t len = useBin2 ? get_u32() : *take(1);
    const uint8_t* p = take(len);
    return std::string(reinterpret_cast<const char*>(p), len);
}

std::u16string brdws() {
    const uint8_t* n = take(2);
    size_t bytes = static_cast<size_t>(n[0] | (n[1] << 8));
    const uint8_t* p = take(bytes);
    std::u16string text(bytes / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return text;
}

uint8_t brdb() {
    return *take(1);
}

bool brdl() {
    return brdb() != 0;
}

size_t bin_input_position() {
    return in.index;
}

bool bin_input_at_end() {
    return !in.open || in.index >= in.buffer.size();
}

} // namespace kelm

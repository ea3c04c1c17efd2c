// The address map and build stamp trailer; see exe_map.h.
#include "core/diag/exe_map.h"

#include "core/text/little_endian.h"
#include "platform/ascii_text.h"
#include "platform/file.h"

#include <algorithm>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace kelm {

// Reads, writes and queries the address map and build stamp that sit behind a program's own bytes.
// Reading goes backwards from the end of the file: EXEI_LOAD checks the index, EXEI_GET picks an
// entry, and ReadMapHeader or TESTBUILD_LOAD follows it to its block through a TExeSource.
// LoadOwnExeMap takes that path for the running program and leaves the results in EXEMAP and
// TESTBUILD_HEADER. Where a file has no map block, ParseTXT fills the same vectors from the
// linker's text. BuildExeTrailer writes the layout the readers expect, so an offset changed on one
// side must change on the other.
TTESTBUILD_HEADER TESTBUILD_HEADER;
// Null until LoadOwnExeMap has run; after that it is set even when no map was found, and is then
// just empty.
std::unique_ptr<TEXEMap> EXEMAP;
void (*ShowTestBuildLabel)(const TTestBuildLabel& label) = nullptr;

namespace {

void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}
// The text must be at most 255 characters: the length byte keeps only the low eight bits, while
// every character is written.
void PutShort(std::vector<uint8_t>& v, const std::string& s) {
    v.push_back(uint8_t(s.size()));
    v.insert(v.end(), s.begin(), s.end());
}

class FileExeSource : public TExeSource {
public:
    // Takes over the descriptor and closes it in the destructor. The size is taken once here; a
    // failed seek leaves it 0, so every read of one byte or more is refused.
    explicit FileExeSource(int fd) : fd_(fd) {
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        size_ = end < 0 ? 0 : uint64_t(end);
    }
    ~FileExeSource() override { ::close(fd_); }
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t pos, void* buffer, size_t count) const override {
        // Written as a subtraction because pos + count could wrap. With size 100, pos 90 and count
        // 20, 20 > 10 refuses the read.
        if (pos > size_ || count > size_ - pos) return false;
        auto* out = static_cast<uint8_t*>(buffer);
        while (count > 0) {
            // pread may deliver fewer bytes than asked, so the loop goes on from where it stopped.
            // On false the buffer may already be partly filled.
            const ssize_t n = ::pread(fd_, out, count, off_t(pos));
            if (n <= 0) return false;
            out += n;
            pos += uint64_t(n);
            count -= size_t(n);
        }
        return true;
    }

private:
    int fd_;
    uint64_t size_ = 0;
};

struct MapHeader {
    uint64_t Pos = 0; // of the header
    uint32_t Length = 0;
};

// The index entry wins; without one the last 15 bytes are tried. If the file has an index but no
// map entry, those bytes are mostly the index itself and fail the signature test below.
bool ReadMapHeader(const TExeSource& source, MapHeader& out) {
    const uint64_t size = source.Size();
    TEXEINDEX index;
    uint64_t pos = 0;
    if (EXEI_LOAD(source, true, index) && EXEI_GET(EXEI_TYP_EXEMAP, index).TYP == EXEI_TYP_EXEMAP)
        pos = EXEI_GET(EXEI_TYP_EXEMAP, index).Pos;
    else if (size >= EXEMAP_HEADER_SIZE)
        pos = size - EXEMAP_HEADER_SIZE;
    else
        return false;
    uint8_t h[EXEMAP_HEADER_SIZE];
    if (!source.ReadAt(pos, h, sizeof h)) return false;
    if (Get16(h) != 0 || h[2] != 1 || h[7] != 6 || std::string(h + 8, h + 14) != "EXEMAP" ||
        h[14] != 0)
        return false;
    out.Pos = pos;
    out.Length = Get32(h + 3);
    // Callers compute Pos - Length without a check of their own; this test keeps that from
    // wrapping below zero.
    return out.Length <= pos;
}

// Takes one to eight digits, which always fit 32 bits: "A1B4" gives 41396. On a bad digit the
// value is left half built, so callers use it only after true.
bool ParseHex8(const std::string& s, uint32_t& value) {
    if (s.empty() || s.size() > 8) return false;
    value = 0;
    for (char c : s) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        value = value << 4 | uint32_t(d);
    }
    return true;
}

// substr throws when the start lies past the end; this gives an empty string instead, so a line
// cut short ends in a failed parse and not in an exception.
std::string Cut(const std::string& s, size_t from) {
    return from >= s.size() ? std::string() : s.substr(from);
}

} // namespace

bool TMemoryExeSource::ReadAt(uint64_t pos, void* buffer, size_t count) const {
    if (pos > bytes_.size() || count > bytes_.size() - pos) return false;
    std::copy_n(bytes_.begin() + long(pos), count, static_cast<uint8_t*>(buffer));
    return true;
}

std::unique_ptr<TExeSource> OpenExeSource(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<FileExeSource>(fd);
}

// The index

bool EXEI_VALID(const TEXEINDEXHeader& header) {
    return header.ZERO == 0 && header.ZERO2 == 0 && header.VER == EXEINDEX_VER &&
           header.ID == "EXEIND";
}

bool EXEI_LOAD(const TExeSource& source, bool LoadHeader, TEXEINDEX& index) {
    const uint64_t size = source.Size();
    uint8_t h[EXEINDEX_HEADER_SIZE];
    TEXEINDEXHeader header;
    bool valid = size >= EXEINDEX_HEADER_SIZE && source.ReadAt(size - sizeof h, h, sizeof h);
    if (valid) {
        header.ZERO = Get16(h);
        header.VER = h[2];
        header.ID = h[3] == 6 ? std::string(h + 4, h + 10) : std::string();
        header.ZERO2 = h[10];
        header.Count = h[11];
        valid = EXEI_VALID(header);
    }
    std::vector<TEXEINDEX_INDEX> entries;
    if (valid) {
        // Count is one byte, so this is at most 255 * 9 = 2295 bytes, small enough to allocate
        // before the range check.
        const uint64_t bytes = uint64_t(header.Count) * EXEINDEX_ENTRY_SIZE;
        std::vector<uint8_t> raw(bytes);
        // The size is known to be at least 12 here, so the subtraction cannot wrap.
        valid = size - EXEINDEX_HEADER_SIZE >= bytes &&
                source.ReadAt(size - EXEINDEX_HEADER_SIZE - bytes, raw.data(), raw.size());
        for (size_t i = 0; valid && i < header.Count; ++i) {
            const uint8_t* e = raw.data() + i * EXEINDEX_ENTRY_SIZE;
            entries.push_back({e[0], Get32(e + 1), Get32(e + 5)});
        }
    }
    // Without LoadHeader the caller's index is left untouched and only the result tells whether
    // the file has one.
    if (LoadHeader) {
        index = TEXEINDEX{};
        if (valid) {
            index.Header = header;
            index.Entries = std::move(entries);
        }
    }
    return valid;
}

TEXEINDEX_INDEX EXEI_GET(uint8_t type, const TEXEINDEX& index) {
    // When a type occurs twice, the first entry counts.
    for (const auto& e : index.Entries)
        if (e.TYP == type) return e;
    return TEXEINDEX_INDEX{EXEI_TYP_INVALID, 0, 0};
}

// The map

void TEXEMap::Clear() {
    FMapUnits.clear();
    FMapLines.clear();
    FTLUN = -1;
    FTLL = -1;
}

uint64_t TEXEMap::TestHeader(const TExeSource& source) {
    MapHeader h;
    if (!ReadMapHeader(source, h)) return 0;
    // With a file of 1000 bytes, the header at 900 and 300 data bytes, the data starts at 600 and
    // the result is 400.
    return source.Size() - (h.Pos - h.Length);
}

uint64_t TEXEMap::TestHeader(const std::string& fileName) {
    auto source = OpenExeSource(fileName);
    return source ? TestHeader(*source) : 0;
}

bool TEXEMap::LoadMapEXE(const std::string& fileName) {
    auto source = OpenExeSource(fileName);
    return source && LoadMapEXE(*source);
}

bool TEXEMap::LoadMapEXE(const TExeSource& source) {
    // Clearing first means a failed load leaves an empty map, not the previous one.
    Clear();
    MapHeader h;
    if (!ReadMapHeader(source, h) || h.Length < 8) return false;
    // The data lies within the file, so reading it whole allocates no more than the file holds.
    std::vector<uint8_t> data(h.Length);
    if (!source.ReadAt(h.Pos - h.Length, data.data(), data.size())) return false;
    const uint64_t units = Get32(data.data());
    const uint64_t lines = Get32(data.data() + 4);
    // The counts are widened to 64 bits, so the products cannot overflow. Two units and three
    // lines need 8 + 560 + 36 = 604 bytes; surplus bytes are accepted.
    if (8 + units * EXEMAP_UNIT_SIZE + lines * EXEMAP_LINE_SIZE > data.size()) return false;
    const uint8_t* p = data.data() + 8;
    FMapUnits.resize(size_t(units));
    for (auto& u : FMapUnits) {
        u.Name.assign(reinterpret_cast<const char*>(p + 1), p[0]);
        // The name field takes 256 bytes, so the regions start at 256, 264 and 272 and end at 280,
        // the unit size.
        for (size_t r = 0; r < 3; ++r)
            u.Region[r] = {Get32(p + 256 + 8 * r), Get32(p + 260 + 8 * r)};
        p += EXEMAP_UNIT_SIZE;
    }
    FMapLines.resize(size_t(lines));
    for (auto& l : FMapLines) {
        l = {Get32(p), Get32(p + 4), int32_t(Get32(p + 8))};
        // Only -1 or an existing unit index is accepted; one bad line discards the whole map.
        if (l.UnitID < -1 || l.UnitID >= int64_t(units)) {
            Clear();
            return false;
        }
        p += EXEMAP_LINE_SIZE;
    }
    return true;
}

void TEXEMap::LoadMap(const std::string& fileName) {
    if (LoadMapEXE(fileName)) return;
    std::string mapName = fileName;
    const size_t dot = mapName.find_last_of('.');
    const size_t slash = mapName.find_last_of('/');
    // Only a dot in the last path component is an extension: "/opt/app.d/tool" becomes
    // "/opt/app.d/tool.map", and "tool.bin" becomes "tool.map".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) mapName.erase(dot);
    mapName += ".map";
    if (const auto text = platform::ReadWholeFile(mapName)) ParseTXT(*text);
}

int32_t TEXEMap::FindUnit(const std::string& name) const {
    for (size_t i = 0; i < FMapUnits.size(); ++i)
        if (FMapUnits[i].Name == name) return int32_t(i);
    return -1;
}

// Does not look for an existing unit of that name; ParseUnit calls FindUnit first. The name is cut
// to what one length byte can describe.
int32_t TEXEMap::AddUnit(const std::string& name) {
    TEXEMapUnit u;
    u.Name = name.substr(0, 255);
    FMapUnits.push_back(u);
    return int32_t(FMapUnits.size() - 1);
}

// Adds to the units and lines already held; it does not clear them. The segment block has to come
// before the line blocks, because a line heading finds its unit by name among those already added.
void TEXEMap::ParseTXT(const std::string& text) {
    enum class Block { None, Segments, Lines } block = Block::None;
    FTLUN = -1;
    FTLL = -1;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string line = platform::TrimBlanks(raw);
        if (line.empty()) continue;
        // A line that does not start with a digit is a heading and ends the current block; blank
        // lines do not.
        if (!(line[0] >= '0' && line[0] <= '9')) {
            FTLL = -1;
            if (platform::AsciiLower(line.substr(0, 8)) == "detailed") {
                block = Block::Segments;
            } else if (platform::AsciiLower(line.substr(0, 4)) == "line") {
                block = Block::Lines;
                // "Line numbers for <unit>(<source>) segment <name>"
                const size_t paren = line.find('(');
                // "Line numbers for " is 17 characters long. In "Line numbers for Main(Main.pas)"
                // the parenthesis is at 21, so four characters, "Main", are taken. Lines under an
                // unknown unit are kept with -1.
                FTLUN = paren != std::string::npos && paren > 17
                            ? FindUnit(line.substr(17, paren - 17))
                            : -1;
            } else {
                block = Block::None;
            }
            continue;
        }
        if (block == Block::Segments)
            ParseUnit(line);
        else if (block == Block::Lines)
            ParseLine(line);
    }
    FMapUnits.shrink_to_fit();
    FMapLines.shrink_to_fit();
}

void TEXEMap::ParseUnit(std::string s) {
    // "0001:00000000 0000A1B4 C=CODE S=.text G=(none) M=Unit ACBP=A9"
    if (const size_t colon = s.find(':'); colon != std::string::npos) s = s.substr(colon + 1);
    uint32_t addr = 0, length = 0;
    if (!ParseHex8(s.substr(0, 8), addr)) return;
    s = Cut(s, 9);
    if (!ParseHex8(s.substr(0, 8), length)) return;
    // Skips the eight length digits, the blank and "C=", so that the text now starts with the
    // segment class.
    s = Cut(s, 11);
    // Four characters are compared, hence the trailing blank in "BSS " below.
    const std::string kind = platform::AsciiUpper(s.substr(0, 4));
    int region = -1;
    if (kind == "CODE")
        region = 0;
    else if (kind == "DATA")
        region = 1;
    else if (kind == "BSS ")
        region = 2;
    if (region < 0) return;
    const size_t m = s.find("M=");
    if (m == std::string::npos) return;
    const std::string rest = s.substr(m + 2);
    const std::string name = rest.substr(0, rest.find(' '));
    int32_t unit = FindUnit(name);
    if (unit < 0) unit = AddUnit(name);
    // A later line for the same unit and class replaces the earlier region. For the sample line
    // above, the code region becomes address 0x401000, length 0xA1B4.
    FMapUnits[size_t(unit)].Region[size_t(region)] = {addr + EXEMAP_CODE_BASE, length};
}

void TEXEMap::ParseLine(std::string s) {
    // Pairs of a line number and "0001:" + eight hexadecimal digits.
    while (!s.empty()) {
        const size_t blank = s.find(' ');
        if (blank == std::string::npos) return;
        const std::string number = s.substr(0, blank);
        // At most nine digits, so stoll below cannot go out of range. A malformed pair ends the
        // line, but the pairs before it stay.
        if (number.empty() || number.size() > 9 ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        const int64_t L = std::stoll(number);
        // Skips the number, one blank and the five characters of "0001:".
        s = Cut(s, blank + 1 + 5);
        // Only rising line numbers are stored within a block: after 12, another 12 or a 9 is
        // dropped. FTLL carries over to the next text line and is reset by a heading.
        if (FTLL == -1 || L > FTLL) {
            uint32_t offset = 0;
            if (!ParseHex8(s.substr(0, 8), offset)) return;
            FMapLines.push_back({offset + EXEMAP_CODE_BASE, uint32_t(L), FTLUN});
            FTLL = L;
        }
        s = platform::TrimBlanksLeft(Cut(s, 8));
    }
}

std::string TEXEMap::GetLineInfo(uint32_t address) const {
    const TEXEMapLine* best = nullptr;
    uint32_t bestDistance = 0;
    for (const auto& l : FMapLines) {
        // Skipping higher addresses also keeps the unsigned subtraction from wrapping. The lines
        // need not be sorted, so all are visited; on a tie the first stays.
        if (l.Addr > address) continue;
        const uint32_t d = address - l.Addr;
        if (!best || d < bestDistance) {
            best = &l;
            bestDistance = d;
        }
    }
    if (!best || bestDistance > EXEMAP_MAX_DISTANCE) return {};
    const std::string tail =
        " (" + std::to_string(best->Line) + " - " + std::to_string(bestDistance) + ")";
    if (best->UnitID < 0 || size_t(best->UnitID) >= FMapUnits.size()) return " Unknown" + tail;
    return " " + FMapUnits[size_t(best->UnitID)].Name + tail;
}

// The stamp

bool TESTBUILD_LOAD(const TExeSource& source, TTESTBUILD_HEADER& header) {
    TEXEINDEX index;
    if (!EXEI_LOAD(source, true, index)) return false;
    const TEXEINDEX_INDEX e = EXEI_GET(EXEI_TYP_TESTBUILD, index);
    if (e.TYP != EXEI_TYP_TESTBUILD) return false;
    uint8_t b[TESTBUILD_HEADER_SIZE];
    if (!source.ReadAt(e.Pos, b, sizeof b)) return false;
    // The header is written only after the whole block was read, so a failed load keeps the
    // caller's values.
    header.IsTestBuild = b[0] != 0;
    header.Day = Get16(b + 1);
    header.Month = Get16(b + 3);
    header.Year = Get16(b + 5);
    header.Hour = Get16(b + 7);
    header.Minute = Get16(b + 9);
    header.Second = Get16(b + 11);
    return true;
}

std::string TESTBUILD_STRING(const TTESTBUILD_HEADER& h) {
    // A year of 0 is the default header, meaning no stamp was loaded. The numbers below are not
    // padded: minute 7 prints as "7".
    if (h.Year == 0) return "DEV BUILD";
    std::string s = std::to_string(h.Year) + "/" + std::to_string(h.Month) + "/" +
                    std::to_string(h.Day) + " " + std::to_string(h.Hour) + ":" +
                    std::to_string(h.Minute) + ":" + std::to_string(h.Second);
    return h.IsTestBuild ? "TEST BUILD - " + s : s;
}

std::string TESTBUILD_STRING() {
    return TESTBUILD_STRING(TESTBUILD_HEADER);
}

void TESTBUILD_KGUI(int32_t desktopWidth, int32_t desktopHeight) {
    // IsTestBuild is true by default, so a program without a stamp also shows the label, with "DEV
    // BUILD".
    if (!TESTBUILD_HEADER.IsTestBuild || !ShowTestBuildLabel) return;
    ShowTestBuildLabel({TESTBUILD_STRING(), "Tahoma_70_Fixed_16_2.DFF;0.26;0.25;0.6;1", 0,
                        desktopHeight - 30, desktopWidth, 30});
}

void LoadOwnExeMap() {
    EXEMAP = std::make_unique<TEXEMap>();
    TESTBUILD_HEADER = TTESTBUILD_HEADER{};
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return;
    const std::string self(path, size_t(n));
    EXEMAP->LoadMap(self);
    if (auto source = OpenExeSource(self)) TESTBUILD_LOAD(*source, TESTBUILD_HEADER);
}

// The writer

std::vector<uint8_t> BuildExeTrailer(uint64_t fileSize, const TEXEMap* map,
                                     const TTESTBUILD_HEADER* stamp) {
    std::vector<uint8_t> out;
    std::vector<TEXEINDEX_INDEX> entries;
    // Positions are absolute and stored in 32 bits, so fileSize must be the exact length the
    // trailer is appended to; anything past 4 GiB throws.
    const auto position = [&](uint64_t pos) {
        if (pos > UINT32_MAX) throw std::runtime_error("the file is too large for an address map");
        return uint32_t(pos);
    };
    if (map) {
        std::vector<uint8_t> data;
        Put32(data, uint32_t(map->FMapUnits.size()));
        Put32(data, uint32_t(map->FMapLines.size()));
        for (const auto& u : map->FMapUnits) {
            const std::string name = u.Name.substr(0, 255);
            PutShort(data, name);
            data.resize(data.size() + 255 - name.size(), 0);
            for (const auto& r : u.Region) {
                Put32(data, r.Addr);
                Put32(data, r.Length);
            }
        }
        for (const auto& l : map->FMapLines) {
            Put32(data, l.Addr);
            Put32(data, l.Line);
            Put32(data, uint32_t(l.UnitID));
        }
        out.insert(out.end(), data.begin(), data.end());
        // The entry points at the header behind the data, not at the data: 1000 file bytes and 604
        // data bytes give 1604.
        const uint32_t headerPos = position(fileSize + out.size());
        Put16(out, 0);
        out.push_back(1);
        Put32(out, uint32_t(data.size()));
        PutShort(out, "EXEMAP");
        out.push_back(0);
        entries.push_back({EXEI_TYP_EXEMAP, headerPos, uint32_t(data.size() + EXEMAP_HEADER_SIZE)});
    }
    if (stamp) {
        const uint32_t pos = position(fileSize + out.size());
        out.push_back(stamp->IsTestBuild ? 1 : 0);
        for (uint16_t v :
             {stamp->Day, stamp->Month, stamp->Year, stamp->Hour, stamp->Minute, stamp->Second})
            Put16(out, v);
        entries.push_back({EXEI_TYP_TESTBUILD, pos, uint32_t(TESTBUILD_HEADER_SIZE)});
    }
    for (const auto& e : entries) {
        out.push_back(e.TYP);
        Put32(out, e.Pos);
        Put32(out, e.Size);
    }
    // The index header must come last, since EXEI_LOAD looks for it at the end. It is written even
    // without map and stamp, with a count of 0.
    Put16(out, 0);
    out.push_back(EXEINDEX_VER);
    PutShort(out, "EXEIND");
    out.push_back(0);
    out.push_back(uint8_t(entries.size()));
    return out;
}

uint64_t SizeWithoutTrailer(const TExeSource& source) {
    TEXEINDEX index;
    const uint64_t size = source.Size();
    if (!EXEI_LOAD(source, true, index)) return size;
    // Starts at the index and moves down to the lowest block. For 1000 file bytes, 604 map data
    // bytes and a stamp, the size is 1662: the index starts at 1632, the stamp at 1619 and the map
    // data at 1000, which is the result.
    uint64_t start = size - EXEINDEX_HEADER_SIZE - index.Entries.size() * EXEINDEX_ENTRY_SIZE;
    for (const auto& e : index.Entries) {
        uint64_t blockStart = e.Pos;
        if (e.TYP == EXEI_TYP_EXEMAP) {
            MapHeader h;
            if (ReadMapHeader(source, h)) blockStart = h.Pos - h.Length;
        }
        start = std::min(start, blockStart);
    }
    return start;
}

} // namespace kelm

// kelm_exemap <program> [--source-root <folder>] [--test-build]
//
// Appends the address map and the build stamp to a linked program, replacing a trailer of ours
// that is already there. The map comes from the program's DWARF line tables: one unit per
// source file (named relative to the source root when it lies below it), one line record per
// change of file or line, with addresses relative to the image's first loaded byte plus the
// map's image base. The stamp is the build time (SOURCE_DATE_EPOCH when set, else now, UTC).
// The program is rewritten through a temporary file, so a failed run leaves it as it was.
#include "core/diag/exe_map.h"
#include "platform/atomic_file.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gelf.h>
#include <libelf.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kelm;

struct Row {
    uint64_t addr;
    uint32_t line;
    int32_t unit;
    // The end of a sequence of code (line 0, no unit): nothing from here on is covered by the
    // rows before it.
    bool end = false;
};

// Code inlined at a call site in our sources: [lo, hi), the call's file (its unit name) and line,
// and how deep the inlined body lies in its function.
struct Inlined {
    uint64_t lo, hi;
    uint32_t depth;
    std::string file;
    uint32_t line;
};

int Fail(const std::string& text) {
    std::fprintf(stderr, "kelm_exemap: %s\n", text.c_str());
    return platform::kExitFatal;
}

// The lowest address of a loaded segment: addresses are given relative to it.
bool ImageStart(int fd, uint64_t& start) {
    elf_version(EV_CURRENT);
    Elf* elf = elf_begin(fd, ELF_C_READ, nullptr);
    if (!elf) return false;
    size_t count = 0;
    bool found = false;
    if (elf_getphdrnum(elf, &count) == 0) {
        for (size_t i = 0; i < count; ++i) {
            GElf_Phdr ph;
            if (gelf_getphdr(elf, int(i), &ph) && ph.p_type == PT_LOAD) {
                start = found ? std::min<uint64_t>(start, ph.p_vaddr) : ph.p_vaddr;
                found = true;
            }
        }
    }
    elf_end(elf);
    return found;
}

// The name a source file is known by: relative to the source root when it lies below it, else
// its absolute path; "a/../b" folded either way. A relative name (as a compiler cache writes
// them) counts from the root, or from the unit's compile folder when it climbs out of it; an
// absolute name from another checkout of the same tree (an object taken from a shared compiler
// cache) is named by the part that exists below the root. Ours are the names that are not
// absolute.
std::string UnitName(const std::string& path, const std::string& root, const std::string& compDir) {
    namespace fs = std::filesystem;
    static std::map<std::string, std::string> known;
    const std::string key = path + '\n' + compDir;
    if (auto it = known.find(key); it != known.end()) return it->second;
    std::string name = fs::path(path).lexically_normal().string();
    if (name.compare(0, 3, "../") == 0 && !compDir.empty())
        name = (fs::path(compDir) / path).lexically_normal().string();
    if (!root.empty() && name.compare(0, root.size(), root) == 0) {
        name = name.substr(root.size());
    } else if (!root.empty() && !name.empty() && name.front() == '/') {
        for (size_t at = name.find('/', 1); at != std::string::npos; at = name.find('/', at + 1)) {
            std::error_code ec;
            if (fs::is_regular_file(root + name.substr(at + 1), ec)) {
                name = name.substr(at + 1);
                break;
            }
        }
    }
    if (name.size() > 255) name = name.substr(name.size() - 255);
    known.emplace(key, name);
    return name;
}

bool IsOurs(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.compare(0, 3, "../") != 0;
}

// The inlined bodies below `die` whose call site lies in our sources.
void CollectInlined(Dwarf_Die* die, Dwarf_Files* files, size_t fileCount, const std::string& root,
                    const std::string& compDir, uint32_t depth, std::vector<Inlined>& out) {
    Dwarf_Die child;
    if (dwarf_child(die, &child) != 0) return;
    do {
        uint32_t childDepth = depth;
        if (dwarf_tag(&child) == DW_TAG_inlined_subroutine) {
            childDepth = depth + 1;
            Dwarf_Attribute attr;
            Dwarf_Word fileIndex = 0, line = 0;
            const char* file = nullptr;
            if (dwarf_attr(&child, DW_AT_call_file, &attr) &&
                dwarf_formudata(&attr, &fileIndex) == 0 &&
                dwarf_attr(&child, DW_AT_call_line, &attr) && dwarf_formudata(&attr, &line) == 0 &&
                fileIndex < fileCount)
                file = dwarf_filesrc(files, fileIndex, nullptr, nullptr);
            const std::string name = file ? UnitName(file, root, compDir) : std::string();
            if (line > 0 && IsOurs(name)) {
                Dwarf_Addr base = 0, lo = 0, hi = 0;
                for (ptrdiff_t at = 0; (at = dwarf_ranges(&child, at, &base, &lo, &hi)) > 0;)
                    if (lo < hi) out.push_back({lo, hi, childDepth, name, uint32_t(line)});
            }
        }
        CollectInlined(&child, files, fileCount, root, compDir, childDepth, out);
    } while (dwarf_siblingof(&child, &child) == 0);
}

// Rows that name a file outside our sources take, address by address, the innermost inlined call
// site in our sources that covers the address, if any. Inlined bodies neither start nor end where
// the rows do, so a row is cut where such a body begins or ends inside it: each piece gets the
// call site that covers it. Nothing is named outside a sequence of code.
std::vector<Row> NameOurCallSites(const std::vector<Row>& rows, std::vector<Inlined> inlined,
                                  TEXEMap& map, std::map<std::string, int32_t>& units) {
    std::sort(inlined.begin(), inlined.end(),
              [](const Inlined& a, const Inlined& b) { return a.lo < b.lo; });
    std::vector<uint64_t> cuts;
    cuts.reserve(2 * inlined.size());
    for (const Inlined& in : inlined) {
        cuts.push_back(in.lo);
        cuts.push_back(in.hi);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<Row> out;
    out.reserve(rows.size() + cuts.size());
    std::vector<const Inlined*> open;
    const Row* current = nullptr;
    size_t nextRow = 0, nextCut = 0, nextInlined = 0;
    while (nextRow < rows.size() || nextCut < cuts.size()) {
        const uint64_t at =
            nextCut == cuts.size() || (nextRow < rows.size() && rows[nextRow].addr <= cuts[nextCut])
                ? rows[nextRow].addr
                : cuts[nextCut];
        if (nextRow < rows.size() && rows[nextRow].addr == at) current = &rows[nextRow++];
        if (nextCut < cuts.size() && cuts[nextCut] == at) ++nextCut;
        for (; nextInlined < inlined.size() && inlined[nextInlined].lo <= at; ++nextInlined)
            open.push_back(&inlined[nextInlined]);
        std::erase_if(open, [at](const Inlined* in) { return in->hi <= at; });
        if (!current || current->end) continue;
        Row piece = *current;
        piece.addr = at;
        if (piece.unit >= 0 && !IsOurs(map.FMapUnits[size_t(piece.unit)].Name)) {
            const Inlined* best = nullptr;
            for (const Inlined* in : open)
                if (!best || in->depth > best->depth) best = in;
            if (best) {
                auto u = units.find(best->file);
                if (u == units.end()) u = units.emplace(best->file, map.AddUnit(best->file)).first;
                piece.unit = u->second;
                piece.line = best->line;
            }
        }
        out.push_back(piece);
    }
    return out;
}

bool ReadLines(int fd, const std::string& root, TEXEMap& map, std::vector<Row>& rows) {
    Dwarf* dw = dwarf_begin(fd, DWARF_C_READ);
    if (!dw) return false;
    std::map<std::string, int32_t> units;
    std::vector<Inlined> inlined;
    Dwarf_Off offset = 0, next = 0;
    size_t headerSize = 0;
    while (dwarf_nextcu(dw, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0) {
        Dwarf_Die cu;
        if (dwarf_offdie(dw, offset + headerSize, &cu)) {
            Dwarf_Attribute compAttr;
            const char* compDirText =
                dwarf_attr(&cu, DW_AT_comp_dir, &compAttr) ? dwarf_formstring(&compAttr) : nullptr;
            const std::string compDir = compDirText ? compDirText : "";
            Dwarf_Lines* lines = nullptr;
            size_t n = 0;
            if (dwarf_getsrclines(&cu, &lines, &n) == 0) {
                // A sequence at address 0 is code the linker dropped; its rows would cover the
                // start of the image.
                bool dropped = false, sequenceStart = true;
                for (size_t i = 0; i < n; ++i) {
                    Dwarf_Line* l = dwarf_onesrcline(lines, i);
                    bool end = false;
                    Dwarf_Addr addr = 0;
                    int lineNo = 0;
                    if (!l || dwarf_lineendsequence(l, &end) != 0 || dwarf_lineaddr(l, &addr) != 0)
                        continue;
                    if (sequenceStart) dropped = addr == 0;
                    sequenceStart = end;
                    if (dropped) continue;
                    if (end) {
                        rows.push_back({addr, 0, -1, true});
                        continue;
                    }
                    if (dwarf_lineno(l, &lineNo) != 0) continue;
                    const char* src = dwarf_linesrc(l, nullptr, nullptr);
                    // Line 0 (code of no line) is kept until the call sites are named: inside a
                    // body inlined from a library header it takes our call site's line.
                    if (!src || lineNo < 0) continue;
                    const std::string name = UnitName(src, root, compDir);
                    auto it = units.find(name);
                    if (it == units.end()) it = units.emplace(name, map.AddUnit(name)).first;
                    rows.push_back({addr, uint32_t(lineNo), it->second});
                }
            }
            Dwarf_Files* files = nullptr;
            size_t fileCount = 0;
            if (dwarf_getsrcfiles(&cu, &files, &fileCount) == 0)
                CollectInlined(&cu, files, fileCount, root, compDir, 0, inlined);
        }
        offset = next;
    }
    // In address order; of several rows at one address the last holds, and a row of code holds
    // over the end of a sequence there (the next sequence starts where one ends).
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.addr < b.addr; });
    size_t kept = 0;
    for (size_t i = 0; i < rows.size();) {
        size_t last = i, lastCode = rows.size();
        for (; last < rows.size() && rows[last].addr == rows[i].addr; ++last)
            if (!rows[last].end) lastCode = last;
        rows[kept++] = rows[lastCode != rows.size() ? lastCode : last - 1];
        i = last;
    }
    rows.resize(kept);
    rows = NameOurCallSites(rows, std::move(inlined), map, units);
    // What is still of no line belongs to the row before it.
    std::erase_if(rows, [](const Row& r) { return r.line == 0; });
    dwarf_end(dw);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string file, root;
    bool testBuild = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--source-root" && i + 1 < argc)
            root = std::filesystem::weakly_canonical(argv[++i]).string() + "/";
        else if (a == "--test-build")
            testBuild = true;
        else if (file.empty())
            file = a;
        else
            return Fail("unknown argument " + a);
    }
    if (file.empty())
        return Fail("usage: kelm_exemap <program> [--source-root <folder>] [--test-build]");

    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail("cannot open " + file);
    uint64_t imageStart = 0;
    TEXEMap map;
    std::vector<Row> rows;
    const bool haveImage = ImageStart(fd, imageStart);
    const bool haveLines = haveImage && ReadLines(fd, root, map, rows);
    ::close(fd);
    if (!haveImage) return Fail(file + " is not a program with loaded segments");
    if (!haveLines)
        std::fprintf(stderr, "kelm_exemap: %s has no line tables; stamp only\n", file.c_str());

    // One record where the file or line changes, and at least every 128 bytes, so that every
    // address lies within reach of a record.
    const Row* last = nullptr;
    for (const Row& r : rows) {
        if (r.addr < imageStart || r.addr - imageStart > UINT32_MAX - EXEMAP_IMAGE_BASE) continue;
        if (last && last->unit == r.unit && last->line == r.line && r.addr - last->addr < 128)
            continue;
        const uint32_t addr = uint32_t(r.addr - imageStart) + EXEMAP_IMAGE_BASE;
        map.FMapLines.push_back({addr, r.line, r.unit});
        TEXEMapRegion& code = map.FMapUnits[size_t(r.unit)].Region[0];
        if (code.Length == 0 && code.Addr == 0) {
            code = {addr, 1};
        } else {
            const uint32_t lo = std::min(code.Addr, addr);
            const uint32_t hi = std::max(code.Addr + code.Length, addr + 1);
            code = {lo, hi - lo};
        }
        last = &r;
    }

    TTESTBUILD_HEADER stamp;
    stamp.IsTestBuild = testBuild;
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) now = std::time_t(std::atoll(epoch));
    std::tm t{};
    gmtime_r(&now, &t);
    stamp.Year = uint16_t(t.tm_year + 1900);
    stamp.Month = uint16_t(t.tm_mon + 1);
    stamp.Day = uint16_t(t.tm_mday);
    stamp.Hour = uint16_t(t.tm_hour);
    stamp.Minute = uint16_t(t.tm_min);
    stamp.Second = uint16_t(t.tm_sec);

    auto source = OpenExeSource(file);
    if (!source) return Fail("cannot open " + file);
    const uint64_t keep = SizeWithoutTrailer(*source);
    std::vector<uint8_t> trailer;
    try {
        trailer = BuildExeTrailer(keep, map.FMapLines.empty() ? nullptr : &map, &stamp);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    // The program is replaced through a temporary file, keeping its permissions, so a failed run
    // never leaves half a program behind.
    try {
        kelm::platform::AtomicFile out(file);
        std::vector<uint8_t> chunk(1 << 20);
        for (uint64_t done = 0; done < keep;) {
            const size_t n = size_t(std::min<uint64_t>(chunk.size(), keep - done));
            if (!source->ReadAt(done, chunk.data(), n))
                return Fail("cannot write " + out.TempPath());
            out.Write(chunk.data(), n);
            done += n;
        }
        out.Write(trailer.data(), trailer.size());
        source.reset();
        try {
            out.Commit();
        } catch (const kelm::platform::FileWriteError&) {
            return Fail("cannot replace " + file);
        }
    } catch (const kelm::platform::FileWriteError& e) {
        return Fail(e.what());
    }
    std::printf("kelm_exemap: %s: %zu units, %zu lines, %s\n", file.c_str(), map.FMapUnits.size(),
                map.FMapLines.size(), TESTBUILD_STRING(stamp).c_str());
    return platform::kExitNormal;
}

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

std::string UnitName(std::string path, const std::string& root) {
    if (!root.empty() && path.compare(0, root.size(), root) == 0) path = path.substr(root.size());
    if (path.size() > 255) path = path.substr(path.size() - 255);
    return path;
}

bool ReadLines(int fd, const std::string& root, TEXEMap& map, std::vector<Row>& rows) {
    Dwarf* dw = dwarf_begin(fd, DWARF_C_READ);
    if (!dw) return false;
    std::map<std::string, int32_t> units;
    Dwarf_Off offset = 0, next = 0;
    size_t headerSize = 0;
    while (dwarf_nextcu(dw, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0) {
        Dwarf_Die cu;
        if (dwarf_offdie(dw, offset + headerSize, &cu)) {
            Dwarf_Lines* lines = nullptr;
            size_t n = 0;
            if (dwarf_getsrclines(&cu, &lines, &n) == 0) {
                for (size_t i = 0; i < n; ++i) {
                    Dwarf_Line* l = dwarf_onesrcline(lines, i);
                    bool end = false;
                    Dwarf_Addr addr = 0;
                    int lineNo = 0;
                    if (!l || dwarf_lineendsequence(l, &end) != 0 || end) continue;
                    if (dwarf_lineaddr(l, &addr) != 0 || dwarf_lineno(l, &lineNo) != 0) continue;
                    const char* src = dwarf_linesrc(l, nullptr, nullptr);
                    if (!src || lineNo <= 0) continue;
                    const std::string name = UnitName(src, root);
                    auto it = units.find(name);
                    if (it == units.end()) it = units.emplace(name, map.AddUnit(name)).first;
                    rows.push_back({addr, uint32_t(lineNo), it->second});
                }
            }
        }
        offset = next;
    }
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
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.addr < b.addr; });
    const Row* last = nullptr;
    for (const Row& r : rows) {
        if (r.addr < imageStart || r.addr - imageStart > UINT32_MAX - EXEMAP_IMAGE_BASE) continue;
        if (last && last->unit == r.unit && last->line == r.line && r.addr - last->addr < 128)
            continue;
        if (last && last->addr == r.addr) continue;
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

// Small routines of the global module (see global_routines.h).
#include "core/startup/global_routines.h"

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kelm {

namespace fs = std::filesystem;

// Both hooks start null and their callers here test them first, so a console line is dropped and
// the Lua figure reads 0 until an owner installs its function.
ConsoleAddLineProc ConsoleAddLineHook = nullptr;
LuaMemoryProc MainLuaMemoryHook = nullptr;
std::unique_ptr<TMemoryStatus> TM;

void Pip() {
    if (::isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

// Caps from above only: CheckMax(12, 10) is 10, while CheckMax(-5, 10) stays -5.
int32_t CheckMax(int32_t n, int32_t max) {
    return n > max ? max : n;
}
int32_t min(int32_t a, int32_t b) {
    return a < b ? a : b;
}
int32_t max(int32_t a, int32_t b) {
    return a > b ? a : b;
}
int32_t min3(int32_t a, int32_t b, int32_t c) {
    return min(min(a, b), c);
}
int32_t max3(int32_t a, int32_t b, int32_t c) {
    return max(max(a, b), c);
}
// Clears in a the bits that are set in b: nand(7, 2) is 5.
uint8_t nand(uint8_t a, uint8_t b) {
    return uint8_t(a & ~b);
}
int32_t BoolToInt(bool b) {
    return b ? 1 : 0;
}

void ConsoleAddLine(const std::string& text) {
    if (ConsoleAddLineHook) ConsoleAddLineHook(text);
}

// Tries the units from P down to K and takes the first that n strictly exceeds. An exact unit
// therefore shows in the next smaller one: 1048576 gives "1024.00K". Negative counts exceed no
// unit and come out in plain bytes.
std::string BytesToString(int64_t n) {
    static const char units[] = {'K', 'M', 'G', 'T', 'P'};
    for (int p = 5; p >= 1; --p) {
        int64_t unit = int64_t(1) << (10 * p);
        if (n > unit) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.2f%c", double(n) / double(unit), units[p - 1]);
            return buf;
        }
    }
    return std::to_string(n) + "B";
}

std::string TMemoryStatus::GetAlocated() const {
    struct mallinfo2 mi = ::mallinfo2();
    // Bytes in use inside the heap plus the blocks mapped separately; the overhead below is free
    // memory the allocator still holds.
    int64_t allocated = int64_t(mi.uordblks + mi.hblkhd);
    int64_t overhead = int64_t(mi.fordblks);
    int64_t lua = MainLuaMemoryHook ? MainLuaMemoryHook() : 0;
    return " MA: " + BytesToString(allocated) + " MO: " + BytesToString(overhead) +
           " LM: " + BytesToString(lua);
}

namespace {

// Game paths use backslashes, which this platform would take as part of a file name.
fs::path DiskPath(const std::string& folder) {
    std::string p = folder;
    for (char& c : p)
        if (c == '\\') c = '/';
    return fs::path(p);
}

} // namespace

void Promaz_Soubory(const std::string& folder) {
    std::error_code ec;
    // The paths are collected before anything is deleted, so the folder does not change under its
    // iterator. A link to a folder counts as a file here: the link goes, its target stays.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(DiskPath(folder), ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_directory(ec) || it->is_symlink(ec)) files.push_back(it->path());
    for (const auto& f : files)
        fs::remove(f, ec);
}

void Promaz_Pod_Adresare(const std::string& folder) {
    std::error_code ec;
    fs::path dir = DiskPath(folder);
    std::vector<fs::path> subfolders;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) subfolders.push_back(it->path());
    for (const auto& s : subfolders)
        Promaz_Pod_Adresare(s.string());
    // Must follow the recursion and precede the last remove, which succeeds only on an empty
    // folder. If one file cannot be deleted, the folder stays and no error is reported.
    Promaz_Soubory(folder);
    fs::remove(dir, ec);
}

} // namespace kelm

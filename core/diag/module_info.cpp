// The module list; see module_info.h.
#include "core/diag/module_info.h"

#include <algorithm>
#include <cstdio>
#include <link.h>
#include <unistd.h>

namespace kelm {

std::vector<TMODULE_INFO> LoadedModuleInfo;

namespace {

constexpr size_t kMaxModules = 1024;

struct Found {
    std::string path;
    uintptr_t base = 0;
    uintptr_t size = 0;
    bool program = false;
};

int Collect(dl_phdr_info* info, size_t, void* data) {
    auto* found = static_cast<std::vector<Found>*>(data);
    if (found->size() >= kMaxModules) return 1;
    uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        lo = std::min<uintptr_t>(lo, ph.p_vaddr);
        hi = std::max<uintptr_t>(hi, ph.p_vaddr + ph.p_memsz);
    }
    if (hi <= lo) return 0;
    Found f;
    f.path = info->dlpi_name ? info->dlpi_name : "";
    f.program = found->empty() && f.path.empty(); // the first entry is the program itself
    if (f.program) {
        char path[4096];
        const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
        if (n > 0) f.path.assign(path, size_t(n));
    }
    if (f.path.empty()) return 0; // the kernel's vDSO has no file
    f.base = info->dlpi_addr + lo;
    f.size = hi - lo;
    found->push_back(f);
    return 0;
}

} // namespace

void GetModuleInfo() {
    std::vector<Found> found;
    dl_iterate_phdr(Collect, &found);
    std::vector<TMODULE_INFO> modules;
    for (const Found& f : found) {
        TMODULE_INFO m;
        m.Filename = f.path.substr(f.path.find_last_of('/') + 1).substr(0, 255);
        m.BaseAddress = f.base;
        m.Size = f.size;
        m.IsProgram = f.program;
        // Keep a library's map from the previous list: the file does not change while loaded.
        for (const auto& old : LoadedModuleInfo)
            if (old.BaseAddress == m.BaseAddress && old.Filename == m.Filename) {
                m.EXEMAP = old.EXEMAP;
                m.MapChecked = true;
            }
        if (!m.IsProgram && !m.MapChecked && TEXEMap::TestHeader(f.path) != 0) {
            auto map = std::make_shared<TEXEMap>();
            if (map->LoadMapEXE(f.path)) m.EXEMAP = map;
        }
        modules.push_back(std::move(m));
    }
    std::sort(modules.begin(), modules.end(),
              [](const auto& a, const auto& b) { return a.BaseAddress < b.BaseAddress; });
    LoadedModuleInfo = std::move(modules);
}

namespace {

const TMODULE_INFO* ModuleOf(uintptr_t address) {
    for (const auto& m : LoadedModuleInfo)
        if (address >= m.BaseAddress && address - m.BaseAddress < m.Size) return &m;
    return nullptr;
}

} // namespace

std::string GetModuleAddrInfo(uintptr_t address) {
    // A library loaded since the list was made is found by making it again.
    if (!ModuleOf(address)) GetModuleInfo();
    if (const TMODULE_INFO* found = ModuleOf(address)) {
        const TMODULE_INFO& m = *found;
        const TEXEMap* map = m.IsProgram ? EXEMAP.get() : m.EXEMAP.get();
        std::string text = " " + m.Filename;
        // The map's addresses are relative to the image plus the image base it was made for.
        const uintptr_t relative = address - m.BaseAddress;
        if (map && relative <= UINT32_MAX - EXEMAP_IMAGE_BASE)
            text += map->GetLineInfo(uint32_t(relative) + EXEMAP_IMAGE_BASE);
        return text;
    }
    return {};
}

std::string GetModuleInfoAsString(size_t index) {
    const auto& m = LoadedModuleInfo.at(index);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%p - %p ", reinterpret_cast<void*>(m.BaseAddress),
                  reinterpret_cast<void*>(m.BaseAddress + m.Size - 1));
    return buf + m.Filename;
}

} // namespace kelm

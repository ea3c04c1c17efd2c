// Extraction of archives from outside: whatever the entry names say, every file and folder the
// packer makes lies inside the extraction folder, and a second extraction over it is refused
// entry by entry or replaces, never writes elsewhere.
#include "core/diag/exception.h"
#include "platform/fuzz/fuzz_temp.h"
#include "tools/archive/qvppak_app.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& run = kelm::fuzz::RunFolder().Path();
    if (run.empty()) return 0;
    // The archive and the extraction folder sit in a box of their own inside the run's folder;
    // after the extraction the box must hold nothing else.
    const fs::path box = fs::path(run) / "box";
    std::error_code ec;
    fs::remove_all(box, ec);
    fs::create_directories(box / "deep", ec);
    const std::string archive = (box / "deep" / "in.qvp").string();
    FILE* f = std::fopen(archive.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const fs::path out = box / "deep" / "in";
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::string> problems, replaced;
        try {
            kelm::ExtractQvpArchive(archive, out.string(), problems, {}, &replaced);
        } catch (const kelm::Exception&) {
            break;
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(box, ec)) {
        const fs::path p = e.path();
        if (p == box / "deep" || p == fs::path(archive)) continue;
        const auto rel = p.lexically_relative(out);
        if (rel.empty() || *rel.begin() == "..") __builtin_trap(); // written outside its folder
    }
    return 0;
}

// Fuzzes the rules grammar: the bytes are every rules file of the database at once, so each
// section reader sees them. A load ends in an error or in tables filled within their bounds;
// never a crash, a hang or a write outside a table.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "rules/gameinit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> g_text;

void InstallMemoryFiles() {
    kelm::GameFileHooks.Exists = [](const std::string&) { return true; };
    kelm::GameFileHooks.AssignTextFile = [](kelm::TTextFile& txt, const std::string& name) {
        txt.AssignMemory(name, g_text);
    };
    kelm::GameFileHooks.ReadFile = [](const std::string&, bool, std::vector<uint8_t>& out) {
        out = g_text;
        return true;
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool installed = (InstallMemoryFiles(), true);
    (void)installed;
    g_text.assign(data, data + size);
    try {
        kelm::read_gameinit();
    } catch (const kelm::Exception&) {
    }
    kelm::free_gameinit();
    return 0;
}

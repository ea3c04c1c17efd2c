// The game folder of an editor test: the archives the build packs linked in, and a single mod.
#pragma once

#include "platform/tests/support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kelm::test {

inline void link_built_archives(const std::filesystem::path& folder) {
    for (const char* name : {"Data1.qvp", "Data2.qvp", "Data3.qvp", "data5.qvp"})
        std::filesystem::create_symlink(kelm::test::BuiltGameDir() + name, folder / name);
}

// The archives and one mod "Solo" with an empty missions folder, the only mod to choose.
inline void make_solo_game_folder(const std::filesystem::path& folder) {
    link_built_archives(folder);
    std::filesystem::create_directories(folder / "mods/Solo/Missions");
    std::ofstream(folder / "mods/Solo.ini") << "[Main]\nMod=Solo\n";
}

} // namespace kelm::test

// Writes real archives for tests of the code above the archive layer: the given files are laid
// out in a source folder and packed by the game's own writer, so the fixture is an archive as the
// game makes it.
#pragma once

#include "core/archive/pak.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace kelm::test {

// Packs `files` (entry name -> body, names with "\") into `gameDir` + `path` + ".qvp";
// `scratch` holds the source folders, one per call.
inline void PackArchive(const std::filesystem::path& scratch, const std::string& gameDir,
                        const std::string& path, const std::map<std::string, std::string>& files,
                        bool official = false) {
    namespace fs = std::filesystem;
    static int counter = 0;
    const fs::path src = scratch / "src" / std::to_string(++counter);
    for (const auto& [name, body] : files) {
        std::string rel = name;
        for (char& c : rel)
            if (c == '\\') c = '/';
        fs::create_directories((src / rel).parent_path());
        std::ofstream(src / rel, std::ios::binary) << body;
    }
    fs::create_directories((fs::path(gameDir) / path).parent_path());
    TPak pak("fixture", src.string(), "|" + gameDir + path, false, true, false, true);
    pak.PakName = gameDir + path + ".qvp";
    pak.ExtraInfo.IsOfficial = official;
    pak.RebuildPak(false);
    ASSERT_TRUE(fs::exists(pak.PakName)) << path;
}

} // namespace kelm::test

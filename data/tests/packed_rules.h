// The demo rules as the build packs them, for the lints that check the names the rules give the
// archives: the archive stack of the game folder with the demo mod's archive, and the rules read
// from it; the destructor gives back the rules and the file hooks it found.
#pragma once

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "rules/gameinit.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kelm::test {

class TPackedDemoRules {
public:
    TPackedDemoRules() : saved_(GameFileHooks) {
        SetExeDir(KELM_GAME_DIR);
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        GamePak->AddPakFile("data5", false, -1);
        BindGameFileHooks();
        read_gameinit();
    }
    ~TPackedDemoRules() {
        free_gameinit();
        reset_gameinit();
        GameFileHooks = saved_;
        GamePak.reset();
    }
    TPackedDemoRules(const TPackedDemoRules&) = delete;
    TPackedDemoRules& operator=(const TPackedDemoRules&) = delete;

private:
    TGameFileHooks saved_;
};

// Fails the test when the archives hold no file of that name.
inline void ExpectPacked(const std::string& file) {
    TPakItem* item = GamePak->FindFile(file);
    EXPECT_NE(item, nullptr) << file;
    if (item) GamePak->UnFindFile(item);
}

} // namespace kelm::test

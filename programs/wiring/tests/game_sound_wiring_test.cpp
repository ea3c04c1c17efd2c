// The game's sound as the programs that play a game wire it: Enter or Backspace in single play
// stops the line being spoken.
#include "core/sound/sound_system.h"
#include "core/startup/global_init.h"
#include "programs/wiring/game_session_wiring.h"
#include "rules/display_texts.h"
#include "session/control/game_session.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(GameSoundWiring, EnterOrBackspaceStopsTheLineBeingSpoken) {
    WireGameSession();
    Sound = std::make_unique<TSoundSystem>();
    const bool was_multiplayer = Multiplayer;
    for (const uint32_t pressed : {0x0Du, 0x08u}) {
        const int32_t line = Sound->SimulateSound(60000);
        const int32_t other = Sound->SimulateSound(60000);
        last_title_ident = line;
        Multiplayer = true;
        uint32_t key = pressed;
        GameKeyDown(key, 0);
        EXPECT_TRUE(Sound->Playing(line)) << "multiplayer keeps it";
        Multiplayer = false;
        key = pressed;
        GameKeyDown(key, 0);
        EXPECT_FALSE(Sound->Playing(line)) << pressed;
        EXPECT_TRUE(Sound->Playing(other)) << "only the spoken line stops";
        Sound->StopAll();
    }
    Multiplayer = was_multiplayer;
    last_title_ident = -1;
    Sound.reset();
    InputHooks = {};
}

} // namespace
} // namespace kelm

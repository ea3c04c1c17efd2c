// The scripts' game-speed lock: speed 4 while any lock bit is set, the speed of the first lock
// restored when the last bit goes, and nothing at all without the option or in multiplayer.
#include "core/startup/global_init.h"
#include "core/startup/settings_files.h"
#include "session/game_clock.h"
#include "session/mission/game_speed_lock.h"
#include "session/mission/mission_load.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

struct Step {
    int32_t lock; // a lock bit locked (above 0) or released (below 0)
    int32_t speed;
    int32_t locked;
};

struct Case {
    const char* what;
    bool option;
    bool multiplayer;
    std::vector<Step> steps;
};

TEST(GameSpeedLock, LockBitsAndTheRestoredSpeed) {
    const std::vector<Case> cases = {
        {"both modes", true, false, {{1, 4, 1}, {2, 4, 3}, {-1, 4, 2}, {-2, 6, 0}}},
        {"a mode begun twice, ended once", true, false, {{1, 4, 1}, {1, 4, 1}, {-1, 6, 0}}},
        {"released in the other order",
         true,
         false,
         {{2, 4, 2}, {1, 4, 3}, {-2, 4, 1}, {-1, 6, 0}}},
        {"a bit never locked", true, false, {{-2, 6, 0}, {1, 4, 1}, {-2, 4, 1}}},
        {"the option off", false, false, {{1, 6, 0}, {-1, 6, 0}}},
        {"multiplayer", true, true, {{1, 6, 0}, {-1, 6, 0}}},
    };
    for (const Case& c : cases) {
        UseGameSpeedLock = c.option;
        Multiplayer = c.multiplayer;
        GameSpeedLocked = 0;
        current_speed = 6;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.lock > 0)
                LockGameSpeed(s.lock);
            else
                UnlockGameSpeed(-s.lock);
            EXPECT_EQ(current_speed, s.speed) << c.what << ", step " << i;
            EXPECT_EQ(GameSpeedLocked, s.locked) << c.what << ", step " << i;
        }
    }
    UseGameSpeedLock = true;
    Multiplayer = false;
    GameSpeedLocked = 0;
    ResetGameClock();
}

} // namespace
} // namespace kelm

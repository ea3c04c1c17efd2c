// The game screen's side of the sound system: its start when the window is made (unless the
// command line says "NOSOUND"), the effects switch with the player's three volumes, the sound
// archives of a newly started mod, and the sound step of the game screen that moves the
// listener with the view and sets the volumes of the map's ambient sounds.
#pragma once

#include "sound/game_music.h"
#include "sound/game_sounds.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelm {

namespace platform {
class Window;
}

// "NOSOUND" was on the command line: the sound system never opens a device.
extern bool nosound;

// What the game view tells the sound step: the visible map rectangle in map pixels, and whether
// the game is paused or its actions are stopped.
struct TSoundView {
    int32_t x = 0, y = 0, dx = 0, dy = 0;
    bool paused = false;
};
// Set by the game view; without it (no game on screen) the listener stays where it is.
extern std::function<std::optional<TSoundView>()> SoundViewHook;
// The music and 3D sound system takes each channel's gain (0 music, 1 effects, 2 speech).
extern std::function<void(int32_t channel, float gain)> OALUpdateVolumeHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FRONT_GAME_SOUND_SINGLE_HOOKS(X)                                                      \
    X(kelm, SoundViewHook)                                                                         \
    X(kelm, OALUpdateVolumeHook)

void Inicializace(platform::Window* window);
void InicializaceSfx();
// The sound part of a mod switch: every sound dropped, then the mod's sound archives replaced.
void StartModSounds();
void sound_tick();

} // namespace kelm

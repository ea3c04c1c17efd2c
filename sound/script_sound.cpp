// The mission scripts' built-ins for sound and music: sound effects at a hex, once or looped, and
// their end; and whether music plays. (The old music commands need no sound: they are the core
// built-ins' own.)
#include "sound/script_sound.h"

#include "pictures/view_geometry.h"
#include "sail/builtins/dispatcher.h"
#include "sound/game_music.h"
#include "sound/game_sounds.h"

namespace kelm {

namespace {

// The dialogue look-up resolves the name in place; whatever it leaves is played, found or not.
// A valid hex plays at its screen point, anything else without position.
int32_t PlayAtHex(int32_t x, int32_t y, std::string name, bool loop) {
    GetSndExists2(name);
    int32_t px = -100, py = 0;
    if (valid_hex(x, y)) hex_coordinates(x, y, px, py);
    return prehrej_demo_zvuk(name + ".wav", px, py, loop);
}

void impl_PlaySoundXY(tvalue&, tmythread&, TSailArg* a) {
    PlayAtHex(a[0].i, a[1].i, a[2].s, false);
}

void impl_PlaySoundXYLoop(tvalue& result, tmythread&, TSailArg* a) {
    set_int(result, PlayAtHex(a[0].i, a[1].i, a[2].s, true));
}

void impl_StopSound(tvalue&, tmythread&, TSailArg* a) {
    StopSound(a[0].i);
}

void impl_MusicIsPlaying(tvalue& result, tmythread&, TSailArg*) {
    set_bool(result, MusicIsPlaying());
}

} // namespace

void register_sound_sail_functions() {
    register_sail_fce(366, impl_PlaySoundXY);
    register_sail_fce(557, impl_PlaySoundXYLoop);
    register_sail_fce(558, impl_StopSound);
    register_sail_fce(372, impl_MusicIsPlaying);
}

} // namespace kelm

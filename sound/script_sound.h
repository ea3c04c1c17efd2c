// The mission scripts' built-ins for sound effects and music (PlaySoundXY, PlaySoundXYLoop,
// StopSound, MusicIsPlaying), registered with the script library.
#pragma once

namespace kelm {

void register_sound_sail_functions();

} // namespace kelm

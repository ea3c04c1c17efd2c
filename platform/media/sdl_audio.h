// The speakers' sound output through SDL2 audio (with SDL_AUDIODRIVER=dummy it runs in real time
// and is heard nowhere). Programs that play sound install it with SetAudioDeviceFactory.
#pragma once

#include "platform/audio.h"

#include <memory>

namespace kelm::platform {

// nullptr when no output device can be opened.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();

} // namespace kelm::platform

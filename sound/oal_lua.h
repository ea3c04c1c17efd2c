// The OpenAL sound system's functions for the interface scripts: OAL_LOAD, OAL_PLAY, OAL_PAUSE,
// OAL_STOP, OAL_FREE, OAL_PLAYING (each also under a "QV_" name) and OAL_SETVOLUME. A sound id
// is given as a decimal text or a number; an id, a volume channel or a file that is not right
// is reported on the script error channel and changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelm {

// Binds the functions to their names in the game's Lua API.
void LUARegister_OAL();
// A sound id as the functions read it: an optional sign and decimal digits within 32 bits.
std::optional<int32_t> ParseSoundId(const std::string& text);

} // namespace kelm

// The OpenAL functions for Lua; see oal_lua.h.
#include "sound/oal_lua.h"

#include "core/diag/serr.h"
#include "core/text/file_hooks.h"
#include "core/text/wide_string.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "sound/oal_sound_system.h"

#include <algorithm>
#include <cctype>
#include <lua5.2/lua.h>
#include <memory>

namespace kelm {

namespace {

// Lets Lua scripts load, play, pause, stop, free and query sounds and set channel volumes.
// Arguments are read from the Lua stack and checked; a bad id or channel is reported through
// SError and does not reach the sound system. Loading hands the script an id as text, and the
// other sound calls parse that text back into a number. Without a sound system the calls do
// nothing, loading gives -1 and the playing query gives false.
bool ValidChannel(lua_State* L, const char* name, int32_t channel) {
    if (channel >= 0 && channel < OAL_VOLUME_COUNT) return true;
    SError(name, "volume channel " + std::to_string(channel) + " is outside 0..50", L);
    return false;
}

// The sound id of argument 1; a text that is no id is reported.
std::optional<int32_t> SoundIdArg(lua_State* L, const char* name) {
    const std::string text = LuaText(L, 1);
    std::optional<int32_t> id = ParseSoundId(text);
    if (!id) SError(name, "\"" + text + "\" is not a sound id", L);
    return id;
}

// Takes the name, the loop flag, and optionally the streaming flag, a callback name and a volume
// channel. Arguments left out mean no streaming, no callback and the music channel.
int L_OAL_LOAD(lua_State* L) {
    const int args = lua_gettop(L);
    std::string name = WideToAnsi(Utf8ToUtf16(LuaText(L, 1)));
    std::string ext;
    const size_t dot = name.find_last_of('.');
    const size_t sep = name.find_last_of("/\\");
    // A dot counts only after the last separator, so "music.v2/track" has no extension.
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool ogg = ext == ".ogg";
    const bool loop = LuaBool(L, 2);
    // Streaming applies to OGG alone; for other files the flag is ignored.
    const bool streamed = args > 2 && ogg && LuaBool(L, 3);
    const std::string callback = args > 3 ? LuaText(L, 4) : std::string();
    const int32_t channel = args >= 5 ? LuaInt(L, 5) : VOLUME_MUSIC;
    if (!ValidChannel(L, "OAL_LOAD", channel)) {
        lua_pushstring(L, "-1");
        return 1;
    }
    // The loader is asked with backslashes, so scripts may write either kind of separator.
    std::replace(name.begin(), name.end(), '/', '\\');
    std::unique_ptr<TStream> stream = CustomFileLoader ? CustomFileLoader(name, true) : nullptr;
    if (!stream) {
        lua_pushnumber(L, -1);
        return 1;
    }
    int32_t id = -1;
    if (OALSoundSystem) {
        // Whatever is not ".ogg" is loaded as WAV. The OGG loader is given the owning pointer, the
        // WAV loader just a reference, so a WAV stream ends with this function.
        if (ogg)
            id = OALSoundSystem->LoadOGGStream(stream, loop, channel, callback, streamed);
        else
            id = OALSoundSystem->LoadWavStream(*stream, loop, channel, callback);
    }
    lua_pushstring(L, std::to_string(id).c_str());
    return 1;
}

int L_OAL_PLAY(lua_State* L) {
    // lua_tonumber gives 0 for a missing or non-numeric argument, so a call with the id alone
    // plays at the origin.
    const float x = static_cast<float>(lua_tonumber(L, 2));
    const float y = static_cast<float>(lua_tonumber(L, 3));
    const float z = static_cast<float>(lua_tonumber(L, 4));
    const std::optional<int32_t> id = SoundIdArg(L, "OAL_PLAY");
    if (id && OALSoundSystem) OALSoundSystem->PlaySound(*id, x, y, z);
    return 0;
}

int L_OAL_PAUSE(lua_State* L) {
    const std::optional<int32_t> id = SoundIdArg(L, "OAL_PAUSE");
    if (id && OALSoundSystem) OALSoundSystem->PauseSound(*id);
    return 0;
}

int L_OAL_STOP(lua_State* L) {
    const std::optional<int32_t> id = SoundIdArg(L, "OAL_STOP");
    if (id && OALSoundSystem) OALSoundSystem->StopSound(*id);
    return 0;
}

int L_OAL_FREE(lua_State* L) {
    const std::optional<int32_t> id = SoundIdArg(L, "OAL_FREE");
    if (id && OALSoundSystem) OALSoundSystem->FreeSound(*id);
    return 0;
}

int L_OAL_PLAYING(lua_State* L) {
    const std::optional<int32_t> id = SoundIdArg(L, "OAL_PLAYING");
    // A boolean is pushed in every case, also after a bad id.
    lua_pushboolean(L, id && OALSoundSystem && OALSoundSystem->SoundPlaying(*id));
    return 1;
}

int L_OAL_SETVOLUME(lua_State* L) {
    const int32_t channel = LuaInt(L, 1);
    // Scripts give the gain in thousandths: 250 becomes 0.25.
    const float gain = static_cast<float>(LuaInt(L, 2)) / 1000.0f;
    if (!ValidChannel(L, "OAL_SETVOLUME", channel)) return 0;
    if (OALSoundSystem) OALSoundSystem->UpdateVolume(channel, gain);
    return 0;
}

} // namespace

// Accepts an optional sign followed by digits and nothing else: "+7" gives 7, while an empty text,
// "-", " 5" and "12a" give no value.
std::optional<int32_t> ParseSoundId(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stops long numbers before the 64-bit value can overflow. The limit is one above
        // INT32_MAX so that "-2147483648" passes; the same digits without the minus are refused by
        // the range test after the loop.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

void LUARegister_OAL() {
    const std::pair<const char*, TLuaApiFunction> functions[] = {
        {"OAL_LOAD", L_OAL_LOAD},           {"OAL_PLAY", L_OAL_PLAY},
        {"OAL_PAUSE", L_OAL_PAUSE},         {"OAL_STOP", L_OAL_STOP},
        {"OAL_FREE", L_OAL_FREE},           {"OAL_PLAYING", L_OAL_PLAYING},
        {"OAL_SETVOLUME", L_OAL_SETVOLUME},
    };
    for (const auto& [name, function] : functions) {
        SetLuaApiFunction(name, function);
        // Every function but OAL_SETVOLUME also gets a second name with "QV_" in front. The
        // std::string makes this compare the text and not the pointers.
        if (std::string(name) != "OAL_SETVOLUME")
            SetLuaApiFunction(std::string("QV_") + name, function);
    }
}

} // namespace kelm

// The application host's own Lua functions (window, display mode, textures, monitors, cursor)
// and constants, and the registration hook that puts them, the shared functions and the
// application library's into every fresh Lua state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

// A script's pixel buffer: bytes the host's texture functions upload from.
struct TPixelBuffer {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
// The buffer the handle of argument `index` names: a memory block the 3D toolkit handed out
// (its frame-buffer copies), read back through the table of live handles, so a number that was
// never handed out, or names a freed block, gives none; never taken as an address.
TPixelBuffer PixelBufferOf(lua_State* L, int index);
// Deletes every texture OGL_TEXTURE_CREATE made (the GUI's restart and the shutdown).
void ForgetHostTextures();

// The host's constants, each as one "NAME=value" text, in registration order.
const std::vector<std::string>& HostConstantTexts();
// The names HostLuaStartup registers of its own, in order.
const std::vector<std::string>& HostFunctionNames();

// LUA_CustomRegister of the host's Lua instance.
void HostLuaStartup();

// The host's callbacks handed to the application library.
void HostRunLua(const char* text);
int32_t HostRegisterLuaFunction(const char* name, int (*function)(lua_State*));
int32_t HostPumpMessages();

} // namespace kelm

// The application host's own Lua functions (window, display mode, textures, monitors, cursor)
// and constants, and the registration hook that puts them, the shared functions and the
// application library's into every fresh Lua state.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

// Pixel buffers the host's texture functions accept, by their handle: a key of this table
// (given to the scripts as decimal text), never an address.
std::map<int32_t, std::vector<uint8_t>>& PixelBuffers();
// The buffer a handle from a script names, or null (0, no number, or no such buffer).
const std::vector<uint8_t>* PixelBufferOf(const std::string& handle);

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

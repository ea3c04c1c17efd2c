// Handing the current profile to the interface scripts: after every profile switch the main Lua
// state receives FROMQV_SWITCHPROFILE({DIR=...,NAME=...,DATA={...}}), where DATA holds the
// entries of the profile's profile.dat. Every text arrives as a quoted string literal.
#pragma once

#include <string>

namespace kelm {

// The Lua table text of a profile folder's profile.dat: KEY="value", per entry.
std::string LoadProfileData(const std::u16string& Folder);
// The statement that tells the scripts about a switch.
std::string SwitchProfileStatement(const std::u16string& Dir, const std::u16string& Name);
// Runs the statement in the main Lua state LUAScript at once; nothing when it does not exist yet.
void SendProfileToScripts(const std::u16string& Dir, const std::u16string& Name);

} // namespace kelm

// Where the interface's included scripts and its pictures come from in the game: the archives
// first (a mod's, then the game's), then the loose files of the game folder.
#pragma once

#include "core/text/stream.h"

#include <memory>
#include <string>

namespace kelm {

// The picture extensions tried, in this order, when a texture is missing under its own.
extern const char* const EXTS[5];

// The game's include resolution for the interface scripts: "lua\<name>.lua" from the archives,
// else the plain file under the game's lua folder; a name holding "%map%" (exact lower case)
// names an archive entry alone (the markers removed, any case). True when a script was found.
bool QV_Include(const std::string& name);

// The game's texture look-up: "%profile%", "%missions%" and "%custom%" name the profile's folder,
// the missions and any archive path; other names lie under "\interface\". A missing picture is
// looked for under the other extensions, and `name` takes the extension of the last one tried.
std::unique_ptr<TStream> QV_TextureLoader(std::string& name);

} // namespace kelm

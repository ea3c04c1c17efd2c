// The interface's includes and pictures in the game (see game_file_lookup.h).
#include "front/game_file_lookup.h"

#include "core/archive/active_folders.h"
#include "core/archive/file_loader.h"
#include "core/archive/pak.h"
#include "core/archive/pak_stacks.h"
#include "core/text/wide_string.h"
#include "lua/lua_instance.h"

#include <algorithm>

namespace kelm {

const char* const EXTS[5] = {".png", ".dds", ".tga", ".jpg", ".jpeg"};

namespace {

// Runs an archive's script as one chunk named after its entry, its lines joined by CR LF; an
// entry that cannot be read is passed over.
void RunArchiveScript(const std::string& entry) {
    int32_t size = 0;
    const auto data = GamePakGetMemAndReadFile_RS(entry, size);
    if (!data || !LUAScript) return;
    std::string text;
    text.reserve(data->size() + data->size() / 16);
    for (size_t i = 0; i < data->size(); ++i) {
        const char c = static_cast<char>((*data)[i]);
        if (c == '\r') {
            if (i + 1 < data->size() && (*data)[i + 1] == '\n') ++i;
            text += "\r\n";
        } else if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    LUAScript->ToLua(text, entry);
}

// Removes the first occurrence of the marker, found case-blind; false when there is none.
bool RemoveMarker(std::string& name, const std::string& marker) {
    const size_t at = LowerCase(name).find(marker);
    if (at == std::string::npos) return false;
    name.erase(at, marker.size());
    return true;
}

// Where the extension of the path's last name begins, or its end when it has none.
size_t ExtensionStart(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path.size();
    return dot;
}

} // namespace

bool QV_Include(const std::string& rawName) {
    std::string name = rawName;
    std::replace(name.begin(), name.end(), '/', '\\');
    if (name.find("%map%") == std::string::npos) {
        const std::string entry = "lua\\" + name + ".lua";
        if (DoesGamePakFileExist(entry)) {
            RunArchiveScript(entry);
            return true;
        }
        if (!LUAScript) return false;
        std::string file = name;
        std::replace(file.begin(), file.end(), '\\', '/');
        return LUAScript->LoadScript(file + ".lua");
    }
    while (RemoveMarker(name, "%map%")) {
    }
    const std::string entry = name + ".lua";
    if (!DoesGamePakFileExist(entry)) return false;
    RunArchiveScript(entry);
    return true;
}

std::unique_ptr<TStream> QV_TextureLoader(std::string& name) {
    std::string path = name;
    const std::string lower = LowerCase(name);
    if (lower.find("%profile%") != std::string::npos) {
        RemoveMarker(path, "%profile%");
        path = "\\UserProfiles\\" + Utf16ToUtf8(Profile()) + path;
    } else if (lower.find("%missions%") != std::string::npos) {
        RemoveMarker(path, "%missions%");
        path = "\\missions" + path;
    } else if (lower.find("%custom%") != std::string::npos) {
        RemoveMarker(path, "%custom%");
    } else {
        path = "\\interface\\" + name;
    }
    std::unique_ptr<TStream> stream = QV_FileLoader(path, false);
    const size_t stem = ExtensionStart(path);
    const std::string own = LowerCase(path.substr(stem));
    std::string tried = path.substr(stem);
    for (const char* ext : EXTS) {
        if (stream) break;
        if (own == ext) continue;
        tried = ext;
        stream = QV_FileLoader(path.substr(0, stem) + tried, false);
    }
    name = name.substr(0, ExtensionStart(name)) + tried;
    return stream;
}

} // namespace kelm

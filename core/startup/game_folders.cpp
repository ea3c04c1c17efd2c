// Game folder and writable folder; see game_folders.h.
#include "core/startup/game_folders.h"

#include "core/archive/pak_globals.h"
#include "platform/path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace kelm {

std::string WritableFolder;

namespace {

// Empty text would become "/", the root, so callers rule that out first.
std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

} // namespace

std::string GameDir() {
    if (ExeDir.empty()) SetExeDir(platform::DefaultGameDir());
    return ExeDir;
}

std::string UserDataFolder() {
    std::string base;
    // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
    // /home/u/.local/share/kelmfront/.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        return {};
    return WithSlash(base) + "kelmfront/";
}

bool FolderIsWritable(const std::string& folder, const std::string& probeName) {
    if (folder.empty()) return false;
    // Writing a real file is the only honest test: access() lies on read-only mounts and for root.
    const std::string probe =
        WithSlash(folder) +
        (probeName.empty() ? ".kelm_write_probe_" + std::to_string(getpid()) : probeName);
    bool written = false;
    {
        // An existing file of the probe's name is emptied here and deleted below, so probeName
        // must not name a file worth keeping.
        std::ofstream f(probe, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << 'x';
        // The flush pushes the byte out of the stream's buffer; without it a full disk would go
        // unnoticed until the destructor.
        written = static_cast<bool>(f.flush());
    }
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return written;
}

void ChooseWritableFolder() {
    const std::string game = GameDir();
    if (FolderIsWritable(game)) {
        WritableFolder = game;
        return;
    }
    std::string user = UserDataFolder();
    if (!user.empty()) {
        std::error_code ec;
        // The error is dropped because the probe that follows decides: a folder that could not be
        // created fails it.
        std::filesystem::create_directories(user, ec);
        if (FolderIsWritable(user)) {
            WritableFolder = user;
            return;
        }
    }
    // Clears any earlier choice too, so a stale folder is not kept.
    WritableFolder.clear();
}

} // namespace kelm

// Bringing the player's subscribed workshop items into the game folder before the game starts:
// the Lua functions the launcher's scripts drive it with (DLL_SYNC_DOWORKSHOP starts it, the
// scripts' job timer calls DLL_SYNC_JOBTIMER while it answers true, their monitor timer
// DLL_SYNC_MONITORTIMER), the item list asked of Steam through the wrapper, and the copy of each
// installed item that changed since its last copy (workshop.ini remembers each item's size and
// time stamp). The copy runs on a thread of its own that hands its progress texts to the main
// thread; everything else runs on the main thread.
//
// An item's files come from strangers, so only the mod an item carries is written: its
// description file "mods/<mod>.ini" and its folder "mods/<mod>/", every name a plain one, no
// program file (".exe", ".dll"), no link followed in the item or in the game folder. A copy
// that fails is tried again and the item is only remembered as copied when every file arrived.
#pragma once

#include "tools/launcher/launcher_bridge.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

struct TSubscribedData {
    uint32_t State = 0; // TSteamItemState bits
    bool Ready = false; // installed and not needing an update
    bool Done = false;  // nothing more to do for this item
    std::string Title;
};

class TWorkshopManager {
public:
    int32_t ItemCount = 0;
    std::vector<uint64_t> ItemIds;
    std::vector<TSubscribedData> Items;
    bool Downloading = false; // a download the library started is running
    int32_t Monitored = 0;    // the item whose download progress is shown, -1 for none
    // Copies of each item that failed in this synchronisation.
    std::vector<int32_t> FailedCopies;
    void Resize(int32_t count);
};
TWorkshopManager& WorkshopManager();

// A file of an item: its path below the item's folder, its place below the game folder, and its
// size.
struct TCopyFile {
    std::vector<std::string> Path;
    std::vector<std::string> Target;
    uint64_t Size = 0;
};

struct TCopyList {
    std::vector<TCopyFile> Files;
    uint64_t TotalBytes = 0;
    // The item's paths that are not copied because an item may not write there.
    std::vector<std::string> Refused;
};

// The files of the item folder, walked recursively in name order (links are not followed, and
// not listed), each with its place below the game folder.
TCopyList BuildCopyList(const std::string& root);

// The place below the game folder of an item's file at `path`, when it is one an item may
// write: "mods/<mod>.ini" or a file in "mods/<mod>/" ("mods" in any letter case), made of
// plain names (no "." or "..", no separator, no control character), and no program file.
std::optional<std::vector<std::string>> WorkshopTarget(const std::vector<std::string>& path);

// The byte count as the progress shows it: "1023 B", "2 KiB", "16 MiB".
std::string FormatSize(uint64_t bytes);

// The Lua functions, as their C++ steps.
void WorkshopDoSync(bool launchAfter);
bool WorkshopJobStep();
void WorkshopMonitorStep();

// How often a failed copy of an item is tried in one synchronisation before the item is left
// for the next one.
constexpr int32_t kWorkshopCopyTries = 3;

// Appends DLL_SYNC_JOBTIMER, DLL_SYNC_MONITORTIMER and DLL_SYNC_DOWORKSHOP.
void AddWorkshopFunctions(TLuaFuncRegistry& registry);

} // namespace kelm

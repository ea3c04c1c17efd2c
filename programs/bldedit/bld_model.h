// The building graphics editor's working data: the mods it can open, the effects list, the
// building kinds of the rules with their loaded pictures, the animation table of every kind and
// the status texts of the building list.
#pragma once

#include "pictures/palette.h"
#include "pictures/picset.h"
#include "tools/content/building_anim_cfg.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct TModEntry {
    std::string Folder;
    std::string Name;
};

// The "*.ini" files of the program folder's "mods/": folder name and display name ("MOD " and
// the position when the file gives none), in name order.
std::vector<TModEntry> ListMods(const std::string& programFolder);

struct TEffect {
    std::string Name;
    int32_t Mode = 0; // 0 "N", 1 "P", 2 "K"
    std::unique_ptr<TPicSet> Set;
};

// "data\GameInit\buildings_efects.txt" through the archive stacks, its picture sets loaded.
// EAssertionFailed for a damaged list; a set that does not load ends the list with failure and
// `failed` names it.
bool LoadEffects(std::vector<TEffect>& effects, std::string& failed);

struct TBldPictures {
    bool Loaded = false;
    bool PlaceReady = false;
    std::string BaseName;
    std::unique_ptr<TPicSet> PlaceSet;
    PPal PlacePal;
    std::array<std::unique_ptr<TPicSet>, 6> Sets, Shadows;
    std::array<PPal, 6> Pals;
    // Animation sets 0..9 by direction; numbers 0..4 are loaded.
    std::array<std::array<std::unique_ptr<TPicSet>, 6>, 10> AnimSets;
    std::array<std::array<PPal, 6>, 10> AnimPals;
};

enum class TLoadFilter { All, Nation, FirstThree };

class TBldModel {
public:
    // The building kinds of the loaded rules; EReadException beyond the table.
    void TakeRules();
    int32_t Count() const { return anim.Count(); }

    // The command-line argument: "u", "a", "r" keep one nation's buildings, "1" the first three.
    void SetFilter(const std::string& arg);
    // Loads the pictures of building b; false (and nothing kept) when they are incomplete.
    bool LoadBuilding(int32_t b);
    // Whether building b is skipped by the filter.
    bool Skipped(int32_t b) const;
    // The entry of the building list after loading: the name, "**" or "##" before it.
    std::string ListEntry(int32_t b, bool loaded) const;
    // The three status panels (done and missing as counted by the loading).
    std::array<std::string, 3> StatusTexts(int32_t done, int32_t missing) const;

    // The file names of building b.
    std::string Folder(int32_t b) const;
    std::string SetName(int32_t b) const;
    std::string AnimName(int32_t b) const;
    std::string PlaceName(int32_t b) const;
    // The building set's name without its direction suffix and extension.
    std::string BaseName(int32_t b) const;

    content::TBuildingAnimTable anim;
    std::vector<TBldPictures> pictures; // index b - 1
    std::vector<std::string> names, idents;
    std::vector<uint8_t> nations;
    std::vector<bool> single;
    TLoadFilter filter = TLoadFilter::All;
    int32_t filterNation = 0;
};

} // namespace kelm

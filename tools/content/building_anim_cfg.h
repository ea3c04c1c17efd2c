// The building graphics editor's table of building animations and its two files: the animation
// configuration "buildings_anim_cfg.txt" (a token text the editor reads and writes, holding all
// it edits) and the building animation file "buildings_anim.bin" (binary, written only, read by
// the game at start). Both list the building kinds in the order of the rules they were made with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm::content {

constexpr int32_t BaMaxBuildings = 200;
constexpr int32_t BaMaxPhases = 64;
constexpr int32_t BaMaxPoints = 64;
constexpr int32_t BaDirections = 6;
// The game keeps this many points of a direction.
constexpr int32_t BaGamePoints = 21;

struct TBaPoint {
    int32_t x = 0, y = 0, z = 0;
    int32_t efect = 0;   // >= 0: position in the effects list; -k: the building's animation k
    int32_t efstyle = 0; // timing style 0..3
    int32_t mode = 0;
    bool ifoccupy = false, ifworking = false;
    int32_t i_max = 100, i_min = 0;
    std::array<int32_t, 6> par{}; // par1 .. par6

    bool operator==(const TBaPoint&) const = default;
};

struct TBaPhase {
    bool build = false, main = false, working = false, occupy = false;
    int32_t w = 0; // build step number, or damage state 1 green, 2 yellow, 3 red
    int32_t o = 0; // phases of its own kind in the building
    std::array<int32_t, BaDirections> xoff{}, yoff{};
    // The existing points of each direction in slot order (at most BaMaxPoints).
    std::array<std::vector<TBaPoint>, BaDirections> points;

    bool HasPoints() const;
    bool operator==(const TBaPhase&) const = default;
};

struct TBaBuilding {
    int32_t anim_cfg_done = 0;
    int32_t last_phase = -1; // picture count - 1; -1 while the pictures are not loaded
    std::array<TBaPhase, BaMaxPhases> phases;
};

// One entry of the building effects list: its drawing mode (0 "N", 1 "P", 2 "K") and name.
struct TBaEffectEntry {
    int32_t Mode = 0;
    std::string Name;
};
constexpr size_t BaMaxEffects = 1024;

// The effects list text "buildings_efects.txt" (words before "GAMEINIT" are passed over, as the
// game's rules loader does). EAssertionFailed naming "Unit1" and the line for a damaged list.
std::vector<TBaEffectEntry> ParseBuildingEffects(const std::vector<uint8_t>& bytes,
                                                 const std::string& name);

class TBuildingAnimTable {
public:
    // A table for the building kinds of the rules, their names in order (kind 1 first).
    // EReadException when there are more than BaMaxBuildings.
    void SetBuildings(std::vector<std::string> names);
    int32_t Count() const { return int32_t(names_.size()); }
    const std::string& Name(int32_t b) const { return names_.at(size_t(b - 1)); }
    TBaBuilding& Building(int32_t b) { return buildings_.at(size_t(b - 1)); }
    const TBaBuilding& Building(int32_t b) const { return buildings_.at(size_t(b - 1)); }

    // The animation configuration text.
    std::string SaveCfgText() const;
    void save_anim_cfg(const std::string& fileName) const;
    // Reads the text into the table; phases and buildings it does not name keep what they held.
    // EAssertionFailed names "USaveLoad" and the text's line.
    void LoadCfgBytes(const std::vector<uint8_t>& bytes, const std::string& name);
    // Through the archive stacks; a file the stacks do not hold leaves the table as it is.
    void load_anim_cfg(const std::string& fileName);

    // The building animation file. Directions of more than BaGamePoints points keep their
    // first BaGamePoints; each cut adds a line to `notes`.
    std::vector<uint8_t> SaveBinBytes(std::vector<std::string>* notes = nullptr) const;
    // Writes the file whole, its folders made first.
    void save_anim_bin(const std::string& fileName,
                       std::vector<std::string>* notes = nullptr) const;

    // The ready test: every damage state has a main, an occupied, a working and a working and
    // occupied phase, and the build phases number 1..n.
    bool Ready(int32_t b) const;

private:
    std::vector<std::string> names_;
    std::vector<TBaBuilding> buildings_;
};

} // namespace kelm::content

// The localised name tables: six UTF-16 files, apart from the rules so that translators replace
// them per language, read after all rules files. Technologies, building kinds, people classes,
// class bonuses and vehicle components get their display names by number; the voice
// exclamations their subtitles by identifier.
//
// A table is a plain sequence of words (UTF-16 word reader: blanks and line ends separate words,
// "..." is one word, {...} a comment): number and text pairs, kind, number and text triples
// (VehicleNames), or key and text pairs (Exclamations).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t maxnametable = 200;
constexpr int32_t maxbonusnames = 10;

extern std::array<std::u16string, maxnametable + 1> defTechNames;
extern std::array<std::u16string, maxnametable + 1> defBuildNames;
extern std::array<std::u16string, maxnametable + 1> defPeopleNames;
extern std::array<std::u16string, maxbonusnames + 1> defBonusNames;
// [kind 0 chassis, 1 engine, 2 control, 3 weapon, 4 unused][number 0..200]
extern std::array<std::array<std::u16string, maxnametable + 1>, 5> defVehicleNames;

// The exclamation subtitles, sorted by key (compared without regard to letter case) once read.
class TExclamationsWri {
public:
    struct Entry {
        std::string key; // UTF-8
        std::u16string text;
    };
    void Add(std::string key, std::u16string text);
    void Sort();
    void Clear() { entries_.clear(); }
    // The entry of an equal key (letter case aside), or none.
    const Entry* Find(const std::string& key) const;
    size_t Count() const { return entries_.size(); }
    const Entry& operator[](size_t i) const { return entries_[i]; }

private:
    std::vector<Entry> entries_;
};

// None before the first load and between the engine's close and its next start.
extern std::unique_ptr<TExclamationsWri> defExclamationsWri;

void read_exclamations_wri();
void read_TechNames_wri();
void read_BuildNames_wri();
void read_PeopleNames_wri();
void read_BonusNames_wri();
void read_VehicleNames_wri();
void clear_exclamations_wri();
void Free_exclamations_wri();
// The subtitle of an exclamation: the text of "EX_" + its identifier, empty when none.
std::u16string exclamation_subtitle(const std::string& identifier);
void reset_name_tables();

} // namespace kelm

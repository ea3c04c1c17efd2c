// The technologies and restrictions grid's rules without a display: the rows it lists for the
// nations chosen, the texts of its cells, the keys that change a cell, the reading of the cells
// back into `techs` and `restricts`, and the commands that set every cell or make the tables
// consistent (upgrades and requirements followed up or down).
#pragma once

#include "rules/game_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

enum class TTechTab : int32_t { technologies = 0, restrictions = 1 };

// The value of a cell while edited: same as default (blank), disabled, enabled, invented.
enum class TTechCell : int32_t { same = 0, disabled = 1, enabled = 2, invented = 3 };
enum class TTechKey { step, same, disabled, enabled, invented, other };

using TTechTable = std::array<std::array<ttech, 10>, maxtechs + 1>;
using TRestrictTable = std::array<std::array<bool, 10>, maxrestricts + 1>;
using TNations = std::array<bool, 4>; // [1..3] American, Arabian, Russian

struct TTechRow {
    std::string name;                 // shown (indented) name
    int32_t id = 0;                   // technology or building kind
    std::array<std::string, 10> cell; // [0] default, [1..9] sides
};

// The building type that stands for a kind: the first nation's of the three that has one; 0 for
// none. With `nations`, only those nations count.
int32_t kind_building(int32_t kind, const TNations* nations = nullptr);

// The name's indentation: one blank per level of requirement, at most three.
int32_t tech_requirement_depth(int32_t tech);
std::vector<TTechRow> tech_rows(const TTechTable& table, const TNations& nations);
std::vector<TTechRow> restriction_rows(const TRestrictTable& table, const TNations& nations);

// A cell's value by its first letter (D, E, I or R; anything else same as default).
TTechCell tech_cell_value(const std::string& text);
// The text of a value: blank shows " " in a side column and "Disabled" in the default one.
std::string tech_cell_text(TTechCell value, int32_t column);
TTechCell tech_cell_after_key(TTechCell value, TTechKey key, TTechTab tab);

// The rows written back, matched by the name without indentation or the number before ".".
void read_back_tech_rows(const std::vector<TTechRow>& rows, TTechTable& table);
void read_back_restriction_rows(const std::vector<TTechRow>& rows, TRestrictTable& table);

// "Technology 'A' requires 'B' and 'C'. Americans." and its shorter forms.
std::string tech_requirement_text(int32_t tech);

enum class TTechAll { disable, enable, invent };
void tech_set_all(TTechAll what, TTechTab tab, TTechTable& tech_cells,
                  TRestrictTable& restrict_cells);
// Eight rounds of the consistency rules; `cross` also follows technologies into buildings and
// back.
void consistent_upgrade(bool cross, TTechTab tab, TTechTable& tech_cells,
                        TRestrictTable& restrict_cells);
void consistent_downgrade(bool cross, TTechTab tab, TTechTable& tech_cells,
                          TRestrictTable& restrict_cells);

} // namespace kelm

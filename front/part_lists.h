// The factory part lists (the command combos): for a factory the chassis, engines, controls and
// weapons it can build now (its nation, its side's research, its extensions), for a building that
// mounts a weapon the weapons its base can make. The chosen rows are written into the building's
// conchassis .. conweapon, which the construct and place-weapon buttons send, and the lists go to
// the interface scripts (FROMQV_COMMCOMBOS_UPDATE) and to the bound list boxes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

class TQVUnit;

struct TPartRow {
    std::string s; // the definition's name
    int32_t i = 0; // definition number, -1 for "no engine"
};
constexpr int32_t kPartListRows = 15;
// [1..5][1..15]; list 1 chassis, 2 engine, 3 control, 4 weapon, 5 a weapon building's weapon.
extern std::array<std::array<TPartRow, kPartListRows + 1>, 6> Seznam;
extern std::array<int32_t, 6> SeznamN, SeznamI;
extern std::array<bool, 6> combo_shown;

void obnov_seznamy(TQVUnit* unit);
void Vypis_CV();
void COMMCOMBOS_UPDATE();
// The Lua text of one list: "{ITEMS={...},COUNT=n,SEL=k}".
std::string CommComboText(int32_t list);
// Forgets the shown building (a new game, a freed unit).
void reset_part_lists();

} // namespace kelm

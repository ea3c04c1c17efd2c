// The game's own decision for each command panel button when the panel script declines: the
// state rules per kind of unit (engineer, human, vehicle, building), the substitutions of a
// button by another of the file (the next research level, laboratory upgrades, class changes of
// the unit's nation, artifacts, vehicle attack variants, pause and resume), the classes the
// humans of a building may change to, and the cost and building texts of the hints.
#pragma once

#include "sail/world/game_ui_defs.h"

#include <cstdint>
#include <string>

namespace kelm {

struct TCommButton;
class TQVUnit;

// The state helpers of the rules (techs, restrictions and language texts of the game).
TIconState Bool2HD(bool b, bool d, int32_t text);
TIconState Tech2ISH(int32_t t, int32_t s, bool plus);
TIconState Tech2ISHR(int32_t t, int32_t s, bool plus, bool r);
TIconState Tech2ISHRD(int32_t t, int32_t s, bool plus, bool r, bool d, int32_t text);
TIconState Tech2ISHD(int32_t t, int32_t s, bool plus, bool disable, int32_t text);
TIconState Tech2ISHR2(int32_t t1, int32_t s1, bool plus1, bool r1, int32_t t2, int32_t s2,
                      bool plus2, bool r2);
TIconState TechTech2ISH(int32_t t1, int32_t t2, int32_t s, bool plus);
TIconState Tech2ISH_KGUI(int32_t t, int32_t s, bool plus, int32_t text);
TIconState TechResearch2HD(bool b, bool plus);
TIconState CS2IS(const TQVUnit* building, bool enab);
bool TechGroupValid(int32_t group, int32_t side);
std::u16string GetTechDisReason(int32_t tech);
bool GetRestricts(int32_t kind, int32_t side);
int32_t BasesCount(int32_t side);
bool FactoryExists(int32_t side, int32_t nation);

std::u16string GetVehicleCostHint();
std::u16string GetPlaceWeaponCostHint();
std::u16string GetBuildingCostHint(int32_t kind, int32_t nation);
std::u16string GetBuildingCostHint2(int32_t type, int32_t nation);
// Already wrapped in "\r(" and ")", or empty.
std::u16string GetBuildingHint(const TCommButton& button);

} // namespace kelm

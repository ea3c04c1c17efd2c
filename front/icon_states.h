// The game screen's button pass: copies of the active unit and of what it sits in (the fictive
// units, which the panel may change freely), the shown unit's tech type for the panel page, and
// the state of every command icon of the icon table, from which the panel's rules ask whether a
// group of icons offers anything.
#pragma once

#include "rules/game_data.h"
#include "sail/world/game_ui_defs.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kelm {

class TQVUnit;
struct tukol;

extern TechType cpTechType;
extern int32_t cpTechTypeKGUI;
// The technology flags of the shown unit's side, [1..200].
extern std::array<ttech, maxtechs + 1> fictive_techs;
// The first task of the shown unit.
extern std::shared_ptr<tukol> fictive2_ukol;

void zjisti_tlacitka();
// Forgets the copies of the last pass (a new session; the copies' numbers name no unit then).
void reset_button_pass();
// Whether an icon of the icon group of the command is Normal or Disabled (enabled), respectively
// Normal, Disabled or Invented (visible).
bool IsSomeTechEnabled(int32_t icon);
bool IsSomeTechVisible(int32_t icon);
// The state of the research icon of technology t for a side, a nation and a laboratory.
TIconState valid_tech(int32_t t, int32_t s, int32_t n, const TQVUnit* building);

} // namespace kelm

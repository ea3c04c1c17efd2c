// The mission scripts' reward and team selection screens as the interface scripts draw them: the
// game fills the reward list or the four selection lists, opens a placeholder form whose id the
// show callback tells the scripts, and waits on it; the scripts confirm through QV_REWARDSKILLS
// and QV_TEAMSELECT_CLOSE. Without an interface to draw them (no desktop or no Lua state) the
// rewards go to each person's own skill and the squad is the one the script proposed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TCharacterSelection;

// The reward built-in's screen: the humans share the points; text tells the player how many.
void RewardPeopleScreen(const std::vector<int32_t>& humans, int32_t points,
                        const std::u16string& text);
// The team selection built-in's screen: the unit numbers of the squad the player confirmed.
std::vector<int32_t> TeamSelectionScreen(const TCharacterSelection& request);
// The selection list of a unit of the built-in's request (its panels 2 hired, 3 hired and
// changeable, 4 not hired and changeable, 5 not hired), or -1 for another panel.
int32_t SelectionListOfPanel(int32_t panel);

} // namespace kelm

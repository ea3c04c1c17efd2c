// The target search and the dodge search: entries of the path search that mark every job and
// enemy within reach as the goals of one search (people by their class's job preferences,
// vehicles by what they carry or wield), so the unit walks to the cheapest of them; the score of
// a target; and the search for a place off another unit's planned way.
#pragma once

#include "units/path_search.h"

#include <cstdint>

namespace kelm {

class TQVUnit;

// The reach of the current target search, in hexes.
extern int32_t MaxDistReach, MaxDistAttack;

// First-moves code to the nearest job (> 0), 0 to act where the unit stands, -1 nothing found;
// the job in nejlepsi_ukol and nejlepsi_cil.
int32_t hledej_cile(TQVUnit& obj, int32_t maxnar);
// First-moves code off the requester's way (> 0), or 0 when there is nowhere to go.
int32_t zkousej_uhnout(TQVUnit& obj, int32_t maxnar);
// How unsuitable cil is as a target of obj: -1 no target, else a score, lower is better.
int32_t nevhodnost_cile(const TQVUnit& obj, const TQVUnit& cil);
// The fog group of a unit's side (0..9): the sight it shares with the sides of its group.
int32_t fog_group(const TQVUnit& obj);

// The markers of the target search, for people and for vehicles (jeSpec: the special chassis).
void priprav_cil_search_new1(tsearch& s, TQVUnit& obj);
void priprav_cil_search7(tsearch& s, TQVUnit& obj, bool jeSpec);

} // namespace kelm

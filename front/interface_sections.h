// The game-state sections of the map stream that hold the local player's interface: the active
// unit, the numbered groups, the map view and the exclamation switches ("USER_INTERFACE"), and
// the per-side debriefing lists ("DEBRIEFING"). The game's wiring points the stream's section
// hooks (TStateSectionHooks) at them.
//
// Each writer writes its whole section; each reader is called after the opening keyword and reads
// up to and including the closing one. Unit numbers go through the stream's reference fix-up.
#pragma once

namespace kelm {

void save_user_interface();
void load_user_interface();

// Runs of equal items without events are written as "COPY" counts, all-zero items as "LINES".
void save_debriefing();
void load_debriefing();

} // namespace kelm

// The game's services that the programs running its front end share (kelmfull, kelm_debug,
// kelm_luaconsole, kelmed's test play), called from each program's own wiring file: the
// campaign archives a mission brings, the restart hint and the side's behaviour modes, the
// campaign saves' names, the interface scripts' film export, command button presses and updater
// start, and the mission scripts' waits for speech and their quick-restart saves.
#pragma once

#include <string>

namespace kelm {

void WireGameServices();

// The campaign archive of the name linked onto the game's archive stack (in the mod when one is
// active) with the filter of the rule's number; true when this call linked it. False, without a
// message, when the stack or the archive is missing; false too when a mission since the last
// game's close linked it already (it stays linked once, with the sounds it came with), and when
// the game had linked it itself (it counts one link more until the close).
bool mount_campaign_archive(const std::string& name, int rule);
// Every archive mount_campaign_archive linked is unlinked again (a closed game's extra archives).
void unmount_campaign_archives();

} // namespace kelm

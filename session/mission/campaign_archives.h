// The campaign archives a mission links onto the game's archive stack while its game runs: the
// one named after the mission and the data archive named after its map's ground image. Each is
// linked once however often the mission loads (a restart), and the game's close unlinks them all
// with the sounds they came with.
#pragma once

#include "core/archive/pak.h"

#include <string>
#include <vector>

namespace kelm {

// The campaign archive of the name linked onto the game's archive stack (in the mod when one is
// active) with the rule's filter; true when this call linked it. False, without a message, when
// the stack or the archive is missing; false too when a mission since the last game's close
// linked it already (it stays linked once, with the sounds it came with), and when the game had
// linked it itself (it counts one link more until the close).
bool mount_campaign_archive(const std::string& name, TAddRule rule);
// Every archive mount_campaign_archive linked is unlinked again, its sounds too; one that cannot
// be unlinked stays, with a line in the engine's log.
void unmount_campaign_archives();
// The archives linked since the last close, in their order.
const std::vector<std::string>& linked_campaign_archives();

} // namespace kelm

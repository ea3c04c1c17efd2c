// Game-wide flags of the unit model that the rules read.
#pragma once

namespace kelm {

// The running (or starting) game is a skirmish; set by the single-player start before the
// engine starts, so the rules are read from the skirmish folder.
extern bool skirmish;

} // namespace kelm

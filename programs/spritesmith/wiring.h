// What spritesmith connects: the only place in the program that sets hooks.
#pragma once

namespace kelm::spritesmith {

class TFrmMain;

// The content tools' export asks the main window's save options and clears its unsaved flag.
void WireSpritesmith(TFrmMain& window);

} // namespace kelm::spritesmith

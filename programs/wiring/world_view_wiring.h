// The world view's wiring shared by the programs that draw a game (kelmfull, kelm_debug, the
// editor's test play), called from each program's own wiring file: what the unit model, the
// mission reader and the picture layers ask of the drawing. One line binds each hook.
#pragma once

namespace kelm {

// drawing, pictures, render and kgui: a unit's palettes released with it and renewed for its side,
// a remembered building's palette copies, a loaded turret's weapon pictures, the units' redraw
// flags dropped after each frame's registration, the map view's size for its dirty rectangle, and
// the build stamp on the desktop.
void WireWorldView();

} // namespace kelm

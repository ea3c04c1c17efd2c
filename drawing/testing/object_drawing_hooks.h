// The unit model's picture, palette and registration hooks bound to the drawing as the programs'
// wiring binds them, for the tests and benchmarks that draw units without a program around them.
#pragma once

namespace kelm {

// The side-coloured palettes of humans, vehicles, buildings and weapons, and the recolouring.
void InstallUnitPaletteHooks();
// The picture loaders of every kind with the palettes above, the building picture tables sized,
// and the unit's and the memory's palettes freed with them.
void InstallSpriteLoaderHooks();
// The registrations, the loaders above and the obstacles' picture choice, and the recoil tables.
void InstallObjectDrawing();

} // namespace kelm

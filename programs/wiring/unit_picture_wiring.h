// The unit model's pictures, shared by the programs that draw units (kelmfull, kelm_debug,
// kelm_luaconsole, kelmed through WireFrontModule).
#pragma once

namespace kelm {

// map and drawing: the picture registrations, the sprite loaders of every kind (the building
// picture tables sized to the rules'), the side-coloured palettes and the recolouring, the
// palettes freed with a unit and with a remembered building, and the obstacles' picture choice.
void WireUnitPictures();

// drawing: the units' picture choices at each frame (people, corpses, animals, vehicles,
// buildings); a fault in one is logged in its own words and the frame goes on.
void WireUnitPictureChoices();

} // namespace kelm

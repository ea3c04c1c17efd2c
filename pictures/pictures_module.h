// The end of the pictures unit: the live-object registries (layers, 256-colour layers, sprite
// sets) are dumped to the debug log so that what was never freed shows, then freed with the
// palette registry and the colour profile cache. The program's shutdown calls it once.
#pragma once

namespace kelm {

void PicturesModuleFinalization();

} // namespace kelm

// The map view's ground in dummy ground mode: the editor's drawing hooks pointed at a ground
// layer of the view's size that the dummy ground renderer fills, and the dummy textures loaded
// from the archives.
#pragma once

namespace kelm {

// Loads the dummy textures (after the rules were read) and sets the editor's drawing hooks to
// the dummy ground layer.
void editor_ground_start();
// Clears the hooks and frees the layer and the textures.
void editor_ground_done();

} // namespace kelm

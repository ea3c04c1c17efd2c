// The map view's ground in dummy ground mode: the editor's drawing hooks pointed at a ground
// layer of the view's size that the dummy ground renderer fills, and the dummy textures loaded
// from the archives.
#pragma once

namespace kelm {

// Sets the editor's drawing hooks to the dummy ground layer. The textures are loaded by the
// graphics start (dummy_textures_load), once the rules are read and the pixel format is set.
void editor_ground_start();
// Clears the hooks and frees the layer and the textures.
void editor_ground_done();

} // namespace kelm

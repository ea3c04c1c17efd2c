// The scripts' 3D toolkit: OpenGL state, frame buffers, textures, GLSL programs, the renderer's
// matrices, quads and BSP levels, each function a checked layer over the renderer, its texture
// and shader managers and the frame-buffer classes. Objects made for a script travel as
// handles; a handle naming nothing of its kind counts as none.
#pragma once

struct lua_State;

namespace kelm {

class TGLSL_Program;

// The program of a program handle, when it holds a compiled program; else null.
TGLSL_Program* GetGLSLFromPointer(lua_State* L, int index);
// Binds the 71 functions.
void LUARegister_KRAM3_3D();
// The scripts' textures, programs, collisions and the materials go back to their managers and
// every handle of the toolkit is forgotten: called when the GUI closes (its other objects went
// with the deferred-disposal list), so no handle of the old scripts names anything after.
void ResetScene3D();

} // namespace kelm

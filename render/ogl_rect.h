// The one dirty rectangle of the 2D map view: the drawing code adds the screen rectangles it
// changed; the game window's paint step clamps it, uploads that part of the layer texture and
// clears it. Right and bottom are inclusive.
#pragma once

#include "render/renderer.h"

#include <functional>

namespace kelm {

extern TRect OGLRect;
extern bool validOGLRect;
// The map view's size in pixels (the map's view rectangle); the map subsystem sets it.
extern std::function<void(int32_t& width, int32_t& height)> OGLRectViewSize;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RENDER_OGL_RECT_SINGLE_HOOKS(X) X(kelm, OGLRectViewSize)

void AddOGLRect(const TRect& r);
void ClearOGLRect();
void FixOGLRect();

} // namespace kelm

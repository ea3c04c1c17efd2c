// Lines on layers: drawn pixel by pixel, or walked as a chain of small rectangles (at most a
// little over 400 pixels each) handed to a callback, which is how the animation layer backs up
// what a line covers.
#pragma once

#include "pictures/layer.h"
#include "pictures/rect.h"

#include <cstdint>
#include <functional>

namespace kelm {

// Takes one collected rectangle; false refuses it.
using TLineRectCallback = std::function<bool(const TRect&)>;

// mode true draws pixels of colour into layer; mode false collects rectangles for callback.
// Points outside clip are left out; with size >= 2 a point stands for the 2 x 2 block up and to
// the left of it. False when the callback refused a rectangle.
bool bresen_line2(tlayer* layer, int32_t x0, int32_t y0, const TLineRectCallback& callback,
                  bool mode, const TRect& clip, int32_t size, uint16_t colour, int32_t y1,
                  int32_t x1);

} // namespace kelm

// Colours the session keeps with its game definitions: set when a mission or saved game is
// loaded, saved with it, and read by the drawing at every call.
//
// The water colour `barva_vody` is declared by the pictures, whose depth blitters read it; the
// session's game definitions set and save that same variable.
#pragma once

#include "pictures/water_colour.h"

// The interface scripts' reach into the game view: conversions between the view's pixels, map
// pixels, hexes and the minimap, the view's position and the map's rectangle; and the question
// after a start whether to go on with the game the player saved when quitting (QV_SAVENEXIT_CHECK).
#pragma once

namespace kelm {

// Registers QV_FINDHEX, QV_HEXTOSCREEN, QV_GETMVRXY, QV_SETMVRXY, QV_MAPTOMINIMAPXY,
// QV_MINIMAPTOMAPXY, QV_MAP_RECT and QV_SAVENEXIT_CHECK.
void BindMapViewLua();

} // namespace kelm

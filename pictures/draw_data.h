// Drawing data shared by the picture, ground and object drawing: the colour translation tables
// (filled by the map view's frame preparation, read by the blitters and pastes) and the
// building placement marker.
#pragma once

#include "core/startup/settings_files.h"
#include "pictures/rect.h"

#include <cstdint>

namespace kelm {

// Fog colour of every hicolor.
extern uint16_t fog_trans_table[65536];
extern uint16_t* fog_trans_table_addr;
// The table holds the fog colours of 5-6-5 pixels as the frame preparation makes them: the pastes
// then compute those colours eight at a time instead of reading the table one by one. Set only
// by fog_trans_table_check; cleared by ResetDrawData.
extern bool fog_trans_table_565;
// Sets fog_trans_table_565 when every one of the 65536 entries equals the computed colour.
void fog_trans_table_check();
// Whether those fog colours are computed sixteen at a time with the processor's 32-byte vectors;
// on where the processor has them. The pixels are the same either way; turned off (a test's way
// to reach the narrower path), it stays off where the processor lacks them.
bool wide_fog_runs();
void set_wide_fog_runs(bool on);
// Grey colour of every hicolor.
extern uint16_t color2gray_table[65536];
extern uint16_t* color2gray_table_addr;
extern uint16_t zbuffertable[65536];

// The engine options (EngineOptions) live with the settings of the core.

extern bool objlayer_savemode;

// Stops the trees' sway; true at program start, mission descriptions and scripts switch it.
extern bool vypnout_animace_stromu;

// Frames drawn while the game runs (the clock of the drawing animations).
extern int32_t DrawTick;

// Where a building about to be placed is shown.
extern bool rumun_zobr;
extern int32_t rumun_smer;
extern int32_t rumun_hx;
extern int32_t rumun_hy;
extern bool rumun_multi;

extern int32_t maxcnum;

// Puts every value above back to its start value (tables zeroed).
void ResetDrawData();

} // namespace kelm

// The minimap: a 256 x 200 true-colour picture of the whole map (terrain colours by hex, units
// in their side's colour, crates, deposits and detections, fog, map areas and the circles of
// materialisations, predictions and kelmite blasts), refreshed at most every 500 ms with the
// terrain colours recomputed at most every 250 ms, and exported as a tight image (the written
// rectangle) that the game screen uploads. A click on it moves the view.
#pragma once

#include "pictures/rect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kelm {

constexpr int32_t cMinimapW = 256, cMinimapH = 200;
// Pixels R in bits 0..7, G 8..15, B 16..23, 255 in 24..31; colours below are 0x00BBGGRR.
extern std::vector<uint32_t> LayerMinimap32;
extern TRect actrect32;
extern std::vector<uint32_t> MiniMap32;
extern int32_t MiniMap32LW, MiniMap32LH;
extern int32_t minimap_scale, minimap_x0, minimap_y0, map_dx, map_dy;
extern bool LockMinimapSize, MinimapDrawEven, Minimap_Refreshed;
extern uint32_t LastDrawMinimap, LastPrepareMinimap;
extern int32_t LastRefreshTick;
extern std::array<uint32_t, 10> SideColor;

constexpr uint32_t BioColor = 0x0000FF, SibColor = 0x44E844, OilColor = 0x222222,
                   CrateColor = 0xE8E0B8, ArtefactColor = 0xFFFFFF,
                   CrateMaterializationColor1 = 0x008080, CrateMaterializationColor2 = 0x00FFFF,
                   CratePredictionColor = 0xFF00FF, HumanPredictionColor = 0x008000,
                   KelmiteExplosionColor = 0x008000, AttackFlashColor = 0x0000FF,
                   EnvironmentColor1 = 0x103800, EnvironmentColor2 = 0x808080;

struct TMinimapHooks {
    // The millisecond clock (the platform's tick count).
    std::function<uint32_t()> now;
    // Following a unit or a place stops (a left click moves the view itself).
    std::function<void()> stop_following;
    // Another button's click at a view point: a press with the shift state, then a release.
    std::function<void(uint32_t shift, int32_t x, int32_t y)> mouse_click;
};
extern TMinimapHooks MinimapHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_MINIMAP_HOOKS_FIELDS(X)                                                               \
    X(TMinimapHooks, now)                                                                          \
    X(TMinimapHooks, stop_following)                                                               \
    X(TMinimapHooks, mouse_click)

void init_minimap32();
void close_minimap32();
void reset_minimap32();
// The per-frame entry; true when the image changed.
bool draw_minimap32(bool force);
void RefreshMinimap(int32_t x0, int32_t y0, int32_t r);
void PrepareMinimapTerain();
uint32_t get_hex_color(int32_t x, int32_t y, bool& shown);
void set_minimap_pixel(int32_t x, int32_t y, uint32_t colour);
void set_pixel(int32_t x, int32_t y, uint32_t colour);
void Hex_to_minimap_pixel(int32_t hx, int32_t hy, int32_t& px, int32_t& py);
// The buildings and crates remembered under fog, in their side's or crate type's colour (black
// stands in as the darkest non-zero colour, 0 meaning the hex's own).
void DrawMinimapFogsObj();
uint32_t crate_colour(int32_t type);
// What the viewing side's laboratories find: the oil and kelmite deposits, and the units of other
// sides out of its sight that its biological or kelmite detection marks (their `UnitDetected` 1
// or 2, which the map's unit marks show too).
void DrawMinimapDetections();
void DrawMinimapEffects(bool& refreshed);
void DrawMinimapCircle(int32_t x, int32_t y, uint32_t colour, double R);
// Copies the written rectangle into the exported picture; true when the picture changed (a
// still map does not make the window draw its minimap again).
bool UpdateMinimapData();
void map_to_minimap(int32_t X, int32_t Y, int32_t& OX, int32_t& OY);
void Minimap_to_map(int32_t X, int32_t Y, int32_t& OX, int32_t& OY);
void click_minimap32(int32_t x, int32_t y, bool left, uint32_t shift);
uint32_t mix2rgb(uint32_t a, uint32_t b);
int32_t ByteClamp(int32_t v);

} // namespace kelm

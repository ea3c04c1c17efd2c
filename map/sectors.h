// Screen sectors: the map's pixel area cut into 56 x 48 pixel cells. Each sector lists the hexes
// whose picture overlaps it; each hex knows its owner sector and, as bits, which neighbouring
// sectors also show it. Used to queue ground redraws when a hex's displayed fog changes, to read
// the combined fog status of a rectangle, and to pick the hex under a map pixel. Rebuilt from the
// map on every load, never stored.
//
// Neighbour bits of sec_others, relative to the owner: 1 (-1,-1), 2 (0,-1), 4 (+1,-1), 8 (-1,0),
// 16 (+1,0), 32 (-1,+1), 64 (0,+1), 128 (+1,+1).
#pragma once

#include "pictures/rect.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t csector_dx = 56;
constexpr int32_t csector_dy = 48;
constexpr int32_t cmaxsectorchange = 40000;
constexpr int32_t cmaxhexlist = 1000;
constexpr int32_t cmaxseclines = 1000;
constexpr int32_t cmaxseccols = 1000;
constexpr uint8_t cfs_free = 1;
constexpr uint8_t cfs_gray = 2;
constexpr uint8_t cfs_black = 4;
constexpr uint8_t cfs_spec = 8;
constexpr uint8_t cfs_border = 16;
constexpr uint8_t cfs_change = 128;
constexpr int32_t c_sector_save_ver = 3;

struct thexitem {
    int16_t x = 0, y = 0;
};

struct tsector {
    int32_t owner_x = 0, owner_y = 0;
    TRect rect;
    int32_t hexs = 0;
    std::vector<thexitem> hexlist; // exactly hexs items
    bool hexchange = false;
    bool fulldraw = false;
    bool border = false;
    uint8_t fogstatus = 0;
    bool in_changelist = false;
};

struct tsectorpos {
    int32_t x = 0, y = 0;
};

// sectors[row][column]; empty before sectors_init.
extern std::vector<std::vector<tsector>> sectors;
extern int32_t sec_dx, sec_dy, sec_x, sec_y;
extern std::array<tsectorpos, cmaxsectorchange + 1> changelist_visible;
extern int32_t changecount_visible;

void sectors_init();
void sectors_close();
void sectors_update();
bool sectors_ready();
bool valid_sector(int32_t sx, int32_t sy);
void point2sector(int32_t px, int32_t py, int32_t& sx, int32_t& sy);
bool is_point_in_any_sector(int32_t px, int32_t py);
void rect2sectorrect(const TRect& r, TRect& s);
void sectors_set_zobrfog(int32_t hx, int32_t hy, uint8_t code);
int32_t sectors_get_zobrfog_old(int32_t hx, int32_t hy);
int32_t sectors_get_point_type(int32_t px, int32_t py);
int32_t sectors_get_rect_type(const TRect& r);
// The type of r as sectors_get_rect_type gives it, and of up to four parts of r each into
// part_types, every sector's fog status worked out once for all of them. Where r is of one fog
// (free, gray or black) its parts are given r's type, and no sector outside r's is looked at.
int32_t sectors_get_rect_types(const TRect& r, const TRect* parts, int32_t nparts,
                               int32_t* part_types);
bool sectors_get_ground_to_draw(TRect& r, int32_t& type, bool& fulldraw);
bool sectors_find_hex(int32_t px, int32_t py, uint16_t& hx, uint16_t& hy);
// The hex under a map pixel and, of its seven nodes (the corners in direction order, the centre as
// 6), the one nearest the pixel (the first of equal ones); hx = hy = -1 and false when the pixel
// is over no hex. A volley's arrows land by it, so it reads the map only, never the view.
bool find_hex_and_node(int32_t px, int32_t py, int32_t& hx, int32_t& hy, int32_t& node);

// A fog mask, owned by its caller and reused between calls: one fog class per pixel of rect (0
// seen, 1 explored, 2 never seen), row by row; data holds at least data_size bytes.
struct tfogmask {
    TRect rect;
    std::vector<uint8_t> data;
    int32_t data_size = 0;
};
// Paints one node's fog shape into the mask of rectangle r: fn_drawmasknode; tests put a
// recorder here. Without it every pixel stays never seen.
using TDrawMaskNodeProc = void (*)(tfogmask& mask, const TRect& r, int32_t nx, int32_t ny);
extern TDrawMaskNodeProc sectors_drawmasknode;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_MAP_SECTORS_SINGLE_HOOKS(X) X(kelm, sectors_drawmasknode)
// The fog mask of a pixel rectangle (neither the null rectangle nor empty): every pixel never
// seen, then each valid node of the rectangle painted over it, node columns from left to right
// and each column from top to bottom.
void sectors_createrectmask(const TRect& r, tfogmask& mask);
// The sector file is named by the map writer but never written or read: the grid is rebuilt.
void sectors_bin_save(const std::string& folder);
void sectors_bin_load(const std::string& file_name);

} // namespace kelm

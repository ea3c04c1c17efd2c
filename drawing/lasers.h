// Laser beams and double lasers. A beam is the visual of a laser shot: a chain of 8-pixel
// segment pictures grows from the shooter's muzzle to the target during the first half of its
// life, then thins while an end picture flickers at the target; it follows the shooter's muzzle.
// 100 beams, kept in saved games ("LASER_EFECTS"). A double laser is the standing link between
// two units: a bright pulse runs back and forth along the path. 250 links, rebuilt by their
// owners, not saved.
#pragma once

#include "drawing/sprite_tables.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kelm {

class TQVUnit;
class TPicSet;

constexpr int32_t cmaxlaseru = 100;
constexpr int32_t cmaxdlaseru = 250;
constexpr int32_t cmaxpoints = 100;
constexpr int32_t maxlaserstyle = 3;
constexpr int32_t csegm = 8;

struct tlaser {
    int32_t x0 = 0, y0 = 0, z0 = 0;
    int32_t x1 = 0, y1 = 0, z1 = 0;
    int32_t time = 0;
    int32_t src_obj = -1;
    int32_t acttime = 0;
    int32_t style = 0;
};
extern std::array<tlaser, cmaxlaseru> las;
extern int32_t nlaseru;
// The styles whose segment sets were found ("efects\lasers\lasseg_<n>.gma", consecutive from 1).
extern int32_t nlaserstyles;
// The segment sets and their end sets by style, element 0 empty.
extern std::vector<PPicSet> pg_laser, pg_laser_end;

struct tdlpoint {
    int16_t x = 0, y = 0, l = 0, rl = 0;
};
struct tdlaser {
    int32_t npoints = 0;
    const TQVUnit* obj1 = nullptr;
    const TQVUnit* obj2 = nullptr;
    std::array<tdlpoint, cmaxpoints + 1> points{}; // 0..npoints-1 used
    int32_t style = 0, time = 0, timepp = 0, actpos = 0, dir = 1;
};
extern std::array<tdlaser, cmaxdlaseru> dlas;
extern int32_t ndlaseru;

// Empties the table and loads the segment sets; laser_close also frees them.
void laser_init();
void laser_close();
void laser_clear();
// A beam from the muzzle of unit number src_obj to (x1, y1); dropped silently with 100 in use.
void laser_new2(int32_t src_obj, int32_t x1, int32_t y1, int32_t z1, int32_t time, int32_t style);
void laser_tick();
void laser_draw();
// The segment chain from (x, y) over (dx, dy) at depth z.
void zobr_laser(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dy, int32_t stage,
                int32_t style);
// The segment code (1-based picture) of a slope step, or 0 (after an assertion) when invalid.
int32_t laser_segment(int32_t s, bool forward, bool vertical, bool first, int32_t stage,
                      const TPicSet* set);

int32_t laser_save_getn();
void laser_save_getone(int32_t j, std::array<int32_t, 10>& record);
void laser_load_store(const std::array<int32_t, 10>& record);
void laser_section_save();
void laser_section_load();

void dlaser_init();
void dlaser_clear();
void dlaser_close();
void dlaser_new(int32_t& id, int32_t timepp, int32_t style, const TQVUnit* obj1,
                const TQVUnit* obj2);
void dlaser_addpoint(int32_t id, int32_t x, int32_t y);
void dlaser_delpoints(int32_t id);
void dlaser_del(int32_t id);
int32_t find_id(const TQVUnit* obj1, const TQVUnit* obj2);
void DrawDoubleLaser_New(const TQVUnit& unit1, const TQVUnit& unit2);
void DrawDoubleLaser_UpDate(TQVUnit& unit1, TQVUnit& unit2);
void DrawDoubleLaser_Delete(TQVUnit& unit1, TQVUnit& unit2);
void dlaser_tick();
void dlaser_draw();

} // namespace kelm

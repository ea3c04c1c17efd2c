// Projectiles: the visible flight of a shot from the muzzle to the target point (bazooka and
// mortar shells, ballista arrows, flames, rockets and kelmite rockets), turned to its direction
// of flight, with smoke puffs behind rockets, and at arrival the impact explosion and the torn
// grass. Pure visuals: the fight settles the damage on its own schedule. 30,000 preallocated
// slots, advanced once per game tick, drawn once per frame, kept in saved games ("MISSILES").
// Laser shots become laser beams (lasers.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kelm {

class TQVUnit;

constexpr int32_t cmaxstrel = 30000;
constexpr int32_t cnobl = 10; // smoke puffs of a projectile
// An empty smoke puff's x.
constexpr int32_t c_obl_empty = -9999;

struct tstrela_obl {
    int32_t x = c_obl_empty, y = 0, z = 0;
};

class TStrela {
public:
    bool valid = false;
    int32_t mode = 0; // 1..9
    int32_t start = 0, stop = 0, tleft = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t x0 = 0, y0 = 0, z0 = 0;
    int32_t x1 = 0, y1 = 0, z1 = 0;
    int32_t z_add = 0;
    int32_t projektil = 0; // side palette of modes 4, 6..9
    int32_t after_effect = -1, after_hx = -1, after_hy = -1;
    uint8_t after_sm = 0;
    bool jevidet = false;
    int32_t smer = 0; // degrees
    int32_t owner = 0;
    std::array<tstrela_obl, cnobl + 1> obl{}; // 1..10
    int32_t rozpx = 0, rozpy = 0;

    void create() { valid = false; }
    // Fills the slot; draws the flame's spread from the effects stream and clears the impact.
    void set_new(int32_t nx0, int32_t ny0, int32_t nz0, int32_t nx1, int32_t ny1, int32_t nz1,
                 int32_t nz_add, int32_t nstart, int32_t nstop, int32_t nmode, int32_t nprojektil,
                 bool njevidet);
    // "neplatny hex, efektu dopadu strely" for a hex off the map; nothing is stored then.
    void set_after_effect(int32_t hx, int32_t hy, int32_t effect, int32_t sm);
    // One tick of flight; the slot is freed (after its impact) once the flight time has passed.
    void update();
    // Queues the pictures on the animation layer's backup list.
    void draw() const;
    void process_after_effect();
};

// The table, allocated by strely_create (the unit start) and freed by strely_free.
extern std::vector<TStrela> strely;
void strely_create();
void strely_free();

void strely_init();
int32_t find_empty_slot();
// The shot of a unit at a target hex and corner; typ_utoku -1 is the unit's own attack type;
// second selects the second muzzle. Laser types start a laser beam instead.
void strely_jednotka_vystrelila(TQVUnit& unit, int32_t delka_letu, int32_t hx, int32_t hy,
                                int32_t sm, int32_t typ_utoku, bool second);
void strely_tick();
void strely_draw();
// Whether a vehicle or a building stands on the hex ("Assertion failure" and false off the map).
bool car_hit(int32_t hx, int32_t hy, int32_t sm);
int16_t GetLaserHeight(const TQVUnit& unit);
int32_t GetLaserStyle(const TQVUnit& unit, int32_t Style);

// Saved games.
TStrela* strely_save_getfirst(int32_t& iterator);
TStrela* strely_save_getnext(int32_t& iterator);
TStrela* strely_load_getfree();
// The "MISSILES" section: the writer writes its keywords; the reader is called after the opening
// keyword and reads through "END_OF_MISSILES".
void strely_section_save();
void strely_section_load();

} // namespace kelm

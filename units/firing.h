// The moment a shot leaves the weapon (vystreli): machine guns, rifles, pistols and close combat
// hit at once; every other attack type becomes a record of the attack queue with its flight time
// and landing node, the ballista's volley five of them. Also the fall of a mastodon.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVVehicle;

struct tarrow {
    int32_t xh = -1, yh = -1;
    int32_t sm = 6;
};
// The arrows of the last volley, 1..5.
extern std::array<tarrow, 6> cile_balisty;

// kdo fires at nakoho (none: a shot at the hex) standing at or aimed at (cilx, cily); prvni for
// the first shot of a burst; TypUtoku 0 for the shooter's own attack type.
void vystreli(TQVUnit& kdo, TQVUnit* nakoho, int32_t cilx, int32_t cily, bool prvni,
              int32_t TypUtoku);
// A shot of the unit's own attack at a place with no target unit (a kelmite rocket's launch).
void vystreli_na_misto(TQVUnit& kdo, int32_t x, int32_t y);
void spocti_cile_balisty(int32_t xs, int32_t ys, int32_t xc, int32_t yc);
void upadni_s_mastodontem(TQVVehicle& vehicle);

} // namespace kelm

// Explosions: short animations played at a hex corner (vehicle and building blow-ups, shell
// impacts, mines, materialisation, the kelmite bomb). The kind picks a picture set the rules
// allow for it, a random sound of the kind's folder and a crater; the frames advance per game
// tick at the set's speed, staggered over three ticks by slot. 100 slots, kept in saved games
// ("EXPLOSIONS"). Also the warp picture of a teleport.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t cexp = 100;
constexpr int32_t crelspeed = 3;

constexpr int32_t c_vybuch_FIRST = 1;
constexpr int32_t c_vybuch_vozidla = 1;
constexpr int32_t c_vybuch_dopadu_dela_nebo_bazuky = 2;
constexpr int32_t c_vybuch_dopadu_minometu = 3;
constexpr int32_t c_materializace = 4;
constexpr int32_t c_vybuch_miny = 5;
constexpr int32_t c_kelmitova_svine = 7;
constexpr int32_t c_vybuch_budova = 8;
constexpr int32_t c_vybuch_dopadu_timebazuky = 9;
constexpr int32_t c_vybuch_mala_budova = 10;
constexpr int32_t c_vybuch_zasah_raketou_big = 11;
constexpr int32_t c_vybuch_oil_barel = 12;
constexpr int32_t c_vybuch_zasah_raketou_small = 13;
constexpr int32_t c_vybuch_LAST = 13;

// The sound folders of the kinds 1..13 under "Effects\Explosions\".
extern const std::array<const char*, c_vybuch_LAST + 1> NazvyAdresaru;
// The ".wav" files of each kind's folder, listed at engine start.
extern std::array<std::vector<std::string>, c_vybuch_LAST + 1> NazvyVybuchu;

struct texp {
    bool valid = false;
    int32_t hx = 0, hy = 0;
    uint8_t sm = 0;
    int32_t sada = 0; // 1..ndefExplosions; -1 the kelmite bomb; -2 while being filled
    uint8_t frame = 0;
    uint8_t styl = 0; // 1 depth 40, 2 depth -40, else flat
};
extern std::array<texp, cexp> exp_table;

struct tsaveloadexp {
    int32_t it = 0;
    int32_t hx = 0, hy = 0;
    uint8_t sm = 0;
    int32_t sada = 0;
    uint8_t frame = 0, styl = 0;
};

void vybuch_generuj(int32_t hx, int32_t hy, int32_t sm, int32_t kind, int32_t styl, int32_t frame,
                    bool forcedraw);
void vybuch_materializace(int32_t hx, int32_t hy, bool forcedraw);
// The teleport picture (the session's hook vybuch_warp is bound to it).
void vybuch_teleport(int32_t hx, int32_t hy, int32_t styl);
// The set used for a kind: a random start among the rules' sets, the first that allows it.
int32_t priradsadu(int32_t kind);
void vybuch_tick();
void vybuch_draw();
void vybuch_clear();
void vybuch_init();
// Lists the sound files of the 13 kinds through the hook (none without it), and frees them.
void InitVybuchy();
void CloseVybuchy();

bool vybuch_save_getfirst(tsaveloadexp& record);
bool vybuch_save_getnext(tsaveloadexp& record);
void vybuch_load_storenew(const tsaveloadexp& record);
// The "EXPLOSIONS" section: the writer writes its keywords; the reader is called after the
// opening keyword and reads through "END_OF_EXPLOSIONS".
void vybuch_section_save();
void vybuch_section_load();

} // namespace kelm

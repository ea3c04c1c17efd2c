// Remembered fog objects: when a building or a crate leaves the sight of the viewing fog group,
// a frozen image of it stays where it was last seen until the viewer sees one of its hexes again.
// The list is compact (entries 0..nfogobj-1 set, the rest empty; removal moves the last entry
// into the hole) and no two entries cover one hex: every new image first drops the older images
// on its hexes, so `any_fog_obj` of a hex is true exactly where some entry covers it, and a hex
// without it costs one byte test.
//
// A building image owns a copy of the building (not in the unit table, not placed) with its own
// palettes and picture registrations, sharing its absolute shape with the entry; a crate image
// owns two picture registrations and the values its drawing needs. The object layer draws a
// crate image through the substitute crate `fogbedna` (fogobj_get_bedna / fogobj_set_bedna).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

class TQVUnit;
class TQVBuilding;
struct thexshape;
struct TPictureReg;
struct TUnitPalette;

constexpr int32_t maxfogobj = 10000;
constexpr uint8_t fogobj_building = 1;
constexpr uint8_t fogobj_crate = 2;

struct tfogobj {
    uint8_t typ = 0; // 1 building, 2 crate; 0 while being filled
    int32_t x = 0, y = 0;
    // Building:
    std::shared_ptr<thexshape> shape; // absolute hexes
    std::unique_ptr<TQVBuilding> fogobj;
    // Crate:
    TPictureReg* fb_draw_rp = nullptr;
    TPictureReg* fb_draw_old_rp = nullptr;
    uint8_t smer = 0;
    int32_t stav1 = 0;
    int32_t Cratetype = 0;
};

extern std::array<std::unique_ptr<tfogobj>, maxfogobj> fogobjs;
extern int32_t nfogobj;
// The substitute crate through which remembered crates are drawn.
TQVUnit& fogbedna();

// What the images need of the drawing: palette copies and their release, picture registrations
// (UnitPictureHooks.TRegPic_create makes them), the object layer told that an image left the
// map (it repaints there and takes the two registrations), and the craters under fog.
struct TFogObjectHooks {
    std::function<TUnitPalette*(const TUnitPalette*, const std::string& owner)> copy_palette;
    std::function<void(TUnitPalette*&)> FreePalette;
    std::function<void(TPictureReg*& rp, TPictureReg*& old_rp)> obj_draw_necojineho_opustilo_mapu;
    std::function<void(int32_t x, int32_t y)> fleky_hex_je_nove_videt;
    std::function<void(int32_t x, int32_t y)> fleky_hex_upadl_do_fogu;
    std::function<void()> fleky_reset_fog;
};
extern TFogObjectHooks FogObjectHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_FOG_OBJECT_HOOKS_FIELDS(X)                                                            \
    X(TFogObjectHooks, copy_palette)                                                               \
    X(TFogObjectHooks, FreePalette)                                                                \
    X(TFogObjectHooks, obj_draw_necojineho_opustilo_mapu)                                          \
    X(TFogObjectHooks, fleky_hex_je_nove_videt)                                                    \
    X(TFogObjectHooks, fleky_hex_upadl_do_fogu)                                                    \
    X(TFogObjectHooks, fleky_reset_fog)

void fogobj_budova_upadla_do_fogu(TQVBuilding& b);
void fogobj_bedna_upadla_do_fogu(TQVUnit& k);
void fogobj_budova_je_nove_videt(TQVBuilding& b);
void fogobj_hex_je_nove_videt(int32_t x, int32_t y);
void fogobj_hex_upadl_do_fogu(int32_t x, int32_t y);
void fogobj_zviditelni_budovu_do_fogu(TQVBuilding& b);
void fogobj_zviditelni_bednu_do_fogu(TQVUnit& k);
bool fogobj_je_videt_na_hexu_bedna(int32_t x, int32_t y);
TQVUnit& fogobj_get_bedna(int32_t j);
void fogobj_set_bedna(int32_t j);
void fogobj_reset_all();
void fogobj_init();
// Stores an entry read from a saved game (a building made by create_fogbuilding whose tvar holds
// the absolute hexes, or a crate's values).
void fogobj_load_store(tfogobj&& r);

// The list invariant: at most 10000 entries, all set below nfogobj, none from nfogobj on.
bool check_integr();

} // namespace kelm

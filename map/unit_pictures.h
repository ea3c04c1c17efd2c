// How the unit model asks the picture subsystem for a unit's sprite sets and side-coloured
// palettes (the priprav_obrazky_* and priprav_paletu_* calls), for recolouring and for the
// picture registrations of obstacles. The programs' wiring points them at the sprite loaders and
// at the recolouring (drawing/sprite_tables.h, drawing/unit_recolour.h); unset, units are created
// without pictures, which the object drawing skips.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

class TQVHuman;
class TQVVehicle;
class TQVBuilding;
struct tprekazka;
struct TPictureReg;

struct TUnitPictureHooks {
    std::function<void(TQVHuman&)> priprav_obrazky_cloveka;
    std::function<void(TQVHuman&)> priprav_paletu_pro_cloveka;
    std::function<void(TQVVehicle&)> priprav_obrazky_vozidla;
    std::function<void(TQVVehicle&)> priprav_paletu_pro_vozidlo;
    std::function<void(TQVBuilding&)> priprav_obrazky_budovy;
    std::function<void(TQVBuilding&)> priprav_paletu_pro_budovu;
    std::function<void(tprekazka&)> priprav_obrazky_prekazky;
    std::function<void(int32_t weapon)> priprav_obrazky_zbrane;
    std::function<void(TQVVehicle&)> priprav_paletu_pro_zbran_auta;
    std::function<void(TQVBuilding&)> priprav_paletu_pro_zbran_budovy;
    // Recolours a vehicle to its current side (without a driver, its neutral colour).
    std::function<void(TQVVehicle&)> prebarvi_vozidlo;
    // A new picture registration named for its owner ("prekazka(<set name>)" ...).
    std::function<TPictureReg*(const void* owner, const std::string& name)> TRegPic_create;
};

inline TUnitPictureHooks UnitPictureHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_UNIT_PICTURE_HOOKS_FIELDS(X)                                                          \
    X(TUnitPictureHooks, priprav_obrazky_cloveka)                                                  \
    X(TUnitPictureHooks, priprav_paletu_pro_cloveka)                                               \
    X(TUnitPictureHooks, priprav_obrazky_vozidla)                                                  \
    X(TUnitPictureHooks, priprav_paletu_pro_vozidlo)                                               \
    X(TUnitPictureHooks, priprav_obrazky_budovy)                                                   \
    X(TUnitPictureHooks, priprav_paletu_pro_budovu)                                                \
    X(TUnitPictureHooks, priprav_obrazky_prekazky)                                                 \
    X(TUnitPictureHooks, priprav_obrazky_zbrane)                                                   \
    X(TUnitPictureHooks, priprav_paletu_pro_zbran_auta)                                            \
    X(TUnitPictureHooks, priprav_paletu_pro_zbran_budovy)                                          \
    X(TUnitPictureHooks, prebarvi_vozidlo)                                                         \
    X(TUnitPictureHooks, TRegPic_create)

} // namespace kelm

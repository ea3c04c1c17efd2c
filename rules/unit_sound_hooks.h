// The sounds the simulation, the selection and the drawing ask for on a unit's channels: engine,
// weapon fire, the work of a building, selection sounds and special sounds. The game's sound
// sets these hooks when it starts; an unset hook plays nothing, so a world without sound (the
// headless runner, the tests) runs the same. Sound never changes the simulation's state.
#pragma once

#include <functional>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;

// A special sound on the unit's own special channel.
enum class TUnitSpecZvuk {
    MakeInvisible,
    Teleportation,
    LimTeleportation,
    ApemanAttack,
    TigerSelect,
    TigerAttack,
    VakomysSelect,
    VakomysDeath,
    MastodontAttack,
    EonSelect,
    EonWork,
    NobleAttack,
};
// A special sound on no unit channel.
enum class TSpecSound { ss_Prediction, ss_ApemanYell };

struct TUnitSoundHooks {
    // A vehicle's engine while it moves; its weapon fire.
    std::function<void(TQVVehicle&)> zapni_motor_vozidlu, vypni_motor_vozidlu;
    std::function<void(TQVVehicle&)> zapni_strelbu_vozidlu, vypni_strelbu_vozidlu;
    // The weapon fire of a human and of a building.
    std::function<void(TQVHuman&)> zapni_strelbu_cloveku;
    std::function<void(TQVBuilding&)> zapni_strelbu_budove;
    // A building's work sound: started, ended, and restarted after its activity changed.
    std::function<void(TQVBuilding&)> zapni_praci_budove, vypni_praci_budove,
        aktualizuj_zvuk_budovy;
    // The sounds of a vehicle that became the active unit, and their end.
    std::function<void(TQVVehicle&)> Zvuk_selekce_vozidla, Vypni_zvuk_selekce_vozidla;
    std::function<void(TQVUnit&, TUnitSpecZvuk)> Zapni_jednotce_spec_zvuk;
    std::function<void(TSpecSound)> Zapni_spec_zvuk;
    std::function<void(const TQVUnit&, TSpecSound)> Zapni_spec_zvuk_xy;
};

inline TUnitSoundHooks UnitSoundHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_UNIT_SOUND_HOOKS_FIELDS(X)                                                            \
    X(TUnitSoundHooks, zapni_motor_vozidlu)                                                        \
    X(TUnitSoundHooks, vypni_motor_vozidlu)                                                        \
    X(TUnitSoundHooks, zapni_strelbu_vozidlu)                                                      \
    X(TUnitSoundHooks, vypni_strelbu_vozidlu)                                                      \
    X(TUnitSoundHooks, zapni_strelbu_cloveku)                                                      \
    X(TUnitSoundHooks, zapni_strelbu_budove)                                                       \
    X(TUnitSoundHooks, zapni_praci_budove)                                                         \
    X(TUnitSoundHooks, vypni_praci_budove)                                                         \
    X(TUnitSoundHooks, aktualizuj_zvuk_budovy)                                                     \
    X(TUnitSoundHooks, Zvuk_selekce_vozidla)                                                       \
    X(TUnitSoundHooks, Vypni_zvuk_selekce_vozidla)                                                 \
    X(TUnitSoundHooks, Zapni_jednotce_spec_zvuk)                                                   \
    X(TUnitSoundHooks, Zapni_spec_zvuk)                                                            \
    X(TUnitSoundHooks, Zapni_spec_zvuk_xy)

} // namespace kelm

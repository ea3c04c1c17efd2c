// Creating crates and environment objects.
#include "map/map_geometry.h"
#include "map/unit_creators.h"
#include "map/unit_pictures.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/random_streams.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <algorithm>

namespace kelm {

namespace {

constexpr int32_t ev_crate_created = 68;
constexpr uint8_t crate_oil_barrel = 2;

} // namespace

// Null comes back, with no event raised, when create_unit gives no unit. Otherwise the event goes
// out for a predicted crate too, although that one is not on the map yet.
TQVUnit* create_crates(tcratecreate& r) {
    TQVUnit* c = create_unit(r.unitcr, jednbedny, r.unitcr.ncislo);
    if (!c) return nullptr;
    c->ident.clear();
    c->zavazeni = zavazipevny;
    c->velikost = velikost1;
    c->stav1 = r.nkolik;
    c->stav2 = r.nstav2;
    c->strana = 0;
    c->viditelnost = 0;
    c->rychlost = 0;
    c->max_dosah_utoku = 0;
    c->obrana = 5;
    c->health = 200;
    c->maxhealth = 200;
    c->CrateType = r.nCrateType;

    // The offsets are bytes: a dispersal beyond them is cut to what they hold.
    const int32_t p = std::min(Prediction_Dispersal, 127);
    // A dispersal of zero or less leaves the crate without an offset.
    if (p > 0) {
        c->CrateDX = static_cast<int8_t>(rand_create(p + 1) - p);
        c->CrateDY = static_cast<int8_t>(rand_create(p + 1) - p);
    } else {
        c->CrateDX = 0;
        c->CrateDY = 0;
    }
    // An offset that leads off the map is mirrored through the crate's own hex: at column 3 an
    // offset of -4 would give column -1, so it becomes 4 and gives column 7. Both axes flip
    // together.
    if (invalid_hex(c->xs + c->CrateDX, c->ys + c->CrateDY)) {
        c->CrateDX = static_cast<int8_t>(-c->CrateDX);
        c->CrateDY = static_cast<int8_t>(-c->CrateDY);
    }
    if (c->CrateType == crate_oil_barrel)
        for (int32_t i = 1; i <= 3; ++i)
            c->utok[static_cast<size_t>(i)] = OilBarrel_Damage[static_cast<size_t>(i)];

    c->draw_rp = nullptr;
    c->draw_old_rp = nullptr;
    // Assumed placed until the prediction branch below clears it; place_unit depends on this flag.
    c->placed = true;
    if (!r.nmater) {
        c->stav2 = -1;
    } else if (r.nPrediction) {
        // From here stav2 holds a game tick, counted from the current one, so a delay must be
        // added to tick and not stored alone.
        c->stav2 = tick + Prediction_Duration;
        c->placed = false;
    } else {
        c->stav2 = tick + Materialization_Delay + 5;
    }
    if (c->placed) place_unit(c, false);
    SAIL_event5(ev_crate_created, c->cislo, c->xs, c->ys, c->stav1, r.nmater ? 1 : 0);
    return c;
}

// The record is owned here until place_env has put it on the map, then released: the caller gets a
// plain pointer and must not delete it while the map still refers to it.
tprekazka* create_enviroment(const tenviromentcreate& r) {
    auto o = std::make_unique<tprekazka>();
    o->xs = r.x;
    o->ys = r.y;
    // A set number beyond the rules' table is taken as an undefined set.
    int32_t set = r.nsada <= maxenviroments ? r.nsada : 0;
    // The name is built before an undefined set falls back to 1, so it carries the name of the set
    // asked for.
    const std::string name =
        "prekazka(" + defenviroments.enviroments[static_cast<size_t>(set)].name + ")";
    if (UnitPictureHooks.TRegPic_create) {
        o->draw_rp = UnitPictureHooks.TRegPic_create(o.get(), name);
        o->draw_old_rp = UnitPictureHooks.TRegPic_create(o.get(), name);
    }
    // The set must be settled before the element is compared with its count. Element 12 of a set
    // with 8 elements becomes element 1.
    if (!defenviroments.enviroments[static_cast<size_t>(set)].defined) set = 1;
    int32_t element = r.ncislo;
    if (element > defenviroments.enviroments[static_cast<size_t>(set)].count) element = 1;
    o->sada = static_cast<uint8_t>(set);
    o->cislo_v_sade = static_cast<uint8_t>(element);
    o->cislo = 0;
    o->typ = r.ntyp == 1 ? 2 : r.ntyp;
    o->velikost = r.nvelikost;
    o->changed = true;
    o->offset = 0;
    o->offset_z = 0;
    if (UnitPictureHooks.priprav_obrazky_prekazky) UnitPictureHooks.priprav_obrazky_prekazky(*o);
    place_env(o.get());
    return o.release();
}

} // namespace kelm

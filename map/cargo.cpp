// Cargo, unloading and dropped material.
#include "map/cargo.h"

#include "map/creation_checks.h"
#include "map/map_geometry.h"
#include "map/unit_creators.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"

#include <algorithm>

namespace kelm {

// Answers what a unit can carry and turns loads into crates on the map. UnloadCargo sets a
// carrier's load down around it, topping up crates that have room and making new ones elsewhere;
// MaterialOut scatters amounts at random and CreateArtefact places one crate. New crates go
// through make_crate after crate_may_be_made has accepted the same hex. A vehicle's total in entry
// 0 is not kept automatically: code that changes entries 1..4 has to call Update_cargo before the
// carrying tests read it.
int32_t MaxArtifacts = 5;

namespace {

tcratecreate crate_record(int32_t x, int32_t y) {
    tcratecreate r;
    r.unitcr.ncislo = -1;
    r.unitcr.nplaced = true;
    r.unitcr.x = x;
    r.unitcr.y = y;
    return r;
}

// Asks with the bare record, before kind and amount are set and before make_crate draws from
// rand_create.
bool crate_may_be_made(int32_t x, int32_t y) {
    tcratecreate r = crate_record(x, y);
    return can_create_crates(r);
}

// A placed crate of the kind and amount, there at once.
TQVUnit* make_crate(int32_t x, int32_t y, int32_t kind, int32_t amount) {
    tcratecreate r = crate_record(x, y);
    r.unitcr.sm = static_cast<uint8_t>(rand_create(6));
    r.nkolik = amount;
    r.nCrateType = static_cast<uint8_t>(kind);
    TQVUnit* c = create_crates(r);
    if (c) c->stav2 = -1;
    return c;
}

} // namespace

// The other carrying tests call this first, so past it a unit that is not human must be a vehicle
// and as_vehicle is used without a null test.
bool unit_can_carry(const TQVUnit* obj) {
    if (const TQVHuman* h = as_human(obj))
        return get_class_type(*h) == clt_engineer || h->povolani == cl_apeman_engineer;
    if (const TQVVehicle* v = as_vehicle(obj)) return IsWeaponCargo(v->zbran);
    return false;
}

// With mat 0 a human matches when empty-handed, but a vehicle when its total is above 0.
bool unit_carry_mat(const TQVUnit* obj, int32_t mat) {
    if (!unit_can_carry(obj)) return false;
    if (const TQVHuman* h = as_human(obj)) return h->conese == mat;
    const TQVVehicle* v = as_vehicle(obj);
    return mat >= 0 && mat <= 4 && v->Kolik_ceho_veze[static_cast<size_t>(mat)] > 0;
}

// Without PlusArtefact a vehicle needs something besides artefacts: 20 artefacts in a total of 20
// fails, in a total of 50 passes.
bool unit_carry(const TQVUnit* obj, bool PlusArtefact) {
    if (!unit_can_carry(obj)) return false;
    if (const TQVHuman* h = as_human(obj))
        return h->conese > 0 && (PlusArtefact || h->conese != mat_artefact);
    const auto& k = as_vehicle(obj)->Kolik_ceho_veze;
    return k[0] > 0 && (PlusArtefact || k[mat_artefact] < k[0]);
}

// A human must be empty-handed, whatever the kind; a vehicle's sum is formed in 64 bits so a large
// Kolik cannot overflow it.
bool Unit_can_carry_next(const TQVUnit* obj, int32_t Kolik) {
    if (!unit_can_carry(obj)) return false;
    if (const TQVHuman* h = as_human(obj)) return h->conese == 0 && Kolik <= 10;
    return static_cast<int64_t>(as_vehicle(obj)->Kolik_ceho_veze[0]) + Kolik <=
           getVehicleMaxCargo(*obj);
}

// Material already in a human's hands does not count against this; only an artefact does.
bool Unit_can_carry_artefact(const TQVUnit* obj) {
    if (!unit_can_carry(obj)) return false;
    if (const TQVHuman* h = as_human(obj)) return h->conese != mat_artefact;
    return as_vehicle(obj)->Kolik_ceho_veze[mat_artefact] == 0;
}

void Update_cargo(TQVUnit* obj) {
    TQVVehicle* v = as_vehicle(obj);
    if (!v) return;
    auto& k = v->Kolik_ceho_veze;
    k[0] = k[1] + k[2] + k[3] + k[4];
    info_zmeneno_test(v, false);
}

// Works through a list of target hexes in order of preference until the load is gone or the list
// ends; what found no place stays with the carrier.
void UnloadCargo(TQVUnit* obj) {
    TQVHuman* h = as_human(obj);
    TQVVehicle* v = as_vehicle(obj);
    int32_t c = 0;
    if (h && h->conese > 0)
        c = 1;
    else if (v && v->Kolik_ceho_veze[0] > 0)
        c = v->velikost == velikost10 ? 3 : 2;
    if (c == 0) return;

    const int32_t s = obj->smer % 6;
    // Brings any direction into 0..5, so s + 5 is the neighbour of s on the other side (s = 4
    // gives 9, then 3). A negative n walks backwards.
    auto step = [](int32_t d, int32_t& x, int32_t& y, int32_t n) {
        d = ((d % 6) + 6) % 6;
        x += n * dxh[static_cast<size_t>(d)];
        y += n * dyh[static_cast<size_t>(d)];
    };
    std::array<std::array<int32_t, 2>, 6> targets{};
    int32_t ntargets = 0;
    if (h) {
        // The hex ahead comes first, then the two beside it, and those behind last.
        for (int32_t d : {s, s + 1, s + 5, s + 2, s + 3, s + 4}) {
            int32_t x = obj->xs, y = obj->ys;
            step(d, x, y, 1);
            targets[static_cast<size_t>(ntargets++)] = {x, y};
        }
    } else {
        // A vehicle unloads behind itself: 3 hexes back for velikost10, 2 for others, then one and
        // two steps to either side of that hex.
        int32_t bx = obj->xs, by = obj->ys;
        step(s, bx, by, -c);
        const std::array<std::array<int32_t, 2>, 5> offsets{
            {{0, 0}, {s + 1, 1}, {s + 5, 1}, {s + 1, 2}, {s + 5, 2}}};
        for (const auto& o : offsets) {
            int32_t x = bx, y = by;
            if (o[1] != 0) step(o[0], x, y, o[1]);
            targets[static_cast<size_t>(ntargets++)] = {x, y};
        }
    }

    for (int32_t t = 0; t < ntargets; ++t) {
        const int32_t x = targets[static_cast<size_t>(t)][0],
                      y = targets[static_cast<size_t>(t)][1];
        TQVUnit* crate = nullptr;
        if (!invalid_hex(x, y)) {
            TQVUnit* u = hexes[y][x].jedn;
            // Artefact crates are never topped up, so an artefact always needs a hex where a new
            // crate may be made.
            if (u && u->FTyp == jednbedny && u->CrateType != mat_artefact && u->stav1 < 5)
                crate = u;
        }
        if (!crate && !crate_may_be_made(x, y)) continue;

        TQVUnit* made = nullptr;
        int32_t made_kind = 0, made_amount = 0;
        if (h) {
            if (crate && crate->CrateType != h->conese) continue;
            const int32_t kind = h->conese;
            h->conese = 0;
            h->koliknese = 0;
            if (crate) {
                crate->stav1 = std::min(crate->stav1 + 1, 5);
                crate->dluh = std::min(crate->dluh + 1, 5);
            } else {
                made = make_crate(x, y, kind, 1);
                made_kind = kind;
                made_amount = 1;
            }
        } else {
            auto& k = v->Kolik_ceho_veze;
            int32_t j = 0;
            // Takes the lowest kind with at least one full crate unit of 10, limited to the
            // crate's own kind if one stands here; less than 10 stays aboard.
            for (int32_t m = 1; m <= 4; ++m)
                if (k[static_cast<size_t>(m)] >= 10 && (!crate || crate->CrateType == m)) {
                    j = m;
                    break;
                }
            if (j == 0) continue;
            // One hex takes at most 50: 80 cans become a crate of 5 here and one of 3 on the next
            // usable hex.
            int32_t a = std::min(k[static_cast<size_t>(j)], 50);
            if (j == mat_artefact) a = std::min(k[static_cast<size_t>(j)], MaxArtifacts * 10);
            // A crate already holding 3 has room for 50 - 30 = 20, so two units are added.
            if (crate) a = std::min(a, 50 - 10 * crate->stav1);
            k[static_cast<size_t>(j)] -= a;
            const int32_t n = a / 10;
            if (crate) {
                crate->stav1 = std::min(crate->stav1 + n, 5);
                crate->dluh = std::min(crate->dluh + n, 5);
            } else {
                made = make_crate(x, y, j, n);
                made_kind = j;
                made_amount = n;
            }
        }
        if (made) {
            made->dluh = made_amount;
            if (made_kind == mat_artefact)
                SAIL_event2(ev_artefact_put_down, obj->cislo, made_amount);
            crate = made;
        }
        if (crate && obj->umira == 0) crate->SetActivity(obj->cislo);
        // Must precede the test below, which reads the vehicle's total in entry 0.
        Update_cargo(obj);
        if (h ? h->conese == 0 : v->Kolik_ceho_veze[0] == 0) break;
    }
    obj->transport = nullptr;
    info_zmeneno_test(obj, false);
}

void CreateArtefact(int32_t x, int32_t y, int32_t size) {
    if (!crate_may_be_made(x, y)) return;
    if (TQVUnit* c = make_crate(x, y, mat_artefact, size)) c->dluh = 0;
}

// Amounts up to 50 are untouched. 700 cans halve to 350 and are capped at 300; 60 oil becomes 12;
// kelmium has no cap. Entries 0 and 4 are left alone.
void ReduceMaterialAfterExplosion(tmaterial& m) {
    if (m[1] > 50) m[1] /= 2;
    if (m[3] > 50) m[3] /= 2;
    if (m[2] > 50) m[2] /= 5;
    m[1] = std::min(m[1], 300);
    m[2] = std::min(m[2], 110);
}

// Makes up to 100 tries at random hexes within Distance, one crate for each that suits; what is
// left after that is dropped. 73 cans become crates of 5 and 2.
void MaterialOut(const tmaterial& Material, int32_t xs, int32_t ys, int32_t Distance) {
    tmaterial left = Material;
    // The scatter square never needs to be wider than the map.
    Distance = std::clamp(Distance, 0, static_cast<int32_t>(maxhexcols));
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        // Both numbers are drawn before any test, x first, so changing the order or skipping a
        // draw shifts the rand_cinnosti stream for later users.
        const int32_t x = xs + rand_cinnosti(2 * Distance + 1) - Distance;
        const int32_t y = ys + rand_cinnosti(2 * Distance + 1) - Distance;
        if (vzdalenost(xs, ys, x, y) > Distance || !crate_may_be_made(x, y)) continue;
        int32_t j = 0;
        for (int32_t m = 1; m <= 4; ++m)
            if (left[static_cast<size_t>(m)] >= 10) {
                j = m;
                break;
            }
        // Checked only once a suitable hex is found, so even an empty load draws numbers until
        // then.
        if (j == 0) return;
        const int32_t count = std::min(left[static_cast<size_t>(j)], 50);
        left[static_cast<size_t>(j)] -= count;
        make_crate(x, y, j, count / 10);
    }
}

} // namespace kelm

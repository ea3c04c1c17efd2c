// The small decisions no order dictates: the preparation of every step, turn and change of
// tracks (the next hex, the facing after it, its phases, and the reaction to a blocked or
// impassable hex: nervousness, waiting, giving the task up); the idle decision of a unit without
// work (work search, stepping aside for others, homesickness, idling); the starters of work
// activities; deliveries; and the requests by which a unit about to move asks the units on its
// way to step aside.
#pragma once

#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"

#include <cstdint>

namespace kelm {

// The profession of a human (its povolani); 0 for any other unit.
int32_t povolani(const TQVUnit* unit);

// Weights of a stroll step by the distance of its hex from home 0..7.
constexpr int32_t vahy[8] = {128, 64, 32, 16, 8, 4, 2, 1};

void priprav_cinnost(TQVUnit* unit);
void jestli_nemas_zadny_ukol_tak_si_neco_vymysli(TQVUnit* unit);
bool hledej_si_praci(TQVUnit* unit);
void obsluz_stesk(TQVUnit* unit);
void Delej_blbosti(TQVHuman* human);
void popojdi_clovicku(TQVHuman* human);

// Work on the six neighbouring hexes, and the work a target search found.
void zkus_neco_delat_jednotko(TQVUnit* unit);
void udelej_to_co_sis_nasla_jednotko(TQVUnit* unit);
TQVUnit* zkus_nekoho_lecit(TQVUnit* unit);
TQVUnit* zkus_neco_opravit(TQVUnit* unit);
TQVUnit* zkus_opravit_nejakou_budovu(TQVUnit* unit);
TQVUnit* zkus_si_vzit_nejakou_bednicku(TQVUnit* unit);
TQVUnit* zkus_nekam_neco_odevzdat(TQVUnit* unit);
TQVUnit* zkus_nekde_pomahat_stavet(TQVUnit* unit);

// Starters of work activities.
void zacni_lecit(TQVUnit* unit, TQVUnit* target);
void zacni_tlacit(TQVUnit* unit, TQVUnit* target);
void zacni_opravovat(TQVUnit* unit, TQVUnit* target);
void zacni_opravovat_stavbu(TQVUnit* unit, TQVUnit* target);
void zacni_pomahat_stavet(TQVUnit* unit, TQVUnit* target);
void zacni_obsazovat(TQVUnit* unit, TQVUnit* target);
void zacni_utocit(TQVUnit* unit, TQVUnit* target);
bool zacni_utocit_na_misto(TQVUnit* unit, int32_t x, int32_t y);

// Deliveries. Vyloz_nakladak raises "Base error while drop." for a building without a base.
void odevzdej_bednicku(TQVUnit* unit, TQVUnit* building);
void Vyloz_nakladak(TQVVehicle* vehicle, TQVUnit* building);

// Requests to step aside.
void zkus_pozadavky_xy(TQVUnit* unit, int32_t x, int32_t y, bool nature, int32_t length,
                       const tpoint* plan, tzadost*& request);
void uhybne_manevry(TQVUnit* unit);
void vyklidit_vstupy(TQVUnit* unit);
void vyklidit_vyjezd(TQVUnit* building, int32_t length);
void Vyklidit_Prostor_Pro_Budovu(TQVUnit* unit, const tbuildingcreate& record);

} // namespace kelm

// The game screen's button pass. See icon_states.h.
#include "front/icon_states.h"

#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/comm_button_states.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"

#include <algorithm>

namespace kelm {

TechType cpTechType = TT_None;
int32_t cpTechTypeKGUI = TT_None;
std::array<ttech, maxtechs + 1> fictive_techs{};
std::shared_ptr<tukol> fictive2_ukol;

namespace {

using S = TIconStateState;

TQVUnit* CopyToFictive(TQVUnit* pj) {
    // One copy object per class, made at the first pass and kept for the run.
    if (!fictive_human) fictive_human = std::make_unique<TQVHuman>();
    if (!fictive_vehicle) fictive_vehicle = std::make_unique<TQVVehicle>();
    if (!fictive_building) fictive_building = std::make_unique<TQVBuilding>();
    if (!pj) return nullptr;
    TQVUnit* copy = nullptr;
    switch (pj->FTyp) {
    case jednclovek:
        copy = fictive_human.get();
        break;
    case jednvozidlo:
        copy = fictive_vehicle.get();
        break;
    case jednbudova:
        copy = fictive_building.get();
        break;
    default:
        return nullptr;
    }
    copy->CopyFrom(*pj, true);
    return copy;
}

int32_t KindOfType(int32_t type) {
    return type >= 1 && type < int32_t(defbuildings.buildings.size()) ? get_kind(type) : -1;
}

// The icon table's row of an icon (the rows are not in the icons' order).
TIconName* Row(int32_t icon) {
    if (icon < 0 || icon >= kIconRows) return nullptr;
    return &IconNames[size_t(GetIconTypeIndex(IconType(icon)))];
}

void SetRow(int32_t icon, const TIconState& st) {
    if (TIconName* row = Row(icon)) row->State = st;
}

bool AnyIconOfGroup(int32_t icon, bool visible) {
    const TIconName* own = Row(icon);
    if (!own || own->IconGroup == TT_None) return false;
    const int32_t row = GetTechTypeIndex(own->IconGroup);
    if (row < 0 || row >= kTechRows) return false;
    for (IconType i : TechNames[size_t(row)].Icons) {
        if (i < 2 || i >= kIconRows) continue;
        const S s = Row(i)->State.State;
        if (s == S::Normal || s == S::Disabled || (visible && s == S::Invented)) return true;
    }
    return false;
}

} // namespace

bool IsSomeTechEnabled(int32_t icon) {
    return AnyIconOfGroup(icon, false);
}

bool IsSomeTechVisible(int32_t icon) {
    return AnyIconOfGroup(icon, true);
}

TIconState valid_tech(int32_t t, int32_t s, int32_t n, const TQVUnit* building) {
    (void)building;
    if (t < 1 || t > maxtechs || s < 0 || s > 9) return {S::Hidden, {}, false};
    const ttech& tech = fictive_techs[size_t(t)];
    const tdeftech& def = deftechs[size_t(t)];
    const bool nationOk = n >= 1 && n <= 3 && def.nations[size_t(n)];
    static constexpr int32_t kLevels[] = {48, 49, 51, 52, 54, 55, 57, 58, 60, 61, 63, 64, 66, 67};
    if (std::find(std::begin(kLevels), std::end(kLevels), t) != std::end(kLevels) && tech.res &&
        t + 1 <= maxtechs && fictive_techs[size_t(t) + 1].enab)
        return {S::Hidden, {}, false};
    if (tech.res && nationOk) return {S::Invented, {}, false};
    if (!nationOk || tech.res || !tech.enab) return {S::Hidden, {}, false};
    bool people = false;
    for (int32_t j = 1; j <= 3; ++j)
        if (def.nations[size_t(j)] && MikroParams[size_t(s)].Nations[size_t(j)]) people = true;
    if (!people) return {S::Hidden, {}, false};
    for (const int32_t req : {int32_t(def.req1), int32_t(def.req2)})
        if (req >= 1 && req <= maxtechs && !fictive_techs[size_t(req)].res)
            return {S::Disabled, GetTechDisReason(req), false};
    if (t == 24 && !artifact_tech[size_t(std::clamp(ktery_hrac, 0, 9))])
        return {S::Disabled, LangGetString(TID_msg_Artefact_tech_disabled), false};
    return {S::Normal, {}, false};
}

void zjisti_tlacitka() {
    // Preparation: copies of the active unit and of the unit it sits in. A copy left from an
    // earlier pass stands for no unit.
    if (fictive_human) fictive_human->cislo = 0;
    fictive_unit = CopyToFictive(ActiveUnit);
    bool AktBudova = fictive_unit && fictive_unit->FTyp == jednbudova;
    bool AktClovek = fictive_unit && fictive_unit->FTyp == jednclovek;
    bool AktVozidlo = fictive_unit && fictive_unit->FTyp == jednvozidlo;
    bool AC = AktClovek;
    bool Jednotka_ready = false, Jednotka_utoci = false;
    if (AktClovek) {
        TQVHuman* h = fictive_human.get();
        const TQVHuman* real = as_human(ActiveUnit);
        if (real && real->jeuvnitr && real->jeuvnitr->FTyp == jednbudova) {
            TQVBuilding* b = static_cast<TQVBuilding*>(CopyToFictive(real->jeuvnitr));
            b->nuvnitr = 1;
            b->uvnitr[1] = h;
            h->jeuvnitr = b;
        } else if (real && real->jeuvnitr && real->jeuvnitr->FTyp == jednvozidlo) {
            TQVVehicle* v = static_cast<TQVVehicle*>(CopyToFictive(real->jeuvnitr));
            v->driver = h;
            h->jeuvnitr = v;
            AC = AktClovek = false;
            AktVozidlo = true;
            fictive_unit = v;
        }
    } else if (AktVozidlo) {
        const TQVVehicle* real = as_vehicle(ActiveUnit);
        if (real && real->driver && real->driver->FTyp == jednclovek) {
            fictive_human->CopyFrom(*real->driver, true);
            fictive_vehicle->driver = fictive_human.get();
            fictive_human->jeuvnitr = fictive_vehicle.get();
        }
    }
    if (fictive_unit) {
        Jednotka_ready = unit_ready(fictive_unit);
        Jednotka_utoci = fictive_unit->max_dosah_utoku > 0;
        if (AktBudova) Jednotka_ready = Jednotka_ready && fictive_unit->FActivity != 18;
    }
    if (AktBudova) {
        const TQVBuilding* real = as_building(ActiveUnit);
        const int32_t kind = real ? KindOfType(real->druh) : -1;
        if (kind >= 16 && kind <= 25 && real->exts[1]) {
            fictive_unit = CopyToFictive(real->exts[1]);
            Jednotka_ready = unit_ready(fictive_unit) && fictive_unit->FActivity != 18;
        }
    }
    if (fictive_unit) {
        const size_t side = std::min<size_t>(fictive_unit->strana, 9);
        for (int32_t t = 1; t <= std::min<int32_t>(ntechs, maxtechs); ++t)
            fictive_techs[size_t(t)] = techs[size_t(t)][side];
    }
    // A human inside a building shows the building.
    TQVUnit* U = fictive_unit;
    if (AktClovek && fictive_human->jeuvnitr && fictive_human->jeuvnitr->FTyp == jednbudova) {
        AktClovek = false;
        AktBudova = true;
        AC = true;
        U = fictive_human->jeuvnitr;
        Jednotka_ready = unit_ready(U);
        Jednotka_utoci = U->max_dosah_utoku > 0;
    }
    const TQVBuilding* ub = as_building(U);
    const TQVHuman* uh = as_human(U);
    const int32_t kind = ub ? KindOfType(ub->druh) : 0;
    const int32_t cls = uh ? uh->povolani : 0;
    cpTechType = GetUnitTechType2(AktVozidlo, AktClovek, AktBudova, U ? kind : 0, U ? cls : 0);
    cpTechTypeKGUI =
        GetUnitTechType_KGUI(AktVozidlo, AktClovek, AktBudova, U ? kind : 0, U ? cls : 0);

    const TCursorState cursor = GetCursorState();
    if (cursor == CursorState_Normal) {
        const bool OK = U && U->strana == ktery_hrac && Jednotka_ready;
        for (TIconName& row : IconNames)
            row.State = Bool2IS(OK);
        const bool AttackEnabled = OK && Jednotka_utoci;
        const bool shift = K_SHIFT;
        const bool B = shift && (AktVozidlo || AktClovek) && U && U->ukol;
        SetRow(IT_Attack, Bool2IS(AttackEnabled && U->typ_utoku != 23));
        SetRow(IT_Free, {S::Hidden, {}, false});
        SetRow(IT_Hold, {S::Hidden, {}, false});
        SetRow(IT_StandGround, {S::Hidden, {}, false});
        SetRow(IT_ExitBuilding, Bool2IS(AC && AktBudova));
        SetRow(IT_Patrol, Bool2ISP(B, B && U->ukol->patrol));
        SetRow(IT_Stop, Bool2IS(!B && (AktVozidlo || AktClovek)));
    } else if (cursor == CursorState_WaitForTarget) {
        for (TIconName& row : IconNames)
            row.State.State = S::Hidden;
        Row(IT_Stop)->State.State = S::Normal;
        Row(IT_FortStop)->State.State = S::Normal;
    }
    // The tail: an enemy selected while no own unit is shown.
    const bool enemy = !U && SelectedUnit &&
                       attitudes[size_t(std::clamp(ktery_hrac, 0, 9))]
                                [size_t(std::min<int32_t>(SelectedUnit->strana, 9))] != 1;
    SetRow(IT_AttackPrior, Bool2IS(enemy));
    SetRow(IT_AttackNo, Bool2IS(enemy));
    if (enemy) {
        const int32_t v = SelectedUnit->Nevhodnost_cile[size_t(std::clamp(ktery_hrac, 0, 9))];
        Row(IT_AttackPrior)->State.Pressed = v >= 0;
        Row(IT_AttackNo)->State.Pressed = v < -1;
        cpTechType = SelectedUnit->FTyp == jednclovek    ? TT_Human
                     : SelectedUnit->FTyp == jednvozidlo ? TT_Vehicle
                                                         : TT_Building;
    }
    SetRow(IT_Bury, Bool2IS(SelectedUnit && SelectedUnit->DeadUnit));
    fictive2_ukol = U ? U->ukol : nullptr;
    if (fictive_human) fictive_human->ukol = nullptr;
    if (fictive_vehicle) fictive_vehicle->ukol = nullptr;
    if (fictive_building) fictive_building->ukol = nullptr;
}

} // namespace kelm

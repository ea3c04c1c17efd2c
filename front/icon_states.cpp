// The game screen's button pass. See icon_states.h.
#include "front/icon_states.h"

#include "core/diag/assertion.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/comm_button_states.h"
#include "front/comm_panel.h"
#include "front/comm_panel_lua.h"
#include "front/info_panel.h"
#include "map/bases.h"
#include "map/map_geometry.h"
#include "map/unit_destruction.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"

#include <algorithm>
#include <bitset>
#include <initializer_list>

namespace kelm {

// Works out the state of the game screen's buttons for the active unit and collects the flags of
// queued targets. zjisti_tlacitka copies the unit, and whatever it sits in, into reusable copies,
// one per unit class. With Shift held it plays the queued tasks forward on those copies, so the
// buttons answer for the time when the queue is done. It then writes the rows of IconNames through
// SetRow, building, vehicle, builder and human rows each having a helper. Order matters
// throughout: fictive_techs must be filled before the tech tests run, and several rows are judged
// by rows written before them.
TechType cpTechType = TT_None;
int32_t cpTechTypeKGUI = TT_None;
// Working copy of one side's column of techs, used from index 1, hence the extra slot. The what-if
// pass marks queued research as done here, so the real table stays untouched, and the next pass
// with a unit shown copies the column afresh.
std::array<ttech, maxtechs + 1> fictive_techs{};
// Holds the task list of the unit shown after the pass has ended. The copies drop their own ukol
// at the end, so this shared pointer is what still refers to the list.
std::shared_ptr<tukol> fictive2_ukol;

namespace {

using S = TIconStateState;

// The result points to a shared copy, so a second call for the same class overwrites the first
// result. All three copies exist after any call, even one with null, and zjisti_tlacitka relies on
// that when it writes to fictive_human directly. A null unit or another FTyp gives nullptr.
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

// Type 0 and numbers beyond the table give -1, which equals none of the kinds tested here, so
// callers compare without checking first.
int32_t KindOfType(int32_t type) {
    return type >= 1 && type < int32_t(defbuildings.buildings.size()) ? get_kind(type) : -1;
}

// The icon table's row of an icon (the rows are not in the icons' order).
TIconName* Row(int32_t icon) {
    // Gives nullptr for an icon outside the table. SetRow ignores such icons, while the places
    // that use Row directly dereference the result and so must pass a valid icon.
    if (icon < 0 || icon >= kIconRows) return nullptr;
    return &IconNames[size_t(GetIconTypeIndex(IconType(icon)))];
}

// Replaces the whole state, reason text and pressed mark included. The last call for an icon wins,
// and the passes below use this to refine a first, general answer.
void SetRow(int32_t icon, const TIconState& st) {
    if (TIconName* row = Row(icon)) row->State = st;
}

// Answers for a group button by looking at the rows of the icons in its group as they stand now,
// so those rows must be written first. A Disabled member counts as well as a Normal one; an
// Invented member counts only when visible is set.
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

bool NoAttack(int32_t weapon) {
    return in_weap_no_attack(getBaseWeapon(weapon));
}

// Caps the count so that loops from 1 to the result stay inside uvnitr. A slot within the count
// can still be null, because LeaveBuilding clears the slot and leaves nuvnitr as it is.
int32_t Occupants(const TQVBuilding* b) {
    return b ? std::min<int32_t>(b->nuvnitr, maxuvnitr) : 0;
}

bool Patrols(const TQVUnit* u) {
    return u && u->ukol && u->ukol->patrol;
}

// The remote-control link icon of a remote vehicle (reasons 467 no control source, 469 some
// controller could, else 468).
TIconState GetCTLinkState(bool Enab) {
    if (!Enab) return {S::Hidden, {}, false};
    bool source = false, controller = false;
    // Answers whether this person can take one more vehicle, and on the way records whether anyone
    // can control remote vehicles at all. The search stops at the first yes; otherwise both marks
    // cover every unit looked at and pick the reason. A source whose only controller cannot take
    // another vehicle gives 469, a source without any controller 468.
    const auto ask = [&](const TQVUnit* h) {
        if (!h) return false;
        if (Unit_can_control_remote_vehicle(h)) controller = true;
        return Unit_can_control_next_remote_vehicle(h);
    };
    for (int32_t i = 1; i <= std::min(njednotek, maxjednotky); ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !unit_can_be_controled(u)) continue;
        if (const TQVBuilding* b = as_building(u); b && KindOfType(b->druh) == 36) {
            source = true;
            for (int32_t k = 1; k <= Occupants(b); ++k)
                if (ask(b->uvnitr[size_t(k)])) return {S::Normal, {}, false};
        } else if (const TQVVehicle* v = as_vehicle(u); v && getBaseWeapon(v->zbran) == 31) {
            source = true;
            if (ask(v->driver)) return {S::Normal, {}, false};
        }
    }
    return Bool2HD(true, false, !source ? 467 : controller ? 469 : 468);
}

// The sign of lab selects the rule. A positive value is the number of one particular building,
// zero accepts any building of kind 6 to 8, and a negative value is an extension kind with its
// sign turned. With lab -11, a kind 7 building needs its first extension to be of kind 11, while a
// kind 8 building may have it as either extension.
bool ArtifactQualifies(const tartuse& a, const TQVBuilding& b) {
    const int32_t kind = KindOfType(b.druh);
    const int32_t k1 = b.druh1 ? KindOfType(b.druh1) : -1, k2 = b.druh2 ? KindOfType(b.druh2) : -1;
    if (a.lab > 0) return a.lab == b.cislo;
    if (a.lab == 0) return kind >= 6 && kind <= 8;
    return ((kind == 7 || kind == 8) && k1 == -a.lab) || (kind == 8 && k2 == -a.lab);
}

// The rows of a building shown to its own side (ready).
void BuildingRows(TQVBuilding& b, bool AB, bool AC, bool AB2, bool ShiftPressed,
                  bool attackGround) {
    const int32_t side = std::min<int32_t>(b.strana, 9), nation = b.narod;
    const int32_t kind = KindOfType(b.druh);
    const int32_t k1 = b.druh1 ? KindOfType(b.druh1) : -1, k2 = b.druh2 ? KindOfType(b.druh2) : -1;
    const int32_t act = b.FActivity;
    // Relies on the icons from IT_LR_SolPow to IT_LR_Bio3 being numbered without gaps. These rows
    // are written first because the group button below is judged by states already in the table.
    for (int32_t icon = IT_LR_SolPow; icon <= IT_LR_Bio3; ++icon)
        SetRow(icon, valid_tech(IT2Tech(IconType(icon)), side, nation, &b));
    // Research and lab upgrades are withheld during activities 18, 26 and 30. Under Shift the
    // shown copy arrives with activity 0, so the same buttons come back and can be queued behind
    // the present work.
    const bool B = AB2 && act != 18 && act != 26 && act != 30;
    SetRow(ITG_LabBasicResearch, Bool2IS(B && IsSomeTechVisible(ITG_LabBasicResearch)));
    SetRow(ITG_UpgradeLab1, Bool2ISR(B && kind == 6, GetRestricts(7, side)));
    SetRow(ITG_UpgradeLab2, Bool2ISR(B && kind == 7, GetRestricts(8, side)));
    // Pairs the first button of each research group with the extension kind it needs. The button
    // for the second extension is reached as g[0] + 1, so the two icons of a pair must stay next
    // to each other in the enumeration.
    static constexpr int32_t kGroups[][2] = {{ITG_OptoResearch1, 15},   {ITG_BioResearch1, 13},
                                             {ITG_WeaponResearch1, 10}, {ITG_TimeResearch1, 14},
                                             {ITG_CompResearch1, 12},   {ITG_SibResearch1, 11}};
    for (const auto& g : kGroups) {
        SetRow(g[0], TechResearch2HD(B && k1 == g[1], true));
        SetRow(g[0] + 1, TechResearch2HD(B && k2 == g[1], true));
    }
    // The classes the people concerned may change to.
    std::bitset<256> cp;
    // Sets the bit of each class from 1 to 99 except the person's own, so bit c means that
    // somebody here is not yet of class c. One person of class 1 leaves bit 1 clear; adding one of
    // class 3 sets it. People who are not selected, or are in activity 22, are left out.
    const auto add = [&cp](const TQVUnit* u) {
        const TQVHuman* h = as_human(u);
        if (!h || !h->selected || h->FActivity == 22) return;
        for (int32_t c = 1; c <= 99; ++c)
            if (c != h->povolani) cp.set(size_t(c));
    };
    if (AB)
        for (int32_t i = 1; i <= Occupants(&b); ++i)
            add(b.uvnitr[size_t(i)]);
    // AB tells that a building was active when the pass began, AC that the building shown was
    // reached through the human copy. Both hold when, under Shift, the first occupant of the
    // active building is played into another building, and then the occupants and the human copy
    // are both asked.
    if (AC || !AB) add(fictive_human.get());
    TechType InsideTT = TT_None;
    // InsideTT stays TT_None when nobody can change class, and that alone hides all the class
    // buttons below.
    if (cp.any()) InsideTT = GetUnitTechType(&b);
    const auto in = [InsideTT](std::initializer_list<TechType> l) {
        return std::find(l.begin(), l.end(), InsideTT) != l.end();
    };
    // Two classes share this button, so it stays while either change is possible. One person of
    // class 1 in a barracks has bit 1 clear but bit 15 set, and the button is still offered.
    SetRow(IT_CP_Soldier, Bool2IS(in({TT_Armoury, TT_Barracks}) && (cp[1] || cp[15])));
    SetRow(IT_CP_Mechanic, Bool2IS(in({TT_Workshop, TT_Factory}) && cp[3]));
    SetRow(IT_CP_Scientist, Bool2IS(in({TT_BasicLab, TT_UpgrLab, TT_FinalLab}) && cp[4]));
    SetRow(IT_CP_Engineer, Bool2IS(in({TT_Depot, TT_Warehouse}) && (cp[2] || cp[16])));
    SetRow(IT_CP_SoldierF, Bool2IS(InsideTT == TT_Fort && cp[1]));
    SetRow(IT_CP_MechanicF, Bool2IS(InsideTT == TT_Fort && cp[3]));
    SetRow(IT_CP_ScientistF, Bool2IS(InsideTT == TT_Fort && cp[4]));
    SetRow(IT_CP_EngineerF, Bool2IS(InsideTT == TT_Fort && cp[2]));
    SetRow(IT_CP_AmericanSniper, Bool2IS(InsideTT == TT_Barracks && cp[5]));
    SetRow(IT_CP_RussianBazooker, Bool2IS(InsideTT == TT_Barracks && cp[9]));
    SetRow(IT_CP_ArabianMortarer, Bool2IS(InsideTT == TT_Barracks && cp[8]));
    // Bit 8 is clear only when everybody counted is already of class 8. This button therefore
    // appears just where the IT_CP_ArabianMortarer row above is hidden, and the two are never
    // offered together.
    SetRow(IT_CP_Kamikaze, Bool2IS(InsideTT == TT_Barracks && cp[17] && !cp[8]));
    if (kind == 4 || kind == 5 || kind == 31) {
        std::bitset<kIconRows> icons;
        // Gathers what each person could do, so a button appears as soon as one of them qualifies.
        // attackGround comes from the building's own type and lets any human in it set the ground
        // attack bit.
        const auto attacks = [&](const TQVUnit* u) {
            const TQVHuman* h = as_human(u);
            if (!h) return;
            if (h->typ_utoku == 4 || h->typ_utoku == 6 || h->typ_utoku == 7 || h->typ_utoku == 19 ||
                h->typ_utoku == 23 || attackGround)
                icons.set(IT_AttackGround);
            const auto res = [side](int32_t t) { return techs[size_t(t)][size_t(side)].res; };
            if (res(29) && h->povolani == 9) icons.set(IT_SpaceShifting);
            if (res(28) && h->povolani == 9) icons.set(IT_TimeShifting);
            if (res(13) && h->povolani == 5) icons.set(IT_SleepOn);
            if (res(18) && h->charge > 0 && h->narod == 2) icons.set(IT_FireExp);
        };
        if (AB)
            for (int32_t i = 1; i <= Occupants(&b); ++i)
                attacks(b.uvnitr[size_t(i)]);
        if (AC || !AB) attacks(fictive_human.get());
        const bool people = Occupants(&b) > 0;
        SetRow(IT_Stop, Bool2IS(people));
        SetRow(IT_FortStop, Bool2IS(people));
        SetRow(IT_Attack, Bool2IS(people));
        SetRow(IT_AttackGround, Bool2IS(icons[IT_AttackGround]));
        SetRow(IT_SpaceShifting, Bool2IS(icons[IT_SpaceShifting]));
        SetRow(IT_TimeShifting, Bool2IS(icons[IT_TimeShifting]));
        SetRow(IT_SleepOn, Bool2IS(icons[IT_SleepOn] && !icons[IT_TimeShifting]));
        // Reads the IT_CP_Soldier row, so it must stay below the line that writes it. While that
        // class button is Normal, firing the charge is not offered.
        SetRow(IT_FireExp,
               Bool2IS(icons[IT_FireExp] && Row(IT_CP_Soldier)->State.State != S::Normal));
    }
    // Only kind 7 passes on its present extension, and the matching button is then hidden: an
    // extension of kind 10 hides IT_LabWeapon. Other kinds get 0, which matches none of 10 to 15,
    // so nation and restriction alone decide.
    const int32_t LabKind = kind == 7 ? k1 : 0;
    const bool n13 = nation >= 1 && nation <= 3;
    SetRow(IT_LabWeapon, Bool2ISR(n13 && LabKind != 10, GetRestricts(10, side)));
    SetRow(IT_LabKelmium, Bool2ISR(n13 && LabKind != 11, GetRestricts(11, side)));
    SetRow(IT_LabComputer,
           Bool2ISR((nation == 1 || nation == 3) && LabKind != 12, GetRestricts(12, side)));
    SetRow(IT_LabBio, Bool2ISR(nation == 2 && LabKind != 13, GetRestricts(13, side)));
    SetRow(IT_LabSpace, Bool2ISR(nation == 3 && LabKind != 14, GetRestricts(14, side)));
    SetRow(IT_LabOpto,
           Bool2ISR((nation == 1 || nation == 2) && LabKind != 15, GetRestricts(15, side)));
    const int32_t up =
        b.druh < defbuildings.buildings.size() ? defbuildings.buildings[b.druh].upgraded_to : -1;
    SetRow(IT_UpgradeBuilding, Bool2ISR(AB2 && act == 0 && up >= 0, GetRestricts(up, side)));
    SetRow(IT_UpgradeArmory, Bool2ISR(AB2 && act == 0 && up >= 0, GetRestricts(up, side)));
    SetRow(IT_EverybodyExit,
           Bool2IS(AB && Occupants(&b) > 0 &&
                   (act == 0 || act == 23 || act == 24 || act == 25 || act == 26 || act == 60)));
    // Activities 23, 26 and 60 can be paused, and 30 is the state that offers resuming instead.
    // Cancelling covers all four. An oil power plant differs: it offers pausing whenever it is not
    // in activity 30, and cancelling never.
    SetRow(IT_ActionPause, Bool2IS((AB2 && (act == 23 || act == 26 || act == 60)) ||
                                   (cpTechType == TT_PowerPlantOil && act != 30)));
    SetRow(IT_ActionResume, Bool2IS(AB2 && act == 30));
    SetRow(IT_ActionCancel, Bool2IS(AB2 && cpTechType != TT_PowerPlantOil &&
                                    (act == 23 || act == 26 || act == 30 || act == 60)));
    SetRow(IT_ConstructVehicle, CS2IS(&b, AB2 && act == 0));
    SetRow(IT_RebuildToBunker, Bool2HD(GetRestricts(32, side), b.base > 0, 459));
    SetRow(IT_RebuildToTurret, Tech2ISHRD(32, side, nation == 1 || nation == 3,
                                          GetRestricts(33, side), b.base > 0, 459));
    // The real building's transport target (the copy does not keep it).
    const TQVUnit* real = unit_by_number(b.cislo);
    const bool transport = real && real->transport;
    SetRow(ITG_DepotTransport, Bool2IS(!transport && BasesCount(side) > 1));
    SetRow(IT_TransportStop, Bool2IS(transport));
    SetRow(IT_CT_Link, Bool2HD(b.strana == ktery_hrac, GetFreeRemoteDriver(real) != nullptr, 469));
    SetRow(IT_CT_Unlink, Bool2IS(b.strana == ktery_hrac && GetRemoteDriver(real) != nullptr));
    SetRow(IT_PlaceTeleportExit, Tech2ISH(38, side, nation == 3));
    SetRow(IT_LinkToBase, Bool2IS(real && can_LinkToBase(real)));
    const size_t local = size_t(std::clamp(ktery_hrac, 0, 9));
    // Slot j drives the icon j - 1 places after IT_UseArtefact1, so the fifteen icons must be
    // consecutive. State 0 hides the button, 1 shows it disabled with reason 465, and any other
    // state enables it. The table is read for the local player.
    for (int32_t j = 1; j <= 15; ++j) {
        const tartuse& a = artifact_use[local][size_t(j)];
        SetRow(IT_UseArtefact1 + j - 1,
               Bool2HD(ArtifactQualifies(a, b) && a.state != 0, a.state != 1, 465));
    }
    // For these two the stop button depends on their own weapon instead of on people inside, so
    // this must come after the earlier write to the same row.
    if (cpTechType == TT_Bunker || cpTechType == TT_Turret)
        SetRow(IT_FortStop, Bool2IS(AB2 && b.zbran != 0 && !NoAttack(b.zbran)));
    const TMikroItem& mp = MikroParams[size_t(side)];
    SetRow(IT_PlaceWeapon,
           Bool2HD(AB2 && act != 37 && b.zbran == 0, FactoryExists(side, nation), 439));
    SetRow(IT_PlaceWeapon2, {S::Normal, {}, false});
    SetRow(ITG_ReplaceWeapon, Bool2HD(AB2 && act != 37 && b.zbran != 0, mp.Factory, 439));
    SetRow(IT_CancelPlaceWeapon, Bool2IS(act == 37));
    if (b.zbran != 0 && b.zbran == b.conweapon && Row(IT_PlaceWeapon2)->State.State == S::Normal)
        SetRow(IT_PlaceWeapon2, Bool2HD(true, false, 440));
    // Reads activity 23 from the real ActiveUnit because the copy's activity has been set to 0
    // under Shift. When patrol is offered, the stop button is hidden, so only one of the two
    // shows.
    bool P = ShiftPressed && (kind == 2 || kind == 3) &&
             (b.ukol || (ActiveUnit && ActiveUnit->FActivity == 23));
    SetRow(IT_Patrol2, Bool2ISP(P, Patrols(&b)));
    if (P) SetRow(IT_Stop, {S::Hidden, {}, false});
    P = ShiftPressed && (kind == 4 || kind == 5 || kind == 31 || kind == 32 || kind == 33) &&
        b.ukol;
    SetRow(IT_Patrol, Bool2IS(P));
    if (P) SetRow(IT_Stop, {S::Hidden, {}, false});
}

void HoldRows(const TQVUnit& u) {
    // The player's setting chooses between one toggle, IT_StandGround, and the pair IT_Free and
    // IT_Hold. In the pair both can be pressed at once, when SelectedFree and SelectedHold are
    // both set. The caller hides all three beforehand, so a unit that skips this function shows
    // none of them.
    const bool hold = HoldFreeMode[size_t(std::clamp(ktery_hrac, 0, 9))];
    const TMikroItem& mp = MikroParams[size_t(std::min<int32_t>(u.strana, 9))];
    SetRow(IT_StandGround, Bool2ISP(!hold, !u.freemode));
    SetRow(IT_Free, Bool2ISP(hold, mp.SelectedFree || u.freemode));
    SetRow(IT_Hold, Bool2ISP(hold, mp.SelectedHold || !u.freemode));
}

// Also runs for a vehicle that is not the player's or not ready; OK tells these apart. Rows
// written only under OK otherwise keep the hidden state the caller gave them.
void VehicleRows(TQVVehicle& v, bool OK) {
    const int32_t side = std::min<int32_t>(v.strana, 9), nation = v.narod;
    const int32_t base = getBaseWeapon(v.zbran);
    if (OK) {
        SetRow(ITG_VehTransport, Bool2IS(IsWeaponCargo(v.zbran)));
        SetRow(ITG_VehBuild, Bool2IS(base == 13 || base == 52));
        SetRow(IT_CraneRepairBuilding, Bool2IS(base == 13 || base == 52));
        SetRow(IT_RecycleVehicle, Bool2IS(v.typ_vozidla != 2 && v.typ_vozidla != 3 &&
                                          MikroParams[size_t(side)].Factory));
        SetRow(IT_Maintenance, Bool2IS(v.controler == 1 && v.driver && as_human(v.driver) &&
                                       as_human(v.driver)->povolani == 3));
        if (v.typ_vozidla != 2) HoldRows(v);
    }
    const bool B = IsWeaponCargo(v.zbran) && v.Kolik_ceho_veze[0] > 0;
    // The two unload buttons exclude each other: the same loaded cargo vehicle shows the first
    // when OK is true and the second when it is not.
    SetRow(IT_CargoUnload, Bool2IS(B && OK));
    SetRow(IT_CargoUnload2, Bool2IS(B && !OK));
    const TQVUnit* real = unit_by_number(v.cislo);
    SetRow(IT_CT_Link, Bool2HD(OK && base == 31, GetFreeRemoteDriver(real) != nullptr, 469));
    SetRow(IT_CT_Unlink, Bool2IS(base == 31 && GetRemoteDriver(real) != nullptr));
    SetRow(IT_Link, {S::Hidden, {}, false});
    SetRow(IT_Unlink, Bool2IS(v.controler == 2));
    SetRow(IT_SelfDestruction, Tech2ISH(43, side, nation == 2));
    // When both buttons would show, unlinking wins. The check needs the final state of both rows,
    // so it has to stay after them.
    if (Row(IT_Maintenance)->State.State == S::Normal &&
        Row(IT_CT_Unlink)->State.State == S::Normal)
        Row(IT_Maintenance)->State.State = S::Hidden;
}

void BuilderRows(const TQVUnit& u) {
    const int32_t side = std::min<int32_t>(u.strana, 9), n = u.narod;
    const bool n13 = n >= 1 && n <= 3;
    const auto r = [side](int32_t k) { return GetRestricts(k, side); };
    SetRow(IT_FE_Track, Bool2ISR(n13, r(16)));
    SetRow(IT_FE_Gun, Tech2ISHR(39, side, n13, r(17)));
    SetRow(IT_FE_Rocket, Tech2ISHR(40, side, n13, r(18)));
    SetRow(IT_FE_NonCombat, Bool2ISR(n == 1 || n == 3, r(19)));
    SetRow(IT_FE_Kelmium, Tech2ISHR(21, side, n13, r(21)));
    // Hands over two sets of tech, nation and restriction. Nation 1 is covered by the first set
    // only, nation 2 by both.
    SetRow(IT_FE_Radar, Tech2ISHR2(6, side, n == 1 || n == 2, r(20), 15, side, n == 2, r(22)));
    SetRow(IT_FE_Radio, {S::Hidden, {}, false});
    SetRow(IT_FE_Stitching, Bool2ISR(n == 2, r(23)));
    SetRow(IT_FE_Computer, Tech2ISHR(27, side, n == 1 || n == 3, r(24)));
    SetRow(IT_FE_Laser, Tech2ISHR(10, side, n == 1, r(25)));
    SetRow(IT_B_PowerPlantSolar, Tech2ISHR(35, side, n == 1 || n == 2, r(27)));
    SetRow(IT_B_PowerPlantKelmium, Tech2ISHR(21, side, n13, r(28)));
    SetRow(IT_B_PowerPlantOil, Tech2ISHR(46, side, n13, r(26)));
    SetRow(IT_B_OilDrillingTower, Bool2ISR(true, r(29)));
    SetRow(IT_B_KelmiumMine, Tech2ISHR(20, side, true, r(30)));
    SetRow(IT_B_RemoteCT, Tech2ISHR(15, side, n == 1, r(36)));
    SetRow(IT_B_Bunker, Bool2ISR(true, r(32)));
    SetRow(IT_B_Turret, Tech2ISHR(32, side, n == 1 || n == 3, r(33)));
    SetRow(IT_B_BWorks, Bool2ISR(true, r(31)));
    SetRow(IT_B_Depot, Bool2ISR(true, r(0)));
    SetRow(IT_B_WorkShop, Bool2ISR(true, r(2)));
    SetRow(IT_B_Armoury, Bool2ISR(true, r(4)));
    SetRow(IT_B_BasicLab, Bool2ISR(true, r(6)));
    SetRow(IT_B_Teleport, Tech2ISHR(38, side, n == 3, r(34)));
    // The group buttons look at the rows of their members, so they come after all the build rows
    // above. Moved up, they would answer from the general state the caller had put there.
    SetRow(ITG_BuildResources, Bool2IS(IsSomeTechEnabled(ITG_BuildResources)));
    SetRow(ITG_Build_Fortification, Bool2IS(IsSomeTechEnabled(ITG_Build_Fortification)));
    SetRow(ITG_FactoryAddExtension, Bool2IS(r(3) && IsSomeTechEnabled(ITG_FactoryAddExtension)));
}

void HumanRows(const TQVHuman& h, TechType InsideTT) {
    const int32_t side = std::min<int32_t>(h.strana, 9), n = h.narod, cls = h.povolani;
    const bool outside = InsideTT == TT_None;
    HoldRows(h);
    SetRow(IT_PlaceHiddenCamera, Tech2ISH(17, side, n == 2));
    SetRow(IT_Contaminate, Tech2ISH(26, side, n == 2));
    SetRow(IT_PutDown, Bool2IS(h.conese != 0));
    // Activity 16 counts as walking even while plizi is set. Exactly one of the two posture
    // buttons below is pressed at a time.
    const bool crawling = h.plizi && h.FActivity != 16;
    SetRow(IT_Walk, Bool2ISP(true, !crawling));
    SetRow(IT_Crawl, Bool2ISP(true, crawling));
    SetRow(IT_MakeInvisible, Tech2ISHD(16, side, n == 1 && !h.jeuvnitr && h.FActivity != 43,
                                       !MikroParams[size_t(side)].OptoLab, 437));
    SetRow(IT_PlaceTeleportExit2, Tech2ISH(38, side, n == 3));
    SetRow(IT_BuildBehemoth, TechTech2ISH(22, 23, side, n == 3));
    SetRow(IT_Infect, Tech2ISH(33, side, n == 3));
    SetRow(IT_PlaceDelayedCharge, Tech2ISH(42, side, n == 2 && outside));
    // Placing and firing share tech 18 and are separated by charge: 0 offers placing, a positive
    // value firing. Queued tasks change the charge on the copy, so under Shift the pair switches
    // as soon as a placing task is in the queue.
    SetRow(IT_PlaceExp, Tech2ISH(18, side, h.charge == 0 && n == 2 && outside));
    SetRow(IT_FireExp, Tech2ISH(18, side, h.charge > 0 && n == 2 && outside));
    SetRow(IT_SpaceShifting, Tech2ISH(29, side, cls == 9));
    SetRow(IT_TimeShifting, Tech2ISH(28, side, cls == 9));
    SetRow(IT_SleepOn, Tech2ISH(13, side, cls == 5));
    SetRow(IT_SleepOff, {S::Hidden, {}, false});
    SetRow(IT_Tame, Tech2ISH(1, side, outside && cls == 4));
    if (cls == 11) {
        SetRow(IT_TameAr, {S::Normal, {}, false});
        SetRow(IT_SabreOn, Bool2IS(h.AktivniUtok != 1));
        SetRow(IT_CarabineOn, Bool2IS(h.AktivniUtok != 2));
    }
}

// The flags of the queued targets (at most 100 entries after the first).
constexpr int32_t maxvlajecek = 100;

// The first number tells the entry's form. Zero or more is a map hex with its second coordinate,
// -1 a target unit by number, and -2 or -3 the head of another unit's chain, selected or not.
// Entry 0 is the shown unit, so nvlajecek is the index of the last entry, and a full list silently
// drops the rest.
void vlajeckaspec(int32_t a, int32_t n) {
    if (nvlajecek >= maxvlajecek) return;
    ++nvlajecek;
    vlajecky[size_t(nvlajecek)] = {a, n, 0};
}

// Accepts only the object registered under its number. A copy carries the number of the unit it
// was made from but lives at another address, so it gets no flag here. Null targets end here too,
// which lets callers pass cilobj unchecked.
void vlajecka(const TQVUnit* u) {
    if (!u || u->FTyp == jednbedny || unit_by_number(u->cislo) != u) return;
    vlajeckaspec(-1, u->cislo);
}

// The pair 0, 0 is taken as no target, as is a hex outside the map.
void vlajeckaxy(int32_t x, int32_t y) {
    if (invalid_hex(x, y) || (x == 0 && y == 0)) return;
    vlajeckaspec(x, y);
}

// Task kinds are single characters, so a string serves as a set of them; the order of its letters
// does not matter.
bool KindIn(ttaskkind k, const char* kinds) {
    for (const char* c = kinds; *c; ++c)
        if (ttaskkind(*c) == k) return true;
    return false;
}

// The target flags of a task of another unit.
void OtherUnitFlags(const tukol& t) {
    // Only draws: these units are not the one shown, so nothing is played forward. Some kinds aim
    // at a unit or a hex, and for them the unit is preferred and the coordinates are used when it
    // is null.
    const ttaskkind k = t.druh;
    if (KindIn(k, "6AGMQTans}")) {
        if (t.cilobj)
            vlajecka(t.cilobj);
        else
            vlajeckaxy(t.cilxs, t.cilys);
    } else if (KindIn(k, "%&BCLg|")) {
        vlajeckaxy(t.cilxs, t.cilys);
    } else if (KindIn(k, "<OVXYhklmortv")) {
        vlajecka(t.cilobj);
    } else if (k == ukolnastup) {
        if (as_vehicle(t.cilobj)) vlajecka(t.cilobj);
    } else if (k == ukolvlez) {
        if (as_building(t.cilobj)) vlajecka(t.cilobj);
    } else if (k == ukolTeleport) {
        vlajecka(t.cilobj);
    }
}

// The copies the what-if pass plays the queued tasks on: the unit shown, what it is, and
// whether it is ready and can attack. A task may make another copy the unit shown (a human
// that enters a vehicle shows the vehicle).
struct TWhatIf {
    // The flags beside it are references into zjisti_tlacitka and change there at once, but W is a
    // plain pointer, so the caller has to read it back after the last task.
    TQVUnit* W;
    bool &AktClovek, &AktVozidlo, &AktBudova, &Jednotka_ready, &Jednotka_utoci;
};

// The human copy that leaves the building copy it is in.
void LeaveBuilding(TQVHuman& h, TWhatIf& w) {
    // Clears the human's slot in the building copy as well, so the two copies no longer point to
    // each other. The unit becomes ready again, undoing what entering a building set.
    if (TQVBuilding* b = as_building(h.jeuvnitr)) {
        for (int32_t i = 1; i <= std::min<int32_t>(b->nuvnitr, maxuvnitr); ++i)
            if (b->uvnitr[size_t(i)] == &h) b->uvnitr[size_t(i)] = nullptr;
    }
    h.jeuvnitr = nullptr;
    w.Jednotka_ready = true;
}

// The first occupant of a building copy when it is a human: its copy becomes the unit shown.
TQVHuman* OccupantShown(TWhatIf& w) {
    // Takes slot 1 only. The occupant is copied before jeuvnitr is cleared, so the real human
    // stays in its building. Returns nullptr and changes nothing when the shown unit is no
    // building or its first slot holds no human.
    const TQVBuilding* b = as_building(w.W);
    const TQVUnit* first = b && b->nuvnitr >= 1 ? b->uvnitr[1] : nullptr;
    if (!first || first->FTyp != jednclovek) return nullptr;
    TQVHuman* h = static_cast<TQVHuman*>(CopyToFictive(const_cast<TQVUnit*>(first)));
    h->jeuvnitr = nullptr;
    w.W = h;
    w.AktClovek = true;
    w.AktBudova = false;
    return h;
}

// One queued task of the shown unit played forward on the copies, with its flag.
void WhatIfTask(const tukol& t, TWhatIf& w) {
    // Looks at the shown unit afresh for each task, so the effect of one feeds the next. A human
    // that boards a vehicle makes the vehicle the shown unit, and a later ukolvystup finds its
    // driver there and shows the human again.
    TQVHuman* h = as_human(w.W);
    const ttaskkind k = t.druh;
    if (k == ukolrekvalifikuj) {
        int32_t cls = t.param1;
        const int32_t answer =
            h && ButtonMenu ? ButtonMenu->Lua->canChangeProfession(h, h->jeuvnitr, cls) : -3;
        // The question is put with the building copy the human is in at this point of the queue,
        // so an earlier entering task counts. The attack type is recomputed with the class because
        // the attack buttons are judged by it.
        if (h && Unit_can_change_profession_answered(answer, h, h->jeuvnitr, cls)) {
            h->povolani = uint8_t(cls);
            h->typ_utoku = human_attack_type(*h);
        }
    } else if (KindIn(k, "%&BLg|")) {
        vlajeckaxy(t.cilxs, t.cilys);
    } else if (k == ukolfire) {
        if (h) h->charge = 0;
    } else if (KindIn(k, "6AGMTanp}")) {
        // Any positive charge would do here: the rows only ask whether it is zero or above zero.
        if (h && k == ukolplace && t.param1 == 1) h->charge = 99;
        // A move takes the human copy out of its building. If a building is shown instead, its
        // first occupant is the one that walks out; for a vehicle OccupantShown finds no building
        // and changes nothing.
        if (k == ukoljed) {
            if (h && h->jeuvnitr && h->jeuvnitr->FTyp == jednbudova)
                LeaveBuilding(*h, w);
            else if (!h)
                OccupantShown(w);
        }
        if (t.cilobj)
            vlajecka(t.cilobj);
        else
            vlajeckaxy(t.cilxs, t.cilys);
    } else if (k == ukolnastup) {
        if (h && as_vehicle(t.cilobj)) {
            TQVVehicle* v = static_cast<TQVVehicle*>(CopyToFictive(t.cilobj));
            v->driver = h;
            // The vehicle takes the side of its new driver, because the button pass compares the
            // side of the shown unit with the player's.
            v->strana = h->strana;
            h->jeuvnitr = v;
            w.W = v;
            w.AktClovek = false;
            w.AktVozidlo = true;
            w.Jednotka_utoci = v->max_dosah_utoku > 0;
        }
        vlajecka(t.cilobj);
    } else if (k == ukolvystup) {
        if (TQVVehicle* v = as_vehicle(w.W); v && v->driver) {
            // Both places that seat a driver in the copy use the human copy. The lines below
            // depend on it, since they change fictive_human in place of following the pointer.
            KELM_ASSERT(v->driver == fictive_human.get());
            TQVHuman* driver = fictive_human.get();
            v->driver = nullptr;
            driver->jeuvnitr = nullptr;
            w.W = driver;
            w.AktVozidlo = false;
            w.AktClovek = true;
            w.Jednotka_utoci = driver->max_dosah_utoku > 0;
        }
    } else if (k == ukolupgrade) {
        if (TQVBuilding* b = as_building(w.W); b && b->druh < defbuildings.buildings.size()) {
            const int32_t type =
                try_find_building(defbuildings.buildings[b->druh].upgraded_to, b->narod);
            // The building type is stored in one byte, so only 1 to 255 is accepted. The extension
            // goes into the first or second slot according to the kind after the upgrade, which is
            // why druh is written first.
            if (type >= 1 && type <= 255) {
                b->druh = uint8_t(type);
                const int32_t kind = KindOfType(type);
                const int32_t ext = try_find_building(t.param1, b->narod);
                if (kind == bud_lab1 && ext >= 0 && ext <= 255) b->druh1 = uint8_t(ext);
                if (kind == bud_lab2 && ext >= 0 && ext <= 255) b->druh2 = uint8_t(ext);
            }
        }
    } else if (k == ukolvlez) {
        if (as_building(t.cilobj)) {
            if (h) {
                TQVBuilding* b = static_cast<TQVBuilding*>(CopyToFictive(t.cilobj));
                b->nuvnitr = 1;
                b->uvnitr[1] = h;
                h->jeuvnitr = b;
                // The occupant must be taken out before the target is copied. Both buildings use
                // the same copy object, so copying first would replace the old building and slot 1
                // would belong to the target.
                w.Jednotka_ready = false;
            } else if (TQVHuman* inside = OccupantShown(w)) {
                TQVBuilding* b = static_cast<TQVBuilding*>(CopyToFictive(t.cilobj));
                b->nuvnitr = 1;
                b->uvnitr[1] = inside;
                inside->jeuvnitr = b;
            }
        }
        vlajecka(t.cilobj);
    } else if (k == ukolvylez || k == ukolEverybodyExit) {
        if (h && h->jeuvnitr && h->jeuvnitr->FTyp == jednbudova) LeaveBuilding(*h, w);
    } else if (k == ukoltransport || KindIn(k, "QVXYhklort")) {
        if (h && k == ukoltransport) {
            h->conese = t.param1;
            h->koliknese = 10;
        }
        vlajecka(t.cilobj);
    } else if (KindIn(k, "Cs")) {
        vlajeckaxy(t.cilxs, t.cilys);
    } else if (k == ukolrefuel || k == ukolvyloz || k == 'm') {
        if (h) h->conese = 0;
        if (TQVVehicle* v = as_vehicle(w.W); v && k != ukolrefuel) v->Kolik_ceho_veze.fill(0);
        vlajecka(t.cilobj);
    } else if (k == ukolplaceweapon) {
        // The weapon number sits above the low byte of param2: a value of 1285 gives weapon 5.
        if (TQVBuilding* b = as_building(w.W)) b->zbran = uint8_t(t.param2 / 256);
    } else if (k == ukolzkoumej) {
        // Marking the tech as done lets techs that require it appear as available, so a chain of
        // research can be queued in one go.
        if (as_building(w.W) && t.param1 >= 1 && t.param1 <= maxtechs)
            fictive_techs[size_t(t.param1)].res = true;
    } else if (k == ukolTeleport) {
        vlajecka(t.cilobj);
    }
}

} // namespace

bool IsSomeTechEnabled(int32_t icon) {
    return AnyIconOfGroup(icon, false);
}

bool IsSomeTechVisible(int32_t icon) {
    return AnyIconOfGroup(icon, true);
}

// The order of the tests decides the answer: already invented comes first, then the reasons to
// hide, then the requirements that only disable. Techs are read from fictive_techs, so that table
// must already hold the wanted side; s serves for the range check and the side's nations.
TIconState valid_tech(int32_t t, int32_t s, int32_t n, const TQVUnit* building) {
    (void)building;
    if (t < 1 || t > maxtechs || s < 0 || s > 9) return {S::Hidden, {}, false};
    const ttech& tech = fictive_techs[size_t(t)];
    const tdeftech& def = deftechs[size_t(t)];
    const bool nationOk = n >= 1 && n <= 3 && def.nations[size_t(n)];
    // A finished tech in this list gives way to the next number once that one is enabled. With 48
    // done and 49 enabled, 48 is hidden; with 49 done too and 50 enabled, 49 goes as well. Tech 50
    // is not listed and stays visible as Invented.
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
    // The first missing requirement supplies the reason, so req1 is named before req2. Numbers
    // outside 1 to maxtechs mean there is no requirement.
    for (const int32_t req : {int32_t(def.req1), int32_t(def.req2)})
        if (req >= 1 && req <= maxtechs && !fictive_techs[size_t(req)].res)
            return {S::Disabled, GetTechDisReason(req), false};
    if (t == 24 && !artifact_tech[size_t(std::clamp(ktery_hrac, 0, 9))])
        return {S::Disabled, LangGetString(TID_msg_Artefact_tech_disabled), false};
    return {S::Normal, {}, false};
}

void reset_button_pass() {
    // fictive_unit may point to one of the copies, so it is dropped before they are cleared. The
    // copies themselves are kept for reuse, and before the first pass they are still null.
    fictive_unit = nullptr;
    fictive2_ukol = nullptr;
    for (TQVUnit* u :
         {static_cast<TQVUnit*>(fictive_human.get()), static_cast<TQVUnit*>(fictive_vehicle.get()),
          static_cast<TQVUnit*>(fictive_building.get())})
        if (u) u->Clear();
    nvlajecek = 0;
    mvlajecek = 0;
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
    const bool AB = AktBudova;
    // AB2 tells whether the building's own work buttons are wanted. It starts out as AB but is
    // also set for a human in a building, and is withdrawn further down if that building is not
    // itself selected.
    bool AB2 = AktBudova;
    bool Jednotka_ready = false, Jednotka_utoci = false;
    if (AktClovek) {
        TQVHuman* h = fictive_human.get();
        const TQVHuman* real = as_human(ActiveUnit);
        if (real && real->jeuvnitr && real->jeuvnitr->FTyp == jednbudova) {
            TQVBuilding* b = static_cast<TQVBuilding*>(CopyToFictive(real->jeuvnitr));
            // The building copy is cut down to this one person, linked both ways with the human
            // copy. The real occupant list is left alone.
            b->nuvnitr = 1;
            b->uvnitr[1] = h;
            h->jeuvnitr = b;
            AB2 = true;
        } else if (real && real->jeuvnitr && real->jeuvnitr->FTyp == jednvozidlo) {
            TQVVehicle* v = static_cast<TQVVehicle*>(CopyToFictive(real->jeuvnitr));
            v->driver = h;
            h->jeuvnitr = v;
            // The vehicle takes over as the unit shown, so the human's own flags are cleared and
            // the human rows are skipped.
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
        // Active buildings of kind 16 to 25 show the building in exts[1] instead. The pointer is
        // read from the real unit, because this call overwrites the copy that fictive_unit refers
        // to.
        if (kind >= 16 && kind <= 25 && real->exts[1]) {
            fictive_unit = CopyToFictive(real->exts[1]);
            Jednotka_ready = unit_ready(fictive_unit) && fictive_unit->FActivity != 18;
        }
    }
    if (fictive_unit) {
        // Must run before the queue is played, which marks techs as done in this table. Copying
        // them all each time also removes the marks left by the previous pass.
        const size_t side = std::min<size_t>(fictive_unit->strana, 9);
        for (int32_t t = 1; t <= std::min<int32_t>(ntechs, maxtechs); ++t)
            fictive_techs[size_t(t)] = techs[size_t(t)][side];
    }
    // Shift: the queued tasks played forward on the copies, with the flags of their targets.
    nvlajecek = 0;
    mvlajecek = 0;
    if (fictive_unit) vlajecky[0] = {-1, fictive_unit->cislo, 0};
    const bool ShiftPressed = K_SHIFT;
    if (ShiftPressed) {
        TQVUnit* W = fictive_unit;
        // A unit of another fog group is foreign unless the player is 0. Its queue is neither
        // played nor flagged.
        const bool foreign =
            W && ktery_hrac != 0 && side_fog[std::min<size_t>(W->strana, 9)] != viewing_fog_group();
        if (W && !foreign) {
            if (W->FActivity == 18 && AktBudova) Jednotka_ready = true;
            // Work in progress is treated as finished before the queue starts: a class change
            // takes effect, running research counts as done, and the activity becomes 0. Queued
            // tasks are then judged from the state in which they would begin.
            if (TQVHuman* h = as_human(W); h && W->FActivity == 22) {
                h->povolani = uint8_t(h->cimbude);
                h->typ_utoku = human_attack_type(*h);
            }
            if (TQVBuilding* b = as_building(W); b && W->FActivity == 26 && b->research >= 1)
                fictive_techs[b->research].res = true;
            W->FActivity = 0;
            // The real unit owns the list; the copies may change while it is played.
            const std::shared_ptr<tukol> tasks = W->ukol;
            TWhatIf w{W, AktClovek, AktVozidlo, AktBudova, Jednotka_ready, Jednotka_utoci};
            for (const tukol* t = tasks.get(); t; t = t->dalsi.get())
                WhatIfTask(*t, w);
            fictive_unit = w.W;
            if (ActiveUnit && ActiveUnit->ukol && ActiveUnit->ukol->patrol) vlajecka(ActiveUnit);
        }
        // The acting unit's own flags come first; the other units' chains follow them.
        mvlajecek = nvlajecek;
        if (!foreign) {
            for (int32_t i = 1; i <= std::min(njednotek, maxjednotky); ++i) {
                const TQVUnit* u = jednotky[i];
                if (!u || u == ActiveUnit || !u->placed || !u->odhrace || !u->ukol) continue;
                if (const TQVBuilding* b = as_building(u);
                    b && b->druh < defbuildings.buildings.size() &&
                    defbuildings.buildings[b->druh].humans == 0)
                    continue;
                if (ktery_hrac != 0 &&
                    side_fog[std::min<size_t>(u->strana, 9)] != viewing_fog_group())
                    continue;
                const int32_t start = nvlajecek;
                // The head entry goes in before it is known whether any target follows. If the
                // list is full, nothing is added here and the count stays at start, so the check
                // below has nothing to take back.
                vlajeckaspec(u->selected ? -2 : -3, u->cislo);
                for (const tukol* t = u->ukol.get(); t; t = t->dalsi.get())
                    OtherUnitFlags(*t);
                if (u->ukol->patrol) vlajecka(u);
                // A chain that got no flags is taken back.
                if (nvlajecek == start + 1) nvlajecek = start;
            }
        }
    }
    // The attack-ground flag of the vehicle's weapon or of the building type's attack.
    bool attackGround = false;
    // Looks at fictive_unit, before a human in a building is exchanged for that building. In that
    // case neither branch applies and the flag stays false.
    if (const TQVVehicle* v = as_vehicle(fictive_unit)) {
        if (v->zbran >= 1 && v->zbran <= maxweapons)
            attackGround = defvehicles.weapons[size_t(v->zbran)].attack.attackGround;
    } else if (const TQVBuilding* b = as_building(fictive_unit)) {
        if (b->druh < defbuildings.buildings.size())
            attackGround = defbuildings.buildings[b->druh].attack.attackGround;
    }
    // A human inside a building shows the building.
    TQVUnit* U = fictive_unit;
    if (AktClovek && fictive_human->jeuvnitr && fictive_human->jeuvnitr->FTyp == jednbudova) {
        AktClovek = false;
        AktBudova = true;
        AC = true;
        U = fictive_human->jeuvnitr;
        // Under Shift the building is shown as its own work would leave it too.
        if (ShiftPressed) U->FActivity = 0;
        Jednotka_ready = unit_ready(U);
        Jednotka_utoci = U->max_dosah_utoku > 0;
        // The building's own buttons only when the building itself is selected too.
        const TQVUnit* real = unit_by_number(U->cislo);
        if (!real || !real->selected) AB2 = false;
    }
    const TQVBuilding* ub = as_building(U);
    const TQVHuman* uh = as_human(U);
    const int32_t kind = ub ? KindOfType(ub->druh) : 0;
    const int32_t cls = uh ? uh->povolani : 0;
    // Has to be set before the rows are written, since BuildingRows reads cpTechType for the oil
    // power plant, the bunker and the turret.
    cpTechType = GetUnitTechType2(AktVozidlo, AktClovek, AktBudova, U ? kind : 0, U ? cls : 0);
    cpTechTypeKGUI =
        GetUnitTechType_KGUI(AktVozidlo, AktClovek, AktBudova, U ? kind : 0, U ? cls : 0);

    const TCursorState cursor = GetCursorState();
    if (cursor == CursorState_Normal) {
        const bool OK = U && U->strana == ktery_hrac && Jednotka_ready;
        // Gives every row a starting state: normal for the player's own ready unit, otherwise
        // hidden. Rows that no later line writes keep it.
        for (TIconName& row : IconNames)
            row.State = Bool2IS(OK);
        // A vehicle's or a building's weapon may be one that never fires.
        const int32_t weapon = as_vehicle(U)    ? as_vehicle(U)->zbran
                               : as_building(U) ? as_building(U)->zbran
                                                : 0;
        // The weapon test applies to vehicles and buildings only; a human goes by attack range
        // alone. A true result also implies that U is not null, which the next rows rely on when
        // they read typ_utoku.
        const bool AttackEnabled =
            OK && Jednotka_utoci && (!(as_vehicle(U) || as_building(U)) || !NoAttack(weapon));
        const bool shift = ShiftPressed;
        // With Shift held and tasks queued, a human or vehicle gets the patrol button in place of
        // stop. Without a queue it keeps stop.
        const bool B = shift && (AktVozidlo || AktClovek) && U && U->ukol;
        const auto groundType = [](int32_t t) {
            return t == 4 || t == 6 || t == 7 || t == 19 || t == 23;
        };
        SetRow(IT_Attack, Bool2IS(AttackEnabled && U->typ_utoku != 23));
        SetRow(IT_AttackGround,
               Bool2IS(AttackEnabled && (groundType(U->typ_utoku) || attackGround)));
        SetRow(IT_Free, {S::Hidden, {}, false});
        SetRow(IT_Hold, {S::Hidden, {}, false});
        SetRow(IT_StandGround, {S::Hidden, {}, false});
        const TQVVehicle* shownVehicle = AktVozidlo ? as_vehicle(U) : nullptr;
        const bool CanUnload = shownVehicle && shownVehicle->driver &&
                               (shownVehicle->controler == 1 || shownVehicle->controler == 4);
        SetRow(IT_ExitVehicle, Bool2IS(cpTechType == TT_Vehicle && CanUnload));
        SetRow(IT_ExitBuilding, Bool2IS(AC && AktBudova));
        SetRow(IT_Patrol, Bool2ISP(B, B && U->ukol->patrol));
        SetRow(IT_Stop, Bool2IS(!B && (AktVozidlo || AktClovek)));
        if (TQVBuilding* b = as_building(U); b && AktBudova && OK)
            BuildingRows(*b, AB, AC, AB2, shift, attackGround);
        if (TQVVehicle* v = as_vehicle(U); v && AktVozidlo) VehicleRows(*v, OK);
        const int32_t base = U ? getBaseWeapon(as_vehicle(U) ? as_vehicle(U)->zbran : 0) : 0;
        if (OK && (AktClovek || (AktVozidlo && (base == 13 || base == 52)))) BuilderRows(*U);
        if (const TQVHuman* h = as_human(U); h && AktClovek && OK) {
            const TechType InsideTT = h->jeuvnitr ? GetUnitTechType(h->jeuvnitr) : TT_None;
            HumanRows(*h, InsideTT);
        }
    } else if (cursor == CursorState_WaitForTarget) {
        // Only State is changed here; the pressed marks and reasons from the previous pass remain
        // in the rows.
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
        // The two marks leave a gap at -1, where neither button is pressed. A value of 0 presses
        // IT_AttackPrior and -2 presses IT_AttackNo.
        const int32_t v = SelectedUnit->Nevhodnost_cile[size_t(std::clamp(ktery_hrac, 0, 9))];
        Row(IT_AttackPrior)->State.Pressed = v >= 0;
        Row(IT_AttackNo)->State.Pressed = v < -1;
        cpTechType = SelectedUnit->FTyp == jednclovek    ? TT_Human
                     : SelectedUnit->FTyp == jednvozidlo ? TT_Vehicle
                                                         : TT_Building;
    }
    // No own unit shown: the info panel's vehicle offers its link, exit, self-destruction and
    // unloading.
    if (TQVVehicle* v = U ? nullptr : as_vehicle(unit_by_number(ipdata.number))) {
        // Comes after the enemy case and overrides its type when both apply. The vehicle is copied
        // into fictive_vehicle while fictive_unit stays null, and the rows below read the real
        // vehicle.
        cpTechType = TT_Vehicle;
        CopyToFictive(v);
        if (v->strana == ktery_hrac) {
            const bool waiting = cursor == CursorState_WaitForTarget;
            if (!waiting && v->controler == 2) {
                if (v->Remote_driver)
                    SetRow(IT_Unlink, Bool2IS(unit_can_be_controled(v)));
                else
                    SetRow(IT_Link, GetCTLinkState(true));
            }
            if (!waiting && v->controler == 1)
                SetRow(IT_ExitVehicle, Bool2IS(v->driver != nullptr));
            SetRow(IT_SelfDestruction,
                   Tech2ISH(43, std::min<int32_t>(v->strana, 9), v->narod == 2));
            SetRow(IT_CargoUnload2, Bool2IS(IsWeaponCargo(v->zbran) && v->Kolik_ceho_veze[0] > 0));
        }
    }
    SetRow(IT_Bury, Bool2IS(SelectedUnit && SelectedUnit->DeadUnit));
    // U is one of the copies, so its list has to be taken before the lines below let go of it.
    // Swapped, fictive2_ukol would always end up empty.
    fictive2_ukol = U ? U->ukol : nullptr;
    if (fictive_human) fictive_human->ukol = nullptr;
    if (fictive_vehicle) fictive_vehicle->ukol = nullptr;
    if (fictive_building) fictive_building->ukol = nullptr;
}

} // namespace kelm

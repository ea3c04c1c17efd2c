// The command panel's native button states, substitutions, class changes and hints. See
// comm_button_states.h.
#include "front/comm_button_states.h"

#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/comm_panel.h"
#include "front/comm_panel_lua.h"
#include "front/icon_states.h"
#include "front/part_lists.h"
#include "map/bases.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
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
#include "session/command/build_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace kelm {

namespace {

using S = TIconStateState;

// Building kinds, classes, activities and technologies the rules name.
constexpr int32_t b_depot = 0, b_workshop = 2, b_factory = 3, b_armoury = 4, b_barracks = 5,
                  b_lab = 6, b_lab_half = 7, b_lab_full = 8, b_lab_weapon = 10, b_lab_kelmium = 11,
                  b_lab_computer = 12, b_lab_biological = 13, b_lab_spacetime = 14, b_lab_opto = 15,
                  b_ext_track = 16, b_ext_gun = 17, b_ext_rocket = 18, b_ext_noncombat = 19,
                  b_ext_radar = 20, b_ext_kelmium = 21, b_ext_radio = 22, b_ext_stitch = 23,
                  b_ext_computer = 24, b_ext_laser = 25, b_oil_power = 26, b_solar_power = 27,
                  b_kelmite_power = 28, b_oil_mine = 29, b_kelmite_mine = 30, b_breastwork = 31,
                  b_bunker = 32, b_turret = 33, b_teleport = 34, b_control_tower = 36;
// These numbers index techs, which T bounds to 1 through maxtechs, so each one must match the row
// of the technology table it stands for.
constexpr int32_t tech_ApeLang = 1, tech_Radar = 6, tech_Laser = 10, tech_Soporific = 13,
                  tech_RemCont = 15, tech_PartInvis = 16, tech_HidCam = 17, tech_RemCharge = 18,
                  tech_SibDet = 20, tech_SibPow = 21, tech_SibEng = 22, tech_Behemoth = 23,
                  tech_SibContam = 26, tech_AdvAI = 27, tech_TauRad = 28, tech_SpacAnom = 29,
                  tech_AI = 32, tech_Virus = 33, tech_SolPow = 35, tech_TargTeleport = 38,
                  tech_Gun = 39, tech_Rocket = 40, tech_Explos = 42, tech_SelfDest = 43,
                  tech_OilPow = 46;

// Every state in these rules is built here. An omitted reason stays empty and an omitted pressed
// flag is false, so assigning a fresh St to an existing state also drops any reason and pressed
// look it had.
TIconState St(S s, std::u16string reason = {}, bool pressed = false) {
    return {s, std::move(reason), pressed};
}

// Bounded lookup into techs. A technology outside 1..maxtechs or a side outside 0..9 yields a
// shared blank record instead of an out-of-range read, which lets the state helpers pass their
// arguments on without checking them.
const ttech& T(int32_t t, int32_t s) {
    static const ttech none{};
    if (t < 1 || t > maxtechs || s < 0 || s > 9) return none;
    return techs[size_t(t)][size_t(s)];
}

// Text numbers below 1 mean no text and give an empty string without a lookup. CS2IS relies on
// this when its hint is still 0.
std::u16string Text(int32_t n) {
    return n >= 1 ? LangGetString(n) : std::u16string();
}

// The local player's side, forced into 0..9 because it indexes per-side arrays such as
// HoldFreeMode, artifact_use and attitudes directly.
int32_t Local() {
    return std::clamp(ktery_hrac, 0, 9);
}

// Despite the name, true means that the building kind is permitted to the local side. The state
// helpers hide a button when this is false.
bool R(int32_t kind) {
    return GetRestricts(kind, Local());
}

// Types count from 1, so type 0 and anything past the table give -1. That matches none of the b_
// constants, and callers can compare the result without a separate check.
int32_t KindOfType(int32_t type) {
    return type >= 1 && type < int32_t(defbuildings.buildings.size()) ? get_kind(type) : -1;
}

int32_t KindOf(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    return b ? KindOfType(b->druh) : -1;
}

// The attack types that may be aimed at the ground. Humans, vehicles, buildings and building
// occupants all go through this one list, so a change here affects every ground attack button.
bool GroundType(int32_t t) {
    return t == 4 || t == 6 || t == 7 || t == 19 || t == 23;
}

// Null for weapon 0 and for numbers past maxweapons, so a caller has to test the pointer before
// reading the definition.
const tdefweapon* WeaponDef(int32_t w) {
    return w >= 1 && w <= maxweapons ? &defvehicles.weapons[size_t(w)] : nullptr;
}

// Only vehicles and buildings carry a weapon number here. Any other unit gives 0, which WeaponDef
// turns into null.
int32_t WeaponOf(const TQVUnit* u) {
    if (const TQVVehicle* v = as_vehicle(u)) return v->zbran;
    if (const TQVBuilding* b = as_building(u)) return b->zbran;
    return 0;
}

// A crane is a vehicle whose base weapon is 13 or 52. The as_vehicle test matters because WeaponOf
// also answers for buildings. VehicleRules gives such a vehicle the engineer's building buttons.
bool Crane(const TQVUnit* u) {
    const int32_t w = getBaseWeapon(WeaponOf(u));
    return as_vehicle(u) && (w == 13 || w == 52);
}

bool FirstTaskPatrol(const TQVUnit* u) {
    return u && u->ukol && u->ukol->patrol;
}

// The count is capped at maxuvnitr so that loops running from 1 up to it stay inside uvnitr. A
// unit that is not a building has 0 occupants.
int32_t Occupants(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    return b ? std::min<int32_t>(b->nuvnitr, maxuvnitr) : 0;
}

// Occupants are numbered from 1. An index outside 1..Occupants gives null, as does a unit that is
// not a building.
const TQVUnit* Occupant(const TQVUnit* u, int32_t i) {
    const TQVBuilding* b = as_building(u);
    return b && i >= 1 && i <= Occupants(u) ? b->uvnitr[size_t(i)] : nullptr;
}

// Gives 0 for anything that is not a human, and no rule here tests for class 0, so comparisons
// with a particular class simply fail.
int32_t ClassOf(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h ? h->povolani : 0;
}

// The button's command by its low byte, as the rules compare it.
int32_t CommandOf(const TCommButton& b) {
    return b.Command & 0xFF;
}

// What a building can do through its own weapon or the people inside it. Human is the occupant
// whose class and charge decide the special buttons, while HasSniper and HasBazooka cover everyone
// inside an armoury or barracks.
struct TBuildingAttack {
    bool CanAttack = false, CanAttackGround = false, HasSniper = false, HasBazooka = false;
    const TQVUnit* Human = nullptr;
    int32_t HumanClass = 0;
};

// Three cases: an occupied armoury or barracks attacks if any occupant can, an occupied breastwork
// depends on its first occupant alone, and every other building uses its own weapon. An empty
// armoury, barracks or breastwork also falls through to that last case.
TBuildingAttack BuildingCanAttack(const TCommButtonMenu& m, const TQVUnit* b) {
    TBuildingAttack r;
    const int32_t kind = KindOf(b);
    // The flags are accumulated with "or", so one able occupant is enough. Ground attack needs
    // range and a ground attack type in the same occupant; two occupants with half each do not add
    // up to it.
    const auto occupant_attacks = [&](const TQVUnit* h) {
        if (!h) return;
        const bool can = h->max_dosah_utoku > 0 && h->strana == ktery_hrac && m.FCurUnitReady;
        r.CanAttack = r.CanAttack || can;
        r.CanAttackGround = r.CanAttackGround || (can && GroundType(h->typ_utoku));
    };
    if ((kind == b_armoury || kind == b_barracks) && Occupants(b) > 0) {
        for (int32_t i = 1; i <= Occupants(b); ++i) {
            const TQVUnit* h = Occupant(b, i);
            occupant_attacks(h);
            r.HasSniper = r.HasSniper || ClassOf(h) == 5;
            r.HasBazooka = r.HasBazooka || ClassOf(h) == 9;
        }
        // The human picked by the player decides for the building, and without one the first
        // occupant does. The flags gathered in the loop above still describe the whole crew.
        r.Human = as_human(ActiveUnit) ? ActiveUnit : Occupant(b, 1);
        r.HumanClass = ClassOf(r.Human);
    } else if (kind == b_breastwork && Occupants(b) > 0) {
        r.Human = Occupant(b, 1);
        r.HumanClass = ClassOf(r.Human);
        occupant_attacks(r.Human);
    } else if (b) {
        // The building fires for itself, so its own range counts, and base weapons on the
        // no-attack list are refused even when they have a range.
        r.CanAttack = b->max_dosah_utoku > 0 && b->strana == ktery_hrac && m.FCurUnitReady &&
                      !in_weap_no_attack(getBaseWeapon(WeaponOf(b)));
        r.CanAttackGround = r.CanAttack && GroundType(b->typ_utoku);
    }
    return r;
}

// Sets the state only for the building and extension commands listed; for any other command st
// stays as the caller passed it. HumanRules runs it for class 2 and VehicleRules for cranes, each
// before its own switch, so the caller's cases have the last word.
void EngineerRules(const TCommButtonMenu& m, int32_t cmd, TIconState& st) {
    const int32_t s = Local(), N = m.FUnitNation;
    const bool n13 = N >= 1 && N <= 3;
    switch (cmd) {
    case IT_B_Depot:
        st = Bool2ISR(true, R(b_depot));
        break;
    case IT_B_WorkShop:
        st = Bool2ISR(true, R(b_workshop));
        break;
    case IT_B_Armoury:
        st = Bool2ISR(true, R(b_armoury));
        break;
    case IT_B_BasicLab:
        st = Bool2ISR(true, R(b_lab));
        break;
    case IT_B_RemoteCT:
        st = Tech2ISHR(tech_RemCont, s, N == 1, R(b_control_tower));
        break;
    case IT_B_Teleport:
        st = Tech2ISHR(tech_TargTeleport, s, N == 3, R(b_teleport));
        break;
    case IT_B_PowerPlantSolar:
        st = Tech2ISHR(tech_SolPow, s, N == 1 || N == 2, R(b_solar_power));
        break;
    case IT_B_PowerPlantOil:
        st = Tech2ISHR(tech_OilPow, s, n13, R(b_oil_power));
        break;
    case IT_B_PowerPlantKelmium:
        st = Tech2ISHR(tech_SibPow, s, n13, R(b_kelmite_power));
        break;
    case IT_B_OilDrillingTower:
        st = Bool2ISR(true, GetRestricts(b_oil_mine, m.FUnitSide));
        break;
    case IT_B_KelmiumMine:
        st = Tech2ISHR(tech_SibDet, s, true, R(b_kelmite_mine));
        break;
    case IT_B_BWorks:
        st = Bool2ISR(true, R(b_breastwork));
        break;
    case IT_B_Bunker:
        st = Bool2ISR(true, R(b_bunker));
        break;
    case IT_B_Turret:
        st = Tech2ISHR(tech_AI, s, N == 1 || N == 3, R(b_turret));
        break;
    case IT_FE_Track:
        st = Bool2ISR(n13, R(b_ext_track));
        break;
    case IT_FE_Gun:
        st = Tech2ISHR(tech_Gun, s, n13, R(b_ext_gun));
        break;
    case IT_FE_Rocket:
        st = Tech2ISHR(tech_Rocket, s, n13, R(b_ext_rocket));
        break;
    case IT_FE_NonCombat:
        st = Bool2ISR(N == 1 || N == 3, R(b_ext_noncombat));
        break;
    case IT_FE_Radar:
        // One button serves two extensions: the radar for nations 1 and 2 and the radio for nation
        // 2. For nation 1 only the radar's permission can keep it visible, while for nation 2
        // either permission is enough.
        st = Tech2ISHR2(tech_Radar, s, N == 1 || N == 2, R(b_ext_radar), tech_RemCont, m.FUnitSide,
                        N == 2, R(b_ext_radio));
        break;
    case IT_FE_Kelmium:
        st = Tech2ISHR(tech_SibPow, s, n13, R(b_ext_kelmium));
        break;
    case IT_FE_Stitching:
        st = Bool2ISR(N == 2, R(b_ext_stitch));
        break;
    case IT_FE_Computer:
        st = Tech2ISHR(tech_AdvAI, s, N == 1 || N == 3, R(b_ext_computer));
        break;
    case IT_FE_Laser:
        st = Tech2ISHR(tech_Laser, s, N == 1, R(b_ext_laser));
        break;
    case ITG_BuildResources:
    case ITG_Build_Fortification:
        st = Bool2IS(IsSomeTechEnabled(cmd));
        break;
    case ITG_FactoryAddExtension:
        // The group needs the factory itself to be permitted as well as some technology behind it.
        // Otherwise a side without factories would be offered extensions for one.
        st = Bool2IS(R(b_factory) && IsSomeTechEnabled(cmd));
        break;
    default:
        break;
    }
}

// Overwrites st only for the commands it lists, so the general state from NativeState survives for
// the rest. The engineer's rules come first and apply to class 2 alone.
void HumanRules(const TCommButtonMenu& m, int32_t cmd, const TQVHuman& h, TIconState& st) {
    if (h.povolani == 2) EngineerRules(m, cmd, st);
    const bool can = h.max_dosah_utoku > 0 && h.strana == ktery_hrac && m.FCurUnitReady;
    const int32_t s = m.FUnitSide, cls = h.povolani;
    const bool inside = m.FUnitInside;
    const bool hold = HoldFreeMode[size_t(Local())];
    const TMikroItem& mp = MikroParams[size_t(std::min<int32_t>(s, 9))];
    const bool arab = m.FUnitNation == 2, rus = m.FUnitNation == 3, amer = m.FUnitNation == 1;
    switch (cmd) {
    case IT_Attack:
        st = Bool2IS(can && h.typ_utoku != 23);
        break;
    case IT_AttackGround:
        st = Bool2IS(can && GroundType(h.typ_utoku));
        break;
    case IT_Free:
        // HoldFreeMode chooses between two sets of buttons. When it is on, Free and Hold are
        // offered as a pair; when it is off, StandGround takes their place, because its condition
        // is the exact opposite.
        st = Bool2ISP(hold, mp.SelectedFree || h.freemode);
        break;
    case IT_Hold:
        st = Bool2ISP(hold, mp.SelectedHold || !h.freemode);
        break;
    case IT_StandGround:
        st = Bool2ISP(!hold, !h.freemode);
        break;
    case IT_SleepOn:
        st = Tech2ISH(tech_Soporific, s, cls == 5);
        break;
    case IT_SpaceShifting:
        st = Tech2ISH(tech_SpacAnom, s, cls == 9);
        break;
    case IT_TimeShifting:
        st = Tech2ISH(tech_TauRad, s, cls == 9);
        break;
    case IT_Walk:
        // The pressed conditions of Walk and Crawl are exact opposites, so exactly one of them
        // holds at a time. With plizi set and FActivity 16, Walk is the pressed one although plizi
        // is still true.
        st = Bool2ISP(true, !h.plizi || h.FActivity == 16);
        break;
    case IT_Crawl:
        st = Bool2ISP(true, h.plizi && h.FActivity != 16);
        break;
    case IT_PlaceDelayedCharge:
        st = Tech2ISH(tech_Explos, s, arab && !inside);
        break;
    case IT_PlaceExp:
        // Placing needs charge 0 and firing needs a charge above 0, so the two are not available
        // together. HandleButtonOverrides uses the same charge count to swap the placing button.
        st = Tech2ISH(tech_RemCharge, s, h.charge == 0 && arab && !inside);
        break;
    case IT_FireExp:
        st = Tech2ISH(tech_RemCharge, s, h.charge > 0 && arab && !inside);
        break;
    case IT_Tame:
        st = Tech2ISH(tech_ApeLang, s, !inside && cls == 4);
        break;
    case IT_Infect:
        st = Tech2ISH(tech_Virus, s, rus);
        break;
    case IT_Contaminate:
        st = Tech2ISH(tech_SibContam, s, arab);
        break;
    case IT_PlaceTeleportExit:
        st = Tech2ISH(tech_TargTeleport, s, rus);
        break;
    case IT_PlaceHiddenCamera:
        st = Tech2ISH(tech_HidCam, s, arab);
        break;
    case IT_SabreOn:
        st = Bool2ISP(cls == 11, h.AktivniUtok == 1);
        break;
    case IT_CarabineOn:
        st = Bool2ISP(cls == 11, h.AktivniUtok == 2);
        break;
    case IT_SelfDestruction:
        st = St(S::Hidden);
        break;
    case IT_PutDown:
        st = Bool2IS(h.conese != 0);
        break;
    case IT_BuildBehemoth:
        st = TechTech2ISH(tech_SibEng, tech_Behemoth, s, rus);
        break;
    case IT_MakeInvisible:
        // A missing optics laboratory only greys out a button that would otherwise be usable. When
        // the technology is not researched yet, the technology's own reason stays.
        st = Tech2ISHD(tech_PartInvis, s, amer && !h.jeuvnitr && h.FActivity != 43, !mp.OptoLab,
                       TID_msg_no_optolab);
        break;
    default:
        break;
    }
}

// Like HumanRules, it changes st only for the commands it lists. A crane passes through the
// engineer's rules first and then through the vehicle cases, which win where both name a command.
void VehicleRules(const TCommButtonMenu& m, int32_t cmd, const TQVVehicle& v, TIconState& st) {
    const bool crane = Crane(&v);
    if (crane) EngineerRules(m, cmd, st);
    const int32_t base = getBaseWeapon(v.zbran);
    const bool cargo = IsWeaponCargo(v.zbran);
    const bool hasCargo = cargo && v.Kolik_ceho_veze[0] > 0;
    // The same test as for humans plus the no-attack list, because a crane or similar vehicle
    // carries a weapon number without being able to shoot with it.
    const bool can = v.max_dosah_utoku > 0 && v.strana == ktery_hrac && m.FCurUnitReady &&
                     !in_weap_no_attack(base);
    const int32_t s = m.FUnitSide;
    const bool hold = HoldFreeMode[size_t(Local())];
    const TMikroItem& mp = MikroParams[size_t(std::min<int32_t>(s, 9))];
    const bool notBehemoth = v.typ_vozidla != 2;
    const tdefweapon* w = WeaponDef(v.zbran);
    switch (cmd) {
    case IT_Attack:
        st = Bool2IS(can && v.typ_utoku != 23);
        break;
    case IT_AttackGround:
        // When the vehicle cannot attack by the usual test, the weapon definition's own
        // attackGround flag can still keep the button. An unknown weapon gives a null definition
        // and counts as false.
        st = can && GroundType(v.typ_utoku) ? St(S::Normal) : Bool2IS(w && w->attack.attackGround);
        break;
    case IT_ExitVehicle:
        st = Bool2IS((v.controler == 1 || v.controler == 4) && v.driver);
        break;
    case IT_Free:
        st = Bool2ISP(notBehemoth && hold, mp.SelectedFree || v.freemode);
        break;
    case IT_Hold:
        st = Bool2ISP(notBehemoth && hold, mp.SelectedHold || !v.freemode);
        break;
    case IT_StandGround:
        st = Bool2ISP(notBehemoth && !hold, !v.freemode);
        break;
    case IT_RecycleVehicle:
        st = Bool2IS(v.typ_vozidla != 2 && v.typ_vozidla != 3 && mp.Factory);
        break;
    case IT_CraneRepairBuilding:
    case ITG_VehBuild:
        st = Bool2IS(crane);
        break;
    case IT_SelfDestruction:
        // NativeState hides self-destruction first, and a vehicle of nation 2 is where it can come
        // back, subject to the technology. HumanRules and BuildingRules set it to hidden again.
        st = Tech2ISH(tech_SelfDest, Local(), m.FUnitNation == 2);
        break;
    case IT_CargoUnload:
        st = Bool2IS(hasCargo);
        break;
    case ITG_VehTransport:
        st = Bool2IS(cargo);
        break;
    case IT_Link:
    case IT_Unlink:
        // NativeState starts Unlink as hidden, so this case is what brings it back, for vehicles
        // with controler 2 only.
        st = Bool2IS(v.controler == 2);
        break;
    case IT_CT_Link:
        // Ownership, readiness and base weapon 31 decide whether the button appears at all. Having
        // no free remote driver merely disables it, so the player can read the reason.
        st = Bool2HD(v.strana == ktery_hrac && m.FCurUnitReady && base == 31,
                     GetFreeRemoteDriver(&v) != nullptr, TID_link_Low_skill);
        break;
    case IT_CT_Unlink:
        st = Bool2IS(base == 31 && GetRemoteDriver(&v) != nullptr);
        break;
    case IT_Patrol:
        st = Bool2ISP(m.FLastShift, FirstTaskPatrol(&v));
        break;
    case IT_Maintenance:
        st = Bool2IS(v.controler == 1 && v.driver && ClassOf(v.driver) == 3);
        break;
    default:
        break;
    }
}

// Takes the building's activity from fictive_building while that exists and from the building
// itself otherwise. For constructing and placing weapons it also records in the global ButtonMenu
// whether the button is visible, so evaluating a state here has a side effect.
void BuildingRules(const TCommButtonMenu& m, int32_t cmd, const TQVBuilding& b, TIconState& st) {
    const int32_t s = Local(), N = m.FUnitNation;
    const int32_t kind = KindOfType(b.druh);
    const TQVBuilding* work = fictive_building.get();
    const int32_t act = work ? work->FActivity : b.FActivity;
    const int32_t kind1 = b.druh1 ? KindOfType(b.druh1) : -1;
    // Only a half-upgraded laboratory has a specialisation to exclude, and 0 stands for none since
    // it equals no laboratory kind. If the first specialisation is b_lab_weapon (10), the weapon
    // choice goes away and the others stay, so the same one cannot be picked twice.
    const int32_t LabKind = kind == b_lab_half ? kind1 : 0;
    // Activities 18, 26 and 30 block new research and laboratory upgrades. Activity 30 is the one
    // that offers Resume below, so paused work still occupies the laboratory.
    const bool ResearchReady = act != 18 && act != 26 && act != 30;
    const TBuildingAttack a = BuildingCanAttack(m, &b);
    const bool inside = Occupants(&b) > 0;
    const bool n13 = N >= 1 && N <= 3;
    // The range check comes first because test on a bitset throws for a position past its end. The
    // bits are those collected by GetChangeProf.
    const auto cp = [&](int32_t c) { return c >= 0 && c < 256 && m.FChangeProf.test(size_t(c)); };
    const tdefbuilding* def =
        b.druh < defbuildings.buildings.size() ? &defbuildings.buildings[b.druh] : nullptr;
    const TQVHuman* h = as_human(a.Human);
    // The fourteen artefact commands map onto entries 1 to 14 of the side's list, so
    // IT_UseArtefact1 reads entry 1. State 0 hides the button, 1 shows it disabled with a reason
    // and any other value makes it usable.
    if (cmd >= IT_UseArtefact1 && cmd <= IT_UseArtefact14) {
        const int32_t A = artifact_use[size_t(s)][size_t(cmd) - IT_UseArtefact1 + 1].state;
        st = Bool2HD(A != 0, A != 1, TID_msg_Artefact_use_disabled);
        return;
    }
    switch (cmd) {
    case IT_Attack:
        st = Bool2IS(a.CanAttack && b.typ_utoku != 23);
        break;
    case IT_AttackGround:
        st = Bool2IS(a.CanAttackGround);
        break;
    case IT_SleepOn:
        // Either the deciding human is a sniper or some occupant is, so selecting another occupant
        // does not take the ability away. Space and time shifting follow the same pattern with
        // class 9.
        st = Tech2ISH(tech_Soporific, s, a.Human && (a.HumanClass == 5 || a.HasSniper));
        break;
    case IT_SpaceShifting:
        st = Tech2ISH(tech_SpacAnom, s, a.Human && (a.HumanClass == 9 || a.HasBazooka));
        break;
    case IT_TimeShifting:
        st = Tech2ISH(tech_TauRad, s, a.Human && (a.HumanClass == 9 || a.HasBazooka));
        break;
    case IT_FireExp:
        // Unlike the abilities above, only the deciding human counts: that person must carry a
        // charge and belong to nation 2. Another occupant's charge does not show the button.
        st = Tech2ISH(tech_RemCharge, s, h && h->charge > 0 && h->narod == 2);
        break;
    case IT_UpgradeBuilding:
    case IT_UpgradeArmory: {
        const int32_t up = def ? def->upgraded_to : -1;
        // An upgrade is offered only to an idle building whose target is at least 1 and differs
        // from its present kind. A type outside the table leaves up at -1, which fails here and is
        // also refused by GetRestricts.
        st = Bool2ISR(act == 0 && up >= 1 && up != kind, GetRestricts(up, s));
        break;
    }
    case IT_EverybodyExit:
    case IT_ExitBuilding:
        st = Bool2IS(inside);
        break;
    case IT_ConstructVehicle: {
        // With Shift held the order can be given to a building that is already working, otherwise
        // only to an idle one. The flag stored next counts a disabled button as visible, since
        // only Hidden clears it.
        st = CS2IS(&b, m.FLastShift || act == 0);
        ButtonMenu->FConstructVehicleVisible = st.State != S::Hidden;
        break;
    }
    case IT_SelfDestruction:
        st = St(S::Hidden);
        break;
    case IT_B_BWorks:
        st = Bool2ISR(true, R(b_breastwork));
        break;
    case IT_B_Bunker:
        st = Bool2ISR(true, R(b_bunker));
        break;
    case IT_B_Turret:
        st = Tech2ISHR(tech_AI, m.FUnitSide, N == 1 || N == 3, R(b_turret));
        break;
    case IT_RebuildToBunker:
        // A restriction hides the rebuild, while being out of reach of a base shows it disabled
        // with the reason. Restrictions are read for the building's own side here, not for the
        // local player's.
        st = Bool2HD(GetRestricts(b_bunker, b.strana), b.base > 0, TID_msg_depot_too_far);
        break;
    case IT_RebuildToTurret:
        st = Tech2ISHRD(tech_AI, b.strana, b.narod == 1 || b.narod == 3,
                        GetRestricts(b_turret, b.strana), b.base > 0, TID_msg_depot_too_far);
        break;
    case IT_CP_Soldier:
        st = Bool2IS(cp(1) || cp(15));
        break;
    case IT_CP_Mechanic:
    case IT_CP_MechanicF:
        st = Bool2IS(cp(3));
        break;
    case IT_CP_Scientist:
    case IT_CP_ScientistF:
        st = Bool2IS(cp(4));
        break;
    case IT_CP_Engineer:
        st = Bool2IS(cp(2) || cp(16));
        break;
    case IT_CP_AmericanSniper:
        st = Bool2IS(cp(5));
        break;
    case IT_CP_RussianBazooker:
        st = Bool2IS(cp(9));
        break;
    case IT_CP_ArabianMortarer:
        st = Bool2IS(cp(8));
        break;
    case IT_CP_Kamikaze:
        // Class 17 gets its own button only when class 8 is not available. In that same situation
        // HandleButtonOverrides replaces the IT_CP_ArabianMortarer button with button 153.
        st = Bool2IS(cp(17) && !cp(8));
        break;
    case IT_CP_SoldierF:
        st = Bool2IS(cp(1));
        break;
    case IT_CP_EngineerF:
        st = Bool2IS(cp(2));
        break;
    case IT_LabWeapon:
        st = Bool2ISR(n13 && LabKind != 10, R(b_lab_weapon));
        break;
    case IT_LabKelmium:
        st = Bool2ISR(n13 && LabKind != 11, R(b_lab_kelmium));
        break;
    case IT_LabComputer:
        st = Bool2ISR((N == 1 || N == 3) && LabKind != 12, R(b_lab_computer));
        break;
    case IT_LabBio:
        st = Bool2ISR(N == 2 && LabKind != 13, R(b_lab_biological));
        break;
    case IT_LabSpace:
        st = Bool2ISR(N == 3 && LabKind != 14, R(b_lab_spacetime));
        break;
    case IT_LabOpto:
        st = Bool2ISR((N == 1 || N == 2) && LabKind != 15, R(b_lab_opto));
        break;
    case IT_TransportStop:
        st = Bool2IS(b.transport != nullptr);
        break;
    case ITG_UpgradeLab1:
        st = Bool2ISR(ResearchReady, R(b_lab_half));
        break;
    case ITG_UpgradeLab2:
        st = Bool2ISR(ResearchReady, R(b_lab_full));
        break;
    case ITG_DepotTransport:
        st = Bool2IS(!b.transport && BasesCount(b.strana) > 1);
        break;
    case ITG_LabBasicResearch:
        st = Bool2IS(ResearchReady);
        break;
    case IT_ActionPause:
        // Pause and Resume exclude each other: each Pause condition requires an activity other
        // than 30, and Resume needs exactly 30. An oil power plant can be paused in any other
        // activity.
        st = Bool2IS(act == 23 || act == 26 || act == 60 ||
                     (cpTechType == TT_PowerPlantOil && act != 30));
        break;
    case IT_ActionResume:
        st = Bool2IS(act == 30);
        break;
    case IT_ActionCancel:
        // Cancel also stays available at activity 30, so paused work can be dropped without
        // resuming it. An oil power plant has nothing to cancel and hides the button.
        st = cpTechType == TT_PowerPlantOil
                 ? St(S::Hidden)
                 : Bool2IS(act == 23 || act == 26 || act == 30 || act == 60);
        break;
    case IT_CT_Link:
        st = Bool2HD(b.strana == ktery_hrac && m.FCurUnitReady, GetFreeRemoteDriver(&b) != nullptr,
                     TID_link_Low_skill);
        break;
    case IT_CT_Unlink:
        st = Bool2IS(b.strana == ktery_hrac && m.FCurUnitReady && GetRemoteDriver(&b));
        break;
    case IT_PlaceWeapon:
    case IT_PlaceWeapon2:
        // Activity 37 swaps placing a weapon for cancelling it. Outside it, the button is greyed
        // out unless the side has a workshop or factory of the building's own nation.
        st = Bool2HD(act != 37, FactoryExists(b.strana, b.narod), TID_msg_no_factory);
        ButtonMenu->FPlaceWeaponVisible = st.State != S::Hidden;
        break;
    case IT_CancelPlaceWeapon:
        st = Bool2IS(act == 37);
        break;
    case IT_Patrol:
        st = St(S::Normal);
        break;
    case IT_Patrol2:
        st = Bool2ISP(true, FirstTaskPatrol(work ? work : &b));
        break;
    case IT_LinkToBase:
        st = Bool2IS(can_LinkToBase(&b));
        break;
    default:
        // The whole range of research groups shares one rule. The second argument is always true
        // here, so a group is either usable or hidden and the disabled result does not occur.
        if (cmd >= ITG_OptoResearch1 && cmd <= ITG_SibResearch2)
            st = TechResearch2HD(ResearchReady, true);
        break;
    }
}

// The research chain's next level replaces a researched level with the next one enabled.
const TCommButton* TechResearchedOverride(const TCommButtonMenu& m, const TCommButton* b,
                                          int32_t t1, int32_t t2, int32_t to) {
    // Both levels are read from fictive_techs, not techs. The button changes only if the current
    // level is researched and the next is enabled; a number outside 1..maxtechs counts as false
    // and keeps the button.
    const bool res = t1 >= 1 && t1 <= maxtechs && fictive_techs[size_t(t1)].res;
    const bool enab = t2 >= 1 && t2 <= maxtechs && fictive_techs[size_t(t2)].enab;
    return res && enab ? m.GetButton(to) : b;
}

} // namespace

// The first condition decides whether the button is seen, the second whether it works. Hidden
// wins, so with b false neither d nor the text matters.
TIconState Bool2HD(bool b, bool d, int32_t text) {
    if (!b) return St(S::Hidden);
    if (d) return St(S::Normal);
    return St(S::Disabled, Text(text));
}

// The common ladder for a technology: usable when researched, disabled with the technology's
// reason when merely enabled, hidden otherwise. If plus is false the technology is not looked at.
TIconState Tech2ISH(int32_t t, int32_t s, bool plus) {
    if (!plus) return St(S::Hidden);
    if (T(t, s).res) return St(S::Normal);
    if (T(t, s).enab) return St(S::Disabled, GetTechDisReason(t));
    return St(S::Hidden);
}

// The permission can only take the button away. A false r hides it even when the technology is
// researched, and a true r leaves the ladder's result alone.
TIconState Tech2ISHR(int32_t t, int32_t s, bool plus, bool r) {
    TIconState st = Tech2ISH(t, s, plus);
    if (plus && !r) st = St(S::Hidden);
    return st;
}

// Here d true means the extra condition is met, the opposite sense of disable in Tech2ISHD. The
// checks run from strongest to weakest: a missing permission hides the button, then an unmet d
// replaces whatever state the technology gave with Disabled and the caller's text.
TIconState Tech2ISHRD(int32_t t, int32_t s, bool plus, bool r, bool d, int32_t text) {
    TIconState st = Tech2ISH(t, s, plus);
    if (plus) {
        if (!r)
            st = St(S::Hidden);
        else if (!d)
            st = St(S::Disabled, Text(text));
    }
    return st;
}

// Only a usable button is turned into a disabled one. A button that is hidden or already disabled
// keeps its state and its technology reason.
TIconState Tech2ISHD(int32_t t, int32_t s, bool plus, bool disable, int32_t text) {
    TIconState st = Tech2ISH(t, s, plus);
    if (st.State == S::Normal && disable) st = St(S::Disabled, Text(text));
    return st;
}

// One button for two alternatives: either technology researched makes it usable, and either one
// enabled shows it disabled with the first technology's reason. The final test then hides it
// unless at least one alternative has both its nation condition and its permission.
TIconState Tech2ISHR2(int32_t t1, int32_t s1, bool plus1, bool r1, int32_t t2, int32_t s2,
                      bool plus2, bool r2) {
    TIconState st = St(S::Hidden);
    if (plus1 || plus2) {
        if (T(t1, s1).res || T(t2, s2).res)
            st = St(S::Normal);
        else if (T(t1, s1).enab || T(t2, s2).enab)
            st = St(S::Disabled, GetTechDisReason(t1));
    }
    if (!((plus1 && r1) || (plus2 && r2))) st = St(S::Hidden);
    return st;
}

// Both technologies are required. When both are enabled but not both researched, the reason names
// the missing one, and the first if both are missing. With t1 researched and t2 only enabled, the
// reason is t2's.
TIconState TechTech2ISH(int32_t t1, int32_t t2, int32_t s, bool plus) {
    if (!plus) return St(S::Hidden);
    if (T(t1, s).res && T(t2, s).res) return St(S::Normal);
    if (!T(t1, s).enab || !T(t2, s).enab) return St(S::Hidden);
    return St(S::Disabled, GetTechDisReason(T(t1, s).res ? t2 : t1));
}

// The same ladder as Tech2ISH, but the reason is the caller's text number. NativeState uses it for
// buttons that carry their own technology requirement and text.
TIconState Tech2ISH_KGUI(int32_t t, int32_t s, bool plus, int32_t text) {
    if (!plus) return St(S::Hidden);
    if (T(t, s).res) return St(S::Normal);
    if (T(t, s).enab) return St(S::Disabled, Text(text));
    return St(S::Hidden);
}

TIconState TechResearch2HD(bool b, bool plus) {
    if (!b) return St(S::Hidden);
    if (plus) return St(S::Normal);
    return St(S::Disabled, Text(441));
}

// The vehicle being assembled is valid only if the part lists belong to this building and each of
// lists 1 to 4 has a selection between 1 and its length. These checks come first because the
// selections then index Seznam. The final check can set hint, and a hint left at 0 gives a
// disabled button without a reason.
TIconState CS2IS(const TQVUnit* building, bool enab) {
    if (!enab) return St(S::Hidden);
    int32_t hint = 0;
    bool ok = building == Seznamf && SeznamI[1] > 0 && SeznamI[2] > 0 && SeznamI[3] > 0 &&
              SeznamI[4] > 0 && SeznamI[1] <= SeznamN[1] && SeznamI[2] <= SeznamN[2] &&
              SeznamI[3] <= SeznamN[3] && SeznamI[4] <= SeznamN[4];
    if (ok)
        ok = je_mozne_tohle_vozidlo(
            Seznam[1][size_t(SeznamI[1])].i, Seznam[2][size_t(SeznamI[2])].i,
            Seznam[3][size_t(SeznamI[3])].i, Seznam[4][size_t(SeznamI[4])].i, hint);
    return ok ? St(S::Normal) : St(S::Disabled, Text(hint));
}

// A group is worth showing as soon as one of its technologies is enabled for the side. The list
// counts from 1, so the loop stops at the smaller of Count and the last index of Techs, and an
// empty group is not valid.
bool TechGroupValid(int32_t group, int32_t side) {
    if (group < 1 || group > ntechgroups || side < 0 || side > 9) return false;
    const TTechGroup& g = deftechgroups[size_t(group)];
    for (size_t i = 1; i <= std::min<size_t>(g.Count, g.Techs.size() - 1); ++i)
        if (T(g.Techs[i], side).enab) return true;
    return false;
}

// Looks for the text in three steps: the technology's own text, then for numbers above 72 a
// visible placeholder naming the number, then the requirement hint of the technology's icon. The
// placeholder is plain ASCII, so widening it character by character is correct.
std::u16string GetTechDisReason(int32_t tech) {
    if (tech >= 1 && tech <= maxtechs && deftechs[size_t(tech)].LangID != 0)
        return LangGetString(deftechs[size_t(tech)].LangID);
    if (tech > 72) {
        const std::string s = "Tech Hint not set <" + std::to_string(tech) + ">";
        return std::u16string(s.begin(), s.end());
    }
    const IconType icon = Tech2IT(tech);
    if (icon == IT_ICONTYPE_END) return {};
    return Text(IconNames[size_t(GetIconTypeIndex(icon))].HintReq);
}

// True means permitted. Kinds or sides outside the table are not permitted, so the -1 that
// KindOfType gives for an unknown building ends up as a refusal instead of a bad index.
bool GetRestricts(int32_t kind, int32_t side) {
    if (kind < 0 || kind > maxrestricts || side < 0 || side > 9) return false;
    return restricts[size_t(kind)][size_t(side)];
}

// Bases occupy slots 1 to 50 and a slot may be null, so each is tested before its side is read.
// The depot transport button needs a result above 1.
int32_t BasesCount(int32_t side) {
    int32_t n = 0;
    for (int32_t i = 1; i <= std::min(nbases, 50); ++i)
        if (bases[size_t(i)] && bases[size_t(i)]->side == side) ++n;
    return n;
}

// Scans all units until the first match. The building must be placed, and both side and nation
// must agree, so a captured factory of another nation does not count.
bool FactoryExists(int32_t side, int32_t nation) {
    for (int32_t i = 1; i <= std::min(njednotek, maxjednotky); ++i) {
        const TQVUnit* u = jednotky[i];
        const int32_t kind = KindOf(u);
        if (u && u->placed && u->strana == side && u->narod == nation &&
            (kind == b_workshop || kind == b_factory))
            return true;
    }
    return false;
}

namespace {

// The price has three parts, in entries 1 to 3; entry 0 is not shown.
std::u16string CostText(const tcost& c) {
    return LangGetString(TID_ui_comm_bt_cost, {c[1], c[2], c[3]});
}

// Cuts the first two characters without looking at them, and text shorter than that becomes empty.
// GetBuildingHint removes its prefix only after checking that it is a full stop and a space.
std::u16string DropTwo(const std::u16string& s) {
    return s.size() >= 2 ? s.substr(2) : std::u16string();
}

} // namespace

// Prices the current selection in part lists 1 to 4. A list without a valid selection contributes
// part 0, so the hint can be asked for before the vehicle is complete. List 4 is passed last,
// after the cost that receives the result.
std::u16string GetVehicleCostHint() {
    const auto part = [](int32_t list) {
        const int32_t i = SeznamI[size_t(list)];
        return i >= 1 && i <= SeznamN[size_t(list)] ? Seznam[size_t(list)][size_t(i)].i : 0;
    };
    tcost c{};
    cena_vozidla(part(1), std::max(part(2), 0), part(3), c, part(4));
    return DropTwo(CostText(c));
}

// Prices a weapon alone: the other three parts are passed as 0 and only the selection of list 5
// counts.
std::u16string GetPlaceWeaponCostHint() {
    const int32_t i = SeznamI[5];
    const int32_t w = i >= 1 && i <= SeznamN[5] ? Seznam[5][size_t(i)].i : 0;
    tcost c{};
    cena_vozidla(0, 0, 0, c, w);
    return DropTwo(CostText(c));
}

// Finds the building type for a kind and nation first. A nation without that kind gives an empty
// text, which GetBuildingHint then leaves without brackets.
std::u16string GetBuildingCostHint(int32_t kind, int32_t nation) {
    const int32_t type = try_find_building(kind, nation);
    if (type <= 0) return {};
    tcost c{};
    cena_budovy(type, c);
    return CostText(c);
}

std::u16string GetBuildingCostHint2(int32_t type, int32_t nation) {
    (void)nation;
    if (type <= 0 || type >= int32_t(defbuildings.buildings.size())) return {};
    tcost c{};
    cena_budovy(type, c);
    return CostText(c);
}

// Picks the price by the button's full command. Custom buttons name their building in CommandStr,
// rebuilding subtracts the refund, upgrades price the target kind, and the rest are mapped from
// icon to building kind. Without a current unit there is no nation to price for and the result is
// empty.
std::u16string GetBuildingHint(const TCommButton& button) {
    const TCommButtonMenu* m = ButtonMenu.get();
    if (!m || !m->FCurUnit) return {};
    const int32_t cmd = button.Command;
    const int32_t nation = m->FCurUnit->narod;
    int32_t number = -1;
    if (auto n = std::optional<int32_t>{}; !button.CommandStr.empty()) {
        try {
            size_t used = 0;
            const int32_t v = std::stoi(button.CommandStr, &used);
            // The number counts only if the whole string was read: "12" gives 12, while "12a"
            // leaves number at -1. Text that is not a number makes stoi throw, which also ends at
            // -1, and the price lookup then finds nothing.
            if (used == button.CommandStr.size()) n = v;
        } catch (...) {
        }
        if (n) number = *n;
    }
    std::u16string t;
    if ((cmd == IT_RebuildToBunker || cmd == IT_RebuildToTurret) && ActiveUnit) {
        const int32_t type =
            try_find_building(cmd == IT_RebuildToBunker ? b_bunker : b_turret, ActiveUnit->narod);
        if (type > 0) {
            tcost c{};
            cena_budovy(type, c);
            tmaterial back{};
            // Rebuilding returns part of the old building's material, so the hint shows the
            // difference. With a price of 100 and a return of 30 for one material, it shows 70.
            GetMaterialFromDismantlement(ActiveUnit, back, RebuildRatio);
            for (size_t i = 1; i <= 3; ++i)
                c[i] -= back[i];
            t = CostText(c);
        }
    } else if (cmd == IT_B_CUSTOM) {
        t = GetBuildingCostHint2(number, nation);
    } else if (cmd == IT_B_KIND_CUSTOM) {
        // The number here is a building kind, resolved for the current unit's nation. In the case
        // above it is already a building type and is priced directly.
        t = GetBuildingCostHint(number, nation);
    } else if (cmd < IT_ICONTYPE_END && IT2Bud(IconType(cmd), false) >= 0 &&
               !(cmd >= IT_LabWeapon && cmd <= IT_LabOpto)) {
        t = GetBuildingCostHint(IT2Bud(IconType(cmd), false), nation);
    } else if ((cmd == IT_UpgradeBuilding || cmd == IT_UpgradeArmory) && as_building(ActiveUnit)) {
        const TQVBuilding* b = as_building(ActiveUnit);
        const int32_t up = b->druh < defbuildings.buildings.size()
                               ? defbuildings.buildings[b->druh].upgraded_to
                               : -1;
        if (up >= 0) t = GetBuildingCostHint(up, b->narod);
    } else if (cmd >= IT_LabWeapon && cmd <= IT_LabOpto && as_building(ActiveUnit)) {
        t = GetBuildingCostHint(IT2Bud(IconType(cmd), false), ActiveUnit->narod);
    }
    if (t.size() > 2 && t[0] == u'.' && t[1] == u' ') t.erase(0, 2);
    // An empty price stays empty, so no pair of empty brackets appears. Otherwise the price
    // follows a carriage return: ". 50" first loses its prefix and becomes "(50)".
    return t.empty() ? t : u"\r(" + t + u")";
}

// Builds the state in layers, each able to replace the one before: general commands, the button's
// own technology requirement, the rules of the unit's kind, hold fire, technology groups and
// finally the laboratory technology. Moving a layer changes which rule wins.
TIconState TCommButtonMenu::NativeState(const TCommButton& b) {
    TIconState st = St(S::Normal);
    const int32_t cmd = CommandOf(b);
    // The test uses the full command, not the low byte. A custom command above the icon range
    // could share its low byte with a built-in one and would otherwise pick up that one's rules.
    if (b.Command >= IT_ICONTYPE_END) return st;
    // While the cursor waits for a target only the two stop buttons remain, so no second order can
    // be started in the middle of the first.
    if (GetCursorState() == CursorState_WaitForTarget)
        return cmd == IT_Stop || cmd == IT_FortStop ? st : St(S::Hidden);
    const bool TempBool =
        SelectedUnit &&
        attitudes[size_t(Local())][size_t(std::min<int32_t>(SelectedUnit->strana, 9))] != 1;
    const int32_t unsuit = SelectedUnit ? SelectedUnit->Nevhodnost_cile[size_t(Local())] : 0;
    switch (cmd) {
    case IT_SelfDestruction:
        st = St(S::Hidden);
        break;
    case IT_AttackPrior:
        // The two target buttons split the unsuit value: 0 and above presses this one and below -1
        // presses IT_AttackNo. A value of -1 presses neither.
        st = Bool2ISP(TempBool, TempBool && unsuit >= 0);
        break;
    case IT_AttackNo:
        st = Bool2ISP(TempBool, TempBool && unsuit < -1);
        break;
    case IT_Unlink:
        st = St(S::Hidden);
        break;
    case IT_Bury:
        st = Bool2IS(SelectedUnit && SelectedUnit->DeadUnit);
        break;
    default:
        break;
    }
    if (b.TechReq != 0) st = Tech2ISH_KGUI(b.TechReq, Local(), FCurUnit != nullptr, b.LangReqID);
    if (FCurUnit) {
        // The rules of the unit's kind take the state and reason so far, but not the pressed look.
        st.Pressed = false;
        if (TQVHuman* h = as_human(FCurUnit))
            HumanRules(*this, cmd, *h, st);
        else if (TQVVehicle* v = as_vehicle(FCurUnit))
            VehicleRules(*this, cmd, *v, st);
        else if (TQVBuilding* bu = as_building(FCurUnit))
            BuildingRules(*this, cmd, *bu, st);
    }
    // Set after the unit rules because the pressed look is cleared before them; set earlier, it
    // would be lost.
    if (cmd == IT_HOLDFIRE) st.Pressed = SelectedUnit && SelectedUnit->FHoldFire;
    if (cmd == IT_TECHGROUP) {
        int32_t group = 0;
        try {
            group = b.CommandStr.empty() ? 0 : std::stoi(b.CommandStr);
        } catch (...) {
            group = 0;
        }
        // Text that is empty or not a number leaves group at 0, which TechGroupValid refuses, so
        // such a button is hidden.
        if (!TechGroupValid(group, Local())) st = St(S::Hidden);
    }
    // The last layer replaces the whole state, pressed look included, and applies only to a
    // building or to a unit inside one.
    if (b.LabTech != 0 && (FUnitBuilding || FUnitInsideBuilding))
        st = valid_tech(b.LabTech, FUnitSide, FUnitNation, FCurUnit);
    return st;
}

// Replaces the panel's button by another according to the unit's situation. Each step reads the
// command again from the current B, so a replacement can be replaced further on. GetButton's
// result is not checked at once, which is why cmdOf answers -1 for null.
const TCommButton* TCommButtonMenu::HandleButtonOverrides(const TCommButton* B) {
    if (!B || !FCurUnit || B->Command >= IT_ICONTYPE_END) return B;
    const TQVHuman* human = FCurHuman;
    const TQVUnit* cur = FCurUnit;
    const TQVBuilding* work = fictive_building.get();
    const int32_t W = WeaponOf(cur);
    const int32_t kind = KindOf(cur);
    const auto cmdOf = [](const TCommButton* b) { return b ? CommandOf(*b) : -1; };
    // A human outside with a charge gets button 19 here, ahead of the later IT_PlaceExp test that
    // gives button 18.
    if (human && !FUnitInside && human->charge > 0 && cmdOf(B) == IT_PlaceExp) B = GetButton(19);
    if (FUnitBuilding || FUnitInsideBuilding) {
        const int32_t c = cmdOf(B);
        if (c == IT_ActionResume && !(work && work->FActivity == 30)) {
            B = GetButton(200);
        } else if (c == IT_PlaceWeapon && work) {
            // Activity 37 is tested before the weapon, so a placement in progress shows button 215
            // even if the building is armed. An armed building otherwise gets 214, and an unarmed
            // one keeps its button.
            if (work->FActivity == 37)
                B = GetButton(215);
            else if (work->zbran)
                B = GetButton(214);
        } else if (c >= IT_CP_AmericanSniper && c <= IT_CP_Kamikaze &&
                   (kind == b_armoury || kind == b_barracks)) {
            B = GetButton(FUnitNation == 1 ? 150 : FUnitNation == 2 ? 152 : 151);
        } else if ((kind == b_armoury || kind == b_barracks || kind == b_breastwork) &&
                   Occupants(cur) > 0 && (c == IT_SpaceShifting || c == IT_FireExp)) {
            // The same choice of deciding human as in BuildingCanAttack, except that with no
            // active human nobody is picked and the loop below looks at every occupant.
            const TQVUnit* decide = kind == b_breastwork   ? Occupant(cur, 1)
                                    : as_human(ActiveUnit) ? ActiveUnit
                                                           : nullptr;
            bool sniper = false, bazooka = false;
            if (decide) {
                sniper = ClassOf(decide) == 5;
                bazooka = ClassOf(decide) == 9;
            } else {
                for (int32_t i = 1; i <= Occupants(cur); ++i) {
                    sniper = sniper || ClassOf(Occupant(cur, i)) == 5;
                    bazooka = bazooka || ClassOf(Occupant(cur, i)) == 9;
                }
            }
            // With both classes inside, IT_SpaceShifting keeps its button and IT_FireExp becomes
            // button 14. With only a sniper, IT_SpaceShifting becomes button 10 and IT_FireExp
            // stays, so each ability present still has a place.
            if (c == IT_SpaceShifting && sniper && !bazooka)
                B = GetButton(10);
            else if (c == IT_FireExp && bazooka)
                B = GetButton(14);
        } else if (c == IT_ActionCancel && (kind == b_workshop || kind == b_factory) &&
                   FLastShift && (fictive2_ukol || (ActiveUnit && ActiveUnit->FActivity == 23))) {
            B = GetButton(ActiveUnit && ActiveUnit->FActivity == 23 ? 233 : 232);
        } else if (c == ITG_ReplaceWeapon && work && work->FActivity == 37) {
            B = GetButton(215);
        } else if (c >= IT_UseArtefact1 && c <= IT_UseArtefact1 + 2) {
            // Three artefact slots take their buttons from ArtifactList. A 0 there leaves the slot
            // empty, and the early return keeps the later substitutions away from artefact
            // buttons.
            const uint16_t a = ArtifactList[size_t(c - IT_UseArtefact1)];
            return a == 0 ? nullptr : GetButton(a);
        }
    }
    const int32_t c = cmdOf(B);
    if (c == IT_PlaceExp && human && human->charge > 0)
        B = GetButton(18);
    else if (c == IT_EverybodyExit && human && FUnitInsideBuilding)
        B = GetButton(44);
    else if (c == IT_ExitBuilding && FUnitBuilding && Occupants(cur) > 0)
        B = GetButton(43);
    else if (c == IT_CP_ArabianMortarer && FChangeProf.test(17) && !FChangeProf.test(8))
        B = GetButton(153);
    else if (c == ITG_UpgradeLab1 || c == ITG_UpgradeLab2) {
        const int32_t act = cur->FActivity;
        const TQVBuilding* b = as_building(cur);
        const int32_t k1 = b && b->druh1 ? KindOfType(b->druh1) : -1;
        const int32_t k2 = b && b->druh2 ? KindOfType(b->druh2) : -1;
        int32_t to = -1;
        // Both upgrade slots change with the laboratory. During activities 26 and 30 they hold the
        // work's control buttons. Otherwise a basic laboratory keeps the first slot and gets 198
        // in the second, a half laboratory shows its first specialisation and keeps the second
        // slot, and other kinds show both specialisations. A to of -1 leaves the button alone.
        if (c == ITG_UpgradeLab1) {
            if (act == 26 || act == 30)
                to = act == 30 ? 201 : 200;
            else if (kind != b_lab)
                to = k1 == b_lab_weapon       ? 190
                     : k1 == b_lab_kelmium    ? 196
                     : k1 == b_lab_computer   ? 194
                     : k1 == b_lab_biological ? 188
                     : k1 == b_lab_spacetime  ? 192
                     : k1 == b_lab_opto       ? 186
                                              : -1;
        } else {
            if (act == 26 || act == 30)
                to = 202;
            else if (kind == b_lab)
                to = 198;
            else if (kind != b_lab_half)
                to = k2 == b_lab_weapon       ? 191
                     : k2 == b_lab_kelmium    ? 197
                     : k2 == b_lab_computer   ? 195
                     : k2 == b_lab_biological ? 189
                     : k2 == b_lab_spacetime  ? 193
                     : k2 == b_lab_opto       ? 187
                                              : -1;
        }
        if (to >= 0) B = GetButton(to);
    }
    // One step of a research chain: the icon shown, the level it stands for, the next level, and
    // the button that replaces it.
    struct TChain {
        int32_t icon, t1, t2, to;
    };
    static constexpr TChain kFirst[] = {{IT_LR_Tech1, 48, 49, 126}, {IT_LR_Weap1, 51, 52, 129},
                                        {IT_LR_Sib1, 54, 55, 132},  {IT_LR_Comp1, 57, 58, 135},
                                        {IT_LR_Opto1, 60, 61, 138}, {IT_LR_ST1, 63, 64, 141},
                                        {IT_LR_Bio1, 66, 67, 144}};
    static constexpr TChain kSecond[] = {{IT_LR_Tech2, 49, 50, 127}, {IT_LR_Weap2, 52, 53, 130},
                                         {IT_LR_Sib2, 55, 56, 133},  {IT_LR_Comp2, 58, 59, 136},
                                         {IT_LR_Opto2, 61, 62, 139}, {IT_LR_ST2, 64, 65, 142},
                                         {IT_LR_Bio2, 67, 68, 145}};
    // The first pass must run before the second, because a button it puts in place may itself
    // carry a second-level icon. With 48 and 49 researched and 50 enabled, the first pass gives
    // button 126, and the second can then move on to 127.
    for (const TChain& ch : kFirst)
        if (cmdOf(B) == ch.icon) B = TechResearchedOverride(*this, B, ch.t1, ch.t2, ch.to);
    for (const TChain& ch : kSecond)
        if (cmdOf(B) == ch.icon) B = TechResearchedOverride(*this, B, ch.t1, ch.t2, ch.to);
    if (const TQVVehicle* v = as_vehicle(cur)) {
        const int32_t c2 = cmdOf(B);
        // For a vehicle with controler 2 the remote driver decides: without one, both Unlink and
        // ExitVehicle become button 203, and with one, ExitVehicle becomes 204 while Unlink stays.
        if (v->controler == 2) {
            if (c2 == IT_Unlink && !v->Remote_driver)
                B = GetButton(203);
            else if (c2 == IT_ExitVehicle)
                B = GetButton(v->Remote_driver ? 204 : 203);
        }
        const int32_t base = getBaseWeapon(W);
        // Read once after the remote control step and not again between the paired tests below, so
        // a button just replaced for attack is not replaced a second time as a ground attack.
        const int32_t c3 = cmdOf(B);
        if (base == 31) {
            if (c3 == IT_Attack) B = GetButton(205);
            if (c3 == IT_AttackGround) B = GetButton(206);
        } else if (base == 13 || base == 52) {
            if (c3 == IT_Attack) B = GetButton(38);
            if (c3 == IT_AttackGround) B = GetButton(179);
        } else if (IsWeaponCargo(W) && c3 == IT_AttackGround) {
            B = GetButton(175);
        }
    }
    // With Shift held, Stop turns into button 232 as long as there is a task to act on. A human
    // inside a building is left out because the panel then belongs to the building.
    if ((FUnitVehicle || (FUnitHuman && !FUnitInsideBuilding)) && FLastShift &&
        cmdOf(B) == IT_Stop && (fictive2_ukol || cur->ukol))
        B = GetButton(232);
    return B;
}

// Collects the classes that the selected occupants could change to, as a union, so one able
// occupant is enough to offer a class. BuildingRules and HandleButtonOverrides read these bits as
// FChangeProf.
std::bitset<256> TCommButtonMenu::GetChangeProf() {
    std::bitset<256> r;
    const TQVUnit* b = FUnitBuilding ? FCurUnit : FUnitInsideBuilding ? FCurUnit : nullptr;
    if (!as_building(b)) return r;
    for (int32_t i = 1; i <= Occupants(b); ++i) {
        const TQVUnit* o = Occupant(b, i);
        // Occupants that are not selected are skipped, as are those in activity 22, so an empty
        // selection offers no class change at all.
        if (!o || !o->selected || o->FActivity == 22) continue;
        std::bitset<256> set;
        int32_t code = -3;
        Lua->canChangeProfessions(o, FCurUnit, set, code, 99);
        r |= set;
        // The value -3 set beforehand marks that the script gave no answer. Any other code means
        // the set from the script is complete, and the slower question per class below is skipped.
        if (code != -3) continue;
        for (int32_t cls = 1; cls <= 99; ++cls) {
            // A separate copy, so the loop counter stays intact if the call changes the class it
            // is given. The bit set afterwards is that of take, clamped because set throws past
            // the end of the bitset.
            int32_t take = cls;
            // The interface asks its own panel state; the simulation asks one of its own.
            if (Unit_can_change_profession_answered(Lua->canChangeProfession(o, b, take), o, b,
                                                    take))
                r.set(size_t(std::clamp(take, 0, 255)));
        }
    }
    return r;
}

} // namespace kelm

// The info panel's unit table and its refresh; see info_panel.h.
#include "front/info_panel.h"

#include "core/text/lang_texts.h"
#include "faces/interface/unit_faces.h"
#include "front/face_boxes.h"
#include "front/interface_data.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <cmath>

namespace kelm {

// Chooses the unit the player looks at, writes it as the text of one Lua table and hands that text
// to the interface scripts. A pass enters through RefreshInfoPanel, goes on to zjisti_info, which
// picks the unit and decides whether a rebuild is due, and ends in UpdateInfoPanel, which sends
// the text only if it is new. MakeInfoPanelData writes the fields common to all units and leaves
// the rest to one helper per unit type. Building the panel's table also finds the swap button's
// unit, so KGUISwapID belongs to the last table built with SetKGUISwap on.
tinfo_panel ipdata;
bool ipchanged = false;
bool info_hitpointychanged = false;
int32_t KGUIInfoCislo = 0;
int32_t KGUISwapID = 0;
std::string LastInfoPanelData;
uint32_t InfoLastTime = 0;

namespace {

// Age of the last rebuild at which zjisti_info builds the table again though nothing reported a
// change: after a rebuild at 1000 the next unprompted one comes at 1050 or later.
constexpr uint32_t kResendMs = 50;
constexpr int32_t kSpectatorSide = 9;

uint32_t FaceTexture(int32_t number) {
    return number >= 1 && number <= kMaxUnitFaces ? UnitFaces[static_cast<size_t>(number)].OGLTex
                                                  : 0;
}

// Weapon 0 and numbers past the table give null, so callers test the result, not the number.
const tdefweapon* WeaponDef(int32_t weapon) {
    return weapon >= 1 && weapon <= maxweapons ? &defvehicles.weapons[static_cast<size_t>(weapon)]
                                               : nullptr;
}

// WEAPON_PAYLOADOVERRIDE and WEAPON_PAYLOAD of an armed unit.
void AddPayload(std::string& table, int32_t weapon) {
    const tdefweapon* def = WeaponDef(weapon);
    if (!def) return;
    MakeTableParam(table, "WEAPON_PAYLOADOVERRIDE", def->PayloadOverride);
    // The override comes from the weapon itself, but the payload from its base weapon if it has
    // one: with base_weapon 3, weapons[3] supplies anim_type. A base number past the table is
    // written as 0.
    const tdefweapon* payload = def->base_weapon >= 1 ? WeaponDef(def->base_weapon) : def;
    MakeTableParam(table, "WEAPON_PAYLOAD", payload ? payload->attack.anim_type : 0);
}

bool CanAttack(int32_t weapon) {
    const tdefweapon* def = WeaponDef(weapon);
    return def && weapon != 0 && def->canattack;
}

void AddHuman(std::string& t, const TQVHuman& h, bool setSwap, bool noInsideData) {
    MakeTableParam(t, "INFO", GetHumanInfo(h));
    MakeTableParam(t, "CLASS", h.povolani);
    MakeTableParam(t, "CLASSTYPE", static_cast<int32_t>(get_class_type(h)));
    MakeTableParam(t, "VALUES", GetHumanValues(h));
    MakeTableParam(t, "VALUESTEXT", BuildHumanVehicleValuesText(h));
    MakeTableParam(t, "SKILLICONS", BuildHumanSkillIcons(h));
    MakeTableParam(t, "SKILLS", BuildHumanSkills(h));
    MakeTableParam(t, "SKILLSTEXT", BuildHumanSkillsText(h));
    MakeTableParam(t, "IMPORTANCE", h.dulezitost);
    MakeTableParam(t, "SKILLEXPERENCE", BuildHumanSkillExperiences(h));
    MakeTableParamB(t, "CANATTACK", true);
    // The command panel's copy of the active human decides what he is in.
    const TQVHuman* own =
        fictive_human && fictive_human->cislo == h.cislo ? fictive_human.get() : &h;
    const TQVUnit* in = own->jeuvnitr;
    if (setSwap && in) KGUISwapID = in->cislo;
    if (!noInsideData && in) {
        std::string inside;
        // SetKGUISwap must be off here: switched on, the nested build would zero the KGUISwapID
        // just set and, for a vehicle, replace it with that vehicle's driver. Vehicles and
        // buildings nest no further table, so the recursion stops at them.
        MakeInfoPanelData(in->cislo, false, -1, inside, false);
        MakeTableParam(t, "INSIDEUNIT", inside);
    }
}

void AddVehicle(std::string& t, const TQVVehicle& v, bool setSwap) {
    MakeTableParam(t, "INFO", GetVehicleInfo(v));
    MakeTableParam(t, "VALUES", GetVehicleValues(v));
    MakeTableParam(t, "VALUESTEXT", BuildHumanVehicleValuesText(v));
    MakeTableParam(t, "CONTROLLER", v.controler);
    MakeTableParam(t, "CHASSIS", v.podvozek);
    const tdefchassis* chassis =
        v.podvozek <= maxchassis ? &defvehicles.chassis[v.podvozek] : nullptr;
    MakeTableParam(t, "CHASSIS_WEIGHT", chassis ? chassis->weight : 0);
    MakeTableParam(t, "CHASSIS_MOVEMENT_TYPE", chassis ? chassis->movement_type : 0);
    MakeTableParam(t, "ENGINE", v.motor);
    MakeTableParam(t, "WEAPON", v.zbran);
    // An unarmed vehicle's table lacks both payload keys, which a script reads as nil, not 0.
    if (v.zbran != 0) AddPayload(t, v.zbran);
    // A driver in the vehicle goes before a remote one, both for the second face and for the swap
    // button.
    const TQVUnit* driver = v.driver ? v.driver : v.Remote_driver;
    if (driver) {
        MakeTableParam(t, "ID2", driver->cislo);
        MakeTableParam(t, "HEALTH2", driver->health);
        MakeTableParam(t, "MAXHEALTH2", driver->maxhealth);
        MakeTableParam(t, "TEXTURE2", FaceTexture(driver->cislo));
        if (setSwap) KGUISwapID = driver->cislo;
    } else {
        // The same four keys are written without a driver; 1000 of 1000 keeps the ratio of the two
        // health values at 1.
        MakeTableParam(t, "ID2", 0);
        MakeTableParam(t, "HEALTH2", 1000);
        MakeTableParam(t, "MAXHEALTH2", 1000);
        MakeTableParam(t, "TEXTURE2", 0);
    }
    MakeTableParamB(t, "CANATTACK", CanAttack(v.zbran));
}

// A building offers no swap target, so KGUISwapID keeps the 0 that MakeInfoPanelData put there.
void AddBuilding(std::string& t, const TQVBuilding& b) {
    MakeTableParam(t, "INFO", GetBuildingInfo(b));
    MakeTableParam(t, "VALUES", GetBuildingValues(b));
    MakeTableParam(t, "VALUESTEXT", BuildBuildingValuesText(b));
    MakeTableParam(t, "BUILDINGID", b.druh);
    const int32_t kind = GetBuildingKind(b.druh), kind1 = GetBuildingKind(b.druh1),
                  kind2 = GetBuildingKind(b.druh2);
    MakeTableParam(t, "KIND", kind);
    MakeTableParam(t, "KIND1", kind1);
    MakeTableParam(t, "KIND2", kind2);
    MakeTableParam(t, "KINDNAME", QuoteWide(Kelm2Ostr(GetKindName(kind))));
    MakeTableParam(t, "KIND1NAME", QuoteWide(Kelm2Ostr(GetKindName(kind1))));
    MakeTableParam(t, "KIND2NAME", QuoteWide(Kelm2Ostr(GetKindName(kind2))));
    MakeTableParam(t, "WEAPON", b.zbran);
    if (b.zbran != 0) AddPayload(t, b.zbran);
    MakeTableParam(t, "BUDINFO", GetBuildingSkillInfo(b));
    // The size test must come first: a kind past the table counts as no upgrade instead of being
    // read.
    const bool upgrade = b.druh < defbuildings.buildings.size() &&
                         defbuildings.buildings[b.druh].upgraded_from != -1;
    MakeTableParamB(t, "BUDISUPGRADE", upgrade);
    MakeTableParam(t, "PHASE", GetBuildingPhase(b));
    MakeTableParamB(t, "CANATTACK", CanAttack(b.zbran));
    MakeTableParam(t, "RESEARCH", b.research);
    MakeTableParam(t, "RESEARCHNAME", QuoteWide(Kelm2Ostr(GetResearchName(b.research))));
    MakeTableParam(t, "QUEUE", GetBuildingQueue(b));
    MakeTableParam(t, "QUEUECOUNT", GetBuildingQueueCount(b));
    MakeTableParam(t, "FACTORYCURRENTBUILD", GetFactoryCurrentBuild(b));
    MakeTableParamB(t, "PATROL", b.ukol && b.ukol->patrol);
    MakeTableParam(t, "EXTENSIONS", GetExtensions(b));
    MakeTableParam(t, "EXTENSIONSCOUNT", GetExtensionsCount(b));
    MakeTableParam(t, "UNITSINSIDECOUNT", b.nuvnitr);
    MakeTableParam(t, "UNITSINSIDE", GetUnitsInsideBuilding(b));
}

// The unit to show: the active one, else of the selected placed or dead units the first vehicle
// or building, else the last human.
int32_t UnitToShow() {
    if (ActiveUnit) return ActiveUnit->cislo;
    int32_t human = 0;
    // A vehicle or building ends the search at once, while each further human replaces the one
    // before. With humans 3 and 5 and vehicle 8 selected the result is 8; without the vehicle it
    // is 5, and with nothing selected 0.
    for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->selected || !(u->placed || u->DeadUnit)) continue;
        if (u->FTyp == jednvozidlo || u->FTyp == jednbudova) return u->cislo;
        if (u->FTyp == jednclovek) human = u->cislo;
    }
    return human;
}

// With no clock installed the time stays 0, the age of the last rebuild too, and only reported
// changes or another unit cause a rebuild.
uint32_t Now() {
    return InfoPanelHooks.Clock ? InfoPanelHooks.Clock() : 0;
}

} // namespace

void MakeInfoPanelData(int32_t ID, bool SetKGUISwap, int32_t SortIndex, std::string& Result,
                       bool NoInsideData) {
    // Cleared before the unit is looked up, so a number that names no unit also leaves no swap
    // target.
    if (SetKGUISwap) KGUISwapID = 0;
    const TQVUnit* u = ID >= 1 && ID <= maxjednotky ? unit_by_number(ID) : nullptr;
    if (!u) {
        // A missing unit still gives a valid table, for the panel "{ID=0,SORTINDEX=-1}". Result is
        // replaced, never appended to.
        Result = "{ID=0,SORTINDEX=" + std::to_string(SortIndex) + "}";
        return;
    }
    std::string t;
    MakeTableParam(t, "SORTINDEX", SortIndex);
    MakeTableParam(t, "ID", ID);
    MakeTableParam(t, "TEXTURE", FaceTexture(ID));
    MakeTableParam(t, "TYP", u->FTyp);
    MakeTableParam(t, "HEALTH", u->health);
    MakeTableParam(t, "MAXHEALTH", u->maxhealth);
    MakeTableParam(t, "SIDE", u->strana);
    MakeTableParam(t, "NATION", u->narod);
    MakeTableParam(t, "ACTIVITY", u->FActivity);
    // Sent in whole hundredths: 0.256 becomes 25.6 and is rounded to 26.
    MakeTableParam(t, "MORALDR",
                   static_cast<int64_t>(std::lround(u->GetBFlagDamageReduction() * 100.0)));
    MakeTableParam(t, "SORTNUMBER", u->SortNumber);
    MakeTableParamB(t, "DEADUNIT", u->DeadUnit);
    MakeTableParam(t, "TRVANINAPADU", u->trvaninapadu);
    MakeTableParamB(t, "SELECTED", u->selected != 0);
    if (const TQVHuman* h = as_human(u))
        AddHuman(t, *h, SetKGUISwap, NoInsideData);
    else if (const TQVVehicle* v = as_vehicle(u))
        AddVehicle(t, *v, SetKGUISwap);
    else if (const TQVBuilding* b = as_building(u))
        AddBuilding(t, *b);
    Result = "{" + t + "}";
}

// The whole text serves as the change test, so a new field in MakeInfoPanelData needs no flag of
// its own. A field that changed at every build, however, would make every rebuild run the script.
// KGUISwapID is refreshed even when the text is the same and nothing is sent.
void UpdateInfoPanel() {
    std::string text;
    MakeInfoPanelData(KGUIInfoCislo, true, -1, text, false);
    if (text == LastInfoPanelData) return;
    LastInfoPanelData = text;
    if (InfoPanelHooks.RunLua) InfoPanelHooks.RunLua("FROMQV_INFOPANEL_UPDATE(" + text + ")");
}

void zjisti_info() {
    int32_t number = UnitToShow();
    const TQVUnit* unit = number > 0 ? unit_by_number(number) : nullptr;
    if (!unit) number = 0;
    const bool oldChanged = ipchanged;
    ipchanged = ipchanged || number != ipdata.number;
    // ipdata.number still holds the unit of the previous pass here, so it may be overwritten only
    // after this test.
    info_zmeneno = info_zmeneno || oldChanged || number != ipdata.number;
    info_hitpointychanged = false;
    // For this side the view follows the shown unit: selecting a unit of another side switches
    // SpectatorViewSide and marks the units as changed.
    if (unit && ktery_hrac == kSpectatorSide && unit->strana != SpectatorViewSide) {
        SpectatorViewSide = unit->strana;
        jednotky_zmeneny = true;
    }
    const uint32_t now = Now();
    // The distance is taken in either direction, so a clock that jumps back cannot wrap the
    // unsigned difference: now 100 and last 5000 give 4900, which rebuilds and sets the new start
    // time.
    const uint32_t since = now >= InfoLastTime ? now - InfoLastTime : InfoLastTime - now;
    if (info_zmeneno || number != KGUIInfoCislo || since >= kResendMs) {
        // Taken at every rebuild, whatever its cause, so a reported change also restarts the wait.
        InfoLastTime = now;
        KGUIInfoCislo = number;
        UpdateInfoPanel();
    }
    // The text comparison in UpdateInfoPanel is the change test of the shown unit's values.
    ipdata.number = number;
    ipdata.typ = unit ? unit->FTyp : 0;
    ipchanged = false;
}

void RefreshInfoPanel() {
    zjisti_info();
    if (info_zmeneno) info_hitpointychanged = false;
    if (info_hitpointychanged) UpdateInfoPanel();
    // Cleared here and not in zjisti_info, which only reads and raises it; zjisti_info called on
    // its own would rebuild at every call while the flag is up.
    info_zmeneno = false;
}

void reset_info_panel() {
    ipdata = {};
    ipchanged = false;
    info_hitpointychanged = false;
    KGUIInfoCislo = 0;
    KGUISwapID = 0;
    // No table text is empty, so after this the first table built differs from the stored text and
    // is sent.
    LastInfoPanelData.clear();
    InfoLastTime = 0;
}

} // namespace kelm

// The sounds of the units' own doings; see unit_sounds.h.
#include "sound/unit_sounds.h"

#include "core/archive/pak_stacks.h"
#include "core/sound/sound_system.h"
#include "map/power.h"
#include "rules/building_rules.h"
#include "rules/people_rules.h"
#include "rules/rule_lookups.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_sound_hooks.h"
#include "rules/vehicle_rules.h"
#include "sound/game_sounds.h"
#include "units/activity_codes.h"

namespace kelm {

namespace {

// The rules records a unit names; none beyond the tables (a damaged save or rules file).
const tdefchassis* Chassis(int32_t n) {
    // The table is used from 1, so 0 means no chassis. Callers take null as silence.
    return n >= 1 && n <= maxchassis ? &defvehicles.chassis[size_t(n)] : nullptr;
}
const tdefengine* Engine(int32_t n) {
    return n >= 1 && n <= maxengineslots ? &defvehicles.engines[size_t(n)] : nullptr;
}
const tdefweapon* Weapon(int32_t n) {
    return n >= 1 && n <= maxweapons ? &defvehicles.weapons[size_t(n)] : nullptr;
}
const tdefclass* HumanClass(int32_t n) {
    // Unlike the vehicle tables, class 0 is accepted here.
    return n >= 0 && n <= maxclasses ? &defhumans.classes[size_t(n)] : nullptr;
}

// An empty name and the word "none" both mean silence in the rules.
bool NoSoundName(const std::string& s) {
    return s.empty() || s == "none";
}

// Weapon fire on the fire channel: a looping sound keeps running while it plays, one played once
// starts again on every call.
void Fire(TQVUnit& obj, const std::string& dir, const std::string& name, bool cycle) {
    // A channel other than -1 is still in use. Without this test each shot of a looping weapon
    // would restart its sound.
    if (cycle && obj.zvukstrelby != -1) return;
    // The channel is handed over so that the new request's ID ends up in it. For "gun" and nation
    // 1 the result is Vehicles\am\gun.wav if that file exists.
    zapni_zvuk_jednotce(obj, obj.zvukstrelby, GetWaveName(dir, name, dir_narod(obj.narod)) + ".wav",
                        cycle, false);
}

// The file of a building's work by its activity, with whether it loops; empty for none.
std::string WorkSound(TQVBuilding& b, bool& loop) {
    // Set before any return, so the caller gets a defined value on every path.
    loop = false;
    const int32_t a = b.FActivity;
    if (a == act_build) return "Buildings\\build.wav";
    if (a == act_suspend) {
        loop = true;
        return "Buildings\\fire.wav";
    }
    // A factory that cannot work drops through to the idle rules at the end, and so does a lab in
    // the next test.
    if (a == act_mine || a == act_make_power ||
        (a == act_factory_construct && can_work_plus_power(&b)))
        return "Buildings\\work\\" + JmenoZvukuBudovy(b.druh);
    if (a == act_research && can_work_plus_power(&b)) {
        // The lab of the researched technology, of the building's nation; the generic lab when
        // nothing is researched. Rules without such a building play nothing.
        const int32_t t = b.research;
        const int32_t k = t >= 1 && t <= maxtechs
                              ? try_find_building(deftechs[size_t(t)].lab, b.narod)
                              : try_find_building(39, 1);
        // 0 means that no building matched. The empty name keeps the caller from starting
        // anything.
        if (k == 0) return {};
        loop = true;
        return "Buildings\\work\\" + JmenoZvukuBudovy(k);
    }
    if (b.nuvnitr == 0) return "Buildings\\select\\" + JmenoZvukuBudovy(b.druh);
    // Only the first occupant is looked at: a human there means silence, anything else the common
    // selection sound.
    if (as_human(b.uvnitr[1])) return {};
    return "Buildings\\select\\select12.wav";
}

} // namespace

// Drops the two-character prefix, so "b_depot" gives depot.wav. An unknown kind or an identifier
// of two characters or fewer gives just ".wav", so the result is never empty.
std::string JmenoZvukuBudovy(int32_t Druh) {
    if (Druh < 0 || size_t(Druh) >= defbuildings.buildings.size()) return ".wav";
    const std::string& ident = defbuildings.buildings[size_t(Druh)].ident;
    return (ident.size() > 2 ? ident.substr(2) : std::string()) + ".wav";
}

void zapni_motor_vozidlu(TQVVehicle& obj) {
    // A taken channel means the engine already runs, so repeated calls are harmless.
    if (obj.out_of_fuel || obj.zvuk != -1) return;
    const tdefchassis* chassis = Chassis(obj.podvozek);
    const tdefengine* engine = Engine(obj.motor);
    if (!chassis || !engine) return;
    // Chassis and engine names are joined, "trk" and "dsl" giving trkdsl.wav.
    const std::string file = chassis->sound + engine->sound + ".wav";
    std::string name = "Vehicles\\" + dir_narod(obj.narod) + file;
    // The archive is searched with the Effects folder in front, while the name passed on to be
    // played goes without it.
    if (!DoesSoundPakFileExist("Effects\\" + name))
        name = "Vehicles\\" + dir_narod(chassis->nation) + file;
    zapni_zvuk_jednotce(obj, obj.zvuk, name, engine->sound_cycle, false);
}

void vypni_motor_vozidlu(TQVVehicle& obj) {
    // The false lets the loop come to its end instead of cutting it.
    vypni_zvuk_jednotce(obj.zvuk, false);
}

void zapni_strelbu_vozidlu(TQVVehicle& obj) {
    const tdefweapon* weapon = Weapon(obj.zbran);
    if (!weapon) return;
    Fire(obj, "Vehicles\\", weapon->sound, weapon->sound_cycle);
}

void vypni_strelbu_vozidlu(TQVVehicle& obj) {
    vypni_zvuk_jednotce(obj.zvukstrelby, false);
}

void zapni_strelbu_cloveku(TQVHuman& obj) {
    const tdefclass* cls = HumanClass(obj.povolani);
    // Comes before the carabine is considered, so a noble whose class has no sound name stays
    // silent with either weapon.
    if (!cls || NoSoundName(cls->sound_name)) return;
    const std::string name =
        obj.povolani == cl_noble && obj.AktivniUtok == 2 ? "carabine" : cls->sound_name;
    // The loop flag is the class's, also when the carabine replaces its name.
    Fire(obj, "People\\Weapons\\", name, cls->sound_cycle);
}

void zapni_strelbu_budove(TQVBuilding& obj) {
    const tdefweapon* weapon = Weapon(obj.zbran);
    if (!weapon || NoSoundName(weapon->sound)) return;
    Fire(obj, "Vehicles\\", weapon->sound, weapon->sound_cycle);
}

void zapni_praci_budove(TQVBuilding& obj) {
    // The selection sound and the remembered activity come before the early return, so both are
    // brought up to date even while a work sound plays. That sound itself is not changed here; a
    // new activity needs aktualizuj_zvuk_budovy.
    Zapni_zvuk_selektovane_zbrane(nullptr, &obj);
    cinnost_aktivni_budovy = obj.FActivity;
    if (obj.zvuk != -1) return;
    bool loop = false;
    const std::string name = WorkSound(obj, loop);
    if (!name.empty()) zapni_zvuk_jednotce(obj, obj.zvuk, name, loop, false);
}

void vypni_praci_budove(TQVBuilding& obj) {
    vypni_zvuk_jednotce(obj.zvuk, true);
    vypni_zvuk_jednotce(obj.zvukSpec, false);
    vypni_zvuk_jednotce(obj.zvukSpec2, true);
}

void aktualizuj_zvuk_budovy(TQVBuilding& obj) {
    // The old sound has to stop first, because zapni_praci_budove leaves a taken channel alone.
    if (obj.zvuk != -1) vypni_praci_budove(obj);
    zapni_praci_budove(obj);
}

void Zapni_zvuk_selektovane_zbrane(TQVVehicle* Vozidlo, TQVBuilding* Budova) {
    // The vehicle wins if both are given, and nothing happens if neither is.
    TQVUnit* unit = Vozidlo ? static_cast<TQVUnit*>(Vozidlo) : Budova;
    if (!unit) return;
    // Variants are reduced to their base weapon, so weapon 6 with base 8 is treated as the rocket.
    const int32_t weapon = getBaseWeapon(Vozidlo ? Vozidlo->zbran : Budova->zbran);
    std::string name;
    bool loop = false;
    if (weapon == 8 || weapon == 48) {
        name = Vozidlo ? "KelmiumRocket.wav" : "KelmiumRocket1.wav";
    } else if (weapon == 49) {
        name = "TimeLapser.wav";
        loop = true;
    } else if (weapon == 10) {
        name = "DoubleLaser.wav";
        loop = true;
    } else {
        // Other weapons leave zvukSpec2 as it was.
        return;
    }
    zapni_zvuk_jednotce(*unit, unit->zvukSpec2, "Vehicles\\Select\\" + name, loop, false);
}

// The controller's sound goes to zvukSpec and the weapon's to zvukSpec2, so a radar-controlled
// rocket vehicle plays both. A controller not listed, such as a human, adds no sound of its own.
void Zvuk_selekce_vozidla(TQVVehicle& Vozidlo) {
    const char* name = nullptr;
    switch (Vozidlo.controler) {
    case controler_radar:
        name = "RemoteControl.wav";
        break;
    case controler_computer:
        name = "ComputerControl.wav";
        break;
    case controler_apeman:
        name = "Ape.wav";
        break;
    default:
        break;
    }
    if (name)
        zapni_zvuk_jednotce(Vozidlo, Vozidlo.zvukSpec, std::string("Vehicles\\Select\\") + name,
                            false, false);
    Zapni_zvuk_selektovane_zbrane(&Vozidlo, nullptr);
}

void Vypni_zvuk_selekce_vozidla(TQVVehicle& Vozidlo) {
    vypni_zvuk_jednotce(Vozidlo.zvukSpec, false);
    vypni_zvuk_jednotce(Vozidlo.zvukSpec2, true);
}

// Switching off reaches only vehicles; for other units it returns without touching the fire
// channel.
void weapon_sound(TQVUnit& unit, bool on) {
    if (TQVVehicle* v = as_vehicle(&unit)) {
        if (on)
            zapni_strelbu_vozidlu(*v);
        else
            vypni_strelbu_vozidlu(*v);
    } else if (!on) {
        return;
    } else if (TQVHuman* h = as_human(&unit)) {
        zapni_strelbu_cloveku(*h);
    } else if (TQVBuilding* b = as_building(&unit)) {
        zapni_strelbu_budove(*b);
    }
}

void special_sound(TQVUnit& unit, TCombatSound sound) {
    // The starting value is used only if sound holds none of the listed values.
    TUnitSpecZvuk s = TUnitSpecZvuk::MastodontAttack;
    switch (sound) {
    case TCombatSound::MastodontAttack:
        s = TUnitSpecZvuk::MastodontAttack;
        break;
    case TCombatSound::TigerAttack:
        s = TUnitSpecZvuk::TigerAttack;
        break;
    case TCombatSound::ApemanAttack:
        s = TUnitSpecZvuk::ApemanAttack;
        break;
    case TCombatSound::NobleAttack:
        s = TUnitSpecZvuk::NobleAttack;
        break;
    case TCombatSound::VakomysDeath:
        s = TUnitSpecZvuk::VakomysDeath;
        break;
    case TCombatSound::LimTeleportation:
        s = TUnitSpecZvuk::LimTeleportation;
        break;
    }
    Zapni_jednotce_spec_zvuk(unit, s);
}

bool special_sound_playing(TQVUnit& unit) {
    // The channel and the sound system are tested first, so a silent unit or a program without
    // sound answers false.
    return unit.zvukSpec >= 0 && Sound && Sound->Playing(unit.zvukSpec);
}

} // namespace kelm

// The sounds of the units' own doings on their channels: a vehicle's engine (its chassis and
// engine name the file, in the vehicle's nation folder or else the chassis'), the weapon fire of
// vehicles, humans and buildings, a building's work by its activity, the selection sounds of a
// vehicle's controller and of special weapons. The programs' wiring hands them to the
// simulation, the selection and the drawing through UnitSoundHooks.
#pragma once

#include "units/combat_hooks.h"

#include <cstdint>
#include <string>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;

void zapni_motor_vozidlu(TQVVehicle& obj);
void vypni_motor_vozidlu(TQVVehicle& obj);
void zapni_strelbu_vozidlu(TQVVehicle& obj);
void vypni_strelbu_vozidlu(TQVVehicle& obj);
void zapni_strelbu_cloveku(TQVHuman& obj);
void zapni_strelbu_budove(TQVBuilding& obj);
void zapni_praci_budove(TQVBuilding& obj);
void vypni_praci_budove(TQVBuilding& obj);
void aktualizuj_zvuk_budovy(TQVBuilding& obj);
// The selection sound of a special weapon, of the vehicle when given, else of the building.
void Zapni_zvuk_selektovane_zbrane(TQVVehicle* Vozidlo, TQVBuilding* Budova);
void Zvuk_selekce_vozidla(TQVVehicle& Vozidlo);
void Vypni_zvuk_selekce_vozidla(TQVVehicle& Vozidlo);
// The building type's file name: its ident from the third character on, + ".wav".
std::string JmenoZvukuBudovy(int32_t Druh);

// The fight's sounds: a unit's weapon fire starting or ending (a human's and a building's shot
// sounds run out by themselves), a unit's special sound by the fight's name for it, and whether
// the unit's special sound is still playing.
void weapon_sound(TQVUnit& unit, bool on);
void special_sound(TQVUnit& unit, TCombatSound sound);
bool special_sound_playing(TQVUnit& unit);

} // namespace kelm

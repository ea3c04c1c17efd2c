// What a unit would be worth with a given human inside or as a given class, computed on private
// stand-by unit objects so that no real unit changes (the computer players' and the scripts'
// preview), the same figures of a real unit, and the strength of a side's people, vehicles and
// buildings for the debriefing.
#pragma once

#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;

struct TUnitFigures {
    int32_t speed = 0, defend = 0, sight = 0, range = 0, eff1 = 0, eff2 = 0, eff3 = 0;
    bool operator==(const TUnitFigures&) const = default;
};

struct TSideStrength {
    uint16_t people = 0, vehicles = 0, buildings = 0;
    bool operator==(const TSideStrength&) const = default;
};

// The stand-by objects: never in the unit table, never placed, kept for the program's life.
extern TQVHuman* fict_h;
extern TQVVehicle* fict_v;
extern TQVBuilding* fict_b;
extern TQVUnit* fict_oper;

void OpenFicts();
void CopyHuman(const TQVHuman& h);
void CopyVehicle(const TQVVehicle& v);
void CopyBuilding(const TQVBuilding& b);
void HumanAlone();
void VehicleAlone();
void BuildingAlone();
void VehicleHuman();
void BuildingHuman();

// The unit (or none) with the human (or none) inside, the human as class c when c is not 0.
TUnitFigures imagine(const TQVUnit* u, const TQVHuman* h, uint8_t c);
TUnitFigures get_unit_parameters(const TQVUnit* u);
TSideStrength side_strength(uint8_t side);

} // namespace kelm

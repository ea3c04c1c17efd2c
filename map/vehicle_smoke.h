// Vehicle smoke: the puffs that rise from a damaged vehicle and drift with the wind. The unit
// tick thickens or stops a vehicle's smoke by its damage and moves it; the unit overlays draw the
// ring (TQVVehicle::kour) newest first. Draws come from the drawing animations' stream, which the
// lockstep checksum leaves out: a program that draws nothing keeps no smoke and stays in step.
#pragma once

#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVVehicle;

// Starts a vehicle's smoke record: density 0..42 (0 makes no puffs), a puff's last picture
// 0..255. Other values raise ERangeError.
void init_kour_vozidla(TQVVehicle& v, int32_t hustota, int32_t velikost);
// A new density (0 stops new puffs); an empty ring gets an emitter again when it is above 0.
void change_kour_vozidla(TQVVehicle& v, int32_t hustota);
// One game tick of the vehicle's smoke: puffs move, age and leave, the emitter makes new ones.
void kour_vozidla(TQVVehicle& v);
// The unit tick's call for a vehicle: a density of 0..4 from its damage first (below 0 keeps the
// density), then the tick. Units without a smoke record are left alone.
void vehicle_smoke_tick(TQVUnit& u, int32_t hustota);

} // namespace kelm

// The hooks through which the unit state (rules/, a lower area) reaches the map's power, bases,
// unit statistics and sight, and the creators reach faces and names, set in one call that every
// program's wiring makes (and the tests that create units on a map).
#pragma once

namespace kelm {

// InstallPowerHooks, InstallBaseHooks, InstallUnitStatsHooks, InstallSightHooks and
// InstallFaceHooks, in that order.
void InstallMapStateHooks();

} // namespace kelm

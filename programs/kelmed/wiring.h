// What the editor (kelmed) connects: every hook of the libraries it shares with the game, in
// programs/kelmed/wiring.cpp. Its windows bind their own procedures (editor_procs,
// refresh_timer_procs, sail_command_hooks) to themselves while they live.
#pragma once

namespace kelm {

// Sets every hook the editor's game libraries use, once per program; the editor's start calls
// it before the engine exists.
void WireKelmed();

} // namespace kelm

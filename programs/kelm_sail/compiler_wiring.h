// What kelm_sail's compiling half connects: every hook it sets, in
// programs/kelm_sail/compiler_wiring.cpp (the world's half is wiring.cpp).
#pragma once

namespace kelm::sailtool {

// Sets every hook the compiling tool uses; its main block calls it first.
void WireKelmSailCompiler();

} // namespace kelm::sailtool

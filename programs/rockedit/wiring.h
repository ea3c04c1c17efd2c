// What rockedit connects: every hook it sets, in programs/rockedit/wiring.cpp.
#pragma once

namespace kelm {

// Sets every hook the stone editor uses; its main block calls it first.
void WireRockedit();

} // namespace kelm

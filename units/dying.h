// The per-tick passes after the unit activities: the charges (zpracuj_miny) that count down and
// explode, the dying (zpracuj_umirani) that moves units between fit, lying, burning and dead, and
// the corpses (zpracuj_mrtvoly) that age and disappear. The game tick runs them in the order
// charges, attacks, dying, corpses; the removal of the dead is its own.
#pragma once

#include <cstdint>

namespace kelm {

// Every fit unit loses a little health each tick (a debug switch).
extern bool hromadna_vrazda;
// The age at which a corpse is removed.
constexpr int32_t kCorpseLifetime = 11000;

void zpracuj_miny();
void zpracuj_umirani();
void zpracuj_mrtvoly();

} // namespace kelm

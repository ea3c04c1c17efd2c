// The floating-point unit's exception masks.
#pragma once

namespace kelm::platform {

// Masks all six floating-point exceptions (invalid operation, denormal operand, division by
// zero, overflow, underflow, precision) in both the SSE and the x87 unit of the calling thread,
// so that they give IEEE results instead of traps.
void MaskFloatingPointExceptions();
// True when all six are masked in the SSE unit (for checks and tests).
bool FloatingPointExceptionsMasked();

} // namespace kelm::platform

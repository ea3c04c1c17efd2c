// Exception masks through MXCSR and the x87 control word.
#include "platform/float_control.h"

#include <fenv.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace kelm::platform {

namespace {
#if defined(__x86_64__) || defined(__i386__)
constexpr unsigned kSseMasks = 0x1F80; // IM DM ZM OM UM PM
constexpr unsigned short kX87Masks = 0x003F;
#endif
} // namespace

void MaskFloatingPointExceptions() {
    fedisableexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
    // The denormal mask has no portable name.
    _mm_setcsr(_mm_getcsr() | kSseMasks);
    unsigned short cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    cw |= kX87Masks;
    __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
}

bool FloatingPointExceptionsMasked() {
#if defined(__x86_64__) || defined(__i386__)
    return (_mm_getcsr() & kSseMasks) == kSseMasks;
#else
    return fegetexcept() == 0;
#endif
}

} // namespace kelm::platform

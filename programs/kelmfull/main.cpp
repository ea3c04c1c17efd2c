// The game's main block, shared by the release build (kelmfull) and the debug build (kelm_debug,
// KELM_DEBUG_BUILD): fix the decimal separator, wait two seconds, then run the game.
#include "core/startup/command_line.h"
#include "core/startup/helpers.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
    kelm::SetParams(argc, argv);
    kelm::SetDotDecimalSeparator();
#if defined(KELM_DEBUG_BUILD) && KELM_DEBUG_BUILD
    // The debug build watches the tick count itself, so a debugger's pause shows in the wait.
    const uint32_t start = kelm::platform::GetTickCount();
    while (kelm::platform::GetTickCount() - start < 2000)
        kelm::platform::Sleep(1);
#else
    for (int i = 0; i < 20; ++i)
        kelm::CauseWait(100);
#endif
    return 0;
}

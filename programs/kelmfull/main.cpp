// The game's main block, shared by the release build (kelmfull) and the debug build (kelm_debug,
// KELM_DEBUG_BUILD): the modules start in their order (the wiring among them), the decimal
// separator is fixed, the program waits two seconds, then KelmInit runs the game's whole life; the
// modules end in the reverse order.
#include "core/startup/command_line.h"
#include "core/startup/helpers.h"
#include "core/startup/kelm_init.h"
#include "core/startup/module_init.h"
#include "core/text/number_words.h"
#include "front/startup_steps.h"
#include "pictures/pictures_module.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "programs/kelmfull/wiring.h"
#include "programs/wiring/core_wiring.h"
#include "rules/unit_table.h"
#include "sound/oal_sound_system.h"

int main(int argc, char** argv) {
    kelm::SetParams(argc, argv);
    // The logs and crash reports know their folder before the core's start opens the logs (the
    // wiring below binds the same with the rest).
    kelm::WireDiagnostics();
    kelm::TimeEarlyStartupStep("ModuleInitialization", [] {
        kelm::CoreModuleInitialization();
        // The unit model's start: its tables empty, its scratch units made, the random generator
        // seeded from the clock.
        kelm::units_startup();
        kelm::OALInitialization();
        // Every hook the game uses, set in one place (programs/kelmfull/wiring.cpp), with the
        // sound, front-end and network modules' starts that bind them.
        kelm::WireKelmfull();
        kelm::SetDotDecimalSeparator();
    });
    kelm::TimeEarlyStartupStep("StartDelay", [] {
#if defined(KELM_DEBUG_BUILD) && KELM_DEBUG_BUILD
        // The debug build watches the tick count itself, so a debugger's pause shows in the wait.
        const uint32_t start = kelm::platform::GetTickCount();
        while (kelm::platform::GetTickCount() - start < 2000)
            kelm::platform::Sleep(1);
#else
        for (int i = 0; i < 20; ++i)
            kelm::CauseWait(100);
#endif
    });
    kelm::KelmInit();
    kelm::FrontModuleFinalization();
    // Layers and sprite sets never freed show in the debug log while it is still open.
    kelm::PicturesModuleFinalization();
    kelm::OALFinalization();
    kelm::CoreModuleFinalization();
    return kelm::platform::kExitNormal;
}

// What the diagnostics need of the start-up; see diag_hooks.h.
#include "core/startup/diag_hooks.h"

#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/text/number_words.h"

namespace kelm {

// An empty WritableFolder counts as not yet chosen, so if neither candidate can be written, each
// call probes both again and still returns empty.
std::string ChosenWritableFolder() {
    if (WritableFolder.empty()) ChooseWritableFolder();
    return WritableFolder;
}

void FillCrashStartupInfo(TCrashStartupInfo& s) {
    s.AppTitle = AppTitle;
    s.Version = QV_VER;
    s.ModName = ModName;
    s.ModDir = ModDir;
    // Text first, number in parentheses: a ModVerS of "beta" gives "beta (" plus the number and
    // ")".
    s.ModVer = ModVerS + " (" + FloatToStr_DOT(ModVersion) + ")";
    s.Multiplayer = Multiplayer;
    s.DeveloperMode = DeveloperMode;
    s.ModCBMode = ModCBMode;
    s.OfficialMod = OfficialMod;
    s.InterfSide = InterfSide;
    s.MultiCore = MultiCore;
}

} // namespace kelm

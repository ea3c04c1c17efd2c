// A mod's extra archives (see mod_qvps.h).
#include "core/startup/mod_qvps.h"

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/text/ascii_text.h"
#include "platform/path.h"

namespace kelm {

// Links a mod's additional archives into GamePak_Dir and takes them out again. The list records
// the exact names AddModQVPs linked, and UnloadModQVPs removes by those same names, so both must
// change together.
std::vector<std::string> ModQVPList;

void AddModQVPs(const std::string& modDir) {
    // Comes before the checks below, so a refused folder name still drops the previous mod's
    // archives.
    if (!ModQVPList.empty()) UnloadModQVPs();
    if (!GamePak_Dir || !platform::IsContainedRelativeName(modDir)) return;
    std::string folder = platform::ResolvePath(ExeDir + "mods\\" + modDir);
    for (const auto& e : platform::ListDirectory(folder)) {
        // The length test keeps size() - 4 below from wrapping around, and skips a file named just
        // ".qvp".
        if (e.IsDirectory || e.Name.size() <= 4) continue;
        std::string lower = AsciiLower(e.Name);
        if (lower.substr(lower.size() - 4) != ".qvp" || lower == "mod.qvp" || lower == "sound.qvp")
            continue;
        // The extension goes but the case stays: "Extra.QVP" of mod "m" becomes "mods\m\Extra".
        std::string name = "mods\\" + modDir + "\\" + e.Name.substr(0, e.Name.size() - 4);
        // A listed name holding a backslash must not climb out of the mod's folder.
        if (!platform::IsContainedRelativeName(name)) {
            DebugLog(LOG_TentoMusiBytPrvni,
                     "Mod archive ignored (name leaves the game folder): " + e.Name);
            continue;
        }
        ModQVPList.push_back(name);
        GamePak_Dir->AddPakFile(name, true, TAddRule::All);
    }
}

void UnloadModQVPs() {
    if (GamePak_Dir)
        for (const auto& name : ModQVPList)
            GamePak_Dir->RemovePakFile(name);
    ModQVPList.clear();
}

} // namespace kelm

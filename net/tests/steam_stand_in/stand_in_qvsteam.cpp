// A stand-in for the Steam wrapper library, for the tests of the game's Steam binding: it reports
// Steam ready, knows a few achievements, answers with a fixed user, and writes every call it gets
// as a line to the file named by $KELM_STEAM_RECORD. Setting ACH_GBA fails once, so the game's
// retry shows; the user's statistics arrive at the first RunCallbacks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void (*stats_callback)() = nullptr;
void (*persona_callback)(uint64_t, int32_t) = nullptr;
bool stats_sent = false;
int gba_failures = 1;
const char* const kKnown[] = {"ACH_EON", "ACH_GBA", "ACH_MMB", "ACH_NOT_IN_THE_GAME"};

void Record(const std::string& line) {
    const char* path = std::getenv("KELM_STEAM_RECORD");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t QVSteam_Init() {
    Record("Init");
    return 1;
}
__attribute__((visibility("default"))) void QVSteam_Shutdown() {
    Record("Shutdown");
}
__attribute__((visibility("default"))) void QVSteam_RunCallbacks() {
    if (!stats_sent && stats_callback) {
        stats_sent = true;
        Record("statistics delivered");
        stats_callback();
    }
}
__attribute__((visibility("default"))) void QVSteam_SetCallback(void (*procedure)(), int32_t kind) {
    Record("SetCallback " + std::to_string(kind));
    if (kind == 0) stats_callback = procedure;
}
__attribute__((visibility("default"))) void
QVSteam_SetCallback_PersonaStateChange(void (*procedure)(uint64_t, int32_t)) {
    Record("SetCallback_PersonaStateChange");
    persona_callback = procedure;
}
__attribute__((visibility("default"))) const char* QVSteam_GetUserName() {
    return "Stand In";
}
__attribute__((visibility("default"))) uint64_t QVSteam_GetSteamID() {
    return 76561197960287930u;
}
__attribute__((visibility("default"))) int32_t QVSteam_GetNumAchievements() {
    return 4;
}
__attribute__((visibility("default"))) const char* QVSteam_GetAchievementName(int32_t index) {
    return index >= 0 && index < 4 ? kKnown[index] : nullptr;
}
__attribute__((visibility("default"))) bool QVSteam_GetAchievement(const char* name,
                                                                   uint8_t* reached) {
    Record(std::string("GetAchievement ") + name);
    *reached = std::strcmp(name, "ACH_MMB") == 0 ? 1 : 0;
    return true;
}
__attribute__((visibility("default"))) bool QVSteam_SetAchievement(const char* name) {
    if (std::strcmp(name, "ACH_GBA") == 0 && gba_failures > 0) {
        --gba_failures;
        Record(std::string("SetAchievement ") + name + " refused");
        return false;
    }
    Record(std::string("SetAchievement ") + name);
    return true;
}
__attribute__((visibility("default"))) bool QVSteam_ClearAchievement(const char* name) {
    Record(std::string("ClearAchievement ") + name);
    return true;
}
__attribute__((visibility("default"))) bool QVSteam_SetRichPresence(const char* key,
                                                                    const char* value) {
    Record(std::string("SetRichPresence ") + key + "=" + value);
    return true;
}
__attribute__((visibility("default"))) bool QVSteam_IsOverlayEnabled() {
    return false;
}
}

// A stand-in for the outside Steam wrapper: it starts when KELM_TEST_STEAM_INIT is "1" and
// reports as many subscribed items as KELM_TEST_SUBSCRIBED says; it counts its shutdowns.
#include <cstdint>
#include <cstdlib>

#define WRAPPER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int shutdowns = 0;
}

WRAPPER_EXPORT int32_t QVSteam_Init() {
    const char* v = std::getenv("KELM_TEST_STEAM_INIT");
    return v && v[0] == '1' ? 1 : 0;
}

WRAPPER_EXPORT void QVSteam_Shutdown() {
    ++shutdowns;
}

WRAPPER_EXPORT int32_t QVSteam_TestShutdowns() {
    return shutdowns;
}

WRAPPER_EXPORT uint32_t QVSteam_GetNumSubscribedItems() {
    const char* v = std::getenv("KELM_TEST_SUBSCRIBED");
    return v ? static_cast<uint32_t>(std::atoi(v)) : 0;
}

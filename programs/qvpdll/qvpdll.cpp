// qvpdll, the map-list library: a shared library for the dedicated server manager and other
// outside callers. It exports GetMultiMapList, which writes the multiplayer maps and their game
// types into "dedimanagertemp/" of the game folder (the folder of the program that loaded the
// library, or $KELM_HOME).
//
// No exception leaves the library: a caller of a C export may not be able to take one. An
// error is printed on standard error and kept for GetMultiMapListError.
#include "platform/path.h"
#include "tools/dediman/map_list.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <string>

namespace {

std::mutex call_mutex;
std::string last_error;

kelm::dediman::TMapListSession& Session() {
    static kelm::dediman::TMapListSession session;
    return session;
}

} // namespace

extern "C" {

// `mod`: a zero-terminated mod name, or nullptr for the plain game.
__attribute__((visibility("default"))) void GetMultiMapList(const char* mod) {
    std::lock_guard lock(call_mutex);
    last_error.clear();
    try {
        Session().GetMultiMapList(kelm::platform::DefaultGameDir(), mod);
    } catch (const std::exception& e) {
        last_error = e.what();
    } catch (...) {
        last_error = "Unknown error";
    }
    if (!last_error.empty()) std::fprintf(stderr, "GetMultiMapList: %s\n", last_error.c_str());
}

// The error of the last GetMultiMapList call, "" when it succeeded. Valid until the next call.
__attribute__((visibility("default"))) const char* GetMultiMapListError() {
    return last_error.c_str();
}

} // extern "C"

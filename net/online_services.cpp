// The online services as seen from the start-up; see online_services.h.
#include "net/online_services.h"

namespace kelm {

bool ClanbaseStarted = false;

void CheckForUpdates() {}

bool ClanbaseSendWinLoose_KeepTrying(int32_t, bool, bool, std::string& answer, const std::string&) {
    answer.clear();
    return false;
}

void SendWinLose(int32_t, bool, const std::string&) {}

} // namespace kelm

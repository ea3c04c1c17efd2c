// The online services the start-up and shutdown call: the update check and the result
// reports to the statistics and league services. The services are not connected yet, so each
// call does what it does when its service is unavailable: nothing is queued or sent, and every
// report answers that it was not delivered.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// True while a competition-league game was started.
extern bool ClanbaseStarted;

// Queues the request for the latest version; returns at once.
void CheckForUpdates();
// Sends the league result up to three times until the answer is "OK"; false when not delivered.
bool ClanbaseSendWinLoose_KeepTrying(int32_t resultKind, bool trainer, bool syncError,
                                     std::string& answer, const std::string& errorText);
// Sends the end-of-game statistics report when a master-server match is running and its report
// is still due.
void SendWinLose(int32_t resultKind, bool syncLoss, const std::string& errorText);

} // namespace kelm

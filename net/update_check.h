// The update check: at start-up the game fetches the update service's version list and tells
// the interface scripts the latest listed version and whether this installation is up to date.
// Until a list has been read the game counts as up to date, with the latest version 0.0.0.0.
#pragma once

#include "core/startup/globals.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

// Up to four "."-separated decimal numbers, 16 bits each (0 for a part that is none, and for
// missing parts).
std::array<uint16_t, 4> VersionNumbers(const std::string& Text);

// Queues the GET of the version list (from UpdateServiceHost, a kelm.ini setting) on the
// posting thread; returns at once. Without a host nothing is asked.
void CheckForUpdates();
// The version list's handler (posting thread): "QVPV" on line 0, the latest version on line 2.
void ProcessPatchStatus(const std::string& Reply);
// Queues FROMQV_QVUPDATESTATUS with the current result (OnlineServiceHooks.QueueLua).
void SendUpdateStatus();
// The Lua text SendUpdateStatus queues.
std::string UpdateStatusLua();
bool WeAreUpdated();
std::string GetLatestVersionAsString();
// Back to the start state (tests).
void ResetUpdateStatus();

} // namespace kelm

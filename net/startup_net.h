// What the multiplayer layer adds to the start-up: the join address a command line or a master
// server gives, the master-server game ids, and the start-up steps that join, host or report a
// closing program. The main block binds them (NetModuleInitialization) before it calls KelmInit.
#pragma once

#include "core/startup/kelm_init.h"

#include <string>

namespace kelm {

// Fills GameZoneHostIP from "a.b.c.d" or "a.b.c.d:port" (port 27963 when not given). False for
// an empty text. A text that does not print back the same (a host name, a part above 255, a bad
// port) ends the process: "<text> is not valid IP address".
bool ParseZoneIP(const std::string& text);

// Points the start-up's JoinHooks() at GameZoneHostIP and MultiDef's master-server game ids.
void BindJoinHooks();
// The join hooks, and the steps of the table that belong to the multiplayer layer:
// CreateConnLostForm, CheckForUpdates, Steam_Init, GetIPFromMS, SendClanbaseClosing,
// SendStatisticsClosing and DoneMulti.
void BindNetSteps(TKelmInitSteps& steps);
// The multiplayer layer's start: BindNetSteps on KelmInitSteps(), the diplomacy matrix as the
// order executor's, the multiplayer object (Multi) with the lockstep as the order queue's and
// the unit simulation's multiplayer hooks, and the multiplayer object's state in the crash
// report.
void NetModuleInitialization();

} // namespace kelm

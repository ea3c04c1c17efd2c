// What the multiplayer layer adds to the start-up: the join address a command line or a master
// server gives, the master-server game ids, and the start-up steps that join, host or report a
// closing program. The game's wiring binds them before it calls KelmInit.
#pragma once

#include "core/diag/crash_report.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace kelm {

// Fills GameZoneHostIP from "a.b.c.d" or "a.b.c.d:port" (port 27963 when not given). False for
// an empty text. A text that does not print back the same (a host name, a part above 255, a bad
// port) ends the process: "<text> is not valid IP address".
bool ParseZoneIP(const std::string& text);

// The join hooks' answers: MultiDef's master-server game ids, and the join code of
// GameZoneHostIP.
void SetMasterServerGameIds(uint32_t onServer0, uint32_t onServer1);
std::pair<uint32_t, uint32_t> MasterServerGameIds();
std::string ZoneHostJoinCode();
// The start-up steps that belong to the multiplayer layer: the lost-connection form, a game's
// address from the master server, the closing program's league and statistics results, and the
// multiplayer object's end.
void CreateConnLostForm();
std::string GetIPFromMasterServer(int32_t server, uint32_t id);
void SendClanbaseClosing();
void SendStatisticsClosing();
void DoneMultiplayer();
// The client, which lives as long as the program; its socket thread starts when multiplayer
// does. Its Lua statements go to the lockstep's, queued as it runs on its own thread.
void CreateMultiClient();
// The master-server thread, idle until the lobby asks for the Internet list; an error that ends
// it goes to OnError. It is closed with the multiplayer object's end.
void StartMasterServerThread(std::function<void(const std::string&)> OnError);
// Whether this program had joined a multiplayer game, for the crash report.
void ReportJoinedGame(TCrashGameInfo& info);

} // namespace kelm

// The multiplayer sync log: a ring of the last 20,000 lines of a compact per-tick listing of the
// shared game state, a weighted checksum of the same state sent to the peers every 20 ticks, and
// the dump (header, the script variables and the ring) written to the script log when peers
// drift apart or the player asks. Diagnostics only: nothing here changes the game.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

struct tvalue;

constexpr int32_t MaxDebugLogs = 20000;
extern std::array<std::string, MaxDebugLogs> DebugLogs;
extern int32_t DebugLogsPos;
// DebugLogsDumped (set after a dump) lives with the game tick, which dumps on a mismatch.

void AddDebugLog(const std::string& text);
void ClearSAILLog();
// The state listing of the current tick into the ring (nothing while logging is off).
void DebugLogAll();
// Header, "SAIL VARS:", "SAIL EXPORTS:", "SAIL LOCAL:" and the ring to the script log, in a new
// numbered file (nothing while logging is off); the ring is emptied.
void DebugLogsDump();
// The weighted sum of the shared state (32-bit, wrapping).
int32_t DebugCRC();
// Queues the checksum order "<tick>>:<tick>,<position>,<crc>" (multiplayer only).
void MultiplayerCRC();
// Once per game tick, in multiplayer only: the checksum when tick mod 20 is 5, then the listing.
void DoMultiplayerLog();

std::string GetNation(int32_t number);
std::string GetSkillz(int32_t a, int32_t b, int32_t c, int32_t d);
std::string GetPlayerNames();
std::string GetMapParams();
std::string value_to_string(const tvalue& value);

} // namespace kelm

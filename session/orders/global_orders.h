// The orders that are not unit orders: global settings every peer changes at the same tick
// ("&": random seeds, speed, difficulty, side change, spectator), the ping table, multiplayer
// checksums, and the custom and Lua commands. Numbers in their bodies are read strictly: a bad
// one drops the order (logged) and changes nothing, except that speed and difficulty take 0 for
// garbage (logged).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TQVUnit;
struct TOrderMsg;

extern uint8_t game_difficulty;

// The "&" order with the letter and its body. Also replay playback's entry for its "E" records.
void globalni_prikaz(char letter, const std::string& body);
bool Process_Random_Command(const std::string& body);
bool Process_Speed_Command(const std::string& body);
bool Process_Difficulty_Command(const std::string& body);
bool Process_SetSide(const std::string& body);
void Process_SetPlayerSpec(const std::string& body);
// Moves the units (numbers) to the side 0..8; other sides do nothing. The script built-in's
// entry too.
void DoSetSide(const std::vector<int32_t>& units, int32_t side);
void handlePings(const std::string& body);
void process_multiplayer_crc(const TOrderMsg& order);
// 155, 163, 158, 159: the side or command number and the body after " c:".
void process_command_custom(int32_t s, const std::string& body);
void process_command_TargetableSailNoUnit(int32_t s, const std::string& body);
void process_command_luatext(int32_t s, const std::string& body);
void process_command_luacustom(int32_t s, const std::string& body);
// Whether a Lua statement has the one form orders may run: a call of a plain global function
// (not one of the base library's) with literal arguments (numbers, plain strings, true, false,
// nil, and the placeholders %s and %u).
bool LuaCallFormAllowed(const std::string& statement);
// Writes all debug logs at once.
void DoDumpLogs();

} // namespace kelm

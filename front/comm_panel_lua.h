// The command panel's own Lua state: it runs "lua\CommPanel\commpanel.lua" from the archives,
// which may decide every button of a rebuild ("getButtons") and the class changes of humans in a
// building ("canChangeProfession", "canChangeProfessions"); an answer of -3 leaves the decision
// to the game. Its errors are reported in the host's words with the task name and the game goes
// on: the panel then keeps the game's own states. The table helpers build Lua tables on a stack.
#pragma once

#include "lua/lua_instance.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

struct lua_State;

namespace kelm {

class TQVUnit;

// The panel's error report: the text goes to the debug log, to the clipboard where a display is
// up, and to the handler when one is set (the tests read it there).
extern std::function<void(const std::string& text)> CommPanelErrorHandler;
// The last error text reported (empty none).
extern std::string CommPanelLastError;

class TCommPanelLUA : public TLuaInstance {
public:
    TCommPanelLUA();
    int32_t getButtons(int32_t page);
    int32_t canChangeProfession(const TQVUnit* unit, const TQVUnit* second, int32_t cls);
    void canChangeProfessions(const TQVUnit* unit, const TQVUnit* second, std::bitset<256>& set,
                              int32_t& code, int32_t maxClasses);
    // Reads the script's newButtons table at the top of the stack into LUAButtonData.
    void GetButtonsResult(lua_State* L, int index);
    // Runs a file of the archives as one chunk; a missing file is skipped.
    void GPInclude(const std::string& file);

    int32_t LAST_RESULT = 0;
    std::bitset<256> LAST_BYTESET;

protected:
    void CustomOpen() override;
};

// The unit fields of a unit as the panel script's tables carry them ("NATION", "SIDE", ...).
void PushCommPanelUnit(lua_State* L, const TQVUnit& unit);
// The statement text of a unit for the class-change questions.
std::string CommPanelHumanFields(const TQVUnit* unit);
std::string CommPanelBuildingFields(const TQVUnit* unit);

// Table helpers over the table at the top of the stack.
void luah_table_start(lua_State* L, const std::string& key);
void luah_table_start(lua_State* L, int32_t key);
void luah_table_end(lua_State* L);
void luah_pair(lua_State* L, const std::string& key, const std::string& value);
void luah_pair(lua_State* L, const std::string& key, float value);
void luah_pair(lua_State* L, const std::string& key, bool value);

} // namespace kelm

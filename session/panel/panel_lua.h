// The command panel script's Lua state: it runs "lua\CommPanel\commpanel.lua" from the archives
// with the four functions the script may call ("CP_RESULT", "CP_BYTESET", "GET_TECH",
// "GET_BUTTON") and asks it which class changes a human may make in a building; an answer of -3
// leaves the decision to the game's own rules. The interface's panel state adds the button pages
// to it (front/comm_panel_lua.h). The table helpers build Lua tables on a stack.
//
// The simulation's class-change question (ClassChangeAnswer) is asked of a state of its own,
// opened afresh for each question: the interface's calls into its own state, or an earlier game,
// can then never leave the script's globals different between the peers of a lockstep game.
#pragma once

#include "lua/lua_instance.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

class TQVHuman;
class TQVUnit;
struct TCommButton;

class TCommPanelLUA : public TLuaInstance {
public:
    TCommPanelLUA();
    int32_t canChangeProfession(const TQVUnit* unit, const TQVUnit* second, int32_t cls);
    void canChangeProfessions(const TQVUnit* unit, const TQVUnit* second, std::bitset<256>& set,
                              int32_t& code, int32_t maxClasses);
    // Runs a file of the archives as one chunk; a missing file is skipped.
    void GPInclude(const std::string& file);
    // The state's own instance, for the functions registered in it.
    static TCommPanelLUA* Of(lua_State* L);

    int32_t LAST_RESULT = 0;
    std::bitset<256> LAST_BYTESET;

    // The button record of 0-based index b for "GET_BUTTON", none outside the list. This state
    // reads the buttons of "interface\CommButtons.dat" when the script first asks.
    virtual const TCommButton* Button(int32_t b);
    // A Lua error in the state, in the host's words with the task name.
    virtual void Report(const std::string& text);

protected:
    void CustomOpen() override;

private:
    bool ButtonsRead = false;
    std::vector<TCommButton> Buttons;
};

// The class-change question of the game's rules: -3 the native rules, -2 allowed, -1 refused, any
// other value allowed with that class. A fresh state each time (see above).
int32_t ClassChangeAnswer(const TQVHuman& human, const TQVUnit* building, int32_t cls);
// The last error text the class-change state reported (empty none).
extern std::string ClassChangeLastError;

// Lua numbers to int32 by truncation; NaN and values outside int32 give 0.
int32_t CommPanelArgInt(lua_State* L, int index);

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

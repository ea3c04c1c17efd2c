// The command panel script's Lua state and the table helpers. See panel_lua.h.
#include "session/panel/panel_lua.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/vehicle_rules.h"
#include "session/panel/comm_buttons_file.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>
#include <string_view>

namespace kelm {

// Kept outside the class because ClassChangeAnswer makes a new instance for each question; a
// member would forget the last error every time.
std::string ClassChangeLastError;

namespace {

// The registry key under which a state keeps its instance.
const char kInstanceKey = 0;

// The way a script's answer comes back to C++: the statement run by canChangeProfession wraps the
// script's call in CP_RESULT, which stores the number in the instance. It returns nothing to Lua.
int CP_RESULT(lua_State* L) {
    if (TCommPanelLUA* p = TCommPanelLUA::Of(L)) p->LAST_RESULT = CommPanelArgInt(L, 1);
    return 0;
}

// Marks one number in the instance's set; several calls add up until canChangeProfessions clears
// it. Numbers outside 0..255 are ignored, but an argument that is not a number reads as 0 and
// marks 0.
int CP_BYTESET(lua_State* L) {
    const int32_t n = CommPanelArgInt(L, 1);
    if (TCommPanelLUA* p = TCommPanelLUA::Of(L); p && n >= 0 && n <= 255)
        p->LAST_BYTESET.set(size_t(n));
    return 0;
}

// A technology or side out of range still gives a table, only an empty one, so a script can index
// the result and finds nil.
int GET_TECH(lua_State* L) {
    const int32_t t = CommPanelArgInt(L, 1), s = CommPanelArgInt(L, 2);
    lua_newtable(L);
    if (t >= 1 && t <= maxtechs && s >= 0 && s <= 9) {
        const ttech& tech = techs[size_t(t)][size_t(s)];
        luah_pair(L, "default", tech.def);
        luah_pair(L, "enabled", tech.enab);
        luah_pair(L, "researched", tech.res);
        // The cast picks the number overload: an int converts equally well to float and to bool,
        // so the call would be ambiguous.
        luah_pair(L, "progress", float(tech.progress));
    }
    return 1;
}

// An unknown number gives the same keys with neutral values, and ID repeats what was asked, so the
// script need not test the result for nil.
int GET_BUTTON(lua_State* L) {
    const int32_t b = CommPanelArgInt(L, 1);
    TCommPanelLUA* p = TCommPanelLUA::Of(L);
    const TCommButton* button = p ? p->Button(b) : nullptr;
    lua_newtable(L);
    luah_pair(L, "ID", float(b));
    luah_pair(L, "HALF", button ? button->Half : false);
    luah_pair(L, "PRESSED", false);
    luah_pair(L, "STATE", float(1));
    // Must be a std::string: a plain "" is a pointer, which C++ would rather turn into a bool than
    // into a string, and the script would get true.
    luah_pair(L, "DISREASON", std::string());
    luah_pair(L, "COMMAND", float(button ? button->Command : 0));
    luah_pair(L, "NEXT", float(button ? button->Next : 0));
    luah_pair(L, "TECHREQ", float(button ? button->TechReq : 0));
    luah_pair(L, "LABTECH", float(button ? button->LabTech : 0));
    luah_pair(L, "COMMANDSTR", button ? button->CommandStr : std::string());
    return 1;
}

// Weapons count from 1, so 0 and numbers beyond the table give null.
const tdefweapon* WeaponDef(int32_t w) {
    return w >= 1 && w <= maxweapons ? &defvehicles.weapons[size_t(w)] : nullptr;
}

// Adds its keys to the table on top of the Lua stack. For a number without a definition CANATTACK
// is false and the two payload keys are left out.
void PushWeapon(lua_State* L, int32_t weapon) {
    luah_pair(L, "WEAPON", float(weapon));
    const tdefweapon* def = WeaponDef(weapon);
    luah_pair(L, "CANATTACK", def ? def->canattack : false);
    if (!def) return;
    luah_pair(L, "WEAPON_PAYLOADOVERRIDE", float(def->PayloadOverride));
    // A weapon with a base weapon takes the payload from the base, otherwise from itself. A base
    // number beyond the table gives payload 0.
    const tdefweapon* payload = def->base_weapon >= 1 ? WeaponDef(def->base_weapon) : def;
    luah_pair(L, "WEAPON_PAYLOAD", float(payload ? payload->attack.anim_type : 0));
}

// Checks the range before the lookup; -1 stands for a type that has no entry, so it cannot be
// mixed up with kind 0.
int32_t KindOf(int32_t type) {
    return type >= 1 && type < int32_t(defbuildings.buildings.size()) ? get_kind(type) : -1;
}

} // namespace

// The range is tested first because converting a double that does not fit an int32_t is undefined
// in C++. The limits allow for truncation: 2147483647.9 still gives 2147483647, while 2147483648,
// infinity and NaN give 0.
int32_t CommPanelArgInt(lua_State* L, int index) {
    const lua_Number n = lua_tonumber(L, index);
    if (!std::isfinite(n) || n >= 2147483648.0 || n <= -2147483649.0) return 0;
    return int32_t(n); // truncation
}

// Leaves the key and a new table on the stack. Pairs added from now on go into the new table,
// until luah_table_end stores it in its parent; each start needs its end, or the following keys
// land in the wrong table.
void luah_table_start(lua_State* L, const std::string& key) {
    lua_pushlstring(L, key.data(), key.size());
    lua_newtable(L);
}

void luah_table_start(lua_State* L, int32_t key) {
    lua_pushinteger(L, key);
    lua_newtable(L);
}

// The stack holds parent, key and child, so the parent is at -3. lua_settable takes off the key
// and the child, and the parent is on top again.
void luah_table_end(lua_State* L) {
    lua_settable(L, -3);
}

// Expects the table on top of the stack; it is at -3 once the key and the value lie above it. Both
// lengths are passed, so a zero byte does not cut the text.
void luah_pair(lua_State* L, const std::string& key, const std::string& value) {
    lua_pushlstring(L, key.data(), key.size());
    lua_pushlstring(L, value.data(), value.size());
    lua_settable(L, -3);
}

void luah_pair(lua_State* L, const std::string& key, float value) {
    lua_pushlstring(L, key.data(), key.size());
    lua_pushnumber(L, lua_Number(value));
    lua_settable(L, -3);
}

void luah_pair(lua_State* L, const std::string& key, bool value) {
    lua_pushlstring(L, key.data(), key.size());
    lua_pushboolean(L, value ? 1 : 0);
    lua_settable(L, -3);
}

// Writes the unit's keys into the table on top of the stack and leaves that table there. People
// and vehicles inside another unit are written by the same function into nested tables, for
// example building, INSIDE, 2, DRIVER.
void PushCommPanelUnit(lua_State* L, const TQVUnit& u) {
    luah_pair(L, "NATION", float(u.narod));
    luah_pair(L, "SIDE", float(u.strana));
    if (const TQVHuman* h = as_human(&u)) {
        luah_pair(L, "CLASS", float(h->povolani));
        luah_pair(L, "CLASSTYPE", float(int32_t(get_class_type(*h))));
        luah_pair(L, "CHARGE", float(h->charge));
    } else if (const TQVVehicle* v = as_vehicle(&u)) {
        luah_pair(L, "CONTROLLER", float(v->controler));
        luah_pair(L, "CHASSIS", float(v->podvozek));
        // A chassis number beyond the table gives null, and then weight and movement type are
        // written as 0.
        const tdefchassis* c =
            v->podvozek <= maxchassis ? &defvehicles.chassis[v->podvozek] : nullptr;
        luah_pair(L, "CHASSIS_WEIGHT", float(c ? c->weight : 0));
        luah_pair(L, "CHASSIS_MOVEMENT_TYPE", float(c ? c->movement_type : 0));
        luah_pair(L, "ENGINE", float(v->motor));
        PushWeapon(L, v->zbran);
        // Only one of the two tables is written: a driver on board goes before a remote one.
        if (v->driver) {
            luah_table_start(L, "DRIVER");
            PushCommPanelUnit(L, *v->driver);
            luah_table_end(L);
        } else if (v->Remote_driver) {
            luah_table_start(L, "REMOTEDRIVER");
            PushCommPanelUnit(L, *v->Remote_driver);
            luah_table_end(L);
        }
    } else if (const TQVBuilding* b = as_building(&u)) {
        luah_pair(L, "BUILDINGID", float(b->druh));
        luah_pair(L, "KIND", float(KindOf(b->druh)));
        // KIND1 and KIND2 are -1 when the building has no such second type.
        luah_pair(L, "KIND1", float(b->druh1 ? KindOf(b->druh1) : -1));
        luah_pair(L, "KIND2", float(b->druh2 ? KindOf(b->druh2) : -1));
        luah_table_start(L, "INSIDE");
        // Limits the count to the size of the array. The keys are the slot numbers and empty slots
        // are skipped: with slots 1 and 3 of 3 filled, the table has keys 1 and 3 and INSIDECOUNT
        // is 3, so a script should count with INSIDECOUNT.
        const int32_t n = std::min<int32_t>(b->nuvnitr, maxuvnitr);
        for (int32_t i = 1; i <= n; ++i)
            if (const TQVUnit* in = b->uvnitr[size_t(i)]) {
                luah_table_start(L, i);
                PushCommPanelUnit(L, *in);
                luah_table_end(L);
            }
        luah_table_end(L);
        luah_pair(L, "INSIDECOUNT", float(n));
        luah_pair(L, "ACTIVITY", float(b->FActivity));
        PushWeapon(L, b->zbran);
    }
}

// Gives the inside of a Lua table constructor, where a comma after the last field is allowed. A
// unit that is no human keeps its side and nation but has class 0; without a unit all four are 0.
std::string CommPanelHumanFields(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    const int32_t cls = h ? h->povolani : 0;
    const int32_t type = h ? int32_t(get_class_type(*h)) : 0;
    return "SIDE=" + std::to_string(u ? u->strana : 0) +
           ",NATION=" + std::to_string(u ? u->narod : 0) + ",CLASS=" + std::to_string(cls) +
           ",CLASSTYPE=" + std::to_string(type) + ",";
}

// The same form for the building. Anything that is no building gives zeros in all fields, its own
// side included.
std::string CommPanelBuildingFields(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    if (!b) return "SIDE=0,NATION=0,KIND=0,BUILDINGTYPE=0";
    return "SIDE=" + std::to_string(b->strana) + ",NATION=" + std::to_string(b->narod) +
           ",KIND=" + std::to_string(KindOf(b->druh)) + ",BUILDINGTYPE=" + std::to_string(b->druh) +
           ",";
}

TCommPanelLUA::TCommPanelLUA() {
    FDoGarbage = false;
}

// Finds the instance from inside a C function that has only the Lua state. The address of
// kInstanceKey is the key, not its value. Without an entry lua_touserdata returns null, which is
// why the callers test the result.
TCommPanelLUA* TCommPanelLUA::Of(lua_State* L) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kInstanceKey);
    auto* p = static_cast<TCommPanelLUA*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return p;
}

// The order matters: the instance pointer, the error callback and the functions have to be in
// place before the script is loaded, since its top-level code may already call them or fail.
void TCommPanelLUA::CustomOpen() {
    lua_State* L = Lua();
    lua_pushlightuserdata(L, this);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kInstanceKey);
    FErrorCallback = [this](const std::string& text) { Report(text); };
    RegFunc("CP_RESULT", CP_RESULT);
    RegFunc("CP_BYTESET", CP_BYTESET);
    RegFunc("GET_TECH", GET_TECH);
    RegFunc("GET_BUTTON", GET_BUTTON);
    GPInclude("lua\\CommPanel\\commpanel.lua");
}

// Reads the file at the first request and keeps the buttons for the life of the instance. The
// index here counts from 0, and anything outside the list gives null.
const TCommButton* TCommPanelLUA::Button(int32_t b) {
    if (!ButtonsRead) {
        // Set before reading, so a missing or damaged file is tried only once.
        ButtonsRead = true;
        int32_t size = 0;
        // The reader fills pages as well; only the buttons are kept.
        std::vector<TCommButtonPage> pages;
        std::string error;
        // A missing or damaged file has no buttons, as the panel then has none.
        if (const auto bytes = GamePakGetMemAndReadFile_RS("interface\\CommButtons.dat", size);
            !bytes ||
            !ReadCommButtons(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                pages, Buttons, error))
            Buttons.clear();
    }
    return b >= 0 && b < int32_t(Buttons.size()) ? &Buttons[size_t(b)] : nullptr;
}

void TCommPanelLUA::Report(const std::string& text) {
    // Every question has a state of its own, so a failing script would log at every question.
    if (text == ClassChangeLastError) return;
    ClassChangeLastError = text;
    DebugLog(LOG_ENGINE, "CommPanelLUA: " + text, true);
}

// A missing file is passed over without a report. Its functions are then undefined, so a later
// question fails and keeps the -3 set before the call.
void TCommPanelLUA::GPInclude(const std::string& file) {
    int32_t size = 0;
    const auto bytes = GamePakGetMemAndReadFile_RS(file, size);
    if (!bytes) return;
    lua_State* L = Lua();
    // Only compiles the script. The status goes on to RunChunk, and the stack is cleared
    // afterwards whatever the outcome.
    const int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()),
                                       bytes->size(), file.c_str());
    RunChunk(status, file);
    lua_settop(L, 0);
}

// Returns -1 without a unit, -3 when the statement fails, and otherwise the script's own number. A
// script function that returns nothing gives 0, not -3, because CP_RESULT still runs and reads the
// absent argument as 0.
int32_t TCommPanelLUA::canChangeProfession(const TQVUnit* unit, const TQVUnit* second,
                                           int32_t cls) {
    if (!unit) return -1;
    // A statement that fails leaves the game's own rules.
    LAST_RESULT = -3;
    // Builds a statement such as CP_RESULT(canChangeProfession({SIDE=1,...},{SIDE=1,...},5)).
    // LAST_RESULT is set by the callback while ToLua runs, so it is read only afterwards.
    ToLua("CP_RESULT(canChangeProfession({" + CommPanelHumanFields(unit) + "},{" +
              CommPanelBuildingFields(second) + "}," + std::to_string(cls) + "))",
          "TCommPanelLUA.canChangeProfession");
    return LAST_RESULT;
}

// Asks for all classes in one call: the script marks each allowed class with CP_BYTESET and
// returns a code through CP_RESULT. Without a unit the set is empty and the code is -1.
void TCommPanelLUA::canChangeProfessions(const TQVUnit* unit, const TQVUnit* second,
                                         std::bitset<256>& set, int32_t& code, int32_t maxClasses) {
    set.reset();
    if (!unit) {
        code = -1;
        return;
    }
    // The same instance may be asked again, so marks from the last question must be cleared first.
    LAST_BYTESET.reset();
    LAST_RESULT = -3;
    ToLua("CP_RESULT(canChangeProfessions({" + CommPanelHumanFields(unit) + "},{" +
              CommPanelBuildingFields(second) + "}," + std::to_string(maxClasses) + "))",
          "TCommPanelLUA.canChangeProfessions");
    code = LAST_RESULT;
    // Copied even when the statement failed; marks made before the failure are then still in it,
    // so the caller has to look at the code first.
    set = LAST_BYTESET;
}

// Opens a state of its own for a single question, so the script is loaded anew each time and keeps
// no values between questions.
int32_t ClassChangeAnswer(const TQVHuman& human, const TQVUnit* building, int32_t cls) {
    TCommPanelLUA state;
    state.Open();
    return state.canChangeProfession(&human, building, cls);
}

} // namespace kelm

// The command panel's Lua state and the table helpers. See comm_panel_lua.h.
#include "front/comm_panel_lua.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "front/comm_panel.h"
#include "platform/clipboard.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/vehicle_rules.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"

#include <cmath>
#include <lua.hpp>
#include <vector>

namespace kelm {

std::function<void(const std::string& text)> CommPanelErrorHandler;
std::string CommPanelLastError;

namespace {

// The functions run in the panel's own state, which the model owns.
TCommPanelLUA* PanelOf(lua_State* /*L*/) {
    return ButtonMenu ? ButtonMenu->Lua.get() : nullptr;
}

int32_t ArgInt(lua_State* L, int index) {
    const lua_Number n = lua_tonumber(L, index);
    if (!std::isfinite(n) || n >= 2147483648.0 || n <= -2147483649.0) return 0;
    return int32_t(n); // truncation
}

// The panel's error procedure: the report goes on, the game keeps running.
void Err(const std::string& text) {
    const bool repeated = text == CommPanelLastError;
    CommPanelLastError = text;
    if (CommPanelErrorHandler) CommPanelErrorHandler(text);
    // A failing rebuild repeats four times a second; the log and the clipboard get it once.
    if (repeated) return;
    DebugLog(LOG_DX, "CommPanelLUA: " + text, true);
    // Only a running display has a clipboard the player can paste from.
    if (platform::DesktopClipboard()) platform::SetClipboardText(text);
}

int CP_RESULT(lua_State* L) {
    if (TCommPanelLUA* p = PanelOf(L)) p->LAST_RESULT = ArgInt(L, 1);
    return 0;
}

int CP_BYTESET(lua_State* L) {
    const int32_t n = ArgInt(L, 1);
    if (TCommPanelLUA* p = PanelOf(L); p && n >= 0 && n <= 255) p->LAST_BYTESET.set(size_t(n));
    return 0;
}

int GET_TECH(lua_State* L) {
    const int32_t t = ArgInt(L, 1), s = ArgInt(L, 2);
    lua_newtable(L);
    if (t >= 1 && t <= maxtechs && s >= 0 && s <= 9) {
        const ttech& tech = techs[size_t(t)][size_t(s)];
        luah_pair(L, "default", tech.def);
        luah_pair(L, "enabled", tech.enab);
        luah_pair(L, "researched", tech.res);
        luah_pair(L, "progress", float(tech.progress));
    }
    return 1;
}

void PushButtonFields(lua_State* L, int32_t b) {
    const TCommButton* button = ButtonMenu ? ButtonMenu->GetButton(b) : nullptr;
    luah_pair(L, "ID", float(b));
    luah_pair(L, "HALF", button ? button->Half : false);
    luah_pair(L, "PRESSED", false);
    luah_pair(L, "STATE", float(1));
    luah_pair(L, "DISREASON", std::string());
    luah_pair(L, "COMMAND", float(button ? button->Command : 0));
    luah_pair(L, "NEXT", float(button ? button->Next : 0));
    luah_pair(L, "TECHREQ", float(button ? button->TechReq : 0));
    luah_pair(L, "LABTECH", float(button ? button->LabTech : 0));
    luah_pair(L, "COMMANDSTR", button ? button->CommandStr : std::string());
}

int GET_BUTTON(lua_State* L) {
    lua_newtable(L);
    PushButtonFields(L, ArgInt(L, 1));
    return 1;
}

const tdefweapon* WeaponDef(int32_t w) {
    return w >= 1 && w <= maxweapons ? &defvehicles.weapons[size_t(w)] : nullptr;
}

void PushWeapon(lua_State* L, int32_t weapon) {
    luah_pair(L, "WEAPON", float(weapon));
    const tdefweapon* def = WeaponDef(weapon);
    luah_pair(L, "CANATTACK", def ? def->canattack : false);
    if (!def) return;
    luah_pair(L, "WEAPON_PAYLOADOVERRIDE", float(def->PayloadOverride));
    const tdefweapon* payload = def->base_weapon >= 1 ? WeaponDef(def->base_weapon) : def;
    luah_pair(L, "WEAPON_PAYLOAD", float(payload ? payload->attack.anim_type : 0));
}

int32_t KindOf(int32_t type) {
    return type >= 1 && type < int32_t(defbuildings.buildings.size()) ? get_kind(type) : -1;
}

void PushArtifacts(lua_State* L) {
    luah_table_start(L, "ARTIFACTUSE");
    const size_t side = size_t(std::clamp(ktery_hrac, 0, 9));
    for (int32_t k = 1; k <= 15; ++k) {
        luah_table_start(L, k);
        luah_pair(L, "LABID", float(artifact_use[side][size_t(k)].lab));
        luah_pair(L, "STATE", float(artifact_use[side][size_t(k)].state));
        luah_table_end(L);
    }
    luah_table_end(L);
}

void PushLuaButtons(lua_State* L) {
    lua_newtable(L);
    for (int32_t slot = 0; slot < 9; ++slot) {
        luah_table_start(L, slot + 1);
        for (int32_t half = 0; half < 2; ++half) {
            const TLUAButtonData& d = LUAButtonData[size_t(slot)][size_t(half)];
            luah_table_start(L, half + 1);
            luah_pair(L, "ID", float(d.ID));
            luah_pair(L, "HALF", d.Half);
            luah_pair(L, "PRESSED", d.Pressed);
            luah_pair(L, "STATE", float(int32_t(d.State)));
            luah_pair(L, "DISREASON", d.DisReason);
            luah_pair(L, "COMMAND", float(d.Command));
            luah_pair(L, "NEXT", float(d.Next));
            luah_pair(L, "TECHREQ", float(d.TechReq));
            luah_pair(L, "LABTECH", float(d.LabTech));
            luah_pair(L, "COMMANDSTR", d.CommandStr);
            luah_table_end(L);
        }
        luah_table_end(L);
    }
}

void PushState(lua_State* L, const TCommButtonMenu& m) {
    lua_newtable(L);
    if (m.FCurUnit) {
        luah_table_start(L, "CURUNIT");
        PushCommPanelUnit(L, *m.FCurUnit);
        luah_pair(L, "ISHUMAN", m.FUnitHuman);
        luah_pair(L, "ISBUILDING", m.FUnitBuilding);
        luah_pair(L, "ISVEHICLE", m.FUnitVehicle);
        luah_pair(L, "ISINSIDE", m.FUnitInside);
        luah_pair(L, "ISNATURE", m.FUnitNature);
        luah_pair(L, "ISAMERICAN", m.FUnitAmer);
        luah_pair(L, "ISARABIAN", m.FUnitArab);
        luah_pair(L, "ISRUSSIAN", m.FUnitRus);
        luah_pair(L, "ISINBUILDING", m.FUnitInsideBuilding);
        luah_pair(L, "ISINVEHICLE", m.FUnitInsideVehicle);
        luah_table_end(L);
    }
    if (m.FCurHuman) {
        luah_table_start(L, "CURHUMAN");
        PushCommPanelUnit(L, *m.FCurHuman);
        luah_table_end(L);
    }
    if (SelectedUnit) {
        luah_table_start(L, "SELECTEDUNIT");
        PushCommPanelUnit(L, *SelectedUnit);
        luah_table_end(L);
    }
    luah_pair(L, "LASTSHIFT", m.FLastShift);
    luah_pair(L, "CURSORSTATE", float(int32_t(GetCursorState())));
    luah_pair(L, "SIDE", float(ktery_hrac));
    PushArtifacts(L);
}

} // namespace

void luah_table_start(lua_State* L, const std::string& key) {
    lua_pushlstring(L, key.data(), key.size());
    lua_newtable(L);
}

void luah_table_start(lua_State* L, int32_t key) {
    lua_pushinteger(L, key);
    lua_newtable(L);
}

void luah_table_end(lua_State* L) {
    lua_settable(L, -3);
}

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
        const tdefchassis* c =
            v->podvozek <= maxchassis ? &defvehicles.chassis[v->podvozek] : nullptr;
        luah_pair(L, "CHASSIS_WEIGHT", float(c ? c->weight : 0));
        luah_pair(L, "CHASSIS_MOVEMENT_TYPE", float(c ? c->movement_type : 0));
        luah_pair(L, "ENGINE", float(v->motor));
        PushWeapon(L, v->zbran);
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
        luah_pair(L, "KIND1", float(b->druh1 ? KindOf(b->druh1) : -1));
        luah_pair(L, "KIND2", float(b->druh2 ? KindOf(b->druh2) : -1));
        luah_table_start(L, "INSIDE");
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

std::string CommPanelHumanFields(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    const int32_t cls = h ? h->povolani : 0;
    const int32_t type = h ? int32_t(get_class_type(*h)) : 0;
    return "SIDE=" + std::to_string(u ? u->strana : 0) +
           ",NATION=" + std::to_string(u ? u->narod : 0) + ",CLASS=" + std::to_string(cls) +
           ",CLASSTYPE=" + std::to_string(type) + ",";
}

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

void TCommPanelLUA::CustomOpen() {
    FErrorCallback = Err;
    RegFunc("CP_RESULT", CP_RESULT);
    RegFunc("CP_BYTESET", CP_BYTESET);
    RegFunc("GET_TECH", GET_TECH);
    RegFunc("GET_BUTTON", GET_BUTTON);
    GPInclude("lua\\CommPanel\\commpanel.lua");
}

void TCommPanelLUA::GPInclude(const std::string& file) {
    int32_t size = 0;
    const auto bytes = GamePakGetMemAndReadFile_RS(file, size);
    if (!bytes) return;
    lua_State* L = Lua();
    const int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()),
                                       bytes->size(), file.c_str());
    RunChunk(status, file);
    lua_settop(L, 0);
}

int32_t TCommPanelLUA::getButtons(int32_t page) {
    if (!IsOpen()) return -3;
    lua_State* L = Lua();
    const int base = lua_gettop(L);
    lua_getglobal(L, "getButtons");
    PushLuaButtons(L);
    PushState(L, *ButtonMenu);
    lua_pushinteger(L, page);
    RunChunk(0, "TCommPanelLUA.getButtons", 3);
    int32_t result = -3;
    // A failed call left nothing: the game's own states apply.
    if (lua_gettop(L) >= base + 1) {
        result = ArgInt(L, base + 1);
        if (result != -3 && lua_gettop(L) >= base + 2) GetButtonsResult(L, base + 2);
    }
    lua_settop(L, base);
    return result;
}

void TCommPanelLUA::GetButtonsResult(lua_State* L, int index) {
    if (!lua_istable(L, index)) return;
    index = lua_absindex(L, index);
    int n = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // The key stays for the walk; every early stop clears the stack above the table.
        if (n >= 9 || !lua_istable(L, -1)) {
            lua_pop(L, 2);
            return;
        }
        const int slot = lua_gettop(L);
        int h = 0;
        lua_pushnil(L);
        while (lua_next(L, slot) != 0) {
            if (h >= 2 || !lua_istable(L, -1)) {
                lua_settop(L, index);
                return;
            }
            TLUAButtonData& d = LUAButtonData[size_t(n)][size_t(h)];
            const int half = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, half) != 0) {
                const char* key = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : nullptr;
                const std::string k = key ? key : "";
                if (k == "ID")
                    d.ID = ArgInt(L, -1);
                else if (k == "HALF")
                    d.Half = lua_toboolean(L, -1) != 0;
                else if (k == "PRESSED")
                    d.Pressed = lua_toboolean(L, -1) != 0;
                else if (k == "STATE")
                    d.State = TIconStateState(std::clamp(ArgInt(L, -1), 0, 3));
                else if (k == "DISREASON") {
                    size_t len = 0;
                    const char* s = lua_tolstring(L, -1, &len);
                    d.DisReason = s ? std::string(s, std::min<size_t>(len, 255)) : "";
                } else {
                    lua_settop(L, index);
                    return;
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
            ++h;
        }
        lua_pop(L, 1);
        ++n;
    }
}

int32_t TCommPanelLUA::canChangeProfession(const TQVUnit* unit, const TQVUnit* second,
                                           int32_t cls) {
    if (!unit) return -1;
    // A statement that fails leaves the game's own rules.
    LAST_RESULT = -3;
    ToLua("CP_RESULT(canChangeProfession({" + CommPanelHumanFields(unit) + "},{" +
              CommPanelBuildingFields(second) + "}," + std::to_string(cls) + "))",
          "TCommPanelLUA.canChangeProfession");
    return LAST_RESULT;
}

void TCommPanelLUA::canChangeProfessions(const TQVUnit* unit, const TQVUnit* second,
                                         std::bitset<256>& set, int32_t& code, int32_t maxClasses) {
    set.reset();
    if (!unit) {
        code = -1;
        return;
    }
    LAST_BYTESET.reset();
    LAST_RESULT = -3;
    ToLua("CP_RESULT(canChangeProfessions({" + CommPanelHumanFields(unit) + "},{" +
              CommPanelBuildingFields(second) + "}," + std::to_string(maxClasses) + "))",
          "TCommPanelLUA.canChangeProfessions");
    code = LAST_RESULT;
    set = LAST_BYTESET;
}

} // namespace kelm

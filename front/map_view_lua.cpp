// The game view's Lua functions; see map_view_lua.h.
#include "front/map_view_lua.h"

#include "core/text/lang_texts.h"
#include "drawing/minimap.h"
#include "front/game_dialogs.h"
#include "front/saved_game_list.h"
#include "front/start_flows.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "platform/path.h"
#include "session/command/selection.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/tick/game_tick_hooks.h"

#include <algorithm>
#include <lua5.2/lua.h>
#include <utility>

namespace kelm {

namespace {

// The table {X=x, Y=y} (and more fields) the functions answer with.
int push_xy(lua_State* L, int32_t x, int32_t y) {
    lua_newtable(L);
    lua_pushinteger(L, x);
    lua_setfield(L, -2, "X");
    lua_pushinteger(L, y);
    lua_setfield(L, -2, "Y");
    return 1;
}

// Map pixels lie well inside this bound (65535 hexes of 28 pixels); a point beyond it is on no
// map, and the searches never see it.
constexpr int64_t kFarOff = int64_t{1} << 24;

// The value clamped into the span from first to last widened by its own length on both sides:
// the scale conversions of a point from a script stay in range whatever the script gives.
int32_t near_span(int32_t v, int32_t first, int32_t last) {
    const int64_t w = std::max<int64_t>(int64_t{last} - first, 0);
    return static_cast<int32_t>(std::clamp<int64_t>(v, int64_t{first} - w, int64_t{last} + w));
}

int L_findhex(lua_State* L) {
    // Without a hex there, X is 0 and Y one past the map's last row.
    int32_t hx = 0, hy = 0;
    const int64_t px = int64_t{LuaInt(L, 1)} + mvr.x, py = int64_t{LuaInt(L, 2)} + mvr.y;
    bool found = false;
    if (map && (px < -kFarOff || px > kFarOff || py < -kFarOff || py > kFarOff))
        hy = map->hmaxy + 1;
    else if (map)
        found = mouse::find_hex(int32_t(px), int32_t(py), hx, hy);
    push_xy(L, hx, hy);
    lua_pushboolean(L, found);
    lua_setfield(L, -2, "FOUND");
    return 1;
}

int L_hextoscreen(lua_State* L) {
    const int32_t hx = LuaInt(L, 1), hy = LuaInt(L, 2);
    int32_t px = -1, py = -1;
    if (map && valid_hex(hx, hy)) hex_coordinates(hx, hy, px, py);
    return push_xy(L, px, py);
}

int L_getmvrxy(lua_State* L) {
    return push_xy(L, mvr.x, mvr.y);
}

int L_setmvrxy(lua_State* L) {
    // A centring on its way keeps the view.
    if (center_on_x != -1 || center_on_y != -1 || center_on_unit > 0) return 0;
    mvr.x = LuaInt(L, 1);
    mvr.y = LuaInt(L, 2);
    NormalizeMvrXY();
    return 0;
}

// Without a map both conversions answer 0, 0.
int L_maptominimap(lua_State* L) {
    int32_t x = 0, y = 0;
    if (map) {
        const TRect& m = map->maprect;
        map_to_minimap(near_span(LuaInt(L, 1), m.Left, m.Right),
                       near_span(LuaInt(L, 2), m.Top, m.Bottom), x, y);
    }
    return push_xy(L, x, y);
}

int L_minimaptomap(lua_State* L) {
    int32_t x = 0, y = 0;
    if (map)
        Minimap_to_map(near_span(LuaInt(L, 1), actrect32.Left, actrect32.Right),
                       near_span(LuaInt(L, 2), actrect32.Top, actrect32.Bottom), x, y);
    return push_xy(L, x, y);
}

int L_map_rect(lua_State* L) {
    const TRect r = map ? map->maprect : TRect{};
    push_xy(L, map ? r.Left : 0, map ? r.Top : 0);
    lua_pushinteger(L, map ? r.Right - r.Left : 0);
    lua_setfield(L, -2, "W");
    lua_pushinteger(L, map ? r.Bottom - r.Top : 0);
    lua_setfield(L, -2, "H");
    return 1;
}

int L_savenexit_check(lua_State* L) {
    constexpr const char* kInterrupt = "___interrupt";
    constexpr int32_t kQuestion = 603, kGoOn = 609, kDelete = 616, kKeep = 486;
    int32_t answer = -1;
    if (platform::FileExists(GameSavesFolder() + kInterrupt + ".qvp")) {
        answer = GameDialog(LangGetString(kQuestion),
                            {LangGetString(kGoOn), LangGetString(kDelete), LangGetString(kKeep)});
        if (answer == 0) {
            if (GameTickHooks.stop_game) GameTickHooks.stop_game();
            CloseGame();
            RunMap(TChangeMap::cm_load_saved, kInterrupt);
            SSaveGames.Delete(kInterrupt);
        } else if (answer == 1) {
            SSaveGames.Delete(kInterrupt);
        }
    }
    lua_pushinteger(L, answer);
    return 1;
}

} // namespace

void BindMapViewLua() {
    SetLuaApiFunction("QV_FINDHEX", L_findhex);
    SetLuaApiFunction("QV_HEXTOSCREEN", L_hextoscreen);
    SetLuaApiFunction("QV_GETMVRXY", L_getmvrxy);
    SetLuaApiFunction("QV_SETMVRXY", L_setmvrxy);
    SetLuaApiFunction("QV_MAPTOMINIMAPXY", L_maptominimap);
    SetLuaApiFunction("QV_MINIMAPTOMAPXY", L_minimaptomap);
    SetLuaApiFunction("QV_MAP_RECT", L_map_rect);
    SetLuaApiFunction("QV_SAVENEXIT_CHECK", L_savenexit_check);
}

} // namespace kelm

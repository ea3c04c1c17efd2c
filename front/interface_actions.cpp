// The in-game interface's remaining Lua functions; see interface_actions.h.
#include "front/interface_actions.h"

#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/display.h"
#include "front/game_screen.h"
#include "front/interface_bindings.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "map/bases.h"
#include "map/hex_map.h"
#include "platform/dialog.h"
#include "platform/utf.h"
#include "render/font_manager.h"
#include "render/ogl_font.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "sail/world/game_ui_defs.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/game_clock.h"

#include <algorithm>
#include <lua.hpp>

namespace kelm {

// No group is hidden at start.
bool DialogCHChecked = false, OtherCHChecked = false, HintCHChecked = false, ForceLogUpdate = false;
bool NeedMultiRunningChanged = false, NewMultiRunning = false;
TResourcePanel ResourcePanel;
TInterfaceActionHooks InterfaceActionHooks;

namespace {

constexpr int32_t kIconActionBase = 0xBB00;
// The screen sizes a script may ask for.
constexpr int32_t kMinScreenSide = 320, kMaxScreenSide = 16384;
// The mission's result when the player gives it up.
constexpr int32_t kMissionAbandoned = -4;

// The GUI's shift state of a button (0 left, 1 right), as a click makes it.
uint8_t ButtonShift(int32_t button) {
    const auto b = static_cast<uint8_t>(button == 1 ? 1 : 0);
    return KGUIDesktop ? KGUIDesktop->MakeShiftState(b, false) : static_cast<uint8_t>(8 << b);
}

int HookedSkillHint(lua_State* L, const std::function<void(int32_t)>& hook) {
    if (hook) hook(LuaInt(L, 1));
    return 0;
}

} // namespace

uint16_t SQVLUA_EncodeIconAction(int32_t iconType) {
    return static_cast<uint16_t>(iconType + kIconActionBase);
}

bool ShowGameMessage(const std::u16string& text, bool withGo) {
    if (!withGo) {
        platform::MessageBox(platform::Utf16ToUtf8(text), "Kelmfront", platform::MB_OK);
        return false;
    }
    // Yes looks at the place; a box nobody answers stays where the view is.
    const std::u16string question = text + u"\n\n" + LangGetString(TID_msg_Locate) + u"?";
    return platform::MessageBox(platform::Utf16ToUtf8(question), "Kelmfront",
                                platform::MB_YESNO | platform::MB_DEFBUTTON2) == platform::IDYES;
}

int QV_LOGCHECK(lua_State* L) {
    const bool on = LuaBool(L, 2);
    switch (LuaInt(L, 1)) {
    case 0:
        DialogCHChecked = on;
        break;
    case 1:
        OtherCHChecked = on;
        break;
    case 2:
        HintCHChecked = on;
        break;
    default:
        break;
    }
    ForceLogUpdate = true;
    return 0;
}

int QV_LOG_DBLCLICK(lua_State* L) {
    if (InterfaceActionHooks.LogDoubleClick) InterfaceActionHooks.LogDoubleClick(LuaInt(L, 1));
    return 0;
}

int QV_MINIMAP_CLICK(lua_State* L) {
    LastFaceMouseOver = nullptr;
    if (!map || !map->hexes || !GameRunning || !InterfaceActionHooks.MinimapClick) return 0;
    InterfaceActionHooks.MinimapClick(LuaInt(L, 1), LuaInt(L, 2), LuaInt(L, 3) == 0, ShiftState);
    return 0;
}

int QV_GETFONT(lua_State* L) {
    std::string name = LuaText(L, 1);
    std::replace(name.begin(), name.end(), '/', '\\');
    double scale = lua_tonumber(L, 2);
    TOGL_Font_Base* font = FontManager.GetFont(name, scale);
    if (font)
        lua_pushPointerAsString(L, font);
    else
        lua_pushstring(L, "0");
    return 1;
}

int QV_SETFONT_SHADER_RANGE(lua_State* L) {
    // Only a font the manager holds: a handle of anything else does nothing.
    auto* font = static_cast<TOGL_Font_Base*>(lua_stringtoPointer(L, 1));
    if (!font || !FontManager.Holds(font)) return 0;
    font->SetRange(lua_tonumber(L, 2), lua_tonumber(L, 3));
    return 0;
}

std::string RefreshPools() {
    ResourcePanel.ActiveNum = -1;
    ResourcePanel.Num = 0;
    const tpool* selected = nullptr;
    if (const TQVBuilding* b = as_building(ActiveUnit))
        if (const tbase* base = base_of(b->base)) selected = base->pool;
    std::string table = "{";
    for (int32_t p = 1; p <= std::min<int32_t>(npools, maxpools); ++p) {
        const tpool* pool = pools[static_cast<size_t>(p)].get();
        if (!pool || pool->side != ktery_hrac) continue;
        if (ResourcePanel.Num >= static_cast<int32_t>(ResourcePanel.Idx.size())) break;
        if (pool == selected) ResourcePanel.ActiveNum = ResourcePanel.Num;
        ResourcePanel.Idx[static_cast<size_t>(ResourcePanel.Num++)] = p;
        const auto n = [](int32_t v) { return std::to_string(v); };
        table += "[" + n(ResourcePanel.Num) + "]={mat1=" + n(pool->mats[1]) +
                 ",mat2=" + n(pool->mats[2]) + ",mat3=" + n(pool->mats[3]) +
                 ",powerneed=" + n(pool->power.need) + ",needmax=" + n(pool->power.needmax) +
                 ",prodmax=" + n(pool->power.prodmax) + ",prod=" + n(pool->power.prod) + "},";
    }
    table += "}";
    AdjustRTexts(25 * std::max(ResourcePanel.Num, 1));
    return "FROMQV_REFRESHPOOLS(" + std::to_string(ResourcePanel.Num) + "," +
           std::to_string(ResourcePanel.ActiveNum) + "," + table + ")";
}

int QV_RESOURCEBAR_CLICK(lua_State* L) {
    const int32_t entry = LuaInt(L, 1);
    if (entry < 0 || entry >= std::min<int32_t>(ResourcePanel.Num, 256)) return 0;
    const int32_t pool = ResourcePanel.Idx[static_cast<size_t>(entry)];
    if (pool < 1 || pool > npools || pool > maxpools || !pools[static_cast<size_t>(pool)]) return 0;
    const tpool* wanted = pools[static_cast<size_t>(pool)].get();
    for (int32_t b = 1; b <= std::min<int32_t>(nbases, maxbases); ++b) {
        const tbase* base = base_of(b);
        if (base && base->pool == wanted) {
            click_on_unit(base->depot, ButtonShift(LuaInt(L, 2)), true);
            break;
        }
    }
    return 0;
}

int QV_FORM_CLOSE_TOP(lua_State* L) {
    // Escape first leaves a placement or a target choice.
    bool answer = true;
    if (ghost_shown == 0 && GetCursorState() != CursorState_WaitForTarget)
        answer = InterfaceActionHooks.CloseTopForm
                     ? InterfaceActionHooks.CloseTopForm(lua_toboolean(L, 1) != 0)
                     : false;
    lua_pushboolean(L, answer);
    return 1;
}

int QV_TEAMSELECT_CANCEL(lua_State* L) {
    const std::string question =
        platform::Utf16ToUtf8(LangGetString(TID_InGame_File_menu_Confirm_Quit_Mission));
    if (platform::MessageBox(question, "Kelmfront", platform::MB_YESNO | platform::MB_DEFBUTTON2) !=
        platform::IDYES)
        return 0;
    end_of_mission = kMissionAbandoned;
    if (InterfaceActionHooks.CloseForm) InterfaceActionHooks.CloseForm(LuaInt(L, 1), 1);
    return 0;
}

int QV_ERROR(lua_State* L) {
    const std::u16string text = platform::Utf8ToUtf16(LuaText(L, 1));
    if (InterfaceActionHooks.ShowError)
        InterfaceActionHooks.ShowError(text);
    else
        ShowGameMessage(text, false);
    return 0;
}

int QV_DEBUG_RES(lua_State* L) {
    const int32_t w = LuaInt(L, 1), h = LuaInt(L, 2);
    // A size no display has would leave the window unusable.
    if (w < kMinScreenSide || h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide)
        return 0;
    ScrWidth = w;
    ScrHeight = h;
    ChangeCoopLevel();
    return 0;
}

int QV_GETICONTYPEINDEX(lua_State* L) {
    const int32_t icon = LuaInt(L, 1);
    const auto row = std::find_if(IconNames.begin(), IconNames.end(), [&](const TIconName& r) {
        return r.Icon != IT_ICONTYPE_END && static_cast<int32_t>(r.Icon) == icon;
    });
    lua_pushinteger(L, row == IconNames.end() ? 0 : row->LabTech);
    return 1;
}

int QV_MULTI_ENABLE(lua_State* L) {
    const bool on = LuaBool(L, 1);
    if (on != multi_running) {
        NeedMultiRunningChanged = true;
        NewMultiRunning = on;
    }
    return 0;
}

void BindInterfaceActionLua() {
    SetLuaApiFunction("QV_LOGCHECK", QV_LOGCHECK);
    SetLuaApiFunction("QV_LOG_DBLCLICK", QV_LOG_DBLCLICK);
    SetLuaApiFunction("QV_MINIMAP_CLICK", QV_MINIMAP_CLICK);
    SetLuaApiFunction("QV_INFO_SKILLHINTCLICK", [](lua_State* L) {
        return HookedSkillHint(L, InterfaceActionHooks.SkillHintClick);
    });
    SetLuaApiFunction("QV_INFO_SKILLHINTCLICK2", [](lua_State* L) {
        return HookedSkillHint(L, InterfaceActionHooks.SkillHintClick2);
    });
    SetLuaApiFunction("QV_GETFONT", QV_GETFONT);
    SetLuaApiFunction("QV_SETFONT_SHADER_RANGE", QV_SETFONT_SHADER_RANGE);
    SetLuaApiFunction("QV_RESOURCEBAR_CLICK", QV_RESOURCEBAR_CLICK);
    // Forms close with a result; QV_GAMEDIALOG_EXIT takes the result first.
    SetLuaApiFunction("QV_FORM_CLOSE", [](lua_State* L) {
        if (InterfaceActionHooks.CloseForm)
            InterfaceActionHooks.CloseForm(LuaInt(L, 1), LuaInt(L, 2));
        return 0;
    });
    SetLuaApiFunction("QV_GAMEDIALOG_EXIT", [](lua_State* L) {
        if (InterfaceActionHooks.CloseForm)
            InterfaceActionHooks.CloseForm(LuaInt(L, 2), LuaInt(L, 1));
        return 0;
    });
    SetLuaApiFunction("QV_TEAMSELECT_CLOSE", [](lua_State* L) {
        if (InterfaceActionHooks.CloseForm) InterfaceActionHooks.CloseForm(LuaInt(L, 1), 1);
        return 0;
    });
    SetLuaApiFunction("QV_TEAMSELECT_CANCEL", QV_TEAMSELECT_CANCEL);
    SetLuaApiFunction("QV_FORM_CLOSE_TOP", QV_FORM_CLOSE_TOP);
    SetLuaApiFunction("QV_ERROR", QV_ERROR);
    SetLuaApiFunction("QV_DEBUG_RES", QV_DEBUG_RES);
    SetLuaApiFunction("QV_GETICONTYPEINDEX", QV_GETICONTYPEINDEX);
    SetLuaApiFunction("QV_MULTI_ENABLE", QV_MULTI_ENABLE);
    SetLuaApiFunction("QV_LOBBY_SERVERLISTBOX_CLICK", [](lua_State* L) {
        if (InterfaceActionHooks.LobbyServerListClick)
            InterfaceActionHooks.LobbyServerListClick(LuaText(L, 1));
        return 0;
    });
    SetLuaApiFunction("QV_MULTILOBBY_IDLE", [](lua_State*) {
        if (InterfaceActionHooks.LobbyServerListIdle) InterfaceActionHooks.LobbyServerListIdle();
        return 0;
    });
}

} // namespace kelm

// The in-game interface's remaining Lua functions; see interface_actions.h.
#include "front/interface_actions.h"

#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/display.h"
#include "front/dx_controls.h"
#include "front/game_dialogs.h"
#include "front/game_screen.h"
#include "front/interface_bindings.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "map/bases.h"
#include "map/experience.h"
#include "map/hex_map.h"
#include "platform/dialog.h"
#include "platform/utf.h"
#include "render/font_manager.h"
#include "render/ogl_font.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/world/game_ui_defs.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/game_clock.h"

#include <algorithm>
#include <limits>
#include <lua.hpp>

namespace kelm {

// No group is hidden at start.
bool DialogCHChecked = false, OtherCHChecked = false, HintCHChecked = false, ForceLogUpdate = false;
// Set by QV_MULTI_ENABLE as a request and its wanted value; multi_running itself is not changed
// there.
bool NeedMultiRunningChanged = false, NewMultiRunning = false;
// Filled by RefreshPools and read by QV_RESOURCEBAR_CLICK, which needs Idx to turn a clicked entry
// back into a pool number.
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
    // Any value but 1 counts as the left button. Without a desktop the result is 8 for left and 16
    // for right.
    const auto b = static_cast<uint8_t>(button == 1 ? 1 : 0);
    return KGUIDesktop ? KGUIDesktop->MakeShiftState(b, false) : static_cast<uint8_t>(8 << b);
}

int HookedSkillHint(lua_State* L, const std::function<void(int32_t)>& hook) {
    if (hook) hook(LuaInt(L, 1));
    return 0;
}

} // namespace

namespace {

// The humans a skill hint chooses among, in its order: from the unit after the active one to
// the last, then from the first up to the active one itself; those the player may control and
// that stand on the map.
template <class Visit> void visit_skill_hint_candidates(Visit&& visit) {
    // With unit 5 of 8 active the order is 6, 7, 8, 1, 2, 3, 4, 5; with none active it is simply 1
    // to 8. The active unit comes last, so another human with equal values is found before it, and
    // if the click makes that one active, the next search goes on behind it.
    const int32_t active = ActiveUnit ? ActiveUnit->cislo : 0;
    const auto consider = [&](int32_t n) {
        TQVHuman* h = as_human(jednotky[n]);
        if (h && h->placed && unit_can_be_controled(h)) visit(*h);
    };
    for (int32_t n = active + 1; n <= njednotek; ++n)
        consider(n);
    for (int32_t n = 1; n <= active && n <= njednotek; ++n)
        consider(n);
}

// A unit that is not a human counts as level 0.
int32_t skill_level(const TQVUnit* u, size_t s) {
    const TQVHuman* h = as_human(u);
    return h ? h->skills[s] : 0;
}

// The experience a human still lacks for its next level in a skill; at the top level, all.
int64_t experience_lacking(const TQVHuman& h, size_t s) {
    if (h.skills[s] > 9) return std::numeric_limits<int32_t>::max();
    const auto& limits = explimits[exp_mode() ? 1 : 0];
    // bskills is taken off before the limit is looked up: skill 5 with bskills 2 gives index 4, so
    // the result is limits[4] minus the experience gained. The clamp keeps the index inside 0 to
    // 10.
    const int32_t next = std::clamp(h.skills[s] - h.bskills[s] + 1, 0, 10);
    return int64_t{limits[size_t(next)]} - h.experiences[s];
}

void click_skill_hint_choice(TQVUnit* chosen) {
    if (chosen) click_on_unit(chosen, uint8_t(ssLeft), true);
}

} // namespace

// Clicks the human with the highest level above the active unit's or, if nobody is above it, the
// first one level with it. With the active unit at 4 and others at 4, 6 and 6, the first 6 in
// visiting order is chosen. Skill numbers outside 1 to 4 do nothing.
void KGUI_SkillHintClick(int32_t skill) {
    if (skill < 1 || skill > 4) return;
    const size_t s = size_t(skill);
    const int32_t reference = skill_level(ActiveUnit, s);
    int32_t best = reference;
    TQVUnit *higher = nullptr, *equal = nullptr;
    visit_skill_hint_candidates([&](TQVHuman& h) {
        const int32_t level = h.skills[s];
        // Strictly greater, so among equally high levels the first visited stays chosen.
        if (level > best) {
            best = level;
            higher = &h;
        } else if (level == reference && !equal) {
            equal = &h;
        }
    });
    click_skill_hint_choice(higher ? higher : equal);
}

// Like KGUI_SkillHintClick, but looks for the human closest to the next level; on equal lack the
// higher level wins. If the active one lacks 300 and others lack 250, 100 and 100, the choice
// falls on the higher level of the last two.
void KGUI_SkillHintClick2(int32_t skill) {
    if (skill < 1 || skill > 4) return;
    const size_t s = size_t(skill);
    const TQVHuman* active = as_human(ActiveUnit);
    // With no active unit, 99 lies above any level a tie could bring, and the lack starts at its
    // maximum. A human at the top level then counts only as equal and is chosen only if nobody
    // lacks less.
    const int32_t reference_level = ActiveUnit ? skill_level(ActiveUnit, s) : 99;
    const int64_t reference_lack =
        active ? experience_lacking(*active, s) : std::numeric_limits<int32_t>::max();
    int64_t best_lack = reference_lack;
    int32_t best_level = reference_level;
    TQVUnit *better = nullptr, *equal = nullptr;
    visit_skill_hint_candidates([&](TQVHuman& h) {
        const int64_t lack = experience_lacking(h, s);
        const int32_t level = h.skills[s];
        if (lack < best_lack || (lack == best_lack && level > best_level)) {
            best_lack = lack;
            best_level = level;
            better = &h;
        } else if (lack == reference_lack && !equal) {
            equal = &h;
        }
    });
    click_skill_hint_choice(better ? better : equal);
}

// Icon 5 becomes 0xBB05. The sum fits 16 bits up to icon 0x44FF; a larger number would wrap
// around.
uint16_t SQVLUA_EncodeIconAction(int32_t iconType) {
    return static_cast<uint16_t>(iconType + kIconActionBase);
}

// Returns true only when the player answers Yes. Moving the view is left to the caller.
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

// The first argument picks the group: 0 dialogue and queries, 1 other notices, 2 hints. True hides
// the group.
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
    // A filter leaves the number of log entries as it was, so without this flag UpdateLog would
    // see no reason to rebuild.
    ForceLogUpdate = true;
    return 0;
}

int QV_LOG_DBLCLICK(lua_State* L) {
    if (InterfaceActionHooks.LogDoubleClick) InterfaceActionHooks.LogDoubleClick(LuaInt(L, 1));
    return 0;
}

int QV_MINIMAP_CLICK(lua_State* L) {
    // Forgotten before the checks, so even a click that is otherwise ignored clears it.
    LastFaceMouseOver = nullptr;
    if (!map || !map->hexes || !GameRunning || !InterfaceActionHooks.MinimapClick) return 0;
    InterfaceActionHooks.MinimapClick(LuaInt(L, 1), LuaInt(L, 2), LuaInt(L, 3) == 0, ShiftState);
    return 0;
}

// Returns the font as a pointer in text form, or "0" if there is none; QV_SETFONT_SHADER_RANGE
// takes the same text back. Slashes become backslashes before the lookup, so "a/b" asks for "a\b".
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

// Rebuilds the list of the player's pools and returns the Lua statement that shows it; the caller
// has to run it. Idx, Num and ActiveNum change on the way, so the statement and ResourcePanel
// describe the same list only until the next call.
std::string RefreshPools() {
    ResourcePanel.ActiveNum = -1;
    ResourcePanel.Num = 0;
    // Stays null unless the active unit is a building with a base. Null matches no listed pool,
    // and ActiveNum then stays -1.
    const tpool* selected = nullptr;
    if (const TQVBuilding* b = as_building(ActiveUnit))
        if (const tbase* base = base_of(b->base)) selected = base->pool;
    std::string table = "{";
    for (int32_t p = 1; p <= std::min<int32_t>(npools, maxpools); ++p) {
        const tpool* pool = pools[static_cast<size_t>(p)].get();
        if (!pool || pool->side != ktery_hrac) continue;
        if (ResourcePanel.Num >= static_cast<int32_t>(ResourcePanel.Idx.size())) break;
        // Must come before Num is raised, as ActiveNum counts from 0.
        if (pool == selected) ResourcePanel.ActiveNum = ResourcePanel.Num;
        // Idx counts from 0, the Lua table from 1. If pools 2 and 5 are the player's, Idx holds 2
        // and 5, the table has entries [1] and [2], and with pool 5 selected ActiveNum is 1.
        ResourcePanel.Idx[static_cast<size_t>(ResourcePanel.Num++)] = p;
        const auto n = [](int32_t v) { return std::to_string(v); };
        table += "[" + n(ResourcePanel.Num) + "]={mat1=" + n(pool->mats[1]) +
                 ",mat2=" + n(pool->mats[2]) + ",mat3=" + n(pool->mats[3]) +
                 ",powerneed=" + n(pool->power.need) + ",needmax=" + n(pool->power.needmax) +
                 ",prodmax=" + n(pool->power.prodmax) + ",prod=" + n(pool->power.prod) + "},";
    }
    table += "}";
    // 25 for each entry and room for at least one: no pool gives 25, three give 75.
    AdjustRTexts(25 * std::max(ResourcePanel.Num, 1));
    return "FROMQV_REFRESHPOOLS(" + std::to_string(ResourcePanel.Num) + "," +
           std::to_string(ResourcePanel.ActiveNum) + "," + table + ")";
}

int QV_RESOURCEBAR_CLICK(lua_State* L) {
    const int32_t entry = LuaInt(L, 1);
    // Entries count from 0, as in Idx. The pool behind one is checked again below, because it may
    // have gone since the last RefreshPools.
    if (entry < 0 || entry >= std::min<int32_t>(ResourcePanel.Num, 256)) return 0;
    const int32_t pool = ResourcePanel.Idx[static_cast<size_t>(entry)];
    if (pool < 1 || pool > npools || pool > maxpools || !pools[static_cast<size_t>(pool)]) return 0;
    const tpool* wanted = pools[static_cast<size_t>(pool)].get();
    for (int32_t b = 1; b <= std::min<int32_t>(nbases, maxbases); ++b) {
        const tbase* base = base_of(b);
        // Several bases can share a pool; the one with the lowest number has its depot clicked.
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
    // In those two states the script is told true and no form is closed. Otherwise the hook's
    // answer counts, or false without a hook.
    if (ghost_shown == 0 && GetCursorState() != CursorState_WaitForTarget)
        answer = InterfaceActionHooks.CloseTopForm
                     ? InterfaceActionHooks.CloseTopForm(lua_toboolean(L, 1) != 0)
                     : false;
    lua_pushboolean(L, answer);
    return 1;
}

int QV_TEAMSELECT_CANCEL(lua_State* L) {
    // The game's own question dialog, drawn by the scripts over the selection screen; answer 0
    // is yes.
    if (GameDialog(LangGetString(TID_InGame_File_menu_Confirm_Quit_Mission),
                   {LangGetString(TID_msg_Yes), LangGetString(TID_msg_No)}) != 0)
        return 0;
    // Set before the form closes, so the result is in place for whatever the closing sets off. The
    // form gets result 1, just as from QV_TEAMSELECT_CLOSE; only end_of_mission tells the two
    // apart.
    end_of_mission = kMissionAbandoned;
    if (InterfaceActionHooks.CloseForm) InterfaceActionHooks.CloseForm(LuaInt(L, 1), 1);
    return 0;
}

int QV_ERROR(lua_State* L) {
    const std::u16string text = platform::Utf8ToUtf16(LuaText(L, 1));
    // The game's question dialog with the one answer OK, waited for.
    if (InterfaceActionHooks.ShowError)
        InterfaceActionHooks.ShowError(text);
    else
        GameDialog(text, {LangGetString(TID_msg_Ok)});
    return 0;
}

int QV_DEBUG_RES(lua_State* L) {
    const int32_t w = LuaInt(L, 1), h = LuaInt(L, 2);
    // A size no display has would leave the window unusable.
    if (w < kMinScreenSide || h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide)
        return 0;
    // ChangeCoopLevel takes no size, so both globals are set before the call. The limits
    // themselves are allowed: 320 passes, 319 leaves everything as it was.
    ScrWidth = w;
    ScrHeight = h;
    ChangeCoopLevel();
    return 0;
}

int QV_GETICONTYPEINDEX(lua_State* L) {
    const int32_t icon = LuaInt(L, 1);
    // The end marker's row is left out, so its number, like an unknown icon, gives 0.
    const auto row = std::find_if(IconNames.begin(), IconNames.end(), [&](const TIconName& r) {
        return r.Icon != IT_ICONTYPE_END && static_cast<int32_t>(r.Icon) == icon;
    });
    lua_pushinteger(L, row == IconNames.end() ? 0 : row->LabTech);
    return 1;
}

int QV_MULTI_ENABLE(lua_State* L) {
    const bool on = LuaBool(L, 1);
    // Asking for the state that already holds makes no request.
    if (on != multi_running) {
        NeedMultiRunningChanged = true;
        NewMultiRunning = on;
    }
    return 0;
}

// The hooks are looked up when a script calls, not here, so they may be installed or replaced
// after the binding; a call without its hook does nothing or falls back as its function says.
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

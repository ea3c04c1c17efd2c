// The multiplayer screens' information functions: the attitudes between the sides, the traffic
// of the host's and the client's sockets, the diplomacy requests, localized texts and map
// descriptions, the selection history's keys and the GUI's click test; and a mod's file list and
// the debugging view of the mission script's state.
// Texts reach Lua quoted; numbers as decimals.
#include "core/archive/active_folders.h"
#include "core/archive/pak_listing.h"
#include "core/diag/serr.h"
#include "core/startup/game_folders.h"
#include "core/text/ascii_text.h"
#include "core/text/lang_texts.h"
#include "core/text/number_words.h"
#include "core/text/wide_string.h"
#include "front/game_screen.h"
#include "front/interface_actions.h"
#include "front/multi_room.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "net/diplomacy.h"
#include "net/multi.h"
#include "net/server.h"
#include "platform/path.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "sail/compiler/idents.h"
#include "sail/runtime/code.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/triggers.h"
#include "sail/runtime/values.h"

#include <lua5.2/lua.h>

namespace kelm {

namespace {

// Action numbers, not key codes: L_undo_redo has them encoded into the 16-bit key value that the
// key handler takes.
constexpr int32_t IT_SelectionUndo = 55;
constexpr int32_t IT_SelectionRedo = 56;

// The table does not come back as a return value. It goes out as a FROMQV_MULTI_ATTITUDES call run
// in the game's Lua, so the function reports zero results; L_stats and L_debug_sail answer the
// same way.
int L_attitudes(lua_State*) {
    RunInGameLua(AttitudesText());
    return 0;
}

int L_stats(lua_State*) {
    RunInGameLua(TrafficText());
    return 0;
}

// Both arguments are cut to their low byte before they reach the diplomacy code, so 257 arrives as
// 1 and -1 as 255. L_accept_state does the same.
int L_request_state(lua_State* L) {
    Diplomacy.RequestState(LuaInt(L, 1) & 0xFF, LuaInt(L, 2) & 0xFF);
    return 0;
}

int L_accept_state(lua_State* L) {
    Diplomacy.AcceptState(LuaInt(L, 1) & 0xFF, LuaInt(L, 2) & 0xFF);
    return 0;
}

int L_allied_victory(lua_State* L) {
    Diplomacy.AlliedVictoryState(LuaInt(L, 1));
    return 0;
}

// One leading '|' of the text is dropped before it goes to Lua; a second one would stay. The push
// passes the length, so the string needs no terminator.
int L_localization(lua_State* L) {
    std::u16string text = LangGetString(LuaInt(L, 1), true);
    if (!text.empty() && text[0] == u'|') text.erase(0, 1);
    const std::string utf8 = Utf16ToUtf8(text);
    lua_pushlstring(L, utf8.data(), utf8.size());
    return 1;
}

int L_multidesc(lua_State* L) {
    const std::string utf8 = Utf16ToUtf8(Get_MultiDesc(LuaText(L, 1)));
    lua_pushlstring(L, utf8.data(), utf8.size());
    return 1;
}

// The cast gives null for a null element and for an element that is no label, and the call then
// does nothing.
int L_loc_test(lua_State* L) {
    if (auto* label = dynamic_cast<TKGUI_Label*>(KGUI_Registry.GetElement(LuaInt(L, 1))))
        label->SetText(LangGetString(LuaInt(L, 2), true));
    return 0;
}

int L_click_test(lua_State* L) {
    KGUI_ClickTest = LuaBool(L, 1);
    return 0;
}

// True asks for undo, false for redo. The action is turned into a key value and handed to the game
// screen's key hook, so it runs through the key handling; with no hook set the call has no effect.
int L_undo_redo(lua_State* L) {
    const uint16_t key =
        SQVLUA_EncodeIconAction(LuaBool(L, 1) ? IT_SelectionUndo : IT_SelectionRedo);
    if (GameScreenCommandHooks.GameKeyDown) GameScreenCommandHooks.GameKeyDown(key);
    return 0;
}

// Lua gets nil when ScriptFileList refuses the request and an empty table when the folder holds no
// matching file, so a script can tell the two apart.
int L_file_list(lua_State* L) {
    // A missing or nil second argument becomes "*", which makes the mask "*.*".
    const std::string extension = lua_isnoneornil(L, 2) ? std::string("*") : LuaText(L, 2);
    const auto names = ScriptFileList(LuaText(L, 1), extension);
    if (!names) {
        lua_pushnil(L);
        return 1;
    }
    lua_createtable(L, int(names->size()), 0);
    for (size_t i = 0; i < names->size(); ++i) {
        const std::string& name = (*names)[i];
        lua_pushlstring(L, name.data(), name.size());
        // The name just pushed lies on top and the table under it, hence index -2. The call pops
        // the name, so the stack does not grow with the list, and i + 1 gives the array its Lua
        // start at 1.
        lua_rawseti(L, -2, int(i + 1));
    }
    return 1;
}

int L_debug_sail(lua_State*) {
    RunInGameLua(DebugSailText());
    return 0;
}

// Script names and values are ANSI text, so they are widened first and then turned into a quoted
// UTF-8 Lua literal; the callers add no quotes of their own.
std::string SafeAnsi(const std::string& text) {
    return SafeString_UTF8(AnsiToWide(text));
}

// "NAME=...,VALUE=...," entries of the variables of a scope, paired in order with the values of
// their area (at most count of them).
std::string ScopeItems(const trange* range, const std::vector<tvalue>& values, int32_t count) {
    std::string items;
    // A scope that has no range gives an empty item list, which still forms a valid table in
    // DebugSailText.
    if (!range) return items;
    int32_t k = 0;
    for (const auto& ident : range->idents) {
        // Identifiers that are not variables are passed over before k moves, because they have no
        // value in the area. Counting them would pair the later names with the wrong values.
        if (ident->typ != id_var && ident->typ != id_var_var) continue;
        // k counts from 1 and is raised before the test. With a count of 3 the fourth variable
        // makes k 4 and ends the loop, and a value area shorter than the count ends it too.
        if (++k > count || size_t(k) > values.size()) break;
        items += "[" + std::to_string(k) + "]={NAME=" + SafeAnsi(ident->name) +
                 ",VALUE=" + SafeAnsi(SailValueText(values[size_t(k - 1)])) + ",},";
    }
    return items;
}

} // namespace

// Returns the plain file names of one folder, without its subfolders. No value means that the
// request itself was refused; an empty list means that nothing matched.
std::optional<std::vector<std::string>> ScriptFileList(const std::string& Folder,
                                                       const std::string& Extension) {
    std::string folder;
    // Dots are dropped and slashes become backslashes, so no ".." step survives: "Data/../Maps"
    // turns into "Data\\Maps" with a doubled backslash, which the next loop reduces to one.
    for (const char c : Folder)
        if (c != '.') folder += c == '/' ? '\\' : c;
    std::string path;
    for (size_t i = 0; i < folder.size(); ++i) {
        path += folder[i];
        if (folder[i] == '\\' && i + 1 < folder.size() && folder[i + 1] == '\\') ++i;
    }
    // A mod folder name that would lead elsewhere gives no mod to list.
    if (!UseMod || path.size() <= 2 || !platform::IsContainedRelativeName(ModDir))
        return std::nullopt;
    // The length test above has ensured more than two characters, so back() has something to read.
    if (path.back() != '\\') path += '\\';
    std::string base = GameDir();
    // The joins below bring their own backslash, so the separators at the end of the game folder
    // go first.
    while (!base.empty() && platform::IsPathSeparator(base.back()))
        base.pop_back();
    // A path starting with "%qv%\" in any letter case is taken from the game folder, another one
    // from the mod's folder. substr(4) keeps the backslash: "%QV%\Data\" adds "\Data\" to the
    // base. The length of 6 asks for something after the prefix.
    if (path.size() >= 6 && AsciiLower(path.substr(0, 5)) == "%qv%\\")
        base += path.substr(4);
    else
        base += "\\Mods\\" + ModDir + "\\" + path;
    const TMaska mask("*." + Extension);
    std::vector<std::string> names;
    for (const platform::DirEntry& e : platform::ListDirectory(platform::ResolvePath(base)))
        if (!e.IsDirectory && mask.Vyhovuje(e.Name)) names.push_back(e.Name);
    return names;
}

std::string SailValueText(const tvalue& v) {
    switch (v.typ) {
    case value_real:
        // The plain general form: unlike the hint's, a whole number shows no ".0".
        return GeneralFormat(v.payload.realval, 15);
    // Items are written by recursion, so a list within a list keeps its brackets, as in [1,[2,3]].
    // An empty list gives "[]".
    case value_list: {
        std::string out = "[";
        bool first = true;
        for (const tvalue& e : list_items(v)) {
            if (!first) out += ',';
            first = false;
            out += SailValueText(e);
        }
        return out + "]";
    }
    case value_undef:
    case value_int:
    case value_addr:
    case value_string: {
        std::string out;
        append_value_text(v, out, ValueText::debug);
        return out;
    }
    }
    // Reached by a value whose type has no case above; the view shows a mark instead of failing.
    return "???";
}

// The line is a state sign, a mark column five wide and two spaces. The starting block is known by
// its address and shows 'S'; other triggers show '+' when enabled and '-' when not.
std::string SailTriggerLine(const ttrigger& T) {
    const bool start = &T == startingblock.get();
    std::string line(1, start ? 'S' : T.enabled ? '+' : '-');
    if (start || T.mark == 0) {
        line += "     ";
    } else {
        // Short marks are padded on the left: mark 7 gives "[7]" with two spaces before it. Mark
        // 1234 gives six characters, gets no padding and widens its line by one.
        const std::string mark = "[" + std::to_string(T.mark) + "]";
        line += std::string(mark.size() < 5 ? 5 - mark.size() : 0, ' ') + mark;
    }
    return line + "  ";
}

// Builds one Lua call whose table holds a section for each part of the script state. A section
// carries its own COUNT or limits beside ITEMS, so the receiver can walk tables that have gaps.
std::string DebugSailText() {
    std::string data;
    data += "EXPORTS={COUNT=" + std::to_string(nexp) + ",ITEMS={" +
            ScopeItems(export_range, expvars, nexp) + "},},";
    data += "LOCAL={COUNT=" + std::to_string(nloc) + ",ITEMS={" +
            ScopeItems(local_range, locvars, nloc) + "},},";
    std::string vars;
    for (int32_t i = 1; i <= kSailVariables; ++i) {
        tvalue v;
        read_sail_variable(i, v);
        vars += "[" + std::to_string(i) + "]={NAME=" + SafeAnsi(svar_names[i]) +
                ",VALUE=" + SafeAnsi(to_string(v)) + ",},";
    }
    data += "VARS={COUNT=" + std::to_string(kSailVariables) + ",ITEMS={" + vars + "},},";
    std::string lines;
    int32_t count = 0;
    // Empty slots are skipped and the counter moves with the lines written, so the numbers run
    // without gaps and are not slot positions in the trigger list.
    for (const auto& t : triggers)
        if (t) lines += "[" + std::to_string(++count) + "]=" + SafeAnsi(SailTriggerLine(*t)) + ",";
    data += "TRIGGERS={COUNT=" + std::to_string(count) + ",ITEMS={" + lines + "},},";
    std::string events;
    // Here the index is the event's own number. Events without a trigger leave gaps, and COUNT
    // gives the full range of numbers, not the lines present.
    for (int32_t i = 1; i <= kSailEvents; ++i)
        if (const ttrigger* t = event_triggers[size_t(i)].get())
            events += "[" + std::to_string(i) + "]=" + SafeAnsi(SailTriggerLine(*t)) + ",";
    data += "EVENT={COUNT=" + std::to_string(kSailEvents) + ",ITEMS={" + events + "},},";
    std::string sides;
    for (size_t s = 0; s < 10; ++s) {
        std::string slots;
        for (size_t t = 1; t <= 15; ++t) {
            const tartuse& a = artifact_use[s][t];
            // A slot with both fields zero is left out, so a missing entry in Lua reads as state 0
            // and lab 0. Slots keep their numbers 1 to 15, while sides move from 0..9 to 1..10.
            if (a.state != 0 || a.lab != 0)
                slots += "[" + std::to_string(t) + "]={STATE=" + std::to_string(a.state) +
                         ",LAB=" + std::to_string(a.lab) + "},";
        }
        sides += "[" + std::to_string(s + 1) + "]={" + slots + "},";
    }
    data += "ARTIFACT={MAXSIDES=10,MAXARTICONS=15,ITEMS={" + sides + "},},";
    return "FROMQV_DEBUG_SAIL({" + data + "})";
}

// Both indexes move up by one for Lua: attitudes[0][3] arrives as entry [4] of row [1].
std::string AttitudesText() {
    std::string rows;
    for (size_t x = 0; x < 10; ++x) {
        rows += "[" + std::to_string(x + 1) + "]={";
        for (size_t y = 0; y < 10; ++y)
            rows += "[" + std::to_string(y + 1) + "]=" + std::to_string(attitudes[x][y]) + ",";
        rows += "},";
    }
    // A player number outside 0 to 9 falls back to entry 0, so the allied victory flag is not read
    // past its ten entries.
    const size_t me = ktery_hrac >= 0 && ktery_hrac <= 9 ? size_t(ktery_hrac) : 0;
    return "FROMQV_MULTI_ATTITUDES({" + rows + "}," + LUASTR_BOOLTOSTR(allied_victory[me]) + ")";
}

std::string TrafficText() {
    int64_t s[4] = {0, 0, 0, 0}, c[4] = {0, 0, 0, 0};
    // The order of the four counters must match the key names below, because they are paired by
    // index alone. A null thread leaves its zeros, so a machine without a server thread reports
    // zero SERVER_ figures.
    auto take = [](const TPacketThread* t, int64_t* v) {
        if (!t) return;
        v[0] = t->StatPacketsRecv;
        v[1] = t->StatPacketsSend;
        v[2] = t->StatBytesRecv;
        v[3] = t->StatBytesSend;
    };
    take(ServerThread.get(), s);
    take(Multi ? Multi->Client.get() : nullptr, c);
    std::string f;
    const char* const keys[4] = {"PACK_REC", "PACK_SEN", "BYTE_REC", "BYTE_SEN"};
    for (int i = 0; i < 4; ++i)
        f += std::string("SERVER_") + keys[i] + "=" + std::to_string(s[i]) + ",";
    for (int i = 0; i < 4; ++i)
        f += std::string("CLIENT_") + keys[i] + "=" + std::to_string(c[i]) + ",";
    f += "LOST_PACKETS=" + std::to_string(Multi ? Multi->LostPacketCount() : 0) + ",";
    f += "REQUESTED_PACKETS=" + std::to_string(Multi ? Multi->TickRequestCount() : 0) + ",";
    return "FROMQV_MULTI_STATS({" + f + "});";
}

// Ties the Lua names to the functions above. CreateMultiRoom calls it, so scripts can use these
// names from then on.
void BindMultiInfoLuaFunctions() {
    SetLuaApiFunction("QV_MULTI_GET_ATTITUDES", L_attitudes);
    SetLuaApiFunction("QV_MULTI_GET_STATS", L_stats);
    SetLuaApiFunction("QV_MULTI_DIPLOMACY_REQUEST_STATE", L_request_state);
    SetLuaApiFunction("QV_MULTI_DIPLOMACY_ACCEPT_STATE", L_accept_state);
    SetLuaApiFunction("QV_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE", L_allied_victory);
    SetLuaApiFunction("localization", L_localization);
    SetLuaApiFunction("QV_GET_MULTIDESC", L_multidesc);
    SetLuaApiFunction("LocTest", L_loc_test);
    SetLuaApiFunction("KGUI_ENABLE_CLICKTEST", L_click_test);
    SetLuaApiFunction("QV_SEL_UNDOREDO", L_undo_redo);
    SetLuaApiFunction("QV_FILELIST", L_file_list);
    SetLuaApiFunction("QV_DEBUG_SAIL", L_debug_sail);
}

} // namespace kelm

// The room's Lua functions: hosting, joining and leaving, the player's and the host's settings,
// chat, the start, the player information, the wait list's answer, and the version and bit
// helpers of the multiplayer screens. Each reads its arguments, calls the room or sends one
// parameter change through the client, and returns at most one value; texts from peers reach
// Lua only quoted.
#include "core/diag/debug_log.h"
#include "core/diag/serr.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "core/text/wide_string.h"
#include "faces/bio_names.h"
#include "front/game_screen.h"
#include "front/multi_room.h"
#include "front/start_flows.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "net/league.h"
#include "net/lockstep.h"
#include "net/master_server.h"
#include "net/restrictions.h"
#include "net/server.h"
#include "net/steam.h"
#include "net/wait_for.h"
#include "platform/clock.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/multi_def.h"

#include <algorithm>
#include <cmath>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <vector>

namespace kelm {

namespace {

// Connects the menu scripts to the multiplayer room through small handlers that
// BindMultiRoomLuaFunctions registers by name. Setting changes mostly pass a Host or Server test,
// both false while Multi is null, and then go through Param to the client. Room actions go through
// SMultiplayer, and L_room_setup must run before L_room_create for the chat labels to be known and
// cleared. Answers too big for one return value travel the other way, as script text calling a
// FROMQV_ function through RunInGameLua. The version and bit helpers need no room and work on
// their arguments alone.
bool Host() {
    return Multi && Multi->IAMHost();
}

bool Server() {
    return Multi && Multi->IAMServer();
}

// Funnels the parameter changes that need no fourth number, which is fixed at 0 here. Without a
// client the call does nothing, so handlers that have no Host or Server test can call it at any
// time.
void Param(TCPParam t, int32_t v1, int32_t v2 = 0, int32_t v3 = 0, const std::string& s = {}) {
    if (Multi) Multi->ChangeParam(t, v1, v2, v3, 0, s);
}

int Push(lua_State* L, bool b) {
    lua_pushboolean(L, b);
    return 1;
}

// Drops every unit up to and including the space at both ends, so tabs, line breaks and control
// characters go too, while wider Unicode blanks such as the no-break space stay. A text of blanks
// alone makes both ends meet and gives an empty string.
std::u16string Trim(const std::u16string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] <= u' ')
        ++a;
    while (b > a && s[b - 1] <= u' ')
        --b;
    return s.substr(a, b - a);
}

// A map folder or game type is one name: no path leaves the maps' folder.
bool PlainName(const std::string& s) {
    // An empty name passes this test, because an empty game type is allowed; callers that need a
    // folder test for emptiness themselves.
    return s.find_first_of("\\/:") == std::string::npos && s.find("..") == std::string::npos;
}

// Must run before the index is used: a negative number cast to size_t would become a huge array
// index. Both callers test it first in their condition, so a bad index is reported to the script
// even when the caller would not have been allowed to make the change.
bool MapParamIndex(lua_State* L, const char* name, int32_t index) {
    if (index >= 0 && index <= 59) return true;
    SError(name, "First Paramter must be between 0 and 59", L);
    return false;
}

// Stores the password in this process without sending a parameter change. The cut at 20 counts
// bytes, and L_room_create applies the same limit.
int L_set_password(lua_State* L) {
    if (Host()) MyPassword = LuaText(L, 1).substr(0, 20);
    return 0;
}

int L_set_mapparam(lua_State* L) {
    const int32_t i = LuaInt(L, 1);
    if (MapParamIndex(L, "QV_MULTIROOM_HOST_SET_MAPPARAM", i) && Host())
        Param(TCPParam::CpMapParam, i, LuaInt(L, 2));
    return 0;
}

// Writes straight into MultiDef, with no client involved, and is refused while joined to a room so
// that a skirmish screen can't change the parameters of a room that others share.
int L_skirmish_mapparam(lua_State* L) {
    const int32_t i = LuaInt(L, 1);
    if (MapParamIndex(L, "QV_SKIRMISH_SET_MAPPARAM", i) && !(Multi && Multi->Joined()))
        MultiDef.MapParams[size_t(i)] = LuaInt(L, 2);
    return 0;
}

int L_set_restrictions(lua_State* L) {
    if (!Host()) return 0;
    // The second and third arguments build the text, and the first picks which of the two lists it
    // replaces: true for buildings, false for technologies. The text is cut to 255 bytes before it
    // is sent.
    const std::string s = MakeRestrictionString(LuaInt(L, 2), LuaText(L, 3)).substr(0, 255);
    Param(LuaBool(L, 1) ? TCPParam::CpBuildingRestrictions : TCPParam::CpTechRestrictions, 0, 0, 0,
          s);
    return 0;
}

int L_set_map(lua_State* L) {
    if (!Host()) return 0;
    const std::string folder = LuaText(L, 1);
    std::string type = LuaText(L, 2);
    // Both names come from the script and end up in one path, so they are tested before
    // GetMapFirstWRI sees the folder. An empty type is then filled in from that folder, and the
    // two travel as one text joined by a backslash.
    if (folder.empty() || !PlainName(folder) || !PlainName(type)) return 0;
    if (type.empty()) type = GetMapFirstWRI(folder);
    Param(TCPParam::CpMap, 0, 0, 0, folder + "\\" + type);
    return 0;
}

int L_set_locked(lua_State* L) {
    if (Host()) Param(TCPParam::CpServerLocked, LuaBool(L, 1) ? 1 : 0);
    return 0;
}

int L_set_clanbase(lua_State* L) {
    // With a mod in use the flag is sent as 0 whatever the script asked for, so true and UseMod
    // together switch it off instead of leaving the old value.
    if (Server()) Param(TCPParam::CpClanbaseUsed, LuaBool(L, 1) && !UseMod ? 1 : 0);
    return 0;
}

int L_kick(lua_State* L) {
    if (Server()) Param(TCPParam::CpKickPlayer, LuaInt(L, 1));
    return 0;
}

int L_add_computer(lua_State* L) {
    if (!Host()) return 0;
    // Calls the client directly because this change carries four numbers and a text, and Param has
    // no place for the fourth number.
    if (Multi)
        Multi->ChangeParam(TCPParam::CpAddComputer, LuaInt(L, 1), LuaInt(L, 2), LuaInt(L, 3),
                           LuaInt(L, 4), LuaText(L, 5));
    return 0;
}

// Takes the first candidate that still has three UTF-16 units after trimming: the script's text,
// the Steam name, the profile name, then a fixed text. For example " Al " trims to two units, so
// the Steam name is tried next. Trimming comes before the length test, so padding can't make a
// short name pass.
int L_set_myname(lua_State* L) {
    std::u16string name = Trim(Utf8ToUtf16(LuaText(L, 1)));
    if (name.size() < 3) name = Trim(Utf8ToUtf16(Steam_GetUserName()));
    if (name.size() < 3) name = Trim(GetProfileName());
    if (name.size() < 3) name = u"An Idiot";
    Param(TCPParam::CpMyName, 0, 0, 0, Utf16ToUtf8(name));
    return 0;
}

// The parameter is a template argument because Lua takes a plain function pointer: each instance
// is a separate function that needs no captured state.
template <TCPParam P> int L_mine(lua_State* L) {
    Param(P, LuaInt(L, 1));
    return 0;
}

template <TCPParam P> int L_mine_bool(lua_State* L) {
    Param(P, LuaBool(L, 1) ? 1 : 0);
    return 0;
}

int L_team_and_pos(lua_State* L) {
    // The -1 fills the third number, the place where the computer player handlers send their first
    // argument.
    Param(TCPParam::CpMyTeamAndPos, LuaInt(L, 1), LuaInt(L, 2), -1);
    return 0;
}

int L_comp_name(lua_State* L) {
    Param(TCPParam::CpCompName, 0, 0, LuaInt(L, 1), LuaText(L, 2));
    return 0;
}

// The script's first argument goes into the third number and its second into the first, so a call
// with (4, 2) sends 2 as the value and 4 in the third place. L_comp_name uses the same third
// place. Swapping the two would still compile and change the wrong thing.
template <TCPParam P> int L_comp(lua_State* L) {
    Param(P, LuaInt(L, 2), 0, LuaInt(L, 1));
    return 0;
}

int L_set_myavatar(lua_State* L) {
    const int32_t sex = LuaInt(L, 1);
    const std::string parts = LuaText(L, 2);
    Param(TCPParam::CPAVATAR, sex, 0, 0, parts);
    // The avatar is also written to the options, even when there is no room to send it to. The
    // peers get the full text, while the stored copy is cut to REGTREE_MAX_CHARS.
    if (GameOpt) {
        GameOpt->WriteInt("AVSex", sex);
        GameOpt->WriteString("AVSettings", parts.substr(0, REGTREE_MAX_CHARS));
    }
    return 0;
}

int L_room_setup(lua_State* L) {
    if (!SMultiplayer) return 0;
    // Keeps an id only when it belongs to a label, and stores -1 otherwise. Ids are kept instead
    // of pointers, and L_room_create looks the element up again before using it, so a screen that
    // has been closed since leaves no dangling pointer there.
    auto bind = [](int32_t id) {
        auto* e = dynamic_cast<TKGUI_Label*>(KGUI_Registry.GetElement(id));
        if (e) e->SetText(u"");
        return e ? id : -1;
    };
    SMultiplayer->ChatBox[0] = bind(LuaInt(L, 1));
    SMultiplayer->ChatBox[1] = bind(LuaInt(L, 2));
    SMultiplayer->TeamError = bind(LuaInt(L, 3));
    return 0;
}

int L_room_create(lua_State* L) {
    if (!SMultiplayer || !Multi) return Push(L, false);
    for (const int32_t box : SMultiplayer->ChatBox)
        if (auto* e = dynamic_cast<TKGUI_Label*>(KGUI_Registry.GetElement(box))) e->SetText(u"");
    const std::u16string name = Utf8ToUtf16(LuaText(L, 1));
    // Trimming serves only to detect a blank name; the name that is kept has its outer blanks. The
    // cut at 20 counts UTF-16 units and comes before the conversion, so the UTF-8 text can be
    // longer than 20 bytes.
    ServerName = Trim(name).empty() ? "Unknown" : Utf16ToUtf8(name.substr(0, 20));
    // ServerName and MyPassword are set before CreateServer runs, so the new room starts with this
    // call's values and not with those of an earlier room.
    MyPassword = LuaText(L, 2).substr(0, 20);
    SMultiplayer->CreateServer(LuaBool(L, 3));
    // Success is read from the client's joined state after the attempt, since CreateServer's own
    // outcome is not used here.
    return Push(L, Multi->Joined());
}

int L_room_leave(lua_State*) {
    if (SMultiplayer) SMultiplayer->LeaveServer();
    return 0;
}

// The shared end of both join functions; they differ only in how they turn the first argument into
// an address. A true third argument turns the error dialog off for this one attempt, and it is
// switched on again before the result is pushed, so later errors show as usual.
int Join(lua_State* L, const TNetAddr& addr) {
    if (!SMultiplayer || !Multi) return Push(L, false);
    Multi->UseErrorDialog = !LuaBool(L, 3);
    const bool ok = SMultiplayer->JoinServer(addr, LuaText(L, 2));
    Multi->UseErrorDialog = true;
    return Push(L, ok);
}

int L_room_join(lua_State* L) {
    TNetAddr addr;
    // The identifier is text from the script and its conversion can throw. The exception has to
    // end here, because it must not travel through the Lua interpreter's C frames; the script gets
    // an error report and false instead.
    try {
        addr = WSAIDToWSA(LuaText(L, 1));
    } catch (const std::exception& e) {
        SError("QV_ROOM_JOIN", e.what(), L);
        return Push(L, false);
    }
    return Join(L, addr);
}

int L_room_join_ip(lua_State* L) {
    return Join(L, RoomAddressFromText(LuaText(L, 1)));
}

// Runs the checks in order and stops at the first group that fails, telling the script why by
// number: 0 for a player on a local address in a league game, 1 for players without a league
// session, 2 for a team error, which carries its text. The return value tells whether these checks
// passed; a refusal by the league itself goes to the log.
int L_launch(lua_State* L) {
    if (!SMultiplayer || !Multi) return Push(L, false);
    if (Multi->LeagueGame()) {
        // A league game is played over the Internet by players the league knows.
        const auto players = Multi->Players();
        const int32_t me = Multi->MyPosition();
        // The player's own entry is left out, since its address may well be local, and so are
        // computers, which have no connection of their own.
        for (size_t i = 0; i < players.size(); ++i)
            if (int32_t(i) != me && !players[i].IsComp && IsLocal(players[i].Addr)) {
                RunInGameLua("FROMQV_ROOM_LAUNCH_ERROR(0,\"\");");
                return Push(L, false);
            }
        // Collects instead of returning at once, so the script hears about every such player in
        // one go. With players 2 and 5 lacking a session it gets BADSID(2), BADSID(5) and then one
        // launch error 1. The numbers count from 1, the list index from 0. "NOID" is what
        // L_room_clanbase_login sends after a failed login.
        bool unknown = false;
        for (size_t i = 0; i < players.size(); ++i)
            if (!players[i].IsComp && (players[i].SID.empty() || players[i].SID == "NOID")) {
                RunInGameLua("FROMQV_CLANBASE_BADSID(" + std::to_string(i + 1) + ");");
                unknown = true;
            }
        if (unknown) {
            RunInGameLua("FROMQV_ROOM_LAUNCH_ERROR(1,\"\");");
            return Push(L, false);
        }
    }
    if (SMultiplayer->TeamErr) {
        RunInGameLua("FROMQV_ROOM_LAUNCH_ERROR(2," + SafeString_UTF8(SMultiplayer->TeamErrStr) +
                     ");");
        return Push(L, false);
    }
    // The game leaves the Internet list as started; a league game's line-up goes to the league
    // first, and a refused line-up is not started.
    SendGameToMaster2(true, true, false);
    // A game outside the league gets "OK" without asking, so one test below serves both kinds.
    const std::string reply = Multi->LeagueGame() ? ClanbaseSendGameInfo() : std::string("OK");
    if (reply == "OK")
        Multi->StartGame(false);
    else
        DebugLog(LOG_DX, "Multiplayer: the league refused the game: " + reply);
    ExternalHost = false;
    return Push(L, true);
}

int L_all_chat(lua_State* L) {
    if (!Multi) return 0;
    const auto players = Multi->Players();
    const int32_t me = Multi->MyPosition();
    // The position can lie outside the list, for instance when it is negative or the list is
    // empty. The client's own name then stands in, so the line still has a sender.
    const std::string name =
        me >= 0 && size_t(me) < players.size() ? players[size_t(me)].Name : Multi->MyName;
    Multi->SendAllChatMsg(RoomChatLine(LuaText(L, 2), name, LuaText(L, 1)));
    return 0;
}

int L_ingame_chat(lua_State* L) {
    const std::string text = LuaText(L, 1);
    if (Multi && !text.empty()) Multi->SendChatMsgSplit(text);
    return 0;
}

// Replaces the whole set of recipients: colours 1 to 9 are cleared first, then those named are
// marked. The flag lives in both MultiDef and the client, so both are written together. A call
// with (2, 5, 12) leaves 2 and 5 marked and skips 12; a call without arguments leaves nobody
// marked.
int L_recipients(lua_State* L) {
    for (size_t c = 1; c <= 9; ++c) {
        MultiDef.Colors[c].IsRecipient = false;
        if (Multi) Multi->SetChatRecipient(int32_t(c), false);
    }
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        const int32_t c = LuaInt(L, i);
        if (c < 1 || c > 9) continue;
        MultiDef.Colors[size_t(c)].IsRecipient = true;
        if (Multi) Multi->SetChatRecipient(c, true);
    }
    return 0;
}

int L_current_map_info(lua_State*) {
    if (SMultiplayer)
        RunInGameLua("FROMQV_MULTIROOM_GET_MAP_INFO_CALLBACK(" + MapInfoText(SMultiplayer->Map) +
                     ");");
    return 0;
}

int L_map_info(lua_State* L) {
    const std::string folder = LuaText(L, 1), type = LuaText(L, 2);
    // The names are checked before they reach the loader, as in L_set_map, but here a bad name is
    // reported to the script. An empty type is let through to LoadMapWRI.
    if (folder.empty() || !PlainName(folder) || !PlainName(type)) {
        SError("QV_MULTIROOM_GET_MAP_INFO", "Not a map name: " + folder + "\\" + type, L);
        return 0;
    }
    // Loading can throw on a map that can't be read; the script then gets an error report and no
    // callback.
    try {
        RunInGameLua("FROMQV_MULTIROOM_GET_MAP_INFO_CALLBACK(" +
                     MapInfoText(LoadMapWRI(folder, type, MultiDef.ClanbaseUsed)) + ");");
    } catch (const std::exception& e) {
        SError("QV_MULTIROOM_GET_MAP_INFO", e.what(), L);
    }
    return 0;
}

// The league login of the player (user name, password); the reply, "OK" when logged in.
std::string LeagueLogin(lua_State* L, std::string& sid, int32_t& uid) {
    return ClanbaseLogin(Utf8ToUtf16(LuaText(L, 1)), Utf8ToUtf16(LuaText(L, 2)), sid, uid);
}

int PushLeagueReply(lua_State* L, const std::string& s) {
    lua_pushlstring(L, s.data(), s.size());
    return 1;
}

// The room's login: the host learns the player's league session, or that there is none.
int L_room_clanbase_login(lua_State* L) {
    std::string sid;
    int32_t uid = 0;
    const std::string reply = LeagueLogin(L, sid, uid);
    if (reply == "OK")
        Param(TCPParam::CPSID, uid, 0, 0, sid);
    else
        Param(TCPParam::CPSID, 0, 0, 0, "NOID");
    return PushLeagueReply(L, reply);
}

// Logs in without telling the room: the session and user number are dropped, whereas
// L_room_clanbase_login passes them to the host.
int L_clanbase_login(lua_State* L) {
    std::string sid;
    int32_t uid = 0;
    return PushLeagueReply(L, LeagueLogin(L, sid, uid));
}

// The statistics lines of the last login. The scripts take the keys as the texts "[1]", "[2]",
// ... and the lines still wrapped in their long brackets.
int L_clanbase_getstats(lua_State* L) {
    const std::vector<std::string>& lines = PlayerStats.Text;
    lua_newtable(L);
    // COUNT is needed because the items have text keys such as "[1]", which Lua's length operator
    // does not count.
    lua_pushinteger(L, lua_Integer(lines.size()));
    lua_setfield(L, -2, "COUNT");
    lua_newtable(L);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string key = "[" + std::to_string(i + 1) + "]";
        const std::string value = "[=====[" + lines[i] + "]=====]";
        lua_pushlstring(L, value.data(), value.size());
        // The item table lies just below the value on the stack, hence -2. The call pops the
        // value, so the stack is level again for the next line and the table can be stored as
        // ITEMS after the loop.
        lua_setfield(L, -2, key.c_str());
    }
    lua_setfield(L, -2, "ITEMS");
    return 1;
}

int L_mapparams_clear(lua_State*) {
    MultiDef.MapParams.fill(0);
    return 0;
}

int L_playerinfo(lua_State*) {
    if (!Multi) return 0;
    const auto players = Multi->Players();
    RunInGameLua(PlayerInfoText(players, ServerPlayerPosition(players)));
    return 0;
}

int L_waitfor_event(lua_State* L) {
    if (!Multi) return 0;
    // The state is read once, before anything is closed, since leaving may change it. True means
    // the player gives up waiting: in the chat room the client just leaves, while from the people
    // room onward the waiting windows are hidden, the game is closed and the leave hook runs last.
    // False makes the server send a drop request for that state; other players do nothing.
    const TGameState state = Multi->State();
    if (LuaBool(L, 1)) {
        if (state == TGameState::ChatRoom) {
            Multi->ForceLeave();
        } else if (state == TGameState::PeopleRoom || state == TGameState::Load ||
                   state == TGameState::Game) {
            if (ConnLostForm) ConnLostForm->Hide();
            RunInGameLua("FROMQV_MULTIPLAYER_WAITFOR_HIDE();");
            CloseGame();
            GameRunning = false;
            if (GameScreen) GameScreen->Hide();
            if (GameLoopHooks.LeaveGameHook) GameLoopHooks.LeaveGameHook();
        }
    } else if (Server()) {
        Multi->SendDropReq(state);
    }
    return 0;
}

int L_binary_add(lua_State* L) {
    // The sum is a signed 32-bit number, so a result with the top bit set reaches the script as a
    // negative value.
    lua_pushnumber(L,
                   lua_Number(QVBinaryAdd(LuaInt(L, 1), LuaInt(L, 2), LuaInt(L, 3), LuaInt(L, 4))));
    return 1;
}

int L_binary_getbit(lua_State* L) {
    lua_pushnumber(L, lua_Number(QVBinaryGetBit(LuaInt(L, 1), LuaInt(L, 2), LuaInt(L, 3))));
    return 1;
}

} // namespace

namespace {

// 2 to the power bits - 1 as the single-precision power gives it, its fraction dropped.
uint32_t BitMask(int32_t bits) {
    if (bits <= 0) return 0;
    // Gives one single bit and not a run of ones: bits 1, 2 and 3 give 1, 2 and 4. The test on the
    // next line keeps out powers that don't fit in 32 bits, because converting such a float to
    // uint32_t is undefined; bits 33 and above give 0.
    const float m = std::pow(2.0f, float(bits - 1));
    return m >= 4294967296.0f ? 0u : uint32_t(m);
}

} // namespace

// Builds a complete Lua call as text, with row keys counted from 1. Player names go through
// SafeString_UTF8, since they come from peers and the text is run as code; a new text field needs
// the same. At most 12 rows are written, while COUNT gives the full size of the list. The trailing
// commas are legal in Lua tables.
std::string PlayerInfoText(const std::vector<TMultiPlayer>& players, int32_t serverPlayer) {
    std::string data;
    const size_t count = std::min<size_t>(players.size(), 12);
    for (size_t i = 0; i < count; ++i) {
        const TMultiPlayer& p = players[i];
        // A colour from 1 to 9 takes its nation from the shared colour table, and other colours
        // fall back to the player's own field. The range test also guards the array index.
        const int32_t nation = p.Color >= 1 && p.Color <= 9
                                   ? MultiDef.Colors[size_t(p.Color)].Nation
                                   : int32_t(p.Nation);
        std::string f =
            "NAME=" + SafeString_UTF8(p.Name) + ",SIDE=" + std::to_string(p.Side) +
            ",PING=" + std::to_string(p.Ping) + ",COLOUR=" + std::to_string(p.Color) +
            ",PLID=" + std::to_string(p.PLID) + ",NATION=" + std::to_string(nation) +
            ",ISCOMP=" + LUASTR_BOOLTOSTR(p.IsComp) + ",ISSPEC=" + LUASTR_BOOLTOSTR(p.IsSpec) +
            ",ISDEDI=" + LUASTR_BOOLTOSTR(p.IsDedi) + ",TEAM=" + std::to_string(p.Team) +
            ",TEAMPOS=" + std::to_string(p.TeamPos) + ",ALIVE=" + LUASTR_BOOLTOSTR(p.Alive) +
            ",NORESPONSE=" + LUASTR_BOOLTOSTR(p.NoResponse) +
            ",LOADED=" + LUASTR_BOOLTOSTR(p.Loaded) +
            ",ISSERVER=" + LUASTR_BOOLTOSTR(int32_t(i) == serverPlayer) +
            ",LASTNM=" + std::to_string(p.LastNM) + ",LASTOKTEAM=" + std::to_string(p.LastOkTeam) +
            ",LASTMAP=" + std::to_string(p.LastMap) + ",AVATAR={";
        for (size_t k = 0; k < p.Avatar.size(); ++k)
            f += "[" + std::to_string(k + 1) + "]=" + std::to_string(p.Avatar[k]) + ",";
        f += "},AVATARSEX=" + std::to_string(p.AvatarSex) + ",";
        data += "[" + std::to_string(i + 1) + "]={" + f + "},";
    }
    return "FROMQV_MULTI_PLAYERINFO({DATA={" + data + "},COUNT=" + std::to_string(players.size()) +
           "})";
}

// Above position 0 it adds the single bit from BitMask, shifted up, to the value: value 5,
// position 3, bits 2 gives 5 + (2 << 3) = 21. It is an addition, so a bit that is already set
// carries upward. At position 0 or below it returns the masked newval. The arithmetic is unsigned
// to make overflow wrap, and the shift is taken modulo 32 because a shift by 32 or more is
// undefined.
int32_t QVBinaryAdd(int32_t value, int32_t newval, int32_t pos, int32_t bits) {
    const uint32_t m = BitMask(bits);
    return int32_t(pos > 0 ? uint32_t(value) + (m << (uint32_t(pos) % 32)) : m & uint32_t(newval));
}

// Returns the bit at its weight in the mask, not as 0 or 1: value 21, position 3, bits 2 gives 2 &
// (21 >> 3) = 2. Scripts should compare with 0, which Lua treats as true. The shift is unsigned,
// so a negative value brings in zeros from the top.
int32_t QVBinaryGetBit(int32_t value, int32_t pos, int32_t bits) {
    const uint32_t m = BitMask(bits);
    return int32_t(pos < 1 ? uint32_t(value) & m : m & (uint32_t(value) >> (uint32_t(pos) % 32)));
}

// Reads up to four numbers separated by dots, dropping everything from the first underscore and
// then the outer spaces: " 1.2.3_b" reads 1, 2, 3, 0. It never fails; a part that isn't a plain
// number counts as 0, so two unreadable texts compare as equal.
std::array<uint16_t, 4> ReadRoomVersion(const std::string& text) {
    std::string s = text.substr(0, text.find('_'));
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    std::array<uint16_t, 4> v{};
    auto number = [](const std::string& w) -> uint16_t {
        // Nine digits are the most that surely fit in 32 bits, so longer parts read as 0. What
        // fits is then reduced to 16 bits: "70000" becomes 4464.
        if (w.empty() || w.size() > 9) return 0;
        uint32_t n = 0;
        for (const char c : w) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + uint32_t(c - '0');
        }
        return uint16_t(n & 0xFFFF);
    };
    for (size_t part = 0; part < 3; ++part) {
        const size_t dot = s.find('.');
        if (dot == std::string::npos) {
            // The text after the last dot is the next part: "1.2.3" reads 1, 2, 3, 0.
            v[part] = number(s);
            return v;
        }
        v[part] = number(s.substr(0, dot));
        s.erase(0, dot + 1);
    }
    // Whatever is left after three dots is read as one number, so a fifth part makes the fourth
    // unreadable: "1.2.3.4.5" gives 1, 2, 3, 0.
    v[3] = number(s);
    return v;
}

// 4, 3, 2 or 1 when a is newer in the first, second, third or fourth part; -4..-1 when older;
// 0 when equal.
int32_t CompareRoomVersions(const std::string& a, const std::string& b) {
    const auto x = ReadRoomVersion(a), y = ReadRoomVersion(b);
    // The first differing part decides and later ones are not looked at. "1.4.0" against "1.3.9"
    // differs at index 1 and gives 3, although its third part is lower.
    for (size_t k = 0; k < 4; ++k)
        if (x[k] != y[k]) return x[k] > y[k] ? int32_t(4 - k) : -int32_t(4 - k);
    return 0;
}

namespace {

// A random character name for the side's nationality and the sex, from the run-time's own
// generator (never one of the game's streams), as UTF-8.
int L_bio_getname(lua_State* L) {
    const int32_t side = LuaInt(L, 1), sex = LuaInt(L, 2);
    // The range errors are raised while only plain integers are alive. luaL_error does not return
    // and may leave by a long jump that skips destructors, so it has to stay ahead of the strings
    // below.
    if (side < 1 || side > 4)
        return luaL_error(L, "QV_BIO_GETNAME: the side %d is not 1 to 4", side);
    if (sex < 1 || sex > 2) return luaL_error(L, "QV_BIO_GETNAME: the sex %d is not 1 or 2", sex);
    const std::string name = Utf16ToUtf8(AnsiToWide(BioGetName_SAFE(side, sex, LuaBool(L, 3))));
    lua_pushlstring(L, name.data(), name.size());
    return 1;
}

int L_version_lower(lua_State* L) {
    return Push(L, CompareRoomVersions(LuaText(L, 1), LuaText(L, 2)) < 0);
}

int L_version_same(lua_State* L) {
    return Push(L, CompareRoomVersions(LuaText(L, 1), LuaText(L, 2)) == 0);
}

int L_version_higher(lua_State* L) {
    return Push(L, CompareRoomVersions(LuaText(L, 1), LuaText(L, 2)) > 0);
}

int L_version_newer(lua_State* L) {
    const int32_t c = CompareRoomVersions(LuaText(L, 1), LuaText(L, 2));
    // Passes on how early the newer part stands, 4 for the first down to 1 for the fourth, and
    // turns an equal or older version into 0. Scripts must compare with 0, because 0 counts as
    // true in Lua.
    lua_pushinteger(L, c > 0 ? c : 0);
    return 1;
}

} // namespace

// The names are the contract with the scripts and are case-sensitive, including the two that break
// the upper-case pattern. The template handlers get their parameter here, so this table decides
// which change a script name sends.
void BindMultiRoomLuaFunctions() {
    SetLuaApiFunction("QV_MULTIROOM_HOST_SET_PASSWORD", L_set_password);
    SetLuaApiFunction("QV_MULTIROOM_HOST_SET_MAPPARAM", L_set_mapparam);
    SetLuaApiFunction("QV_SKIRMISH_SET_MAPPARAM", L_skirmish_mapparam);
    SetLuaApiFunction("QV_MULTIROOM_HOST_SET_RESTRICTIONS", L_set_restrictions);
    SetLuaApiFunction("QV_MULTIROOM_HOST_SET_MAP", L_set_map);
    SetLuaApiFunction("QV_MULTIROOM_HOST_SET_SERVERLOCKED", L_set_locked);
    SetLuaApiFunction("QV_MULTIROOM_HOST_SET_CLANBASEUSED", L_set_clanbase);
    SetLuaApiFunction("QV_MULTIROOM_HOST_KICKPLAYER", L_kick);
    SetLuaApiFunction("QV_MULTIROOM_HOST_ADDCOMPUTER", L_add_computer);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYNAME", L_set_myname);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYNATION", L_mine<TCPParam::CpMyNation>);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYSIDE", L_mine<TCPParam::CpMySide>);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYTEAMANDPOS", L_team_and_pos);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYLOCKED", L_mine_bool<TCPParam::CpMyLocked>);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYREADY", L_mine_bool<TCPParam::CpMyReady>);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYCOLOUR", L_mine<TCPParam::CpMyColor>);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYISSPEC", L_mine_bool<TCPParam::CpMyIsSpec>);
    SetLuaApiFunction("QV_MULTIROOM_SET_COMPNAME", L_comp_name);
    SetLuaApiFunction("QV_MULTIROOM_SET_COMPNATION", L_comp<TCPParam::CpCompNation>);
    SetLuaApiFunction("QV_MULTIROOM_SET_COMPSIDE", L_comp<TCPParam::CpCompSide>);
    SetLuaApiFunction("QV_MULTIROOM_SET_COMPCOLOUR", L_comp<TCPParam::CpCompColour>);
    SetLuaApiFunction("QV_MULTIROOM_SET_MYAVATAR", L_set_myavatar);
    SetLuaApiFunction("QV_BIO_GETNAME", L_bio_getname);
    SetLuaApiFunction("QV_ROOM_SETUP", L_room_setup);
    SetLuaApiFunction("QV_ROOM_CREATE", L_room_create);
    SetLuaApiFunction("QV_ROOM_LEAVE", L_room_leave);
    SetLuaApiFunction("QV_ROOM_JOIN", L_room_join);
    SetLuaApiFunction("QV_ROOM_JOIN_IP", L_room_join_ip);
    SetLuaApiFunction("QV_ROOM_LAUNCH_GAME", L_launch);
    SetLuaApiFunction("QV_MULTI_SENDALLCHATMSG", L_all_chat);
    SetLuaApiFunction("QV_MULTI_INGAME_SENDCHATMSG", L_ingame_chat);
    SetLuaApiFunction("QV_MULTI_INGAME_SETCHAT_RECIPIENTS", L_recipients);
    SetLuaApiFunction("QV_MULTIROOM_CLANBASE_LOGIN", L_room_clanbase_login);
    SetLuaApiFunction("QV_CLANBASE_LOGIN", L_clanbase_login);
    SetLuaApiFunction("QV_CLANBASE_GETSTATS", L_clanbase_getstats);
    SetLuaApiFunction("QV_mapparams_clear", L_mapparams_clear);
    SetLuaApiFunction("QV_MULTIROOM_GET_CURRENT_MAP_INFO", L_current_map_info);
    SetLuaApiFunction("QV_MULTIROOM_GET_MAP_INFO", L_map_info);
    SetLuaApiFunction("QV_MULTI_GET_PLAYERINFO", L_playerinfo);
    SetLuaApiFunction("QV_MULTI_WAITFOR_EVENT", L_waitfor_event);
    SetLuaApiFunction("QV_BINARY_ADD", L_binary_add);
    SetLuaApiFunction("QV_BINARY_GETBIT", L_binary_getbit);
    SetLuaApiFunction("QV_VERSION_LOWER", L_version_lower);
    SetLuaApiFunction("QV_VERSION_SAME", L_version_same);
    SetLuaApiFunction("QV_VERSION_HIGHER", L_version_higher);
    SetLuaApiFunction("IsVersionNewer", L_version_newer);
}

} // namespace kelm

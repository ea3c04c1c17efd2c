// The multiplayer room; see multi_room.h.
#include "front/multi_room.h"

#include "core/archive/file_loader.h"
#include "core/archive/pak_listing.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/diag/serr.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "core/startup/settings_files.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "core/text/wide_string.h"
#include "front/dialogs_init.h"
#include "front/game_dialogs.h"
#include "front/game_screen.h"
#include "front/hint_bar.h"
#include "front/interface_bindings.h"
#include "front/main_window.h"
#include "front/mission_result.h"
#include "front/start_flows.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_strings.h"
#include "net/league.h"
#include "net/lockstep.h"
#include "net/master_server.h"
#include "net/restrictions.h"
#include "net/server.h"
#include "net/steam.h"
#include "net/team_resolution.h"
#include "net/wait_for.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "rules/display_texts.h"
#include "rules/unit_table.h"
#include "sail/world/battle_flags_scores.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/tick/game_tick.h"

#include <algorithm>

namespace kelm {

// Made once by CreateMultiRoom. Free functions such as LeaveMultiGame, MapReportTexts and
// ShowMultiDebrief can run without it and test it for null first.
std::unique_ptr<TSMulti> SMultiplayer;
TMultiRoomHooks MultiRoomHooks;

namespace {

// The shortest time between two looks at the room's messages in RelayChat.
constexpr uint32_t kChatPollMs = 100;

// Puts the statement in the Lua queue instead of running it at once as RunInGameLua does. Without
// a game Lua it is dropped.
void QueueLua(const std::string& statement) {
    if (TLUA* lua = GameLua()) lua->ToLuaQueue(statement);
}

// Both overloads return a finished Lua literal with its quotes, so the statements built below
// insert the result bare.
std::string Safe(const std::string& utf8) {
    return SafeString_UTF8(utf8);
}

std::string Safe(const std::u16string& text) {
    return SafeString_UTF8(text);
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

// Everything up to and including the space counts as blank, so tabs and line ends go too. The
// second loop stops at a, which makes a text of blanks come out empty.
std::u16string Trim(const std::u16string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] <= u' ')
        ++a;
    while (b > a && s[b - 1] <= u' ')
        --b;
    return s.substr(a, b - a);
}

// A negative id stands for no label. An element of another kind also gives null, so callers test
// the result before use.
TKGUI_Label* Label(int32_t id) {
    return id < 0 ? nullptr : dynamic_cast<TKGUI_Label*>(KGUI_Registry.GetElement(id));
}

bool IsHost() {
    return Multi && Multi->IAMHost();
}

uint32_t Now() {
    return platform::GetTickCount();
}

// Passed to the network calls that create, join and leave a room as their way of waiting.
void Nap(uint32_t ms) {
    platform::Sleep(ms);
}

// Lists names through the game's pak folders. Entries without a name are dropped, and the callers
// that look at f[0] depend on that. When no list is made the result is empty.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& fileMask,
                                    const std::string& folderMask,
                                    const TStringList* disallow = nullptr,
                                    const TStringList* allow = nullptr) {
    std::unique_ptr<TFileList> list;
    GamePakMakeDirList(folder, fileMask, folderMask, disallow, allow, list);
    std::vector<std::string> names;
    if (list)
        for (const TFileInfo& info : list->Items)
            if (!info.Name.empty()) names.push_back(info.Name);
    return names;
}

// A session text naming a player: its "%s" takes the name; a text without one gets ": " and the
// name after it, so no translation loses who it speaks of.
std::u16string WithName(int32_t id, const std::u16string& name) {
    const std::u16string t = LangGetString(id);
    if (t.find(u"%s") != std::u16string::npos || t.find(u"%S") != std::u16string::npos) {
        // A translation whose placeholders do not fit the one name can make the formatting throw.
        // The name is then put after the raw text, so the message still appears.
        try {
            return LangGetString(id, {name});
        } catch (const std::exception&) {
            return t + u": " + name;
        }
    }
    return t + u": " + name;
}

// The player's chat-relay line of a room message.
std::u16string RoomMessageLine(const TChatMsg& m) {
    // For a user message this is the whole line; for the joined, left, kicked and timed-out
    // messages it is the player's name, which goes into the localized sentence. Other kinds pass
    // unchanged.
    const std::u16string text = Utf8ToUtf16(m.cMsg);
    switch (m.cType) {
    case TMultiMsgType::MMT_UserMsg:
        return text;
    case TMultiMsgType::MMT_PlayerJoined:
        return WithName(TID_MultiMsg_PlayerJoined, text);
    case TMultiMsgType::MMT_PlayerLeft:
        return WithName(TID_MultiMsg_PlayerLeft, text);
    case TMultiMsgType::MMT_PlayerKick:
        return WithName(TID_MultiMsg_PlayerKick, text);
    case TMultiMsgType::MMT_PlayerTimeout:
        return WithName(TID_MultiMsg_PlayerTimeout, text);
    default:
        return text;
    }
}

// A chat line's name part ("[name#3] ...") loses its colour codes; the text stays.
std::string CleanChatName(const std::string& s) {
    // The first "] " closes the name part. Without one the whole line is treated as a name.
    const size_t end = s.find("] ");
    const size_t cut = end == std::string::npos ? s.size() : end;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A '#' with one digit after it is dropped inside the name: "[#3Ann] hi #1" becomes "[Ann]
        // hi #1". A second digit stays, unlike in RemoveColouring.
        if (i < cut && s[i] == '#' && i + 1 < cut && s[i + 1] >= '0' && s[i + 1] <= '9') {
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Works on the whole text and takes the '#' with all digits that follow: "#12Ann" gives "Ann". A
// '#' without digits goes as well.
std::string RemoveColouring(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '#') {
            while (i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9')
                ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// The wait-for-players list (ConnLostForm, made at start; the room's own when the start-up made
// none).
TWaitFor& WaitFor() {
    if (!ConnLostForm) ConnLostForm = std::make_unique<TWaitFor>();
    return *ConnLostForm;
}

// Feeds the waiting list with the current players and the host's position. The quoting and the Lua
// call are passed in as functions, so the list sends its own updates through them.
void WaitListIdle() {
    if (!Multi) return;
    const auto players = Multi->Players();
    WaitFor().Idle(
        Now(), players, ServerPlayerPosition(players), [](const std::string& s) { return Safe(s); },
        RunInGameLua);
}

// A game the room started runs (from its start until the player leaves it).
bool multiGameRuns = false;

// The client's status text in a game dialog with the answer OK, unless the caller asked for
// silence.
void ErrorDialog() {
    if (!Multi || !Multi->UseErrorDialog) return;
    // An empty status text means there is nothing to tell, and no dialog opens.
    const std::string text = Multi->StatusText();
    if (text.empty()) return;
    DebugLog(LOG_DX, "Multiplayer: " + text);
    GameDialog(Utf8ToUtf16(text), AnswerOk.get());
}

} // namespace

// Finds the host's row in the player list: the own position on the machine that serves, otherwise
// the first dedicated entry, otherwise 0. The result can be 0 for an empty list, so it is no proof
// that a row exists.
int32_t ServerPlayerPosition(const std::vector<TMultiPlayer>& players) {
    if (Multi && Multi->IAMServer()) return Multi->MyPosition();
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i].IsDedi) return int32_t(i);
    return 0;
}

bool MultiGameRuns() {
    return multiGameRuns;
}

// Ends the game on this side and clears what the room remembered of its last state, so the next
// room is announced to Lua from the start.
void LeaveMultiGame() {
    multiGameRuns = false;
    MultiLeaveGame();
    if (SMultiplayer) SMultiplayer->ResetRefresh();
    Multiplayer = false;
    DebugLog(LOG_DX, "Multiplayer: left the game");
}

// The name the player chose for multiplayer ("MultiPlayerName" of the profile's options), by
// default the profile's name, under the final-name rule.
std::string ChosenMultiName() {
    std::u16string name = GetProfileName();
    // The profile's name serves as the default, so it stays when the option is absent or when no
    // options are loaded.
    if (GameOpt) name = GameOpt->ReadWideString(u"MultiPlayerName", name);
    return Utf16ToUtf8(GetFinalMultiName(name));
}

// Takes the first name that is not blank, in this order: the Steam name, the given name, the
// profile's name, the profile's folder. A player with a Steam name therefore appears under it
// whatever was typed in the options.
std::u16string GetFinalMultiName(const std::u16string& Name) {
    std::u16string s = Trim(Utf8ToUtf16(Steam_GetUserName()));
    if (!s.empty()) return s;
    s = Trim(Name);
    if (!s.empty()) return s;
    s = Trim(GetProfileName());
    if (!s.empty()) return s;
    // The profile's folder name, which is never empty.
    return Profile2();
}

bool IsMultiDescValid(const std::string& FileName) {
    const auto data = GetFileData(GamePakLocalize(FileName));
    // A file of two bytes or less counts as no descriptor, the same as one that cannot be loaded.
    return data && data->Size() > 2;
}

// Gives the game type of the first usable descriptor in the map folder, with the "CB_" files in a
// league room. An empty result means that none was found; CreateServer uses it to complete its
// default map name.
std::string GetMapFirstWRI(const std::string& Folder) {
    const std::string prefix = MultiDef.ClanbaseUsed ? "CB_" : "";
    const std::string dir = "missions\\_multiplayer\\" + Folder;
    for (const std::string& name : ListFolder(dir, prefix + "MultiDesc*.wri", "")) {
        if (!IsMultiDescValid(dir + "\\" + name)) continue;
        // 9 is the length of "MultiDesc". For "CB_MultiDescBase.wri" the type starts at 12 and the
        // dot is at 16, which gives "Base".
        const size_t from = prefix.size() + 9, dot = name.rfind('.');
        return dot == std::string::npos || dot < from ? std::string()
                                                      : name.substr(from, dot - from);
    }
    return {};
}

// A colour is accepted when it is exactly eight characters long and starts with "#C"; otherwise
// the line goes without one. Carriage returns are taken out of the name, while the text is left as
// it is.
std::string RoomChatLine(const std::string& Colour, const std::string& Name,
                         const std::string& Text) {
    const std::string code = Colour.size() == 8 && Colour.compare(0, 2, "#C") == 0 ? Colour : "";
    std::string name = Name;
    name.erase(std::remove(name.begin(), name.end(), '\r'), name.end());
    return code + "[" + name + "] " + Text;
}

// Reads "a.b.c.d:port" without reporting errors: parts that are missing or not numeric become 0,
// and a missing port becomes the default one.
TNetAddr RoomAddressFromText(const std::string& Text) {
    TNetAddr a;
    a.family = AF_INET_FAMILY;
    auto number = [](const std::string& s) {
        uint32_t v = 0;
        if (s.empty()) return 0u;
        for (const char c : s) {
            if (c < '0' || c > '9') return 0u;
            // The cap keeps the sum within 32 bits however many digits come: 268435455 * 10 + 9 is
            // still below 4294967296.
            v = std::min<uint32_t>(v * 10 + uint32_t(c - '0'), 0xFFFFFFFFu / 16);
        }
        return v;
    };
    std::string rest = Text;
    for (int i = 0; i < 4; ++i) {
        size_t cut = rest.find('.');
        if (cut == std::string::npos) cut = rest.find(':');
        const std::string part = rest.substr(0, cut);
        // Larger numbers are cut to a byte, so 300 becomes 44.
        a.address[i] = uint8_t(number(part) & 0xFF);
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + (rest[cut] == '.'));
    }
    const size_t colon = Text.find(':');
    // The port is cut to 16 bits. A result of 0, whether from no colon, a text that is no number
    // or 65536, selects DEFAULT_GAME_PORT.
    const uint32_t port = colon == std::string::npos ? 0 : number(Text.substr(colon + 1)) & 0xFFFF;
    a.SetPort(port == 0 ? DEFAULT_GAME_PORT : uint16_t(port));
    return a;
}

// Writes a parsed map as one Lua table with the parts MULTIMAP, TEAMDEF and SIDEDEF. MapGameTypes
// places it in the map lists.
std::string MapInfoText(const TMultiMapData& D) {
    auto lines = [](std::u16string t) {
        // Turns each CR LF pair into a single CR by erasing the LF; the search goes on from the CR
        // that was kept.
        for (size_t at = t.find(u"\r\n"); at != std::u16string::npos; at = t.find(u"\r\n", at))
            t.erase(at + 1, 1);
        return t;
    };
    auto array = [](const std::vector<std::u16string>& v) {
        std::string a = "{";
        for (size_t i = 0; i < v.size(); ++i)
            a += "[" + std::to_string(i + 1) + "]=" + Safe(v[i]) + ",";
        return a + "}";
    };
    const TMultiMap& m = D.MultiMap;
    std::string multimap =
        "{GAMETYPE=" + std::to_string(m.GameType) + ",DESCRIPTION=" + Safe(lines(m.Description)) +
        ",RULES=" + Safe(lines(m.Rules)) + ",RANDOMNATIONS=" + Bool(m.RandomNations) +
        ",ADDCOMPBUTTON=" + Bool(m.AddCompButton) + ",CANSPEC=" + Bool(m.CanSpec) +
        ",MAPPARAMCOUNT=" + std::to_string(m.MapParamsCount) +
        ",RESTRICTTECH=" + Bool(m.RestrictTech) +
        ",RESTRICTBUILDINGS=" + Bool(m.RestrictBuildings) + ",MAPPARAMS={";
    // The descriptor's own count is bounded by MaxMapParams, so the loop stays inside the array.
    // MAPPARAMCOUNT above carries the count as it stands.
    for (int32_t i = 0; i < m.MapParamsCount && i < MaxMapParams; ++i) {
        const TMapParam& p = m.MapParams[size_t(i)];
        multimap += "[" + std::to_string(i + 1) + "]={NAME=" + Safe(p.Name) +
                    ",TYPE=" + std::to_string(p._Type) + ",ITEMS={NAMES=" + array(p.ListBoxValues) +
                    ",HINTS=" + array(p.ListBoxHints) +
                    ",COUNT=" + std::to_string(p.ListBoxValues.size()) +
                    ",},VALUE=" + std::to_string(p.Value) +
                    ",HINTS=" + array({p.CheckBoxHints[0], p.CheckBoxHints[1]}) +
                    ",ORDER=" + std::to_string(p.Order) + ",},";
    }
    multimap += "},}";
    std::string teams;
    // Teams count from 0 here and from 1 in Lua, so team 0 becomes [1]. Sides run from 1 to 9 in
    // both places and keep their numbers.
    for (size_t t = 0; t <= 9; ++t) {
        const TTeamDef& td = D.TeamDef[t];
        std::string assigned;
        for (size_t s = 1; s <= 9; ++s)
            assigned += "[" + std::to_string(s) + "]=" + Bool(td.AssignedSides[s]) + ",";
        teams += "[" + std::to_string(t + 1) + "]={NAME=" + Safe(td.Name) +
                 ",SIDESMIN=" + std::to_string(td.SidesMin) +
                 ",SIDESMAX=" + std::to_string(td.SidesMax) + ",ASSIGNED_POSITIONS={" + assigned +
                 "},ASSIGNED_POSITIONS_COUNT=" + std::to_string(td.AssignedSidesCount) + ",},";
    }
    std::string sides;
    for (size_t s = 1; s <= 9; ++s) {
        const TSideDef& sd = D.SideDef[s];
        // The nation flags are written by key, not in index order: 2 is AR, 1 is US and 3 is RU.
        sides += "[" + std::to_string(s) + "]={NAME=" + Safe(sd.Name) +
                 ",ENABLED=" + Bool(sd.Enabled) + ",NATIONS={AR=" + Bool(sd.Nations[2]) +
                 ",US=" + Bool(sd.Nations[1]) + ",RU=" + Bool(sd.Nations[3]) + ",},},";
    }
    return "{MULTIMAP=" + multimap + ",TEAMDEF={" + teams + "},SIDEDEF={" + sides + "}}";
}

// Reads a descriptor for information and changes nothing in the room: the data is local and the
// parameter callback is empty. The parser can throw on a broken file, so MapReportTexts and
// MapGameTypes call this within a try block.
TMultiMapData LoadMapWRI(const std::string& Folder, const std::string& GameType, bool League) {
    TMultiMapData d;
    // The defaults are set before the file is opened, so a missing or empty descriptor returns a
    // reset map.
    d.Reset(LangGetString(TID_Multi_Random));
    const std::string file = GamePakLocalize(MultiDescFileName(Folder + "\\" + GameType, League));
    TUniSoubor text;
    otevri_soubor(text, file, false);
    if (text.Len > 0) ParseMultiDesc(text, file, TMapReader::Info, d, {});
    return d;
}

namespace {

// Text without the first Heading in it, in any letter case.
std::string WithoutHeading(const std::string& Text, const std::string& Heading) {
    // The search runs on a lowered copy. ASCII lowering keeps the length, so the position found
    // there also fits the original text.
    const std::string lower = platform::AsciiLower(Text);
    const size_t at = lower.find(platform::AsciiLower(Heading));
    return at == std::string::npos ? Text : Text.substr(0, at) + Text.substr(at + Heading.size());
}

} // namespace

// The four texts are, in order, the settings, the description, the rules, and the localized map
// and game type joined by a backslash.
std::array<std::string, 4> MapReportTexts(const std::string& MapName, bool League) {
    std::string place, wri;
    MapNameSplit(MapName, place, wri);
    std::array<std::string, 4> out;
    // Without a readable descriptor the names stay empty and the room's map speaks.
    std::u16string description, rules;
    if (SMultiplayer) {
        description = SMultiplayer->Map.MultiMap.Description;
        rules = SMultiplayer->Map.MultiMap.Rules;
    }
    if (IsMultiDescValid(MultiDescFileName(place + "\\" + wri, League))) {
        try {
            const TMultiMapData d = LoadMapWRI(place, wri, League);
            description = d.MultiMap.Description;
            rules = d.MultiMap.Rules;
            for (size_t i = 0; i < d.MultiMap.MapParams.size(); ++i) {
                // The names come from the descriptor just read, but the values from MultiDef, so
                // the report shows what the room is set to and not the map's defaults.
                const TMapParam& p = d.MultiMap.MapParams[i];
                std::string name;
                if (p.ListBox) {
                    const int32_t v = MultiDef.MapParams[i];
                    // A stored value that names no item is reported as the number it is.
                    const bool item = p._Type < 3 && v >= 0 && size_t(v) < p.ListBoxValues.size();
                    name = Utf16ToUtf8(p.Name) + "|" +
                           (item ? Utf16ToUtf8(p.ListBoxValues[size_t(v)]) : std::to_string(v));
                }
                // Parameters that are no list box still add their ';', so a setting can be found
                // by its position. A list box "Money" set to "High", followed by another kind,
                // gives "Money|High;;".
                out[0] += name + ";";
            }
        } catch (const std::exception& e) {
            // Settings gathered before the failure are thrown away, so the report has no half
            // list.
            out[0].clear();
            DebugLog(LOG_DX,
                     std::string("Multiplayer: the game report reads no settings: ") + e.what());
        }
    }
    out[1] = WithoutHeading(Utf16ToUtf8(description), "Description:");
    out[2] = WithoutHeading(Utf16ToUtf8(rules), "Rules:");
    out[3] = Utf16ToUtf8(Get_MultiDesc(place)) + "\\" + Utf16ToUtf8(Get_MultiDesc(wri));
    return out;
}

// Describes a lobby game as a Lua table. The map name is split into MAP and GAMEMODE, and ROOMID
// is the code that LobbyServerList_Click turns back into an address.
std::string GetServerItemData(const TServerItem& s) {
    std::string place, wri;
    MapNameSplit(s.MapName, place, wri);
    return "{EXPIRETIME=" + std::to_string(s.ExpireTime) +
           ",NUMPLAYERS=" + std::to_string(s.NumPl) + ",MAXPLAYERS=" + std::to_string(s.MaxPl) +
           ",SERVERNAME=" + Safe(s.ServerName) + ",RANDOMSEED=" + std::to_string(s.UniqueID) +
           ",HASPASSWORD=" + Bool(s.HasPassword) + ",ISDEDICATED=" + Bool(s.IsDedi) +
           ",MODDIR=" + Safe(s.ModDir) + ",MODVER=" + Safe(s.ModVer) +
           ",REPLYTIME=" + std::to_string(s.ReplyTime) + ",SENTTIME=" + std::to_string(s.SentTime) +
           ",PROTOCOLVERSION=" + std::to_string(s.ProtocolVersion) +
           ",NETTYPE=" + Safe(std::string(IsLocal(s.Addr) ? "LAN" : "NET")) +
           ",MAP=" + Safe(place) + ",GAMEMODE=" + Safe(wri) + ",HOST=" + Safe(s.Host) +
           ",GAMEVERSION=" + Safe(s.Ver) + ",ROOMID=" + Safe(GetWSAID(s.Addr)) +
           ",ISCLANBASE=" + Bool(s.IsClanbase) + ",}";
}

TSMulti::TSMulti() {
    LastClick = Now();
}

// Sets the remembered versions, map and chat count back to nothing. The next RunningServer_Idle
// then finds differences, loads the map and sends the room's state to Lua anew, and RelayChat
// starts from the first message.
void TSMulti::ResetRefresh() {
    LastLoadedMap.clear();
    LastNM = LastMap = LastTeamOK = 0;
    LastChatCount = 0;
    TimerPollServer = 0;
}

// The player's name, unit behaviour options and league login, so the host lists them.
void TSMulti::SendPlayerSettings() {
    // Multi must exist here; both callers send the settings after the join has succeeded.
    Multi->ChangeParam(TCPParam::CpMyName, 0, 0, 0, 0, Multi->MyName);
    // Three of the unit options travel in the numeric fields, and the one for vehicles goes as the
    // text "1" or "0".
    Multi->ChangeParam(TCPParam::CpSettings, GameOptions.PermanentStandGround,
                       GameOptions.RunAwayWounded, GameOptions.RunAwayNonCombat, 0,
                       GameOptions.RunAwayVehicles ? "1" : "0");
    Multi->ChangeParam(TCPParam::CPSID, PlayerStats.UID, 0, 0, 0, PlayerStats.SID);
}

// Opens a room and joins it with the host's own client. The steps depend on each other: the socket
// comes first, then the server and its join, and the map and room parameters are sent once the
// client is in.
void TSMulti::CreateServer(bool UseClanbase) {
    if (!Multi) return;
    Multi->MyName = ChosenMultiName();
    // -1 means that no port of the player's own is set.
    const int32_t port = GlobalMyPort == -1 ? DEFAULT_GAME_PORT : GlobalMyPort;
    if (MultiRoomHooks.MapHostPort) MultiRoomHooks.MapHostPort(port);
    ResetRefresh();
    // The client's lists start empty for each room (its socket stays when it runs).
    if (!Multi->InitMulti()) {
        RunInGameLua("FROMQV_MULTIPLAYER_JOINFAILED(" +
                     Safe(std::string("Unable to open a socket")) + ",-1);");
        return;
    }
    multi_running = true;
    // The map last chosen is noted before the server is created and the room joined, and is
    // offered again further down.
    const std::string keep = MultiDef.MapName;
    TServerSetup setup;
    setup.Password = MyPassword;
    setup.ServerName = ServerName;
    setup.HostUser = Multi->MyName;
    setup.ClanbaseUsed = UseClanbase;
    // The room is the running mod's; the host's own client joins it with that mod too.
    SetActiveMod(setup);
    SetActiveMod(Multi->JoinSetup);
    Multi->CreateServer(setup, port, Nap);
    // The dialog comes first, and after it the Lua screen is told of the failure. ErrorDialog
    // stays silent when the client asks for that, but Lua still gets the status.
    if (!Multi->Joined()) ErrorDialog();
    if (!Multi->Joined()) {
        RunInGameLua("FROMQV_MULTIPLAYER_JOINFAILED(" + Safe(Multi->StatusText()) + "," +
                     std::to_string(Multi->StatusID()) + ");");
        return;
    }
    SendPlayerSettings();
    // Must run before the default map name is built, because it sets FFirstMap.
    UpdateMapsList();
    std::string map_name = keep;
    // Without an earlier map the first offered folder is joined with its first usable game type,
    // as in "Folder\Type".
    if (map_name.empty()) map_name = FFirstMap + "\\" + GetMapFirstWRI(FFirstMap);
    std::string place, wri;
    MapNameSplit(map_name, place, wri);
    UpdateMapGameTypes(place);
    Multi->ChangeParam(TCPParam::CpMap, 0, 0, 0, 0, map_name);
    // Parameter 59 is the one OptionRefresh reads as MultiSides. It is switched on for a new room,
    // both in the shared parameters and in the local map data.
    Multi->ChangeParam(TCPParam::CpMapParam, 59, 1, 0, 0, "");
    Map.MultiMap.MapParams[59].Value = 1;
    SetupAvatars();
    // Both game ids are cleared before the room is first reported to the master server.
    MultiDef.QVSGameID = MultiDef.QVNGameID = 0;
    SendGameToMaster2(false, false, false);
    // The room's code, for the players who join by it.
    DebugLog(LOG_DX, "Multiplayer: hosting room " + GetWSAID(_ServerAddr));
    RunInGameLua("FROMQV_MULTIROOM_ROOMCODE(" + Safe(GetWSAID(_ServerAddr)) + ");");
}

// Returns true once the player is in the room. A refused join shows the dialog and tells Lua; a
// socket that does not open returns false without either.
bool TSMulti::JoinServer(const TNetAddr& Addr, const std::string& Password) {
    if (!Multi) return false;
    ResetRefresh();
    // Passwords are cut to 20 bytes before they are sent to the host.
    MyPassword = Password.substr(0, 20);
    Multi->JoinSetup.Password = MyPassword;
    // A host of a mod lets in a player of the same mod only.
    SetActiveMod(Multi->JoinSetup);
    Multi->MyName = ChosenMultiName();
    if (!Multi->InitMulti()) return false;
    multi_running = true;
    if (Multi->JoinServer(Addr, false, JoinSendsNormal, Nap)) {
        // The call can return without a refusal and still leave the client outside a room, so the
        // state is checked before the player's data is sent.
        if (!Multi->Joined()) return false;
        SetupAvatars();
        SendPlayerSettings();
        UpdateMapsList();
        DebugLog(LOG_DX, "Multiplayer: joined " + NetAddrToString(Addr, true));
        return true;
    }
    DebugLog(LOG_DX, "Multiplayer: join failed: " + Multi->StatusText());
    ErrorDialog();
    RunInGameLua("FROMQV_MULTIPLAYER_JOINFAILED(" + Safe(Multi->StatusText()) + "," +
                 std::to_string(Multi->StatusID()) + ");");
    return false;
}

void TSMulti::LeaveServer() {
    // The host tells the master server before it leaves, while IsHost still holds. The first
    // argument is true here and false when the room is created.
    if (IsHost()) SendGameToMaster2(true, false, false);
    if (Multi) Multi->LeaveServer(Nap);
    ExternalHost = false;
    ReleaseAvatars();
    ResetRefresh();
}

// The regular step of the multiplayer part. It picks the work by the client's state: room upkeep
// in the chat room, and MultiHook_Idle from the people room to the running game.
void TSMulti::Idle() {
    if (!Multi || !Multi->Joined()) {
        // A nonzero LastNM means that a room was shown before. The reset puts it to 0, so this
        // happens once after a lost room and not on each call.
        if (Multi && LastNM != 0) ResetRefresh();
        // A running multiplayer game whose connection ended closes and leaves.
        if (Multi && Multiplayer && GameRunning) MultiHook_Idle();
        return;
    }
    switch (Multi->State()) {
    case TGameState::ChatRoom:
        RunningServer_Idle();
        // In the chat room the game clock is held at 0 and the load is armed, so the next Load
        // state starts the map exactly once.
        if (tick > 0) tick = 0;
        MultiStartLoad = true;
        break;
    case TGameState::PeopleRoom:
    case TGameState::Load:
    case TGameState::Game:
        MultiHook_Idle();
        break;
    default:
        break;
    }
}

// Copies new room messages to the chat boxes. LastChatCount is the number already shown, so the
// loop begins at the first unseen one.
void TSMulti::RelayChat() {
    const uint32_t now = Now();
    if (now <= TimerPollServer + kChatPollMs) return;
    TimerPollServer = now;
    const std::vector<TChatMsg> msgs = Multi->RoomMessages();
    for (size_t i = size_t(std::max(LastChatCount, 0)); i < msgs.size(); ++i) {
        const std::u16string line = RoomMessageLine(msgs[i]);
        for (const int32_t box : ChatBox)
            if (TKGUI_Label* l = Label(box)) l->AddText(line);
        DebugLog(LOG_DX, "Room chat: " + Utf16ToUtf8(line));
    }
    // The game's counter moves along, so InGameMessages begins after the last line shown in the
    // room and does not repeat the room's chat as hints.
    LastChatCount = LastGameChatCount = int32_t(msgs.size());
}

void TSMulti::OptionRefresh() {
    // Parameters 58 and 59 act as switches, with any value above 0 meaning on. The teams are
    // resolved again when one of them has changed, not for other settings.
    const bool rnd = MultiDef.MapParams[58] > 0, sides = MultiDef.MapParams[59] > 0;
    const bool changed = rnd != RndSideCol || sides != MultiSides;
    RndSideCol = rnd;
    MultiSides = sides;
    if (changed && Multi->Joined()) RefreshTeamList();
    std::string entries;
    // The stored parameters count from 0 and the Lua entries from 1, so switch 58 arrives as [59].
    for (size_t i = 0; i < MultiDef.MapParams.size(); ++i)
        entries += "[" + std::to_string(i + 1) + "]=" + std::to_string(MultiDef.MapParams[i]) + ",";
    RunInGameLua("FROMQV_MULTIROOM_UPDATE_MAP_SETTINGS({MAPPARAMS={" + entries +
                 "},MAPPARAMCOUNT=60});");
}

// Brings the room screen up to date when something has changed. The order matters: the map is
// loaded first, then the teams are resolved against it, and the resulting lists go to Lua last.
void TSMulti::RunningServer_Idle() {
    if (!Multi->Joined()) {
        ResetRefresh();
        return;
    }
    RelayChat();
    int32_t nm = 0, map_version = 0, ok = 0;
    Multi->RoomVersions(nm, map_version, ok);
    // With the three versions unchanged there is nothing to redo. A player count of 0 means that
    // the list has not been worked out yet, so the pass goes on.
    if (nm == LastNM && ok == LastTeamOK && map_version == LastMap && MultiDef.PlayerCount != 0)
        return;
    if (MultiDef.MapName != LastLoadedMap) {
        DebugLog(LOG_DX, "Multiplayer: room map " + MultiDef.MapName);
        std::string place, wri, oldPlace, oldWri;
        MapNameSplit(MultiDef.MapName, place, wri);
        MapNameSplit(LastLoadedMap, oldPlace, oldWri);
        // A new game type in the same folder leaves the type list as it is; it is rebuilt for
        // another folder or for the first map.
        if (place != oldPlace || LastLoadedMap.empty()) UpdateMapGameTypes(place);
        CheckMap();
        // After a map change the host sends its own ready flag as 1.
        if (IsHost()) Multi->ChangeParam(TCPParam::CpMyReady, 1, 0, 0, 0, "");
        RunInGameLua("FROMQV_MULTIROOM_UPDATE_MAP_NAME({MAP=" + Safe(place) +
                     ",GAMETYPE=" + Safe(wri) + ",MAPLOC=" + Safe(Get_MultiDesc(place)) +
                     ",GAMETYPELOC=" + Safe(Get_MultiDesc(wri)) + "});");
    }
    // Guests take over the settings they received; the host does not run this step.
    if (!IsHost()) OptionRefresh();
    // Confirms the list the teams were resolved from, not one that arrived meanwhile.
    if (RefreshTeamList()) Multi->ConfirmTeams(ResolvedNM);
    SendTeamList();
    SendRestrictions();
    // The multiplayer logs of each peer carry its own position in their names.
    MultiLogID = MultiDef.PlayersMyPos;
    // The versions are read again so that LastTeamOK includes this pass's own confirmation. LastNM
    // and LastMap then go back to the values read at the start, so a change that came in meanwhile
    // still causes another pass.
    Multi->RoomVersions(LastNM, LastMap, LastTeamOK);
    LastNM = nm;
    LastMap = map_version;
}

namespace {

// The map folders a game may offer: the mod's allow and disallow lists apply, the league's own
// pair in league games.
std::vector<std::string> MapFolders(bool League) {
    return ListFolder("missions\\_multiplayer", "", "*",
                      League ? DisallowList_CB.get() : DisallowList.get(),
                      League ? AllowList_CB.get() : AllowList.get());
}

// "GAMETYPELIST={...},GAMETYPELISTCOUNT=n" of a folder: each valid descriptor's game type with
// its description and its map information. A descriptor the information reader refuses is left
// out of the list (and logged), so one broken map does not take the others with it.
std::string MapGameTypes(const std::string& Folder, bool League) {
    const std::string prefix = League ? "CB_MultiDesc" : "MultiDesc";
    const std::string dir = "missions\\_multiplayer\\" + Folder;
    std::string entries;
    int32_t n = 0;
    for (const std::string& name : ListFolder(dir, prefix + "*.wri", "")) {
        if (!IsMultiDescValid(dir + "\\" + name)) continue;
        const size_t dot = name.rfind('.');
        // A name whose dot lies inside the prefix has no game type to cut out and is skipped.
        if (dot == std::string::npos || dot < prefix.size()) continue;
        const std::string type = name.substr(prefix.size(), dot - prefix.size());
        std::string data;
        try {
            data = MapInfoText(LoadMapWRI(Folder, type, League));
        } catch (const std::exception& e) {
            DebugLog(LOG_DX, std::string("Multiplayer: ") + e.what());
            continue;
        }
        // The number rises here and not at the top of the loop, so skipped descriptors leave no
        // gap and the count matches the entries.
        entries += "[" + std::to_string(++n) + "]={NAME=" + Safe(type) +
                   ",NAMELOC=" + Safe(Get_MultiDesc(type)) + ",MAPDATA=" + data + "},";
    }
    return "GAMETYPELIST={" + entries + "},GAMETYPELISTCOUNT=" + std::to_string(n);
}

} // namespace

// Builds the complete list for one mode, with the game types and map data of each folder. It
// parses the descriptors on the way, so it costs more than the type list of a single map.
std::string GetMapList(bool League) {
    std::string list;
    int32_t count = 0;
    for (const std::string& f : MapFolders(League)) {
        // Folders whose name starts with '^' are not offered. Reading f[0] relies on ListFolder
        // having dropped empty names.
        if (f[0] == '^') continue;
        list += "[" + std::to_string(++count) + "]={NAME=" + Safe(f) +
                ",NAMELOC=" + Safe(Get_MultiDesc(f)) + "," + MapGameTypes(f, League) + "},";
    }
    return "{MAPLIST={" + list + "},MAPLISTCOUNT=" + std::to_string(count) + "}";
}

// Sends both the normal and the league list, while FFirstMap is taken from the mode the room uses
// now. It stays empty when no folder qualifies.
void TSMulti::UpdateMapsList() {
    FFirstMap.clear();
    for (const std::string& f : MapFolders(MultiDef.ClanbaseUsed))
        if (f[0] != '^') {
            FFirstMap = f;
            break;
        }
    RunInGameLua("FROMQV_MULTIROOM_UPDATE_MAP_LIST(" + GetMapList(false) + "," + GetMapList(true) +
                 ");");
}

// Refills GameTypeList and sends the same entries to Lua. Descriptors are checked for size here
// but not parsed, so a type can appear that MapGameTypes left out.
void TSMulti::UpdateMapGameTypes(const std::string& Folder) {
    GameTypeList.clear();
    const std::string prefix = MultiDef.ClanbaseUsed ? "CB_MultiDesc" : "MultiDesc";
    const std::string dir = "missions\\_multiplayer\\" + Folder;
    const std::vector<std::string> files = ListFolder(dir, prefix + "*.wri", "");
    if (files.empty()) {
        DebugLog(LOG_DX, "Multiplayer: Missing map WRI ! - " + Folder);
        SError("Multiplayer", "Missing map WRI ! - " + Folder, nullptr);
    }
    std::string entries;
    for (const std::string& name : files) {
        if (!IsMultiDescValid(dir + "\\" + name)) continue;
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot < prefix.size()) continue;
        // The type is stored first and the new size then serves as its Lua index, so entry [n] in
        // Lua is GameTypeList[n - 1].
        GameTypeList.push_back(name.substr(prefix.size(), dot - prefix.size()));
        entries += "[" + std::to_string(GameTypeList.size()) +
                   "]={NAME=" + Safe(GameTypeList.back()) +
                   ",NAMELOC=" + Safe(Get_MultiDesc(GameTypeList.back())) + "},";
    }
    RunInGameLua("FROMQV_MULTIROOM_UPDATE_MAP_GAMETYPE_LIST({GAMETYPELIST={" + entries +
                 "},GAMETYPELISTCOUNT=" + std::to_string(GameTypeList.size()) + "});");
}

void TSMulti::CheckMap() {
    // Noted before the file is read. A missing or broken descriptor thus counts as handled, and
    // RunningServer_Idle does not try it again on each pass.
    LastLoadedMap = MultiDef.MapName;
    Map.Reset(LangGetString(TID_Multi_Random));
    const std::string file =
        GamePakLocalize(MultiDescFileName(MultiDef.MapName, MultiDef.ClanbaseUsed));
    TUniSoubor text;
    otevri_soubor(text, file, false);
    // Without a descriptor the map stays reset, the game type is 0 and the teams are not resolved
    // here.
    if (text.Len <= 0) {
        DebugLog(LOG_DX, "Multiplayer: no descriptor " + file);
        MultiDef.GameType = 0;
        return;
    }
    try {
        // The reader hands the map's parameter values to this callback. The host alone passes them
        // on, so the guests do not send the same values a second time.
        ParseMultiDesc(text, file, TMapReader::Room, Map, [](int32_t index, int32_t value) {
            if (IsHost()) Multi->ChangeParam(TCPParam::CpMapParam, index, value, 0, 0, "");
        });
    } catch (const std::exception& e) {
        // A broken descriptor leaves the map empty: the room cannot start it, and says so.
        DebugLog(LOG_DX, std::string("Multiplayer: ") + e.what());
        SError("Multiplayer", e.what(), nullptr);
        // The parser may have filled part of the map before it threw, so the map is reset again.
        Map.Reset(LangGetString(TID_Multi_Random));
    }
    MultiDef.GameType = Map.MultiMap.GameType;
    RefreshTeamList();
}

// Keeps the error state and shows it. A text without the error flag also sets TeamErr. When the
// label does not exist Lua is not told either, but the state is still stored.
void TSMulti::ShowTeamError(const std::u16string& Text, bool IsError) {
    TeamErr = !Text.empty() || IsError;
    TeamErrStr = Text;
    if (TKGUI_Label* l = Label(TeamError)) {
        l->SetVisible(TeamErr);
        l->SetText(Text);
        RunInGameLua("FROMQV_MULTIROOM_TEAMERROR(" + Safe(Text) + "," + Bool(IsError) + ");");
    }
}

// Works out teams, sides and colours from the player list, the map and the room's parameters. The
// true result means the teams are ready, and RunningServer_Idle then confirms them to the host.
bool TSMulti::RefreshTeamList() {
    if (!Multi) return false;
    TTeamInput in;
    // The call also fills ResolvedNM with the version of this very list, and ConfirmTeams later
    // needs that number.
    in.Players = Multi->Players(ResolvedNM);
    in.MyPos = Multi->MyPosition();
    in.TeamPositions = MultiDef.TeamPositions;
    in.RndSeed = MultiDef.RndSeed;
    in.Map = &Map;
    TTeamActions act;
    act.ChangeParam = [](TCPParam t, int32_t v1, int32_t v2, int32_t v3) {
        Multi->ChangeParam(t, v1, v2, v3, 0, "");
    };
    // This callback refers to the local input, so the actions must not be kept beyond the call
    // below.
    act.UpdateFace = [this, &in](int32_t owner) { UpdateFace(owner, in.Players); };
    act.ShowTeamError = [this](const std::u16string& text, bool isError) {
        ShowTeamError(text, isError);
    };
    // The namespace is named because the member function of the same name hides the free one.
    const TTeamResult r = kelm::RefreshTeamList(in, MultiDef, act);
    // The final result replaces what the ShowTeamError callback may have stored along the way.
    TeamErr = r.TeamErr;
    TeamErrStr = r.TeamErrStr;
    DebugLog(LOG_DX, "Multiplayer: teams: " + Utf16ToUtf8(r.TeamErrStr));
    return r.Ready;
}

// Returns the fields without the outer braces, which GetPlayerLUAArray adds. An index outside the
// list gives an empty text.
std::string TSMulti::GetPlayerLUA(int32_t ID) const {
    const auto players = Multi ? Multi->Players() : std::vector<TMultiPlayer>();
    if (ID < 0 || size_t(ID) >= players.size()) return {};
    const TMultiPlayer& p = players[size_t(ID)];
    std::string f;
    f += "NAME=" + Safe(p.Name) + ",ALIVE=" + Bool(p.Alive) + ",ISCOMP=" + Bool(p.IsComp);
    f += ",NATION=" + std::to_string(p.Nation) + ",TEAM=" + std::to_string(p.Team);
    f += ",TEAMPOS=" + std::to_string(p.TeamPos) + ",SIDE=" + std::to_string(p.Side);
    f += ",COLOUR=" + std::to_string(p.Color) + ",READY=" + Bool(p.Ready);
    f += ",LOCKED=" + Bool(p.Locked) + ",TEAMREADY=" + Bool(p.TeamReady);
    f += ",PLID=" + std::to_string(p.PLID) + ",ISSPEC=" + Bool(p.IsSpec);
    f += ",ISDEDI=" + Bool(p.IsDedi) + ",AVATAR={";
    for (size_t k = 0; k < p.Avatar.size(); ++k)
        f += "[" + std::to_string(k + 1) + "]=" + std::to_string(p.Avatar[k]) + ",";
    f += "},AVATARSEX=" + std::to_string(p.AvatarSex) + ",PING=" + std::to_string(p.Ping);
    f += ",LASTNM=" + std::to_string(p.LastNM) + ",LASTOKTEAM=" + std::to_string(p.LastOkTeam);
    f += ",LASTMAP=" + std::to_string(p.LastMap) + ",";
    return f;
}

std::string TSMulti::GetPlayerLUAArray() const {
    const size_t n = Multi ? Multi->Players().size() : 0;
    std::string s = "{";
    // The size is read once, but GetPlayerLUA fetches the list anew for each index. If the list
    // gets shorter meanwhile, the entry becomes an empty table and the statement stays valid.
    for (size_t i = 0; i < n; ++i)
        s += "[" + std::to_string(i + 1) + "]={" + GetPlayerLUA(int32_t(i)) + "},";
    return s + "}";
}

void TSMulti::SendTeamList() {
    RunInGameLua("FROMQV_MULTIROOM_TEAMLIST({PLAYERCOUNT=" + std::to_string(MultiDef.PlayerCount) +
                 ",PLAYERSMYPOS=" + std::to_string(MultiDef.PlayersMyPos) +
                 ",PLAYERS=" + GetPlayerLUAArray() + ",});");
}

void TSMulti::SendRestrictions() {
    // Sends a restriction list in two forms, a table of booleans and a text of digits. Allowed,
    // forbidden, allowed gives true, false, true and "101".
    auto table = [](const std::string& stored) {
        const TRestrictions r = ReadRestrictions(stored);
        std::string data, digits;
        for (int32_t i = 0; i < r.Count; ++i) {
            data += "[" + std::to_string(i + 1) + "]=" + Bool(r.Allowed[size_t(i)]) + ",";
            digits += r.Allowed[size_t(i)] ? '1' : '0';
        }
        return "{COUNT=" + std::to_string(r.Count) + ",DATA={" + data +
               "},DATASTR=" + Safe(digits) + ",}";
    };
    RunInGameLua("FROMQV_MULTIROOM_RESTRICTIONS(" + table(MultiDef.BudRestrictions) + "," +
                 table(MultiDef.TechRestrictions) + ");");
}

std::string TSMulti::GetMultiplayerColours() const {
    std::string s = "{";
    for (size_t c = 1; c <= 9; ++c) {
        const TMultiDef::TColor& e = MultiDef.Colors[c];
        std::string players = "{";
        for (size_t k = 0; k < e.Players.size(); ++k)
            players += "[" + std::to_string(k + 1) + "]=" + std::to_string(e.Players[k]) + ",";
        players += "}";
        // PLAYERS goes through Safe, so Lua receives the inner table as a text and not as a table.
        s += "[" + std::to_string(c) + "]={NAME=" + Safe(e.Name) +
             ",NATION=" + std::to_string(e.Nation) + ",TEAM=" + std::to_string(e.Team) +
             ",PLAYERCOUNT=" + std::to_string(e.PlayerCount) + ",PLAYERS=" + Safe(players) + ",},";
    }
    return s + "}";
}

// Marks the game as a multiplayer one, resets the lockstep and applies the resolved colours before
// RunMap, so the map starts with this state in place.
void TSMulti::DoStartGame() {
    multiGameRuns = true;
    Multiplayer = true;
    MultiWaitForStart = true;
    ResetLockstep();
    ApplyResolvedColours(MultiDef);
    DebugLog(LOG_DX, "Multiplayer: starting " + MultiDef.MapName + " as colour " +
                         std::to_string(MultiDef.YourColor));
    RunMap(TChangeMap::cm_start_multi, MultiDef.MapName);
}

// Shows messages that arrived since the last call as hints in the running game. The position comes
// from LastGameChatCount, which RelayChat leaves at the end of the room's chat.
void TSMulti::InGameMessages() {
    const std::vector<TChatMsg> msgs = Multi->RoomMessages();
    for (size_t i = size_t(std::max(LastGameChatCount, 0)); i < msgs.size(); ++i) {
        TChatMsg m = msgs[i];
        // A user message loses the colour codes of its name part and keeps its text. The other
        // kinds are stripped throughout, since their text is a name. Either way at most 127 bytes
        // remain.
        m.cMsg = (m.cType == TMultiMsgType::MMT_UserMsg ? CleanChatName(m.cMsg)
                                                        : RemoveColouring(m.cMsg))
                     .substr(0, 127);
        const std::u16string text = Utf8ToUtf16(m.cMsg);
        std::u16string line = text;
        switch (m.cType) {
        case TMultiMsgType::MMT_PlayerLeft:
            line = WithName(TID_MultiMsg_PlayerLeft, text);
            break;
        case TMultiMsgType::MMT_PlayerTimeout:
            line = WithName(TID_MultiMsg_PlayerTimeout, text);
            break;
        case TMultiMsgType::MMT_PlayerDrop:
            line = WithName(TID_MultiMsg_PlayerDrop, text);
            break;
        case TMultiMsgType::MMT_ServerRelocated:
            line = WithName(TID_MultiMsg_ServerRelocated, text);
            break;
        case TMultiMsgType::MMT_PlayerJoined:
            line = WithName(TID_MultiMsg_PlayerJoined, text);
            break;
        case TMultiMsgType::MMT_PlayerKick:
            line = WithName(TID_MultiMsg_PlayerKick, text);
            break;
        default:
            break;
        }
        // User messages get 20 plus the sender's colour, so colour 4 gives 24 and the range is 20
        // to 29. A sender who is not in the list counts as colour 0; other messages keep type 0.
        int32_t type = 0;
        if (m.cType == TMultiMsgType::MMT_UserMsg) {
            const auto players = Multi->Players();
            const int32_t sender = m.cParam1;
            type = 20 + (sender >= 0 && size_t(sender) < players.size()
                             ? std::clamp<int32_t>(players[size_t(sender)].Color, 0, 9)
                             : 0);
        }
        AddHint(line, 60000, type, -1, -1);
        DebugLog(LOG_DX, "Game message: " + Utf16ToUtf8(line));
        // Departures are also reported to Lua. NAME is the stripped message text and not the
        // localized line, so scripts do not depend on the language.
        if (m.cType == TMultiMsgType::MMT_PlayerLeft ||
            m.cType == TMultiMsgType::MMT_PlayerTimeout || m.cType == TMultiMsgType::MMT_PlayerDrop)
            QueueLua("FROMQV_PLAYERACTION({ACTION=" + std::to_string(int32_t(m.cType)) +
                     ",PLID=" + std::to_string(m.cParam1) + ",NAME=" + Safe(m.cMsg) + "})");
    }
    LastGameChatCount = int32_t(msgs.size());
}

void TSMulti::MultiHook_Idle() {
    // Starting the map runs game and draw ticks from inside this function. The flag makes a nested
    // call return at once, so the start is not entered twice.
    if (IgnoreIdle) return;
    // The connection is gone: the waiting list is hidden and a running game is closed and left.
    // MultiWaitForStart is held true until that is finished.
    if (!Multi->Joined()) {
        MultiWaitForStart = true;
        WaitFor().Hide();
        RunInGameLua("FROMQV_MULTIPLAYER_WAITFOR_HIDE();");
        if (GameRunning) {
            CloseGame();
            GameRunning = false;
            if (GameScreen) GameScreen->Hide();
            if (GameLoopHooks.LeaveGameHook) GameLoopHooks.LeaveGameHook();
        }
        MultiWaitForStart = false;
        return;
    }
    const TGameState state = Multi->State();
    if (state == TGameState::Load) {
        // Load lasts many passes but the map is started in the first one. Idle arms the flag again
        // when the client is back in the chat room.
        if (MultiStartLoad) {
            MultiStartLoad = false;
            IgnoreIdle = true;
            RunInGameLua("FROMQV_MULTIPLAYER_STARTGAME();");
            DoStartGame();
            // The start tick runs before the host's first commands, on every peer alike.
            if (GameLoopHooks.DoGameTick) GameLoopHooks.DoGameTick();
            if (GameLoopHooks.DoDrawTick) GameLoopHooks.DoDrawTick();
            IgnoreIdle = false;
            // Reported after the map is loaded and the start tick has run, so the others do not
            // count this player as loaded too early.
            Multi->SetLoaded(true);
            WaitFor().State = TGameState::Load;
            WaitFor().Show();
            RunInGameLua("FROMQV_MULTIPLAYER_WAITFOR_SHOW({LOADING=true});");
            // Holds the visibility last told to Lua, so that the running game sends a message on a
            // change and not on each pass.
            ConLostVis = WaitFor().Visible;
            MultiWaitForStart = true;
        }
        if (WaitFor().Visible) WaitListIdle();
        // Nothing else is to be done while the others load, so the loop rests for 100 ms a pass.
        Nap(100);
        return;
    }
    if (state != TGameState::Game) return;
    // True in the first pass of the Game state after loading: the loading list is taken down once,
    // and from here on the list shows players who fall behind.
    if (MultiWaitForStart) {
        MultiWaitForStart = false;
        WaitFor().Hide();
        RunInGameLua("FROMQV_MULTIPLAYER_WAITFOR_HIDE();");
        ConLostVis = false;
        DebugLog(LOG_DX, "Multiplayer: every player has loaded");
    }
    WaitFor().State = TGameState::Game;
    if (Multi->WaitingForPlayers())
        WaitFor().Show();
    else
        WaitFor().Hide();
    if (WaitFor().Visible) WaitListIdle();
    // Compares with the state Lua knows, so showing or hiding the list on each pass sends no
    // repeated messages.
    if (WaitFor().Visible != ConLostVis) {
        ConLostVis = WaitFor().Visible;
        RunInGameLua(ConLostVis ? "FROMQV_MULTIPLAYER_WAITFOR_SHOW({LOADING=false});"
                                : "FROMQV_MULTIPLAYER_WAITFOR_HIDE();");
    }
    InGameMessages();
}

// Asks a listed game for its details. A click more than 500 ms after the last one sends the query
// at once; a quicker one is stored for LobbyServerList_Idle, and a later quick click replaces it,
// so a burst does not send a query per click.
void TSMulti::LobbyServerList_Click(const std::string& Code) {
    const uint32_t now = Now();
    const uint32_t gap = now > LastClick ? now - LastClick : LastClick - now;
    if (gap <= 500) {
        QueryServerInfoAddr = Code;
    } else {
        if (Multi) Multi->QueryServerInfo(WSAIDToWSA(Code));
        QueryServerInfoAddr.clear();
    }
    LastClick = now;
}

void TSMulti::LobbyServerList_Idle() {
    if (!Multi) return;
    if (!QueryServerInfoAddr.empty() && Multi->Client) {
        // A string that was moved from has no defined content, so the member is cleared
        // explicitly; otherwise the same query might go out again.
        const std::string code = std::move(QueryServerInfoAddr);
        QueryServerInfoAddr.clear();
        Multi->QueryServerInfo(WSAIDToWSA(code));
    }
    const uint32_t now = Now();
    // The unsigned difference stays right when the tick counter wraps around. The three timers run
    // apart: local games after 1000 ms, the master list after 3000 ms and the table after 500 ms.
    if (now - TimerServerRefresh > 1000 && Multi->Client) {
        Multi->RefreshServerList();
        TimerServerRefresh = now;
    }
    if (now - TimerListServersMS > 3000) {
        if (MSThread) MSThread->GetListMode();
        TimerListServersMS = now;
    }
    if (now - TimerListServers <= 500) return;
    TimerListServers = now;
    // The rows from the first on: each game's table text, then the rows left over go.
    auto* box = dynamic_cast<TKGUI_CustomListBox*>(KGUI_Registry.GetElement(KGUI_Lobby_ServerLB));
    int32_t row = 0;
    // Both sources share the row counter, so local games come first and Internet games follow
    // directly. Rows that exist are overwritten in place, and a new one is added, and logged, when
    // the table is too short.
    const auto write = [&](const std::vector<TServerItem>& items, const char* source) {
        for (const TServerItem& item : items) {
            // Entries without an address cannot be joined and take no row.
            if (item.Addr.IsZero() || !box) continue;
            const std::string data = GetServerItemData(item);
            if (row < box->GetItemCount()) {
                box->SetItemData(row, data);
            } else {
                box->AddItem(data);
                DebugLog(LOG_DX, std::string("Lobby: ") + source + " game \"" + item.ServerName +
                                     "\" at " + NetAddrToString(item.Addr, true));
            }
            ++row;
        }
    };
    write(Multi->LanServers(), "local");
    if (MSThread) write(MSThread->Servers.Snapshot(), "Internet");
    // Rows beyond the last one written belong to games that are gone. They are deleted from the
    // end, so the rows before them keep their numbers.
    if (box)
        while (box->GetItemCount() > row)
            box->DeleteItem(box->GetItemCount() - 1);
    std::string details;
    TNetAddr from;
    // The answer to an earlier QueryServerInfo. ROOMID names the game it came from, so the screen
    // can match it to a row.
    if (Multi->TakeServerInfo(details, from))
        RunInGameLua("FROMQV_SERVER_PLAYERLIST({ROOMID=\"" + GetWSAID(from) +
                     "\",PLAYERS=" + Safe(details) + "})");
}

} // namespace kelm

namespace kelm {

// Sends the result screen its data in one call. An end code of 11 counts as a win, and EOM carries
// the code itself for the other cases.
void ShowMultiDebrief(bool SyncLost, int32_t EndOfMission) {
    std::string scores;
    for (size_t c = 1; c <= 9; ++c)
        scores += "[" + std::to_string(c) + "]=" + std::to_string(Multiplayer_score[c]) + ",";
    // Without a room an empty table takes its place, which keeps the statement valid Lua.
    const std::string colours = SMultiplayer ? SMultiplayer->GetMultiplayerColours() : "{}";
    RunInGameLua("FROMQV_MULTIPLAYER_DEBRIEF({COLOURS=" + colours +
                 ",MULTI_WITH_SCORE=" + Bool(Multiplayer_with_score) + ",MULTI_SCORE={" + scores +
                 "},SYNCLOST=" + Bool(SyncLost) + ",WIN=" + Bool(EndOfMission == 11) +
                 ",EOM=" + std::to_string(EndOfMission) + ",DEBRIEF={" + MakeLuaDebrief() + "}});");
}

// Can be called again: an existing room is kept with its state, and the Lua functions are bound
// once more.
void CreateMultiRoom() {
    if (!SMultiplayer) SMultiplayer = std::make_unique<TSMulti>();
    BindMultiRoomLuaFunctions();
    BindMultiInfoLuaFunctions();
    BindMultiAvatarLuaFunctions();
}

} // namespace kelm

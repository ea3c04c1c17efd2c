// The competition league's client; see league.h.
#include "net/league.h"

#include "core/archive/active_folders.h"
#include "core/startup/globals.h"
#include "net/http_handler.h"
#include "net/online_services.h"
#include "platform/clock.h"
#include "session/multi_def.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace kelm {

// Talks to the league server in form posts: a request is built with POSTData_AddParam, sent
// through LeagueRequest, and its reply turned into "OK" or an error text. Replies starting with
// "OK:" are split into CBResults, which the next such reply overwrites. Login takes two requests,
// since the second needs the session id and the seed from the first. The game report and the
// result report read the players from MultiDef, which must be filled beforehand.
TPlayerStats PlayerStats;
std::vector<std::string> CBResults;
std::function<std::string(const std::string& Data)> LeagueRequest = [](const std::string& Data) {
    return POSTData_Reply(ClanbaseURL, Data);
};

namespace {

constexpr const char* kProtocolVersion = "180";

// A decimal integer with an optional sign, the whole text; false otherwise.
bool ReadInt(const std::string& Text, int32_t& Value) {
    const char* first = Text.data();
    const char* last = first + Text.size();
    // from_chars does not accept a leading plus, so it is skipped here.
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, Value);
    // Comparing end with last rejects "12x", though Value already holds 12 then; callers must not
    // use Value after false. A number beyond 32 bits fails through ec.
    return ec == std::errc() && end == last && first != last;
}

// The result text of a reply that is no valid one; Step401 names the refused step, if any.
std::string FailureText(const std::string& Reply, const char* Step401) {
    // The 401 check comes first, so a refused login step gets its own text instead of the general
    // one. Passing null skips it.
    if (Step401 && IsError401(Reply)) return Step401;
    if (Reply.starts_with("ERR")) return CreateErrorMessage(Reply);
    return "Error \"" + RemoveHTML(Reply) + "\"";
}

// Falls back to the first player when the own position is out of range, so Players must have at
// least one entry.
size_t OwnPosition() {
    const int32_t p = MultiDef.PlayersMyPos;
    return p >= 0 && p < int32_t(MultiDef.Players.size()) ? size_t(p) : 0;
}

size_t PlayerCount() {
    // Bounds the announced count by the container, so that loops over it cannot index past the
    // end.
    return size_t(std::clamp(MultiDef.PlayerCount, 0, int32_t(MultiDef.Players.size())));
}

// The colour 1..8 whose players hold position I; 0 when none.
int32_t ColourOf(size_t I) {
    // Colors is indexed from 1 here, so it needs nine entries. If several colours list the
    // position, the lowest wins.
    for (int32_t c = 1; c <= 8; ++c) {
        const auto& col = MultiDef.Colors[size_t(c)];
        const int32_t n = std::clamp(col.PlayerCount, 0, int32_t(col.Players.size()));
        for (int32_t k = 0; k < n; ++k)
            if (col.Players[size_t(k)] == int32_t(I)) return c;
    }
    return 0;
}

// True is written as -1 in the form, not as 1.
std::string Flag(bool On) {
    return On ? "-1" : "0";
}

} // namespace

std::string ConvertTextKey(int32_t N) {
    // The agreed function: N times pi plus e, in its shortest general decimal form of fifteen
    // digits; it is never 0 for a whole N and never needs an exponent.
    const double v = std::fabs(double(N) * std::numbers::pi + std::numbers::e);
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    std::string key;
    // Zeros, the point and anything after nine digits are left out. N = 0 gives 2.71828182845905
    // and the key "271828182"; N = -1 gives 0.423310825130748 and "423318251".
    for (const char* p = text; *p && key.size() < 9; ++p)
        if (*p >= '1' && *p <= '9') key += *p;
    return key;
}

std::string ConvertText(const std::string& Text, int32_t N, int32_t Direction) {
    const std::string key = ConvertTextKey(N);
    if (key.empty()) return Text;
    std::string out = Text;
    for (size_t i = 0; i < out.size(); ++i) {
        // The key repeats along the text. With N = 0 the first byte 'A' (65) gets 2 added and
        // becomes 'C'. Sums wrap at 256, so a call with the same N and the other direction
        // restores the text.
        const int d = key[i % key.size()] - '0';
        const int b = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(static_cast<uint8_t>(Direction == 0 ? b + d : b - d));
    }
    return out;
}

// Writes UTF-16 units, not whole characters: "AB" becomes "(65,66)", a character outside the basic
// plane gives two numbers, and an empty text gives "()".
std::string CharacterList(const std::u16string& Text) {
    std::string out = "(";
    for (size_t i = 0; i < Text.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(uint16_t(Text[i]));
    }
    return out + ")";
}

std::string VersionAsFourNumbers(const std::string& Version) {
    std::vector<std::string> parts;
    std::string part;
    bool open = false; // a part has begun (digits seen, or a letter started it)
    for (const char raw : Version) {
        const char ch = (raw >= 'A' && raw <= 'Z') ? char(raw - 'A' + 'a') : raw;
        if (parts.size() >= 4) break;
        if (ch >= '0' && ch <= '9') {
            part += ch;
            open = true;
        } else if (ch == '.') {
            parts.push_back(part);
            part.clear();
            open = false;
        } else if (ch >= 'a' && ch <= 'z') {
            if (open) parts.push_back(part);
            part = std::to_string(ch - 'a' + 1);
            open = true;
        }
    }
    // Adds the part still open at the end. After a trailing dot none is open, and the padding
    // below fills the place.
    if ((open || parts.empty()) && parts.size() < 4) parts.push_back(part);
    parts.resize(std::min<size_t>(parts.size(), 4));
    while (parts.size() < 4)
        parts.emplace_back("0");
    std::string out;
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) out += '.';
        out += (parts[i].empty() && i > 0) ? "0" : parts[i];
    }
    return out;
}

bool LeagueReplyItems(const std::string& Reply, std::vector<std::string>& Items) {
    // Items keeps its old content when the reply is not a good one.
    if (!Reply.starts_with("OK:")) return false;
    Items.clear();
    const std::string rest = Reply.substr(3);
    size_t start = 0;
    // A semicolon at the end adds no empty item, but one in the middle does: "OK:a;;b;" gives "a",
    // "" and "b". "OK:" alone succeeds with no items.
    while (start < rest.size()) {
        const size_t semi = rest.find(';', start);
        if (semi == std::string::npos) {
            Items.push_back(rest.substr(start));
            break;
        }
        Items.push_back(rest.substr(start, semi - start));
        start = semi + 1;
    }
    return true;
}

std::string ClanbaseLogin(const std::u16string& User, const std::u16string& Password,
                          std::string& Sid, int32_t& Uid) {
    // Statistics of an earlier login are dropped before anything is sent, so a failure at the
    // first step leaves none behind. Sid and Uid keep the caller's values in that case.
    PlayerStats = {};
    std::string data;
    POSTData_AddParam(data, "ACTION", "LINUN");
    POSTData_AddParam(data, "UN", CharacterList(User));
    POSTData_AddParam(data, "QVVER", VersionAsFourNumbers(QV_VER_SHORT));
    POSTData_AddParam(data, "PVER", kProtocolVersion);
    const std::string first = LeagueRequest(data);
    int32_t seed = 0, uid = 0;
    if (!LeagueReplyItems(first, CBResults)) return FailureText(first, "Incorrect Username");
    // The first reply must hold the session id, the seed and the user id in this order. One that
    // starts with "OK:" but lacks them ends in the general error text.
    if (CBResults.size() < 3 || !ReadInt(CBResults[1], seed) || !ReadInt(CBResults[2], uid))
        return FailureText(first, nullptr);
    Sid = CBResults[0];
    Uid = uid;
    PlayerStats.SID = Sid;
    PlayerStats.UID = Uid;
    data.clear();
    POSTData_AddParam(data, "ACTION", "LINPW");
    POSTData_AddParam(data, "SID", CBResults[0]);
    // The password is written as a character list and then shifted with the key made from the
    // server's seed.
    POSTData_AddParam(data, "PWD", ConvertText(CharacterList(Password), seed, 0));
    POSTData_AddParam(data, "PVER", kProtocolVersion);
    const std::string second = LeagueRequest(data);
    if (LeagueReplyItems(second, CBResults)) {
        PlayerStats.Text = CBResults;
        return "OK";
    }
    // The first step already stored an id, so it is taken back when the second is refused.
    Sid = PlayerStats.SID = "NOID";
    Uid = PlayerStats.UID = 0;
    return FailureText(second, "Incorrect Password");
}

std::string ClanbaseGameInfoForm() {
    const size_t count = PlayerCount();
    const auto& me = MultiDef.Players[OwnPosition()];
    std::string names, sids, uids, nations, positions, colours, spectators, comps, ips;
    // Each list gets one entry per player, ended by a semicolon and in the same order, so that
    // entry n describes the same player in all of them. Players without a colour get colour 0 and
    // position 0.
    for (size_t i = 0; i < count; ++i) {
        const auto& p = MultiDef.Players[i];
        const int32_t c = ColourOf(i);
        names += p.Name + ";";
        sids += p.SID + ";";
        uids += std::to_string(p.UID) + ";";
        nations += std::to_string(p.Nation) + ";";
        positions += std::to_string(c > 0 ? MultiDef.Colors[size_t(c)].Position : 0) + ";";
        colours += std::to_string(c) + ";";
        spectators += Flag(p.IsSpec) + ";";
        comps += Flag(p.IsComp) + ";";
        ips += p.HasIpv4 ? std::to_string(p.Ipv4[0]) + "." + std::to_string(p.Ipv4[1]) + "." +
                               std::to_string(p.Ipv4[2]) + "." + std::to_string(p.Ipv4[3]) + ";"
                         : std::string("127.0.0.1;");
    }
    // The names as their bytes, then once more as a character list of the whole text.
    std::u16string wide;
    // The cast through unsigned char keeps bytes above 127 positive: 0xE9 is listed as 233, not as
    // 65513 where char is signed. For the names "A;" the field becomes "A;(65,59)".
    for (const char ch : names)
        wide += char16_t(static_cast<unsigned char>(ch));
    names += CharacterList(wide);
    std::string data;
    POSTData_AddParam(data, "ACTION", "SGI");
    POSTData_AddParam(data, "COUNT", std::to_string(MultiDef.PlayerCount));
    POSTData_AddParam(data, "HOST", std::to_string(me.UID));
    if (UseMod && OfficialMod) {
        char version[32];
        // %g keeps at most six significant digits and drops trailing zeros, so 1.5 is sent as
        // "1.5".
        std::snprintf(version, sizeof version, "%g", double(ModVersion));
        POSTData_AddParam(data, "MODDIR", ModDir);
        POSTData_AddParam(data, "MODNAME", ModName);
        POSTData_AddParam(data, "MODVER", version);
    }
    POSTData_AddParam(data, "NAMES", names);
    POSTData_AddParam(data, "SID", sids);
    POSTData_AddParam(data, "UID", uids);
    POSTData_AddParam(data, "NATIONS", nations);
    POSTData_AddParam(data, "POSITIONS", positions);
    POSTData_AddParam(data, "COLOURS", colours);
    POSTData_AddParam(data, "ISSPEC", spectators);
    POSTData_AddParam(data, "ISCOMP", comps);
    POSTData_AddParam(data, "IPS", ips);
    if (CBTESTMODE) POSTData_AddParam(data, "CBTESTMODE", "1");
    std::vector<std::string> teams;
    // Teams without members are left out and the others numbered without gaps: with players in
    // teams 2 and 5 the form has TEAMS1 and TEAMS2. Players whose team lies outside 1 to 8 appear
    // in no team.
    for (int32_t t = 1; t <= 8; ++t) {
        std::string members;
        for (size_t i = 0; i < count; ++i)
            if (MultiDef.Players[i].Team == t)
                members += std::to_string(MultiDef.Players[i].UID) + ";";
        if (!members.empty()) teams.push_back(members);
    }
    POSTData_AddParam(data, "TEAMCOUNT", std::to_string(teams.size()));
    for (size_t t = 0; t < teams.size(); ++t)
        POSTData_AddParam(data, "TEAMS" + std::to_string(t + 1), teams[t]);
    POSTData_AddParam(data, "MAPNAME", MultiDef.MapName);
    return data;
}

std::string ClanbaseSendGameInfo() {
    const std::string reply = LeagueRequest(ClanbaseGameInfoForm());
    if (LeagueReplyItems(reply, CBResults)) return "OK";
    return FailureText(reply, nullptr);
}

std::string ClanbaseSendWinLoose(int32_t Code, bool OutOfSync, const std::string& Error) {
    // Cleared before the request, so it stays false even if sending fails.
    ClanbaseStarted = false;
    const auto& me = MultiDef.Players[OwnPosition()];
    std::string data;
    POSTData_AddParam(data, "ACTION", "EGWL");
    POSTData_AddParam(data, "SID", me.SID);
    POSTData_AddParam(data, "UID", std::to_string(me.UID));
    // Loss of sync takes the place of the result code, which is then not sent.
    POSTData_AddParam(data, "MESSAGE", OutOfSync ? "-1" : std::to_string(Code));
    if (!Error.empty()) POSTData_AddParam(data, "ERROR", Error);
    const std::string reply = LeagueRequest(data);
    if (LeagueReplyItems(reply, CBResults)) return "OK";
    return FailureText(reply, nullptr);
}

// Blocks the caller until a report succeeds or three have failed, and returns the last result.
std::string ClanbaseSendWinLoose_KeepTrying(int32_t Code, bool OutOfSync,
                                            const std::string& Error) {
    const uint32_t start = platform::GetTickCount();
    std::string result;
    for (int32_t attempt = 1; attempt <= 3; ++attempt) {
        result = ClanbaseSendWinLoose(Code, OutOfSync, Error);
        // Counted from before the first request, this holds the call for at least 500 ms, even
        // after a success. Later attempts follow without a pause.
        if (attempt == 1)
            while (platform::GetTickCount() - start < 500)
                platform::Sleep(10);
        if (result == "OK") break;
    }
    return result;
}

} // namespace kelm

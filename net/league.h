// The competition league's client: the player's login (user step, then the password step with
// the scrambled password), the host's report of a league game's line-up, and every player's
// result at the end. All exchanges are synchronous form posts to ClanbaseURL on the calling
// thread; every failure ends in a readable result text. The text scrambler ConvertText is shared
// with the master server's replies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

struct TPlayerStats {
    std::vector<std::string> Text; // the statistics items of the last successful login
    std::string SID;               // "NOID" after a failed password step
    int32_t UID = 0;               // 0 when not logged in
};
extern TPlayerStats PlayerStats;
// The items of the last valid reply, split at ";".
extern std::vector<std::string> CBResults;

// Scrambles (Direction 0) or unscrambles (1) a text with the key the league and master services
// derive from N; each byte moves by the next key digit, wrapping within 8 bits.
std::string ConvertText(const std::string& Text, int32_t N, int32_t Direction);
// The key digits for N (1 to 9 each, at most nine of them).
std::string ConvertTextKey(int32_t N);
// "(" the 16-bit codes of the characters joined by "," ")"; "()" for the empty text.
std::string CharacterList(const std::u16string& Text);
// A version text as four numbers: "1.12b" gives "1.12.2.0".
std::string VersionAsFourNumbers(const std::string& Version);
// A valid reply starts with "OK:"; its items (the text after it split at ";") go to Items.
bool LeagueReplyItems(const std::string& Reply, std::vector<std::string>& Items);

// The exchange with the league service; POSTData_Reply to ClanbaseURL unless a test routes it.
extern std::function<std::string(const std::string& Data)> LeagueRequest;

// Logs in; the result is "OK" or an error text. On a failed password step Sid becomes "NOID"
// and Uid 0; a refused user name leaves both as they were.
std::string ClanbaseLogin(const std::u16string& User, const std::u16string& Password,
                          std::string& Sid, int32_t& Uid);
// The line-up of the league game in MultiDef, sent by the host at launch.
std::string ClanbaseSendGameInfo();
// The form ClanbaseSendGameInfo posts.
std::string ClanbaseGameInfoForm();
// The result (1 victory, 2 defeat, 3 the program failed, 4 left or closing; -1 when out of
// sync); ends ClanbaseStarted.
std::string ClanbaseSendWinLoose(int32_t Code, bool OutOfSync, const std::string& Error);
// The same, up to three attempts until one gives "OK"; the first is held back until 500 ms
// have passed since it started.
std::string ClanbaseSendWinLoose_KeepTrying(int32_t Code, bool OutOfSync, const std::string& Error);

} // namespace kelm

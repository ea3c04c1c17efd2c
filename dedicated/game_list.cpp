// The dedicated server's game list, its file statements and the map descriptions it reads.
#include "dedicated/game_list.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/assertion.h"
#include "core/startup/globals.h"
#include "core/text/ascii_text.h"
#include "core/text/ini_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

namespace kelm {

namespace {

// Blanks around the number are dropped first; text that does not read as an integer gives `def`,
// so a caller picks a default that its own range check then accepts or rejects.
int32_t Number(const std::string& text, int32_t def) {
    int32_t v = 0;
    return IniStrToInt(TrimBlanks(text), v) ? v : def;
}

} // namespace

int32_t TQVGameManager::AddEmpty() {
    Games.emplace_back();
    return Count() - 1;
}

// The keyword runs to the first space and is matched in any case; the value is the rest of the
// line, inner spaces included. A keyword with no value has no space left after trimming and is
// ignored.
void TQVGameManager::ParseLine(const std::string& raw) {
    const std::string line = TrimBlanks(raw);
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) return;
    const std::string key = AsciiUpper(line.substr(0, blank));
    const std::string value = line.substr(blank + 1);
    // Checked anew for each statement, because a COUNT can shrink the list below the game chosen
    // earlier.
    const bool valid = Current >= 0 && Current < Count();
    if (key == "COUNT") {
        // Games already read survive a larger COUNT. An unreadable or negative count becomes 0 and
        // empties the list.
        const int32_t n = std::clamp(Number(value, 0), 0, MaxGames);
        Games.resize(size_t(n));
    } else if (key == "GAME") {
        const int32_t n = Number(value, 0);
        // The file counts games from 1: "GAME 3" selects index 2. A number out of range selects
        // -1, so the statements after it are dropped instead of landing in the previous game.
        Current = n >= 1 && n <= MaxGames ? n - 1 : -1;
    } else if (key == "MAP") {
        if (valid) Games[size_t(Current)].Map = value;
    } else if (key == "GAMETYPE") {
        if (valid) Games[size_t(Current)].GameType = value;
    } else if (key == "SETTING") {
        const std::string v = TrimBlanks(value);
        const size_t sep = v.find(' ');
        // "SETTING 5 2" puts 2 into Settings[5], while "SETTING 5" puts 0 there. An unreadable
        // index becomes -1 and fails the range check below.
        const int32_t index = Number(v.substr(0, sep), -1);
        const int32_t setting = sep == std::string::npos ? 0 : Number(v.substr(sep + 1), 0);
        if (valid && index >= 0 && index < DediGameSettings)
            Games[size_t(Current)].Settings[size_t(index)] = setting;
    }
}

void TQVGameManager::LoadFromFile(const std::string& path) {
    Games.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    // MAP, GAMETYPE and SETTING lines before any GAME go to the first game, once a COUNT has
    // created it.
    Current = 0;
    // Lines end with CR LF, LF or CR alone, as the text-list readers of the game take them.
    std::string line;
    // `c` is an int so that the end of the file stays distinct from a byte of value 255.
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\r' || c == '\n') {
            if (c == '\r' && in.peek() == '\n') in.get();
            ParseLine(line);
            line.clear();
        } else {
            line += char(c);
        }
    }
    // The last line may lack a line end.
    if (!line.empty()) ParseLine(line);
}

std::string MapDescriptionName(const TQVGame& game, bool league) {
    return "missions\\_multiplayer\\" + game.Map + "\\" + (league ? "CB_MultiDesc" : "MultiDesc") +
           game.GameType + ".wri";
}

TMapDescription ReadMapDescription(TUniSoubor& file, const std::string& name) {
    TMapDescription d;
    d.Exists = true;
    // The reader's end marker is a word of one NUL character.
    auto raw = [&] {
        // Turns the end marker into an empty word, which the loops below take as the end of the
        // file.
        std::string w = uni_word_to_8bit(cti_slovo(file));
        return w == std::string(1, '\0') ? std::string() : w;
    };
    auto word = [&] { return AsciiUpper(raw()); };
    auto expect = [&](const std::string& keyword) {
        const std::string w = raw();
        if (AsciiUpper(w) != AsciiUpper(keyword))
            AssertionFailure("Expected '" + keyword + "', but found '" + w + " in '" + name + "'",
                             DediSourcePath, __LINE__);
    };
    // Passes over free text, so that a word such as TEAM inside it is not taken for a statement.
    auto skipTo = [&](const std::string& end) {
        for (;;) {
            const std::string w = word();
            if (w == end) return;
            if (w.empty()) AssertionFailure("Missing " + end, DediSourcePath, __LINE__);
        }
    };
    for (;;) {
        const std::string w = word();
        if (w.empty()) break;
        if (w == "NAME") {
            // The name is consumed here, or a map named like a keyword would be read as that
            // statement.
            word();
        } else if (w == "DESCRIPTION") {
            skipTo("END_OF_DESCRIPTION");
        } else if (w == "RULES") {
            skipTo("END_OF_RULES");
        } else if (w == "CHECKBOX") {
            const int32_t index = cti_integer(file);
            word();
            expect("default");
            const bool on = cti_TrueFalse(file);
            // The stored value is inverted: a box that is on by default gets 0, one that is off
            // gets 1.
            d.Defaults.emplace_back(index, on ? 0 : 1);
        } else if (w == "LISTBOX") {
            const int32_t index = cti_integer(file);
            word();
            expect("count");
            const int32_t n = cti_integer(file);
            expect("items");
            // The items are words of the file itself, so a huge count runs out of words first.
            for (int32_t i = 0; i < n; ++i)
                if (word().empty())
                    AssertionFailure("Expected 'default', but found ' in '" + name + "'",
                                     DediSourcePath, __LINE__);
            expect("default");
            d.Defaults.emplace_back(index, cti_integer(file));
        } else if (w == "TEAM") {
            d.Team = true;
        } else if (w == "GAMETYPE") {
            d.GameType = cti_integer(file);
        }
    }
    return d;
}

TMapDescription LoadMapDescription(const TQVGame& game, bool league) {
    const std::string name = GamePakLocalize(MapDescriptionName(game, league));
    if (!DoesGamePakFileExist(name)) return {};
    TUniSoubor file;
    otevri_soubor(file, name, false);
    TMapDescription d = ReadMapDescription(file, name);
    zavri_soubor(file);
    return d;
}

void ReadMapDefaults(TQVGame& game, bool league) {
    // The loop's reference to the member keeps the whole temporary description alive until the
    // loop ends. If a control is named twice, the later default wins.
    for (const auto& [index, value] : LoadMapDescription(game, league).Defaults)
        if (index >= 0 && index < DediGameSettings) game.Settings[size_t(index)] = value;
}

bool MapHasTeams(const TQVGame& game, bool league) {
    return LoadMapDescription(game, league).Team;
}

std::vector<std::string> MultiplayerMaps(bool league) {
    std::unique_ptr<TFileList> list;
    GamePakMakeDirList("missions\\_multiplayer", "", "*",
                       league ? DisallowList_CB.get() : DisallowList.get(),
                       league ? AllowList_CB.get() : AllowList.get(), list);
    std::vector<std::string> maps;
    for (const auto& item : list->Items)
        if (!item.Name.empty() && item.Name[0] != '^') maps.push_back(item.Name);
    return maps;
}

std::string FirstGameType(const std::string& map, bool league) {
    const std::string prefix = league ? "CB_MultiDesc" : "MultiDesc";
    std::unique_ptr<TFileList> list;
    GamePakMakeDirList("missions\\_multiplayer\\" + map, prefix + "*.wri", "", nullptr, nullptr,
                       list);
    for (const auto& item : list->Items) {
        const std::string& n = item.Name;
        // Keeps the unsigned subtraction below from wrapping on a name too short for prefix and
        // extension.
        if (n.size() < prefix.size() + 4) continue;
        // A descriptor of two bytes or fewer holds no word: the room skips it, and so does the
        // server.
        const auto data =
            GamePakGetMemAndReadFile(GamePakLocalize("missions\\_multiplayer\\" + map + "\\" + n));
        if (!data || data->size() <= 2) continue;
        // Cuts the prefix and the four characters of ".wri": "MultiDesc2.wri" has 14 characters,
        // 14 - 9 - 4 = 1, which leaves "2".
        return n.substr(prefix.size(), n.size() - prefix.size() - 4);
    }
    return {};
}

void AddDefaultGame(TQVGameManager& games, const std::vector<std::string>& maps, bool league) {
    // The reference points into the list's vector, so nothing may be appended to the list while
    // `g` is in use. With no maps the new game stays in the list, empty.
    TQVGame& g = games.Items(games.AddEmpty());
    if (maps.empty()) return;
    g.Map = maps.front();
    g.GameType = FirstGameType(g.Map, league);
    if (g.GameType.empty())
        AssertionFailure("Multiplayer: Missing map WRI !", DediSourcePath, __LINE__);
    ReadMapDefaults(g, league);
}

} // namespace kelm

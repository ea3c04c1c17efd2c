// The dedicated server's list of games: each game is a multiplayer map (its folder under
// "missions\_multiplayer"), a game type of that map and the 61 values of the map's option
// controls. The list is read from a ".QVGAME" text file of statements (COUNT, GAME, MAP,
// GAMETYPE, SETTING); the option defaults and the team mark come from the map's description
// file "MultiDesc<type>.wri" (UTF-16 words).
#pragma once

#include "core/text/uni_soubor.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t DediGameSettings = 61;
// The source path the dedicated server's assertion failures name, with their line.
constexpr const char* DediSourcePath = "STools\\SDedicated";

struct TQVGame {
    std::string Map;
    std::string GameType;
    std::array<int32_t, DediGameSettings> Settings{};

    bool operator==(const TQVGame&) const = default;
};

class TQVGameManager {
public:
    int32_t Count() const { return int32_t(Games.size()); }
    TQVGame& Items(int32_t i) { return Games[size_t(i)]; }
    const TQVGame& Items(int32_t i) const { return Games[size_t(i)]; }
    // One statement of a list file; what it cannot use is ignored.
    void ParseLine(const std::string& line);
    // Empties the list, then reads the file's statements when it exists.
    void LoadFromFile(const std::string& path);
    // A game with empty names and all settings 0; its index.
    int32_t AddEmpty();
    void Clear() { Games.clear(); }

    std::vector<TQVGame> Games;
    int32_t Current = 0; // the game the statements refer to, counted from 0

private:
    // Games the list may hold: a COUNT of more is cut to this.
    static constexpr int32_t MaxGames = 10000;
};

// What a map description says that the server uses.
struct TMapDescription {
    bool Exists = false;
    bool Team = false;
    int32_t GameType = 0; // its GAMETYPE (0 when it names none)
    // Defaults of the option controls it names: index and value.
    std::vector<std::pair<int32_t, int32_t>> Defaults;
};

// The archive name of a game's description: "missions\_multiplayer\<map>\MultiDesc<type>.wri"
// ("CB_MultiDesc" in league mode).
std::string MapDescriptionName(const TQVGame& game, bool league);
// Reads the top-level words of a description (the text already opened); `name` is for messages.
// A description that breaks the layout raises an assertion failure saying where.
TMapDescription ReadMapDescription(TUniSoubor& file, const std::string& name);
// The description of a game from the archives (the language folder first); Exists false when
// there is none.
TMapDescription LoadMapDescription(const TQVGame& game, bool league);

// Settings named by the description take its defaults; the others keep their values.
void ReadMapDefaults(TQVGame& game, bool league);
bool MapHasTeams(const TQVGame& game, bool league);

// The multiplayer maps of the archives: folder names under "missions\_multiplayer" that the map
// filter lists let through (the league's pair in league mode), except names beginning with "^",
// in listing order.
std::vector<std::string> MultiplayerMaps(bool league);
// The game type of the first valid description file (more than 2 bytes) in a map's folder;
// empty when there is none.
std::string FirstGameType(const std::string& map, bool league);
// The first map of `maps` with its first game type and its defaults, appended to the list.
void AddDefaultGame(TQVGameManager& games, const std::vector<std::string>& maps, bool league);

} // namespace kelm

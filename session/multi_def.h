// The multiplayer game definition record, with the fields the start-up's join option writes: the
// game's ids on master servers 0 and 1. The multiplayer layer fills it and adds the rest of its
// fields; it lives with the session's shared state because the rules' player queries, the scripts
// and the session read it, and none of them may depend on the multiplayer layer.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace kelm {

// A game id on a master server: the web services' posting thread writes it when a listing is
// answered while the host's server thread reads it into its status replies, so it is atomic (and
// copies like the number it holds).
class TSharedGameID {
public:
    TSharedGameID() = default;
    TSharedGameID(uint32_t value) : FValue(value) {}
    TSharedGameID(const TSharedGameID& other) : FValue(uint32_t(other)) {}
    TSharedGameID& operator=(const TSharedGameID& other) { return *this = uint32_t(other); }
    TSharedGameID& operator=(uint32_t value) {
        FValue.store(value, std::memory_order_relaxed);
        return *this;
    }
    operator uint32_t() const { return FValue.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> FValue{0};
};

struct TMultiDef {
    TSharedGameID QVNGameID = 0; // game id on master server 0
    TSharedGameID QVSGameID = 0; // game id on master server 1

    // The players and the sides they play, as the game setup fills them in.
    struct TPlayer {
        std::string Name; // at most 20 characters
        bool Alive = false;
        bool IsComp = false;
        int32_t Color = 0; // the side played
        int32_t AvatarSex = 0;
        bool IsDedi = false;
        uint16_t PLID = 0; // the player's id in the game
        int32_t Ping = 0;  // the last ping reported for the player
        // Hold ground and the three run-away modes the player chose for the side.
        std::array<uint8_t, 4> Settings{};
        int32_t Nation = 0, Team = 0;
        bool IsSpec = false;
        std::string SID{}; // the league login of the player
        uint32_t UID = 0;  // the league user id, 0 when none
        std::array<uint8_t, 14> Avatar{};
        // The player's IPv4 address as the host knows it (a computer player has none).
        bool HasIpv4 = false;
        std::array<uint8_t, 4> Ipv4{};
    };
    // The group of players that plays a colour.
    struct TColor {
        std::u16string Name; // the members' names joined by blanks
        int32_t Nation = -1; // -1 when nobody plays the side
        int32_t Team = 0;
        int32_t Position = 0; // the side
        int32_t Handicap = 0;
        int32_t PlayerCount = 0;
        std::array<int32_t, 12> Players{}; // indices into Players, -1 empty
        bool IsRecipient = true;           // the in-game chat goes to this colour
    };
    // A resolved team: its sides and colours, -1 empty.
    struct TTeam {
        int32_t SideCount = 0;
        std::array<int32_t, 9> Sides{};
        std::array<int32_t, 9> Colors{};
    };
    std::string MapName;   // the multiplayer map, "<folder>\\<map>"
    int32_t GameType = 0;  // the GAMETYPE of the map's descriptor, as the room read it
    int32_t PeopleNum = 0; // carried with the host's map settings
    uint64_t RndSeed = 0;  // the game's random seed (its low 32 bits seed the streams)
    int32_t YourColor = 0; // the local player's side
    int32_t PlayerCount = 0;
    int32_t PlayersMyPos = 0;                // the local player's position 0..11
    std::array<TPlayer, 12> Players{};       // 0..11
    std::array<TColor, 10> Colors{};         // 1..9
    std::array<TTeam, 10> Teams{};           // 1..9
    std::array<int32_t, 60> MapParams{};     // the map parameters' values
    std::array<uint8_t, 10> TeamPositions{}; // per team the start block chosen; 0 = random
    // The host's building and technology restrictions, as sent with the map parameters: a 16-bit
    // little-endian count, then one bit per id; at most 52 bytes.
    std::string BudRestrictions, TechRestrictions;
    bool ClanbaseUsed = false; // a competition-league game
};

extern TMultiDef MultiDef;

// Selection reports: every change of a unit's selection also becomes an order, so that the
// scripts of every peer hear of it (the scripts' mp_selectmsg switches it).
extern bool SELECTMSG;

} // namespace kelm

// The multiplayer room: the player-facing layer between the multiplayer client and host and the
// interface scripts. One object (SMultiplayer) hosts or joins a game on request of the room's
// Lua functions, relays room chat into the scripts' chat boxes, reads the chosen map's
// descriptor when the map changes, resolves teams whenever the player list changes, and tells
// the scripts all of it as calls of FROMQV_MULTIROOM_ functions. When the host starts, the same
// object starts the game session with the lockstep hooks, keeps the wait-for-players list and
// turns session messages into in-game hints; leaving returns to the menus. Main thread only;
// the client's data is read through its own locked accessors.
#pragma once

#include "net/address.h"
#include "net/multi.h"
#include "net/multi_map.h"
#include "net/server_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

struct TXichtPortret;
struct TXichtTyp;
struct tvalue;
struct ttrigger;
struct TXichtGallery;

// One face of the room's gallery: the face type of the player's sex and the portrait made of it.
// The entry holds the portrait until the gallery takes it; from then on the gallery owns it and
// AvatarPortrait only points at it.
class TAvatarType {
public:
    // LastSex 255, then a male face.
    TAvatarType();
    ~TAvatarType();
    TAvatarType(const TAvatarType&) = delete;
    TAvatarType& operator=(const TAvatarType&) = delete;
    // A new random face (components and colours) of the sex's face type: "female" for 1, "male"
    // for any other value; without that face type the entry has no portrait.
    void ChangeSex(uint8_t Sex);

    // What a room's player gave the face the entry last took from it: none while the face is the
    // entry's own random one, which may happen to share every part with the player's.
    struct TTaken {
        uint8_t Sex = 0;
        int32_t Nation = 0;
        std::array<int32_t, 14> Parts{};
        std::string Name;
        bool operator==(const TTaken&) const = default;
    };

    TXichtTyp* AvatarType = nullptr;
    TXichtPortret* AvatarPortrait = nullptr;
    uint8_t LastSex = 255;
    std::unique_ptr<TXichtPortret> Own;
    std::optional<TTaken> Taken;
};

// The name of the room's face gallery: the faces of the players by slot (face 1 = slot 0).
constexpr const char* MultiAvatarsGallery = "MULTIAVATARS";

class TSMulti {
public:
    TSMulti();

    bool TeamErr = false;
    std::u16string TeamErrStr;
    bool RndSideCol = false; // map parameter 58 above 0
    bool MultiSides = false; // map parameter 59 above 0
    std::string FFirstMap;
    std::vector<std::string> GameTypeList;
    uint32_t LastClick = 0;
    std::string QueryServerInfoAddr;
    // The scripts' chat boxes and team-error label, by element id; -1 unbound.
    std::array<int32_t, 2> ChatBox{-1, -1};
    int32_t TeamError = -1;
    bool MultiStartLoad = false;
    // The current map's descriptor as the room reader read it.
    TMultiMapData Map;

    // Hosts a game (the client's joined flag is the outcome).
    void CreateServer(bool UseClanbase);
    bool JoinServer(const TNetAddr& Addr, const std::string& Password);
    void LeaveServer();
    // Every frame.
    void Idle();
    void RunningServer_Idle();
    void MultiHook_Idle();
    void DoStartGame();
    void UpdateMapsList();
    void UpdateMapGameTypes(const std::string& Folder);
    // The room reader on the room's map, then team resolution.
    void CheckMap();
    // Team resolution on the client's data; true when the room is ready. ResolvedNM is the version
    // of the player list it resolved.
    bool RefreshTeamList();
    void SendTeamList();
    void SendRestrictions();
    std::string GetPlayerLUA(int32_t ID) const;
    std::string GetPlayerLUAArray() const;
    std::string GetMultiplayerColours() const;
    void LobbyServerList_Click(const std::string& Code);
    void LobbyServerList_Idle();
    // Resets the refresh state, so the next room frame reads everything again.
    void ResetRefresh();

    // The room's faces, by player slot, and the gallery they are registered in (nil without one).
    std::array<std::unique_ptr<TAvatarType>, 12> AvatarGallery;
    TXichtGallery* Gallery = nullptr;
    // After creating or joining a room: registers the gallery with the twelve faces and tells the
    // host the local player's face: the one the avatar editor stored, else a random face of a
    // random sex (the local entry takes it).
    void SetupAvatars();
    // Team resolution found the owner of a side: its entry follows the player's sex, nation and
    // avatar parts; a face that changed takes the gallery's slot Owner + 1 and is drawn again.
    void UpdateFace(int32_t Owner, const std::vector<TMultiPlayer>& Players);
    // Leaving the room: the gallery is unregistered and the entries freed.
    void ReleaseAvatars();

private:
    void SendPlayerSettings();
    void ShowTeamError(const std::u16string& Text, bool IsError);
    void RelayChat();
    void OptionRefresh();
    void InGameMessages();

    std::string LastLoadedMap;
    uint32_t TimerPollServer = 0, TimerServerRefresh = 0, TimerListServersMS = 0,
             TimerListServers = 0;
    int32_t LastNM = 0, LastMap = 0, LastTeamOK = 0, ResolvedNM = 0;
    int32_t LastChatCount = 0, LastGameChatCount = 0;
    bool IgnoreIdle = false, ConLostVis = false, MultiWaitForStart = false;
};

extern std::unique_ptr<TSMulti> SMultiplayer;

// What the room asks of the world outside the game: the home router forwards the hosted game's
// port (the answer is not used; hosting goes on either way). Unset, no router is asked.
struct TMultiRoomHooks {
    std::function<bool(int32_t port)> MapHostPort;
};
extern TMultiRoomHooks MultiRoomHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_MULTI_ROOM_HOOKS_FIELDS(X) X(TMultiRoomHooks, MapHostPort)

// A game the room started runs. Leaving it: the client leaves, the results are reported and the
// room's refresh starts again; the way back to the menus follows.
bool MultiGameRuns();
void LeaveMultiGame();

// The name the local player uses: the Steam name, else the given one, else the profile's, each
// trimmed; "Profile2" when all are empty.
std::u16string GetFinalMultiName(const std::u16string& Name);
// The name the player chose for multiplayer, under the final-name rule (UTF-8).
std::string ChosenMultiName();
// The first valid game type of a map folder (prefix "CB_" in league games); empty for none.
std::string GetMapFirstWRI(const std::string& Folder);
// A descriptor that exists and holds more than 2 bytes.
bool IsMultiDescValid(const std::string& FileName);
// A listed game's row in the lobby's list box: its fields as a Lua table text, the room code
// of its address among them.
std::string GetServerItemData(const TServerItem& Item);
// The map list the room's scripts receive, for normal or league games: "{MAPLIST={...},
// MAPLISTCOUNT=n}", each folder the mod's (or the league's) allow and disallow lists let
// through, with its game types and each game type's map information (MAPDATA).
std::string GetMapList(bool League);
// A descriptor as the scripts receive it: "{MULTIMAP={...},TEAMDEF={...},SIDEDEF={...}}".
std::string MapInfoText(const TMultiMapData& Data);
// The information reader on a map folder's game type (the reset state when the file is
// missing); a descriptor it does not accept raises the reader's exception.
TMultiMapData LoadMapWRI(const std::string& Folder, const std::string& GameType, bool League);
// The texts of the statistics' game report that the map's descriptor gives, all UTF-8: the 60
// setting names (a list box's name, "|" and its chosen item, each text followed by ";"; empty
// without a readable descriptor), the description and rules without their headings (the room's
// map's when the descriptor is missing), and the display name "map\\game type".
std::array<std::string, 4> MapReportTexts(const std::string& MapName, bool League);
// The chat colour rule: an 8-character code starting "#C" stays, any other is dropped.
std::string RoomChatLine(const std::string& Colour, const std::string& Name,
                         const std::string& Text);
// The "a.b.c.d[:port]" rule of the join by address: each number read as decimal (0 when not a
// number) into one byte; a missing or zero port is 27963.
TNetAddr RoomAddressFromText(const std::string& Text);

// The four parts of a version text "a.b.c.d" (the text from the first "_" on ignored, a part
// that is no number 0); a three-part text reads its third part too.
std::array<uint16_t, 4> ReadRoomVersion(const std::string& Text);
// 4, 3, 2 or 1 when a is newer than b in the first, second, third or fourth part, the negative
// of that when older, 0 when all parts are equal.
int32_t CompareRoomVersions(const std::string& A, const std::string& B);
// The scripts' bit helpers, m being 2 to the power bits - 1 (0 for bits 0 or below): with pos
// above 0 value + m shifted left by pos mod 32, else m AND newval; and with pos below 1 value AND
// m, else m AND value shifted right by pos mod 32.
int32_t QVBinaryAdd(int32_t value, int32_t newval, int32_t pos, int32_t bits);
int32_t QVBinaryGetBit(int32_t value, int32_t pos, int32_t bits);
// The part lists of the face type of a sex (1 female, any other male) for the avatar editor: a
// table with FACE, NECK, CHEEK, EYE, NOSE, MOUTH, EAR, EYEBROW, HAIR, BEARD, BACKGROUND and
// GLASSES, each "{PARTS={names},COUNT=n,STR=the names joined by carriage returns}".
std::string GetXichtParts(int32_t Sex);
// The number (from 1) of the portrait's component of a part within its kind's list, 0 when it
// is none of them; and the avatar text of a portrait: parts 1..14, each number followed by ";".
int32_t GetPartIndex(const TXichtPortret& P, int32_t Part);
std::string GetPartList(const TXichtPortret& P);
// The base of a room face: the "normalni" background and the nation's uniform ("USsol1" or
// "USsol", "Asol" for nation 2, "Rusol" for nation 3), each when the face type has it; then
// the avatar's parts 2..13 but the uniform, each a component number of its kind (0, or one
// beyond the kind's list or above 200, keeps the portrait's own). True when the face changed.
bool SetAvatarBase(TXichtPortret& P, int32_t Nation);
bool SetAvatarParts(TXichtPortret& P, int32_t Nation, const std::array<int32_t, 14>& Parts);
// A free-standing portrait of the sex (1 female, any other male) with random components and
// colours, then the base and parts above, drawn at 80 x 100 into a new 16-bit texture (filtered
// linearly when asked); 0 without a renderer or face type.
uint32_t GetXichtPortraitTexture(int32_t Sex, int32_t Nation, bool Linear,
                                 const std::array<int32_t, 14>& Parts);
void BindMultiAvatarLuaFunctions();
// Binds the room's Lua functions.
void BindMultiRoomLuaFunctions();
// The host's position in the player list: the hosting player's own client, else the player the
// dedicated server leads its room with.
int32_t ServerPlayerPosition(const std::vector<TMultiPlayer>& players);
// "FROMQV_MULTI_PLAYERINFO({DATA={...},COUNT=n})" of the first 12 players; ISSERVER marks the
// one at serverPlayer.
std::string PlayerInfoText(const std::vector<TMultiPlayer>& players, int32_t serverPlayer);
// "FROMQV_MULTI_ATTITUDES({rows},allied)" of the sides' attitudes and the own side's allied
// victory, and "FROMQV_MULTI_STATS({...});" of the host's and client's socket traffic.
std::string AttitudesText();
std::string TrafficText();
// The file names the scripts may list: the folder text loses its dots (so no parent folder can be
// named), "/" becomes "\" and doubled backslashes become one; a folder beginning "%qv%\" is
// below the game folder, any other below the active mod's folder "Mods\<ModDir>\". The plain
// files matching "*." + extension, in listing order. Nothing (nil for the scripts) without an
// active mod or for a folder text of 2 characters or fewer.
std::optional<std::vector<std::string>> ScriptFileList(const std::string& Folder,
                                                       const std::string& Extension);
// A script value as the debugging view shows it: "---" for undefined, reals in their shortest
// form of up to 15 digits, an address as its scope word and number, strings in double quotes,
// lists in brackets, any other "???".
std::string SailValueText(const tvalue& V);
// A trigger's line in the debugging view: "S", "+" (enabled) or "-", its mark as "[m]" right-
// aligned in five characters (five blanks for none and for the start trigger), two blanks.
std::string SailTriggerLine(const ttrigger& T);
// "FROMQV_DEBUG_SAIL({...})" of the mission script's exported and module variables, the
// built-in variables, the triggers, the event handlers and the sides' artifact slots.
std::string DebugSailText();
// Binds the information functions of the multiplayer screens.
void BindMultiInfoLuaFunctions();

// The finished game's debriefing to the scripts: the colour groups, the result and whether the
// peers lost synchronisation.
void ShowMultiDebrief(bool SyncLost, int32_t EndOfMission);

// Makes the room and binds the Lua functions of the room, players and the wait list (the
// programs' wiring runs its Idle every frame).
void CreateMultiRoom();

} // namespace kelm

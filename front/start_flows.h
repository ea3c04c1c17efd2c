// Every way into a mission: a single map or skirmish, a campaign mission, a saved game or saved
// campaign, a multiplayer game, a restart and a quick restart, and a map change a running
// mission asks for. Each sets up the loading screen (picture, name, coordinates and briefing,
// all handed to the interface scripts, which draw it), starts the engine afresh, loads through
// the session and finishes: interface side, minimap, ground image, the map's start callback,
// diplomacy and the end of the loading screen, which in single play waits for a key. Loading
// runs inside one call on the main thread; progress shows through frames drawn directly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

enum class TChangeMap : int32_t {
    cm_start_single = 0,
    cm_start_multi = 1,
    cm_load_campaign = 2,
    cm_load_saved = 3,
    cm_restart = 4,
    cm_quick_restart = 5,
};

// The loading screen's driver; the scripts draw it.
class TLoadingForm {
public:
    // The base name of the loading picture ("" for the default picture).
    std::string LStr;
    // Music held off, sounds stopped, the interface told its nation and the picture.
    void Show();
    // In single play waits on a placeholder form until the scripts close it on a key; then the
    // speed and the end of loading to the scripts.
    void Hide();
    void SetTexty(const std::u16string& name, const std::u16string& coordinates,
                  const std::u16string& briefing);
};
extern std::unique_ptr<TLoadingForm> LoadingForm;
// The session's loading phases (language text numbers) to the scripts, drawn at once. Bound to
// the start-up's SetLoadingPhase.
void LoadingPhase(int32_t phase);

// [0] text 417 + ": " + name, [1] text 418 + ": " + coordinates, [2] the briefing.
extern std::array<std::u16string, 3> MissionBriefing;
// The mission folder the loading screen looks in for its own "LoadImg.tga".
extern std::string next_mission_name;

// The interface's load image of the loading screen: the picture of the name if the archives
// have it, else the default one, else none; a mission folder's own picture wins.
std::string LoadImageName(const std::string& picture, const std::string& missionFolder);
// The campaign headers ("Campaigns\Headers.wri"): the name, coordinates and briefing of the key;
// all empty when the key is missing.
struct TMissionHeader {
    std::u16string name, coordinates, briefing;
};
TMissionHeader GetMissionHeader(const std::vector<std::u16string>& headers, const std::string& key);
TMissionHeader GetMissionHeader(const std::string& key);
std::u16string GetCurrentMissionName(const std::string& file);
std::string ExtractMissionNumber(const std::string& mission);
// The interface side of a nation (2 gives 3, 3 gives 2, others 1).
int32_t InterfaceSideOfNation(int32_t nation);
// The interface side a campaign picture name stands for ("AM", "RU", "AR", ...).
int32_t InterfaceSideOfPicture(const std::string& picture);
// What a saved game's description says of its campaign: the campaign code and save, the answer,
// the mission. Raises "Save corrupted!" when the words end before "END_OF_SAVE".
struct TSaveHeader {
    std::string campaign, camp_save, mission;
    int32_t answer = 1;
};
TSaveHeader ReadSaveHeader(const std::vector<std::string>& words);

// The front end's entry: the map loaded as the kind says and the game screen shown; leaving
// the game goes back to the menus. False (reported, the menu back) when the load failed.
bool RunMap(TChangeMap kind, const std::string& file);
// Leaving a game started from the menus: "FROMQV_BACKTOMENU();".
void LeaveGameHook_4();
// A map change inside a running game (the scripts' ChangeMap, the restarts).
bool ChangeMap(TChangeMap kind, const std::string& file);
// The campaign screen's start of a campaign save's next mission for the answer.
bool StartCampaignMission(const std::string& file, int32_t answer);

} // namespace kelm

// The campaign screen of the menu and the campaign's flow from it: the save tree of the current
// campaign drawn as image pieces into a GUI element (one clickable piece per save, lines between
// parent and children, medals and stars), the rows' mission texts, the selected save and the
// placeholder offered for running on from it, the difficulty, running the campaign from a save
// (its sequence, then the next mission through the session's campaign loader) and deleting a
// branch with the saved games that belong to it. Everything runs on the main thread; the click on
// a piece is handled by the next frame (CampaignCheck).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

class TKGUI_Element;
struct tcampsave;

// The screen's state. The elements are held by their ids (-1: none), so that a script deleting
// them leaves nothing dangling.
extern int32_t CAMP_ELE;
extern int32_t CAMP_ELE2;
extern std::string CAMP_NATION;
extern int32_t CAMP_DIFF;
extern int32_t CAMP_OFFSET;
extern tcampsave* akt_save;
extern tcampsave* new_save;
extern tcampsave* CAMP_CLICKED;
// Whether a save was drawn in each row (mission 0..30).
extern std::array<bool, 31> kresleno;
// The answer a sequence's question chose (1 unless the stay-or-leave question was asked).
extern int32_t VideoCurrentAnswer;
// Run when the sequence being played closes (the sequence player calls it); null: nothing. The
// campaign sets it for each sequence it plays, so it is the campaign's state, not a program's
// hook, and the census does not walk it.
extern std::function<void()> SeqOnFinish;

constexpr int32_t dx_save_position = 40;
constexpr int32_t dy_save_position = 35;

// What the campaign flow asks of parts outside the menu. Unset: nothing happens (a dialog
// answers its first answer).
struct TCampaignHooks {
    // Asks a question; the index of the chosen answer.
    std::function<int32_t(const std::u16string& question,
                          const std::vector<std::u16string>& answers)>
        GameDialog;
    // Loads a campaign save's next mission (file name with ".txt", the answer) and shows the
    // game screen; false when it could not be started.
    std::function<bool(const std::string& file, int32_t answer)> StartSavedCampaign;
    // The campaign save name a saved game (a ".qvp" archive or a folder) belongs to: its
    // description's CAMPAIGN line; "CHYBA" when it has none.
    std::function<std::string(const std::string& path)> GameSaveCampaign;
};
extern TCampaignHooks CampaignHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_CAMPAIGN_HOOKS_FIELDS(X)                                                              \
    X(TCampaignHooks, GameDialog)                                                                  \
    X(TCampaignHooks, StartSavedCampaign)                                                          \
    X(TCampaignHooks, GameSaveCampaign)

// The campaign save name in a saved game's description text: the second word after "CAMPAIGN "
// on the first line holding "CAMPAIGN"; "CHYBA" when there is none.
std::string CampaignOfDescription(const std::string& text);
// The same read from a saved game on disk: "description.txt" inside its archive, or inside its
// folder for a folder save.
std::string GameSaveCampaignName(const std::string& path);

// Runs a statement in the interface's Lua instance.
void CampLua(const std::string& statement);
void BackToMenu();

void Campaign_MakeGUI(TKGUI_Element* E, int32_t xs, int32_t ys, tcampsave* root, bool shd);
void Campaign_MakeText(TKGUI_Element* E);
// Redraws the tree and its texts into the screen's elements and sends the difficulty.
void Campaign_Redraw();
void CampaignCheck();
void RunCamp();
void CampGo(tcampsave* Save);
// A mission CampGo started runs; the game's way out then asks LeaveCampaignGame, which clears it
// and goes back to the campaign's menu (the rejected-mission film first, where one is due).
bool CampaignGameRuns();
void LeaveCampaignGame();
void RunCampSave();
// A won campaign mission: a new save follows the one the mission was started from, with the
// medals, and the scripts' campaign data is written to its file; it becomes the save CampGo runs
// on from. False when no save can follow.
bool CampaignMissionWon(int32_t medals);
bool ButDeleteClick();

// Binds the campaign functions of the Lua API (the programs' wiring runs CampaignCheck every
// frame).
void BindCampaignLuaFunctions();

} // namespace kelm

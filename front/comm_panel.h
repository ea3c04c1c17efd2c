// The command panel: nine button slots through which the player gives the shown unit its
// commands. Its pages and buttons come from "interface\CommButtons.dat"; the model
// (TCommButtonMenu, one instance ButtonMenu) remembers the page shown and the page history,
// rebuilds the slots when the selection, the page or the Shift key changes (asking the panel
// script first and the native state rules when the script declines), and turns a press into the
// command's key code for the game's key handler. What each slot shows is kept in the model
// (Shown) and copied to the sprite-map button groups the interface scripts bound.
#pragma once

#include "sail/world/game_ui_defs.h"
#include "session/panel/comm_buttons_file.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TCommPanelScreenLUA;

// The exchange record between the rebuild and the panel script, per slot and half.
struct TLUAButtonData {
    int32_t ID = -1;
    TIconStateState State = TIconStateState::Normal;
    bool Pressed = false;
    bool Half = false;
    std::string DisReason; // at most 255 characters
    int32_t Command = -1, Next = 0, TechReq = 0, LabTech = 0;
    std::string CommandStr; // at most 50 characters
};
extern std::array<std::array<TLUAButtonData, 2>, 9> LUAButtonData;

// What one element of a slot shows after a rebuild.
struct TShownButton {
    bool Visible = false;
    int32_t Button = -1; // button index
    int32_t Tag = 0;
    TIconState State;
    uint16_t Row = 0;
    std::array<uint16_t, 4> Frames{}; // default, over, down, disabled
    uint16_t Shortcut = 0;
    std::u16string Hint;
};
struct TShownSlot {
    bool Visible = false;
    bool Half = false;
    std::array<TShownButton, 2> Buttons;
};

// What the panel asks of the program: the interface's main Lua state, the millisecond clock and
// the interface sound. Unset: nothing is sent, the clock stands at 0, no sound plays.
struct TCommPanelHooks {
    std::function<void(const std::string& statement)> RunLua;
    std::function<uint32_t()> Clock;
    std::function<void(const std::string& file)> PlaySound;
};
#define KELM_COMM_PANEL_HOOKS_FIELDS(X)                                                            \
    X(TCommPanelHooks, RunLua) X(TCommPanelHooks, Clock) X(TCommPanelHooks, PlaySound)
inline TCommPanelHooks CommPanelHooks;

class TCommButtonMenu {
public:
    TCommButtonMenu();
    ~TCommButtonMenu();
    TCommButtonMenu(const TCommButtonMenu&) = delete;
    TCommButtonMenu& operator=(const TCommButtonMenu&) = delete;

    // Reads the file's bytes and opens the panel's Lua state; a damaged file leaves the model
    // empty (no state opened) and gives its reason.
    bool Load(std::string_view bytes, std::string& error);

    const TCommButton* GetButton(int32_t index) const;
    const TCommButtonPage* GetPage(int32_t index) const;
    const TCommButtonPage* GetPageWithID(int32_t id) const;
    int32_t GetButtonCount() const { return int32_t(Buttons.size()); }
    // The page of a page ID: below 70 by its ID, else the page at index ID - 69.
    const TCommButtonPage* LookupPage(int32_t id) const;
    // The effective layout through the base pages (a chain back onto itself stops there).
    void BuildButtons(const TCommButtonPage& page, TCommButtons& out) const;

    void NewTechType(int32_t NewTech, bool PrevPage);
    void PrevMenu();
    bool TestShortcuts(uint16_t key);
    void DoArtifacts();
    // The idle step of the game screen: the rebuilds the selection, the page and Shift ask for.
    void Idle(int32_t mainPage, bool unitChanged);

    // The native state of a button (the rules of the unit's kind), and its substitute.
    TIconState NativeState(const TCommButton& button);
    const TCommButton* HandleButtonOverrides(const TCommButton* button);
    std::bitset<256> GetChangeProf();

    std::vector<TCommButtonPage> Pages;
    std::vector<TCommButton> Buttons;
    int32_t FMainTech = 0, FActiveTech = 0;
    std::string FPageOrders;
    bool FWithShift = false;
    uint8_t FUnitNation = 0, FUnitSide = 0;
    bool FUnitNature = false, FUnitAmer = false, FUnitArab = false, FUnitRus = false;
    bool FUnitInside = false, FUnitInsideBuilding = false, FUnitInsideVehicle = false;
    bool FUnitHuman = false, FUnitVehicle = false, FUnitBuilding = false;
    TQVUnit* FCurUnit = nullptr;
    TQVHuman* FCurHuman = nullptr;
    bool FCurUnitReady = false;
    bool FPlaceWeaponVisible = false, FConstructVehicleVisible = false;
    bool FLastShift = false;
    std::bitset<256> FChangeProf;
    std::array<uint16_t, 3> ArtifactList{};
    std::array<TShownSlot, 9> Shown;
    uint32_t FLastMainRebuild = 0;
    std::unique_ptr<TCommPanelScreenLUA> Lua;

private:
    void FillSlots(const TCommButtonPage& page, const TCommButtons& layout, bool scriptNative);
    void ShowGui();
    void LogShown(int32_t page);
    std::string FLastLogged;
};

extern std::unique_ptr<TCommButtonMenu> ButtonMenu;
// The page shown (an index into the pages, -1 none) and the chosen unit's own nation.
extern int32_t CurrentComButtonPage;
extern uint8_t CurrentComButtonNation;
// The parameter text of the last clicked command button is CommPanelButton_CommandStr
// (session/command/build_orders.h); CommPanelForceShortcuts (core/startup/globals.h) gives every
// button its slot's letter.
// The bound element ids (0 none).
extern std::array<int32_t, 9> KGUI_CommButtons;
extern std::array<int32_t, 5> KGUI_CommCombos;

// Creates the model and loads the file through the game's file stack when it is there.
void CommPanelInit();
void CommPanelFree();
// The click procedure of every panel button.
void CommButtonClick(int32_t tag);
// The hint and shortcut of a button text; key 0 for none.
void GetShortcut(int32_t LangID, int32_t slot, uint16_t& key, std::u16string& hint);
// The same over a given text (the language table's text for a number).
void GetShortcutOfText(const std::u16string& text, int32_t slot, uint16_t& key,
                       std::u16string& hint);
// The picture of a button index in a texture of R rows: the row and the four frame columns.
void ButtonPicture(int32_t BtnIndex, int32_t R, TIconStateState state, bool pressed, uint16_t& row,
                   std::array<uint16_t, 4>& frames);
// The game screen's idle step for the panel: the button states, then the rebuild.
void CommPanelIdle();
// Binds QV_COMMBUTTON_SETUP, QV_COMMCOMBOS_SETUP, QV_COMMCOMBOS_UPDATE and
// QV_COMMCOMBOS_INDEXCHANGE.
void BindCommPanelLuaFunctions();

} // namespace kelm

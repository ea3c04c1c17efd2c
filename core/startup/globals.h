// The program-wide settings: version texts, the active mod, developer and display switches, the
// online-service addresses, the allow and disallow lists and a few shared objects. The start-up,
// the command line and the settings files fill them in; every other part of the game reads them.
//
// Every variable starts false, empty or zero unless its comment gives another start value.
// ResetSettingsGlobals puts them all back to those values (tests call it between cases).
#pragma once

#include "core/archive/active_folders.h"
#include "core/diag/debug_log.h"
#include "core/text/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

class TENDE;
struct TCPUUsageData;
class TUniClipboard;

// --- version (start "1.12.8"; the start-up replaces them by the version block of the program)
extern std::string QV_VER;
extern std::string QVED_VER;
extern std::string QV_VER_SHORT;
constexpr const char* kBuiltInVersion = "1.12.8";

// --- the active mod (filled by the global initialisation); UseMod and ModDir, which the archive
// stacks follow, are declared in core/archive/active_folders.h
extern std::string ModName;
extern std::string ModVideo;
extern std::string ModMusic;
extern float ModVersion;
extern long double ModVerE;
extern std::string ModVerS;
extern std::string ModReqVerS;
extern int32_t ModCRC;
extern int32_t PCRC;
extern int32_t Mod_Ver_Align;
extern bool OfficialMod;
extern bool ModCBMode; // start true: competition play allowed

// --- modes
extern bool UseEditor;
extern bool DeveloperMode;
extern bool CBTESTMODE;
extern bool TXTBINTOWRI;
extern bool NewMainMenu;
extern bool JapMode;

// --- lists: the allow and disallow lists exist only while a settings file gave them (null
// otherwise); the news and the master-server thread log always exist.
extern std::unique_ptr<TStringList> AllowList;
extern std::unique_ptr<TStringList> DisallowList;
extern std::unique_ptr<TStringList> AllowList_CB;
extern std::unique_ptr<TStringList> DisallowList_CB;
extern TStringList NTNews;
extern TStringList MSThreadLog;

// --- online services
extern std::string ClanbaseURL;         // start: the built-in league address
extern std::string MasterServer[2];     // start: the built-in master-server addresses
extern std::string MasterServer_Pub[2]; // start: the built-in public master-server host names
// The update service's host (with ":port" when it is not the default); the version list is
// fetched from "https://" + host + "/version". Empty: no update check.
extern std::string UpdateServiceHost;
extern int32_t CurrMasterServer;
extern bool GameMSDoJoin;
extern bool MSMPJOIN;
extern int32_t MSGID;
extern bool MSNoListing;
extern bool DisableMaster;
extern bool DisableClanbase;
extern bool ExternalHost;
extern bool GLOBALBCAST;
extern std::string MyPassword; // at most 20 characters
extern std::string ServerName; // at most 20 characters

// --- display
extern bool WindowFullScreen; // start true
extern bool AlternateFullscreen;
extern bool UseOpenGL; // start true: the only renderer
extern std::string QVResolution;
extern int32_t CustomBPP;
extern int32_t QV_MultiSample;
extern bool INIWindowed;
extern bool CenterWindow;
extern bool ForceFullDraw;
extern bool DoDrawRepaint;
extern bool EnableFPSCounter;
extern bool EnableNOVSYNC;
extern bool Force32OnExit;
extern bool ForceScreenshots;

// --- input
extern bool KGUI_HideMouse;
extern bool LimitMouse;
extern bool LimitMouse2;
extern bool LimitWithClipRect;
extern bool MouseTracked;

// --- language (three-letter codes in upper case, or empty)
extern std::string ForceInstLang;
extern std::string DefaultInstLang;
extern std::string ForceDubbingLang;

// --- others
extern std::string AppTitle; // "Kelmfront"
extern std::unique_ptr<TUniClipboard> UClipBoard;
extern std::unique_ptr<TENDE> ENDE;
extern std::unique_ptr<TCPUUsageData> aCounter; // null when the process times cannot be read
extern std::string LastShutdownThread;
extern int32_t HumansKilled[9]; // per killer side 0..8
extern int32_t VehiclesKilled[9];
extern int32_t BuildingsKilled[9];
extern bool multi_running;
extern bool multidestroyed;
extern int32_t MTTI;
extern void* mywnd;
extern bool DisableTickers;
extern bool UseAdditionalSleep;
extern bool CenterCameraForSibExplosion; // start true
extern int32_t Server_AskTicksLimit;     // start 40, never below 40
extern bool SteamFirstFrame;
extern int32_t CreditsDark1;
extern int32_t CreditsDark2;
extern int32_t CreditsChange1;
extern int32_t CreditsChange2;

// --- start-up switches of the command line
extern bool MultiCore;          // start true; false after "singlecore"
extern int32_t SingleCore_Core; // start 1: ordinal of the available core "singlecore" pins to

// Switches the command line sets whose owners keep them here until their own units exist:
// start-up, window, front end, command panel and multiplayer.
// (UseLogsInFinal and UseTickLog live with the debug logs, core/diag/debug_log.h.)
extern bool SkipLogo;                // start-up: no logo sequence
extern bool VOkne;                   // start true: run in a window
extern bool WindowBorder;            // the window has a border
extern bool Timedemo;                // time-demo mode
extern bool GameZoneDoHost;          // host a multiplayer game at start
extern bool GameZoneDoJoin;          // join the game at GameZoneHostIP at start
extern int32_t ForceCodePage;        // start -1: keyboard text input in the keyboard's code page
extern bool CommPanelForceShortcuts; // command panel buttons always show their keys

// Puts every variable above back to its start value and rebuilds the shared objects and the
// service addresses. Runs once before main; tests call it to start from a clean state.
void ResetSettingsGlobals();

// The unit's start: the usage counter of this process, the version from the program's version
// block, the shared objects and the deciphered service addresses.
void InitSettingsGlobals();

} // namespace kelm

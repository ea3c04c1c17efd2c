// The program-wide settings, their start values and the unit's start.
#include "core/startup/globals.h"

#include "core/startup/cpu_usage.h"
#include "core/startup/text_cipher.h"
#include "core/startup/version_block.h"
#include "core/text/uni_clipboard.h"
#include "platform/process.h"

#include <algorithm>

namespace kelm {

// The definitions down to the constants carry no start values. ResetSettingsGlobals assigns them,
// called through the static object at the end of the file, so a new setting needs its definition
// here and a line there.
std::string QV_VER;
std::string QVED_VER;
std::string QV_VER_SHORT;

std::string ModName;
std::string ModVideo;
std::string ModMusic;
float ModVersion;
long double ModVerE;
std::string ModVerS;
std::string ModReqVerS;
int32_t ModCRC;
int32_t PCRC;
int32_t Mod_Ver_Align;
bool OfficialMod;
bool ModCBMode;

bool UseEditor;
bool DeveloperMode;
bool CBTESTMODE;
bool TXTBINTOWRI;
bool NewMainMenu;
bool JapMode;

// Null means that no list was given, which readers must tell apart from a list that exists but is
// empty.
std::unique_ptr<TStringList> AllowList;
std::unique_ptr<TStringList> DisallowList;
std::unique_ptr<TStringList> AllowList_CB;
std::unique_ptr<TStringList> DisallowList_CB;
TStringList NTNews;
TStringList MSThreadLog;

std::string ClanbaseURL;
std::string MasterServer[2];
std::string MasterServer_Pub[2];
std::string UpdateServiceHost;
int32_t CurrMasterServer;
bool GameMSDoJoin;
bool MSMPJOIN;
int32_t MSGID;
bool MSNoListing;
bool DisableMaster;
bool DisableClanbase;
bool ExternalHost;
bool GLOBALBCAST;
std::string MyPassword;
std::string ServerName;

bool WindowFullScreen;
bool AlternateFullscreen;
bool UseOpenGL;
std::string QVResolution;
int32_t CustomBPP;
int32_t QV_MultiSample;
bool INIWindowed;
bool CenterWindow;
bool ForceFullDraw;
bool DoDrawRepaint;
bool EnableFPSCounter;
bool EnableNOVSYNC;
bool Force32OnExit;
bool ForceScreenshots;

bool KGUI_HideMouse;
bool LimitMouse;
bool LimitMouse2;
bool LimitWithClipRect;
bool MouseTracked;

std::string ForceInstLang;
std::string DefaultInstLang;
std::string ForceDubbingLang;

std::string AppTitle;
// The header only forward-declares the types of these three owners. Their full definitions must be
// included here, because destroying or replacing a unique_ptr's object needs the complete type.
std::unique_ptr<TUniClipboard> UClipBoard;
std::unique_ptr<TENDE> ENDE;
std::unique_ptr<TCPUUsageData> aCounter;
std::string LastShutdownThread;
int32_t HumansKilled[9];
int32_t VehiclesKilled[9];
int32_t BuildingsKilled[9];
bool multi_running;
bool multidestroyed;
int32_t MTTI;
void* mywnd;
bool DisableTickers;
bool UseAdditionalSleep;
bool CenterCameraForSibExplosion;
int32_t Server_AskTicksLimit;
bool SteamFirstFrame;
int32_t CreditsDark1;
int32_t CreditsDark2;
int32_t CreditsChange1;
int32_t CreditsChange2;

bool MultiCore;
int32_t SingleCore_Core;

bool SkipLogo;
bool VOkne;
bool WindowBorder;
bool Timedemo;
bool GameZoneDoHost;
bool GameZoneDoJoin;
int32_t ForceCodePage;
bool CommPanelForceShortcuts;

namespace {

// The service addresses as the program stores them, enciphered with the program's keys.
// Settings files may replace them (ClanbaseURL, MasterServerURL in kelm.ini).
const char* const kStoredClanbaseURL = R"~(n}{tvB?7{unu|j=sorqg pw|:s"gwxtk7vgkx"q<qox)~";
// Raw literals keep quotes and backslashes in the enciphered text as they stand. Changing a single
// character, even a blank, changes what DecryptText receives.
const char* const kStoredMasterServer0 = R"~(hx|}xB=;~o| iy>5noovl{yzy<o%fuvpo=t}?uqy)~";
const char* const kStoredMasterServer1 = R"~(hx|}xB=;~o| iy?5noovl{yzy<o%fuvpo=t}?uqy)~";
// The public master-server host names, stored in plain.
const char* const kMasterServerPub0 = "master1.kelmfront.example";
const char* const kMasterServerPub1 = "master2.kelmfront.example";
const char* const kUpdateServiceHost = "update.kelmfront.example";

} // namespace

// Assigns the start values afresh, so it can run repeatedly. It leaves aCounter alone and puts the
// version texts back to kBuiltInVersion; InitSettingsGlobals does the rest. Anything the settings
// files or the command line had set before the call is lost.
void ResetSettingsGlobals() {
    QV_VER = kBuiltInVersion;
    QVED_VER = kBuiltInVersion;
    QV_VER_SHORT = kBuiltInVersion;

    // UseMod and ModDir are defined with the archive folders but reset here, so that they and the
    // mod's descriptive fields return to "no mod" together. Archive stacks already open are not
    // touched.
    UseMod = false;
    ModDir.clear();
    ModName.clear();
    ModVideo.clear();
    ModMusic.clear();
    ModVersion = 0;
    ModVerE = 0;
    ModVerS.clear();
    ModReqVerS.clear();
    ModCRC = 0;
    PCRC = 0;
    Mod_Ver_Align = 0;
    OfficialMod = false;
    ModCBMode = true;

    UseEditor = false;
    DeveloperMode = false;
    CBTESTMODE = false;
    TXTBINTOWRI = false;
    NewMainMenu = false;
    JapMode = false;

    // Frees the lists; raw pointers to them taken earlier are invalid after this.
    AllowList.reset();
    DisallowList.reset();
    AllowList_CB.reset();
    DisallowList_CB.reset();
    // These two are objects, not pointers, so they are emptied by assigning a new list and readers
    // need no null check.
    NTNews = TStringList();
    MSThreadLog = TStringList();

    CurrMasterServer = 0;
    GameMSDoJoin = false;
    MSMPJOIN = false;
    MSGID = 0;
    MSNoListing = false;
    DisableMaster = false;
    DisableClanbase = false;
    ExternalHost = false;
    GLOBALBCAST = false;
    MyPassword.clear();
    ServerName.clear();

    WindowFullScreen = true;
    AlternateFullscreen = false;
    UseOpenGL = true;
    QVResolution.clear();
    CustomBPP = 0;
    QV_MultiSample = 0;
    INIWindowed = false;
    CenterWindow = false;
    ForceFullDraw = false;
    DoDrawRepaint = false;
    EnableFPSCounter = false;
    EnableNOVSYNC = false;
    Force32OnExit = false;
    ForceScreenshots = false;

    KGUI_HideMouse = false;
    LimitMouse = false;
    LimitMouse2 = false;
    LimitWithClipRect = false;
    MouseTracked = false;

    ForceInstLang.clear();
    DefaultInstLang.clear();
    ForceDubbingLang.clear();

    AppTitle = "Kelmfront";
    // The old clipboard and cipher objects are destroyed when the new ones are assigned, so no
    // code may keep their raw pointers across a reset.
    UClipBoard = std::make_unique<TUniClipboard>();
    ENDE = std::make_unique<TENDE>(MakeProgramCipher());
    // Restores the built-in addresses, overwriting replacements from a settings file; after a
    // reset such a file has to be applied again.
    ClanbaseURL = DecryptText(kStoredClanbaseURL);
    MasterServer[0] = DecryptText(kStoredMasterServer0);
    MasterServer[1] = DecryptText(kStoredMasterServer1);
    MasterServer_Pub[0] = kMasterServerPub0;
    MasterServer_Pub[1] = kMasterServerPub1;
    UpdateServiceHost = kUpdateServiceHost;
    LastShutdownThread.clear();
    // The array bounds come from std::begin and std::end, so all nine sides are cleared even if
    // the array size changes.
    std::fill(std::begin(HumansKilled), std::end(HumansKilled), 0);
    std::fill(std::begin(VehiclesKilled), std::end(VehiclesKilled), 0);
    std::fill(std::begin(BuildingsKilled), std::end(BuildingsKilled), 0);
    multi_running = false;
    multidestroyed = false;
    MTTI = 0;
    // Only the pointer is forgotten; nothing is closed or freed here.
    mywnd = nullptr;
    DisableTickers = false;
    UseAdditionalSleep = false;
    CenterCameraForSibExplosion = true;
    Server_AskTicksLimit = 40;
    SteamFirstFrame = false;
    CreditsDark1 = 0;
    CreditsDark2 = 0;
    CreditsChange1 = 0;
    CreditsChange2 = 0;

    MultiCore = true;
    // The ordinal counts available processors from 0, so 1 means the second one. With processors
    // 0, 2 and 3 available, GetMask picks processor 2.
    SingleCore_Core = 1;

    SkipLogo = false;
    VOkne = true;
    WindowBorder = false;
    Timedemo = false;
    GameZoneDoHost = false;
    GameZoneDoJoin = false;
    ForceCodePage = -1;
    CommPanelForceShortcuts = false;
}

// The reset has to come first: it writes the built-in version texts, and run after GetVersion it
// would overwrite the ones taken from the version block.
void InitSettingsGlobals() {
    ResetSettingsGlobals();
    aCounter = wsCreateUsageCounter(platform::GetCurrentProcessId());
    GetVersion();
}

namespace {

// The unit's start runs before main, as the other units' starts do.
struct SettingsUnitStart {
    // This object must stay below the variables defined in this file. Objects of one source file
    // are constructed in the order of their definitions, so the strings and lists exist by the
    // time the constructor assigns them. Placed above them, it would write to strings not yet
    // constructed.
    SettingsUnitStart() { InitSettingsGlobals(); }
} settingsUnitStart;

} // namespace

} // namespace kelm

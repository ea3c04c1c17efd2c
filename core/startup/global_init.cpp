// The global initialisation and the stacks it builds (see global_init.h).
#include "core/startup/global_init.h"

#include "core/archive/file_loader.h"
#include "core/archive/pak.h"
#include "core/archive/pak_format.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/command_line.h"
#include "core/startup/global_routines.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/startup/kelm_init.h"
#include "core/startup/language_choice.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "core/startup/settings_files.h"
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "core/text/lang_texts.h"
#include "core/text/string_list.h"
#include "core/text/text_file.h"
#include "core/text/wide_string.h"
#include "platform/dialog.h"
#include "platform/path.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace kelm {

std::string GameDataDir;
std::string ProfilesPath;
bool Multiplayer = false;
int32_t OptGamma = 0;
int32_t OptBrightness = 0;
SetLoadingPhaseProc SetLoadingPhase = nullptr;

ModQVPsProc AddModQVPsHook = nullptr;
PlainProc UnloadModQVPsHook = nullptr;
PlainProc InitDialogsHook = nullptr;
SoundInitProc PSndSysInitHook = nullptr;
PlainProc PSndSysDoneHook = nullptr;
PlainProc CommPanelInitHook = nullptr;
PlainProc CustomParticleLuaHook = nullptr;
PlainProc FreeStartObjectsHook = nullptr;

namespace {

std::vector<std::string> PendingNotFound;

// A disk path below the game folder from a name written with either separator.
std::string GamePath(const std::string& relative) {
    return platform::ResolvePath(ExeDir + relative);
}

// Names that reach paths from outside (the command line, folder listings) must stay inside the
// game folder: no "..", nothing absolute.
bool SafeName(const std::string& name) {
    return !name.empty() && platform::IsContainedRelativeName(name);
}

std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = char(bytes[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

bool ValidOfficialQVP(const std::string& fileName) {
    std::string path = platform::ResolvePath(fileName);
    return platform::FileExists(path) && IsQVPOfficial(path);
}

void AddPatchQVP(const std::string& name) {
    if (!ValidOfficialQVP(ExeDir + name + ".qvp")) return;
    GamePak->AddPakFile(name, false, TAddRule::OtherThanSounds);
    FacePak->AddPakFile(name, false, TAddRule::Faces);
}

std::vector<std::string> GetCommunityMapQVPs(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : platform::ListDirectory(platform::ResolvePath(folder))) {
        if (e.IsDirectory || e.Name.size() <= 4) continue;
        if (AsciiLower(e.Name.substr(e.Name.size() - 4)) != ".qvp") continue;
        std::string name = "CommunityMaps\\" + e.Name.substr(0, e.Name.size() - 4);
        // A file name may hold a backslash on this system; it must not climb out.
        if (!SafeName(name)) {
            DebugLog(LOG_UsedFiles,
                     "Community map ignored (name leaves the game folder): " + e.Name);
            continue;
        }
        names.push_back(name);
    }
    // Name order without regard to case, as the sorted string list keeps it.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string la = AsciiLower(a), lb = AsciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

void AddCommunityMaps(const std::string& folder) {
    std::string dir = platform::ResolvePath(folder);
    if (!platform::DirectoryExists(dir)) platform::CreateDirectories(dir);
    std::vector<std::string> maps = GetCommunityMapQVPs(dir);
    for (const std::string& map : maps) {
        // A damaged map archive is a stranger's file: the game starts without it and says so.
        try {
            TIgnoreErrorsScope handledHere;
            if (!CommunityMapPak)
                CommunityMapPak = std::make_unique<TPak>("CommunityMapPak", "", "|" + ExeDir + map);
            else
                CommunityMapPak->AddPakFile(map, false, TAddRule::NewMissionsAndGrounds);
        } catch (const EPakException& e) {
            const std::string line = "Community map skipped (" + e.Message() + "): " + map;
            DebugLog(LOG_UsedFiles, line);
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
}

std::unique_ptr<TPak> OpenBaseArchive(const std::string& varName, const std::string& file) {
    try {
        // A missing base archive is a plain fatal end, not a crash report.
        TIgnoreErrorsScope handledHere;
        return std::make_unique<TPak>(varName, "", file);
    } catch (const EPakException& e) {
        platform::FatalAppExit(e.Message());
    }
}

void SetModDir() {
    UseMod = false;
    ModDir.clear();
    std::string name;
    for (int i = 1; i < ParamCount(); ++i)
        if (AsciiLower(ParamStr(i)) == "mod") name = ParamStr(i + 1);
    if (name.empty()) return;
    // A mod the player asked for and cannot have ends the start with the reason: playing on
    // without it would look like the mod.
    auto refuse = [&](const std::string& why) {
        DebugLog(LOG_UsedFiles, "Mod refused (" + why + "): " + name);
        BadStartupValue("Mod refused (" + why + "): " + name);
    };
    if (name.size() > kMaxModNameLength)
        refuse("its name is longer than " + std::to_string(kMaxModNameLength) + " characters");
    if (!SafeName(name)) refuse("its name leaves the game folder");
    if (!platform::DirectoryExists(GamePath("mods\\" + name)))
        refuse("there is no folder mods/" + name + " in the game folder");
    ModDir = name;
    LoadModInfo(ExeDir + "mods\\" + ModDir + ".ini");
    UseMod = true;
}

void LoadToStringList(const std::string& fileName, std::unique_ptr<TStringList>& list) {
    list.reset();
    std::vector<std::string> lines;
    if (DoesGamePakFileExist(fileName, false)) {
        // The first stack holding the name decides, even when its file is empty: a mod's empty
        // list hides the base game's.
        TTextFile txt;
        GamePakAssignTextFile(txt, fileName);
        if (txt.IsAssigned()) {
            txt.Reset();
            std::vector<uint8_t> bytes;
            while (!txt.Eof())
                bytes.push_back(txt.ReadChar());
            txt.Close();
            lines = SplitLines(bytes);
        }
    } else {
        // The mod's folder is searched only while a mod runs.
        if (!UseMod || !SafeName(fileName)) return;
        std::string path = GamePath("mods\\" + ModDir + "\\" + fileName);
        if (!platform::FileExists(path)) return;
        std::vector<uint8_t> bytes;
        if (ReadDiskFile(path, bytes)) lines = SplitLines(bytes);
    }
    if (lines.empty()) return;
    list = std::make_unique<TStringList>();
    for (const auto& l : lines)
        list->Add(l);
}

void BuildModCRC() {
    ModCRC = 0;
    if (!UseMod) return;
    const std::string modQvp = GamePath("mods\\" + ModDir + "\\mod.qvp");
    uint32_t crc = 0;
    if (platform::FileExists(modQvp) && FileCRC32(modQvp, crc)) ModCRC = int32_t(crc);
}

void LoadModFilterLists() {
    LoadToStringList("allowlist.txt", AllowList);
    LoadToStringList("disallowlist.txt", DisallowList);
    LoadToStringList("allowlist_CB.txt", AllowList_CB);
    LoadToStringList("disallowlist_CB.txt", DisallowList_CB);
}

void OpenModGameStack() {
    if (GamePak_Dir) {
        // The extra archives are linked into the stack that goes: unlink them first.
        if (UnloadModQVPsHook) UnloadModQVPsHook();
        GamePak_Dir.reset();
    }
    BuildModCRC();
    OfficialMod = false;
    ModCBMode = true;
    if (UseMod) {
        if (platform::FileExists(GamePath("mods\\" + ModDir + "\\mod.qvp")))
            GamePak_Dir = std::make_unique<TPak>("GamePak", "", "\\mods\\" + ModDir + "\\mod");
        else
            GamePak_Dir = std::make_unique<TPak>("GamePak", "mods\\" + ModDir, "");
        if (AddModQVPsHook) AddModQVPsHook(ModDir);
        OfficialMod = GamePak_Dir->ReadOnly && GamePak_Dir->ExtraInfo.IsOfficial;
        ModCBMode = CBTESTMODE || OfficialMod;
    }
    LoadModFilterLists();
}

void _NotFoundDialog(const std::string& name) {
    if (LangNumItems == 0) {
        // The texts are not loaded yet (the base archives are linked before the language is
        // known): the report waits for them.
        PendingNotFound.push_back(name);
        return;
    }
    int32_t answer =
        platform::MessageBox(Utf16ToUtf8(LangGetString(TID_msg_Insert_CD2)), "Information",
                             platform::MB_OKCANCEL | platform::MB_TASKMODAL);
    if (answer == platform::IDCANCEL) {
        // The player chose to stop: not a fatal error, so not its exit code.
        std::fprintf(stderr, "Archive not found: %s\n", name.c_str());
        platform::TerminateProcess(NotFoundCancelExitCode);
    }
}

void ShowPendingNotFoundDialogs() {
    std::vector<std::string> pending;
    pending.swap(PendingNotFound);
    for (const auto& name : pending)
        _NotFoundDialog(name);
}

void PGlobalInit() {
    InterfSide = 1;
    if (!GameOpt) InitRegTree(GameOpt, CommonOpt->SubKey + u"\\" + Profile());
    OptGamma = GameOpt->ReadInt("Gamma", 0);
    OptBrightness = GameOpt->ReadInt("Brightness", 0);
}

void GlobalInitialization() {
    // The memory status first: later steps log against it.
    TM = std::make_unique<TMemoryStatus>();
    // The archive layer: program folder, key stream, open-archive registry, language default.
    PakInit();
    if (!CommonOpt) InitCommonOpt();
    // The settings file; the community maps are linked afresh further down.
    CommunityMapPak.reset();
    LoadKelmIni();
    // A logging run asked for on the command line logs the start as well: the archives opened
    // here are the first files the used-files log lists. (The second command-line pass of the
    // start-up sets the same switch again.)
    if (FindParamUpper("LOG")) UseLogsInFinal = true;
    // Archive events go to the used-files log; the log itself writes only in a logging run.
    LogOpenFiles = true;
    GameDataDir = ExeDir;
    // The base archives; a missing one ends the process.
    FacePak = OpenBaseArchive("FacePak", "Data3");
    GamePak = OpenBaseArchive("GamePak", "Data1");
    // The extra data and the official patches. Later links hide earlier entries of the same name.
    // A damaged "data5" ends the start with its reason, as a missing base archive does.
    try {
        TIgnoreErrorsScope handledHere;
        GamePak->AddPakFile("data5", false, TAddRule::All);
    } catch (const EPakException& e) {
        platform::FatalAppExit(e.Message());
    }
    AddPatchQVP("patch");
    for (int i = 1; i <= 9; ++i)
        AddPatchQVP("patch" + std::to_string(i));
    // The community maps, then the mod named on the command line and the checksums it resets.
    AddCommunityMaps(ExeDir + "CommunityMaps\\");
    SetModDir();
    PCRC = 0;
    // The mod's own archive (or loose folder), its extra archives and the file lists. A mod
    // whose archive cannot be read is refused with the reason, as a mod without its folder is.
    try {
        TIgnoreErrorsScope handledHere;
        OpenModGameStack();
    } catch (const EPakException& e) {
        DebugLog(LOG_UsedFiles, "Mod refused (" + e.Message() + "): " + ModDir);
        BadStartupValue("Mod refused (" + e.Message() + "): " + ModDir);
    }
    // Languages and texts. "language.dat" is read here already, so that it counts from the
    // first start on and not only after a forced language.
    LoadForcedInstLang();
    ReloadLanguage();
    ShowPendingNotFoundDialogs();
    // The profile last used in this profile group.
    SwitchToStoredProfile();
    // The dialogs' answer lists, the start objects and the sound system.
    if (InitDialogsHook) InitDialogsHook();
    PGlobalInit();
    if (PSndSysInitHook) {
        TSoundStartSettings settings;
        for (int32_t i = 1; i <= ParamCount(); ++i)
            settings.Words.push_back(ParamStr(i));
        settings.Quality = GameOpt ? GameOpt->ReadInt("SoundQuality", 1) : 1;
        settings.AdditionalSleep = UseAdditionalSleep;
        PSndSysInitHook(settings);
    }
    // The editor's registry tree and the folders named after the language.
    InitRegTree(EditorOpt, u"Editor");
    ProfilesPath = ExeDir + "UserProfiles\\";
    VideosDir = "Videos" + LangDirExt;
    // The command panel and the scripted particle effects.
    if (CommPanelInitHook) CommPanelInitHook();
    if (CustomParticleLuaHook) CustomParticleLuaHook();
}

void GlobalFinalization() {
    if (FreeStartObjectsHook) FreeStartObjectsHook();
    FacePak.reset();
    GamePak.reset();
    GamePak_Dir.reset();
    CommunityMapPak.reset();
    TM.reset();
    EditorOpt.reset();
    PendingNotFound.clear();
}

} // namespace kelm

// The sound archives and the sound system's start; see sound_paks.h.
#include "core/sound/sound_paks.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/pak_writer.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/sound/sfx_thread.h"
#include "core/sound/sound_system.h"
#include "core/startup/global_init.h"
#include "core/startup/helpers.h"
#include "platform/audio.h"
#include "platform/path.h"
#include "platform/process.h"

#include <filesystem>
#include <system_error>
#include <thread>

namespace kelm {

const std::array<std::string, 10> SoundLangs = {"CZE", "ENG", "FRA", "GER", "ITA",
                                                "JAP", "POL", "RUS", "SPA", "SWE"};

namespace {

void LinkIntoBoth(const std::string& name, TAddRule rule) {
    SoundPak->AddPakFile(name, UseMod, rule, false);
    SoundPak2->AddPakFile(name, UseMod, rule, false);
}

std::unique_ptr<TPak> MakeModSoundPak() {
    if (UseMod) {
        const std::string mod = "mods\\" + ModDir + "\\";
        if (platform::FileExists(platform::ResolvePath(ExeDir + mod + "mod.qvp")))
            return std::make_unique<TPak>("SoundPak", "", "\\" + mod + "mod");
        if (platform::FileExists(platform::ResolvePath(ExeDir + mod + "sound.qvp")))
            return std::make_unique<TPak>("SoundPak", "", "\\" + mod + "sound");
        return std::make_unique<TPak>("SoundPak", mod + "sound\\", "");
    }
    return std::make_unique<TPak>("SoundPak", "sound\\", "");
}

} // namespace

namespace sound {

void AddCommunityMaps(const std::string& Directory) {
    platform::CreateDirectories(platform::ResolvePath(Directory));
    // A damaged map archive was reported when the game stack passed it over; here it is
    // passed over too.
    for (const std::string& name : GetCommunityMapQVPs(Directory)) {
        try {
            TIgnoreErrorsScope handledHere;
            LinkIntoBoth(name, TAddRule::NewSounds);
        } catch (const EPakException& e) {
            DebugLog(LOG_UsedFiles, "Community map skipped (" + e.Message() + "): " + name);
        }
    }
}

void AddPatchQVP(const std::string& Name) {
    if (ValidOfficialQVP(ExeDir + Name + ".qvp")) LinkIntoBoth(Name, TAddRule::Sounds);
}

} // namespace sound

void AddRemoveSoundPak(const std::string& FName, bool DoAdd, TAddRule AddRule) {
    const bool wasOn = Sound && Sound->SfxEnabled();
    if (Sound) Sound->SetSfxEnabled(false);
    if (DoAdd) {
        LinkIntoBoth(FName, AddRule);
    } else {
        SoundPak->RemovePakFile(FName);
        SoundPak2->RemovePakFile(FName);
    }
    if (Sound && wasOn) Sound->SetSfxEnabled(true);
}

void ReplaceModSoundPaks() {
    // The mixer opens the sounds it starts in its mod stack, and its streamed channels go on
    // reading from it: a request taken after the channels were dropped would reach the stack
    // while it is replaced. So the mixer is off meanwhile (which also drops its channels); what
    // was asked for stays queued and the new thread starts it from the new mod.
    const bool wasOn = Sound && Sound->SfxEnabled();
    if (Sound) Sound->SetSfxEnabled(false);
    const std::thread::id owner = SoundPak_Dir ? SoundPak_Dir->PakThreadID : std::thread::id();
    const std::thread::id owner2 = SoundPak_Dir2 ? SoundPak_Dir2->PakThreadID : owner;
    SoundPak_Dir.reset();
    SoundPak_Dir2.reset();
    SoundPak_Dir = MakeModSoundPak();
    SoundPak_Dir2 = MakeModSoundPak();
    SoundPak_Dir->SetNewOwnerThread(owner);
    SoundPak_Dir2->SetNewOwnerThread(owner2);
    if (Sound && wasOn) Sound->SetSfxEnabled(true);
}

void PSndSysInit(const TSoundStartSettings& settings) {
    if (!settings.Words.empty() && settings.Words[0] == "make_sound") {
        BuildSoundPak();
        platform::Beep();
        // The maker's run ends the program with the code its build scripts look for.
        platform::TerminateProcess(MakeSoundExitCode);
    }
    SoundPak = OpenBaseArchive("SoundPak", "Data2");
    SoundPak2 = OpenBaseArchive("SoundPak", "Data2");
    sound::AddCommunityMaps(ExeDir + "CommunityMaps");
    SoundPak_Dir = MakeModSoundPak();
    SoundPak_Dir2 = MakeModSoundPak();
    Kanaly.clear();
    Pripravovane.clear();
    SimulovaneID.clear();
    SimulovaneTime.clear();
    SfxBufSize = SFX_BUF_SIZE;
    Sound = std::make_unique<TSoundSystem>(settings.Quality);
    Sound->AdditionalSleep = settings.AdditionalSleep;
    AddRemoveSoundPak("data5", true, TAddRule::All);
    for (const std::string& code : SoundLangs) {
        for (const std::string& word : settings.Words) {
            if (Identical(word, "lang" + code)) {
                BuildLangQVP("Lang" + code);
                break;
            }
        }
    }
    for (const std::string& code : SoundLangs) {
        if (platform::FileExists(platform::ResolvePath(ExeDir + "Lang" + code + ".qvp")))
            AddRemoveSoundPak("Lang" + code, true, TAddRule::All);
    }
    sound::AddPatchQVP("patch");
    for (int i = 1; i <= 9; ++i)
        sound::AddPatchQVP("patch" + std::to_string(i));
    FadeDiff = 1000;
}

void PSndSysDone() {
    Sound.reset();
    SoundPak.reset();
    SoundPak2.reset();
    SoundPak_Dir.reset();
    SoundPak_Dir2.reset();
    Kanaly.clear();
    Pripravovane.clear();
    SimulovaneID.clear();
    SimulovaneTime.clear();
}

void BuildSoundPak() {
    ExplicitDirs.clear();
    ExplicitDirs2.clear();
    ExplicitFiles.clear();
    ExplicitFiles2.clear();
    // The sources lie below "r:\Sound\", relative to the folder the maker is started in.
    const std::string base = "r:\\Sound\\";
    const std::string dirs[] = {
        base + "Effects\\", base + "Dialogs" + LangDirExtForMake + "Am\\Exclamations\\",
        base + "Dialogs\\Nature\\", base + "Dialogs" + LangDirExtForMake + "Ru\\Exclamations\\",
        base + "Hudba\\"};
    // Without any of its source folders the maker would write an empty archive over the game's
    // sounds: it refuses, and the archive stays as it was.
    bool anySource = false;
    for (const std::string& dir : dirs)
        anySource = anySource || platform::DirectoryExists(platform::ResolvePath(dir));
    if (!anySource) {
        std::error_code ec;
        ShowFatalErr("make_sound: no sound sources in " +
                     std::filesystem::current_path(ec).string() +
                     " (the folders r:\\Sound\\Effects, Dialogs and Hudba are missing); " +
                     "Data2.qvp is left as it was.");
    }
    for (const std::string& dir : dirs) {
        ExplicitDirs.push_back(dir);
        ExplicitDirs2.push_back(base);
    }
    for (const std::string& file : {base + "Data4.wav", base + "Data4a.wav", base + "Data4b.wav"}) {
        ExplicitFiles.push_back(file);
        ExplicitFiles2.push_back(base);
    }
    ExplicitFiles.push_back(ExeDir + "\\videos" + LangDirExtForMake + "plocha_c.wav");
    ExplicitFiles2.push_back(ExeDir + "\\");
    TPak newpak("newpak in BuildSoundPak", "A:\\", "Data2");
}

void BuildLangQVP(const std::string& Name) {
    TPak pak("LangPak", "", Name, false, false, false, true);
    pak.AddPakFile("data2", UseMod, TAddRule::DialogAndVideoSounds, false);
    for (const auto& e : platform::ListDirectory(platform::ResolvePath(ExeDir + "Disk2"))) {
        if (e.IsDirectory || e.Name.size() < 4 ||
            !Identical(e.Name.substr(e.Name.size() - 4), ".qvp"))
            continue;
        pak.AddPakFile(RemoveExt(e.Name), UseMod, TAddRule::DialogAndVideoSounds, false);
    }
    pak.SavePak(ExeDir + Name + ".qvp");
}

} // namespace kelm

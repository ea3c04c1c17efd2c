// The mod list for the interface scripts and the mods' description files as Lua tables.
#include "front/mods.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/global_init.h"
#include "core/text/ascii_text.h"
#include "core/text/ini_file.h"
#include "front/custom_settings.h"
#include "front/mod_switch.h"
#include "lua/game_lua.h"
#include "lua/ini_to_lua.h"
#include "lua/lua_strings.h"
#include "platform/file.h"
#include "platform/path.h"

#include <algorithm>
#include <filesystem>

namespace kelm {

// Lists the mods found beside the program, offers them through either a list box or script calls,
// and turns a choice into a mod switch. ListMods is the common source: Init turns its result into
// list box rows for Switch, while InitEx sends it to the scripts and keeps the display names in
// FList for SwitchEx. Both routes end in LoadMod, which works by display name. SwitchEx therefore
// depends on an earlier InitEx, and Switch on an earlier Init.
std::unique_ptr<TSMods> ModsForm;
std::function<TModsListBox*(int32_t Id)> FindModsListBoxHook;

namespace {

std::string ModsFolder() {
    return platform::ResolvePath(ExeDir + "mods");
}

// The bytes of a description file; empty when missing, unreadable or too long.
std::string ReadIniText(const std::string& Path) {
    // With an error code, a missing file sets Ec instead of throwing. The size is tested before
    // reading, so an oversized file is not loaded into memory first.
    std::error_code Ec;
    const uintmax_t Size = std::filesystem::file_size(Path, Ec);
    if (Ec || Size > ModIniMaxBytes) return {};
    return platform::ReadWholeFile(Path).value_or(std::string());
}

} // namespace

std::vector<TModEntry> ListMods() {
    std::vector<TModEntry> Mods;
    const std::string Folder = ModsFolder();
    for (const platform::DirEntry& E : platform::ListDirectory(Folder)) {
        // A name of four characters or fewer leaves no folder name before the extension, and the
        // length test also keeps the subtraction below from wrapping.
        if (E.IsDirectory || E.Name.size() <= 4) continue;
        if (AsciiLower(E.Name.substr(E.Name.size() - 4)) != ".ini") continue;
        std::string Dir = E.Name.substr(0, E.Name.size() - 4);
        // Only names the command line's "mod" accepts too: a mod chosen here must start again.
        if (Dir == "." || Dir == ".." || Dir.size() > kMaxModNameLength ||
            !platform::IsContainedRelativeName(Dir) || Dir.find('\\') != std::string::npos)
            continue;
        const std::string Name =
            TIniFile(Folder + "/" + E.Name).ReadString("Main", "Mod", "Unknown Name");
        Mods.push_back({std::move(Dir), Name});
    }
    return Mods;
}

int32_t TSMods::InitEx() {
    // Ids restart at 0 on each call, so FList is emptied to keep its index equal to the id the
    // scripts receive.
    FList.clear();
    RunInGameLua(std::string("FROMQV_MODS_ADD({id=-1,selected=") +
                 (ModDir.empty() ? "true" : "false") +
                 ",ini={Mod='Default',Desc='This is the default Kelmfront'}});");
    const std::vector<TModEntry> Mods = ListMods();
    for (size_t i = 0; i < Mods.size(); ++i) {
        const bool Selected = AsciiLower(Mods[i].Dir) == AsciiLower(ModDir);
        RunInGameLua(
            "FROMQV_MODS_ADD({id=" + std::to_string(i) + ",dir=" + SafeString_UTF8(Mods[i].Dir) +
            ",selected=" + LUASTR_BOOLTOSTR(Selected) +
            ",ini=" + ModINIToLua(ReadIniText(ModsFolder() + "/" + Mods[i].Dir + ".ini")) + "});");
        FList.push_back(Mods[i].Name);
    }
    return static_cast<int32_t>(Mods.size());
}

int32_t TSMods::Init(TModsListBox* ListBox) {
    FListBox = ListBox;
    const std::vector<TModEntry> Mods = ListMods();
    std::string Rows = "Default";
    int32_t Selected = 0;
    for (size_t i = 0; i < Mods.size(); ++i) {
        // A row is one line: a name's own line breaks would split it.
        std::string Name = Mods[i].Name;
        std::replace_if(
            Name.begin(), Name.end(), [](char C) { return C == '\r' || C == '\n'; }, ' ');
        Rows += "\r" + Name;
        // Row 0 is "Default", so mod i sits in row i + 1: a match at i = 2 selects row 3. The test
        // for 0 keeps the first match.
        if (Selected == 0 && UseMod && AsciiLower(Mods[i].Dir) == AsciiLower(ModDir))
            Selected = static_cast<int32_t>(i) + 1;
    }
    if (FListBox) {
        FListBox->SetRows(Rows);
        FListBox->SetSelectedRow(Selected);
    }
    return static_cast<int32_t>(Mods.size());
}

void TSMods::Switch() {
    if (!FListBox) return;
    const int32_t Row = FListBox->SelectedRow();
    if (Row < 0) return;
    LoadMod(FListBox->RowText(Row));
}

void TSMods::SwitchEx(int32_t Index) {
    // Negative indexes pass this test and mean "Default" below. With three names, 2 loads the last
    // and 3 is ignored.
    if (Index >= static_cast<int32_t>(FList.size())) return;
    LoadMod(Index < 0 ? std::string("Default") : FList[static_cast<size_t>(Index)]);
}

void TSMods::LoadMod(const std::string& Name) {
    FindAndLoadMod(Name);
    // Runs even when FindAndLoadMod changed nothing, as its result is not looked at.
    LoadCustomSettings(true);
}

std::string TSMods::GetModINIForLua(const std::string& Name) const {
    std::string Clean = Name;
    // "../my/mod" becomes "mymod", while ".." becomes empty and returns on the next line.
    std::erase_if(Clean, [](char C) { return C == '.' || C == '/' || C == '\\'; });
    if (Clean.empty()) return "{}";
    const std::string Path = ModsFolder() + "/" + Clean + ".ini";
    if (!platform::FileExists(Path)) return "{}";
    return ModINIToLua(ReadIniText(Path));
}

void InitModsForm() {
    ModsForm = std::make_unique<TSMods>();
}

void DoneModsForm() {
    ModsForm.reset();
}

} // namespace kelm

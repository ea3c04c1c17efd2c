// What the active mod contains (see legacy_mod.h).
#include "front/legacy_mod.h"

#include "core/archive/active_folders.h"
#include "core/archive/file_loader.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_listing.h"
#include "core/archive/pak_stacks.h"
#include "core/text/ascii_text.h"
#include "core/text/string_list.h"
#include "platform/path.h"

#include <algorithm>
#include <charconv>

namespace kelm {

// Finds out what the active mod holds by probing fixed names in the archive GamePak_Dir and in the
// mod's own folder, and gathers the answers in one TLegacyMod. InspectActiveMod drives the probes;
// the helpers differ in which of the two places counts. The button states come from the interface
// text, split into lines and searched once per button. Nothing is cached, so a result holds for
// the globals as they were at the call.
const std::array<const char*, 6> LegacyCampaignCodes = {"Am", "Ar", "Ru", "Ap", "X1", "X2"};

namespace {

// The whole text must be one number: "12" passes, while an empty text, "12x", a leading blank or
// plus sign, or a value beyond 32 bits fails.
bool ReadInt(const std::string& S, int32_t& V) {
    const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
    return Ec == std::errc() && End == S.data() + S.size();
}

// Splits at the first blank, so "400 300" passes, but two blanks between the numbers fail because
// the second part then starts with one.
bool IsPosition(const std::string& Line) {
    const std::string T = TrimBlanks(Line);
    const size_t Blank = T.find(' ');
    int32_t X = 0, Y = 0;
    return Blank != std::string::npos && ReadInt(T.substr(0, Blank), X) &&
           ReadInt(T.substr(Blank + 1), Y) && X >= 0 && X <= 800 && Y >= 0 && Y <= 600;
}

std::string ModFolder() {
    return ExeDir + "mods\\" + ModDir + "\\";
}

bool PlainFile(const std::string& Name) {
    return platform::FileExists(platform::ResolvePath(ModFolder() + Name));
}

// F: the mod archive holds the name, or else the mod folder holds the plain file.
bool HasFile(const std::string& Name) {
    // Without an archive the answer is no, even when the plain file exists.
    if (!GamePak_Dir) return false;
    if (GamePak_Dir->ReadOnly) {
        if (TPakItem* Item = GamePak_Dir->FindFile(Name)) {
            GamePak_Dir->UnFindFile(Item);
            return true;
        }
    }
    return PlainFile(Name);
}

int32_t Listed(const std::string& Folder, const std::string& FileMask,
               const std::string& FolderMask) {
    if (!GamePak_Dir) return 0;
    std::unique_ptr<TFileList> List;
    GamePak_Dir->MakeDirList(Folder, FileMask, FolderMask, List, true, nullptr, nullptr);
    return List ? List->Count() : 0;
}

// D: the mod folder holds the sub-folder, or else the archive lists a file of the mask in it.
bool HasFolder(const std::string& Name, const std::string& Mask) {
    return platform::DirectoryExists(platform::ResolvePath(ModFolder() + Name)) ||
           Listed(Name, Mask, "") > 0;
}

// S: the archive lists a sub-folder in the folder.
bool HasSubFolder(const std::string& Name) {
    return Listed(Name, "", "*") > 0;
}

} // namespace

bool LegacyButtonState(const std::vector<std::string>& Lines, const std::string& Name) {
    // The header must match exactly, case and outer blanks included, unlike the state words below.
    const auto Header = std::find(Lines.begin(), Lines.end(), "[Button" + Name + "]");
    if (Header == Lines.end()) return false;
    const size_t H = size_t(Header - Lines.begin());
    // The position is checked only when a further line follows it: with 5 lines and the header at
    // index 3, index 4 goes unchecked.
    if (H + 2 < Lines.size() && !IsPosition(Lines[H + 1])) return false;
    for (size_t i = H; i < Lines.size(); ++i) {
        const std::string L = AsciiLower(TrimBlanks(Lines[i]));
        if (L == "notenabled" || L == "notvisible") return false;
        if (L == "enabled" || L == "visible" || L == "[end]") return true;
    }
    return true;
}

TLegacyButtons LegacyButtonStates(const std::string& FileBytes) {
    const std::vector<std::string> Lines = SplitTextLines(FileBytes);
    TLegacyButtons B;
    // The name's leading blank is part of the header, "[Button amer]". A button without a header
    // becomes false, whatever the struct's default.
    B.Am = LegacyButtonState(Lines, " amer");
    B.Ar = LegacyButtonState(Lines, " arab");
    B.Ru = LegacyButtonState(Lines, " rus");
    B.Multi = LegacyButtonState(Lines, "Flow multiplayer");
    B.Camp = LegacyButtonState(Lines, "Flow campaign");
    return B;
}

TLegacyMod InspectActiveMod() {
    TLegacyMod M;
    if (!UseMod) return M;
    M.IsMod = true;
    M.HasLua = HasFolder("lua", "*.lua");
    M.HasMirel = HasFile("interface\\UIDlgAlien.txt");
    M.HasMirelMenuImg = HasFile("interface\\Menu\\Brusk\\menu-main.tga");
    if (M.HasMirel) {
        // If the file yields no data, the buttons keep their defaults.
        if (auto Data = GetFileData("interface\\UIDlgAlien.txt"))
            M.Buttons =
                LegacyButtonStates(std::string(Data->Memory().begin(), Data->Memory().end()));
    }
    M.HasSkirmish = HasSubFolder("Missions\\_Skirmish\\");
    for (size_t k = 0; k < LegacyCampaignCodes.size(); ++k) {
        const std::string Code = LegacyCampaignCodes[k];
        // For k = 0 this looks for a sub-folder of "Missions\__Am\" first, then for
        // "campaigns\Am\missions.dat".
        M.HasCampaign[k] = HasSubFolder("Missions\\__" + Code + "\\") ||
                           HasFile("campaigns\\" + Code + "\\missions.dat");
    }
    return M;
}

} // namespace kelm

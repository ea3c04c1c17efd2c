// User profiles: switching, finding and creating profile folders, profile.dat, and the repair
// of folder names that cannot be used as texts.
#include "core/startup/profile.h"

#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/startup/reg_tree.h"
#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "core/text/ini_file.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/utf.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

namespace kelm {

namespace fs = std::filesystem;

std::u16string RealProfileName;
ProfileSwitchedProc ProfileSwitchedHook = nullptr;

std::function<int32_t()> ProfileRandom = [] {
    static std::mt19937 ProfileNumberDraws{std::random_device{}()};
    return static_cast<int32_t>(
        std::uniform_int_distribution<int32_t>(0, 9999)(ProfileNumberDraws));
};

namespace {

constexpr int32_t ProfileNumberCount = 10000;

std::string DiskGroup() {
    const std::u16string Group = ProfileModDir();
    std::string Path = Utf16ToUtf8(Group);
    std::replace(Path.begin(), Path.end(), '\\', '/');
    return Path;
}

std::string FolderPath(const std::u16string& Folder) {
    return ProfileGroupFolder() + Utf16ToUtf8(Folder);
}

std::string DataFilePath(const std::u16string& Folder) {
    return FolderPath(Folder) + "/profile.dat";
}

bool IsFolder(const std::string& Path) {
    std::error_code Ec;
    return fs::is_directory(Path, Ec);
}

bool IsFile(const std::string& Path) {
    std::error_code Ec;
    return fs::is_regular_file(Path, Ec);
}

// The text of a profile.dat line as read: blanks and control characters at both ends removed.
std::string_view TrimLine(std::string_view S) {
    while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ')
        S.remove_prefix(1);
    while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ')
        S.remove_suffix(1);
    return S;
}

// The text of an existing profile.dat; nothing when it cannot be read or is too long.
std::optional<std::string> ReadDataText(const std::string& Path) {
    std::error_code Ec;
    const uintmax_t Size = fs::file_size(Path, Ec);
    if (Ec || Size > ProfileDataMaxBytes) return std::nullopt;
    return platform::ReadWholeFile(Path);
}

// The entries of an existing profile.dat; empty when it cannot be read.
std::vector<std::pair<std::string, std::string>> ReadDataFile(const std::string& Path) {
    const std::optional<std::string> Read = ReadDataText(Path);
    if (!Read) return {};
    return ParseProfileData(*Read);
}

// Writes a whole file through a temporary one; EInOutError when the disk refuses it.
void WriteFileAtomically(const std::string& Path, const std::string& Data) {
    try {
        platform::WriteFileAtomically(Path, Data);
    } catch (const platform::FileWriteError& E) {
        const bool Created = E.FailedStep() != platform::FileWriteError::Step::Create;
        throw EInOutError((Created ? "Cannot write file \"" : "Cannot create file \"") + Path +
                          "\"");
    }
}

std::string OneLine(std::string_view S, bool IsKey) {
    std::string Out;
    for (char C : S) {
        const auto U = static_cast<unsigned char>(C);
        if (IsKey && (C == '=' || U < ' ')) continue;
        Out += U < ' ' ? ' ' : C;
    }
    return Out;
}

// Stores the current folder name in the registry and opens its option tree.
void RememberProfile() {
    const std::u16string Group = ProfileModDir();
    if (CommonOpt) CommonOpt->WriteWideString(Group + u"profile", RealProfile);
    const std::u16string Base = CommonOpt ? CommonOpt->SubKey : REGTREE_PRODUCT_KEY;
    GameOpt.reset();
    InitRegTree(GameOpt, Base + u"\\" + Group + RealProfile);
}

// Names in the group folder, sorted so that look-ups do not depend on the disk's order.
std::vector<std::string> GroupEntries(bool FoldersOnly) {
    std::vector<std::string> Names;
    std::error_code Ec;
    for (fs::directory_iterator It(ProfileGroupFolder(), Ec), End; !Ec && It != End;
         It.increment(Ec)) {
        if (FoldersOnly && !It->is_directory(Ec)) continue;
        Names.push_back(It->path().filename().string());
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

bool IsValidUtf8(const std::string& S) {
    for (size_t i = 0; i < S.size();) {
        char32_t Code = 0;
        size_t Len = 0;
        if (!platform::DecodeUtf8(S, i, Code, Len)) return false;
        i += Len;
    }
    return true;
}

} // namespace

// ---- Paths and names ----

std::string ProfilesRootFolder() {
    std::string Root = !WritableFolder.empty() ? WritableFolder : GameDir();
    if (!Root.empty() && Root.back() != '/') Root += '/';
    return Root + "UserProfiles/";
}

std::string ProfileGroupFolder() {
    return ProfilesRootFolder() + DiskGroup();
}

std::u16string Profile2() {
    return RealProfile;
}
std::u16string GetProfileName() {
    return RealProfileName;
}

bool IsProfileFolderName(const std::u16string& S) {
    if (S.empty() || S == u"." || S == u".." || S.size() > 200) return false;
    for (char16_t C : S)
        if (C < u' ' || C == u'/' || C == u'\\' || C == u':' || C == 0x7F) return false;
    return true;
}

// ---- profile.dat ----

std::u16string GetRealProfileName(const std::u16string& Folder) {
    for (const auto& [Key, Value] : ReadDataFile(DataFilePath(Folder))) {
        if (AsciiUpper(Key) == "NAME") return Utf8ToUtf16(Value);
    }
    return Folder;
}

void WriteProfileData(const std::u16string& Folder,
                      const std::vector<std::pair<std::string, std::string>>& Entries) {
    std::string Data;
    for (const auto& [Key, Value] : Entries) {
        const std::string K = OneLine(Key, true);
        if (K.empty()) continue;
        Data += K + "=" + OneLine(Value, false) + "\r\n";
    }
    WriteFileAtomically(DataFilePath(Folder), Data);
}

void MakeProfileData(const std::u16string& Folder) {
    std::error_code Ec;
    fs::create_directories(FolderPath(Folder), Ec);
    std::vector<std::pair<std::string, std::string>> Entries{{"NAME", Utf16ToUtf8(Folder)}};
    const std::string Settings = FolderPath(Folder) + "/customsettings.ini";
    if (IsFile(Settings))
        Entries.emplace_back("AVATAR", TIniFile(Settings).ReadString("OPTIONS", "AVATAR", "0"));
    WriteProfileData(Folder, Entries);
}

std::vector<std::pair<std::string, std::string>> ReadProfileData(const std::u16string& Folder) {
    // Made only where nothing is: whatever stands there (a damaged file, a folder) stays.
    std::error_code Ec;
    if (!fs::exists(fs::symlink_status(DataFilePath(Folder), Ec))) MakeProfileData(Folder);
    return ReadDataFile(DataFilePath(Folder));
}

std::vector<std::pair<std::string, std::string>> ParseProfileData(std::string_view Text) {
    std::vector<std::pair<std::string, std::string>> Entries;
    size_t Start = 0;
    while (Start <= Text.size()) {
        size_t End = Text.find_first_of("\r\n", Start);
        if (End == std::string_view::npos) End = Text.size();
        const std::string_view Line = TrimLine(Text.substr(Start, End - Start));
        const size_t Eq = Line.find('=');
        if (Eq != std::string_view::npos)
            Entries.emplace_back(std::string(Line.substr(0, Eq)), std::string(Line.substr(Eq + 1)));
        Start = End + 1;
    }
    return Entries;
}

std::string SetProfileDataEntry(std::string_view Text, std::string_view Key,
                                std::string_view Value) {
    const std::string Entry = std::string(Key) + "=" + std::string(Value);
    std::string Out;
    bool Set = false;
    size_t Start = 0;
    while (Start < Text.size()) {
        size_t End = Text.find_first_of("\r\n", Start);
        if (End == std::string_view::npos) End = Text.size();
        const std::string_view Line = Text.substr(Start, End - Start);
        // CR LF, a lone CR or a lone LF ends a line.
        Start = End + (End < Text.size() && Text[End] == '\r' && End + 1 < Text.size() &&
                               Text[End + 1] == '\n'
                           ? 2
                           : 1);
        const std::string_view Trimmed = TrimLine(Line);
        const size_t Eq = Trimmed.find('=');
        if (!Set && Eq != std::string_view::npos && Trimmed.substr(0, Eq) == Key) {
            Out += Entry;
            Set = true;
        } else {
            Out += Line;
        }
        Out += "\r\n";
    }
    if (!Set) Out += Entry + "\r\n";
    return Out;
}

void SetProfileData(const std::u16string& Folder, const std::string& Key,
                    const std::string& Value) {
    const std::string Path = DataFilePath(Folder);
    std::string Text;
    std::error_code Ec;
    if (fs::exists(fs::symlink_status(Path, Ec))) {
        const std::optional<std::string> Read = ReadDataText(Path);
        if (!Read) throw EInOutError("Cannot read file \"" + Path + "\"");
        Text = *Read;
    }
    const std::string K = OneLine(Key, true);
    if (K.empty()) return;
    fs::create_directories(FolderPath(Folder), Ec);
    if (Ec) throw EInOutError("Cannot create folder \"" + FolderPath(Folder) + "\"");
    WriteFileAtomically(Path, SetProfileDataEntry(Text, K, OneLine(Value, false)));
}

// ---- Folders ----

std::vector<std::u16string> ListProfileFolders() {
    std::vector<std::u16string> Folders;
    for (const std::string& Entry : GroupEntries(true)) {
        if (!IsValidUtf8(Entry)) continue;
        std::u16string Folder = Utf8ToUtf16(Entry);
        if (IsProfileFolderName(Folder)) Folders.push_back(std::move(Folder));
    }
    return Folders;
}

namespace {

bool RemoveTree(const fs::path& Path) {
    std::error_code Ec;
    const fs::file_status Status = fs::symlink_status(Path, Ec);
    if (Ec) return false;
    bool All = true;
    if (fs::is_directory(Status)) {
        std::vector<fs::path> Children;
        for (fs::directory_iterator It(Path, Ec), End; !Ec && It != End; It.increment(Ec))
            Children.push_back(It->path());
        if (Ec) All = false;
        // Subfolders first, then the files, as a player's folder is usually laid out.
        std::stable_partition(Children.begin(), Children.end(), [](const fs::path& P) {
            std::error_code E;
            return fs::is_directory(fs::symlink_status(P, E));
        });
        for (const fs::path& Child : Children)
            All = RemoveTree(Child) && All;
    }
    fs::remove(Path, Ec);
    return All && !Ec;
}

} // namespace

bool RemoveProfileFolder(const std::u16string& Folder) {
    if (!IsProfileFolderName(Folder)) return false;
    return RemoveTree(FolderPath(Folder));
}

std::u16string GetRandomProfileNumber() {
    auto Name = [](int32_t N) {
        std::u16string S = Utf8ToUtf16(std::to_string(N));
        return std::u16string(5 - S.size(), u'0') + S;
    };
    auto Free = [&](int32_t N) {
        std::error_code Ec;
        return !fs::exists(FolderPath(Name(N)), Ec);
    };
    // Random draws first; a crowded group is then searched in order from a random start, so
    // the search ends even when every name is taken.
    for (int Try = 0; Try < 100; ++Try) {
        const int32_t N =
            ((ProfileRandom() % ProfileNumberCount) + ProfileNumberCount) % ProfileNumberCount;
        if (Free(N)) return Name(N);
    }
    const int32_t Start =
        ((ProfileRandom() % ProfileNumberCount) + ProfileNumberCount) % ProfileNumberCount;
    for (int32_t i = 0; i < ProfileNumberCount; ++i) {
        const int32_t N = (Start + i) % ProfileNumberCount;
        if (Free(N)) return Name(N);
    }
    throw EProfileException("No free profile folder name left in \"" + ProfileGroupFolder() + "\"");
}

bool WideRenameFile(const std::string& OldPath, const std::string& NewPath) {
    std::error_code Ec;
    if (fs::exists(NewPath, Ec)) return false; // never merge into or replace another profile
    fs::rename(OldPath, NewPath, Ec);
    return !Ec;
}

void MakeNewProfile() {
    for (const std::string& Entry : GroupEntries(true)) {
        if (!IsValidUtf8(Entry)) continue;
        const std::u16string Folder = Utf8ToUtf16(Entry);
        if (GetRealProfileName(Folder) == RealProfile) {
            RealProfile = Folder;
            RememberProfile();
            return;
        }
    }
    const std::u16string D = GetRandomProfileNumber();
    std::error_code Ec;
    fs::create_directories(FolderPath(D), Ec);
    if (Ec) throw EInOutError("Cannot create folder \"" + FolderPath(D) + "\"");
    if (!IsFile(DataFilePath(D))) WriteProfileData(D, {{"NAME", Utf16ToUtf8(RealProfile)}});
    RealProfile = D;
    RememberProfile();
}

void FixNonEnglishProfileDir(const std::string& FolderBytes) {
    const std::u16string D = GetRandomProfileNumber();
    if (!WideRenameFile(ProfileGroupFolder() + FolderBytes, FolderPath(D))) return;
    const std::u16string OldName = Utf8ToUtf16(FolderBytes);
    if (!IsFile(DataFilePath(D))) WriteProfileData(D, {{"NAME", Utf16ToUtf8(OldName)}});
    if (IsValidUtf8(FolderBytes) && OldName == RealProfile) {
        RealProfile = D;
        RememberProfile();
    }
}

void FixNonEnglishProfileDirs() {
    // Only folders are profiles: a stray file moved to a number could never take a profile.dat.
    for (const std::string& Entry : GroupEntries(true)) {
        // Like everywhere else, the game's own 8-bit code page must hold the name.
        const bool Usable =
            IsValidUtf8(Entry) &&
            std::none_of(Entry.begin(), Entry.end(),
                         [](char C) { return C == '\\' || static_cast<unsigned char>(C) < ' '; }) &&
            AnsiToWide(WideToAnsi(Utf8ToUtf16(Entry))) == Utf8ToUtf16(Entry);
        if (!Usable) FixNonEnglishProfileDir(Entry);
    }
}

// ---- Switching ----

void SwitchProfile(const std::u16string& S, const std::u16string& Name) {
    std::u16string P = S;
    if (!P.empty() && P.back() == u'.') P.pop_back();
    // A name is kept on one line of profile.dat, trimmed: the same text must be found again.
    for (auto& C : P)
        if (C < u' ') C = u' ';
    P = WideTrim(P);
    if (P.empty()) P = WideTrim(LangGetString(TID_profile_default));
    RealProfile = P;
    // Only a plain folder name reaches the disk and the registry; anything else is a display
    // name that MakeNewProfile finds or creates a numeric folder for.
    const bool Plain = IsProfileFolderName(P);
    if (Plain) RememberProfile();
    FixNonEnglishProfileDirs();
    // The repair may have moved the asked-for folder: RealProfile then names its new place.
    if (!IsProfileFolderName(RealProfile) || !IsFolder(FolderPath(RealProfile))) MakeNewProfile();
    RealProfileName = Name.empty() ? GetRealProfileName(RealProfile) : Name;
    if (ProfileSwitchedHook) ProfileSwitchedHook(RealProfile, RealProfileName);
}

void SwitchToStoredProfile() {
    const std::u16string Default = LangGetString(TID_profile_default);
    const std::u16string Stored =
        CommonOpt ? CommonOpt->ReadWideString(ProfileModDir() + u"profile", Default) : Default;
    SwitchProfile(Stored, u"");
}

} // namespace kelm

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
#include <random>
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

// The entries of an existing profile.dat; empty when it cannot be read.
std::vector<std::pair<std::string, std::string>> ReadDataFile(const std::string& Path) {
    std::vector<std::pair<std::string, std::string>> Entries;
    const std::optional<std::string> Read = platform::ReadWholeFile(Path);
    if (!Read) return Entries;
    const std::string& Text = *Read;
    size_t Start = 0;
    while (Start <= Text.size()) {
        size_t End = Text.find_first_of("\r\n", Start);
        if (End == std::string::npos) End = Text.size();
        const std::string_view Line = TrimLine(std::string_view(Text).substr(Start, End - Start));
        const size_t Eq = Line.find('=');
        if (Eq != std::string_view::npos)
            Entries.emplace_back(std::string(Line.substr(0, Eq)), std::string(Line.substr(Eq + 1)));
        Start = End + 1;
    }
    return Entries;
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
    if (!IsFile(DataFilePath(Folder))) MakeProfileData(Folder);
    return ReadDataFile(DataFilePath(Folder));
}

// ---- Folders ----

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

// The global archive stacks and their lookup helpers (pak_stacks.h).
#include "core/archive/pak_stacks.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/text/file_hooks.h"
#include "platform/path.h"

namespace kelm {

// Builds, for each request, a short list of the archive stacks that exist, in lookup order, and
// walks it. Requests by existence go through FirstHolding, which yields the first stack with the
// name; requests by reading go through ReadFirst, which moves on until a stack delivers data.
// Because the lists are built afresh from the globals, a change to UseMod or to a stack takes
// effect on the next call. The pointers in them are borrowed and must not be kept past a reset.
// SoundPak_Dir2 and SoundPak2 are in none of these lists; here they are only defined and freed.
std::unique_ptr<TPak> GamePak_Dir;
std::unique_ptr<TPak> CommunityMapPak;
std::unique_ptr<TPak> GamePak;
std::unique_ptr<TPak> FacePak;
std::unique_ptr<TPak> SoundPak_Dir;
std::unique_ptr<TPak> SoundPak;
std::unique_ptr<TPak> SoundPak_Dir2;
std::unique_ptr<TPak> SoundPak2;

namespace {

// The stacks in lookup order, absent ones left out.
std::vector<TPak*> GameStacks(bool onlyMod) {
    // onlyMod leaves out GamePak alone: the community maps still take part, even while UseMod is
    // off.
    std::vector<TPak*> stacks;
    if (UseMod && GamePak_Dir) stacks.push_back(GamePak_Dir.get());
    if (CommunityMapPak) stacks.push_back(CommunityMapPak.get());
    if (!onlyMod && GamePak) stacks.push_back(GamePak.get());
    return stacks;
}

std::vector<TPak*> SoundStacks(bool onlyMod) {
    std::vector<TPak*> stacks;
    if (UseMod && SoundPak_Dir) stacks.push_back(SoundPak_Dir.get());
    if (!onlyMod && SoundPak) stacks.push_back(SoundPak.get());
    return stacks;
}

// A mod brings its faces in GamePak_Dir, the same stack as its other data, so there is no separate
// mod stack for faces.
std::vector<TPak*> FaceStacks() {
    std::vector<TPak*> stacks;
    if (UseMod && GamePak_Dir) stacks.push_back(GamePak_Dir.get());
    if (FacePak) stacks.push_back(FacePak.get());
    return stacks;
}

TPak* FirstHolding(const std::vector<TPak*>& stacks, const std::string& name) {
    for (TPak* pak : stacks)
        if (pak->VFS->FileExists(name)) return pak;
    return nullptr;
}

// On success size is the byte count of the stack that delivered, and failures of earlier stacks
// are forgotten. With no data, size tells why: -1 if at least one stack reported a negative size,
// else 0. So -1 from the mod and then 40 bytes from GamePak gives 40, while -1 and then nothing
// gives -1.
std::optional<std::vector<uint8_t>> ReadFirst(const std::vector<TPak*>& stacks,
                                              const std::string& name, int32_t& size) {
    size = 0;
    bool failed = false;
    for (TPak* pak : stacks) {
        int32_t got = 0;
        auto data = pak->GetMemAndReadFile_RS(name, got);
        if (data) {
            size = got;
            return data;
        }
        failed = failed || got < 0;
    }
    size = failed ? -1 : 0;
    return std::nullopt;
}

// The language variant of a name for one stack (GPLocalize).
std::string Variant(const std::string& name, const std::string& signature) {
    // The signature becomes a folder just before the file name: "Texts\a.txt" with "#XYZ" gives
    // "Texts\#XYZ\a.txt", and a bare "a.txt" gives "#XYZ\a.txt".
    const size_t slash = name.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    return folder + signature + "\\" + file;
}

} // namespace

// Afterwards the lookup lists are empty, so existence tests answer false and reads give nothing
// until the stacks are filled again.
void FreeGamePaks() {
    SoundPak2.reset();
    SoundPak_Dir2.reset();
    SoundPak.reset();
    SoundPak_Dir.reset();
    FacePak.reset();
    GamePak.reset();
    CommunityMapPak.reset();
    GamePak_Dir.reset();
}

bool DoesGamePakFileExist(const std::string& name, bool OnlyMod) {
    return FirstHolding(GameStacks(OnlyMod), LowerCase(name)) != nullptr;
}

bool DoesSoundPakFileExist(const std::string& name, bool OnlyMod) {
    return FirstHolding(SoundStacks(OnlyMod), LowerCase(name)) != nullptr;
}

bool DoesFacePakFileExist(const std::string& name) {
    return FirstHolding(FaceStacks(), name) != nullptr;
}

std::optional<std::vector<uint8_t>> GamePakGetMemAndReadFile_RS(const std::string& name,
                                                                int32_t& size) {
    return ReadFirst(GameStacks(false), name, size);
}

// Drops the size, so the caller cannot tell a failed read from a missing file.
std::optional<std::vector<uint8_t>> GamePakGetMemAndReadFile(const std::string& name) {
    int32_t size = 0;
    return ReadFirst(GameStacks(false), name, size);
}

std::optional<std::vector<uint8_t>> GamePakGetMemAndReadFile_WE(const std::string& name) {
    return GamePakGetMemAndReadFile(name);
}

std::optional<std::vector<uint8_t>> SoundPakGetMemAndReadFile_RS(const std::string& name,
                                                                 int32_t& size) {
    return ReadFirst(SoundStacks(false), name, size);
}

// Goes by existence: if the first stack holding the name gives no data, the next one is not tried.
std::optional<std::vector<uint8_t>> FacePakGetMemAndReadFile_WE(const std::string& name) {
    if (TPak* pak = FirstHolding(FaceStacks(), name)) return pak->GetMemAndReadFile_WE(name);
    return std::nullopt;
}

// The text file is left untouched when no stack holds the name.
void GamePakAssignTextFile(TTextFile& txt, const std::string& name) {
    const std::string lower = LowerCase(name);
    if (TPak* pak = FirstHolding(GameStacks(false), lower)) pak->AssignTextFile(txt, lower);
}

void FacePakAssignTextFile(TTextFile& txt, const std::string& name) {
    if (TPak* pak = FirstHolding(FaceStacks(), name)) pak->AssignTextFile(txt, name);
}

void GamePakLoadBitmap(TBitmap& bitmap, const std::string& name) {
    if (TPak* pak = FirstHolding(GameStacks(false), name)) pak->LoadBitmap(bitmap, name);
}

// An unclaimed name comes back unchanged, which GameStackAbsoluteName relies on to place it under
// ExeDir.
std::string GamePakGetAbsoluteName(const std::string& name) {
    if (TPak* pak = FirstHolding(GameStacks(false), name)) return pak->GetAbsoluteName(name);
    return name;
}

// Stack order counts before language order: a mod holding only the LangSignature2 variant is
// chosen over a GamePak holding the LangSignature one. For an empty or "#ENG" LangSignature the
// plain name stands in as first choice. The tests here only select the stack; its own Localize
// produces the result.
std::string GamePakLocalize(const std::string& name, bool OnlyMod) {
    for (TPak* pak : GameStacks(OnlyMod)) {
        const bool first = !LangSignature.empty() && !Identical(LangSignature, "#ENG");
        const std::string v1 = first ? Variant(name, LangSignature) : name;
        if (pak->VFS->FileExists(v1)) return pak->Localize(name);
        if (!LangSignature2.empty() && LangSignature2 != LangSignature &&
            pak->VFS->FileExists(Variant(name, LangSignature2)))
            return pak->Localize(name);
    }
    return name;
}

// disallow comes before allow here but after it in TPak::MakeDirList. Both have the same type, so
// the compiler would not notice a swap.
void GamePakMakeDirList(const std::string& folder, const std::string& fileMask,
                        const std::string& folderMask, const TStringList* disallow,
                        const TStringList* allow, std::unique_ptr<TFileList>& list) {
    bool create = true;
    for (TPak* pak : GameStacks(false)) {
        pak->MakeDirList(folder, fileMask, folderMask, list, create, allow, disallow);
        // Only the first stack starts a new list; the later ones add to it.
        create = false;
    }
    // With no stack present the loop never runs, so a null list is replaced by an empty one that
    // callers can use.
    if (!list) list = std::make_unique<TFileList>();
}

bool GameStackFileExists(const std::string& name) {
    return DoesGamePakFileExist(name);
}

// out is written only on success; on false it keeps its old content.
bool GameStackReadFile(const std::string& name, bool onlyGamePak, std::vector<uint8_t>& out) {
    int32_t size = 0;
    std::optional<std::vector<uint8_t>> data;
    if (onlyGamePak) {
        if (GamePak) data = GamePak->GetMemAndReadFile_RS(name, size);
    } else {
        data = GamePakGetMemAndReadFile_RS(name, size);
    }
    if (!data) return false;
    out = std::move(*data);
    return true;
}

std::string GameStackAbsoluteName(const std::string& name) {
    // A name no folder object claims is relative to the game folder, which is not necessarily
    // the folder the program was started from.
    const std::string path = GamePakGetAbsoluteName(name);
    return IsAbsoluteName(path) ? path : platform::ResolvePath(ExeDir + path);
}

} // namespace kelm

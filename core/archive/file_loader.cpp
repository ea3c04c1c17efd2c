// The file loader hook (file_loader.h).
#include "core/archive/file_loader.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/text/file_hooks.h"
#include "core/text/wide_string.h"
#include "platform/path.h"

namespace kelm {

namespace {

// Replaces everything up to and including the token (found case-blind) by the replacement.
bool ReplaceThrough(std::string& name, const std::string& token, const std::string& by) {
    // The token has to be given in lower case, since only the name is folded. Text in front of the
    // token is lost: "data\%missions%\a.txt" becomes "\missions\a.txt".
    const size_t at = LowerCase(name).find(token);
    if (at == std::string::npos) return false;
    name = by + name.substr(at + token.size());
    return true;
}

// Turns both separators into "\" and keeps one of each run, also at the start: "a//b\/c" becomes
// "a\b\c".
std::string CollapseBackslashes(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '/') c = '\\';
        if (c == '\\' && !out.empty() && out.back() == '\\') continue;
        out.push_back(c);
    }
    return out;
}

// Relies on the size convention of the archive reads: missing bytes with size 0 mean an empty
// file, with -1 a failed read. A missing file also gives 0, so callers must check first that the
// name exists.
std::unique_ptr<TStream> StreamOf(std::optional<std::vector<uint8_t>> data, int32_t size) {
    if (data) return std::make_unique<TMemoryStream>(std::move(*data));
    if (size == 0) return std::make_unique<TMemoryStream>(); // an empty file is still a file
    return nullptr;
}

// A loose file of the game folder, only for names that stay inside it.
bool LooseFileExists(const std::string& relative, std::string& path) {
    // The path is set only once the name has passed this test, and it is not yet resolved: callers
    // that open it or hand it on call ResolvePath themselves.
    if (!platform::IsContainedRelativeName(relative)) return false;
    path = ExeDir + relative;
    return platform::FileExists(path);
}

// The file from one archive object alone: nothing when it does not hold the name (the stacks
// above it may), else its bytes, an empty file being an empty stream.
std::unique_ptr<TStream> StreamFromOne(TPak* pak, const std::string& name) {
    if (!pak || !pak->VFS->FileExists(name)) return nullptr;
    int32_t size = 0;
    return StreamOf(pak->GetMemAndReadFile_RS(name, size), size);
}

} // namespace

std::string ExpandLoaderName(const std::string& name) {
    // Separators are cleaned before the tokens are sought, so "%qv%/" matches the token "%qv%\"
    // too. With the profile P1, "%PROFILE%/save//a.txt" becomes "\UserProfiles\P1\save\a.txt" and,
    // after the leading separator is removed, "UserProfiles\P1\save\a.txt".
    std::string n = CollapseBackslashes(name);
    if (n.size() > 5) ReplaceThrough(n, "%qv%\\", "");
    const std::string profile = Utf16ToUtf8(Profile());
    ReplaceThrough(n, "%profile%", "\\UserProfiles\\" + profile);
    ReplaceThrough(n, "%missions%", "\\missions");
    n = CollapseBackslashes(n);
    if (!n.empty() && n[0] == '\\') n.erase(0, 1);
    return n;
}

std::unique_ptr<TStream> QV_FileLoader_Internal(const std::string& name, bool localise,
                                                bool onlyVanilla, bool noLocalise) {
    std::string n = ExpandLoaderName(name);
    // Names ending in ".wri" are localised even when the caller did not ask for it; only
    // noLocalise prevents that.
    const bool wri = n.size() >= 4 && LowerCase(n.substr(n.size() - 4)) == ".wri";
    if ((localise || wri) && !noLocalise) n = GamePakLocalize(n, false);

    int32_t size = 0;
    if (DoesGamePakFileExist(n, false)) {
        // The stacks decide that the name exists, but the bytes may come only from the base
        // archive. If that one does not hold the name, the result is null at once, without a look
        // at the sound stacks or loose files.
        if (onlyVanilla) return StreamFromOne(GamePak.get(), n);
        auto data = GamePakGetMemAndReadFile_RS(n, size);
        return StreamOf(std::move(data), size);
    }
    if (DoesSoundPakFileExist(n, false)) {
        if (onlyVanilla) return StreamFromOne(SoundPak.get(), n);
        auto data = SoundPakGetMemAndReadFile_RS(n, size);
        return StreamOf(std::move(data), size);
    }
    std::string path;
    if (LooseFileExists(n, path)) {
        try {
            return std::make_unique<TFileStream>(platform::ResolvePath(path),
                                                 TFileMode::fmOpenRead);
        } catch (const Exception&) {
            return nullptr;
        }
    }
    return nullptr;
}

std::unique_ptr<TStream> QV_FileLoader(const std::string& name, bool localise) {
    return QV_FileLoader_Internal(name, localise, false, false);
}

// On success `name` is replaced by the resolved disk path; on failure it stays as it was. A file
// of the active mod goes before the same name in the game folder.
bool QV_CustomSystemFileExists(std::string& name, bool localise) {
    (void)localise;
    std::string path;
    // ModDir is tested by itself because behind the "Mods\" prefix an absolute folder would no
    // longer look absolute.
    if (UseMod && platform::IsContainedRelativeName(ModDir) &&
        LooseFileExists("Mods\\" + ModDir + "\\" + name, path)) {
        name = platform::ResolvePath(path);
        return true;
    }
    if (LooseFileExists(name, path)) {
        name = platform::ResolvePath(path);
        return true;
    }
    return false;
}

// A missing file, an empty one and a failed read all give nullptr here, since the size that tells
// them apart is dropped.
std::unique_ptr<TMemoryStream> GetFileData(const std::string& name) {
    int32_t size = 0;
    auto data = GamePakGetMemAndReadFile_RS(name, size);
    if (!data) return nullptr;
    return std::make_unique<TMemoryStream>(std::move(*data));
}

} // namespace kelm

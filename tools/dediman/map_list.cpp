// The map-list export: see map_list.h.
#include "tools/dediman/map_list.h"

#include "core/archive/pak.h"
#include "core/archive/pak_listing.h"
#include "core/text/string_list.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/path.h"

#include <filesystem>
#include <system_error>

namespace kelm::dediman {

namespace fs = std::filesystem;

namespace {

const char* const MultiplayerFolder = "missions\\_multiplayer";
const char* const DescriptionMask = "MultiDesc*.wri";

void WriteWhole(const std::string& fileName, const std::string& bytes) {
    platform::AtomicFile out(fileName);
    out.Write(bytes);
    out.Commit(platform::AtomicFile::Sync::NoWait);
}

// Every line is closed with CR LF, the last one too; an empty list still writes a file, with no
// bytes.
void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    WriteWhole(fileName, bytes);
}

// Whether the stack holds the entry (a lookup that is released at once).
bool HoldsEntry(TPak& pak, const std::string& name) {
    // Each entry found must be released with UnFindFile; afterwards the pointer is only compared
    // with null, not followed.
    TPakItem* item = pak.FindFile(name);
    if (item) pak.UnFindFile(item);
    return item != nullptr;
}

bool ContainsName(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (Identical(n, name)) return true;
    return false;
}

// An allow or deny list: from the mod folder when the file is there, else from the archives; a
// list without lines counts as missing. A list names map folders: one bigger than
// MaxNameListBytes or longer than MaxNameListLines is refused before it is read or split.
std::unique_ptr<TStringList> ReadNameList(TPak& gamePak, const std::string& modFolder,
                                          const std::string& name) {
    const auto tooBig = [&] {
        return EMapListError(name + " is larger than " + std::to_string(MaxNameListBytes) +
                             " bytes");
    };
    std::vector<std::string> lines;
    const auto split = [&](std::string_view bytes) {
        // Counts line ends before any string is built. A CR counts only when no LF follows, so CR
        // LF is one break: "a\r\nb\rc\n" has three.
        size_t breaks = 0;
        for (size_t at = 0; at < bytes.size(); ++at)
            if (bytes[at] == '\n' ||
                (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n')))
                ++breaks;
        if (breaks > MaxNameListLines)
            throw EMapListError(name + " has more than " + std::to_string(MaxNameListLines) +
                                " lines");
        lines = ReadTextLines(bytes);
    };
    // The mod's file replaces the archives' list and is not merged with it; even an empty one
    // keeps the archives from being asked.
    if (!modFolder.empty() && platform::FileExists(modFolder + name)) {
        if (platform::GetFileSize(modFolder + name) > int64_t(MaxNameListBytes)) throw tooBig();
        const auto bytes = platform::ReadWholeFile(modFolder + name);
        if (bytes) split(*bytes);
    } else if (TPakItem* item = gamePak.FindFile(name)) {
        // The size is copied out before the item is released, and checked before the file is read
        // into memory.
        const int64_t size = item->OrigSize;
        gamePak.UnFindFile(item);
        if (size < 0 || size > int64_t(MaxNameListBytes)) throw tooBig();
        const auto bytes = gamePak.GetMemAndReadFile(name);
        if (bytes)
            split(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
    // ReadTextLines keeps blank lines, so a file holding just one line end still makes a list,
    // with one empty name.
    if (lines.empty()) return nullptr;
    auto list = std::make_unique<TStringList>();
    for (const std::string& line : lines)
        list->Add(line);
    return list;
}

// The plain folder names under the multiplayer folder of an archive stack or folder object.
std::vector<std::string> MapFolders(TPak& pak, const TStringList* allow, const TStringList* deny) {
    std::unique_ptr<TFileList> list;
    pak.MakeDirList(MultiplayerFolder, "", "*", list, true, allow, deny);
    std::vector<std::string> names;
    if (!list) return names;
    // These names become folders below the output folder, so a name that is not a single path part
    // is left out, as are names starting with '^'.
    for (const TFileInfo& info : list->Items)
        if (!info.Name.empty() && info.Name.front() != '^' && PlainName(info.Name))
            names.push_back(info.Name);
    return names;
}

} // namespace

std::vector<std::u16string> ReadWriLines(std::string_view bytes) {
    std::vector<std::u16string> lines;
    if (bytes.size() < 2) return lines;
    std::u16string line;
    bool pending = false; // text after the last carriage return
    // Starts behind the two bytes of the byte order mark, which are skipped without being checked.
    // An odd byte at the end is ignored.
    for (size_t at = 2; at + 1 < bytes.size(); at += 2) {
        // Low byte first: 0x41 then 0x04 gives 0x0441. The casts keep bytes from 0x80 up from
        // being sign-extended into the other half.
        const auto c = char16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
        if (c == u'\r') {
            lines.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is cleared before the next line
            // is collected.
            line.clear();
            pending = false;
        } else if (c != u'\n') {
            // Only a carriage return ends a line here. Line feeds are dropped wherever they stand,
            // so "a\nb" reads as the single line "ab".
            line += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> ReadTextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != '\r' && bytes[at] != '\n') continue;
        lines.emplace_back(bytes.substr(start, at - start));
        // Steps over the LF of a CR LF pair so that the pair ends one line; "a\r\n\nb" still gives
        // "a", an empty line and "b".
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        start = at + 1;
    }
    // Text without a closing line end is kept as the last line; input that ends with a line end
    // adds no empty one.
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

void TUnicodeStringList::LoadFromPak(TPak& pak, const std::string& name) {
    Clear();
    const bool wri = Identical(platform::FileExtension(name), ".wri");
    int32_t size = 0;
    const auto bytes = pak.GetMemAndReadFile_RS(name, size);
    // Only a ".wri" name must exist. HoldsEntry tells a missing entry from one that is there but
    // gave no bytes, which leaves the list empty, as does any other name that cannot be read.
    if (wri && (size < 0 || (!bytes && !HoldsEntry(pak, name))))
        throw EMapListError("Cannot open " + name);
    if (!bytes) return;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (wri) {
        lines_ = ReadWriLines(text);
    } else {
        for (const std::string& line : ReadTextLines(text))
            lines_.emplace_back(line.begin(), line.end());
    }
}

void TUnicodeStringList::SaveToFile(const std::string& fileName) const {
    // The UTF-16 little-endian byte order mark, the two bytes that ReadWriLines skips when it
    // reads such a file back.
    std::string bytes = "\xFF\xFE";
    const auto put = [&](char16_t c) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    };
    for (const std::u16string& line : lines_) {
        for (const char16_t c : line)
            put(c);
        put(u'\r');
        put(u'\n');
    }
    WriteWhole(fileName, bytes);
}

// Accepts a name only if it can stand as one part of a path: separators, "." and ".." could lead
// out of the folder it is joined to. The cast matters where char is signed, since bytes from 0x80
// up would otherwise be negative and count as control characters.
bool PlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || uint8_t(c) < 0x20) return false;
    return true;
}

TMapListSession::TMapListSession() = default;
TMapListSession::~TMapListSession() = default;

// Opens the game's archives and the optional mod, collects the map folders of both, writes
// maplist.txt, then gives each map a folder with its descriptions and a gamelist.txt. A failure is
// thrown at once, and files written before it stay on disk.
void TMapListSession::GetMultiMapList(const std::string& gameFolder, const char* mod) {
    std::string folder = gameFolder;
    // The paths below are made by plain joining, so the folder must end with a separator.
    if (folder.empty() || !platform::IsPathSeparator(folder.back())) folder += '/';

    const std::string base =
        platform::FileExists(folder + "Data1_console.qvp") ? "Data1_console" : "Data1";
    TPak gamePak("GamePak", "", "|" + folder + base);
    static const char* const Patches[] = {"patch",  "patch1", "patch2", "patch3", "patch4",
                                          "patch5", "patch6", "patch7", "patch8", "patch9"};
    // Patches are added in the order of the table, and only those that exist and pass
    // IsQVPOfficial.
    for (const char* patch : Patches) {
        const std::string path = folder + patch;
        if (platform::FileExists(path + ".qvp") && IsQVPOfficial(path + ".qvp"))
            gamePak.AddPakFile(path, false, TAddRule::All);
    }

    std::string modFolder;
    std::unique_ptr<TPak> modPak;
    if (mod && *mod) {
        // The name becomes part of a path, so it must be a single folder name. A null or empty mod
        // means the plain game.
        if (!PlainName(mod)) throw EMapListError(std::string("Invalid mod name: ") + mod);
        modFolder = folder + "mods/" + mod + "/";
        modPak = std::make_unique<TPak>("ModPak", modFolder, "");
    }

    // The lists are read once per session: a later call keeps those of the first, even when it
    // names another mod.
    if (!listsRead_) {
        listsRead_ = true;
        allow_ = ReadNameList(gamePak, modFolder, "allowlist.txt");
        deny_ = ReadNameList(gamePak, modFolder, "disallowlist.txt");
    }

    std::vector<std::string> maps = MapFolders(gamePak, allow_.get(), deny_.get());
    // The archives' maps come first and the mod adds only new names: A, B and the mod's B, C give
    // A, B, C.
    if (modPak)
        for (const std::string& name : MapFolders(*modPak, allow_.get(), deny_.get()))
            if (!ContainsName(maps, name)) maps.push_back(name);

    const std::string out = folder + "dedimanagertemp/";
    std::error_code ec;
    // A folder left from an earlier run is not an error, so ec is tested and not the returned
    // bool, which is false in that case.
    fs::create_directories(out, ec);
    if (ec) throw EMapListError("Cannot create folder " + out + ": " + ec.message());
    WriteTextLines(out + "maplist.txt", maps);

    for (const std::string& map : maps) {
        const std::string mapOut = out + map + "/";
        fs::create_directories(mapOut, ec);
        if (ec) throw EMapListError("Cannot create folder " + mapOut + ": " + ec.message());
        const std::string archiveFolder = std::string(MultiplayerFolder) + "\\" + map + "\\";
        const std::string modMapFolder =
            modFolder.empty() ? std::string() : modFolder + "missions/_multiplayer/" + map + "/";
        std::vector<std::string> games;

        std::unique_ptr<TFileList> files;
        gamePak.MakeDirList(archiveFolder, DescriptionMask, "", files, true, nullptr, nullptr);
        for (const TFileInfo& info : files->Items) {
            if (!PlainName(info.Name)) continue;
            // Listed before the check for the mod's copy, so a description that the mod replaces
            // keeps its place in gamelist.txt.
            games.push_back(info.Name);
            if (!modMapFolder.empty() && platform::FileExists(modMapFolder + info.Name)) continue;
            TUnicodeStringList description;
            // An archive's description is split into lines and written anew, so it comes out with
            // a byte order mark and CR LF line ends. The mod's files below are copied byte for
            // byte.
            description.LoadFromPak(gamePak, archiveFolder + info.Name);
            description.SaveToFile(mapOut + info.Name);
        }

        if (!modMapFolder.empty() && platform::DirectoryExists(modMapFolder)) {
            std::unique_ptr<TFileList> own;
            ::kelm::MakeDirList(modMapFolder, DescriptionMask, "", own, true, nullptr, nullptr);
            for (const TFileInfo& info : own->Items) {
                if (!PlainName(info.Name)) continue;
                const auto bytes = platform::ReadWholeFile(modMapFolder + info.Name);
                if (!bytes) throw EMapListError("Cannot open " + modMapFolder + info.Name);
                WriteWhole(mapOut + info.Name, *bytes);
                // A file that replaces one from the archives is already listed; only the mod's
                // additional descriptions are appended.
                if (!ContainsName(games, info.Name)) games.push_back(info.Name);
            }
        }
        // Written after both sources are done, and for every map, even one without descriptions.
        WriteTextLines(mapOut + "gamelist.txt", games);
    }
}

} // namespace kelm::dediman

// Mod lists and the making of a new mod.
#include "editor/mods.h"

#include "core/archive/pak.h"
#include "core/diag/exception.h"
#include "core/text/ini_file.h"
#include "platform/path.h"

#include <algorithm>
#include <cctype>

namespace kelm {

namespace {

// The cast to uint8_t keeps bytes from 0x80 up out of the negative range, for which std::tolower
// is undefined.
std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(uint8_t(c)));
    return s;
}

// The four-character name ".ini" passes here; scan_mod_inis drops it by its own length test.
bool is_ini_name(const std::string& name) {
    return name.size() >= 4 && lower(name.substr(name.size() - 4)) == ".ini";
}

// An empty folder stays empty, so that a name appended to it remains relative instead of starting
// at the root.
std::string with_slash(const std::string& folder) {
    if (folder.empty() || platform::IsPathSeparator(folder.back())) return folder;
    return folder + "/";
}

// Code points of a UTF-8 text with their byte ranges; a stray byte stands for itself.
template <class F> void for_code_points(const std::string& s, F&& visit) {
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t b = uint8_t(s[i]);
        size_t n = 1;
        uint32_t cp = b;
        // Two-byte sequences are joined into one code point. Lead bytes C0 and C1 are left out
        // because they could only begin overlong forms. The bytes C2 A3 give (2 << 6) | 0x23 =
        // 163, the pound sign, which clean_short_name can then test as one number.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < s.size() && (uint8_t(s[i + 1]) & 0xC0) == 0x80) {
            n = 2;
            cp = uint32_t(b & 0x1F) << 6 | (uint8_t(s[i + 1]) & 0x3F);
        }
        visit(cp, s.substr(i, n));
        i += n;
    }
}

} // namespace

bool mods_ini_exists(const std::string& folder) {
    for (const platform::DirEntry& e : platform::ListDirectory(folder))
        if (!e.IsDirectory && is_ini_name(e.Name)) return true;
    return false;
}

std::vector<std::string> scan_mod_inis(const std::string& folder) {
    struct Found {
        std::string file, display;
    };
    std::vector<Found> found;
    for (const platform::DirEntry& e : platform::ListDirectory(folder)) {
        // A file named just ".ini" would give a mod with an empty folder name.
        if (e.IsDirectory || !is_ini_name(e.Name) || e.Name.size() <= 4) continue;
        const TIniFile ini(with_slash(folder) + e.Name);
        found.push_back({e.Name, ini.ReadString("Main", "mod", strip_extension(e.Name))});
    }
    // Stable, so that mods whose display names differ only in case keep the order of the directory
    // listing.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return lower(a.display) < lower(b.display);
    });
    std::vector<std::string> out;
    out.reserve(found.size());
    for (const Found& f : found)
        out.push_back(f.file + "|" + f.display);
    return out;
}

TModList load_mod_list(const std::string& folder) {
    TModList list;
    for (const std::string& entry : scan_mod_inis(folder)) {
        // The split is at the first bar, so a display name that itself contains bars comes through
        // whole.
        const size_t bar = entry.find('|');
        const std::string file = entry.substr(0, bar);
        // Cutting four characters cannot underflow, since the scan passes on only names longer
        // than that. "a.b.ini" gives the folder "a.b".
        list.push_back({file.substr(0, file.size() - 4), entry.substr(bar + 1)});
    }
    return list;
}

std::string clean_short_name(const std::string& text) {
    std::string out;
    for_code_points(text, [&](uint32_t cp, const std::string& bytes) {
        // Code 39, the apostrophe, lies between the two ranges and is kept.
        const bool bad = (cp >= 32 && cp <= 38) || (cp >= 40 && cp <= 42) || cp == 64 || cp == 94 ||
                         cp == 126 || cp == 163;
        if (!bad) out += bytes;
    });
    return out;
}

std::string strip_extension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t sep = name.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "a.b/c" is returned unchanged, while
    // "a.b/c.ini" gives "a.b/c".
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return name;
    return name.substr(0, dot);
}

TModCreateResult create_mod_skeleton(const std::string& mods_folder, TModCreation& creation,
                                     const std::string& required_version) {
    // The cleaned name goes back to the caller with BadCharacters before the disk is touched.
    // Calling again with it passes this step, because cleaning a clean name changes nothing.
    const std::string cleaned = clean_short_name(creation.short_name);
    if (cleaned != creation.short_name) {
        creation.short_name = cleaned;
        return TModCreateResult::BadCharacters;
    }
    const std::string& name = creation.short_name;
    // A name that is empty, holds a separator or climbs out would make its folder elsewhere.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos || !platform::IsContainedRelativeName(name))
        return TModCreateResult::InvalidName;
    const std::string base = with_slash(mods_folder);
    platform::CreateDirectories(base);
    // A file of the same name is refused as well as a folder, so an existing mod's folder is never
    // reused. The test must come before the folder is made below.
    if (platform::DirectoryExists(base + name) || platform::FileExists(base + name))
        return TModCreateResult::InvalidName;
    if (!platform::CreateDirectories(base + name)) return TModCreateResult::InvalidName;
    // "Missions" comes first as the parent of the others.
    for (const char* sub : {"Missions", "Missions/__AM", "Missions/__AR", "Missions/__RU",
                            "Missions/_Multiplayer", "Missions/_Skirmish"})
        platform::CreateDirectories(base + name + "/" + sub);
    TIniFile ini(base + name + ".ini");
    bool ok = ini.WriteString("Main", "Mod", creation.mod_name);
    ok = ok && ini.WriteString("Main", "Mod_Ver", creation.version);
    // Without menu music the key is left out altogether, whereas "Multi_Name" is written even
    // though it is empty. Once a write has failed, the && skips the remaining ones and the
    // exception follows.
    if (!creation.menu_music.empty())
        ok = ok && ini.WriteString("Main", "Mod_Music", creation.menu_music);
    ok = ok && ini.WriteString("Main", "Req_Ver", required_version);
    ok = ok && ini.WriteString("Main", "Multi_Name", "");
    if (!ok) throw Exception("The mod's settings file " + base + name + ".ini cannot be written");
    return TModCreateResult::Created;
}

// Names are compared in lower case with backslashes, and a part may match anywhere in the name:
// "Missions/__AM/01/map.txt" becomes "missions\__am\01\map.txt" and is taken when
// extract_campaigns is set. An entry with "texts.bin" in its name is refused first, so no box can
// bring it in.
bool mod_entry_taken(const std::string& entry_name, const TModCreation& creation) {
    std::string n = lower(entry_name);
    std::replace(n.begin(), n.end(), '/', '\\');
    if (n.find("texts.bin") != std::string::npos) return false;
    auto has = [&](std::initializer_list<const char*> parts) {
        for (const char* p : parts)
            if (n.find(p) != std::string::npos) return true;
        return false;
    };
    return (creation.extract_campaigns &&
            has({"campaigns\\", "missions\\__am\\", "missions\\__ar\\", "missions\\__ru\\"})) ||
           (creation.extract_multiplayer && has({"missions\\_multiplayer\\"})) ||
           (creation.extract_skirmish && has({"missions\\_skirmish\\"})) ||
           (creation.extract_data &&
            has({"groundbi\\", "texts\\", "gallery\\", "data\\", "lua\\"}));
}

int32_t extract_mod_files(const std::string& dest, TPak& archive, const TModCreation& creation) {
    const std::string base = with_slash(dest);
    archive.SetNewOwnerThread();
    int32_t written = 0;
    std::vector<std::string> names;
    // Of equal names (letter case, separators) only the first, the one the game reads, is
    // written: the others would land on the same file.
    for (size_t i = 0; i < archive.Files.Count(); ++i) {
        const std::string name = archive.Files[i].Name();
        // Comparing with the previous entry alone is enough only while equal names stand next to
        // each other in archive.Files, so this relies on the list's order.
        if (i > 0 && TPakFileList::CompareNames(archive.Files[i - 1].Name(), name) == 0) continue;
        if (mod_entry_taken(name, creation)) names.push_back(name);
    }
    for (const std::string& stored : names) {
        std::string relative = stored;
        // Forward slashes serve the containment test, the folder split and the disk path; the
        // archive is still asked for the entry by its stored name.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        if (!platform::IsContainedRelativeName(relative)) continue;
        const size_t sep = relative.find_last_of('/');
        if (sep != std::string::npos) platform::CreateDirectories(base + relative.substr(0, sep));
        // The first failure ends the copying; files written before it stay in dest.
        if (!archive.SaveFileTo(stored, base + relative)) throw Exception(stored);
        ++written;
    }
    return written;
}

} // namespace kelm

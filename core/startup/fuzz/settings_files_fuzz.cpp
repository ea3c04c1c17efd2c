// Fuzzes the readers of the settings the user can edit by hand: an ini file (kelm.ini, eset.ini,
// a mod's ini) and the per-user registry file. The first byte picks the reader; the rest is the
// file. Beyond not crashing, a write must read back, and rewriting the registry file must keep
// every value it could read before.
#include "core/text/ini_file.h"
#include "platform/registry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Kept in a plain array: the clean-up at exit runs after the static strings are gone.
char FolderPath[1024];

const std::string& Folder() {
    static const std::string folder = [] {
        std::string f =
            (fs::temp_directory_path() / ("kelm-fuzz-settings-" + std::to_string(::getpid())))
                .string();
        fs::create_directories(f);
        std::snprintf(FolderPath, sizeof FolderPath, "%s", f.c_str());
        // A fuzzing run leaves nothing behind in the temporary folder.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(FolderPath, ec);
        });
        return f + "/";
    }();
    return folder;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void FuzzIni(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "fuzz.ini";
    WriteFile(path, data, size);
    kelm::TIniFile ini(path);
    for (const std::string& section : ini.ReadSections()) {
        for (const std::string& key : ini.ReadSection(section)) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, -1);
            ini.ReadBool(section, key, true);
        }
        ini.ReadSectionValues(section);
    }
    if (!ini.WriteString("Fuzz", "Key", "written")) std::abort();
    if (ini.ReadString("Fuzz", "Key", "") != "written") std::abort();
    if (!ini.WriteInteger("Fuzz", "Number", -12345)) std::abort();
    if (ini.ReadInteger("Fuzz", "Number", 0) != -12345) std::abort();
}

using Snapshot = std::map<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>>;

std::u16string Show(const kelm::platform::RegValue& v) {
    std::u16string out(1, char16_t(u'0' + int(v.kind)));
    out += v.text;
    out += u'|';
    for (char c : std::to_string(v.number))
        out += char16_t(c);
    out += u'|';
    for (uint8_t b : v.data)
        out += char16_t(b);
    return out;
}

std::u16string Lower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return s;
}

// Every key reachable from the top, with its values.
void Collect(const std::u16string& path, Snapshot& snap, int depth) {
    if (depth > 16) return;
    auto& values = snap[path];
    for (const std::u16string& name : kelm::platform::RegValueNames(path)) {
        auto v = kelm::platform::RegQueryValue(path, name);
        if (!v) std::abort(); // a listed value must be found by its own name
        values.emplace_back(name, Show(*v));
    }
    for (const std::u16string& sub : kelm::platform::RegSubKeyNames(path))
        Collect(path.empty() ? sub : path + u"\\" + sub, snap, depth + 1);
}

void FuzzRegistry(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "registry.ini";
    WriteFile(path, data, size);
    kelm::platform::SetRegistryFile(path);
    Snapshot before;
    Collect(u"", before, 0);

    // One write rewrites the whole file; read it again from disk.
    if (!kelm::platform::RegCreateKey(u"Software\\Mirel\\Kelmfront")) std::abort();
    kelm::platform::RegValue v;
    v.text = u"fuzz";
    if (!kelm::platform::RegSetValue(u"Software\\Mirel\\Kelmfront", u"FuzzValue", v)) std::abort();
    kelm::platform::SetRegistryFile(path);
    Snapshot after;
    Collect(u"", after, 0);
    auto back = kelm::platform::RegQueryValue(u"Software\\Mirel\\Kelmfront", u"FuzzValue");
    if (!back || back->text != u"fuzz") std::abort();
    for (const auto& [key, values] : before) {
        auto it = after.find(key);
        if (it == after.end()) std::abort(); // a key was lost by the rewrite
        for (const auto& nv : values) {
            bool found = false;
            for (const auto& nv2 : it->second)
                found = found || nv2 == nv;
            // The one value the write replaced.
            if (!found &&
                !(Lower(key) == u"software\\mirel\\kelmfront" && Lower(nv.first) == u"fuzzvalue"))
                std::abort(); // a value was lost or changed by the rewrite
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        FuzzIni(data + 1, size - 1);
    else
        FuzzRegistry(data + 1, size - 1);
    return 0;
}

// The per-user registry: keys below HKEY_CURRENT_USER with named values of three kinds (text,
// 32-bit integer, binary), as the game's option trees expect of the Windows registry.
//
// On Linux the whole tree is one text file per user, by default
// $XDG_CONFIG_HOME/kelmfront/registry.ini (~/.config when XDG_CONFIG_HOME is unset). The
// environment variable KELM_REGISTRY names another file, and SetRegistryFile overrides both
// (tests point it at a temporary folder). Key paths and value names are compared without regard
// to letter case, as Windows does. Every change is written at once to a temporary file that then
// replaces the old one, under a lock shared by all processes of the user, so a crash never leaves
// a half-written tree and two programs (game and editor) never lose each other's values.
//
// File layout (UTF-8):
//   [Software/Mirel/Kelmfront]
//   Name=sz:text          text (escapes: \\ \n \r \t \xHH \uHHHH)
//   Name=dword:123        unsigned 32-bit integer
//   Name=hex:0a1bff       binary
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelm::platform {

enum class RegKind { String, Integer, Binary };

struct RegValue {
    RegKind kind = RegKind::String;
    std::u16string text;       // RegKind::String
    uint32_t number = 0;       // RegKind::Integer
    std::vector<uint8_t> data; // RegKind::Binary
};

// The file that holds the tree: the setter's path, else KELM_REGISTRY, else the XDG default.
std::string RegistryFile();
// Points the registry at another file (empty: back to the environment and default). Drops the
// cached tree so the next access reads the new file.
void SetRegistryFile(const std::string& path);

// How the file's bytes are read: nothing when the file is there but cannot be read (the tree is
// then never written over). Tests replace it to play a file that cannot be read, which file
// permissions cannot do for root. Returns the reader it replaces; an empty one restores the
// default.
using RegistryFileReader = std::function<std::optional<std::string>(const std::string& path)>;
RegistryFileReader SetRegistryFileReader(RegistryFileReader reader);

// Key paths are below HKEY_CURRENT_USER, with "\" between the parts ("Software\Mirel\Kelmfront").
bool RegKeyExists(const std::u16string& path);
// Creates the key and every missing parent; true when the key exists afterwards.
bool RegCreateKey(const std::u16string& path);
// Removes the key, its values and its sub-keys; false when it did not exist.
bool RegDeleteKey(const std::u16string& path);

// The value, or nothing when the key or the value does not exist.
std::optional<RegValue> RegQueryValue(const std::u16string& path, const std::u16string& name);
// Stores the value; the key must exist (as with Windows, a value needs an open key). False when
// the key is missing or the file cannot be written.
bool RegSetValue(const std::u16string& path, const std::u16string& name, const RegValue& value);
bool RegDeleteValue(const std::u16string& path, const std::u16string& name);

// The names of the values and of the direct sub-keys of a key, in the order they were made.
std::vector<std::u16string> RegValueNames(const std::u16string& path);
std::vector<std::u16string> RegSubKeyNames(const std::u16string& path);

} // namespace kelm::platform

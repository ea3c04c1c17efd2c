// Ini files as the class library reads and writes them (the settings files "kelm.ini",
// "eset.ini", a mod's ini, a profile's "customsettings.ini").
//
// Read rules: sections are "[name]" lines, keys "name=value" lines; section and key names are
// matched without regard to letter case, blanks around names and values are dropped, a value
// enclosed in a pair of the same quote characters loses them, and values are cut to 2047
// characters. Only the first section of a name and its first key of a name count. Lines that
// begin with ";" are comments. A missing file reads as empty: every read gives its default.
// Integers accept an optional sign and decimal digits, or hexadecimal written "$1F" or "0x1F";
// anything else gives the default. Booleans are integers: 0 is false, any other number true.
//
// Writes rewrite the whole file through a temporary file, so a crash leaves the old file or the
// new one, never half of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const;
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t def) const;
    bool ReadBool(const std::string& section, const std::string& ident, bool def) const;

    // Writes report failure (unwritable folder) as false; the file is then unchanged.
    bool WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    bool WriteBool(const std::string& section, const std::string& ident, bool value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& ident) const;
    // Key names of a section, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;
    // "key=value" lines of a section, in file order.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;

    bool DeleteKey(const std::string& section, const std::string& ident);
    bool EraseSection(const std::string& section);

private:
    std::vector<std::string> ReadLines() const;
    bool WriteLines(const std::vector<std::string>& lines) const;

    std::string fileName_;
};

// The value text as the ini integer read takes it; false when it is no integer.
bool IniStrToInt(const std::string& text, int32_t& out);

} // namespace kelm

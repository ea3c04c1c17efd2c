// Language string files (".qvsf"): the user-interface texts of a tool in several languages, one
// file for all of them. The archive browser reads "pakbrowse.qvsf" and the launcher "kelm.qvsf".
//
// Layout, little-endian, no padding: "QVSF", u16 language count N, then N language blocks:
// wide string Name, wide string ShortName, u32 line count M, M wide strings. A wide string is a
// u16 count n and n UTF-16 code units, no terminator. Bytes after the last block are ignored.
// No count is trusted: each is checked against the bytes that remain before anything is sized.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TStringFile_Language {
    std::u16string Name;      // caption of the language's menu entry
    std::u16string ShortName; // language code such as "ENG", matched case-blind
    std::vector<std::u16string> Lines;
};

class TStringFile {
public:
    TStringFile();

    // A wrong magic shows the box "File is not a Kelmfront String File" ("Header Incorrect")
    // and leaves no languages. A file that cannot be opened, or that ends before the last field
    // its counts announce, raises EInOutError; the languages read so far stay.
    void LoadFromFile(const std::string& fileName);
    void LoadFromBytes(const uint8_t* data, size_t size);

    // The first language whose code equals the given one, ignoring case; 0 when none does.
    int32_t LanguageIndex(const std::u16string& code) const;

    char Magic[4];
    uint16_t LanguageCount = 0;
    std::vector<TStringFile_Language> Languages;
};

} // namespace kelm

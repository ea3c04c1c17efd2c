// The map-list export for the dedicated server manager: opens the game's archives as the game
// does (the base archive with the official patches linked over it, and a mod's folder beside
// them) and writes plain files describing the multiplayer maps and their game types into
// "dedimanagertemp/" of the game folder:
//
//   maplist.txt              8-bit text, one map folder name a line: the game's maps in name
//                            order, then the mod's maps the game lacks
//   <map>/gamelist.txt       8-bit text, one description file name a line
//   <map>/<MultiDesc*.wri>   each description: from the archives re-written as UTF-16 (byte-order
//                            mark, CR LF after every line), from the mod folder copied as it is
//
// The archives and the mod come from strangers: a map or file name that is not a plain name (a
// separator, "." or "..", a control character) is left out, so nothing is written outside the
// output folder; every file is written through a temporary file and renamed into place.
#pragma once

#include "core/diag/exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

class TPak;
class TStringList;

namespace dediman {

class EMapListError : public Exception {
    using Exception::Exception;
};

// The lines of a ".wri" file: the bytes after the first two (the byte-order mark) are UTF-16
// little-endian characters; a carriage return ends a line, a line feed is skipped, and text
// after the last carriage return is the last line. An odd last byte is ignored.
std::vector<std::u16string> ReadWriLines(std::string_view bytes);
// 8-bit text lines, ended by CR LF, LF or CR; a last line without an end counts.
std::vector<std::string> ReadTextLines(std::string_view bytes);

// The wide-string list of this library, with its archive reader and its file writer.
class TUnicodeStringList {
public:
    void Add(const std::u16string& text) { lines_.push_back(text); }
    void Clear() { lines_.clear(); }
    int32_t Count() const { return int32_t(lines_.size()); }
    const std::u16string& GetString(int32_t index) const { return lines_.at(size_t(index)); }

    // Replaces the lines by those of a text file of the archive: ".wri" (any case) as UTF-16,
    // any other name as 8-bit text. A ".wri" file that is missing or cannot be read raises
    // "Cannot open <name>".
    void LoadFromPak(TPak& pak, const std::string& name);
    // Writes bytes 255, 254 and every line as UTF-16 little-endian followed by CR LF, replacing
    // the file whole.
    void SaveToFile(const std::string& fileName) const;

private:
    std::vector<std::u16string> lines_;
};

// Whether an archive or folder name can be used as one part of an output path.
bool PlainName(const std::string& name);

// The biggest allow or deny list taken, in bytes and in lines; a bigger one raises
// "<list> is larger than <n> bytes" or "<list> has more than <n> lines".
constexpr size_t MaxNameListBytes = size_t{1} << 20;
constexpr size_t MaxNameListLines = 10000;

// One load of the library: the allow and deny lists are read once and kept.
class TMapListSession {
public:
    TMapListSession();
    ~TMapListSession();

    // Writes the files described above for the game folder (with or without a final
    // separator) and the mod (nullptr or "" for the plain game). The archive unit's errors and
    // "Cannot open <name>" pass to the caller; a mod name that is not a plain name raises
    // "Invalid mod name: <mod>".
    void GetMultiMapList(const std::string& gameFolder, const char* mod);

private:
    bool listsRead_ = false;
    std::unique_ptr<TStringList> allow_, deny_;
};

} // namespace dediman
} // namespace kelm

// TUnicodeStringList: the list of UTF-16 strings, each with an untyped object pointer, that
// holds the translated name tables and other ".wri" lists (building and character names, the
// mineral-name pairs, campaign headers and hints, ...). A ".wri" file is UTF-16 text with a
// byte-order mark and one entry per line.
#pragma once

#include "core/diag/exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

class EUnicodeListException : public Exception {
    using Exception::Exception;
};

struct TUniItem {
    std::u16string WS;
    void* Obj = nullptr; // not owned
};

class TUnicodeStringList {
public:
    int32_t Add(const std::u16string& S) { return AddObject(S, nullptr); }
    int32_t AddObject(const std::u16string& S, void* Obj);
    void InsertObject(int32_t Index, const std::u16string& S, void* Obj);
    void Delete(int32_t Index);
    void Clear() { Items.clear(); }
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }

    const std::u16string& GetString(int32_t Index) const;
    void SetString(int32_t Index, const std::u16string& S);
    void* GetObj(int32_t Index) const;
    void SetObj(int32_t Index, void* Obj);
    const std::u16string& Strings(int32_t Index) const { return GetString(Index); }
    void* Objects(int32_t Index) const { return GetObj(Index); }

    // First item equal to S without regard to letter case; -1 when none.
    int32_t IndexOf(std::u16string_view S) const;

    // Replaces the contents by the lines of a file of the archive stacks: ".wri" files as UTF-16
    // (a missing one leaves the list empty), any other as 8-bit text lines.
    void LoadFromFile(const std::string& FileName);

    // Replaces the contents by the lines of the bytes of a ".wri" file (its first two bytes are
    // the byte-order mark). Lines end at carriage returns; a line feed only starts a new line.
    void LoadFromWriData(std::string_view Data);

private:
    const TUniItem& Item(int32_t Index) const;
    TUniItem& Item(int32_t Index);

    std::vector<TUniItem> Items;
};

} // namespace kelm

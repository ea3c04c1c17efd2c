// TUnicodeStringList: items, look-up and loading of ".wri" lists.
#include "core/text/unicode_string_list.h"

#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/text_file.h"
#include "core/text/wide_string.h"
#include "platform/path.h"

#include <cctype>

namespace kelm {

namespace {

// IndexOf compares as the 8-bit code page sees the texts, without regard to letter case.
std::u16string ComparableForm(std::u16string_view S) {
    // A character the active code page lacks turns into "?" on the way, so two texts that differ
    // only in such characters compare as equal.
    return Tnt_WideUpperCase(AnsiToWide(WideToAnsi(std::u16string(S))));
}

} // namespace

const TUniItem& TUnicodeStringList::Item(int32_t Index) const {
    // The getters, the setters and Delete all rely on this check before they touch the vector.
    if (Index < 0 || Index >= Count())
        throw EUnicodeListException("List index out of bounds (" + std::to_string(Index) + ")");
    return Items[static_cast<size_t>(Index)];
}

TUniItem& TUnicodeStringList::Item(int32_t Index) {
    // Casting const away is legitimate here because this overload is only chosen for a non-const
    // list.
    return const_cast<TUniItem&>(static_cast<const TUnicodeStringList*>(this)->Item(Index));
}

int32_t TUnicodeStringList::AddObject(const std::u16string& S, void* Obj) {
    Items.push_back(TUniItem{S, Obj});
    return Count() - 1;
}

void TUnicodeStringList::InsertObject(int32_t Index, const std::u16string& S, void* Obj) {
    // An index equal to Count is allowed and appends.
    if (Index < 0 || Index > Count())
        throw EUnicodeListException("List index out of bounds (" + std::to_string(Index) + ")");
    Items.insert(Items.begin() + Index, TUniItem{S, Obj});
}

void TUnicodeStringList::Delete(int32_t Index) {
    // Called only for its range check, since erase on a bad position is undefined.
    Item(Index);
    Items.erase(Items.begin() + Index);
}

const std::u16string& TUnicodeStringList::GetString(int32_t Index) const {
    return Item(Index).WS;
}
void TUnicodeStringList::SetString(int32_t Index, const std::u16string& S) {
    Item(Index).WS = S;
}
void* TUnicodeStringList::GetObj(int32_t Index) const {
    return Item(Index).Obj;
}
void TUnicodeStringList::SetObj(int32_t Index, void* Obj) {
    Item(Index).Obj = Obj;
}

int32_t TUnicodeStringList::IndexOf(std::u16string_view S) const {
    // The wanted text is converted once, but each item visited is converted again on every call,
    // so a search costs time in proportion to the list.
    const std::u16string Wanted = ComparableForm(S);
    for (size_t i = 0; i < Items.size(); ++i)
        if (ComparableForm(Items[i].WS) == Wanted) return static_cast<int32_t>(i);
    return -1;
}

void TUnicodeStringList::LoadFromWriData(std::string_view Data) {
    Clear();
    if (Data.size() < 2) return;
    const size_t Units = (Data.size() - 2) / 2;
    std::u16string Text(Units, u'\0');
    for (size_t i = 0; i < Units; ++i) {
        // Without the unsigned cast a byte such as 0xE9 could be negative, and its sign bits would
        // spoil the combined character.
        const auto Lo = static_cast<uint8_t>(Data[2 + 2 * i]);
        const auto Hi = static_cast<uint8_t>(Data[3 + 2 * i]);
        Text[i] = static_cast<char16_t>(Lo | (Hi << 8));
    }
    size_t LineStart = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\n') {
            // After CR LF this steps over the LF. A line feed alone adds no item: "a", LF, "b", CR
            // gives just "b".
            LineStart = i + 1;
        } else if (Text[i] == u'\r') {
            Add(Text.substr(LineStart, i - LineStart));
            LineStart = i + 1;
        }
    }
    // A last line without a carriage return still counts, while a text ending in CR LF adds no
    // empty item.
    if (LineStart < Text.size()) Add(Text.substr(LineStart));
}

void TUnicodeStringList::LoadFromFile(const std::string& FileName) {
    Clear();
    const std::string Ext = AsciiLower(platform::FileExtension(FileName));

    if (Ext == ".wri") {
        // A missing list is tolerated and stays empty; one that exists but cannot be read raises
        // an exception below.
        if (!GameFileHooks.Exists || !GameFileHooks.Exists(FileName)) return;
        std::vector<uint8_t> Bytes;
        if (!GameFileHooks.ReadFile || !GameFileHooks.ReadFile(FileName, false, Bytes))
            throw EUnicodeListException("Cannot open " + FileName);
        LoadFromWriData(
            std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
        return;
    }

    TTextFile Txt;
    if (GameFileHooks.AssignTextFile) GameFileHooks.AssignTextFile(Txt, FileName);
    Txt.Reset(); // an unbound (missing) file raises the input/output error
    std::string Bytes;
    while (!Txt.Eof())
        Bytes += static_cast<char>(Txt.ReadChar());
    Txt.Close();
    // Lines end at CR LF, CR or LF, as the text file's line reader takes them.
    size_t Start = 0;
    for (size_t i = 0; i < Bytes.size(); ++i) {
        if (Bytes[i] != '\r' && Bytes[i] != '\n') continue;
        Add(AnsiToWide(Bytes.substr(Start, i - Start)));
        // CR LF counts as one line end, so "a", CR LF, CR LF, "b" gives "a", an empty item and
        // "b".
        if (Bytes[i] == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n') ++i;
        Start = i + 1;
    }
    if (Start < Bytes.size()) Add(AnsiToWide(Bytes.substr(Start)));
}

} // namespace kelm

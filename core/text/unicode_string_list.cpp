// TUnicodeStringList: items, look-up and loading of ".wri" lists.
#include "core/text/unicode_string_list.h"

namespace kelm {

namespace {

// Case folding for IndexOf: the 8-bit code page's letters compare without regard to case.
char16_t FoldCase(char16_t C) {
    if (C >= u'a' && C <= u'z') return static_cast<char16_t>(C - 32);
    if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return static_cast<char16_t>(C - 32);
    return C;
}

bool SameText(std::u16string_view A, std::u16string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (FoldCase(A[i]) != FoldCase(B[i])) return false;
    return true;
}

} // namespace

const TUniItem& TUnicodeStringList::Item(int32_t Index) const {
    if (Index < 0 || Index >= Count())
        throw EUnicodeListException("List index out of bounds (" + std::to_string(Index) + ")");
    return Items[static_cast<size_t>(Index)];
}

TUniItem& TUnicodeStringList::Item(int32_t Index) {
    return const_cast<TUniItem&>(static_cast<const TUnicodeStringList*>(this)->Item(Index));
}

int32_t TUnicodeStringList::AddObject(const std::u16string& S, void* Obj) {
    Items.push_back(TUniItem{S, Obj});
    return Count() - 1;
}

void TUnicodeStringList::InsertObject(int32_t Index, const std::u16string& S, void* Obj) {
    if (Index < 0 || Index > Count())
        throw EUnicodeListException("List index out of bounds (" + std::to_string(Index) + ")");
    Items.insert(Items.begin() + Index, TUniItem{S, Obj});
}

void TUnicodeStringList::Delete(int32_t Index) {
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
    for (size_t i = 0; i < Items.size(); ++i)
        if (SameText(Items[i].WS, S)) return static_cast<int32_t>(i);
    return -1;
}

void TUnicodeStringList::LoadFromWriData(std::string_view Data) {
    Clear();
    if (Data.size() < 2) return;
    const size_t Units = (Data.size() - 2) / 2;
    std::u16string Text(Units, u'\0');
    for (size_t i = 0; i < Units; ++i) {
        const auto Lo = static_cast<uint8_t>(Data[2 + 2 * i]);
        const auto Hi = static_cast<uint8_t>(Data[3 + 2 * i]);
        Text[i] = static_cast<char16_t>(Lo | (Hi << 8));
    }
    size_t LineStart = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\n') {
            LineStart = i + 1;
        } else if (Text[i] == u'\r') {
            Add(Text.substr(LineStart, i - LineStart));
            LineStart = i + 1;
        }
    }
    if (LineStart < Text.size()) Add(Text.substr(LineStart));
}

} // namespace kelm

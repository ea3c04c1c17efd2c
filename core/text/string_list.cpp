// TStringList: behaviour of the class library's string list (see the header).
#include "core/text/string_list.h"

#include "core/text/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/path.h"

#include <algorithm>
#include <cstdio>

namespace kelm {

namespace {

unsigned char LowerAscii(unsigned char c) {
    return static_cast<unsigned char>(AsciiLowerChar(static_cast<char>(c)));
}

} // namespace

// The one order behind Find, IndexOf, IndexOfName and Sort, so lookup and sorting agree. Bytes
// compare as unsigned, which puts codes from 128 up after ASCII, and a text sorts before any
// longer text it begins: "ab" before "abc".
int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!caseSensitive_) {
            ca = LowerAscii(ca);
            cb = LowerAscii(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void TStringList::CheckIndex(int32_t index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStringList::InsertItem(int32_t index, const std::string& s, void* object) {
    // Checks neither the range nor the order; AddObject and InsertObject settle both before
    // calling.
    items_.insert(items_.begin() + index, Item{s, object});
}

int32_t TStringList::Add(const std::string& s) {
    return AddObject(s, nullptr);
}

// On a sorted list Find sets index even when it finds nothing, to the place where the text
// belongs. The duplicate rule applies to sorted lists only; an unsorted one appends whatever it
// gets.
int32_t TStringList::AddObject(const std::string& s, void* object) {
    int32_t index;
    if (!sorted_) {
        index = Count();
    } else if (Find(s, index)) {
        switch (duplicates_) {
        case TDuplicates::dupIgnore:
            // The item already there keeps its own object; the one passed in is not stored.
            return index;
        case TDuplicates::dupError:
            throw EStringListError("String list does not allow duplicates");
        case TDuplicates::dupAccept:
            break;
        }
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::AddStrings(const TStringList& other) {
    // Copy first: the other list may be this one.
    std::vector<Item> copy = other.items_;
    for (const Item& item : copy)
        AddObject(item.s, item.object);
}

void TStringList::Assign(const TStringList& other) {
    // Clear would empty the source as well if both were the same list.
    if (&other == this) return;
    Clear();
    // Items go through AddObject, so this list's own sorting and duplicate rule decide their
    // places and whether they are taken.
    AddStrings(other);
}

void TStringList::Insert(int32_t index, const std::string& s) {
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int32_t index, const std::string& s, void* object) {
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    // Unlike CheckIndex, this allows index == Count(), which appends.
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    InsertItem(index, s, object);
}

void TStringList::Delete(int32_t index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

void TStringList::Clear() {
    items_.clear();
}

void TStringList::Exchange(int32_t index1, int32_t index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[index1], items_[index2]);
}

void TStringList::Move(int32_t curIndex, int32_t newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(curIndex);
    // The item is copied because Delete destroys the original. newIndex counts in the list without
    // it: in A B C D, moving 0 to 2 first leaves B C D and then gives B C A D.
    Item item = items_[curIndex];
    Delete(curIndex);
    InsertObject(newIndex, item.s, item.object);
}

const std::string& TStringList::Strings(int32_t index) const {
    CheckIndex(index);
    return items_[index].s;
}

void TStringList::SetStrings(int32_t index, const std::string& s) {
    // A new text could break the order that Find's binary search depends on.
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index);
    items_[index].s = s;
}

void* TStringList::Objects(int32_t index) const {
    CheckIndex(index);
    return items_[index].object;
}

void TStringList::SetObjects(int32_t index, void* object) {
    // Objects play no part in the order, so they may be replaced on a sorted list too. The list
    // keeps bare pointers; Delete and Clear drop them without freeing what they point to.
    CheckIndex(index);
    items_[index].object = object;
}

int32_t TStringList::IndexOf(const std::string& s) const {
    // A sorted list is searched by halving, an unsorted one from the front, which gives the first
    // match.
    if (sorted_) {
        int32_t index;
        return Find(s, index) ? index : -1;
    }
    for (int32_t i = 0; i < Count(); ++i)
        if (CompareStrings(items_[i].s, s) == 0) return i;
    return -1;
}

int32_t TStringList::IndexOfObject(const void* object) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (items_[i].object == object) return i;
    return -1;
}

// The items must already be in CompareStrings order. The result says whether the text is there;
// index is set in both cases.
bool TStringList::Find(const std::string& s, int32_t& index) const {
    bool found = false;
    int32_t l = 0;
    int32_t h = Count() - 1;
    while (l <= h) {
        int32_t i = (l + h) / 2;
        int c = CompareStrings(items_[i].s, s);
        if (c < 0) {
            l = i + 1;
        } else {
            // An equal item also moves h below i. Unless duplicates are accepted, l is then set to
            // i and the loop ends. With them accepted, searching "b" in a b b b c hits item 2,
            // then moves l to 1, hits item 1 and ends with l = 1, the first "b".
            h = i - 1;
            if (c == 0) {
                found = true;
                // With duplicates accepted keep going left to the first equal item.
                if (duplicates_ != TDuplicates::dupAccept) l = i;
            }
        }
    }
    // For a text that is absent, l is the position of the first greater item, or Count() when
    // there is none, which is where AddObject inserts.
    index = l;
    return found;
}

// The last item gets a line break too. SetText does not open another item after a final break, so
// the two agree on the count.
std::string TStringList::Text() const {
    std::string result;
    for (const Item& item : items_) {
        result += item.s;
        result += LineBreak;
    }
    return result;
}

void TStringList::SetText(const std::string& text) {
    Clear();
    // A zero character ends the text, as it ends a zero-terminated one.
    size_t end = text.find('\0');
    if (end == std::string::npos) end = text.size();
    size_t p = 0;
    while (p < end) {
        size_t start = p;
        while (p < end && text[p] != '\n' && text[p] != '\r')
            ++p;
        // An empty line is an item, but nothing follows the last break: "a\n\nb\n" gives "a", ""
        // and "b". Add applies the sorting and the duplicate rule.
        Add(text.substr(start, p - start));
        // The order of these two tests makes CR, LF and CR LF one line end each; LF CR counts as
        // two and gives an empty item between them.
        if (p < end && text[p] == '\r') ++p;
        if (p < end && text[p] == '\n') ++p;
    }
}

void TStringList::SetCommaText(const std::string& text) {
    // Both characters stay set afterwards, so a later DelimitedText writes with them as well.
    Delimiter = ',';
    QuoteChar = '"';
    SetDelimitedText(text);
}

std::string TStringList::DelimitedText() const {
    // A single empty item is written as two quotes, because an empty result would read back as a
    // list without items.
    if (Count() == 1 && items_[0].s.empty()) return std::string(2, QuoteChar);
    std::string result;
    for (int32_t i = 0; i < Count(); ++i) {
        const std::string& s = items_[i].s;
        bool quote = false;
        for (char c : s) {
            unsigned char u = static_cast<unsigned char>(c);
            // These are the characters at which SetDelimitedText would end an unquoted item or
            // start a quoted one. Among several items an empty one needs no quotes: "a", "" and
            // "b" give a,,b.
            if (u <= ' ' || c == QuoteChar || c == Delimiter) {
                quote = true;
                break;
            }
        }
        if (quote) {
            result += QuoteChar;
            for (char c : s) {
                result += c;
                // Doubling an inner quote keeps it from closing the item: a"b is written as
                // "a""b".
                if (c == QuoteChar) result += QuoteChar;
            }
            result += QuoteChar;
        } else {
            result += s;
        }
        if (i + 1 < Count()) result += Delimiter;
    }
    return result;
}

void TStringList::SetDelimitedText(const std::string& text) {
    Clear();
    size_t end = text.find('\0');
    if (end == std::string::npos) end = text.size();
    // Tests the end itself, so the loops below may call it with any position.
    auto blank = [&](size_t i) {
        return i < end && static_cast<unsigned char>(text[i]) >= 1 &&
               static_cast<unsigned char>(text[i]) <= ' ';
    };
    size_t p = 0;
    while (blank(p))
        ++p;
    while (p < end) {
        std::string s;
        if (text[p] == QuoteChar) {
            ++p;
            while (p < end) {
                if (text[p] == QuoteChar) {
                    // Two quotes in a row stand for one in the item, and a single one closes it.
                    // If no closing quote comes, the item runs to the end of the text.
                    if (p + 1 < end && text[p + 1] == QuoteChar) {
                        s += QuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            // A blank ends an unquoted item just as the delimiter does, so "a b" gives two items.
            // When p already stands on a delimiter the item is empty, which is how the middle of
            // "a,,b" is read.
            size_t start = p;
            while (p<end&& static_cast<unsigned char>(text[p])> ' ' && text[p] != Delimiter)
                ++p;
            s = text.substr(start, p - start);
        }
        Add(s);
        while (blank(p))
            ++p;
        if (p < end && text[p] == Delimiter) {
            // A delimiter at the very end stands for one more, empty item.
            if (p + 1 >= end) Add("");
            // Steps over the delimiter first and then over any blanks, so "a , b" gives "a" and
            // "b".
            do {
                ++p;
            } while (blank(p));
        }
    }
}

std::string TStringList::Names(int32_t index) const {
    const std::string& s = Strings(index);
    // The first separator splits the item: "k=a=b" has the name "k" and, in ValueFromIndex, the
    // value "a=b". An item without a separator has neither.
    size_t p = s.find(NameValueSeparator);
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

int32_t TStringList::IndexOfName(const std::string& name) const {
    // Searches from the front even when the list is sorted, because the order is that of whole
    // items: "a-b=1" stands before "a=1", since "-" sorts before "=".
    for (int32_t i = 0; i < Count(); ++i) {
        const std::string& s = items_[i].s;
        size_t p = s.find(NameValueSeparator);
        if (p != std::string::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
    }
    return -1;
}

// A missing name and a name with an empty value both read as ""; IndexOfName tells them apart.
std::string TStringList::Values(const std::string& name) const {
    int32_t i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

std::string TStringList::ValueFromIndex(int32_t index) const {
    const std::string& s = Strings(index);
    size_t p = s.find(NameValueSeparator);
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

// An empty value removes the first item of that name, and does nothing when there is none.
// Otherwise that item is replaced, keeping its object, or a new one is added.
void TStringList::SetValues(const std::string& name, const std::string& value) {
    int32_t i = IndexOfName(name);
    if (!value.empty()) {
        std::string item = name + NameValueSeparator + value;
        if (i < 0) {
            Add(item);
        } else if (sorted_) {
            // The item's place may change with its text.
            void* object = items_[i].object;
            Delete(i);
            AddObject(item, object);
        } else {
            items_[i].s = item;
        }
    } else if (i >= 0) {
        Delete(i);
    }
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    // The items must be in order before sorted_ is set, because Find relies on it from then on.
    // Equal items already present are kept, and switching sorting off leaves the order as it is.
    if (sorted) Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
    if (caseSensitive == caseSensitive_) return;
    // Set before sorting, since CompareStrings reads it; an order made under the other setting
    // would mislead Find.
    caseSensitive_ = caseSensitive;
    if (sorted_) Sort();
}

void TStringList::Sort() {
    CustomSort([](TStringList& list, int32_t a, int32_t b) {
        return list.CompareStrings(list.items_[a].s, list.items_[b].s);
    });
}

void TStringList::CustomSort(CompareFunc compare) {
    // The comparison receives positions, not texts, and looks the items up in the list as they
    // stand during the sort.
    if (Count() > 1) QuickSort(0, Count() - 1, compare);
}

// The class library's quicksort, kept so that equal items end in the same order it gives them.
void TStringList::QuickSort(int32_t l, int32_t r, CompareFunc compare) {
    int32_t i, j, p;
    do {
        i = l;
        j = r;
        // The pivot is remembered by position, not by value, so it has to be followed whenever a
        // swap moves it.
        p = (l + r) / 2;
        do {
            while (compare(*this, i, p) < 0)
                ++i;
            while (compare(*this, j, p) > 0)
                --j;
            if (i <= j) {
                std::swap(items_[i], items_[j]);
                // With c a b the pivot is "a" at 1. The scans stop at i = 0 and j = 1, the swap
                // gives a c b, and p must become 0; otherwise later comparisons would use "c".
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // Only the left part recurses; the right part is handled by the outer loop with l moved up
        // to i.
        if (l < j) QuickSort(l, j, compare);
        l = i;
    } while (i < r);
}

void TStringList::LoadFromFile(const std::string& fileName) {
    const std::optional<std::string> data =
        platform::ReadWholeFile(platform::ResolvePath(fileName));
    // Thrown before SetText clears anything, so the list keeps its items when the file cannot be
    // read.
    if (!data) throw EFOpenError("Cannot open file \"" + fileName + "\"");
    SetText(*data);
}

void TStringList::SaveToFile(const std::string& fileName) const {
    try {
        // Only the platform layer's write error is turned into the list's own exception type;
        // others pass through unchanged.
        platform::WriteFileAtomically(fileName, Text());
    } catch (const platform::FileWriteError&) {
        throw EFCreateError("Cannot create file \"" + fileName + "\"");
    }
}

// Follows the rules of SetText: "a\r\nb\n" gives two lines, an empty text gives none, and a zero
// character ends the text.
std::vector<std::string> SplitTextLines(const std::string& text) {
    TStringList list;
    list.SetText(text);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

} // namespace kelm

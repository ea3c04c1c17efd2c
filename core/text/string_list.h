// TStringList: the class library's list of 8-bit strings with an untyped object pointer per item.
// Settings, allow lists, news and many readers keep their lines here. The behaviour follows the
// class library exactly where files and callers depend on it: Text joins with CR LF, CommaText
// quotes with '"', Names/Values split at the first '=', a sorted list keeps itself ordered and
// answers Duplicates, and comparisons honour CaseSensitive.
#pragma once

#include "core/diag/exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// Index out of range, a duplicate refused, or an insert into a sorted list.
class EStringListError : public Exception {
    using Exception::Exception;
};
// A file the list was asked to read cannot be opened.
class EFOpenError : public Exception {
    using Exception::Exception;
};
// A file the list was asked to write cannot be created or written.
class EFCreateError : public Exception {
    using Exception::Exception;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    using CompareFunc = int (*)(TStringList& list, int32_t index1, int32_t index2);

    TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;

    // Appends (or, when sorted, inserts in order); returns the index of the new item. With
    // Duplicates = dupIgnore a string already present is not added and its index is returned.
    int32_t Add(const std::string& s);
    int32_t AddObject(const std::string& s, void* object);
    void AddStrings(const TStringList& other);
    void Assign(const TStringList& other);
    void Insert(int32_t index, const std::string& s);
    void InsertObject(int32_t index, const std::string& s, void* object);
    void Delete(int32_t index);
    void Clear();
    void Exchange(int32_t index1, int32_t index2);
    void Move(int32_t curIndex, int32_t newIndex);

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    const std::string& Strings(int32_t index) const;
    void SetStrings(int32_t index, const std::string& s);
    const std::string& operator[](int32_t index) const { return Strings(index); }
    void* Objects(int32_t index) const;
    void SetObjects(int32_t index, void* object);

    int32_t IndexOf(const std::string& s) const;
    int32_t IndexOfObject(const void* object) const;
    // Binary search of a sorted list: true when found; index is where it is or would go.
    bool Find(const std::string& s, int32_t& index) const;

    // All items, each followed by LineBreak. Setting splits at CR LF, CR or LF.
    std::string Text() const;
    void SetText(const std::string& text);
    std::string CommaText() const { return DelimitedText(); }
    void SetCommaText(const std::string& text);
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& text);

    // "name=value" items.
    std::string Names(int32_t index) const;
    std::string Values(const std::string& name) const;
    // An empty value removes the item; a new name is appended.
    void SetValues(const std::string& name, const std::string& value);
    std::string ValueFromIndex(int32_t index) const;
    int32_t IndexOfName(const std::string& name) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);
    void Sort();
    void CustomSort(CompareFunc compare);

    char Delimiter = ',';
    char QuoteChar = '"';
    char NameValueSeparator = '=';
    std::string LineBreak = "\r\n";

    // File names may use either separator and any letter case (resolved on disk case-blind).
    // Reads the whole file as Text. Raises EFOpenError when it cannot be read.
    void LoadFromFile(const std::string& fileName);
    // Writes Text to a temporary file beside the target, then renames it over the target, so a
    // failed write never leaves half a file. Raises EFCreateError.
    void SaveToFile(const std::string& fileName) const;

    // Compares two strings as this list does (CaseSensitive or not): <0, 0, >0.
    int CompareStrings(const std::string& a, const std::string& b) const;

private:
    struct Item {
        std::string s;
        void* object = nullptr;
    };

    void CheckIndex(int32_t index) const;
    void InsertItem(int32_t index, const std::string& s, void* object);
    void QuickSort(int32_t l, int32_t r, CompareFunc compare);

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
};

// The lines of a text as TStringList::SetText splits them (at CR LF, CR or LF).
std::vector<std::string> SplitTextLines(const std::string& text);

} // namespace kelm

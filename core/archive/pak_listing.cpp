// Masks, disk listings and the archive object's folder listing.
#include "core/archive/pak_listing.h"

#include "core/archive/pak.h"
#include "core/text/string_list.h"
#include "core/text/wide_string.h"
#include "platform/file.h"
#include "platform/path.h"

#include <set>

namespace kelm {

namespace {

// Tests names against wildcard masks and builds folder listings from the disk and from an
// archive's records. A mask text is split at ";" and upper-cased once, and a name is accepted as
// soon as one part matches it. The free MakeDirList lists a disk folder, and WideMakeDirList
// converts its result to UTF-16. TPak::MakeDirList derives files and subfolders from the stored
// names and, for a folder object with linked archives, lays the disk listing over them.
// DisallowName filters the names in each of these listings.
bool CharMatches(char m, char t) {
    return m == '?' || m == t;
}

// The first position >= from where piece matches text ("?" any character), or npos.
size_t FindPiece(const std::string& text, const std::string& piece, size_t from) {
    if (piece.size() > text.size()) return std::string::npos;
    // The sum stands on the left because text.size() - piece.size() is unsigned. An empty piece
    // matches at once at from, which MatchOne needs for "**" and for a closing "*".
    for (size_t p = from; p + piece.size() <= text.size(); ++p) {
        size_t k = 0;
        while (k < piece.size() && CharMatches(piece[k], text[p + k]))
            ++k;
        if (k == piece.size()) return p;
    }
    return std::string::npos;
}

// lowerName must already be in lower case, as only the list's side is folded here. A null list
// counts as empty.
bool OnList(const std::string& lowerName, const TStringList* list) {
    if (!list) return false;
    for (int32_t i = 0; i < list->Count(); ++i)
        if (LowerCase(list->Strings(i)) == lowerName) return true;
    return false;
}

} // namespace

void TMaska::NovaMaska(const std::string& masks) {
    SubMasky.clear();
    size_t start = 0;
    for (;;) {
        size_t end = masks.find(';', start);
        // Without a further ";" the count is huge and substr stops at the end of the text.
        // "*.txt;*.wav" gives "*.TXT" and "*.WAV"; an empty text gives one empty mask, which
        // matches nothing.
        SubMasky.push_back(UpperCase(masks.substr(start, end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

bool TMaska::MatchOne(const std::string& mask, const std::string& text) {
    // Also guarantees that back() at the end has a character to read.
    if (mask.empty()) return false;
    size_t i = 0, j = 0;
    // The part before the first "*" is tied to the start of the text, character by character.
    while (i < mask.size() && mask[i] != '*') {
        if (j >= text.size() || !CharMatches(mask[i], text[j])) return false;
        ++i;
        ++j;
    }
    // A mask without "*" must use up the whole text: "A?" matches "AB" but not "ABC".
    if (i == mask.size()) return j == text.size();
    ++i; // past the first "*"
    // Runs for i == mask.size() too, so the empty piece after a closing "*" is handled like any
    // other. After the last piece, end + 1 passes the size and ends the loop.
    while (i <= mask.size()) {
        size_t end = mask.find('*', i);
        if (end == std::string::npos) end = mask.size();
        const std::string piece = mask.substr(i, end - i);
        const size_t at = FindPiece(text, piece, j);
        if (at == std::string::npos) return false;
        j = at + piece.size();
        i = end + 1;
    }
    return mask.back() == '*' || j == text.size();
}

bool TMaska::Vyhovuje(const std::string& fileName) const {
    std::string name = UpperCase(fileName);
    // Lets "*.*" accept a name without an extension: "README" is tested as "README.". Folder names
    // go through the same step.
    if (name.find('.') == std::string::npos) name += '.';
    for (const std::string& mask : SubMasky)
        if (MatchOne(mask, name)) return true;
    return false;
}

// Ignores case and returns the first hit, or -1. Each call walks the list and folds every name it
// passes.
int32_t TFileList::IndexOf(const std::string& name) const {
    const std::string lower = LowerCase(name);
    for (size_t i = 0; i < Items.size(); ++i)
        if (LowerCase(Items[i].Name) == lower) return int32_t(i);
    return -1;
}

bool DisallowName(const std::string& name, const TStringList* allow, const TStringList* disallow) {
    const std::string lower = LowerCase(name);
    // A given allow list decides alone and disallow is then ignored, so an empty allow list
    // refuses every name. With both lists null nothing is refused.
    if (allow) return !OnList(lower, allow);
    return OnList(lower, disallow);
}

bool FileInFileListExists(const std::string& name, const TFileList* list) {
    return list && list->IndexOf(name) >= 0;
}

void MakeDirList(const std::string& folder, const std::string& fileMask,
                 const std::string& folderMask, std::unique_ptr<TFileList>& list, bool create,
                 const TStringList* allow, const TStringList* disallow) {
    // With create false an existing list is kept and added to, without a check for duplicates.
    if (create || !list) list = std::make_unique<TFileList>();
    const std::vector<platform::DirEntry> entries = platform::ListDirectory(folder);
    // An empty mask leaves out that kind of entry altogether. Folders come first, with time and
    // size 0.
    if (!folderMask.empty()) {
        TMaska mask(folderMask);
        for (const auto& e : entries)
            if (e.IsDirectory && mask.Vyhovuje(e.Name) && !DisallowName(e.Name, allow, disallow))
                list->Add({e.Name, 0, 0});
    }
    if (!fileMask.empty()) {
        TMaska mask(fileMask);
        // The size field has 32 bits, so a larger file is listed with INT32_MAX instead of a
        // wrapped, possibly negative size.
        for (const auto& e : entries)
            if (!e.IsDirectory && mask.Vyhovuje(e.Name) && !DisallowName(e.Name, allow, disallow))
                list->Add({e.Name, platform::DosTimeFromUnix(std::time_t(e.ModTime)),
                           int32_t(std::min<int64_t>(e.Size, INT32_MAX))});
    }
}

void WideMakeDirList(const std::u16string& folder, const std::string& fileMask,
                     const std::string& folderMask, std::unique_ptr<TFileListW>& list, bool create,
                     const TStringList* allow, const TStringList* disallow) {
    if (create || !list) list = std::make_unique<TFileListW>();
    std::unique_ptr<TFileList> narrow;
    // Always fills a fresh narrow list, so only new names are converted and added to the caller's
    // list.
    MakeDirList(Utf16ToUtf8(folder), fileMask, folderMask, narrow, true, allow, disallow);
    for (const TFileInfo& info : narrow->Items)
        list->Add({Utf8ToUtf16(info.Name), info.Time, info.Size});
}

void TPak::MakeDirList(const std::string& folder, const std::string& fileMask,
                       const std::string& folderMask, std::unique_ptr<TFileList>& list, bool create,
                       const TStringList* allow, const TStringList* disallow) {
    // Stays null unless a disk listing has to be merged with archive records at the end.
    std::unique_ptr<TFileList> disk;
    if (!ReadOnly && HasFolder()) {
        // A folder object lists its own folder on disk, and nothing outside it.
        if (!IsAbsoluteName(folder) && !platform::HasParentReference(folder)) {
            const std::string absolute = GetAbsoluteName(folder);
            // Without linked archives the disk listing is the whole answer and goes straight into
            // the caller's list.
            if (SubPaks.empty()) {
                ::kelm::MakeDirList(absolute, fileMask, folderMask, list, create, allow, disallow);
                return;
            }
            ::kelm::MakeDirList(absolute, fileMask, folderMask, disk, true, allow, disallow);
        } else if (SubPaks.empty()) {
            // Nothing to list for a folder outside the object's own, but the caller still gets a
            // valid list.
            if (create || !list) list = std::make_unique<TFileList>();
            return;
        }
    }
    if (create || !list) list = std::make_unique<TFileList>();

    std::string prefix = TPakFileList::FoldName(folder);
    // The closing separator keeps "data" from also taking in "data2\a.bin". An empty prefix stands
    // for the root and takes every record.
    if (!prefix.empty() && prefix.back() != '\\') prefix += '\\';
    const TMaska files(fileMask);
    std::set<std::string> subFolders; // sorted, each once
    for (const auto& entry : Files) {
        if (!TPakFileList::StartsWithFolded(entry.Name(), prefix)) continue;
        const std::string rest = entry.Name().substr(prefix.size());
        // With prefix "data\", the name "data\maps\a.bin" leaves "maps\a.bin" and yields the
        // subfolder "maps", while "data\b.txt" leaves "b.txt", a file of this folder.
        const size_t sep = rest.find_first_of("\\/");
        if (sep != std::string::npos) {
            subFolders.insert(rest.substr(0, sep));
            continue;
        }
        // The first record of a name wins; later ones, and names the caller's list already held,
        // are skipped.
        if (!fileMask.empty() && files.Vyhovuje(rest) && list->IndexOf(rest) < 0 &&
            !DisallowName(rest, allow, disallow))
            list->Add({rest, entry.Item->Time, entry.Item->Size});
    }
    if (!folderMask.empty()) {
        const TMaska folders(folderMask);
        // The set tells "Maps" from "maps"; the IndexOf test, which ignores case, lets only the
        // first of them in.
        for (const std::string& sub : subFolders)
            if (folders.Vyhovuje(sub) && list->IndexOf(sub) < 0 &&
                !DisallowName(sub, allow, disallow))
                list->Add({sub, 0, 0});
    }
    // Merged last so that the disk wins: a file found in both places keeps its position in the
    // list but takes the time and size from disk.
    if (disk) {
        for (const TFileInfo& info : disk->Items) {
            const int32_t at = list->IndexOf(info.Name);
            if (at >= 0)
                list->GetItem(at) = info;
            else
                list->Add(info);
        }
    }
}

} // namespace kelm

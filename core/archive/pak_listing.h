// Folder listings: file masks (TMaska), the listing of a disk folder and of a folder of an
// archive stack, and the allow/disallow test that mods use to hide files.
//
// A mask set is a ";"-separated text of masks, compared upper-cased. Up to its first "*" a mask
// is compared character by character ("?" any character); after it, each "*"-separated piece is
// taken at its first occurrence from the current position on; unless the mask ends with "*" the
// name must be used up there. A name without a "." gets one appended before it is matched, so
// "*.*" matches names without an extension.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TStringList;

class TMaska {
public:
    TMaska() = default;
    explicit TMaska(const std::string& masks) { NovaMaska(masks); }
    void NovaMaska(const std::string& masks);
    bool Vyhovuje(const std::string& fileName) const;

    std::vector<std::string> SubMasky; // upper case

    // One mask against one text, both as given.
    static bool MatchOne(const std::string& mask, const std::string& text);
};

struct TFileInfo {
    std::string Name;
    uint32_t Time = 0; // DOS date and time
    int32_t Size = 0;
};

class TFileList {
public:
    std::vector<TFileInfo> Items;
    int32_t Count() const { return int32_t(Items.size()); }
    const TFileInfo& GetItem(int32_t index) const { return Items[size_t(index)]; }
    TFileInfo& GetItem(int32_t index) { return Items[size_t(index)]; }
    // The index of a name compared lower-cased, or -1.
    int32_t IndexOf(const std::string& name) const;
    void Add(TFileInfo info) { Items.push_back(std::move(info)); }
};

// The same with UTF-16 names (file names on disk are UTF-8).
struct TFileInfoW {
    std::u16string Name;
    uint32_t Time = 0;
    int32_t Size = 0;
};

class TFileListW {
public:
    std::vector<TFileInfoW> Items;
    int32_t Count() const { return int32_t(Items.size()); }
    const TFileInfoW& GetItem(int32_t index) const { return Items[size_t(index)]; }
    void Add(TFileInfoW info) { Items.push_back(std::move(info)); }
};

// With an allow list: true unless the name is on it; otherwise true when it is on the disallow
// list; with neither, false. Names are compared lower-cased.
bool DisallowName(const std::string& name, const TStringList* allow, const TStringList* disallow);
bool FileInFileListExists(const std::string& name, const TFileList* list);

// Disk listing: the sub-folders matching folderMask, then the plain files matching fileMask, in
// name order, each unless disallowed. create makes a new list; an empty mask lists nothing of its
// kind.
void MakeDirList(const std::string& folder, const std::string& fileMask,
                 const std::string& folderMask, std::unique_ptr<TFileList>& list, bool create,
                 const TStringList* allow, const TStringList* disallow);

// MakeDirList with wide names; masks and the allow/disallow lists apply to the UTF-8 form.
void WideMakeDirList(const std::u16string& folder, const std::string& fileMask,
                     const std::string& folderMask, std::unique_ptr<TFileListW>& list, bool create,
                     const TStringList* allow, const TStringList* disallow);

} // namespace kelm

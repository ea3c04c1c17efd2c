// The archive browser's state and rules without any widget: the open archive and its folder
// tree, the space map, the contents of the current folder, the details of a selection, folder
// navigation by the address list, the size texts, and the interface texts in the languages of
// "pakbrowse.qvsf". The Qt window (programs/pakbrowse) only shows what this computes.
#pragma once

#include "tools/archive/string_file.h"
#include "tools/pakbrowse/pak_tree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

class TPak;

// "500 Bytes", "1.50 KB", "2 KB": divided by 1024 at most four times while a whole unit is left.
std::string FormatByteSize(int64_t bytes);
// The type name of an extension ("txt" or ".txt") that the desktop does not know: "TXT File".
std::string FallbackTypeName(const std::string& extension);

// The space map: one column per pixel of the map, filled where at least half of the column's
// bytes belong to entries.
constexpr int32_t SpaceMapWidth = 199;
struct TSpaceMap {
    std::vector<bool> Filled = std::vector<bool>(SpaceMapWidth, false);
    int64_t Used = 0;   // bytes of all entries' stored bodies
    int64_t Wasted = 0; // bytes before the directory that no entry uses
};
// `progress` (percent) is called each time the rounded percentage of entries done grows.
TSpaceMap WorkOutTheSpace(const TPak& pak, const std::function<void(int32_t)>& progress = {});

// One item of the list: a subfolder or a file of the current folder.
struct TListItem {
    bool IsFolder = false;
    std::string Caption;        // folder name, or the entry's name after its last "\"
    TPakTreeDir* Dir = nullptr; // the folder
    uint32_t Entry = 0;         // the file's index in the archive's entry list
};

// The two lines of the details panel.
struct TFileInfoText {
    std::string Line1;
    bool Bold = true;
    std::string Line2;
};

// The interface texts by index (built-in English, replaced by the current language's lines).
enum class TBrowserText : int32_t {
    File = 0,
    Extract = 1,
    Tools = 2,
    Open = 3,
    Create = 4,
    Exit = 5,
    ExtractTo = 6,
    Rebuild = 7,
    SpaceUsed = 8,
    Used = 9,
    Wasted = 10,
    ColumnFirst = 11, // the six column captions, 11 to 16
};
constexpr int32_t BrowserTextCount = 17;

class TBrowserTexts {
public:
    // Loads "pakbrowse.qvsf" from the folder when it is there and picks the language named in
    // the folder's "kelm.ini" (section "Main", key "Language", "ENG" by default). A damaged
    // string file leaves the built-in texts and no languages.
    void Load(const std::string& programFolder);
    // Text `index` of the current language (the built-in text where it has none).
    std::string Get(TBrowserText text) const;
    std::string Get(int32_t index) const;
    const std::vector<TStringFile_Language>& Languages() const { return file_.Languages; }
    int32_t Current() const { return current_; }
    void Select(int32_t index);
    // Writes the current language's code in upper case to "kelm.ini"; nothing without languages.
    void SaveChoice() const;

private:
    TStringFile file_;
    int32_t current_ = 0;
    std::string folder_;
};

class TPakBrowser {
public:
    TPakBrowser();
    ~TPakBrowser();

    // Opens an archive: "" on success, else the text of the error box ("Cannot open "P"" or the
    // archive unit's complaint). The archive unit opens the path with its extension replaced by
    // ".QVP". `progress` reports the space map's percentage.
    std::string OpenPak(const std::string& path, const std::function<void(int32_t)>& progress = {});
    void ClosePak();
    bool IsOpen() const { return pak_ != nullptr; }
    TPak* Pak() const { return pak_.get(); }
    TPakTree& Tree() { return tree_; }
    const std::string& PakPath() const { return path_; }
    const TSpaceMap& Space() const { return space_; }

    // " pakbrowse v3.3 - " + text (or " pakbrowse v3.3" without), " OFFICIAL QVP" appended for
    // an open official archive.
    std::string Caption(const std::string& text) const;

    // The current folder's subfolders (in the order met), then its files.
    std::vector<TListItem> Items() const;
    // Files directly in the current folder.
    size_t FileCount() const;
    // Folders before files, then the captions; `descending` reverses.
    static bool Before(const TListItem& a, const TListItem& b, bool descending);

    TFileInfoText FileInfo(const std::vector<TListItem>& selection) const;
    // The files the selection covers, a folder counting every file below it.
    uint32_t SelectionFileCount(const std::vector<TListItem>& selection) const;

    void Enter(TPakTreeDir* dir);
    // To the parent folder; false at the root.
    bool Back();
    // "Root\a\b", "Root\a", "Root": the current folder, then each ancestor.
    std::vector<std::string> AddressItems() const;
    // Makes the folder of address item `index` current.
    void ChooseAddress(size_t index);

private:
    std::unique_ptr<TPak> pak_;
    TPakTree tree_;
    std::string path_;
    TSpaceMap space_;
};

} // namespace kelm

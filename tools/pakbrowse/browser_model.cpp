// The archive browser's state and rules: see browser_model.h.
#include "tools/pakbrowse/browser_model.h"

#include "core/archive/pak.h"
#include "core/text/ini_file.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/utf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace kelm {

namespace {

// Indexed by the numbers of TBrowserText, the same numbers that pick a line in the language file,
// so the order here must not change on its own.
const std::array<const char*, BrowserTextCount> BuiltInTexts = {
    "File",          "Extract",         "Tools",      "Open", "Create", "Exit",
    "Extract To",    "Rebuild",         "Space Used", "Used", "Wasted", "Filename",
    "Original Size", "Compressed Size", "Position",   "Date", "Time"};

// Accepts both separators: "maps\old/a.txt" gives "a.txt", and a name without a separator comes
// back whole.
std::string BaseName(const std::string& entryName) {
    const size_t sep = entryName.find_last_of("\\/");
    return sep == std::string::npos ? entryName : entryName.substr(sep + 1);
}

} // namespace

// Divides by 1024 while at least one whole larger unit remains, up to TB. 1023 stays "1023 Bytes",
// 1536 becomes "1.50 KB", and 2048 becomes "2 KB" because a ".00" ending is dropped.
std::string FormatByteSize(int64_t bytes) {
    static const char* const Units[] = {"Bytes", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int steps = 0;
    while (steps < 4 && std::trunc(value / 1024.0) > 0) {
        value /= 1024.0;
        ++steps;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    if (number.size() > 3 && number.compare(number.size() - 3, 3, ".00") == 0)
        number.resize(number.size() - 3);
    return number + " " + Units[steps];
}

std::string FallbackTypeName(const std::string& extension) {
    std::string ext = extension;
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    return UpperCase(ext) + " File";
}

// Spreads each entry's stored bytes over SpaceMapWidth columns of equal size. With 100 bytes per
// column, an entry at 250 of size 200 adds 50 bytes to column 2, 100 to column 3 and 50 to column
// 4.
TSpaceMap WorkOutTheSpace(const TPak& pak, const std::function<void(int32_t)>& progress) {
    TSpaceMap map;
    // Whole division: an archive with fewer bytes than columns gives 0, and the tests on perColumn
    // then leave every column unfilled instead of dividing by zero.
    const int64_t perColumn = pak.LastHeaderStart / SpaceMapWidth;
    std::vector<int64_t> used(SpaceMapWidth, 0);
    const size_t count = pak.Files.Count();
    int32_t shown = -1;
    for (size_t i = 0; i < count; ++i) {
        const TPakItem& item = *pak.Files[i].Item;
        const int64_t begin = item.Pos, end = int64_t(item.Pos) + std::max<int32_t>(item.Size, 0);
        if (perColumn > 0 && end > begin) {
            const int64_t first = begin / perColumn;
            // end is exclusive, so end - 1 is the last byte used. The cap is needed because the
            // remainder of the division above lies past the last column.
            const int64_t last = std::min<int64_t>((end - 1) / perColumn, SpaceMapWidth - 1);
            for (int64_t x = std::max<int64_t>(first, 0); x <= last; ++x) {
                const int64_t lo = std::max(begin, x * perColumn);
                const int64_t hi = std::min(end, (x + 1) * perColumn);
                if (hi > lo) used[size_t(x)] += hi - lo;
            }
        }
        map.Used += std::max<int32_t>(item.Size, 0);
        const auto percent = int32_t(std::lround(double(i + 1) * 100.0 / double(count)));
        if (percent > shown) {
            shown = percent;
            if (progress) progress(percent);
        }
    }
    // A column counts as filled from half its bytes upward: 50 of 100 is enough, 49 is not.
    for (int32_t x = 0; x < SpaceMapWidth; ++x)
        map.Filled[size_t(x)] = perColumn > 0 && used[size_t(x)] * 2 >= perColumn;
    // Whatever lies before LastHeaderStart and is not covered by the entries' sizes counts as
    // wasted, gaps between bodies included.
    map.Wasted = pak.LastHeaderStart - map.Used;
    return map;
}

// Resets everything first, so a missing or unreadable language file leaves the built-in texts in
// use and nothing from an earlier Load. The language code in kelm.ini is read only when there are
// languages to choose from.
void TBrowserTexts::Load(const std::string& programFolder) {
    folder_ = programFolder;
    file_ = TStringFile();
    current_ = 0;
    const std::string qvsf = (std::filesystem::path(folder_) / "pakbrowse.qvsf").string();
    if (!platform::FileExists(qvsf)) return;
    try {
        file_.LoadFromFile(qvsf);
    } catch (const std::exception&) {
        file_ = TStringFile();
        return;
    }
    const TIniFile ini((std::filesystem::path(folder_) / "kelm.ini").string());
    const std::string code = ini.ReadString("Main", "Language", "ENG");
    current_ = file_.LanguageIndex(platform::Utf8ToUtf16(code));
}

// A negative index, meaning no choice, keeps the current language. There is no upper check here
// because Get and SaveChoice fall back to the first language when the index is too large.
void TBrowserTexts::Select(int32_t index) {
    if (index >= 0) current_ = index;
}

std::string TBrowserTexts::Get(TBrowserText text) const {
    return Get(int32_t(text));
}

// Looks in the chosen language first, then in the built-in texts, and gives an empty text when
// neither has the index. If a language has only 10 lines, index 12 still yields "Original Size".
std::string TBrowserTexts::Get(int32_t index) const {
    const auto& languages = file_.Languages;
    const int32_t language = current_ < int32_t(languages.size()) ? current_ : 0;
    if (!languages.empty() && index >= 0 &&
        size_t(index) < languages[size_t(language)].Lines.size())
        return platform::Utf16ToUtf8(languages[size_t(language)].Lines[size_t(index)]);
    return index >= 0 && index < BrowserTextCount ? BuiltInTexts[size_t(index)] : "";
}

void TBrowserTexts::SaveChoice() const {
    const auto& languages = file_.Languages;
    // With no languages loaded there was nothing to choose, so the language stored in kelm.ini is
    // left alone.
    if (languages.empty()) return;
    const int32_t language = current_ < int32_t(languages.size()) ? current_ : 0;
    TIniFile ini((std::filesystem::path(folder_) / "kelm.ini").string());
    ini.WriteString("Main", "Language",
                    UpperCase(platform::Utf16ToUtf8(languages[size_t(language)].ShortName)));
}

TPakBrowser::TPakBrowser() = default;
TPakBrowser::~TPakBrowser() {
    ClosePak();
}

// Returns an empty text on success and otherwise the message to show. The previous archive is
// closed before the new one is tried, so a failure leaves the browser with none open.
std::string TPakBrowser::OpenPak(const std::string& path,
                                 const std::function<void(int32_t)>& progress) {
    ClosePak();
    {
        // Opened only to give a clear message for a file that cannot be read; the block ends the
        // probe before TPak opens the archive itself.
        platform::File probe;
        if (!probe.Open(path, platform::File::Mode::Read)) return "Cannot open \"" + path + "\"";
    }
    try {
        // TPak is given the path without its extension, behind a "|". Only the last extension
        // goes: "maps.old.pak" becomes "maps.old".
        std::filesystem::path base(path);
        base.replace_extension();
        pak_ = std::make_unique<TPak>("PakFile", "", "|" + base.string());
    } catch (const std::exception& e) {
        pak_.reset();
        return e.what();
    }
    path_ = path;
    // The tree gets a plain pointer to the archive and then the entry numbers, which are the
    // positions in pak_->Files that Items later hands out as Entry.
    tree_.SetPak(pak_.get());
    for (size_t i = 0; i < pak_->Files.Count(); ++i)
        tree_.AddEntry(uint32_t(i));
    space_ = WorkOutTheSpace(*pak_, progress);
    return {};
}

void TPakBrowser::ClosePak() {
    // The tree goes first because it holds a pointer to the archive that the next line destroys.
    tree_.Clear();
    pak_.reset();
    space_ = TSpaceMap();
    path_.clear();
}

std::string TPakBrowser::Caption(const std::string& text) const {
    std::string caption = text.empty() ? " pakbrowse v3.3" : " pakbrowse v3.3 - " + text;
    if (pak_ && pak_->ExtraInfo.IsOfficial) caption += " OFFICIAL QVP";
    return caption;
}

// Folders come first, then files. A folder item points into the tree and its Entry of 0 means
// nothing; a file item has no Dir. The pointers must not be used after ClosePak.
std::vector<TListItem> TPakBrowser::Items() const {
    std::vector<TListItem> items;
    if (!pak_) return items;
    const TPakTreeDir* dir = tree_.Shown();
    for (const auto& sub : dir->SubDirs)
        items.push_back({true, sub->Name, sub.get(), 0});
    for (const uint32_t e : dir->Entries)
        items.push_back({false, BaseName(pak_->Files[e].Name()), nullptr, e});
    return items;
}

size_t TPakBrowser::FileCount() const {
    return pak_ ? tree_.Shown()->Entries.size() : 0;
}

// Folders stay in front in both directions; only the caption order turns round. Equal captions
// give false either way, as a sort requires, so descending must not be written as the negation of
// ascending.
bool TPakBrowser::Before(const TListItem& a, const TListItem& b, bool descending) {
    if (a.IsFolder != b.IsFolder) return a.IsFolder;
    const int order = a.Caption.compare(b.Caption);
    return descending ? order > 0 : order < 0;
}

// Describes the current folder when nothing is selected, a single item by its caption, and several
// by count and total size. Folders are counted but add no size: a folder with files of 1024 and
// 512 bytes gives "3 items selected." and "Total File Size: 1.50 KB".
TFileInfoText TPakBrowser::FileInfo(const std::vector<TListItem>& selection) const {
    if (selection.empty()) {
        const TPakTreeDir* dir = tree_.Current;
        return {dir ? dir->Name : "Root", true, "File Folder"};
    }
    if (selection.size() == 1) {
        const TListItem& item = selection.front();
        if (item.IsFolder) return {item.Caption, true, "File Folder"};
        // The window puts the desktop's type name in front.
        return {item.Caption, true,
                "\n\nSize: " + FormatByteSize(pak_ ? pak_->Files[item.Entry].Item->OrigSize : 0)};
    }
    int64_t total = 0;
    for (const TListItem& item : selection)
        if (!item.IsFolder && pak_) total += pak_->Files[item.Entry].Item->OrigSize;
    return {std::to_string(selection.size()) + " items selected.", false,
            total == 0 ? std::string() : "Total File Size: " + FormatByteSize(total)};
}

// Counts files as ExtractTo does, except that an empty selection is 0 here while ExtractTo takes
// it as the whole archive.
uint32_t TPakBrowser::SelectionFileCount(const std::vector<TListItem>& selection) const {
    uint32_t count = 0;
    for (const TListItem& item : selection)
        count += item.IsFolder ? CountDirEntries(item.Dir) : 1;
    return count;
}

// The root is stored as a null Current, never as its own pointer; Back, FileInfo and AddressItems
// rely on that. A null argument changes nothing.
void TPakBrowser::Enter(TPakTreeDir* dir) {
    if (dir) tree_.Current = dir == tree_.Root.get() ? nullptr : dir;
}

bool TPakBrowser::Back() {
    if (!tree_.Current) return false;
    TPakTreeDir* parent = tree_.Current->Parent;
    tree_.Current = parent == tree_.Root.get() ? nullptr : parent;
    return true;
}

// Lists the current folder first and then each parent up to "Root". The root itself has no Parent,
// which ends the loop, and its line is added afterwards.
std::vector<std::string> TPakBrowser::AddressItems() const {
    std::vector<std::string> items;
    for (const TPakTreeDir* dir = tree_.Current; dir && dir->Parent; dir = dir->Parent)
        items.push_back("Root\\" + DirPath(dir));
    items.emplace_back("Root");
    return items;
}

// The index into AddressItems equals the number of levels to climb: 0 stays, 1 goes to the parent.
// An index past the end stops at the root.
void TPakBrowser::ChooseAddress(size_t index) {
    for (size_t i = 0; i < index && tree_.Current; ++i)
        Back();
}

} // namespace kelm

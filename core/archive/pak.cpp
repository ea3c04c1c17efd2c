// The archive object: creation, mounting, lookups, in-use tracking, reading and linking.
#include "core/archive/pak.h"

#include "core/archive/pak_globals.h"
#include "platform/atomic_file.h"
#include "platform/dialog.h"
#include "platform/path.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <new>

namespace kelm {

namespace {

// A trailing separator of either kind counts.
bool EndsWithSeparator(const std::string& s) {
    return !s.empty() && platform::IsPathSeparator(s.back());
}

bool HasWavExtension(const std::string& name) {
    return name.size() >= 4 && LowerCase(name.substr(name.size() - 4)) == ".wav";
}

} // namespace

// ---- helpers ----

bool IsAbsoluteName(const std::string& name) {
    return platform::IsAbsolutePath(name);
}

// An empty path becomes a lone "\", and a path that already ends in either separator is returned
// unchanged.
std::string AddBackSlash(const std::string& path) {
    return EndsWithSeparator(path) ? path : path + "\\";
}

// Ignores letter case but not the kind of separator: "a/b" and "a\b" differ here, while
// TPakFileList::CompareNames treats them as equal.
bool Identical(const std::string& a, const std::string& b) {
    return a.size() == b.size() && LowerCase(a) == LowerCase(b);
}

bool BegWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && Identical(text.substr(0, prefix.size()), prefix);
}

bool StrStartMatch(const std::string& text, const std::string& prefix) {
    return LowerCase(text).rfind(LowerCase(prefix), 0) == 0;
}

// An empty path is refused with an exception instead of being taken for the current folder.
void ForceDirectories(const std::string& path) {
    if (path.empty()) throw EPakException("ForceDirectories failed");
    platform::CreateDirectories(path);
}

bool DirectoryExists(const std::string& path) {
    return platform::DirectoryExists(path);
}

// The copy keeps the PakFile pointer of its source. Code that moves a record into another object's
// list has to set it anew, as AddPakFile does.
std::unique_ptr<TPakItem> CopyPPI(const TPakItem& item) {
    return std::make_unique<TPakItem>(item);
}

void CopyTPI(const TPakItem& from, TPakItem& to) {
    to = from;
}

// ---- the entry list ----

namespace {

// The one definition of when two characters of a name are equal. FoldName, CompareNames and
// StartsWithFolded all go through it; if one of them folded differently, the sorted list and its
// searches would disagree.
char FoldChar(char c) {
    return c == '/' ? '\\' : AsciiLowerChar(c);
}

} // namespace

// Replaces characters one for one, so the key is as long as the name and positions in one are
// valid in the other. RemoveBasePath relies on that.
std::string TPakFileList::FoldName(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        c = FoldChar(c);
    return key;
}

// Gives the order in which FoldName's keys would sort, without building them. Bytes are compared
// as unsigned, so those from 0x80 up come after ASCII whatever the sign of char. A name that is
// the beginning of another comes first, and "Lua/A.lua" equals "lua\a.LUA".
int TPakFileList::CompareNames(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(FoldChar(a[i]));
        const auto y = static_cast<unsigned char>(FoldChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Only the name is folded here. A prefix with a capital letter or a "/" never matches, so callers
// must pass it through FoldName first.
bool TPakFileList::StartsWithFolded(std::string_view name, std::string_view foldedPrefix) {
    if (name.size() < foldedPrefix.size()) return false;
    for (size_t i = 0; i < foldedPrefix.size(); ++i)
        if (FoldChar(name[i]) != foldedPrefix[i]) return false;
    return true;
}

// The position of the first entry not less than the name, which is the list's length if there is
// none. It needs the list sorted by CompareNames, an order that each method adding entries must
// keep.
size_t TPakFileList::LowerBound(std::string_view name) const {
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const Entry& e, std::string_view k) { return CompareNames(e.Item->FileName, k) < 0; });
    return size_t(it - entries_.begin());
}

// Of several equal names this finds the front one, which is why the adding methods put the newest
// entry in front of its equals.
int64_t TPakFileList::IndexOf(const std::string& name) const {
    const size_t i = LowerBound(name);
    return (i < entries_.size() && CompareNames(entries_[i].Item->FileName, name) == 0) ? int64_t(i)
                                                                                        : -1;
}

TPakItem* TPakFileList::Find(const std::string& name) const {
    const int64_t i = IndexOf(name);
    return i < 0 ? nullptr : entries_[size_t(i)].Item.get();
}

// The new item goes before any equal names and so answers lookups from now on. The returned
// pointer stays good when later insertions shift the list, because the entries own their items
// through pointers; it ends when the entry is deleted.
TPakItem* TPakFileList::Add(std::unique_ptr<TPakItem> item) {
    const size_t i = LowerBound(item->FileName);
    TPakItem* raw = item.get();
    entries_.insert(entries_.begin() + std::ptrdiff_t(i), Entry{std::move(item)});
    return raw;
}

// Gives the same result as calling Add for each item in turn, but with one sort and one merge
// instead of an insertion, and a shift of the list, for each. Items b(1), a(2), B(3) are reversed
// to B(3), a(2), b(1) and sorted to a(2), B(3), b(1), so a search for "b" finds item 3.
void TPakFileList::AddMany(std::vector<std::unique_ptr<TPakItem>> items) {
    auto byName = [](const Entry& a, const Entry& b) {
        return CompareNames(a.Item->FileName, b.Item->FileName) < 0;
    };
    std::vector<Entry> added;
    added.reserve(items.size());
    // Strictly ascending already (no equal names): that is the order they end in.
    bool ascending = true;
    // Equal neighbours count as not ascending. They need the reversal below, which puts the later
    // one in front.
    for (size_t i = 1; i < items.size() && ascending; ++i)
        ascending = CompareNames(items[i - 1]->FileName, items[i]->FileName) < 0;
    if (ascending) {
        for (auto& item : items)
            added.push_back(Entry{std::move(item)});
    } else {
        // Reversed, then sorted stably: of equal names the one given last stays in front, as
        // it would after being inserted before its equals.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            added.push_back(Entry{std::move(*it)});
    }
    // Frees the emptied pointer array before the merge allocates its own list, which keeps the
    // peak memory down.
    std::vector<std::unique_ptr<TPakItem>>().swap(items);
    if (!ascending) std::stable_sort(added.begin(), added.end(), byName);
    if (entries_.empty()) {
        // A mount into an empty list: nothing to merge with, so no second list is made.
        entries_.swap(added);
        return;
    }
    // std::merge takes from its first range on a tie, so `added` has to be the first argument for
    // the new entries to win. The items themselves stay where they are; only the entries that own
    // them move.
    std::vector<Entry> merged;
    merged.reserve(entries_.size() + added.size());
    // New entries go in front of equal names already present.
    std::merge(std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()),
               std::back_inserter(merged), byName);
    entries_.swap(merged);
}

// Comparing neighbours is enough because the list is sorted. The one returned is the front entry
// of the first equal pair, or nullptr when all names differ.
const TPakItem* TPakFileList::FirstDuplicate() const {
    for (size_t i = 1; i < entries_.size(); ++i)
        if (CompareNames(entries_[i - 1].Item->FileName, entries_[i].Item->FileName) == 0)
            return entries_[i - 1].Item.get();
    return nullptr;
}

// Destroys the item along with its entry, so pointers to it end here. The index must be less than
// Count().
void TPakFileList::Delete(size_t index) {
    entries_.erase(entries_.begin() + std::ptrdiff_t(index));
}

// Takes out all entries that came from one linked archive in a single pass. The others keep their
// order, so the list stays sorted.
void TPakFileList::DeleteOf(const TPak* pakFile) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [pakFile](const Entry& e) { return e.Item->PakFile == pakFile; }),
                   entries_.end());
}

// ---- the object ----

TPak::TPak(const std::string& APakVarName, const std::string& APakDir, const std::string& APakName,
           bool ADisableZLIB, bool ADisableProgress, bool ADisableXOR, bool MakeEmpty)
    : DisableZLIB(ADisableZLIB), DisableXOR(ADisableXOR), PakVarName(APakVarName),
      PakThreadID(std::this_thread::get_id()), DisableProgress(ADisableProgress) {
    // A relative folder is meant relative to ExeDir. The separator added at the end lets
    // GetAbsoluteName join by plain concatenation, and keeps RemoveBasePath and the prefix test in
    // FindFile from matching a sibling folder whose name merely begins the same.
    if (!APakDir.empty()) {
        std::string dir = IsAbsoluteName(APakDir) ? APakDir : ExeDir + APakDir;
        dir = platform::ToNativeSeparators(AddBackSlash(dir));
        // Loose files are looked up by absolute name: a game folder given relative to the
        // starting folder is made absolute here, once.
        if (!IsAbsoluteName(dir)) {
            std::error_code ec;
            const std::filesystem::path full = std::filesystem::absolute(dir, ec);
            if (!ec) dir = AddBackSlash(full.lexically_normal().string());
        }
        PakDir = dir;
    } else {
        PakDir = "\\";
    }
    registryLine_ = APakName + " | " + PakDir;
    RegisterOpenPak(registryLine_, this);
    PakLog("Opening: " + registryLine_);
    VFS = std::make_unique<TPakVFS>(this);
    // Giving an archive name is what makes the object read-only. An object with only a folder
    // mounts nothing here and finds its loose files at lookup time in FindFile.
    ReadOnly = !APakName.empty();
    if (ReadOnly && !MakeEmpty) {
        // A leading "|" means that the rest is a complete path; otherwise the name is relative to
        // ExeDir. "|/tmp/a" opens "/tmp/a.QVP", while "a" opens "a.QVP" in ExeDir.
        PakName = (APakName[0] == '|' ? APakName.substr(1) : ExeDir + APakName) + ".QVP";
        try {
            // A missing archive is an error only without a folder to build it from. With a folder,
            // RebuildPak runs before the mount in both cases, told by its argument whether the
            // archive file is already there.
            if (!platform::FileExists(PakName)) {
                if (!HasFolder()) throw EPakException("File not found: " + PakName);
                RebuildPak(false);
            } else if (HasFolder()) {
                RebuildPak(true);
            }
            MountPakFile();
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the entry
            // made by RegisterOpenPak has to be withdrawn here, or the registry would keep a
            // pointer to a dead object.
            UnregisterOpenPak(this);
            throw;
        }
    }
}

TPak::~TPak() {
    // What is still in use is logged before the handles still open are closed (which releases
    // their entries): a handle nobody closed is the very thing the log is meant to show.
    for (const auto& line : ActivePPI)
        PakLog("NOT CLOSED: " + line.second);
    if (VFS) VFS->CloseAll();
    FH.Close();
    PakLog("Closing: " + registryLine_ + " : TotalOpenTime:" + std::to_string(Stat.TimeOpen) +
           " TotalReadTime:" + std::to_string(Stat.TimeRead));
    // The entries go before the linked archives, because those taken from a link carry a plain
    // pointer to its object.
    Files.Clear();
    looseRecords_.clear();
    VFS.reset();
    // Links are closed in the reverse of the order in which they were made.
    while (!SubPaks.empty())
        SubPaks.pop_back();
    UnregisterOpenPak(this);
}

// Replaces the entry list by that of the file PakName. If the file does not open, the object is
// left with an empty list and no exception; if its directory is refused, the list is emptied, the
// file closed and the exception passed on.
void TPak::MountPakFile(bool updating) {
    (void)updating; // records are plain copies either way
    ExtraInfo.UsesPassword = false;
    ExtraInfo.Password.clear();
    Files.Clear();
    FH.Close();
    if (!FH.Open(PakName, platform::File::Mode::Read)) return;
    FilePakSource src(FH);
    PakDirectory dir;
    // Each record goes straight into its own entry as the directory inflates: a mount holds no
    // copy of the whole directory, so its memory is what the entries themselves need.
    std::vector<std::unique_ptr<TPakItem>> records;
    // A local copy of the hook, so that Begin, Entry and End of one mount go to the same receiver
    // even if the global is changed meanwhile.
    const TPakMountProgressHook progress = PakMountProgress;
    bool begun = false;
    try {
        ReadPakRecords(src, PakName, dir, [&](TPakItem&& item) {
            // Done at the first record and not before the call, because the count is known only
            // once the reader has begun on the directory.
            if (records.empty()) records.reserve(size_t(dir.Count));
            if (item.FileName.empty())
                throw EPakException("File " + PakName + " has an entry without a name.");
            // Begin waits for the first named record, so an archive without entries reports no
            // progress at all. With three records the steps are Begin 0 of 3, Entry 0, 1 and 2,
            // then End 3 of 3.
            if (progress && !begun) {
                begun = true;
                progress(TPakMountStep::Begin, PakName, 0, int32_t(dir.Count));
            }
            if (progress)
                progress(TPakMountStep::Entry, PakName, int32_t(records.size()),
                         int32_t(dir.Count));
            records.push_back(std::make_unique<TPakItem>(std::move(item)));
        });
        if (begun)
            progress(TPakMountStep::End, PakName, int32_t(records.size()), int32_t(dir.Count));
        // Names that differ only in letter case (or separator) are one file to the game: the
        // entry given last answers, as a later linked archive would. Only the extracting tools,
        // which would write both onto one file, refuse the second.
        Files.AddMany(std::move(records));
    } catch (...) {
        // Gives a receiver that saw Begin its matching End on failure too. `begun` is set only
        // when there is a hook, so the call needs no further test.
        if (begun) progress(TPakMountStep::End, PakName, 0, 0);
        Files.Clear();
        FH.Close();
        throw;
    }
    // The header data is taken over only after all records have been accepted.
    ExtraInfo = dir.ExtraInfo;
    SPakHeader = dir.SPakHeader;
    SPakHeaderv2 = dir.SPakHeaderv2;
    LastHeaderStart = dir.LastHeaderStart;
}

// Closes only the file. The entries stay listed, but their bodies can no longer be read through
// this handle.
void TPak::UnMountPakFile() {
    FH.Close();
}

std::unique_ptr<TPakItem> TPak::MakeLooseRecord(const std::string& name,
                                                const std::string& diskPath) const {
    auto item = std::make_unique<TPakItem>();
    item->Sign = 0;
    item->CompType = CT_None;
    uint32_t dos = 0;
    platform::GetFileDosTime(diskPath, dos);
    item->Time = dos;
    // Sizes in a record are 32-bit: a negative result is recorded as 0, and a file of 3 GiB
    // (3221225472 bytes) as 2147483647.
    const int64_t size = platform::GetFileSize(diskPath);
    const int32_t size32 = int32_t(std::clamp<int64_t>(size, 0, INT32_MAX));
    item->Size = size32;
    item->OrigSize = size32;
    item->Pos = 0;
    // The whole name: it is the entry's key in the list (the archive writer cuts names to the
    // record's 127 bytes when it stores them).
    item->FileName = name;
    item->DiskPath = diskPath;
    return item;
}

// Finds an entry and marks it as in use. Each non-null result must be given back once through
// UnFindFile; until then RemovePakFile refuses to unlink the archive it came from. The name may be
// an entry of the list, a file inside the object's folder, or an absolute path.
TPakItem* TPak::FindFile(const std::string& name) {
    std::string lookup = name;
    TPakItem* item = nullptr;
    // An entry already listed, for example from a linked archive, goes before a loose file of the
    // same relative name. Clearing `lookup` makes a name that leaves the folder end as not found.
    if (!ReadOnly && HasFolder() && !Files.Find(lookup)) {
        // Loose files of a folder object: only names that stay inside the folder, relative
        // or absolute (as GetAbsoluteName gives them).
        if (platform::IsContainedRelativeName(lookup))
            lookup = GetAbsoluteName(lookup);
        else if (!IsAbsoluteName(lookup) || platform::HasParentReference(lookup) ||
                 !BegWith(platform::ToNativeSeparators(lookup), PakDir))
            lookup.clear();
    }
    if (!lookup.empty() && IsAbsoluteName(lookup) && platform::FileExists(lookup)) {
        auto record = MakeLooseRecord(lookup, platform::ResolvePath(lookup));
        // An object that is not read-only makes a new record at each lookup, so time and size are
        // those on disk now; looseRecords_ owns it until its last use ends. A read-only object
        // adds the record to its list once, where the search below and later lookups find it.
        if (!ReadOnly) {
            item = record.get();
            looseRecords_.push_back(std::move(record));
        } else if (!Files.Find(lookup)) {
            Files.Add(std::move(record));
        }
    }
    if (!item && !lookup.empty()) item = Files.Find(lookup);
    if (!item) {
        // Leaves before the messages are put together, so failed lookups cost little while the log
        // is off.
        if (!PakLogOn()) return nullptr;
        if (FFFromFE)
            PakLog("NEGATIVE result for FileExists: " + name);
        else
            PakLog("*********** WARNING *********: Cannot open: " + name);
        return nullptr;
    }
    // The use is noted twice: by folded name, which the destructor logs if it is never given back,
    // and as a count by record address, which IsInUse reads. UnFindFile must undo both.
    ActivePPI.emplace(TPakFileList::FoldName(item->FileName), item->FileName);
    ++inUse_[item];
    return item;
}

// Gives back one use taken by FindFile. Null is ignored, but a name that is not marked as active
// throws, as the calls are then out of balance.
void TPak::UnFindFile(TPakItem* item) {
    if (!item) return;
    auto it = ActivePPI.find(TPakFileList::FoldName(item->FileName));
    if (it == ActivePPI.end())
        throw EPakException("TPak.UnFindFile failed. FileName=\"" + item->FileName + "\"");
    ActivePPI.erase(it);
    // An entry opened twice goes from 2 to 1 here and still counts as in use; the second release
    // removes it from the map, since IsInUse tests only for presence.
    if (auto use = inUse_.find(item); use != inUse_.end() && --use->second <= 0) inUse_.erase(use);
    if (!ReadOnly && !item->PakFile) {
        auto loose = std::find_if(looseRecords_.begin(), looseRecords_.end(),
                                  [item](const auto& r) { return r.get() == item; });
        // A loose record is destroyed with its last use, so the caller's pointer is invalid after
        // this call. Records that belong to the list are not found in looseRecords_ and stay.
        if (loose != looseRecords_.end() && !inUse_.count(item)) looseRecords_.erase(loose);
    }
}

// Asks about this very record, not its name: another entry of the same name may be in use while
// this one is not.
bool TPak::IsInUse(const TPakItem* item) const {
    return inUse_.count(item) != 0;
}

// Reads and decodes a whole entry. No bytes with `failed` false means the name is missing or the
// entry empty; with `failed` true, the read came up short or memory ran out. Exceptions from
// decoding pass through to the caller. `info` becomes a copy of the entry's record only when its
// bytes were read.
std::optional<std::vector<uint8_t>> TPak::ReadEntry(const std::string& name, TPakItem& info,
                                                    bool& failed) {
    info = TPakItem{};
    failed = false;
    const int32_t handle = VFS->FileOpen(name, VFS_AllowWholeFile);
    if (handle < 0) return std::nullopt;
    // Closes the handle on every way out, including the early returns and an exception thrown
    // while decoding.
    struct Closer {
        TPakVFS& vfs;
        int32_t handle;
        ~Closer() { vfs.FileClose(handle); }
    } closer{*VFS, handle};

    const int32_t size = VFS->GetFileSize(handle);
    if (size <= 0) return std::nullopt;
    CheckInMemorySize(size, name);
    const TPakItem& record = *VFS->VFilesFindHandle(handle)->PPI;
    // Bodies above the limit take the path below with a buffer of their own, so one large entry
    // does not leave the kept buffer at its size for the object's whole life.
    if (record.CompType == CT_ZLIB && size <= ScratchReadLimit) {
        // Most entries are zlib bodies read to be inflated at once: their stored bytes go
        // through one buffer the object keeps, so reading an entry touches no fresh memory but
        // the decoded bytes it returns.
        if (scratch_.size() < size_t(size)) scratch_.resize(size_t(size));
        if (VFS->FileRead(handle, scratch_.data(), size) != size) {
            failed = true;
            return std::nullopt;
        }
        // Copied while the handle is open, because closing it releases the record. The archive
        // pointer is cleared in the copy, which may outlive the link.
        info = record;
        info.PakFile = nullptr;
        return InflatePakBody(scratch_.data(), size_t(size), info, name);
    }
    std::vector<uint8_t> data;
    try {
        data.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        failed = true;
        return std::nullopt;
    }
    if (VFS->FileRead(handle, data.data(), size) != size) {
        failed = true;
        return std::nullopt;
    }
    info = *VFS->VFilesFindHandle(handle)->PPI;
    info.PakFile = nullptr;
    DecodePakBody(data, info, name);
    return data;
}

std::optional<std::vector<uint8_t>> TPak::GetMemAndReadFile_PlusInfo(const std::string& name,
                                                                     TPakItem& info) {
    bool failed = false;
    return ReadEntry(name, info, failed);
}

// `size` tells apart what the missing bytes alone cannot: -1 for a failed read, 0 for a missing or
// empty entry, else the decoded length. Bytes that decode to nothing are also returned as no value
// with size 0, so callers meet only one form of an empty file.
std::optional<std::vector<uint8_t>> TPak::GetMemAndReadFile_RS(const std::string& name,
                                                               int32_t& size) {
    bool failed = false;
    TPakItem info;
    auto data = ReadEntry(name, info, failed);
    size = failed ? -1 : data ? int32_t(data->size()) : 0;
    if (data && data->empty()) return std::nullopt;
    return data;
}

std::optional<std::vector<uint8_t>> TPak::GetMemAndReadFile(const std::string& name) {
    TPakItem info;
    return GetMemAndReadFile_PlusInfo(name, info);
}

std::optional<std::vector<uint8_t>> TPak::GetMemAndReadFile_WE(const std::string& name) {
    return GetMemAndReadFile(name);
}

bool TPak::SaveFileTo(const std::string& name, const std::string& fileName) {
    TPakItem info;
    bool failed = false;
    auto data = ReadEntry(name, info, failed);
    // Without data the entry may still exist and be empty. FileExists decides: an empty entry is
    // written as a file of length 0, a missing one returns false and creates nothing.
    if (failed || (!data && !VFS->FileExists(name))) return false;
    try {
        platform::AtomicFile out(fileName);
        if (data) out.Write(data->data(), data->size());
        // The time is set on the temporary file before Commit, so the file has its time as soon as
        // it appears under its final name.
        platform::SetFileDosTime(out.TempPath(), info.Time);
        out.Commit();
    } catch (const platform::FileWriteError&) {
        return false;
    }
    return true;
}

// ---- linking ----

TAddRule AddRuleFromNumber(int number) {
    // Only the listed numbers may be cast: PassesFilter lets everything through for a value it
    // does not know, so a wrong number has to be stopped here.
    switch (number) {
    case -1:
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 999:
        return TAddRule(number);
    default:
        throw EPakException("Unknown archive filter " + std::to_string(number));
    }
}

// Decides whether an entry of a linked archive is taken. `held` tells whether the linking object
// already has the name, and the rules that test it refuse such entries. Under NewSounds, "a\b.WAV"
// passes if it is not held, and "a\b.tga" never does.
bool TPak::PassesFilter(const std::string& name, TAddRule AddRule, bool held) {
    const std::string lower = LowerCase(name);
    const bool wav = HasWavExtension(name);
    switch (AddRule) {
    case TAddRule::All:
        return true;
    case TAddRule::NewMissions:
        return BegWith(name, "missions") && !held;
    case TAddRule::NewGrounds:
        return BegWith(name, "groundbi") && !held;
    case TAddRule::DialogAndVideoSounds:
        return (lower.find("dialogs") != std::string::npos ||
                lower.find("videos") != std::string::npos) &&
               wav;
    // The loading images are matched with either separator between their folders.
    case TAddRule::NewMissionsAndGrounds:
        return (BegWith(name, "missions") || BegWith(name, "groundbi") ||
                BegWith(TPakFileList::FoldName(name), "interface\\loadimgs")) &&
               !held;
    case TAddRule::NewSounds:
        return wav && !held;
    case TAddRule::NewOtherThanSounds:
        return !wav && !held;
    case TAddRule::Sounds:
        return wav;
    case TAddRule::OtherThanSounds:
        return !wav;
    case TAddRule::Previews:
        return lower.find("preview.tga") != std::string::npos;
    case TAddRule::Faces:
        return BegWith(name, "ape") || BegWith(name, "empty") || BegWith(name, "female") ||
               BegWith(name, "male");
    case TAddRule::NotHeld:
        return !held;
    }
    // Reached only with a value outside the cases above.
    return true;
}

std::string TPak::FindLinkedArchive(const std::string& name) const {
    // The disc and its cache do not exist on this platform: the second-disc folder, the game
    // folder, then the name as given.
    const std::string file = name + ".QVP";
    // The result must be non-empty to mean found. For an absolute name the "/" is only that sign,
    // and AddPakFile then uses the name itself as the path.
    if (IsAbsoluteName(name)) return platform::FileExists(file) ? std::string("/") : std::string();
    for (const std::string& folder : {ExeDir + "Disk2/", ExeDir, std::string()}) {
        // The first folder that holds the file wins. The empty folder is returned as "./", because
        // an empty string means not found.
        if (platform::FileExists(folder + file)) return folder.empty() ? std::string("./") : folder;
    }
    return std::string();
}

bool TPak::AddPakFile(const std::string& name, bool useMod, int AddRule, bool IsFolder) {
    // The number is converted first, so an unknown filter throws before any link is made or
    // counted.
    return AddPakFile(name, useMod, AddRuleFromNumber(AddRule), IsFolder);
}

// True only when a new link was made. A name already linked just gains a reference and returns
// false, whatever filter is given this time, and a missing archive returns false as well.
bool TPak::AddPakFile(const std::string& name, bool useMod, TAddRule AddRule, bool IsFolder) {
    for (TSubPak& sub : SubPaks) {
        if (Identical(sub.Name, name)) {
            if (sub.RefCount > 0) PakLog("Link: Increasing reference counter for " + name);
            ++sub.RefCount;
            return false;
        }
    }
    std::unique_ptr<TPak> pak;
    if (IsFolder) {
        pak = std::make_unique<TPak>("newpak in AddPakFile", name, "");
    } else {
        PakLog("Link: Opening " + name + " (" + PakVarName + ")");
        std::string folder = FindLinkedArchive(name);
        if (folder.empty()) {
            if (!useMod) {
                if (NotFoundDialog)
                    NotFoundDialog(name);
                else
                    platform::MessageBox("Error: Unable to find QVP <" + name + ">", "QVP Error",
                                         platform::MB_OK | platform::MB_ICONERROR);
            }
            return false;
        }
        // The "|" put in front in the next statement keeps the constructor from placing ExeDir
        // before a path that is already complete.
        const std::string path = IsAbsoluteName(name) ? name : folder + name;
        pak = std::make_unique<TPak>("newpak in AddPakFile", "", "|" + path);
    }
    pak->PakThreadID = PakThreadID;
    // "Held" counts what this object holds at the moment each entry is looked at: its own list
    // before the link, and what this link has taken so far. The new list is sorted, so a name
    // taken from it is the one just before.
    std::vector<std::unique_ptr<TPakItem>> taken;
    // Both pointers refer to names inside pak->Files. They stay valid through the loop because
    // only copies are taken and that list is not changed.
    const std::string* lastTaken = nullptr;
    const std::string* previous = nullptr;
    for (const auto& entry : pak->Files) {
        // Equal names in the linked archive are one file: the first, which its own lookups
        // answer (and read), stands for them all.
        const bool repeated = previous && TPakFileList::CompareNames(*previous, entry.Name()) == 0;
        previous = &entry.Name();
        if (repeated) continue;
        const bool held =
            (lastTaken && TPakFileList::CompareNames(*lastTaken, entry.Name()) == 0) ||
            Files.IndexOf(entry.Name()) >= 0;
        if (!PassesFilter(entry.Name(), AddRule, held)) continue;
        auto copy = CopyPPI(*entry.Item);
        // Marks the entry as belonging to the linked archive. RemovePakFile finds the entries to
        // take out by this pointer, so a copy without it would outlive its link.
        copy->PakFile = pak.get();
        taken.push_back(std::move(copy));
        lastTaken = &entry.Name();
    }
    // Added in one go after the loop, so `held` above sees the list as it was before the link.
    // AddMany puts the new entries in front of equal names, so under a filter that lets held names
    // through, the linked archive's file now answers.
    Files.AddMany(std::move(taken));
    SubPaks.push_back(TSubPak{name, 1, std::move(pak)});
    return true;
}

// Drops one reference and takes the archive out with the last one. A name that is not linked is
// ignored. An archive linked twice needs two calls: the first lowers the count from 2 to 1 and
// leaves the entries alone.
void TPak::RemovePakFile(const std::string& name) {
    auto sub = std::find_if(SubPaks.begin(), SubPaks.end(),
                            [&](const TSubPak& s) { return Identical(s.Name, name); });
    if (sub == SubPaks.end()) return;
    --sub->RefCount;
    if (sub->RefCount < 0) {
        sub->RefCount = 0;
        throw EPakException("Invalid reference counter for " + name);
    }
    if (sub->RefCount > 0) {
        PakLog("Unlink: Decreasing reference counter for " + name);
        return;
    }
    TPak* pak = sub->Pak.get();
    // Refuse before anything is taken apart, so that a refused unlink leaves the link whole.
    for (size_t i = Files.Count(); i-- > 0;) {
        const TPakItem* item = Files[i].Item.get();
        if (item->PakFile == pak && IsInUse(item)) {
            // Restores the reference taken off above, so that the unlink can be tried again once
            // the file has been closed.
            sub->RefCount = 1;
            throw EPakException("Cannot unlink pak file \"" + name +
                                "\" because one of its files (" + item->FileName +
                                ") is currently in use");
        }
    }
    PakLog("Unlink: Closing " + name);
    // The entries must go first: erasing the link destroys the archive object that their PakFile
    // pointers refer to.
    Files.DeleteOf(pak);
    SubPaks.erase(sub);
}

bool TPak::IsSubPakFile(const std::string& name) const {
    return SubPakRefCount(name) > 0;
}

// 0 means not linked, since a link starts with one reference and is erased when the last is
// dropped.
int TPak::SubPakRefCount(const std::string& name) const {
    for (const TSubPak& sub : SubPaks)
        if (Identical(sub.Name, name)) return sub.RefCount;
    return 0;
}

// ---- names ----

std::string TPak::Localize(const std::string& name) {
    // Puts the language folder between the path and the file name: with the signature "en",
    // "ui\menu.tga" becomes "ui\en\menu.tga" and "menu.tga" becomes "en\menu.tga".
    auto variant = [&](const std::string& signature) {
        const size_t slash = name.find_last_of("\\/");
        const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
        const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
        return folder + signature + "\\" + file;
    };
    // Without a first signature the plain name is tried here, so if it exists it is returned
    // before the second language gets a turn.
    std::string r = LangSignature.empty() ? name : variant(LangSignature);
    if (VFS->FileExists(r)) return r;
    if (!LangSignature2.empty() && LangSignature2 != LangSignature) {
        r = variant(LangSignature2);
        if (VFS->FileExists(r)) return r;
    }
    // Returned even if no such entry exists; callers have to check that themselves.
    return name;
}

void TPak::SetNewOwnerThread() {
    SetNewOwnerThread(std::this_thread::get_id());
}

// Passes the thread on to the archives linked directly to this one, which took over its thread
// when they were linked.
void TPak::SetNewOwnerThread(std::thread::id id) {
    PakThreadID = id;
    for (TSubPak& sub : SubPaks)
        sub.Pak->PakThreadID = id;
}

// Joins without checking the name. FindFile tests that it stays inside the folder before it calls
// this.
std::string TPak::GetAbsoluteName(const std::string& name) const {
    if (!HasFolder() || IsAbsoluteName(name)) return name;
    return PakDir + name;
}

std::string TPak::RemoveBasePath(const std::string& path) const {
    const std::string base = TPakFileList::FoldName(PakDir);
    const std::string folded = TPakFileList::FoldName(path);
    if (!HasFolder() || folded.compare(0, base.size(), base) != 0) return path;
    // Cuts the original path at the folder's length, which works because folding keeps lengths.
    // With the folder "/game/", "/GAME/lua/a.lua" gives "lua\a.lua", while a path outside the
    // folder is returned above with its separators unchanged.
    std::string rest = path.substr(PakDir.size());
    for (char& c : rest)
        if (c == '/') c = '\\';
    return rest;
}

} // namespace kelm

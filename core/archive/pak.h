// The archive object TPak: one archive file (a "read-only" archive) or one folder of loose files
// (a "folder object"), with further archives or folders linked into it so that one object
// answers for a whole stack. It keeps the sorted entry list of everything linked in (names
// compared case-blind; among equal names the one linked last is found first), finds and reads
// entries, tracks which entries are in use, and links and unlinks with reference counts.
//
// Every use of an entry goes FindFile (directly or through the handle layer VFS) -> read ->
// UnFindFile. An object belongs to the thread that made it (or was given it with
// SetNewOwnerThread); threads that read at the same time use objects of their own.
#pragma once

#include "core/archive/pak_format.h"
#include "core/archive/pak_listing.h"
#include "core/archive/pak_vfs.h"
#include "core/text/ascii_text.h"
#include "platform/file.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelm {

class TTextFile;
class TStream;
class TStringList;
class TFileList;
// The pictures subsystem's bitmap; it loads itself from a stream through BitmapLoadFromStream.
class TBitmap;
using TBitmapLoadHook = void (*)(TBitmap& bitmap, TStream& stream);
extern TBitmapLoadHook BitmapLoadFromStream;

// Progress of an archive's mount while its directory entries are entered: Begin once the
// directory's entry count is known, Entry for entry `index` of `count` as it is entered, End when
// the mount is over (also after a failure). The console server draws it as a bar; unset, nothing.
enum class TPakMountStep : uint8_t { Begin, Entry, End };
using TPakMountProgressHook = void (*)(TPakMountStep step, const std::string& pakName,
                                       int32_t index, int32_t count);
extern TPakMountProgressHook PakMountProgress;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_ARCHIVE_PAK_SINGLE_HOOKS(X)                                                      \
    X(kelm, BitmapLoadFromStream)                                                                  \
    X(kelm, PakMountProgress)
class TWavFile;

// A sorted, case-blind list of entries, keyed by their records' names ("/" and "\\" alike);
// duplicates allowed, a new name goes in front of its equals, a lookup finds the first of them.
// An entry is its record alone: names are folded as they are compared, so a mounted archive
// holds one copy of each name (an archive of a million entries would otherwise keep three).
class TPakFileList {
public:
    struct Entry {
        std::unique_ptr<TPakItem> Item;
        const std::string& Name() const { return Item->FileName; }
    };

    static std::string FoldName(const std::string& name);
    // Case-blind order of two names, "/" counted as "\\": <0, 0 or >0.
    static int CompareNames(std::string_view a, std::string_view b);
    // Whether the name begins with a prefix already folded by FoldName.
    static bool StartsWithFolded(std::string_view name, std::string_view foldedPrefix);

    size_t Count() const { return entries_.size(); }
    const Entry& operator[](size_t i) const { return entries_[i]; }
    // The index of the first entry of that name, or -1.
    int64_t IndexOf(const std::string& name) const;
    TPakItem* Find(const std::string& name) const;
    TPakItem* Add(std::unique_ptr<TPakItem> item);
    // Adds many at once, ending in the same order as adding them one by one in the given order
    // (so a later one of equal name comes first), in O(n log n) rather than one shift a name,
    // and in one pass when they come sorted (as the archive writer stores them): a directory of
    // 100,000 names would otherwise take seconds.
    void AddMany(std::vector<std::unique_ptr<TPakItem>> items);
    // Of the first name held twice, the record in front (the one added later), or nullptr.
    const TPakItem* FirstDuplicate() const;
    void Delete(size_t index);
    // Deletes every entry whose record is held by that linked object, in one pass.
    void DeleteOf(const TPak* pakFile);
    void Clear() { std::vector<Entry>().swap(entries_); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    size_t LowerBound(std::string_view name) const;
    std::vector<Entry> entries_;
};

// Filters of AddPakFile: which entries of the linked archive are taken ("held": this object's
// list holds the name at that moment; "begins" ignores letter case). The numbers are the ones
// callers have always passed.
enum class TAddRule : int {
    All = -1,                  // every entry
    NewMissions = 0,           // names beginning "missions", not held
    NewGrounds = 1,            // names beginning "groundbi", not held
    DialogAndVideoSounds = 2,  // ".wav" names containing "dialogs" or "videos"
    NewMissionsAndGrounds = 3, // "missions", "groundbi" or "interface\loadimgs", not held
    NewSounds = 4,             // ".wav" names, not held
    NewOtherThanSounds = 5,    // names of another extension than ".wav", not held
    Sounds = 6,                // ".wav" names
    OtherThanSounds = 7,       // names of another extension than ".wav"
    Previews = 8,              // names containing "preview.tga"
    Faces = 9,                 // names beginning "ape", "empty", "female" or "male"
    NotHeld = 999,             // names not held
};
// The filter of that number; EPakException "Unknown archive filter <n>" for any other number.
TAddRule AddRuleFromNumber(int number);
constexpr int AddRule_All = int(TAddRule::All);

class TPak {
public:
    TPak(const std::string& APakVarName, const std::string& APakDir, const std::string& APakName,
         bool ADisableZLIB = false, bool ADisableProgress = false, bool ADisableXOR = false,
         bool MakeEmpty = false);
    ~TPak();
    TPak(const TPak&) = delete;
    TPak& operator=(const TPak&) = delete;

    // Opens the archive file and loads its directory; a corrupt directory raises
    // "File <name> has corrupted header."; a file that cannot be opened leaves the object empty.
    void MountPakFile(bool updating = false);
    void UnMountPakFile();

    TPakItem* FindFile(const std::string& name);
    void UnFindFile(TPakItem* item);

    // The decoded body (nullopt when the name is missing, the body is empty or the read failed);
    // info receives the entry's record (zero-filled when nothing was read).
    std::optional<std::vector<uint8_t>> GetMemAndReadFile_PlusInfo(const std::string& name,
                                                                   TPakItem& info);
    // size: the decoded size; 0 when missing or empty; -1 when the entry exists but its read
    // failed.
    std::optional<std::vector<uint8_t>> GetMemAndReadFile_RS(const std::string& name,
                                                             int32_t& size);
    std::optional<std::vector<uint8_t>> GetMemAndReadFile(const std::string& name);
    std::optional<std::vector<uint8_t>> GetMemAndReadFile_WE(const std::string& name);
    // Decodes the entry into a new disk file (written beside it, then renamed into place); the
    // file gets the entry's time. False when nothing or not everything could be written.
    bool SaveFileTo(const std::string& name, const std::string& fileName);

    bool AddPakFile(const std::string& name, bool useMod, TAddRule AddRule = TAddRule::All,
                    bool IsFolder = false);
    // The same with the filter's number (AddRuleFromNumber: an unknown number is refused).
    bool AddPakFile(const std::string& name, bool useMod, int AddRule, bool IsFolder = false);
    void RemovePakFile(const std::string& name);
    bool IsSubPakFile(const std::string& name) const;
    // Whether AddPakFile would find the archive file of the name (without telling anyone when
    // it would not).
    bool HasLinkableArchive(const std::string& name) const {
        return !FindLinkedArchive(name).empty();
    }
    // The reference count of a link (0 when not linked).
    int SubPakRefCount(const std::string& name) const;

    std::string Localize(const std::string& name);
    void SetNewOwnerThread();
    void SetNewOwnerThread(std::thread::id id);
    std::string GetAbsoluteName(const std::string& name) const;
    std::string RemoveBasePath(const std::string& path) const;

    // Binds a text file to the entry's decoded bytes (released when the file is closed); a name
    // that is not found leaves it unbound; an entry that cannot be read raises
    // "Cannot open <name>".
    void AssignTextFile(TTextFile& txt, const std::string& name);
    // Lets the bitmap load itself from the entry's bytes (through BitmapLoadFromStream); a
    // missing entry raises "Cannot load bitmap <name>".
    void LoadBitmap(TBitmap& bitmap, const std::string& name);
    // The listing of a folder of the stack (and of the disk for a folder object).
    void MakeDirList(const std::string& folder, const std::string& fileMask,
                     const std::string& folderMask, std::unique_ptr<TFileList>& list, bool create,
                     const TStringList* allow, const TStringList* disallow);

    // Whether an entry is in use (found and not released).
    bool IsInUse(const TPakItem* item) const;

    // The writer (pak_writer.cpp).
    void RebuildPak(bool Update);
    void SavePak(const std::string& FileName);
    // A progress text of the writer (to PakProgress, else the archive log).
    void Report(const std::string& text);
    // A sound stream over an entry or a loose WAV file (wav_file.cpp); nullptr when not found.
    std::unique_ptr<TWavFile> OpenWav(const std::string& name, bool ReadMarkers);

    // Fields, in the order of the archive format's object.
    bool ReadOnly = false;
    std::multimap<std::string, std::string> ActivePPI; // folded name -> name, one line a use
    bool FFFromFE = false;
    struct TSubPak {
        std::string Name;
        int RefCount = 0;
        std::unique_ptr<TPak> Pak;
    };
    std::vector<TSubPak> SubPaks; // in link order
    platform::File FH;
    std::string PakName;
    int64_t LastHeaderStart = 0;
    std::array<uint8_t, QVP2TrailerSize> SPakHeader{};
    std::array<uint8_t, QVP3HeaderSize> SPakHeaderv2{};
    TExtraInfo ExtraInfo;
    std::string PakDir; // "\" when there is none, else a folder ending with a separator
    std::unique_ptr<TPakVFS> VFS;
    TPakFileList Files;
    bool DisableZLIB = false;
    bool DisableXOR = false;
    std::string PakVarName;
    std::thread::id PakThreadID;
    bool DisableProgress = false;
    int64_t LastProgressHW = 0;
    int64_t LastReportTime = 0;
    struct {
        int64_t TimeOpen = 0; // ms
        int64_t TimeRead = 0; // ms
    } Stat;

private:
    bool HasFolder() const { return PakDir != "\\"; }
    std::unique_ptr<TPakItem> MakeLooseRecord(const std::string& name,
                                              const std::string& diskPath) const;
    static bool PassesFilter(const std::string& name, TAddRule AddRule, bool held);
    std::string FindLinkedArchive(const std::string& name) const;
    std::optional<std::vector<uint8_t>> ReadEntry(const std::string& name, TPakItem& info,
                                                  bool& failed);

    // The stored bytes of the zlib entry being read, kept between reads up to this size.
    static constexpr int32_t ScratchReadLimit = 2 << 20;
    std::vector<uint8_t> scratch_;
    std::map<const TPakItem*, int> inUse_;
    std::vector<std::unique_ptr<TPakItem>> looseRecords_; // a folder object's loose files
    std::string registryLine_;
    // Lets a bound text file that outlives the object skip its release.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Helpers of the archive layer.
bool IsAbsoluteName(const std::string& name);
std::string AddBackSlash(const std::string& path);          // a trailing separator unless present
bool Identical(const std::string& a, const std::string& b); // case-blind equality
bool BegWith(const std::string& text, const std::string& prefix); // case-blind prefix test
bool StrStartMatch(const std::string& text, const std::string& prefix);
inline std::string LowerCase(const std::string& text) {
    return AsciiLower(text);
}
inline std::string UpperCase(const std::string& text) {
    return AsciiUpper(text);
}
void ForceDirectories(const std::string& path); // raises "ForceDirectories failed" for ""
bool DirectoryExists(const std::string& path);
std::unique_ptr<TPakItem> CopyPPI(const TPakItem& item);
void CopyTPI(const TPakItem& from, TPakItem& to);

} // namespace kelm

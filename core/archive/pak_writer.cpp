// The archive writer: an archive built from a folder (anew, or brought up to date keeping the
// bodies of unchanged files where they are), from explicit source lists, or saved from the
// entries of an object.
#include "core/archive/pak_writer.h"

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/wav_entry.h"
#include "core/diag/debug_log.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/file.h"
#include "platform/path.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace kelm {

std::vector<std::string> ExplicitDirs;
std::vector<std::string> ExplicitDirs2;
std::vector<std::string> ExplicitFiles;
std::vector<std::string> ExplicitFiles2;
PakProgressProc PakProgress;

namespace fs = std::filesystem;

namespace {

std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::path(platform::ResolvePath(path)), ec);
    return ec ? platform::ToNativeSeparators(path) : p.string();
}

// What an interrupted write left beside the archive is never archived (it would be when the
// archive lies inside its own folder).
bool IsStaleTemp(const std::string& path, const std::string& archive) {
    const fs::path p(path), a(archive);
    return p.parent_path() == a.parent_path() &&
           platform::IsAtomicFileTemp(p.filename().string(), a.filename().string());
}

// The state of one rebuild, kept for the nested walk. It is also the rebuild's guard: however
// the rebuild ends (a write that fails, an exception from deep in the walk), the temporary file
// goes and the object's folder is what it was before the explicit lists changed it.
struct Rebuild {
    explicit Rebuild(TPak& p) : pak(p), savedDir(p.PakDir) {}
    ~Rebuild() { pak.PakDir = savedDir; }
    Rebuild(const Rebuild&) = delete;
    Rebuild& operator=(const Rebuild&) = delete;
    TPak& pak;
    const std::string savedDir;
    bool Update = false;
    bool Stop = false;
    int64_t FileP = 0;
    std::vector<TPakItem> NewFiles;
    std::set<std::string> names; // folded entry names already written
    // The folders the walk is inside: a link to one of them would walk it again without end.
    std::vector<platform::FileIdentity> walking;
    platform::AtomicFile out;
    std::string archivePath; // canonical paths never archived: the archive and its temp file
    std::string tempPath;

    void AddDir(const std::string& path);
    void AddFile(const std::string& path, const platform::DirEntry& entry);
    bool WriteBody(const std::vector<uint8_t>& body, const std::string& path);
};

bool Rebuild::WriteBody(const std::vector<uint8_t>& body, const std::string& path) {
    if (FileP + int64_t(body.size()) > INT32_MAX ||
        out.Out().Write(body.data(), body.size()) != int64_t(body.size())) {
        platform::MessageBox("WARNING: Disk full, cannot add " + path + " to " + pak.PakName +
                                 "\r\nThe archive has been left as it was.",
                             "Warning", platform::MB_OK | platform::MB_TASKMODAL);
        Stop = true;
        return false;
    }
    return true;
}

void Rebuild::AddDir(const std::string& path) {
    if (Stop || path.find('^') != std::string::npos) return;
    if (BegWith(path, "r:\\gamedata\\Interface\\Arab") ||
        BegWith(path, "r:\\gamedata\\Interface\\Loading"))
        return;
    platform::FileIdentity identity;
    const bool known = platform::GetFileIdentity(path, identity);
    if (known && std::find(walking.begin(), walking.end(), identity) != walking.end()) {
        pak.Report("Folder already being walked, not added again: " + path);
        return;
    }
    if (int64_t(platform::GetTickCount64()) - pak.LastReportTime >= 100) {
        pak.LastReportTime = int64_t(platform::GetTickCount64());
        pak.Report("Processing directory: " + path);
    }
    std::vector<std::string> folders;
    for (const platform::DirEntry& e : platform::ListDirectory(path)) {
        if (e.IsDirectory)
            folders.push_back(e.Name);
        else if (e.IsRegularFile)
            AddFile(path + e.Name, e);
        else // a pipe would wait for a writer for ever, a device give endless bytes
            pak.Report("Not a plain file, not added: " + path + e.Name);
    }
    if (known) walking.push_back(identity);
    for (const std::string& f : folders)
        AddDir(path + f + "/");
    if (known) walking.pop_back();
}

void Rebuild::AddFile(const std::string& path, const platform::DirEntry& entry) {
    if (Identical(path, pak.PakName)) return;
    const std::string canonical = Canonical(path);
    if (canonical == archivePath || canonical == tempPath) return;
    if (IsStaleTemp(canonical, archivePath)) return;
    const std::string name = pak.RemoveBasePath(path).substr(0, PakMaxNameLen);
    const uint32_t time = platform::DosTimeFromUnix(std::time_t(entry.ModTime));
    if (Stop || path.find('^') != std::string::npos) return;
    const std::string key = TPakFileList::FoldName(name);
    if (names.count(key)) {
        // Two files of one entry name (cut to 127 characters, compared case-blind): only the
        // first can be found, so the second is reported and left out.
        pak.Report("Entry name collision, not added: " + path + " (" + name + ")");
        DebugLog(LOG_UsedFiles, "Entry name collision, not added: " + path);
        return;
    }
    if (Update) {
        const TPakItem* old = pak.Files.Find(name);
        if (old && int64_t(old->OrigSize) == entry.Size && old->Time == time) {
            TPakItem copy = *old;
            copy.FileName = name;
            copy.PakFile = nullptr;
            NewFiles.push_back(copy);
            names.insert(key);
            return;
        }
    }
    platform::File source;
    if (!source.Open(path, platform::File::Mode::Read)) return;
    const int64_t size = source.Size();
    if (size < 0 || size > INT32_MAX) return;
    pak.Report("Adding: " + path);
    std::vector<uint8_t> data;
    try {
        data.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        // Nothing more can be added; the guard removes the temporary file.
        throw EPakException("Not enough memory to add " + path + " to " + pak.PakName);
    }
    if (!source.ReadExactAt(0, data.data(), data.size()))
        return; // changed under us while being read: left out like an unreadable file
    source.Close();

    TPakItem item;
    item.Sign = PI_SIGN;
    item.FileName = name;
    item.Time = time;
    item.OrigSize = int32_t(size);
    std::vector<uint8_t> body;
    const std::string ext = UpperCase(fs::path(path).extension().string());
    bool done = false;
    if (ext == ".WAV") {
        const TWavInfo info = ParseWav(data.data(), data.size(), WavRules::Game);
        if (info.Valid) {
            const bool comp = WavShouldCompress(info.Hdr, path, WavRules::Game);
            if (!comp) {
                UseLogsInFinal = true;
                DebugLog(LOG_UsedFiles, "Stored without compression: " + path);
            }
            body = EncodeWavEntry(info, data.data(), comp);
            item.CompType = CT_ADPCM;
            done = true;
        } else {
            body.swap(data);
            item.CompType = CT_None;
            done = true;
        }
    }
    if (!done) {
        if (!pak.DisableZLIB) {
            body = DeflateZlib(data.data(), data.size());
            EncryptZLIB(body.data(), body.size());
            item.CompType = CT_ZLIB;
        } else if (!pak.DisableXOR) {
            body.resize(data.size());
            DoXorBuf(data.data(), body.data(), data.size());
            item.CompType = CT_XOR;
        } else {
            body.swap(data);
            item.CompType = CT_None;
        }
    }
    if (!WriteBody(body, path)) return;
    item.Size = int32_t(body.size());
    item.Pos = int32_t(FileP);
    FileP += item.Size;
    NewFiles.push_back(std::move(item));
    names.insert(key);
}

// Directory, footer and trailer after the bodies; false when a write failed.
bool WriteTail(platform::File& out, const std::vector<TPakItem>& items, const TExtraInfo& info) {
    const std::vector<uint8_t> tail = BuildPakDirectory(items);
    if (out.Write(tail.data(), tail.size()) != int64_t(tail.size())) return false;
    return !WriteQVP3(out, info) && out.Flush();
}

// Opens the temporary file (for an update, a copy of the old bodies); asks Abort, Retry or
// Ignore when it cannot. False: give up (Ignore); Abort raises EPakWriteAborted.
bool OpenTemp(platform::AtomicFile& out, const std::string& target, const std::string& shown,
              bool update, int64_t keep) {
    for (int unattended = 0;;) {
        std::string reason;
        try {
            out.Open(target);
            if (update) out.CopyPrefix(target, keep);
            return true;
        } catch (const platform::FileWriteError& e) {
            reason = e.Reason();
        }
        const int32_t answer = platform::MessageBox(
            "Unable to create file:\"" + shown +
                "\", file may be in use or drive is write protected...",
            "Problem",
            platform::MB_ABORTRETRYIGNORE | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
        if (answer == platform::IDABORT)
            throw EPakWriteAborted("Unable to create file: " + shown + " (" + reason + ")");
        // Retry is the default answer: where no one can answer, trying for ever would hang.
        const bool again = answer == platform::IDRETRY &&
                           (platform::DialogReachesAPerson() || ++unattended < kUnattendedRetries);
        if (!again) {
            DebugLog(LOG_UsedFiles, "Unable to create file: " + shown + " (" + reason +
                                        "); the archive was not written");
            return false;
        }
    }
}

} // namespace

void PackFolder(const std::string& folder, const std::string& archive) {
    namespace fs = std::filesystem;
    const fs::path target(archive);
    // Built under a name of its own beside the target (the writer finds names case-blind, so an
    // older archive of the name would be written over in place), then moved over it whole.
    fs::path stem = target.parent_path() / (".packing-" + target.stem().string());
    fs::path built = stem;
    built += ".QVP";
    fs::remove(built);
    struct TLists {
        ~TLists() {
            ExplicitDirs.clear();
            ExplicitDirs2.clear();
        }
    } lists;
    std::string dir = folder;
    if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += "/";
    ExplicitDirs = {dir};
    ExplicitDirs2 = {dir};
    ExplicitFiles.clear();
    ExplicitFiles2.clear();
    { TPak pak("savepak", "A:\\", "|" + stem.string()); }
    if (!fs::exists(built)) throw std::runtime_error("the archive " + archive + " was not written");
    fs::rename(built, target);
}

bool IsExplicitSourceMarker(const std::string& pakDir) {
    const std::string d = platform::ToNativeSeparators(pakDir);
    return Identical(d, "A:/") || (d.size() > 4 && Identical(d.substr(d.size() - 4), "/A:/"));
}

void TPak::Report(const std::string& text) {
    if (PakProgress && !DisableProgress)
        PakProgress(text);
    else
        DebugLog(LOG_UsedFiles, text);
}

void TPak::RebuildPak(bool Update) {
    Rebuild r(*this);
    r.Update = Update;
    if (Update) {
        try {
            MountPakFile(true);
        } catch (const EPakException& e) {
            // The folder is there: a damaged archive is built again from it.
            DebugLog(LOG_UsedFiles, std::string(e.what()) + " Building it anew.");
            r.Update = false;
            Files.Clear();
        }
        FH.Close();
        if (r.Update && !FH.Open(PakName, platform::File::Mode::Read)) r.Update = false;
        FH.Close();
    }
    const std::string target = platform::ResolvePath(PakName);
    r.archivePath = Canonical(PakName);
    if (!OpenTemp(r.out, target, PakName, r.Update, r.Update ? LastHeaderStart : 0)) return;
    r.tempPath = Canonical(r.out.TempPath());
    r.FileP = r.Update ? LastHeaderStart : 0;
    LastReportTime = 0;

    if (IsExplicitSourceMarker(PakDir)) {
        for (size_t i = 0; i < ExplicitDirs.size() && i < ExplicitDirs2.size(); ++i) {
            PakDir = platform::ToNativeSeparators(AddBackSlash(ExplicitDirs2[i]));
            r.AddDir(platform::ToNativeSeparators(AddBackSlash(ExplicitDirs[i])));
        }
        for (size_t i = 0; i < ExplicitFiles.size() && i < ExplicitFiles2.size(); ++i) {
            const std::string file = platform::ToNativeSeparators(ExplicitFiles[i]);
            if (!platform::FileExists(file)) continue;
            PakDir = platform::ToNativeSeparators(AddBackSlash(ExplicitFiles2[i]));
            platform::DirEntry e;
            e.Name = fs::path(file).filename().string();
            e.Size = platform::GetFileSize(file);
            uint32_t dos = 0;
            platform::GetFileDosTime(file, dos);
            e.ModTime = int64_t(platform::UnixFromDosTime(dos));
            r.AddFile(platform::ResolvePath(file), e);
        }
        PakDir = r.savedDir;
    } else if (HasFolder()) {
        r.AddDir(PakDir);
    }

    if (r.Stop || !WriteTail(r.out.Out(), r.NewFiles, ExtraInfo)) return; // the guard cleans up
    try {
        r.out.Commit();
    } catch (const platform::FileWriteError& e) {
        DebugLog(LOG_UsedFiles, "Cannot replace " + PakName + ": " + e.Reason());
    }
}

void TPak::SavePak(const std::string& FileName) {
    platform::AtomicFile file;
    try {
        file.Open(FileName);
    } catch (const platform::FileWriteError& e) {
        throw EPakException("Unable to create file: " + FileName + " (" + e.Reason() + ")");
    }
    platform::File& out = file.Out();
    std::vector<TPakItem> records;
    std::string failure;
    int64_t pos = 0;
    for (const auto& entry : Files) {
        TPakItem item = *entry.Item;
        std::vector<uint8_t> body(size_t(std::max(item.Size, 0)));
        bool read = false;
        if (item.Sign == 0 && !item.DiskPath.empty()) {
            // A loose file of a folder object: its bytes as they are on disk.
            platform::File loose;
            const int64_t size =
                loose.Open(item.DiskPath, platform::File::Mode::Read) ? loose.Size() : -1;
            if (size >= 0 && size <= INT32_MAX) {
                body.resize(size_t(size));
                read = loose.ReadExactAt(0, body.data(), body.size());
                item.Size = item.OrigSize = int32_t(size);
                item.CompType = CT_None;
            }
        } else {
            const TPak* holder = item.PakFile ? item.PakFile : this;
            read =
                holder->FH.IsOpen() && holder->FH.ReadExactAt(item.Pos, body.data(), body.size());
        }
        // No record may point at bytes that were not written: a body that cannot be read
        // stops the save.
        if (!read) {
            failure = "Cannot read " + item.FileName + " for " + FileName;
            break;
        }
        if (pos + int64_t(body.size()) > INT32_MAX ||
            out.Write(body.data(), body.size()) != int64_t(body.size())) {
            failure = "Cannot write " + FileName;
            break;
        }
        item.Sign = PI_SIGN;
        item.Pos = int32_t(pos);
        item.PakFile = nullptr;
        item.DiskPath.clear();
        pos += int64_t(body.size());
        records.push_back(std::move(item));
    }
    if (failure.empty() && !WriteTail(out, records, ExtraInfo))
        failure = "Cannot write " + FileName;
    if (failure.empty()) {
        try {
            file.Commit();
        } catch (const platform::FileWriteError& e) {
            failure = "Cannot write " + FileName + " (" + e.Reason() + ")";
        }
    }
    if (!failure.empty()) throw EPakException(failure); // the temporary file is gone with `file`
}

} // namespace kelm

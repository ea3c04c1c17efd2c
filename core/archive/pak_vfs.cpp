// The handle layer over one archive object (pak_vfs.h).
#include "core/archive/pak_vfs.h"

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "platform/clock.h"

#include <limits>

namespace kelm {

// Gives out numbered handles and serves each from one of three sources: the layer of a linked
// archive, a loose file on disk, or a byte range of the owner's own archive file. FileOpen picks
// the source, and the read, seek and close calls follow that choice through SubFH and RealFH. An
// open handle keeps the entry that FindFile returned until FileClose hands it back with
// UnFindFile, so PakObj must outlive this object. With ReRouteToSysUtils set, these calls use a
// separate table of plain files, and a handle opened under one setting is not found under the
// other.
TPakVFS::~TPakVFS() {
    CloseAll();
}

void TPakVFS::CloseAll() {
    while (!VFiles.empty())
        FileClose(VFiles.begin()->first);
    sysFiles_.clear();
}

TPakVF* TPakVFS::VFilesFindHandle(int32_t handle) {
    auto it = VFiles.find(handle);
    return it == VFiles.end() ? nullptr : &it->second;
}

int32_t TPakVFS::FileOpen(const std::string& name, int32_t flags) {
    if (ReRouteToSysUtils) {
        platform::File file;
        if (!file.Open(name, platform::File::Mode::Read)) return -1;
        // Both tables draw on the same counter, so no number is shared between them.
        const int32_t handle = LastHandle++;
        sysFiles_.emplace(handle, std::move(file));
        return handle;
    }
    // From here on the entry is held: each way out that yields no handle must call UnFindFile
    // first.
    TPakItem* item = PakObj->FindFile(name);
    if (!item) return -1;
    TPakVF vf;
    vf.PPI = item;
    if (item->PakFile) {
        int32_t sub = -1;
        try {
            sub = item->PakFile->VFS->FileOpen(name, flags);
        } catch (...) {
            PakObj->UnFindFile(item);
            throw;
        }
        if (sub < 0) {
            PakObj->UnFindFile(item);
            return -1;
        }
        // 0 can mean "no linked handle" because handles start at 1000000.
        vf.SubFH = sub;
    } else {
        if (PakLogOn()) PakLog("FileOpen: " + PakObj->RemoveBasePath(name));
        // Checked only for entries of this archive; for a linked entry the linked layer makes the
        // same test with the same flags.
        if ((item->CompType == CT_ZLIB || item->CompType == CT_XOR) &&
            !(flags & VFS_AllowWholeFile)) {
            PakObj->UnFindFile(item);
            throw EPakException("VFS.FileOpen not supported on compressed/crypted files (" + name +
                                ")");
        }
        // An entry that is not loose gets neither SubFH nor RealFH, which sends its reads to the
        // archive's own file.
        if (item->Sign == 0 && !item->DiskPath.empty()) {
            const int64_t start = int64_t(platform::GetTickCount64());
            auto file = std::make_unique<platform::File>();
            const bool opened = file->Open(item->DiskPath, platform::File::Mode::Read);
            PakObj->Stat.TimeOpen += int64_t(platform::GetTickCount64()) - start;
            if (!opened) {
                PakObj->UnFindFile(item);
                return -1;
            }
            vf.RealFH = std::move(file);
        }
    }
    vf.Handle = LastHandle++;
    const int32_t handle = vf.Handle;
    VFiles.emplace(handle, std::move(vf));
    return handle;
}

int32_t TPakVFS::FileRead(int32_t handle, void* buffer, int32_t count) {
    // Also keeps a negative count from turning into a huge size_t below.
    if (count <= 0) return 0;
    if (ReRouteToSysUtils) {
        auto it = sysFiles_.find(handle);
        if (it == sysFiles_.end()) return 0;
        int64_t n = it->second.Read(buffer, size_t(count));
        return n < 0 ? 0 : int32_t(n);
    }
    TPakVF* vf = VFilesFindHandle(handle);
    if (!vf) return 0;
    const int64_t start = int64_t(platform::GetTickCount64());
    int64_t got = 0;
    if (vf->SubFH) {
        got = vf->PPI->PakFile->VFS->FileRead(vf->SubFH, buffer, count);
    } else if (vf->RealFH) {
        got = vf->RealFH->Read(buffer, size_t(count));
        if (got < 0) got = 0;
    } else {
        // The position belongs to the handle and is passed to each ReadAt, so several handles can
        // share the archive's one file. With Pos 500, Size 100, VPos 90 and count 32, the read is
        // cut to 10 bytes starting at 590. A failed read returns 0, just like the end of the
        // entry.
        const TPakItem& item = *vf->PPI;
        if (vf->VPos < 0 || vf->VPos >= int64_t(item.Size)) return 0;
        const int64_t want = std::min<int64_t>(count, int64_t(item.Size) - vf->VPos);
        got = PakObj->FH.ReadAt(int64_t(item.Pos) + vf->VPos, buffer, size_t(want));
        if (got < 0) got = 0;
        vf->VPos += got;
        Stat_BytesRead += got;
    }
    // A read through a linked layer is timed there and again here.
    PakObj->Stat.TimeRead += int64_t(platform::GetTickCount64()) - start;
    return int32_t(got);
}

int64_t TPakVFS::FileSeek(int32_t handle, int64_t offset, int origin) {
    if (ReRouteToSysUtils) {
        auto it = sysFiles_.find(handle);
        return it == sysFiles_.end() ? -1 : it->second.Seek(offset, origin);
    }
    TPakVF* vf = VFilesFindHandle(handle);
    if (!vf || origin < 0 || origin > 2) return -1;
    if (vf->SubFH) return vf->PPI->PakFile->VFS->FileSeek(vf->SubFH, offset, origin);
    if (vf->RealFH) return vf->RealFH->Seek(offset, origin);
    // The position is not limited to the entry: with Size 100, offset -10 from the end gives 90,
    // and offset 5 gives 105, where FileRead returns 0.
    switch (origin) {
    case 0:
        vf->VPos = offset;
        break;
    case 1:
        vf->VPos += offset;
        break;
    default:
        vf->VPos = int64_t(vf->PPI->Size) + offset;
        break;
    }
    return vf->VPos;
}

int32_t TPakVFS::GetFileSize(int32_t handle) {
    if (ReRouteToSysUtils) {
        auto it = sysFiles_.find(handle);
        if (it == sysFiles_.end()) return -1;
        const int64_t size = it->second.Size();
        return size > std::numeric_limits<int32_t>::max() ? -1 : int32_t(size);
    }
    TPakVF* vf = VFilesFindHandle(handle);
    if (!vf) return -1;
    if (vf->SubFH) return vf->PPI->PakFile->VFS->GetFileSize(vf->SubFH);
    // This is the stored length, so for a zlib entry opened with VFS_AllowWholeFile it is the
    // compressed size, not OrigSize.
    return vf->PPI->Size;
}

void TPakVFS::FileClose(int32_t handle) {
    if (ReRouteToSysUtils) {
        sysFiles_.erase(handle);
        return;
    }
    auto it = VFiles.find(handle);
    if (it == VFiles.end()) return;
    // Taken out of the table before anything is closed, so the handle is already unknown while the
    // rest runs. UnFindFile comes last because the linked layer is reached through the entry.
    TPakVF vf = std::move(it->second);
    VFiles.erase(it);
    if (vf.RealFH) vf.RealFH->Close();
    if (vf.SubFH) vf.PPI->PakFile->VFS->FileClose(vf.SubFH);
    PakObj->UnFindFile(vf.PPI);
}

bool TPakVFS::FileExists(const std::string& name) {
    // Runs of backslashes shrink to one, so three in a row are looked up as one; forward slashes
    // stay as they are.
    std::string clean;
    clean.reserve(name.size());
    for (char c : name) {
        if (c == '\\' && !clean.empty() && clean.back() == '\\') continue;
        clean.push_back(c);
    }
    // Marks the lookup as coming from an existence test. It is cleared on the exception path too,
    // or later lookups would still carry the mark.
    PakObj->FFFromFE = true;
    TPakItem* item = nullptr;
    try {
        item = PakObj->FindFile(clean);
    } catch (...) {
        PakObj->FFFromFE = false;
        throw;
    }
    PakObj->FFFromFE = false;
    if (!item) return false;
    PakObj->UnFindFile(item);
    return true;
}

} // namespace kelm

// The handle layer over one archive object: numbered handles (from 1000000) with open, read,
// seek, size, close and exists, so that code which streams a file (sound, video) reads an entry
// the way it would read a disk file. Entries of linked archives are opened in the linked
// object's layer; loose files are opened from disk; bodies stored with zlib or XOR can only be
// read whole (flag bit 0), never streamed.
#pragma once

#include "platform/file.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kelm {

class TPak;
struct TPakItem;

constexpr int32_t VFS_FirstHandle = 1000000;
// FileOpen flag: entries stored with zlib or XOR may be opened (the caller reads them whole).
constexpr int32_t VFS_AllowWholeFile = 1;

// One open file.
struct TPakVF {
    int32_t Handle = 0;
    std::unique_ptr<platform::File> RealFH; // a loose file, else nullptr
    int32_t SubFH = 0;                      // the handle in the linked object's layer
    int64_t VPos = 0;
    TPakItem* PPI = nullptr;
};

class TPakVFS {
public:
    explicit TPakVFS(TPak* pakObj) : PakObj(pakObj) {}
    ~TPakVFS();

    // A handle, or -1 when the name is not found, its loose file cannot be opened or the linked
    // layer refuses it. Raises "VFS.FileOpen not supported on compressed/crypted files (<name>)"
    // for zlib and XOR entries without VFS_AllowWholeFile.
    int32_t FileOpen(const std::string& name, int32_t flags);
    int32_t FileRead(int32_t handle, void* buffer, int32_t count);
    int64_t FileSeek(int32_t handle, int64_t offset, int origin);
    int32_t GetFileSize(int32_t handle);
    void FileClose(int32_t handle);
    TPakVF* VFilesFindHandle(int32_t handle);
    bool FileExists(const std::string& name);
    // Closes every handle still open (when the object goes).
    void CloseAll();

    std::map<int32_t, TPakVF> VFiles;
    TPak* PakObj;
    int32_t LastHandle = VFS_FirstHandle;
    // While set, every operation works on plain operating-system files by path.
    bool ReRouteToSysUtils = false;

private:
    std::map<int32_t, platform::File> sysFiles_;
};

} // namespace kelm

// Text files and bitmaps bound to archive entries.
#include "core/archive/pak.h"
#include "core/text/stream.h"
#include "core/text/text_file.h"

namespace kelm {

TBitmapLoadHook BitmapLoadFromStream = nullptr;
TPakMountProgressHook PakMountProgress = nullptr;

void TPak::AssignTextFile(TTextFile& txt, const std::string& name) {
    txt.Close();
    TPakItem* item = FindFile(name);
    if (!item) return;
    int32_t size = 0;
    std::optional<std::vector<uint8_t>> data;
    try {
        data = GetMemAndReadFile_RS(name, size);
    } catch (...) {
        UnFindFile(item);
        throw;
    }
    if (!data && size != 0) {
        UnFindFile(item);
        throw EPakException("Cannot open " + name);
    }
    std::weak_ptr<bool> alive = alive_;
    txt.AssignMemory(name.substr(0, 259), data ? std::move(*data) : std::vector<uint8_t>{},
                     [this, item, alive] {
                         if (!alive.expired()) UnFindFile(item);
                     });
}

void TPak::LoadBitmap(TBitmap& bitmap, const std::string& name) {
    TPakItem* item = FindFile(name);
    if (!item) throw EPakException("Cannot load bitmap " + name);
    struct Release {
        TPak& pak;
        TPakItem* item;
        ~Release() { pak.UnFindFile(item); }
    } release{*this, item};
    int32_t size = 0;
    auto data = GetMemAndReadFile_RS(name, size);
    if (!data && size != 0) throw EPakException("Cannot load bitmap " + name);
    if (!BitmapLoadFromStream)
        throw EPakException("Cannot load bitmap " + name + ": no picture loader");
    TMemoryStream stream(data ? std::move(*data) : std::vector<uint8_t>{});
    BitmapLoadFromStream(bitmap, stream);
}

} // namespace kelm

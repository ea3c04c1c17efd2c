// Fuzzes the archive reader: trailers, footer and directory of the input taken as an archive,
// the entry list built from its directory, then every entry body it lists decoded by its
// storage kind. Reading may refuse the input with an error; it must never crash, read outside
// the input or allocate beyond what it holds.
#include "core/archive/pak.h"
#include "core/archive/pak_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    MemoryPakSource src(data, size);

    TExtraInfo info;
    ReadQVP2(src, info);
    if (int j = FindQVP3(src); j != 0) {
        ReadQVP3Data(src, j, info);
        ReadQVP3Official(src, j);
    }

    PakDirectory dir;
    try {
        ReadPakDirectory(src, "fuzz.QVP", dir);
    } catch (const Exception&) {
        return 0;
    }
    // The entry list built from the directory in one go finds every name it was given, with
    // the last record of equal names first.
    TPakFileList list;
    std::vector<std::unique_ptr<TPakItem>> records;
    for (size_t i = 0; i < dir.Items.size(); ++i) {
        auto copy = std::make_unique<TPakItem>(dir.Items[i]);
        copy->Time = uint32_t(i);
        records.push_back(std::move(copy));
    }
    list.AddMany(std::move(records));
    for (size_t i = 1; i < list.Count(); ++i)
        if (TPakFileList::FoldName(list[i - 1].Name()) > TPakFileList::FoldName(list[i].Name()))
            __builtin_trap();
    std::set<std::string> seen;
    for (size_t i = dir.Items.size(); i-- > 0;) {
        const TPakItem* found = list.Find(dir.Items[i].FileName);
        if (!found) __builtin_trap();
        if (seen.insert(TPakFileList::FoldName(dir.Items[i].FileName)).second &&
            found->Time != uint32_t(i))
            __builtin_trap();
    }

    size_t decoded = 0;
    for (TPakItem& item : dir.Items) {
        // The reader promised these lie inside the input.
        std::vector<uint8_t> body(size_t(item.Size));
        if (!src.ReadAt(item.Pos, body.data(), body.size())) __builtin_trap();
        try {
            DecodePakBody(body, item, item.FileName);
        } catch (const Exception&) {
        }
        if (++decoded == 64) break;
    }
    return 0;
}

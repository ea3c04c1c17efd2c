// Fuzzes the archive reader: trailers, footer and directory of the input taken as an archive,
// the entry list built from its directory, then every entry body it lists decoded by its
// storage kind, and every sound entry streamed block by block as the mixer reads it. Reading may
// refuse the input with an error; it must never crash, hang, read outside the input or allocate
// beyond what it holds.
#include "core/archive/pak.h"
#include "core/archive/pak_format.h"
#include "core/archive/wav_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The input as an archive file, its sound entries opened as streams and read to their end (the
// stored form's header and blocks come from the input), with seeks to the loop markers of raw
// ones.
void StreamSoundEntries(const uint8_t* data, size_t size) {
    using namespace kelm;
    static const std::string stem = std::filesystem::temp_directory_path().string() +
                                    "/kelm_fuzz_pak_" + std::to_string(::getpid());
    if (FILE* f = std::fopen((stem + ".QVP").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return;
    }
    std::unique_ptr<TPak> pak;
    try {
        pak = std::make_unique<TPak>("FuzzPak", "", "|" + stem);
    } catch (const Exception&) {
        return;
    }
    std::vector<std::string> names;
    for (const auto& entry : pak->Files)
        if (entry.Item->CompType == CT_ADPCM && names.size() < 16) names.push_back(entry.Name());
    std::vector<uint8_t> buffer(4096);
    for (const std::string& name : names) {
        std::unique_ptr<TWavFile> w;
        try {
            w = pak->OpenWav(name, true);
        } catch (const Exception&) {
            continue;
        }
        if (!w) continue;
        // A stream never delivers more than it was asked for, and ends: it only reads forwards
        // through the entry's own bytes, so their number bounds the calls that deliver.
        for (int calls = 0; calls < 4096; ++calls) {
            const int32_t n = w->GetData(buffer.data(), int32_t(buffer.size()));
            if (n < 0 || n > int32_t(buffer.size())) __builtin_trap();
            if (n == 0) break;
        }
        if (!w->IsComp && w->ValidMarkers) {
            w->Seek(w->NewMarker1);
            (void)w->GetData(buffer.data(), int32_t(buffer.size()));
        }
    }
}

} // namespace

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
    StreamSoundEntries(data, size);
    return 0;
}

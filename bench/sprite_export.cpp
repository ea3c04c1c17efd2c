// The sprite editor's export: a 64-frame set of 8 facings (512 pictures of 48 x 40, a unit with
// side colours and depth) written as a sprite set with its palette, against writing the same
// bytes with one buffered write; the ratio says what the palette building, the colour matching
// and the packing cost over the disk.
#include "tools/content/file_write.h"
#include "tools/content/smd.h"
#include "tools/content/smd_export.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kelm::content::TSMD;

constexpr int32_t kPictures = 64 * 8;
constexpr uint16_t kWidth = 48;
constexpr uint16_t kHeight = 40;

// Each picture an ellipse shaded by its facing and frame, a side-coloured stripe and a depth
// ramp.
std::unique_ptr<TSMD> MakeUnit() {
    auto doc = std::make_unique<TSMD>(kWidth, kHeight);
    doc->AddFrame(kPictures);
    for (int32_t n = 0; n < kPictures; ++n) {
        kelm::content::TSMDFrame& f = *doc->Frame(n);
        f.Edited = true;
        doc->SetupLayer(f.Layers[1]);
        f.SideCol = std::vector<uint8_t>(doc->PlaneSize(), 0);
        f.ZBuff = std::vector<uint8_t>(doc->PlaneSize(), 0);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const int32_t dx = x - kWidth / 2, dy = y - kHeight / 2;
                if (dx * dx * 4 + dy * dy * 9 > 1800) continue;
                const size_t p = size_t(y) * kWidth + size_t(x);
                const uint16_t r = uint16_t((x + n / 64 * 3) & 31);
                const uint16_t g = uint16_t((y + n % 64) & 63);
                (*f.Layers[1].RGB16)[p] = uint16_t(r << 11 | g << 5 | 8);
                (*f.Layers[1].Trans)[p] = 255;
                (*f.SideCol)[p] = y % 9 == 0 ? 255 : 0;
                (*f.ZBuff)[p] = uint8_t(40 + y * 2);
            }
    }
    return doc;
}

struct Scratch {
    fs::path root = fs::temp_directory_path() / ("kelm_bench_sprite_" + std::to_string(getpid()));
    Scratch() { fs::create_directories(root); }
    ~Scratch() { fs::remove_all(root); }
};

double Seconds(const std::function<void()>& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void WriteOnce(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void BM_ExportVsOneWrite(benchmark::State& state) {
    Scratch s;
    const auto doc = MakeUnit();
    const fs::path set = s.root / "unit.gmz";
    kelm::content::SaveAsGM(*doc, set.string(), true, true, false, false);
    const std::vector<uint8_t> bytes = kelm::content::ReadWholeFile(set.string());
    double exportTime = 0, writeTime = 0;
    for (auto _ : state) {
        exportTime +=
            Seconds([&] { kelm::content::SaveAsGM(*doc, set.string(), true, true, false, false); });
        writeTime += Seconds([&] { WriteOnce(s.root / "plain.bin", bytes); });
    }
    state.counters["export_vs_one_write"] = exportTime / writeTime;
    state.counters["set_bytes"] = double(bytes.size());
}
BENCHMARK(BM_ExportVsOneWrite)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
    Scratch s;
    const auto doc = MakeUnit();
    for (auto _ : state)
        kelm::content::SaveAsGM(*doc, (s.root / "unit.gmz").string(), true, true, false, false);
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

} // namespace

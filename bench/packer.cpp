// The archive writers' speed: the console packer with its eight workers against one worker on
// the same folder, and each writer against plain zlib compression of the same bytes at the level
// that writer compresses with (the game's archive writer zlib's default level, the packer 9).
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "tools/archive/qvp.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 64;
constexpr size_t kFileSize = 256 * 1024;

// Word salad: compresses about as well as the game's text data, and takes zlib real work.
std::vector<uint8_t> Text(size_t n, uint32_t seed) {
    static const char* words[] = {"unit",  "hex",     "SPEED",  "armour", "1200",  "END_OF_",
                                  "tower", "vehicle", "0x4F",   "smoke",  "river", "ATTACK",
                                  "-17",   "road",    "bridge", "crate",  "ammo",  "3.75"};
    std::mt19937 r(seed);
    std::vector<uint8_t> v;
    v.reserve(n);
    while (v.size() < n) {
        const char* w = words[r() % 18];
        while (*w && v.size() < n)
            v.push_back(uint8_t(*w++));
        if (v.size() < n) v.push_back(r() % 7 == 0 ? '\n' : ' ');
    }
    return v;
}

struct Folder {
    fs::path root = fs::temp_directory_path() / ("kelm_bench_packer_" + std::to_string(getpid()));
    fs::path src = root / "src";
    std::vector<std::vector<uint8_t>> files;
    Folder() {
        fs::remove_all(root);
        fs::create_directories(src / "sub");
        for (int i = 0; i < kFiles; ++i) {
            files.push_back(Text(kFileSize, uint32_t(i)));
            std::ofstream f(src / (i % 2 ? "sub" : ".") / ("f" + std::to_string(i) + ".txt"),
                            std::ios::binary);
            f.write(reinterpret_cast<const char*>(files.back().data()),
                    std::streamsize(files.back().size()));
        }
    }
    ~Folder() { fs::remove_all(root); }
    int64_t Bytes() const { return int64_t(kFiles) * int64_t(kFileSize); }
};

Folder& Data() {
    static Folder folder;
    return folder;
}

double PackSeconds(bool single) {
    Folder& d = Data();
    kelm::TQVP qvp;
    qvp.SingleWorker = single;
    const auto t0 = std::chrono::steady_clock::now();
    qvp.MakeArchive((d.root / "out.qvp").string(), d.src.string());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Packer(benchmark::State& state) {
    const bool single = state.range(0) == 1;
    for (auto _ : state)
        state.SetIterationTime(PackSeconds(single));
    state.SetBytesProcessed(state.iterations() * Data().Bytes());
}
BENCHMARK(BM_Packer)->Arg(1)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both settings in one run, so the speed-up is printed as one figure.
void BM_PackerSpeedup(benchmark::State& state) {
    double one = 0, eight = 0;
    for (auto _ : state) {
        one += PackSeconds(true);
        eight += PackSeconds(false);
    }
    state.counters["workers8_vs_1"] = one / eight;
    state.counters["cores"] = double(std::thread::hardware_concurrency());
    std::printf("packer: 8 workers are %.2f times as fast as 1 worker (goal: 5 on 8 cores)\n",
                one / eight);
}
BENCHMARK(BM_PackerSpeedup)->Iterations(2)->Unit(benchmark::kMillisecond);

// The zlib levels of the two writers: the game's archive writer takes zlib's default, the
// console packer 9.
constexpr int kWriterLevel = Z_DEFAULT_COMPRESSION;
constexpr int kPackerLevel = 9;

// Plain zlib compression of every file at the level.
void CompressAll(const Folder& d, int level) {
    for (const auto& f : d.files) {
        uLongf n = compressBound(uLong(f.size()));
        std::vector<uint8_t> out(n);
        compress2(out.data(), &n, f.data(), uLong(f.size()), level);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Zlib(benchmark::State& state) {
    Folder& d = Data();
    for (auto _ : state)
        CompressAll(d, int(state.range(0)));
    state.SetBytesProcessed(state.iterations() * d.Bytes());
}
BENCHMARK(BM_Zlib)->Arg(kWriterLevel)->Arg(kPackerLevel)->Unit(benchmark::kMillisecond);

// The game's archive writer building the archive of a folder.
void BM_RebuildPak(benchmark::State& state) {
    Folder& d = Data();
    const std::string stem = (d.root / "game").string();
    for (auto _ : state) {
        fs::remove(stem + ".QVP");
        kelm::TPak pak("BenchPak", d.src.string(), "|" + stem);
        benchmark::DoNotOptimize(pak.Files.Count());
    }
    state.SetBytesProcessed(state.iterations() * d.Bytes());
}
BENCHMARK(BM_RebuildPak)->Unit(benchmark::kMillisecond);

// Each writer's throughput against plain zlib at its own level over the same bytes, printed as
// one line.
void BM_WritersVsZlib(benchmark::State& state) {
    Folder& d = Data();
    const std::string stem = (d.root / "game").string();
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point t0) {
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double writer = 0, packer = 0, zlibWriter = 0, zlibPacker = 0;
    for (auto _ : state) {
        fs::remove(stem + ".QVP");
        auto t0 = Clock::now();
        {
            kelm::TPak pak("BenchPak", d.src.string(), "|" + stem);
            benchmark::DoNotOptimize(pak.Files.Count());
        }
        writer += seconds(t0);
        packer += PackSeconds(false);
        t0 = Clock::now();
        CompressAll(d, kWriterLevel);
        zlibWriter += seconds(t0);
        t0 = Clock::now();
        CompressAll(d, kPackerLevel);
        zlibPacker += seconds(t0);
    }
    const double mb = double(d.Bytes()) * double(state.iterations()) / 1e6;
    state.counters["writer_MBps"] = mb / writer;
    state.counters["zlib_default_MBps"] = mb / zlibWriter;
    state.counters["packer_MBps"] = mb / packer;
    state.counters["zlib9_MBps"] = mb / zlibPacker;
    std::printf("archive writer: %.1f MB/s against plain zlib at its default level %.1f MB/s; "
                "packer (8 workers): %.1f MB/s against plain zlib level 9 %.1f MB/s\n",
                mb / writer, mb / zlibWriter, mb / packer, mb / zlibPacker);
}
BENCHMARK(BM_WritersVsZlib)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

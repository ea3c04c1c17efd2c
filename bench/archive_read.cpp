// Reading archives: every entry of a generated archive of more than 200 MB of mixed data read
// through the archive object, against inflating the same zlib streams straight from memory
// (the counter "ratio_to_direct_inflate", in processor time: 1.0 means the archive layer costs
// nothing on top of zlib), a name lookup among 100,000 entries, and the opening of an archive that
// holds them.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "platform/file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

using namespace kelm;

// A small deterministic generator for the contents.
struct Rng {
    uint64_t s;
    uint32_t Next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(s >> 33);
    }
};

// Text-like, table-like and noisy bodies, as game data is: rules and scripts, maps and pictures,
// and some already compressed sounds.
std::vector<uint8_t> MakeBody(Rng& rng, size_t size) {
    static const char* words[] = {"GAMEINIT", "UNIT",   "END_OF_",  "weapon", "armour", "speed",
                                  "sight",    "health", "\"name\"", "1024",   "-7",     "{note}",
                                  "\r\n",     "\t",     "building", "vehicle"};
    std::vector<uint8_t> out;
    out.reserve(size);
    const uint32_t kind = rng.Next() % 4;
    while (out.size() < size) {
        if (kind <= 1) {
            const char* w = words[rng.Next() % 16];
            while (*w && out.size() < size)
                out.push_back(uint8_t(*w++));
            if (out.size() < size) out.push_back(' ');
        } else if (kind == 2) {
            // Tiles: short runs of a few values with some variation.
            const uint8_t v = uint8_t(rng.Next() % 16);
            for (uint32_t n = rng.Next() % 24 + 1; n-- && out.size() < size;)
                out.push_back(uint8_t(v + (rng.Next() % 8 == 0)));
        } else {
            out.push_back(uint8_t(rng.Next()));
        }
    }
    return out;
}

struct Fixture {
    std::string folder;
    std::unique_ptr<TPak> pak;
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> streams; // unscrambled zlib streams, for the direct inflate
    std::vector<size_t> origSizes;
    int64_t totalOrig = 0;
    int64_t totalStored = 0;

    Fixture() {
        char tmpl[] = "/tmp/kelm_bench_archive_XXXXXX";
        folder = std::string(mkdtemp(tmpl)) + "/";
        SetExeDir(folder);
        platform::File out;
        if (!out.Open(folder + "big.QVP", platform::File::Mode::Create)) std::abort();
        Rng rng{12345};
        std::vector<TPakItem> records;
        const int64_t target = int64_t(210) << 20;
        while (totalOrig < target) {
            const size_t size = size_t(16 << 10) + rng.Next() % (2u << 20);
            std::vector<uint8_t> body = MakeBody(rng, size);
            std::vector<uint8_t> stream = DeflateZlib(body.data(), body.size());
            std::vector<uint8_t> stored = stream;
            EncryptZLIB(stored.data(), stored.size());
            TPakItem item;
            item.Sign = PI_SIGN;
            item.CompType = CT_ZLIB;
            item.Size = int32_t(stored.size());
            item.OrigSize = int32_t(body.size());
            item.Pos = int32_t(totalStored);
            item.FileName = "data\\bench\\file" + std::to_string(records.size()) + ".bin";
            out.Write(stored.data(), stored.size());
            totalStored += int64_t(stored.size());
            totalOrig += int64_t(body.size());
            names.push_back(item.FileName);
            origSizes.push_back(body.size());
            streams.push_back(std::move(stream));
            records.push_back(std::move(item));
        }
        std::vector<uint8_t> dir = BuildPakDirectory(records);
        out.Write(dir.data(), dir.size());
        out.Close();
        pak = std::make_unique<TPak>("bench", "", "big");
    }
    ~Fixture() {
        pak.reset();
        std::string cmd = "rm -rf '" + folder + "'";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "cannot remove %s\n", folder.c_str());
    }

    int64_t ReadAllThroughArchive() {
        int64_t sum = 0;
        for (const std::string& name : names) {
            auto data = pak->GetMemAndReadFile(name);
            if (!data) std::abort();
            sum += int64_t(data->size());
            benchmark::DoNotOptimize(data->data());
        }
        return sum;
    }

    int64_t InflateDirect() {
        int64_t sum = 0;
        for (size_t i = 0; i < streams.size(); ++i) {
            std::vector<uint8_t> out(origSizes[i]);
            uLongf len = uLongf(out.size());
            if (uncompress(out.data(), &len, streams[i].data(), uLong(streams[i].size())) != Z_OK)
                std::abort();
            sum += int64_t(len);
            benchmark::DoNotOptimize(out.data());
        }
        return sum;
    }
};

Fixture& Big() {
    static Fixture f;
    return f;
}

void BM_ReadEveryEntry(benchmark::State& state) {
    Fixture& f = Big();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.ReadAllThroughArchive());
    state.SetBytesProcessed(state.iterations() * f.totalOrig);
    state.counters["entries"] = double(f.names.size());
    state.counters["archive_MB"] = double(f.totalStored) / (1 << 20);
}

void BM_InflateDirectly(benchmark::State& state) {
    Fixture& f = Big();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.InflateDirect());
    state.SetBytesProcessed(state.iterations() * f.totalOrig);
}

// The processor time this thread has used (user and system: the archive's file reads are system
// time), in seconds. On a machine shared with other work, wall time mostly measures the others.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Both in turn within each iteration, so that the ratio is taken under the same conditions. The
// direct inflate is the plain way to decode the same streams, written at the same level: a
// buffer of the known size and one uncompress call each.
void BM_ReadThroughputRatio(benchmark::State& state) {
    Fixture& f = Big();
    double archive = 0, direct = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        f.ReadAllThroughArchive();
        const double t1 = ThreadSeconds();
        f.InflateDirect();
        const double t2 = ThreadSeconds();
        archive += t1 - t0;
        direct += t2 - t1;
    }
    const double ratio = archive > 0 ? direct / archive : 0;
    state.counters["ratio_to_direct_inflate"] = ratio;
    state.counters["archive_MBps"] =
        double(f.totalOrig) * double(state.iterations()) / archive / 1e6;
    state.counters["direct_MBps"] = double(f.totalOrig) * double(state.iterations()) / direct / 1e6;
    std::printf("archive read throughput / direct inflate throughput: %.3f\n", ratio);
}

struct Lookup {
    std::string folder;
    std::unique_ptr<TPak> pak;
    std::vector<std::string> queries;

    Lookup() {
        char tmpl[] = "/tmp/kelm_bench_lookup_XXXXXX";
        folder = std::string(mkdtemp(tmpl)) + "/";
        SetExeDir(folder);
        std::vector<TPakItem> records;
        Rng rng{777};
        for (int i = 0; i < 100000; ++i) {
            TPakItem item;
            item.Sign = PI_SIGN;
            item.FileName = "Data\\Folder" + std::to_string(rng.Next() % 300) + "\\Entry_" +
                            std::to_string(i) + ".txt";
            records.push_back(item);
        }
        std::vector<uint8_t> dir = BuildPakDirectory(records);
        platform::File out;
        if (!out.Open(folder + "many.QVP", platform::File::Mode::Create)) std::abort();
        out.Write(dir.data(), dir.size());
        out.Close();
        pak = std::make_unique<TPak>("bench", "", "many");
        for (int i = 0; i < 4096; ++i) {
            std::string q = records[rng.Next() % records.size()].FileName;
            for (char& c : q)
                if (rng.Next() % 2 && c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A'); // lookups are case-blind
            queries.push_back(q);
        }
    }
    ~Lookup() {
        pak.reset();
        std::string cmd = "rm -rf '" + folder + "'";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "cannot remove %s\n", folder.c_str());
    }
};

Lookup& Many() {
    static Lookup l;
    return l;
}

void BM_LookupAmong100000(benchmark::State& state) {
    Lookup& l = Many();
    size_t i = 0;
    for (auto _ : state) {
        TPakItem* item = l.pak->FindFile(l.queries[i++ & 4095]);
        if (!item) std::abort();
        l.pak->UnFindFile(item);
    }
    state.counters["entries"] = double(l.pak->Files.Count());
}

// Opening an archive of 100,000 entries whose directory is in no particular order (as archives
// of other tools may be): the whole entry list is built each time.
void BM_MountAmong100000(benchmark::State& state) {
    Lookup& l = Many();
    SetExeDir(l.folder);
    for (auto _ : state) {
        TPak pak("bench", "", "many");
        benchmark::DoNotOptimize(pak.Files.Count());
    }
    state.counters["entries"] = double(l.pak->Files.Count());
}

// The resident set now and its peak since the last reset (bytes); the peak is reset by writing
// "5" to /proc/self/clear_refs.
int64_t StatusField(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    int64_t kb = 0;
    const size_t len = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, len) == 0) kb = std::atoll(line + len + 1);
    std::fclose(f);
    return kb * 1024;
}
void ResetPeak() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Mounting an archive of N empty entries with short distinct names (the directory compresses
// about 170:1): the time per entry and the memory the mount needs, at its peak and once mounted,
// per entry and per byte of the entry's 152-byte record. A linear mount keeps the time per entry
// flat as N grows; a bounded one keeps the bytes per entry flat, and below the record's size.
void BM_MountEmptyEntries(benchmark::State& state) {
    const int64_t n = state.range(0);
    char tmpl[] = "/tmp/kelm_bench_mount_XXXXXX";
    const std::string folder = std::string(mkdtemp(tmpl)) + "/";
    SetExeDir(folder);
    {
        std::vector<TPakItem> records(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            records[size_t(i)].Sign = PI_SIGN;
            records[size_t(i)].FileName = "e" + std::to_string(i);
        }
        std::vector<uint8_t> dir = BuildPakDirectory(records);
        platform::File out;
        if (!out.Open(folder + "empty.QVP", platform::File::Mode::Create)) std::abort();
        out.Write(dir.data(), dir.size());
        state.counters["file_MB"] = double(dir.size()) / (1 << 20);
    }
    double peak = 0, held = 0, seconds = 0;
    for (auto _ : state) {
        // Freed memory the allocator still holds would hide what the mount needs.
        malloc_trim(0);
        const int64_t before = StatusField("VmRSS:");
        ResetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        auto pak = std::make_unique<TPak>("bench", "", "empty");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (int64_t(pak->Files.Count()) != n) std::abort();
        peak = std::max(peak, double(StatusField("VmHWM:") - before));
        held = std::max(held, double(StatusField("VmRSS:") - before));
    }
    state.counters["us_per_1000_entries"] = seconds / double(state.iterations()) * 1e9 / double(n);
    state.counters["peak_MB"] = peak / (1 << 20);
    state.counters["peak_bytes_per_entry"] = peak / double(n);
    state.counters["held_bytes_per_entry"] = held / double(n);
    state.counters["peak_per_record_byte"] = peak / double(n) / double(PakItemSize);
    std::string cmd = "rm -rf '" + folder + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", folder.c_str());
}

BENCHMARK(BM_ReadEveryEntry)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_InflateDirectly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadThroughputRatio)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookupAmong100000);
BENCHMARK(BM_MountAmong100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MountEmptyEntries)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

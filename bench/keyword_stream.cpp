// Keyword stream throughput: writes and reads a unit section of at least 50 MB in each form
// (map.txt, map.bin, map.bin2) and reports MB/s.
#include "core/text/keyword_stream.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace {

// Measures how fast the kelm keyword stream writes and reads one section of generated units. Each
// benchmark sizes its input from a small sample before the timed loop, then passes whole files
// through WriteUnits or ReadUnits. Those two share the global kelm::bin, set before the stream
// opens and put back to false after it closes, and they must agree on the order of the fields. The
// files live in a folder of this process that is removed at exit.
constexpr uintmax_t kTargetBytes = 50ull * 1000 * 1000;

// The process id keeps two runs at the same time out of each other's files. An existing folder is
// accepted, so this can be called repeatedly.
std::filesystem::path Folder() {
    auto p = std::filesystem::temp_directory_path() /
             ("kelm_bench_keywords_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

void WriteUnits(const std::string& path, bool binary, int32_t count) {
    kelm::bin = binary;
    kelm::openwr(path);
    kelm::wrcln(kelm::C_UNITS);
    kelm::ind();
    for (int32_t i = 0; i < count; ++i) {
        kelm::wrc(kelm::C_UNIT);
        kelm::wri(i);
        kelm::wrc(kelm::C_POS);
        kelm::wri(i % 317);
        kelm::wri(i % 211);
        kelm::wrc(kelm::C_HP);
        kelm::wrr(i * 0.25);
        kelm::wrc(kelm::C_NAME);
        kelm::wrs(i % 3 ? "Rifleman" : "Heavy gunner");
        kelm::wrc(kelm::C_COLORS);
        // The mask keeps the low 24 bits, which is what six hex digits can hold.
        kelm::wrh(i & 0xFFFFFF, 6);
        kelm::wrl(i % 2 == 0);
        kelm::begs();
        kelm::addp('h', i % 256);
        kelm::addv(i % 62);
        kelm::ends();
        kelm::ln();
    }
    kelm::unind();
    kelm::wrcln(kelm::C_END_OF_UNITS);
    kelm::closewr();
    kelm::bin = false;
}

// Fields must be read in the order WriteUnits puts them, as the keywords between them are read but
// not compared.
int64_t ReadUnits(const std::string& path, bool binary) {
    kelm::bin = binary;
    kelm::openrd(path);
    int64_t sum = 0;
    if (kelm::rdc() != kelm::C_UNITS) throw std::runtime_error("stream does not start with UNITS");
    // The first keyword other than C_UNIT ends the loop; after WriteUnits that is C_END_OF_UNITS.
    for (int32_t k = kelm::rdc(); k == kelm::C_UNIT; k = kelm::rdc()) {
        sum += kelm::rdi();
        kelm::rdc();
        sum += kelm::rdi() + kelm::rdi();
        kelm::rdc();
        sum += static_cast<int64_t>(kelm::rdr());
        kelm::rdc();
        sum += static_cast<int64_t>(kelm::rds().size());
        kelm::rdc();
        sum += kelm::rdh() + kelm::rdl();
        kelm::begr();
        while (!kelm::endr())
            sum += kelm::getv();
    }
    kelm::closerd();
    kelm::bin = false;
    return sum;
}

// Units needed for the form's file to reach the target size, measured on a sample.
int32_t UnitsFor(const std::string& name) {
    std::string path = (Folder() / ("sample_" + name)).string();
    const int32_t sample = 10000;
    WriteUnits(path, name != "map.txt", sample);
    uintmax_t size = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    // Rounding the bytes per unit down makes the count err on the high side: a sample of 705,000
    // bytes gives 70 per unit, and 50,000,000 / 70 + 1 is 714,286 units.
    return static_cast<int32_t>(kTargetBytes / (size / sample) + 1);
}

void BM_Write(benchmark::State& state, const std::string& name) {
    // Both binary names set the same flag, so only the file name in the path tells map.bin from
    // map.bin2.
    bool binary = name != "map.txt";
    int32_t units = UnitsFor(name);
    std::string path = (Folder() / name).string();
    uintmax_t bytes = 0;
    for (auto _ : state) {
        WriteUnits(path, binary, units);
        bytes += std::filesystem::file_size(path);
    }
    // The size of the last file alone, while bytes adds up every pass for the rate.
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Read(benchmark::State& state, const std::string& name) {
    bool binary = name != "map.txt";
    std::string path = (Folder() / name).string();
    // Writes its own input, so it does not depend on BM_Write having run.
    WriteUnits(path, binary, UnitsFor(name));
    uintmax_t size = std::filesystem::file_size(path);
    uintmax_t bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadUnits(path, binary));
        bytes += size;
    }
    std::filesystem::remove(path);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
}

struct Cleanup {
    ~Cleanup() { std::filesystem::remove_all(Folder()); }
} cleanup;

} // namespace

BENCHMARK_CAPTURE(BM_Write, text, std::string("map.txt"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Read, text, std::string("map.txt"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Write, bin, std::string("map.bin"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Read, bin, std::string("map.bin"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Write, bin2, std::string("map.bin2"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Read, bin2, std::string("map.bin2"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

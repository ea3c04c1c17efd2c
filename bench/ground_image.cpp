// The editor's height map of the largest map the map tables hold: the weighted triangles of
// every hex and one pass of the blur, on the dialog's 64 worker threads and on one thread.
#include "editor/bmp_file.h"
#include "editor/height_export.h"
#include "map/hex_map.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace kelm;

void largest_map() {
    if (map) return;
    uint16_t dx = maxhexcols;
    while (dx > 1 && !map_size_fits(dx, maxhexrows))
        --dx;
    map_create(dx, maxhexrows);
}

void BM_HeightMapOfTheLargestMap(benchmark::State& state) {
    largest_map();
    const auto workers = int32_t(state.range(0));
    int32_t width = 0, height = 0;
    height_map_size(width, height);
    for (auto _ : state) {
        TBmp24 picture(width, height);
        render_height_map(picture.bgr.data(), width, height);
        blur_bitmap(picture, 1, {}, workers);
        benchmark::DoNotOptimize(picture.bgr.data());
    }
    state.counters["megapixels"] = double(width) * height / 1e6;
}
// The reference: the same work on one thread.
BENCHMARK(BM_HeightMapOfTheLargestMap)
    ->Arg(1)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

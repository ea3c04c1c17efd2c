// The blitter families drawing typical 64 x 64 pictures (a figure on a transparent ground:
// transparent edges, literal runs with some repeats, depths that vary) all over a 1920 x 1080
// layer. Each benchmark prints megapixels per second of picture area and "ratio_to_memcpy": its
// rate over that of memcpy copying the same 64 rows of 128 bytes into the same places, timed in
// the same run (1.0 would mean drawing costs what copying the pixels costs).
#include "pictures/blitters.h"

#include "core/text/little_endian.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "pictures/picset.h"
#include "pictures/sprite_file.h"
#include "session/game_colours.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace kelm;

constexpr int32_t kSize = 64, kLayerW = 1920, kLayerH = 1080;

// Pixel of the figure: -1 outside an ellipse, else a shaded index (literal runs, as rendered
// figures have) with a flat band of one colour across the middle (repeat runs).
int32_t Figure(int32_t x, int32_t y) {
    int32_t dx = x - 32, dy = y - 32;
    if (dx * dx * 4 + dy * dy * 3 > 32 * 32 * 3) return -1;
    if (y >= 28 && y < 36) return 77;
    return int32_t((uint32_t(x * 7919 + y * 104729) * 2654435761u) >> 24) % 200 + 1;
}

std::vector<uint8_t> EncodeX(uint8_t typ) {
    std::vector<uint8_t> out;
    std::vector<int32_t> px;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            px.push_back(Figure(x, y));
    size_t i = 0;
    while (i < px.size()) {
        size_t j = i;
        if (px[i] < 0) {
            while (j < px.size() && px[j] < 0 && j - i < (typ == 'S' ? 126u : 127u))
                ++j;
            out.push_back(uint8_t(j - i));
        } else if (typ == 'S') {
            while (j < px.size() && px[j] >= 0 && j - i < 126)
                ++j;
            out.push_back(uint8_t(0x80 | (j - i)));
        } else if (typ == 'A') {
            out.push_back(0x80 | uint8_t(px[i] % 9));
            out.push_back(uint8_t(px[i])), out.push_back(0x08);
            j = i + 1;
        } else if (i + 1 < px.size() && px[i + 1] == px[i]) {
            while (j < px.size() && px[j] == px[i] && j - i < 63)
                ++j;
            out.push_back(uint8_t(0x80 | (j - i)));
            out.push_back(uint8_t(px[i]));
        } else {
            while (j < px.size() && px[j] >= 0 && j - i < 63 && !(j > i && px[j] == px[j - 1]))
                ++j;
            out.push_back(uint8_t(0xC0 | (j - i)));
            for (size_t k = i; k < j; ++k)
                out.push_back(uint8_t(px[k]));
        }
        i = j;
    }
    return out;
}

std::vector<uint8_t> EncodeRows(uint8_t typ) {
    std::vector<uint8_t> table(4 * kSize), codes;
    for (int32_t y = 0; y < kSize; ++y) {
        Put32(table.data() + 4 * y, uint32_t(typ == 'Z' ? codes.size() : 4 * kSize + codes.size()));
        int32_t run = 0;
        for (int32_t x = 0; x < kSize; ++x) {
            int32_t p = Figure(x, y);
            if (p < 0) {
                ++run;
                continue;
            }
            if (run) {
                if (typ == 'Z')
                    codes.push_back(0), codes.push_back(uint8_t(run));
                else
                    codes.push_back(uint8_t(run)), codes.push_back(0xFF);
            }
            run = 0;
            if (typ == 'Z') {
                codes.push_back(uint8_t(p)), codes.push_back(uint8_t(x + y));
            } else {
                uint16_t v = uint16_t(y * kSize + (x + 3) % kSize);
                codes.push_back(uint8_t(v)), codes.push_back(uint8_t(v >> 8));
            }
        }
        if (run) {
            if (typ == 'Z')
                codes.push_back(0), codes.push_back(uint8_t(run));
            else
                codes.push_back(uint8_t(run)), codes.push_back(0xFF);
        }
    }
    table.insert(table.end(), codes.begin(), codes.end());
    return table;
}

struct Fixture {
    PLayer layer = create_zlayer(kLayerW, kLayerH, "bench");
    uint16_t pal[256];
    std::vector<std::pair<int32_t, int32_t>> spots;
    std::vector<uint16_t> source = std::vector<uint16_t>(kSize * kSize, 0x1234);
    Fixture() {
        PixForm565 = true;
        barva_vody = 0x001F;
        for (int32_t i = 0; i < 256; ++i)
            pal[i] = uint16_t(i * 0x0841);
        for (int32_t y = 0; y + kSize <= kLayerH; y += 53)
            for (int32_t x = 0; x + kSize <= kLayerW; x += 61)
                spots.emplace_back(x, y);
        clear_layer_zbuffer(layer.get(), 0x30);
    }
    // Megapixels per second of memcpy copying the pictures' rows into the same places.
    double MemcpyRate() {
        auto t0 = std::chrono::steady_clock::now();
        int64_t pixels = 0;
        for (int32_t rep = 0; rep < 20; ++rep)
            for (auto [x, y] : spots) {
                for (int32_t r = 0; r < kSize; ++r)
                    std::memcpy(layer->row(y + r) + x, source.data() + r * kSize, kSize * 2);
                pixels += kSize * kSize;
            }
        benchmark::DoNotOptimize(layer->surface);
        benchmark::ClobberMemory();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return pixels / s / 1e6;
    }
};

void Run(benchmark::State& state, uint8_t typ,
         const std::function<void(Fixture&, const TPic&, int32_t, int32_t)>& draw) {
    Fixture f;
    TSpritePicture p;
    p.dx = p.dy = kSize;
    p.data = (typ == 'Z' || typ == 'T') ? EncodeRows(typ) : EncodeX(typ);
    auto file = WriteSpriteFile(typ, false, {p});
    TPicSet set("bench", 1);
    set.load_picfile_image("bench", file.data(), file.size());
    if (typ == 'T') {
        set.tr_buffer = std::make_unique<uint16_t[]>(kSize * kSize);
        set.tr_size = 2 * kSize * kSize;
    }
    const TPic& pic = *set.GetPic(1);
    // The machine may be shared: the memcpy rate is the median of runs before and after.
    std::vector<double> rates;
    for (int32_t i = 0; i < 7; ++i)
        rates.push_back(f.MemcpyRate());
    int64_t pixels = 0;
    for (auto _ : state) {
        for (auto [x, y] : f.spots)
            draw(f, pic, x, y);
        pixels += int64_t(f.spots.size()) * kSize * kSize;
        benchmark::ClobberMemory();
    }
    for (int32_t i = 0; i < 7; ++i)
        rates.push_back(f.MemcpyRate());
    std::sort(rates.begin(), rates.end());
    double memcpyRate = rates[rates.size() / 2];
    state.counters["Mpix_per_s"] =
        benchmark::Counter(double(pixels) / 1e6, benchmark::Counter::kIsRate);
    state.counters["memcpy_Mpix_per_s"] = memcpyRate;
    state.SetItemsProcessed(pixels);
    // Pixels over the memcpy rate is the time memcpy would take; over the time taken (a rate
    // counter) it is the ratio of the two speeds.
    state.counters["ratio_to_memcpy"] =
        benchmark::Counter(double(pixels) / 1e6 / memcpyRate, benchmark::Counter::kIsRate);
}

void BM_FlatX(benchmark::State& s) {
    Run(s, 'X', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_pic(f.layer.get(), x, y, f.pal);
    });
}
void BM_FlatXHalf(benchmark::State& s) {
    Run(s, 'X', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_pichalf(f.layer.get(), x, y, f.pal);
    });
}
void BM_FlatA(benchmark::State& s) {
    Run(s, 'A', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_pic(f.layer.get(), x, y, nullptr);
    });
}
void BM_FlatS(benchmark::State& s) {
    Run(s, 'S', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_pic(f.layer.get(), x, y, nullptr);
    });
}
void BM_DepthZ(benchmark::State& s) {
    Run(s, 'Z', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_picz(f.layer.get(), x, y, f.pal, 20);
    });
}
void BM_DepthZWater(benchmark::State& s) {
    TPICSET_setwatermode(true);
    Run(s, 'Z', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_picz(f.layer.get(), x, y, f.pal, 20);
    });
    TPICSET_setwatermode(false);
}
void BM_DepthA(benchmark::State& s) {
    Run(s, 'A', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_picz(f.layer.get(), x, y, nullptr, 200);
    });
}
void BM_DepthS(benchmark::State& s) {
    Run(s, 'S', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_picz(f.layer.get(), x, y, nullptr, 200);
    });
}
void BM_WrapZ(benchmark::State& s) {
    Run(s, 'Z', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        f.layer->float_begin = true;
        f.layer->x = 1000;
        p.draw_picz(f.layer.get(), x, y, f.pal, 20);
        f.layer->float_begin = false;
        f.layer->x = 0;
    });
}
void BM_SeeThroughZ50(benchmark::State& s) {
    Run(s, 'Z', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_picz_up(f.layer.get(), x, y, f.pal, 20, 30, 2);
    });
}
void BM_BackgroundT(benchmark::State& s) {
    Run(s, 'T', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_pic_tr(f.layer.get(), x, y);
    });
}

BENCHMARK(BM_FlatX);
BENCHMARK(BM_FlatXHalf);
BENCHMARK(BM_FlatA);
BENCHMARK(BM_FlatS);
BENCHMARK(BM_DepthZ);
BENCHMARK(BM_DepthZWater);
BENCHMARK(BM_DepthA);
BENCHMARK(BM_DepthS);
BENCHMARK(BM_WrapZ);
BENCHMARK(BM_SeeThroughZ50);
BENCHMARK(BM_BackgroundT);

} // namespace

// The blitter families drawing typical 64 x 64 pictures all over a 1920 x 1080 layer.
//
// The typical picture is the demo depot (data/sprites/draw_sprites.py, "depot") drawn again in
// code at three quarters of its size into a 64 x 64 cell: two walls, a roof and a door in four
// flat colours, transparent margins around (44 % of the cell is drawn). Like every demo sprite it
// packs into long opaque runs of one colour, a few codes per row. BM_FlatXShaded draws the
// opposite case for comparison: an ellipse in which every pixel has its own palette index (as
// dithered, rendered art has), which packs into literal runs only.
//
// Each benchmark prints megapixels per second of drawn pixels and "ratio_to_memcpy": the time
// memcpy takes to copy exactly the pixels the picture draws (each row's opaque spans, into the
// same places of the same layer), measured in the same run, over the time the blitter takes
// (1.0 would mean drawing costs what copying the drawn pixels costs). The 'X' benchmarks also
// print "list_bytes_per_packed_byte": the size of the picture's drawing list against its packed
// data.
#include "pictures/blitters.h"

#include "core/text/little_endian.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "pictures/picset.h"
#include "pictures/sprite_file.h"
#include "pictures/water_colour.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace kelm;

constexpr int32_t kSize = 64, kLayerW = 1920, kLayerH = 1080;

// Even-odd test of a pixel centre against a polygon, as the demo sprites are drawn.
bool Inside(const std::vector<std::pair<double, double>>& pts, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [x1, y1] = pts[i];
        auto [x2, y2] = pts[j];
        if ((y1 > y) != (y2 > y) && x < (x2 - x1) * (y - y1) / (y2 - y1) + x1) in = !in;
    }
    return in;
}

// Palette index of each pixel of the picture in row order, -1 where transparent.
using Picture = std::vector<int32_t>;

Picture Depot() {
    struct Part {
        std::vector<std::pair<double, double>> pts;
        int32_t index;
    };
    const Part parts[] = {{{{-40, -6}, {0, 14}, {0, 34}, {-40, 14}}, 40},      // left wall
                          {{{0, 14}, {40, -6}, {40, 14}, {0, 34}}, 90},        // right wall
                          {{{-40, -6}, {0, -26}, {40, -6}, {0, 14}}, 150},     // roof
                          {{{-26, 6}, {-12, 13}, {-12, 27}, {-26, 20}}, 200}}; // door
    Picture px(kSize * kSize, -1);
    for (const Part& part : parts) {
        std::vector<std::pair<double, double>> pts;
        for (auto [x, y] : part.pts)
            pts.emplace_back(x * 0.75, (y - 4) * 0.75);
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
                if (Inside(pts, x + 0.5 - kSize / 2, y + 0.5 - kSize / 2))
                    px[y * kSize + x] = part.index;
    }
    return px;
}

Picture Shaded() {
    Picture px(kSize * kSize, -1);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            int32_t dx = x - 32, dy = y - 32;
            if (dx * dx * 4 + dy * dy * 3 > 32 * 32 * 3) continue;
            px[y * kSize + x] =
                int32_t((uint32_t(x * 7919 + y * 104729) * 2654435761u) >> 24) % 200 + 1;
        }
    return px;
}

// True where a drawn pixel has a transparent neighbour (or the cell's edge) beside it.
bool Edge(const Picture& px, int32_t x, int32_t y) {
    auto clear = [&](int32_t cx, int32_t cy) {
        return cx < 0 || cy < 0 || cx >= kSize || cy >= kSize || px[cy * kSize + cx] < 0;
    };
    return clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1);
}

// Packs the picture as the sprite tool does: the longest runs each code allows. 'A' pixels are
// fully covered inside and half covered at the shape's edge (anti-aliased).
std::vector<uint8_t> EncodeStream(uint8_t typ, const Picture& px) {
    std::vector<uint8_t> out;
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
            bool edge = Edge(px, int32_t(i % kSize), int32_t(i / kSize));
            out.push_back(edge ? 0x84 : 0x88);
            uint16_t colour = uint16_t(px[i] * 0x0841);
            if (edge) colour = uint16_t((colour & 0xF7DE) >> 1);
            out.push_back(uint8_t(colour)), out.push_back(uint8_t(colour >> 8));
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

std::vector<uint8_t> EncodeRows(uint8_t typ, const Picture& px) {
    std::vector<uint8_t> table(4 * kSize), codes;
    auto transparent = [&](int32_t run) {
        if (typ == 'Z')
            codes.push_back(0), codes.push_back(uint8_t(run));
        else
            codes.push_back(uint8_t(run)), codes.push_back(0xFF);
    };
    for (int32_t y = 0; y < kSize; ++y) {
        Put32(table.data() + 4 * y, uint32_t(typ == 'Z' ? codes.size() : 4 * kSize + codes.size()));
        int32_t run = 0;
        for (int32_t x = 0; x < kSize; ++x) {
            int32_t p = px[y * kSize + x];
            if (p < 0) {
                ++run;
                continue;
            }
            if (run) transparent(run);
            run = 0;
            if (typ == 'Z') {
                codes.push_back(uint8_t(p)), codes.push_back(uint8_t(x + y));
            } else {
                uint16_t v = uint16_t(y * kSize + (x + 3) % kSize);
                codes.push_back(uint8_t(v)), codes.push_back(uint8_t(v >> 8));
            }
        }
        if (run) transparent(run);
    }
    table.insert(table.end(), codes.begin(), codes.end());
    return table;
}

// One opaque span of a picture row: picture row, first column, length.
struct Span {
    int32_t row, col, len;
};

std::vector<Span> SpansOf(const Picture& px) {
    std::vector<Span> spans;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize;) {
            if (px[y * kSize + x] < 0) {
                ++x;
                continue;
            }
            int32_t x0 = x;
            while (x < kSize && px[y * kSize + x] >= 0)
                ++x;
            spans.push_back({y, x0, x - x0});
        }
    return spans;
}

struct Fixture {
    PLayer layer = create_zlayer(kLayerW, kLayerH, "bench");
    uint16_t pal[256];
    std::vector<std::pair<int32_t, int32_t>> spots;
    std::vector<uint16_t> source = std::vector<uint16_t>(kSize * kSize, 0x1234);
    std::vector<Span> spans;
    int64_t drawnPerPass = 0;
    explicit Fixture(const Picture& px) : spans(SpansOf(px)) {
        PixForm565 = true;
        barva_vody = 0x001F;
        for (int32_t i = 0; i < 256; ++i)
            pal[i] = uint16_t(i * 0x0841);
        for (int32_t y = 0; y + kSize <= kLayerH; y += 53)
            for (int32_t x = 0; x + kSize <= kLayerW; x += 61)
                spots.emplace_back(x, y);
        clear_layer_zbuffer(layer.get(), 0x30);
        int64_t perPicture = 0;
        for (const Span& s : spans)
            perPicture += s.len;
        drawnPerPass = perPicture * int64_t(spots.size());
    }
    // Copies the drawn spans of every picture of one pass into place.
    void MemcpyPass() {
        for (auto [x, y] : spots)
            for (const Span& s : spans)
                std::memcpy(layer->row(y + s.row) + x + s.col,
                            source.data() + s.row * kSize + s.col, size_t(s.len) * 2);
        benchmark::DoNotOptimize(layer->surface);
        benchmark::ClobberMemory();
    }
};

// draw(fixture, picture, x, y) draws the picture at one place.
template <class Draw>
void Run(benchmark::State& state, uint8_t typ, Draw draw, const Picture& px = Depot()) {
    Fixture f(px);
    TSpritePicture p;
    p.dx = p.dy = kSize;
    p.data = (typ == 'Z' || typ == 'T') ? EncodeRows(typ, px) : EncodeStream(typ, px);
    auto file = WriteSpriteFile(typ, false, {p});
    TPicSet set("bench", 1);
    set.load_picfile_image("bench", file.data(), file.size());
    if (typ == 'T') {
        set.tr_buffer = std::make_unique<uint16_t[]>(kSize * kSize);
        set.tr_size = 2 * kSize * kSize;
    }
    const TPic& pic = *set.GetPic(1);
    // The machine is shared: the passes are timed in processor time (std::clock), which other
    // programs' turns do not count into, and every pass of drawing is followed by a pass of
    // memcpy, so that both meet the same load. Only the drawing is the benchmark's time.
    auto seconds = [](std::clock_t from, std::clock_t to) {
        return double(to - from) / CLOCKS_PER_SEC;
    };
    double drawSeconds = 0, memcpySeconds = 0;
    int64_t iterations = 0;
    for (auto _ : state) {
        std::clock_t t0 = std::clock();
        for (auto [x, y] : f.spots)
            draw(f, pic, x, y);
        benchmark::ClobberMemory();
        std::clock_t t1 = std::clock();
        f.MemcpyPass();
        std::clock_t t2 = std::clock();
        state.SetIterationTime(seconds(t0, t1));
        drawSeconds += seconds(t0, t1);
        memcpySeconds += seconds(t1, t2);
        ++iterations;
    }
    state.SetItemsProcessed(f.drawnPerPass * iterations);
    state.counters["Mpix_per_s"] = double(f.drawnPerPass * iterations) / drawSeconds / 1e6;
    state.counters["memcpy_Mpix_per_s"] = double(f.drawnPerPass * iterations) / memcpySeconds / 1e6;
    state.counters["ratio_to_memcpy"] = memcpySeconds / drawSeconds;
    if (pic.xspans) // what the drawing list of an 'X' picture costs beside its packed data
        state.counters["list_bytes_per_packed_byte"] =
            double(pic.xspans->spans.size() * sizeof(TXSpan) + pic.xspans->literals.size()) /
            double(pic.size);
}

void BM_FlatX(benchmark::State& s) {
    Run(s, 'X', [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
        p.draw_pic(f.layer.get(), x, y, f.pal);
    });
}
void BM_FlatXShaded(benchmark::State& s) {
    Run(
        s, 'X',
        [](Fixture& f, const TPic& p, int32_t x, int32_t y) {
            p.draw_pic(f.layer.get(), x, y, f.pal);
        },
        Shaded());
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

BENCHMARK(BM_FlatX)->UseManualTime();
BENCHMARK(BM_FlatXShaded)->UseManualTime();
BENCHMARK(BM_FlatXHalf)->UseManualTime();
BENCHMARK(BM_FlatA)->UseManualTime();
BENCHMARK(BM_FlatS)->UseManualTime();
BENCHMARK(BM_DepthZ)->UseManualTime();
BENCHMARK(BM_DepthZWater)->UseManualTime();
BENCHMARK(BM_DepthA)->UseManualTime();
BENCHMARK(BM_DepthS)->UseManualTime();
BENCHMARK(BM_WrapZ)->UseManualTime();
BENCHMARK(BM_SeeThroughZ50)->UseManualTime();
BENCHMARK(BM_BackgroundT)->UseManualTime();

} // namespace

// Software drawing on a 1920 x 1080 layer: 1,000 lines of text (40 characters of an 8 x 12
// font, half the glyph pixels ink, a colour code in each line), 10,000 lines of random ends
// drawn with a 1- and a 2-pixel pen, 10,000 lines walked as backup rectangles, and 10,000 fog
// triangles of every kind written into their bitmaps. Each prints its items per second.
#include "pictures/bresen.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "pictures/textout.h"
#include "pictures/tri_draw.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace kelm;

// Times text, line and triangle drawing on inputs built before each timed loop, so that only the
// drawing calls are measured. The inputs come from this generator, which starts at the same seed
// in each benchmark; BM_Lines and BM_LinesCollected therefore work on the same 10,000 lines and
// can be compared. The text benchmark also sets the global pixel format and font that it draws
// with.
struct Rng {
    uint64_t s = 42;
    int32_t Next(int32_t n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. The result is 0 to n - 1, so n must be positive.
        return int32_t((s >> 33) % uint64_t(n));
    }
};

void BM_TextLines(benchmark::State& state) {
    PixForm565 = true;
    textout_font = std::make_unique<TOFont>();
    for (char16_t c = 32; c < 127; ++c) {
        TQVFontChar g{8, 12, int16_t(c), std::vector<uint8_t>(96), 0};
        // The 96 values alternate between 0 and 1, so 48 are set; for 'A' (65) the first is 1.
        for (size_t i = 0; i < g.Data.size(); ++i)
            g.Data[i] = uint8_t((i + c) % 2);
        textout_font->font.FChars[c] = std::move(g);
    }
    PLayer layer = create_layer(1920, 1080, "bench");
    std::vector<std::u16string> lines;
    Rng rng;
    for (int32_t i = 0; i < 1000; ++i) {
        std::u16string s = u"^00FF80";
        // Codes 33 to 122 stay within the glyphs 32 to 126 made above.
        for (int32_t k = 0; k < 40; ++k)
            s += char16_t(33 + rng.Next(90));
        lines.push_back(s);
    }
    for (auto _ : state) {
        // Forty characters of 8 pixels take 320, so a line starting at 1499 at most ends by 1819,
        // and the lowest starts at 1059 and ends by 1071, both inside the layer.
        for (int32_t i = 0; i < 1000; ++i)
            layer_textout(layer.get(), (i * 37) % 1500, (i * 13) % 1060, true, 0xF800, lines[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["lines"] = 1000;
    textout_font.reset();
}

void BM_Lines(benchmark::State& state) {
    PLayer layer = create_layer(1920, 1080, "bench");
    Rng rng;
    std::vector<std::array<int32_t, 4>> ends;
    for (int32_t i = 0; i < 10000; ++i)
        ends.push_back({rng.Next(1920), rng.Next(1080), rng.Next(1920), rng.Next(1080)});
    const TRect clip = Rect(0, 0, 1920, 1080);
    int32_t pen = int32_t(state.range(0));
    for (auto _ : state) {
        // The far end is passed as e[3], e[2], vertical before horizontal, unlike the near end.
        for (auto& e : ends)
            bresen_line2(layer.get(), e[0], e[1], nullptr, true, clip, pen, 0x07E0, e[3], e[2]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_LinesCollected(benchmark::State& state) {
    Rng rng;
    std::vector<std::array<int32_t, 4>> ends;
    for (int32_t i = 0; i < 10000; ++i)
        ends.push_back({rng.Next(1920), rng.Next(1080), rng.Next(1920), rng.Next(1080)});
    const TRect clip = Rect(0, 0, 1920, 1080);
    int64_t pieces = 0;
    // Counts the rectangles and answers true for each, so the walk is measured with next to no
    // work in the callback.
    auto take = [&](const TRect&) {
        ++pieces;
        return true;
    };
    for (auto _ : state)
        for (auto& e : ends)
            bresen_line2(nullptr, e[0], e[1], take, false, clip, 1, 0, e[3], e[2]);
    benchmark::DoNotOptimize(pieces);
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_Triangles(benchmark::State& state) {
    Rng rng;
    std::vector<trendertri> tris(10000);
    for (trendertri& t : tris) {
        // Gives 1, 2 or 4, a single bit for the kind.
        t.nodetype = uint8_t(1 << rng.Next(3));
        t.t_a0 = rng.Next(2), t.t_a1 = rng.Next(2), t.t_a2 = rng.Next(2);
        t.rect = Rect(-7, -13, 7, 13);
        t.bitmap.assign(14 * TriBitmapLine, 0);
        t.a = TTriPoint{-7, rng.Next(9) - 4};
        t.b = TTriPoint{0, rng.Next(9) - 4};
        t.c = TTriPoint{7, rng.Next(9) - 4};
        t.d = TTriPoint{0, rng.Next(9) - 4};
    }
    std::vector<trendertri> work = tris;
    for (auto _ : state) {
        for (size_t i = 0; i < tris.size(); ++i) {
            // Each pass starts from the same three flags, taken from the untouched originals; the
            // bitmaps keep what earlier passes wrote.
            work[i].t_a0 = tris[i].t_a0, work[i].t_a1 = tris[i].t_a1, work[i].t_a2 = tris[i].t_a2;
            triang_draw(work[i], 200, 100, true);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

BENCHMARK(BM_TextLines)->Unit(benchmark::kMillisecond);
// Each Arg is a run of its own and reaches BM_Lines as the pen width.
BENCHMARK(BM_Lines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesCollected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Triangles)->Unit(benchmark::kMillisecond);

} // namespace

// Drawing a 'Z' picture made ready through its palette (TZColourRuns): blocks of eight columns
// tested and drawn at once, row after row, by the plain and the wrap-around blitters alike. Where
// the processor has 32-byte vectors, two blocks side by side are drawn as one.
#pragma once

#include "pictures/blit_common.h"
#include "pictures/blitters.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kelm::blit {

using TSixteenPixels = uint16_t __attribute__((vector_size(32)));
using TSixteenSigned = int16_t __attribute__((vector_size(32)));

template <class V> struct TSignedLanes;
template <> struct TSignedLanes<TEightPixels> { using type = TEightSigned; };
template <> struct TSignedLanes<TSixteenPixels> { using type = TSixteenSigned; };

// v in every lane of out. Sixteen lanes are two eight-lane halves, which the compiler would
// otherwise fill lane by lane. The lanes go out by reference: a sixteen-lane vector returned by
// value would take the AVX calling convention, which these sources are not compiled for.
inline void Splat(TEightPixels& out, uint16_t v) {
    out = TEightPixels{} + v;
}
inline void Splat(TSixteenPixels& out, uint16_t v) {
    const TEightPixels half = TEightPixels{} + v;
    out = __builtin_shufflevector(half, half, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
}

// A depth offset as the blocks add it: its low byte, added to the relative depths for the test,
// and its high byte, added after for the element written.
template <class V> struct TBlockOffset {
    V low, high;
    explicit TBlockOffset(uint16_t zdef) {
        Splat(low, uint16_t(zdef & 0x00FF));
        Splat(high, uint16_t(zdef & 0xFF00));
    }
};

// The columns of one block of a picture made ready, or of two side by side (V of sixteen lanes),
// all of which lie in the window: its pixels in front are drawn, the other columns written back as
// they were.
template <bool write_depth, class V>
[[gnu::always_inline]] inline void DrawBlockMade(uint16_t* dst, const uint16_t* colours,
                                                 const uint16_t* depths, int32_t zpitch,
                                                 const TBlockOffset<V>& z) {
    using S = typename TSignedLanes<V>::type;
    const V low8 = V{} + uint16_t(0x00FF);
    const V tested = V{} + uint16_t(0x80FF);
    uint8_t* cp = reinterpret_cast<uint8_t*>(dst);
    V colour, depth, c, e;
    std::memcpy(&colour, colours, sizeof(V));
    std::memcpy(&depth, depths, sizeof(V));
    std::memcpy(&c, cp, sizeof(V));
    std::memcpy(&e, cp + zpitch, sizeof(V));
    // A relative depth is a byte, so the sum with the low byte of the offset holds the pixel's
    // depth in its low byte and a carry in bit 8, which the test drops; a column without a pixel
    // keeps the sign bit it is made with and loses to every element. The low bytes compare alike
    // as signed words.
    const V sum = depth + z.low;
    const auto behind = reinterpret_cast<S>(e & low8) > reinterpret_cast<S>(sum & tested);
    c = behind ? c : colour;
    std::memcpy(cp, &c, sizeof(V));
    if constexpr (write_depth) {
        e = behind ? e : sum + z.high;
        std::memcpy(cp + zpitch, &e, sizeof(V));
    }
}

// Asks for the layer's colours and depths under columns [from, to) of a row ahead of their
// drawing, row being the layer pixel of the picture's column 0: the pictures overlap all over the
// layer, and waiting for its memory is most of their drawing.
[[gnu::always_inline]] inline void FetchColumnsAhead(const uint16_t* row, int32_t from, int32_t to,
                                                     int32_t zpitch) {
    constexpr uintptr_t kLine = 64;
    const uintptr_t depths = uintptr_t(std::ptrdiff_t(zpitch));
    const uintptr_t last = reinterpret_cast<uintptr_t>(row + to);
    for (uintptr_t at = reinterpret_cast<uintptr_t>(row + from) & ~(kLine - 1); at < last;
         at += kLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
        __builtin_prefetch(reinterpret_cast<const void*>(at + depths), 1);
    }
}

// TMadeBlocks::DrawWholeRows with two blocks side by side drawn at once, for a processor with
// 32-byte vectors, the layer asked for ahead unless ask_ahead is false.
template <bool write_depth, bool ask_ahead = true>
__attribute__((target("avx2"))) void DrawMadeRowsWide(const TZColourRuns& made, uint16_t zdef,
                                                      int32_t r0, int32_t h, uint16_t* row0,
                                                      int32_t pitch, int32_t zpitch);

// How many blocks ahead of the one drawn the layer's memory is asked for: a row of the pictures a
// frame draws most holds about three blocks, so this is about two rows on, as far ahead as
// FetchColumnsAhead asks.
constexpr std::ptrdiff_t kBlocksAhead = 6;

// Asks for the layer's colour and depth at a block's place ahead of its drawing.
[[gnu::always_inline]] inline void FetchBlockAhead(const uint16_t* at, int32_t zpitch) {
    __builtin_prefetch(at, 1);
    __builtin_prefetch(reinterpret_cast<const uint8_t*>(at) + zpitch, 1);
}

// The wide offset of blocks drawn one at a time: none.
struct TNoOffset {
    explicit TNoOffset(uint16_t) {}
};

// The blocks of a picture made ready as the row walkers read them: each row's blocks (begin,
// end), a block's first column (x), a block drawn whose columns are all the layer's (Draw), rows
// none of whose blocks are cut (DrawRows, where WholeRows says so; two blocks side by side at
// once where wide_made_blocks says so), and a block's column k (Pixel: whether it has a pixel, its
// colour and relative depth). The vectors' data are read once: the layer's stores could alias their
// pointers.
template <bool write_depth, bool wide = false> struct TMadeBlocks {
    const TZColourRuns& made;
    uint16_t zdef;
    const TZColourRuns::TBlock* blocks;
    const uint16_t* colours;
    const uint16_t* depths;
    const uint32_t* rows;
    TBlockOffset<TEightPixels> z;
    [[no_unique_address]] std::conditional_t<wide, TBlockOffset<TSixteenPixels>, TNoOffset> z2;
    TMadeBlocks(const TZColourRuns& runs, uint16_t offset)
        : made(runs), zdef(offset), blocks(runs.blocks.data()), colours(runs.colours.data()),
          depths(runs.depths.data()), rows(runs.rows.data()), z(offset), z2(offset) {}
    uint32_t begin(int32_t r) const { return rows[r]; }
    uint32_t end(int32_t r) const { return rows[r + 1]; }
    int32_t x(uint32_t j) const { return blocks[j].x; }
    void Draw(uint16_t* dst, uint32_t j, int32_t zpitch) const {
        DrawBlockMade<write_depth>(dst, colours + 8 * size_t(j), depths + 8 * size_t(j), zpitch, z);
    }
    // Picture rows r0 .. r0 + h - 1, row r0 at layer pixel row0 (the picture's column 0) and each
    // next one pitch bytes further, two blocks side by side at once when wide; places are the
    // blocks' for pitch (TZColourRuns::places_for). A block's place gives its row and column, so
    // the blocks of all the rows are walked in one loop; those of a row, and their colours and
    // depths, follow those of the row before. The layer's memory is asked for a few blocks ahead
    // unless ask_ahead is false, for a layer whose rows were just written.
    template <bool ask_ahead = true>
    [[gnu::always_inline]] void DrawWholeRows(const uint32_t* places, int32_t r0, int32_t h,
                                              uint16_t* row0, int32_t pitch, int32_t zpitch) const {
        const uint32_t* at = places + rows[r0];
        const uint32_t* const last = places + rows[r0 + h];
        // The first of the blocks the layer is no more asked ahead for: the last kBlocksAhead.
        const uint32_t* const unasked =
            ask_ahead ? at + std::max<std::ptrdiff_t>(last - at - kBlocksAhead, 0) : at;
        const uint16_t* c = colours + 8 * size_t(rows[r0]);
        const uint16_t* d = depths + 8 * size_t(rows[r0]);
        // The address picture row 0 would have: only ever added to, to reach the rows drawn.
        const uintptr_t origin =
            reinterpret_cast<uintptr_t>(row0) - uintptr_t(std::ptrdiff_t(r0) * pitch);
        auto step = [&]() __attribute__((always_inline)) {
            const uint32_t place = *at;
            uint16_t* const dst =
                reinterpret_cast<uint16_t*>(origin + (place & TZColourRuns::kPlaceBytes));
            if constexpr (wide) {
                // A block and the ones joined to it lie next to each other in the colours and
                // depths made too.
                if (place & TZColourRuns::kJoined) {
                    DrawBlockMade<write_depth>(dst, c, d, zpitch, z2);
                    if (place & TZColourRuns::kFourJoined) {
                        DrawBlockMade<write_depth>(dst + 16, c + 16, d + 16, zpitch, z2);
                        at += 4;
                        c += 32;
                        d += 32;
                        return;
                    }
                    if (place & TZColourRuns::kThreeJoined) {
                        DrawBlockMade<write_depth>(dst + 16, c + 16, d + 16, zpitch, z);
                        at += 3;
                        c += 24;
                        d += 24;
                        return;
                    }
                    at += 2;
                    c += 16;
                    d += 16;
                    return;
                }
            }
            DrawBlockMade<write_depth>(dst, c, d, zpitch, z);
            ++at;
            c += 8;
            d += 8;
        };
        while (at < unasked) {
            FetchBlockAhead(reinterpret_cast<const uint16_t*>(
                                origin + (at[kBlocksAhead] & TZColourRuns::kPlaceBytes)),
                            zpitch);
            step();
        }
        while (at < last)
            step();
    }
    // Whether DrawRows may be used for a layer of pitch bytes a row: the blocks' places in it
    // fit below their marks (TZColourRuns::kPlaceBytes).
    bool WholeRows(int32_t pitch) const { return made.places_for(pitch) != nullptr; }
    [[gnu::always_inline]] inline void DrawRows(int32_t r0, int32_t h, uint16_t* row0,
                                                int32_t pitch, int32_t zpitch) const;
    // Block j with its columns moved by shift (-7 .. 7) onto the eight layer columns at dst:
    // layer column k draws the block's column k + shift, and the layer columns that fall off the
    // block are written back as they were. A block reaching out of the window over one edge is
    // drawn this way as the window's eight columns at that edge, all the layer's.
    void DrawShifted(uint16_t* dst, uint32_t j, int32_t shift, int32_t zpitch) const {
        constexpr uint16_t kNoPixel = 0x8000; // the depth of a column without a pixel
        uint16_t c[24] = {}, d[24];
        for (uint16_t& e : d)
            e = kNoPixel;
        std::memcpy(c + 8, colours + 8 * size_t(j), 8 * sizeof(uint16_t));
        std::memcpy(d + 8, depths + 8 * size_t(j), 8 * sizeof(uint16_t));
        DrawBlockMade<write_depth>(dst, c + 8 + shift, d + 8 + shift, zpitch, z);
    }
    bool Pixel(uint32_t j, int32_t k, uint16_t& colour, uint16_t& depth) const {
        if (!(blocks[j].lanes >> k & 1)) return false;
        colour = colours[8 * size_t(j) + size_t(k)];
        depth = depths[8 * size_t(j) + size_t(k)];
        return true;
    }
};

// Picture rows r0 .. r0 + h - 1 of a picture in blocks none of whose blocks in them the window or
// the layer's memory cuts: layer(i) is the layer pixel of the picture's column 0 in visible row
// i. Each row's blocks are asked for two rows ahead.
template <class Source, class LayerRow>
[[gnu::always_inline]] inline void DrawBlockRows(const Source& src, int32_t r0, int32_t h,
                                                 LayerRow layer, int32_t zpitch) {
    for (int32_t i = 0; i < h; ++i) {
        const int32_t r = r0 + i;
        if (i + 2 < h) {
            const uint32_t begin = src.begin(r + 2), end = src.end(r + 2);
            if (begin < end)
                FetchColumnsAhead(layer(i + 2), src.x(begin), src.x(end - 1) + 8, zpitch);
        }
        src.DrawRow(layer(i), src.begin(r), src.end(r), zpitch);
    }
}

template <bool write_depth, bool ask_ahead>
__attribute__((target("avx2"))) void DrawMadeRowsWide(const TZColourRuns& made, uint16_t zdef,
                                                      int32_t r0, int32_t h, uint16_t* row0,
                                                      int32_t pitch, int32_t zpitch) {
    TMadeBlocks<write_depth, true>(made, zdef)
        .template DrawWholeRows<ask_ahead>(made.places_for(pitch), r0, h, row0, pitch, zpitch);
}

template <bool write_depth, bool wide>
inline void TMadeBlocks<write_depth, wide>::DrawRows(int32_t r0, int32_t h, uint16_t* row0,
                                                     int32_t pitch, int32_t zpitch) const {
    if constexpr (!wide)
        if (wide_made_blocks()) {
            DrawMadeRowsWide<write_depth>(made, zdef, r0, h, row0, pitch, zpitch);
            return;
        }
    DrawWholeRows(made.places_for(pitch), r0, h, row0, pitch, zpitch);
}

// draw_z_coloured writing the depth, its first step inline for the pictures a frame draws by the
// thousand: a picture none of whose blocks the window cuts goes straight to the wide row walker
// where the processor has it, any other through draw_z_coloured. The same pixels either way.
// ask_ahead false for a layer whose rows under the picture were just written, still in the
// caches: the walker then asks for none of them ahead.
template <bool ask_ahead = true>
[[gnu::always_inline]] inline void
DrawZColouredWritingDepth(const uint8_t* image, const TZColourRuns& made, uint8_t* surface,
                          int32_t pitch, int32_t zpitch, int32_t x, int32_t y, uint16_t dx,
                          uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                          uint16_t wdx, uint16_t wdy, uint16_t zdef) {
    const int64_t left_edge = int64_t(x) + ox;
    if (wide_made_blocks() && left_edge >= wx1 &&
        left_edge + ((int64_t(dx) + 7) & ~int64_t(7)) <= int64_t(wx1) + wdx &&
        made.places_for(pitch)) {
        // Every column lies in the window: only the rows are cut, as Clip cuts them.
        const int64_t top = int64_t(y) + oy;
        const int64_t first = std::max<int64_t>(wy1, top);
        const int64_t end = std::min<int64_t>(int64_t(wy1) + wdy, top + dy);
        if (end <= first || dx == 0) return;
        DrawMadeRowsWide<true, ask_ahead>(
            made, zdef, int32_t(first - top), int32_t(end - first),
            PixelAt(surface, pitch, int32_t(left_edge), int32_t(first)), pitch, zpitch);
        return;
    }
    draw_z_coloured(true, image, made, surface, pitch, zpitch, x, y, dx, dy, ox, oy, wx1, wy1, wdx,
                    wdy, zdef);
}

} // namespace kelm::blit

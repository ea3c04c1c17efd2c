// The blitters: each decodes one packed picture straight into a 16-bit layer, clipped to the
// clip rectangle (wx1, wy1, wdx, wdy). Arguments in the order every member shares: image (the
// packed data), surface and pitch of the layer, zpitch (depth members), ctable (the palette of the
// 'X', 'E' and 'Z' codings, colours in the current format), drawing position x, y, picture size
// dx, dy and offsets ox, oy, the clip rectangle, then the member's own arguments.
//
// Picture pixel (px, py) lands on layer pixel (x + ox + px, y + oy + py). Depth elements are
// 16-bit words zpitch bytes after their colour: low byte the depth (larger is nearer, equal
// depths draw), bits 14 and 15 water marks.
//
// Families: flat (blit_flat.cpp), depth-tested (blit_depth.cpp), wrap-around and see-through
// (blit_wrap.cpp). The 'T' decoder is draw_trpic in pic_draw.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm {

struct TXSpans;

// Flat.
void draw_x2(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
             int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
             uint16_t wy1, uint16_t wdx, uint16_t wdy);
// draw_x2 with the picture's drawing list (x_spans.h), which it draws from when the picture lies
// wholly inside the clip.
void draw_x2_spans(const TXSpans& spans, const uint8_t* image, uint8_t* surface, int32_t pitch,
                   const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                   int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy);
void draw_x2half565(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
                    int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                    uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy);
void draw_x2half555(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
                    int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                    uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy);
void draw_e_565(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
                int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy);
void draw_e_555(const uint8_t* image, uint8_t* surface, int32_t pitch, const uint16_t* ctable,
                int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy);
void draw_a2_565(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy);
void draw_a2_555(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy);
void draw_s2_565(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy);
void draw_s2_555(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t x, int32_t y,
                 uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                 uint16_t wdx, uint16_t wdy);

// Depth-tested.
void draw_z(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
            const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox,
            int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef);
void draw_z_nowrite_z(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                      const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                      int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx,
                      uint16_t wdy, uint16_t zdef);
// A 'Z' picture made ready for draw_z_coloured through one palette by make_z_colours: each row's
// pixels in blocks of eight columns (those from a multiple of eight holding a picture pixel),
// with the colours and relative depths of their pixels eight at a time.
struct TZColourRuns {
    struct TBlock {
        uint16_t x;    // first column, a multiple of eight
        uint16_t row;  // the picture row it lies in
        uint8_t lanes; // bit i: column x + i is a pixel of the picture
        bool joined;   // the row's next block starts at x + 8
    };
    std::vector<TBlock> blocks;    // row after row, left to right
    std::vector<uint16_t> colours; // eight per block, 0 where no pixel
    std::vector<uint16_t> depths;  // eight per block, 0x8000 where no pixel
    std::vector<uint32_t> rows; // dy + 1 entries: row r's blocks are blocks[rows[r] .. rows[r + 1])
    // Each block's place in a layer of places_pitch bytes a row: its bytes from the picture's
    // column 0 in row 0 (below 2^30, kPlaceBytes), plus 1 when it is joined to the next, and
    // kThreeJoined or kFourJoined when exactly the next one or at least the next three after
    // that follow it side by side too. Found again whenever the picture is drawn into a layer of
    // another pitch (places_for), so that a block's address is one add.
    static constexpr uint32_t kJoined = 1;
    static constexpr uint32_t kThreeJoined = 0x40000000u;
    static constexpr uint32_t kFourJoined = 0x80000000u;
    static constexpr uint32_t kPlaceBytes = 0x3FFFFFFEu;
    mutable std::vector<uint32_t> places; // one per block
    mutable int32_t places_pitch = 0;     // 0: not found yet
    // The places in a layer of pitch bytes a row; nil when they do not fit in 30 bits (or there
    // are no blocks).
    const uint32_t* places_for(int32_t pitch) const {
        return pitch == places_pitch && pitch > 0 ? places.data() : find_places(pitch);
    }
    const uint32_t* find_places(int32_t pitch) const;
    size_t bytes() const {
        return blocks.size() * sizeof(TBlock) +
               (colours.size() + depths.size()) * sizeof(uint16_t) +
               (rows.size() + places.size()) * sizeof(uint32_t);
    }
};
// What draw_z (write_depth) and draw_z_nowrite_z draw, from the picture made ready (its colours
// must be ctable's): a block inside the window is tested and drawn eight pixels at once, with no
// transparent pair to look for and no run's length to follow (the columns of the block that are
// not the picture's are written back as they were).
void draw_z_coloured(bool write_depth, const uint8_t* image, const TZColourRuns& made,
                     uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x, int32_t y,
                     uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1,
                     uint16_t wdx, uint16_t wdy, uint16_t zdef);
// Whether the blitters of pictures made ready draw two blocks side by side at once with the
// processor's 32-byte vectors; on where the processor has them. The pixels are the same either
// way; turned off, the blocks are drawn one by one (a test's way to reach that path), and it
// stays off where the processor lacks them. Inline: a frame's pictures ask for it at each
// drawing. Set through set_wide_made_blocks.
extern bool WideMadeBlocks;
inline bool wide_made_blocks() {
    return WideMadeBlocks;
}
void set_wide_made_blocks(bool on);
// A 'Z' picture (image of size bytes, dx x dy) made ready through ctable; false, with nothing
// made, when a row's pairs start at an odd offset (the colours would not line up with the pairs).
bool make_z_colours(const uint8_t* image, uint16_t dx, uint16_t dy, size_t size,
                    const uint16_t* ctable, TZColourRuns& made);
void draw_z_alpha(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef);
void draw_z_alpha_dp(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                     const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                     int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                     uint16_t zdef, int32_t* dp, int32_t* ndp);
void draw_a2_565_zed(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                     int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                     uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff);
void draw_a2_555_zed(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                     int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                     uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff);
void draw_a2_565_zed2(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                      int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                      uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff);
void draw_a2_555_zed2(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                      int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                      uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff);
void draw_zs_565(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
                 int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
                 uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff);
void draw_zs_555(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
                 int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
                 uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff);
// An 'S' picture's shadow runs, row by row, for draw_zs_runs: the stream's runs cut at the row
// ends, so that a row is drawn without decoding the rows before it.
struct TShadowRuns {
    struct TRun {
        uint16_t col, len; // the first column, and the run's pixels from it (at least one)
        uint16_t row;
    };
    std::vector<TRun> runs;     // row after row, left to right
    std::vector<uint32_t> rows; // dy + 1 entries: row r's runs are runs[rows[r] .. rows[r + 1])
    size_t bytes() const { return runs.size() * sizeof(TRun) + rows.size() * sizeof(uint32_t); }
};
// An 'S' picture (image of size bytes, dx x dy) in runs; false, with nothing made, when its codes
// end before its pixels do.
bool make_shadow_runs(const uint8_t* image, uint16_t dx, uint16_t dy, size_t size,
                      TShadowRuns& made);
// What draw_zs_565 (form565) or draw_zs_555 draws, from the picture in runs.
void draw_zs_runs(const TShadowRuns& made, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  int32_t x, int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                  uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff,
                  bool form565);
// Whether draw_zs_runs takes sixteen pixels a step (where the processor has 32-byte vectors);
// switching it on where it has none leaves it off.
bool wide_shadow_runs();
void set_wide_shadow_runs(bool on);

// Wrap-around and see-through.
// A 'Z' picture's pixels in blocks of eight columns (those from a multiple of eight holding a
// picture pixel), through no palette: each block's palette indices and relative depths.
struct TZBlocks {
    std::vector<uint16_t> x;    // each block's first column, a multiple of eight
    std::vector<uint8_t> codes; // sixteen per block: eight indices (0 where no pixel), then eight
                                // relative depths
    std::vector<uint32_t> rows; // dy + 1 entries: row r's blocks are rows[r] .. rows[r + 1] - 1
    size_t bytes() const {
        return x.size() * sizeof(uint16_t) + codes.size() + rows.size() * sizeof(uint32_t);
    }
};
// A 'Z' picture (image of size bytes, dx x dy) in blocks; false, with nothing made, when a row's
// pairs start at an odd offset.
bool make_z_blocks(const uint8_t* image, uint16_t dx, uint16_t dy, size_t size, TZBlocks& made);
// What draw_z_float draws, from the picture in blocks: a block whose eight columns lie inside the
// window and side by side in the layer's memory is tested and drawn at once (the columns that
// are not the picture's are written back as they were), the others pixel by pixel.
void draw_z_float_blocks(const TZBlocks& made, const uint8_t* image, uint8_t* surface,
                         int32_t pitch, int32_t zpitch, const uint16_t* ctable, int32_t x,
                         int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
                         uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef, int32_t float_x,
                         int32_t float_y, int32_t float_dx, int32_t float_dy);
// draw_z_float_blocks from the picture made ready through ctable (make_z_colours).
void draw_z_float_coloured(const TZColourRuns& made, const uint8_t* image, uint8_t* surface,
                           int32_t pitch, int32_t zpitch, const uint16_t* ctable, int32_t x,
                           int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy,
                           uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zdef,
                           int32_t float_x, int32_t float_y, int32_t float_dx, int32_t float_dy);
void draw_z_float(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef, int32_t float_x, int32_t float_y, int32_t float_dx,
                  int32_t float_dy);
void draw_zs_float(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch, int32_t x,
                   int32_t y, uint16_t dx, uint16_t dy, int16_t ox, int16_t oy, uint16_t wx1,
                   uint16_t wy1, uint16_t wdx, uint16_t wdy, uint16_t zoff, int32_t float_x,
                   int32_t float_y, int32_t float_dx, int32_t float_dy);
void draw_z_up_75(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef, uint16_t zadd);
void draw_z_up_50(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef, uint16_t zadd);
void draw_z_up_25(const uint8_t* image, uint8_t* surface, int32_t pitch, int32_t zpitch,
                  const uint16_t* ctable, int32_t x, int32_t y, uint16_t dx, uint16_t dy,
                  int16_t ox, int16_t oy, uint16_t wx1, uint16_t wy1, uint16_t wdx, uint16_t wdy,
                  uint16_t zdef, uint16_t zadd);

} // namespace kelm

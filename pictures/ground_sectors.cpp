// Ground sector files: the reader (field by field, every length checked, the whole file read into
// a new table before it replaces the one in use; a wrong sentinel or sector mode is reported and
// reading goes on), the drawing of sectors into 16-bit layers with
// their depth values, and the true-colour override.
#include "pictures/ground_sectors.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "core/text/little_endian.h"
#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"
#include "pictures/view_geometry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

namespace kelm {

std::vector<tgrsec> grsec;
int32_t grsec_dx = 0, grsec_dy = 0;
PPal grsec_pal;
PLayer gr16layer;
std::string LastPNGOverride;
int64_t grsec_allocated = 0;
std::string grsec_last_error;
TGroundSectorHooks GroundSectorHooks;

namespace {

// The pixels of one full-resolution sector, the unit every sector's data is sized in.
constexpr int32_t SectorPixels = GrSecWidth * GrSecHeight;
constexpr int32_t MaxSectors = 65536;
constexpr int32_t MaxWaterStreams = 256;

// The block size of a sector mode, 0 for the modes without a block.
int32_t block_size(uint8_t mode) {
    switch (TGrSecMode(mode)) {
    case TGrSecMode::Full:
        return SectorPixels;
    case TGrSecMode::Half:
        return SectorPixels / 2;
    case TGrSecMode::Quarter:
        return SectorPixels / 4;
    case TGrSecMode::FullWater:
        return SectorPixels * 2;
    case TGrSecMode::HalfWater:
        return SectorPixels / 2 + SectorPixels;
    case TGrSecMode::QuarterWater:
        return SectorPixels / 4 + SectorPixels;
    default:
        return 0;
    }
}

int32_t floor_div(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-int64_t(a) + b - 1) / b);
}

int32_t ceil_div(int32_t a, int32_t b) {
    return -floor_div(-a, b);
}

int32_t pos_mod(int64_t v, int32_t m) {
    int64_t r = v % m;
    return int32_t(r < 0 ? r + m : r);
}

// Reads the file's fields in order; running past the end is "Assertion failure".
class TGrSecReader {
public:
    TGrSecReader(const uint8_t* bytes, size_t size) : p_(bytes), size_(size) {}
    int32_t Int() { return int32_t(Get32(Take(4))); }
    uint32_t U32() { return Get32(Take(4)); }
    int16_t I16() { return int16_t(Get16(Take(2))); }
    uint8_t Byte() { return *Take(1); }
    const uint8_t* Take(size_t n) {
        KELM_ASSERT(n <= size_ - pos_);
        const uint8_t* at = p_ + pos_;
        pos_ += n;
        return at;
    }
    const uint8_t* Here() const { return p_ + pos_; }

private:
    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
};

// Everything one file gives, before it replaces the ground in use.
struct TLoadedGround {
    int32_t w = 0, h = 0;
    std::vector<tgrsec> sectors;
    PPal pal;
    PLayer image;
    const uint8_t* water = nullptr;
    size_t water_size = 0;
    // The assertions that failed while reading went on: the first one's text and how many.
    std::string first_fault;
    int32_t faults = 0;
    void Fault(int line) {
        if (faults++ == 0) first_fault = AssertionMessage("Assertion failure", __FILE__, line);
    }
};

PLayer layer_from_rgb(const TRGBImage& img) {
    const bool sane = img.w > 0 && img.h > 0 && img.w <= 16384 && img.h <= 16384 &&
                      img.rgb.size() == size_t(img.w) * size_t(img.h) * 3;
    if (!sane) return nullptr;
    PLayer layer = create_layer(img.w, img.h, "grsec 16bit layer");
    for (int32_t y = 0; y < img.h; ++y) {
        const uint8_t* src = img.rgb.data() + size_t(y) * size_t(img.w) * 3;
        uint16_t* dst = layer->row(y);
        for (int32_t x = 0; x < img.w; ++x)
            dst[x] = rgb_to_hicolor(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
    }
    return layer;
}

PLayer decode_image(const uint8_t* bytes, size_t size) {
    if (!GroundSectorHooks.decode_png || size == 0) return nullptr;
    TRGBImage img;
    if (!GroundSectorHooks.decode_png(bytes, size, img)) return nullptr;
    return layer_from_rgb(img);
}

// Reads a file whose header matched; raises on damage.
void read_ground(TGrSecReader& r, int32_t version, TLoadedGround& g) {
    g.w = r.Int();
    g.h = r.Int();
    KELM_ASSERT(g.w >= 0 && g.h >= 0 && int64_t(g.w) * g.h <= MaxSectors);
    g.sectors.assign(size_t(g.w) * size_t(g.h), tgrsec{});
    g.pal = std::make_unique<tpal>();
    g.pal->fill(0);
    if (version == 1) {
        for (int32_t i = 0; i < 256; ++i)
            (*g.pal)[i] = uint16_t(r.I16());
        if (!PixForm565) cnvmem565_555(g.pal->data(), 256);
        for (tgrsec& s : g.sectors) {
            s.mode = r.Byte();
            if (s.mode == uint8_t(TGrSecMode::Duplicate)) {
                s.dupl_s = r.I16();
            } else if (int32_t n = block_size(s.mode); n > 0) {
                const uint8_t* b = r.Take(size_t(n));
                s.block.assign(b, b + n);
            } else if (s.mode != uint8_t(TGrSecMode::Empty)) {
                // A mode of no known size: the entry keeps no picture, and what follows is read
                // as the sentinel, so a damaged file gives a damaged ground.
                g.Fault(__LINE__);
            }
            if (r.Int() != 1234) g.Fault(__LINE__);
        }
        if (r.Int() != 5678) g.Fault(__LINE__);
        // A copy's reference is looked up when it is drawn (one step; a sector that is not there
        // or holds no picture of its own draws nothing).
    }
    // The water streams: their framing is checked here, their contents are the water's.
    g.water = r.Here();
    int32_t n = r.Int();
    KELM_ASSERT(n >= 0 && n <= MaxWaterStreams);
    size_t water_size = 4;
    for (int32_t i = 0; i < n; ++i) {
        // A stream: x0, y0, its length n, its type, then its n bytes.
        r.Take(8);
        const int32_t k = r.Int();
        r.Take(4);
        KELM_ASSERT(k >= 0);
        r.Take(size_t(k));
        water_size += 16 + size_t(k);
    }
    g.water_size = water_size;
    // The true-colour image.
    bool image = version == 2;
    const uint32_t mark = r.U32();
    if (!image) image = mark != 6666;
    if (image) {
        const uint8_t* png = r.Take(mark);
        g.image = decode_image(png, mark);
        if (!g.image)
            DebugLog(LOG_GRERROR, "grsec: the ground's true-colour image could not be read");
    }
}

// The colours of the picture sectors already drawn, decoded through the ground palette once and
// kept while the palette stays as it was (a colour profile rewrites it in place): a frame then
// copies rows instead of looking up every pixel. At most DecodedLimit sectors (about 22 MB) are
// kept; beyond that a sector is decoded row by row at every draw.
constexpr size_t DecodedLimit = 4096;
std::vector<std::unique_ptr<uint16_t[]>> decoded;
size_t decoded_count = 0;
uint64_t decoded_palette = 0;

void forget_decoded() {
    decoded.clear();
    decoded.shrink_to_fit();
    decoded_count = 0;
}

// A sum of the ground palette's colours; the decoded sectors hold only while it is unchanged.
uint64_t palette_sum(const uint16_t* pal) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = 0; i < 256; ++i)
        h = (h ^ pal[i]) * 1099511628211ull;
    return h;
}

// The sector's picture in 16-bit colours, 56 x 48; nil when the limit is reached.
const uint16_t* decoded_sector(const tgrsec* s, uint8_t base, const uint16_t* pal) {
    const size_t index = size_t(s - grsec.data());
    if (decoded.size() != grsec.size()) decoded.resize(grsec.size());
    if (decoded[index]) return decoded[index].get();
    if (decoded_count >= DecodedLimit) return nullptr;
    auto px = std::make_unique<uint16_t[]>(size_t(SectorPixels));
    const uint8_t* block = s->block.data();
    for (int32_t y = 0; y < GrSecHeight; ++y)
        for (int32_t x = 0; x < GrSecWidth; ++x) {
            const uint8_t i = base == 1   ? block[GrSecWidth * y + x]
                              : base == 2 ? block[28 * y + x / 2]
                                          : block[28 * (y / 2) + x / 2];
            px[size_t(GrSecWidth) * size_t(y) + size_t(x)] = pal[i];
        }
    ++decoded_count;
    decoded[index] = std::move(px);
    return decoded[index].get();
}

void free_ground() {
    forget_decoded();
    grsec.clear();
    grsec.shrink_to_fit();
    grsec_dx = grsec_dy = 0;
    if (grsec_pal) FreePalette(grsec_pal, true);
    if (GroundSectorHooks.water_close) GroundSectorHooks.water_close();
    gr16layer.reset();
    grsec_allocated = 0;
}

// The sector whose picture a table entry shows.
const tgrsec* shown_sector(int32_t sx, int32_t sy) {
    if (!grsec_ready() || sx < 0 || sy < 0 || sx >= grsec_dx || sy >= grsec_dy) return nullptr;
    const tgrsec* s = &grsec[size_t(sx) + size_t(sy) * size_t(grsec_dx)];
    if (s->mode == uint8_t(TGrSecMode::Duplicate)) {
        if (s->dupl_s < 0 || size_t(s->dupl_s) >= grsec.size()) return nullptr;
        s = &grsec[size_t(s->dupl_s)];
    }
    return s;
}

// The depth of a row of dry ground, copied whole (a copy is quicker than a fill of 16-bit
// elements).
constexpr std::array<uint16_t, GrSecWidth> GroundDepthRow = [] {
    std::array<uint16_t, GrSecWidth> r{};
    r.fill(32);
    return r;
}();

// n pixels of a sector row: a whole row has a fixed size that the compiler copies in place; a
// call per row and plane would cost more than the copy.
inline void copy_sector_row(uint16_t* d, const uint16_t* s, int32_t n) {
    if (n == GrSecWidth)
        std::memcpy(d, s, size_t(GrSecWidth) * 2);
    else
        std::memcpy(d, s, size_t(n) * 2);
}

// Whether a shown sector draws its pixels (water only over a full-resolution base).
bool sector_drawn(const tgrsec* s) {
    if (!s || s->block.empty()) return false;
    return (s->mode & 0x80) == 0 || (s->mode & 0x7F) == 1;
}

// One sector's part of a drawing: dest in the layer's logical coordinates, src in the sector's,
// and what its rows are made from.
struct TSectorPaste {
    const tgrsec* s = nullptr;
    const uint16_t* dec = nullptr; // the decoded colours, or nil
    uint8_t base = 0;
    bool water = false;
    int32_t sx = 0, sy = 0;
    int32_t col0 = 0; // the layer column of dest.Left
    TRect dest, src;
    // The rows are the decoded colours over dry ground, into lines that do not wrap: a row is
    // then two copies.
    bool plain = false;
};

// Whether the sector draws anything into dest, and then what its rows need.
bool begin_sector(const tlayer* layer, const TRect& dest, const TRect& src, int32_t sx, int32_t sy,
                  TSectorPaste& p) {
    KELM_ASSERT(dest.Right - dest.Left == src.Right - src.Left &&
                dest.Bottom - dest.Top == src.Bottom - src.Top);
    KELM_ASSERT(src.Left >= 0 && src.Top >= 0 && src.Right <= GrSecWidth &&
                src.Bottom <= GrSecHeight);
    const tgrsec* s = shown_sector(sx, sy);
    if (!sector_drawn(s)) return false;
    p.s = s;
    p.base = s->mode & 0x7F;
    p.water = (s->mode & 0x80) != 0;
    if (layer->float_begin) KELM_ASSERT(is_evenrect(dest));
    if (dest.Right <= dest.Left || dest.Bottom <= dest.Top) return false;
    p.dec = gr16layer ? nullptr : decoded_sector(s, p.base, grsec_pal->data());
    p.sx = sx;
    p.sy = sy;
    p.dest = dest;
    p.src = src;
    p.col0 = layer->float_begin ? pos_mod(int64_t(dest.Left) + layer->x, layer->dx) : dest.Left;
    p.plain = p.dec && !p.water && !gr16layer && !layer->float_begin;
    return true;
}

// Row i of a plain sector part into layer line line.
inline void paste_plain_sector_row(tlayer* layer, const TSectorPaste& p, int32_t i, int32_t line) {
    const int32_t width = p.dest.Right - p.dest.Left;
    copy_sector_row(layer->row(line) + p.col0, p.dec + GrSecWidth * (p.src.Top + i) + p.src.Left,
                    width);
    if (layer->zpitch) copy_sector_row(layer->zrow(line) + p.col0, GroundDepthRow.data(), width);
}

// Row i of the sector's part into layer line line, in up to two pieces at the wrap point of a
// wrap-around layer; a row that does not wrap is written in place.
void paste_sector_row(tlayer* layer, const TSectorPaste& p, int32_t i, int32_t line) {
    const int32_t width = p.dest.Right - p.dest.Left;
    const TRect& src = p.src;
    const uint8_t* block = p.s->block.data();
    const uint16_t* pal = grsec_pal->data();
    const tlayer* img = gr16layer.get();
    uint16_t colours[GrSecWidth];
    uint16_t depths[GrSecWidth];
    const int32_t row = src.Top + i;
    const int32_t col0 = p.col0;
    const int32_t first = std::min(width, layer->dx - col0);
    const bool whole = first == width;
    uint16_t* c = layer->row(line);
    uint16_t* out = whole ? c + col0 : colours;
    // Colours: the true-colour image, else the sector's palette indexes.
    const uint16_t* from_img = nullptr;
    int32_t img_x = GrSecWidth * p.sx + src.Left, img_y = GrSecHeight * p.sy + row;
    if (img && img_y < img->dy && img_x >= 0) from_img = img->row(img_y);
    int32_t from_palette = 0; // the first pixel that takes the palette's colour
    if (from_img) {
        from_palette = std::clamp(img->dx - img_x, 0, width);
        if (from_palette > 0) copy_sector_row(out, from_img + img_x, from_palette);
    }
    if (p.dec) {
        copy_sector_row(out + from_palette, p.dec + GrSecWidth * row + src.Left + from_palette,
                        width - from_palette);
    } else if (p.base == 1) {
        const uint8_t* line_px = block + GrSecWidth * row + src.Left;
        for (int32_t j = from_palette; j < width; ++j)
            out[j] = pal[line_px[j]];
    } else {
        const uint8_t* line_px = block + 28 * (p.base == 2 ? row : row / 2);
        for (int32_t j = from_palette; j < width; ++j)
            out[j] = pal[line_px[(src.Left + j) / 2]];
    }
    if (!whole) {
        std::memcpy(c + col0, colours, size_t(first) * 2);
        std::memcpy(c, colours + first, size_t(width - first) * 2);
    }
    if (!layer->zpitch) return;
    uint16_t* z = layer->zrow(line);
    if (!p.water && whole) {
        copy_sector_row(z + col0, GroundDepthRow.data(), width);
        return;
    }
    if (p.water) {
        const uint8_t* mask = block + SectorPixels + GrSecWidth * row + src.Left;
        for (int32_t j = 0; j < width; ++j)
            depths[j] = water_byte_depth(mask[j]);
    } else {
        std::fill_n(depths, width, uint16_t(32));
    }
    std::memcpy(z + col0, depths, size_t(first) * 2);
    std::memcpy(z, depths + first, size_t(width - first) * 2);
}

// The sectors of one sector row being drawn (the array only grows).
std::vector<TSectorPaste> row_of_sectors;

// A plain sector's part of a row of sectors: its layer column, width and the first of its
// decoded rows.
struct TPlainRow {
    int32_t col, width;
    const uint16_t* from;
};
std::vector<TPlainRow> plain_rows;

// How many lines ahead of its copy a sector's decoded row is asked for: a line takes a row from
// each of some thirty sectors, more streams at once than the processor follows by itself, and
// the decoded sectors of a view (megabytes) have left its nearer caches since the last frame.
constexpr int32_t kSectorRowsAhead = 3;

// Asks for the decoded row kSectorRowsAhead rows after row, of the same sector (its row of
// GrSecWidth colours may straddle three cache lines).
[[gnu::always_inline]] inline void fetch_sector_row_ahead(const uint16_t* row) {
    constexpr uintptr_t kRowBytes = GrSecWidth * sizeof(uint16_t);
    const uintptr_t at = reinterpret_cast<uintptr_t>(row) + kSectorRowsAhead * kRowBytes;
    __builtin_prefetch(reinterpret_cast<const void*>(at));
    __builtin_prefetch(reinterpret_cast<const void*>(at + 64));
    __builtin_prefetch(reinterpret_cast<const void*>(at + kRowBytes - 1));
}

// A row of sectors that are all plain, line by line: each line's colour and depth rows are found
// once for all its sectors, and each sector's decoded row is the one after its last, asked for
// kSectorRowsAhead lines ahead.
[[gnu::always_inline]] inline void paste_plain_lines(tlayer* layer, const TRect& d) {
    for (int32_t line = d.Top; line < d.Bottom; ++line) {
        uint16_t* colours = layer->row(line);
        uint16_t* depths = layer->zpitch ? layer->zrow(line) : nullptr;
        const bool ask = line + kSectorRowsAhead < d.Bottom;
        for (TPlainRow& q : plain_rows) {
            if (ask) fetch_sector_row_ahead(q.from);
            copy_sector_row(colours + q.col, q.from, q.width);
            if (depths) copy_sector_row(depths + q.col, GroundDepthRow.data(), q.width);
            q.from += GrSecWidth;
        }
    }
}

using TSixteenWords = uint16_t __attribute__((vector_size(32)));

// A whole sector row of colours and of ground depths in 32-byte moves, half as many as the
// compiler makes of the copies.
__attribute__((target("avx2"))) inline void
copy_whole_rows_wide(uint16_t* colours, uint16_t* depths, const uint16_t* from) {
    static_assert(GrSecWidth == 56);
    TSixteenWords a, b, c;
    uint16_t e[8];
    std::memcpy(&a, from, 32);
    std::memcpy(&b, from + 16, 32);
    std::memcpy(&c, from + 32, 32);
    std::memcpy(e, from + 48, 16);
    std::memcpy(colours, &a, 32);
    std::memcpy(colours + 16, &b, 32);
    std::memcpy(colours + 32, &c, 32);
    std::memcpy(colours + 48, e, 16);
    if (!depths) return;
    const TSixteenWords z = TSixteenWords{} + GroundDepthRow[0];
    std::memcpy(depths, &z, 32);
    std::memcpy(depths + 16, &z, 32);
    std::memcpy(depths + 32, &z, 32);
    std::memcpy(depths + 48, &z, 16);
}

// The same lines with the processor's 32-byte moves.
__attribute__((target("avx2"))) void paste_plain_lines_wide(tlayer* layer, const TRect& d) {
    for (int32_t line = d.Top; line < d.Bottom; ++line) {
        uint16_t* colours = layer->row(line);
        uint16_t* depths = layer->zpitch ? layer->zrow(line) : nullptr;
        const bool ask = line + kSectorRowsAhead < d.Bottom;
        for (TPlainRow& q : plain_rows) {
            if (ask) fetch_sector_row_ahead(q.from);
            if (q.width == GrSecWidth) {
                copy_whole_rows_wide(colours + q.col, depths ? depths + q.col : nullptr, q.from);
            } else {
                copy_sector_row(colours + q.col, q.from, q.width);
                if (depths) copy_sector_row(depths + q.col, GroundDepthRow.data(), q.width);
            }
            q.from += GrSecWidth;
        }
    }
}

bool wide_moves() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool WideMoves = wide_moves();

void paste_plain_sectors(tlayer* layer, const std::vector<TSectorPaste>& row) {
    plain_rows.clear();
    for (const TSectorPaste& p : row)
        plain_rows.push_back(
            {p.col0, p.dest.Right - p.dest.Left, p.dec + GrSecWidth * p.src.Top + p.src.Left});
    if (WideMoves)
        paste_plain_lines_wide(layer, row.front().dest);
    else
        paste_plain_lines(layer, row.front().dest);
}

} // namespace

void grsec_init() {
    grsec.clear();
    grsec_dx = grsec_dy = 0;
    grsec_pal.reset();
    gr16layer.reset();
    LastPNGOverride.clear();
    grsec_allocated = 0;
}

bool grsec_ready() {
    return !grsec.empty() && grsec_pal != nullptr;
}

tpal* grsec_get_pal() {
    return grsec_pal.get();
}

void grsec_set_size(int32_t w, int32_t h) {
    grsec_close();
    KELM_ASSERT(w >= 0 && h >= 0 && int64_t(w) * h <= MaxSectors);
    grsec.assign(size_t(w) * size_t(h), tgrsec{});
    grsec_dx = w;
    grsec_dy = h;
}

void grsec_close() {
    free_ground();
}

bool grsec_load_image(const std::string& name, const uint8_t* bytes, size_t size) {
    LastPNGOverride.clear();
    grsec_last_error.clear();
    TLoadedGround g;
    try {
        TGrSecReader r(bytes, size);
        if (size < 12) return false;
        const int32_t version = r.Int();
        if (version != 1 && version != 2) return false;
        if (r.Int() != GrSecWidth || r.Int() != GrSecHeight) return false;
        read_ground(r, version, g);
    } catch (const EAssertionFailed& e) {
        grsec_last_error = e.what();
        DebugLog(LOG_GRERROR, "grsec_load(" + name + "): " + grsec_last_error);
        return false;
    }
    if (g.faults > 0) {
        grsec_last_error = g.first_fault;
        DebugLog(LOG_GRERROR, "grsec_load(" + name + "): " + g.first_fault +
                                  (g.faults > 1 ? " and " + std::to_string(g.faults - 1) + " more"
                                                : std::string()));
    }
    free_ground();
    grsec = std::move(g.sectors);
    grsec_dx = g.w;
    grsec_dy = g.h;
    grsec_pal = std::move(g.pal);
    gr16layer = std::move(g.image);
    registry_palette(grsec_pal.get(), PALTYPE_TERRAIN, 0, "Terrain", 0);
    for (const tgrsec& s : grsec)
        grsec_allocated += int64_t(s.block.size());
    if (GroundSectorHooks.water_load) GroundSectorHooks.water_load(g.water, g.water_size);
    return true;
}

bool grsec_load(const std::string& name) {
    LastPNGOverride.clear();
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(name, size);
    if (!bytes) return false;
    const bool ok = grsec_load_image(name, bytes->data(), bytes->size());
    bytes.reset();
    if (ok) Load16BitOverride(name);
    return ok;
}

void Load16BitOverride(const std::string& name) {
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(name + ".png", size);
    if (!bytes || bytes->empty()) return;
    PLayer layer = decode_image(bytes->data(), bytes->size());
    if (!layer) {
        DebugLog(LOG_GRERROR, "Load16BitOverride: " + name + ".png could not be read");
        return;
    }
    gr16layer = std::move(layer);
    LastPNGOverride = name;
}

void rect2grsecrect(const TRect& r, TRect& q) {
    q = Rect(floor_div(r.Left, GrSecWidth), floor_div(r.Top, GrSecHeight),
             ceil_div(r.Right, GrSecWidth), ceil_div(r.Bottom, GrSecHeight));
}

void grsec2rect(int32_t sx, int32_t sy, TRect& r) {
    r = Rect(GrSecWidth * sx, GrSecHeight * sy, GrSecWidth * sx + GrSecWidth,
             GrSecHeight * sy + GrSecHeight);
}

void getGr16Rect(const TRect& local, int32_t sx, int32_t sy, TRect& r) {
    translate_topoint(local, GrSecWidth * sx, GrSecHeight * sy, r);
    if (gr16layer) croptorect(r, Rect(0, 0, gr16layer->dx, gr16layer->dy));
}

namespace {

// The view's origin the drawing world gives (0, 0 without one).
std::pair<int32_t, int32_t> view_origin() {
    const TMvr* m = DrawWorld.mvr ? DrawWorld.mvr() : nullptr;
    return {m ? m->x : 0, m ? m->y : 0};
}

} // namespace

void grsec_draw_rect2(tlayer* layer, const TRect& rect) {
    const auto [x, y] = view_origin();
    grsec_draw_rect_at(layer, rect, x, y);
}

bool grsec_covers_rect(const TRect& rect) {
    if (!grsec_ready() || rect.Right <= rect.Left || rect.Bottom <= rect.Top) return false;
    const auto [x, y] = view_origin();
    TRect sr, q;
    translate_topoint(rect, x + GrSecShiftX, y + GrSecShiftY, sr);
    rect2grsecrect(sr, q);
    if (q.Left < 0 || q.Top < 0 || q.Right > grsec_dx || q.Bottom > grsec_dy) return false;
    for (int32_t sy = q.Top; sy < q.Bottom; ++sy)
        for (int32_t sx = q.Left; sx < q.Right; ++sx)
            if (!sector_drawn(shown_sector(sx, sy))) return false;
    return true;
}

void grsec_draw_rect_at(tlayer* layer, const TRect& rect, int32_t view_x, int32_t view_y) {
    KELM_ASSERT(layer != nullptr);
    KELM_ASSERT(!crazyrect(rect));
    if (grsec_ready()) {
        const uint64_t sum = palette_sum(grsec_pal->data());
        if (sum != decoded_palette) {
            forget_decoded();
            decoded_palette = sum;
        }
    }
    const int32_t ox = view_x + GrSecShiftX;
    const int32_t oy = view_y + GrSecShiftY;
    TRect sr, q;
    translate_topoint(rect, ox, oy, sr);
    rect2grsecrect(sr, q);
    // A row of sectors is drawn a layer line at a time across all of them, so that the lines
    // are written from start to end rather than a sector's width at a time down the rows.
    for (int32_t sy = std::max(q.Top, 0); sy < std::min(q.Bottom, grsec_dy); ++sy) {
        row_of_sectors.clear();
        for (int32_t sx = std::max(q.Left, 0); sx < std::min(q.Right, grsec_dx); ++sx) {
            TRect d;
            grsec2rect(sx, sy, d);
            translate_topoint2(d, -ox, -oy);
            croptorect(d, rect);
            if (d.Right <= d.Left || d.Bottom <= d.Top) continue;
            KELM_ASSERT(d.Left >= 0 && d.Top >= 0 && d.Right <= layer->dx && d.Bottom <= layer->dy);
            TRect s;
            translate_topoint(d, ox - GrSecWidth * sx, oy - GrSecHeight * sy, s);
            TSectorPaste p;
            if (begin_sector(layer, d, s, sx, sy, p)) row_of_sectors.push_back(p);
        }
        if (row_of_sectors.empty()) continue;
        if (std::all_of(row_of_sectors.begin(), row_of_sectors.end(),
                        [](const TSectorPaste& p) { return p.plain; })) {
            paste_plain_sectors(layer, row_of_sectors);
            continue;
        }
        // The sectors of a row share their rows of the layer.
        const TRect& d = row_of_sectors.front().dest;
        int32_t line = layer->float_begin ? pos_mod(int64_t(d.Top) + layer->y, layer->dy) : d.Top;
        for (int32_t i = 0; i < d.Bottom - d.Top; ++i, line = line + 1 == layer->dy ? 0 : line + 1)
            for (const TSectorPaste& p : row_of_sectors) {
                if (p.plain)
                    paste_plain_sector_row(layer, p, i, line);
                else
                    paste_sector_row(layer, p, i, line);
            }
    }
}

uint8_t grsec_get_water_xy(int32_t x, int32_t y) {
    const int32_t gx = x + GrSecShiftX, gy = y + GrSecShiftY;
    const int32_t sx = floor_div(gx, GrSecWidth), sy = floor_div(gy, GrSecHeight);
    const tgrsec* s = shown_sector(sx, sy);
    if (!s || s->mode != uint8_t(TGrSecMode::FullWater)) return 0;
    const int32_t at = SectorPixels + (gx - GrSecWidth * sx) + GrSecWidth * (gy - GrSecHeight * sy);
    return s->block[size_t(at)];
}

} // namespace kelm

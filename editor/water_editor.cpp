// The wave strokes, the water bitmap and the wave table.
#include "editor/water_editor.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "core/text/string_list.h"
#include "drawing/water_waves.h"
#include "editor/ground_image.h"
#include "editor/mission_writer.h"
#include "pictures/colour_formats.h"
#include "platform/atomic_file.h"
#include "platform/file.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace kelm {

namespace {

// Wave strokes are read from and written to a small binary table, drawn over a mask with a
// coloured start pixel, and pictures are reduced to the indexes of a colour table. From an indexed
// bitmap the code then traces wave paths into the global proud list and turns what is left into
// flag bits in the global waterimage layer. Tracing has to come before the flags, because it
// replaces the start and path pixels that the flag step would refuse. The finished list can be
// written out as bytes.
constexpr int32_t kMaxPath = 16384;
// Path steps for directions 0..7.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Direction 0 points to smaller y, 2 to larger x, 4 to larger y and 6 to smaller x; odd numbers
// are the diagonals between them.
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The direction colours by (rx + 1, ry + 1).
constexpr TRgb kDirection[3][3] = {
    {{128, 128, 128}, {128, 128, 0}, {255, 0, 255}},
    {{164, 154, 255}, {0, 0, 255}, {0, 255, 255}},
    {{255, 255, 0}, {0, 119, 28}, {0, 255, 0}},
};

int32_t get32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) {
        // A file shorter than its count says: the missing bytes read as zero.
        uint32_t v = 0;
        // Low byte first, like the full read below: if only 34 and 12 (hexadecimal) remain, the
        // value is 1234 hexadecimal.
        for (size_t k = 0; k < 4; ++k)
            if (at + k < b.size()) v |= uint32_t(b[at + k]) << (8 * k);
        return int32_t(v);
    }
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                   uint32_t(b[at + 3]) << 24);
}

// Writes the low byte first, the order get32() reads. The unsigned cast lets negative coordinates
// pass through unchanged.
void put32(std::vector<uint8_t>& out, int32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
}

// Halves go to the even number in the default rounding mode, so a part of a unit vector becomes 1
// or -1 only when its size is above 0.5. Directions within about 30 degrees of an axis therefore
// count as straight, the rest as diagonal.
int32_t round_unit(double v) {
    return int32_t(std::nearbyint(v));
}

// There is no range check here: callers test the coordinates first, and the index must hold width
// times height bytes.
uint8_t& at(TBmp8& b, int32_t x, int32_t y) {
    return b.index[size_t(y) * size_t(b.width) + size_t(x)];
}

} // namespace

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<twavedef> load_waves_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return waves_from_bytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

std::vector<twavedef> waves_from_bytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return {};
    // The count is two bytes, low byte first; a file of one byte is taken as the count alone.
    const size_t count = bytes.size() >= 2 ? size_t(bytes[0] | bytes[1] << 8) : bytes[0];
    std::vector<twavedef> waves(count);
    for (size_t i = 0; i < count; ++i) {
        // Records of 20 bytes follow the count. With a count of 3 in a file of 42 bytes, the third
        // wave reads as all zeros.
        const size_t base = 2 + 20 * i;
        waves[i] = {get32(bytes, base), get32(bytes, base + 4), get32(bytes, base + 8),
                    get32(bytes, base + 12), get32(bytes, base + 16)};
    }
    return waves;
}

void save_waves_file(const std::string& path, const std::vector<twavedef>& waves) {
    // The count field has only 16 bits; the test runs before anything is written. 300 waves are
    // stored as 44 and 1.
    if (waves.size() > 65535) throw Exception("Too many waves for waves.dat");
    std::vector<uint8_t> out{uint8_t(waves.size() & 0xFF), uint8_t(waves.size() >> 8)};
    for (const twavedef& w : waves) {
        put32(out, w.x1);
        put32(out, w.y1);
        put32(out, w.x2);
        put32(out, w.y2);
        put32(out, w.number);
    }
    platform::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

int32_t highest_wave_number(const std::vector<twavedef>& waves) {
    int32_t n = 0;
    for (const twavedef& w : waves)
        n = std::max(n, w.number);
    return n;
}

std::string waves_file_path(const std::string& mission) {
    return mission_folder(mission) + "waves.dat";
}

TRgb wave_direction_colour(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    double dx = double(x2) - x1, dy = double(y2) - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        dx /= length;
        dy /= length;
    }
    // A stroke from (0, 0) to (10, 4) has the unit vector (0.93, 0.37) and gives (1, 0). A stroke
    // without length stays at (0, 0) and takes the middle colour.
    const int32_t rx = std::clamp(round_unit(dx), -1, 1), ry = std::clamp(round_unit(dy), -1, 1);
    return kDirection[rx + 1][ry + 1];
}

void wave_snap_end(int32_t x1, int32_t y1, int32_t x, int32_t y, int32_t& ex, int32_t& ey) {
    const double dx = double(x) - x1, dy = double(y) - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Without this return the divisions below would divide by zero.
    if (length == 0) {
        ex = x1;
        ey = y1;
        return;
    }
    // The steps count along each axis. From (10, 10) to (20, 14) the length 10.77 gives 10 steps
    // and the end (20, 10); to (16, 18) both parts round to 1 and the end is (20, 20), farther
    // away than the pointer.
    const auto steps = int32_t(std::trunc(length));
    ex = x1 + steps * round_unit(dx / length);
    ey = y1 + steps * round_unit(dy / length);
}

// Walks from the start pixel over neighbours valued 16 to 31, preferring the direction that leads
// away from the start. Each visited pixel becomes 1 and cannot be entered again, so the walk ends
// at a dead end or at kMaxPath steps.
void water_make_wave(TBmp8& bitmap, int32_t x, int32_t y, int32_t kind) {
    if (nproud >= maxproud) throw EAssertionFailed("prilis mnoho vlnek!!");
    if (kind < 0 || kind > 7) throw EAssertionFailed("Assertion failure");
    // Waves are stored from index 1; nproud is raised only at the end, when the entry is complete.
    tproudnice& wave = proud[size_t(nproud) + 1];
    wave = tproudnice{};
    wave.typ = kind;
    int32_t cx = x, cy = y;
    while (int32_t(wave.data.size()) < kMaxPath) {
        at(bitmap, cx, cy) = 1;
        const int32_t fx = cx - x, fy = cy - y;
        const int32_t gx = std::abs(fx), gy = std::abs(fy);
        int32_t m = 0;
        bool t = false;
        // Neither offset is twice the other, so the preferred direction m is a diagonal; otherwise
        // it is the nearer axis. t tells which side the offset leans to. At (3, -2) m is 1 and t
        // is true, so direction 2 is tried before 0.
        if (gx < 2 * gy && gy < 2 * gx) {
            if (fx < 1)
                m = fy >= 1 ? 5 : 7;
            else
                m = fy < 1 ? 1 : 3;
            t = (m == 5 || m == 1) ? gy < gx : gx < gy;
        } else if (gx < 2 * gy) {
            m = fy < 1 ? 0 : 4;
            t = m == 0 ? fx > 0 : fx < 0;
        } else {
            m = fx < 1 ? 6 : 2;
            t = m == 6 ? fy < 0 : fy >= 1;
        }
        int32_t d = m;
        bool taken = false;
        for (int32_t j = 1; j <= 8; ++j) {
            const int32_t nx = cx + kStepX[d], ny = cy + kStepY[d];
            if (nx >= 0 && ny >= 0 && nx < bitmap.width && ny < bitmap.height) {
                const uint8_t v = at(bitmap, nx, ny);
                if (v >= 16 && v <= 31) {
                    // The direction fills the low bits and the pixel's value the high four:
                    // direction 3 onto a pixel of 18 stores 3 + 16 * 2 = 35.
                    wave.data.push_back(uint8_t(d + 16 * (v - 16)));
                    cx = nx;
                    cy = ny;
                    taken = true;
                    break;
                }
            }
            if (j == 8) break;
            // The growing step with alternating sign fans out from m and reaches all eight
            // directions once. From 1 with t true the order is 1, 2, 0, 3, 7, 4, 6, 5, the
            // opposite direction last.
            d = ((t ? d + j : d - j) % 8 + 8) % 8;
            t = !t;
        }
        if (!taken) break;
    }
    wave.n = int32_t(wave.data.size());
    wave.x0 = x - 56;
    wave.y0 = y - 96;
    ++nproud;
}

void water_make_waves(TBmp8& bitmap) {
    // The new waves replace the old list instead of adding to it.
    nproud = 0;
    for (int32_t y = 0; y < bitmap.height; ++y)
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const uint8_t v = at(bitmap, x, y);
            if (v >= 2 && v <= 9) water_make_wave(bitmap, x, y, v - 2);
        }
    // Path pixels that no wave reached become 1 like the traced ones. This has to wait until every
    // start has been followed.
    for (uint8_t& v : bitmap.index)
        if (v > 15) v = 1;
}

// Changes the bitmap passed in, since the tracing rewrites its pixels. A bitmap with the wrong
// index size or less than 2 wide is ignored and the present water stays.
void water_load_image(TBmp8& bitmap) {
    if (bitmap.index.size() != size_t(bitmap.width) * size_t(bitmap.height) || bitmap.width < 2)
        return;
    // The layer has two bytes per pixel and each byte serves one bitmap pixel, hence half the
    // width.
    if (!waterimage || waterimage->dx != bitmap.width / 2 || waterimage->dy != bitmap.height)
        waterimage = create_layer(bitmap.width / 2, bitmap.height, "waterimage (load)");
    // The loop below only sets bits, so flags from an earlier image would remain in a reused
    // layer.
    clear_layer(waterimage.get(), 0);
    water_make_waves(bitmap);
    // An odd width loses its last column: 201 gives a layer 100 wide and 200 bytes per row.
    const int32_t bytes = std::min(bitmap.width, 2 * waterimage->dx);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        uint8_t* row = waterimage->surface + ptrdiff_t(y) * waterimage->pitch;
        for (int32_t x = 0; x < bytes; ++x) {
            const uint8_t v = at(bitmap, x, y);
            if (v == 1)
                row[x] |= 128;
            else if (v == 15)
                row[x] |= 64;
            else if (v != 0)
                throw EAssertionFailed("Assertion failure");
        }
    }
    grwater_initmap();
}

// A count, then for each wave 16 bytes of header and one byte per step. Two waves of 10 and 5
// steps take 4 + 26 + 21 = 51 bytes.
std::vector<uint8_t> water_save_waves() {
    std::vector<uint8_t> out;
    put32(out, nproud);
    for (int32_t s = 1; s <= nproud; ++s) {
        const tproudnice& w = proud[size_t(s)];
        put32(out, w.x0);
        put32(out, w.y0);
        put32(out, int32_t(w.data.size()));
        put32(out, w.typ);
        out.insert(out.end(), w.data.begin(), w.data.end());
    }
    return out;
}

TBmp24 water_strokes_picture(const TBmp24& mask, const std::vector<twavedef>& waves) {
    TBmp24 picture = mask;
    for (const twavedef& w : waves) {
        bmp24_line(picture, w.x1, w.y1, w.x2, w.y2, 255, 0, 0);
        // The start pixel is coloured after the line, which would cover it. A start outside the
        // picture gets no mark.
        if (w.x1 >= 0 && w.y1 >= 0 && w.x1 < picture.width && w.y1 < picture.height) {
            const TRgb c = wave_direction_colour(w.x1, w.y1, w.x2, w.y2);
            uint8_t* p = picture.pixel(w.x1, w.y1);
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    }
    return picture;
}

// Picks for each pixel the entry with the smallest sum of squared differences. Entries are four
// bytes, of which the first three are compared in the picture's own byte order and the fourth is
// ignored.
TBmp8 water_reduce(const TBmp24& picture, const std::vector<uint8_t>& colortable) {
    if (colortable.size() < 1024) throw EPicException("water.colortable: 1024 bytes expected");
    TBmp8 out;
    out.width = picture.width;
    out.height = picture.height;
    out.palette_bgr.resize(256 * 3);
    for (size_t i = 0; i < 256; ++i)
        for (size_t k = 0; k < 3; ++k)
            out.palette_bgr[3 * i + k] = colortable[4 * i + k];
    out.index.resize(size_t(picture.width) * size_t(picture.height));
    // Pictures hold few colours: each is matched once.
    std::vector<std::pair<uint32_t, uint8_t>> seen;
    for (size_t p = 0; p < out.index.size(); ++p) {
        const uint8_t* c = picture.bgr.data() + 3 * p;
        const uint32_t key = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
        auto found =
            std::find_if(seen.begin(), seen.end(), [key](const auto& e) { return e.first == key; });
        if (found == seen.end()) {
            int64_t best = INT64_MAX;
            uint8_t index = 0;
            for (size_t i = 0; i < 256; ++i) {
                int64_t d = 0;
                for (size_t k = 0; k < 3; ++k) {
                    const int64_t e = int64_t(c[k]) - colortable[4 * i + k];
                    d += e * e;
                }
                // The strict comparison keeps the lowest index when entries are equally near.
                if (d < best) {
                    best = d;
                    index = uint8_t(i);
                }
            }
            seen.emplace_back(key, index);
            found = seen.end() - 1;
        }
        out.index[p] = found->second;
    }
    return out;
}

std::vector<uint8_t> water_colortable_load(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = platform::ReadWholeFile(path, &why);
    if (!bytes) throw EFOpenError("Cannot open file \"" + path + "\". " + why);
    return {bytes->begin(), bytes->end()};
}

void hicolor565_to_triple(uint16_t c, uint8_t out[3]) {
    hicolor_to_rgb_565(c, out[2], out[1], out[0]);
}

uint8_t clamp_round_byte(double v) {
    // Written as a negation so that a value that is not a number also gives 0 and never reaches
    // the cast.
    if (!(v > 0)) return 0;
    if (v > 255) return 255;
    return uint8_t(std::nearbyint(v));
}

void unpremultiply_rgb(uint8_t& r, uint8_t& g, uint8_t& b, uint8_t alpha) {
    // A fully transparent pixel keeps its colour bytes.
    if (alpha == 0) return;
    // 100 at alpha 128 becomes 199; 200 at alpha 100 would be 510 and is held at 255.
    r = clamp_round_byte(r * 255.0 / alpha);
    g = clamp_round_byte(g * 255.0 / alpha);
    b = clamp_round_byte(b * 255.0 / alpha);
}

std::vector<uint8_t> read_palette565(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out(256 * 3, 0);
    // Entries are two bytes, low byte first. Short input leaves the remaining colours black, and
    // an odd last byte is ignored.
    for (size_t i = 0; i < 256 && 2 * i + 1 < bytes.size(); ++i)
        hicolor565_to_triple(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8), &out[3 * i]);
    return out;
}

} // namespace kelm

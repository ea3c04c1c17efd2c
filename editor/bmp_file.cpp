// Windows bitmap files, written field by field.
#include "editor/bmp_file.h"

#include "editor/canvas.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kelm {

namespace {

// Builds Windows bitmaps in memory as byte strings and hands them to the atomic file writer. Each
// encoder writes the headers, then any masks or palette, then the rows from the last to the first,
// with row_bytes giving the padded row length used in both headers and rows. Other code here
// prepares the pictures: it widens 16-bit pixels, draws clipped lines and reduces colours to a
// palette. The number of extra bytes announced to put_headers must match what the encoder appends
// before the pixels.
void put16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
// The low half goes first, so 0x12345678 is written as 78 56 34 12.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Rounds the row's bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) /
// 32 = 4 units, so 16 bytes.
uint32_t row_bytes(int32_t width, int32_t bits) {
    return ((uint32_t(width) * uint32_t(bits) + 31) / 32) * 4;
}

// The file header and the information header; `extra` bytes (masks, palette) follow them.
void put_headers(std::string& out, int32_t width, int32_t height, int32_t bits,
                 uint32_t compression, uint32_t extra, uint32_t colours) {
    const uint32_t image = row_bytes(width, bits) * uint32_t(height);
    // The pixels start after the 14-byte file header, the 40-byte information header and the extra
    // bytes: at 54 for a 24-bit picture, at 66 with the three masks.
    const uint32_t offset = 14 + 40 + extra;
    out.append("BM");
    put32(out, offset + image);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(width));
    // A positive height tells readers that the rows run from bottom to top, which is why the
    // encoders count y downwards.
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, uint32_t(bits));
    put32(out, compression);
    put32(out, image);
    put32(out, 0);
    put32(out, 0);
    put32(out, colours);
    put32(out, 0);
}

// `written` must not exceed `stride`, as the unsigned difference would wrap round. A row of 15
// bytes with a stride of 16 gets one zero.
void pad(std::string& out, size_t written, uint32_t stride) {
    out.append(stride - written, '\0');
}

// Cuts the line (x0, y0)-(x1, y1) to the picture widened by a margin when an end lies outside
// that box; false when nothing of the line is inside. Lines within the box stay as they are.
bool clip_to_picture(int32_t width, int32_t height, int32_t& x0, int32_t& y0, int32_t& x1,
                     int32_t& y1) {
    constexpr double margin = 2;
    const double left = -margin, top = -margin, right = width - 1 + margin,
                 bottom = height - 1 + margin;
    const auto inside = [&](int32_t x, int32_t y) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    if (inside(x0, y0) && inside(x1, y1)) return true;
    // Liang and Barsky's cut of the segment's parameter to the box.
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    // t0 and t1 bound the part of the line still kept, as fractions of its length. For a picture
    // 100 x 50 the box is -2 to 101 by -2 to 51; the line (0, 10)-(1000, 10) gets t1 = 101 / 1000
    // = 0.101 and ends at (101, 10).
    double t0 = 0, t1 = 1;
    const auto cut = [&](double p, double q) {
        // The line runs parallel to this edge, so it is either wholly on the inner side or wholly
        // out; this also avoids dividing by 0.
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!cut(-dx, x0 - left) || !cut(dx, right - x0) || !cut(-dy, y0 - top) ||
        !cut(dy, bottom - y0))
        return false;
    // The start is copied because x0 and y0 are overwritten before the new end is worked out from
    // them.
    const double sx = x0, sy = y0;
    x0 = int32_t(std::lround(sx + t0 * dx));
    y0 = int32_t(std::lround(sy + t0 * dy));
    x1 = int32_t(std::lround(sx + t1 * dx));
    y1 = int32_t(std::lround(sy + t1 * dy));
    return true;
}

} // namespace

// All bytes are 0, so a new picture is black.
TBmp24::TBmp24(int32_t w, int32_t h) : width(w), height(h), bgr(size_t(w) * size_t(h) * 3, 0) {}

TBmp24 bmp24_from_16(const TEdBitmap& bitmap) {
    TBmp24 out(bitmap.width, bitmap.height);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const uint16_t* src = bitmap.row(y);
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const uint32_t p = src[x];
            uint8_t* d = out.pixel(x, y);
            // The low bits stay 0, so a full 5-bit channel gives 31 << 3 = 248 and a full 6-bit
            // green gives 63 << 2 = 252, not 255.
            d[0] = uint8_t((p & 31) << 3);
            if (bitmap.format565) {
                d[1] = uint8_t(((p >> 5) & 63) << 2);
                d[2] = uint8_t(((p >> 11) & 31) << 3);
            } else {
                d[1] = uint8_t(((p >> 5) & 31) << 3);
                d[2] = uint8_t(((p >> 10) & 31) << 3);
            }
        }
    }
    return out;
}

void bmp24_line(TBmp24& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r,
                uint8_t g, uint8_t b) {
    // The line is walked pixel by pixel; one reaching far outside the picture (a wave stroke read
    // from a file may span the whole 32-bit range) is first cut to the picture with a margin.
    if (!clip_to_picture(picture.width, picture.height, x0, y0, x1, y1)) return;
    walk_line(x0, y0, x1, y1, [&](int32_t x, int32_t y) {
        // The clipping box is 2 pixels wider than the picture on each side, and pixel() checks no
        // range, so each point is still tested.
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        uint8_t* d = picture.pixel(x, y);
        d[0] = b;
        d[1] = g;
        d[2] = r;
    });
}

void draw_registration_marks(TBmp24& picture, bool corners) {
    bmp24_line(picture, 20, 5, 20, 35, 255, 0, 0);
    bmp24_line(picture, 5, 20, 35, 20, 255, 0, 0);
    if (!corners) return;
    const int32_t w = picture.width, h = picture.height;
    bmp24_line(picture, 0, 0, 100, 0, 255, 0, 0);
    bmp24_line(picture, 0, 0, 0, 100, 255, 0, 0);
    // With the end pixel excluded, each arm has 100 pixels, here from w - 1 down to w - 100. Arms
    // longer than a small picture are cut by bmp24_line.
    bmp24_line(picture, w - 1, h - 1, w - 101, h - 1, 255, 0, 0);
    bmp24_line(picture, w - 1, h - 1, w - 1, h - 101, 255, 0, 0);
}

std::string encode_bmp24(const TBmp24& picture) {
    std::string out;
    const uint32_t stride = row_bytes(picture.width, 24);
    put_headers(out, picture.width, picture.height, 24, 0, 0, 0);
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const size_t at = size_t(y) * size_t(picture.width) * 3;
        out.append(reinterpret_cast<const char*>(picture.bgr.data() + at),
                   size_t(picture.width) * 3);
        pad(out, size_t(picture.width) * 3, stride);
    }
    return out;
}

std::string encode_bmp16(const TEdBitmap& bitmap) {
    std::string out;
    const uint32_t stride = row_bytes(bitmap.width, 16);
    if (bitmap.format565) {
        // The 12 extra bytes are the red, green and blue masks written next. Without them a 16-bit
        // bitmap is read as 5-5-5.
        put_headers(out, bitmap.width, bitmap.height, 16, 3, 12, 0); // BI_BITFIELDS
        put32(out, 0xF800);
        put32(out, 0x07E0);
        put32(out, 0x001F);
    } else {
        put_headers(out, bitmap.width, bitmap.height, 16, 0, 0, 0);
    }
    for (int32_t y = bitmap.height - 1; y >= 0; --y) {
        const uint16_t* src = bitmap.row(y);
        for (int32_t x = 0; x < bitmap.width; ++x)
            put16(out, src[x]);
        pad(out, size_t(bitmap.width) * 2, stride);
    }
    return out;
}

// First tries an exact palette and falls back to the fixed one only when a 257th colour turns up.
// Both ways fill one index for each pixel.
TBmp8 bmp8_reduce(const TBmp24& picture) {
    TBmp8 out;
    out.width = picture.width;
    out.height = picture.height;
    out.index.resize(size_t(picture.width) * size_t(picture.height));
    std::map<uint32_t, uint8_t> seen;
    const size_t pixels = out.index.size();
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = picture.bgr.data() + i * 3;
        const uint32_t key = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        auto found = seen.find(key);
        if (found == seen.end()) {
            if (seen.size() == 256) break;
            // The size is taken before the colour is inserted, so the first colour gets 0. It
            // matches the position of the palette entry appended next.
            found = seen.emplace(key, uint8_t(seen.size())).first;
            out.palette_bgr.insert(out.palette_bgr.end(), p, p + 3);
        }
        out.index[i] = found->second;
    }
    // With fewer than 256 colours the scan cannot have stopped early, so the exact palette holds.
    if (seen.size() < 256 || pixels == 0) return out;
    // Check whether a 257th colour stopped the scan; if so, use the fixed palette.
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = picture.bgr.data() + i * 3;
        const uint32_t key = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        // With exactly 256 colours each pixel is found here, the loop runs out and the exact
        // palette is kept.
        if (seen.count(key)) continue;
        out.palette_bgr.clear();
        // The entry's number holds blue in its low 2 bits, green in the next 3 and red in the top
        // 3. Entry 146 is red 4, green 4, blue 2, which gives 145, 145 and 170.
        for (uint32_t e = 0; e < 256; ++e) {
            out.palette_bgr.push_back(uint8_t((e & 3) * 255 / 3));
            out.palette_bgr.push_back(uint8_t(((e >> 2) & 7) * 255 / 7));
            out.palette_bgr.push_back(uint8_t((e >> 5) * 255 / 7));
        }
        // Replaces all indexes, including those the first scan wrote for the exact palette. A grey
        // of 128 gives (896 + 127) / 255 = 4 for red and green and (384 + 127) / 255 = 2 for blue,
        // so index 146.
        for (size_t k = 0; k < pixels; ++k) {
            const uint8_t* q = picture.bgr.data() + k * 3;
            const uint32_t r = (uint32_t(q[2]) * 7 + 127) / 255,
                           g = (uint32_t(q[1]) * 7 + 127) / 255,
                           b = (uint32_t(q[0]) * 3 + 127) / 255;
            out.index[k] = uint8_t(r << 5 | g << 2 | b);
        }
        break;
    }
    return out;
}

std::string encode_bmp8(const TBmp8& picture) {
    std::string out;
    const uint32_t colours = uint32_t(picture.palette_bgr.size() / 3);
    const uint32_t stride = row_bytes(picture.width, 8);
    put_headers(out, picture.width, picture.height, 8, 0, colours * 4, colours);
    for (uint32_t e = 0; e < colours; ++e) {
        out.append(reinterpret_cast<const char*>(picture.palette_bgr.data() + e * 3), 3);
        // Palette entries take 4 bytes in the file but 3 in memory; the fourth is a reserved zero,
        // hence colours * 4 in the headers.
        out.push_back('\0');
    }
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const size_t at = size_t(y) * size_t(picture.width);
        out.append(reinterpret_cast<const char*>(picture.index.data() + at), size_t(picture.width));
        pad(out, size_t(picture.width), stride);
    }
    return out;
}

void save_bmp8(const std::string& path, const TBmp8& picture) {
    platform::WriteFileAtomically(path, encode_bmp8(picture));
}

void save_bmp24(const std::string& path, const TBmp24& picture) {
    platform::WriteFileAtomically(path, encode_bmp24(picture));
}

void save_bmp16(const std::string& path, const TEdBitmap& bitmap) {
    platform::WriteFileAtomically(path, encode_bmp16(bitmap));
}

} // namespace kelm

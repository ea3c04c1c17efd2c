// The sprite sheet reader for previews.
#include "editor/sprite_sheet.h"

#include "core/text/errors.h"
#include "editor/water_editor.h"
#include "pictures/sprite_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelm {

namespace {

// Reads the packed bytes one after another; past their end it gives nothing.
class TPackedBytes {
public:
    // The bytes are viewed, not copied, so `data` must outlive the object; LoadFromStream builds
    // one for each frame and uses it up before asking the reader for the next record.
    TPackedBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    // At the end it returns false and leaves `v` as it was.
    bool next(uint8_t& v) {
        if (pos_ >= size_) return false;
        v = data_[pos_++];
        return true;
    }
    // Clamped to the end, so a skip longer than the data makes the next read fail instead of
    // running past it.
    void skip(size_t n) { pos_ = std::min(size_, pos_ + n); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Decodes one frame into buffers that LoadFromStream has already sized and zeroed: skipped pixels
// are never written, so they count as transparent only because of that zeroing. `p` is the current
// pixel, row after row. Decoding ends at the last pixel or at the end of the input, and a stream
// that ends early leaves the rest of the frame transparent.
void unpack(TGM_Frame& f, char type, TPackedBytes in) {
    const size_t count = size_t(f.Width) * f.Height;
    size_t p = 0;
    uint8_t a = 0;
    switch (type) {
    case 'Z':
        // Four bytes per row, not needed here because the rows are decoded in sequence.
        in.skip(size_t(f.Height) * 4); // the row offsets
        while (p < count && in.next(a)) {
            uint8_t v = 0;
            if (!in.next(v)) break;
            // Bytes come in pairs: a nonzero first byte is a palette index followed by its depth,
            // a zero one is followed by the number of pixels to skip. So 0, 5, 9, 200 skips five
            // pixels and gives pixel 5 index 9 at depth 200.
            if (a != 0) {
                f.RGB[p] = a;
                f.ZBuffer[p] = v;
                ++p;
            } else {
                p += v;
            }
        }
        return;
    case 'X':
        while (p < count && in.next(a)) {
            // The top two bits choose the case: 5 skips five pixels, 0x83 followed by 7 writes
            // index 7 three times, and 0xC3 copies the three bytes after it.
            const size_t n = a & 63;
            if (!(a & 128)) {
                p += a & 127;
            } else if (a & 64) {
                uint8_t v = 0;
                // `p` may pass `count` inside a run, so every write is checked.
                for (size_t i = 0; i < n && in.next(v); ++i, ++p)
                    if (p < count) f.RGB[p] = v;
            } else {
                uint8_t v = 0;
                if (!in.next(v)) break;
                for (size_t i = 0; i < n && p < count; ++i)
                    f.RGB[p++] = v;
            }
        }
        return;
    case 'S':
        while (p < count && in.next(a)) {
            // No colour is stored, only coverage: 0x84 sets four pixels to 1, and 4 skips four.
            const size_t n = a & 127;
            if (!(a & 128)) {
                p += n; // zeros are what the buffer holds already
                continue;
            }
            for (size_t i = 0; i < n && p < count; ++i)
                f.RGB[p++] = 1;
        }
        return;
    case 'A':
        while (p < count && in.next(a)) {
            if (!(a & 128)) {
                // A skip length of 0 stands for 128, which seven bits can't hold.
                p += (a & 127) == 0 ? 128 : (a & 127);
                continue;
            }
            uint8_t lo = 0, hi = 0;
            if (!in.next(lo) || !in.next(hi)) break;
            // The stored colour is premultiplied by its alpha.
            const uint8_t alpha = uint8_t(32 * (a & 7) - 4);
            uint8_t* c = &f.RGB[3 * p];
            hicolor565_to_triple(uint16_t(lo | hi << 8), c);
            unpremultiply_rgb(c[2], c[1], c[0], alpha);
            f.Alpha[p] = alpha;
            ++p;
        }
        return;
    case 'E':
        while (p < count && in.next(a)) {
            if (a != 0) {
                // The byte goes into the first of the pixel's three colour bytes; the other two
                // stay 0.
                f.Alpha[p] = 255;
                f.RGB[3 * p] = a;
            }
            ++p;
        }
        return;
    default:
        return;
    }
}

// These types hold three RGB bytes per pixel and an Alpha buffer; the others hold one palette
// index per pixel and no Alpha. Code that indexes either buffer must ask this first.
bool colour_type(char type) {
    return type == 'A' || type == 'E';
}

bool unpacked_type(char type) {
    // Frames of other types keep their size and offsets but get no pixels, which the renderers
    // detect by an empty RGB.
    return type == 'Z' || type == 'X' || type == 'S' || type == 'A' || type == 'E' || type == 'Q';
}

// Whether the frame has a pixel at p.
bool has_pixel(const TGM_Frame& f, char type, size_t p) {
    // Index 0 is the transparent one in palette types.
    return colour_type(type) ? f.Alpha[p] != 0 : f.RGB[p] != 0;
}

} // namespace

void TGM_File::Clear() {
    // FType and FLoadOneFrame keep their values.
    FFrames.clear();
    FW = FH = 0;
}

void TGM_File::LoadFromStream(const std::vector<uint8_t>& bytes) {
    Clear();
    try {
        TSpriteFileReader reader(bytes.data(), bytes.size(), "sprite sheet");
        FType = char(reader.Info().typ);
        int32_t count = reader.Info().count;
        if (FLoadOneFrame && count > 0) count = 1;
        FFrames.resize(size_t(count));
        for (TGM_Frame& f : FFrames) {
            const TSpriteRecord r = reader.Next();
            f.ExtraData.assign(r.extra, r.extra + r.extraSize);
            // Two signed little-endian 16-bit numbers, so the bytes FE FF give -2. Shorter extra
            // data leaves both offsets at 0.
            if (r.extraSize >= 4) {
                f.OffsetX = int16_t(r.extra[0] | r.extra[1] << 8);
                f.OffsetY = int16_t(r.extra[2] | r.extra[3] << 8);
            }
            f.Width = r.dx;
            f.Height = r.dy;
            if (r.dx == 0 || r.dy == 0 || r.size == 0 || !unpacked_type(FType)) continue;
            // Multiplied in 64 bits because two 16-bit sizes can overflow 32, and checked before
            // any buffer is allocated.
            const int64_t pixels = int64_t{r.dx} * r.dy;
            if (pixels > sprite_sheet_max_pixels)
                reader.Fail("a frame of " + std::to_string(r.dx) + " x " + std::to_string(r.dy) +
                            " pixels is too large");
            const size_t n = size_t(pixels);
            f.RGB.assign(colour_type(FType) ? 3 * n : n, 0);
            if (FType == 'Z') f.ZBuffer.assign(n, 0);
            if (colour_type(FType)) f.Alpha.assign(n, 0);
            if (FType == 'Q') {
                // Raw indices, taken only when there is exactly one byte per pixel; otherwise the
                // frame stays zeroed, thus transparent.
                if (size_t(r.size) == n) std::copy(r.data, r.data + n, f.RGB.begin());
                continue;
            }
            unpack(f, FType, TPackedBytes(r.data, size_t(r.size)));
        }
        // Needs the sizes and offsets of all frames, so it follows the loop.
        WorkOutDimentions();
        if (int64_t{FW} * FH > sprite_sheet_max_pixels)
            throw EPicException("The sprite sheet's frames lie too far apart: " +
                                std::to_string(FW) + " x " + std::to_string(FH) + " pixels");
    } catch (...) {
        Clear();
        throw;
    }
}

void TGM_File::WorkOutDimentions() {
    // Finds a picture whose middle is the shared centre and which holds every frame. The largest
    // size must be known first, as the second loop widens from it.
    int64_t w = 0, h = 0;
    for (const TGM_Frame& f : FFrames) {
        w = std::max<int64_t>(w, f.Width);
        h = std::max<int64_t>(h, f.Height);
    }
    for (const TGM_Frame& f : FFrames) {
        // Widened on both sides to keep the centre: with w = 10 and an offset of -8 the left edge
        // lies at -3, so w becomes 16 and the edge lands on 0.
        if (f.OffsetX + w / 2 < 0) w += 2 * -(f.OffsetX + w / 2);
        if (f.OffsetY + h / 2 < 0) h += 2 * -(f.OffsetY + h / 2);
        w = std::max<int64_t>(w, 2 * std::abs(int64_t{f.OffsetX} + f.Width));
        h = std::max<int64_t>(h, 2 * std::abs(int64_t{f.OffsetY} + f.Height));
    }
    // Offsets are 16-bit and sizes are 16-bit: the sums stay far inside 32 bits.
    FW = int32_t(w);
    FH = int32_t(h);
}

std::vector<uint8_t> TGM_File::GetFrameRGB(int32_t n, const std::vector<uint8_t>& palette) const {
    if (n < 0 || n >= GetFrameCount() || palette.size() < 256 * 3) return {};
    const TGM_Frame& f = FFrames[size_t(n)];
    std::vector<uint8_t> out(size_t(FW) * size_t(FH) * 3);
    for (size_t p = 0; p < out.size(); p += 3)
        std::copy_n(palette.begin(), 3, out.begin() + std::ptrdiff_t(p));
    if (f.RGB.empty()) return out;
    const bool colour = colour_type(FType);
    for (int32_t i = 0; i < f.Height; ++i)
        for (int32_t j = 0; j < f.Width; ++j) {
            const int32_t x = FW / 2 + f.OffsetX + j, y = FH / 2 + f.OffsetY + i;
            // The frames and FW, FH are public and could be changed separately, so each pixel is
            // checked against the picture.
            if (x < 0 || y < 0 || x >= FW || y >= FH) continue;
            const size_t p = size_t(i) * f.Width + size_t(j);
            // In palette types index 0 copies entry 0 again, the same as the background, so it
            // needs no test.
            const uint8_t* c = colour ? &f.RGB[3 * p] : &palette[3 * size_t(f.RGB[p])];
            std::copy_n(c, 3,
                        out.begin() + std::ptrdiff_t(3 * (size_t(y) * size_t(FW) + size_t(x))));
        }
    return out;
}

std::vector<uint8_t> TGM_File::GetFrameTrans(int32_t n) const {
    if (n < 0 || n >= GetFrameCount()) return {};
    const TGM_Frame& f = FFrames[size_t(n)];
    std::vector<uint8_t> out(size_t(FW) * size_t(FH), 0);
    if (f.RGB.empty()) return out;
    for (int32_t i = 0; i < f.Height; ++i)
        for (int32_t j = 0; j < f.Width; ++j) {
            const int32_t x = FW / 2 + f.OffsetX + j, y = FH / 2 + f.OffsetY + i;
            const size_t p = size_t(i) * f.Width + size_t(j);
            if (x < 0 || y < 0 || x >= FW || y >= FH || !has_pixel(f, FType, p)) continue;
            uint8_t v = 255;
            if (colour_type(FType))
                v = f.Alpha[p];
            else if (FType == 'S')
                v = 127;
            out[size_t(y) * size_t(FW) + size_t(x)] = v;
        }
    return out;
}

} // namespace kelm

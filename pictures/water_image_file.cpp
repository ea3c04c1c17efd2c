// The water image file's reader and writer, field by field.
#include "pictures/water_image_file.h"

#include "core/text/errors.h"

#include <string>

namespace kelm {

namespace {

// The limit is 67,108,864 pixels, for instance 8192 x 8192. It is 64-bit so that the product of
// two 32-bit sizes can be compared with it without overflowing.
constexpr int64_t MaxPixels = int64_t(1) << 26;
constexpr int32_t MaxWaterItems = 256;

// Little-endian fields of outside bytes; every read is checked against what remains.
class TWiBytes {
public:
    TWiBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    const uint8_t* Take(size_t n) {
        // The request is compared with what is left, not added to pos_, so a huge n cannot wrap
        // round. pos_ therefore never passes size_, and Left() never underflows.
        if (n > size_ - pos_) throw EPicException("water image: the file ends too early");
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    int32_t I32() {
        const uint8_t* p = Take(4);
        // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does
        // not shift into the sign of an int.
        return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                       uint32_t(p[3]) << 24);
    }
    size_t Pos() const { return pos_; }
    size_t Left() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

void put_i32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = uint32_t(v);
    for (int k = 0; k < 4; ++k)
        out.push_back(uint8_t(u >> (8 * k)));
}

} // namespace

size_t water_image_row_bytes(int32_t width) {
    // A width of 5 gives (5 + 1) & ~1 = 6 pixels, so 12 bytes; a width of 4 gives 5 & ~1 = 4
    // pixels, so 8 bytes.
    return ((size_t(width) + 1) & ~size_t(1)) * 2;
}

TWaterImage ReadWaterImage(const uint8_t* data, size_t size) {
    TWiBytes r(data, size);
    TWaterImage w;
    w.Width = r.I32();
    w.Height = r.I32();
    // The stored bytes per row are skipped; the reader works the row size out from the width
    // instead.
    r.I32();
    if (w.Width <= 0 || w.Height <= 0 || int64_t(w.Width) * w.Height > MaxPixels)
        throw EPicException("water image: a size of " + std::to_string(w.Width) + " x " +
                            std::to_string(w.Height) + " is not read");
    const size_t row_bytes = water_image_row_bytes(w.Width);
    // Checked before Pixels is sized, so a short file that claims a large picture costs no large
    // allocation.
    if (r.Left() / row_bytes < size_t(w.Height))
        throw EPicException("water image: the file ends too early");
    w.Pixels.resize(size_t(w.Width) * size_t(w.Height));
    for (int32_t y = 0; y < w.Height; ++y) {
        const uint8_t* row = r.Take(row_bytes);
        for (int32_t x = 0; x < w.Width; ++x)
            w.Pixels[size_t(y) * size_t(w.Width) + size_t(x)] =
                uint16_t(row[2 * x] | row[2 * x + 1] << 8);
    }
    // Marked before the count is read, because Flow keeps the count together with the items. The
    // loop below only walks the items to find where the block ends.
    const size_t flowStart = r.Pos();
    const int32_t items = r.I32();
    if (items > MaxWaterItems) throw EPicException("prilis mnoho vlnek!!");
    if (items < 0) throw EPicException("water image: " + std::to_string(items) + " water items");
    for (int32_t i = 0; i < items; ++i) {
        r.Take(8);
        const int32_t len = r.I32();
        r.Take(4);
        // A negative length must be refused before the cast, which would turn it into a huge
        // size_t.
        if (len < 0) throw EPicException("water image: an item of negative length");
        r.Take(size_t(len));
    }
    w.Flow.assign(data + flowStart, data + r.Pos());
    return w;
}

std::vector<uint8_t> WriteWaterImage(const TWaterImage& image) {
    const size_t row_bytes = water_image_row_bytes(image.Width);
    std::vector<uint8_t> out;
    out.reserve(12 + row_bytes * size_t(image.Height) + image.Flow.size());
    put_i32(out, image.Width);
    put_i32(out, image.Height);
    put_i32(out, int32_t(row_bytes));
    for (int32_t y = 0; y < image.Height; ++y) {
        const size_t start = out.size();
        for (int32_t x = 0; x < image.Width; ++x) {
            const uint16_t p = image.Pixels[size_t(y) * size_t(image.Width) + size_t(x)];
            out.push_back(uint8_t(p & 0xFF));
            out.push_back(uint8_t(p >> 8));
        }
        // Fills the row up to its even width: at width 5 the pixels take 10 bytes and two zero
        // bytes follow.
        out.resize(start + row_bytes, 0);
    }
    // An empty Flow has no count of its own, so a zero is written for the reader to find.
    if (image.Flow.empty())
        put_i32(out, 0);
    else
        out.insert(out.end(), image.Flow.begin(), image.Flow.end());
    return out;
}

} // namespace kelm

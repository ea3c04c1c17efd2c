// PNG reading and writing through libpng's simplified interface, which keeps libpng's error
// handling inside libpng (no long jumps through our frames).
#include "tools/content/png_image.h"

#include "core/text/errors.h"
#include "tools/content/file_write.h"

#include <algorithm>
#include <png.h>

namespace kelm::content {

// A negative side counts as 0 for the buffer size, so it cannot turn into a huge size_t.
TPngImage::TPngImage(int32_t width, int32_t height, bool hasAlpha)
    : width_(width), height_(height), hasAlpha_(hasAlpha),
      pixels_(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, 0) {}

void TPngImage::LoadFromFile(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const EInOutError& e) {
        // A failed file read is rethrown with its own message, so callers meet the same exception
        // type as for a damaged picture.
        throw EPicException(e.Message());
    }
    LoadFromBytes(bytes.data(), bytes.size(), fileName);
}

void TPngImage::LoadFromBytes(const uint8_t* data, size_t size, const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        throw EPicException("PNG picture \"" + name + "\" cannot be read: " + image.message);
    // The header alone has been read here. The product is taken in 64 bits because two 32-bit
    // sides can overflow 32; at the limit of 2^26 pixels the RGBA buffer takes 256 MiB.
    if (image.width == 0 || image.height == 0 ||
        int64_t(image.width) * int64_t(image.height) > MaxPixels) {
        // A read that was begun but will not be finished has to be released by hand; libpng frees
        // its state itself when one of its own calls fails.
        png_image_free(&image);
        throw EPicException("PNG picture \"" + name + "\" is too large: " +
                            std::to_string(image.width) + " x " + std::to_string(image.height));
    }
    // Both flags describe the file's own format and must be taken before the next assignment
    // replaces it with the format wanted for the output.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        throw EPicException("PNG picture \"" + name + "\" cannot be read: " + image.message);
    // The members change only after the whole picture has decoded, so a failed load leaves the
    // previous picture in place.
    width_ = int32_t(image.width);
    height_ = int32_t(image.height);
    hasAlpha_ = alpha;
    fromPalette_ = palette;
    pixels_ = std::move(pixels);
}

std::vector<uint8_t> TPngImage::SaveToBytes() const {
    if (width_ <= 0 || height_ <= 0) throw EPicException("An empty picture cannot be saved");
    std::vector<uint8_t> rows;
    const void* source = pixels_.data();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width_);
    image.height = png_uint_32(height_);
    image.format = PNG_FORMAT_RGBA;
    // The pixels are held as RGBA even without alpha, so the first three bytes of each pixel are
    // packed together for libpng: a 2 x 1 picture shrinks from 8 bytes to 6.
    if (!hasAlpha_) {
        image.format = PNG_FORMAT_RGB;
        rows.resize(size_t(width_) * height_ * 3);
        for (size_t i = 0, n = size_t(width_) * height_; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                rows[i * 3 + c] = pixels_[i * 4 + c];
        source = rows.data();
    }
    // With a null buffer libpng only reports the size it needs; the second call writes the data
    // and sets size to the bytes used.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, 0, nullptr))
        throw EPicException(std::string("PNG picture cannot be written: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, 0, nullptr))
        throw EPicException(std::string("PNG picture cannot be written: ") + image.message);
    out.resize(size);
    return out;
}

// The picture is encoded completely before the file writer is called, so an encoding error never
// reaches the target file.
void TPngImage::SaveToFile(const std::string& fileName) const {
    WriteFileReplacing(fileName, SaveToBytes(), true);
}

} // namespace kelm::content

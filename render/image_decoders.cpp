// Image decoders; see image_decoders.h.
#include "render/image_decoders.h"

#include "core/text/file_hooks.h"
#include "core/text/little_endian.h"
#include "core/text/stream.h"
#include "pictures/ground_anims.h"
#include "pictures/ground_sectors.h"
#include "pictures/screenshot.h"
#include "platform/path.h"
#include "render/dds.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace kelm {

// Finds interface images and decodes them to plain pixel rows. LoadImageStream tries the known
// extensions and writes the name that matched back to its argument; LoadImageData picks the
// decoder from that name's extension. The decoders in this code read the whole stream into memory,
// check the sizes in the header against a pixel limit and throw EImageError on bad input. The BMP,
// JPEG and PNG ones return the bottom row first in blue, green, red order. The two ground decoders
// at the end wrap LoadBMP and LoadPNG, flip the rows to top first, swap to red, green, blue and
// return false instead of throwing.
const char* const TextureDirectory = "\\interface\\";
// The order is the search priority: when both x.png and x.bmp exist, x.png is taken. The entries
// are lower case because LoadImageData compares extensions exactly.
const char* const TextureExtensions[6] = {".png", ".tga", ".jpg", ".jpeg", ".dds", ".bmp"};

namespace {

// No interface image comes near this many pixels; a header that claims more is refused before
// anything is allocated for it.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

// Rewinds first, so the caller's stream position does not matter. Decoders must check their
// offsets against the length of the returned vector.
std::vector<uint8_t> ReadAll(TStream& stream) {
    stream.SetPosition(0);
    const int64_t size = stream.Size();
    if (size < 0 || size > 0x7FFFFFFF) throw EImageError("Image file too large");
    const std::string bytes = ReadToEnd(stream, static_cast<size_t>(size));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// No bounds check here: callers first make sure that at + 4 lies within the buffer.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return Get32(b.data() + at);
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return Get16(b.data() + at);
}

// Both sides come from fields of at most 32 bits, so the 64-bit product cannot wrap. 8192 x 8192
// is exactly the limit and passes; 8193 x 8192 is refused.
void CheckPixels(uint64_t w, uint64_t h) {
    if (w == 0 || h == 0 || w * h > kMaxPixels) throw EImageError("Image size not supported");
}

} // namespace

std::vector<uint8_t> LoadImageData(const std::string& fileName, TStream& stream, int32_t& w,
                                   int32_t& h, int32_t& bits, uint8_t& transType) {
    stream.SetPosition(0);
    // The BMP, JPEG and TGA readers have no transparency result, so 0 stands for them.
    transType = 0;
    const std::string ext = platform::FileExtension(fileName);
    // The extension is compared exactly as written: "BMP" goes to the PNG reader.
    if (ext == ".bmp") return LoadBMP(stream, w, h, bits);
    if (ext == ".jpg" || ext == ".jpeg") return LoadJPG(stream, w, h, bits);
    if (ext == ".dds") return LoadDDS(stream, w, h, bits, transType);
    if (ext == ".tga") return LoadTGA(stream, w, h, bits);
    // Any other extension, or none, ends here and fails in the PNG reader unless the data really
    // is PNG.
    return LoadPNG(stream, w, h, bits, transType);
}

namespace {

// One colour channel of a bit-field pixel, scaled to 8 bits (a channel without bits is 0).
struct BitField {
    // shift is the position of the mask's lowest set bit and max the largest value the channel can
    // hold. Mask 0x7C00 gives shift 10 and max 31, so a channel value of 16 becomes (16 * 255 +
    // 15) / 31 = 132.
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t max = 0;
    explicit BitField(uint32_t m) : mask(m) {
        // Without this return the loop below would look for a set bit forever in an empty mask.
        if (!mask) return;
        while (!((mask >> shift) & 1))
            ++shift;
        max = mask >> shift;
    }
    uint8_t Of(uint32_t pixel) const {
        // The product needs 64 bits because a mask may span all 32. The masked value is never
        // above max, so the result stays within 255, and adding max / 2 rounds to nearest.
        return max ? static_cast<uint8_t>((uint64_t{(pixel & mask) >> shift} * 255 + max / 2) / max)
                   : 0;
    }
};

} // namespace

// Gives three bytes a pixel whatever the file's depth: palette indices are looked up, row padding
// is dropped and the fourth byte of a plain 32-bit pixel is ignored.
std::vector<uint8_t> LoadBMP(TStream& stream, int32_t& w, int32_t& h, int32_t& bits) {
    const std::vector<uint8_t> b = ReadAll(stream);
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which covers the fixed
    // fields read below.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw EImageError("Bitmap image is not valid");
    const uint32_t offset = Le32(b, 10);
    const uint32_t infoSize = Le32(b, 14);
    const int32_t width = static_cast<int32_t>(Le32(b, 18));
    const int32_t rawHeight = static_cast<int32_t>(Le32(b, 22));
    const uint16_t bpp = Le16(b, 28);
    const uint32_t compression = Le32(b, 30);
    uint32_t colours = Le32(b, 46);
    // Uncompressed rows of 1, 4, 8, 16, 24 or 32 bits a pixel; 16 and 32 bits also with colour
    // masks (BI_BITFIELDS).
    const bool masked = compression == 3 && (bpp == 16 || bpp == 32);
    // A negative height means the top row is stored first. INT32_MIN is refused because its
    // positive counterpart does not fit the int32_t height returned.
    if (infoSize < 40 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN ||
        (compression != 0 && !masked) ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        throw EImageError("Bitmap image is not valid");
    const bool topDown = rawHeight < 0;
    const uint64_t height = static_cast<uint64_t>(topDown ? -int64_t{rawHeight} : rawHeight);
    CheckPixels(static_cast<uint64_t>(width), height);
    // File rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes of data
    // and a stride of 16.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    // This one check covers every row read in the loop below, which does no checking of its own.
    if (uint64_t{offset} + stride * height > b.size())
        throw EImageError("Bitmap image is not valid");
    // The masks follow a plain 40-byte header and sit at the same place inside the longer ones.
    if (masked && b.size() < 66) throw EImageError("Bitmap image is not valid");
    // Without masks a 16-bit pixel has five bits a channel with blue lowest, so 0x7FFF decodes to
    // white.
    const BitField red(masked ? Le32(b, 54) : bpp == 16 ? 0x7C00 : 0xFF0000);
    const BitField green(masked ? Le32(b, 58) : bpp == 16 ? 0x03E0 : 0x00FF00);
    const BitField blue(masked ? Le32(b, 62) : bpp == 16 ? 0x001F : 0x0000FF);
    const size_t paletteAt = 14 + size_t{infoSize};
    if (bpp <= 8) {
        // A count of 0 means a full palette, and a larger count than the depth can address is cut:
        // 4-bit images use at most 16 entries.
        if (colours == 0 || colours > (1u << bpp)) colours = 1u << bpp;
        if (paletteAt + size_t{colours} * 4 > b.size())
            throw EImageError("Bitmap image is not valid");
    }
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 3);
    for (uint64_t row = 0; row < height; ++row) {
        // Output row 0 is the bottom of the image.
        const uint64_t fileRow = topDown ? height - 1 - row : row;
        const uint8_t* src = b.data() + offset + fileRow * stride;
        uint8_t* dst = out.data() + row * static_cast<uint64_t>(width) * 3;
        for (int32_t x = 0; x < width; ++x, dst += 3) {
            if (bpp <= 8) {
                // Pixels packed from the high bits of each byte.
                const size_t bit = static_cast<size_t>(x) * bpp;
                // At 4 bits a pixel, x = 3 gives bit 12: byte 1, shifted by 0, so its low half. x
                // = 2 gives bit 8 and the high half of the same byte.
                const uint32_t index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index beyond a short palette falls back to entry 0, which keeps the read
                // inside the range checked above. Entries are four bytes, of which the first three
                // are blue, green and red.
                std::memcpy(dst, b.data() + paletteAt + (index < colours ? index : 0) * 4, 3);
            } else if (bpp == 24 || (bpp == 32 && !masked)) {
                std::memcpy(dst, src + static_cast<size_t>(x) * (bpp / 8), 3);
            } else {
                const uint8_t* p = src + static_cast<size_t>(x) * (bpp / 8);
                const uint32_t pixel = bpp == 16 ? Get16(p) : Get32(p);
                dst[0] = blue.Of(pixel);
                dst[1] = green.Of(pixel);
                dst[2] = red.Of(pixel);
            }
        }
    }
    w = width;
    h = static_cast<int32_t>(height);
    bits = 3;
    return out;
}

namespace {

// mgr must stay the first member: libjpeg only knows the address of mgr, and JpegFail casts it
// back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its default handler ends the process. The
// jump lands in DecodeJpeg's setjmp branch, so DecodeJpeg must still be on the stack.
void JpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

// The part of the JPEG decoding that may jump out: no C++ objects with destructors live here.
bool DecodeJpeg(const uint8_t* data, size_t size, uint8_t** pixels, int32_t* w, int32_t* h,
                char* message) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    *pixels = nullptr;
    // Set before the first libjpeg call that can fail. The buffer is reached through the caller's
    // pointer, not a local, because a non-volatile local changed after setjmp has no reliable
    // value after the jump.
    if (setjmp(err.jump)) {
        std::free(*pixels);
        *pixels = nullptr;
        std::strcpy(message, err.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header sets the default output colour space, so the override must follow it and
    // precede jpeg_start_decompress. The value is a libjpeg-turbo extension.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const uint64_t width = info.output_width, height = info.output_height;
    if (width == 0 || height == 0 || width * height > kMaxPixels) {
        std::strcpy(message, "Image size not supported");
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 3;
    *pixels = static_cast<uint8_t*>(std::malloc(row * height));
    if (!*pixels) {
        std::strcpy(message, "Out of memory");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // Bottom row first.
        JSAMPROW target = *pixels + row * (height - 1 - info.output_scanline);
        jpeg_read_scanlines(&info, &target, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *w = static_cast<int32_t>(width);
    *h = static_cast<int32_t>(height);
    return true;
}

} // namespace

std::vector<uint8_t> LoadJPG(TStream& stream, int32_t& w, int32_t& h, int32_t& bits) {
    const std::vector<uint8_t> b = ReadAll(stream);
    uint8_t* pixels = nullptr;
    char message[JMSG_LENGTH_MAX] = {};
    int32_t width = 0, height = 0;
    if (!DecodeJpeg(b.data(), b.size(), &pixels, &width, &height, message))
        throw EImageError(std::string("JPEG image is not valid: ") + message);
    // On success the malloc buffer belongs to this function, which copies and frees it; on failure
    // DecodeJpeg has already freed it.
    std::vector<uint8_t> out(pixels, pixels + static_cast<size_t>(width) * height * 3);
    std::free(pixels);
    w = width;
    h = height;
    bits = 3;
    return out;
}

// Produces two bytes a pixel, unlike the other decoders here. ProcessTgaImage does the conversion;
// this function checks the size, depth and file length before calling it.
std::vector<uint8_t> LoadTGA(TStream& stream, int32_t& w, int32_t& h, int32_t& bits) {
    // Set before anything can throw, so a failed load changes bits but leaves w and h alone.
    bits = 2;
    const std::vector<uint8_t> b = ReadAll(stream);
    if (b.size() < 18) throw EImageError("TGA image is not valid");
    const uint16_t width = Le16(b, 12), height = Le16(b, 14);
    const uint8_t depth = b[16];
    CheckPixels(width, height);
    // The rows (and an 8-bit image's colour map) must be in the file.
    const uint64_t header = depth == 8 ? 18 + 768 : 18;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        throw EImageError("TGA image is not valid");
    // An 8-bit image also needs its 768-byte colour map: 64 x 64 takes at least 18 + 768 + 4096 =
    // 4882 bytes.
    if (header + uint64_t{width} * height * (depth / 8) > b.size())
        throw EImageError("TGA image is not valid");
    w = width;
    h = height;
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 2);
    if (!ProcessTgaImage(b.data(), b.size(), out.data(), width * 2, nullptr))
        throw EImageError("TGA image is not valid");
    return out;
}

namespace {

// at never exceeds size; PngRead relies on this when it subtracts the two.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
};

struct PngFailure {
    std::jmp_buf jump;
    char message[200];
};

void PngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the bytes left cannot wrap, as at + n could. png_error does not return, so
    // the copy is skipped.
    if (n > src->size - src->at) png_error(png, "file cut short");
    std::memcpy(out, src->data + src->at, n);
    src->at += n;
}

// libpng requires that this does not return. The text is copied into PngFailure first, cut to fit,
// because DecodePng reads it after the jump.
void PngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

// Does nothing, which keeps libpng's default handler from printing warnings to the console.
void PngWarning(png_structp, png_const_charp) {}

// The part of the PNG decoding that may jump out: no C++ objects with destructors live here.
// Rows come out bottom first, four bytes a pixel in blue, green, red, alpha order; 16-bit
// samples keep their high byte and no gamma is applied, so every sample is the file's own.
// *direct tells a colour image (types 2 and 6) from a palette or grey one.
bool DecodePng(const uint8_t* data, size_t size, uint8_t** pixels, uint32_t* w, uint32_t* h,
               bool* direct, char* message) {
    PngSource src{data, size, 0};
    PngFailure failure;
    failure.message[0] = 0;
    *pixels = nullptr;
    // volatile because it is assigned after setjmp and read in the failure branch, where a plain
    // local could hold a stale value.
    png_bytep* volatile rows = nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        std::strcpy(message, "Out of memory");
        return false;
    }
    // Serves failures at every later stage: rows and *pixels are null until allocated, and freeing
    // null does nothing.
    if (setjmp(failure.jump)) {
        std::free(rows);
        std::free(*pixels);
        *pixels = nullptr;
        png_destroy_read_struct(&png, &info, nullptr);
        std::snprintf(message, 200, "%s", failure.message);
        return false;
    }
    png_set_read_fn(png, &src, PngRead);
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || uint64_t{width} * height > kMaxPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::strcpy(message, "Image size not supported");
        return false;
    }
    const int type = png_get_color_type(png, info);
    *direct = type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA;
    // These calls bring every colour type to 8-bit samples in four channels. Transparency is
    // requested only for plain colour images; LoadPNG overwrites the alpha of palette and grey
    // ones.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (*direct && png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    png_set_bgr(png);
    // Adds an opaque alpha byte where the image has no alpha channel, so that each pixel takes
    // four bytes.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow all the transformation calls: only then does png_get_rowbytes report the
    // converted row size.
    png_read_update_info(png, info);
    const size_t row = size_t{width} * 4;
    // The buffer holds four bytes a pixel, so a different row size would make libpng write past
    // it. This png_error and the one for failed allocations jump to the cleanup branch above.
    if (png_get_rowbytes(png, info) != row) png_error(png, "unexpected row layout");
    *pixels = static_cast<uint8_t*>(std::malloc(row * height));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!*pixels || !rows) png_error(png, "Out of memory");
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = *pixels + row * (height - 1 - y);
    // Each row pointer aims at its mirrored place, so the image is flipped while it is read.
    // Chunks after the image data are not read.
    png_read_image(png, rows);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    *w = width;
    *h = height;
    return true;
}

} // namespace

// transType becomes 2 if any pixel is partly transparent, else 1 if any is fully transparent, else
// 0: alphas of 0 and 255 give 1, and adding a 128 gives 2.
std::vector<uint8_t> LoadPNG(TStream& stream, int32_t& w, int32_t& h, int32_t& bits,
                             uint8_t& transType) {
    bits = 4;
    const std::vector<uint8_t> b = ReadAll(stream);
    uint8_t* pixels = nullptr;
    uint32_t width = 0, height = 0;
    bool direct = false;
    char message[200] = {};
    if (!DecodePng(b.data(), b.size(), &pixels, &width, &height, &direct, message)) {
        // Compares with the exact text DecodePng writes; if the two differ, the size error gets
        // the "not valid" prefix instead.
        if (std::strcmp(message, "Image size not supported") == 0) throw EImageError(message);
        throw EImageError(std::string("PNG image is not valid: ") + message);
    }
    std::vector<uint8_t> out(pixels, pixels + size_t{width} * height * 4);
    std::free(pixels);
    bool transparent = false, partial = false;
    for (size_t i = 0; i < out.size(); i += 4) {
        // Palette and grey images are always opaque, even if the file gives them transparency.
        if (!direct) {
            out[i + 3] = 255;
        } else if (out[i + 3] == 0) {
            // The colour stored under a fully transparent pixel is replaced by black.
            out[i] = out[i + 1] = out[i + 2] = 0;
            transparent = true;
        } else if (out[i + 3] < 255) {
            partial = true;
        }
    }
    transType = partial ? 2 : transparent ? 1 : 0;
    w = static_cast<int32_t>(width);
    h = static_cast<int32_t>(height);
    return out;
}

// An 8-bit bitmap yields its raw palette indices, one byte a pixel; other depths yield three bytes
// in red, green, blue order. When false is returned, bitmap is untouched.
bool DecodeGroundAnimBitmap(const uint8_t* bytes, size_t size, TDecodedBitmap& bitmap) {
    {
        std::vector<uint8_t> file(bytes, bytes + size);
        TMemoryStream stream(file);
        int32_t w = 0, h = 0, bits = 0;
        std::vector<uint8_t> bgr;
        try {
            bgr = LoadBMP(stream, w, h, bits);
        } catch (const EImageError&) {
            return false;
        }
        bitmap.w = w;
        bitmap.h = h;
        // LoadBMP has checked the header and that every row lies inside the file.
        bitmap.indexed = Le16(file, 28) == 8;
        // LoadBMP has already turned the indices into colours, so they are copied again from the
        // file itself, without the row padding.
        if (bitmap.indexed) {
            const uint32_t offset = Le32(file, 10);
            const bool topDown = static_cast<int32_t>(Le32(file, 22)) < 0;
            const size_t stride = ((size_t(w) * 8 + 31) / 32) * 4;
            bitmap.pixels.resize(size_t(w) * size_t(h));
            for (int32_t y = 0; y < h; ++y) {
                // The output starts with the top row, the reverse of LoadBMP, so here it is the
                // bottom-up file whose rows are mirrored.
                const size_t fileRow = topDown ? size_t(y) : size_t(h - 1 - y);
                std::memcpy(bitmap.pixels.data() + size_t(y) * size_t(w),
                            file.data() + offset + fileRow * stride, size_t(w));
            }
            return true;
        }
        bitmap.pixels.resize(size_t(w) * size_t(h) * 3);
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* src = bgr.data() + size_t(h - 1 - y) * size_t(w) * 3;
            uint8_t* dst = bitmap.pixels.data() + size_t(y) * size_t(w) * 3;
            for (int32_t x = 0; x < w; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        }
        return true;
    }
}

// Alpha is dropped, so a fully transparent pixel comes out black, as LoadPNG left it. When false
// is returned, image is untouched.
bool DecodeGroundSectorPng(const uint8_t* bytes, size_t size, TRGBImage& image) {
    {
        TMemoryStream stream(std::vector<uint8_t>(bytes, bytes + size));
        int32_t w = 0, h = 0, bits = 0;
        uint8_t trans = 0;
        std::vector<uint8_t> bgra;
        try {
            bgra = LoadPNG(stream, w, h, bits, trans);
        } catch (const EImageError&) {
            return false;
        }
        // LoadPNG gives the bottom row first.
        image.w = w;
        image.h = h;
        image.rgb.resize(size_t(w) * size_t(h) * 3);
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* src = bgra.data() + size_t(h - 1 - y) * size_t(w) * 4;
            uint8_t* dst = image.rgb.data() + size_t(y) * size_t(w) * 3;
            for (int32_t x = 0; x < w; ++x) {
                dst[3 * x] = src[4 * x + 2];
                dst[3 * x + 1] = src[4 * x + 1];
                dst[3 * x + 2] = src[4 * x];
            }
        }
        return true;
    }
}

// Accepts only a drive letter, a colon, a backslash and at least one more character: "C:\a"
// passes, while "C:\" and "C:/a" do not. The cast is needed because isalpha is undefined for
// negative values.
bool AbsolutePath(const std::string& s) {
    return s.size() >= 4 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':' &&
           s[2] == '\\';
}

// The extension passed in is replaced, not tried first: asking for x.tga opens x.png if there is
// one. The custom loader is tried with every extension before the disk. On null, fileName still
// carries the added directories.
std::unique_ptr<TStream> LoadImageStream(std::string& fileName, bool addTexDir) {
    if (addTexDir) fileName = TextureDirectory + fileName;
    if (CustomFileLoader) {
        for (const char* ext : TextureExtensions) {
            const std::string candidate = platform::ChangeFileExtension(fileName, ext);
            if (auto stream = CustomFileLoader(candidate, false)) {
                fileName = candidate;
                return stream;
            }
        }
    }
    fileName = EXEDir + fileName;
    for (const char* ext : TextureExtensions) {
        const std::string candidate = platform::ChangeFileExtension(fileName, ext);
        const std::string path = platform::ResolvePath(candidate);
        if (platform::FileExists(path)) {
            // The name keeps its unresolved form, but its extension is that of the file opened,
            // which LoadImageData needs to choose the decoder.
            fileName = candidate;
            return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
        }
    }
    return nullptr;
}

} // namespace kelm

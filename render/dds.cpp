// The DDS reader; see dds.h.
#include "render/dds.h"

#include "core/text/little_endian.h"
#include "core/text/stream.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {

// The DDPF bits are tested in the pixel format's dwFlags, the DDSD bits in the header's own flags
// word at offset 8; the two sets are not interchangeable.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
// Four magic bytes plus the 124-byte header; the stream stands at the pixel data once this much
// has been read.
constexpr size_t kHeaderSize = 128;

// The first character lands in the lowest byte, matching a little-endian read of the file: "DXT1"
// gives 0x31545844.
constexpr uint32_t FourCC(const char (&s)[5]) {
    return static_cast<uint32_t>(s[0]) | static_cast<uint32_t>(s[1]) << 8 |
           static_cast<uint32_t>(s[2]) << 16 | static_cast<uint32_t>(s[3]) << 24;
}

uint32_t U32(const uint8_t* p) {
    return Get32(p);
}

uint16_t U16(const uint8_t* p) {
    return Get16(p);
}

// A 5-6-5 colour as blue, green, red bytes with the high bits repeated into the low ones.
void Expand565(uint16_t c, uint8_t bgr[3]) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Repeating the high bits lets full intensity reach 255: 31 gives 248 | 7 = 255, and 16 gives
    // 128 | 4 = 132.
    bgr[0] = static_cast<uint8_t>(b << 3 | b >> 2);
    bgr[1] = static_cast<uint8_t>(g << 2 | g >> 4);
    bgr[2] = static_cast<uint8_t>(r << 3 | r >> 2);
}

// The colour half of a block; fourColours forces the interpolated palette (DXT3, DXT5).
void DecodeColours(const uint8_t* block, bool fourColours, bool oneBitAlpha, uint8_t out[64]) {
    const uint16_t c0 = U16(block), c1 = U16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    for (int k = 0; k < 3; ++k) {
        const int a = palette[0][k], b = palette[1][k];
        // The packed 16-bit values are compared, not the expanded bytes, and equal colours take
        // the else branch. For channel values 255 and 0 the first branch yields 170 and 85, the
        // second 127 and 0.
        if (fourColours || c0 > c1) {
            palette[2][k] = static_cast<uint8_t>((2 * a + b) / 3);
            palette[3][k] = static_cast<uint8_t>((a + 2 * b) / 3);
        } else {
            palette[2][k] = static_cast<uint8_t>((a + b) / 2);
            palette[3][k] = 0;
        }
    }
    palette[2][3] = 255;
    // Entry 3 is transparent only in the three-colour case with oneBitAlpha; without it the same
    // entry is opaque black.
    palette[3][3] = (fourColours || c0 > c1 || !oneBitAlpha) ? 255 : 0;
    // Two bits per pixel, the first pixel in the lowest: a low byte of 0xE4 picks entries 0, 1, 2,
    // 3 for the top row.
    const uint32_t indices = U32(block + 4);
    for (int i = 0; i < 16; ++i)
        std::memcpy(out + i * 4, palette[(indices >> (2 * i)) & 3], 4);
}

} // namespace

void DecodeDXT1Block(const uint8_t* block, bool oneBitAlpha, uint8_t out[64]) {
    DecodeColours(block, false, oneBitAlpha, out);
}

void DecodeDXT3Block(const uint8_t* block, uint8_t out[64]) {
    // The colours come after eight alpha bytes and must be decoded first, because this call writes
    // 255 into each pixel's alpha, which the loop then replaces.
    DecodeColours(block + 8, true, false, out);
    for (int i = 0; i < 16; ++i) {
        // Even pixels use the low nibble, odd ones the high. Times 17 spreads 0..15 over 0..255:
        // byte 0x8F gives 255, then 136.
        const uint8_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
        out[i * 4 + 3] = static_cast<uint8_t>(nibble * 17);
    }
}

void DecodeDXT5Block(const uint8_t* block, uint8_t out[64]) {
    DecodeColours(block + 8, true, false, out);
    const int a0 = block[0], a1 = block[1];
    int alphas[8] = {a0, a1};
    // The order of the two end values selects the table. 210 and 0 give six steps between them,
    // 180 down to 30; 0 and 100 give 20, 40, 60, 80, then the fixed 0 and 255.
    if (a0 > a1) {
        for (int k = 1; k <= 6; ++k)
            alphas[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    } else {
        for (int k = 1; k <= 4; ++k)
            alphas[k + 1] = ((5 - k) * a0 + k * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so the six bytes are joined
    // into one 48-bit number first.
    uint64_t bits = 0;
    for (int k = 0; k < 6; ++k)
        bits |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
    for (int i = 0; i < 16; ++i)
        out[i * 4 + 3] = static_cast<uint8_t>(alphas[(bits >> (3 * i)) & 7]);
}

// DXT1 and DXT1A share a four-character code; the alpha flag alone separates them, so a format
// never matches both.
bool PF_IS_DXT1(const TDDSPixelFormat& pf) {
    return pf.dwFourCC == FourCC("DXT1") && (pf.dwFlags & DDPF_FOURCC) &&
           !(pf.dwFlags & DDPF_ALPHAPIXELS);
}

bool PF_IS_DXT1A(const TDDSPixelFormat& pf) {
    return pf.dwFourCC == FourCC("DXT1") && (pf.dwFlags & DDPF_FOURCC) &&
           (pf.dwFlags & DDPF_ALPHAPIXELS);
}

bool PF_IS_DXT3(const TDDSPixelFormat& pf) {
    return pf.dwFourCC == FourCC("DXT3") && (pf.dwFlags & DDPF_FOURCC);
}

bool PF_IS_DXT5(const TDDSPixelFormat& pf) {
    return pf.dwFourCC == FourCC("DXT5") && (pf.dwFlags & DDPF_FOURCC);
}

// With these masks a little-endian pixel lies in memory as blue, green, red, alpha, the order the
// block decoders also produce, so LoadDDS needs no swizzling.
bool PF_IS_BGRA8(const TDDSPixelFormat& pf) {
    return (pf.dwFlags & DDPF_RGB) && (pf.dwFlags & DDPF_ALPHAPIXELS) && pf.dwRGBBitCount == 32 &&
           pf.dwRBitMask == 0xFF0000 && pf.dwGBitMask == 0xFF00 && pf.dwBBitMask == 0xFF &&
           pf.dwAlphaBitMask == 0xFF000000;
}

bool PF_IS_BGR8(const TDDSPixelFormat& pf) {
    return (pf.dwFlags & DDPF_RGB) && !(pf.dwFlags & DDPF_ALPHAPIXELS) && pf.dwRGBBitCount == 24 &&
           pf.dwRBitMask == 0xFF0000 && pf.dwGBitMask == 0xFF00 && pf.dwBBitMask == 0xFF;
}

// For the uncompressed kinds blockBytes equals bitsOut, which LoadDDS relies on when it takes the
// file's pixels over as they are.
TDDSFormatInfo DDSFormatOf(const TDDSPixelFormat& pf) {
    if (PF_IS_DXT1(pf)) return {TDDSKind::DXT1, 3, true, 8, 0x83F0, 0};
    if (PF_IS_DXT1A(pf)) return {TDDSKind::DXT1A, 4, true, 8, 0x83F1, 0};
    if (PF_IS_DXT3(pf)) return {TDDSKind::DXT3, 4, true, 16, 0x83F2, 0};
    if (PF_IS_DXT5(pf)) return {TDDSKind::DXT5, 4, true, 16, 0x83F3, 0};
    if (PF_IS_BGRA8(pf)) return {TDDSKind::BGRA8, 4, false, 4, 0x8058 /* RGBA8 */, 0x80E1};
    if (PF_IS_BGR8(pf)) return {TDDSKind::BGR8, 3, false, 3, 0x8051 /* RGB8 */, 0x80E0};
    return {};
}

std::vector<uint8_t> LoadDDS(TStream& stream, int32_t& w, int32_t& h, int32_t& bits,
                             uint8_t& transType) {
    uint8_t header[kHeaderSize];
    if (stream.Read(header, kHeaderSize) != static_cast<int32_t>(kHeaderSize)) return {};
    if (std::memcmp(header, "DDS ", 4) != 0 || U32(header + 4) != 124) return {};
    const uint32_t flags = U32(header + 8);
    if (!(flags & DDSD_CAPS) || !(flags & DDSD_PIXELFORMAT)) return {};
    TDDSPixelFormat pf;
    const uint8_t* p = header + 76;
    pf = {U32(p),      U32(p + 4),  U32(p + 8),  U32(p + 12),
          U32(p + 16), U32(p + 20), U32(p + 24), U32(p + 28)};
    const TDDSFormatInfo info = DDSFormatOf(pf);
    if (info.kind == TDDSKind::None) return {};
    // Held in 64 bits so that the products below cannot wrap; the limits also let both sizes fit
    // the int32_t results.
    const uint64_t width = U32(header + 16), height = U32(header + 12);
    // An image without rows or columns holds nothing to show.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return {};
    if (width * height > (uint64_t{1} << 32)) return {};

    // The pixel data must really be there before anything is sized by the header's numbers.
    const uint64_t blocksX = std::max<uint64_t>(1, (width + 3) / 4);
    // A partly filled block is stored whole: 5 rows need (5 + 3) / 4 = 2 rows of blocks.
    const uint64_t blocksY = std::max<uint64_t>(1, (height + 3) / 4);
    // A 5 x 3 image takes 2 * 1 * 8 = 16 bytes as DXT1 and 5 * 3 * 3 = 45 as BGR8, its rows packed
    // without padding.
    const uint64_t dataSize =
        info.compressed ? blocksX * blocksY * info.blockBytes : width * height * info.blockBytes;
    const int64_t remaining = stream.Size() - stream.Position();
    // The negative case is tested before the cast, which would turn it into a huge size. The upper
    // limit keeps dataSize within ReadBuffer's int32_t length.
    if (remaining < 0 || dataSize > static_cast<uint64_t>(remaining) || dataSize > 0x7FFFFFFF)
        return {};
    std::vector<uint8_t> data(dataSize);
    stream.ReadBuffer(data.data(), static_cast<int32_t>(dataSize));

    const size_t bpp = static_cast<size_t>(info.bitsOut);
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    // Rows top first, as in the file.
    std::vector<uint8_t> work(rowBytes * static_cast<size_t>(height));
    if (info.compressed) {
        uint8_t block[64];
        for (uint64_t by = 0; by < blocksY; ++by)
            for (uint64_t bx = 0; bx < blocksX; ++bx) {
                const uint8_t* src = data.data() + (by * blocksX + bx) * info.blockBytes;
                switch (info.kind) {
                case TDDSKind::DXT1:
                    DecodeDXT1Block(src, false, block);
                    break;
                case TDDSKind::DXT1A:
                    DecodeDXT1Block(src, true, block);
                    break;
                case TDDSKind::DXT3:
                    DecodeDXT3Block(src, block);
                    break;
                // Only DXT5 gets here, as the other compressed kinds have their own cases.
                default:
                    DecodeDXT5Block(src, block);
                    break;
                }
                for (uint64_t py = 0; py < 4; ++py) {
                    const uint64_t y = by * 4 + py;
                    // Pixels of an edge block beyond the image are dropped; at width 5 the second
                    // block gives only its first column.
                    if (y >= height) break;
                    for (uint64_t px = 0; px < 4; ++px) {
                        const uint64_t x = bx * 4 + px;
                        if (x >= width) break;
                        // With bpp 3, as for opaque DXT1, the copy leaves out the decoded alpha
                        // byte.
                        std::memcpy(work.data() + y * rowBytes + x * bpp, block + (py * 4 + px) * 4,
                                    bpp);
                    }
                }
            }
    } else {
        work = std::move(data);
    }
    // The rows are turned over for OpenGL: of three, row 0 goes to 2, row 1 stays and row 2 goes
    // to 0.
    std::vector<uint8_t> out(work.size());
    for (uint64_t y = 0; y < height; ++y)
        std::memcpy(out.data() + (height - 1 - y) * rowBytes, work.data() + y * rowBytes, rowBytes);
    w = static_cast<int32_t>(width);
    h = static_cast<int32_t>(height);
    bits = info.bitsOut;
    // This follows the format, not the pixels: a four-byte image gets 2 even when each alpha is
    // 255.
    transType = bits == 3 ? 0 : 2;
    return out;
}

} // namespace kelm

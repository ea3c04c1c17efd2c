// DirectDraw Surface files (".dds") in six pixel formats: the block-compressed DXT1 (opaque or
// with one-bit alpha), DXT3 and DXT5, and the plain BGRA8 and BGR8. The compressed formats are
// decoded here in software, so the pixels never depend on what a driver's decompressor makes of
// them. Nothing read is trusted: the header's sizes are checked against the bytes the stream
// really holds before anything is allocated, and a file that fails any check reads as none.
//
// Layout (little-endian): "DDS ", then a 124-byte header: size 124 at 4, flags at 8 (caps bit 0
// and pixel-format bit 12 required), height at 12, width at 16, the pixel format at 76 (size,
// flags, four-character code, RGB bit count, red, green, blue and alpha masks); the pixels follow
// at 128, rows top first. Mipmaps, cube maps and other formats are ignored.
#pragma once

#include <cstdint>
#include <vector>

namespace kelm {

class TStream;

struct TDDSPixelFormat {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwFourCC = 0;
    uint32_t dwRGBBitCount = 0;
    uint32_t dwRBitMask = 0;
    uint32_t dwGBitMask = 0;
    uint32_t dwBBitMask = 0;
    uint32_t dwAlphaBitMask = 0;
};

enum class TDDSKind { None, DXT1, DXT1A, DXT3, DXT5, BGRA8, BGR8 };

struct TDDSFormatInfo {
    TDDSKind kind = TDDSKind::None;
    int32_t bitsOut = 0; // bytes per decoded pixel: 3 or 4
    bool compressed = false;
    int32_t blockBytes = 0; // per 4 x 4 block, or per pixel
    uint32_t glInternalFormat = 0;
    uint32_t glDataFormat = 0; // uncompressed only
};

bool PF_IS_DXT1(const TDDSPixelFormat& pf);
bool PF_IS_DXT1A(const TDDSPixelFormat& pf);
bool PF_IS_DXT3(const TDDSPixelFormat& pf);
bool PF_IS_DXT5(const TDDSPixelFormat& pf);
bool PF_IS_BGRA8(const TDDSPixelFormat& pf);
bool PF_IS_BGR8(const TDDSPixelFormat& pf);
// The first format of the table that matches, or kind None.
TDDSFormatInfo DDSFormatOf(const TDDSPixelFormat& pf);

// Decodes the image: W x H x Bits bytes, blue-green-red(-alpha), the image's bottom row first
// as OpenGL expects. Empty when the file is not a readable DDS of a known format; W, H, Bits and
// transType are set only on success (transType 0 opaque, 2 alpha blended).
std::vector<uint8_t> LoadDDS(TStream& stream, int32_t& w, int32_t& h, int32_t& bits,
                             uint8_t& transType);

// One 4 x 4 block to 16 pixels of blue, green, red, alpha (row-major). DXT1 blocks whose first
// colour is not above the second have a fourth colour that is black, transparent when
// oneBitAlpha.
void DecodeDXT1Block(const uint8_t* block, bool oneBitAlpha, uint8_t out[16 * 4]);
void DecodeDXT3Block(const uint8_t* block, uint8_t out[16 * 4]);
void DecodeDXT5Block(const uint8_t* block, uint8_t out[16 * 4]);

} // namespace kelm

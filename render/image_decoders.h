// The image decoders behind the interface's textures: ".bmp", ".jpg"/".jpeg", ".dds", ".tga" and
// (anything else) ".png", chosen by the file name's extension exactly as written. Each gives
// its pixels with the image's bottom row first, as OpenGL expects: BMP and JPEG as 24-bit blue,
// green, red; PNG as 32-bit blue, green, red, alpha (the file's own samples: 16-bit ones keep
// their high byte, and no gamma is applied); TGA as 16-bit pixels in the engine's colour
// format (through the picture subsystem's converter). Images come from strangers: every size is
// checked before anything is allocated, and a corrupt file raises EImageError.
#pragma once

#include "core/diag/exception.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct TDecodedBitmap;
struct TRGBImage;

class TStream;

class EImageError : public Exception {
    using Exception::Exception;
};

// The folder of interface images and the extensions searched, in order.
extern const char* const TextureDirectory;
extern const char* const TextureExtensions[6];

std::vector<uint8_t> LoadImageData(const std::string& fileName, TStream& stream, int32_t& w,
                                   int32_t& h, int32_t& bits, uint8_t& transType);
std::vector<uint8_t> LoadBMP(TStream& stream, int32_t& w, int32_t& h, int32_t& bits);
std::vector<uint8_t> LoadJPG(TStream& stream, int32_t& w, int32_t& h, int32_t& bits);
std::vector<uint8_t> LoadTGA(TStream& stream, int32_t& w, int32_t& h, int32_t& bits);
std::vector<uint8_t> LoadPNG(TStream& stream, int32_t& w, int32_t& h, int32_t& bits,
                             uint8_t& transType);

// Opens an image trying the six extensions in order (the first found wins and fileName takes
// its extension): through the game's file loader, else on disk below the game folder. With
// addTexDir the interface folder is put before the name.
std::unique_ptr<TStream> LoadImageStream(std::string& fileName, bool addTexDir);
// The ground animations' bitmap decoder (GroundAnimBitmapDecoder, pictures/ground_anims.h),
// through LoadBMP: an 8-bit file keeps its palette indices, any other becomes RGB rows, top row
// first; false for a file LoadBMP refuses.
bool DecodeGroundAnimBitmap(const uint8_t* bytes, size_t size, TDecodedBitmap& bitmap);
// The ground sector reader's picture decoder (GroundSectorHooks.decode_png,
// pictures/ground_sectors.h), through LoadPNG: RGB rows, top row first; false for a file LoadPNG
// refuses.
bool DecodeGroundSectorPng(const uint8_t* bytes, size_t size, TRGBImage& image);

// A name with a drive letter: at least 4 characters, a letter, ":" and "\".
bool AbsolutePath(const std::string& s);

} // namespace kelm

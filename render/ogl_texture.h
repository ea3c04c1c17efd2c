// Textures whose contents change: TOGL_Texture keeps an image in a texture whose size is rounded
// up to powers of two and replaces it whole or in part (the map view's layers, the cursor,
// animated texts); only its top-left FW x FH part holds the image, so users take texture
// coordinates FW / FAW and FH / FAH. A staging buffer for flipped and partial uploads is made on
// first need and kept, so that uploading a frame allocates nothing. TTextureData holds decoded
// image pixels (the cursor images).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TOGL_Texture {
public:
    TOGL_Texture() = default;
    ~TOGL_Texture();
    TOGL_Texture(const TOGL_Texture&) = delete;
    TOGL_Texture& operator=(const TOGL_Texture&) = delete;

    // A new texture of 8 bits a channel; packed keeps 16-bit pixels (1-5-5-5 in BGRA order,
    // 5-6-5 in RGB) in their own packing where the driver stores it, so their uploads need no
    // conversion.
    void MakeTexture(const void* data, int32_t w, int32_t h, uint32_t format, uint32_t byteType,
                     bool packed = false);
    void Update(const void* data, int32_t w, int32_t h, uint32_t format, uint32_t byteType,
                bool flip);
    // Uploads the rectangle (x, y, w, h) of a dw x dh source image to the same place.
    void UpdatePart(const void* data, int32_t dw, int32_t dh, int32_t x, int32_t y, int32_t w,
                    int32_t h, uint32_t format, uint32_t byteType, bool flip);
    void Clear(uint32_t format, uint32_t byteType);
    // The staging buffer holding data's rows in reverse order.
    uint8_t* DoFlip(const void* data, int32_t w, int32_t h, uint32_t format, uint32_t byteType);

    static int32_t GetPixelSize(uint32_t format, uint32_t byteType);
    // The smallest power of two that is at least value, from 2.
    static int32_t PO2(int32_t value);

    uint32_t TextureID() const { return FTextureID; }
    int32_t W() const { return FW; }
    int32_t H() const { return FH; }
    int32_t AW() const { return FAW; }
    int32_t AH() const { return FAH; }
    size_t StagingSize() const { return FTempData.size(); }

private:
    void EnsureStaging();

    uint32_t FTextureID = 0;
    int32_t FW = 0;
    int32_t FH = 0;
    int32_t FAW = 0;
    int32_t FAH = 0;
    std::vector<uint8_t> FTempData;
};

class TTextureData {
public:
    // Loads an interface image (the interface folder is put before the name); a file not found
    // or not readable as an image leaves the holder empty.
    void LoadFromFile(const std::string& fileName);
    std::vector<uint8_t> FData;
    uint32_t FW = 0;
    uint32_t FH = 0;
};

} // namespace kelm

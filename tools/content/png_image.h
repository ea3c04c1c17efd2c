// A PNG picture held as 8-bit red, green, blue and alpha per pixel, read and written through
// libpng. The sprite tools import pictures with it and render frames, layers and masks into it
// for their views. A picture saved without alpha is written as plain RGB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm::content {

class TPngImage {
public:
    TPngImage() = default;
    // Cleared to transparent black.
    TPngImage(int32_t width, int32_t height, bool hasAlpha);

    // Any PNG (palette, grey, 16-bit, with or without alpha) is converted to 8-bit RGBA; a
    // picture without alpha reads as opaque. EPicException names the file and libpng's reason;
    // pictures above MaxPixels pixels are refused before anything is allocated for them.
    void LoadFromFile(const std::string& fileName);
    void LoadFromBytes(const uint8_t* data, size_t size, const std::string& name = "picture");
    void SaveToFile(const std::string& fileName) const;
    std::vector<uint8_t> SaveToBytes() const;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool HasAlpha() const { return hasAlpha_; }
    void SetHasAlpha(bool value) { hasAlpha_ = value; }
    // The file stored its pixels as indices into a palette (PNG colour type 3).
    bool FromPalette() const { return fromPalette_; }
    uint8_t* Pixel(int32_t x, int32_t y) { return &pixels_[(size_t(y) * width_ + x) * 4]; }
    const uint8_t* Pixel(int32_t x, int32_t y) const {
        return &pixels_[(size_t(y) * width_ + x) * 4];
    }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    static constexpr int64_t MaxPixels = int64_t(1) << 26;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool hasAlpha_ = true;
    bool fromPalette_ = false;
    std::vector<uint8_t> pixels_;
};

} // namespace kelm::content

// Script-drawn textures: an interface script makes a texture of a size, fills boxes and draws
// lines into its pixel buffer, uploads it and gives it to a GUI element. Textures are named by
// the smallest free id; the GUI's restart and the shutdown free them all.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kelm {

struct TCustTexture {
    // The OpenGL texture; 0 until one exists.
    uint32_t ID = 0;
    int32_t CID = 0;
    uint16_t W = 0;
    uint16_t H = 0;
    uint16_t AW = 0;
    uint16_t AH = 0;
    // AW x AH pixels of blue, green, red, alpha; empty after FINISHTEXTURE.
    std::vector<uint8_t> Buffer;
    bool HasBuffer = false;
};

// The textures in creation order.
extern std::vector<std::unique_ptr<TCustTexture>> TexList;

TCustTexture* GetCTex(int32_t id);
int32_t FindFreeTexID();
// The most pixels a script's texture may have (64 MB of buffer); larger ones are refused.
constexpr int64_t kMaxCustomTexturePixels = int64_t(1) << 24;
// A new texture with a zero-filled buffer (and its OpenGL texture when a renderer exists).
TCustTexture& NewCustomTexture(uint16_t width, uint16_t height);
// The colour as the pixel stores it: each channel clamped to 0..255.
uint32_t CustomTextureColour(int32_t red, int32_t green, int32_t blue, int32_t alpha);
void DrawBoxToBuffer(TCustTexture& t, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void DrawPixel(TCustTexture& t, int32_t x, int32_t y, uint32_t colour);
void LineToBuffer(TCustTexture& t, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
// The pixel at (x, y) as stored; 0 outside the buffer.
uint32_t CustomTexturePixel(const TCustTexture& t, int32_t x, int32_t y);
void FreeCustomTextures();
// Binds the seven functions under "APP_CTEXAPI_", "QV_CTEXAPI_" and "CTEXAPI_".
void LUA_Register_CustomTexturesAPI();

} // namespace kelm

// The frame-rate limiter and the cursors; see fps_limiter.h.
#include "front/fps_limiter.h"

#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "pictures/colour_formats.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <lua5.2/lua.h>

namespace kelm {

// Paces the frame loop and keeps the cursor texture filled. Limit compares the time since its last
// call ended with the frame time and sleeps the rest. The cursor half has two sources, a decoded
// arrow image (SetMouseIm) and the map cursor drawn by a hook (SetMouseCursor); both put their
// bytes in MouseSource and upload them to MouseSurf if that texture exists.
std::unique_ptr<TFPSLimiter> FPSLimiter;
std::array<std::unique_ptr<TTextureData>, 3> Mouses;
std::unique_ptr<TOGL_Texture> MouseSurf;
std::vector<uint8_t> MouseSource;
std::function<bool(int32_t set, int32_t colour, int32_t type, uint16_t* layer)> DrawMapCursorHook;

namespace {

int32_t LastSet = -1;
int32_t LastCol = -1;
int32_t LastType = -1;

int L_SET_FPS_LIMIT(lua_State* L) {
    if (!FPSLimiter) FPSLimiter = std::make_unique<TFPSLimiter>();
    FPSLimiter->SetFPSLimit(LuaInt(L, 1));
    return 0;
}

int L_GET_FPS_LIMIT(lua_State* L) {
    lua_pushinteger(L, FPSLimiter ? FPSLimiter->GetFPSLimit() : 0);
    return 1;
}

} // namespace

TFPSLimiter::TFPSLimiter() {
    // At least 1, because Limit divides by it.
    FFrequency = std::max<int64_t>(1, platform::QueryPerformanceFrequency());
    FTimeA = platform::QueryPerformanceCounter();
}

void TFPSLimiter::SetFPSLimit(int32_t value) {
    if (value > 0) {
        // Values from 1 to 29 are raised to 30, and GET_FPS_LIMIT reports the raised value:
        // setting 10 reads back as 30.
        FFL = std::max(value, 30);
        FFPSLimit = 1.0L / FFL;
    } else {
        FFL = 0;
        FFPSLimit = 0;
    }
}

int32_t LimitSleepMs(long double frameTime, long double elapsedSeconds) {
    if (frameTime <= 0) return 0;
    const long double remaining = (frameTime - elapsedSeconds) * 1000.0L;
    if (!(remaining > -1.0L)) return 0;
    const long double whole = std::trunc(remaining);
    // trunc cuts towards zero, so 6.67 ms left gives 6 + 1 = 7, and a frame 0.5 ms late gives 0 +
    // 1 = 1; exactly 0 left gives no sleep.
    const long double diff = whole + (whole != remaining ? 1 : 0);
    if (diff <= 0) return 0;
    return static_cast<int32_t>(std::min<long double>(diff, 100));
}

void TFPSLimiter::Limit() {
    if (FFPSLimit > 0) {
        FTimeB = platform::QueryPerformanceCounter();
        const long double elapsed =
            static_cast<long double>(FTimeB - FTimeA) / static_cast<long double>(FFrequency);
        const int32_t diff = LimitSleepMs(FFPSLimit, elapsed);
        if (diff > 0) platform::Sleep(static_cast<uint32_t>(diff));
    }
    // Restarted after the sleep, so the next measurement leaves the sleep out, and also without a
    // limit, so the first limited frame does not count time from long before.
    FTimeA = platform::QueryPerformanceCounter();
}

void LUARegister_FPSLIMIT() {
    SetLuaApiFunction("SET_FPS_LIMIT", L_SET_FPS_LIMIT);
    SetLuaApiFunction("GET_FPS_LIMIT", L_GET_FPS_LIMIT);
}

void ConvertCursorPixels(const uint16_t* pixels, bool flip, std::vector<uint8_t>& out) {
    constexpr int32_t rowBytes = kCursorSize * 4;
    out.resize(static_cast<size_t>(kCursorSize) * rowBytes);
    for (int32_t y = 0; y < kCursorSize; ++y) {
        const int32_t row = flip ? kCursorSize - 1 - y : y;
        uint8_t* dst = out.data() + static_cast<size_t>(row) * rowBytes;
        Copy16to32(pixels + static_cast<size_t>(y) * kCursorSize, dst, kCursorSize);
        for (int32_t x = 0; x < kCursorSize; ++x) {
            const uint8_t* bgr = dst + x * 4;
            // Shifted up to 8 bits, the smallest step of 5-bit red or blue is 8 and of 6-bit green
            // 4, so the limits 7, 3 and 7 make any non-zero colour opaque.
            dst[x * 4 + 3] = (bgr[2] > 7 || bgr[1] > 3 || bgr[0] > 7) ? 255 : 0;
        }
    }
}

void UpdateMouseTexture(const uint16_t* pixels, bool flip) {
    ConvertCursorPixels(pixels, flip, MouseSource);
    if (MouseSurf)
        MouseSurf->Update(MouseSource.data(), kCursorSize, kCursorSize, GL_BGRA, GL_UNSIGNED_BYTE,
                          false);
}

void InitMouses() {
    static const char* const names[3] = {"sipka2", "sipka_hodiny", "sipka_dead"};
    for (size_t i = 0; i < Mouses.size(); ++i) {
        Mouses[i] = std::make_unique<TTextureData>();
        Mouses[i]->LoadFromFile(std::string(names[i]) + ".tga");
    }
}

void SetMouseIm(int32_t im) {
    if (im < 0 || im >= static_cast<int32_t>(Mouses.size()) || !Mouses[static_cast<size_t>(im)])
        return;
    const TTextureData& image = *Mouses[static_cast<size_t>(im)];
    // An image of another size is ignored and the previous cursor stays; the length test keeps the
    // copy of 16384 bytes inside FData.
    if (image.FW != kCursorSize || image.FH != kCursorSize ||
        image.FData.size() < static_cast<size_t>(kCursorSize) * kCursorSize * 4)
        return;
    // A decoded image is already 32-bit and bottom row first, the order the texture takes: it
    // goes up as it is (the map cursor's layer, top row first, is flipped on its way up).
    MouseSource.assign(image.FData.begin(),
                       image.FData.begin() + static_cast<ptrdiff_t>(kCursorSize * kCursorSize * 4));
    if (MouseSurf)
        MouseSurf->Update(MouseSource.data(), kCursorSize, kCursorSize, GL_BGRA, GL_UNSIGNED_BYTE,
                          false);
}

void SetMouseCursor(int32_t set, int32_t colour, int32_t type) {
    // Tested before the arguments are remembered, so a cursor asked for before the hook is set is
    // still drawn when asked for again.
    if (!DrawMapCursorHook) return;
    if (set == LastSet && colour == LastCol && type == LastType) return;
    LastSet = set;
    LastCol = colour;
    LastType = type;
    std::vector<uint16_t> layer(static_cast<size_t>(kCursorSize) * kCursorSize, 0);
    // With set at 0 or less the layer stays all zero, which ConvertCursorPixels turns into alpha 0
    // throughout.
    if (set > 0) DrawMapCursorHook(set, colour, type, layer.data());
    UpdateMouseTexture(layer.data(), true);
}

} // namespace kelm

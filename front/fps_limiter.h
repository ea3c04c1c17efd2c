// Two small services of the frame loop. The frame-rate limiter caps the main loop's frames per
// second at a value the interface scripts choose (SET_FPS_LIMIT): after each frame's idle step
// it sleeps what is left of the frame time, at most 100 ms a step. The cursor routines turn a
// 64 x 64 cursor picture (one of the decoded arrow images, or the map cursor drawn into a small
// 16-bit layer) into the texture the GUI's cursor element shows.
#pragma once

#include "render/ogl_texture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelm {

class TFPSLimiter {
public:
    TFPSLimiter();
    // 1 or more sets a limit of at least 30 frames a second; 0 or less removes it.
    void SetFPSLimit(int32_t value);
    int32_t GetFPSLimit() const { return FFL; }
    // Once per frame, from the loop's idle step.
    void Limit();

private:
    int64_t FFrequency = 1;
    int64_t FTimeA = 0;
    int64_t FTimeB = 0;
    int32_t FFL = 0;
    long double FFPSLimit = 0;
};

extern std::unique_ptr<TFPSLimiter> FPSLimiter;

// The milliseconds one limit step sleeps: what is left of the frame time rounded up (a frame
// late by less than 1 ms still sleeps 1 ms), at most 100; 0 without a limit.
int32_t LimitSleepMs(long double frameTime, long double elapsedSeconds);

// Binds SET_FPS_LIMIT and GET_FPS_LIMIT of the game's Lua API.
void LUARegister_FPSLIMIT();

// Cursors. The hot spot lies 17 pixels from the picture's left and top edges.
constexpr int32_t CrXOfs = 17;
constexpr int32_t CrYOfs = 17;
constexpr int32_t kCursorSize = 64;

// The three decoded arrow images ("sipka2", "sipka_hodiny", "sipka_dead") and the texture.
extern std::array<std::unique_ptr<TTextureData>, 3> Mouses;
extern std::unique_ptr<TOGL_Texture> MouseSurf;
// The picture in MouseSurf as blue-green-red-alpha bytes (kept for the upload).
extern std::vector<uint8_t> MouseSource;

// 16-bit 5-6-5 pixels to blue, green, red, alpha bytes; only pure black is transparent. With
// flip the 64 rows are reversed.
void ConvertCursorPixels(const uint16_t* pixels, bool flip, std::vector<uint8_t>& out);
void UpdateMouseTexture(const uint16_t* pixels, bool flip);
void InitMouses();
void SetMouseIm(int32_t im);
// Draws the map cursor (set, colour, picture) into the cursor layer and shows it; a repeat of
// the last arguments costs nothing, a set of 0 or less shows an empty cursor.
void SetMouseCursor(int32_t set, int32_t colour, int32_t type);
// The cursor layer and the picture drawing of the map cursor, from the map's cursor logic:
// clears the 64 x 64 16-bit layer and draws picture type of set with colour at (31, 31).
extern std::function<bool(int32_t set, int32_t colour, int32_t type, uint16_t* layer)>
    DrawMapCursorHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FRONT_FPS_LIMITER_SINGLE_HOOKS(X) X(kelm, DrawMapCursorHook)

} // namespace kelm

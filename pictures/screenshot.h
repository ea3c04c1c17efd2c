// Screenshots of the OpenGL frame, the 16-bit TGA conversion the interface's texture loading
// uses, and the plain memory window the engine keeps as a placeholder drawing window.
//
// TGA images as read and written here (little-endian): u16 width at byte 12, u16 height at 14,
// bits per pixel in byte 16; pixel rows from byte 18, bottom row first. An 8-bit image has a
// colour map of 256 blue-green-red entries at 18 and its rows at 18 + 768. Nothing read is
// trusted: a header whose rows the data cannot hold converts nothing.
//
// Screenshots are numbered after the largest number already in their folder, at least three
// digits, and never write over an existing file (past 999 the numbers simply grow: a name of
// only digits after "ScreenShot" counts whole, others by their first three characters).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// The memory window record.
struct twin {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    uint16_t fdx = 0;
    uint16_t fdy = 0;
    uint32_t pitch = 0;
    std::vector<uint8_t*> linetable;
    std::vector<uint16_t> block; // dx x dy pixels, not cleared
};

// A window of dx x dy 16-bit pixels in one block, line j at block + 2 x dx x j.
std::unique_ptr<twin> create_memwin(int32_t dx, int32_t dy);
// The common distance between consecutive lines; 0 for fewer than two lines or uneven ones.
uint32_t pitch_of_win(const twin& w);
void kill_memwin(std::unique_ptr<twin>& w);

// Converts the TGA image in source (size bytes) into height rows of 16-bit pixels in the current
// colour format at dest, destPitch bytes apart, top row first. mask (may be null) receives a
// 32-bit image's alpha bytes, width per row. False when the header or the data is unusable.
bool ProcessTgaImage(const uint8_t* source, size_t size, uint8_t* dest, int32_t destPitch,
                     uint8_t* mask);

// The frame as the renderer holds it: width, height and rows bottom first of blue-green-red
// (bytesPerPixel 3) or blue-green-red-alpha (4) bytes. The wiring of the programs that draw points
// it at the renderer's reader (render/screenshot_reader.h); without it no screenshot is taken.
using TFrameReader = std::function<bool(int32_t& width, int32_t& height,
                                        std::vector<uint8_t>& pixels, int32_t bytesPerPixel)>;
extern TFrameReader ScreenshotFrameReader;
// Whether the Steam layer is running (it takes the screenshots itself); set by the Steam binding.
extern std::function<bool()> ScreenshotSteamRunning;
// Puts a screenshot on the clipboard: width x height pixels, top row first, four bytes each in the
// order blue, green, red, alpha. The game sets it (the clipboard's pictures need the desktop's
// toolkit, which programs without a display do not load); unset, screenshots go to their files
// only.
using TClipboardPictureProc =
    std::function<void(int32_t width, int32_t height, const std::vector<uint8_t>& bgra)>;
extern TClipboardPictureProc ScreenshotToClipboard;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_PICTURES_SCREENSHOT_SINGLE_HOOKS(X)                                                   \
    X(kelm, ScreenshotFrameReader)                                                                 \
    X(kelm, ScreenshotSteamRunning)                                                                \
    X(kelm, ScreenshotToClipboard)

// The number of the next "ScreenShot<number><ext>" in the folder.
int32_t NextScreenshotNumber(const std::string& folder, const std::string& ext);
// A 24-bit bitmap screenshot in the "Screenshots" folder of the writable game folder, put on the
// clipboard as well (ScreenshotToClipboard); the file name, or empty when none was written.
std::string DoPrintScreen2();
// A 16-bit TGA screenshot on the save-game template ("Interface\SaveTemplate.tga" with gameSave,
// else "Interface\SaveTemplate1024.tga"), in the writable game folder; empty when none.
std::string DoPrintScreen(bool gameSave);

// What the game window's screenshot key does: F12 takes a bitmap screenshot, Ctrl+F12 a TGA one
// on the large template. The file written, or empty.
std::string ScreenshotKey(bool ctrl);
// The save-game thumbnail: a TGA screenshot on the save template handed to `use` (the save
// dialog, which stores it with the game) and deleted when `use` returns or throws. `use` gets an
// empty name when no thumbnail could be taken.
void WithSaveThumbnail(const std::function<void(const std::string&)>& use);

// The placeholder drawing window the engine keeps from its start to its close (100 x 100).
extern std::unique_ptr<twin> PlaceholderWindow;
void OpenPlaceholderWindow();
void ClosePlaceholderWindow();

} // namespace kelm

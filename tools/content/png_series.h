// Frames of a multi-layer document as a numbered series of PNG files, and such a series read
// back as a new document. For a base name B and frame n (written with at least 4 digits) the
// series holds B + n + ".png" (the frame's colours with alpha), B + n + "s.png" (its side-colour
// mask, pure green where set) and B + n + "z.png" (its depth as grey).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm::content {

class TSMD;

// At least 4 digits, zero-padded: 7 -> "0007", 10000 -> "10000".
std::string IntToStr4Z(int32_t n);

// The base of a series from a chosen file name: the name without its last 8 characters
// ("0000.png").
std::string PNGSeriesBase(const std::string& chosen);

// B + digits + ".png" for n = 0, 1, 2, ... while the file exists.
std::vector<std::string> FindPNGs(const std::string& base);

// Writes the three pictures of every frame. EPicException or EInOutError when one cannot be
// written.
void ExportPNGSeries(TSMD& doc, const std::string& base);

// The message an import stopped by a palette picture gives.
extern const char* const PaletteImportMessage;

// A new document from the series that the chosen file begins: its canvas is the chosen
// picture's size, one frame per file of the series; masks and depths come from the "s" and "z"
// pictures where they exist. Without keepTransparency every opacity above 100 becomes 255 and
// every other 0. EPicException for a picture that cannot be read, a palette picture or a
// canvas past 65535 pixels in either direction.
std::unique_ptr<TSMD> ImportPNGSeries(const std::string& chosen, bool keepTransparency);

// One picture of a series into a frame that the caller made (its layer 1 is set up here).
// Partly transparent pixels are blended with white, as the picture would look over a white
// page; only the part of the picture inside the canvas is taken.
class TPngImage;
void ImportPNGIntoFrame(TSMD& doc, int32_t frame, const TPngImage& png, bool keepTransparency);
// The mask from an "s" picture: 255 where the pixel is exactly (0, 255, 0), else 0; the depth
// from a "z" picture: its red channel. Canvas-sized; outside the picture 0.
std::vector<uint8_t> GetSideColFromPNG(const TPngImage& png, int32_t width, int32_t height);
std::vector<uint8_t> GetZBuffFromPNG(const TPngImage& png, int32_t width, int32_t height);

} // namespace kelm::content

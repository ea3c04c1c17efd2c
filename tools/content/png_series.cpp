/*
 * Moves sprite frames between a document and numbered PNG files. Export renders each frame three
 * times into one reused picture and saves it after each rendering. Import takes the canvas size
 * from the chosen picture, finds the series from number 0, creates the frames and fills them one
 * by one. Pictures may differ in size from the canvas, so all three converters go through the same
 * clipping helper.
 */
#include "tools/content/png_series.h"

#include "core/text/errors.h"
#include "tools/content/png_image.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"

#include <filesystem>

namespace kelm::content {

const char* const PaletteImportMessage = "Unable to Import COLOR_PALETTE PNGs";

std::string IntToStr4Z(int32_t n) {
    std::string digits = std::to_string(n);
    if (n >= 0 && digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

// "walk0012.png" gives "walk", so the series is read from 0000 whichever of its files was chosen.
// A name shorter than 8 characters gives an empty base.
std::string PNGSeriesBase(const std::string& chosen) {
    return chosen.size() >= 8 ? chosen.substr(0, chosen.size() - 8) : std::string();
}

std::vector<std::string> FindPNGs(const std::string& base) {
    std::vector<std::string> files;
    std::error_code ec;
    // The first gap ends the series: with 0000, 0001 and 0003 present, two files are found. An
    // error while testing a name counts as a missing file.
    for (int32_t n = 0;; ++n) {
        std::string name = base + IntToStr4Z(n) + ".png";
        if (!std::filesystem::is_regular_file(name, ec)) break;
        files.push_back(std::move(name));
    }
    return files;
}

// An exception stops the export at once; pictures already saved stay on disk.
void ExportPNGSeries(TSMD& doc, const std::string& base) {
    TPngImage png;
    for (int32_t n = 0; n < doc.FrameCount(); ++n) {
        const std::string stem = base + IntToStr4Z(n);
        doc.FrameToPNG(n, png);
        png.SaveToFile(stem + ".png");
        doc.SideColToPNG_Actual(n, png);
        png.SaveToFile(stem + "s.png");
        doc.ZBuffToPNG(n, png);
        png.SaveToFile(stem + "z.png");
    }
}

namespace {

// Calls fn(canvas index, picture pixel) over the part of the picture inside the canvas.
template <typename Fn> void ForOverlap(const TPngImage& png, int32_t width, int32_t height, Fn fn) {
    // The target index steps by the canvas width, the source by the picture's own. On a canvas 4
    // wide, pixel (1, 1) of a 3 x 2 picture goes to index 5.
    const int32_t w = std::min(width, png.Width());
    const int32_t h = std::min(height, png.Height());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            fn(size_t(y) * size_t(width) + size_t(x), png.Pixel(x, y));
}

// Adding 127 makes the integer division round to nearest: black at alpha 128 gives 32512 / 255 =
// 127, and alpha 0 gives white for any channel.
uint8_t OverWhite(uint8_t channel, uint8_t alpha) {
    return uint8_t((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

} // namespace

void ImportPNGIntoFrame(TSMD& doc, int32_t frame, const TPngImage& png, bool keepTransparency) {
    // Refused before the frame is looked up, so a palette picture leaves it unchanged.
    if (png.FromPalette()) throw EPicException(PaletteImportMessage);
    TSMDFrame& f = *doc.Frame(frame);
    f.Edited = true;
    TSMDLayer& layer = f.Layers.at(1);
    doc.SetupLayer(layer);
    auto& colours = *layer.RGB16;
    auto& opacity = *layer.Trans;
    // Canvas pixels that the picture does not cover stay white.
    std::fill(colours.begin(), colours.end(), uint16_t(0xFFFF));
    ForOverlap(png, doc.Width(), doc.Height(), [&](size_t p, const uint8_t* px) {
        const uint8_t a = png.HasAlpha() ? px[3] : 255;
        colours[p] = rgb2w565(OverWhite(px[0], a), OverWhite(px[1], a), OverWhite(px[2], a));
        // The colour was blended with the original alpha even when the opacity is now forced:
        // black at alpha 128 ends as an opaque mid grey. Alpha 100 gives 0 and 101 gives 255.
        opacity[p] = keepTransparency ? a : (a > 100 ? 255 : 0);
    });
}

std::vector<uint8_t> GetSideColFromPNG(const TPngImage& png, int32_t width, int32_t height) {
    std::vector<uint8_t> mask(size_t(width) * size_t(height), 0);
    ForOverlap(png, width, height, [&](size_t p, const uint8_t* px) {
        // Alpha is ignored and there is no tolerance: a green of 254 leaves the mask at 0.
        mask[p] = px[0] == 0 && px[1] == 255 && px[2] == 0 ? 255 : 0;
    });
    return mask;
}

std::vector<uint8_t> GetZBuffFromPNG(const TPngImage& png, int32_t width, int32_t height) {
    std::vector<uint8_t> depth(size_t(width) * size_t(height), 0);
    ForOverlap(png, width, height, [&](size_t p, const uint8_t* px) { depth[p] = px[0]; });
    return depth;
}

std::unique_ptr<TSMD> ImportPNGSeries(const std::string& chosen, bool keepTransparency) {
    TPngImage png;
    png.LoadFromFile(chosen);
    // The document takes 16-bit sides; this check keeps the casts below from cutting them.
    if (png.Width() > 0xFFFF || png.Height() > 0xFFFF)
        throw EPicException("PNG picture \"" + chosen + "\" is too large for a sprite: " +
                            std::to_string(png.Width()) + " x " + std::to_string(png.Height()));
    auto doc = std::make_unique<TSMD>(uint16_t(png.Width()), uint16_t(png.Height()));
    const std::string base = PNGSeriesBase(chosen);
    const std::vector<std::string> files = FindPNGs(base);
    // Happens when, for example, "walk0003.png" was chosen but "walk0000.png" does not exist.
    if (files.empty())
        throw EPicException("There is no picture \"" + base + IntToStr4Z(0) +
                            ".png\" to start the series with");
    doc->AddFrame(int32_t(files.size()));
    std::error_code ec;
    for (size_t n = 0; n < files.size(); ++n) {
        const int32_t frame = int32_t(n);
        png.LoadFromFile(files[n]);
        // Must run before the mask and depth are loaded, because they reuse the same picture
        // object.
        ImportPNGIntoFrame(*doc, frame, png, keepTransparency);
        const std::string stem = base + IntToStr4Z(frame);
        TSMDFrame& f = *doc->Frame(frame);
        // Without an "s" file the frame keeps the side-colour mask it was created with; the same
        // holds for "z" and the depth.
        if (std::filesystem::is_regular_file(stem + "s.png", ec)) {
            png.LoadFromFile(stem + "s.png");
            f.SideCol = GetSideColFromPNG(png, doc->Width(), doc->Height());
        }
        if (std::filesystem::is_regular_file(stem + "z.png", ec)) {
            png.LoadFromFile(stem + "z.png");
            f.ZBuff = GetZBuffFromPNG(png, doc->Width(), doc->Height());
        }
    }
    return doc;
}

} // namespace kelm::content

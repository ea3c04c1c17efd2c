// What the document shows: frames, layers and masks rendered into PNG pictures for the editor's
// views and the file dialogs' previews, and layer 0 as 24-bit colour for the export.
#include "tools/content/png_image.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"

#include <algorithm>

namespace kelm::content {

namespace {

// Fills a canvas-sized picture: colour(p) gives red, green, blue of canvas pixel p.
template <typename Fn>
void Render(TPngImage& png, int32_t w, int32_t h, const std::vector<uint8_t>& alpha, Fn colour) {
    png = TPngImage(w, h, true);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            size_t p = size_t(y) * w + x;
            uint8_t* px = png.Pixel(x, y);
            colour(p, px);
            px[3] = alpha[p];
        }
}

} // namespace

void TSMD::LayerToPNG(int32_t frame, TPngImage& png, int32_t layerIndex) {
    if (FW_ == 0 && FH_ == 0) {
        png = TPngImage(1, 1, true);
        return;
    }
    TSMDLayer& layer = GetLayer(frame, layerIndex);
    SetupLayer(layer);
    Render(png, FW_, FH_, *layer.Trans,
           [&](size_t p, uint8_t* px) { w5652rgb((*layer.RGB16)[p], px[0], px[1], px[2]); });
}

void TSMD::SideColToPNG(int32_t frame, TPngImage& png) {
    TSMDLayer& layer = GetLayer(frame, 0);
    SetupLayer(layer);
    const auto& mask = Frame(frame)->SideCol;
    Render(png, FW_, FH_, *layer.Trans, [&](size_t p, uint8_t* px) {
        uint8_t r, g, b;
        w5652rgb((*layer.RGB16)[p], r, g, b);
        int sum = r + g + b;
        if (mask && p < mask->size() && (*mask)[p] != 0) {
            px[0] = 0;
            px[1] = uint8_t(std::min(sum / 3 + 100, 255));
            px[2] = 0;
        } else {
            // A quarter of the sum: darker than the true grey, so the side colour stands out.
            px[0] = px[1] = px[2] = uint8_t(sum / 4);
        }
    });
}

void TSMD::SideColToPNG_Actual(int32_t frame, TPngImage& png) {
    TSMDLayer& layer = GetLayer(frame, 0);
    SetupLayer(layer);
    const auto& mask = Frame(frame)->SideCol;
    Render(png, FW_, FH_, *layer.Trans, [&](size_t p, uint8_t* px) {
        bool side = mask && p < mask->size() && (*mask)[p] != 0;
        px[0] = 0;
        px[1] = side ? 255 : 0;
        px[2] = 0;
    });
}

void TSMD::ZBuffToPNG(int32_t frame, TPngImage& png) {
    TSMDLayer& layer = GetLayer(frame, 0);
    SetupLayer(layer);
    const auto& depth = Frame(frame)->ZBuff;
    Render(png, FW_, FH_, *layer.Trans, [&](size_t p, uint8_t* px) {
        uint8_t v = depth && p < depth->size() ? (*depth)[p] : 0;
        px[0] = px[1] = px[2] = v;
    });
}

std::vector<uint8_t> TSMD::GetFrameRGB(int32_t frame) {
    TSMDLayer& layer = GetLayer(frame, 0);
    SetupLayer(layer);
    std::vector<uint8_t> out(PlaneSize() * 3);
    for (size_t p = 0; p < PlaneSize(); ++p) {
        TRGBTriple t = hicolor_to_color((*layer.RGB16)[p]);
        out[p * 3] = t.rgbtBlue;
        out[p * 3 + 1] = t.rgbtGreen;
        out[p * 3 + 2] = t.rgbtRed;
    }
    return out;
}

} // namespace kelm::content

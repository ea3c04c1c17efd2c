// Opening either kind of file as a document: a ".smd" as it is, a sprite set through the sprite
// set object with its palette.
#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "platform/path.h"
#include "tools/content/gm_file.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"

#include <algorithm>

namespace kelm::content {

// Opens a file as a document: LoadGM builds a .smd directly and sends any other extension to
// LoadGMZXS, which decodes a sprite set and copies each picture into a frame. CheckDocumentSize
// stands between decoding and building and throws when the canvas or the total pixel count is too
// large, so the later casts to 16-bit sizes lose nothing. It tests the sides before multiplying
// them, which keeps the 64-bit product from overflowing.
void CheckDocumentSize(const std::string& what, int64_t width, int64_t height, int64_t frames) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width > 0xFFFF || height > 0xFFFF || width * height > MaxDocumentCanvas)
        throw EReadException(what + ": the pictures spread over " + size +
                             " pixels, too large for a sprite document");
    if (width * height * frames > MaxDocumentPixels)
        throw EReadException(what + ": " + std::to_string(frames) + " frames of " + size +
                             " pixels are too many for a sprite document");
}

std::unique_ptr<TSMD> LoadGM(const std::string& fileName, bool oneFrame) {
    if (AsciiLower(platform::FileExtension(fileName)) == ".smd")
        return std::make_unique<TSMD>(fileName, oneFrame);
    return LoadGMZXS(fileName, oneFrame);
}

std::unique_ptr<TSMD> LoadGMZXS(const std::string& fileName, bool oneFrame) {
    TGM16_Palette pal{};
    // Entry n starts as grey n, so the table is filled before the .p16 is read into it.
    for (int n = 0; n < 256; ++n)
        pal[size_t(n)] = rgb2w565(uint8_t(n), uint8_t(n), uint8_t(n));
    LoadQVPalette16(platform::ChangeFileExtension(fileName, ".p16"), pal);

    TGM_File gm(GM_Type_Z);
    gm.SetLoadOneFrame(oneFrame);
    gm.LoadFromFile(fileName);
    CheckDocumentSize(fileName, gm.Width(), gm.Height(), gm.FrameCount());

    auto doc = std::make_unique<TSMD>(uint16_t(gm.Width()), uint16_t(gm.Height()));
    doc->SetFilename(fileName);
    doc->AddFrame(gm.FrameCount());
    for (int32_t i = 0; i < gm.FrameCount(); ++i) {
        TSMDFrame& f = *doc->Frame(i);
        const TGM_Frame& g = *gm.Frame(i);
        std::vector<uint16_t> colours = gm.GetFrameRGB16(i, pal);
        std::vector<uint8_t> trans = gm.GetFrameTrans(i);
        doc->CopyLayer(f.Layers[1], colours.data(), trans.data());
        // For other types SideCol stays unset, which the export takes as no masked pixels.
        if (gm.GM_Type() == GM_Type_Z) f.SideCol = gm.GetFrameSideCol(i);
        if (!g.ZBuffer.empty()) f.ZBuff = gm.GetFrameZBuffer(i);
        // The first four bytes are the picture's offset, which the document does not keep.
        if (g.ExtraDataSize > 4 && g.ExtraData.size() >= g.ExtraDataSize) {
            // 16 stored bytes leave 12, two points of three 16-bit numbers; SaveAsGM puts four
            // bytes back in front. A picture with exactly 4 bytes has no points and is passed
            // over.
            f.ExtraData.assign(g.ExtraData.begin() + 4, g.ExtraData.begin() + g.ExtraDataSize);
            f.ExtraDataSize = uint16_t(g.ExtraDataSize - 4);
        }
        f.Edited = true;
    }
    return doc;
}

} // namespace kelm::content

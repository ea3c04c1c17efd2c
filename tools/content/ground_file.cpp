// The ground sector file made from a picture (see ground_file.h).
#include "tools/content/ground_file.h"

#include "core/text/errors.h"
#include "pictures/colour_formats.h"

#include <map>
#include <string>

namespace kelm::content {

namespace {

// Turns one picture into the bytes of a ground sector file. BuildGroundFile checks the size, gives
// each distinct colour an index below 256 and then appends header, palette, sectors and end marks
// through TWriter, whose integers go out low byte first. Sectors are compared as blocks of palette
// indices: the first of equal blocks is stored whole, later ones only name it. The order of the
// writes is the layout of the file, so none can move alone.
constexpr int32_t SectorW = 56, SectorH = 48;
constexpr int32_t SectorEnd = 1234, SectorsEnd = 5678, NoImage = 6666;
constexpr uint8_t ModeFull = 1, ModeCopy = 4;

class TWriter {
public:
    void Int(int32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    }
    void U16(uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    std::vector<uint8_t> bytes;
};

} // namespace

std::vector<uint8_t> BuildGroundFile(const TPngImage& picture) {
    const int32_t w = picture.Width() / SectorW, h = picture.Height() / SectorH;
    if (w < 1 || h < 1 || picture.Width() % SectorW != 0 || picture.Height() % SectorH != 0)
        throw EPicException("The ground picture is " + std::to_string(picture.Width()) + " x " +
                            std::to_string(picture.Height()) +
                            " pixels, not a whole number of 56 x 48 sectors");
    // A copy names its sector with a signed 16-bit index.
    if (int64_t(w) * h > 32768)
        throw EPicException("The ground picture has more than 32768 sectors");

    // The palette: the picture's colours in the order they first appear.
    std::map<uint32_t, uint8_t> index;
    std::vector<uint32_t> colours;
    std::vector<uint8_t> pixels(size_t(picture.Width()) * size_t(picture.Height()));
    for (int32_t y = 0; y < picture.Height(); ++y)
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint8_t* p = picture.Pixel(x, y);
            // Packed as 0xRRGGBB the colour can be a map key: red 16, green 32, blue 48 gives
            // 0x102030. The palette loop below takes it apart with the same shifts.
            const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            auto it = index.find(rgb);
            if (it == index.end()) {
                // Checked before the colour is added: its index is the old count, so it is at most
                // 255 and fits a byte.
                if (colours.size() == 256)
                    throw EPicException("The ground picture has more than 256 colours");
                it = index.emplace(rgb, uint8_t(colours.size())).first;
                colours.push_back(rgb);
            }
            pixels[size_t(y) * size_t(picture.Width()) + size_t(x)] = it->second;
        }

    TWriter out;
    for (int32_t v : {1, SectorW, SectorH, w, h})
        out.Int(v);
    // The palette has a fixed length of 256 entries; those past the last colour are made from 0.
    for (size_t c = 0; c < 256; ++c) {
        const uint32_t rgb = c < colours.size() ? colours[c] : 0;
        out.U16(rgb_to_hicolor_565(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
    }
    std::map<std::vector<uint8_t>, int32_t> seen;
    for (int32_t sy = 0; sy < h; ++sy)
        for (int32_t sx = 0; sx < w; ++sx) {
            std::vector<uint8_t> block;
            block.reserve(size_t(SectorW) * size_t(SectorH));
            for (int32_t y = 0; y < SectorH; ++y) {
                const uint8_t* row = &pixels[size_t(sy * SectorH + y) * size_t(picture.Width()) +
                                             size_t(sx * SectorW)];
                block.insert(block.end(), row, row + SectorW);
            }
            // A sector's number counts row by row, so with w = 10 sector (3, 2) is 23. When the
            // block is already known, emplace leaves the first number in place, and a copy
            // therefore names a sector stored in full, not another copy.
            const auto [it, fresh] = seen.emplace(std::move(block), sx + sy * w);
            if (fresh) {
                out.bytes.push_back(ModeFull);
                out.bytes.insert(out.bytes.end(), it->first.begin(), it->first.end());
            } else {
                out.bytes.push_back(ModeCopy);
                out.U16(uint16_t(it->second));
            }
            out.Int(SectorEnd);
        }
    out.Int(SectorsEnd);
    out.Int(0); // no water streams
    out.Int(NoImage);
    return out.bytes;
}

} // namespace kelm::content

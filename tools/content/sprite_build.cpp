// PNG sheets to sprite sets, and the check of a built set.
#include "tools/content/sprite_build.h"

#include "core/diag/exception.h"
#include "core/text/errors.h"
#include "platform/path.h"
#include "tools/content/file_write.h"
#include "tools/content/gm_file.h"
#include "tools/content/png_image.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"
#include "tools/content/smd_export.h"
#include "tools/content/sprite_set_layout.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace kelm::content {

// Builds a sprite set from a PNG sheet and checks a finished one. BuildSpriteSet has
// DocumentFromSheet cut the sheet into frames and add the side-colour mask and attachment points,
// then hands the document to SaveAsGM. ParsePoints turns the points text into one byte list per
// line, three 16-bit numbers to a point with the low byte first, and the lines follow the order of
// the pictures. Input refused during a build raises EPicException, while CheckSpriteSet collects
// its findings as messages.
std::vector<std::vector<uint8_t>> ParsePoints(const std::string& text, int32_t frames,
                                              const std::string& file) {
    std::vector<std::vector<uint8_t>> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A blank line still takes up a frame and gives it no points. Fewer lines than pictures
        // are accepted.
        const int32_t frame = int32_t(out.size());
        if (frame >= frames)
            throw EPicException(file + ": more lines of points than the sheet's " +
                                std::to_string(frames) + " pictures");
        std::istringstream words(line);
        std::vector<uint8_t> bytes;
        std::string word;
        while (words >> word) {
            // Tested before each number is added: 64 points are 192 numbers or 384 bytes, so the
            // 193rd number throws.
            if (bytes.size() >= 6 * 64)
                throw EPicException(file + ": line " + std::to_string(frame + 1) +
                                    ": more than 64 points");
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it, so an old value would reject a
            // good number.
            errno = 0;
            const long v = std::strtol(word.c_str(), &end, 10);
            if (end == word.c_str() || *end != 0 || errno != 0 || v < -32768 || v > 32767)
                throw EPicException(file + ": line " + std::to_string(frame + 1) +
                                    ": not a 16-bit number: " + word.substr(0, 20));
            // For example, -2 becomes 0xFFFE and is stored as FE FF.
            const uint16_t u = uint16_t(int16_t(v));
            bytes.push_back(uint8_t(u & 0xFF));
            bytes.push_back(uint8_t(u >> 8));
        }
        // Three numbers make 6 bytes; a line of four gives 8 and is refused.
        if (bytes.size() % 6 != 0)
            throw EPicException(file + ": line " + std::to_string(frame + 1) +
                                ": points come as x y z");
        out.push_back(std::move(bytes));
    }
    return out;
}

namespace {

// Attaches the points file's points to the document's frames.
void AddPoints(TSMD& doc, const std::string& file, int32_t frames) {
    // Binary mode keeps the bytes as they are; ParsePoints skips a carriage return at the line end
    // as white space.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EPicException(file + ": the attachment points cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::vector<uint8_t>> points = ParsePoints(text.str(), frames, file);
    for (size_t i = 0; i < points.size(); ++i) {
        // ParsePoints allows no more lines than frames, so the index is in range.
        TSMDFrame& f = *doc.Frame(int32_t(i));
        f.ExtraData = points[i];
        f.ExtraDataSize = uint16_t(f.ExtraData.size());
    }
}

} // namespace

std::unique_ptr<TSMD> DocumentFromSheet(const TSpriteSource& source) {
    TPngImage sheet;
    sheet.LoadFromFile(source.Picture);
    const int32_t cw = source.CellWidth, ch = source.CellHeight;
    // The sign tests come first so that the remainders never divide by zero, and 0xFFFF is the
    // limit of the 16-bit sizes given to TSMD.
    if (cw <= 0 || ch <= 0 || cw > 0xFFFF || ch > 0xFFFF || sheet.Width() % cw != 0 ||
        sheet.Height() % ch != 0)
        throw EPicException(source.Picture + ": a picture of " + std::to_string(sheet.Width()) +
                            " x " + std::to_string(sheet.Height()) + " is not a whole number of " +
                            std::to_string(cw) + " x " + std::to_string(ch) + " cells");
    TPngImage mask;
    const bool side = !source.SideMask.empty();
    if (side) {
        mask.LoadFromFile(source.SideMask);
        if (mask.Width() != sheet.Width() || mask.Height() != sheet.Height())
            throw EPicException(source.SideMask + ": the side-colour mask is not the size of " +
                                source.Picture);
    }
    const int32_t cols = sheet.Width() / cw, rows = sheet.Height() / ch;
    auto doc = std::make_unique<TSMD>(uint16_t(cw), uint16_t(ch));
    doc->SetFilename(source.Picture);
    doc->AddFrame(cols * rows);
    for (int32_t i = 0; i < cols * rows; ++i) {
        TSMDFrame& f = *doc->Frame(i);
        TSMDLayer& layer = f.Layers[1];
        doc->SetupLayer(layer);
        if (side) f.SideCol.emplace(doc->PlaneSize(), 0);
        // Frames run left to right, then down. A 256 x 128 sheet of 64 x 64 cells has 4 columns
        // and 2 rows, and frame 5 starts at x (5 % 4) * 64 = 64 and y (5 / 4) * 64 = 64.
        const int32_t x0 = (i % cols) * cw, y0 = (i / cols) * ch;
        for (int32_t y = 0; y < ch; ++y)
            for (int32_t x = 0; x < cw; ++x) {
                const uint8_t* px = sheet.Pixel(x0 + x, y0 + y);
                size_t p = size_t(y) * cw + x;
                (*layer.RGB16)[p] = rgb2w565(px[0], px[1], px[2]);
                (*layer.Trans)[p] = px[3];
                // The mask's alpha decides, not its colour, so an opaque black pixel marks side
                // colour too.
                if (side && mask.Pixel(x0 + x, y0 + y)[3] != 0) (*f.SideCol)[p] = 1;
            }
        f.Edited = true;
    }
    if (!source.Points.empty()) AddPoints(*doc, source.Points, cols * rows);
    return doc;
}

// Naming a mask is what switches side colours on; without one MakePalette ignores the other three
// flags.
void BuildSpriteSet(const TSpriteSource& source, const std::string& outFile) {
    std::unique_ptr<TSMD> doc = DocumentFromSheet(source);
    SaveAsGM(*doc, outFile, !source.SideMask.empty(), source.IsUnit, source.HasHair,
             source.IsMammoth);
}

// An empty list means that no check failed. An Exception ends the checks, but the problems found
// before it are kept.
std::vector<std::string> CheckSpriteSet(const std::string& file) {
    std::vector<std::string> problems;
    try {
        std::vector<uint8_t> bytes = ReadWholeFile(file);
        TGMSetHeader header = ReadSpriteSetHeader(bytes.data(), bytes.size());
        const uint8_t expected = ExportTypeOfFile(file);
        if (header.TypeLetter != expected)
            problems.push_back(file + ": type letter " + char(header.TypeLetter) + ", expected " +
                               char(expected));
        TGM_File gm(GM_Type_Z);
        gm.LoadFromBytes(bytes.data(), bytes.size());
        if (gm.FrameCount() == 0) problems.push_back(file + ": no pictures");
        for (int32_t i = 0; i < gm.FrameCount(); ++i) {
            const TGM_Frame& f = *gm.Frame(i);
            if (f.PixelCount() == 0 || f.RGB.empty())
                problems.push_back(file + ": picture " + std::to_string(i + 1) + " is empty");
            // Four bytes hold the picture's offset; attachment points, if any, follow them.
            if (f.ExtraDataSize < 4)
                problems.push_back(file + ": picture " + std::to_string(i + 1) + " has no offset");
        }
        if (expected == GM_Type_X || expected == GM_Type_Z) {
            std::string pal = platform::ChangeFileExtension(file, ".p16");
            struct stat st {};
            // Presence and size are tested; the colours themselves are not read.
            if (::stat(pal.c_str(), &st) != 0 || st.st_size != off_t(QVPaletteFileSize))
                problems.push_back(pal + ": missing or not 512 bytes");
        }
    } catch (const Exception& e) {
        problems.push_back(file + ": " + e.Message());
    }
    return problems;
}

} // namespace kelm::content

// The bitmap font file "QVFONT2" (extension ".qvf") and its reader, shared by the software text
// output of the layers and the renderer's fonts; the font generator writes files with
// WriteQVFont.
//
// Layout, little-endian:
//   0   7  magic "QVFONT2"; any other 7 bytes mean the older variant with glyphs stored plainly
//   7  57  not read
//   64  2  Count of character records
//   66  2  MaxW, widest glyph
//   68  2  MaxH, tallest glyph
//   70  ..  Count records: u16 ID (UTF-16 unit), u16 W, u16 H, i16 Link (the character whose
//           pixels this one shows; equal to ID when the glyph has pixels of its own); then, only
//           when Link = ID and W is not 0, the pixels: in "QVFONT2" files an i32 Size and Size
//           bytes of zlib data inflating to W x H bytes, in the older variant W x H bytes.
// Pixels are one byte each, W per row, H rows from the top.
//
// Nothing read is trusted: the records are checked against the file's size before any glyph is
// read, every block against what remains, and every glyph must inflate to exactly W x H bytes.
#pragma once

#include "core/diag/exception.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TStream;

constexpr char QVFONT2[] = "QVFONT2";
constexpr size_t QVFontHeaderSize = 70;
constexpr size_t QVFontRecordSize = 8;

// A font file that does not hold what it claims.
class EFontException : public Exception {
    using Exception::Exception;
};

struct TQVFontChar {
    uint16_t W = 0;
    uint16_t H = 0;
    int16_t Link = 0;
    std::vector<uint8_t> Data; // W x H bytes, or empty
    uint32_t CRC = 0;          // not filled by the reader
};

class TQVFont {
public:
    TQVFont();

    std::vector<TQVFontChar> FChars; // 65536 entries by character code
    uint16_t FMaxW = 0;
    uint16_t FMaxH = 0;

    // Reads the font from the stream's position to its end. Without LoadCharData only the
    // metrics are kept. EFontException (naming the font) for a damaged file.
    void LoadFromStream(TStream& stream, bool LoadCharData, const std::string& name = "");
    void LoadFromMemory(const uint8_t* data, size_t size, bool LoadCharData,
                        const std::string& name = "");
    void Clear();

    // The glyph whose pixels character ch shows (its link followed once), or nil when there is
    // none with pixels of its own.
    const TQVFontChar* Glyph(uint16_t ch) const;
};

// The file image of a font: every character with W > 0 or a link of its own is written; glyphs
// with pixels are compressed unless `plain` (the older variant) is asked for.
std::vector<uint8_t> WriteQVFont(const TQVFont& font, bool plain = false);

} // namespace kelm

// Rich text files of the SAIL editor (the identifiers' usage and description files, the notes
// page): the part of RTF they use, read into paragraphs of formatted runs and written back.
// Text is held as UTF-8. The reader keeps the characters, bold, italic, underline, the colour and
// the size of each run and the paragraphs' alignment; fonts, pictures, fields' instructions,
// style sheets and every destination it does not know are passed over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

struct TRtfRun {
    std::string text;
    bool bold = false, italic = false, underline = false;
    // 0xRRGGBB; -1 for the default colour.
    int32_t colour = -1;
    // In half points; 0 for the default size.
    int32_t half_points = 0;
    bool same_format(const TRtfRun& other) const;
    friend bool operator==(const TRtfRun&, const TRtfRun&) = default;
};

enum class TRtfAlign : uint8_t { Left, Centre, Right, Justify };

struct TRtfParagraph {
    std::vector<TRtfRun> runs;
    TRtfAlign align = TRtfAlign::Left;
    friend bool operator==(const TRtfParagraph&, const TRtfParagraph&) = default;
};

struct TRtfDocument {
    std::vector<TRtfParagraph> paragraphs;
    // The paragraphs' text joined by "\n"; a line break within a paragraph is "\n" as well.
    std::string plain_text() const;
};

// True when the bytes start as an RTF file does ("{\rtf").
bool looks_like_rtf(std::string_view bytes);

// Reads an RTF text; false with a message in `error` when it is not one or is broken (braces
// that do not pair, groups nested deeper than 200 levels).
bool parse_rtf(std::string_view bytes, TRtfDocument& out, std::string& error);

// The document as an RTF text in the given font that `parse_rtf` reads back unchanged.
std::string write_rtf(const TRtfDocument& doc, std::string_view font_name);

} // namespace kelm

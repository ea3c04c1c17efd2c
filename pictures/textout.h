// Text on software layers: the map text font (a bitmap font read from a "QVFONT2" file), writing
// text with inline colour codes ("^" followed by six hexadecimal digits, a colour reference with
// red in the low byte), measuring it, and darkening a rectangle behind it.
#pragma once

#include "pictures/layer.h"
#include "pictures/qvfont2.h"
#include "pictures/rect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

// The map text font. A missing or damaged file leaves it empty: every glyph 0 x 0, so text
// draws nothing and each character still moves the pen by one pixel.
class TOFont {
public:
    // Reads the font through the file loader; the name is used unchanged.
    explicit TOFont(const std::string& name);
    TOFont() = default;

    TQVFont font;

    // The entry whose glyph character ch shows (its link followed once).
    const TQVFontChar& GlyphOf(char16_t ch) const;
};

extern std::unique_ptr<TOFont> textout_font;
// The text colour, kept between calls; starts as pure red in the current format.
extern uint16_t textout_color;

constexpr const char* TextFontName = "fonts\\ADMUI3Lg10x10";
constexpr const char* TextFontNameJap = "fonts\\Arial Unicode MS 12,0";

// Frees the font and loads the one of the language mode.
void textout_loadfnt();
// The unit's start: no font, red text.
void textout_reset();

void layer_textout(tlayer* layer, int32_t x, int32_t y, bool checkclip, uint32_t startColour,
                   const std::u16string& text);
void get_text_rect(int32_t x, int32_t y, const std::u16string& text, TRect& r);
uint32_t vypis_to_color(const std::u16string& s);
void layer_faderect(tlayer* layer, const TRect& r);

} // namespace kelm

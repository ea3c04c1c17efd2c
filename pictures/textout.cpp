// Text on software layers; see textout.h.
#include "pictures/textout.h"

#include "core/diag/debug_log.h"
#include "core/startup/globals.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "pictures/colour_formats.h"
#include "pictures/layer_util.h"

namespace kelm {

// Draws and measures one line of text on 16-bit layers and darkens rectangles. Drawing and
// measuring walk the text through the same routine, so both skip the same colour codes and step
// the pen alike, but only drawing lets a code change the colour. Font and colour are globals: a
// colour set inside one text stays for the next call, and while no font is loaded an empty one is
// used.
std::unique_ptr<TOFont> textout_font;
uint16_t textout_color = 0;

namespace {

// Red depends on the pixel format, so it is worked out on first use. A value written straight to
// textout_color before that is lost, as the first Colour() call puts red over it.
bool g_colourSet = false;

uint16_t Red() {
    return rgb_to_hicolor(255, 0, 0);
}

// The text colour starts red in the format current when it is first used.
uint16_t& Colour() {
    if (!g_colourSet) {
        textout_color = Red();
        g_colourSet = true;
    }
    return textout_color;
}

} // namespace

TOFont::TOFont(const std::string& name) {
    std::unique_ptr<TStream> stream = CustomFileLoader ? CustomFileLoader(name, false) : nullptr;
    if (!stream) return;
    try {
        font.LoadFromStream(*stream, true, name);
    } catch (const Exception& e) {
        // A damaged font file costs the map texts, not the game.
        DebugLog(LOG_GRERROR, e.Message());
        font.Clear();
    }
}

const TQVFontChar& TOFont::GlyphOf(char16_t ch) const {
    const TQVFontChar& c = font.FChars[ch];
    return font.FChars[uint16_t(c.Link)];
}

void textout_reset() {
    textout_font.reset();
    g_colourSet = false;
}

void textout_loadfnt() {
    textout_font.reset();
    textout_font = std::make_unique<TOFont>(JapMode ? TextFontNameJap : TextFontName);
}

// Characters that are no hex digits are skipped and do not end the number: "1g2" gives 0x12.
uint32_t vypis_to_color(const std::u16string& s) {
    uint32_t v = 0;
    for (char16_t c : s) {
        if (c >= '0' && c <= '9')
            v = v * 16 + (c - '0');
        else if (c >= 'A' && c <= 'F')
            v = v * 16 + (c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + (c - 'a' + 10);
    }
    return v;
}

namespace {

// Walks the text: colour codes change the colour (once complete), other characters are passed
// to draw(glyph) in order.
template <class Draw> void WalkText(const std::u16string& text, Draw draw, bool setColours) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'^') {
            // The colour changes once the sixth digit has been read; a code cut short by the
            // end of the text changes nothing.
            if (setColours && text.size() - i - 1 >= 6)
                Colour() = color_to_hicolor(vypis_to_color(text.substr(i + 1, 6)));
            // With the loop's own step this passes seven characters. A code cut short is swallowed
            // too: of "ab^12" only a and b reach draw.
            i += 6;
            continue;
        }
        draw(text[i]);
    }
}

} // namespace

void layer_textout(tlayer* layer, int32_t x, int32_t y, bool checkclip, uint32_t startColour,
                   const std::u16string& text) {
    // Only the low 16 bits count, as a ready pixel value; 0 keeps the current colour.
    if (startColour & 0xFFFF) Colour() = uint16_t(startColour);
    static const TOFont empty;
    const TOFont& f = textout_font ? *textout_font : empty;
    int32_t pen = x;
    TRect clip = layer ? layer->clip : TRect{};
    // Ink never lands outside the layer, whatever the clip says.
    TRect bounds = layer ? TRect{0, 0, layer->dx, layer->dy} : TRect{};
    TRect area = clip;
    croptorect(area, bounds);
    auto draw = [&](char16_t ch) {
        const TQVFontChar& g = f.GlyphOf(ch);
        TRect gr{pen, y, pen + g.W, y + g.H};
        // The pen moves before the tests below, so a glyph that is skipped still takes up its
        // width.
        pen += g.W + 1;
        if (!layer || !layer->surface || g.Data.size() != size_t(g.W) * g.H || g.W == 0) return;
        TRect limit = bounds;
        if (checkclip) {
            if (!rect_over_rect(gr, clip)) return;
            limit = area;
        }
        uint16_t colour = Colour();
        for (int32_t row = 0; row < g.H; ++row) {
            int32_t py = gr.Top + row;
            if (py < limit.Top || py >= limit.Bottom) continue;
            const uint8_t* ink = g.Data.data() + size_t(row) * g.W;
            uint16_t* dst = layer->row(py);
            for (int32_t col = 0; col < g.W; ++col) {
                int32_t px = gr.Left + col;
                if (ink[col] && px >= limit.Left && px < limit.Right) dst[px] = colour;
            }
        }
    };
    WalkText(text, draw, true);
}

// Right includes the one-pixel gap after the last character: glyphs 5 and 7 wide at x = 10 give 10
// + 6 + 8 = 24. Empty text gives an empty rectangle at (x, y).
void get_text_rect(int32_t x, int32_t y, const std::u16string& text, TRect& r) {
    r = TRect{x, y, x, y};
    static const TOFont empty;
    const TOFont& f = textout_font ? *textout_font : empty;
    WalkText(
        text,
        [&](char16_t ch) {
            const TQVFontChar& g = f.GlyphOf(ch);
            r.Right += g.W + 1;
            r.Bottom = std::max(r.Bottom, y + g.H);
        },
        false);
}

void layer_faderect(tlayer* layer, const TRect& r) {
    if (!layer || !layer->surface) return;
    TRect c = r;
    croptorect(c, layer->clip);
    CropToLayer(c, layer->dx, layer->dy);
    // The shift moves the lowest bit of each colour field into the top of the field below; the
    // mask clears those bits. In 565, 0xFFFF becomes 0x7FFF and then 0x7BEF: 15, 31, 15.
    uint16_t mask = PixForm565 ? 0x7BEF : 0x3DEF;
    for (int32_t y = c.Top; y < c.Bottom; ++y) {
        uint16_t* row = layer->row(y);
        for (int32_t x = c.Left; x < c.Right; ++x)
            row[x] = uint16_t((row[x] >> 1) & mask);
    }
}

} // namespace kelm

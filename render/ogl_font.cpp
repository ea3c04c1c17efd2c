// Font objects; see ogl_font.h.
#include "render/ogl_font.h"

#include "render/ogl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <epoxy/gl.h>

namespace kelm {

namespace {

// CharW adds this to every character, drawn or not, so with a gap of 0 a character without a glyph
// still moves the pen by 1.
constexpr int32_t ExtraSpacing = 1;

// A whole pixel count from a measure that a damaged font can make huge or not a number:
// saturated to the int32 range, NaN as 0.
int32_t WholePixels(double v) {
    // Tested first because clamp lets NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

int32_t Ceil(double v) {
    return WholePixels(std::ceil(v));
}

} // namespace

// --- TOGL_Font_Base ---

int32_t TOGL_Font_Base::GetStepH() {
    // Cuts the fraction off where the glyph metrics round up: a step of 33 at scale 0.5 gives 16,
    // not 17.
    return WholePixels(std::trunc(FStepH * FScale));
}

// Scale 0.5 gives 0.1 and 0.68, scale 1 gives 0.3 and 0.58; FRange stops growing at 0.41. FRange2
// does not fall below 0.58, so SetFontShader sees the pair as set from then on, until SetRange(0,
// 0) clears it.
void TOGL_Font_Base::AutoGenRange() {
    FRange = std::min(0.41, std::max(FScale - 0.25, 0.0) * 0.4);
    FRange2 = std::max(1.0 - std::min(FScale, 1.0), 0.0) * 0.2 + 0.58;
}

void TOGL_Font_Base::SetFontShader(float r, float g, float b, float a) {
    Renderer->QuadColour4f(r, g, b, a);
    FontShaderUse(FHasScale);
    if (FHasScale && FRange == 0 && FRange2 == 0) AutoGenRange();
    Renderer->QuadUserData(static_cast<float>(FRange), static_cast<float>(FRange2));
}

// Keeps one earlier gap only, so calls must pair with RemoveTempGap and not nest. The int16 detour
// loses nothing: 40000 is held as -25536 and comes back as 40000.
void TOGL_Font_Base::SetTempGap(int32_t gap) {
    FLastGap = static_cast<int16_t>(FCharGap);
    FCharGap = static_cast<uint16_t>(gap);
}

void TOGL_Font_Base::RemoveTempGap() {
    FCharGap = static_cast<uint16_t>(FLastGap);
}

// --- TOGL_Font_DFF ---

TOGL_Font_DFF::TOGL_Font_DFF(const std::string& fontName, double scale, TDistanceFieldFont* font)
    : FFont(font), FCD(65536), FCDS(65536) {
    FScale = scale;
    FFontName = fontName;
    if (FFont) {
        FFont->AddReference();
        FHasScale = FFont->HasScale();
        FStepW = FFont->MaxW();
        FStepH = FFont->MaxH();
    }
    // Comes last because the tables are worked out from FFont, FScale and FStepH.
    BuildCharData();
}

TOGL_Font_DFF::~TOGL_Font_DFF() {
    if (FFont) FFont->Free();
}

// Follows a single link and needs a non-null FFont, which its callers check.
const TDFFChar& TOGL_Font_DFF::Linked(char16_t ch) const {
    const TDFFChar& c = FFont->GetChar(ch);
    return FFont->GetChar(static_cast<uint16_t>(c.Link));
}

TOGL_FontTexInfo TOGL_Font_DFF::GetTextureInfo(char16_t charId) const {
    return FFont ? FFont->CellInfo(FFont->GetChar(charId).Cell) : TOGL_FontTexInfo{};
}

void TOGL_Font_DFF::BuildCharData() {
    std::fill(FCD.begin(), FCD.end(), TOGL_Font_DFF_CharData{});
    if (FFont) {
        const float pad = static_cast<float>(FFont->Padding());
        // Only characters the file lists can have a glyph (a character it does not list has
        // link 0).
        for (const uint16_t x : FFont->Listed()) {
            const TDFFChar& own = FFont->GetChar(x);
            const uint16_t link = static_cast<uint16_t>(own.Link);
            if (link == 0) continue;
            const TDFFChar& target = FFont->GetChar(link);
            // The target must link to itself, so chains are not followed: if A links to B and B
            // links to C, A stays without a glyph.
            if (target.W == 0 || target.H == 0 || target.Cell == 0 ||
                static_cast<uint16_t>(target.Link) != link)
                continue;
            const TOGL_FontTexInfo info = GetTextureInfo(link);
            TOGL_Font_DFF_CharData& cd = FCD[x];
            cd.Used = true;
            // Atlas coordinates are fractions of a page and do not depend on the scale, which is
            // why SetScale rebuilds only FCDS.
            cd.TexX = info.X / float(DFF_PAGE);
            cd.TexY = info.Y / float(DFF_PAGE);
            cd.TexW = (target.W + 2 * pad) / float(DFF_PAGE);
            cd.TexH = (target.H + 2 * pad) / float(DFF_PAGE);
            cd.TexID = info.TexID;
        }
    }
    BuildCharDataS();
}

// Reads the Used flags, so FCD must be filled before this runs.
void TOGL_Font_DFF::BuildCharDataS() {
    std::fill(FCDS.begin(), FCDS.end(), TOGL_Font_DFF_CharDataS{});
    if (!FFont) return;
    const int32_t pad = Ceil(FFont->Padding() * FScale);
    // Set apart from the loop, which skips a space that has no glyph; one with a usable glyph gets
    // its linked width there instead.
    FCDS[32].Advance = Ceil(FFont->GetChar(32).W * FScale);
    for (const uint16_t x : FFont->Listed()) {
        if (!FCD[x].Used) continue;
        const TDFFChar& linked = Linked(static_cast<char16_t>(x));
        TOGL_Font_DFF_CharDataS& s = FCDS[x];
        s.Advance = Ceil(linked.W * FScale);
        const int32_t hs = Ceil(linked.H * FScale);
        // Shifts the quad back by the padding, so the glyph itself and not its border starts at
        // the pen.
        s.OffX = s.OffY = static_cast<float>(-pad);
        // Sums in 64 bits: a script may ask for any scale.
        s.W = static_cast<float>(int64_t{s.Advance} + 2 * int64_t{pad});
        s.H = static_cast<float>(int64_t{hs} + 2 * int64_t{pad});
        // Centres the glyph in the line, then goes back one line height: step 40 at scale 0.5 with
        // a glyph 13 high gives 4 - 20 = -16.
        s.YOff = SaturateToInt32(int64_t{Ceil((FStepH * FScale - hs) / 2)} - Ceil(FStepH * FScale));
    }
}

void TOGL_Font_DFF::SetScale(double value) {
    if (value == FScale) return;
    FScale = value;
    BuildCharDataS();
}

// What a character moves the pen by, measured and drawn alike: its glyph's advance at the
// current scale (the space's own width for the space; nothing for a character without a glyph),
// plus the spacing and the gap.
int32_t TOGL_Font_DFF::CharW(char16_t ch) {
    return SaturateToInt32(int64_t{ExtraSpacing} + FCharGap + (FFont ? FCDS[ch].Advance : 0));
}

int32_t TOGL_Font_DFF::CharH(char16_t ch) {
    return FFont ? Ceil(Linked(ch).H * FScale) : 0;
}

int32_t TOGL_Font_DFF::TextWidth(const std::u16string& s, int32_t gap) {
    SetTempGap(gap);
    int64_t width = 0;
    for (char16_t c : s)
        width += CharW(c);
    RemoveTempGap();
    return SaturateToInt32(width);
}

// Gives the caret position nearest to width. With two characters of 10 each, 14 gives 1 and 15
// gives 2, as a tie goes to the later position; a width past the end gives the text's length.
int32_t TOGL_Font_DFF::TextIndex(const std::u16string& s, int32_t width, int32_t gap) {
    SetTempGap(gap);
    int64_t w = 0;
    int32_t result = static_cast<int32_t>(s.size());
    for (size_t k = 0; k < s.size(); ++k) {
        const int64_t cw = CharW(s[k]);
        w += cw;
        if (w > width) {
            const int32_t index = static_cast<int32_t>(k) + 1;
            result = (w - width) * 2 <= cw ? index : index - 1;
            break;
        }
    }
    RemoveTempGap();
    return result;
}

int32_t TOGL_Font_DFF::DrawChar(char16_t ch, float x, float y) {
    const TOGL_Font_DFF_CharData& cd = FCD[ch];
    const TOGL_Font_DFF_CharDataS& s = FCDS[ch];
    if (ch != 32 && cd.Used) {
        // Without a live context only the bind is skipped; the quad call and the advance still
        // happen.
        if (OGLContextCurrent()) glBindTexture(GL_TEXTURE_2D, cd.TexID);
        Renderer->QuadRender(x - 1 + s.OffX, y + static_cast<float>(s.YOff) + s.OffY + 1, s.W, s.H,
                             cd.TexX, cd.TexY, cd.TexW, cd.TexH, FFlipX, FFlipY);
    }
    return CharW(ch);
}

int32_t TOGL_Font_DFF::DrawText(const std::u16string& text, float x, float y) {
    int64_t width = 0;
    // Turns y, counted from the top, into a height from the bottom: 20 in a view 600 high becomes
    // 580.
    const float top = static_cast<float>(Renderer->GetHeight()) - y;
    for (char16_t c : text)
        width += DrawChar(c, x + static_cast<float>(width), top);
    return SaturateToInt32(width);
}

// The caller receives a new object that holds its own reference on FFont. A font without scaling
// is pinned to 1.0 whatever is asked for.
TOGL_Font_Base* TOGL_Font_DFF::GetFontWithScale(double scale) {
    return std::make_unique<TOGL_Font_DFF>(FFontName, FHasScale ? scale : 1.0, FFont).release();
}

// --- TOGL_Font_BMP ---

TOGL_Font_BMP::TOGL_Font_BMP(const std::string& fontName, double scale, const TQVFont*)
    : TOGL_Font_DFF(fontName, scale, nullptr) {}

// Ignores the scale and shares this object, adding a reference for the caller to give back.
TOGL_Font_Base* TOGL_Font_BMP::GetFontWithScale(double) {
    AddReference();
    return this;
}

} // namespace kelm

// The font objects that measure and draw text as glyph quads: TOGL_Font_DFF draws from a
// distance-field font's atlas pages (scalable, or plain bitmap glyphs when the file says so);
// TOGL_Font_BMP stands for a QVFONT2 bitmap font, which has no atlas on the OpenGL path and so
// measures every character as 1 plus the gap and draws nothing. Per-character atlas coordinates
// and scaled metrics are tables of 65536 entries made once per font and scale, so measuring and
// drawing are lookups. Fonts are reference counted (TReferenceClass): the manager and every user
// holds one reference.
#pragma once

#include "render/dff_font.h"

#include <string>
#include <vector>

namespace kelm {

class TOGL_Font_Base : public TReferenceClass {
public:
    TOGL_Font_Base() = default;

    virtual int32_t GetStepH();
    virtual void AutoGenRange();
    virtual void SetScale(double value) { FScale = value; }
    virtual int32_t CharW(char16_t ch) = 0;
    virtual int32_t CharH(char16_t ch) = 0;
    virtual int32_t TextWidth(const std::u16string& s, int32_t gap) = 0;
    virtual int32_t TextIndex(const std::u16string& s, int32_t width, int32_t gap) = 0;
    virtual int32_t DrawChar(char16_t ch, float x, float y) = 0;
    virtual int32_t DrawText(const std::u16string& text, float x, float y) = 0;
    virtual void SetFontShader(float r, float g, float b, float a);
    virtual TOGL_Font_Base* GetFontWithScale(double /*scale*/) { return nullptr; }
    virtual void SetTempGap(int32_t gap);
    virtual void RemoveTempGap();

    const std::string& FontName() const { return FFontName; }
    double Scale() const { return FScale; }
    bool HasScale() const { return FHasScale; }
    int32_t StepH_NoScale() const { return FStepH; }
    uint16_t CharGap() const { return FCharGap; }
    void SetCharGap(uint16_t gap) { FCharGap = gap; }
    bool FFlipX = false;
    bool FFlipY = false;
    double Range() const { return FRange; }
    double Range2() const { return FRange2; }
    // The distance-field edge range the font shader gets (0, 0: worked out from the scale).
    void SetRange(double range, double range2) {
        FRange = range;
        FRange2 = range2;
    }

protected:
    double FScale = 1.0;
    std::string FFontName;
    int16_t FStepW = 0;
    uint16_t FStepH = 0;
    uint16_t FCharGap = 0;
    int16_t FLastGap = 0;
    bool FHasScale = false;
    double FRange = 0;
    double FRange2 = 0;
    float FAutoCal_Mi = 0.4f;
    float FAutoCal_1 = 0.25f;
    float FAutoCal_2 = 0.41f;
    float FAutoCal_Ma = 0.58f;
    float FAutoCal_3 = 0.2f;
};

struct TOGL_Font_DFF_CharData {
    float TexX = 0, TexY = 0, TexW = 0, TexH = 0;
    bool Used = false;
    uint32_t TexID = 0;
};

struct TOGL_Font_DFF_CharDataS {
    float OffX = 0, OffY = 0, W = 0, H = 0;
    int32_t Advance = 0;
    int32_t YOff = 0;
};

class TOGL_Font_DFF : public TOGL_Font_Base {
public:
    // Takes one reference on font (null: a font without characters).
    TOGL_Font_DFF(const std::string& fontName, double scale, TDistanceFieldFont* font);
    ~TOGL_Font_DFF() override;

    TOGL_FontTexInfo GetTextureInfo(char16_t charId) const;
    void SetScale(double value) override;
    int32_t CharW(char16_t ch) override;
    int32_t CharH(char16_t ch) override;
    int32_t TextWidth(const std::u16string& s, int32_t gap) override;
    int32_t TextIndex(const std::u16string& s, int32_t width, int32_t gap) override;
    int32_t DrawChar(char16_t ch, float x, float y) override;
    int32_t DrawText(const std::u16string& text, float x, float y) override;
    TOGL_Font_Base* GetFontWithScale(double scale) override;

    const TOGL_Font_DFF_CharData& CD(char16_t ch) const { return FCD[ch]; }
    const TOGL_Font_DFF_CharDataS& CDS(char16_t ch) const { return FCDS[ch]; }
    TDistanceFieldFont* Font() const { return FFont; }

protected:
    void BuildCharData();
    void BuildCharDataS();
    const TDFFChar& Linked(char16_t ch) const;

    TDistanceFieldFont* FFont = nullptr;
    std::vector<TOGL_Font_DFF_CharData> FCD;
    std::vector<TOGL_Font_DFF_CharDataS> FCDS;
};

class TQVFont;

class TOGL_Font_BMP : public TOGL_Font_DFF {
public:
    // Builds no glyphs from the bitmap font: there is no atlas for it on the OpenGL path.
    TOGL_Font_BMP(const std::string& fontName, double scale, const TQVFont* font);
    TOGL_Font_Base* GetFontWithScale(double scale) override;
};

} // namespace kelm

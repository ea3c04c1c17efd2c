// The Lua API's argument readers and its property table (kgui_set and kgui_get).
#include "core/diag/serr.h"
#include "kgui/kgui_checkbox.h"
#include "kgui/kgui_edit.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_lua_args.h"
#include "kgui/kgui_scroll.h"
#include "platform/utf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelm::kgui_lua {

// --- arguments and results ---

bool IsNumber(lua_State* L, int i) {
    return lua_type(L, i) == LUA_TNUMBER;
}

int32_t Int(lua_State* L, int i) {
    const double v = lua_tonumber(L, i);
    if (!std::isfinite(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(v));
}

double Num(lua_State* L, int i) {
    return lua_tonumber(L, i);
}

bool Bool(lua_State* L, int i) {
    return lua_toboolean(L, i) != 0;
}

std::string Text(lua_State* L, int i) {
    const int t = lua_type(L, i);
    if (t != LUA_TSTRING && t != LUA_TNUMBER) return {};
    size_t len = 0;
    const char* s = lua_tolstring(L, i, &len);
    return s ? std::string(s, len) : std::string();
}

std::u16string WideText(lua_State* L, int i) {
    return platform::Utf8ToUtf16(Text(L, i));
}

TKGUI_Colour Colour(lua_State* L, int i) {
    return {static_cast<float>(Int(L, i)) / 255.0f, static_cast<float>(Int(L, i + 1)) / 255.0f,
            static_cast<float>(Int(L, i + 2)) / 255.0f, static_cast<float>(Int(L, i + 3)) / 255.0f};
}

void PushText(lua_State* L, const std::string& s) {
    lua_pushlstring(L, s.data(), s.size());
}

void PushWide(lua_State* L, const std::u16string& s) {
    PushText(L, platform::Utf16ToUtf8(s));
}

void PushKeyNumber(lua_State* L, const char* key, double v) {
    lua_pushnumber(L, v);
    lua_setfield(L, -2, key);
}

void PushKeyBool(lua_State* L, const char* key, bool v) {
    lua_pushboolean(L, v);
    lua_setfield(L, -2, key);
}

void PushColour(lua_State* L, const TKGUI_Colour& c) {
    lua_createtable(L, 0, 4);
    PushKeyNumber(L, "red", c.R);
    PushKeyNumber(L, "green", c.G);
    PushKeyNumber(L, "blue", c.B);
    PushKeyNumber(L, "alpha", c.A);
}

void PushIntArray(lua_State* L, const int32_t* values, int32_t n) {
    lua_createtable(L, n, 0);
    for (int32_t i = 0; i < n; ++i) {
        lua_pushinteger(L, values[i]);
        lua_rawseti(L, -2, i + 1);
    }
}

void Report(const std::string& name, const std::string& message) {
    SError(name, message, nullptr);
}

namespace {

// --- property helpers ---

int32_t Int32(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(v, -2147483648.0, 2147483647.0)));
}

template <class T> T* As(TKGUI_Element* e) {
    return dynamic_cast<T*>(e);
}

int PushNum(lua_State* L, double v) {
    lua_pushnumber(L, v);
    return 1;
}

int PushInt(lua_State* L, int64_t v) {
    lua_pushinteger(L, static_cast<lua_Integer>(v));
    return 1;
}

int PushBool(lua_State* L, bool v) {
    lua_pushboolean(L, v);
    return 1;
}

int PushCol(lua_State* L, const TKGUI_Colour& c) {
    PushColour(L, c);
    return 1;
}

int PushStr(lua_State* L, const std::string& s) {
    PushText(L, s);
    return 1;
}

void SetStyle(TKGUI_Element* e, uint8_t bit, bool on) {
    if (on)
        e->FFont.Style = static_cast<uint8_t>(e->FFont.Style | bit);
    else
        e->FFont.Style = static_cast<uint8_t>(e->FFont.Style & ~bit);
}

// The colour fields a colour property names.
TKGUI_Colour& ColourField(TKGUI_Element* e, int32_t prop) {
    switch (prop) {
    case PROP_COL2:
        return e->FColour2;
    case PROP_HIGHLIGHTCOL:
        return e->FHighlightCol;
    case PROP_BEVEL_COL1:
        return e->FBevelCol1;
    case PROP_BEVEL_COL2:
        return e->FBevelCol2;
    case PROP_GRADIENT_COL1:
        return e->FGradientColour;
    case PROP_GRADIENT_COL2:
        return e->FGradientColour2;
    case PROP_MOUSEOVERCOL:
        return e->FMouseOverCol;
    case PROP_BORDER_COLOUR:
        return e->FBorder.Colour;
    case PROP_FONT_COL:
        return e->FFont.Colour;
    case PROP_FONT_COL_DISABLED:
        return e->FFont.Disabled;
    case PROP_FONT_COL_OVER:
        return e->FFont.MouseOver;
    case PROP_FONT_COL_BACK:
        return e->FFont.Background;
    default:
        return e->FColour;
    }
}

template <int32_t P> void SetColourProp(lua_State* L, TKGUI_Element* e) {
    ColourField(e, P) = Colour(L, 3);
}

template <int32_t P> int GetColourProp(lua_State* L, TKGUI_Element* e) {
    return PushCol(L, ColourField(e, P));
}

// Boolean fields by member pointer.
template <bool TKGUI_Element::*F> void SetFlag(lua_State* L, TKGUI_Element* e) {
    e->*F = Bool(L, 3);
}

template <bool TKGUI_Element::*F> int GetFlag(lua_State* L, TKGUI_Element* e) {
    return PushBool(L, e->*F);
}

template <uint8_t Bit> void SetStyleProp(lua_State* L, TKGUI_Element* e) {
    SetStyle(e, Bit, Bool(L, 3));
}

template <uint8_t Bit> int GetStyleProp(lua_State* L, TKGUI_Element* e) {
    return PushBool(L, (e->FFont.Style & Bit) != 0);
}

template <class F> void WithLabel(TKGUI_Element* e, F f) {
    if (auto* l = As<TKGUI_Label>(e)) f(l);
}

// A matrix from up to 16 numbers of a table in traversal order; other values are skipped.
TRMatrix ToMatrix(lua_State* L, int i) {
    TRMatrix m = IdentityMatrix();
    if (lua_type(L, i) != LUA_TTABLE) return m;
    int n = 0;
    lua_pushnil(L);
    while (lua_next(L, i) != 0) {
        if (n < 16 && lua_type(L, -1) == LUA_TNUMBER) {
            m.m[n / 4][n % 4] = static_cast<float>(lua_tonumber(L, -1));
            ++n;
        }
        lua_pop(L, 1);
    }
    return m;
}

std::array<PropEntry, KGUI_PROP_COUNT> BuildTable() {
    std::array<PropEntry, KGUI_PROP_COUNT> t{};
    // Position and size.
    t[PROP_X] = {[](lua_State* L, TKGUI_Element* e) { e->FX = Int(L, 3); },
                 [](lua_State* L, TKGUI_Element* e) { return PushInt(L, Int32(e->FX)); }};
    t[PROP_Y] = {[](lua_State* L, TKGUI_Element* e) { e->FY = Int(L, 3); },
                 [](lua_State* L, TKGUI_Element* e) { return PushInt(L, Int32(e->FY)); }};
    t[PROP_W] = {[](lua_State* L, TKGUI_Element* e) { e->SetWidth(Int(L, 3)); },
                 [](lua_State* L, TKGUI_Element* e) { return PushInt(L, Int32(e->FW)); }};
    t[PROP_H] = {[](lua_State* L, TKGUI_Element* e) { e->SetHeight(Int(L, 3)); },
                 [](lua_State* L, TKGUI_Element* e) { return PushInt(L, Int32(e->FH)); }};
    t[PROP_XF] = {[](lua_State* L, TKGUI_Element* e) { e->FX = Num(L, 3); },
                  [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FX); }};
    t[PROP_YF] = {[](lua_State* L, TKGUI_Element* e) { e->FY = Num(L, 3); },
                  [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FY); }};
    t[PROP_WF] = {[](lua_State* L, TKGUI_Element* e) { e->SetWidth(Num(L, 3)); },
                  [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FW); }};
    t[PROP_HF] = {[](lua_State* L, TKGUI_Element* e) { e->SetHeight(Num(L, 3)); },
                  [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FH); }};
    t[PROP_ABS_X] = {[](lua_State*, TKGUI_Element*) {},
                     [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->GetAbsX()); }};
    t[PROP_ABS_Y] = {[](lua_State*, TKGUI_Element*) {},
                     [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->GetAbsY()); }};
    // Colours.
    t[PROP_COL1] = {SetColourProp<PROP_COL1>, GetColourProp<PROP_COL1>};
    t[PROP_COL2] = {SetColourProp<PROP_COL2>, GetColourProp<PROP_COL2>};
    t[PROP_HIGHLIGHTCOL] = {SetColourProp<PROP_HIGHLIGHTCOL>, GetColourProp<PROP_HIGHLIGHTCOL>};
    t[PROP_BEVEL_COL1] = {SetColourProp<PROP_BEVEL_COL1>, GetColourProp<PROP_BEVEL_COL1>};
    t[PROP_BEVEL_COL2] = {SetColourProp<PROP_BEVEL_COL2>, GetColourProp<PROP_BEVEL_COL2>};
    t[PROP_GRADIENT_COL1] = {SetColourProp<PROP_GRADIENT_COL1>, GetColourProp<PROP_GRADIENT_COL1>};
    t[PROP_GRADIENT_COL2] = {SetColourProp<PROP_GRADIENT_COL2>, GetColourProp<PROP_GRADIENT_COL2>};
    t[PROP_MOUSEOVERCOL] = {SetColourProp<PROP_MOUSEOVERCOL>, GetColourProp<PROP_MOUSEOVERCOL>};
    t[PROP_BORDER_COLOUR] = {SetColourProp<PROP_BORDER_COLOUR>, GetColourProp<PROP_BORDER_COLOUR>};
    t[PROP_FONT_COL] = {SetColourProp<PROP_FONT_COL>, GetColourProp<PROP_FONT_COL>};
    t[PROP_FONT_COL_DISABLED] = {SetColourProp<PROP_FONT_COL_DISABLED>,
                                 GetColourProp<PROP_FONT_COL_DISABLED>};
    t[PROP_FONT_COL_OVER] = {SetColourProp<PROP_FONT_COL_OVER>, GetColourProp<PROP_FONT_COL_OVER>};
    t[PROP_FONT_COL_BACK] = {SetColourProp<PROP_FONT_COL_BACK>, GetColourProp<PROP_FONT_COL_BACK>};
    t[PROP_OUTLINE2SETTING] = {
        [](lua_State* L, TKGUI_Element* e) {
            e->FOutline2Colour = Colour(L, 3);
            e->FOutline2Min = static_cast<float>(Num(L, 7));
            e->FOutline2Max = static_cast<float>(Num(L, 8));
        },
        // Read back as the colour table with the two numbers as min= and max=.
        [](lua_State* L, TKGUI_Element* e) {
            PushColour(L, e->FOutline2Colour);
            PushKeyNumber(L, "min", e->FOutline2Min);
            PushKeyNumber(L, "max", e->FOutline2Max);
            return 1;
        }};
    t[PROP_ALPHA] = {[](lua_State* L, TKGUI_Element* e) { e->FAlpha = Int(L, 3) / 255.0f; },
                     [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FAlpha * 255.0); }};
    // Flags.
    t[PROP_GRADIENT] = {SetFlag<&TKGUI_Element::FGradient>, GetFlag<&TKGUI_Element::FGradient>};
    t[PROP_VISIBLE] = {[](lua_State* L, TKGUI_Element* e) { e->SetVisible(Bool(L, 3)); },
                       GetFlag<&TKGUI_Element::FVisible>};
    t[PROP_DISABLED] = {[](lua_State* L, TKGUI_Element* e) { e->SetDisabled(Bool(L, 3)); },
                        GetFlag<&TKGUI_Element::FDisabled>};
    t[PROP_NOMOUSEEVT] = {SetFlag<&TKGUI_Element::FNoMouseEvent>,
                          GetFlag<&TKGUI_Element::FNoMouseEvent>};
    t[PROP_NOMOUSEEVTTHIS] = {SetFlag<&TKGUI_Element::FNoMouseEventOnlyThis>,
                              GetFlag<&TKGUI_Element::FNoMouseEventOnlyThis>};
    t[PROP_NOMOUSEEVTR] = {SetFlag<&TKGUI_Element::FNoMouseRightClick>,
                           GetFlag<&TKGUI_Element::FNoMouseRightClick>};
    t[PROP_AUTOSIZE] = {SetFlag<&TKGUI_Element::FAutosize>, GetFlag<&TKGUI_Element::FAutosize>};
    t[PROP_BEVEL] = {SetFlag<&TKGUI_Element::FBevel>, GetFlag<&TKGUI_Element::FBevel>};
    t[PROP_TEXTURE_BLEND] = {SetFlag<&TKGUI_Element::FTexture_Blend>,
                             GetFlag<&TKGUI_Element::FTexture_Blend>};
    t[PROP_TILE] = {SetFlag<&TKGUI_Element::FTile>, GetFlag<&TKGUI_Element::FTile>};
    t[PROP_EDGES] = {SetFlag<&TKGUI_Element::FCorners>, GetFlag<&TKGUI_Element::FCorners>};
    t[PROP_SHADOWTEXT] = {SetFlag<&TKGUI_Element::FShadowText>,
                          GetFlag<&TKGUI_Element::FShadowText>};
    t[PROP_ANIM_LOOP] = {SetFlag<&TKGUI_Element::FLoopAnim>, GetFlag<&TKGUI_Element::FLoopAnim>};
    t[PROP_OVERDRAW] = {SetFlag<&TKGUI_Element::FOverdraw>, GetFlag<&TKGUI_Element::FOverdraw>};
    t[PROP_SUBTEXTURE] = {SetFlag<&TKGUI_Element::FSubTexture>,
                          GetFlag<&TKGUI_Element::FSubTexture>};
    t[PROP_SCISSOR] = {SetFlag<&TKGUI_Element::FScissor>, GetFlag<&TKGUI_Element::FScissor>};
    t[PROP_SMOOTHSCROLL] = {SetFlag<&TKGUI_Element::FSmoothScroll>,
                            GetFlag<&TKGUI_Element::FSmoothScroll>};
    t[PROP_NODRAWOUTSIDEPARENT] = {SetFlag<&TKGUI_Element::FNoDrawOutsideParent>,
                                   GetFlag<&TKGUI_Element::FNoDrawOutsideParent>};
    t[PROP_ANIM_PLAY] = {[](lua_State* L, TKGUI_Element* e) { e->DoPlayAnim(Bool(L, 3)); },
                         GetFlag<&TKGUI_Element::FPlayAnim>};
    t[PROP_WORDWRAP] = {[](lua_State* L, TKGUI_Element* e) { e->SetWrap(Bool(L, 3)); },
                        GetFlag<&TKGUI_Element::FWordWrap>};
    t[PROP_TEXTURE_LINEAR] = {
        [](lua_State* L, TKGUI_Element* e) { e->FTextures[0].Linear = Bool(L, 3); },
        [](lua_State* L, TKGUI_Element* e) { return PushBool(L, e->FTextures[0].Linear); }};
    t[PROP_STRIKETHROUGH] = {SetStyleProp<fsStrikeThrough>, GetStyleProp<fsStrikeThrough>};
    t[PROP_UNDERLINE] = {SetStyleProp<fsUnderline>, GetStyleProp<fsUnderline>};
    t[PROP_OUTLINE] = {SetStyleProp<fsOutline>, GetStyleProp<fsOutline>};
    t[PROP_OUTLINE2] = {SetStyleProp<fsOutline2>, GetStyleProp<fsOutline2>};
    // Fonts.
    t[PROP_FONT_FLIP] = {[](lua_State* L, TKGUI_Element* e) {
                             e->FFont.FlipX = Bool(L, 3);
                             e->FFont.FlipY = Bool(L, 4);
                         },
                         nullptr};
    t[PROP_FONT_NAME] = {[](lua_State* L, TKGUI_Element* e) { e->SetFontName(Text(L, 3)); },
                         [](lua_State* L, TKGUI_Element* e) { return PushStr(L, e->FFont.Name); }};
    t[PROP_FONT_SCALE] = {
        [](lua_State* L, TKGUI_Element* e) { e->SetFontScale(Num(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FFont.Scale); }};
    t[PROP_FONT_CHARGAP] = {
        [](lua_State* L, TKGUI_Element* e) { e->FFont.CharGap = static_cast<uint16_t>(Int(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushInt(L, e->FFont.CharGap); }};
    // Textures and images.
    t[PROP_TEXTURE] = {
        [](lua_State* L, TKGUI_Element* e) { e->SetTexture(Text(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushStr(L, e->FTextures[0].Filename); }};
    t[PROP_TEXTURE2] = {
        [](lua_State* L, TKGUI_Element* e) { e->SetTexture2(Text(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushStr(L, e->FTextures[1].Filename); }};
    t[PROP_TEXTURE3] = {
        [](lua_State* L, TKGUI_Element* e) { e->SetTexture3(Text(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushStr(L, e->FTextures[2].Filename); }};
    t[PROP_GLYPH] = {[](lua_State* L, TKGUI_Element* e) { e->SetGlyph(Text(L, 3)); },
                     [](lua_State* L, TKGUI_Element* e) { return PushStr(L, e->FGlyph.Filename); }};
    t[PROP_EDGES_TEXTURE] = {
        [](lua_State* L, TKGUI_Element* e) { e->SetTextureCorners(Text(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushStr(L, e->FTextureCorners.Filename); }};
    t[PROP_FALLBTEXTURE] = {
        [](lua_State* L, TKGUI_Element* e) { e->FFallbackTexture = Text(L, 3); },
        [](lua_State* L, TKGUI_Element* e) { return PushStr(L, e->FFallbackTexture); }};
    t[PROP_MASK] = {[](lua_State* L, TKGUI_Element* e) { e->SetMask(Text(L, 3)); },
                    [](lua_State*, TKGUI_Element*) { return 0; }};
    t[PROP_SUBCOORDS] = {[](lua_State* L, TKGUI_Element* e) {
                             e->FSubCoords =
                                 SetSubCoords(Int(L, 3), Int(L, 4), Int(L, 5), Int(L, 6));
                         },
                         [](lua_State* L, TKGUI_Element* e) {
                             PushIntArray(L, e->FSubCoords.data(), 4);
                             return 1;
                         }};
    // Small integers.
    t[PROP_GLYPH_ALIGN] = {[](lua_State* L, TKGUI_Element* e) {
                               const int32_t v = Int(L, 3);
                               if (v >= 0 && v <= 2) e->FGlyph_Align = static_cast<TKGUI_AlignH>(v);
                           },
                           [](lua_State* L, TKGUI_Element* e) {
                               return PushInt(L, static_cast<int32_t>(e->FGlyph_Align));
                           }};
    t[PROP_BORDER_SIZE] = {
        [](lua_State* L, TKGUI_Element* e) { e->FBorder.Size = static_cast<uint8_t>(Int(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushInt(L, e->FBorder.Size); }};
    t[PROP_BORDER_TYPE] = {[](lua_State* L, TKGUI_Element* e) {
                               const int32_t v = Int(L, 3);
                               if (v >= 0 && v <= 2)
                                   e->FBorder._Type = static_cast<TKGUI_BorderType>(v);
                           },
                           [](lua_State* L, TKGUI_Element* e) {
                               return PushInt(L, static_cast<int32_t>(e->FBorder._Type));
                           }};
    t[PROP_TAG] = {[](lua_State* L, TKGUI_Element* e) { e->FTag = Int(L, 3); },
                   [](lua_State* L, TKGUI_Element* e) { return PushInt(L, e->FTag); }};
    t[PROP_SCISSOR_BORDER] = {
        [](lua_State* L, TKGUI_Element* e) { e->FScissorBorder = Int(L, 3); },
        [](lua_State* L, TKGUI_Element* e) { return PushInt(L, e->FScissorBorder); }};
    t[PROP_SHADER_TIME] = {
        [](lua_State* L, TKGUI_Element* e) { e->FShaderTime = static_cast<float>(Num(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FShaderTime); }};
    t[PROP_TILESCALEX] = {
        [](lua_State* L, TKGUI_Element* e) { e->FTileScaleX = static_cast<float>(Num(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FTileScaleX); }};
    t[PROP_TILESCALEY] = {
        [](lua_State* L, TKGUI_Element* e) { e->FTileScaleY = static_cast<float>(Num(L, 3)); },
        [](lua_State* L, TKGUI_Element* e) { return PushNum(L, e->FTileScaleY); }};
    t[PROP_ANCHOR] = {[](lua_State* L, TKGUI_Element* e) {
                          e->FAnchor = SetAnchor(Bool(L, 3), Bool(L, 4), Bool(L, 5), Bool(L, 6));
                      },
                      [](lua_State* L, TKGUI_Element* e) {
                          lua_createtable(L, 0, 4);
                          PushKeyBool(L, "top", e->FAnchor.Top);
                          PushKeyBool(L, "left", e->FAnchor.Left);
                          PushKeyBool(L, "right", e->FAnchor.Right);
                          PushKeyBool(L, "bottom", e->FAnchor.Bottom);
                          return 1;
                      }};
    t[PROP_HINT] = {[](lua_State* L, TKGUI_Element* e) { e->SetHint(WideText(L, 3)); },
                    [](lua_State* L, TKGUI_Element* e) {
                        PushWide(L, e->FHint);
                        return 1;
                    }};
    t[PROP_TEXT] = {[](lua_State* L, TKGUI_Element* e) {
                        if (auto* list = As<TKGUI_Listbox>(e))
                            list->SetText(WideText(L, 3));
                        else
                            WithLabel(e, [L](TKGUI_Label* l) { l->SetText(WideText(L, 3)); });
                    },
                    [](lua_State* L, TKGUI_Element* e) {
                        if (auto* list = As<TKGUI_Listbox>(e)) {
                            PushWide(L, list->GetText());
                            return 1;
                        }
                        auto* l = As<TKGUI_Label>(e);
                        if (!l) return 0;
                        PushWide(L, l->GetText());
                        return 1;
                    }};
    // Attachments, shaders, blending, rotation.
    t[PROP_SCROLLBAR] = {[](lua_State* L, TKGUI_Element* e) { e->SetScrollbar(Int(L, 3), 0); },
                         [](lua_State* L, TKGUI_Element*) { return PushInt(L, -1); }};
    t[PROP_SCROLLBAR2] = {[](lua_State* L, TKGUI_Element* e) { e->SetScrollbar(Int(L, 3), 1); },
                          [](lua_State* L, TKGUI_Element*) { return PushInt(L, -1); }};
    t[PROP_SHADER] = {[](lua_State* L, TKGUI_Element* e) {
                          e->SetShader(Text(L, 3), Int(L, 4), Int(L, 5), 0, 0, 0, 0);
                      },
                      [](lua_State* L, TKGUI_Element*) { return PushInt(L, -1); }};
    t[PROP_SHADER_CUSTOM] = {[](lua_State* L, TKGUI_Element* e) {
                                 e->SetShader_Custom(
                                     static_cast<float>(Num(L, 3)), static_cast<float>(Num(L, 4)),
                                     static_cast<float>(Num(L, 5)), static_cast<float>(Num(L, 6)));
                             },
                             nullptr};
    t[PROP_BLENDFUNC] = {[](lua_State* L, TKGUI_Element* e) {
                             e->SetBlendFunc(static_cast<uint32_t>(Int(L, 3)),
                                             static_cast<uint32_t>(Int(L, 4)));
                         },
                         [](lua_State*, TKGUI_Element*) { return 0; }};
    t[PROP_ROTATE] = {[](lua_State* L, TKGUI_Element* e) {
                          e->SetRotate(static_cast<uint8_t>(Int(L, 3)), Bool(L, 5),
                                       static_cast<float>(Num(L, 4)));
                      },
                      [](lua_State*, TKGUI_Element*) { return 0; }};
    t[PROP_ROTATE_MATRIX] = {
        [](lua_State* L, TKGUI_Element* e) { e->SetRotateMatrix(ToMatrix(L, 3), Bool(L, 4)); },
        nullptr};
    t[PROP_CHILDIDS] = {nullptr, [](lua_State* L, TKGUI_Element* e) {
                            if (e->Children().empty()) {
                                lua_pushnil(L);
                                return 1;
                            }
                            std::vector<int32_t> ids;
                            for (const auto& c : e->Children())
                                ids.push_back(c->FID);
                            PushIntArray(L, ids.data(), static_cast<int32_t>(ids.size()));
                            return 1;
                        }};
    // Label kinds.
    t[PROP_HALIGN] = {[](lua_State* L, TKGUI_Element* e) {
                          WithLabel(e, [L](TKGUI_Label* l) {
                              const int32_t v = Int(L, 3);
                              if (v >= 0 && v <= 2) l->FTA = static_cast<TKGUI_AlignH>(v);
                          });
                      },
                      [](lua_State* L, TKGUI_Element* e) {
                          auto* l = As<TKGUI_Label>(e);
                          return l ? PushInt(L, static_cast<int32_t>(l->FTA)) : 0;
                      }};
    t[PROP_VALIGN] = {[](lua_State* L, TKGUI_Element* e) {
                          WithLabel(e, [L](TKGUI_Label* l) {
                              const int32_t v = Int(L, 3);
                              if (v >= 0 && v <= 2) l->FTAV = static_cast<TKGUI_AlignV>(v);
                          });
                      },
                      [](lua_State* L, TKGUI_Element* e) {
                          auto* l = As<TKGUI_Label>(e);
                          return l ? PushInt(L, static_cast<int32_t>(l->FTAV)) : 0;
                      }};
    t[PROP_TEXTCASE] = {[](lua_State* L, TKGUI_Element* e) {
                            WithLabel(e, [L](TKGUI_Label* l) {
                                const int32_t v = Int(L, 3);
                                if (v >= 0 && v <= 3) l->SetTC(static_cast<TKGUI_TextCase>(v));
                            });
                        },
                        [](lua_State* L, TKGUI_Element* e) {
                            auto* l = As<TKGUI_Label>(e);
                            return l ? PushInt(L, static_cast<int32_t>(l->FTC)) : 0;
                        }};
    t[PROP_AUTOMAXWIDTH] = {[](lua_State* L, TKGUI_Element* e) {
                                WithLabel(e, [L](TKGUI_Label* l) { l->FMaxAutoWidth = Int(L, 3); });
                            },
                            [](lua_State* L, TKGUI_Element* e) {
                                auto* l = As<TKGUI_Label>(e);
                                return l ? PushInt(L, l->FMaxAutoWidth) : 0;
                            }};
    t[PROP_NOHIGHLIGHT] = {[](lua_State* L, TKGUI_Element* e) {
                               WithLabel(e, [L](TKGUI_Label* l) { l->FNoHighlight = Bool(L, 3); });
                           },
                           [](lua_State* L, TKGUI_Element* e) {
                               auto* l = As<TKGUI_Label>(e);
                               return l ? PushBool(L, l->FNoHighlight) : 0;
                           }};
    t[PROP_TOPDOWN] = {[](lua_State* L, TKGUI_Element* e) {
                           WithLabel(e, [L](TKGUI_Label* l) { l->FTopDown = Bool(L, 3); });
                       },
                       [](lua_State* L, TKGUI_Element* e) {
                           auto* l = As<TKGUI_Label>(e);
                           return l ? PushBool(L, l->FTopDown) : 0;
                       }};
    t[PROP_DOWN_PIXELS] = {[](lua_State* L, TKGUI_Element* e) {
                               WithLabel(e, [L](TKGUI_Label* l) { l->FDownPixels = Int(L, 3); });
                           },
                           [](lua_State* L, TKGUI_Element* e) {
                               auto* l = As<TKGUI_Label>(e);
                               return l ? PushInt(L, l->FDownPixels) : 0;
                           }};
    t[PROP_SCROLL_TEXT] = {[](lua_State* L, TKGUI_Element* e) {
                               WithLabel(e, [L](TKGUI_Label* l) { l->SetScrollText(Bool(L, 3)); });
                           },
                           [](lua_State* L, TKGUI_Element* e) {
                               auto* l = As<TKGUI_Label>(e);
                               return l ? PushBool(L, l->FScrollText) : 0;
                           }};
    // Edits.
    t[PROP_INVALIDCHARS] = {[](lua_State* L, TKGUI_Element* e) {
                                if (auto* ed = As<TKGUI_Edit>(e))
                                    ed->FInvalidChars = WideText(L, 3);
                            },
                            [](lua_State*, TKGUI_Element*) { return 0; }};
    t[PROP_ISPASSWORD] = {[](lua_State* L, TKGUI_Element* e) {
                              if (auto* ed = As<TKGUI_Edit>(e)) ed->FIsPassword = Bool(L, 3);
                          },
                          [](lua_State* L, TKGUI_Element* e) {
                              auto* ed = As<TKGUI_Edit>(e);
                              return ed ? PushBool(L, ed->FIsPassword) : 0;
                          }};
    t[PROP_CURSORPOS] = {[](lua_State*, TKGUI_Element*) {},
                         [](lua_State* L, TKGUI_Element* e) {
                             auto* ed = As<TKGUI_Edit>(e);
                             return ed ? PushInt(L, ed->FCursorPos) : 0;
                         }};
    // Scroll bars and boxes.
    t[PROP_VERTICAL] = {[](lua_State* L, TKGUI_Element* e) {
                            if (auto* b = As<TKGUI_Scrollbar>(e)) b->FScrollType = Bool(L, 3);
                        },
                        [](lua_State* L, TKGUI_Element* e) {
                            auto* b = As<TKGUI_Scrollbar>(e);
                            return b ? PushBool(L, b->FScrollType) : 0;
                        }};
    t[PROP_SCROLLSIZEADJUST] = {[](lua_State* L, TKGUI_Element* e) {
                                    if (auto* b = As<TKGUI_Scrollbar>(e))
                                        b->FScrollSizeAdjust = Bool(L, 3);
                                },
                                [](lua_State* L, TKGUI_Element* e) {
                                    auto* b = As<TKGUI_Scrollbar>(e);
                                    return b ? PushBool(L, b->FScrollSizeAdjust) : 0;
                                }};
    t[PROP_AUTOHIDESCROLL] = {[](lua_State* L, TKGUI_Element* e) {
                                  if (auto* b = As<TKGUI_Scrollbar>(e))
                                      b->FAutoHideScrollbar = Bool(L, 3);
                                  else if (auto* x = As<TKGUI_ScrollBox>(e))
                                      x->FAutoHideScrollbar = Bool(L, 3);
                              },
                              [](lua_State* L, TKGUI_Element* e) {
                                  if (auto* b = As<TKGUI_Scrollbar>(e))
                                      return PushBool(L, b->FAutoHideScrollbar);
                                  if (auto* x = As<TKGUI_ScrollBox>(e))
                                      return PushBool(L, x->FAutoHideScrollbar);
                                  return 0;
                              }};
    // The kinds' own properties: nothing on kinds they do not belong to; the kinds' files set
    // their entries.
    t[PROP_CHECKED] = {[](lua_State* L, TKGUI_Element* e) {
                           if (auto* c = As<TKGUI_CheckBox>(e)) c->SetChecked(Bool(L, 3));
                       },
                       [](lua_State* L, TKGUI_Element* e) {
                           auto* c = As<TKGUI_CheckBox>(e);
                           return c ? PushBool(L, c->FChecked) : 0;
                       }};
    t[PROP_MINMAX] = {[](lua_State* L, TKGUI_Element* e) {
                          if (auto* p = As<TKGUI_ProgressBar>(e)) {
                              p->FMin = Int(L, 3);
                              p->FMax = Int(L, 4);
                          }
                      },
                      [](lua_State* L, TKGUI_Element* e) {
                          auto* p = As<TKGUI_ProgressBar>(e);
                          if (!p) return 0;
                          lua_createtable(L, 0, 2);
                          PushKeyNumber(L, "min", p->FMin);
                          PushKeyNumber(L, "max", p->FMax);
                          return 1;
                      }};
    t[PROP_PROGRESS] = {[](lua_State* L, TKGUI_Element* e) {
                            if (auto* p = As<TKGUI_ProgressBar>(e)) p->SetProgress(Int(L, 3));
                        },
                        [](lua_State* L, TKGUI_Element* e) {
                            auto* p = As<TKGUI_ProgressBar>(e);
                            return p ? PushInt(L, p->FProgress) : 0;
                        }};
    // List boxes.
    t[PROP_INDEX] = {[](lua_State* L, TKGUI_Element* e) {
                         if (auto* list = As<TKGUI_Listbox>(e))
                             list->SetIndex(Int(L, 3));
                         else if (auto* custom = As<TKGUI_CustomListBox>(e))
                             custom->SetItemIndex(Int(L, 3));
                     },
                     [](lua_State* L, TKGUI_Element* e) {
                         if (auto* list = As<TKGUI_Listbox>(e)) return PushInt(L, list->FIndex);
                         if (auto* custom = As<TKGUI_CustomListBox>(e))
                             return PushInt(L, custom->FItemIndex);
                         return 0;
                     }};
    t[PROP_ITEMHEIGHT] = {[](lua_State* L, TKGUI_Element* e) {
                              if (auto* custom = As<TKGUI_CustomListBox>(e))
                                  custom->SetItemHeight(Int(L, 3));
                          },
                          [](lua_State* L, TKGUI_Element* e) {
                              auto* custom = As<TKGUI_CustomListBox>(e);
                              return custom ? PushInt(L, custom->FItemHeight) : 0;
                          }};
    t[PROP_LINE] = {nullptr, [](lua_State* L, TKGUI_Element* e) {
                        auto* list = As<TKGUI_Listbox>(e);
                        if (!list) return 0;
                        PushWide(L, list->GetString(Int(L, 3)));
                        return 1;
                    }};
    return t;
}

} // namespace

// Hooks for the kinds' own properties (check box, progress bar, list boxes): their files fill
// these entries.
std::array<PropEntry, KGUI_PROP_COUNT>& PropTable() {
    static std::array<PropEntry, KGUI_PROP_COUNT> table = BuildTable();
    return table;
}

const PropEntry* FindProp(int32_t prop) {
    if (prop < 0 || prop >= KGUI_PROP_COUNT) return nullptr;
    const PropEntry& p = PropTable()[static_cast<size_t>(prop)];
    if (!p.set && !p.get) return nullptr;
    return &p;
}

} // namespace kelm::kgui_lua

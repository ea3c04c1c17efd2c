// The small records and closed sets every GUI element uses: colours, anchors, sizes, borders,
// hit masks, font settings, alignments, the element kinds the registry makes and the numbers of
// the Lua callback texts.
#pragma once

#include "render/matrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TKGUI_Colour {
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 0;
};

// Stored left, top, right, bottom.
struct TKGUI_Anchor {
    bool Left = true;
    bool Top = true;
    bool Right = false;
    bool Bottom = false;
};

struct TKGUI_Size {
    double X = 0;
    double Y = 0;
    double W = 0;
    double H = 0;
};

enum class TKGUI_BorderType : uint8_t { btNone = 0, btInner = 1, btOuter = 2 };

struct TKGUI_Border {
    uint8_t Size = 1;
    TKGUI_BorderType _Type = TKGUI_BorderType::btNone;
    TKGUI_Colour Colour{0, 0, 1, 1};
};

// One bit per pixel, least significant bit first, rows from the top.
struct TKGUI_Mask {
    std::vector<uint8_t> Data;
    int32_t W = 0;
    int32_t H = 0;
};

// TKGUI_FontStyles bits.
constexpr uint8_t fsStrikeThrough = 1 << 0;
constexpr uint8_t fsUnderline = 1 << 1;
constexpr uint8_t fsOutline = 1 << 2;
constexpr uint8_t fsOutline2 = 1 << 3;

class TOGL_Font_Base;

struct TKGUI_Font {
    TOGL_Font_Base* Font = nullptr; // the font manager's, not owned
    std::string Name;
    TKGUI_Colour Colour;
    TKGUI_Colour Disabled;
    TKGUI_Colour MouseOver;
    TKGUI_Colour Background;
    uint8_t Style = 0;
    double Scale = 1.0;
    double MinRange = 0;
    double MaxRange = 0;
    uint16_t CharGap = 0;
    bool FlipX = false;
    bool FlipY = false;
};

enum class TKGUI_AlignH : uint8_t { ahLeft = 0, ahMiddle = 1, ahRight = 2 };
enum class TKGUI_AlignV : uint8_t { avTop = 0, avMiddle = 1, avBottom = 2 };
enum class TKGUI_TextCase : uint8_t { tcNormal = 0, tcLower = 1, tcUpper = 2, tcTitle = 3 };
enum class TRotateMode : uint8_t { rtAngle = 0, rtMatrix = 1 };

using TRMatrix = TMatrix4f;

// The element kinds (the Lua API's TYPE_ numbers).
enum TKGUI_Kind : int32_t {
    TYPE_ELEMENT = 0,
    TYPE_LABEL = 1,
    TYPE_CHECKBOX = 2,
    TYPE_PROGRESSBAR = 3,
    TYPE_LISTBOX = 4,
    TYPE_SCROLLBAR = 5,
    TYPE_EDIT = 6,
    TYPE_TEXTBOX = 7,
    TYPE_SCROLLBOX = 8,
    TYPE_CUSTOMLISTBOX = 9,
    TYPE_IMAGEBUTTON = 10,
    TYPE_SPRITEMAPBUTTON = 11,
    TYPE_UNITLIST = 12,
    TYPE_SPRITEMAPBUTTONS = 13,
    TYPE_LABELCELLS = 14,
    KGUI_KIND_COUNT = 15,
};

// The callback texts (the Lua API's CALLBACK_ numbers); each element keeps one text per number.
enum TKGUI_CallbackId : int32_t {
    CALLBACK_MOUSEOVER = 0,
    CALLBACK_MOUSELEAVE = 1,
    CALLBACK_MOUSEDOWN = 2,
    CALLBACK_MOUSEMOVE = 3,
    CALLBACK_MOUSEUP = 4,
    CALLBACK_CHECKED = 5,
    CALLBACK_MOUSEMOVEANY = 6,
    CALLBACK_RESIZED = 7,
    CALLBACK_INDEXSET = 8,
    CALLBACK_MOUSEUPANY = 9,
    CALLBACK_MOUSECLICK = 10,
    CALLBACK_KEYDOWN = 11,
    CALLBACK_KEYUP = 12,
    CALLBACK_PROGRESS = 13,
    CALLBACK_ITEMADDED = 14,
    CALLBACK_ITEMDELETED = 15,
    CALLBACK_ITEMUPDATED = 16,
    CALLBACK_ITEMSELECTED = 17,
    CALLBACK_ITEMUNSELECTED = 18,
    CALLBACK_ANIMEND = 19,
    CALLBACK_DISABLED = 20,
    CALLBACK_HIDDEN = 21,
    CALLBACK_MOUSEDBLCLICK = 22,
    CALLBACK_ITEMCLICKED = 23,
    CALLBACK_KEYPRESS = 24,
    CALLBACK_MOUSEWHEEL = 25,
    CALLBACK_VISIBILITY = 26,
    KGUI_CALLBACK_COUNT = 27,
};

TKGUI_Colour SetColour(float r, float g, float b, float a);
// c is 0xRRGGBB.
TKGUI_Colour SetColourBGRI(int32_t c, float a);
// The flags are given left, right, top, bottom.
TKGUI_Anchor SetAnchor(bool left, bool right, bool top, bool bottom);
std::array<int32_t, 4> SetSubCoords(int32_t x, int32_t y, int32_t w, int32_t h);

// Pixel positions and sizes are worked with in 32 bits. Scripts may set any 32-bit value and
// anchors grow it further, so whole-pixel values are held within +-KGUI_COORD_LIMIT: far beyond
// any screen, yet a sum or difference of a few of them cannot overflow.
constexpr int32_t KGUI_COORD_LIMIT = 1 << 28;

// A position or size truncated towards zero to whole pixels, saturated at the limit (not a
// number gives 0).
inline int32_t KGUI_Trunc(double v) {
    if (!(v == v)) return 0;
    if (v >= KGUI_COORD_LIMIT) return KGUI_COORD_LIMIT;
    if (v <= -KGUI_COORD_LIMIT) return -KGUI_COORD_LIMIT;
    return static_cast<int32_t>(std::trunc(v));
}

// A point moved into a child's coordinates (or by a scroll offset): p - offset, saturated at
// the limit.
inline int32_t KGUI_Offset(int32_t p, int64_t offset) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(p) - offset, -KGUI_COORD_LIMIT, KGUI_COORD_LIMIT));
}

} // namespace kelm

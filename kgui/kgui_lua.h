// The KGUI Lua API: the functions, TYPE_/PROP_/CALLBACK_ and other constants through which the
// interface scripts build and drive the GUI. They are registered on the raw Lua state of the
// GUI's instance (KGUI_RegisterLuaApi, called by that instance's opening).
//
// Errors go through SError under the function's error name. While a GUI handler is installed
// (KGUI_SErr_CB) an error raised inside one of these functions becomes a Lua error
// "name - message" of the calling chunk; it is raised only after the function's own C++ state
// is gone, so the Lua error's long jump never crosses a live C++ object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

// The PROP_ numbers.
enum TKGUI_Prop : int32_t {
    PROP_X = 0,
    PROP_Y = 1,
    PROP_W = 2,
    PROP_H = 3,
    PROP_COL1 = 4,
    PROP_COL2 = 5,
    PROP_FONT_COL = 6,
    PROP_FONT_NAME = 7,
    PROP_GRADIENT = 8,
    PROP_TEXTURE = 9,
    PROP_TEXT = 10,
    PROP_VISIBLE = 11,
    PROP_ANCHOR = 12,
    PROP_HALIGN = 13,
    PROP_NOMOUSEEVT = 14,
    PROP_TEXTURE2 = 15,
    PROP_CHECKED = 16,
    PROP_MINMAX = 17,
    PROP_PROGRESS = 18,
    PROP_ALPHA = 19,
    PROP_SCROLLBAR = 20,
    PROP_INDEX = 21,
    PROP_HIGHLIGHTCOL = 22,
    PROP_DISABLED = 23,
    PROP_FONT_COL_DISABLED = 24,
    PROP_FONT_COL_OVER = 25,
    PROP_AUTOSIZE = 26,
    PROP_BEVEL = 27,
    PROP_BEVEL_COL1 = 28,
    PROP_BEVEL_COL2 = 29,
    PROP_GLYPH = 30,
    PROP_GLYPH_ALIGN = 31,
    PROP_LINE = 32,
    PROP_WORDWRAP = 33,
    PROP_TEXTCASE = 34,
    PROP_TEXTURE_BLEND = 35,
    PROP_SHADER = 36,
    PROP_TILE = 37,
    PROP_SCROLLBAR2 = 38,
    PROP_VALIGN = 39,
    PROP_VERTICAL = 40,
    PROP_FALLBTEXTURE = 41,
    PROP_GRADIENT_COL1 = 42,
    PROP_GRADIENT_COL2 = 43,
    PROP_ITEMHEIGHT = 44,
    PROP_AUTOHIDESCROLL = 45,
    PROP_EDGES = 46,
    PROP_SHADOWTEXT = 47,
    PROP_NOMOUSEEVTTHIS = 48,
    PROP_STRIKETHROUGH = 49,
    PROP_UNDERLINE = 50,
    PROP_TEXTURE3 = 51,
    PROP_FONT_COL_BACK = 52,
    PROP_BORDER_SIZE = 53,
    PROP_BORDER_TYPE = 54,
    PROP_BORDER_COLOUR = 55,
    PROP_ANIM_LOOP = 56,
    PROP_ANIM_PLAY = 57,
    PROP_OVERDRAW = 58,
    PROP_SUBTEXTURE = 59,
    PROP_SUBCOORDS = 60,
    PROP_HINT = 61,
    PROP_AUTOMAXWIDTH = 62,
    PROP_INVALIDCHARS = 63,
    PROP_NOHIGHLIGHT = 64,
    PROP_EDGES_TEXTURE = 65,
    PROP_ABS_X = 66,
    PROP_ABS_Y = 67,
    PROP_SCISSOR = 68,
    PROP_TAG = 69,
    PROP_OUTLINE = 70,
    PROP_TOPDOWN = 71,
    PROP_TEXTURE_LINEAR = 72,
    PROP_DOWN_PIXELS = 73,
    PROP_MOUSEOVERCOL = 74,
    PROP_SCISSOR_BORDER = 75,
    PROP_ISPASSWORD = 76,
    PROP_FONT_SCALE = 77,
    PROP_SHADER_TIME = 78,
    PROP_OUTLINE2 = 79,
    PROP_FONT_CHARGAP = 80,
    PROP_SCROLL_TEXT = 81,
    PROP_BLENDFUNC = 82,
    PROP_MASK = 83,
    PROP_ROTATE = 84,
    PROP_CURSORPOS = 85,
    PROP_XF = 86,
    PROP_YF = 87,
    PROP_WF = 88,
    PROP_HF = 89,
    PROP_SMOOTHSCROLL = 90,
    PROP_TILESCALEX = 91,
    PROP_TILESCALEY = 92,
    PROP_NODRAWOUTSIDEPARENT = 93,
    PROP_CHILDIDS = 94,
    PROP_SCROLLSIZEADJUST = 95,
    PROP_FONT_FLIP = 96,
    PROP_ROTATE_MATRIX = 97,
    PROP_SHADER_CUSTOM = 98,
    PROP_NOMOUSEEVTR = 99,
    PROP_OUTLINE2SETTING = 100,
    KGUI_PROP_COUNT = 101,
};

// Registers every function of the API and runs the constant definitions in the state.
void KGUI_RegisterLuaApi(lua_State* L);
// The Lua text that defines the constants (name=value; with no spaces).
std::string KGUI_LuaConstants();
// The names the API registers.
std::vector<std::string> KGUI_LuaFunctionNames();

// The error channel's handler while the GUI runs: inside an API function the error becomes that
// function's Lua error; elsewhere it goes to the graphics-error log.
void KGUI_SErr_CB(const std::string& name, const std::string& message, void* L);

} // namespace kelm

// The unit list; see kgui_unitlist.h.
#include "kgui/kgui_unitlist.h"

#include "core/text/wide_string.h"
#include "kgui/kgui_draw.h"
#include "render/ogl_font.h"

#include <cmath>

namespace kelm {

namespace {

// The horizontal spread of a kind 0 layout: the free width shared into Col + 1 equal gaps, with
// cells counted cellW wide.
double Spread(const TKGUI_UL_UpdateData& l, double width, double cellW) {
    // Other kinds get no spread, and the column test also keeps the division meaningful. With
    // width 250 and 3 cells of 70 the gap is (250 - 210) / 4 = 10. When the cells do not fit, the
    // result is negative and they move closer together: 4 cells of 70 in 250 give -30 / 5 = -6.
    if (l._Type != 0 || l.Col <= 0) return 0;
    return (width - cellW * l.Col) / (l.Col + 1);
}

} // namespace

TKGUI_UnitList::TKGUI_UnitList(TKGUI_Element* parent, bool special)
    : TKGUI_Element(parent, special) {
    FColour = {0, 0, 0, 0};
    FFont.Colour = {1, 1, 1, 1};
    FShadowText = true;
}

// All eight are replaced together, so an empty argument removes the procedure set before.
// FUserData, which is passed to most of them, is not touched here and has to be set separately.
void TKGUI_UnitList::SetUpdateProcs(TKGUI_UL_UpdateProc update, TKGUI_UL_UpdateUnitProc updateUnit,
                                    TKGUI_UL_ClickProc click, TKGUI_UL_MoveProc move,
                                    TKGUI_UL_CustomDrawProc customDraw,
                                    TKGUI_UL_ShortNameProc shortName,
                                    TKGUI_UL_SortGetInfoProc sortGetInfo,
                                    TKGUI_UL_SortItemsProc sortItems) {
    FUpdateProc = std::move(update);
    FUpdateUnitProc = std::move(updateUnit);
    FClickProc = std::move(click);
    FMoveProc = std::move(move);
    FCustomDrawProc = std::move(customDraw);
    FShortNameProc = std::move(shortName);
    FSortGetInfoProc = std::move(sortGetInfo);
    FSortItemsProc = std::move(sortItems);
}

// Calling an empty std::function throws, so every caller tests FUpdateProc first. The procedure is
// outside code and may destroy the list, so callers that go on to use the element test FDestroyed
// afterwards.
TKGUI_UL_UpdateData TKGUI_UnitList::AskLayout() {
    TKGUI_UL_UpdateData layout;
    layout._Type = 0;
    // A copy: the procedure may replace the list's procedures.
    TKGUI_UL_UpdateProc proc = FUpdateProc;
    proc(FUserData, layout);
    return layout;
}

int32_t TKGUI_UnitList::FindUnit(int32_t x, int32_t y) {
    if (!FUpdateProc) return -1;
    const TKGUI_UL_UpdateData l = AskLayout();
    const double gap = Spread(l, FW, static_cast<double>(l.W) + l.GapW);
    // Worked in 64 bits, because the layout's sizes and counts come from outside and their
    // products could overflow 32 bits.
    const int64_t cellW = static_cast<int64_t>(l.W) + l.GapW;
    const int64_t cellH = static_cast<int64_t>(l.H) + l.GapH;
    for (int64_t r = 0; r < l.Row; ++r) {
        const int64_t ey = r * cellH;
        for (int64_t col = 0; col < l.Col; ++col) {
            const int64_t i = r * l.Col + col;
            if (i >= l.Count) break;
            // With W 64, GapW 6, three columns and a width of 250 the gap is 10, so column 1
            // starts at 70 + 20 = 90.
            const int64_t ex = col * cellW + KGUI_Trunc(gap * static_cast<double>(col + 1));
            // Both ends are inclusive and the gap to the right and below belongs to the cell. A
            // point on the border shared by two touching cells goes to the one with the lower
            // index, as it is tested first.
            if (ex <= x && x <= ex + cellW && ey <= y && y <= ey + cellH)
                return static_cast<int32_t>(i);
        }
        // Rows below the last item hold nothing.
        if ((r + 1) * l.Col >= l.Count) break;
    }
    return -1;
}

void TKGUI_UnitList::DoMouseClick(uint8_t button, int32_t x, int32_t y) {
    TKGUI_Element::DoMouseClick(button, x, y);
    // The inherited handler may run callbacks that destroy this element or change its procedures.
    // FindUnit calls the layout procedure, which may do the same, hence the second identical test.
    if (FDestroyed || !FClickProc) return;
    const int32_t index = FindUnit(x, y);
    if (FDestroyed || !FClickProc) return;
    // Called through a copy, so that a procedure which replaces the list's procedures does not
    // destroy itself while running. A click that hits no cell is still reported, with index -1.
    TKGUI_UL_ClickProc proc = FClickProc;
    KGUI_CallbackScope depth;
    proc(FUserData, index, button);
}

void TKGUI_UnitList::DoMouseMove(int32_t x, int32_t y) {
    TKGUI_Element::DoMouseMove(x, y);
    if (FDestroyed || !FMoveProc) return;
    // The layout is asked for again at every mouse move, and the index is reported even when it
    // has not changed, with -1 between or outside the cells.
    const int32_t index = FindUnit(x, y);
    if (FDestroyed || !FMoveProc) return;
    TKGUI_UL_MoveProc proc = FMoveProc;
    KGUI_CallbackScope depth;
    proc(FUserData, index);
}

void TKGUI_UnitList::DoSort(const std::string& name) {
    if (!FSortGetInfoProc || !FSortItemsProc || !FUpdateProc) return;
    // The layout is needed here only for its count: an empty list has nothing to sort.
    if (AskLayout().Count <= 0 || FDestroyed) return;
    const std::string info = FSortGetInfoProc(FUserData);
    {
        KGUI_CallbackScope depth;
        // Both texts are pasted in as they are, so info must be a complete table constructor and
        // name a Lua expression for the comparison: {...} and ByCost give
        // KGUI_SORTTABLE({...},ByCost);
        KGUI_RunLua("KGUI_SORTTABLE(" + info + "," + name + ");");
    }
    // The chunk has finished by now, so the order is known before the items are rearranged. It may
    // also have destroyed the list or removed the procedure.
    if (FDestroyed || !FSortItemsProc) return;
    TKGUI_UL_SortItemsProc proc = FSortItemsProc;
    proc(FUserData);
}

void TKGUI_UnitList::DoDraw() {
    TKGUI_Element::DoDraw();
    if (FDestroyed || !Renderer) return;
    GetFont();
    const float a = GetAlpha();
    // Written as a negation so that an alpha that is not a number also stops the draw, just like
    // zero or less.
    if (!FFont.Font || !(a > 0) || !FUpdateProc || !FUpdateUnitProc) return;
    const TKGUI_UL_UpdateData l = AskLayout();
    if (FDestroyed) return;
    DefaultShaderUse();
    Renderer->QuadColour4f(1, 1, 1, a);
    const bool blendOff = !FTexture_Blend;
    // Switched back on after the loops. From here on the function must leave the cells by break or
    // loop condition and not by return, or blending would stay off for whatever is drawn next.
    if (blendOff) KGUI_SetBlending(false);
    const double gap = Spread(l, FW, static_cast<double>(l.W) + 6);
    // The origin is cut to whole pixels once, so all cells share the same rounding.
    const int64_t ax = KGUI_Trunc(GetAbsX()), ay = KGUI_Trunc(GetAbsY());
    const double w = l.W, h = l.H;
    const TKGUI_Texture& icons = FTextures[1];
    // The procedure fills the fields it uses; nothing is cleared between cells, and the two
    // texts start empty at each draw.
    TKGUI_UL_UpdateUnitData cell;
    TOGL_Font_Base* font = FFont.Font;
    for (int64_t r = 0; r < l.Row && r * l.Col < l.Count && !FDestroyed; ++r)
        for (int64_t col = 0; col < l.Col && !FDestroyed; ++col) {
            const int64_t i = r * l.Col + col;
            if (i >= l.Count) break;
            // Shader and colour are set again for each cell, because the text and the custom
            // drawing of the previous one may have left others active.
            DefaultShaderUse();
            Renderer->QuadColour4f(1, 1, 1, a);
            // Only the tint is reset per cell. Everything else carries over, so a procedure that
            // sets Selected or DoFlash for one cell must clear it for the next.
            cell.TextureCol = {1, 1, 1, 1};
            {
                TKGUI_UL_UpdateUnitProc proc = FUpdateUnitProc;
                proc(FUserData, static_cast<int32_t>(i), cell);
            }
            // The cell procedure can destroy the list or drop its font, and the text further down
            // needs the font.
            if (FDestroyed || !FFont.Font) break;
            const double ex = static_cast<double>(ax + col * (static_cast<int64_t>(l.W) + l.GapW) +
                                                  KGUI_Trunc(static_cast<double>(col + 1) * gap));
            const double ey = static_cast<double>(ay + r * (static_cast<int64_t>(l.H) + l.GapH));
            // Drawn before the picture and one pixel larger on every side, so only a one-pixel
            // frame stays visible around an opaque picture.
            if (cell.Selected)
                KGUI_DrawColouredQuadRGBA(ex + 2, ey + 2, w + 2, h + 2, cell.SelectedCol.R,
                                          cell.SelectedCol.G, cell.SelectedCol.B, a);
            DefaultShaderUse();
            const TKGUI_Colour& tc = cell.TextureCol;
            Renderer->QuadColour4f(tc.R, tc.G, tc.B, tc.A * a);
            TKGUI_Texture picture;
            picture.ID = static_cast<int32_t>(cell.Texture);
            KGUI_DrawTexture(picture, ex + 3, ey + 3, w, h, 0, 0, 1, 1);
            if (l._Type == 0) {
                if (cell.DoFlash)
                    KGUI_DrawColouredQuadRGBA(ex + 3, ey + 3, w, h, cell.FlashColor.R,
                                              cell.FlashColor.G, cell.FlashColor.B, a * 0.5f);
                // A black backing 4 pixels high; the health bar lies inside it with a one-pixel
                // margin. Health is a fraction of the picture's width, 0.5 of 64 being 32 pixels,
                // and is not clamped here, so a value above 1 runs past the backing.
                KGUI_DrawColouredQuadRGBA(ex + 2, ey + h + 4, w + 2, 4, 0, 0, 0, a);
                if (cell.Health > 0)
                    KGUI_DrawColouredQuadRGBA(ex + 3, ey + h + 5, cell.Health * w, 2,
                                              cell.HealthCol.R, cell.HealthCol.G, cell.HealthCol.B,
                                              a);
                // Lies under the health bar's backing and has no backing of its own.
                if (cell.SecondBar && cell.SecondBarValue > 0)
                    KGUI_DrawColouredQuadRGBA(ex + 3, ey + h + 9, cell.SecondBarValue * w, 2,
                                              cell.SecondBarCol.R, cell.SecondBarCol.G,
                                              cell.SecondBarCol.B, a);
            }
            DefaultShaderUse();
            Renderer->QuadColour4f(1, 1, 1, a);
            if (l._Type == 0) {
                // The second texture is a strip of icons 8 pixels wide, numbered from 0: in a
                // strip 64 wide, icon 3 starts at 24 / 64 = 0.375 and spans 0.125. The width test
                // guards these divisions. Both icons sit side by side at the picture's top right,
                // and -1 means no icon.
                if (icons.ID != 0 && icons.Width > 0) {
                    const double iw = icons.Width;
                    for (const auto& [icon, x] :
                         {std::pair{cell.LIcon, ex + w - 11}, std::pair{cell.RIcon, ex + w - 3}})
                        if (icon != -1)
                            KGUI_DrawTexture(icons, x, ey + 3, 8, icons.Height, 8.0 * icon / iw, 0,
                                             8 / iw, 1);
                }
                if (!cell.RemCnt.empty()) {
                    const std::u16string count = AnsiToWide(cell.RemCnt);
                    // The measured width is subtracted so that the count ends at the picture's
                    // right edge, and the line height so that it rests on the bottom edge.
                    DrawColouredText(count, "", FFont.Colour, a,
                                     ex + 3 + w - font->TextWidth(count, FFont.CharGap),
                                     ey + 3 + h - font->GetStepH());
                }
            } else if (l._Type == 1) {
                std::u16string name = cell.Name;
                // A name may run into the gap to the next cell before it counts as too long. The
                // shortened name is drawn as returned, without measuring it again.
                if (FShortNameProc && font->TextWidth(name, FFont.CharGap) > w + l.GapW)
                    name = FShortNameProc(name);
                DrawColouredText(name, "", FFont.Colour, a, ex + 3, ey + h + 5);
            }
            DefaultShaderUse();
            if (FCustomDrawProc) {
                // Runs last, so it paints over the finished cell. It receives the cell's corner on
                // the screen; the picture starts 3 pixels further right and down.
                TKGUI_UL_CustomDrawProc proc = FCustomDrawProc;
                proc(FUserData, static_cast<int32_t>(i), l, static_cast<int32_t>(ex),
                     static_cast<int32_t>(ey));
            }
        }
    if (blendOff) KGUI_SetBlending(true);
    MainShaderUse();
}

} // namespace kelm

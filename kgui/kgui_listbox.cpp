// The list box and the custom list box; see kgui_listbox.h.
#include "kgui/kgui_listbox.h"

#include "core/text/lua_quote.h"
#include "kgui/kgui_draw.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_registry.h"
#include "platform/utf.h"
#include "render/ogl_font.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelm {

namespace {

constexpr uint32_t kKeyUp = 38;
constexpr uint32_t kKeyDown = 40;

// Row positions are worked out in 64 bits, since row height times count can exceed 32; this brings
// them back into range.
int32_t ClampInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A text the scripts receive as a Lua long-bracket literal that the text cannot close.
std::string LongString(const std::string& utf8) {
    return SafeAnsiString(utf8);
}

} // namespace

// --- list box ---

TKGUI_Listbox::TKGUI_Listbox(TKGUI_Element* parent, bool special) : TKGUI_Element(parent, special) {
    FBevel = true;
    // Makes MouseWheel report the turn as taken, so it does not also reach the parent's handler.
    FAcceptsMouseWheel = true;
}

// Gives 0 while there is no font. Callers fetch the font first and must not divide by the result
// unchecked.
int32_t TKGUI_Listbox::RowHeight() const {
    return FFont.Font ? FFont.Font->GetStepH() + 2 : 0;
}

void TKGUI_Listbox::SetText(const std::u16string& text) {
    if (text == FLValue) return;
    FLValue = text;
    // Only an empty text resets the index. Any other text keeps it, even if it now points past the
    // last line; GetString then gives an empty text.
    if (text.empty()) FIndex = -1;
    FTexts = KGUI_SplitLines(text);
    FUpdateScroll = true;
}

std::u16string TKGUI_Listbox::GetText() const {
    std::u16string out;
    for (const std::u16string& line : FTexts)
        out += line + u"\r";
    return out;
}

std::u16string TKGUI_Listbox::GetString(int32_t index) const {
    if (index < 0 || index >= GetCount()) return {};
    return FTexts[static_cast<size_t>(index)];
}

int32_t TKGUI_Listbox::GetItemUnderMouse(int32_t y) {
    GetFont();
    const int32_t h = RowHeight();
    if (h <= 0) return -1;
    // With y = 35, FPos = 40 and rows of 16, 75 / 16 gives row 4. A point below the last row gives
    // -1.
    const int32_t i = KGUI_Trunc((static_cast<double>(y) + FPos) / h);
    if (i < 0 || i > GetCount() - 1) return -1;
    return i;
}

// Reports FIndex as it is now, so an earlier callback that changed it changes what is reported. An
// index of -1 comes with an empty line.
void TKGUI_Listbox::RunLineCallback(int32_t n) {
    RunCallback(n, {"%id", "%index", "%line"},
                {std::to_string(FID), std::to_string(FIndex),
                 LongString(platform::Utf16ToUtf8(GetString(FIndex)))});
}

void TKGUI_Listbox::SetIndex(int32_t v) {
    const int32_t old = FIndex;
    FIndex = v;
    // Only a new index scrolls the list, but the callback at the end runs in either case. v is not
    // checked against the number of rows.
    if (v != old) {
        GetFont();
        if (FFont.Font) {
            const int64_t h = RowHeight();
            int64_t pos = FPos;
            // The top of the row relative to the view: negative means above it, larger than FH
            // below it.
            const int64_t r = h * v - pos;
            if (r < 0) {
                pos = h * v;
            } else if (static_cast<double>(r) > FH && h > 0) {
                const int64_t n = KGUI_Trunc(FH / static_cast<double>(h));
                // Puts the row at the lower edge. With rows of 20, FH = 100, FPos = 0 and v = 7, r
                // is 140 and n is 5, so pos becomes 60 and the row is shown from 80 to 100.
                pos = h * (static_cast<int64_t>(v) + 1 - n);
            }
            // Stops at the end of the rows: ten rows of 20 in a height of 100 allow at most 102. A
            // list shorter than its box gives a negative limit, which becomes 0.
            pos = std::max<int64_t>(0, std::min<int64_t>(pos, h * GetCount() - KGUI_Trunc(FH - 2)));
            FPos = ClampInt(pos);
        }
        if (TKGUI_Scrollbar* bar = KGUI_ScrollbarOf(this, 0)) {
            // The bar needs the current content height before it is given a position. Updating can
            // run callbacks, so both the list and the bar are checked before the bar is touched.
            DoUpdateScroll();
            if (FDestroyed) return;
            if (!bar->Destroyed()) bar->FPosition = FPos;
        }
    }
    // The drawn position follows at once, so the chosen row is in view on the next draw.
    FPosVis = FPos;
    RunLineCallback(CALLBACK_INDEXSET);
}

void TKGUI_Listbox::DoUpdateScroll() {
    GetFont();
    if (FFont.Font)
        if (TKGUI_Scrollbar* bar = KGUI_ScrollbarOf(this, 0)) {
            // Gives the bar the visible height and the height of all rows. This can destroy the
            // list, hence the check before the base class goes on.
            bar->Update(KGUI_Trunc(FH - 2),
                        ClampInt(static_cast<int64_t>(RowHeight()) * GetCount()), this);
            if (FDestroyed) return;
        }
    TKGUI_Element::DoUpdateScroll();
}

void TKGUI_Listbox::DoResize() {
    TKGUI_Element::DoResize();
    // Only marks the bar as stale; DoDraw updates it.
    if (!FDestroyed) FUpdateScroll = true;
}

void TKGUI_Listbox::Scrolled(int32_t value, TKGUI_Element*) {
    FPos = value;
}

void TKGUI_Listbox::DoMouseDown(uint8_t button, int32_t x, int32_t y) {
    const int32_t i = GetItemUnderMouse(y);
    // A click on the row already chosen skips the index callback but still runs the item callback,
    // so scripts can react to repeated clicks. The index is set first, because RunLineCallback
    // reports FIndex.
    if (i >= 0 && i != FIndex) {
        SetIndex(i);
        if (FDestroyed) return;
    }
    if (i >= 0) {
        RunLineCallback(CALLBACK_ITEMCLICKED);
        if (FDestroyed) return;
    }
    TKGUI_Element::DoMouseDown(button, x, y);
    // Focus is taken last, and only by a list that survived its callbacks, so that the arrow keys
    // reach DoKeyDown.
    if (!FDestroyed) SetKeyboardFocus();
}

void TKGUI_Listbox::DoMouseMove(int32_t x, int32_t y) {
    TKGUI_Element::DoMouseMove(x, y);
    if (!FDestroyed) FMouseIndex = GetItemUnderMouse(y);
}

void TKGUI_Listbox::DoKeyDown(uint32_t key) {
    TKGUI_Element::DoKeyDown(key);
    if (FDestroyed) return;
    // Compared after the base handler, whose script may have changed the index or the rows. From
    // -1 the down key chooses row 0; at either end the key does nothing.
    if (key == kKeyDown && FIndex < GetCount() - 1)
        SetIndex(FIndex + 1);
    else if (key == kKeyUp && FIndex > 0)
        SetIndex(FIndex - 1);
}

void TKGUI_Listbox::DoDraw() {
    const float a = GetAlpha();
    TKGUI_Element::DoDraw();
    if (FDestroyed || a == 0) return;
    GetFont();
    if (FUpdateScroll) {
        DoUpdateScroll();
        if (FDestroyed) return;
    }
    if (!Renderer) return;
    const int32_t b = FCorners ? 2 : 0;
    const double x = GetAbsX(), y = GetAbsY();
    KGUI_PushScissor(KGUI_Trunc(x) + b,
                     KGUI_Trunc(KGUI_ScreenHeight() - KGUI_Trunc(y) - KGUI_Trunc(FH) + b),
                     KGUI_Trunc(FW) - 2 * b, KGUI_Trunc(FH) - 2 * b);
    const int32_t h = RowHeight();
    if (FFont.Font && h > 0) {
        // Only the rows that reach into the list are drawn: the clip hides the others anyway.
        const int64_t first = std::max<int64_t>(0, KGUI_Trunc(FPosVis / h) - 1);
        const int64_t last = std::min<int64_t>(GetCount() - 1, KGUI_Trunc((FPosVis + FH) / h) + 1);
        for (int64_t i = first; i <= last; ++i) {
            const double top = static_cast<double>(i) * h;
            // FMouseIndex keeps its value after the mouse has left, so FMouseOver has to be tested
            // too.
            const bool under = FMouseOver && i == FMouseIndex;
            TKGUI_Colour c = FFont.Colour;
            if (i == FIndex || under) {
                c = FFont.MouseOver;
                // On a row that is both chosen and under the mouse, the mouse colour wins.
                const TKGUI_Colour& bar = under ? FMouseOverCol : FHighlightCol;
                if (a * bar.A > 0) {
                    if (FCorners)
                        KGUI_DrawColouredQuadRGBA(x + 2, y - FPosVis + top + 2, FW - 4, h - 2,
                                                  bar.R, bar.G, bar.B, a * bar.A);
                    else
                        KGUI_DrawColouredQuadRGBA(x + 1, y - FPosVis + top + 1, FW - 2, h, bar.R,
                                                  bar.G, bar.B, a * bar.A);
                }
            }
            if (a * c.A > 0)
                KGUI_FontDrawText(FFont, c, FTexts[static_cast<size_t>(i)], a, KGUI_Trunc(x) + 4,
                                  static_cast<double>(KGUI_Trunc(y)) - KGUI_Trunc(FPosVis) + top +
                                      1);
        }
    }
    KGUI_PopScissor();
    MainShaderUse();
}

// --- custom list box ---

TKGUI_CustomListBox::TKGUI_CustomListBox(TKGUI_Element* parent, bool special)
    : TKGUI_ScrollBox(parent, special) {
    FAutoHideScrollbar = false;
}

// Row i starts at i times the item height plus the bevel: row 3 with a height of 20 and a bevel
// starts at 61. Across the scroll direction the row fills the list less the bevel on both sides.
void TKGUI_CustomListBox::PlaceRow(TKGUI_Element* row, int32_t i) {
    const double inset = FBevel ? 1 : 0;
    const double at = static_cast<double>(i) * FItemHeight + inset;
    if (FIsVertical) {
        row->FAnchor = SetAnchor(true, true, true, false);
        row->SetXYWH(inset, at, FW - 2 * inset, FItemHeight);
    } else {
        row->FAnchor = SetAnchor(true, false, true, true);
        row->SetXYWH(at, inset, FItemHeight, FH - 2 * inset);
    }
}

void TKGUI_CustomListBox::RunItemCallback(int32_t n, int32_t i) {
    if (i < 0 || i >= GetItemCount()) return;
    const TKGUI_CustomLBItem& item = FItems[static_cast<size_t>(i)];
    // The values are turned into strings before the script runs, so a chunk that changes FItems
    // cannot harm them. An item without a row reports -1 as its row ID.
    RunCallback(n, {"%id", "%rowid", "%index", "%data"},
                {std::to_string(FID), std::to_string(item.Element ? item.Element->FID : -1),
                 std::to_string(i), item.Data});
}

int32_t TKGUI_CustomListBox::AddItem(const std::string& data) {
    // The item exists before its row does and stays in the list if no row can be created; other
    // methods therefore check Element for null.
    FItems.push_back({nullptr, data});
    const int32_t i = GetItemCount() - 1;
    TKGUI_Element* row = KGUI_Create_Element(this);
    if (row) {
        row->FNoDrawOutsideParent = true;
        PlaceRow(row, i);
        // For list 12 and row 3 this is "setIndexID(12,3)". The index in the text never needs an
        // update, because DeleteItem moves the data between the rows and removes the last row.
        row->FCallbacks[CALLBACK_MOUSECLICK] =
            "setIndexID(" + std::to_string(FID) + "," + std::to_string(i) + ")";
        row->FColour = {0, 0, 0, 0};
        // The row takes the wheel it hands on to the list, so the turn scrolls the list once.
        row->FAcceptsMouseWheel = true;
        // The list is found through the row's parent, so a row moved elsewhere names no list.
        row->SetICallback_MouseEvent([](TKGUI_Element* sender, bool down, int32_t delta, int32_t x,
                                        int32_t y, uint8_t button, bool dbl) {
            if (auto* list = dynamic_cast<TKGUI_CustomListBox*>(sender->FParent))
                list->Row_MouseEvent(sender, down, delta, x, y, button, dbl);
        });
        FItems[static_cast<size_t>(i)].Element = row;
    }
    RunItemCallback(CALLBACK_ITEMADDED, i);
    return i;
}

void TKGUI_CustomListBox::DeleteItem(int32_t index) {
    if (index < 0 || index >= GetItemCount()) return;
    // A callback may change the items: the bounds are read again at every step.
    for (int32_t k = index + 1; k < GetItemCount(); ++k) {
        // The data moves up while the rows stay: deleting index 0 of A, B, C writes B into row 0
        // and C into row 1, then removes row 2. An update callback runs for each item moved.
        SetItemData(k - 1, FItems[static_cast<size_t>(k)].Data);
        if (FDestroyed) return;
    }
    // An update callback may have emptied the list, and back() needs an item.
    if (FItems.empty()) return;
    TKGUI_Element* row = FItems.back().Element;
    // The item goes before its row is destroyed, so whatever runs during the destruction finds a
    // list without it.
    FItems.pop_back();
    if (row && !row->Destroyed()) row->Destroy();
    if (FDestroyed) return;
    RunCallback(CALLBACK_ITEMDELETED, {"%id", "%index"},
                {std::to_string(FID), std::to_string(index)});
}

std::string TKGUI_CustomListBox::GetItemData(int32_t index) const {
    if (index < 0 || index >= GetItemCount()) return {};
    return FItems[static_cast<size_t>(index)].Data;
}

void TKGUI_CustomListBox::SetItemData(int32_t index, const std::string& data) {
    if (index < 0 || index >= GetItemCount()) return;
    FItems[static_cast<size_t>(index)].Data = data;
    RunItemCallback(CALLBACK_ITEMUPDATED, index);
}

void TKGUI_CustomListBox::SetItemHeight(int32_t value) {
    if (value == FItemHeight) return;
    FItemHeight = value;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        TKGUI_Element* row = FItems[static_cast<size_t>(i)].Element;
        if (!row) continue;
        if (FIsVertical)
            row->FY = static_cast<double>(i) * value;
        else
            row->FX = static_cast<double>(i) * value;
    }
    FUpdateScroll = true;
}

void TKGUI_CustomListBox::SetItemIndex(int32_t value) {
    if (value == FItemIndex) return;
    if (FItemIndex >= 0 && FItemIndex < GetItemCount()) {
        // Runs while FItemIndex still holds the old value, so a script that asks for the index
        // sees the item being left.
        RunItemCallback(CALLBACK_ITEMUNSELECTED, FItemIndex);
        if (FDestroyed) return;
    }
    // An index past the end means no selection: with five items, 7 becomes -1.
    FItemIndex = value > GetItemCount() - 1 ? -1 : value;
    if (FItemIndex >= 0) {
        RunItemCallback(CALLBACK_ITEMSELECTED, FItemIndex);
        if (FDestroyed) return;
    }
    // Tested again because the selection callback may have removed items or changed the index;
    // without an item the line is empty.
    const bool item = FItemIndex >= 0 && FItemIndex < GetItemCount();
    RunCallback(CALLBACK_INDEXSET, {"%id", "%index", "%line"},
                {std::to_string(FID), std::to_string(FItemIndex),
                 item ? LongString(FItems[static_cast<size_t>(FItemIndex)].Data) : ""});
}

void TKGUI_CustomListBox::SetScrollbar(int32_t id, int32_t index) {
    TKGUI_ScrollBox::SetScrollbar(id, index);
    if (index < 0 || index > 1) return; // no slot: nothing was attached
    // The list is vertical only if slot 0 was the one set and now holds a bar. Setting slot 1, or
    // emptying slot 0, makes it horizontal.
    const bool vertical = index == 0 && FScrollbar[0] != nullptr;
    if (vertical == FIsVertical) return;
    FIsVertical = vertical;
    // The axes have swapped, so position and size of each row are worked out anew.
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (TKGUI_Element* row = FItems[static_cast<size_t>(i)].Element) PlaceRow(row, i);
    FUpdateScroll = true;
}

void TKGUI_CustomListBox::Row_MouseEvent(TKGUI_Element* sender, bool, int32_t delta, int32_t x,
                                         int32_t y, uint8_t, bool) {
    // The rows send all their mouse events here, but only a wheel turn has a delta other than 0.
    if (delta == 0 || FDestroyed) return;
    // Turns the row's point back into the list's coordinates: y = 5 in a row at FY = 60 becomes
    // 65.
    DoMouseWheel(KGUI_Offset(x, -static_cast<int64_t>(KGUI_Trunc(sender->FX))),
                 KGUI_Offset(y, -static_cast<int64_t>(KGUI_Trunc(sender->FY))),
                 static_cast<int16_t>(delta));
}

// Clears the pointer but keeps the item and its data, so the indices of the other items do not
// shift.
void TKGUI_CustomListBox::ForgetRow(TKGUI_Element* row) {
    for (TKGUI_CustomLBItem& item : FItems)
        if (item.Element == row) item.Element = nullptr;
}

} // namespace kelm

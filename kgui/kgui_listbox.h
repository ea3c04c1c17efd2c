// TKGUI_Listbox, a list of text lines of which one can be selected with the mouse or the Up and
// Down keys, scrolled vertically through an attached scroll bar; and TKGUI_CustomListBox, a scroll
// box holding one plain row element per item (stacked downward, or side by side once a
// horizontal bar is attached), each item carrying a data text. The scripts fill the rows with
// elements of their own: they learn each row's id from the ITEMADDED callback.
//
// Both tell the scripts about selections through their callback texts (INDEXSET, ITEMCLICKED,
// ITEMADDED, ITEMDELETED, ITEMUPDATED, ITEMSELECTED, ITEMUNSELECTED). A callback may delete the
// list itself: every operation stops once the list is destroyed.
#pragma once

#include "kgui/kgui_scroll.h"

#include <string>
#include <vector>

namespace kelm {

class TKGUI_Listbox : public TKGUI_Element {
public:
    TKGUI_Listbox(TKGUI_Element* parent, bool special);

    void DoResize() override;
    void DoDraw() override;
    void DoUpdateScroll() override;
    void DoMouseDown(uint8_t button, int32_t x, int32_t y) override;
    void DoMouseMove(int32_t x, int32_t y) override;
    void DoKeyDown(uint32_t key) override;
    void Scrolled(int32_t value, TKGUI_Element* scrollbar) override;
    bool HasKindCallback(int32_t n) const override {
        return n == CALLBACK_INDEXSET || n == CALLBACK_ITEMCLICKED;
    }

    // Replaces the lines; the text the list already has changes nothing.
    void SetText(const std::u16string& text);
    // Every line followed by "\r".
    std::u16string GetText() const;
    // The line, or empty outside the lines.
    std::u16string GetString(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(FTexts.size()); }
    // Selects the line and scrolls it into view; INDEXSET runs also for the current index.
    void SetIndex(int32_t v);
    // The line at y (element coordinates), -1 for none or without a font.
    int32_t GetItemUnderMouse(int32_t y);
    // The font's line step + 2 (needs the font).
    int32_t RowHeight() const;

    std::u16string FLValue;
    std::vector<std::u16string> FTexts;
    int32_t FMouseIndex = 0;
    int32_t FIndex = -1;

private:
    void RunLineCallback(int32_t n);
};

struct TKGUI_CustomLBItem {
    TKGUI_Element* Element = nullptr; // the row, a child of the list (null once destroyed)
    std::string Data;
};

class TKGUI_CustomListBox : public TKGUI_ScrollBox {
public:
    TKGUI_CustomListBox(TKGUI_Element* parent, bool special);

    void SetScrollbar(int32_t id, int32_t index) override;
    bool HasKindCallback(int32_t n) const override {
        return (n >= CALLBACK_ITEMADDED && n <= CALLBACK_ITEMUNSELECTED) || n == CALLBACK_INDEXSET;
    }

    // Adds an item with a new row; gives its index.
    int32_t AddItem(const std::string& data);
    // Moves the data of the later items up one place and destroys the last row.
    void DeleteItem(int32_t index);
    std::string GetItemData(int32_t index) const;
    void SetItemData(int32_t index, const std::string& data);
    int32_t GetItemCount() const { return static_cast<int32_t>(FItems.size()); }
    void SetItemHeight(int32_t value);
    void SetItemIndex(int32_t value);
    // The native mouse callback of every row: a wheel turn over a row scrolls the list.
    void Row_MouseEvent(TKGUI_Element* sender, bool down, int32_t delta, int32_t x, int32_t y,
                        uint8_t button, bool doubleClick);
    // The row element is being destroyed: the item keeps its data without a row.
    void ForgetRow(TKGUI_Element* row);

    std::vector<TKGUI_CustomLBItem> FItems;
    int32_t FItemHeight = 20;
    int32_t FItemIndex = -1;
    bool FIsVertical = true;

private:
    // Places, sizes and anchors the row of item i by the row inset rules.
    void PlaceRow(TKGUI_Element* row, int32_t i);
    // Runs an item callback with %id, %rowid, %index and %data of item i.
    void RunItemCallback(int32_t n, int32_t i);
};

} // namespace kelm

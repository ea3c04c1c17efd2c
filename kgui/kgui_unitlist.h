// TKGUI_UnitList, a grid of cells, each a picture (a unit's portrait) with an optional selection
// frame, health bar, second bar, flash overlay, two small icons and a count text (layout kind 0),
// or a name below it (kind 1). The element holds no data of its own: the game's procedures fill
// the layout and every cell each time the list is drawn, receive clicks and moves with the index
// of the cell under the mouse, and take part in sorting through the GUI's Lua instance.
#pragma once

#include "kgui/kgui_element.h"

#include <functional>
#include <string>

namespace kelm {

// The layout, filled by the layout procedure.
struct TKGUI_UL_UpdateData {
    int32_t Row = 0;
    int32_t Col = 0;
    int32_t W = 0;
    int32_t H = 0;
    int32_t GapW = 0;
    int32_t GapH = 0;
    int32_t Count = 0;
    // 0: portraits with bars, icons and count text, spread over the width; 1: with a name below.
    uint8_t _Type = 0;
};

// One cell, filled by the cell procedure.
struct TKGUI_UL_UpdateUnitData {
    uint32_t Texture = 0; // GL texture name of the picture
    float Health = 0;
    TKGUI_Colour HealthCol;
    bool Selected = false;
    TKGUI_Colour SelectedCol;
    int32_t LIcon = -1;
    int32_t RIcon = -1;
    bool SecondBar = false;
    float SecondBarValue = 0;
    TKGUI_Colour SecondBarCol;
    std::string RemCnt;
    TKGUI_Colour FlashColor;
    bool DoFlash = false;
    std::u16string Name;
    TKGUI_Colour TextureCol{1, 1, 1, 1};
};

using TKGUI_UL_UpdateProc = std::function<void(int32_t userData, TKGUI_UL_UpdateData& layout)>;
using TKGUI_UL_UpdateUnitProc =
    std::function<void(int32_t userData, int32_t index, TKGUI_UL_UpdateUnitData& cell)>;
using TKGUI_UL_ClickProc = std::function<void(int32_t userData, int32_t index, uint8_t button)>;
using TKGUI_UL_MoveProc = std::function<void(int32_t userData, int32_t index)>;
using TKGUI_UL_CustomDrawProc = std::function<void(
    int32_t userData, int32_t index, const TKGUI_UL_UpdateData& layout, int32_t x, int32_t y)>;
using TKGUI_UL_ShortNameProc = std::function<std::u16string(const std::u16string& name)>;
// The items to sort, as the text of a Lua table constructor whose entries carry SORTINDEX.
using TKGUI_UL_SortGetInfoProc = std::function<std::string(int32_t userData)>;
// Reorders the items by the order the sort handed to KGUI_sortcallback.
using TKGUI_UL_SortItemsProc = std::function<void(int32_t userData)>;

class TKGUI_UnitList : public TKGUI_Element {
public:
    TKGUI_UnitList(TKGUI_Element* parent, bool special);

    void DoDraw() override;
    void DoMouseMove(int32_t x, int32_t y) override;
    void DoMouseClick(uint8_t button, int32_t x, int32_t y) override;

    // Stores the eight procedures (any may be empty).
    void SetUpdateProcs(TKGUI_UL_UpdateProc update, TKGUI_UL_UpdateUnitProc updateUnit,
                        TKGUI_UL_ClickProc click, TKGUI_UL_MoveProc move,
                        TKGUI_UL_CustomDrawProc customDraw, TKGUI_UL_ShortNameProc shortName,
                        TKGUI_UL_SortGetInfoProc sortGetInfo, TKGUI_UL_SortItemsProc sortItems);
    // The index of the cell at the point (element coordinates); -1 for none or without a layout
    // procedure.
    int32_t FindUnit(int32_t x, int32_t y);
    // Sorts the game's items with the named Lua comparison function.
    void DoSort(const std::string& name);

    TKGUI_UL_UpdateProc FUpdateProc;
    TKGUI_UL_UpdateUnitProc FUpdateUnitProc;
    TKGUI_UL_ClickProc FClickProc;
    TKGUI_UL_MoveProc FMoveProc;
    TKGUI_UL_CustomDrawProc FCustomDrawProc;
    TKGUI_UL_ShortNameProc FShortNameProc;
    TKGUI_UL_SortGetInfoProc FSortGetInfoProc;
    TKGUI_UL_SortItemsProc FSortItemsProc;
    int32_t FUserData = 0;
    int32_t FSortResult = 0;

private:
    // Asks the layout procedure (there must be one), with the kind preset to 0.
    TKGUI_UL_UpdateData AskLayout();
};

} // namespace kelm

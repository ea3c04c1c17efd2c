// The button kinds whose state picks a picture: the image button (a label with a centred caption
// over a strip of state frames, from one texture or from three: left end, stretched middle,
// right end), the sprite-map button (one cell of a sprite map chosen by four state columns and a
// row, with an optional native click procedure) and the pair of sprite-map buttons that acts as
// one button or as two halves.
//
// State frames of the image button: 0 pressed (left button held), 1 mouse over, 2 normal; a
// disabled button shows frame 2 in grey.
#pragma once

#include "kgui/kgui_label.h"

#include <functional>

namespace kelm {

class TKGUI_ImageButton : public TKGUI_Label {
public:
    TKGUI_ImageButton(TKGUI_Element* parent, bool special);
    void DoBackground(float a) override;
    // The frame the button's state shows.
    int32_t StateFrame();
};

// Draws one frame of a texture (a texture that is not animated: whole) at a top-left rectangle.
void DrawTheTexture(int32_t frame, const TKGUI_Texture& texture, double x, double y, double w,
                    double h);

class TKGUI_SpriteMapButton : public TKGUI_Element {
public:
    TKGUI_SpriteMapButton(TKGUI_Element* parent, bool special);
    void DoBackground(float a) override;
    void DoMouseClick(uint8_t button, int32_t x, int32_t y) override;
    bool MovesWhileDisabled() const override { return true; }
    // The cell column the button's state shows.
    int32_t StateColumn();

    std::array<uint16_t, 4> FIndexs{0, 1, 2, 3}; // default, over, down, disabled
    uint16_t FRow = 0;
    std::function<void(int32_t tag)> FCustomMouseClick;
    uint16_t FShortcut = 0;
};

class TKGUI_SpriteMapButtons : public TKGUI_Element {
public:
    TKGUI_SpriteMapButtons(TKGUI_Element* parent, bool special);
    void DoResize() override;
    void SetTexture(const std::string& name) override;
    void Registered() override { MakeButtons(); }

    void MakeButtons();
    void setIsHalf(bool v);
    // index 0 or 1.
    TKGUI_SpriteMapButton* getButton(int32_t index) const;

    std::array<TKGUI_SpriteMapButton*, 2> FButtons{};
    bool FIsHalf = false;
};

} // namespace kelm

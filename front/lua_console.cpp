// The Lua error console; see lua_console.h.
#include "front/lua_console.h"

#include "kgui/kgui_desktop.h"
#include "kgui/kgui_edit.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_scroll.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"

namespace kelm {

// Builds the error panel as a tree of GUI elements and afterwards keeps only their registry ids,
// not pointers. Showing and hiding look the elements up again through LUADebugElements, so a
// desktop that went away leads to null and not to a dangling pointer. MakeLUADebugConsole
// therefore has to run on a desktop before a text can be shown there. The buttons call no C++
// directly: their callbacks are Lua statements held as text.
bool DebugMade = false;

namespace {

// The backdrop has a class of its own, so that a registry id that a restart gave to another
// element is never taken for the console.
class TLUADebugBack final : public TKGUI_Element {
public:
    using TKGUI_Element::TKGUI_Element;
};

// Negative ids stand for "not built"; Find turns them away before asking the registry.
struct TConsoleIds {
    int32_t Back = -2;
    int32_t Dialog = -2;
    int32_t Title = -2;
    int32_t LB = -2;
    int32_t Bar = -2;
    std::array<int32_t, 5> Buttons{-2, -2, -2, -2, -2};
};
TConsoleIds ids;

// A live registered element of the kind, or null.
template <class T> T* Find(int32_t id) {
    if (id < 0) return nullptr;
    TKGUI_Element* e = KGUI_Registry.GetElement(id);
    return e && !e->Destroyed() ? dynamic_cast<T*>(e) : nullptr;
}

// Maps 0..255 to the 0..1 range of TKGUI_Colour: level 51 becomes 0.2.
TKGUI_Colour Grey(int32_t level, int32_t alpha) {
    const float v = static_cast<float>(level) / 255.0f;
    return {v, v, v, static_cast<float>(alpha) / 255.0f};
}

// Gives two Lua statements that set an element's bevel colours. For id 7 and levels 22 and 62, the
// first sets PROP_BEVEL_COL1 of element 7 to red, green and blue 22, the second PROP_BEVEL_COL2 to
// 62. The levels stay in 0..255 here, unlike in Grey.
std::string ColourCall(int32_t id, int32_t first, int32_t second) {
    const std::string sid = std::to_string(id);
    auto one = [&](const char* prop, int32_t v) {
        const std::string c = std::to_string(v);
        return "set_Colour(" + sid + "," + prop + ",{red=" + c + ",green=" + c + ",blue=" + c +
               ",alpha=255});";
    };
    return one("PROP_BEVEL_COL1", first) + one("PROP_BEVEL_COL2", second);
}

struct TButtonDef {
    const char16_t* Text;
    const char* Click;
};
// The order is the one on screen, left to right, and is independent of the kgui_debug numbers: the
// fourth button passes 4 and the fifth 3. The number of entries must fit the five-element id
// arrays, which the building loop indexes.
constexpr TButtonDef kButtons[5] = {
    {u"Reload KGUI", "kgui_debug(0);"}, {u"Close Application", "kgui_debug(1);"},
    {u"Hide", "kgui_debug(2);"},        {u"Ignore All Errors", "kgui_debug(4);"},
    {u"Clipboard", "kgui_debug(3);"},
};

constexpr int32_t kTitleHeight = 30;

} // namespace

void MakeLUADebugConsole() {
    LUAErrorsShown.clear();
    // The old ids are dropped before the desktop is checked, so without a desktop the console
    // counts as not built.
    ids = TConsoleIds{};
    if (!KGUIDesktop) return;

    TKGUI_Element* back =
        KGUI_Link(std::make_unique<TLUADebugBack>(KGUIDesktop.get(), /*special=*/true));
    // The backdrop is constructed by hand to get its own class, so its registration is done here
    // too.
    back->FID = KGUI_Registry.AddElement(back);
    back->Registered();
    // A top-level element ignores the mouse by default; the console's buttons need it, and the
    // backdrop keeps clicks from the screen under it while it is shown.
    back->FNoMouseEvent = false;
    back->FAnchor = SetAnchor(true, true, true, true);
    back->FColour = Grey(100, 150);
    back->SetVisible(false);
    // The desktop's size, which its anchors follow when the desktop takes the screen's.
    back->SetXYWH(0, 0, KGUIDesktop->FW, KGUIDesktop->FH);

    TKGUI_Element* dialog = KGUI_Create_Element(back);
    dialog->SetXYWH(50, 50, back->FW - 100, back->FH - 100);
    dialog->FAnchor = SetAnchor(true, true, true, true);
    dialog->FColour = Grey(20, 127);
    dialog->FBevel = true;
    dialog->FBevelCol1 = Grey(0, 200);
    dialog->FBevelCol2 = Grey(0, 200);

    TKGUI_Label* title = KGUI_Create_Label(dialog);
    title->FAutoHeight = false;
    title->SetXYWH(0, 0, dialog->FW, kTitleHeight);
    title->FAnchor = SetAnchor(true, true, true, false);
    title->SetFontName("Trebuchet MS_70_Fixed_16_2.DFF;0.5;0.2;0.6;0");
    title->FFont.Colour = Grey(255, 255);
    title->FColour = Grey(10, 127);
    title->FTA = TKGUI_AlignH::ahMiddle;
    title->FTAV = TKGUI_AlignV::avMiddle;
    title->SetTC(TKGUI_TextCase::tcUpper);
    title->SetText(u"LUA ERROR");

    auto* lb = dynamic_cast<TKGUI_TextBox*>(KGUI_Create_Element(TYPE_TEXTBOX, dialog));
    lb->FAutoHeight = false;
    // The sizes leave room for the bar and the buttons. In a dialog of 924 x 668 the text is 871 x
    // 583 and ends at x 891 and y 618; the bar starts at x 892, and the buttons fill y 628 to 658.
    lb->SetXYWH(20, 35, dialog->FW - 53, dialog->FH - 85);
    lb->FAnchor = SetAnchor(true, true, true, true);
    lb->SetFontName("Courier New_70_Fixed_16_2.DFF;0.3;0.25;0.6;1");
    lb->FFont.Colour = Grey(255, 255);
    lb->FShadowText = true;
    lb->FColour = Grey(20, 200);
    lb->FBevel = true;
    lb->FNoMouseEvent = true;
    lb->SetWrap(true);
    lb->SetText(u"");

    TKGUI_Scrollbar* bar = KGUI_Create_Scrollbar(dialog);
    bar->SetXYWH(dialog->FW - 32, 35, 12, lb->FH);
    bar->FAnchor = SetAnchor(false, true, true, true);
    bar->SetTexture2("scrollbar.png");
    bar->FColour = Grey(60, 127);
    bar->FColour2 = Grey(255, 255);
    bar->FAutoHideScrollbar = false;
    lb->SetScrollbar(bar->FID, 0);

    ids.Back = back->FID;
    ids.Dialog = dialog->FID;
    ids.Title = title->FID;
    ids.LB = lb->FID;
    ids.Bar = bar->FID;
    const double buttonY = lb->FY + lb->FH + 10;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        TKGUI_Label* button = KGUI_Create_Label(dialog);
        button->FAutoHeight = false;
        // A step of 155 for a width of 150 leaves gaps of 5: the buttons start at x 20, 175, 330,
        // 485 and 640, and the row ends at 790 whatever the dialog's width.
        button->SetXYWH(lb->FX + 155.0 * static_cast<double>(i), buttonY, 150, 30);
        // The buttons stay under the text when the screen's size changes.
        button->FAnchor = SetAnchor(true, false, false, true);
        button->FColour = Grey(45, 255);
        button->FBevel = true;
        button->FBevelCol1 = Grey(62, 255);
        button->FBevelCol2 = Grey(22, 255);
        button->FTA = TKGUI_AlignH::ahMiddle;
        button->FTAV = TKGUI_AlignV::avMiddle;
        button->SetFontName("Tahoma_70_Fixed_16_2.DFF;0.29;0.1;0.6;2");
        button->SetText(kButtons[i].Text);
        // Pressing swaps the two bevel levels set above, and the release puts them back. The
        // statements contain the button's id, so they can be made only once the button exists.
        button->FCallbacks[CALLBACK_MOUSEDOWN] = ColourCall(button->FID, 22, 62);
        button->FCallbacks[CALLBACK_MOUSEUPANY] = ColourCall(button->FID, 62, 22);
        button->FCallbacks[CALLBACK_MOUSECLICK] = kButtons[i].Click;
        ids.Buttons[i] = button->FID;
    }
    // Reached only with a desktop, and not reset when a later build finds none.
    DebugMade = true;
}

TLUADebugElements LUADebugElements() {
    TLUADebugElements e;
    e.Back = Find<TLUADebugBack>(ids.Back);
    // The backdrop decides for the whole console. The other elements are of common classes, so the
    // cast in Find alone could not tell them from strangers that were given the same ids after a
    // restart.
    if (!e.Back) return {};
    e.Dialog = Find<TKGUI_Element>(ids.Dialog);
    e.Title = Find<TKGUI_Label>(ids.Title);
    e.LB = Find<TKGUI_TextBox>(ids.LB);
    e.Bar = Find<TKGUI_Scrollbar>(ids.Bar);
    for (size_t i = 0; i < e.Buttons.size(); ++i)
        e.Buttons[i] = Find<TKGUI_Label>(ids.Buttons[i]);
    return e;
}

bool ShowLUADebug(const std::u16string& text) {
    const TLUADebugElements e = LUADebugElements();
    if (!e.Back) return false;
    // The newest error is at the end: the text follows it while it is scrolled to the end.
    if (e.LB) e.LB->SetTextEnd(text);
    e.Back->SetVisible(true);
    e.Back->SendToBack();
    return true;
}

void HideLUADebug() {
    // Does nothing when the console is not built; the text stays in place for the next showing.
    if (TKGUI_Element* back = LUADebugElements().Back) back->SetVisible(false);
}

} // namespace kelm

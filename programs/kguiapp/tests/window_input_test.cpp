// The host's window procedure: the window's input reaches the GUI desktop; a double click is a
// press and a release of its button, and the middle button is not the scripts'.
#include "kgui/tests/kgui_fixture.h"
#include "programs/kguiapp/host_engine.h"

namespace kelm::test {
namespace {

using HostInputTest = KguiTest;

TEST_F(HostInputTest, DoubleClicksArePressAndReleaseAndTheMiddleButtonIsNotForwarded) {
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 10, 10, 100, 100);
    e->FCallbacks[CALLBACK_MOUSEDOWN] = "down(%b,%x,%y)";
    e->FCallbacks[CALLBACK_MOUSEUP] = "up(%b)";
    const intptr_t at = platform::MakeLParam(25, 37);
    const struct {
        uint32_t message;
        uintptr_t wParam;
        std::vector<std::string> chunks;
    } cases[] = {
        {platform::WM_RBUTTONDBLCLK, 0, {"down(1,15,27)", "up(1)"}},
        {platform::WM_LBUTTONDBLCLK, 0, {"down(0,15,27)", "up(0)"}},
        {platform::WM_MBUTTONDOWN, 0, {}},
        {platform::WM_MBUTTONUP, 0, {}},
        {platform::WM_XBUTTONDOWN, uintptr_t{1} << 16, {"down(3,15,27)"}},
        {platform::WM_XBUTTONUP, uintptr_t{1} << 16, {"up(3)"}},
        {platform::WM_XBUTTONDOWN, uintptr_t{2} << 16, {"down(4,15,27)"}},
        {platform::WM_XBUTTONUP, uintptr_t{2} << 16, {"up(4)"}},
    };
    for (const auto& c : cases) {
        HostWndProc({c.message, c.wParam, at});
        EXPECT_EQ(Take(), c.chunks) << c.message;
    }
}

} // namespace
} // namespace kelm::test

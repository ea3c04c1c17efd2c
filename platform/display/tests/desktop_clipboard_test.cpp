// Once the window brings SDL video up, the clipboard's text is the desktop's.
#include "platform/clipboard.h"
#include "platform/display/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kelm::platform {
namespace {

TEST(DesktopClipboard, TheDisplayInstallsTheDesktopsClipboard) {
    if (!DisplayAvailable()) GTEST_SKIP() << "SDL video does not start here";
    EXPECT_TRUE(DesktopClipboard());
    EXPECT_TRUE(SetClipboardText("Kelm \xC3\xA9"));
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "Kelm \xC3\xA9");
    SDL_free(desktop);
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(GetClipboardText(), "Kelm \xC3\xA9");
}

} // namespace
} // namespace kelm::platform

// The clipboard's text. The pictures are Qt's and have their tests in platform/qt/tests.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

namespace kelm::platform {
namespace {

TEST(Clipboard, TextWithoutADisplayStaysInsideTheProcess) {
    EXPECT_TRUE(SetClipboardText("Kelm \xC3\xA9 1.5"));
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(GetClipboardText(), "Kelm \xC3\xA9 1.5");
    EXPECT_TRUE(SetClipboardText(""));
    EXPECT_FALSE(ClipboardHasText());
}

} // namespace
} // namespace kelm::platform

// The clipboard's text. The pictures are Qt's and have their tests in platform/qt/tests.
#include "platform/clipboard.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm::platform {
namespace {

TEST(Clipboard, TextWithoutADisplayStaysInsideTheProcess) {
    EXPECT_TRUE(SetClipboardText("Kelm \xC3\xA9 1.5"));
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(GetClipboardText(), "Kelm \xC3\xA9 1.5");
    EXPECT_TRUE(SetClipboardText(""));
    EXPECT_FALSE(ClipboardHasText());
}

// A desktop that is reachable only while `up` is set, and keeps what it was given.
bool fakeUp = false;
std::string fakeText;
const DesktopClipboardAccess kFakeDesktop{[] { return fakeUp; },
                                          [](const std::string& utf8) {
                                              fakeText = utf8;
                                              return true;
                                          },
                                          [] { return fakeText; },
                                          [] { return !fakeText.empty(); }};

TEST(Clipboard, TextGoesToTheDesktopOnlyWhileItIsReachable) {
    const DesktopClipboardAccess* before = SetDesktopClipboardAccess(&kFakeDesktop);
    fakeUp = false;
    fakeText.clear();
    EXPECT_TRUE(SetClipboardText("own"));
    EXPECT_FALSE(DesktopClipboard());
    EXPECT_EQ(fakeText, "");
    fakeUp = true;
    EXPECT_TRUE(DesktopClipboard());
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_TRUE(SetClipboardText("desk"));
    EXPECT_EQ(fakeText, "desk");
    EXPECT_EQ(GetClipboardText(), "desk");
    fakeUp = false;
    EXPECT_EQ(GetClipboardText(), "own");
    EXPECT_EQ(SetDesktopClipboardAccess(nullptr), &kFakeDesktop) << "the replaced access";
    fakeUp = true;
    EXPECT_FALSE(DesktopClipboard());
    EXPECT_EQ(GetClipboardText(), "own");
    SetDesktopClipboardAccess(before);
}

} // namespace
} // namespace kelm::platform

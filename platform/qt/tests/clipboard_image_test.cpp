// The clipboard's pictures. CTest runs these with QT_QPA_PLATFORM=offscreen, where the pictures
// stay inside the process and read back exactly.
#include "platform/clipboard.h"
#include "platform/qt/clipboard_image.h"
#include "platform/qt/qt_gui_thread.h"

#include <QGuiApplication>
#include <QThread>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace kelm::platform {
namespace {

// Three by two pixels, each with its own colour and alpha, top row first.
ClipboardImage Sample() {
    ClipboardImage image;
    image.Width = 3;
    image.Height = 2;
    for (uint8_t i = 0; i < 6; ++i)
        image.Pixels.insert(image.Pixels.end(), {uint8_t(10 * i), uint8_t(100 + i),
                                                 uint8_t(200 + i), uint8_t(255 - 40 * i)});
    return image;
}

void ExpectSame(const ClipboardImage& got, const ClipboardImage& want) {
    EXPECT_EQ(got.Width, want.Width);
    EXPECT_EQ(got.Height, want.Height);
    EXPECT_EQ(got.Pixels, want.Pixels);
}

TEST(Clipboard, PicturesReadBackAndKeepTheProcessLocaleAndTheText) {
    // Qt takes the locale from the environment when its application starts.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    SetClipboardText("kept");
    ClipboardImage got;
    EXPECT_FALSE(GetClipboardImage(got));
    const ClipboardImage sample = Sample();
    ASSERT_TRUE(SetClipboardImage(sample));
    ::unsetenv("LC_ALL");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
    ASSERT_TRUE(GetClipboardImage(got));
    ExpectSame(got, sample);
    EXPECT_EQ(GetClipboardText(), "kept");

    // A new picture replaces the old one; pixels that disagree with the size are refused and
    // leave it in place.
    ClipboardImage one{1, 1, {1, 2, 3, 4}};
    ASSERT_TRUE(SetClipboardImage(one));
    for (const ClipboardImage& bad :
         {ClipboardImage{2, 1, {1, 2, 3, 4}}, ClipboardImage{0, 0, {}},
          ClipboardImage{-1, -4, {1, 2, 3, 4}}, ClipboardImage{1, 1, {1, 2, 3, 4, 5}}})
        EXPECT_FALSE(SetClipboardImage(bad));
    ASSERT_TRUE(GetClipboardImage(got));
    ExpectSame(got, one);

    // Calls from several threads at once are all served.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            ClipboardImage mine;
            for (int n = 0; n < 20; ++n) {
                EXPECT_TRUE(SetClipboardImage(Sample()));
                EXPECT_TRUE(GetClipboardImage(mine));
            }
        });
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(GetClipboardImage(got));
    ExpectSame(got, Sample());
}

bool SameAsSample(const ClipboardImage& got) {
    return got.Width == 3 && got.Height == 2 && got.Pixels == Sample().Pixels;
}

bool OnGuiThread() {
    return RunOnQtGuiThread([] { return QThread::currentThread() == qApp->thread(); });
}

// Without a usable display, and with no plugin chosen, the application falls back to a
// clipboard inside the process instead of ending the program.
void UnreachableDisplay() {
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", ":97", 1); // no X server answers there
    ClipboardImage got;
    std::_Exit(SetClipboardImage(Sample()) && GetClipboardImage(got) && SameAsSample(got) ? 0 : 1);
}

TEST(ClipboardDeathTest, AnUnreachableDisplayFallsBackInsteadOfEndingTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(UnreachableDisplay(), testing::ExitedWithCode(0), "");
}

// A program with its own Qt application (the tools) has the calls served on that application's
// thread, whether they come from it or from another thread.
void OwnApplication() {
    int argc = 1;
    char name[] = "tool";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    bool fromThread = false;
    std::thread other([&] {
        fromThread = SetClipboardImage(Sample()) && OnGuiThread();
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    QGuiApplication::exec();
    other.join();
    ClipboardImage got;
    std::_Exit(fromThread && GetClipboardImage(got) && SameAsSample(got) && OnGuiThread() ? 0 : 1);
}

TEST(ClipboardDeathTest, AProgramsOwnApplicationServesTheCalls) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OwnApplication(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kelm::platform

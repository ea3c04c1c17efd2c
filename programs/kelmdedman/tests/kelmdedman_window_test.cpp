// The manager's window with real servers: Go starts two kelmded_headless processes of the game
// folder the build makes, the status list shows them reporting, their tab shows their console
// lines and name, and Stop ends them both.
#include "core/text/ini_file.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "programs/kelmdedman/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace kelm {
namespace {

const auto* const App = test::QtTestApplication::Register("kelmdedman_tests");

// Runs the window's events until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(KelmdedmanWindow, StartsTwoServersShowsThemAndStopsThem) {
    namespace fs = std::filesystem;
    const test::TempFolder folder("kelmdedman");
    // A game folder of its own: the built one's programs and archives, the manager's files new.
    for (const auto& entry : fs::directory_iterator(kelm::test::BuiltGameDir())) {
        const std::string name = entry.path().filename().string();
        if (name == "kelmdedman.ini" || name == "dedisettings" || name.starts_with("consolelog"))
            continue;
        fs::create_symlink(fs::canonical(entry.path()), folder / name);
    }
    setenv("KELM_HOME", folder.Str().c_str(), 1);
    const int base = 20000 + int(getpid() % 20000);
    {
        TIniFile ini(folder / "kelmdedman.ini");
        ini.WriteInteger("Main", "ServerCount", 2);
        ini.WriteInteger("Main", "MinimumServerCount", 2);
        ini.WriteInteger("Main", "StartingPort", base);
    }
    TFrmMain window(folder.Str());
    ASSERT_NE(window.WindowNumber(), 0);
    window.GoButton()->click();
    EXPECT_FALSE(window.GoButton()->isEnabled());
    // Go runs the monitor once: the first server started and is 2 s up, not more.
    EXPECT_TRUE(window.Manager().Servers()[0].Running);
    EXPECT_EQ(window.Manager().Servers()[0].Uptime, 2.0);
    ASSERT_EQ(window.TabControl()->count(), 2);
    EXPECT_EQ(window.TabControl()->tabText(1), "Server 2");
    QListWidget* rows = window.ServerStatusList();
    auto both = [&] {
        return rows->count() == 2 && rows->item(0)->text().startsWith("Server 1 [OK]") &&
               rows->item(1)->text().startsWith("Server 2 [OK]");
    };
    ASSERT_TRUE(WaitFor(both, 120))
        << rows->item(0)->text().toStdString() << " / " << rows->item(1)->text().toStdString();
    // Each has its own settings file and port.
    for (int k = 0; k < 2; ++k) {
        TIniFile settings(folder / ("dedisettings/server" + std::to_string(k) + ".ini"));
        EXPECT_EQ(settings.ReadInteger("Main", "Port", 0), base + k);
    }
    window.TabControl()->setCurrentIndex(0);
    EXPECT_FALSE(window.OfflinePanel()->isVisible());
    EXPECT_TRUE(WaitFor([&] { return !window.Log()->toPlainText().isEmpty(); }, 30));
    EXPECT_TRUE(
        WaitFor([&] { return window.NameLabel()->text().startsWith("DEDICATED SERVER 1"); }, 30))
        << window.NameLabel()->text().toStdString();
    const int32_t first = window.Manager().Servers()[0].Process;
    const int32_t second = window.Manager().Servers()[1].Process;

    window.StopButton()->click();
    EXPECT_FALSE(window.StopButton()->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return window.GoButton()->isEnabled(); }, 90));
    EXPECT_FALSE(window.Manager().AnyRunning());
    EXPECT_EQ(rows->count(), 0);
    // The processes are gone (and were reaped by the manager).
    EXPECT_NE(kill(first, 0), 0);
    EXPECT_NE(kill(second, 0), 0);
    unsetenv("KELM_HOME");
}

TEST(KelmdedmanWindow, ShiftAndCtrlClickOnThePiOpensTheGreeting) {
    const test::TempFolder folder("kelmdedman_greeting");
    TFrmMain window(folder.Str());
    auto click = [&](Qt::KeyboardModifiers modifiers) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(window.PiLabel(), &press);
    };
    auto greeting = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* g = dynamic_cast<TFrmAccessGranted*>(w); g && g->isVisible()) return g;
        return static_cast<TFrmAccessGranted*>(nullptr);
    };
    click(Qt::ShiftModifier);
    EXPECT_EQ(greeting(), nullptr);
    click(Qt::ShiftModifier | Qt::ControlModifier);
    TFrmAccessGranted* shown = greeting();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Panel()->text(), "ACCESS GRANTED");
    // The panel blinks.
    const bool first = shown->Panel()->isVisible();
    EXPECT_TRUE(WaitFor([&] { return shown->Panel()->isVisible() != first; }, 5));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown, &press);
    EXPECT_TRUE(WaitFor([&] { return greeting() == nullptr; }, 5));
}

} // namespace
} // namespace kelm

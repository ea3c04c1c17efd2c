// The Qt GUI thread; see qt_gui_thread.h.
#include "platform/qt/qt_gui_thread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kelm::platform {

namespace {

// Long enough for a desktop clipboard manager that is slow to take a large picture over.
constexpr auto kAnswerTime = std::chrono::seconds(10);

// The platform plugins to try, in order. X11 comes first where there is one: a Wayland client
// may only set the clipboard while one of its windows has the keyboard focus, which a program
// without Qt windows never has, while an X11 owner (through XWayland too) always may. The
// offscreen plugin closes every list: Qt ends the program when no plugin in its list starts, and
// a clipboard inside the process is better than that.
std::string PlatformList() {
    std::string list;
    const auto add = [&list](const char* name) {
        if (!list.empty()) list += ';';
        list += name;
    };
    if (const char* chosen = std::getenv("QT_QPA_PLATFORM"); chosen && *chosen) {
        add(chosen);
    } else {
        if (const char* x = std::getenv("DISPLAY"); x && *x) add("xcb");
        if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) add("wayland");
    }
    add("offscreen");
    return list;
}

// The application this layer made, on its own thread.
class OwnApplication {
public:
    // Never destroyed: the application is ended by Stop at the program's exit instead.
    static OwnApplication& Get() {
        static OwnApplication* own = new OwnApplication;
        return *own;
    }

    bool Started() {
        std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }

    // Queues call on the application's thread, starting it on the first call; false once the
    // program is ending (a call already queued then is dropped with the application).
    bool Post(std::function<void()> call) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!started_) {
            started_ = true;
            thread_ = std::thread([this] { Run(); });
        }
        ready_.wait(lock, [this] { return app_ != nullptr || finished_; });
        if (!app_ || stopping_) return false;
        QMetaObject::invokeMethod(app_, std::move(call), Qt::QueuedConnection);
        return true;
    }

private:
    OwnApplication() = default;

    // Ends the event loop and lets the thread destroy the application. It runs from atexit,
    // registered once the application stands, so before the destructors of the globals Qt made
    // while starting (a destructor of ours would run after them, on freed globals).
    static void Stop() {
        OwnApplication& own = Get();
        std::unique_lock<std::mutex> lock(own.mutex_);
        own.stopping_ = true;
        if (own.app_)
            QMetaObject::invokeMethod(
                own.app_, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
        lock.unlock();
        if (own.thread_.joinable()) own.thread_.join();
    }

    void Run() {
        std::string platforms = PlatformList();
        char name[] = "kelmfront";
        char option[] = "-platform";
        char* argv[] = {name, option, platforms.data(), nullptr};
        int argc = 3;
        // Qt takes the user's locale for the whole process; the game's texts and numbers rely on
        // the one it had, so it is put back at once.
        const std::string locale = std::setlocale(LC_ALL, nullptr);
        QGuiApplication app(argc, argv);
        std::setlocale(LC_ALL, locale.c_str());
        app.setQuitOnLastWindowClosed(false);
        std::atexit(&OwnApplication::Stop);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            app_ = &app;
        }
        ready_.notify_all();
        QGuiApplication::exec();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            app_ = nullptr;
            finished_ = true;
        }
        ready_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::thread thread_;
    bool started_ = false;
    bool stopping_ = false;
    bool finished_ = false;
    QCoreApplication* app_ = nullptr;
};

bool RunGuarded(const std::function<bool()>& work) {
    try {
        return work();
    } catch (...) {
        return false;
    }
}

} // namespace

bool RunOnQtGuiThread(std::function<bool()> work) {
    OwnApplication& own = OwnApplication::Get();
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    auto call = [work = std::move(work), answer] { answer->set_value(RunGuarded(work)); };
    // A program's own application serves the calls when there is one and this layer has not
    // made its own.
    QCoreApplication* programs = own.Started() ? nullptr : QCoreApplication::instance();
    if (programs) {
        if (!qobject_cast<QGuiApplication*>(programs)) return false;
        if (QThread::currentThread() == programs->thread()) {
            call();
        } else {
            QMetaObject::invokeMethod(programs, std::move(call), Qt::QueuedConnection);
        }
    } else if (!own.Post(std::move(call))) {
        return false;
    }
    // A call dropped unanswered (the application ended first) breaks its promise: that is a
    // refusal as well.
    if (result.wait_for(kAnswerTime) != std::future_status::ready) return false;
    try {
        return result.get();
    } catch (const std::future_error&) {
        return false;
    }
}

} // namespace kelm::platform

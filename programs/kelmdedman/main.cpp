// kelmdedman, the dedicated server manager: one window that starts, watches, replaces and stops
// dedicated servers (kelmded_headless) of the game folder ($KELM_HOME, else the manager's own).
#include "platform/path.h"
#include "programs/kelmdedman/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("kelmdedman");
    std::string folder = kelm::platform::DefaultGameDir();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    kelm::TFrmMain window(folder);
    window.show();
    return app.exec();
}

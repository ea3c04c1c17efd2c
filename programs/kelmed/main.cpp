// kelmed, the map and mission editor: starts on the game folder ($KELM_HOME, else the
// program's folder) and runs its main window until it is closed.
#include "core/diag/exception.h"
#include "platform/path.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/prompts.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    std::string folder;
    if (const char* home = std::getenv("KELM_HOME"); home && *home)
        folder = home;
    else
        folder = kelm::platform::ExecutableDir();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    kelm::TQtPrompts prompts;
    try {
        kelm::TEditorApp editor(folder, prompts);
        if (!editor.start(words)) return 0;
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelmed: %s\n", e.what());
        return 2;
    }
}

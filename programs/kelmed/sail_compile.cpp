// The SAIL editor's compile commands.
#include "programs/kelmed/sail_compile.h"

#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_editor.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"

#include <QDir>

namespace kelm {

// Missions are compiled here either singly from the open editor or in bulk from a folder listing.
// Both ways take a fresh setup from game_compile_setup, attach the progress window and call
// compile_and_link_mission. The single compile shows a compile error to the user at once and lets
// other exceptions pass to its caller; the bulk one turns each standard exception into a line of
// text and goes on with the next mission.
bool compile_mission_from_ide(TFHEdit& edit, TEditorPrompts& prompts,
                              TSailCompileProgress* progress) {
    if (!edit.SaveAll()) return false;
    try {
        TSailCompileSetup setup = game_compile_setup();
        setup.progress = progress;
        return compile_and_link_mission(setup);
    } catch (const ESailCompileError& e) {
        // The page of the module first, at the line, then the message.
        if (e.Module >= 0 && e.Line > 0)
            edit.GotoModuleLine(QString::fromStdString(module_file_name(e.Module)), e.Line);
        prompts.message("Error", QString::fromStdString(e.Message()));
        return false;
    }
}

std::vector<std::string> missions_to_compile(const std::string& missions_folder) {
    std::vector<std::string> out;
    const QDir root(QString::fromStdString(missions_folder));
    for (const QString& group : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& mission :
             QDir(root.filePath(group)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            out.push_back((group + "\\" + mission).toStdString());
    return out;
}

TCompileAllResult compile_all_missions(const std::vector<std::string>& missions,
                                       const std::function<void(const std::string&)>& load,
                                       TSailCompileProgress* progress) {
    TCompileAllResult r;
    for (const std::string& mission : missions) {
        ++r.tried;
        std::string error;
        bool ok = false;
        try {
            // Loading stands inside the try, so a mission that cannot be loaded is counted as
            // tried and listed as failed.
            load(mission);
            TSailCompileSetup setup = game_compile_setup();
            setup.progress = progress;
            ok = compile_and_link_mission(setup);
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Each mission adds either to compiled or to failures, so tried is the sum of both. A
        // compile that returns false without throwing leaves the text after the dash empty.
        if (ok && error.empty())
            ++r.compiled;
        else
            r.failures << QString::fromStdString(mission + " - " + error);
    }
    return r;
}

} // namespace kelm

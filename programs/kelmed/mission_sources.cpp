// The open mission's sources in the SAIL editor.
#include "programs/kelmed/mission_sources.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/text/errors.h"
#include "editor/mission_writer.h"
#include "platform/path.h"
#include "programs/kelmed/qt_text.h"
#include "programs/kelmed/sail_editor.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"

#include <QFile>
#include <QSaveFile>

namespace kelm {

using sailc::error;

// Moves script text between the open mission and the editor's pages. Loading walks the mission's
// module entries, then its libraries, and names each page it opens after the entry; saving walks
// the same module entries and finds the pages again by that name. The page name is therefore the
// link between the two functions and has to stay equal to the entry, mark included.
void load_mission_sources(TFHEdit& edit, const std::function<void(const QString& text)>& error) {
    // The new empty map, or what a failed load left: no mission, no sources.
    if (mission_name.empty()) return;
    // Modules in the mission's disk folder; libraries in the mod's folder first.
    const std::string folder = mission_folder(mission_name);
    const TSailCompileSetup setup = game_compile_setup();
    edit.SetDefaultExt(".src");
    edit.SetDefaultDir(Utf8Text(folder));
    // Taken before a page is added, so the first module can be made active at the end even when
    // the editor already holds other pages.
    const int first = edit.GetFileCount();
    bool modules = false;
    for (const std::string& entry : mission_source_codes) {
        // An entry is a mark ("+" or "-") and a plain module name.
        const std::string module = entry.size() > 1 ? entry.substr(1) : std::string();
        const std::string path = folder + module + ".src";
        bool opened = false;
        // The entry "+main" gives the module "main" and the path "<folder>main.src". A name
        // refused here is looked up neither on disk nor in the archives and ends in the not-found
        // report.
        if (plain_source_name(module)) {
            if (platform::FileExists(path)) {
                opened = edit.LoadFile(Utf8Text(path));
            } else if (const auto bytes = GamePakGetMemAndReadFile("Missions\\" + mission_name +
                                                                   "\\" + module + ".src")) {
                edit.AddPage(Utf8Text(path),
                             QString::fromLocal8Bit(reinterpret_cast<const char*>(bytes->data()),
                                                    qsizetype(bytes->size())));
                opened = true;
            }
        }
        if (!opened) {
            error("Mission source code '" + Utf8Text(path) + "' not found");
            continue;
        }
        // Names the page just opened, so it has to come before the next one is opened.
        edit.SetActivePageName(Utf8Text(entry));
        modules = true;
    }
    for (const std::string& library : mission_libary_source_codes) {
        const std::string path = library_path(setup, library);
        if (!plain_source_name(library) || !edit.LoadFile(Utf8Text(path))) {
            error("Library source code '" + Utf8Text(path) + "' not found");
            continue;
        }
        edit.SetActivePageName(Utf8Text("*" + library + "*"));
    }
    // Without this test a mission whose modules all failed would activate a library's page, or
    // none.
    if (modules) edit.SetActivePage(first);
}

void save_mission_pages(TFHEdit& edit, const std::string& target, bool copy) {
    const std::string folder = mission_folder(target);
    edit.SetDefaultExt(".src");
    // New pages of a copied mission's editor still belong to the mission it had open.
    if (!copy) edit.SetDefaultDir(Utf8Text(folder));
    for (const std::string& entry : mission_source_codes) {
        const std::string module = entry.size() > 1 ? entry.substr(1) : std::string();
        TMyEdit* page = edit.FindEditorByName(Utf8Text(entry));
        if (!page || !plain_source_name(module)) continue;
        const QString path = Utf8Text(folder + module + ".src");
        // Saving an open mission under another name changes the path, so its untouched pages are
        // written too.
        if (!page->GetModified() && page->GetFileName() == path) continue;
        bool written = false;
        if (copy) {
            // QSaveFile replaces the target on commit, so a failed write leaves an earlier file as
            // it was.
            QSaveFile out(path);
            const std::string text = page->Text();
            written = out.open(QIODevice::WriteOnly) &&
                      out.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
                      out.commit();
        } else {
            written = page->SaveToFile(path);
        }
        // The first failure ends the loop: pages before it are already written, those after it are
        // not.
        if (!written) throw EInOutError("Error Creating File " + path.toStdString());
    }
    edit.UpdateStatusBar();
}

} // namespace kelm

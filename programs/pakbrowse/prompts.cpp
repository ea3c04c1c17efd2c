// The Qt forms of the archive browser's questions.
#include "programs/pakbrowse/prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace kelm {

namespace {
// Puts the browser's questions to the user through parentless modal Qt dialogs and hands the
// answers back as plain values.
const char* const ArchiveFilter = "QVP (*.qvp)";
}

void TQtBrowserPrompts::message(const QString& caption, const QString& text) {
    QMessageBox::information(nullptr, caption, text, QMessageBox::Ok);
}

int TQtBrowserPrompts::run_dialog(QDialog& dialog) {
    return dialog.exec();
}

QString TQtBrowserPrompts::open_file_name(const QString& folder) {
    return QFileDialog::getOpenFileName(nullptr, "Open", folder, ArchiveFilter);
}

QString TQtBrowserPrompts::save_file_name(const QString& folder) {
    // The static getSaveFileName takes no default suffix, so the dialog is set up by hand; a typed
    // "maps" then comes back as "maps.qvp".
    QFileDialog dialog(nullptr, "Save", folder, ArchiveFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("qvp");
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

} // namespace kelm

// The Qt forms of the editor's questions.
#include "programs/kelmed/prompts.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace kelm {

// Each question goes through a ready-made Qt dialog or desktop service, and its answer is reduced
// to a plain value: a bool, a string, a size or a dialog code. The dialogs hold the caller until
// the user has answered, while web pages and programs are started and left to run. No state is
// kept between calls, so they can be made in any order. A free function at the end builds the
// button row for dialogs made by hand.
void TQtPrompts::message(const QString& caption, const QString& text) {
    QMessageBox::information(nullptr, caption, text, QMessageBox::Ok);
}

bool TQtPrompts::confirm(const QString& caption, const QString& text) {
    return QMessageBox::question(nullptr, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

int TQtPrompts::run_dialog(QDialog& dialog) {
    return dialog.exec();
}

QString TQtPrompts::query(const QString& caption, const QString& prompt, const QString& text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, text, &ok);
    // Cancelling and accepting an empty line both give an empty string, so a caller cannot tell
    // the two apart.
    return ok ? answer : QString();
}

bool TQtPrompts::choose_color(QColor& colour) {
    const QColor chosen = QColorDialog::getColor(colour);
    // A cancelled colour dialog returns an invalid colour; leaving here keeps the caller's colour
    // as it was.
    if (!chosen.isValid()) return false;
    colour = chosen;
    return true;
}

void TQtPrompts::open_url(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}

void TQtPrompts::start_program(const QString& path) {
    // Started directly with no arguments, never through a shell.
    QProcess::startDetached(path, {});
}

QString TQtPrompts::browse_for_folder(const QString& start) {
    return QFileDialog::getExistingDirectory(nullptr, "Browse for Folder", start,
                                             QFileDialog::ShowDirsOnly);
}

QString TQtPrompts::choose_save_file(const QString& title, const QString& filter,
                                     const QString& folder) {
    return QFileDialog::getSaveFileName(nullptr, title, folder, filter);
}

QString TQtPrompts::choose_open_file(const QString& title, const QString& filter,
                                     const QString& folder) {
    return QFileDialog::getOpenFileName(nullptr, title, folder, filter);
}

QSize TQtPrompts::screen_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the size is a default QSize, which is invalid (-1 by -1).
    return screen ? screen->availableGeometry().size() : QSize();
}

void add_accept_cancel(QDialog& dialog, QBoxLayout& column, QPushButton*& accept,
                       QPushButton*& cancel) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    accept = new QPushButton("&Accept", &dialog);
    accept->setDefault(true);
    cancel = new QPushButton("&Cancel", &dialog);
    // Push buttons in a dialog are auto-default, so without this Enter would press Cancel while it
    // has the focus.
    cancel->setAutoDefault(false);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    column.addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

} // namespace kelm

// The SAIL editor window.
#include "programs/kelmed/sail_editor.h"

#include "programs/kelmed/prompts.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <algorithm>

namespace kelm {

TMyEdit::TMyEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("Monospace");
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
}

void TMyEdit::InsertText(const QString& text) {
    QString lines = text;
    lines.replace("\r\n", "\n");
    lines.replace('\r', '\n');
    QTextCursor c = textCursor();
    c.insertText(lines);
    setTextCursor(c);
}

void TMyEdit::GetCursorPos(int& column, int& line) const {
    const QTextCursor c = textCursor();
    column = c.positionInBlock() + 1;
    line = c.blockNumber() + 1;
}

void TMyEdit::SetCursorPos(int column, int line) {
    QTextBlock block = document()->findBlockByNumber(std::max(line, 1) - 1);
    if (!block.isValid()) block = document()->lastBlock();
    QTextCursor c(block);
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                   std::clamp(column - 1, 0, int(block.length()) - 1));
    setTextCursor(c);
    centerCursor();
}

bool TMyEdit::GetModified() const {
    return document()->isModified();
}

bool TMyEdit::SaveToFile(const QString& path) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QString text = toPlainText();
    text.replace('\n', "\r\n");
    out.write(text.toLocal8Bit());
    if (!out.commit()) return false;
    file_name_ = path;
    document()->setModified(false);
    return true;
}

void TMyEdit::GetNumbersAtCursor(int& first, int& second) const {
    first = second = -1;
    const QTextCursor c = textCursor();
    const QString line = c.block().text();
    int at = c.positionInBlock();
    // Back to the start of the number the cursor stands in or just behind.
    while (at > 0 && line[at - 1].isDigit())
        --at;
    static const QRegularExpression number("\\d+");
    auto found = number.globalMatch(line, at);
    for (int* value : {&first, &second}) {
        if (!found.hasNext()) return;
        bool ok = false;
        const int n = found.next().captured().toInt(&ok);
        if (!ok) return;
        *value = n;
    }
}

TFHEdit::TFHEdit(TEditorPrompts& prompts, QWidget* parent)
    : QMainWindow(parent, Qt::Window), prompts_(prompts) {
    setWindowTitle("SAIL Editor");
    resize(800, 600);
    Pages = new QTabWidget(this);
    Pages->setDocumentMode(true);
    Pages->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Pages->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const int page = Pages->tabBar()->tabAt(p);
        if (page >= 0 && on_page_right_click)
            on_page_right_click(page, Pages->tabBar()->mapToGlobal(p));
    });
    connect(Pages, &QTabWidget::currentChanged, this, [this] { UpdateStatusBar(); });
    setCentralWidget(Pages);
    StatusLine = new QLabel(this);
    statusBar()->addWidget(StatusLine, 1);

    FileMenu = menuBar()->addMenu("&File");
    FileMenu->addAction("&New", this, [this] { NewFile({}, 0); });
    FileMenu->addAction("&Open...", this, [this] {
        const QString path =
            prompts_.choose_open_file("Open", "SAIL modules (*" + default_ext_ + ")");
        if (!path.isEmpty() && !LoadFile(path)) prompts_.message("Error", "Cannot read " + path);
    });
    FileMenu->addAction("&Save", this, [this] {
        const int page = GetActivePageIndex();
        if (page >= 0 && !save_page(page))
            prompts_.message("Error", "Cannot write " + GetEditor(page)->GetFileName());
    });
    FileMenu->addAction("&Close", this, [this] {
        if (GetActivePageIndex() >= 0) CloseFile(GetActivePageIndex());
    });
}

QString TFHEdit::tab_name(const QString& file_name) const {
    QString name = QFileInfo(file_name).fileName();
    if (!default_ext_.isEmpty() && name.endsWith(default_ext_, Qt::CaseInsensitive))
        name.chop(default_ext_.size());
    return name;
}

TMyEdit* TFHEdit::add_page(const QString& file_name, int position) {
    auto* edit = new TMyEdit(Pages);
    edit->SetFileName(file_name);
    connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateStatusBar(); });
    connect(edit->document(), &QTextDocument::modificationChanged, this,
            [this] { UpdateStatusBar(); });
    const int at = position > 0 && position < Pages->count() ? position : Pages->count();
    const int page = Pages->insertTab(at, edit, tab_name(file_name));
    Pages->setTabToolTip(page, file_name);
    Pages->setCurrentIndex(page);
    return edit;
}

bool TFHEdit::NewFile(const QString& name, int position) {
    QString file = name;
    if (file.isEmpty()) {
        file = prompts_.query("Input File Name", "File name", QString("New%1").arg(new_counter_));
        if (file.isEmpty()) return false;
        ++new_counter_;
    }
    // File-safe: no characters the file system or the module list cannot take.
    static const QRegularExpression unsafe("[<>:\"|?*\\x00-\\x1f]");
    file.remove(unsafe);
    if (!file.contains('/') && !default_dir_.isEmpty())
        file = default_dir_ + (default_dir_.endsWith('/') ? "" : "/") + file;
    if (QFileInfo(file).suffix().isEmpty()) file += default_ext_;
    add_page(file, position);
    UpdateStatusBar();
    return true;
}

bool TFHEdit::LoadFile(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    AddPage(path, QString::fromLocal8Bit(in.readAll()));
    return true;
}

void TFHEdit::AddPage(const QString& file_name, const QString& text) {
    TMyEdit* edit = add_page(file_name, 0);
    edit->setPlainText(text);
    edit->document()->setModified(false);
    UpdateStatusBar();
}

bool TFHEdit::save_page(int page) {
    TMyEdit* edit = GetEditor(page);
    if (!edit) return false;
    if (!edit->SaveToFile(edit->GetFileName())) return false;
    SavedFile(page, edit->GetFileName());
    return true;
}

bool TFHEdit::CloseFile(int page) {
    TMyEdit* edit = GetEditor(page);
    if (!edit) return false;
    if (edit->GetModified()) {
        QMessageBox box(QMessageBox::Question, "Confirm",
                        "Save changes to " + Pages->tabText(page) + "?",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        const int answer = prompts_.run_dialog(box);
        if (answer == QMessageBox::Cancel) return false;
        if (answer == QMessageBox::Yes && !save_page(page)) {
            prompts_.message("Error", "Cannot write " + edit->GetFileName());
            return false;
        }
    }
    Pages->removeTab(page);
    delete edit;
    UpdateStatusBar();
    return true;
}

bool TFHEdit::CloseAll() {
    for (int page = Pages->count() - 1; page >= 0; --page)
        if (!CloseFile(page)) return false;
    return true;
}

bool TFHEdit::SaveAll() {
    bool all = true;
    for (int page = 0; page < Pages->count(); ++page)
        if (GetEditor(page)->GetModified() && !save_page(page)) all = false;
    return all;
}

void TFHEdit::SavedFile(int page, const QString& file_name) {
    TMyEdit* edit = GetEditor(page);
    if (!edit) return;
    edit->SetFileName(file_name);
    Pages->setTabText(page, tab_name(file_name));
    Pages->setTabToolTip(page, file_name);
    UpdateStatusBar();
}

int TFHEdit::GetFileCount() const {
    return Pages->count();
}

TMyEdit* TFHEdit::GetEditor(int page) const {
    return page >= 0 && page < Pages->count() ? static_cast<TMyEdit*>(Pages->widget(page))
                                              : nullptr;
}

void TFHEdit::SetActivePage(int page) {
    if (page >= 0 && page < Pages->count()) Pages->setCurrentIndex(page);
}

TMyEdit* TFHEdit::GetActiveEditor() const {
    return GetEditor(Pages->currentIndex());
}

int TFHEdit::GetActivePageIndex() const {
    return Pages->currentIndex();
}

QString TFHEdit::GetActivePageName() const {
    const int page = Pages->currentIndex();
    return page < 0 ? QString() : Pages->tabText(page);
}

void TFHEdit::SetActivePageName(const QString& text) {
    const int page = Pages->currentIndex();
    if (page < 0) return;
    Pages->setTabText(page, tab_name(text));
    Pages->setTabToolTip(page, text);
}

TMyEdit* TFHEdit::FindEditorByName(const QString& name) const {
    for (int page = 0; page < Pages->count(); ++page)
        if (Pages->tabText(page).compare(name, Qt::CaseInsensitive) == 0) return GetEditor(page);
    return nullptr;
}

void TFHEdit::GotoModuleLine(const QString& module_file, int line) {
    show();
    TMyEdit* edit = FindEditorByName(tab_name(module_file));
    if (!edit) return;
    Pages->setCurrentWidget(edit);
    edit->SetCursorPos(1, line);
    edit->setFocus();
}

void TFHEdit::UpdateStatusBar() {
    const TMyEdit* edit = GetActiveEditor();
    if (!edit) {
        StatusLine->clear();
        return;
    }
    int column = 0, line = 0;
    edit->GetCursorPos(column, line);
    StatusLine->setText(QString("%1: %2").arg(line).arg(column) +
                        (edit->GetModified() ? "  Modified" : ""));
}

void TFHEdit::EditorActivated(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active && on_editor_activate) on_editor_activate();
    if (!active && on_editor_deactivate) on_editor_deactivate();
}

void TFHEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) EditorActivated(isActiveWindow());
    QMainWindow::changeEvent(event);
}

} // namespace kelm

// The SAIL editor window.
#include "programs/kelmed/sail_editor.h"

#include "core/startup/reg_tree.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_ide_dialogs.h"
#include "programs/kelmed/sail_identify.h"
#include "programs/kelmed/sail_list_drawing.h"
#include "programs/kelmed/sail_rich_text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace kelm {

namespace {

// Accepts both separators, so "C:\m\main.txt" and "C:/m/main.txt" both give "main.txt". Without a
// separator lastIndexOf returns -1, mid starts at 0 and the whole string comes back; a path ending
// in a separator gives an empty string.
QString file_part(const QString& path) {
    QString p = path;
    p.replace('\\', '/');
    return p.mid(p.lastIndexOf('/') + 1);
}

bool has_folder(const QString& path) {
    return path.contains('/') || path.contains('\\');
}

} // namespace

// The order of calls matters: ReadOptions must precede build_menus, which takes the check marks
// from the block options, and build_panels must precede it too, because the menu items are
// connected to Panel1 and RightPageControl.
TFHEdit::TFHEdit(TEditorPrompts& prompts, QWidget* parent)
    : QMainWindow(parent, Qt::Window), prompts_(prompts) {
    setWindowTitle("SAIL Editor");
    resize(803, 495);
    setMinimumSize(200, 150);
    EditorFont = QFont("Courier New", 10);
    ReadOptions();
    setAcceptDrops(true);
    // Drops the program's own name; the remaining arguments wait until the first activation, when
    // EditorActivated loads those that are files.
    ProgramArguments = QCoreApplication::arguments().mid(1);
    build_panels();
    build_menus();
}

// Destroying the unique_ptr members needs the complete types they point to, so the destructor is
// defined where those types are included.
TFHEdit::~TFHEdit() = default;

void TFHEdit::ReadOptions() {
    options_ = std::make_unique<TRegTree>(u"HEdit");
    // The key must keep exactly this spelling, the same as in WriteOptions; changing it in one
    // place would make the stored setting unreadable.
    PersistentBlocks = options_->ReadBool("PersistenBlocks", false);
    OverwriteBlocks = options_->ReadBool("OverwriteBlocks", true);
    EditorFont.setFamily(QString::fromStdString(options_->ReadString("FontName", "Courier New")));
    // A font's point size must be above zero, so a stored 0 or negative number becomes 1.
    EditorFont.setPointSize(std::max(options_->ReadInt("FontSize", 10), 1));
}

void TFHEdit::WriteOptions() {
    options_->WriteBool("PersistenBlocks", PersistentBlocks);
    options_->WriteBool("OverwriteBlocks", OverwriteBlocks);
    options_->WriteString("FontName", EditorFont.family().toStdString());
    options_->WriteInt("FontSize", EditorFont.pointSize());
}

void TFHEdit::build_panels() {
    auto* middle = new QSplitter(this);
    Panel1 = new QWidget(middle);
    Panel1->setFixedWidth(177);
    auto* left = new QVBoxLayout(Panel1);
    auto* left_pages = new QTabWidget(Panel1);
    auto* includes = new QWidget(left_pages);
    auto* il = new QVBoxLayout(includes);
    IncludesList = new QListWidget(includes);
    il->addWidget(IncludesList);
    auto* buttons = new QHBoxLayout;
    AddInclude = new QPushButton("Add", includes);
    RemoveInclude = new QPushButton("Remove", includes);
    buttons->addWidget(AddInclude);
    buttons->addWidget(RemoveInclude);
    il->addLayout(buttons);
    left_pages->addTab(includes, "Includes");
    left->addWidget(left_pages);
    Panel1->hide();

    Pages = new QTabWidget(middle);
    Pages->setDocumentMode(true);
    Pages->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // tabAt gives -1 when the pointer is beside the tabs; such a click is ignored.
    connect(Pages->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const int page = Pages->tabBar()->tabAt(p);
        if (page >= 0 && on_page_right_click)
            on_page_right_click(page, Pages->tabBar()->mapToGlobal(p));
    });
    // Reached when the user changes tabs. The code's own insertions, removals and page changes
    // block this signal and call SetActivePage themselves.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) { SetActivePage(page); });

    RightPageControl = new QTabWidget(middle);
    RightPageControl->setFixedWidth(298);
    auto* lite = new QWidget(RightPageControl);
    auto* ll = new QVBoxLayout(lite);
    ComboBox1 = new QComboBox(lite);
    for (int k = 0; k < kIdentKinds; ++k)
        ComboBox1->addItem(ident_kind_caption(TIdentKind(k)));
    ll->addWidget(ComboBox1);
    IdentList = new QListWidget(lite);
    IdentList->setItemDelegate(ident_list_delegate(IdentList));
    ll->addWidget(IdentList, 2);
    DescriptionEdit = new QTextEdit(lite);
    DescriptionEdit->setReadOnly(true);
    ll->addWidget(DescriptionEdit, 1);
    RightPageControl->addTab(lite, "Identify (Lite)");
    Notes = new QTextEdit(RightPageControl);
    RightPageControl->addTab(Notes, "Notes");
    RightPageControl->setCurrentIndex(1);
    // Connected after the kinds were added, since the first addItem changes the current index and
    // would fill the list too early. The explicit fill_ident_list further down does the first
    // fill, once DescriptionEdit exists.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { fill_ident_list(); });
    connect(IdentList, &QListWidget::currentRowChanged, this, [this] { show_ident_description(); });
    NoteSaveTimer = new QTimer(this);
    NoteSaveTimer->setInterval(1000);
    NoteSaveTimer->setSingleShot(true);
    // start() on a running timer begins the second anew, so continuous typing is written once,
    // about 1000 ms after the last change, rather than at every key.
    connect(Notes, &QTextEdit::textChanged, this, [this] { NoteSaveTimer->start(); });
    connect(NoteSaveTimer, &QTimer::timeout, this, [this] {
        NoteSaveTimer->stop();
        // Without a default folder there is no place for the notes, and nothing is written.
        if (default_dir_.isEmpty()) return;
        QDir().mkpath(default_dir_);
        // Written whole or not at all: a failed save keeps the notes from before.
        QSaveFile out(QDir(default_dir_).filePath("notes.rtf"));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(rich_text_bytes(*Notes->document()));
            // QSaveFile writes to a temporary file and replaces notes.rtf here; without commit its
            // destructor would discard what was written.
            out.commit();
        }
    });
    fill_ident_list();
    setCentralWidget(middle);

    const int widths[] = {70, 70, 70, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        // The last panel, which shows the file name, has stretch 1 and takes the width the other
        // three leave.
        statusBar()->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
    }
    StatusPanels[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TFHEdit::build_menus() {
    FileMenu = menuBar()->addMenu("File");
    FileMenu->addAction("&New", this, [this] { NewFile({}, 0); });
    FileMenu->addAction("&Open", QKeySequence("F3"), this, [this] {
        const QString path = prompts_.choose_open_file("Open", "Text file (*.txt);;Any file (*.*)");
        if (!path.isEmpty()) LoadFile(path);
    });
    // Passing the page's own name makes SavedFile write straight to it; a page that has no name
    // yet gets the chooser instead.
    FileMenu->addAction("&Save", QKeySequence("F2"), this, [this] {
        const int page = GetActivePageIndex();
        if (TMyEdit* e = GetEditor(page)) SavedFile(page, e->GetFileName());
    });
    // The empty name forces SavedFile into the chooser, even for a page that already has a file.
    FileMenu->addAction("Save &As...", this, [this] { SavedFile(GetActivePageIndex(), {}); });
    FileMenu->addAction("Sa&ve All", QKeySequence("Shift+F2"), this, [this] { SaveAll(); });
    FileMenu->addAction("&Close", QKeySequence("Alt+F3"), this, [this] {
        CloseFile(GetActivePageIndex());
        // A refused close leaves the page in place, so the count is not 0 and no blank page is
        // added.
        if (GetFileCount() == 0 && AutoCreateNewFile) NewFile("New", 0);
    });
    FileMenu->addAction("C&lose All", this, [this] { CloseAll(); });
    FileMenu->addAction("Exit", QKeySequence("Alt+X"), this, [this] { close(); });

    QMenu* edit = menuBar()->addMenu("&Edit");
    // Turns a TMyEdit command into a menu handler. The active page is looked up when the item is
    // chosen, not when the menu is built, and with no page open the handler does nothing.
    auto on_page = [this](void (TMyEdit::*command)()) {
        return [this, command] {
            if (TMyEdit* e = GetActiveEditor()) (e->*command)();
        };
    };
    // In these Edit items the text after the tab character is just drawn as the key; no shortcut
    // is registered, so the key press still goes to the focused control.
    edit->addAction("&Undo\tCtrl+Z", this, on_page(&TMyEdit::Undo));
    edit->addAction("Cu&t\tShift+Del", this, on_page(&TMyEdit::CutBlock));
    edit->addAction("&Copy\tCtrl+Ins", this, on_page(&TMyEdit::CopyBlock));
    edit->addAction("&Paste\tShift+Ins", this, on_page(&TMyEdit::PasteClipboard));
    edit->addAction("&Delete\tCtrl+Del", this, on_page(&TMyEdit::DeleteBlock));
    edit->addAction("Se&lect all\tCtrl+A", this, on_page(&TMyEdit::SelectAll));

    QMenu* search = menuBar()->addMenu("&Search");
    search->addAction("&Find", QKeySequence("Ctrl+F"), this, [this] { FindCommand(); });
    search->addAction("&Replace", QKeySequence("Ctrl+R"), this, on_page(&TMyEdit::ReplaceDialog));
    search->addAction("Find &Next", QKeySequence("Ctrl+L"), this, [this] { FindNextCommand(); });

    QMenu* options = menuBar()->addMenu("&Options");
    PersistentBlocksItem = options->addAction("&Persistent Blocks");
    PersistentBlocksItem->setCheckable(true);
    // Set before the toggled signal is connected, so that building the menu does not write the
    // options back.
    PersistentBlocksItem->setChecked(PersistentBlocks);
    connect(PersistentBlocksItem, &QAction::toggled, this, [this](bool on) {
        PersistentBlocks = on;
        WriteOptions();
        // Just the active page is changed here; the others take the new setting from SetActivePage
        // when they are next shown.
        if (TMyEdit* e = GetActiveEditor()) e->PersistentBlocks = on;
    });
    OverwriteBlocksItem = options->addAction("&Overwrite Blocks");
    OverwriteBlocksItem->setCheckable(true);
    OverwriteBlocksItem->setChecked(OverwriteBlocks);
    connect(OverwriteBlocksItem, &QAction::toggled, this, [this](bool on) {
        OverwriteBlocks = on;
        WriteOptions();
        if (TMyEdit* e = GetActiveEditor()) e->OverwriteBlocks = on;
    });
    ShowIncludesItem = options->addAction("Show Includes");
    ShowIncludesItem->setCheckable(true);
    // The item starts unchecked to match Panel1, which build_panels hides.
    connect(ShowIncludesItem, &QAction::toggled, Panel1, &QWidget::setVisible);
    ShowRightPanelItem = options->addAction("Show Right Panel");
    ShowRightPanelItem->setCheckable(true);
    ShowRightPanelItem->setChecked(true);
    connect(ShowRightPanelItem, &QAction::toggled, RightPageControl, &QWidget::setVisible);

    QMenu* shortcuts = menuBar()->addMenu("Shortcuts");
    shortcuts->menuAction()->setVisible(false);
    // Moves through the pages and wraps at both ends. Adding n keeps the left operand of % from
    // going negative: with 3 pages, -1 from page 0 gives (0 - 1 + 3) % 3 = 2, and +1 from page 2
    // gives 0. With fewer than two pages there is nowhere to go.
    auto step = [this](int by) {
        const int n = GetFileCount();
        if (n >= 2) SetActivePage((GetActivePageIndex() + by + n) % n);
    };
    QAction* next = shortcuts->addAction("Next Page", this, [step] { step(1); });
    next->setShortcuts({QKeySequence("Ctrl+Tab"), QKeySequence("F6")});
    QAction* previous = shortcuts->addAction("Previous Page", this, [step] { step(-1); });
    previous->setShortcuts({QKeySequence("Ctrl+Shift+Tab"), QKeySequence("Shift+F6")});
    // Qt does not trigger the shortcut of an action that is reachable just through an invisible
    // menu, so both actions are added to the window as well.
    addAction(next);
    addAction(previous);

    QMenu* tools = menuBar()->addMenu("Tools");
    tools->addAction("Identify", this, [this] { IdentifyCommand(); });
    tools->addAction("Select Font", this, [this] {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, EditorFont, this);
        if (!ok) return;
        // Family and size are taken over, the two properties WriteOptions stores; a style such as
        // bold from the dialog is dropped. Pages made later get the font from EditorFont in
        // AddPage.
        EditorFont.setFamily(font.family());
        EditorFont.setPointSize(font.pointSize());
        ApplyFontToAll(EditorFont);
        WriteOptions();
    });
    tools->addAction("Syntax Colours", this, [this] { SyntaxColoursCommand(); });
}

void TFHEdit::fill_ident_list() {
    IdentList->clear();
    // With nothing selected the combo box index is -1; the first kind is used then.
    QStringList entries = identifier_entries(TIdentKind(std::max(ComboBox1->currentIndex(), 0)));
    sort_entries(entries);
    IdentList->addItems(entries);
    // Changing the current row fires currentRowChanged, which loads the description through
    // show_ident_description.
    if (IdentList->count() > 0) IdentList->setCurrentRow(0);
}

void TFHEdit::show_ident_description() {
    const QListWidgetItem* item = IdentList->currentItem();
    // Cleared before the checks, so an empty list or an entry whose file cannot be opened leaves
    // no text of the previous entry behind.
    DescriptionEdit->clear();
    if (!item) return;
    QFile f(identifier_file(TIdentKind(std::max(ComboBox1->currentIndex(), 0)),
                            identifier_name(item->text()), false));
    if (f.open(QIODevice::ReadOnly)) {
        show_rich_bytes(DescriptionEdit, f.readAll());
        use_control_font(DescriptionEdit);
    }
}

// Stores the extension with its dot whichever way it is given: "txt" and ".txt" both become
// ".txt". tab_name and SavedFile rely on the dot.
void TFHEdit::SetDefaultExt(const QString& extension) {
    default_ext_ = extension.startsWith('.') ? extension : "." + extension;
}

// Drops the folder and, whatever its case, the default extension. With ".txt" as default,
// "C:\m\main.TXT" has the suffix "TXT", loses 3 + 1 characters and becomes "main", while
// "notes.rtf" keeps its ending.
QString TFHEdit::tab_name(const QString& file_name) const {
    QString name = file_part(file_name);
    const QString suffix = QFileInfo(name).suffix();
    if (!suffix.isEmpty() && ("." + suffix).compare(default_ext_, Qt::CaseInsensitive) == 0)
        name.chop(suffix.size() + 1);
    return name;
}

// Makes an empty page, activates it and returns its index. A position from 1 up to the last page
// is honoured; 0, a negative number or one past the end appends. With 3 pages open, index 1
// inserts at 1 and index 0 yields 3.
int TFHEdit::AddPage(const QString& name, int index) {
    auto* edit = new TMyEdit(Pages, prompts_);
    edit->SetEditorFont(EditorFont);
    edit->SetColours(syntax_colours);
    auto status = [this] { UpdateStatusBar(); };
    edit->OnChange = status;
    edit->OnCursorMove = status;
    edit->OnAllChangesRemoved = status;
    edit->OnInsertStateChange = [this, edit] {
        // The insert mode is shared by the pages: the one toggled here is passed on to another
        // page when SetActivePage shows it.
        insert_mode_ = edit->GetInsertMode();
        UpdateStatusBar();
    };
    edit->OnBreakPointChanged = [this](TMyEdit& e, int line_number, bool state) {
        if (on_breakpoint_changed) on_breakpoint_changed(e.GetFileName(), line_number, state);
    };
    connect(edit, &QsciScintilla::modificationChanged, this, [this] { UpdateStatusBar(); });
    edit->SetInsertMode(insert_mode_);
    const int at = index > 0 && index < Pages->count() ? index : Pages->count();
    // pages_ and the tabs must stay in the same order, because one index addresses both; whatever
    // changes one must change the other.
    pages_.insert(pages_.begin() + at, edit);
    // Inserting the first tab makes it current and would emit currentChanged in the middle of the
    // setup; SetActivePage is called explicitly once both sides are in step.
    Pages->blockSignals(true);
    Pages->insertTab(at, edit, tab_name(name));
    Pages->blockSignals(false);
    SetActivePage(at);
    // Names the active page, so it has to come after the new page was activated.
    SetActivePageName(name);
    edit->SetCursorPos(1, 1);
    return at;
}

// Opens a page on text already in memory, without reading a file. The text is handed over as
// Latin-1, one byte per character, and the modified mark is cleared last, because filling the page
// counts as a change.
void TFHEdit::AddPage(const QString& file_name, const QString& text) {
    const int page = AddPage(file_name, 0);
    TMyEdit* edit = GetEditor(page);
    edit->SetFileName(file_name);
    edit->SetText(text.toLatin1().toStdString());
    edit->ClearModified();
    UpdateStatusBar();
}

// Removes the page without asking; CloseFile and CloseAll ask first. An index outside the pages is
// ignored.
void TFHEdit::RemovePage(int page) {
    if (page < 0 || page >= GetFileCount()) return;
    TMyEdit* edit = pages_[size_t(page)];
    pages_.erase(pages_.begin() + page);
    Pages->blockSignals(true);
    Pages->removeTab(page);
    Pages->blockSignals(false);
    if (shown_page_ == page) shown_page_ = -1;
    // removeTab takes the widget out of the tabs but does not delete it, so the editor is freed
    // here, after both lists have let go of it.
    delete edit;
    shown_page_ = -1;
    // The page that moved into the gap becomes active, or the new last one: closing page 2 of 0..2
    // activates 1. Closing the sole page passes -1, for which SetActivePage returns early, so
    // callers refresh the status bar themselves.
    SetActivePage(std::min(page, GetFileCount() - 1));
}

// Opens an empty page under a given or asked name; an empty answer to the prompt returns false and
// makes no page.
bool TFHEdit::NewFile(const QString& name, int index) {
    QString file = name;
    if (file.isEmpty()) {
        file = prompts_.query("Input File Name", "File name", QString("New%1").arg(new_counter_));
        if (file.isEmpty()) return false;
        // Advanced after an accepted prompt, so a cancelled one proposes the same number again.
        ++new_counter_;
    }
    // File-safe: letters, digits and "-", "/", ":", "\" and "_" only.
    for (QChar& c : file) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                          (u >= '0' && u <= '9') || u == '-' || u == '/' || u == ':' || u == '\\' ||
                          u == '_';
        if (!keep) c = '_';
    }
    // The folder is joined without a separator, so default_dir_ has to end with one; the folder
    // comparison in SavedFile relies on the same form.
    if (!has_folder(file)) file = default_dir_ + file;
    const int page = AddPage(file, index);
    if (page < 0) return false;
    GetEditor(page)->SetFileName(file);
    UpdateStatusBar();
    return true;
}

// Loads a file into a page of its own. The page is made first and read into afterwards, and a
// failed read takes it away again and returns false.
bool TFHEdit::LoadFile(const QString& path) {
    const int active = GetActivePageIndex();
    // An untouched "New" page makes way for the file; once it has been edited it stays.
    if (active >= 0 && Pages->tabText(active) == "New" && !GetEditor(active)->GetModified())
        RemovePage(active);
    const int page = AddPage(path, 0);
    if (!GetEditor(page)->LoadFromFile(path)) {
        RemovePage(page);
        return false;
    }
    UpdateStatusBar();
    return true;
}

// Saves directly when the page has a file name and a name is passed; otherwise the user chooses
// through SavedFileAs. Returns false for a missing page, a cancelled chooser or a failed write.
bool TFHEdit::SavedFile(int page, const QString& name) {
    TMyEdit* edit = GetEditor(page);
    if (!edit) return false;
    bool saved = false;
    const QString before = edit->GetFileName();
    if (!edit->GetFileName().isEmpty() && !name.isEmpty()) {
        QString target = name;
        // A name without a suffix gets the default extension: with ".txt", "main" is saved as
        // "main.txt", while "main.inc" stays as it is.
        if (QFileInfo(file_part(target)).suffix().isEmpty()) target += default_ext_;
        saved = edit->SaveToFile(target);
    } else {
        // The chooser's proposal is the passed name, else the page's present file, else the tab's
        // text.
        QString proposal = !name.isEmpty()     ? name
                           : !before.isEmpty() ? before
                                               : Pages->tabText(page);
        if (QFileInfo(file_part(proposal)).suffix().isEmpty()) proposal += default_ext_;
        if (!has_folder(proposal)) proposal = default_dir_ + proposal;
        saved = SavedFileAs(page, proposal);
    }
    if (saved && edit->GetFileName() != before) {
        // Saved under a new name: the tab keeps a folder other than the default one.
        const QString path = edit->GetFileName();
        const QString file = file_part(path);
        const QString folder = path.left(path.size() - file.size());
        const QString shown = tab_name(file);
        // With default folder "C:/mods/" and extension ".txt", saving as "C:/mods/main.txt" shows
        // "main", but "D:/old/main.txt" shows "D:/old/main", which tells files of the same name
        // apart.
        Pages->setTabText(
            page, folder.compare(default_dir_, Qt::CaseInsensitive) == 0 ? shown : folder + shown);
        Pages->setTabToolTip(page, path);
    }
    UpdateStatusBar();
    return saved;
}

bool TFHEdit::SavedFileAs(int page, const QString& proposal) {
    TMyEdit* edit = GetEditor(page);
    if (!edit) return false;
    // The chooser opens on the proposed file.
    const QString path =
        prompts_.choose_save_file("Save As", "Text file (*.txt);;Any file (*.*)", proposal);
    const bool saved = !path.isEmpty() && edit->SaveToFile(path);
    UpdateStatusBar();
    return saved;
}

// True means the page may be closed: it is missing or unmodified, the user answered No, or the
// save asked for succeeded. Cancel and a failed save both give false, so the changes stay open in
// the page.
bool TFHEdit::ask_close(int page) {
    TMyEdit* edit = GetEditor(page);
    if (!edit || !edit->GetModified()) return true;
    QMessageBox box(QMessageBox::Warning, "Confirm",
                    "File '" + edit->GetFileName() + "' was modified. Save changes ?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    const int answer = prompts_.run_dialog(box);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return edit->SaveToFile(edit->GetFileName());
    return true;
}

bool TFHEdit::CloseFile(int page) {
    if (!GetEditor(page)) return true;
    if (!ask_close(page)) return false;
    RemovePage(page);
    UpdateStatusBar();
    return true;
}

bool TFHEdit::CloseAll() {
    // Asks about the pages before removing the first one, so a Cancel at the third page leaves the
    // first two open as well.
    for (int page = 0; page < GetFileCount(); ++page)
        if (!ask_close(page)) return false;
    while (GetFileCount() > 0)
        RemovePage(GetFileCount() - 1);
    new_counter_ = 1;
    if (AutoCreateNewFile) NewFile("New", 0);
    UpdateStatusBar();
    return true;
}

// Saves the modified pages in tab order and stops at the first that is not saved, leaving the
// later ones unsaved; a modified page without a name brings up the chooser.
bool TFHEdit::SaveAll() {
    bool all = true;
    for (int page = 0; page < GetFileCount() && all; ++page)
        if (GetEditor(page)->GetModified()) all = SavedFile(page, GetEditor(page)->GetFileName());
    UpdateStatusBar();
    return all;
}

int TFHEdit::GetFileCount() const {
    return int(pages_.size());
}

// Gives null for an index outside the pages, including the -1 of GetActivePageIndex; callers use
// that as their test for an open page.
TMyEdit* TFHEdit::GetEditor(int page) const {
    return page >= 0 && page < GetFileCount() ? pages_[size_t(page)] : nullptr;
}

// Shows a page and hands it the shared insert mode and block options, which may have changed while
// another page was active. Later code depends on these being set at each switch.
void TFHEdit::SetActivePage(int page) {
    if (Pages->currentIndex() != page) {
        // The signal would call this method a second time from within itself. After a click on a
        // tab the index already matches and this step is skipped.
        Pages->blockSignals(true);
        Pages->setCurrentIndex(page);
        Pages->blockSignals(false);
    }
    TMyEdit* edit = GetEditor(page);
    if (!edit) return;
    edit->SetInsertMode(insert_mode_);
    edit->PersistentBlocks = PersistentBlocks;
    edit->OverwriteBlocks = OverwriteBlocks;
    shown_page_ = page;
    UpdateStatusBar();
    // A hidden window must not be asked for focus; EditorActivated sets it when the window becomes
    // active.
    if (isVisible()) edit->setFocus();
}

TMyEdit* TFHEdit::GetActiveEditor() const {
    return GetEditor(GetActivePageIndex());
}

int TFHEdit::GetActivePageIndex() const {
    return GetFileCount() == 0 ? -1 : Pages->currentIndex();
}

QString TFHEdit::GetActivePageName() const {
    const int page = GetActivePageIndex();
    return page < 0 ? QString() : Pages->tabText(page);
}

void TFHEdit::SetActivePageName(const QString& path) {
    const int page = GetActivePageIndex();
    if (page < 0) return;
    Pages->setTabText(page, tab_name(path));
    Pages->setTabToolTip(page, path);
}

// Compares the text on the tab, not the path. A page opened from "main.txt" with ".txt" as default
// is found as "main", not as "main.txt".
TMyEdit* TFHEdit::FindEditorByName(const QString& name) const {
    for (int page = 0; page < GetFileCount(); ++page)
        if (Pages->tabText(page).compare(name, Qt::CaseInsensitive) == 0) return GetEditor(page);
    return nullptr;
}

// Matches by file name without folder or case. The loop does not stop at a match: if two pages
// carry the same file name, the last one stays active and its result is returned. No match gives
// false.
bool TFHEdit::GotoModuleLine(const QString& module_file, int line_number) {
    bool answer = false;
    bool matched = false;
    for (int page = 0; page < GetFileCount(); ++page) {
        if (file_part(GetEditor(page)->GetFileName())
                .compare(file_part(module_file), Qt::CaseInsensitive) != 0)
            continue;
        // Shown before the page is activated, because SetActivePage gives focus to the editor just
        // when the window is visible.
        if (!isVisible()) show();
        SetActivePage(page);
        answer = GetEditor(page)->ShowExecutionLine(line_number);
        matched = true;
    }
    return matched && answer;
}

std::vector<int> TFHEdit::GetBreakpointLines(const QString& module_file) const {
    std::vector<int> lines;
    for (int page = 0; page < GetFileCount(); ++page) {
        const TMyEdit* e = GetEditor(page);
        if (file_part(e->GetFileName()) != file_part(module_file)) continue;
        for (int line_number = 1; line_number <= e->GetLineCount(); ++line_number)
            if (e->HasBreakpoint(line_number)) lines.push_back(line_number);
    }
    // One page yields its lines in ascending order, but several pages with the same file name can
    // contribute, so the joined list is sorted; equal numbers are kept.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Lines count from 1. A matching page too short for the line is passed over, and the result is
// empty when no page has it.
QString TFHEdit::GetModuleLineText(const QString& module_file, int line_number) const {
    for (int page = 0; page < GetFileCount(); ++page) {
        const TMyEdit* e = GetEditor(page);
        if (file_part(e->GetFileName()).compare(file_part(module_file), Qt::CaseInsensitive) == 0 &&
            line_number >= 1 && line_number <= e->GetLineCount())
            return QString::fromLatin1(e->GetLineText(line_number).c_str());
    }
    return {};
}

void TFHEdit::UpdateStatusBar() {
    const TMyEdit* edit = GetActiveEditor();
    if (!edit) {
        for (QLabel* panel : StatusPanels)
            panel->clear();
        return;
    }
    int column = 0, line_number = 0;
    edit->GetCursorPos(column, line_number);
    StatusPanels[0]->setText(QString("%1:  %2   ").arg(column).arg(line_number));
    StatusPanels[1]->setText(edit->GetModified() ? "Modified" : "");
    StatusPanels[2]->setText(edit->GetInsertMode() ? "Insert" : "Overwrite ");
    StatusPanels[3]->setText(edit->GetFileName());
}

void TFHEdit::DropFiles(const QStringList& paths) {
    // Looks at 51 paths at most, indexes 0 to 50. A path longer than 255 characters is skipped but
    // still uses up one of them.
    for (qsizetype i = 0; i < paths.size() && i < 51; ++i)
        if (paths[i].size() <= 255) LoadFile(paths[i]);
}

void TFHEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFHEdit::dropEvent(QDropEvent* event) {
    QStringList paths;
    // URLs that are not local files are left out, though the window accepts a drag with URLs of
    // any sort.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    DropFiles(paths);
    event->acceptProposedAction();
}

void TFHEdit::ApplyColoursToAll(const TColourTable& table) {
    for (TMyEdit* e : pages_)
        e->SetColours(table);
}

void TFHEdit::ApplyFontToAll(const QFont& font) {
    for (TMyEdit* e : pages_)
        e->SetEditorFont(font);
}

void TFHEdit::FindCommand() {
    TMyEdit* edit = GetActiveEditor();
    if (!edit || !edit->AskFindOptions()) return;
    if (!find_replace_options.find_in_files) {
        edit->StartSearch();
        return;
    }
    // A search across files starts at page 0, not at the active page, and ends on the first page
    // where StartSearch succeeds; that page stays active.
    for (int page = 0; page < GetFileCount(); ++page) {
        SetActivePage(page);
        if (GetEditor(page)->StartSearch()) return;
    }
}

void TFHEdit::FindNextCommand() {
    TMyEdit* edit = GetActiveEditor();
    // The order of the tests matters: SearchAgain runs on the active page first, and the pages
    // after it are tried just when that fails and searching in files is on. There is no wrap back
    // to page 0.
    if (!edit || edit->SearchAgain() || !find_replace_options.find_in_files) return;
    for (int page = GetActivePageIndex() + 1; page < GetFileCount(); ++page) {
        SetActivePage(page);
        if (GetEditor(page)->StartSearch()) return;
    }
}

void TFHEdit::IdentifyCommand() {
    // Made on first use and kept for later calls. An open page supplies its block text as the word
    // to look up; without one the previous word stays.
    if (!Identify) Identify = std::make_unique<TFrmIdentify>(prompts_, this);
    if (TMyEdit* e = GetActiveEditor()) {
        Identify->Filter->clear();
        Identify->RefreshTimer->stop();
        Identify->Word = QString::fromLatin1(e->GetBlockText().c_str());
    }
    Identify->Execute();
}

void TFHEdit::SyntaxColoursCommand() {
    TFrmSyntaxColours dialog(prompts_, this);
    // The pages keep their old colours unless the dialog is accepted.
    if (dialog.Execute()) ApplyColoursToAll(syntax_colours);
}

void TFHEdit::EditorActivated(bool active) {
    // Repeated notices of the same state are dropped, so the callbacks run on a real change.
    if (active == active_) return;
    active_ = active;
    if (active) {
        // exchange clears the flag as it reads it, so the files from the command line are loaded
        // at the first activation and not again. They come before the blank page check below:
        // "New" appears if none of them opened.
        if (std::exchange(first_activation_, false))
            for (const QString& argument : ProgramArguments)
                if (QFileInfo(argument).isFile()) LoadFile(argument);
        if (GetFileCount() == 0 && AutoCreateNewFile) NewFile("New", 0);
        if (TMyEdit* e = GetActiveEditor(); e && isVisible()) e->setFocus();
        UpdateStatusBar();
        if (on_editor_activate) on_editor_activate();
    } else if (!insight_list_open && on_editor_deactivate) {
        on_editor_deactivate();
    }
}

void TFHEdit::changeEvent(QEvent* event) {
    // Qt sends this event both when the window gains and when it loses activation; isActiveWindow
    // tells which.
    if (event->type() == QEvent::ActivationChange) EditorActivated(isActiveWindow());
    QMainWindow::changeEvent(event);
}

void TFHEdit::closeEvent(QCloseEvent* event) {
    // With HideOnClose the window is merely hidden: pages, changes and breakpoints stay, and
    // nobody is asked about saving.
    if (HideOnClose) {
        hide();
        event->ignore();
        return;
    }
    // A Cancel or a failed save in CloseAll keeps the window open.
    if (!CloseAll()) event->ignore();
}

void TFHEdit::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    NoteSaveTimer->stop();
    if (default_dir_.isEmpty()) return;
    QFile rtf(QDir(default_dir_).filePath("notes.rtf")),
        txt(QDir(default_dir_).filePath("notes.txt"));
    // Loading would otherwise fire textChanged and start the save timer, writing back notes the
    // user never touched. notes.rtf is preferred, notes.txt is read as plain Latin-1, and with
    // neither the box is emptied.
    Notes->blockSignals(true);
    if (rtf.open(QIODevice::ReadOnly))
        show_rich_bytes(Notes, rtf.readAll());
    else if (txt.open(QIODevice::ReadOnly))
        Notes->setPlainText(QString::fromLatin1(txt.readAll()));
    else
        Notes->clear();
    Notes->blockSignals(false);
}

} // namespace kelm

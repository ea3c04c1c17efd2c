// The small windows of the SAIL editor.
#include "programs/kelmed/sail_ide_dialogs.h"

#include "programs/kelmed/prompts.h"
#include "programs/kelmed/qt_text.h"
#include "programs/kelmed/sail_list_drawing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace kelm {

// Paths are made by plain concatenation onto this string, as in ide_program_folder +
// "Insight.dat", so it must already end with a slash. It has to be set before the first
// insight_form call, which loads its file from here once.
std::string ide_program_folder;
bool insight_list_open = false;

namespace {

// Narrows to Latin-1 for the std::string side of the editor. Latin-1 text gives exactly one byte
// per character; characters outside that set do not survive the conversion.
std::string s(const QString& text) {
    return text.toLatin1().toStdString();
}

// A pair of radio buttons in a titled group, the first checked.
QGroupBox* radio_pair(const char* title, const char* first, const char* second, QRadioButton*& a,
                      QRadioButton*& b, QWidget* parent) {
    // Each pair gets its own box as parent because Qt makes radio buttons exclusive among
    // siblings. With a shared parent, choosing a direction would also clear the scope and the
    // origin.
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    a = new QRadioButton(first, box);
    b = new QRadioButton(second, box);
    a->setChecked(true);
    layout->addWidget(a);
    layout->addWidget(b);
    return box;
}

// The text goes to the end of the drop-down list, and a text used twice is listed twice.
void add_history(QComboBox* combo, const QString& text) {
    combo->addItem(text);
}

} // namespace

// Reads a colour number with red in the lowest byte, the reverse of the usual RRGGBB order.
// 0x00FF8000 gives red 0, green 128, blue 255. A set top bit marks a system colour, which is
// looked up in the current palette at each call: 0x8000000F gives the button face.
QColor qt_colour(uint32_t colour) {
    if (colour & 0x80000000u) {
        // System colours: the button face and, for any other, the window colour.
        const QPalette p = QApplication::palette();
        return (colour & 0xFF) == 0x0F ? p.color(QPalette::Button) : p.color(QPalette::Window);
    }
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// The inverse of qt_colour for plain colours: red 0, green 128, blue 255 gives 0xFF8000. The top
// bit is never set, so a system colour that goes through both functions comes back as a fixed RGB
// value.
uint32_t colour_number(const QColor& colour) {
    return uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16;
}

// The list rows and items_ run in parallel: row n shows items_[n], and the painting, the tool tip
// and the reply all rely on that. ShowInsight builds the rows, so sorting or filtering the list
// alone would make a row answer with another item's name.
TInsightForm::TInsightForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    resize(423, 136);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    List = new QListWidget(this);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    List->setFont(font);
    List->setItemDelegate(new TRunsDelegate(
        [this](const QModelIndex& index) {
            // Load can replace items_ while the rows of an earlier ShowInsight are still in the
            // list. A row beyond the new items then paints nothing instead of reading past the
            // end.
            const auto row = size_t(index.row());
            return row < items_.size() ? insight_row_runs(items_[row]) : std::vector<TRowRun>{};
        },
        13, List));
    List->setUniformItemSizes(true);
    layout->addWidget(List);
    // Clearing the list reports row -1, which the lower bound filters out.
    connect(List, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(items_.size()))
            List->setToolTip(Latin1Text(items_[size_t(row)].line));
    });
    connect(List, &QListWidget::itemActivated, this, [this](QListWidgetItem*) {
        const int row = List->currentRow();
        if (row < 0) return;
        Reply = Latin1Text(items_[size_t(row)].name);
        accept();
    });
}

// Replaces the items only; the visible rows are rebuilt at the next ShowInsight.
void TInsightForm::Load(const std::string& path) {
    items_ = load_insight_file(path);
}

// Runs the list at the given point and returns the text to use for the word. The dialog's result
// code is ignored because Reply already carries the outcome: the chosen item's name, the word plus
// one typed character, or the unchanged word after a dismissal. An empty string means that no item
// matched, in which case no window is shown, or that an exception was reported.
QString TInsightForm::ShowInsight(TEditorPrompts& prompts, const QPoint& at, const QString& word) {
    try {
        List->clear();
        Reply = word;
        for (const TInsightItem& item : items_) {
            // Keyword, name, parameters and comment, as the row shows them.
            QString row;
            for (const TRowRun& run : insight_row_runs(item))
                row += run.text;
            new QListWidgetItem(row, List);
        }
        // The match is an index into items_ and also serves as the row number, since the loop
        // above added one row per item in the same order.
        const int best = best_insight_match(items_, s(word));
        if (best < 0) return {};
        move(at);
        List->setCurrentRow(best);
        prompts.run_dialog(*this);
        return Reply;
    } catch (const std::exception&) {
        prompts.message("Error", "Something is wrong. Try restart QV.");
        return {};
    }
}

// The visibility test keeps activation changes that arrive while the form is hidden from rejecting
// it.
void TInsightForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Another window taking the activation closes the list; the reply stays as it was.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) reject();
}

// Enter takes the current row, and with no current row it is swallowed so the list stays open.
// Backspace, Escape, Left and Right close the list with Reply untouched. A letter, digit or space
// is appended to Reply before closing: with the word "Get", typing "a" returns "Geta". Other keys
// go on to QDialog.
void TInsightForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int row = List->currentRow();
        if (row >= 0) {
            Reply = Latin1Text(items_[size_t(row)].name);
            accept();
        }
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Left ||
        key == Qt::Key_Right) {
        reject();
        return;
    }
    const QString text = event->text();
    // Keys such as Shift or the function keys give no single printable character, so they fail
    // this test and leave the list open.
    if (text.size() == 1 && (text[0].isLetterOrNumber() || text[0] == ' ')) {
        Reply += text;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// One form is shared by all callers, and the data file is read only when it is made. The QPointer
// turns null when Qt deletes the form along with its owner, so the next call makes and loads a new
// one. The owner argument has no effect while a form exists.
TInsightForm& insight_form(QWidget* owner) {
    static QPointer<TInsightForm> form;
    if (!form) {
        form = new TInsightForm(owner);
        form->Load(ide_program_folder + "Insight.dat");
    }
    return *form;
}

// Builds the widgets only; ShowFindDialog moves the options in and out. The member names shared
// with TReplaceDlg must stay the same in both classes, because options_from and options_to are
// templates that use them.
TFindDlg::TFindDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Find Text");
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    auto* find = new QWidget(PageControl);
    find->setObjectName("Find");
    auto* grid = new QGridLayout(find);
    grid->addWidget(new QLabel("&Text to find:", find), 0, 0);
    cbFindText = new QComboBox(find);
    cbFindText->setEditable(true);
    grid->addWidget(cbFindText, 0, 1);
    auto* options = new QGroupBox("Options", find);
    auto* ol = new QVBoxLayout(options);
    CaseSensitive = new QCheckBox("&Case sensitive", options);
    WholeWords = new QCheckBox("&Whole words only", options);
    ol->addWidget(CaseSensitive);
    ol->addWidget(WholeWords);
    grid->addWidget(options, 1, 0);
    grid->addWidget(radio_pair("Direction", "Forwar&d", "&Backward", Forward, Backward, find), 1,
                    1);
    grid->addWidget(radio_pair("Scope", "&Global", "&Selected text", Global, Selected, find), 2, 0);
    grid->addWidget(
        radio_pair("Origin", "&From cursor", "&Entire scope", FromCursor, EntireScope, find), 2, 1);
    // This page must stay first and "Find in Files" second: ShowFindDialog recognises a search in
    // files by tab index 1.
    PageControl->addTab(find, "Find");
    auto* files = new QWidget(PageControl);
    files->setObjectName("FindInFiles");
    auto* fl = new QVBoxLayout(files);
    auto* where = new QGroupBox("Where", files);
    auto* wl = new QVBoxLayout(where);
    AllFiles = new QRadioButton("Search all files in &project", where);
    AllFiles->setChecked(true);
    wl->addWidget(AllFiles);
    fl->addWidget(where);
    PageControl->addTab(files, "Find in Files");
    layout->addWidget(PageControl);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Closes with one of three results: Accepted for OK, Rejected for Cancel and kAll for the All
// button.
TReplaceDlg::TReplaceDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Replace Text");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("&Text to find:", this), 0, 0);
    cbFindText = new QComboBox(this);
    cbFindText->setEditable(true);
    grid->addWidget(cbFindText, 0, 1);
    grid->addWidget(new QLabel("&Replace with:", this), 1, 0);
    cbReplaceText = new QComboBox(this);
    cbReplaceText->setEditable(true);
    grid->addWidget(cbReplaceText, 1, 1);
    auto* options = new QGroupBox("Options", this);
    auto* ol = new QVBoxLayout(options);
    CaseSensitive = new QCheckBox("&Case sensitive", options);
    WholeWords = new QCheckBox("&Whole words only", options);
    PromptOnReplace = new QCheckBox("&Prompt on replace", options);
    PromptOnReplace->setChecked(true);
    ol->addWidget(CaseSensitive);
    ol->addWidget(WholeWords);
    ol->addWidget(PromptOnReplace);
    grid->addWidget(options, 2, 0);
    grid->addWidget(radio_pair("Direction", "Forwar&d", "&Backward", Forward, Backward, this), 2,
                    1);
    grid->addWidget(radio_pair("Scope", "&Global", "&Selected text", Global, Selected, this), 3, 0);
    grid->addWidget(
        radio_pair("Origin", "&From cursor", "&Entire scope", FromCursor, EntireScope, this), 3, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    AllButton = new QPushButton("All", this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(AllButton);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // kAll must differ from QDialog::Rejected, or ShowReplaceDialog would treat the All button as
    // a cancel and return early.
    connect(AllButton, &QPushButton::clicked, this, [this] { done(kAll); });
}

namespace {

// Owned by the window they were made for (the editor's main window lives as long as the program).
QPointer<TFindDlg> find_dlg;
QPointer<TReplaceDlg> replace_dlg;

// Reads just the first button of each pair, since the pairs are exclusive: forward false means
// Backward is checked. The search text is left out on purpose of the callers, which store it only
// after a confirmed dialog.
template <class Dialog> void options_from(const Dialog& d, TFindReplaceOptions& o) {
    o.case_sensitive = d.CaseSensitive->isChecked();
    o.whole_words = d.WholeWords->isChecked();
    o.forward = d.Forward->isChecked();
    o.global = d.Global->isChecked();
    o.from_cursor = d.FromCursor->isChecked();
}

// Checks the wanted button of each pair rather than unchecking the other, because Qt does not let
// the checked button of an exclusive group be cleared directly. Setting the text does not add it
// to the history.
template <class Dialog> void options_to(Dialog& d, const TFindReplaceOptions& o) {
    d.CaseSensitive->setChecked(o.case_sensitive);
    d.WholeWords->setChecked(o.whole_words);
    (o.forward ? d.Forward : d.Backward)->setChecked(true);
    (o.global ? d.Global : d.Selected)->setChecked(true);
    (o.from_cursor ? d.FromCursor : d.EntireScope)->setChecked(true);
    d.cbFindText->setCurrentText(Latin1Text(o.find_text));
}

} // namespace

// Null until ShowFindDialog has run once, and again after the window owning the dialog is deleted,
// so callers must test the result.
TFindDlg* find_dialog() {
    return find_dlg.data();
}

TReplaceDlg* replace_dialog() {
    return replace_dlg.data();
}

// Shows the one Find dialog, kept between calls so that its history survives, and copies the
// choices into the options only when it was not cancelled. The caller tells a cancel from the
// returned Rejected.
int ShowFindDialog(TEditorPrompts& prompts, TFindReplaceOptions& o, QWidget* owner) {
    if (!find_dlg) {
        find_dlg = new TFindDlg(owner ? owner->window() : nullptr);
        // At the first use the fresh dialog's defaults overwrite the caller's flags: no case or
        // whole-word matching, forward, global, from the cursor. This happens before the dialog
        // runs, so these flags change even if it is then cancelled. The search text is kept.
        options_from(*find_dlg, o);
    }
    TFindDlg& d = *find_dlg;
    options_to(d, o);
    d.AllFiles->setChecked(o.all_files_in_project);
    d.cbFindText->setFocus();
    const int result = prompts.run_dialog(d);
    if (result == QDialog::Rejected) return result;
    options_from(d, o);
    o.find_text = s(d.cbFindText->currentText());
    o.find_in_files = d.PageControl->currentIndex() == 1;
    add_history(d.cbFindText, d.cbFindText->currentText());
    o.mode = TSearchMode::Find;
    return result;
}

// Works like ShowFindDialog, with its own dialog and history, and adds the replacement text, the
// prompt flag and the All result.
int ShowReplaceDialog(TEditorPrompts& prompts, TFindReplaceOptions& o, QWidget* owner) {
    if (!replace_dlg) {
        replace_dlg = new TReplaceDlg(owner ? owner->window() : nullptr);
        options_from(*replace_dlg, o);
        // The prompt flag is copied separately because the Find dialog has no such box and the
        // shared template cannot name it.
        o.prompt_on_replace = replace_dlg->PromptOnReplace->isChecked();
    }
    TReplaceDlg& d = *replace_dlg;
    // The replacement text is not set from the options; the box still holds what was last typed,
    // since the dialog object lives on.
    options_to(d, o);
    d.PromptOnReplace->setChecked(o.prompt_on_replace);
    d.cbFindText->setFocus();
    const int result = prompts.run_dialog(d);
    if (result == QDialog::Rejected) return result;
    options_from(d, o);
    o.prompt_on_replace = d.PromptOnReplace->isChecked();
    o.find_text = s(d.cbFindText->currentText());
    o.replace_text = s(d.cbReplaceText->currentText());
    // Clears a value left by an earlier Find in Files when the same options object is used for
    // both dialogs.
    o.find_in_files = false;
    add_history(d.cbFindText, d.cbFindText->currentText());
    add_history(d.cbReplaceText, d.cbReplaceText->currentText());
    o.mode = TSearchMode::Replace;
    // OK gives false and the All button true; both count as confirmed above.
    o.replace_all = result == TReplaceDlg::kAll;
    return result;
}

// Returns the folder with its trailing slash and creates it with any missing parents first, so the
// Load and Save As choosers are not handed a missing folder. The result of mkpath is not checked.
std::string syntax_colours_folder() {
    const std::string folder = ide_program_folder + "HEditor/Syntax/";
    QDir().mkpath(Latin1Text(folder));
    return folder;
}

// The dialog edits the global syntax_colours table directly, so each change is live while it is
// open. Run it through Execute, which takes the backup that Cancel depends on.
TFrmSyntaxColours::TFrmSyntaxColours(TEditorPrompts& prompts, QWidget* owner)
    : QDialog(owner, Qt::Tool), prompts_(prompts) {
    setWindowTitle(" ");
    auto* layout = new QHBoxLayout(this);
    SyntaxColoursList = new QListWidget(this);
    // The row number is used directly as an index into syntax_colours, so the names must stay in
    // the table's order and must not outnumber its entries.
    for (std::string_view name : colour_class_names())
        SyntaxColoursList->addItem(QString::fromLatin1(name.data(), qsizetype(name.size())));
    // The selection is made before currentRowChanged is connected, so nothing is previewed during
    // construction; Execute draws the first sample.
    SyntaxColoursList->setCurrentRow(0);
    layout->addWidget(SyntaxColoursList);
    auto* right = new QVBoxLayout;
    ExamplePanel = new QLabel("Example Text", this);
    QFont example("Courier New");
    example.setPixelSize(19);
    ExamplePanel->setFont(example);
    // A label does not paint its own background by default; without this the background colour set
    // by ShowSelected would not show.
    ExamplePanel->setAutoFillBackground(true);
    right->addWidget(ExamplePanel);
    right->addWidget(new QLabel("Background Colour", this));
    BGCol = new QPushButton(this);
    BGCol->setFixedSize(41, 41);
    right->addWidget(BGCol);
    right->addWidget(new QLabel("Font Colour", this));
    FGCol = new QPushButton(this);
    FGCol->setFixedSize(41, 41);
    right->addWidget(FGCol);
    auto* defaults = new QPushButton("Default", this);
    auto* load = new QPushButton("Load", this);
    auto* save = new QPushButton("Save As", this);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Ok");
    auto* cancel = new QPushButton("Cancel", this);
    for (QPushButton* b : {defaults, load, save, ok, cancel})
        right->addWidget(b);
    layout->addLayout(right);
    connect(SyntaxColoursList, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(BGCol, &QPushButton::clicked, this, [this] { PickColour(true); });
    connect(FGCol, &QPushButton::clicked, this, [this] { PickColour(false); });
    connect(defaults, &QPushButton::clicked, this, [this] { Defaults(); });
    connect(load, &QPushButton::clicked, this, [this] {
        const QString folder = Latin1Text(syntax_colours_folder());
        const QString path = prompts_.choose_open_file("Load", "(*.SyntaxColours)", folder);
        if (!path.isEmpty()) LoadFile(path);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString folder = Latin1Text(syntax_colours_folder());
        QString path = prompts_.choose_save_file("Save As", "(*.SyntaxColours)", folder);
        if (path.isEmpty()) return;
        // "mine" becomes "mine.SyntaxColours", while a name that already has a suffix, such as
        // "mine.txt", is kept as typed.
        if (QFileInfo(path).suffix().isEmpty()) path += ".SyntaxColours";
        if (!SaveSyntaxColours(s(path))) prompts_.message("Error", "Cannot write " + path);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Refreshes the sample text and both colour buttons from the table. Code that changes the table
// must call this afterwards, because the widgets do not follow it by themselves. With no current
// row, -1 becomes 0 and the first class is shown.
void TFrmSyntaxColours::ShowSelected() {
    const int row = std::max(SyntaxColoursList->currentRow(), 0);
    const TColourPair pair = syntax_colours[size_t(row)];
    QPalette p = ExamplePanel->palette();
    p.setColor(QPalette::Window, qt_colour(pair.bg));
    p.setColor(QPalette::WindowText, qt_colour(pair.fg));
    ExamplePanel->setPalette(p);
    BGCol->setStyleSheet("background-color: " + qt_colour(pair.bg).name());
    FGCol->setStyleSheet("background-color: " + qt_colour(pair.fg).name());
}

void TFrmSyntaxColours::PickColour(bool background) {
    const int row = std::max(SyntaxColoursList->currentRow(), 0);
    // A reference, not a copy: the picked colour must land in the global table for the new value
    // to take effect.
    TColourPair& pair = syntax_colours[size_t(row)];
    QColor colour = qt_colour(background ? pair.bg : pair.fg);
    prompts_.choose_color(colour);
    (background ? pair.bg : pair.fg) = colour_number(colour);
    ShowSelected();
}

// Resets the colours of every class, not just the selected one. Cancel still brings the earlier
// table back.
void TFrmSyntaxColours::Defaults() {
    syntax_colours = default_syntax_colours();
    ShowSelected();
}

void TFrmSyntaxColours::LoadFile(const QString& path) {
    LoadSyntaxColours(s(path));
    ShowSelected();
}

// Saves the whole table, runs the dialog and restores the table unless Ok was pressed. Confirmed
// is cleared first because the same object may be run again; closing the window or pressing Escape
// leaves it false and so counts as Cancel. Files written with Save As stay on disk either way.
bool TFrmSyntaxColours::Execute() {
    Confirmed = false;
    backup_ = syntax_colours;
    ShowSelected();
    prompts_.run_dialog(*this);
    if (!Confirmed) syntax_colours = backup_;
    return Confirmed;
}

// The outcome is read from Chosen and SelectedName after Execute; this class adds nothing to the
// mission itself.
TFrmAddIncludes::TFrmAddIncludes(TEditorPrompts& prompts, QWidget* owner)
    : QDialog(owner, Qt::Tool), prompts_(prompts) {
    setWindowTitle("");
    resize(490, 432);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Add Include File", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel("Select a include file to add to the mission", this));
    auto* row = new QHBoxLayout;
    IncludesLB = new QListWidget(this);
    row->addWidget(IncludesLB);
    Button1 = new QPushButton("Create New", this);
    row->addWidget(Button1, 0, Qt::AlignTop);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    ButOpen = new QPushButton("Add", this);
    ButCancel = new QPushButton("&Cancel", this);
    buttons->addWidget(ButOpen);
    buttons->addStretch();
    buttons->addWidget(ButCancel);
    layout->addLayout(buttons);
    connect(ButOpen, &QPushButton::clicked, this, [this] {
        // Add sets this even when the list is empty, so a caller needs to check SelectedName for
        // an empty string as well.
        Chosen = true;
        accept();
    });
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, [this] { CreateNew(); });
}

// Lists the libraries of the program folder first, then those of the mod folder that are not
// listed yet. A "util.src" in both folders gives one row, "util", and the row does not tell which
// folder it came from. Only the last suffix is dropped, so "a.b.src" is listed as "a.b".
void TFrmAddIncludes::FillList() {
    IncludesLB->clear();
    auto add_folder = [this](const std::string& folder) {
        const QStringList files =
            QDir(Latin1Text(folder)).entryList({"*.src"}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const QString name = QFileInfo(file).completeBaseName();
            if (IncludesLB->findItems(name, Qt::MatchExactly).isEmpty()) IncludesLB->addItem(name);
        }
    };
    add_folder(ide_program_folder + "SAIL/Libraries/");
    // The test for an empty name has to come first: QDir takes an empty path as the working
    // directory, which would pass the exists check and list unrelated files.
    if (!ModLibraryFolder.empty() && QDir(Latin1Text(ModLibraryFolder)).exists())
        add_folder(ModLibraryFolder);
    if (IncludesLB->count() > 0) IncludesLB->setCurrentRow(0);
}

// Creates an empty library file in the mod folder and lists the folders again. An empty name, or
// no mod folder being set, ends it without a message.
void TFrmAddIncludes::CreateNew() {
    const QString name = prompts_.query("Enter Name", "", "");
    if (name.isEmpty() || ModLibraryFolder.empty()) return;
    // A plain name only: the library lands in the mod's folder and nowhere else.
    if (name.contains('/') || name.contains('\\') || name == "." || name == "..") {
        prompts_.message("Error", "Invalid library name '" + name + "'");
        return;
    }
    // The folder has to exist before the file is opened, since QFile does not create missing
    // folders.
    QDir().mkpath(Latin1Text(ModLibraryFolder));
    QFile file(Latin1Text(ModLibraryFolder) + name + ".src");
    // Opening for writing would empty an existing file, so a name already in use leaves that
    // library's contents alone.
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    // The refill selects the first row again, not the library just created.
    FillList();
}

// Clears the choice of an earlier run and reads the folders anew, so libraries added on disk since
// then appear.
void TFrmAddIncludes::Execute() {
    Chosen = false;
    FillList();
    prompts_.run_dialog(*this);
}

// There is no current item when neither folder holds a library; the result is then an empty
// string.
QString TFrmAddIncludes::SelectedName() const {
    const QListWidgetItem* item = IncludesLB->currentItem();
    return item ? item->text() : QString();
}

// The label text is a placeholder until SetResults is called, which should happen before the
// window is shown.
TFrmCompileAllSAILResults::TFrmCompileAllSAILResults(QWidget* owner) : QDialog(owner, Qt::Tool) {
    setWindowTitle(" Compile ALL SAIL Results");
    resize(485, 422);
    auto* layout = new QVBoxLayout(this);
    CompiledLabel = new QLabel("X of Y Compiled", this);
    QFont f = CompiledLabel->font();
    f.setPixelSize(16);
    CompiledLabel->setFont(f);
    layout->addWidget(CompiledLabel);
    SAILCompileErrors = new QPlainTextEdit(this);
    SAILCompileErrors->setReadOnly(true);
    SAILCompileErrors->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(SAILCompileErrors);
    ButAccept = new QPushButton("&Close", this);
    ButAccept->setDefault(true);
    layout->addWidget(ButAccept, 0, Qt::AlignRight);
    connect(ButAccept, &QPushButton::clicked, this, &QDialog::accept);
}

// Replaces whatever was shown before. With 3 compiled out of 5 tried, the label reads "3 of 5
// Compiled"; the failures are listed one below the other, and an empty list clears the box.
void TFrmCompileAllSAILResults::SetResults(int compiled_count, int tried,
                                           const QStringList& failures) {
    CompiledLabel->setText(QString("%1 of %2 Compiled").arg(compiled_count).arg(tried));
    SAILCompileErrors->setPlainText(failures.join("\n"));
}

} // namespace kelm

// The Lua developer window; see frm_lua.h.
#include "luawindow/frm_lua.h"

#include "core/archive/active_folders.h"
#include "core/archive/file_loader.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/game_folders.h"
#include "lua/lua_instance.h"
#include "luawindow/lua_code_edit.h"
#include "luawindow/lua_highlighter.h"
#include "platform/path.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCollator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <lua5.2/lua.hpp>
#include <map>

namespace kelm {

// Builds the Lua developer window and drives its three pages: sending script text to the running
// Lua state, editing .lua files in tabs, and a debug log. Script commands go through Queue to
// LUAScript, while file contents are read with GetFileData and written below LuaWriteFolder. Each
// editor page carries a slot number as a property, and FSlots keeps the editor, path, encoding and
// modified flag under that number; saving, searching and closing go from tab to slot through
// SlotOfTab. Showing the window starts InitTimer, which waits for the Lua state to open and then
// fills the lists.
TFrmLua* FrmLua = nullptr;

namespace {

namespace fs = std::filesystem;

constexpr int kMinimumHeight = 563;

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char gives for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string ToSlashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string ToBackslashes(std::string s) {
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::string FileNameOf(const std::string& relative) {
    const size_t at = relative.find_last_of("\\/");
    return at == std::string::npos ? relative : relative.substr(at + 1);
}

std::string FolderOf(const std::string& relative) {
    const size_t at = relative.find_last_of("\\/");
    return at == std::string::npos ? std::string() : ToBackslashes(relative.substr(0, at + 1));
}

std::string GameFolder() {
    std::string dir = GameDir();
    // An empty folder stays empty: adding the slash to it would turn a relative path into one from
    // the root of the disk.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Paths below the game folder are matched case-blind against the disk, as the game reads them.
std::string OnDisk(const std::string& path) {
    return platform::ResolvePath(path);
}

std::string ModFolder() {
    // The slash is added after the lookup, so callers can append a relative name directly.
    return OnDisk(GameFolder() + "Mods/" + ModDir) + "/";
}

std::string ReadGameFile(const std::string& relative) {
    const std::unique_ptr<TMemoryStream> data = GetFileData(relative);
    // A file that cannot be found reads as empty text, so callers cannot tell it from an empty
    // file.
    if (!data) return {};
    const std::vector<uint8_t>& bytes = data->Memory();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// A file counts as UTF-16 only when it starts with the bytes FF FE; the mark is dropped from the
// text and reported through utf16, so LuaFileBytes can put it back. Anything else is read as
// Latin-1, where each byte becomes one character and thus returns unchanged on saving. In the
// UTF-16 case the low byte comes first: 41 00 gives U+0041. A single byte left over at the end is
// ignored.
QString LuaFileText(const std::string& bytes, bool& utf16) {
    utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
            static_cast<unsigned char>(bytes[1]) == 0xFE;
    if (!utf16) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    text.reserve(static_cast<qsizetype>((bytes.size() - 2) / 2));
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return text;
}

// The reverse of LuaFileText: the caller must pass the utf16 flag that the reading gave, or the
// file changes its encoding. For UTF-16 the mark is written first, then the low and high byte of
// each code unit, so "A" becomes FF FE 41 00. Surrogate pairs need no special care, as both halves
// are written as units of their own.
std::string LuaFileBytes(const QString& text, bool utf16) {
    if (!utf16) return text.toLatin1().toStdString();
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + static_cast<size_t>(text.size()) * 2);
    for (const QChar c : text) {
        bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Picks out the lines that start with "function " in any letter case and hold a closing bracket,
// and keeps the part from after the keyword to the first such bracket. "function Add(a, b) return
// a + b end" is cut to "function Add(a, b)" and then, without its first 9 characters, to "Add(a,
// b)". Lines starting with "local function" do not match, and neither does a parameter list that
// goes on over the next line.
QStringList LuaFunctionList(const std::string& text) {
    QStringList list;
    size_t start = 0;
    // The last line needs no line feed: end is then the text size, and start moves one past it,
    // which ends the loop. Empty text makes one pass over an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const QString line =
            QString::fromUtf8(text.data() + start, static_cast<qsizetype>(end - start)).trimmed();
        if (line.toLower().startsWith(QLatin1String("function ")) && line.contains(u')'))
            list << line.left(line.indexOf(u')') + 1).mid(9);
        start = end + 1;
    }
    list.sort();
    return list;
}

// Called from Lua with one argument, which must be a string or a number; luaL_checklstring raises
// a Lua error otherwise. The text is dropped when no window exists. Returning 0 tells Lua that
// there are no results.
int LuaToDebugLog(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    if (FrmLua) FrmLua->AddDebugLogLine(QString::fromUtf8(text, static_cast<qsizetype>(length)));
    return 0;
}

// Both the saving of tabs and the creation of files put their relative names behind this folder,
// so the two must keep using the same one: NewLuaFileNameFree would otherwise look in another
// place than the one written to.
std::string TFrmLua::LuaWriteFolder() {
    return UseMod ? ModFolder() : GameFolder();
}

// The notes belong to the game folder even when a mod is in use, so they are shared between mods.
std::string TFrmLua::NotesFileName() {
    return OnDisk(GameFolder() + "luanotes.txt");
}

// Makes the notes and script panes. The base and text colours are set explicitly, so the
// highlighter's colours do not end up on the background of a dark desktop theme. The highlighter
// is kept in FHighlighters and lives as long as the window, unlike those of the file tabs, which
// go with their slot.
QPlainTextEdit* TFrmLua::MakeEditor(QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
    FHighlighters.push_back(
        std::make_unique<TLUAHighlighter>(edit->document(), TLuaAttributes::LuaWindowColours()));
    return edit;
}

TFrmLua::TFrmLua(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("LUA"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumHeight(kMinimumHeight);
    // Ask, Inform and AskNewName are function members, and the rest of the class reaches the
    // user's answers through them alone; assigning other functions replaces the dialogs without
    // touching the logic. Any answer other than Yes or No counts as Cancel.
    Ask = [this](const QString& question) {
        const auto answer =
            QMessageBox::question(this, windowTitle(), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return answer == QMessageBox::Yes  ? TAnswer::Yes
               : answer == QMessageBox::No ? TAnswer::No
                                           : TAnswer::Cancel;
    };
    Inform = [this](const QString& message) {
        QMessageBox::information(this, windowTitle(), message);
    };
    AskNewName = [this]() -> std::optional<QString> {
        // TFrmLuaNew: its top-left corner at the middle of the window.
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral(" New"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Enter a filename:")));
        auto* NewFilename = new QLineEdit(QStringLiteral("untitled"));
        layout->addWidget(NewFilename);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttons);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setText(QStringLiteral("Ok"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
        const auto check = [ok, NewFilename] {
            ok->setEnabled(NewLuaFileNameFree(NewFilename->text()));
        };
        connect(NewFilename, &QLineEdit::textChanged, &dialog, check);
        // Run once by hand, because textChanged does not fire for the text the edit was created
        // with, and "untitled" may already be taken.
        check();
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        dialog.move(mapToGlobal(QPoint(width() / 2, height() / 2)));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return NewFilename->text();
    };

    auto* central = new QWidget(this);
    auto* body = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    ReloadKGUIButton = new QPushButton(QStringLiteral("Reload KGUI"));
    QuitButton = new QPushButton(QStringLiteral("Quit QV"));
    top->addWidget(ReloadKGUIButton);
    top->addStretch();
    top->addWidget(QuitButton);
    body->addLayout(top);
    PageControl1 = new QTabWidget;
    body->addWidget(PageControl1);
    setCentralWidget(central);
    // The shortcut menu's Find has no action of its own; the search edit searches.
    QMenu* shortcuts = menuBar()->addMenu(QStringLiteral("Shortcuts"));
    shortcuts->addAction(QStringLiteral("Find"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));

    // Send To Lua.
    auto* sendPage = new QWidget;
    auto* sendLayout = new QVBoxLayout(sendPage);
    auto* group = new QGroupBox(QStringLiteral("Interface [ChangeInterface(<ID>)] "));
    auto* groupLayout = new QHBoxLayout(group);
    ChangeUIButton = new QPushButton(QStringLiteral("American"));
    PngSpeedButton1 = new QPushButton(QStringLiteral("Arabian"));
    PngSpeedButton2 = new QPushButton(QStringLiteral("Russian"));
    groupLayout->addWidget(ChangeUIButton);
    groupLayout->addWidget(PngSpeedButton1);
    groupLayout->addWidget(PngSpeedButton2);
    sendLayout->addWidget(group);
    auto* sendSplit = new QSplitter(Qt::Horizontal);
    auto* scriptSide = new QWidget;
    auto* scriptLayout = new QVBoxLayout(scriptSide);
    // The editors are made without a parent; adding them to the layout of scriptSide gives them
    // one, and with it an owner.
    LuaNotes = MakeEditor(nullptr);
    LuaScript = MakeEditor(nullptr);
    STLButton = new QPushButton(QStringLiteral("Send To LUA"));
    scriptLayout->addWidget(LuaNotes);
    scriptLayout->addWidget(LuaScript);
    scriptLayout->addWidget(STLButton);
    FunctionList = new QListWidget;
    // The GUI element tree and its menu are shown for the scripts' authors, but nothing fills the
    // tree or acts on the menu.
    KGUITree = new QTreeWidget;
    KGUITree->setHeaderHidden(true);
    KGUITree->setContextMenuPolicy(Qt::CustomContextMenu);
    KGUIMapPopup = new QMenu(KGUITree);
    for (const char* entry : {"Visiblity", "Enabled"}) {
        QMenu* sub = KGUIMapPopup->addMenu(QString::fromLatin1(entry));
        sub->addAction(QStringLiteral("True"));
        sub->addAction(QStringLiteral("False"));
    }
    KGUIMapPopup->addAction(QStringLiteral("BringToFront"));
    connect(KGUITree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { KGUIMapPopup->popup(KGUITree->mapToGlobal(at)); });
    KGUIMapButton = new QPushButton(QStringLiteral("Build KGUI Map"));
    KGUIMapButton->hide();
    sendSplit->addWidget(scriptSide);
    sendSplit->addWidget(FunctionList);
    sendSplit->addWidget(KGUITree);
    scriptLayout->addWidget(KGUIMapButton);
    sendLayout->addWidget(sendSplit);
    PageControl1->addTab(sendPage, QStringLiteral("Send To Lua"));

    // LUA Editor.
    auto* editorPage = new QWidget;
    auto* editorLayout = new QVBoxLayout(editorPage);
    auto* tools = new QHBoxLayout;
    NewLuaButton = new QPushButton(QStringLiteral("New File"));
    SaveLuaButton = new QPushButton(QStringLiteral("Save File"));
    SaveAllLuaButton = new QPushButton(QStringLiteral("Save All"));
    SearchEdit = new QLineEdit;
    SearchButton = new QPushButton(QStringLiteral("Search"));
    for (QWidget* w : {static_cast<QWidget*>(NewLuaButton), static_cast<QWidget*>(SaveLuaButton),
                       static_cast<QWidget*>(SaveAllLuaButton)})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(SearchEdit);
    tools->addWidget(SearchButton);
    editorLayout->addLayout(tools);
    auto* editorSplit = new QSplitter(Qt::Horizontal);
    VirtualStringTree = new QTreeWidget;
    VirtualStringTree->setHeaderHidden(true);
    VirtualStringTree->setSortingEnabled(false);
    ChromeTabs1 = new QTabWidget;
    ChromeTabs1->setTabsClosable(true);
    ChromeTabs1->setMovable(false);
    editorSplit->addWidget(VirtualStringTree);
    editorSplit->addWidget(ChromeTabs1);
    editorSplit->setStretchFactor(1, 3);
    editorLayout->addWidget(editorSplit);
    PageControl1->addTab(editorPage, QStringLiteral("LUA Editor"));

    // Debug Log.
    auto* logPage = new QWidget;
    auto* logLayout = new QVBoxLayout(logPage);
    LuaDebugLog = new QPlainTextEdit;
    LuaDebugLog->setReadOnly(true);
    auto* logButtons = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("Clear"));
    Button4 = new QPushButton(QStringLiteral("SaveToFile"));
    logButtons->addWidget(Button3);
    logButtons->addWidget(Button4);
    logButtons->addStretch();
    logLayout->addWidget(LuaDebugLog);
    logLayout->addLayout(logButtons);
    PageControl1->addTab(logPage, QStringLiteral("Debug Log"));
    PageControl1->setCurrentIndex(1);

    // The commands need the Lua state; the files need a tab.
    for (QWidget* w : {static_cast<QWidget*>(STLButton), static_cast<QWidget*>(QuitButton),
                       static_cast<QWidget*>(NewLuaButton), static_cast<QWidget*>(SaveLuaButton),
                       static_cast<QWidget*>(SaveAllLuaButton), static_cast<QWidget*>(SearchEdit),
                       static_cast<QWidget*>(SearchButton)})
        w->setEnabled(false);

    connect(ReloadKGUIButton, &QPushButton::clicked, this, [this] { Queue("kgui_debug(0);"); });
    connect(QuitButton, &QPushButton::clicked, this, [this] { QuitGame(); });
    // The numbers are the interface ids sent to Lua and do not follow the order of the buttons:
    // the third button sends 2 and the second sends 3. A click on the second queues
    // "FROMQV_CHANGEINTERFACE(3); FROMQV_INFOPANEL_UPDATE(InfoPanelLastData);".
    const std::pair<QPushButton*, int> nations[] = {
        {ChangeUIButton, 1}, {PngSpeedButton1, 3}, {PngSpeedButton2, 2}};
    for (const auto& [button, tag] : nations)
        connect(button, &QPushButton::clicked, this, [this, tag = tag] {
            Queue("FROMQV_CHANGEINTERFACE(" + std::to_string(tag) +
                  "); FROMQV_INFOPANEL_UPDATE(InfoPanelLastData);");
        });
    connect(STLButton, &QPushButton::clicked, this,
            [this] { Queue(LuaScript->toPlainText().toStdString()); });
    connect(FunctionList, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        if (item) QApplication::clipboard()->setText(item->text());
    });
    connect(VirtualStringTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { TreeNodeClicked(item); });
    connect(ChromeTabs1, &QTabWidget::tabCloseRequested, this, [this](int i) { CloseTab(i); });
    connect(ChromeTabs1, &QTabWidget::currentChanged, this, [this](int i) { TabChanged(i); });
    connect(NewLuaButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> name = AskNewName()) CreateNewLuaFile(*name);
    });
    connect(SaveLuaButton, &QPushButton::clicked, this, [this] { SaveActive(); });
    connect(SaveAllLuaButton, &QPushButton::clicked, this, [this] { SaveAll(); });
    // The search button follows two conditions, an open tab (which enables the edit) and some text
    // in it. This handler covers changes of the text; OpenLuaFile and CloseTab repeat the same
    // test when the number of tabs changes.
    const auto searchEnabled = [this] {
        SearchButton->setEnabled(SearchEdit->isEnabled() && !SearchEdit->text().isEmpty());
    };
    connect(SearchEdit, &QLineEdit::textChanged, this, searchEnabled);
    connect(SearchButton, &QPushButton::clicked, this, [this] { Search(SearchEdit->text()); });
    connect(SearchEdit, &QLineEdit::returnPressed, this, [this] {
        // Return follows the state of the button, so both ways to search are open or shut
        // together.
        if (SearchButton->isEnabled()) Search(SearchEdit->text());
    });
    connect(Button3, &QPushButton::clicked, LuaDebugLog, &QPlainTextEdit::clear);
    connect(Button4, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                          QStringLiteral("*.txt (*.txt)"));
        if (name.isEmpty()) return;
        std::ofstream out(name.toStdString(), std::ios::binary | std::ios::trunc);
        out << LuaDebugLog->toPlainText().toStdString();
    });

    // The Lua state may open later than the window, so the timer asks again at each timeout until
    // it is open, then stops itself and fills the lists once. It is started by showEvent, not
    // here.
    InitTimer = new QTimer(this);
    connect(InitTimer, &QTimer::timeout, this, [this] {
        if (LUAScript && LUAScript->IsOpen()) {
            InitTimer->stop();
            RefreshLists();
        }
    });

    std::ifstream notes(NotesFileName(), std::ios::binary);
    if (notes) {
        const std::string text((std::istreambuf_iterator<char>(notes)),
                               std::istreambuf_iterator<char>());
        LuaNotes->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    // Set last, so that LuaToDebugLog cannot reach a window whose log widget does not exist yet.
    FrmLua = this;
}

TFrmLua::~TFrmLua() {
    // Another window may have taken the global over since; only the current holder clears it.
    if (FrmLua == this) FrmLua = nullptr;
    // The highlighters go before the documents they colour.
    for (TEditorSlot& slot : FSlots)
        slot.Highlighter.reset();
}

void TFrmLua::Queue(const std::string& text) {
    // A closed instance refuses the text; the host reports errors of the text when it runs.
    if (LUAScript) LUAScript->ToLuaQueue(text);
}

// Reached from Lua through LuaToDebugLog. It touches a widget directly, so it has to run on the
// thread of the user interface.
void TFrmLua::AddDebugLogLine(const QString& line) {
    LuaDebugLog->appendPlainText(line);
}

// Runs when the Lua state is open and again after ResetEditor. The two save buttons are left
// alone, as they follow the modified tabs, and the search widgets follow the number of tabs.
void TFrmLua::RefreshLists() {
    STLButton->setEnabled(true);
    QuitButton->setEnabled(true);
    NewLuaButton->setEnabled(true);
    FunctionList->clear();
    FunctionList->addItems(LuaFunctionList(ReadGameFile("lua\\utils\\utils.lua")));
    MakeLUAList();
}

void TFrmLua::MakeLUAList() {
    struct TFile {
        std::string Path;
        bool FromArchive;
    };
    std::vector<TFile> files;
    // Besides choosing Lua files this guarantees the "lua\" prefix, and so a folder part that is
    // never empty; the cutting of the last character for the captions below relies on that.
    const auto isLua = [](const std::string& name) {
        const std::string lower = Lower(ToBackslashes(name));
        return lower.starts_with("lua\\") && lower.ends_with(".lua") &&
               platform::IsContainedRelativeName(name);
    };
    if (UseMod) {
        const fs::path root = OnDisk(ModFolder() + "lua");
        // The error code forms are used so that a mod without a lua folder gives an empty list
        // instead of an exception: the iterator then starts out at its end.
        std::error_code error;
        std::vector<std::string> found;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file(error))
                found.push_back(
                    ToBackslashes(fs::relative(it->path(), ModFolder(), error).generic_string()));
        std::sort(found.begin(), found.end());
        for (const std::string& name : found)
            if (isLua(name)) files.push_back({name, false});
    }
    if (GamePak)
        for (size_t i = 0; i < GamePak->Files.Count(); ++i) {
            const std::string name = ToBackslashes(GamePak->Files[i].Name());
            if (!isLua(name)) continue;
            const bool inMod = std::any_of(files.begin(), files.end(), [&](const TFile& f) {
                return Lower(f.Path) == Lower(name);
            });
            if (!inMod) files.push_back({name, true});
        }
    VirtualStringTree->clear();
    std::map<std::string, QTreeWidgetItem*> folders;
    std::vector<std::string> order;
    for (const TFile& file : files) {
        const std::string folder = FolderOf(file.Path);
        if (!folders.contains(folder)) {
            folders[folder] = nullptr;
            order.push_back(folder);
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const auto byCaption = [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    };
    std::vector<QString> captions;
    captions.reserve(order.size());
    for (const std::string& folder : order)
        captions.push_back(QString::fromStdString(folder.substr(0, folder.size() - 1)));
    // Indexes are sorted instead of the captions, so that captions[r] and order[r] go on naming
    // the same folder. With the captions alone the link back to the key in folders would be lost.
    std::vector<size_t> roots(order.size());
    for (size_t i = 0; i < roots.size(); ++i)
        roots[i] = i;
    std::stable_sort(roots.begin(), roots.end(),
                     [&](size_t a, size_t b) { return byCaption(captions[a], captions[b]); });
    for (const size_t r : roots) {
        auto* node = new QTreeWidgetItem(VirtualStringTree, QStringList(captions[r]));
        node->setData(0, kImageIndexRole, 0);
        node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        folders[order[r]] = node;
    }
    std::vector<const TFile*> sorted;
    sorted.reserve(files.size());
    for (const TFile& file : files)
        sorted.push_back(&file);
    // The sort looks at the bare file name only, across all folders. Since it is stable and nodes
    // are appended in this order, each folder ends up sorted too, and equal names keep the order
    // in which they were collected.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const TFile* a, const TFile* b) {
        return byCaption(QString::fromStdString(FileNameOf(a->Path)),
                         QString::fromStdString(FileNameOf(b->Path)));
    });
    for (const TFile* file : sorted) {
        auto* node =
            new QTreeWidgetItem(folders[FolderOf(file->Path)],
                                QStringList(QString::fromStdString(FileNameOf(file->Path))));
        node->setData(0, kPathRole, QString::fromStdString(file->Path));
        node->setData(0, kFromArchiveRole, file->FromArchive);
        node->setData(0, kImageIndexRole, file->FromArchive ? 2 : 1);
        node->setIcon(0, style()->standardIcon(file->FromArchive ? QStyle::SP_FileIcon
                                                                 : QStyle::SP_FileLinkIcon));
    }
    VirtualStringTree->expandAll();
}

// Folder nodes carry no path, so their text is empty, fails the ".lua" test and opens nothing.
// When the file cannot be read the tab still opens, with a null text and an empty editor.
void TFrmLua::TreeNodeClicked(QTreeWidgetItem* item) {
    if (!item) return;
    const std::string path = item->data(0, kPathRole).toString().toStdString();
    if (Lower(path).ends_with(".lua")) {
        const std::unique_ptr<TMemoryStream> content = GetFileData(path);
        std::string text;
        if (content) text.assign(content->Memory().begin(), content->Memory().end());
        OpenLuaFile(content ? &text : nullptr, path);
    }
    VirtualStringTree->setCurrentItem(nullptr);
    VirtualStringTree->clearSelection();
}

// Gives the first slot without an editor, or appends one. Slots are never erased, because tab
// pages and the textChanged handlers remember them by number. With slots 0, 1 and 2 in use,
// closing the tab of slot 1 makes 1 the next result, and 2 keeps its meaning.
size_t TFrmLua::find_free_editor_slot() {
    for (size_t i = 0; i < FSlots.size(); ++i)
        if (!FSlots[i].Edit) return i;
    FSlots.emplace_back();
    return FSlots.size() - 1;
}

// Turns a tab position into a slot number; the two drift apart as soon as a tab is closed and its
// slot reused. Gives -1 when there is no such tab, including the index -1 that QTabWidget reports
// when it is empty, so callers test for a negative value.
int TFrmLua::SlotOfTab(int index) const {
    QWidget* page = ChromeTabs1->widget(index);
    return page ? page->property("slot").toInt() : -1;
}

// Opens a tab for the path, or brings forward the one that already shows it, in which case the
// given text is not used and edits in that tab stay. Paths are compared exactly, letter case
// included. A null text means a new or unreadable file: the editor starts empty, with Latin-1 and
// plain line feeds for saving.
void TFrmLua::OpenLuaFile(const std::string* text, const std::string& relativePath) {
    for (int i = 0; i < ChromeTabs1->count(); ++i) {
        const int slot = SlotOfTab(i);
        if (slot >= 0 && FSlots[static_cast<size_t>(slot)].Path == relativePath) {
            ChromeTabs1->setCurrentIndex(i);
            return;
        }
    }
    const size_t slot = find_free_editor_slot();
    auto* page = new QWidget;
    page->setProperty("slot", static_cast<int>(slot));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(251, 251, 251));
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 6, 4, 6);
    // The reference is taken after the slot search, because that search may append to FSlots.
    TEditorSlot& s = FSlots[slot];
    s.Edit = new TLuaCodeEdit(page);
    s.Edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    s.Edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette editPalette = s.Edit->palette();
    editPalette.setColor(QPalette::Base, Qt::white);
    editPalette.setColor(QPalette::Text, Qt::black);
    s.Edit->setPalette(editPalette);
    s.Highlighter =
        std::make_unique<TLUAHighlighter>(s.Edit->document(), TLuaAttributes::LuaWindowColours());
    s.Utf16 = s.CrLf = false;
    if (text) {
        const QString shown = LuaFileText(*text, s.Utf16);
        const qsizetype feed = shown.indexOf(u'\n');
        // The first line break decides for the whole file. The editor hands its text back with
        // plain line feeds, so without this flag a saved file would lose its carriage returns. A
        // line feed at position 0 has nothing before it, hence the test for feed > 0.
        s.CrLf = feed > 0 && shown[feed - 1] == u'\r';
        s.Edit->setPlainText(shown);
    }
    s.Path = relativePath;
    s.Modified = false;
    layout->addWidget(s.Edit);
    // Connected after setPlainText, so that filling the editor does not run SlotModified. The
    // handler holds the slot number and not the reference, which would not survive a growing
    // FSlots.
    connect(s.Edit, &QPlainTextEdit::textChanged, this, [this, slot] { SlotModified(slot); });
    // The slot and the page's property must be complete by now: the first tab added to an empty
    // QTabWidget becomes current inside addTab, and TabChanged then uses the slot's editor.
    const int index = ChromeTabs1->addTab(page, QString::fromStdString(FileNameOf(relativePath)));
    ChromeTabs1->setCurrentIndex(index);
    SaveLuaButton->setEnabled(false);
    SearchEdit->setEnabled(ChromeTabs1->count() > 0);
    SearchButton->setEnabled(SearchEdit->isEnabled() && !SearchEdit->text().isEmpty());
}

void TFrmLua::SlotModified(size_t slot) {
    TEditorSlot& s = FSlots[slot];
    // The tab caption is changed only on the first edit after opening or saving; further edits
    // merely keep the buttons enabled. The star is taken off again by SaveLuaFile.
    if (!s.Modified) {
        s.Modified = true;
        for (int i = 0; i < ChromeTabs1->count(); ++i)
            if (SlotOfTab(i) == static_cast<int>(slot))
                ChromeTabs1->setTabText(i, "*" + QString::fromStdString(FileNameOf(s.Path)));
    }
    SaveLuaButton->setEnabled(true);
    SaveAllLuaButton->setEnabled(true);
}

bool TFrmLua::SaveLuaFile(size_t slot) {
    // A free, unknown or unmodified slot counts as saved. SaveAll can therefore pass over every
    // slot, and CloseTab can take false to mean that text would be lost.
    if (slot >= FSlots.size() || !FSlots[slot].Edit || !FSlots[slot].Modified) return true;
    TEditorSlot& s = FSlots[slot];
    // A name from an archive that climbs out of the write folder is never written.
    if (!platform::IsContainedRelativeName(s.Path)) {
        Inform(QStringLiteral("Unable to Save: ") +
               QString::fromStdString(std::generic_category().message(EACCES)));
        return false;
    }
    const fs::path target = OnDisk(LuaWriteFolder() + ToSlashes(s.Path));
    std::error_code error;
    // A failure here is not reported by itself; the stream below then cannot be opened, and that
    // ends in the message.
    fs::create_directories(target.parent_path(), error);
    // Written beside the target and renamed over it, so a failed write keeps the old file.
    const fs::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        QString shown = s.Edit->toPlainText();
        if (s.CrLf) shown.replace(u'\n', QStringLiteral("\r\n"));
        const std::string bytes = LuaFileBytes(shown, s.Utf16);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may reach the disk only now and a full
        // disk would show up here. The same test covers a stream that never opened.
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            Inform(QStringLiteral("Unable to Save: ") +
                   QString::fromStdString(std::generic_category().message(errno)));
            return false;
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        Inform(QStringLiteral("Unable to Save: ") + QString::fromStdString(error.message()));
        return false;
    }
    // Reached only after the rename has worked. On each failure above the flag stays set, so the
    // file can be saved again and is still asked about on closing.
    s.Modified = false;
    for (int i = 0; i < ChromeTabs1->count(); ++i)
        if (SlotOfTab(i) == static_cast<int>(slot))
            ChromeTabs1->setTabText(i, QString::fromStdString(FileNameOf(s.Path)));
    return true;
}

void TFrmLua::SaveActive() {
    const int slot = SlotOfTab(ChromeTabs1->currentIndex());
    if (slot < 0) return;
    if (!SaveLuaFile(static_cast<size_t>(slot))) return;
    SaveLuaButton->setEnabled(false);
    // Save All stays enabled while another tab has unsaved text; the file just saved no longer
    // counts, as its flag is already cleared.
    const bool other = std::any_of(FSlots.begin(), FSlots.end(),
                                   [](const TEditorSlot& s) { return s.Edit && s.Modified; });
    if (!other) SaveAllLuaButton->setEnabled(false);
}

bool TFrmLua::SaveAll() {
    bool all = true;
    // The call stands before "&& all" on purpose: the other way round, the first failure would
    // stop all later files from being saved.
    for (size_t i = 0; i < FSlots.size(); ++i)
        all = SaveLuaFile(i) && all;
    // A file that could not be written can be saved again.
    const int active = SlotOfTab(ChromeTabs1->currentIndex());
    SaveLuaButton->setEnabled(!all && active >= 0 && FSlots[static_cast<size_t>(active)].Modified);
    SaveAllLuaButton->setEnabled(!all);
    return all;
}

// Closes one tab and returns false when it stays open. The user is asked only about modified text.
// With cancelAsNo a Cancel answer drops the changes and closes the tab, so that ResetEditor cannot
// be called off halfway.
bool TFrmLua::CloseTab(int index, bool cancelAsNo) {
    const int slotIndex = SlotOfTab(index);
    if (slotIndex < 0) return false;
    TEditorSlot& s = FSlots[static_cast<size_t>(slotIndex)];
    if (s.Modified) {
        TAnswer answer = Ask(QStringLiteral("Do you want to save ") +
                             QString::fromStdString(FileNameOf(s.Path)) + QStringLiteral(" ?"));
        if (answer == TAnswer::Cancel && cancelAsNo) answer = TAnswer::No;
        if (answer == TAnswer::Cancel) return false;
        // A file that could not be written keeps its tab, so its text is not lost.
        if (answer == TAnswer::Yes && !SaveLuaFile(static_cast<size_t>(slotIndex))) return false;
    }
    QWidget* page = ChromeTabs1->widget(index);
    const bool wasActive = ChromeTabs1->currentIndex() == index;
    QWidget* active = ChromeTabs1->currentWidget();
    // The order matters: the highlighter works on the document inside the page, so it goes first;
    // the page then leaves the tab bar and is deleted together with its editor; last, the slot is
    // emptied, which clears the dangling editor pointer and marks the slot as free. Emptying it
    // also resets the encoding flags for the next file.
    s.Highlighter.reset();
    ChromeTabs1->removeTab(index);
    delete page;
    s = TEditorSlot{};
    if (ChromeTabs1->count() > 0) {
        // After the active tab is closed its right neighbour takes over, or the new last tab when
        // there was none: closing tab 2 of three gives min(2, 1) = 1. If another tab was active it
        // is chosen by widget, because its index may have moved down by one.
        if (wasActive)
            ChromeTabs1->setCurrentIndex(std::min(index, ChromeTabs1->count() - 1));
        else
            ChromeTabs1->setCurrentWidget(active);
    }
    SearchEdit->setEnabled(ChromeTabs1->count() > 0);
    SearchButton->setEnabled(SearchEdit->isEnabled() && !SearchEdit->text().isEmpty());
    return true;
}

// Also called with -1 when the last tab goes, which ends at the slot test. The save button always
// speaks for the current tab, so it is set anew on each change.
void TFrmLua::TabChanged(int index) {
    const int slot = SlotOfTab(index);
    if (slot < 0) return;
    TEditorSlot& s = FSlots[static_cast<size_t>(slot)];
    s.Edit->setFocus();
    SaveLuaButton->setEnabled(s.Modified);
}

bool TFrmLua::Search(const QString& text) {
    const int slot = SlotOfTab(ChromeTabs1->currentIndex());
    if (slot < 0 || text.isEmpty()) return false;
    QPlainTextEdit* edit = FSlots[static_cast<size_t>(slot)].Edit;
    // The search runs from the cursor to the end of the text, and a hit leaves the cursor on it,
    // so repeated searches step from match to match. It does not wrap around by itself: after a
    // miss the cursor goes to the start, and the next search begins there.
    if (edit->find(text)) {
        edit->ensureCursorVisible();
        edit->setFocus();
        return true;
    }
    Inform(QStringLiteral("Search Text Not Found!"));
    edit->moveCursor(QTextCursor::Start);
    return false;
}

std::string TFrmLua::NewLuaFileName(const QString& entered) {
    std::string name = ToBackslashes(entered.toStdString());
    const size_t slash = name.find_last_of('\\');
    const size_t dot = name.find_last_of('.');
    // Only a dot after the last backslash begins an extension. "menu.txt" becomes "lua\menu.lua",
    // while in "v1.2\menu" the dot belongs to the folder and the result is "lua\v1.2\menu.lua".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return "lua\\" + name + ".lua";
}

// Used twice: by the name dialog, to enable its Ok button, and by CreateNewLuaFile. The archive is
// asked first, then the disk below the write folder.
bool TFrmLua::NewLuaFileNameFree(const QString& entered) {
    const std::string relative = NewLuaFileName(entered);
    if (DoesGamePakFileExist(relative)) return false;
    // A file already written there (an earlier new file) is not emptied.
    std::error_code error;
    return !fs::exists(OnDisk(LuaWriteFolder() + ToSlashes(relative)), error);
}

bool TFrmLua::CreateNewLuaFile(const QString& entered) {
    // Checked here again and not only in the dialog, because the file is opened below with trunc,
    // which would empty an existing one.
    if (!NewLuaFileNameFree(entered)) return false;
    const std::string relative = NewLuaFileName(entered);
    // A name that climbs out of the write folder or names no file is refused.
    const fs::path rel = fs::path(ToSlashes(relative)).lexically_normal();
    // The test looks at the path after "." and ".." have been resolved. Entering "..\x" gives
    // "lua/../x.lua", which becomes "x.lua"; its first part is not "lua", so it is refused. More
    // steps upwards leave a leading "..", which is refused too.
    if (rel.is_absolute() || rel.empty() || *rel.begin() == ".." || !rel.has_filename() ||
        rel.begin()->string() != "lua") {
        Inform(QStringLiteral("Cannot create file ") + QString::fromStdString(relative));
        return false;
    }
    const fs::path target = OnDisk(LuaWriteFolder() + rel.generic_string());
    std::error_code error;
    // Missing folders are not created here, unlike in SaveLuaFile: a new file needs a folder that
    // already exists.
    if (!fs::is_directory(target.parent_path(), error)) {
        Inform(QStringLiteral("Cannot create file ") + QString::fromStdString(target.string()));
        return false;
    }
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) {
            Inform(QStringLiteral("Cannot create file ") + QString::fromStdString(target.string()));
            return false;
        }
    }
    // The file on disk is empty at this point, so the tab starts from a null text and its first
    // edit marks it as modified.
    OpenLuaFile(nullptr, relative);
    MakeLUAList();
    return true;
}

void TFrmLua::ResetEditor() {
    // From the last tab on: a tab whose file could not be saved stays open.
    for (int i = ChromeTabs1->count() - 1; i >= 0; --i)
        CloseTab(i, true);
    RefreshLists();
}

// Asks once for all modified files, not per tab; No goes on and leaves the unsaved text behind.
// The game is ended by Lua's exit(), which is queued like any other script text, so this method
// returns while the game is still running.
void TFrmLua::QuitGame() {
    const bool modified = std::any_of(FSlots.begin(), FSlots.end(),
                                      [](const TEditorSlot& s) { return s.Edit && s.Modified; });
    if (modified) {
        const TAnswer answer = Ask(QStringLiteral("Do you want to save before quiting?"));
        if (answer == TAnswer::Cancel) return;
        // The game goes on when a file could not be written, so its text is not lost.
        if (answer == TAnswer::Yes && !SaveAll()) return;
    }
    Queue("exit();");
}

void TFrmLua::SaveNotes() {
    std::error_code error;
    fs::remove(NotesFileName(), error);
    std::string text = LuaNotes->toPlainText().toStdString();
    // Empty notes are stored as a single blank, so the file never has zero length.
    if (text.empty()) text = " ";
    std::ofstream out(NotesFileName(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void TFrmLua::closeEvent(QCloseEvent* event) {
    SaveNotes();
    QMainWindow::closeEvent(event);
}

// Runs each time the window is shown, so placement and title are set again, and the restarted
// timer refreshes the lists once more.
void TFrmLua::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(QStringLiteral("Kelmfront - LUA Developer Mode"));
    // One monitor: the top right corner beside the game; several: the first other monitor.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* own = screen();
    QScreen* other = nullptr;
    for (QScreen* s : screens)
        if (s != own && !other) other = s;
    if (other) {
        setGeometry(other->availableGeometry());
    } else if (own) {
        const QRect area = own->availableGeometry();
        // The frame's width is used, not the client area's, so the border stays on the screen as
        // well. With a right edge at 1919 and a frame 800 wide, the window starts at 1919 - 800 -
        // 10 = 1109.
        move(area.right() - frameGeometry().width() - 10, area.top() + 10);
    }
    InitTimer->start();
}

} // namespace kelm

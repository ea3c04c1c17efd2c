// The SAIL editor window: a tabbed editor with one source editor control per module page, a
// status bar, a left panel with the mission's includes, a right panel with a quick identifier
// reference and notes, and its own menus. The map editor creates it once, fills it with the
// mission's modules, replaces its File menu and adds its Commands menu, and listens to its
// events (the window made active or left, a right click on a tab, a changed breakpoint).
#pragma once

#include "programs/kelmed/sail_source_edit.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace kelm {

class TEditorPrompts;
class TFrmIdentify;
class TRegTree;

class TFHEdit : public QMainWindow {
public:
    TFHEdit(TEditorPrompts& prompts, QWidget* parent = nullptr);
    ~TFHEdit() override;

    // A new page. Without a name asks "Input File Name"/"File name" with "New" and a counter;
    // false when cancelled. The name is made file-safe and put into the default folder when it
    // has none; index 0 puts the page at the end.
    bool NewFile(const QString& name, int index);
    // Opens the file in a new page (an untouched "New" page gives way); false when it cannot be
    // read.
    bool LoadFile(const QString& path);
    // A new page named after the file at the index (0: at the end); the page's index.
    int AddPage(const QString& name, int index);
    // A new active page holding the text (unmodified) under the file name.
    void AddPage(const QString& file_name, const QString& text);
    void RemovePage(int page);
    // Saves the page (under the name, or asking for one); false when it was not written.
    bool SavedFile(int page, const QString& name);
    bool SavedFileAs(int page, const QString& proposal);
    // Closes the page after asking about unsaved changes; false when the user kept it.
    bool CloseFile(int page);
    // Closes every page when all may be closed; false when one was kept (then none closes).
    bool CloseAll();
    // Saves every modified page; false at the first that fails.
    bool SaveAll();
    int GetFileCount() const;
    TMyEdit* GetEditor(int page) const;
    void SetActivePage(int page);
    TMyEdit* GetActiveEditor() const;
    int GetActivePageIndex() const;
    QString GetActivePageName() const;
    void SetActivePageName(const QString& path);
    // The edit control of the first page whose tab text equals the name without regard to case.
    TMyEdit* FindEditorByName(const QString& name) const;
    void SetDefaultExt(const QString& extension);
    void SetDefaultDir(const QString& folder) { default_dir_ = folder; }
    QString DefaultDir() const { return default_dir_; }
    QMenuBar* GetMenu() { return menuBar(); }
    // Shows a module's line as the execution line on every page of that file (folders ignored,
    // case ignored); false when none matched.
    bool GotoModuleLine(const QString& module_file, int line_number);
    // The breakpoint lines of a module (its file name, case kept), in order.
    std::vector<int> GetBreakpointLines(const QString& module_file) const;
    QString GetModuleLineText(const QString& module_file, int line_number) const;
    void UpdateStatusBar();
    // Dropped files: the first 51 (paths up to 255 characters) are opened.
    void DropFiles(const QStringList& paths);
    void ApplyColoursToAll(const TColourTable& table);
    void ApplyFontToAll(const QFont& font);
    // The multi-page Find and Find Next of the Search menu.
    void FindCommand();
    void FindNextCommand();
    // The Tools menu's identifier window and colour dialog.
    void IdentifyCommand();
    void SyntaxColoursCommand();
    // The registry options: persistent and overwrite blocks, the editor font.
    void ReadOptions();
    void WriteOptions();

    // The window's own first menu (the map editor hides it and puts its own in front).
    QMenu* FileMenu = nullptr;
    QAction *PersistentBlocksItem = nullptr, *OverwriteBlocksItem = nullptr;
    QAction *ShowIncludesItem = nullptr, *ShowRightPanelItem = nullptr;

    bool hosted_by_editor = false;
    bool AutoCreateNewFile = true;
    bool HideOnClose = false;
    std::function<void()> on_editor_activate, on_editor_deactivate;
    std::function<void(int page, const QPoint& at)> on_page_right_click;
    std::function<void(const QString& file, int line_number, bool state)> on_breakpoint_changed;

    // The activation change of the window (the window system's event calls it). The first
    // activation opens every program argument that names an existing file.
    void EditorActivated(bool active);
    // The program's arguments, without the program's own name.
    QStringList ProgramArguments;

    QTabWidget* Pages = nullptr;
    QLabel* StatusPanels[4] = {};
    QWidget* Panel1 = nullptr;
    QListWidget* IncludesList = nullptr;
    QPushButton *AddInclude = nullptr, *RemoveInclude = nullptr;
    QTabWidget* RightPageControl = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget* IdentList = nullptr;
    QTextEdit* DescriptionEdit = nullptr;
    QTextEdit* Notes = nullptr;
    QTimer* NoteSaveTimer = nullptr;
    std::unique_ptr<TFrmIdentify> Identify;

    bool PersistentBlocks = false;
    bool OverwriteBlocks = true;
    QFont EditorFont;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString tab_name(const QString& file_name) const;
    void fill_ident_list();
    void show_ident_description();
    bool ask_close(int page);
    void build_menus();
    void build_panels();

    TEditorPrompts& prompts_;
    std::vector<TMyEdit*> pages_;
    QString default_ext_ = ".PAS";
    QString default_dir_;
    int new_counter_ = 1;
    bool insert_mode_ = true;
    bool active_ = false;
    bool first_activation_ = true;
    int shown_page_ = -1;
    std::unique_ptr<TRegTree> options_;
};

} // namespace kelm

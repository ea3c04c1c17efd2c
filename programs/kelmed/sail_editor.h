// The SAIL editor window: one page per script module, each an edit control that knows its file,
// with the operations the map editor drives it by (new, load, close, save, find a page by its
// tab name, go to a module's line) and the events the map editor listens to (the window made
// active or left, a right click on a page, a changed breakpoint).
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <functional>

class QLabel;
class QMenu;
class QTabWidget;

namespace kelm {

class TEditorPrompts;

// A page's edit control. Positions are counted from 1 (column, line).
class TMyEdit : public QPlainTextEdit {
public:
    explicit TMyEdit(QWidget* parent = nullptr);
    // Inserts the text at the cursor and moves the cursor behind it; a CR starts a new line.
    void InsertText(const QString& text);
    void GetCursorPos(int& column, int& line) const;
    void SetCursorPos(int column, int line);
    QString GetFileName() const { return file_name_; }
    void SetFileName(const QString& name) { file_name_ = name; }
    bool GetModified() const;
    // Writes the whole text, remembers the name and clears the modified flag; false on failure.
    bool SaveToFile(const QString& path);
    // The two whole numbers at the cursor (the first is the one the cursor is in or the first
    // after it on the line); -1 for each not found.
    void GetNumbersAtCursor(int& first, int& second) const;

private:
    QString file_name_;
};

class TFHEdit : public QMainWindow {
public:
    explicit TFHEdit(TEditorPrompts& prompts, QWidget* parent = nullptr);

    // A new page. Without a name asks "Input File Name"/"File name" with "New" and a counter;
    // false when cancelled. The name is made file-safe and put into the default folder when it
    // has none; position 0 (or beyond the last page) puts the page at the end.
    bool NewFile(const QString& name, int position);
    // Opens the file in a new page and makes it active; false when it cannot be read.
    bool LoadFile(const QString& path);
    // A new active page holding the text (unmodified) under the file name.
    void AddPage(const QString& file_name, const QString& text);
    // Closes the page after asking about unsaved changes; false when the user kept it.
    bool CloseFile(int page);
    // Closes every page (asking about each unsaved one); false when one was kept.
    bool CloseAll();
    // Saves every modified page; false when one save fails.
    bool SaveAll();
    // The page was saved under the file name: its tab and edit control follow the name.
    void SavedFile(int page, const QString& file_name);
    int GetFileCount() const;
    TMyEdit* GetEditor(int page) const;
    void SetActivePage(int page);
    TMyEdit* GetActiveEditor() const;
    int GetActivePageIndex() const;
    // The active page's tab name (empty when there is no page).
    QString GetActivePageName() const;
    // Names the active tab after the text's file name without the default extension, with the
    // text as its hint.
    void SetActivePageName(const QString& text);
    // The edit control of the page whose tab name equals the name without regard to case.
    TMyEdit* FindEditorByName(const QString& name) const;
    void SetDefaultExt(const QString& extension) { default_ext_ = extension; }
    void SetDefaultDir(const QString& folder) { default_dir_ = folder; }
    // Shows the window, activates the page of the module (its file name) and goes to the line.
    void GotoModuleLine(const QString& module_file, int line);
    void UpdateStatusBar();
    QMenuBar* GetMenu() { return menuBar(); }
    // The window's own first menu (the map editor hides it and puts its own in front).
    QMenu* FileMenu = nullptr;

    // Set by the window that hosts this one.
    bool hosted_by_editor = false;
    std::function<void()> on_editor_activate, on_editor_deactivate;
    std::function<void(int page, const QPoint& at)> on_page_right_click;
    std::function<void()> on_breakpoint_changed;

    // The activation change of the window (the window system's event calls it).
    void EditorActivated(bool active);

    QTabWidget* Pages = nullptr;
    QLabel* StatusLine = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The edit control of a new page at the position, named and titled.
    TMyEdit* add_page(const QString& file_name, int position);
    QString tab_name(const QString& file_name) const;
    bool save_page(int page);

    TEditorPrompts& prompts_;
    QString default_ext_ = ".src";
    QString default_dir_;
    int new_counter_ = 1;
    bool active_ = false;
};

} // namespace kelm

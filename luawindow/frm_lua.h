// TFrmLua, the Lua developer window of kelm_luaconsole: beside the running game it lists the
// game's (and the active mod's) Lua files in a tree with a tabbed editor to change and save them,
// a scratch editor whose text is sent to the game's Lua state, buttons that switch the interface
// between the nations, reload the GUI and quit, the utility functions of the scripts, a notes pad
// kept between runs and the debug log that scripts write to with LUA_TO_DEBUGLOG.
//
// The window never runs Lua itself: every command is Lua text queued on the game's main instance
// LUAScript, which runs it at its next Lua tick under the host's memory limit and instruction
// budget, so a script that never ends or eats memory fails with a reported Lua error and the
// window goes on. The window lives on the game's main thread (the game pumps its events once a
// frame).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QMenu;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
struct lua_State;

namespace kelm {

class TLUAHighlighter;

// A file's text as the editor shows it: UTF-16 little-endian after its byte order mark (utf16
// set), otherwise one character a byte; and back into the file's bytes, a character the 8-bit
// form cannot hold written as "?".
QString LuaFileText(const std::string& bytes, bool& utf16);
std::string LuaFileBytes(const QString& text, bool utf16);

// The utility functions of a script text: each trimmed line that begins with "function " (any
// case) and holds ")" gives the text after that word up to the first ")"; sorted.
QStringList LuaFunctionList(const std::string& text);

class TFrmLua : public QMainWindow {
public:
    // The data of a file tree node beside its caption: the relative path (empty for a folder),
    // whether it comes from the archives, and its image index (0 a folder, 1 a Lua file of the
    // mod folder, 2 any other Lua file).
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kFromArchiveRole = Qt::UserRole + 1;
    static constexpr int kImageIndexRole = Qt::UserRole + 2;

    // Questions the window asks (closing a modified tab, quitting with unsaved files).
    enum class TAnswer { Yes, No, Cancel };

    explicit TFrmLua(QWidget* parent = nullptr);
    ~TFrmLua() override;

    // Enables the commands, reads the function list from lua\utils\utils.lua and rebuilds the
    // file tree.
    void RefreshLists();
    // Closes every tab (Cancel counts as No), then RefreshLists; after a mod is loaded.
    void ResetEditor();
    // Opens (or activates, when already open) the editor of one file; text null for a new file.
    void OpenLuaFile(const std::string* text, const std::string& relativePath);
    // Writes a modified slot's text below the write folder; false (slot stays modified) when the
    // target cannot be written.
    bool SaveLuaFile(size_t slot);
    // Appends one line to the debug log.
    void AddDebugLogLine(const QString& line);
    // The folder files are written to: the game folder, or the active mod's folder.
    static std::string LuaWriteFolder();
    // The notes pad's file.
    static std::string NotesFileName();

    // The relative name a new file gets: "lua\" + the entered name with its extension replaced
    // by ".lua".
    static std::string NewLuaFileName(const QString& entered);
    // Whether a new file of that entered name may be made: no archive holds the name and no
    // file of that name lies in the write folder.
    static bool NewLuaFileNameFree(const QString& entered);
    // Writes an empty file of that entered name below the write folder, opens it in a new tab
    // and rebuilds the tree; false (with a message, no tab) when the file cannot be written.
    bool CreateNewLuaFile(const QString& entered);
    // The name asked with TFrmLuaNew; none on Cancel. Tests replace it.
    std::function<std::optional<QString>()> AskNewName;

    // Tests and the program replace the questions (the default asks with a message box).
    std::function<TAnswer(const QString& question)> Ask;
    std::function<void(const QString& message)> Inform;

    // The controls, named as the window names them.
    QPushButton* ReloadKGUIButton = nullptr;
    QPushButton* QuitButton = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QPushButton* ChangeUIButton = nullptr;  // American
    QPushButton* PngSpeedButton1 = nullptr; // Arabian
    QPushButton* PngSpeedButton2 = nullptr; // Russian
    QPlainTextEdit* LuaNotes = nullptr;
    QPlainTextEdit* LuaScript = nullptr;
    QPushButton* STLButton = nullptr;
    QListWidget* FunctionList = nullptr;
    QTreeWidget* KGUITree = nullptr;
    QMenu* KGUIMapPopup = nullptr;
    QPushButton* KGUIMapButton = nullptr; // hidden
    QTreeWidget* VirtualStringTree = nullptr;
    QTabWidget* ChromeTabs1 = nullptr;
    QPushButton* NewLuaButton = nullptr;
    QPushButton* SaveLuaButton = nullptr;
    QPushButton* SaveAllLuaButton = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QPushButton* SearchButton = nullptr;
    QPlainTextEdit* LuaDebugLog = nullptr;
    QPushButton* Button3 = nullptr; // Clear
    QPushButton* Button4 = nullptr; // SaveToFile
    QTimer* InitTimer = nullptr;

    struct TEditorSlot {
        QPlainTextEdit* Edit = nullptr; // null: the slot is free
        std::string Path;               // relative, with "\" separators
        bool Modified = false;
        // The file was read as UTF-16 (little-endian, with its byte order mark) and is written so;
        // otherwise it is 8-bit text, one byte a character.
        bool Utf16 = false;
        // The file's lines ended in CR LF (the editor keeps bare line feeds); written so again.
        bool CrLf = false;
        std::unique_ptr<TLUAHighlighter> Highlighter;
    };
    std::vector<TEditorSlot>& lua_editor_slots() { return FSlots; }
    size_t find_free_editor_slot();
    // Closes the tab at index; false when Cancel kept it.
    bool CloseTab(int index, bool cancelAsNo = false);
    // Searches the active editor from its caret; false (and the caret to the top) when not found.
    bool Search(const QString& text);
    // Saves the notes pad (also done when the window closes).
    void SaveNotes();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MakeLUAList();
    void TreeNodeClicked(QTreeWidgetItem* item);
    void SlotModified(size_t slot);
    void TabChanged(int index);
    void SaveActive();
    // Saves every modified slot; false when one could not be written.
    bool SaveAll();
    void QuitGame();
    void Queue(const std::string& text);
    int SlotOfTab(int index) const;
    QPlainTextEdit* MakeEditor(QWidget* parent);

    std::vector<TEditorSlot> FSlots;
    std::vector<std::unique_ptr<TLUAHighlighter>> FHighlighters;
};

// The window of this run, or null; LUA_TO_DEBUGLOG writes to it.
extern TFrmLua* FrmLua;
// The Lua function LUA_TO_DEBUGLOG (one text argument, UTF-8): appends it to the debug log.
int LuaToDebugLog(lua_State* L);

} // namespace kelm

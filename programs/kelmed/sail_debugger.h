// The SAIL debugger window: the compiled code as its listing with break marks, the script
// threads with their state and stacks, and the script's variables, built-in variables, triggers,
// tags and artifact state; Run goes on with test play, Trace steps the stopped thread. The value
// editor edits one script value (of a variable, a built-in variable or a list element).
#pragma once

#include "sail/runtime/threads.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabBar;

namespace kelm {

class TEditorPrompts;
class TFHEdit;

// What the variable list shows.
enum class TDebugDisplay { vars, sail_vars, trigger_list, tag_list, artifact_state };

// A script value as the debugger shows it: "---", a number, a real with its ".", an address
// "<kind> <n>", a string in double quotes, a list "[a,b]".
std::string value_debug_text(const tvalue& v);
// The state lines of a thread: "Ac: ...", "PC: ...", then its wait.
std::vector<std::string> thread_state_lines(const tmythread& t);

class TFEditValue : public QDialog {
public:
    // Made beside the window it edits for (not inside it, which it disables while it runs).
    TFEditValue(TEditorPrompts& prompts, QWidget* owner, QWidget* debugger = nullptr);
    // Edits a copy of the value; on Ok (1) the caller takes edited_value; Cancel is 2.
    int EditValue(const tvalue& value, bool read_only);
    void ShowValue();
    // The type chosen: the value converted (0 undefined .. 4 list).
    void ChooseType(int type);
    // Insert, End and Delete in the list, and the nested editor of its element.
    void ListKey(int key);
    void EditElement();

    tvalue edited_value;
    QButtonGroup* RGType = nullptr;
    QSpinBox* SEdInteger = nullptr;
    QLineEdit* EdReal = nullptr;
    QPlainTextEdit* MemString = nullptr;
    QListWidget* LBList = nullptr;
    QPushButton *Ok = nullptr, *Cancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditorPrompts& prompts_;
    QWidget* debugger_ = nullptr;
    bool showing_ = false;
};

class TFDebug : public QWidget {
public:
    TFDebug(TEditorPrompts& prompts, TFHEdit& ide, QWidget* owner);
    ~TFDebug() override;

    // Marks every breakpoint line of the mission's module pages, dropping all other marks.
    void ApplyBreakpoints();
    void UpdateView();
    void ScrollToCounter();
    void UpdateVariables();
    void UpdateThreadState();
    // The window made active: the listing read again when the code is compiled.
    void Activated();
    // A game was closed: no thread is shown.
    void ForgetThread() { shown_thread = nullptr; }
    void RunClick();
    void TraceClick();
    // A press at the listing's row with the pointer x pixels in: the gutter toggles its mark.
    void CodeClick(int row, int x);
    void VarsDoubleClick(int row);

    TEditorPrompts& prompts() { return prompts_; }
    // Called by Run: the editor's test play goes on.
    std::function<void()> debug_run_proc;

    tmythread* shown_thread = nullptr;
    bool trace_source = true;

    QButtonGroup* RGDisplay = nullptr;
    QPushButton *ButRun = nullptr, *ButTrace = nullptr;
    QCheckBox *ChBTraceSource = nullptr, *ChBCode = nullptr, *ChBThread = nullptr;
    QListWidget* LBVars = nullptr;
    QWidget* PanCode = nullptr;
    QListWidget* LBCode = nullptr;
    QWidget* PanThread = nullptr;
    QTabBar* TCThread = nullptr;
    QListWidget *LBState = nullptr, *LBCallStack = nullptr, *LBParamStack = nullptr,
                *LBEvalStack = nullptr;
    QWidget* PanWindows = nullptr;
    TFEditValue* EditValueForm = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDebugDisplay display() const;
    void fill_vars();
    void fill_sail_vars();
    void fill_triggers();
    void fill_tags();
    void fill_artifacts();
    void add_var_line(const QString& text, int remembered);

    TEditorPrompts& prompts_;
    TFHEdit& ide_;
};

// The place and text of a run-time error box; the editor's wiring sends the interpreter's
// errors here. The box is shown by the prompts the debugger window was made with.
void show_script_runtime_error(const std::string& text);
// The same text as a question with Yes and No; true for Yes.
bool ask_script_runtime_question(const std::string& text);
// The debugger window of the running editor (null before it is made and after it is gone).
TFDebug* debug_window();

} // namespace kelm

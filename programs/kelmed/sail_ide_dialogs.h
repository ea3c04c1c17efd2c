// The small windows of the SAIL editor: the code insight list, the find and replace dialogs, the
// colour dialog, the include picker and the compile-all results.
#pragma once

#include "sail/ide/insight_items.h"
#include "sail/ide/syntax_scan.h"
#include "sail/ide/text_search.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kelm {

class TEditorPrompts;

// The program's folder (ending in "/"): "Insight.dat", "HEditor.ini", the help folders and the
// libraries lie below it.
extern std::string ide_program_folder;
// Set while the code insight list is open: the SAIL editor window does not report its own
// deactivation then.
extern bool insight_list_open;

// The code insight list, a borderless list of the entries of "Insight.dat".
class TInsightForm : public QDialog {
public:
    explicit TInsightForm(QWidget* owner);
    // Reads the file's entries (none when it is missing).
    void Load(const std::string& path);
    const std::vector<TInsightItem>& Items() const { return items_; }
    // Shows the list at the screen point with the best match for the word selected; the chosen
    // name, or the word (plus a typed character) when the list was left; empty for no entries.
    QString ShowInsight(TEditorPrompts& prompts, const QPoint& at, const QString& word);

    QListWidget* List = nullptr;
    QString Reply;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::vector<TInsightItem> items_;
};
// The program's list, made on first use.
TInsightForm& insight_form(QWidget* owner);

class TFindDlg : public QDialog {
public:
    explicit TFindDlg(QWidget* owner);
    QTabWidget* PageControl = nullptr;
    QComboBox* cbFindText = nullptr;
    QCheckBox *CaseSensitive = nullptr, *WholeWords = nullptr;
    QRadioButton *Forward = nullptr, *Backward = nullptr, *Global = nullptr, *Selected = nullptr,
                 *FromCursor = nullptr, *EntireScope = nullptr, *AllFiles = nullptr;
};

class TReplaceDlg : public QDialog {
public:
    explicit TReplaceDlg(QWidget* owner);
    QComboBox *cbFindText = nullptr, *cbReplaceText = nullptr;
    QCheckBox *CaseSensitive = nullptr, *WholeWords = nullptr, *PromptOnReplace = nullptr;
    QRadioButton *Forward = nullptr, *Backward = nullptr, *Global = nullptr, *Selected = nullptr,
                 *FromCursor = nullptr, *EntireScope = nullptr;
    QPushButton* AllButton = nullptr;
    // The result of the All button.
    static constexpr int kAll = 2;
};

// The dialogs fill the options on confirmation (Accepted, or kAll for replace); their result.
int ShowFindDialog(TEditorPrompts& prompts, TFindReplaceOptions& o, QWidget* owner);
int ShowReplaceDialog(TEditorPrompts& prompts, TFindReplaceOptions& o, QWidget* owner);
TFindDlg* find_dialog();
TReplaceDlg* replace_dialog();

// The colour dialog: the classes, an example, the two colours, Default, Load and Save As. On
// close without Ok the table returns to what it was.
class TFrmSyntaxColours : public QDialog {
public:
    TFrmSyntaxColours(TEditorPrompts& prompts, QWidget* owner);
    // Runs the dialog; true when confirmed (syntax_colours then holds the new table).
    bool Execute();
    void ShowSelected();
    void PickColour(bool background);
    void Defaults();
    void LoadFile(const QString& path);

    QListWidget* SyntaxColoursList = nullptr;
    QLabel* ExamplePanel = nullptr;
    QPushButton *BGCol = nullptr, *FGCol = nullptr;
    bool Confirmed = false;

private:
    TEditorPrompts& prompts_;
    TColourTable backup_{};
};
// The folder of the ".SyntaxColours" files ("HEditor/Syntax/" beside the program), made when
// missing.
std::string syntax_colours_folder();

// The include picker: the libraries of the program's and the mod's library folders.
class TFrmAddIncludes : public QDialog {
public:
    TFrmAddIncludes(TEditorPrompts& prompts, QWidget* owner);
    // The list filled again: the program's libraries, then the mod's not listed yet.
    void FillList();
    // "Create New": an empty library in the mod's folder under a name asked for.
    void CreateNew();
    // Shows the picker; the chosen flag and the selected name tell the caller what to include.
    void Execute();
    QString SelectedName() const;

    QListWidget* IncludesLB = nullptr;
    QPushButton *ButOpen = nullptr, *Button1 = nullptr, *ButCancel = nullptr;
    bool Chosen = false;
    // The mod's library folder ("" when no mod); the program's is below ide_program_folder.
    std::string ModLibraryFolder;

private:
    TEditorPrompts& prompts_;
};

// The outcome of compiling every mission's scripts.
class TFrmCompileAllSAILResults : public QDialog {
public:
    explicit TFrmCompileAllSAILResults(QWidget* owner);
    void SetResults(int compiled_count, int tried, const QStringList& failures);
    QLabel* CompiledLabel = nullptr;
    QPlainTextEdit* SAILCompileErrors = nullptr;
    QPushButton* ButAccept = nullptr;
};

// Colour numbers (red in the low byte; the top bit a system colour) as Qt colours and back.
QColor qt_colour(uint32_t colour);
uint32_t colour_number(const QColor& colour);

} // namespace kelm

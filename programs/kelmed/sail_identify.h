// The SAIL identifier help window: the built-in functions, events, variables and constants of the
// script language, filtered by name, each with a usage text and a description kept as rich-text
// files under "SAIL/ident/<kind>/" in the program folder (a usage example is generated when the
// usage file is empty).
#pragma once

#include <QDialog>
#include <QStringList>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class QTimer;

namespace kelm {

class TEditorPrompts;

enum class TIdentKind : int { Functions, Events, Variables, Constants };
inline constexpr int kIdentKinds = 4;

// The kind's entry in the kind lists ("Varibles" as the lists spell it) and its help folder.
const char* ident_kind_caption(TIdentKind kind);
const char* ident_kind_folder(TIdentKind kind);
// The list texts of a kind in table order ("name (arguments)", "name (Read Only)", "name = 5").
QStringList identifier_entries(TIdentKind kind);
// The identifier's name: its entry up to the first blank.
QString identifier_name(const QString& entry);
// The usage file or the description file of a name of a kind.
QString identifier_file(TIdentKind kind, const QString& name, bool usage);
// The generated usage example of a name ("ERROR <name> Not Found!!!" for an unknown one); line
// breaks are CR.
QString generated_usage(TIdentKind kind, const QString& name);
// Creates the kind folders and the missing empty usage and description files (never emptying
// one that exists).
void prepare_help_folders();
// Sorts entries as the lists do: without regard to case.
void sort_entries(QStringList& entries);

class TFrmIdentify : public QDialog {
public:
    TFrmIdentify(TEditorPrompts& prompts, QWidget* owner);
    // The word to look up when the window is shown next.
    QString Word;
    // Shows the window modally, with the word's kind and entry selected.
    void Execute();
    void FillList();
    void ShowEntry();
    void Next();
    void Prev();

    QComboBox *ComboBox1 = nullptr, *FilterType = nullptr;
    QLineEdit* Filter = nullptr;
    QListWidget* IdentList = nullptr;
    QLabel* SelectedLabel = nullptr;
    QTextEdit *UsageEdit = nullptr, *DescriptionEdit = nullptr;
    QPushButton *PrevItem = nullptr, *NextItem = nullptr, *Button1 = nullptr;
    QTimer* RefreshTimer = nullptr;

private:
    void prepare();
    TEditorPrompts& prompts_;
};

} // namespace kelm

// The about box (version, the project's web page, the bug tracker) and the texts dialog (an
// identifier and one line per language on the pages "Dialogs", "Objectives" and "Hints").
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelm {

class TEditorPrompts;

class TFrmAbout : public QDialog {
public:
    TFrmAbout(TEditorPrompts& prompts, QWidget* parent);
    // A web label's click: the page whose address is the label's caption.
    void Label3Click(QLabel* label);
    // "Bug Tracker": the address in the label's hint.
    void Label6Click();

    QLabel* Label7 = nullptr; // "Version: " and the program's version
    QLabel* TestBuildLabel = nullptr;
    std::array<QLabel*, 3> WebLabels{}; // one shown, two hidden
    QLabel* Label6 = nullptr;           // "Bug Tracker"
    QPushButton* CloseButton = nullptr;

private:
    TEditorPrompts& prompts_;
};

// The languages of the texts dialog, in the order of its edits.
inline constexpr std::array<const char*, 9> texts_languages = {
    "English", "Czech", "French", "German", "Italian", "Polish", "Russian", "Spanish", "Japanese"};

class TFrmTexts : public QDialog {
public:
    explicit TFrmTexts(QWidget* parent = nullptr);

    QTabWidget* Pages = nullptr;
    struct TPage {
        QLineEdit* identifier = nullptr;
        std::array<QLineEdit*, texts_languages.size()> languages{};
    };
    std::array<TPage, 3> pages{}; // Dialogs, Objectives, Hints
};

} // namespace kelm

// The Mission menu's Testing submenu: the difficulty, the campaign and the profile of test play,
// the campaign save chooser that starts the next mission from a save (its tree drawn as the
// game's campaign screen lays it out), the question of the mission's answers, and the inspector
// of what a save carries on.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace kelm {

class TEditorPrompts;
class TFEdMain;
class TFCampSave;
struct TGlobalStore;

// The inspector's four lists of a save's data: "name: value" per variable; the character sets
// with no living character, with one ("name: character"), and with more ("name(n)" followed by
// one line per character, three blanks before its name).
struct TCampSaveLines {
    std::vector<std::string> variables, dead, alive, groups;
};
TCampSaveLines camp_save_lines(const TGlobalStore& store);

// A question with up to three answers: a button ends the dialog with OK and `answer` set to its
// number (1 to 3).
class TFEdAsk : public QDialog {
public:
    explicit TFEdAsk(QWidget* parent);
    // The question and the answers given (the other buttons hidden); the answer preset to 1.
    void ask(const QString& question, const std::vector<QString>& answers);

    QLabel* Question = nullptr;
    std::array<QPushButton*, 3> Answers{};
    int32_t answer = 1;
};

// The chooser's drawing of the save tree; its mouse moves and presses go to the chooser.
class TCampTreeView : public QWidget {
public:
    explicit TCampTreeView(TFCampSave& chooser, QWidget* parent);
    // Sized to hold the tree's columns and the 31 rows.
    void fit_tree();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TFCampSave& chooser_;
};

// The viewer of one campaign save's data file: its variables and its character sets.
class TFCampSaveInspect : public QDialog {
public:
    explicit TFCampSaveInspect(TEditorPrompts& prompts, QWidget* parent);
    // Before showing: the data file shown.
    void set_file(const std::string& path) { file_ = path; }
    void FormShow();

    QListWidget *LBVariables = nullptr, *LBDead = nullptr, *LBAlive = nullptr, *LBGroups = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TEditorPrompts& prompts_;
    std::string file_;
};

// The campaign save chooser: OK asks the caller to start the next mission from
// `selected_camp_save` with the session's `current_answer`.
class TFCampSave : public QDialog {
public:
    TFCampSave(TEditorPrompts& prompts, QWidget* parent);

    // Reads the current campaign (the default one when none is) and the profile's save tree; the
    // newest save becomes the chosen one. False, with the error shown, when the campaign cannot
    // be read.
    bool FormShow();
    void ButOpenClick();
    void ButDeleteClick();
    void ButInspectClick();
    // The pointer moved over or pressed at a point of the tree.
    void tree_move(int32_t x, int32_t y);
    void tree_click(int32_t x, int32_t y);
    // The profile field changed: an existing profile of that name becomes current.
    void EdProfileChange(const QString& text);
    // "&Open" and "&Delete" follow whether a save is chosen; the tree is drawn again.
    void refresh();

    TCampTreeView* Tree = nullptr;
    QLineEdit* EdProfile = nullptr;
    QPushButton *ButOpen = nullptr, *ButDelete = nullptr, *ButInspect = nullptr,
                *ButCancel = nullptr;
    TFEdAsk* FEdAsk = nullptr;
    TFCampSaveInspect* FCampSaveInspect = nullptr;

private:
    TEditorPrompts& prompts_;
};

// The Testing submenu of the Mission menu.
class TCampaignTesting {
public:
    TCampaignTesting(TFEdMain& window, TEditorPrompts& prompts, QMenu& mission_menu);

    void set_difficulty(int32_t level);
    // Makes the campaign current with its save tree; the previous one stays when it cannot be
    // read.
    void choose_campaign(const std::string& id);
    void Profile1Click();
    void IOpenCampSaveClick();
    // Starts the next mission from the chosen save (also Reset Map's start while one is chosen).
    void start_from_chosen_save();

    QMenu* MenuTesting = nullptr;
    QMenu* Difficulty1 = nullptr;
    QAction *IAdventurer = nullptr, *ICommander = nullptr, *IMasterStrategist = nullptr;
    QMenu* ICampaign = nullptr;
    // By the ids of test_campaign_ids: the six official ones, then those the archives hold.
    std::vector<QAction*> campaign_items;
    QAction* Profile1 = nullptr;
    QAction* IOpenCampSave = nullptr;
    TFCampSave* FCampSave = nullptr;

private:
    void fill_campaign_menu();

    TFEdMain& window_;
    TEditorPrompts& prompts_;
};

} // namespace kelm

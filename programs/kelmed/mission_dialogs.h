// The two dialogs that walk the missions folder in two levels, group folders first, then the
// missions of one group: the mission browser (open, remove, duplicate) and the target chooser of
// Save As and Save a Copy. Both are made once and keep their level, group and the selection
// they left between showings.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace kelm {

class TEditorPrompts;

// The list of both dialogs: level 0 the group folders, level 1 ".." and a group's missions.
class TMissionLevels : public QDialog {
public:
    TMissionLevels(TEditorPrompts& prompts, QWidget* parent);

    int level() const { return level_; }
    const QString& group() const { return group_; }
    QListWidget* MissionList = nullptr;

protected:
    // Level 1 in the group folder of `mission` when it exists, else level 0.
    void start_at(const QString& mission);
    void show_level0();
    void show_level1(const QString& group);
    // Lists the current level again, selecting `select` when given.
    void relist(const QString& select = {});
    QString selected() const;
    bool on_mission() const;
    // Whether a level-0 entry is a mission standing in the missions folder itself.
    bool is_loose(const QString& entry) const;
    virtual void level_shown() = 0;

    TEditorPrompts& prompts_;
    int level_ = 0;
    QString group_;
    int level0_row_ = -1;

private:
    QStringList loose_;
};

class TFOpenMission : public TMissionLevels {
public:
    TFOpenMission(TEditorPrompts& prompts, QWidget* parent);

    // Before showing: the open mission decides the starting level.
    void prepare(const QString& open_mission) { start_at(open_mission); }
    // The chosen mission (group folder, backslash, mission) once the browser closed with OK.
    const QString& chosen() const { return chosen_; }

    void OpenClick();
    void UpClick();
    void RemoveClick();
    void DuplicateClick();

    QLabel* DirLabel = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* DuplicateButton = nullptr;
    QPushButton* UpButton = nullptr;
    QWidget* PreviewPanel = nullptr;
    QLabel* SizeLabel = nullptr;
    QLabel* PreviewImage = nullptr;

protected:
    void level_shown() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selection_changed();
    QString chosen_;
};

class TFSaveAs : public TMissionLevels {
public:
    TFSaveAs(TEditorPrompts& prompts, QWidget* parent);

    // Before showing: the starting level and an empty name.
    void prepare(const QString& open_mission);
    // The folder text followed by the name text.
    QString target() const;

    void UpClick();
    void NewDirClick();
    void ItemDoubleClicked();

    QLineEdit* FolderEdit = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* UpButton = nullptr;
    QPushButton* NewDirButton = nullptr;

protected:
    void level_shown() override;

private:
    void update_buttons();
};

} // namespace kelm

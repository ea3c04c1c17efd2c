// The two mod dialogs of the editor's start: the choice of the mod to work on and the making of
// a new mod (its folders, its ini file and the data it copies from the game's archives).
#pragma once

#include "editor/mods.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelm {

class TEditorPrompts;

class TFrmCreateMod : public QDialog {
public:
    TFrmCreateMod(const std::string& program_folder, TEditorPrompts& prompts);

    QLineEdit* DirEdit;
    QLineEdit* ModNameEdit;
    QLineEdit* VersionEdit;
    QLineEdit* MenuMusicEdit;
    QCheckBox* ExtractCampaigns;
    QCheckBox* ExtractMultiplayer;
    QCheckBox* ExtractSkirmish;
    QCheckBox* ExtractData;
    QPushButton* CreateButton;
    QPushButton* CancelButton;
    bool mod_created = false;

    void CreateClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string program_folder_;
    TEditorPrompts& prompts_;
};

class TFrmSelectMod : public QDialog {
public:
    TFrmSelectMod(const std::string& program_folder, TEditorPrompts& prompts,
                  TFrmCreateMod& create);

    QComboBox* ModBox;
    QLabel* ModImage;
    QPushButton* LaunchButton;
    QPushButton* CreateModButton;
    QPushButton* CloseButton;
    bool close_requested = false;
    TModList mod_list;
    std::string chosen; // the folder name of the mod selected

    void fill_mod_box();
    void ModBoxChange();
    void LaunchButtonClick();
    void CreateModButtonClick();

private:
    std::string program_folder_;
    TEditorPrompts& prompts_;
    TFrmCreateMod& create_;
};

} // namespace kelm

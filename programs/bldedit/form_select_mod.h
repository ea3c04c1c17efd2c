// The building editor's mod selection: the mods of the program folder by their display names,
// the chosen mod's picture, and the choice that points the archive stacks at the mod's folder.
#pragma once

#include "programs/bldedit/bld_model.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kelm {

class TFrmSelectMod : public QDialog {
public:
    explicit TFrmSelectMod(std::string programFolder, QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* CloseButton = nullptr;

    const std::vector<TModEntry>& Mods() const { return mods_; }
    void ComboBox1Change();
    // Makes the chosen mod current (its archive stack, mod mode, the working folder) and closes
    // the dialog with a choice. EInOutError when the mod's folder cannot be entered.
    void SelectClick();
    // The chosen mod's folder name and display name ("Unknown Name" when its file gives none).
    std::string ChosenFolder() const { return chosen_; }
    std::string ChosenName() const { return chosenName_; }

private:
    std::string folder_;
    std::vector<TModEntry> mods_;
    std::string chosen_, chosenName_;
};

} // namespace kelm

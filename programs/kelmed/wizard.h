// The new-mission wizard: the first page chooses what to do (a new single-player mission of a
// campaign, a new multiplayer or skirmish map, or loading a map), the second asks for the short
// name and the size of the new map.
#pragma once

#include "editor/mission_files.h"

#include <QDialog>
#include <QSize>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace kelm {

class TEditorPrompts;

// The tutorials page the first page links to.
extern const char* const editor_tutorials_url;

// The green rectangle of the size preview for a map of x by y hexes (in a 160 by 160 field).
QSize wizard_preview_rect(int32_t x, int32_t y);

class TFrmWizard : public QDialog {
public:
    TFrmWizard(TEditorPrompts& prompts, QWidget* parent);

    // Back to the first page with an empty short name, before each showing.
    void prepare();
    void NextClick();
    void CloseClick();

    // Makes the mission the second page describes; set by the main window.
    std::function<void(TNewMissionKind kind, TWizardCampaign campaign, const std::string& name,
                       int32_t x, int32_t y)>
        finish;
    // "Load a map" was chosen: the wizard closed for the mission browser.
    bool load_chosen = false;

    QStackedWidget* Pages = nullptr;
    QLabel* Header = nullptr;
    QLabel* TutorialLink = nullptr;
    QRadioButton* RbSingle = nullptr;
    QComboBox* Campaign = nullptr;
    QRadioButton* RbMulti = nullptr;
    QRadioButton* RbSkirmish = nullptr;
    QRadioButton* RbLoad = nullptr;
    QLineEdit* ShortName = nullptr;
    QSpinBox* XSize = nullptr;
    QSpinBox* YSize = nullptr;
    QLabel* SizePreview = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void show_page(int page);
    void draw_preview();

    TEditorPrompts& prompts_;
};

} // namespace kelm

// "Map Preferences": what a mission declares about itself besides its map: the player's side,
// the fog of war with the sides' fog groups, birds, waves and water colours, mouse texts, the
// description settings (campaign, number, author, working files, environment animation, the
// skirmish experience), the designer's comments and the ground animations. Showing loads every
// control from the game's settings; "&Accept" checks and stores them, "&Cancel" stores nothing
// (ground animations are changed in place and stay).
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace kelm {

class TEditorPrompts;

// The side whose fog the editor shows, 1..9 (the player's side until one is chosen).
int32_t displayed_fog_side();

class TFMapOpt : public QDialog {
public:
    TFMapOpt(TEditorPrompts& prompts, QWidget* parent);

    void FormShow();
    void ButAcceptClick();
    void ButDefWaterColClick();
    // A fog button's press: its side's group goes 1..9 and back to 1.
    void ButFogClick(int32_t side);
    void ButNewAnimClick();
    void ButDeleteAnimClick();
    void ButAnimFileClick();

    QTabWidget* Pages = nullptr;
    // Description page.
    QComboBox* CBCampaign = nullptr;
    QComboBox* CBMissionNumber = nullptr;
    QComboBox* CBAuthor = nullptr;
    QCheckBox* ChBUseWorkingIOFiles = nullptr;
    QLineEdit* EdInputFile = nullptr;
    QLineEdit* EdOutputFile = nullptr;
    QCheckBox* AnimateCheckBox = nullptr;
    QCheckBox* skirmish_single_xp_check = nullptr;
    QLabel* LabMissionName = nullptr;
    QPlainTextEdit* MemBriefing = nullptr;
    QPlainTextEdit* MemCoordinates = nullptr;
    QPlainTextEdit* MemComments = nullptr;
    // Map page.
    QComboBox* CBPlayer = nullptr;
    std::array<QRadioButton*, 3> RGFog{}; // "O&n", "&Off", "All &Visible"
    QComboBox* CBCiFog = nullptr;         // "&Fog Side": item i is side i + 1
    std::array<QCheckBox*, 9> ChBSide{};  // [1..8]
    std::array<QPushButton*, 9> ButFog{}; // [1..8]
    QSpinBox* SEdEagles = nullptr;
    QSpinBox* SEdSmallBird = nullptr;
    QSpinBox* SEdWaves = nullptr;
    QPushButton* PanWaterCol = nullptr;
    QPushButton* PanWaveCol1 = nullptr;
    QSpinBox* SEdWaveCol1 = nullptr;
    QPushButton* ButDefWaterCol = nullptr;
    QCheckBox* ChBMouseTexts = nullptr;
    // Ground animation page.
    QListWidget* LBAnims = nullptr;
    QLabel* LabAnimNumber = nullptr;
    QLabel* LabAnimFile = nullptr;
    QSpinBox* SEdAnimFrames = nullptr;
    QSpinBox* SEdAnimX = nullptr;
    QSpinBox* SEdAnimY = nullptr;
    QPushButton *ButNewAnim = nullptr, *ButDeleteAnim = nullptr, *ButAnimFile = nullptr;

    QPushButton* ButAccept = nullptr;
    QPushButton* ButCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // In the player's side list the keys "0" to "8" choose that entry.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* build_description_page();
    QWidget* build_map_page();
    QWidget* build_anim_page();
    void colour_file_fields();
    void list_anims(int32_t select);
    void anim_selected();
    void anim_edited();
    int32_t selected_anim() const;
    void choose_colour(QPushButton* panel, uint32_t& colour);

    TEditorPrompts& prompts_;
    std::array<int32_t, 9> fog_groups_{};
    uint32_t water_colour_ = 0, wave_colour_ = 0; // 0x00BBGGRR
    bool showing_ = false;
};

} // namespace kelm

// The "Units" tab of the main window's side panel: side, nation, position, direction, hit
// points and SAIL name of the next unit, and the human, vehicle, building and sources pages.
// The create-unit tool makes units from it; a unit loaded into it for editing is replaced by
// "Modify" or left alone by "Cancel", and the panel's own settings come back either way.
#pragma once

#include "editor/unit_placement.h"
#include "editor/vehicle_images.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace kelm {

class TEditorPrompts;
class TFGallery;

class TUnitPanel : public QWidget {
public:
    TUnitPanel(TEditorPrompts& prompts, QWidget* parent);

    // At start-up, once the rules are read: captions, sides, nation, lists.
    void init_unit_panel();
    // The controls as settings, and settings shown in the controls.
    TUnitPanelSettings settings() const;
    void show_settings(const TUnitPanelSettings& s);

    void create_tool_at_hex(int32_t x, int32_t y, TToolKeys keys, TToolButton button);
    // Loads edited_unit into the panel (the current settings are kept for afterwards).
    void edit_unit_in_panel();
    void ButOkClick();
    void ButCancelClick();
    // Another map is open: no unit is edited any more.
    void mission_changed();

    void fill_class_list();
    void fill_chassis_list();
    void fill_vehicle_part_lists();
    void fill_building_lists();
    void RGNarodClick();
    void CBTypBudChange();
    void CBLab1Change();
    void update_class_controls();
    // conversion: the Set Experience box was just clicked.
    void update_experience_display(bool conversion);
    void update_direction_images();
    void update_vehicle_check();
    void SEdHitpointsChange();
    void HPBarMouseDown(int32_t x);
    void ButSHideClick();
    void ButSDelClick();
    // The gallery face (face_gallery.cpp).
    void ChBFaceGaleryClick();
    void EdGaleryChange();
    void EdGaleryExit();
    void ButBrowseClick();
    void SEdXichtNumChange();
    // The gallery window's choice: gallery face on, the gallery and the portrait number.
    void take_gallery_face(const std::string& name, int32_t n);
    int32_t nation() const;
    TFGallery* gallery_window = nullptr;

    // Common controls and the labels that take the rules' texts.
    QGroupBox *BasicBox = nullptr, *SideBox = nullptr;
    QLabel *DirectionLabel = nullptr, *XLabel = nullptr, *YLabel = nullptr, *NameLabel = nullptr;
    std::array<QLabel*, 2> AttributeLabels{}; // strength, speed
    std::array<QLabel*, 4> SkillLabels{};
    std::array<QToolButton*, 6> Dir{};
    QSpinBox* SEdSmer = nullptr;
    QCheckBox* ChBNahodnySmer = nullptr;
    QSpinBox* SEdHitpoints = nullptr;
    QWidget* HPBarPanel = nullptr;
    QWidget* HPBar = nullptr;
    QLineEdit* EdIdent = nullptr;
    QSpinBox *SEdXS = nullptr, *SEdYS = nullptr;
    QComboBox* CBStrana = nullptr;
    QPushButton* PanColor = nullptr;
    std::array<QRadioButton*, 4> RGNarod{};
    QTabWidget* PCVlastnosti = nullptr;
    QPushButton *ButOk = nullptr, *ButCancel = nullptr;
    // Human page.
    QComboBox* CBPovolani = nullptr;
    QLineEdit* EdJmeno = nullptr;
    QComboBox* RGPohlavi = nullptr;
    QLineEdit* EdHerec = nullptr;
    QSpinBox *SEdImp = nullptr, *SEdSila = nullptr, *SEdRychlost = nullptr;
    std::array<QSpinBox*, 4> SEdBSkill{}, SEdSkill{};
    std::array<QLineEdit*, 4> EdSkill{};
    QCheckBox* ChBSetExperience = nullptr;
    QWidget* PanApeSkills = nullptr;
    QWidget* PanHumanSkills = nullptr;
    QSpinBox* SEdAgresivity = nullptr;
    QWidget* PNVoice = nullptr;
    QSpinBox* SEdVoice = nullptr;
    QCheckBox* ChBFaceGalery = nullptr;
    QLineEdit* EdGalery = nullptr;
    QSpinBox* SEdXichtNum = nullptr;
    QPushButton* ButBrowse = nullptr;
    QLabel* UnitImage = nullptr;
    // Vehicle page.
    QComboBox *CBPodvozek = nullptr, *CBRizeni = nullptr, *CBMotor = nullptr, *CBZbran = nullptr;
    QSpinBox* SEdFuel = nullptr;
    QLabel* Label37 = nullptr;
    // The vehicle's preview and its portrait exports (vehicle_page.cpp).
    QWidget* Panel9 = nullptr;
    QLabel* VehBack = nullptr;
    QLabel* VehicleImage = nullptr;
    QPushButton *SaveVehImgButton = nullptr, *Button3 = nullptr, *Button1 = nullptr;
    QCheckBox *VImg_RenderChassis = nullptr, *VImg_RenderControl = nullptr,
              *VImg_RenderEngine = nullptr, *VImg_RenderWeapon = nullptr,
              *VImg_RenderWheels = nullptr;
    void update_vehicle_preview();
    void SaveVehImgButtonClick();
    void Button3Click();
    void Button1Click();
    // The files the last export wrote.
    std::vector<std::string> exported;
    // Building page.
    QComboBox* CBTypBud = nullptr;
    QListWidget* BuildingList = nullptr;
    QLabel* LevelLabel = nullptr;
    QSpinBox* SEdLevel = nullptr;
    QWidget *PanelAttack = nullptr, *PanelLabs = nullptr, *PanelMat = nullptr;
    QComboBox *CBWeapon = nullptr, *CBLab1 = nullptr, *CBLab2 = nullptr;
    QSpinBox *SEdCans = nullptr, *SEdOil = nullptr, *SEdKelmium = nullptr;
    QCheckBox *CBBuildStage = nullptr, *ChBVsechny = nullptr;
    QSpinBox* SEdRozestup = nullptr;
    // Sources page.
    QRadioButton *CansRadio = nullptr, *OilRadio = nullptr, *KelmiumRadio = nullptr;
    std::array<QToolButton*, 4> CratePages{};
    QListWidget* CrateList = nullptr;
    QSpinBox* SEdKolik = nullptr;
    QCheckBox *ChBMaterializovat = nullptr, *BonusCheck = nullptr;
    QPushButton *ButSHide = nullptr, *ButSDel = nullptr;

    // Called after units changed (the unit list, the repaint).
    std::function<void()> units_changed;

protected:
    // The hit point bar's clicks and size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_common();
    QWidget* build_human_page();
    QWidget* build_vehicle_page();
    void build_vehicle_exports(QWidget* page);
    void export_faces(const std::string& folder, TVehicleFaceExport& run,
                      std::initializer_list<int32_t> variants);
    QWidget* build_building_page();
    QWidget* build_sources_page();
    // Modify and Cancel shown, the creation settings kept (once) for afterwards.
    void begin_editing();
    void end_editing();
    void choose_data(QComboBox* box, int32_t number) const;

    TEditorPrompts& prompts_;
    bool updating_ = false;
    bool editing_ = false;
    TUnitPanelSettings saved_;
    int32_t highlighted_direction_ = -1;
    std::array<QImage, 6> direction_images_;
};

// The list item carrying this rules number, -1 when none; the chosen item's number, 0 for none.
int32_t find_item_data(const QComboBox* box, int32_t number);
int32_t combo_data(const QComboBox* box);

// A text of the rules' texts by its label, as the panels show it.
QString rules_qstring(const std::string& label);

} // namespace kelm

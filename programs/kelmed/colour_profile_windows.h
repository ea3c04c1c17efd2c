// The colour profile windows: "Configs", the mission's or the global "colors.txt" as text with
// numbered versions stepped through by a slider, and "Local configs", the mission profile's rules
// edited as lists with a live preview, ten saved SaveSlots and "Save && use"; with the "Condition"
// and "Action" dialogs of the latter.
#pragma once

#include "editor/colour_profile_edit.h"

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace kelm {

class TEditorPrompts;

class TFConfigs : public QDialog {
public:
    TFConfigs(TEditorPrompts& prompts, QWidget* parent);

    QPlainTextEdit* Memo = nullptr;
    QToolButton *EditGlobal = nullptr, *EditCurrent = nullptr;
    QPushButton *SaveBt = nullptr, *DeleteBt = nullptr;
    QSlider* Sc = nullptr;

    std::string folder; // ends in a separator
    // The folder's "colors.txt" as the archives name it, read when the disk has none.
    std::string archive_name;
    TColourVersions versions;

    void EditGlobalClick();
    void EditCurrentClick();
    void SaveBtClick();
    void ScChange();
    void DeleteBtClick();

protected:
    void changeEvent(QEvent* event) override;

private:
    void list_versions();
    void load_colours();
    void save_memo(const std::string& file);
    void apply();

    TEditorPrompts& prompts_;
    bool setting_ = false;
};

class TFEdConfCond : public QDialog {
public:
    explicit TFEdConfCond(QWidget* parent);
    QCheckBox* NotCheck = nullptr;
    QComboBox* CondCombo = nullptr;
    QComboBox* TypeCombo = nullptr;
    QSpinBox* SpinValue = nullptr;
    QLineEdit* EditValue = nullptr;
    QListWidget* IdentList = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;

    void kind_changed();
    void fill_from(const tcolorcom& c);
    tcolorcom entry() const;

protected:
    void showEvent(QShowEvent* event) override;
};

class TFEdConfAct : public QDialog {
public:
    TFEdConfAct(TEditorPrompts& prompts, QWidget* parent);
    QComboBox* ActCombo = nullptr;
    std::array<QLabel*, 3> labels{};
    std::array<QScrollBar*, 3> bars{};
    std::array<QSpinBox*, 3> spins{};
    QPushButton* BtnDefault = nullptr;
    QPushButton* ColorPanel = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;
    QColor colour = QColor(255, 0, 0);
    std::array<int32_t, 3> defaults{};
    bool edit_mode = false;

    void kind_changed();
    void default_click();
    void colour_click();
    void show_colour();
    void fill_from(const tcolorcom& c);
    tcolorcom entry() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TEditorPrompts& prompts_;
};

class TFConfigsInt : public QDialog {
public:
    TFConfigsInt(TEditorPrompts& prompts, QWidget* parent);
    ~TFConfigsInt() override;

    QListWidget* LBCommands = nullptr;
    QPushButton *BtnComAdd = nullptr, *BtnComDel = nullptr, *BtnComUp = nullptr,
                *BtnComDown = nullptr;
    QTableWidget* SGCond = nullptr;
    QPushButton *BtnCondAdd = nullptr, *BtnCondEdit = nullptr, *BtnCondDel = nullptr;
    QTableWidget* SGAction = nullptr;
    QPushButton *BtnActAdd = nullptr, *BtnActEdit = nullptr, *BtnActDel = nullptr,
                *BtnActUp = nullptr, *BtnActDown = nullptr;
    QToolButton* SBPreview = nullptr;
    QPushButton *BtnSave = nullptr, *BtnLoad = nullptr, *BtnDelete = nullptr, *BtnCancel = nullptr;
    std::array<QLineEdit*, 11> SaveSlots{}; // 1..10
    TFEdConfCond* FEdConfCond = nullptr;
    TFEdConfAct* FEdConfAct = nullptr;

    PColorProc colorproc_edited;
    tcolorproc* colorproc_stored = nullptr;
    bool preview = false;

    void set_caption(const QString& name);
    void refresh();
    void refresh_slots();
    void ComAddClick();
    void ComDelClick();
    void ComMove(int32_t by);
    void CondAddClick();
    void CondEditClick();
    void CondDelClick();
    void ActAddClick();
    void ActEditClick();
    void ActDelClick();
    void ActMove(int32_t by);
    void PreviewClick(bool on);
    void SaveClick();
    void LoadClick();
    void DeleteClick();
    void SlotLoad(int32_t n);
    void SlotSave(int32_t n);
    void SlotDelete(int32_t n);
    void SlotEditName(int32_t n);
    // The enabled items of a slot's pop-up menu: Load, Save, Delete, Edit name.
    std::array<bool, 4> slot_menu_enabled(int32_t n) const;
    int32_t selected_rule() const;
    // The selected rule of the working copy, or null.
    tcolorrule* rule();
    // Dragging an action row (grid viewport points): the row it went down on follows the pointer
    // row by row, swapping contents with each row it passes.
    void action_drag_press(QPoint at);
    void action_drag_move(QPoint at);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void preview_off();
    // The active mission profile freed (out of the profile cache).
    void drop_active();
    std::string disk_file(const std::string& name) const;

    TEditorPrompts& prompts_;
    QPoint drag_from_;
    int32_t drag_row_ = -1;
};

} // namespace kelm

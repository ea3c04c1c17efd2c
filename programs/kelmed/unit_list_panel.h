// The "Unit List" tab of the main window's side panel: every place of the unit table with the
// unit's state, position, kind, details, identifier, side and nation, the commands on the chosen
// unit (focus, edit, place or unplace, remove), the "Remove units" window and "Zap".
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace kelm {

class TEditorPrompts;
class TUnitPanel;

// The "Remove units" window.
class TFRemoveUnits : public QDialog {
public:
    TFRemoveUnits(TEditorPrompts& prompts, QWidget* parent);
    void init_remove_units();
    void BtnRemoveSelClick();
    void BtnRemoveAllClick();

    std::array<QCheckBox*, 4> CBNations{}; // A&pes, &American, Ara&bian, &Russian
    QCheckBox *CBOil = nullptr, *CBKelmit = nullptr;
    QComboBox *CBSide = nullptr, *CBTyp = nullptr;
    QPushButton *BtnRemoveSel = nullptr, *BtnRemoveAll = nullptr, *Button1 = nullptr;
    std::function<void()> removed;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TEditorPrompts& prompts_;
};

class TUnitListPanel : public QWidget {
public:
    TUnitListPanel(TEditorPrompts& prompts, TUnitPanel& unit_panel, QWidget* parent);

    void refresh_unit_list();
    void update_place_caption();
    void BtnFocusClick();
    void BtnEditClick();
    void BtnPlaceClick();
    void BtnDelClick();
    void BtnDelAllClick();
    void BtnZapClick();
    // The unit number of the chosen row, 0 for none.
    int32_t chosen_number() const;

    QTableWidget* SGUnit = nullptr;
    QPushButton *BtnFocus = nullptr, *BtnEdit = nullptr, *BtnPlace = nullptr, *BtnDel = nullptr,
                *BtnDelAll = nullptr, *BtnZap = nullptr;
    TFRemoveUnits* remove_units = nullptr;

    // The view centred on a hex, the map repainted, the game screen's faces brought up to date.
    std::function<void(int32_t x, int32_t y)> focus_hex;
    std::function<void()> repaint;
    std::function<void()> faces_changed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditorPrompts& prompts_;
    TUnitPanel& unit_panel_;
};

} // namespace kelm

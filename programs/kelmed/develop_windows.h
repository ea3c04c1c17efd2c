// The developer's windows beside the main window: the developer panel (info numbers, refresh and
// autosave intervals, the measuring display, the grass test buttons, the rules reload), the wind
// graph and the memory status window; and the commands that show them, with the View menu's
// "Show all occupied" and "Show all working" and the Modify menu's "Random Faces".
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kelm {

class TEditorPrompts;
class TFEdMain;
class TToolWindows;

// The info kinds of the developer panel, in list order.
extern const std::array<const char*, 19> info_kind_names;
// The info mode of the panel's three boxes: -1 while Show is off, else bit 0 Zeros, bit 1 Hex.
int32_t info_mode_of(bool show, bool zeros, bool hex);

// "Wind": the wind's strength and gust over its step count, one column per step.
class TFWind : public QWidget {
public:
    explicit TFWind(QWidget* parent);

    static constexpr int32_t graph_w = 665, graph_h = 105;
    void Plot();
    const QImage& graph() const { return graph_; }
    int32_t origin() const { return origin_; }

    QSpinBox* SEdRychlost = nullptr; // wind steps per tick 1..600
    QSpinBox* SEdKlid = nullptr;     // calmness 1..1000
    QLabel* LabValue = nullptr;
    QLabel* ImGraph = nullptr;

private:
    void clear_graph();
    QImage graph_;
    int32_t origin_ = 0;
};

// "Memory State": the memory held by each kind of picture and data, on "Calculate".
class TFMemState : public QDialog {
public:
    explicit TFMemState(QWidget* parent);

    void Button2Click();
    QTableWidget* SG = nullptr;
    QPushButton* Button1 = nullptr; // "Hide"
    QPushButton* Button2 = nullptr; // "Calculate"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lay_out();
};

// "Develop Info".
class TFDevelop : public QWidget {
public:
    TFDevelop(TFEdMain& window, TToolWindows& tools);

    void ChBInfoClick();
    // The numbers of the chosen kind and direction computed, Show ticked.
    void recompute_info();
    void grass_step(bool up);
    void ButReloadTerenClick();
    void ResetInfo();
    // After each drawn edit frame (frame) or game tick (tick).
    void Tick(int32_t frame, int32_t tick);

    QCheckBox *ChBInfo = nullptr, *ChBInfoNuly = nullptr, *ChBInfoHexa = nullptr;
    QComboBox* CBInfo = nullptr;
    QSpinBox* SEdSmerInfo = nullptr;
    QPushButton* ButInfoRefresh = nullptr; // "R"
    std::array<QComboBox*, 3> DXILCB{};    // "Shift+I", "Ctrl+I", "Alt+I"
    QSpinBox* SEdRefresh = nullptr;
    QSpinBox* SEdAutoSave = nullptr;
    QCheckBox *ChBMereniHra = nullptr, *ChBMereniEditor = nullptr;
    QSpinBox* SEdGrassType = nullptr;
    QPushButton *SBGrassUp = nullptr, *SBGrassDown = nullptr;
    QPushButton* ButReloadTeren = nullptr;
    QPushButton* ButWind = nullptr;
    QPushButton* BtnFogTest = nullptr;
    TFWind* FWind = nullptr;

private:
    TFEdMain& window_;
    TToolWindows& tools_;
};

// The Windows menu's "&Develop Visible" and "Memory Status", the View menu's two building
// switches and "Random Faces".
class TDevelopWindows {
public:
    TDevelopWindows(TFEdMain& window, TEditorPrompts& prompts, TToolWindows& tools);

    void IWinDevelopClick();
    void IWinMemStatClick();
    void IWinRandomFacesClick();
    void frame_drawn(int32_t frame);
    void game_ticked(int32_t tick);
    void update_menu_state();

    TFDevelop* FDevelop = nullptr;
    QAction *IWinDevelop = nullptr, *IWinMemStat = nullptr;
    QAction *IWinAllOccup = nullptr, *IWinAllWorking = nullptr;
    QAction* IWinRandomFaces = nullptr;
    // The memory window while shown.
    TFMemState* FMemState = nullptr;

private:
    TFEdMain& window_;
    TEditorPrompts& prompts_;
};

} // namespace kelm

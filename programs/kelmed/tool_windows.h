// Windows beside the main window: the editor preferences (terraforming and water settings) of
// the Files menu, and the minimap window of the Windows menu, which shows the game's minimap
// with the view's corners marked and moves the view where it is clicked.
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kelm {

class TDevelopWindows;
class TEditorPrompts;
class TFEdMain;

// "Editor Preferences": showing loads the four settings, "&Accept" stores them, "&Cancel" not.
class TFOptions : public QDialog {
public:
    explicit TFOptions(QWidget* parent);

    void FormShow();
    void ButAcceptClick();

    std::array<QRadioButton*, 2> RGMethod{}; // "&Lower High Hexes", "&Raise Low Hexes"
    QSpinBox* SEdSlopeSelected = nullptr;
    QSpinBox* SEdSlopeUnselected = nullptr;
    QSpinBox* SEdDontEnterWater = nullptr;
    QPushButton* ButAccept = nullptr;
    QPushButton* ButCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// "Minimap": the game's 32-bit minimap with red and blue exchanged and white corner marks of the
// view rectangle; a press moves the view.
class TFMinimap : public QWidget {
public:
    explicit TFMinimap(QWidget* parent);

    // A 256 x 200 picture of the client's size.
    void Reset();
    void Redraw();
    const QImage& image() const { return image_; }
    // Where the view rectangle's corners lie on the picture.
    QRect view_marks() const { return marks_; }
    // Called after a click moved the view.
    std::function<void()> view_moved;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QRect marks_;
};

// Adds Files > "&Editor Preferences" and the Windows menu, and redraws the minimap every
// `minimap_refresh_frames` edit frames.
class TToolWindows {
public:
    TToolWindows(TFEdMain& window, TEditorPrompts& prompts);
    ~TToolWindows();
    TToolWindows(const TToolWindows&) = delete;
    TToolWindows& operator=(const TToolWindows&) = delete;

    void IEditorPreferencesClick();
    void IWinMinimapClick();
    // One drawn frame of the map view (in test play too), and one game tick of test play.
    void frame_drawn();
    void game_ticked(int32_t tick);
    void update_menu_state();

    TFOptions* FOptions = nullptr;
    TFMinimap* FMinimap = nullptr;
    QAction* IEditorPreferences = nullptr;
    QMenu* MenuWindows = nullptr;
    QAction* IWinMinimap = nullptr;
    int32_t minimap_refresh_frames = 60; // 0 never
    int32_t frame_counter = 0;
    // The developer panel, the wind graph and the memory window with their menu items.
    std::unique_ptr<TDevelopWindows> develop;

private:
    TFEdMain& window_;
    TEditorPrompts& prompts_;
};

} // namespace kelm

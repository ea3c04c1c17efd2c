// "Waves Editor": straight wave strokes placed on a picture of the whole map with its water, kept
// per mission in "waves.dat", and "Save", which turns the water and the strokes into the water
// bitmap, the water image and its wave table, written beside each other as ".bmp" and ".wi".
#pragma once

#include "editor/bmp_file.h"
#include "editor/water_editor.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <functional>
#include <vector>

class QComboBox;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;
class QWidget;

namespace kelm {

class TEditorPrompts;

class TFrmWater : public QDialog {
public:
    TFrmWater(TEditorPrompts& prompts, QWidget* parent);

    QPushButton* Button2 = nullptr; // "Save"
    QPushButton* Button1 = nullptr; // hidden: the preparation again
    QToolButton *DeleteAllButton = nullptr, *DeleteWaveButton = nullptr;
    QToolButton *IncXButton = nullptr, *DecXButton = nullptr, *IncYButton = nullptr,
                *DecYButton = nullptr;
    QComboBox* ComboBox = nullptr;
    QWidget* MainPanel = nullptr;
    QWidget* PaintBox1 = nullptr;
    QScrollBar *Scroll_H = nullptr, *Scroll_V = nullptr;
    QTimer* HighlightTimer = nullptr;

    std::vector<twavedef> waves;
    int32_t highest = 0;
    int32_t zoom = 2;
    TBmp24 mask, base;
    QImage composed;
    bool blink = false;
    // The main window's "Compute water zbuffer" (run by "Save").
    std::function<void()> compute_water_zbuffer;

    // The strokes read again, the map and its water drawn, the pictures made.
    void prepare();
    void Button2Click();
    void delete_all();
    void delete_selected();
    void move_selected(int32_t dx, int32_t dy);
    // Selected stroke index, -1 for none.
    int32_t selected() const;
    void refill_combo(int32_t select);
    void redraw();
    // The mouse in view pixels.
    void press(QPoint at, bool left);
    void drag(QPoint at);
    void release();
    void wheel(bool up);
    // The composed picture's pixel under a view point.
    QPoint picture_point(QPoint at) const;
    void paint_view(QWidget& view);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void update_buttons();
    void set_ranges();

    TEditorPrompts& prompts_;
    bool dragging_ = false, panning_ = false;
    QPoint drag_start_, snapped_, pan_from_;
    int32_t pan_h_ = 0, pan_v_ = 0;
    bool updating_ = false;
};

} // namespace kelm

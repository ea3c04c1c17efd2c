// The wave editor window.
#include "programs/kelmed/wave_editor.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/diag/exception.h"
#include "editor/editor_state.h"
#include "editor/ground_image.h"
#include "editor/height_export.h"
#include "editor/mission_writer.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "programs/kelmed/picture_commands.h"
#include "programs/kelmed/prompts.h"
#include "sail/compiler/driver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <filesystem>

namespace kelm {

namespace {

// The view of the composed picture; the window does the work.
class TWaveView : public QWidget {
public:
    TWaveView(TFrmWater& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        // With tracking off, Qt sends move events only while a button is held, so drag() is not
        // called for plain hovering.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override { owner_.paint_view(*this); }
    void mousePressEvent(QMouseEvent* e) override {
        owner_.press(e->position().toPoint(), e->button() == Qt::LeftButton);
    }
    void mouseMoveEvent(QMouseEvent* e) override { owner_.drag(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override { owner_.release(); }
    void wheelEvent(QWheelEvent* e) override { owner_.wheel(e->angleDelta().y() > 0); }

private:
    TFrmWater& owner_;
};

QToolButton* tool(QWidget* parent, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// Takes the text after the last backslash: "Camp\Mis1" gives "Mis1". A name without a backslash
// comes back whole, and one ending in a backslash gives an empty string.
std::string last_part(const std::string& mission) {
    const size_t at = mission.find_last_of('\\');
    return at == std::string::npos ? mission : mission.substr(at + 1);
}

} // namespace

TFrmWater::TFrmWater(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle("Waves Editor");
    resize(750, 486);
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    Button2 = new QPushButton("Save", this);
    DeleteAllButton = tool(this, "X", "Delete All Waves");
    ComboBox = new QComboBox(this);
    DeleteWaveButton = tool(this, "x", "Delete Wave");
    IncXButton = tool(this, ">", "Increase X Position");
    DecXButton = tool(this, "<", "Decrease X Position");
    IncYButton = tool(this, "^", "Increase Y Position");
    DecYButton = tool(this, "v", "Decrease Y Position");
    // Not put in the bar and hidden at once, so only a click made by code reaches its handler.
    Button1 = new QPushButton("Button1", this);
    Button1->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{Button2, DeleteAllButton, ComboBox, DeleteWaveButton,
                                         IncXButton, DecXButton, IncYButton, DecYButton})
        bar->addWidget(w);
    bar->addStretch();
    column->addLayout(bar);
    auto* grid = new QGridLayout;
    MainPanel = new QWidget(this);
    // The view paints nothing outside the picture, so this black fill is what shows around a
    // picture smaller than the window.
    MainPanel->setAutoFillBackground(true);
    QPalette black = MainPanel->palette();
    black.setColor(QPalette::Window, Qt::black);
    MainPanel->setPalette(black);
    auto* panel_layout = new QVBoxLayout(MainPanel);
    panel_layout->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new TWaveView(*this, MainPanel);
    panel_layout->addWidget(PaintBox1);
    Scroll_H = new QScrollBar(Qt::Horizontal, this);
    Scroll_V = new QScrollBar(Qt::Vertical, this);
    Scroll_H->setSingleStep(64);
    Scroll_V->setSingleStep(64);
    grid->addWidget(MainPanel, 0, 0);
    grid->addWidget(Scroll_V, 0, 1);
    grid->addWidget(Scroll_H, 1, 0);
    column->addLayout(grid, 1);
    HighlightTimer = new QTimer(this);
    HighlightTimer->setInterval(500);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { prepare(); });
    connect(DeleteAllButton, &QToolButton::clicked, this, [this] { delete_all(); });
    connect(DeleteWaveButton, &QToolButton::clicked, this, [this] { delete_selected(); });
    connect(IncXButton, &QToolButton::clicked, this, [this] { move_selected(1, 0); });
    connect(DecXButton, &QToolButton::clicked, this, [this] { move_selected(-1, 0); });
    // Picture rows grow downwards, so "^" passes -1 to move the stroke up on the screen.
    connect(IncYButton, &QToolButton::clicked, this, [this] { move_selected(0, -1); });
    connect(DecYButton, &QToolButton::clicked, this, [this] { move_selected(0, 1); });
    connect(ComboBox, &QComboBox::currentIndexChanged, this, [this] {
        // refill_combo() clears and refills the box, which changes the index several times; it
        // calls update_buttons() itself once the list is complete.
        if (updating_) return;
        update_buttons();
        PaintBox1->update();
    });
    connect(HighlightTimer, &QTimer::timeout, this, [this] {
        blink = !blink;
        PaintBox1->update();
    });
    for (QScrollBar* s : {Scroll_H, Scroll_V})
        connect(s, &QScrollBar::valueChanged, this, [this] {
            if (!updating_) PaintBox1->update();
        });
    update_buttons();
}

void TFrmWater::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
    prepare();
}

// QDialog sends accept, reject and the window's close button through here, so each way of closing
// writes the strokes. With no mission name there is no file to write.
void TFrmWater::done(int result) {
    // Closing always writes the strokes.
    if (!mission_name.empty()) {
        const std::string path = waves_file_path(mission_name);
        try {
            std::error_code ignored;
            // A file that does not exist yet is no error here. A failure to write is shown below,
            // and the window closes all the same.
            std::filesystem::remove(path, ignored);
            save_waves_file(path, waves);
        } catch (const std::exception& e) {
            prompts_.message("Error", e.what());
        }
    }
    HighlightTimer->stop();
    QDialog::done(result);
}

void TFrmWater::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    set_ranges();
}

int32_t TFrmWater::selected() const {
    // Row 0 is "None Selected", so row 3 means waves[2]. An empty box (index -1) and row 0 both
    // give -1. The upper bound guards the moments when waves has changed and the box is not
    // refilled yet.
    const int32_t i = ComboBox->currentIndex() - 1;
    return i >= 0 && i < int32_t(waves.size()) ? i : -1;
}

void TFrmWater::update_buttons() {
    const bool one = selected() >= 0;
    DeleteAllButton->setEnabled(!waves.empty());
    DeleteWaveButton->setEnabled(one);
    for (QToolButton* b : {IncXButton, DecXButton, IncYButton, DecYButton})
        b->setEnabled(one);
    // The timer drives only the blinking of the selected stroke, so it runs only while there is
    // one.
    if (one)
        HighlightTimer->start();
    else
        HighlightTimer->stop();
}

// Must follow every change in the number of strokes, because selected() relies on the rows
// matching waves. The argument is a stroke index: -1 picks row 0, and 2 picks row 3.
void TFrmWater::refill_combo(int32_t select) {
    updating_ = true;
    ComboBox->clear();
    ComboBox->addItem("None Selected");
    for (const twavedef& w : waves)
        ComboBox->addItem(QString("Wave %1").arg(w.number));
    ComboBox->setCurrentIndex(std::clamp(select + 1, 0, int32_t(waves.size())));
    updating_ = false;
    update_buttons();
}

// Starts over from the mission's file, so strokes changed since the file was last written are
// dropped. Without a map the three pictures stay empty, which the other methods take as nothing to
// draw or save.
void TFrmWater::prepare() {
    waves = mission_name.empty() ? std::vector<twavedef>{}
                                 : load_waves_file(waves_file_path(mission_name));
    highest = highest_wave_number(waves);
    refill_combo(-1);
    mask = base = TBmp24();
    composed = QImage();
    if (!map) return;
    const int32_t w = map->maprect.Right - map->maprect.Left;
    const int32_t h = map->maprect.Bottom - map->maprect.Top;
    // The whole map as the ground draws it, the view put back after.
    const tmapviewrect saved = mvr;
    // The ground is rendered for the view held in mvr, so mvr is widened to the full map rectangle
    // for this one rendering.
    mvr.x = map->maprect.Left;
    mvr.y = map->maprect.Top;
    mvr.idx = uint16_t(w);
    mvr.idy = uint16_t(h);
    try {
        PLayer ground = ground_render_view();
        TEdBitmap bitmap(ground->dx, ground->dy, true);
        PWin win = win_from_bitmap(bitmap);
        paste_layer2win(ground.get(), win.get());
        free_bitmap_win(win);
        base = bmp24_from_16(bitmap);
    } catch (const std::exception& e) {
        // A blank picture of the map's size lets the water and the strokes still be shown and
        // edited when the ground cannot be drawn.
        base = TBmp24(w, h);
        prompts_.message("Error", e.what());
    }
    // Placed after the catch so that the view is put back whether the rendering succeeded or
    // threw.
    mvr = saved;
    mask = TBmp24(w, h);
    // White stands for "no water": whatever the depth preview draws in another colour counts as
    // water in the loop below.
    std::fill(mask.bgr.begin(), mask.bgr.end(), uint8_t(255));
    draw_water_depth_preview(mask);
    for (size_t p = 0; p < mask.bgr.size(); p += 3) {
        // Reduces the mask to two colours. A pixel of 200, 180, 90 becomes 255, 0, 0, which is
        // pure blue in this byte order, and pure white stays white. The same water pixels are
        // painted blue into base.
        const bool white = mask.bgr[p] == 255 && mask.bgr[p + 1] == 255 && mask.bgr[p + 2] == 255;
        mask.bgr[p] = 255;
        mask.bgr[p + 1] = mask.bgr[p + 2] = white ? 255 : 0;
        // The ground picture comes with its own size, so the pixel number is checked against it
        // before the write.
        if (!white && size_t(p / 3) < size_t(base.width) * size_t(base.height)) {
            base.bgr[p] = 255;
            base.bgr[p + 1] = base.bgr[p + 2] = 0;
        }
    }
    redraw();
    // Comes after redraw() because the ranges are taken from the size of composed.
    set_ranges();
}

// Builds composed anew from base, so strokes that were moved or deleted need no erasing. The cost
// grows with the whole map, not with the visible part.
void TFrmWater::redraw() {
    if (base.width == 0) {
        composed = QImage();
        PaintBox1->update();
        return;
    }
    QImage image = qimage_from_bmp24(base);
    QPainter p(&image);
    for (const twavedef& w : waves) {
        const TRgb c = wave_direction_colour(w.x1, w.y1, w.x2, w.y2);
        // Strokes read from a file may lie anywhere in the 32-bit range: drawn in reals.
        p.fillRect(QRectF(double(w.x1) - 2, double(w.y1) - 2, 5, 5), QColor(c.r, c.g, c.b));
        p.setPen(QColor(255, 0, 0));
        p.drawLine(QLineF(w.x1, w.y1, w.x2, w.y2));
    }
    // The stroke being drawn is not in waves until release(), so it is added here as a preview.
    if (dragging_) {
        p.setPen(QColor(255, 0, 0));
        p.drawLine(drag_start_, snapped_);
    }
    // Ending the painter first lets the assignment share the pixels; QImage makes a full copy
    // while it is being painted on.
    p.end();
    composed = image;
    PaintBox1->update();
}

void TFrmWater::set_ranges() {
    if (!PaintBox1 || composed.isNull()) return;
    // Lowering a maximum can change a bar's value, and the flag keeps that from asking for a
    // repaint. A picture 1000 wide at zoom 2 in a view 700 wide gives a maximum of 1300; one that
    // fits gives 0.
    updating_ = true;
    Scroll_H->setMaximum(std::max(0, composed.width() * zoom - PaintBox1->width()));
    Scroll_V->setMaximum(std::max(0, composed.height() * zoom - PaintBox1->height()));
    updating_ = false;
}

void TFrmWater::paint_view(QWidget& view) {
    QPainter p(&view);
    if (composed.isNull()) return;
    const QRect target(-Scroll_H->value(), -Scroll_V->value(), composed.width() * zoom,
                       composed.height() * zoom);
    p.drawImage(target, composed);
    const int32_t s = selected();
    if (s >= 0) {
        const twavedef& w = waves[size_t(s)];
        // The highlight is painted straight on the view, not into composed, so each blink costs a
        // repaint and no redraw(). The pen is one picture pixel wide at every zoom.
        p.setPen(QPen(blink ? QColor(0, 255, 0) : QColor(255, 0, 0), zoom));
        const double sx = Scroll_H->value(), sy = Scroll_V->value();
        p.drawLine(QLineF(double(w.x1) * zoom - sx, double(w.y1) * zoom - sy,
                          double(w.x2) * zoom - sx, double(w.y2) * zoom - sy));
    }
}

QPoint TFrmWater::picture_point(QPoint at) const {
    // The reverse of the placing in paint_view(): at zoom 2 with the bar at 100, view pixel 20 is
    // picture pixel 60. Nothing is clamped, so a drag that leaves the view can give points outside
    // the picture.
    return {(at.x() + Scroll_H->value()) / zoom, (at.y() + Scroll_V->value()) / zoom};
}

void TFrmWater::press(QPoint at, bool left) {
    if (left) {
        // Both ends are set here because release() stores snapped_ even when no move came in
        // between.
        drag_start_ = snapped_ = picture_point(at);
        dragging_ = true;
        return;
    }
    panning_ = true;
    pan_from_ = at;
    pan_h_ = Scroll_H->value();
    pan_v_ = Scroll_V->value();
    PaintBox1->setCursor(Qt::SizeAllCursor);
}

void TFrmWater::drag(QPoint at) {
    if (dragging_) {
        const QPoint end = picture_point(at);
        int32_t ex = 0, ey = 0;
        wave_snap_end(drag_start_.x(), drag_start_.y(), end.x(), end.y(), ex, ey);
        // Many mouse moves snap to the same end, and redraw() is costly, so it runs only when the
        // end has changed.
        if (QPoint(ex, ey) != snapped_) {
            snapped_ = {ex, ey};
            redraw();
        }
    } else if (panning_) {
        // Counted from the position at the press, not from the last move, so clamping at an edge
        // leaves no drift. At zoom 2 a move of 10 pixels to the left scrolls 40 to the right.
        Scroll_H->setValue(
            std::clamp(pan_h_ - zoom * (at.x() - pan_from_.x()) * 2, 0, Scroll_H->maximum()));
        Scroll_V->setValue(
            std::clamp(pan_v_ - zoom * (at.y() - pan_from_.y()) * 2, 0, Scroll_V->maximum()));
    }
}

void TFrmWater::release() {
    if (dragging_) {
        // Cleared before redraw(), which would otherwise draw the preview line as well as the
        // stored stroke.
        dragging_ = false;
        // The numbers read from a file may reach the top of the range: the next one wraps.
        highest = int32_t(uint32_t(highest) + 1);
        waves.push_back({drag_start_.x(), drag_start_.y(), snapped_.x(), snapped_.y(), highest});
        // Selects the new stroke, so the arrow buttons act on it at once.
        refill_combo(int32_t(waves.size()) - 1);
        redraw();
    }
    if (panning_) {
        panning_ = false;
        PaintBox1->unsetCursor();
    }
}

void TFrmWater::wheel(bool up) {
    // Keeps the picture pixel in the middle of the view in place. With the bar at 100, a view 600
    // wide and zoom 2, the middle is pixel 200; at zoom 4 the bar goes to 200 * 4 - 300 = 500.
    const int32_t cx = (Scroll_H->value() + PaintBox1->width() / 2) / zoom;
    const int32_t cy = (Scroll_V->value() + PaintBox1->height() / 2) / zoom;
    zoom = up ? std::min(zoom * 2, 4) : std::max(zoom / 2, 1);
    // The new maximums must be set before the values, or a zoom in would be cut off at the old
    // ones.
    set_ranges();
    // set_ranges() leaves the flag false, so it is raised again for the two values; one repaint
    // follows at the end.
    updating_ = true;
    Scroll_H->setValue(cx * zoom - PaintBox1->width() / 2);
    Scroll_V->setValue(cy * zoom - PaintBox1->height() / 2);
    updating_ = false;
    PaintBox1->update();
}

void TFrmWater::delete_all() {
    waves.clear();
    // The next stroke drawn gets number 1.
    highest = 0;
    refill_combo(-1);
    redraw();
}

void TFrmWater::delete_selected() {
    const int32_t s = selected();
    if (s < 0) return;
    waves.erase(waves.begin() + s);
    // Selects the stroke that moved into the gap, or the last one: deleting index 2 of three
    // selects index 1. highest stays as it is, so a deleted number is not given out again by the
    // next stroke.
    refill_combo(waves.empty() ? -1 : std::min(s, int32_t(waves.size()) - 1));
    redraw();
}

void TFrmWater::move_selected(int32_t dx, int32_t dy) {
    const int32_t s = selected();
    if (s < 0) return;
    twavedef& w = waves[size_t(s)];
    // A stroke at the edge of the 32-bit range stays there.
    const auto move = [](int32_t& v, int32_t by) {
        v = int32_t(std::clamp<int64_t>(int64_t{v} + by, INT32_MIN, INT32_MAX));
    };
    move(w.x1, dx);
    move(w.x2, dx);
    move(w.y1, dy);
    move(w.y2, dy);
    // The number and order of the strokes are unchanged, so the list and its selection need no
    // refill.
    redraw();
}

// Writes the water bitmap and the water image only; the strokes themselves go to their file in
// done().
void TFrmWater::Button2Click() {
    if (mask.width == 0) return;
    try {
        // Starts from the two-colour mask, not from base, so the ground drawing does not get into
        // the water.
        const TBmp24 picture = water_strokes_picture(mask, waves);
        TBmp8 bitmap = water_reduce(picture, water_colortable_load(ExeDir + "water.colortable"));
        // The "^" keeps the folder out of the archives the packer makes of the game folder.
        std::string folder = ExeDir + "^WaterBmp/";
        if (!ModDir.empty()) folder += ModDir + "/";
        std::filesystem::create_directories(folder);
        const std::string name = folder + last_part(mission_name);
        save_bmp8(name + ".bmp", bitmap);
        // The order matters: the old image is dropped, the new bitmap is loaded, and the z-buffer
        // step runs before the image is written, so that the ".wi" file holds its result.
        waterimage.reset();
        water_load_image(bitmap);
        if (compute_water_zbuffer) compute_water_zbuffer();
        waterimage_save(name + ".wi");
        QString shown = QString::fromStdString(name + ".wi");
        const QString root = QString::fromStdString(ExeDir);
        // The message shows the path relative to the program folder.
        if (shown.startsWith(root, Qt::CaseInsensitive)) shown = shown.mid(root.size());
        prompts_.message("Information", "Saved To: " + shown);
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
    }
}

} // namespace kelm

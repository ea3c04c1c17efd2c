// The editor preferences and the minimap window.
#include "programs/kelmed/tool_windows.h"

#include "drawing/minimap.h"
#include "editor/editor_drawing.h"
#include "editor/editor_state.h"
#include "editor/map_repairs.h"
#include "editor/mission_preview.h"
#include "editor/terraform.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "programs/kelmed/develop_windows.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/prompts.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <vector>

namespace kelm {

// Both radio buttons are children of the dialog, so Qt's auto-exclusive grouping makes them one
// pair even though they sit in a nested layout. Checking one clears the other, which FormShow and
// ButAcceptClick rely on.
TFOptions::TFOptions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(" ");
    auto* column = new QVBoxLayout(this);
    auto* header =
        new QLabel("<b>Editor Preferences</b><br>Here you can set the editors options", this);
    column->addWidget(header);
    auto* method = new QVBoxLayout;
    method->addWidget(new QLabel("Terraforming Method", this));
    RGMethod[0] = new QRadioButton("&Lower High Hexes", this);
    RGMethod[1] = new QRadioButton("&Raise Low Hexes", this);
    for (QRadioButton* r : RGMethod)
        method->addWidget(r);
    column->addLayout(method);
    auto* form = new QFormLayout;
    SEdSlopeSelected = new QSpinBox(this);
    SEdSlopeUnselected = new QSpinBox(this);
    // A spin box clamps what setValue gives it. A stored slope of 8 would show as 6, and accepting
    // would then write 6 back to the settings.
    for (QSpinBox* s : {SEdSlopeSelected, SEdSlopeUnselected})
        s->setRange(1, 6);
    SEdDontEnterWater = new QSpinBox(this);
    SEdDontEnterWater->setRange(0, 255);
    form->addRow("Max Slope in Selected Area", SEdSlopeSelected);
    form->addRow("Max Slope in Unselected Area", SEdSlopeUnselected);
    form->addRow("Dont enter water height:", SEdDontEnterWater);
    column->addLayout(form);
    // ButAccept is null until this call has run, so the connection below must come after it.
    add_accept_cancel(*this, *column, ButAccept, ButCancel);
    connect(ButAccept, &QPushButton::clicked, this, [this] { ButAcceptClick(); });
}

// Copies the live settings into the controls; ButAcceptClick is its mirror, so a new setting needs
// a line in both.
void TFOptions::FormShow() {
    RGMethod[terraform_settings.method == TTerraformMethod::lower_high_hexes ? 0 : 1]->setChecked(
        true);
    SEdSlopeSelected->setValue(terraform_settings.max_slope_selected);
    SEdSlopeUnselected->setValue(terraform_settings.max_slope_unselected);
    SEdDontEnterWater->setValue(dont_enter_water_height);
}

void TFOptions::ButAcceptClick() {
    // Testing one button is enough, since any state other than "lower" is stored as
    // raise_low_hexes.
    terraform_settings.method = RGMethod[0]->isChecked() ? TTerraformMethod::lower_high_hexes
                                                         : TTerraformMethod::raise_low_hexes;
    terraform_settings.max_slope_selected = SEdSlopeSelected->value();
    terraform_settings.max_slope_unselected = SEdSlopeUnselected->value();
    dont_enter_water_height = SEdDontEnterWater->value();
    accept();
}

// Loading on each show discards edits left in the controls by an earlier cancelled session.
void TFOptions::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

TFMinimap::TFMinimap(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Minimap");
    Reset();
}

void TFMinimap::Reset() {
    image_ = QImage(cMinimapW, cMinimapH, QImage::Format_RGB32);
    image_.fill(Qt::black);
    marks_ = {};
    resize(cMinimapW, cMinimapH);
}

// Copies the game's minimap into image_, fits the window to it and paints the view corners on top.
// The widget itself is only repainted later, through paintEvent.
void TFMinimap::Redraw() {
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    // Without a map or a picture the previous image and marks stay as they were.
    if (!map || !game_minimap32(pixels, w, h)) return;
    // The copy is clipped to the image, but the source index steps by the full source width w.
    // With w = 300, pixel (0, 1) is element 300 even though only cMinimapW columns are copied.
    // Format_RGB32 expects the top byte to be 0xFF, hence the OR.
    for (int32_t y = 0; y < std::min(h, cMinimapH); ++y)
        for (int32_t x = 0; x < std::min(w, cMinimapW); ++x)
            image_.setPixel(x, y, 0xFF000000u | pixels[size_t(y) * size_t(w) + size_t(x)]);
    const int32_t ew = actrect32.Right - actrect32.Left, eh = actrect32.Bottom - actrect32.Top;
    // Empty extents are ignored, and an unchanged size skips the resize.
    if (ew > 0 && eh > 0 && (width() != ew || height() != eh)) resize(ew, eh);
    // The view rectangle's corners, each an L of two 6-pixel strokes pointing inward.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    map_to_minimap(mvr.x, mvr.y, x0, y0);
    map_to_minimap(mvr.x + mvr.dx, mvr.y + mvr.dy, x1, y1);
    // A QRect built from two points includes both, so x0 = 10 and x1 = 50 give a width of 41.
    marks_ = QRect(QPoint(x0, y0), QPoint(x1, y1));
    // The marks go into image_ itself, so image() returns them too.
    QPainter p(&image_);
    p.setPen(Qt::white);
    for (const auto& [cx, cy, dx, dy] : {std::array<int32_t, 4>{x0, y0, 1, 1},
                                         {x1, y0, -1, 1},
                                         {x0, y1, 1, -1},
                                         {x1, y1, -1, -1}}) {
        // drawLine includes both end points: from x1 = 50 with dx = -1 it covers 50 down to 45,
        // six pixels.
        p.drawLine(cx, cy, cx + 5 * dx, cy);
        p.drawLine(cx, cy, cx, cy + 5 * dy);
    }
    update();
}

void TFMinimap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void TFMinimap::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The window can be larger than the picture, so presses beyond the picture's bounds are
    // dropped.
    if (at.x() < 0 || at.y() < 0 || at.x() >= cMinimapW || at.y() >= cMinimapH) return;
    // Every button gets this far; the flag only tells the callee whether it was the left one.
    click_minimap32(at.x(), at.y(), event->button() == Qt::LeftButton, 0);
    if (view_moved) view_moved();
}

TToolWindows::TToolWindows(TFEdMain& window, TEditorPrompts& prompts)
    : window_(window), prompts_(prompts) {
    // The dialog and the minimap window have the main window as Qt parent, which deletes them, so
    // the raw pointers here are not owning.
    FOptions = new TFOptions(&window);
    IEditorPreferences = new QAction("&Editor Preferences", window.MenuFiles);
    window.MenuFiles->insertAction(window.IExit, IEditorPreferences);
    QObject::connect(IEditorPreferences, &QAction::triggered, &window,
                     [this] { IEditorPreferencesClick(); });

    FMinimap = new TFMinimap(&window);
    // After a click, the scroll bars and the corner marks both have to follow the new view
    // position.
    FMinimap->view_moved = [this] {
        window_.UpdateScrollBars();
        FMinimap->Redraw();
    };
    MenuWindows = new QMenu("&Windows", &window);
    window.menuBar()->insertMenu(window.MenuHelp->menuAction(), MenuWindows);
    QObject::connect(MenuWindows, &QMenu::aboutToShow, &window, [] {
        if (editor_procs.undo_refresh_proc) editor_procs.undo_refresh_proc();
    });
    IWinMinimap = MenuWindows->addAction("Minimap Visible");
    IWinMinimap->setCheckable(true);
    // setChecked does not emit triggered, so restoring the mark does not run IWinMinimapClick.
    IWinMinimap->setChecked(window.window_marks.minimap);
    QObject::connect(IWinMinimap, &QAction::triggered, &window, [this] { IWinMinimapClick(); });
    window.uncheck_when_closed(FMinimap, IWinMinimap);
    // Built last because it receives *this, with the menu, actions and windows above already in
    // place.
    develop = std::make_unique<TDevelopWindows>(window, prompts, *this);
}

// Defined here because the header only forward-declares TDevelopWindows, and unique_ptr needs the
// complete type to delete it.
TToolWindows::~TToolWindows() = default;

void TToolWindows::IEditorPreferencesClick() {
    // Read before stopping, so that the game is resumed only if it was running. It resumes whether
    // the dialog was accepted or cancelled.
    const bool running = game_running;
    if (editor_procs.stop_game) editor_procs.stop_game();
    prompts_.run_dialog(*FOptions);
    if (running && editor_procs.run_game) editor_procs.run_game();
}

void TToolWindows::IWinMinimapClick() {
    window_.window_marks.minimap = IWinMinimap->isChecked();
    update_menu_state();
}

void TToolWindows::frame_drawn() {
    ++frame_counter;
    develop->frame_drawn(frame_counter);
}

void TToolWindows::game_ticked(int32_t tick) {
    develop->game_ticked(tick);
}

// Shows the minimap only with a named mission, in edit mode and with its menu item checked. It
// acts only when visibility has to change, so repeated calls do not redraw.
void TToolWindows::update_menu_state() {
    develop->update_menu_state();
    const bool open = !mission_name.empty();
    // The game's own screen takes the place of the editing windows during test play.
    const bool show = open && edit_mode && IWinMinimap->isChecked();
    if (show && !FMinimap->isVisible()) {
        FMinimap->show();
        FMinimap->Redraw();
    } else if (!show && FMinimap->isVisible()) {
        FMinimap->hide();
    }
}

} // namespace kelm

// The main window's panel controls: the top tool bar's panel and grid buttons, "Right" and
// "Left" of "Visible Panels", the hidden menu's "Escape", the scroll events that ask for the
// overlay's redraw with the page step of the scroll bars, the resize count, and the scroll bars
// brought up to date when the window is made active.
#include "editor/background_refresh.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/map_tools.h"
#include "editor/sight_preview.h"
#include "editor/unit_placement.h"
#include "faces/interface/unit_faces.h"
#include "programs/kelmed/face_gallery.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/unit_list_panel.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/game_data.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <iterator>

namespace kelm {

namespace {

// Gives the window its panel buttons and side pages, and links the unit panels, the map tools and
// the view. build_panel_controls needs the menus and panels built first, since it hooks into their
// actions and scroll bars. FormResize works out the page step those scroll bar hooks use.
// Right1Click trades the right panel's width with right_panel_width, so the same call hides and
// restores it. Pages go in by a fixed order and are found again by tab text, while
// bind_unit_panels fills the callbacks that reach the unit list, the redraw and the face gallery.
QToolButton* panel_button(QToolBar* bar, const QString& text, const QString& hint, bool down) {
    auto* button = new QToolButton(bar);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setChecked(down);
    bar->addWidget(button);
    return button;
}

} // namespace

void TFEdMain::build_panel_controls() {
    // The right panel never gets narrower than 50 pixels while shown.
    Panel1->setMinimumWidth(50);

    IRight = VisiblePanels->addAction("Right");
    IRight->setCheckable(true);
    IRight->setChecked(true);
    connect(IRight, &QAction::triggered, this, [this] { Right1Click(); });
    ILeft = VisiblePanels->addAction("Left"); // the window has no left panel
    ILeft->setEnabled(false);

    Panel10 = addToolBar("Tools");
    Panel10->setObjectName("Panel10");
    Panel10->setMovable(false);
    BottomPanelButton = panel_button(Panel10, "Bottom", "Bottom Panel", true);
    // setChecked emits toggled but neither clicked nor triggered, so marking a button or item
    // after a swap does not start a second swap.
    connect(BottomPanelButton, &QToolButton::clicked, this, [this] { Bottom1Click(); });
    RightPanelButton = panel_button(Panel10, "Right", "Right Panel", true);
    connect(RightPanelButton, &QToolButton::clicked, this, [this] { Right1Click(); });
    Panel10->addSeparator();
    GridButton = panel_button(Panel10, "Grid", "Grid Visible", IGridVisible->isChecked());
    // The click goes to the menu item, whose toggled signal then sets the button. Since the item
    // holds the state, a change made from the menu or by update_menu_state reaches the button too.
    connect(GridButton, &QToolButton::clicked, IGridVisible, &QAction::trigger);
    connect(IGridVisible, &QAction::toggled, GridButton, &QToolButton::setChecked);
    connect(IBottom, &QAction::toggled, BottomPanelButton, &QToolButton::setChecked);

    // "&Hidden": its items are never shown, their keys work.
    IEscape = new QAction("Escape", this);
    IEscape->setShortcut(QKeySequence(Qt::Key_Escape));
    IEscape->setShortcutContext(Qt::WindowShortcut);
    addAction(IEscape);
    connect(IEscape, &QAction::triggered, this, [this] { IEscapeClick(); });

    // A page step moves by the large change, while the page (the thumb) is the image's size.
    for (QScrollBar* bar : {ScreenScroll_H, ScreenScroll_V})
        connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) {
            // Qt emits actionTriggered after moving the slider position but before changing the
            // value, so a position set here replaces the bar's own page step. With the value at
            // 1000 and large_change_h at 200, a page forward ends at 1200.
            request_info_layer_change();
            const int step = bar == ScreenScroll_H ? large_change_h : large_change_v;
            if (action == QAbstractSlider::SliderPageStepAdd)
                bar->setSliderPosition(bar->value() + step);
            else if (action == QAbstractSlider::SliderPageStepSub)
                bar->setSliderPosition(bar->value() - step);
        });
}

namespace {

// The right panel's pages in their order; from "Grass" on they belong to tools.
const char* const side_page_order[] = {"Areas", "Unit List",   "Grass",
                                       "Units", "Environment", "Wand"};
constexpr int first_tool_page = 2;

// A name missing from the list ranks after the listed ones, at 6, and so counts as a tool's page.
int side_page_rank(const QString& name) {
    for (int i = 0; i < int(std::size(side_page_order)); ++i)
        if (name == side_page_order[i]) return i;
    return int(std::size(side_page_order));
}

} // namespace

// The page goes behind those of equal or lower rank, whatever the order of the calls. With
// "Areas", "Unit List" and "Units" present, "Grass" (rank 2) stops at "Units" (rank 3) and gets
// index 2. Its tab starts hidden, because 2 is not below first_tool_page.
void TFEdMain::add_side_page(QWidget* page, const QString& name) {
    auto* pages = qobject_cast<QTabWidget*>(Panel1->widget());
    if (!pages) return;
    const int rank = side_page_rank(name);
    int at = 0;
    while (at < pages->count() && side_page_rank(pages->tabText(at)) <= rank)
        ++at;
    pages->insertTab(at, page, name);
    pages->setTabVisible(at, rank < first_tool_page);
    pages->setCurrentIndex(0);
}

// Look the index up when it is needed, as a later add_side_page can shift it. The result is -1
// when no tab has that text.
int TFEdMain::side_page(const QString& name) const {
    const auto* pages = qobject_cast<QTabWidget*>(Panel1->widget());
    if (!pages) return -1;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == name) return i;
    return -1;
}

namespace {

// Being a child of the watched window, the filter is deleted with it. The item is not owned and
// has to stay valid as long as the window can be closed.
class TUncheckWhenClosed : public QObject {
public:
    TUncheckWhenClosed(QWidget* tool_window, QAction* item) : QObject(tool_window), item_(item) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // trigger, unlike setChecked, also runs the item's own handler. An item already unchecked
        // is left alone, and returning false lets the close go on.
        if (event->type() == QEvent::Close && item_->isChecked()) item_->trigger();
        return false;
    }

private:
    QAction* item_;
};

} // namespace

void TFEdMain::uncheck_when_closed(QWidget* tool_window, QAction* item) {
    tool_window->installEventFilter(new TUncheckWhenClosed(tool_window, item));
}

// With a visible panel 240 wide and right_panel_width 0, the first call stores 240 and hides the
// panel; the next stores 0 and shows it at 240 again.
void TFEdMain::Right1Click() {
    // The panel's width and the width put aside change places; 0 hides it.
    const int32_t shown = Panel1->isVisible() ? Panel1->width() : 0;
    const int32_t restored = right_panel_width;
    right_panel_width = shown;
    Panel1->setVisible(restored > 0);
    if (restored > 0) resizeDocks({Panel1}, {restored}, Qt::Horizontal);
    IRight->setChecked(restored > 0);
    RightPanelButton->setChecked(restored > 0);
}

// The count stops at 3. The page steps are a quarter of the map area, so 800 by 600 pixels give
// 200 across and 150 down.
void TFEdMain::FormResize() {
    if (resize_count < 3) ++resize_count;
    large_change_v = ScreenPanel->height() / 4;
    large_change_h = ScreenPanel->width() / 4;
}

void TFEdMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) UpdateScrollBars();
    QMainWindow::changeEvent(event);
}

void TFEdMain::IEscapeClick() {
    activateWindow();
    setFocus();
}

void TFEdMain::bind_unit_panels() {
    const auto repaint = [this] {
        draw_repaint();
        GameImage->update();
    };
    map_tool_procs.create_tool_at_hex = [this](int32_t hx, int32_t hy, const TMouseKeys& keys,
                                               TMouseButton button) {
        const TToolButton b = button == TMouseButton::left    ? TToolButton::left
                              : button == TMouseButton::right ? TToolButton::right
                                                              : TToolButton::middle;
        unit_panel->create_tool_at_hex(hx, hy, {keys.shift, keys.alt}, b);
    };
    map_tool_procs.unit_tool_preview = [this](int32_t hx, int32_t hy, bool ctrl) {
        unit_tool_preview(unit_panel->settings(), ctrl, hx, hy);
    };
    map_tool_procs.refresh_unit_list = [this] { unit_list->refresh_unit_list(); };
    unit_panel_procs.refresh_unit_list = [this] { unit_list->refresh_unit_list(); };
    unit_panel_procs.repaint = repaint;
    // Face slots are numbered from 1 to kMaxUnitFaces, and a number outside that range changes
    // nothing. The source slot is given a new TFaceList because a moved-from one has no dependable
    // content.
    unit_panel_procs.move_face = [](int32_t from, int32_t to) {
        if (from < 1 || to < 1 || from > kMaxUnitFaces || to > kMaxUnitFaces) return;
        UnitFaces[size_t(to)] = std::move(UnitFaces[size_t(from)]);
        UnitFaces[size_t(from)] = TFaceList{};
    };
    unit_panel->units_changed = [this, repaint] {
        unit_list->refresh_unit_list();
        repaint();
    };
    unit_list->repaint = repaint;
    unit_list->focus_hex = [this](int32_t x, int32_t y) { centre_view_on(x, y); };
    unit_panel->gallery_window = new TFGallery(*unit_panel, this);
    // InitTimerTimer runs this once the event loop is going, which keeps filling the gallery out
    // of StartUp.
    prepare_face_gallery = [this] { unit_panel->gallery_window->fill_gallery_list(); };
    // The game screen builds the faces it lacks when it next shows them.
    unit_list->faces_changed = [] { ikony_zmeneny = true; };
}

// Moving the bars is enough to move the view: their valueChanged signal leads to scroll_to, which
// sets the view's position and draws.
void TFEdMain::centre_view_on(int32_t x, int32_t y) {
    int32_t h = 0, v = 0;
    if (!centre_view_on_hex(x, y, ScreenPanel->width(), ScreenPanel->height(), h, v)) return;
    ScreenScroll_H->setValue(h);
    ScreenScroll_V->setValue(v);
}

} // namespace kelm

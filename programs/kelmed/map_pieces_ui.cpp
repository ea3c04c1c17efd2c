// The clipboard's menu items, the paste mode window and the map resize dialog.
#include "programs/kelmed/map_pieces_ui.h"

#include "drawing/ground_layer.h"
#include "editor/clipboard.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/sources.h"
#include "editor/terraform.h"
#include "map/hex_map.h"
#include "map/sight.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/prompts.h"
#include "sail/compiler/driver.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelm {

namespace {

// Builds the paste mode window and the resize dialog and hooks their commands into the main
// window's menus. The paste controls write straight into the shared clipboard, and Paste itself
// only raises a flag there. The resize dialog keeps the old map size in hexes, passes each margin
// edit through resize_margin_changed and redraws its preview from the result. FormShow has to run
// before either window appears, because it loads the current clipboard, map and terraforming
// values into controls that live on between uses. On acceptance IWinResizeClick applies the
// margins and slope and refreshes the fog, the ground image and the main window.
constexpr int preview_size = 160;
// The position of a name is its button's id and, through a cast, its TPasteMode value, so the
// order here has to match that enum.
constexpr const char* paste_mode_names[paste_mode_count] = {
    "Lower terrain", "Raise terrain", "Add (copy terrain)", "Subtract (bore a hole)", "Set"};

QString size_text(int32_t w, int32_t h) {
    return QString("X: %1  Y: %2").arg(w).arg(h);
}

} // namespace

TFEdPasteMode::TFEdPasteMode(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Paste Mode");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(" Paste Mode ", this);
    auto* box_layout = new QVBoxLayout(box);
    RGPasteMode = new QButtonGroup(this);
    for (int i = 0; i < paste_mode_count; ++i) {
        mode_items[size_t(i)] = new QRadioButton(paste_mode_names[i], box);
        RGPasteMode->addButton(mode_items[size_t(i)], i);
        box_layout->addWidget(mode_items[size_t(i)]);
    }
    layout->addWidget(box);
    ChBUnits = new QCheckBox("Copy units", this);
    layout->addWidget(ChBUnits);
    // The window takes its size from the layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // idClicked and clicked fire on the user's clicks and not on setChecked, so FormShow can set
    // the controls without writing back to the clipboard.
    connect(RGPasteMode, &QButtonGroup::idClicked, this,
            [](int id) { clipboard.mode = TPasteMode(id); });
    connect(ChBUnits, &QCheckBox::clicked, this,
            [](bool checked) { clipboard.copy_units = checked; });
}

// The mode is used directly as an index into mode_items, so it has to be a valid TPasteMode value
// below paste_mode_count.
void TFEdPasteMode::FormShow() {
    mode_items[size_t(clipboard.mode)]->setChecked(true);
    ChBUnits->setChecked(clipboard.copy_units);
}

TFResize::TFResize(QWidget* parent) : QDialog(parent) {
    setWindowTitle(" ");
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel("<b>Resize map</b><br>Enter the new maps dimentions", this);
    layout->addWidget(header);
    auto* form = new QFormLayout;
    LOldSize = new QLabel(this);
    LNewSize = new QLabel(this);
    form->addRow("Old map size:", LOldSize);
    form->addRow("New map size:", LNewSize);
    // Makes one margin box and its form row. The slot captures side by value, since it runs long
    // after this lambda's arguments are gone.
    const auto margin = [this, form](const char* label, TResizeSide side) {
        auto* spin = new QSpinBox(this);
        spin->setRange(-100000, 100000);
        // The step applies to the arrows and the wheel only; an odd number can still be typed.
        spin->setSingleStep(2);
        form->addRow(label, spin);
        connect(spin, &QSpinBox::valueChanged, this, [this, side] { margin_changed(side); });
        return spin;
    };
    SELeft = margin("Left:", TResizeSide::left);
    SERight = margin("Right:", TResizeSide::right);
    SETop = margin("Top:", TResizeSide::top);
    SEBottom = margin("Bottom:", TResizeSide::bottom);
    SETFSlope = new QSpinBox(this);
    SETFSlope->setRange(0, 6);
    form->addRow("Maximal TF slope:", SETFSlope);
    layout->addLayout(form);
    ImSize = new QLabel(this);
    ImSize->setFixedSize(preview_size, preview_size);
    layout->addWidget(ImSize);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* resize = buttons->addButton("Resize", QDialogButtonBox::AcceptRole);
    resize->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Takes the map's size without a null check, so a map has to be loaded. width_ and height_ stay as
// the base for every later preview.
void TFResize::FormShow() {
    width_ = map_width_hexes(map);
    height_ = map_height_hexes(map);
    LOldSize->setText(size_text(width_, height_));
    // setValue emits valueChanged, which would run margin_changed for each box while the others
    // still hold values from the last use.
    updating_ = true;
    for (QSpinBox* s : {SELeft, SERight, SETop, SEBottom})
        s->setValue(0);
    // The box clamps to its range, so a setting of 8 would show as 6. The chosen slope is read
    // back through slope() and is not stored in terraform_settings here.
    SETFSlope->setValue(terraform_settings.max_slope_unselected);
    updating_ = false;
    update_preview();
}

TResizeMargins TFResize::margins() const {
    return {SELeft->value(), SERight->value(), SETop->value(), SEBottom->value()};
}

int32_t TFResize::slope() const {
    return SETFSlope->value();
}

// One edit may alter several margins, so all four boxes are written back. updating_ stops those
// writes from entering this method again, and the preview is drawn once at the end.
void TFResize::margin_changed(TResizeSide side) {
    if (updating_) return;
    TResizeMargins m = margins();
    resize_margin_changed(m, side, width_, height_);
    updating_ = true;
    SELeft->setValue(m.left);
    SERight->setValue(m.right);
    SETop->setValue(m.top);
    SEBottom->setValue(m.bottom);
    updating_ = false;
    update_preview();
}

void TFResize::update_preview() {
    // The edges come back as pixel positions and are drawn unscaled into the 160 by 160 image.
    const TResizePreview p = resize_preview(margins(), width_, height_);
    LNewSize->setText(size_text(p.new_width, p.new_height));
    QImage image(preview_size, preview_size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::black);
    {
        // The painter has its own block so that it has finished with the image before the pixmap
        // is made from it.
        QPainter painter(&image);
        painter.setPen(Qt::red);
        painter.setBrush(Qt::red);
        painter.drawRect(QRect(QPoint(0, 0), QPoint(p.new_right, p.new_bottom)));
        // Inverts the source and XORs it with what is there. Green (0,255,0) inverts to
        // (255,0,255): over the red new map that gives blue, over black it gives magenta. Red is
        // left where only the new map reaches.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.setPen(Qt::green);
        painter.setBrush(Qt::green);
        painter.drawRect(QRect(QPoint(p.old_left, p.old_top), QPoint(p.old_right, p.old_bottom)));
    }
    ImSize->setPixmap(QPixmap::fromImage(image));
}

TMapPiecesUi::TMapPiecesUi(TFEdMain& window) : QObject(&window), window_(window) {
    QMenu* selection = window_.MenuSelection;
    selection->addSeparator();
    ICopy = selection->addAction("Copy");
    connect(ICopy, &QAction::triggered, this, [] {
        int32_t x = 0, y = 0;
        copy_selection(x, y);
        if (editor_procs.undo_refresh_proc) editor_procs.undo_refresh_proc();
    });
    IPaste = selection->addAction("Paste");
    // Nothing is pasted here; the flag leaves the paste to whatever code reads it.
    connect(IPaste, &QAction::triggered, this, [] { clipboard.paste_pending = true; });
    IPasteMode = selection->addAction("Paste mode");
    paste_mode_window = new TFEdPasteMode(&window_);
    connect(IPasteMode, &QAction::triggered, this, [this] {
        paste_mode_window->FormShow();
        paste_mode_window->show();
    });

    // Resize Map follows Reset Map.
    IWinResize = new QAction("Resize Map", &window_);
    QAction* after = nullptr;
    const QList<QAction*> items = window_.MenuFiles->actions();
    // insertAction puts the new item before the given one, so the item behind Reset Map is looked
    // up. If Reset Map is last or absent, after stays null and the item is appended.
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
        if (items[i] == window_.IRestartMission) after = items[i + 1];
    window_.MenuFiles->insertAction(after, IWinResize);
    resize_dialog = new TFResize(&window_);
    connect(IWinResize, &QAction::triggered, this, [this] { IWinResizeClick(); });
}

// Reads the state at the moment of the call; the items do not follow the clipboard or the map by
// themselves.
void TMapPiecesUi::update_menu_state() {
    IPaste->setEnabled(clipboard.clip != nullptr);
    IWinResize->setEnabled(map != nullptr && !mission_name.empty());
}

void TMapPiecesUi::IWinResizeClick() {
    if (!map) return;
    // From here each path runs down to dialog_close_proc, so the two callbacks stay paired. A new
    // early return in between would break that.
    if (editor_procs.dialog_open_proc) editor_procs.dialog_open_proc();
    resize_dialog->FormShow();
    if (window_.prompts().run_dialog(*resize_dialog) == QDialog::Accepted) {
        reset_fog();
        // An empty string means the map was resized; otherwise it is the text shown to the user,
        // and the ground image and window are left as they are.
        const std::string refusal = resize_map(resize_dialog->margins(), resize_dialog->slope());
        if (!refusal.empty()) {
            window_.prompts().message("Error", QString::fromStdString(refusal));
        } else {
            reset_fog();
            ground_create_image256();
            window_.mission_changed();
        }
    }
    if (editor_procs.dialog_close_proc) editor_procs.dialog_close_proc();
}

} // namespace kelm

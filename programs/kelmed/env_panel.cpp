// The "Environment" page; see env_panel.h.
#include "programs/kelmed/env_panel.h"

#include "editor/env_tool.h"
#include "editor/map_tools.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/prompts.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace kelm {

// Runs the side page where an environment set, an object in it and its trunk are chosen, with a
// clickable preview picture and the set's properties. The choices live in the global env_page, one
// entry per set, so switching sets keeps each one's object and trunk. List, picture and trunk
// handlers change env_page and then call draw_env_preview, which rebuilds labels and picture from
// it. The constructor leaves the list empty; fill_env_sets fills it once the sets are known.
TEnvPreviewImage::TEnvPreviewImage(QWidget* parent) : QWidget(parent) {}

// The widget takes the exact size of the image, which makes the scroll area scroll over it and
// keeps widget coordinates equal to image pixels.
void TEnvPreviewImage::set_image(const QImage& image) {
    image_ = image;
    setFixedSize(image_.size());
    update();
}

void TEnvPreviewImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

// The position is relative to this widget and not to the visible part of the scroll area, so it
// needs no scroll correction. Presses are ignored until a handler is set.
void TEnvPreviewImage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressed) pressed(at.x(), at.y());
}

TEnvPanel::TEnvPanel(TFEdMain& window) : QWidget(window.Panel1), window_(window) {
    auto* column = new QVBoxLayout(this);
    LBEnvSet = new QListWidget(this);
    column->addWidget(LBEnvSet);
    SBEnvPreview = new QScrollArea(this);
    ImEnvPreview = new TEnvPreviewImage(SBEnvPreview);
    SBEnvPreview->setWidget(ImEnvPreview);
    // The stretch of 1 gives the picture the height left over by the rows below it.
    column->addWidget(SBEnvPreview, 1);
    ImEnvPreview->pressed = [this](int32_t x, int32_t y) { ImEnvPreviewMouseDown(x, y); };
    auto* grid = new QGridLayout;
    const auto flag = [this, grid](const char* label, int row) {
        grid->addWidget(new QLabel(label, this), row, 0);
        auto* value = new QLabel(this);
        grid->addWidget(value, row, 1);
        return value;
    };
    LBGroundType = flag("GroundType:", 0);
    LBObstacle = flag("Obstacle:", 1);
    LBDestroy = flag("Destroy:", 2);
    LBCamera = flag("Camera:", 3);
    LabelEnv = flag("Ident:", 4);
    column->addLayout(grid);
    auto* trunk = new QHBoxLayout;
    ButTrunkLeft = new QPushButton("<<<", this);
    LabelTrunk = new QLabel(this);
    ButTrunkRight = new QPushButton(">>>", this);
    trunk->addWidget(ButTrunkLeft);
    trunk->addWidget(LabelTrunk);
    trunk->addWidget(ButTrunkRight);
    column->addLayout(trunk);
    ChBRandomTrunk = new QCheckBox("Random", this);
    ChBRandomCrown = new QCheckBox("&Random Crown", this);
    ChBRandomCrown->setToolTip("When Placing one of the Env Objects is randomly selected from the "
                               "currently selected list");
    ChBRandomCrown->hide();
    ChBViewZBuffer = new QCheckBox("View z-Buffer", this);
    column->addWidget(ChBRandomTrunk);
    column->addWidget(ChBRandomCrown);
    column->addWidget(ChBViewZBuffer);
    connect(ChBViewZBuffer, &QCheckBox::clicked, this, [this] { draw_env_preview(); });

    // currentRowChanged also fires when code clears or fills the list. showing_ tells those
    // changes from the user's, which alone should reach LBEnvSetClick.
    connect(LBEnvSet, &QListWidget::currentRowChanged, this, [this] {
        if (!showing_) LBEnvSetClick();
    });
    connect(ButTrunkLeft, &QPushButton::clicked, this, [this] { ButTrunkLeftClick(); });
    connect(ButTrunkRight, &QPushButton::clicked, this, [this] { ButTrunkRightClick(); });
    connect(ChBRandomTrunk, &QCheckBox::toggled, this, [](bool on) { env_page.random = on; });
    connect(ChBRandomCrown, &QCheckBox::toggled, this, [](bool on) { env_page.random_crown = on; });

    // env_page outlives the panel, so a new panel puts it back to its defaults instead of
    // inheriting earlier choices.
    env_page = TEnvPage{};
    // The map picture is repainted only when the tool reports true. The hook holds this panel's
    // pointer, hence its removal in the destructor.
    map_tool_procs.env_tool_at_hex = [this](int32_t hx, int32_t hy, const TMouseKeys& keys) {
        if (env_tool_at_hex(hx, hy, keys.keys())) window_.GameImage->update();
    };
    window.add_side_page(this, "Environment");
}

// Without this the map tools could call into a destroyed panel.
TEnvPanel::~TEnvPanel() {
    map_tool_procs.env_tool_at_hex = nullptr;
}

void TEnvPanel::fill_env_sets() {
    showing_ = true;
    LBEnvSet->clear();
    // Sets count from 1 while list rows count from 0, so set 1 is row 0. The clamp keeps the index
    // within the table: a count of -1 lists nothing, and one above maxenviroments stops there.
    for (int32_t set = 1; set <= std::clamp(nenviroments, 0, maxenviroments); ++set)
        LBEnvSet->addItem(QString::fromStdString(
            env_set_display_name(defenviroments.enviroments[size_t(set)].name)));
    env_page.current_set = 1;
    LBEnvSet->setCurrentRow(0);
    showing_ = false;
    // Set numbers start at 1, so 0 matches none and marks the preview as holding no set. As
    // showing_ held back the list's signals, the picture is drawn once, here.
    preview.set = 0;
    draw_env_preview();
}

void TEnvPanel::LBEnvSetClick() {
    // Row 2 selects set 3. With no current row Qt returns -1, which becomes 0 and is clamped to 1.
    env_page.current_set = std::clamp(LBEnvSet->currentRow() + 1, 1, maxenviroments);
    draw_env_preview();
}

void TEnvPanel::draw_env_preview() {
    showing_ = true;
    ChBRandomTrunk->show();
    ButTrunkLeft->show();
    ButTrunkRight->show();
    ChBRandomCrown->setText("&Random Crown");
    const int32_t set = env_page.current_set;
    const tdefenviroment& e = defenviroments.enviroments[size_t(set)];
    const int32_t n = env_set_object_count(set);
    TEnvSetChoice& choice = env_page.sets[size_t(set)];
    // The test is needed because std::clamp requires its lower bound not to exceed the upper. With
    // 5 objects a stored 7 becomes 5; an empty set keeps its stored number.
    if (n > 0) choice.object = std::clamp(choice.object, 1, n);
    LabelTrunk->setText(QString::number(choice.trunk));
    showing_ = false;
    // A failed draw is reported and ends the method, leaving the former picture and property
    // labels in place, though the trunk number has already changed. The window's background colour
    // is passed on in the 16-bit form the layer uses.
    try {
        const QColor face = palette().color(QPalette::Window);
        env_preview_draw(
            preview, set,
            rgb_to_hicolor(uint8_t(face.red()), uint8_t(face.green()), uint8_t(face.blue())));
    } catch (const std::exception& failure) {
        window_.prompts().message("Error", QString::fromStdString(failure.what()));
        return;
    }
    const auto yes = [](bool b) { return b ? QString("Yes") : QString(); };
    LabelEnv->setText(QString::fromStdString(e.ident));
    LBGroundType->setText(yes(e.ground_type));
    LBObstacle->setText(yes(e.obstacle));
    LBDestroy->setText(yes(e.destroy));
    LBCamera->setText(yes(e.camera));

    const TEnvPreviewLayout& l = preview.layout;
    QImage image(l.width, l.height, QImage::Format_RGB32);
    // Pixels the layer does not cover stay red, and so does the whole picture when there is no
    // layer.
    image.fill(Qt::red);
    const bool depth = ChBViewZBuffer->isChecked();
    if (const tlayer* layer = preview.layer.get()) {
        // Both loops stop at the smaller of layout and layer, so neither is overrun: with a layout
        // 200 wide and a layer 180 wide, columns 180 to 199 keep the fill.
        for (int32_t y = 0; y < std::min<int32_t>(l.height, layer->dy); ++y) {
            const uint16_t* colours = layer_getline(layer, y);
            const uint16_t* depths = layer_getzline(layer, y);
            for (int32_t x = 0; x < std::min<int32_t>(l.width, layer->dx); ++x) {
                uint8_t r = 0, g = 0, b = 0;
                // Depth is shown as grey from its low byte alone, so the shade repeats every 256
                // steps: 0x0123 gives 0x23, a grey of 35.
                if (depth)
                    r = g = b = uint8_t(depths[x] & 0xFF);
                else
                    hicolor_to_rgb(colours[x], r, g, b);
                image.setPixel(x, y, qRgb(r, g, b));
            }
        }
    }
    const TRect frame = env_preview_frame(l, choice.object);
    // An empty frame means there is nothing to outline.
    if (frame.Right > frame.Left) {
        QPainter p(&image);
        p.setPen(depth ? Qt::yellow : Qt::blue);
        p.setBrush(Qt::NoBrush);
        // A stroked rectangle covers one pixel more than its size: the outline's right column
        // and bottom row lie one short of the frame's far corner.
        p.drawRect(QRect(frame.Left, frame.Top, frame.Right - frame.Left - 1,
                         frame.Bottom - frame.Top - 1));
    }
    ImEnvPreview->set_image(image);
}

void TEnvPanel::ImEnvPreviewMouseDown(int32_t, int32_t y) {
    // The row is looked up in the layout of the last drawing, the one the user clicked on; x plays
    // no part. A result of 0 or less keeps the former object. The outline is painted on the image
    // and not on the layer, so preview.set can stay as it is.
    const int32_t i = env_preview_object_at(preview.layout, y);
    if (i > 0) env_page.sets[size_t(env_page.current_set)].object = i;
    draw_env_preview();
}

void TEnvPanel::ButTrunkLeftClick() {
    // A reference into env_page, so the new trunk is stored for this set at once.
    TEnvSetChoice& choice = env_page.sets[size_t(env_page.current_set)];
    choice.trunk = trunk_back(choice.trunk, env_set_object_count(env_page.current_set));
    preview.set = 0;
    draw_env_preview();
}

void TEnvPanel::ButTrunkRightClick() {
    TEnvSetChoice& choice = env_page.sets[size_t(env_page.current_set)];
    choice.trunk = trunk_forward(choice.trunk, env_set_object_count(env_page.current_set));
    // A different trunk changes the picture itself and not just its outline, so the preview is
    // marked as holding no set before it is drawn again.
    preview.set = 0;
    draw_env_preview();
}

} // namespace kelm

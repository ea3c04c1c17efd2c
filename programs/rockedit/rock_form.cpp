/*
 * Shows one picture of an environment kind with its hex shape, and turns clicks and field changes
 * into edits of the global rules in defenviroments. Choosing a kind runs load_env, draw_env and
 * ShowOffsets in that order, since the first resets the picture number the others read. Edits go
 * straight into the rules, so "save" only has to write them out. While code fills the spin boxes,
 * updating_ keeps their signals from being taken for edits.
 */
#include "programs/rockedit/rock_form.h"

#include "core/diag/exception.h"
#include "pictures/colour_formats.h"
#include "programs/rockedit/rock_model.h"
#include "rules/env_rules.h"
#include "tools/content/file_write.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <cstdint>

namespace kelm::rock {

namespace {

// The label, the bitmap and the layer share this size, so a mouse position is also a layer
// position, and the object's centre is pixel (200, 200).
constexpr int32_t ViewW = 400, ViewH = 400;

} // namespace

// The cache is indexed by the kind number itself, which starts at 1, so entry 0 stays unused.
TForm1::TForm1(std::string programFolder, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(programFolder)), cache_(1001) {
    ShowError = [this](const QString& t) { QMessageBox::critical(this, "rockedit", t); };
    // Either set may be null: draw_env tests both, leaving out the origin mark or drawing diamonds
    // in place of the hex marker.
    origin_ = content::LoadDiskSet(folder_ + "utils/rockedit/hexy.gma");
    hex_ = content::LoadDiskSet(folder_ + "utils/rockedit/hex.gma");

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    KindList = new QListWidget(central);
    KindList->setFixedWidth(200);
    grid->addWidget(KindList, 0, 0, 8, 1);
    Image1 = new content::TMouseLabel(central);
    Image1->setFixedSize(ViewW, ViewH);
    grid->addWidget(Image1, 0, 1, 8, 1);
    SE_pic = new QSpinBox(central);
    // The fields start disabled, as no kind is chosen yet; load_env enables them.
    SE_pic->setEnabled(false);
    Lab_of = new QLabel(central);
    grid->addWidget(SE_pic, 0, 2);
    grid->addWidget(Lab_of, 0, 3);
    CB_ground = new QCheckBox("to ground", central);
    CB_destroy = new QCheckBox("destroy", central);
    CB_camera = new QCheckBox("camera", central);
    CB_obstacle = new QCheckBox("obstacle", central);
    int row = 1;
    for (QCheckBox* b : {CB_ground, CB_destroy, CB_camera, CB_obstacle}) {
        b->setEnabled(false);
        grid->addWidget(b, row++, 2, 1, 2);
    }
    SE_x = new QSpinBox(central);
    SE_y = new QSpinBox(central);
    for (QSpinBox* s : {SE_x, SE_y}) {
        // The offsets are 32-bit: the fields show any value the rules hold.
        s->setRange(INT32_MIN, INT32_MAX);
        s->setEnabled(false);
    }
    grid->addWidget(new QLabel("X", central), row, 2);
    grid->addWidget(SE_x, row++, 3);
    grid->addWidget(new QLabel("Y", central), row, 2);
    grid->addWidget(SE_y, row++, 3);
    SaveButton = new QPushButton("save", central);
    grid->addWidget(SaveButton, row, 2, 1, 2);
    setCentralWidget(central);

    // The size comes first, because the window and the image are both made over this bitmap's
    // pixels.
    view_.SetSize(ViewW, ViewH);
    win_ = content::win_from_bitmap(view_);
    layer_ = create_zlayer(ViewW, ViewH, "xcx");
    clear_layer(layer_.get(), 0xFFFF);
    clear_layer_zbuffer(layer_.get(), 32);
    content::paste_layer2win(layer_.get(), win_.get());
    image_ = content::Image16(view_.Pixels.data(), ViewW, ViewH, view_.Format565);
    Image1->setPixmap(QPixmap::fromImage(image_));
    // Row r holds kind r + 1, which KindListClick relies on. The list is filled before its signal
    // is connected, so filling it selects nothing.
    for (int32_t k = 1; k <= std::min(nenviroments, maxenviroments); ++k)
        KindList->addItem(QString::fromStdString(defenviroments.enviroments[size_t(k)].name));

    connect(KindList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!updating_ && r >= 0) KindListClick(r);
    });
    // valueChanged also fires when code sets the value, hence the test of updating_.
    connect(SE_pic, &QSpinBox::valueChanged, this, [this](int j) {
        if (updating_ || kind_ < 1) return;
        Guard([&] {
            draw_env(kind_, j);
            ShowOffsets();
        });
    });
    // One handler serves both fields, the member pointer choosing x or y. The inner lambda copies
    // that pointer, so it stays valid after the constructor returns.
    auto offset = [this](QSpinBox* box, int32_t toffxy::*field) {
        connect(box, &QSpinBox::valueChanged, this, [this, field](int v) {
            if (updating_ || kind_ < 1) return;
            Guard([&] {
                const int32_t j = SE_pic->value();
                if (j < 1 || j > maxboulders) throw ERangeError("picture " + std::to_string(j));
                defenviroments.enviroments[size_t(kind_)].off_xy[size_t(j)].*field = v;
                draw_env(kind_, j);
            });
        });
    };
    offset(SE_x, &toffxy::x);
    offset(SE_y, &toffxy::y);
    // Unlike a toggle signal, clicked does not fire on setChecked, so load_env can fill the boxes
    // without a test of updating_. The view shows no flags and needs no redraw.
    auto flag = [this](QCheckBox* box, bool tdefenviroment::*field) {
        connect(box, &QCheckBox::clicked, this, [this, box, field] {
            if (kind_ >= 1 && kind_ <= maxenviroments)
                defenviroments.enviroments[size_t(kind_)].*field = box->isChecked();
        });
    };
    flag(CB_ground, &tdefenviroment::ground_type);
    flag(CB_destroy, &tdefenviroment::destroy);
    flag(CB_camera, &tdefenviroment::camera);
    flag(CB_obstacle, &tdefenviroment::obstacle);
    connect(SaveButton, &QPushButton::clicked, this,
            [this] { Guard([this] { save_env_shapes(); }); });
    Image1->OnPress = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        ViewMouseDown(e->button(), p.x(), p.y());
    };
}

TForm1::~TForm1() = default;

// Qt's event loop must not have exceptions thrown through it, so the handlers run their work in
// here. Nothing is rolled back: a rule changed before the throw stays changed.
bool TForm1::Guard(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
}

// Fits the controls to kind k, reading its pictures on first use. A kind out of range throws,
// while pictures that cannot be read are reported here and the method returns normally, so the
// caller goes on to draw.
void TForm1::load_env(int32_t k) {
    if (k < 1 || k > maxenviroments) throw ERangeError("enviroment " + std::to_string(k));
    tdefenviroment& e = defenviroments.enviroments[size_t(k)];
    TCacheEntry& c = cache_[size_t(k)];
    if (!c.loaded) {
        // The rules' environment symbol names the kind's pictures, as the game names them.
        const std::string base = "enviroment\\" + defenviroments.enviroment_symbol + "-" + e.name;
        c.set = std::make_unique<TPicSet>(base + ".gmz");
        c.pal = TPICSET_load_palfile(base + ".p16");
        // Both the set and its palette are needed. After a failure the flag stays false, so
        // choosing the kind again retries the load.
        c.loaded = !c.set->src_filename.empty() && c.pal;
    }
    updating_ = true;
    if (c.loaded) {
        SE_pic->setEnabled(true);
        // The range is set before the value, which Qt would otherwise clamp to the old range. A
        // kind with no pictures still gets the range 1 to 1.
        SE_pic->setRange(1, std::max(e.count, 1));
        SE_pic->setValue(1);
        Lab_of->setText(QString(" of %1").arg(e.count));
        const std::pair<QCheckBox*, bool> flags[] = {{CB_ground, e.ground_type},
                                                     {CB_destroy, e.destroy},
                                                     {CB_camera, e.camera},
                                                     {CB_obstacle, e.obstacle}};
        for (const auto& [box, on] : flags) {
            box->setEnabled(true);
            box->setChecked(on);
        }
        SE_x->setEnabled(true);
        SE_y->setEnabled(true);
        // The set holds all frames of all pictures: 2 pictures of 4 frames need 8. On a mismatch
        // only the picture field is locked.
        if (e.count * e.anim_count != c.set->GetPics_count()) {
            // The flag is cleared before the message box, which runs its own event loop.
            updating_ = false;
            ShowError(QString::fromStdString("podivny pocet snimku " + e.name));
            SE_pic->setEnabled(false);
        }
    } else {
        updating_ = false;
        ShowError(QString::fromStdString("nelze nacist " + e.name));
        SE_pic->setEnabled(false);
        for (QCheckBox* b : {CB_ground, CB_destroy, CB_camera, CB_obstacle})
            b->setEnabled(false);
        SE_x->setEnabled(false);
        SE_y->setEnabled(false);
        Lab_of->setText("error");
    }
    updating_ = false;
}

void TForm1::draw_env(int32_t k, int32_t j) {
    const int32_t cx = layer_->dx / 2, cy = layer_->dy / 2;
    if (k >= 1 && k <= maxenviroments) {
        clear_layer(layer_.get(), 0xFFFF);
        clear_layer_zbuffer(layer_.get(), 32);
    }
    if (k < 1 || k > maxenviroments) throw ERangeError("enviroment " + std::to_string(k));
    const tdefenviroment& e = defenviroments.enviroments[size_t(k)];
    const TCacheEntry& c = cache_[size_t(k)];
    const bool picture = j >= 1 && j <= maxboulders;
    if (c.loaded && picture) {
        const toffxy& o = e.off_xy[size_t(j)];
        // The frames of one picture lie together, so this is the first frame of picture j: with 4
        // frames each, picture 3 starts at 4 * 2 + 1 = 9.
        c.set->draw_picz(layer_.get(), cx + o.x, cy + o.y, e.anim_count * (j - 1) + 1,
                         c.pal->data(), 33);
    }
    if (origin_) origin_->draw_pic(layer_.get(), cx + 8, cy - 2, 1, nullptr);
    if (picture) {
        const thexshape& s = e.shapes[size_t(j)];
        // Takes the smaller of the stated count and the points held, a negative count being zero,
        // so the loop stays inside the vector.
        const size_t n = std::min(size_t(std::max(s.count, 0)), s.points.size());
        for (size_t i = 0; i < n; ++i) {
            int32_t hx = 0, hy = 0;
            hex_centre(s.points[i].x, s.points[i].y, hx, hy);
            if (hex_) {
                hex_->draw_pic(layer_.get(), cx + hx, cy + hy, 1, nullptr);
                continue;
            }
            // Without the marker set a small diamond marks the hex.
            const uint16_t mark = rgb_to_hicolor(255, 255, 0);
            // Each column d gets two pixels, 4 - |d| above and below the centre: 4 away at d = 0,
            // meeting at d = -4 and 4. Pixels are written directly, so each is tested against the
            // layer's edges.
            for (int32_t d = -4; d <= 4; ++d)
                for (int32_t q : {4 - std::abs(d), -(4 - std::abs(d))}) {
                    const int32_t x = cx + hx + d, y = cy + hy + q;
                    if (x >= 0 && y >= 0 && x < layer_->dx && y < layer_->dy)
                        layer_->row(y)[x] = mark;
                }
        }
    }
    content::paste_layer2win(layer_.get(), win_.get());
    // The cross goes into the bitmap after the paste, which would otherwise cover it.
    const uint16_t lime = rgb_to_hicolor(0, 255, 0);
    for (int32_t d = -5; d <= 5; ++d) {
        view_.Row(cy + d)[cx] = lime;
        view_.Row(cy)[cx + d] = lime;
    }
    image_ = content::Image16(view_.Pixels.data(), ViewW, ViewH, view_.Format565);
    Image1->setPixmap(QPixmap::fromImage(image_));
}

// Copies the rules' offset into the fields under updating_, so that setting X does not run the
// edit handler before Y is filled.
void TForm1::ShowOffsets() {
    const int32_t j = SE_pic->value();
    if (kind_ < 1 || j < 1 || j > maxboulders) return;
    const toffxy& o = defenviroments.enviroments[size_t(kind_)].off_xy[size_t(j)];
    updating_ = true;
    SE_x->setValue(o.x);
    SE_y->setValue(o.y);
    updating_ = false;
}

void TForm1::KindListClick(int row) {
    kind_ = row + 1;
    Guard([&] {
        load_env(kind_);
        draw_env(kind_, SE_pic->value());
        ShowOffsets();
    });
}

// A click at (240, 220) is (40, 20) from the centre, which find_hex turns into hex (2, 1).
void TForm1::ViewMouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton || kind_ < 1) return;
    Guard([&] {
        const THexOffset h = find_hex(x - CentreX(), y - CentreY());
        // click_shape takes the picture before the kind, the reverse of draw_env.
        click_shape(h.dx, h.dy, SE_pic->value(), kind_);
        draw_env(kind_, SE_pic->value());
    });
}

void TForm1::save_env_shapes() {
    // The namespace is needed: the member of the same name hides the free function.
    rock::save_env_shapes(folder_);
}

} // namespace kelm::rock

/*
 * Runs the main window: it loads every building of the model, shows one phase in one direction,
 * and lets the user place and edit effect points on it. Most edits follow one path: a handler
 * changes the model through CurPhase or Points, then Redraw refreshes the controls (UpdateDisplay)
 * and renders the picture (DrawBuilding). The state shared by nearly all methods is the current
 * building (counted from 1), phase, direction, and the selected and dragged point indexes. While
 * code sets controls itself, updating_ is true, so that their change signals do not write back
 * into the model. The depth buffer left by the last DrawBuilding is also input for the automatic
 * depth functions.
 */
#include "programs/bldedit/main_form.h"

#include "core/diag/exception.h"
#include "pictures/colour_formats.h"
#include "pictures/side_colours.h"
#include "tools/content/file_write.h"
#include "tools/content/png_image.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace kelm {

namespace fs = std::filesystem;

namespace {

// Both views are squares of this size, and Origin is their centre. Point coordinates count from
// the centre, so a point at (-20, 10) lies at pixel (130, 160), and only -150 to 149 falls inside
// the view.
constexpr int32_t ViewSize = 300, Origin = 150;

QImage ImageOf(const content::TViewBitmap& b) {
    return content::Image16(b.Pixels.data(), b.Width, b.Height, b.Format565);
}

// The colour must be a name style sheets understand. It is also kept as a property, so the current
// state of a panel can be read back without parsing the style sheet.
void SetPanelColour(QWidget* w, const char* colour) {
    w->setStyleSheet(QString("background-color: %1;").arg(colour));
    w->setProperty("panelColour", colour);
}

// A palette that cannot be read gives null instead of an error. DrawBuilding tests for that and
// then leaves the desk out.
PPal LoadDiskPal(const std::string& file) {
    try {
        const std::vector<uint8_t> bytes = content::ReadWholeFile(file);
        return TPICSET_palette_from_image(bytes.data(), bytes.size());
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace

// Colours for the depth view, one for each possible 16-bit depth. Only the low byte counts; it is
// capped at 111 and lowered by 32, giving a step s from 0 to 79. The steps run from black to blue,
// from blue to green, then towards light yellow. Depth 44 gives s = 12 and blue 192; depth 64
// gives s = 32, green 128 and blue 120; depth 80 gives s = 48, pure green at 248.
std::vector<uint16_t> bldedit_depth_table() {
    std::vector<uint16_t> t(65536);
    for (size_t v = 0; v < t.size(); ++v) {
        // Depths below 32 all become step 0, black. That includes 31, the value DrawBuilding
        // clears the depth buffer to, so empty ground shows black.
        const int32_t low = std::min<int32_t>(int32_t(v & 0xFF), 111);
        const int32_t s = low >= 32 ? low - 32 : 0;
        int32_t r = 0, g = 0, b = 0;
        if (s <= 15) {
            b = 16 * s;
        } else if (s <= 47) {
            g = 8 * (s - 16);
            b = 8 * (47 - s);
        } else {
            r = 8 * (s - 48);
            g = 248;
            b = 4 * (s - 48);
        }
        t[v] = rgb_to_hicolor(uint8_t(std::min(r, 255)), uint8_t(std::min(g, 255)),
                              uint8_t(std::min(b, 255)));
    }
    return t;
}

// The model and the effect list are held by reference and edited in place, so both must outlive
// the window. Construction only prepares the drawing surfaces and controls; the buildings are
// loaded at the first show.
TForm1::TForm1(std::string programFolder, std::string modFolder, std::string modName,
               TBldModel& model, std::vector<TEffect>& effects, std::vector<std::string> args,
               QWidget* parent)
    : QMainWindow(parent), folder_(std::move(programFolder)), mod_(std::move(modFolder)),
      modName_(std::move(modName)), model_(model), effects_(effects), args_(std::move(args)) {
    // The dialogs go through replaceable functions, so the handlers never open a message box
    // directly. SetClipboard starts out ignoring its text until something else is assigned.
    ShowError = [this](const QString& t) { QMessageBox::critical(this, "bldedit", t); };
    Confirm = [this](const QString& t) {
        return QMessageBox::question(this, "bldedit", t, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    SetClipboard = [](const QString&) {};
    setWindowTitle(" ");
    resize(1024, 650);
    // The bitmaps get their size before the windows are made from them, because DrawBuilding
    // pastes into win_ and depthWin_ and then reads the result out of view_ and depth_.
    view_.SetSize(ViewSize, ViewSize);
    depth_.SetSize(ViewSize, ViewSize);
    win_ = content::win_from_bitmap(view_);
    depthWin_ = content::win_from_bitmap(depth_);
    layer_ = create_zlayer(ViewSize, ViewSize, "bldedit drawing");
    const QImage back(QString::fromStdString(folder_ + "utils/bldedit/back.bmp"));
    // The background is optional: without it back_ stays null and the views keep their clear
    // colour. A larger image is cut to the view, and a smaller one leaves the rest at colour 0.
    if (!back.isNull()) {
        back_ = create_layer(ViewSize, ViewSize, "bldedit background");
        clear_layer(back_.get(), 0);
        const QImage rgb = back.convertToFormat(QImage::Format_RGB32);
        for (int32_t y = 0; y < std::min(ViewSize, int32_t(rgb.height())); ++y)
            for (int32_t x = 0; x < std::min(ViewSize, int32_t(rgb.width())); ++x) {
                const QRgb c = rgb.pixel(x, y);
                back_->row(y)[x] =
                    rgb_to_hicolor(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
            }
    }
    wall_ = content::LoadDiskSet(folder_ + "utils/bldedit/stena.gmz");
    wallPal_ = LoadDiskPal(folder_ + "utils/bldedit/stena.p16");
    ztable_ = bldedit_depth_table();
    BuildControls();
    // The timer is only set up here. StartPreview starts it once the buildings are loaded, since a
    // tick reads the pictures of the current building.
    PreviewTimer.setInterval(50);
    connect(&PreviewTimer, &QTimer::timeout, this, [this] { PreviewTick(); });
}

TForm1::~TForm1() = default;

// Creates all controls first and connects them afterwards. Setting initial values before the
// connections exist keeps those signals from reaching handlers that need a selected building.
void TForm1::BuildControls() {
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    ListBox1 = new QListWidget(central);
    ListBox1->setFixedWidth(180);
    grid->addWidget(ListBox1, 0, 0, 6, 1);

    DirBar = new QScrollBar(Qt::Horizontal, central);
    DirBar->setRange(0, 5);
    grid->addWidget(DirBar, 0, 1);
    Image1 = new content::TMouseLabel(central);
    Image1->setFixedSize(ViewSize, ViewSize);
    Image1->setMouseTracking(false);
    grid->addWidget(Image1, 1, 1);
    PhaseBar = new QScrollBar(Qt::Vertical, central);
    PhaseBar->setRange(0, 0);
    grid->addWidget(PhaseBar, 1, 2);
    Image2 = new QLabel(central);
    Image2->setFixedSize(ViewSize, ViewSize);
    grid->addWidget(Image2, 1, 3);

    auto* phaseBox = new QGroupBox(central);
    auto* pg = new QGridLayout(phaseBox);
    CB_main = new QCheckBox("main", phaseBox);
    CB_working = new QCheckBox("working", phaseBox);
    CB_occupy = new QCheckBox("occupy", phaseBox);
    pg->addWidget(CB_main, 0, 0);
    pg->addWidget(CB_working, 0, 1);
    pg->addWidget(CB_occupy, 0, 2);
    auto* typeBox = new QGroupBox("type", phaseBox);
    auto* tl = new QVBoxLayout(typeBox);
    auto* types = new QButtonGroup(this);
    const char* typeNames[4] = {"build phase", "green", "yellow", "red"};
    for (int i = 0; i < 4; ++i) {
        TypeItem[i] = new QRadioButton(typeNames[i], typeBox);
        types->addButton(TypeItem[i], i);
        tl->addWidget(TypeItem[i]);
    }
    pg->addWidget(typeBox, 1, 0, 3, 1);
    SE_phase = new QSpinBox(phaseBox);
    SE_phase->setRange(0, 63);
    Lab_phases = new QLabel(phaseBox);
    SE_xoff = new QSpinBox(phaseBox);
    SE_yoff = new QSpinBox(phaseBox);
    for (QSpinBox* s : {SE_xoff, SE_yoff})
        s->setRange(-300, 300);
    pg->addWidget(SE_phase, 1, 1);
    pg->addWidget(Lab_phases, 1, 2);
    pg->addWidget(new QLabel("X offset", phaseBox), 2, 1);
    pg->addWidget(SE_xoff, 2, 2);
    pg->addWidget(new QLabel("Y offset", phaseBox), 3, 1);
    pg->addWidget(SE_yoff, 3, 2);
    PanelPhases = new QPushButton("phases", phaseBox);
    PanelPlace = new QLabel("place", phaseBox);
    PanelEfCount = new QLabel("ef count", phaseBox);
    Lab_maxz = new QLabel("max z:", phaseBox);
    pg->addWidget(PanelPhases, 4, 0);
    pg->addWidget(PanelPlace, 4, 1);
    pg->addWidget(PanelEfCount, 4, 2);
    pg->addWidget(Lab_maxz, 5, 0);
    grid->addWidget(phaseBox, 2, 1);

    auto* pointBox = new QGroupBox(central);
    auto* qg = new QGridLayout(pointBox);
    PointList = new QListWidget(pointBox);
    qg->addWidget(PointList, 0, 0, 1, 4);
    AlfaEfect = new QComboBox(pointBox);
    // Only effects of mode 1 or 2 are offered, so a row of the box is not an index into effects_.
    // alfaEffects_ holds the real index for each row and must be filled in step with the items.
    for (size_t i = 0; i < effects_.size(); ++i)
        if (effects_[i].Mode == 1 || effects_[i].Mode == 2) {
            AlfaEfect->addItem(QString::fromStdString(effects_[i].Name));
            alfaEffects_.push_back(int32_t(i));
        }
    qg->addWidget(new QLabel("Alfa efect", pointBox), 1, 0);
    qg->addWidget(AlfaEfect, 1, 1);
    AnimEfect = new QComboBox(pointBox);
    AnimAdd = new QPushButton("add", pointBox);
    qg->addWidget(AnimEfect, 1, 2);
    qg->addWidget(AnimAdd, 1, 3);
    EfStyle = new QComboBox(pointBox);
    EfStyle->addItems({"1..n,pause,1..n,pause  (speed, offset, pause)",
                       "1..n,pause_a,n..1,pause_b (speed, offset, pause_a, pause_b)",
                       "podle zbran_smer (pouze attact build)", "chargeup"});
    qg->addWidget(new QLabel("ef style", pointBox), 2, 0);
    qg->addWidget(EfStyle, 2, 1, 1, 3);
    qg->addWidget(new QLabel("Speed      Offset       Pause A   Pause B", pointBox), 3, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        SE_par[i] = new QSpinBox(pointBox);
        SE_par[i]->setRange(-32768, 32767);
        qg->addWidget(SE_par[i], 4, i);
    }
    // At speed 350 an effect moves on one picture per preview time unit; see DrawEffects for the
    // formula.
    SE_par[0]->setValue(350);
    CB_ifoccupy = new QCheckBox("if occupy", pointBox);
    CB_ifworking = new QCheckBox("if working", pointBox);
    qg->addWidget(CB_ifoccupy, 5, 0);
    qg->addWidget(CB_ifworking, 5, 1);
    qg->addWidget(new QLabel("     X             Y  (Edit Only)", pointBox), 6, 0, 1, 2);
    SE_px = new QSpinBox(pointBox);
    SE_py = new QSpinBox(pointBox);
    for (QSpinBox* s : {SE_px, SE_py})
        s->setRange(-300, 300);
    EditPoint = new QPushButton("Edit Point", pointBox);
    EditPoint->setEnabled(false);
    qg->addWidget(SE_px, 7, 0);
    qg->addWidget(SE_py, 7, 1);
    qg->addWidget(EditPoint, 7, 2);
    int col = 0;
    // Places the buttons four to a row from grid row 8 on. The seventh button, for example, has
    // col = 6 and lands in row 9, column 2.
    auto button = [&](const char* text, std::function<void()> action) {
        auto* b = new QPushButton(text, pointBox);
        qg->addWidget(b, 8 + col / 4, col % 4);
        ++col;
        connect(b, &QPushButton::clicked, this, std::move(action));
    };
    button("reset", [this] { ResetClick(); });
    button("toclip", [this] { ToClipClick(); });
    button("up", [this] { MovePoint(-1); });
    button("down", [this] { MovePoint(1); });
    button("+", [this] { ChangeZ(1); });
    button("-", [this] { ChangeZ(-1); });
    button("5", [this] { ChangeZ(5); });
    button("5", [this] { ChangeZ(-5); });
    button("auto z", [this] { AutoZ(); });
    button("auto z (All)", [this] { AutoZAll(); });
    grid->addWidget(pointBox, 0, 4, 3, 1);

    auto* testBox = new QGroupBox(central);
    auto* tg = new QGridLayout(testBox);
    CB_testlives = new QCheckBox("Test Lives", testBox);
    LivesBar = new QScrollBar(Qt::Vertical, testBox);
    LivesBar->setRange(0, 200);
    LivesBar->hide();
    Lab_lives = new QLabel(testBox);
    CB_desk = new QCheckBox("desk", testBox);
    DeskBar = new QScrollBar(Qt::Vertical, testBox);
    DeskBar->setRange(-150, 150);
    DeskBar->hide();
    CB_place = new QCheckBox("Show Place GFX", testBox);
    tg->addWidget(CB_testlives, 0, 0);
    tg->addWidget(LivesBar, 1, 0);
    tg->addWidget(Lab_lives, 1, 1);
    tg->addWidget(CB_desk, 0, 2);
    tg->addWidget(DeskBar, 1, 2);
    tg->addWidget(CB_place, 0, 3);
    grid->addWidget(testBox, 2, 3);
    setCentralWidget(central);

    QToolBar* bar = addToolBar("tools");
    bar->addAction("Load CFG", this, [this] { LoadCfgClick(); });
    bar->addAction("Save CFG", this, [this] { SaveCfgClick(); });
    bar->addAction("Save BIN", this, [this] { SaveBinClick(); });
    ActEnableAnim = bar->addAction("Enable Animation");
    ActEnableAnim->setCheckable(true);
    // Checked before the toggled signal is connected further down, so this does not start the
    // preview before there are buildings to draw.
    ActEnableAnim->setChecked(true);
    ActShowPoints = bar->addAction("Show Points");
    ActShowPoints->setCheckable(true);
    ActShowPoints->setChecked(true);
    bar->addAction("Export Images", this, [this] { ExportImages(); });
    ActPink = bar->addAction("Pink Background");
    ActPink->setCheckable(true);
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setMinimumWidth(i == 2 ? 200 : 300);
        statusBar()->addWidget(StatusPanel[i]);
    }

    // The list row is passed on unchanged; SelectBuilding turns it into the building number by
    // adding 1.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!updating_ && row >= 0) SelectBuilding(row);
    });
    connect(DirBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!updating_) SetDirection(v);
    });
    connect(PhaseBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!updating_) SetPhase(v);
    });
    // Ties a check box to one boolean field of the current phase. The clicked signal comes from
    // the user's action and not from setChecked, so UpdateDisplay can set the boxes without coming
    // back here.
    auto flag = [this](QCheckBox* box, bool content::TBaPhase::*field) {
        connect(box, &QCheckBox::clicked, this, [this, box, field] {
            if (updating_ || !model_.pictures[size_t(current_ - 1)].Loaded) return;
            CurPhase().*field = box->isChecked();
            Redraw();
        });
    };
    flag(CB_main, &content::TBaPhase::main);
    flag(CB_working, &content::TBaPhase::working);
    flag(CB_occupy, &content::TBaPhase::occupy);
    connect(types, &QButtonGroup::idClicked, this, [this](int id) { TypeClick(id); });
    // The field w has two meanings: a number for a build phase, and 1, 2 or 3 (green, yellow, red)
    // for the others. A 0 entered here does not last, because Redraw calls UpdateDisplay, which
    // turns it into 1.
    connect(SE_phase, &QSpinBox::valueChanged, this, [this](int v) {
        if (updating_ || !model_.pictures[size_t(current_ - 1)].Loaded) return;
        CurPhase().w = v;
        Redraw();
    });
    connect(SE_xoff, &QSpinBox::valueChanged, this, [this](int v) {
        if (updating_ || !model_.pictures[size_t(current_ - 1)].Loaded) return;
        CurPhase().xoff[size_t(dir_)] = v;
        Redraw();
    });
    connect(SE_yoff, &QSpinBox::valueChanged, this, [this](int v) {
        if (updating_ || !model_.pictures[size_t(current_ - 1)].Loaded) return;
        CurPhase().yoff[size_t(dir_)] = v;
        Redraw();
    });
    connect(PanelPhases, &QPushButton::clicked, this, [this] { PhasesClick(); });
    connect(PointList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { PointListClick(PointList->row(item)); });
    connect(AlfaEfect, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!updating_ && i >= 0 && size_t(i) < alfaEffects_.size())
            effect_ = alfaEffects_[size_t(i)];
    });
    connect(AnimAdd, &QPushButton::clicked, this, [this] { AnimAddClick(); });
    // Does not test updating_ on purpose of use: when PointListClick loads a point, the parameter
    // boxes must still be enabled to suit its style. Style 2 uses none of the first three, and
    // only style 1 uses the fourth.
    connect(EfStyle, &QComboBox::currentIndexChanged, this, [this](int s) {
        SE_par[0]->setEnabled(s != 2);
        SE_par[1]->setEnabled(s != 2);
        SE_par[2]->setEnabled(s != 2);
        SE_par[3]->setEnabled(s == 1);
    });
    EfStyle->setCurrentIndex(0);
    // The box already stands at row 0 after its items were added, so setting row 0 again sends no
    // signal and the fourth parameter has to be disabled by hand.
    SE_par[3]->setEnabled(false);
    connect(EditPoint, &QPushButton::clicked, this, [this] { EditPointClick(); });
    connect(CB_testlives, &QCheckBox::clicked, this, [this] {
        LivesBar->setVisible(CB_testlives->isChecked());
        LivesChange();
    });
    connect(LivesBar, &QScrollBar::valueChanged, this, [this] { LivesChange(); });
    connect(CB_desk, &QCheckBox::clicked, this, [this] {
        DeskBar->setVisible(CB_desk->isChecked());
        Redraw();
    });
    connect(DeskBar, &QScrollBar::valueChanged, this, [this] { Redraw(); });
    connect(CB_place, &QCheckBox::clicked, this, [this] { Redraw(); });
    connect(ActEnableAnim, &QAction::toggled, this, [this](bool on) { StartPreview(on); });
    connect(ActShowPoints, &QAction::toggled, this, [this] { Redraw(); });
    connect(ActPink, &QAction::toggled, this, [this] { Redraw(); });
    // The first row became current while the items were being added, before the connection
    // existed, so the matching effect is set directly.
    if (!alfaEffects_.empty()) effect_ = alfaEffects_[0];

    Image1->OnPress = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        ViewMouseDown(e->button(), e->modifiers(), p.x(), p.y());
    };
    Image1->OnMove = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        ViewMouseMove(p.x(), p.y());
    };
    Image1->OnRelease = [this](QMouseEvent*) { ViewMouseUp(); };
}

// A window can receive several show events, but the buildings must load once. The flag is set
// before loading because LoadBuildings processes events, and a further show event could arrive in
// the middle of it.
void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    LoadBuildings();
}

std::string TForm1::CfgFileName() const {
    return folder_ + "mods/" + mod_ + "/data/buildings_anim_cfg.txt";
}

std::string TForm1::BinFileName() const {
    return folder_ + "mods/" + mod_ + "/data/gameinit/buildings_anim.bin";
}

// Reads the animation configuration, then loads the pictures of each building while a progress
// window names those that failed. A failed building still gets a list row, because row r must
// stand for building r + 1.
void TForm1::LoadBuildings() {
    model_.SetFilter(args_.empty() ? std::string() : args_[0]);
    model_.anim.load_anim_cfg("data\\buildings_anim_cfg.txt");
    // Clearing the list can change its current row, and that signal must not select a building.
    updating_ = true;
    ListBox1->clear();
    updating_ = false;
    // The progress window: the building being loaded and the ones that could not be.
    QDialog progress(this, Qt::FramelessWindowHint);
    progress.setFixedSize(400, 237);
    auto* box = new QVBoxLayout(&progress);
    auto* name = new QLabel(&progress);
    auto* bar = new QProgressBar(&progress);
    bar->setRange(1, std::max(model_.Count(), 1));
    auto* failedList = new QListWidget(&progress);
    box->addWidget(name);
    box->addWidget(bar);
    box->addWidget(new QLabel("errors", &progress));
    box->addWidget(failedList);
    progress.show();
    int32_t done = 0, missing = 0;
    // The loop handles events to keep the progress window alive, so a click in the half-filled
    // list could arrive here. The flag makes the list handler ignore it.
    updating_ = true;
    for (int32_t b = 1; b <= model_.Count(); ++b) {
        name->setText(QString::fromStdString(model_.names[size_t(b - 1)]));
        bar->setValue(b);
        QApplication::processEvents();
        current_ = b;
        const bool loaded = !model_.Skipped(b) && model_.LoadBuilding(b);
        // Set for failed buildings too, as SelectBuilding shows the name in the title next to the
        // word ERROR.
        model_.pictures[size_t(b - 1)].BaseName = model_.BaseName(b);
        if (loaded) {
            ++done;
        } else {
            ++missing;
            failedList->addItem(QString::fromStdString(model_.names[size_t(b - 1)]));
        }
        ListBox1->addItem(QString::fromStdString(model_.ListEntry(b, loaded)));
        content::TBaBuilding& bd = model_.anim.Building(b);
        // A done mark read from the configuration survives only if the pictures loaded and the
        // model calls the building ready. PhasesClick asks for the same two things before it sets
        // the mark.
        if (bd.anim_cfg_done == 1 && !(loaded && model_.anim.Ready(b))) bd.anim_cfg_done = 0;
    }
    updating_ = false;
    progress.hide();
    if (done + missing > 0) {
        const auto texts = model_.StatusTexts(done, missing);
        for (int i = 0; i < 3; ++i)
            StatusPanel[i]->setText(QString::fromStdString(texts[size_t(i)]));
    }
    if (ListBox1->count() > 0) {
        // The row is highlighted with its signal ignored and the building is then selected
        // explicitly, so selection runs once whether or not the row was already current.
        updating_ = true;
        ListBox1->setCurrentRow(0);
        updating_ = false;
        SelectBuilding(0);
    }
    StartPreview(ActEnableAnim->isChecked());
}

// Export holds the preview back: switching animation on while exporting_ is set leaves the timer
// stopped, and ExportImages calls this again when it has finished.
void TForm1::StartPreview(bool on) {
    if (on && !exporting_)
        PreviewTimer.start();
    else
        PreviewTimer.stop();
}

// Starts the building at phase 0, direction 0 with no point selected. Rows outside the list are
// ignored. During export nothing is drawn here, because ExportImages first picks its own phase and
// direction and then draws.
void TForm1::SelectBuilding(int32_t listIndex) {
    if (listIndex < 0 || listIndex >= model_.Count()) return;
    current_ = listIndex + 1;
    phase_ = dir_ = 0;
    selected_ = dragged_ = -1;
    const TBldPictures& p = model_.pictures[size_t(current_ - 1)];
    const std::string base = p.BaseName;
    setWindowTitle(QString::fromStdString(modName_ + " - " + (p.Loaded ? "" : "ERROR ") + base));
    // Shrinking the range can move the bar and send a value change, which would call SetPhase in
    // the middle of the switch.
    updating_ = true;
    PhaseBar->setRange(0, p.Loaded ? model_.anim.Building(current_).last_phase : 0);
    updating_ = false;
    if (!exporting_) Redraw();
}

// The points of the shown phase and direction. The reference depends on phase_ and dir_, so fetch
// it again after either changes; selected_ and dragged_ are indexes into this list.
std::vector<content::TBaPoint>& TForm1::Points() {
    return CurPhase().points[size_t(dir_)];
}

// Buildings are numbered from 1, while model_.pictures is indexed from 0. The clamp keeps the
// index within the 64 phases a building has room for.
content::TBaPhase& TForm1::CurPhase() {
    return model_.anim.Building(current_).phases[size_t(std::clamp(phase_, 0, 63))];
}

void TForm1::SetDirection(int32_t d) {
    dir_ = std::clamp(d, 0, 5);
    // Both indexes refer to the point list of the old direction and could exceed the new one.
    // SetPhase clears them for the same reason.
    selected_ = dragged_ = -1;
    Redraw();
}

void TForm1::SetPhase(int32_t p) {
    phase_ = std::clamp(p, 0, std::max(model_.anim.Building(current_).last_phase, 0));
    selected_ = dragged_ = -1;
    Redraw();
}

// To be called after a change to the model. UpdateDisplay comes first because it normalises the
// phase data and rebuilds the lists, while DrawBuilding alone refreshes just the pictures and
// scroll bars.
void TForm1::Redraw() {
    UpdateDisplay();
    DrawBuilding();
}

// Renders the current phase into layer_ with colour and depth, then copies it to the two views.
// The order matters: background and shadow, building, depth measurement, desk, effects, and last
// the point crosses, which go on the finished bitmap and so never touch the depth buffer.
void TForm1::DrawBuilding() {
    const TBldPictures& p = model_.pictures[size_t(current_ - 1)];
    updating_ = true;
    DirBar->setValue(dir_);
    PhaseBar->setValue(phase_);
    updating_ = false;
    // A plain picture keeps the magenta ground and leaves out background, shadow, desk and
    // crosses. ExportImages relies on this to find the transparent pixels.
    const bool plain = exporting_ || ActPink->isChecked();
    clear_layer(layer_.get(), rgb_to_hicolor(255, 0, 255));
    // Ground depth is 31, one below the offset of 32 that the building is drawn with.
    clear_layer_zbuffer(layer_.get(), 31);
    const content::TBaPhase& ph = CurPhase();
    const int32_t bx = Origin + ph.xoff[size_t(dir_)], by = Origin + ph.yoff[size_t(dir_)];
    const TPicSet* set = p.Sets[size_t(dir_)].get();
    const tpal* pal = p.Pals[size_t(dir_)].get();
    if (!plain) {
        if (back_) paste_layer2layer(back_.get(), layer_.get());
        const TPicSet* shadow = p.Shadows[size_t(dir_)].get();
        if (shadow && phase_ < shadow->GetPics_count())
            shadow->draw_pic(layer_.get(), bx, by, phase_ + 1, nullptr);
    }
    // Phases count from 0 but pictures from 1, hence phase_ + 1. A phase beyond the end of the set
    // draws nothing.
    if (set && pal && phase_ < set->GetPics_count())
        set->draw_picz(layer_.get(), bx, by, phase_ + 1, pal->data(), 32);
    // Measured before the desk and the effects are drawn, so the label and the limit for ChangeZ
    // depend on the building alone. With a highest depth of 60, points can be raised to 80.
    uint16_t maxz = 0;
    for (int32_t y = 0; y < layer_->dy; ++y) {
        const uint16_t* z = layer_->zrow(y);
        maxz = std::max(maxz, *std::max_element(z, z + layer_->dx));
    }
    Lab_maxz->setText(QString("max z: %1").arg(maxz));
    depthLimit_ = maxz + 20;
    if (!plain && CB_desk->isChecked() && wall_ && wallPal_)
        wall_->draw_picz(layer_.get(), bx, by + DeskBar->value(), 1, wallPal_->data(), 32);
    if (!exporting_ && ActEnableAnim->isChecked()) DrawEffects();
    content::paste_layer2win(layer_.get(), win_.get());
    // The right view shows either the place graphics or the depth buffer in the colours of
    // ztable_. The place picture is chosen by direction only and ignores the offsets of the phase.
    if (CB_place->isChecked()) {
        PLayer place = create_zlayer(ViewSize, ViewSize, "bldedit place");
        clear_layer(place.get(), 0xFF00);
        clear_layer_zbuffer(place.get(), 31);
        if (back_) paste_layer2layer(back_.get(), place.get());
        if (p.PlaceReady)
            p.PlaceSet->draw_pic(place.get(), Origin, Origin, dir_ + 1, p.PlacePal->data());
        content::paste_layer2win(place.get(), depthWin_.get());
    } else {
        content::paste_layer2win_ztab(layer_.get(), depthWin_.get(), ztable_.data());
    }
    if (!plain && ActShowPoints->isChecked()) DrawPointCrosses();
    viewImage_ = ImageOf(view_);
    depthImage_ = ImageOf(depth_);
    Image1->setPixmap(QPixmap::fromImage(viewImage_));
    Image2->setPixmap(QPixmap::fromImage(depthImage_));
}

// Marks each point with a cross reaching from -5 to +4 pixels: magenta while dragged, red when
// selected, otherwise green. Every pixel is checked on its own, since points may lie at the edge
// or outside the view.
void TForm1::DrawPointCrosses() {
    const std::vector<content::TBaPoint>& pts = Points();
    for (size_t i = 0; i < pts.size(); ++i) {
        const uint16_t c = int32_t(i) == dragged_    ? rgb_to_hicolor(255, 0, 255)
                           : int32_t(i) == selected_ ? rgb_to_hicolor(255, 0, 0)
                                                     : rgb_to_hicolor(0, 255, 0);
        const int32_t x = Origin + pts[i].x, y = Origin + pts[i].y;
        for (int32_t k = -5; k < 5; ++k) {
            if (x + k >= 0 && x + k < ViewSize && y >= 0 && y < ViewSize) view_.Row(y)[x + k] = c;
            if (x >= 0 && x < ViewSize && y + k >= 0 && y + k < ViewSize) view_.Row(y + k)[x] = c;
        }
    }
}

// Draws the picture each point's effect shows at the current tick. Numbers from 0 up index
// effects_, and -1 to -9 name an animation set of the building itself for this direction. Points
// with an unknown effect, no set or a speed of 0 or less are passed over.
void TForm1::DrawEffects() {
    const TBldPictures& p = model_.pictures[size_t(current_ - 1)];
    for (const content::TBaPoint& pt : Points()) {
        const TPicSet* set = nullptr;
        const tpal* pal = nullptr;
        int32_t mode = 0;
        if (pt.efect >= 0) {
            if (size_t(pt.efect) >= effects_.size()) continue;
            set = effects_[size_t(pt.efect)].Set.get();
            mode = effects_[size_t(pt.efect)].Mode;
        } else if (pt.efect >= -9) {
            set = p.AnimSets[size_t(-pt.efect)][size_t(dir_)].get();
            pal = p.AnimPals[size_t(-pt.efect)][size_t(dir_)].get();
        }
        const int32_t speed = pt.par[0];
        if (!set || speed <= 0) continue;
        const int32_t n = set->GetPics_count();
        // Time units for one run through the set. Ten pictures at speed 350 take 10 units; at
        // speed 175 they take 20, and at t = 5 the picture is 175 * 5 / 350 + 1 = 3.
        const int32_t run = n * 350 / speed;
        if (n <= 0 || run <= 0) continue;
        const int32_t t0 = pt.par[1] + tick_;
        int32_t pic = 0;
        // Forwards, pause, backwards, pause. With 10 pictures, speed 350 and pauses of 5 and 3 the
        // period is 28: t = 0 to 9 shows pictures 1 to 10, 15 to 24 shows 10 down to 1, and in
        // between pic stays 0, so nothing is drawn.
        if (pt.efstyle == 1) {
            const int32_t period = std::max(2 * run + pt.par[2] + pt.par[3], 1);
            // The offset may be negative and the remainder in C++ then is too, so the period is
            // added and the remainder taken again: -3 in a period of 28 becomes 25.
            const int32_t t = ((t0 % period) + period) % period;
            if (t < run)
                pic = speed * t / 350 + 1;
            else if (pt.par[2] + run <= t && t < 2 * run + pt.par[2])
                pic = n - (t - run - pt.par[2]) * speed / 350;
        } else {
            const int32_t period = std::max(run + pt.par[2], 1);
            const int32_t t = ((t0 % period) + period) % period;
            if (t < run) pic = speed * t / 350 + 1;
        }
        if (pic < 1 || pic > n) continue;
        const TPic* picture = set->GetPic(pic);
        if (!picture) continue;
        const bool depthSet = picture->typ == 'Z';
        if (!depthSet && mode == 0) continue;
        // Point depths are stored without the base of 32, which is added back here; mode 1 passes
        // the sum negated. A point with z = 38 is drawn with 70, or -70 in mode 1. Sets with their
        // own depth just get the base.
        const int32_t zoff = depthSet ? 32 : mode == 1 ? -pt.z - 32 : pt.z + 32;
        try {
            set->draw_picz(layer_.get(), Origin + pt.x, Origin + pt.y, pic,
                           pal ? pal->data() : nullptr, zoff);
        } catch (const Exception&) {
            // A set the preview cannot draw (a depth set without a palette) is left out.
        }
    }
}

// Calls DrawBuilding and not Redraw: UpdateDisplay would rebuild the lists and disable the edit
// button at every tick. Two units per 50 ms make about 40 units a second, so speed 350 shows about
// 40 pictures a second.
void TForm1::PreviewTick() {
    tick_ += 2;
    if (model_.pictures[size_t(current_ - 1)].Loaded) DrawBuilding();
}

// Lists the building's animation sets that have both pictures and a palette in this direction, so
// it must be refilled when the direction changes. Without any, the box and its button are hidden.
void TForm1::FillAnimList() {
    const TBldPictures& p = model_.pictures[size_t(current_ - 1)];
    AnimEfect->clear();
    animNumbers_.clear();
    for (int32_t k = 0; k < 10; ++k)
        if (p.AnimSets[size_t(k)][size_t(dir_)] && p.AnimPals[size_t(k)][size_t(dir_)]) {
            AnimEfect->addItem(QString("anim %1").arg(k));
            animNumbers_.push_back(k);
        }
    const bool any = !animNumbers_.empty();
    AnimEfect->setVisible(any);
    AnimAdd->setVisible(any);
    if (any) AnimEfect->setCurrentIndex(0);
}

void TForm1::ShowPanels() {
    const TBldPictures& p = model_.pictures[size_t(current_ - 1)];
    SetPanelColour(PanelPhases, !p.Loaded                                      ? "red"
                                : model_.anim.Building(current_).anim_cfg_done ? "lime"
                                                                               : "grey");
    SetPanelColour(PanelPlace, p.PlaceReady ? "lime" : "red");
}

// Copies the model into the controls with their signals ignored, and also corrects the model: a w
// of 0 becomes 1, and the field o of each phase up to the last is recomputed.
void TForm1::UpdateDisplay() {
    updating_ = true;
    content::TBaBuilding& bd = model_.anim.Building(current_);
    content::TBaPhase& ph = CurPhase();
    if (ph.w == 0) ph.w = 1;
    SE_xoff->setValue(ph.xoff[size_t(dir_)]);
    SE_yoff->setValue(ph.yoff[size_t(dir_)]);
    CB_main->setChecked(ph.main);
    CB_working->setChecked(ph.working);
    CB_occupy->setChecked(ph.occupy);
    TypeItem[ph.build ? 0 : std::clamp(ph.w, 1, 3)]->setChecked(true);
    SE_phase->setValue(ph.w);
    SE_phase->setEnabled(ph.build);
    int32_t builds = 0, others = 0;
    for (int32_t p = 0; p <= bd.last_phase; ++p)
        (bd.phases[size_t(p)].build ? builds : others)++;
    // Each phase stores how many phases of its own kind there are. With 5 build phases and 3
    // others, o is 5 in the build phases and 3 in the rest.
    for (int32_t p = 0; p <= bd.last_phase; ++p)
        bd.phases[size_t(p)].o = bd.phases[size_t(p)].build ? builds : others;
    Lab_phases->setText(ph.build ? QString("build phases: %1").arg(builds)
                                 : QString("main phases: %1").arg(others));
    FillAnimList();
    PointList->clear();
    const std::vector<content::TBaPoint>& pts = Points();
    int32_t unconditional = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const content::TBaPoint& pt = pts[i];
        std::string line = std::to_string(i) + " X:" + std::to_string(pt.x) +
                           " Y:" + std::to_string(pt.y) + " Eff:" + std::to_string(pt.efect) +
                           " Style:" + std::to_string(pt.efstyle) + "/" + (pt.ifoccupy ? "O" : "") +
                           (pt.ifworking ? "W" : "");
        if (pt.efect >= 0) {
            const char modes[3] = {'N', 'P', 'K'};
            const char m = size_t(pt.efect) < effects_.size()
                               ? modes[std::clamp(effects_[size_t(pt.efect)].Mode, 0, 2)]
                               : '?';
            line += std::string("/Z:") + m + ":" + std::to_string(pt.z);
        }
        PointList->addItem(QString::fromStdString(line));
        // Counts points that use a shared effect and have no condition, since these feed the limit
        // below.
        unconditional += pt.efect >= 0 && !pt.ifoccupy && !pt.ifworking;
    }
    if (selected_ >= 0 && selected_ < int32_t(pts.size())) PointList->setCurrentRow(selected_);
    // Every full refresh locks the button again, so a point has to be clicked in the list before
    // it can be edited.
    EditPoint->setEnabled(false);
    // Each unconditional effect costs 3 in a green phase, 2 in yellow and 1 in red, and the panel
    // turns red from 6 on. Two effects are thus too many for green, while yellow takes two and red
    // takes five. In a build phase a single one costs 100 and is already too many.
    const int32_t budget = unconditional * (ph.build ? 100 : 4 - ph.w);
    SetPanelColour(PanelEfCount, budget < 6 ? "lime" : "red");
    ShowPanels();
    updating_ = false;
}

// Starts from hidden_, a copy of the point last clicked in the list, so that fields without a
// control carry over. Position and depth are zeroed for the caller to fill in.
content::TBaPoint TForm1::PointFromControls() const {
    content::TBaPoint p = hidden_;
    p.x = p.y = p.z = 0;
    p.efect = effect_;
    p.efstyle = EfStyle->currentIndex();
    p.ifoccupy = CB_ifoccupy->isChecked();
    p.ifworking = CB_ifworking->isChecked();
    for (int i = 0; i < 4; ++i)
        p.par[size_t(i)] = SE_par[i]->value();
    return p;
}

// A click on a point deletes it with the right button and starts a drag with any other; a left
// click on free ground adds a point. With Alt held the new point goes to the centre instead of
// under the mouse.
void TForm1::ViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
    if (!model_.pictures[size_t(current_ - 1)].Loaded) return;
    const int32_t px = x - Origin, py = y - Origin;
    std::vector<content::TBaPoint>& pts = Points();
    // Distances are compared squared and must be below 10. A click 3 pixels to the side (9) still
    // hits, while 3 across and 1 down (10) misses. The nearest point wins, and on a tie the
    // earlier one.
    int32_t found = -1, best = 10;
    for (size_t i = 0; i < pts.size(); ++i) {
        const int32_t d = (pts[i].x - px) * (pts[i].x - px) + (pts[i].y - py) * (pts[i].y - py);
        if (d < best) best = d, found = int32_t(i);
    }
    if (found < 0) {
        dragged_ = -1;
        if (button != Qt::LeftButton) return;
        if (pts.size() >= size_t(content::BaMaxPoints)) {
            ShowError("a direction holds at most 64 points");
            return;
        }
        content::TBaPoint p = PointFromControls();
        const bool alt = mods & Qt::AltModifier;
        p.x = alt ? 0 : px;
        p.y = alt ? 0 : py;
        pts.push_back(p);
    } else if (button == Qt::RightButton) {
        pts.erase(pts.begin() + found);
        // Erasing shifts the later points down by one, so remembered indexes would point at the
        // wrong entries.
        selected_ = dragged_ = -1;
    } else {
        dragged_ = found;
    }
    Redraw();
}

// Mouse tracking is off, so moves arrive only while a button is held. A drag can leave the view;
// such coordinates are kept, and the drawing and depth code check the bounds themselves.
void TForm1::ViewMouseMove(int x, int y) {
    if (dragged_ < 0 || dragged_ >= int32_t(Points().size())) return;
    Points()[size_t(dragged_)].x = x - Origin;
    Points()[size_t(dragged_)].y = y - Origin;
    Redraw();
}

void TForm1::ViewMouseUp() {
    if (dragged_ < 0) return;
    dragged_ = -1;
    Redraw();
}

// Loads the clicked point into the controls and remembers it in hidden_ for PointFromControls.
void TForm1::PointListClick(int row) {
    if (row < 0 || row >= int32_t(Points().size())) return;
    selected_ = row;
    const content::TBaPoint& p = Points()[size_t(row)];
    updating_ = true;
    SE_px->setValue(p.x);
    SE_py->setValue(p.y);
    EfStyle->setCurrentIndex(std::clamp(p.efstyle, 0, 3));
    CB_ifoccupy->setChecked(p.ifoccupy);
    CB_ifworking->setChecked(p.ifworking);
    for (int i = 0; i < 4; ++i)
        SE_par[i]->setValue(p.par[size_t(i)]);
    // Set directly, because the effect box can show only effects of mode 1 and 2. For other
    // effects the box keeps its old entry while effect_ still holds the point's true number.
    effect_ = p.efect;
    hidden_ = p;
    const auto it = std::find(alfaEffects_.begin(), alfaEffects_.end(), p.efect);
    if (p.efect >= 0 && it != alfaEffects_.end())
        AlfaEfect->setCurrentIndex(int(it - alfaEffects_.begin()));
    updating_ = false;
    // DrawBuilding alone is enough to recolour the cross. Redraw would rebuild the list being
    // clicked and disable the edit button.
    DrawBuilding();
    EditPoint->setEnabled(true);
}

// Writes the controls back to the selected point. Its depth is left alone, since PointFromControls
// returns 0 for it and depth is changed by ChangeZ and the auto functions.
void TForm1::EditPointClick() {
    if (selected_ < 0 || selected_ >= int32_t(Points().size())) return;
    content::TBaPoint& p = Points()[size_t(selected_)];
    const content::TBaPoint c = PointFromControls();
    p.x = SE_px->value();
    p.y = SE_py->value();
    p.efect = c.efect;
    p.efstyle = c.efstyle;
    p.ifoccupy = c.ifoccupy;
    p.ifworking = c.ifworking;
    p.par = c.par;
    p.i_min = c.i_min;
    p.i_max = c.i_max;
    p.mode = c.mode;
    Redraw();
}

// Raising stops at the limit set by the last DrawBuilding and lowering stops at 0. With a limit of
// 80, a depth of 78 raised by 5 becomes 80, and a depth of 3 lowered by 5 becomes 0.
void TForm1::ChangeZ(int32_t delta) {
    if (selected_ < 0 || selected_ >= int32_t(Points().size())) return;
    int32_t& z = Points()[size_t(selected_)].z;
    z = delta > 0 ? std::min(z + delta, depthLimit_) : std::max(z + delta, 0);
    Redraw();
}

// Takes the depth under the point from the last drawing, less the base of 32 that DrawEffects adds
// again. A buffer value of 70 is stored as 38, and ground left at 31 gives -1. A point outside the
// view keeps its depth.
void TForm1::AutoZ() {
    if (selected_ < 0 || selected_ >= int32_t(Points().size())) return;
    content::TBaPoint& p = Points()[size_t(selected_)];
    const int32_t x = Origin + p.x, y = Origin + p.y;
    if (x >= 0 && y >= 0 && x < ViewSize && y < ViewSize) p.z = layer_->zrow(y)[x] - 32;
    Redraw();
}

void TForm1::AutoZAll() {
    const int32_t phase = phase_, dir = dir_;
    for (int32_t d = 0; d < 6; ++d)
        for (int32_t p = 0; p <= model_.anim.Building(current_).last_phase; ++p) {
            phase_ = p;
            dir_ = d;
            // Each phase and direction has to be drawn first, because the depth buffer holds just
            // the last picture. Points() follows phase_ and dir_, so the list and the buffer
            // belong together.
            DrawBuilding();
            for (content::TBaPoint& pt : Points()) {
                const int32_t x = Origin + pt.x, y = Origin + pt.y;
                if (x >= 0 && y >= 0 && x < ViewSize && y < ViewSize)
                    pt.z = layer_->zrow(y)[x] - 32;
            }
        }
    // The view goes back to where it was, which also makes selected_ valid again, as it indexes
    // the list of that phase and direction.
    phase_ = phase;
    dir_ = dir;
    Redraw();
}

// Swaps the selected point with its neighbour and keeps it selected, so repeated clicks carry it
// along the list. At either end nothing happens.
void TForm1::MovePoint(int32_t delta) {
    std::vector<content::TBaPoint>& pts = Points();
    const int32_t to = selected_ + delta;
    if (selected_ < 0 || to < 0 || to >= int32_t(pts.size())) return;
    std::swap(pts[size_t(selected_)], pts[size_t(to)]);
    selected_ = to;
    Redraw();
}

// Clears the points of all phases and directions of the building, not just the shown ones.
void TForm1::ResetClick() {
    if (!Confirm("delete all points??")) return;
    for (content::TBaPhase& ph : model_.anim.Building(current_).phases)
        for (auto& d : ph.points)
            d.clear();
    selected_ = dragged_ = -1;
    Redraw();
}

// The text begins with the real number of points, which tells them apart from the default points
// that pad the list. Two points give (2,( followed by 50 entries of the form (x:1;y:2;z:3).
void TForm1::ToClipClick() {
    const std::vector<content::TBaPoint>& pts = Points();
    std::string text = "(" + std::to_string(pts.size()) + ",(";
    // At least 50 entries: a direction with more points gives them all.
    for (size_t i = 0; i < std::max<size_t>(50, pts.size()); ++i) {
        const content::TBaPoint p = i < pts.size() ? pts[i] : content::TBaPoint{};
        text += std::string(i ? "," : "") + "(x:" + std::to_string(p.x) +
                ";y:" + std::to_string(p.y) + ";z:" + std::to_string(p.z) + ")";
    }
    SetClipboard(QString::fromStdString(text + "))"));
}

void TForm1::AnimAddClick() {
    const int i = AnimEfect->currentIndex();
    if (i < 0 || size_t(i) >= animNumbers_.size()) return;
    content::TBaPoint p = PointFromControls();
    p.efect = -(i + 1);
    p.x = p.y = 0;
    // The point is added to every direction of the phase, and a direction that is already full is
    // passed over.
    for (auto& d : CurPhase().points)
        if (d.size() < size_t(content::BaMaxPoints)) d.push_back(p);
    Redraw();
}

// Item 0 makes a build phase and leaves w as it is, to serve as the phase number; items 1 to 3
// become w itself.
void TForm1::TypeClick(int item) {
    if (updating_ || !model_.pictures[size_t(current_ - 1)].Loaded) return;
    content::TBaPhase& ph = CurPhase();
    ph.build = item == 0;
    if (item > 0) ph.w = item;
    Redraw();
}

// Switches the done mark of the building. Taking it away always works, but setting it needs loaded
// pictures and a building the model calls ready.
void TForm1::PhasesClick() {
    content::TBaBuilding& bd = model_.anim.Building(current_);
    if (bd.anim_cfg_done) {
        bd.anim_cfg_done = 0;
    } else if (model_.pictures[size_t(current_ - 1)].Loaded && model_.anim.Ready(current_)) {
        bd.anim_cfg_done = 1;
    } else {
        ShowError("ne, ne ....");
    }
    ShowPanels();
}

// Converts the bar to a health from 1000 at the top to 0 at the bottom in steps of 5. Value 99
// gives 505 and state 1 (green), 100 gives 500 and state 2, and 150 gives 250 and state 3. With
// the test on, the first phase of that state that is not a build phase is shown; if there is none,
// the view stays.
void TForm1::LivesChange() {
    const int32_t health = (200 - LivesBar->value()) * 1000 / 200;
    const int32_t state = health <= 250 ? 3 : health <= 500 ? 2 : 1;
    Lab_lives->setText(QString::number(health));
    const char* colours[4] = {"", "lime", "yellow", "red"};
    SetPanelColour(Lab_lives, colours[state]);
    if (!CB_testlives->isChecked()) return;
    const content::TBaBuilding& bd = model_.anim.Building(current_);
    for (int32_t p = 0; p <= bd.last_phase; ++p)
        if (!bd.phases[size_t(p)].build && bd.phases[size_t(p)].w == state) {
            SetPhase(p);
            return;
        }
}

// Plus and minus move the selected point by 5, or by 1 with Shift. Keys accepted by the focused
// control do not arrive here.
void TForm1::keyPressEvent(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (e->key() == Qt::Key_Plus)
        ChangeZ(shift ? 1 : 5);
    else if (e->key() == Qt::Key_Minus)
        ChangeZ(shift ? -1 : -5);
    else
        QMainWindow::keyPressEvent(e);
}

// Replaces the configuration in memory, including edits that were not saved, without asking.
void TForm1::LoadCfgClick() {
    model_.anim.load_anim_cfg("data\\buildings_anim_cfg.txt");
    Redraw();
}

void TForm1::SaveCfgClick() {
    model_.anim.save_anim_cfg(CfgFileName());
}

void TForm1::SaveBinClick() {
    std::vector<std::string> notes;
    model_.anim.save_anim_bin(BinFileName(), &notes);
    if (!notes.empty()) {
        std::string text;
        for (const std::string& n : notes)
            text += n + "\n";
        ShowError(QString::fromStdString(text));
    }
}

// Writes two pictures of each building, direction 0 as _1 and direction 3 as _2, with a
// transparent ground. The window is disabled because events are processed between pictures, and
// exporting_ keeps effects, crosses and the preview timer out of the drawing.
void TForm1::ExportImages() {
    PreviewTimer.stop();
    setEnabled(false);
    exporting_ = true;
    const int32_t remembered = current_;
    const std::string out = folder_ + "bldedit_output/" + mod_ + "/";
    for (int32_t row = 0; row < ListBox1->count(); ++row)
        for (int32_t pass = 1; pass <= 2; ++pass) {
            // Called in each pass because it sets current_. It does not draw while exporting_ is
            // set.
            SelectBuilding(row);
            TBldPictures& p = model_.pictures[size_t(current_ - 1)];
            const int32_t d = pass == 1 ? 0 : 3;
            if (!p.Pals[size_t(d)]) continue;
            // The palette is changed in place and the editor goes on using it, so the original is
            // copied here and put back after the file is written.
            const tpal saved = *p.Pals[size_t(d)];
            // The side colours become grey for the picture.
            prepare_color(p.Pals[size_t(d)].get(), 1, 24, 1.0, rgb_to_color(127, 127, 127));
            dir_ = d;
            phase_ = 0;
            const content::TBaBuilding& bd = model_.anim.Building(current_);
            // The first phase marked main is pictured; without one it stays phase 0.
            for (int32_t k = 0; k <= bd.last_phase; ++k)
                if (bd.phases[size_t(k)].main) {
                    phase_ = k;
                    break;
                }
            DrawBuilding();
            content::TPngImage png(ViewSize, ViewSize, true);
            const uint16_t magenta = rgb_to_hicolor(255, 0, 255);
            for (int32_t y = 0; y < ViewSize; ++y)
                for (int32_t x = 0; x < ViewSize; ++x) {
                    const uint16_t c = view_.Row(y)[x];
                    uint8_t* px = png.Pixel(x, y);
                    hicolor_to_rgb(c, px[0], px[1], px[2]);
                    // Transparency goes by colour: each pixel that equals the clear colour of
                    // DrawBuilding becomes transparent.
                    px[3] = c == magenta ? 0 : 255;
                }
            std::string base = p.BaseName;
            // Base names may contain backslashes; as slashes they become subfolders of the output
            // folder, which are created below.
            std::replace(base.begin(), base.end(), '\\', '/');
            const std::string file = out + base + "_" + std::to_string(pass) + ".png";
            std::error_code ec;
            fs::create_directories(fs::path(file).parent_path(), ec);
            png.SaveToFile(file);
            *p.Pals[size_t(d)] = saved;
            QApplication::processEvents();
        }
    // Reset before SelectBuilding, which would otherwise skip its drawing, and before
    // StartPreview, which would leave the timer stopped.
    exporting_ = false;
    SelectBuilding(remembered - 1);
    setEnabled(true);
    StartPreview(ActEnableAnim->isChecked());
}

} // namespace kelm

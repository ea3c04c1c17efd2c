// The unit panel.
#include "programs/kelmed/unit_panel.h"

#include "core/text/lang_texts.h"
#include "map/bases.h"
#include "map/hex_map.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/unit_icons.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_blocks.h"
#include "rules/rule_lookups.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

// Builds a tabbed form for people, vehicles, buildings and sources, and moves its contents to and
// from one TUnitPanelSettings value. Placing a tool and editing a unit both run through
// settings(), which reads the widgets, and show_settings(), which writes them. The chosen nation
// decides what the lists offer, so the lists are refilled before an entry is picked. The shared
// flag updating_ silences many of the change handlers while code sets widgets, and the derived
// displays are then refreshed by explicit calls. begin_editing() keeps the user's form and
// end_editing() puts it back.
constexpr uint32_t refusal_colour = 4210943; // red 255, green 64, blue 64

// Red sits in the low byte: 4210943 is 0x4040FF, which gives 255, 64, 64.
QColor bgr_colour(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The range must be set before the value, because a spin box clamps a value to its present range.
// With the default of 0 to 99, a start value of 1000 would end up as 99.
QSpinBox* spin(QWidget* parent, int lo, int hi, int value, int step = 1) {
    auto* box = new QSpinBox(parent);
    box->setRange(lo, hi);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// A spin edit without limits.
QSpinBox* free_spin(QWidget* parent, int value, int step = 1) {
    return spin(parent, -999999999, 999999999, value, step);
}

// With own false the label takes its parent's button colour again, which undoes an earlier warning
// colour. A label does not paint its background by itself, so filling is switched on here.
void set_label_colour(QLabel* label, uint32_t colour, bool own) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window,
               own ? bgr_colour(colour) : label->parentWidget()->palette().color(QPalette::Button));
    label->setAutoFillBackground(true);
    label->setPalette(p);
}

// Kind 0 is a real kind, so a type without a definition gives -1, which fails each of the kind
// tests in CBTypBudChange().
int32_t building_kind(int32_t type) {
    const tdefbuilding* def = building_def(type);
    return def ? def->kind : -1;
}

// The arrow of a direction: blue on transparent, pointing from the centre to hex side d.
QImage direction_image(int32_t d) {
    QImage image(24, 24, QImage::Format_ARGB32);
    // A new image holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Without smoothing the arrow's pixels are fully opaque right up to the edge, and
    // highlighted() tests for exactly that.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(12, 12);
    // The polygon points up and the turn is clockwise: direction 0 is 30 degrees, up and to the
    // right, and direction 3 is 210 degrees, its opposite.
    p.rotate(30.0 + 60.0 * d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 200));
    const QPointF arrow[] = {{0, -10}, {6, -2}, {2, -2}, {2, 8}, {-2, 8}, {-2, -2}, {-6, -2}};
    p.drawPolygon(arrow, 7);
    return image;
}

// Green becomes 3 × blue (at most 255) wherever the four neighbours are fully opaque.
QImage highlighted(const QImage& image) {
    QImage out = image.copy();
    // The outermost rows and columns are left out because they lack a neighbour on one side.
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x) {
            // The neighbours are read from the source image, not from the copy being changed.
            // Pixels on the arrow's rim fail the test and keep their blue, which leaves an
            // outline.
            const bool inside =
                qAlpha(image.pixel(x - 1, y)) == 255 && qAlpha(image.pixel(x + 1, y)) == 255 &&
                qAlpha(image.pixel(x, y - 1)) == 255 && qAlpha(image.pixel(x, y + 1)) == 255;
            if (!inside) continue;
            const QRgb c = image.pixel(x, y);
            // The arrow's colour 40, 40, 200 becomes 40, 255, 200: three times 200 is 600, cut to
            // 255.
            out.setPixel(x, y, qRgba(qRed(c), std::min(255, 3 * qBlue(c)), qBlue(c), qAlpha(c)));
        }
    return out;
}

} // namespace

// The text starts empty, and init_unit_panel() takes an empty result to mean that the built-in
// caption stays.
QString rules_qstring(const std::string& label) {
    std::string text;
    get_string(label, text);
    return QString::fromStdString(text);
}

// Gives the number stored with the chosen entry, not its row, and 0 when nothing is chosen. Lists
// of numbered rules entries start at 1, so 0 is free to mean none.
int32_t combo_data(const QComboBox* box) {
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

// Returns the first row holding the number, or -1. Passing that -1 to setCurrentIndex() clears the
// choice, so callers that want to keep it must test first.
int32_t find_item_data(const QComboBox* box, int32_t number) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == number) return i;
    return -1;
}

// Creates the widgets only; the side, class, part and building lists stay empty until
// init_unit_panel() fills them from the rules.
TUnitPanel::TUnitPanel(TEditorPrompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    // Needs the column layout to exist already, because it adds its box through layout(). Called
    // before the tabs are added, it puts the common fields above them.
    build_common();
    PCVlastnosti = new QTabWidget(this);
    PCVlastnosti->addTab(build_human_page(), "&Human");
    PCVlastnosti->addTab(build_vehicle_page(), "&Vehicle");
    PCVlastnosti->addTab(build_building_page(), "&Building");
    PCVlastnosti->addTab(build_sources_page(), "&Sources");
    column->addWidget(PCVlastnosti, 1);
    auto* buttons = new QHBoxLayout;
    ButOk = new QPushButton("Modify", this);
    ButCancel = new QPushButton("Cancel", this);
    buttons->addStretch();
    buttons->addWidget(ButOk);
    buttons->addWidget(ButCancel);
    buttons->addStretch();
    column->addLayout(buttons);
    ButOk->hide();
    ButCancel->hide();
    connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
    connect(ButCancel, &QPushButton::clicked, this, [this] { ButCancelClick(); });
}

void TUnitPanel::build_common() {
    auto* box = new QGroupBox(this);
    BasicBox = box;
    auto* grid = new QGridLayout(box);
    auto* dirs = new QHBoxLayout;
    DirectionLabel = new QLabel("Direction", box);
    dirs->addWidget(DirectionLabel);
    for (int32_t d = 0; d < 6; ++d) {
        // The plain pictures are kept so that update_direction_images() can take the highlight off
        // again without drawing the arrow anew.
        direction_images_[size_t(d)] = direction_image(d);
        auto* b = new QToolButton(box);
        b->setIcon(QPixmap::fromImage(direction_images_[size_t(d)]));
        b->setProperty("tag", d);
        b->setAutoRaise(true);
        // The six buttons merely set the hidden spin box, which holds the direction for settings()
        // and limits it to 0 to 5.
        connect(b, &QToolButton::clicked, this, [this, d] { SEdSmer->setValue(d); });
        Dir[size_t(d)] = b;
        dirs->addWidget(b);
    }
    grid->addLayout(dirs, 0, 0, 1, 4);
    SEdSmer = spin(box, 0, 5, 0);
    SEdSmer->hide();
    // A direction picked by the user switches the random direction off. While settings are being
    // loaded the flag blocks this, or loading would clear a stored random choice.
    connect(SEdSmer, &QSpinBox::valueChanged, this, [this] {
        if (updating_) return;
        ChBNahodnySmer->setChecked(false);
        update_direction_images();
    });
    ChBNahodnySmer = new QCheckBox("Ran&dom Direction", box);
    ChBNahodnySmer->setChecked(true);
    grid->addWidget(ChBNahodnySmer, 1, 0, 1, 4);
    SEdHitpoints = spin(box, 1, 1000, 1000, 10);
    grid->addWidget(SEdHitpoints, 2, 0);
    HPBarPanel = new QWidget(box);
    HPBarPanel->setFixedHeight(12);
    HPBarPanel->installEventFilter(this);
    HPBar = new QWidget(HPBarPanel);
    HPBar->setAutoFillBackground(true);
    // Mouse presses pass through the coloured bar to the panel beneath, where the event filter
    // turns their position into hit points.
    HPBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(HPBarPanel, 2, 1, 1, 3);
    connect(SEdHitpoints, &QSpinBox::valueChanged, this, [this] { SEdHitpointsChange(); });
    grid->addWidget(new QLabel("SAIL Name: ", box), 3, 0);
    EdIdent = new QLineEdit(box);
    grid->addWidget(EdIdent, 3, 1, 1, 3);
    XLabel = new QLabel("X Coord", box);
    grid->addWidget(XLabel, 4, 0);
    SEdXS = spin(box, 0, 600, 20);
    grid->addWidget(SEdXS, 4, 1);
    YLabel = new QLabel("Y Coord", box);
    grid->addWidget(YLabel, 4, 2);
    SEdYS = spin(box, 0, 600, 20);
    grid->addWidget(SEdYS, 4, 3);
    auto* sideBox = new QGroupBox(" Side ", box);
    SideBox = sideBox;
    auto* sideRow = new QHBoxLayout(sideBox);
    CBStrana = new QComboBox(sideBox);
    PanColor = new QPushButton(sideBox);
    PanColor->setFixedSize(24, 18);
    sideRow->addWidget(CBStrana, 1);
    sideRow->addWidget(PanColor);
    grid->addWidget(sideBox, 5, 0, 1, 4);
    // The list is filled from side 0 upwards, so its row is the side number. The swatch follows
    // even while updating_ is set; the second step waits for a change made by the user. Clearing
    // the list gives row -1, hence the range test.
    connect(CBStrana, &QComboBox::currentIndexChanged, this, [this] {
        const int32_t side = CBStrana->currentIndex();
        if (side >= 0 && side <= maxsides)
            PanColor->setStyleSheet("background-color: " +
                                    bgr_colour(defsides.sides[size_t(side)].color).name());
        if (!updating_) SEdXichtNumChange();
    });
    connect(PanColor, &QPushButton::clicked, this, [this] {
        const int32_t side = CBStrana->currentIndex();
        if (side < 0 || side > maxsides) return;
        // A reference into the rules' side table: the chosen colour is written there and not just
        // shown on the button.
        uint32_t& c = defsides.sides[size_t(side)].color;
        QColor colour = bgr_colour(c);
        if (!prompts_.choose_color(colour)) return;
        // Packs red into the low byte, the reverse of bgr_colour(): red 255, green 128, blue 0
        // gives 255 + 128 * 256 = 33023.
        c = uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16;
        PanColor->setStyleSheet("background-color: " + colour.name());
        SEdXichtNumChange();
    });
    auto* nationBox = new QGroupBox(" Nation ", box);
    auto* nationRow = new QHBoxLayout(nationBox);
    const char* const nations[] = {"&Nature", "Am&erican ", "&Arabian", "&Russian"};
    for (size_t n = 0; n < 4; ++n) {
        RGNarod[n] = new QRadioButton(nations[n], nationBox);
        nationRow->addWidget(RGNarod[n]);
        // The clicked signal comes from the user and not from setChecked(), so code that sets the
        // nation must refill the lists itself, as init_unit_panel() and show_settings() do.
        connect(RGNarod[n], &QRadioButton::clicked, this, [this] { RGNarodClick(); });
    }
    RGNarod[1]->setChecked(true);
    grid->addWidget(nationBox, 6, 0, 1, 4);
    layout()->addWidget(box);
}

QWidget* TUnitPanel::build_human_page() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    CBPovolani = new QComboBox(page);
    form->addRow("Class", CBPovolani);
    connect(CBPovolani, &QComboBox::currentIndexChanged, this, [this] { update_class_controls(); });
    EdJmeno = new QLineEdit(page);
    NameLabel = new QLabel("Name", page);
    form->addRow(NameLabel, EdJmeno);
    RGPohlavi = new QComboBox(page);
    RGPohlavi->addItems({"Male", "Female"});
    form->addRow("Sex", RGPohlavi);
    // A change of sex by the user draws a new speaker letter at random: A or B for a woman, C, D
    // or E for a man. The guard keeps a loaded speaker from being overwritten.
    connect(RGPohlavi, &QComboBox::currentIndexChanged, this, [this] {
        if (updating_) return;
        static const char* const female[] = {"A", "B"};
        static const char* const male[] = {"C", "D", "E"};
        EdHerec->setText(RGPohlavi->currentIndex() == 1 ? female[rand_edit(2)]
                                                        : male[rand_edit(3)]);
    });
    EdHerec = new QLineEdit("A", page);
    form->addRow("Speaker", EdHerec);
    SEdImp = free_spin(page, 0);
    form->addRow("Imp", SEdImp);
    SEdSila = free_spin(page, 10);
    AttributeLabels[0] = new QLabel("Strength", page);
    form->addRow(AttributeLabels[0], SEdSila);
    SEdRychlost = free_spin(page, 10);
    AttributeLabels[1] = new QLabel("Speed", page);
    form->addRow(AttributeLabels[1], SEdRychlost);
    PanHumanSkills = new QWidget(page);
    auto* skills = new QGridLayout(PanHumanSkills);
    skills->setContentsMargins(0, 0, 0, 0);
    const char* const names[] = {"Combat", "Engineering", "Mechanical", "Science"};
    for (size_t k = 0; k < 4; ++k) {
        SkillLabels[k] = new QLabel(names[k], PanHumanSkills);
        skills->addWidget(SkillLabels[k], int(k), 0);
        // Each skill has three boxes: the base from 0 to 10, the gain or experience without a
        // practical limit, and a read-only total.
        SEdBSkill[k] = spin(PanHumanSkills, 0, 10, 0);
        SEdSkill[k] = free_spin(PanHumanSkills, 0);
        EdSkill[k] = new QLineEdit("0", PanHumanSkills);
        EdSkill[k]->setReadOnly(true);
        skills->addWidget(SEdBSkill[k], int(k), 1);
        skills->addWidget(SEdSkill[k], int(k), 2);
        skills->addWidget(EdSkill[k], int(k), 3);
        // Either number changes the total, so both recompute it. The argument false means that the
        // entered value itself is not converted.
        for (QSpinBox* s : {SEdBSkill[k], SEdSkill[k]})
            connect(s, &QSpinBox::valueChanged, this, [this] {
                if (!updating_) update_experience_display(false);
            });
    }
    form->addRow(PanHumanSkills);
    ChBSetExperience = new QCheckBox("Set &Experience", page);
    // Bound to clicked, not toggled: the values are converted when the user switches the mode, but
    // not when show_settings() sets the box along with values that already fit it.
    connect(ChBSetExperience, &QCheckBox::clicked, this,
            [this] { update_experience_display(true); });
    form->addRow(ChBSetExperience);
    PanApeSkills = new QWidget(page);
    auto* ape = new QFormLayout(PanApeSkills);
    SEdAgresivity = free_spin(PanApeSkills, 0);
    ape->addRow("Agresivity:", SEdAgresivity);
    form->addRow(PanApeSkills);
    PNVoice = new QWidget(page);
    auto* voice = new QFormLayout(PNVoice);
    SEdVoice = spin(PNVoice, 0, 255, 0);
    voice->addRow("Voice", SEdVoice);
    form->addRow(PNVoice);
    ChBFaceGalery = new QCheckBox("&Gallery", page);
    // This line edit and the face number below are hidden and stand in no form row; they carry
    // values that settings() reads and show_settings() writes.
    EdGalery = new QLineEdit(page);
    EdGalery->hide();
    SEdXichtNum = spin(page, 1, 100000, 1);
    SEdXichtNum->hide();
    ButBrowse = new QPushButton("Browse", page);
    ButBrowse->hide();
    UnitImage = new QLabel(page);
    UnitImage->setFixedSize(80, 100);
    UnitImage->hide();
    form->addRow(ChBFaceGalery, ButBrowse);
    form->addRow(UnitImage);
    connect(ChBFaceGalery, &QCheckBox::toggled, this, [this] { ChBFaceGaleryClick(); });
    connect(EdGalery, &QLineEdit::textChanged, this, [this] {
        if (!updating_) EdGaleryChange();
    });
    connect(EdGalery, &QLineEdit::editingFinished, this, [this] { EdGaleryExit(); });
    connect(SEdXichtNum, &QSpinBox::valueChanged, this, [this] { SEdXichtNumChange(); });
    connect(ButBrowse, &QPushButton::clicked, this, [this] { ButBrowseClick(); });
    return page;
}

QWidget* TUnitPanel::build_vehicle_page() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    CBPodvozek = new QComboBox(page);
    CBRizeni = new QComboBox(page);
    CBMotor = new QComboBox(page);
    CBZbran = new QComboBox(page);
    form->addRow("Chassis", CBPodvozek);
    form->addRow("Control", CBRizeni);
    form->addRow("Engine", CBMotor);
    form->addRow("Weapon", CBZbran);
    SEdFuel = spin(page, 0, 100, 80, 5);
    SEdFuel->setSuffix("%");
    form->addRow("&Fuel/Battery", SEdFuel);
    Label37 = new QLabel(page);
    form->addRow(Label37);
    build_vehicle_exports(page);
    // The parts depend on the chassis, so their lists are refilled before the check reads them.
    // The refill silences the parts' own handlers, which leaves one check instead of a series.
    connect(CBPodvozek, &QComboBox::currentIndexChanged, this, [this] {
        if (updating_) return;
        fill_vehicle_part_lists();
        update_vehicle_check();
    });
    for (QComboBox* box : {CBRizeni, CBMotor, CBZbran})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!updating_) update_vehicle_check();
        });
    return page;
}

QWidget* TUnitPanel::build_building_page() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // The hidden box holds the building type, while the icon list is what the user sees. Both are
    // filled together in the same order, so one row number serves for both.
    CBTypBud = new QComboBox(page);
    CBTypBud->hide();
    BuildingList = new QListWidget(page);
    BuildingList->setViewMode(QListView::IconMode);
    BuildingList->setIconSize(QSize(40, 40));
    BuildingList->setResizeMode(QListView::Adjust);
    form->addRow(BuildingList);
    connect(BuildingList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (updating_ || row < 0) return;
        CBTypBud->setCurrentIndex(row);
        CBTypBudChange();
    });
    LevelLabel = new QLabel("Level", page);
    SEdLevel = spin(page, 0, 20, 1);
    form->addRow(LevelLabel, SEdLevel);
    PanelAttack = new QWidget(page);
    auto* attack = new QFormLayout(PanelAttack);
    CBWeapon = new QComboBox(PanelAttack);
    attack->addRow("Weapon:", CBWeapon);
    form->addRow(PanelAttack);
    PanelLabs = new QWidget(page);
    auto* labs = new QFormLayout(PanelLabs);
    CBLab1 = new QComboBox(PanelLabs);
    CBLab2 = new QComboBox(PanelLabs);
    labs->addRow("Lab1:", CBLab1);
    labs->addRow("Lab2:", CBLab2);
    form->addRow(PanelLabs);
    // The activated signal comes from a choice by the user. CBTypBudChange() sets these boxes from
    // code, and with currentIndexChanged the two methods would call each other.
    for (QComboBox* box : {CBLab1, CBLab2})
        connect(box, &QComboBox::activated, this, [this] { CBLab1Change(); });
    connect(CBWeapon, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_) update_vehicle_check();
    });
    PanelMat = new QWidget(page);
    auto* mats = new QFormLayout(PanelMat);
    SEdCans = free_spin(PanelMat, 0, 50);
    SEdOil = free_spin(PanelMat, 0, 10);
    SEdKelmium = free_spin(PanelMat, 0, 5);
    mats->addRow("Cans", SEdCans);
    mats->addRow("Oil", SEdOil);
    mats->addRow("Kelmium", SEdKelmium);
    form->addRow(PanelMat);
    CBBuildStage = new QCheckBox("Build Stage", page);
    ChBVsechny = new QCheckBox("All directions", page);
    // Hidden and without a form row, but still read by settings() as the step; negative steps down
    // to -600 are allowed.
    SEdRozestup = spin(page, -600, 600, 12);
    SEdRozestup->hide();
    form->addRow(CBBuildStage);
    form->addRow(ChBVsechny);
    return page;
}

QWidget* TUnitPanel::build_sources_page() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    CansRadio = new QRadioButton("&Crates (cans)", page);
    OilRadio = new QRadioButton("&Oil Source", page);
    KelmiumRadio = new QRadioButton("&Kelmium Source", page);
    CansRadio->setChecked(true);
    for (QRadioButton* r : {CansRadio, OilRadio, KelmiumRadio})
        column->addWidget(r);
    auto* pages = new QHBoxLayout;
    const char* const hints[] = {"Crates", "Oil", "Kelmium", "Artefacts"};
    for (size_t k = 0; k < 4; ++k) {
        auto* b = new QToolButton(page);
        b->setText(hints[k]);
        b->setToolTip(hints[k]);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setProperty("tag", int(k));
        CratePages[k] = b;
        pages->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this] { CrateList->viewport()->update(); });
    }
    CratePages[0]->setChecked(true);
    column->addLayout(pages);
    CrateList = new QListWidget(page);
    CrateList->setViewMode(QListView::IconMode);
    CrateList->setIconSize(QSize(32, 32));
    for (int i = 1; i <= 5; ++i)
        new QListWidgetItem(crate_icon(i, 32), QString::number(i), CrateList);
    column->addWidget(CrateList);
    // The values 1 to 5 match the rows of the picture list; 6 has no picture and is set when the
    // bonus box is ticked.
    SEdKolik = spin(page, 1, 6, 5);
    SEdKolik->hide();
    BonusCheck = new QCheckBox("Bonus", page);
    BonusCheck->hide();
    CrateList->setCurrentRow(SEdKolik->value() - 1);
    connect(CrateList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (updating_ || row < 0) return;
        // Row 2 gives 3 crates, unless the bonus is on, which gives 6 whatever the row.
        SEdKolik->setValue(BonusCheck->isChecked() ? 6 : row + 1);
    });
    ChBMaterializovat = new QCheckBox("&Materialize", page);
    column->addWidget(ChBMaterializovat);
    ButSHide = new QPushButton("Hide all sources", page);
    ButSDel = new QPushButton("Delete all sources", page);
    ButSHide->hide();
    ButSDel->hide();
    column->addWidget(ButSHide);
    column->addWidget(ButSDel);
    column->addStretch();
    for (QRadioButton* r : {CansRadio, OilRadio, KelmiumRadio})
        connect(r, &QRadioButton::toggled, this, [this] {
            const bool crates = CansRadio->isChecked();
            ChBMaterializovat->setVisible(crates);
            CrateList->setVisible(crates);
            for (QToolButton* b : CratePages)
                b->setVisible(crates);
            ButSHide->setVisible(!crates);
            ButSDel->setVisible(!crates);
        });
    connect(ButSHide, &QPushButton::clicked, this, [this] { ButSHideClick(); });
    connect(ButSDel, &QPushButton::clicked, this, [this] { ButSDelClick(); });
    return page;
}

// Takes captions and lists from the rules, so the rules must be loaded first. The choices at the
// end start the form off with side 1 and nation 1.
void TUnitPanel::init_unit_panel() {
    updating_ = true;
    ButOk->hide();
    ButCancel->hide();
    // The rules' label texts, where they give one.
    const auto caption = [](const std::string& label, const auto& set) {
        // An empty text leaves the caption that the widget was built with.
        if (const QString text = rules_qstring(label); !text.isEmpty()) set(text);
    };
    caption(defobjects.OBJECT_LABEL, [this](const QString& t) { BasicBox->setTitle(t); });
    caption(defobjects.XCOORD_LABEL, [this](const QString& t) { XLabel->setText(t); });
    caption(defobjects.YCOORD_LABEL, [this](const QString& t) { YLabel->setText(t); });
    caption(defobjects.DIRECTION_LABEL, [this](const QString& t) { DirectionLabel->setText(t); });
    caption(defsides.SIDE_LABEL, [this](const QString& t) { SideBox->setTitle(" " + t + " "); });
    caption(defhumans.HUMAN_LABEL, [this](const QString& t) { PCVlastnosti->setTabText(0, t); });
    caption(defhumans.NAME_LABEL, [this](const QString& t) { NameLabel->setText(t); });
    // The rules count attributes and skills from 1, the label arrays from 0, hence the + 1 here
    // and in the skill loop.
    for (size_t a = 0; a < 2; ++a)
        caption(defhumans.attributes[a + 1].name,
                [this, a](const QString& t) { AttributeLabels[a]->setText(t); });
    for (size_t k = 0; k < 4; ++k)
        caption(defhumans.skills[k + 1].name,
                [this, k](const QString& t) { SkillLabels[k]->setText(t); });
    caption(defvehicles.VEHICLE_LABEL,
            [this](const QString& t) { PCVlastnosti->setTabText(1, t); });
    caption(defbuildings.BUILDING_LABEL,
            [this](const QString& t) { PCVlastnosti->setTabText(2, t); });
    CBStrana->clear();
    for (int32_t side = 0; side <= std::min(nsides, maxsides); ++side)
        CBStrana->addItem(rules_qstring(defsides.sides[size_t(side)].name));
    // Cleared before the side is chosen, so that the side's handler runs in full and not just its
    // colour part.
    updating_ = false;
    // Side 1 when there is one; with a single side in the list this gives row 0.
    CBStrana->setCurrentIndex(std::min(1, CBStrana->count() - 1));
    RGNarod[1]->setChecked(true);
    RGPohlavi->setCurrentIndex(0);
    // Checking a radio button from code sends no clicked signal, so the lists are filled by this
    // direct call.
    RGNarodClick();
}

// Button n stands for nation n, with 0 for nature. If no button is checked the answer is 1.
static int32_t nation_of(const std::array<QRadioButton*, 4>& group) {
    for (size_t n = 0; n < 4; ++n)
        if (group[n]->isChecked()) return int32_t(n);
    return 1;
}

int32_t TUnitPanel::nation() const {
    return nation_of(RGNarod);
}

void TUnitPanel::fill_class_list() {
    const int32_t nation = nation_of(RGNarod);
    CBPovolani->clear();
    for (int32_t c = 1; c <= std::min(nclasses, maxclasses); ++c) {
        const tdefclass& cls = defhumans.classes[size_t(c)];
        // A class with nation -1 belongs to the nations 1 to 3 alike but not to nature. Nation 2
        // therefore lists its own classes and the shared ones, while nation 0 lists just its own.
        // Rows and class numbers differ, so the number is stored with the entry.
        if (cls.nation == nation || (nation != 0 && cls.nation == -1))
            CBPovolani->addItem(rules_qstring(cls.name), c);
    }
    CBPovolani->setVisible(CBPovolani->count() > 0);
    if (CBPovolani->count() > 0) CBPovolani->setCurrentIndex(0);
    // Called directly because an empty list that stays empty sends no change signal, and the
    // controls still have to be hidden.
    update_class_controls();
}

void TUnitPanel::fill_chassis_list() {
    const int32_t nation = nation_of(RGNarod);
    // The old flag is saved and put back instead of being set to false, since show_settings()
    // calls this while it holds the flag itself.
    const bool was = updating_;
    updating_ = true;
    CBPodvozek->clear();
    for (int32_t c = 1; c <= std::min(nchassis, maxchassis); ++c) {
        const tdefchassis& ch = defvehicles.chassis[size_t(c)];
        if (ch.nation == nation && !ch.name.empty()) CBPodvozek->addItem(rules_qstring(ch.name), c);
    }
    CBPodvozek->setVisible(CBPodvozek->count() > 0);
    if (CBPodvozek->count() > 0) CBPodvozek->setCurrentIndex(0);
    updating_ = was;
    // The new first chassis decides which part lists appear, and its handler was silenced above.
    fill_vehicle_part_lists();
}

void TUnitPanel::fill_vehicle_part_lists() {
    const int32_t chassis = combo_data(CBPodvozek);
    // Part lists are offered for a chassis of vehicle type 1. With another type, or no chassis
    // (0), they are emptied and hidden, and their rows then read as -1.
    const bool shown = chassis >= 1 && chassis <= maxchassis &&
                       defvehicles.chassis[size_t(chassis)].vehicle_type == 1;
    const bool was = updating_;
    updating_ = true;
    for (QComboBox* box : {CBRizeni, CBMotor, CBZbran}) {
        box->clear();
        box->setVisible(shown);
    }
    if (shown) {
        // Controls and engines are listed without gaps from number 1, so row + 1 is the number.
        // settings(), show_settings() and update_vehicle_check() count on this; skipping an entry
        // here would shift their results.
        for (int32_t c = 1; c <= std::min(ncontrols, maxcontrols); ++c)
            CBRizeni->addItem(rules_qstring(defvehicles.controls[size_t(c)].name), c);
        for (int32_t e = 1; e <= std::min(nengines, maxengineslots); ++e)
            CBMotor->addItem(rules_qstring(defvehicles.engines[size_t(e)].name), e);
        const int32_t nation = nation_of(RGNarod);
        // Weapons are filtered by nation, so their rows do not match their numbers; the number is
        // read back through combo_data().
        for (int32_t w = 1; w <= std::min(nweapons, maxweapons); ++w)
            if (defvehicles.weapons[size_t(w)].nation == nation)
                CBZbran->addItem(rules_qstring(defvehicles.weapons[size_t(w)].name), w);
        if (CBRizeni->count() > 0) CBRizeni->setCurrentIndex(0);
        if (CBMotor->count() > 0) CBMotor->setCurrentIndex(0);
        // Prefers the second weapon and falls back to the first when the list has a single entry.
        if (CBZbran->count() > 0) CBZbran->setCurrentIndex(std::min(1, CBZbran->count() - 1));
    }
    updating_ = was;
}

void TUnitPanel::fill_building_lists() {
    const int32_t nation = nation_of(RGNarod);
    const bool was = updating_;
    updating_ = true;
    CBTypBud->clear();
    BuildingList->clear();
    CBLab1->clear();
    CBLab2->clear();
    CBWeapon->clear();
    for (int32_t t = 1; t <= nbuildings && t < int32_t(defbuildings.buildings.size()); ++t) {
        const tdefbuilding& def = defbuildings.buildings[size_t(t)];
        // Skips before either list is touched, which keeps the hidden box and the icon list in
        // step row by row.
        if (def.nation != nation || def.ident.empty()) continue;
        const QString name = rules_qstring(def.NAME);
        CBTypBud->addItem(name, t);
        auto* item = new QListWidgetItem(building_icon(t, 40), name, BuildingList);
        item->setData(Qt::UserRole, t);
        // Kinds 9 to 15 double as the choices of the two lab boxes. CBTypBudChange() marks the
        // same kinds as not constructable.
        if (def.kind >= 9 && def.kind <= 15) {
            CBLab1->addItem(name, t);
            CBLab2->addItem(name, t);
        }
    }
    // Comes first and carries 0, so a building without a weapon and an empty list both read as 0.
    CBWeapon->addItem("No weapon", 0);
    for (int32_t w = 1; w <= std::min(nweapons, maxweapons); ++w) {
        const tdefweapon& def = defvehicles.weapons[size_t(w)];
        // A weapon of the nation is offered when its range exceeds 1, its sight is negative or it
        // is marked turretable; one of the three is enough.
        if (def.nation == nation && (def.attack.maxrange > 1 || def.sight < 0 || def.turretable))
            CBWeapon->addItem(rules_qstring(def.name), w);
    }
    for (QComboBox* box : {CBTypBud, CBLab1, CBLab2, CBWeapon}) {
        // The box of building types stays hidden even when filled, because the icon list stands in
        // for it.
        box->setVisible(box != CBTypBud && box->count() > 0);
        if (box->count() > 0) box->setCurrentIndex(0);
    }
    if (BuildingList->count() > 0) BuildingList->setCurrentRow(0);
    BuildingList->setVisible(BuildingList->count() > 0);
    updating_ = was;
    // The selection signals were silenced during the filling, so the panels for the first building
    // are set up by this call.
    CBTypBudChange();
}

// Refills what depends on the nation, then checks the vehicle. The check comes after the lists
// because it reads the chassis and parts chosen in them.
void TUnitPanel::RGNarodClick() {
    fill_building_lists();
    fill_chassis_list();
    fill_class_list();
    // Nature has no gallery face, and the fourth class in its list is preferred over the first
    // when there are that many.
    if (nation_of(RGNarod) == 0) {
        ChBFaceGalery->setChecked(false);
        if (CBPovolani->count() > 3) CBPovolani->setCurrentIndex(3);
    }
    update_vehicle_check();
    if (!updating_) SEdXichtNumChange();
}

void TUnitPanel::update_class_controls() {
    const int32_t cls = combo_data(CBPovolani);
    // An empty list gives class 0, which fails here, so the rules' class table is not indexed with
    // it.
    const bool any = CBPovolani->currentIndex() >= 0 && cls >= 1 && cls <= maxclasses;
    EdJmeno->setVisible(any);
    ButOk->setEnabled(any);
    SEdSila->setVisible(any);
    SEdRychlost->setVisible(any);
    if (!any) {
        PanHumanSkills->hide();
        PanApeSkills->hide();
        RGPohlavi->hide();
        ChBFaceGalery->hide();
        return;
    }
    const auto type = int32_t(defhumans.classes[size_t(cls)].class_type);
    // Class types 1 to 4 get the skills, the experience box and the sex; other types get the
    // aggressiveness panel instead. The gallery box has its own rule and is missing for type 7
    // alone.
    const bool human = type >= 1 && type <= 4;
    PanHumanSkills->setVisible(human);
    ChBSetExperience->setVisible(human);
    PanApeSkills->setVisible(!human);
    RGPohlavi->setVisible(human);
    ChBFaceGalery->setVisible(type != 7);
}

// Recomputes the totals and, if asked, converts the second box of each skill between levels gained
// and experience points. Conversion belongs to a switch of the mode; a second run in the same mode
// would convert an already converted number.
void TUnitPanel::update_experience_display(bool conversion) {
    const bool on = ChBSetExperience->isChecked();
    const bool was = updating_;
    // Setting the boxes below would otherwise call this method again through their change
    // handlers.
    updating_ = true;
    for (size_t k = 0; k < 4; ++k) {
        SEdSkill[k]->setFixedWidth(on ? 65 : 41);
        const int32_t base = SEdBSkill[k]->value();
        if (conversion) {
            const int32_t g = SEdSkill[k]->value();
            SEdSkill[k]->setValue(on ? level_experience(base, g) : experience_level(base, g));
        }
        // Read again because the conversion above may just have changed it.
        const int32_t g = SEdSkill[k]->value();
        // In level mode the total is a plain sum, so base 3 and gain 2 show 5. In experience mode
        // the points are first turned into levels on top of the base.
        EdSkill[k]->setText(QString::number(base + (on ? experience_level(base, g) : g)));
    }
    updating_ = was;
}

void TUnitPanel::update_direction_images() {
    const int32_t d = SEdSmer->value();
    // Nothing to redraw when the lit arrow is already the right one. A negative value means that
    // no arrow is lit yet, hence the test before the old one is restored.
    if (d == highlighted_direction_) return;
    if (highlighted_direction_ >= 0)
        Dir[size_t(highlighted_direction_)]->setIcon(
            QPixmap::fromImage(direction_images_[size_t(highlighted_direction_)]));
    Dir[size_t(d)]->setIcon(QPixmap::fromImage(highlighted(direction_images_[size_t(d)])));
    highlighted_direction_ = d;
}

void TUnitPanel::SEdHitpointsChange() {
    const int32_t hp = SEdHitpoints->value();
    // A panel 200 pixels wide with 250 hit points gets a bar of 50 pixels. The width depends on
    // the panel, so the event filter calls this on a resize as well.
    const int width = int(std::lround(HPBarPanel->width() / 1000.0 * hp));
    HPBar->setGeometry(0, 0, width, HPBarPanel->height());
    QPalette p = HPBar->palette();
    // The limits belong to the lower colour: 501 is green, 500 yellow, 251 yellow and 250 red.
    p.setColor(QPalette::Window, hp > 500 ? Qt::green : hp > 250 ? Qt::yellow : Qt::red);
    HPBar->setPalette(p);
}

void TUnitPanel::HPBarMouseDown(int32_t x) {
    // Avoids a division by zero while the panel has no width yet.
    const int w = std::max(1, HPBarPanel->width());
    // A press at pixel 50 of 200 gives 250. A press at the far left gives 0, which the spin box
    // raises to its minimum of 1.
    SEdHitpoints->setValue(std::clamp(int(std::lround(double(x) / w * 1000)), 0, 1000));
}

// Shows the panels that suit the building's kind and, for the kinds 6 to 8, brings the two lab
// boxes into line with it. CBLab1Change() goes the other way, from the labs to the kind.
void TUnitPanel::CBTypBudChange() {
    const int32_t type = combo_data(CBTypBud);
    const int32_t k = building_kind(type);
    PanelMat->setVisible(k == 0 || k == 1 || k == 35);
    PanelLabs->setVisible(k >= 6 && k <= 8);
    const tdefbuilding* def = building_def(type);
    // The weapon list appears for kinds 32 and 33 when the type's own weapon is 0; a type with a
    // built-in weapon leaves nothing to choose.
    PanelAttack->setVisible((k == 32 || k == 33) && def && def->weapon == 0);
    const bool not_constructable = k >= 9 && k <= 15;
    SEdLevel->setVisible(!not_constructable);
    LevelLabel->setText(not_constructable ? "Not constructable" : "Level");
    set_label_colour(LevelLabel, refusal_colour, not_constructable);
    if (k < 6 || k > 8) return;
    // The nation's building of kind 9 tells the three kinds apart: kind 6 has it in both labs,
    // kind 7 in the second alone, kind 8 in neither.
    const int32_t b = try_find_building(9, nation_of(RGNarod));
    const int32_t bi1 = find_item_data(CBLab1, b), bi2 = find_item_data(CBLab2, b);
    // Finds the first other lab. If the list holds nothing else, the present row is returned and
    // the choice stays.
    auto first_not_b = [&](QComboBox* box) {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i).toInt() != b) return i;
        return box->currentIndex();
    };
    const bool was = updating_;
    updating_ = true;
    if (k == 6) {
        CBLab1->setCurrentIndex(bi1);
        CBLab2->setCurrentIndex(bi2);
    } else if (k == 7) {
        CBLab2->setCurrentIndex(bi2);
        // Replaced only if it is the kind 9 entry, so another first lab that the user has chosen
        // survives.
        if (combo_data(CBLab1) == b) CBLab1->setCurrentIndex(first_not_b(CBLab1));
    } else {
        if (combo_data(CBLab1) == b) CBLab1->setCurrentIndex(first_not_b(CBLab1));
        if (combo_data(CBLab2) == b) CBLab2->setCurrentIndex(first_not_b(CBLab2));
    }
    updating_ = was;
}

// Derives the kind from the chosen labs. Starting from kind 6, changing the first lab leaves kind
// 9 in the second alone, which makes kind 7; changing the second of a kind 7 building makes kind
// 8.
void TUnitPanel::CBLab1Change() {
    const int32_t nation = nation_of(RGNarod);
    const int32_t b = try_find_building(9, nation);
    const bool first = combo_data(CBLab1) == b, second = combo_data(CBLab2) == b;
    int32_t kind = 8;
    if (first && second)
        kind = 6;
    else if (second)
        kind = 7;
    else if (first) {
        // Kind 9 in the first lab alone matches none of the three kinds, so the second lab is set
        // to it as well and the pair becomes kind 6.
        kind = 6;
        CBLab2->setCurrentIndex(find_item_data(CBLab2, b));
    }
    const int32_t type = try_find_building(kind, nation);
    const int i = find_item_data(CBTypBud, type);
    // The nation's list has no building of that kind, so the present type stays.
    if (i < 0) return;
    const bool was = updating_;
    // Both selections are moved silently; otherwise the list's handler would run CBTypBudChange()
    // in addition to the call below.
    updating_ = true;
    CBTypBud->setCurrentIndex(i);
    BuildingList->setCurrentRow(i);
    updating_ = was;
    CBTypBudChange();
}

void TUnitPanel::update_vehicle_check() {
    const int32_t chassis = combo_data(CBPodvozek), weapon = combo_data(CBZbran);
    if (chassis != 0 && weapon != 0) {
        int32_t reason = 0;
        // Engine and control are passed as row + 1, which holds because their lists are
        // unfiltered. Chassis and weapon come from the stored numbers.
        const bool possible = je_mozne_tohle_vozidlo(chassis, CBMotor->currentIndex() + 1,
                                                     CBRizeni->currentIndex() + 1, weapon, reason);
        set_label_colour(Label37, refusal_colour, !possible);
        // The text for the returned reason is shown whether or not the vehicle is possible; the
        // background colour marks a refusal.
        Label37->setText(QString::fromStdU16String(LangGetString(reason)));
    }
    // Runs even without a chassis or weapon, so the preview follows when the lists become empty.
    update_vehicle_preview();
}

// Watches the hit point panel for presses and resizes, then passes the event on, so the panel
// still handles it normally.
bool TUnitPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == HPBarPanel && event->type() == QEvent::MouseButtonPress)
        HPBarMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    if (watched == HPBarPanel && event->type() == QEvent::Resize) SEdHitpointsChange();
    return QWidget::eventFilter(watched, event);
}

void TUnitPanel::ButSHideClick() {
    // Source places count from 1. Each stays seen by side 0 and becomes unseen for sides 1 to 9.
    for (size_t i = 1; i <= size_t(maxspecs); ++i)
        for (size_t side = 0; side < 10; ++side)
            specs[i].videt[side] = side == 0;
}

void TUnitPanel::ButSDelClick() {
    init_specs();
    // The hex bounds are taken from the map, so without one there is nothing to walk through.
    if (!map) return;
    // The hexes hold numbers of source places, which must go back to 0 along with the table or
    // they would still point at deleted sources. Each row has its own first and last column.
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            hexes[y][x].spec = 0;
}

// Leaves the present choice alone when the number is not in the list, for instance a weapon of
// another nation.
void TUnitPanel::choose_data(QComboBox* box, int32_t number) const {
    const int i = find_item_data(box, number);
    if (i >= 0) box->setCurrentIndex(i);
}

TUnitPanelSettings TUnitPanel::settings() const {
    TUnitPanelSettings s;
    s.nation = nation_of(RGNarod);
    s.side = CBStrana->currentIndex();
    s.x = SEdXS->value();
    s.y = SEdYS->value();
    s.hitpoints = SEdHitpoints->value();
    s.direction = SEdSmer->value();
    // With no tab chosen the index is -1, which becomes page 0.
    s.page = TUnitPage(std::clamp(PCVlastnosti->currentIndex(), 0, 3));
    s.sex_index = RGPohlavi->currentIndex();
    s.speed = SEdRychlost->value();
    s.strength = SEdSila->value();
    s.importance = SEdImp->value();
    s.class_number = combo_data(CBPovolani);
    for (size_t k = 0; k < 4; ++k) {
        s.base_skills[k] = SEdBSkill[k]->value();
        // Either levels gained or experience points; set_experience below says which, so the two
        // belong together.
        s.skill_gains[k] = SEdSkill[k]->value();
    }
    s.face_number = SEdXichtNum->value();
    s.aggressiveness = SEdAgresivity->value();
    s.voice = SEdVoice->value();
    s.ident = EdIdent->text().toStdString();
    s.gallery = EdGalery->text().toStdString();
    s.speaker = EdHerec->text().toStdString();
    s.name = EdJmeno->text().toStdString();
    s.random_direction = ChBNahodnySmer->isChecked();
    s.gallery_face = ChBFaceGalery->isChecked();
    s.set_experience = ChBSetExperience->isChecked();
    s.chassis = combo_data(CBPodvozek);
    // An empty list has row -1, so control and engine come out as 0, meaning none.
    s.control = CBRizeni->currentIndex() + 1;
    s.engine = CBMotor->currentIndex() + 1;
    s.weapon = combo_data(CBZbran);
    s.fuel = SEdFuel->value();
    s.building_type = combo_data(CBTypBud);
    s.level = SEdLevel->value();
    s.building_weapon = combo_data(CBWeapon);
    s.lab1 = combo_data(CBLab1);
    s.lab2 = combo_data(CBLab2);
    s.cans = SEdCans->value();
    s.oil = SEdOil->value();
    s.kelmium = SEdKelmium->value();
    s.step = SEdRozestup->value();
    s.all_directions = ChBVsechny->isChecked();
    s.build_stage = CBBuildStage->isChecked();
    s.source = CansRadio->isChecked()  ? TSourceChoice::crates
               : OilRadio->isChecked() ? TSourceChoice::oil
                                       : TSourceChoice::kelmium;
    for (size_t k = 0; k < 4; ++k)
        if (CratePages[k]->isChecked()) s.crate_page = int32_t(k);
    s.amount = SEdKolik->value();
    s.materialize = ChBMaterializovat->isChecked();
    s.bonus = BonusCheck->isChecked();
    return s;
}

// Writes a whole set of values into the form. The nation comes first because it decides the
// contents of the lists, from which the stored numbers are then looked up.
void TUnitPanel::show_settings(const TUnitPanelSettings& s) {
    const bool was = updating_;
    updating_ = true;
    RGNarod[size_t(std::clamp(s.nation, 0, 3))]->setChecked(true);
    fill_building_lists();
    fill_chassis_list();
    fill_class_list();
    updating_ = true;
    CBStrana->setCurrentIndex(std::clamp(s.side, 0, std::max(0, CBStrana->count() - 1)));
    SEdXS->setValue(s.x);
    SEdYS->setValue(s.y);
    SEdHitpoints->setValue(s.hitpoints);
    SEdSmer->setValue(s.direction);
    PCVlastnosti->setCurrentIndex(int(s.page));
    RGPohlavi->setCurrentIndex(s.sex_index);
    SEdRychlost->setValue(s.speed);
    SEdSila->setValue(s.strength);
    SEdImp->setValue(s.importance);
    const int cls = find_item_data(CBPovolani, s.class_number);
    // Unlike the choices made through choose_data(), a class that is not in the list clears the
    // selection, and update_class_controls() then hides the class fields.
    CBPovolani->setCurrentIndex(cls);
    ChBSetExperience->setChecked(s.set_experience);
    for (size_t k = 0; k < 4; ++k) {
        SEdBSkill[k]->setValue(s.base_skills[k]);
        SEdSkill[k]->setValue(s.skill_gains[k]);
    }
    EdGalery->setText(QString::fromStdString(s.gallery));
    ChBFaceGalery->setChecked(s.gallery_face);
    SEdXichtNum->setValue(s.face_number);
    SEdAgresivity->setValue(s.aggressiveness);
    SEdVoice->setValue(s.voice);
    EdIdent->setText(QString::fromStdString(s.ident));
    EdHerec->setText(QString::fromStdString(s.speaker));
    EdJmeno->setText(QString::fromStdString(s.name));
    // Set while the flag still silences the direction's handler, which would otherwise untick it.
    ChBNahodnySmer->setChecked(s.random_direction);
    choose_data(CBPodvozek, s.chassis);
    // Must come between the chassis and the parts: it empties and refills the part lists, so parts
    // chosen earlier would be lost.
    fill_vehicle_part_lists();
    updating_ = true;
    // For a chassis without part lists the count is 0, so the test fails and nothing is chosen.
    if (s.control >= 1 && s.control <= CBRizeni->count()) CBRizeni->setCurrentIndex(s.control - 1);
    if (s.engine >= 1 && s.engine <= CBMotor->count()) CBMotor->setCurrentIndex(s.engine - 1);
    choose_data(CBZbran, s.weapon);
    SEdFuel->setValue(s.fuel);
    const int type = find_item_data(CBTypBud, s.building_type);
    if (type >= 0) {
        // The hidden box and the icon list are moved to the same row together, since the silenced
        // handler does not carry one over to the other.
        CBTypBud->setCurrentIndex(type);
        BuildingList->setCurrentRow(type);
        BuildingList->scrollToItem(BuildingList->item(type));
    }
    SEdLevel->setValue(s.level);
    choose_data(CBWeapon, s.building_weapon);
    choose_data(CBLab1, s.lab1);
    choose_data(CBLab2, s.lab2);
    SEdCans->setValue(s.cans);
    SEdOil->setValue(s.oil);
    SEdKelmium->setValue(s.kelmium);
    SEdRozestup->setValue(s.step);
    ChBVsechny->setChecked(s.all_directions);
    CBBuildStage->setChecked(s.build_stage);
    (s.source == TSourceChoice::crates ? CansRadio
     : s.source == TSourceChoice::oil  ? OilRadio
                                       : KelmiumRadio)
        ->setChecked(true);
    CratePages[size_t(std::clamp(s.crate_page, 0, 3))]->setChecked(true);
    SEdKolik->setValue(s.amount);
    CrateList->setCurrentRow(s.amount - 1);
    ChBMaterializovat->setChecked(s.materialize);
    BonusCheck->setChecked(s.bonus);
    // From here on the displays that the silenced handlers would have kept up to date are
    // refreshed one by one.
    updating_ = was;
    update_class_controls();
    // No conversion: the loaded values already fit the experience box set above.
    update_experience_display(false);
    update_direction_images();
    // Comes after the labs are loaded, because it may correct them to suit the building's kind.
    CBTypBudChange();
    update_vehicle_check();
}

void TUnitPanel::create_tool_at_hex(int32_t x, int32_t y, TToolKeys keys, TToolButton button) {
    // The tool works on a copy of the form, which is written back either by the callback or after
    // the call.
    TUnitPanelSettings s = settings();
    bool loaded = false;
    // The namespace is spelled out because the plain name would find this method itself.
    kelm::create_tool_at_hex(x, y, keys, button, s, [&] {
        // The user's form is saved on the first callback, before show_settings() overwrites it.
        // Later callbacks during the same call just show the new values.
        if (!loaded) begin_editing();
        loaded = true;
        show_settings(s);
    });
    // Nothing was loaded for editing, but the call may have altered the settings, so the form is
    // brought into line with them.
    if (!loaded) show_settings(s);
    if (units_changed) units_changed();
}

void TUnitPanel::edit_unit_in_panel() {
    if (!edited_unit) return;
    begin_editing();
    // Starts from the present form, so fields that unit_to_settings() does not fill keep what they
    // show.
    TUnitPanelSettings s = settings();
    unit_to_settings(*edited_unit, s);
    show_settings(s);
}

void TUnitPanel::begin_editing() {
    // Saved just once per editing session. If a second unit is loaded before the first is
    // finished, the form would otherwise be saved with the first unit's values and the user's own
    // would be lost.
    if (!editing_) saved_ = settings();
    editing_ = true;
    ButOk->show();
    ButCancel->show();
}

// Puts the saved form back, whether the editing ended with Modify, Cancel or a new mission. The
// values of the edited unit are gone from the widgets afterwards, so they must be read before
// this.
void TUnitPanel::end_editing() {
    TUnitPanelSettings restored = saved_;
    show_settings(restored);
    editing_ = false;
    ButOk->hide();
    ButCancel->hide();
}

void TUnitPanel::ButOkClick() {
    // Without an edited unit nothing is written and the editing simply ends; ButCancelClick()
    // makes use of this.
    if (edited_unit) {
        TUnitPanelSettings s = settings();
        replace_edited_unit(s);
        if (units_changed) units_changed();
    }
    end_editing();
}

// Drops the references to the old mission's units before the form is restored, so no later click
// on Modify can write to one of them.
void TUnitPanel::mission_changed() {
    edited_unit = nullptr;
    create_unit_number = 0;
    if (editing_) end_editing();
}

void TUnitPanel::ButCancelClick() {
    // Cancelling is Modify without a unit: with the pointer cleared, ButOkClick() skips the write
    // and restores the saved form.
    edited_unit = nullptr;
    ButOkClick();
}

} // namespace kelm

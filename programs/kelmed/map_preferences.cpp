// The map preferences dialog.
#include "programs/kelmed/map_preferences.h"

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "editor/draw_switches.h"
#include "editor/mission_options.h"
#include "editor/mission_writer.h"
#include "front/game_screen.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/sight.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/ground_anims.h"
#include "pictures/water_colour.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/qt_text.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/game_data.h"
#include "rules/world_rules.h"
#include "sail/compiler/driver.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "session/mission_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelm {

namespace {

// Fills a three-page dialog from the mission's and editor's global settings and writes them back
// on Accept. Showing the dialog runs FormShow, which copies the globals into controls and into
// working copies of the colours and fog groups. ButAcceptClick checks the input and output files
// first, then stores the settings and refreshes the fog. The ground animation page works
// differently: its edits go into animground as they are made. Filling its controls emits the same
// signals as user edits, so showing_ tells anim_edited to ignore them. Colours are held with red
// in the low byte, then green, then blue.
QColor bgr(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The button doubles as a colour swatch: the style sheet gets the colour as #rrggbb text.
void paint_panel(QPushButton* panel, uint32_t colour) {
    panel->setStyleSheet(QString("background-color: %1").arg(bgr(colour).name()));
}

// The range also limits values set from code: 60 put into a 0 to 50 box shows as 50, and 50 is
// what Accept then reads.
QSpinBox* spin(QWidget* parent, int lo, int hi) {
    auto* s = new QSpinBox(parent);
    s->setRange(lo, hi);
    return s;
}

// A picture's name as the mission keeps it: relative to the first-searched folder archive (the
// mod's folder, else the game folder), with backslashes, when it lies inside it, as the
// archives find it again; else the full path.
std::string anim_file_name(const std::string& chosen) {
    // A PakDir of a single backslash does not count as a folder, and the game folder is tried
    // instead.
    if (GamePak_Dir && GamePak_Dir->PakDir != "\\") return GamePak_Dir->RemoveBasePath(chosen);
    std::string name = chosen;
    // rfind at position 0 is a prefix test and is case-sensitive. With ExeDir "C:/game/",
    // "C:/game/anims/a0000.bmp" becomes "anims\a0000.bmp". A path outside the folder keeps its
    // slashes as they were.
    if (!ExeDir.empty() && name.rfind(ExeDir, 0) == 0) {
        name = name.substr(ExeDir.size());
        std::replace(name.begin(), name.end(), '/', '\\');
    }
    return name;
}

} // namespace

TFMapOpt::TFMapOpt(TEditorPrompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setWindowTitle("Map Preferences");
    auto* column = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->addTab(build_map_page(), "Map");
    Pages->addTab(build_description_page(), "Description");
    Pages->addTab(build_anim_page(), "Ground Animations");
    column->addWidget(Pages, 1);
    // The buttons are passed in as members, so this call has to come before ButAccept is
    // connected.
    add_accept_cancel(*this, *column, ButAccept, ButCancel);
    connect(ButAccept, &QPushButton::clicked, this, [this] { ButAcceptClick(); });
}

QWidget* TFMapOpt::build_map_page() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel("Player's &Side", page), 0, 0);
    CBPlayer = new QComboBox(page);
    CBPlayer->installEventFilter(this);
    grid->addWidget(CBPlayer, 0, 1);
    auto* fog = new QHBoxLayout;
    fog->addWidget(new QLabel("Fog of War", page));
    const char* const fog_captions[3] = {"O&n", "&Off", "All &Visible"};
    // The index of a button is the value kept in mission_fog_choice. Radio buttons with the same
    // parent exclude one another, so no button group is needed.
    for (size_t i = 0; i < 3; ++i) {
        RGFog[i] = new QRadioButton(fog_captions[i], page);
        fog->addWidget(RGFog[i]);
    }
    auto* fog_side = new QLabel("&Fog Side", page);
    fog->addWidget(fog_side);
    CBCiFog = new QComboBox(page);
    CBCiFog->installEventFilter(this);
    // The buddy makes the label's Alt+F shortcut move the focus to the combo box.
    fog_side->setBuddy(CBCiFog);
    fog->addWidget(CBCiFog);
    grid->addLayout(fog, 1, 0, 1, 2);
    auto* sides = new QGridLayout;
    // Sides count from 1 and index the arrays directly, so only the grid row needs s - 1.
    for (int32_t s = 1; s <= 8; ++s) {
        ChBSide[size_t(s)] = new QCheckBox(QString("Side %1").arg(s), page);
        ButFog[size_t(s)] = new QPushButton(page);
        // Push buttons in a QDialog are auto-default, so without this Enter could press a fog
        // button.
        ButFog[size_t(s)]->setAutoDefault(false);
        sides->addWidget(ChBSide[size_t(s)], s - 1, 0);
        sides->addWidget(ButFog[size_t(s)], s - 1, 1);
        connect(ButFog[size_t(s)], &QPushButton::clicked, this, [this, s] { ButFogClick(s); });
    }
    grid->addLayout(sides, 2, 0, 1, 2);
    auto* form = new QFormLayout;
    // The loader takes at most 50 eagles and 50 waves.
    SEdEagles = spin(page, 0, 50);
    SEdSmallBird = spin(page, 0, 1000);
    SEdWaves = spin(page, 0, 50);
    form->addRow("Birds Requested", SEdEagles);
    form->addRow("Small Bird Prob.", SEdSmallBird);
    form->addRow("Waves Requested", SEdWaves);
    PanWaterCol = new QPushButton(page);
    PanWaveCol1 = new QPushButton(page);
    SEdWaveCol1 = spin(page, 1, 1000);
    form->addRow("Water", PanWaterCol);
    auto* wave = new QHBoxLayout;
    wave->addWidget(PanWaveCol1);
    wave->addWidget(SEdWaveCol1);
    form->addRow("Waves 1", wave);
    ButDefWaterCol = new QPushButton("Def Water Col", page);
    form->addRow(ButDefWaterCol);
    ChBMouseTexts = new QCheckBox("Mouse &Texts", page);
    form->addRow(ChBMouseTexts);
    grid->addLayout(form, 0, 2, 3, 1);
    for (QPushButton* b : {PanWaterCol, PanWaveCol1, ButDefWaterCol})
        b->setAutoDefault(false);
    // Hands over the member by reference, so the chosen colour lands in the dialog's working copy
    // and reaches the mission only on Accept.
    connect(PanWaterCol, &QPushButton::clicked, this,
            [this] { choose_colour(PanWaterCol, water_colour_); });
    connect(PanWaveCol1, &QPushButton::clicked, this,
            [this] { choose_colour(PanWaveCol1, wave_colour_); });
    connect(ButDefWaterCol, &QPushButton::clicked, this, [this] { ButDefWaterColClick(); });
    return page;
}

QWidget* TFMapOpt::build_description_page() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    LabMissionName = new QLabel(page);
    MemBriefing = new QPlainTextEdit(page);
    MemCoordinates = new QPlainTextEdit(page);
    for (QPlainTextEdit* m : {MemBriefing, MemCoordinates})
        m->setReadOnly(true);
    MemCoordinates->setMaximumHeight(40);
    column->addWidget(LabMissionName);
    column->addWidget(MemBriefing, 1);
    column->addWidget(MemCoordinates);
    auto* form = new QFormLayout;
    CBCampaign = new QComboBox(page);
    // Entries are added in number order, so the combo index is the campaign number itself; the
    // mission box below works the same way.
    for (int32_t c = 0; c < mission_campaign_count; ++c)
        CBCampaign->addItem(mission_campaign_label(c));
    CBMissionNumber = new QComboBox(page);
    for (int32_t n = 0; n < mission_number_count; ++n)
        CBMissionNumber->addItem(Utf8Text(mission_number_label(n)));
    CBAuthor = new QComboBox(page);
    CBAuthor->setEditable(true);
    CBAuthor->addItems({no_author_text, "---"});
    form->addRow("Campaign", CBCampaign);
    form->addRow("Mission", CBMissionNumber);
    form->addRow("Author", CBAuthor);
    column->addLayout(form);
    AnimateCheckBox = new QCheckBox("Animate Environment", page);
    skirmish_single_xp_check = new QCheckBox("Skirmish use Single XP multiplyer", page);
    column->addWidget(AnimateCheckBox);
    column->addWidget(skirmish_single_xp_check);
    MemComments = new QPlainTextEdit(page);
    MemComments->setPlaceholderText("Comments");
    MemComments->setToolTip("Comments");
    column->addWidget(MemComments, 1);
    auto* io = new QHBoxLayout;
    ChBUseWorkingIOFiles = new QCheckBox("&Working IO Files", page);
    EdInputFile = new QLineEdit(page);
    EdOutputFile = new QLineEdit(page);
    io->addWidget(ChBUseWorkingIOFiles);
    io->addWidget(new QLabel("Input:", page));
    io->addWidget(EdInputFile);
    io->addWidget(new QLabel("Output:", page));
    io->addWidget(EdOutputFile);
    column->addLayout(io);
    // toggled also fires when code changes the state, unlike clicked, so the field colours follow
    // the box in FormShow too.
    connect(ChBUseWorkingIOFiles, &QCheckBox::toggled, this, [this] { colour_file_fields(); });
    return page;
}

// The controls here edit the animground slot chosen in the list, through anim_selected for display
// and anim_edited for storage, and do not wait for ButAcceptClick.
QWidget* TFMapOpt::build_anim_page() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    LBAnims = new QListWidget(page);
    row->addWidget(LBAnims);
    auto* form = new QFormLayout;
    LabAnimNumber = new QLabel(page);
    LabAnimFile = new QLabel(page);
    SEdAnimFrames = spin(page, 0, MaxGroundAnimFrames);
    SEdAnimX = spin(page, -100000, 100000);
    SEdAnimY = spin(page, -100000, 100000);
    ButAnimFile = new QPushButton("B", page);
    auto* file = new QHBoxLayout;
    file->addWidget(LabAnimFile, 1);
    file->addWidget(ButAnimFile);
    form->addRow("Number", LabAnimNumber);
    form->addRow("Frames", SEdAnimFrames);
    form->addRow("File", file);
    form->addRow("X", SEdAnimX);
    form->addRow("Y", SEdAnimY);
    ButNewAnim = new QPushButton("new", page);
    ButDeleteAnim = new QPushButton("delete", page);
    form->addRow(ButNewAnim, ButDeleteAnim);
    row->addLayout(form, 1);
    for (QPushButton* b : {ButAnimFile, ButNewAnim, ButDeleteAnim})
        b->setAutoDefault(false);
    connect(LBAnims, &QListWidget::currentRowChanged, this, [this] { anim_selected(); });
    // valueChanged fires for setValue as well as for typing, which is why anim_edited has to test
    // showing_.
    for (QSpinBox* s : {SEdAnimFrames, SEdAnimX, SEdAnimY})
        connect(s, &QSpinBox::valueChanged, this, [this] { anim_edited(); });
    connect(ButNewAnim, &QPushButton::clicked, this, [this] { ButNewAnimClick(); });
    connect(ButDeleteAnim, &QPushButton::clicked, this, [this] { ButDeleteAnimClick(); });
    connect(ButAnimFile, &QPushButton::clicked, this, [this] { ButAnimFileClick(); });
    return page;
}

// Digit keys pick a side directly in the two side boxes. Returning true consumes the key, so the
// combo box's own keyboard search does not also act on it.
bool TFMapOpt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CBPlayer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key >= Qt::Key_0 && key <= Qt::Key_8) {
            // Entry 0 is "all sides", so the digit is the index: key 3 selects entry 3, "Side 3".
            CBPlayer->setCurrentIndex(key - Qt::Key_0);
            return true;
        }
    }
    if (watched == CBCiFog && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key >= Qt::Key_1 && key <= Qt::Key_8) {
            // This box has no "all sides" entry, so key 3 selects index 2, "Side 3". Keys 0 and 9
            // go on to the combo box.
            CBCiFog->setCurrentIndex(key - Qt::Key_1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gives a side from 1 to 9 in every case. A shown_fog_side of 4 gives 4; if it is 0, ktery_hrac
// decides, with 0 raised to 1 and 12 lowered to 9. FormShow and ButAcceptClick both use it, so
// Accept can tell whether the fog side was changed.
int32_t displayed_fog_side() {
    return shown_fog_side >= 1 && shown_fog_side <= 9 ? shown_fog_side
                                                      : std::clamp(ktery_hrac, 1, 9);
}

// The controls are filled before the base class handles the event, and again at a later showing,
// so the dialog starts from the current globals.
void TFMapOpt::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFMapOpt::FormShow() {
    showing_ = true;
    // The global switches the animation off while the box switches it on, so the value is inverted
    // here and again on Accept.
    AnimateCheckBox->setChecked(!vypnout_animace_stromu);
    skirmish_single_xp_check->setChecked(skirmish_single_xp);
    // A number outside the list is shown as the nearest entry, for example -1 as entry 0, and
    // Accept then stores that entry.
    CBCampaign->setCurrentIndex(std::clamp(mission_campaign, 0, mission_campaign_count - 1));
    CBMissionNumber->setCurrentIndex(std::clamp(mission_number, 0, mission_number_count - 1));
    CBAuthor->setEditText(Utf8Text(author_shown(mission_author)));
    ChBUseWorkingIOFiles->setChecked(use_working_input_output);
    EdInputFile->setText(Utf8Text(mission_input_file));
    EdOutputFile->setText(Utf8Text(mission_output_file));
    // Needed besides the toggled signal, which stays silent when setChecked leaves the box as it
    // was.
    colour_file_fields();

    std::ifstream comments(comments_file(mission_name), std::ios::binary);
    std::stringstream text;
    // A comments file that cannot be opened leaves the text empty and raises no message.
    if (comments) text << comments.rdbuf();
    MemComments->setPlainText(Utf8Text(text.str()));
    // Accept writes the comments file only when this flag is set, so loading the text must not
    // count as an edit.
    MemComments->document()->setModified(false);

    const TMissionDescription d = mission_description(mission_strings);
    LabMissionName->setText(Utf8Text(d.title));
    MemBriefing->setPlainText(Utf8Text(d.briefing));
    MemCoordinates->setPlainText(Utf8Text(d.place));

    // Both lists are rebuilt at each showing because their swatches take the colours from
    // defsides. In CBPlayer the index is the side; in CBCiFog it is the side minus 1.
    CBPlayer->clear();
    CBPlayer->addItem("all sides");
    CBCiFog->clear();
    for (int32_t s = 1; s <= 9; ++s) {
        QPixmap swatch(12, 12);
        // Sides above maxsides get black, and defsides is not read for them.
        swatch.fill(bgr(s <= maxsides ? defsides.sides[size_t(s)].color : 0));
        CBPlayer->addItem(QIcon(swatch), QString("Side %1").arg(s));
        CBCiFog->addItem(QIcon(swatch), QString("Side %1").arg(s));
    }
    CBPlayer->setCurrentIndex(std::clamp(ktery_hrac, 0, 9));
    CBCiFog->setCurrentIndex(displayed_fog_side() - 1);
    for (size_t i = 0; i < 3; ++i)
        RGFog[i]->setChecked(int32_t(i) == mission_fog_choice);
    // -1 matches no slot, so the page opens with no animation selected.
    list_anims(-1);
    SEdWaves->setValue(kolik_tekoucich_vlnek);
    SEdWaveCol1->setValue(koef_vlnky1);
    wave_colour_ = uint32_t(barva_vlnky1) & 0xFFFFFF;
    // The water colour is kept in a hicolor format, so it is expanded for the dialog and packed
    // again on Accept.
    water_colour_ = hicolor_to_color(barva_vody) & 0xFFFFFF;
    paint_panel(PanWaveCol1, wave_colour_);
    paint_panel(PanWaterCol, water_colour_);
    ChBMouseTexts->setChecked(textiky);
    SEdEagles->setValue(eagles_requested);
    SEdSmallBird->setValue(small_bird_probability);

    for (int32_t s = 1; s <= 8; ++s) {
        QCheckBox* box = ChBSide[size_t(s)];
        box->setChecked(fog_act[size_t(s)]);
        // The palette is copied, changed and set back, as the widget hands out only a const
        // reference; the font below is treated the same way.
        QPalette pal = box->palette();
        pal.setColor(QPalette::WindowText,
                     bgr(s <= maxsides ? defsides.sides[size_t(s)].color : 0));
        box->setPalette(pal);
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        // ButFogClick cycles this copy, and side_fog keeps its old groups until Accept.
        fog_groups_[size_t(s)] = side_fog[size_t(s)];
        ButFog[size_t(s)]->setText(QString("fog %1").arg(fog_groups_[size_t(s)]));
    }
    showing_ = false;
}

// Only the background changes. The names can be edited with the box off, and Accept stores them
// either way.
void TFMapOpt::colour_file_fields() {
    const QColor back =
        ChBUseWorkingIOFiles->isChecked() ? QColor(Qt::white) : palette().color(QPalette::Button);
    for (QLineEdit* e : {EdInputFile, EdOutputFile}) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, back);
        e->setPalette(pal);
    }
}

void TFMapOpt::ButFogClick(int32_t side) {
    // A reference, so stepping the group updates the dialog's copy as well as the button's text.
    int32_t& group = fog_groups_[size_t(side)];
    group = next_fog_group(group);
    ButFog[size_t(side)]->setText(QString("fog %1").arg(group));
}

void TFMapOpt::ButDefWaterColClick() {
    // Red 181, green 231 and blue 222 pack to 0xDEE7B5; the water's 0, 117 and 115 pack to
    // 0x737500. Only the working copies and swatches change until Accept.
    wave_colour_ = 181u | 231u << 8 | 222u << 16;
    water_colour_ = 0u | 117u << 8 | 115u << 16;
    paint_panel(PanWaveCol1, wave_colour_);
    paint_panel(PanWaterCol, water_colour_);
}

void TFMapOpt::choose_colour(QPushButton* panel, uint32_t& colour) {
    QColor c = bgr(colour);
    // When the choice is cancelled, both the colour and its swatch stay as they were.
    if (!prompts_.choose_color(c)) return;
    // The reverse of bgr: red 255, green 128, blue 0 gives 0x0080FF.
    colour = uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
    paint_panel(panel, colour);
}

void TFMapOpt::ButAcceptClick() {
    const char* error =
        working_files_error(ChBUseWorkingIOFiles->isChecked(), EdInputFile->text().toStdString(),
                            EdOutputFile->text().toStdString());
    // No error is an empty string, not a null pointer. The test comes before any setting is
    // stored, so a refusal changes nothing and leaves the dialog open.
    if (*error) {
        prompts_.message("Error", error);
        return;
    }
    vypnout_animace_stromu = !AnimateCheckBox->isChecked();
    skirmish_single_xp = skirmish_single_xp_check->isChecked();
    mission_campaign = CBCampaign->currentIndex();
    mission_number = CBMissionNumber->currentIndex();
    mission_author = author_stored(CBAuthor->currentText().toStdString());
    use_working_input_output = ChBUseWorkingIOFiles->isChecked();
    mission_input_file = EdInputFile->text().toStdString();
    mission_output_file = EdOutputFile->text().toStdString();
    if (MemComments->document()->isModified()) {
        const std::string path = comments_file(mission_name);
        std::error_code failed;
        // The error_code overload does not throw. Its result is not tested, because a missing
        // folder shows up when the file fails to open.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failed);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << MemComments->toPlainText().toStdString();
        // Closing flushes the buffer, so the test after it catches failed writes as well as a
        // failed open.
        out.close();
        if (!out) {
            prompts_.message("Error", Utf8Text("Cannot create file " + path));
            return;
        }
        MemComments->document()->setModified(false);
    }
    // The interface is rebuilt only when the side differs. The index is stored as it is, with 0
    // for all sides.
    if (CBPlayer->currentIndex() != ktery_hrac) {
        ktery_hrac = CBPlayer->currentIndex();
        interface_rebuild_request = true;
    }
    kolik_tekoucich_vlnek = SEdWaves->value();
    koef_vlnky1 = SEdWaveCol1->value();
    barva_vlnky1 = int32_t(wave_colour_);
    barva_vody = color_to_hicolor(water_colour_);
    textiky = ChBMouseTexts->isChecked();
    eagles_requested = SEdEagles->value();
    small_bird_probability = SEdSmallBird->value();
    for (size_t i = 0; i < 3; ++i)
        if (RGFog[i]->isChecked()) mission_fog_choice = int32_t(i);
    // With ktery_hrac unchanged, leaving the box alone keeps shown_fog_side as it was. A value
    // outside 1 to 9 then goes on following ktery_hrac instead of being fixed to the side on
    // display.
    if (CBCiFog->currentIndex() + 1 != displayed_fog_side()) {
        shown_fog_side = CBCiFog->currentIndex() + 1;
        zmena_zobr_fogu();
        fog_trava_reset();
    }
    // The editor shows the map without fog; the choice is what the saves write.
    druh_fogu = 1;
    for (int32_t s = 1; s <= 8; ++s) {
        fog_act[size_t(s)] = ChBSide[size_t(s)]->isChecked();
        side_fog[size_t(s)] = fog_groups_[size_t(s)];
        reset_LOS();
    }
    // Runs whether or not the fog side changed, because the loop above may have altered the active
    // sides and their fog groups.
    zmena_zobr_fogu();
    fog_trava_reset();
    // Comes last because it closes the dialog; the error returns above skip it and keep the dialog
    // open.
    accept();
}

// The slot is read from the item's data, not from its row, because free slots are not listed. With
// slots 0 and 2 in use, row 1 is slot 2. No selection gives -1.
int32_t TFMapOpt::selected_anim() const {
    const QListWidgetItem* item = LBAnims->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TFMapOpt::list_anims(int32_t select) {
    // Clearing the list and choosing an item emit currentRowChanged, and the flag keeps the
    // refills this causes from being stored as edits.
    showing_ = true;
    LBAnims->clear();
    for (int32_t slot = 0; slot < MaxGroundAnims; ++slot) {
        if (!animground[size_t(slot)]) continue;
        auto* item = new QListWidgetItem(QString::number(slot), LBAnims);
        item->setData(Qt::UserRole, slot);
        if (slot == select) LBAnims->setCurrentItem(item);
    }
    showing_ = false;
    // Called directly because the row signal may not fire, for example when nothing was selected
    // before or after. The controls then still show the final state.
    anim_selected();
}

void TFMapOpt::anim_selected() {
    const int32_t slot = selected_anim();
    const tanimground* a = slot >= 0 ? animground[size_t(slot)].get() : nullptr;
    // The old value is restored at the end rather than set to false, since list_anims can trigger
    // this method while its own guard is up.
    const bool shown = showing_;
    showing_ = true;
    LabAnimNumber->setText(a ? QString::number(slot) : QString());
    SEdAnimFrames->setValue(a ? a->frames : 0);
    // With 0 frames the file name and position are not shown; the page says "no file" and gives 0
    // for X and Y.
    const bool file = a && a->frames > 0;
    LabAnimFile->setText(file ? Utf8Text(a->basefile) : "no file");
    // The boxes show positions shifted by 56 and 96, and anim_edited subtracts the same amounts. A
    // base_x of 44 shows as 100, and typing 100 stores 44 again. Both places have to change
    // together.
    SEdAnimX->setValue(file ? a->base_x + 56 : 0);
    SEdAnimY->setValue(file ? a->base_y + 96 : 0);
    for (QWidget* w : {static_cast<QWidget*>(SEdAnimFrames), static_cast<QWidget*>(SEdAnimX),
                       static_cast<QWidget*>(SEdAnimY), static_cast<QWidget*>(ButAnimFile),
                       static_cast<QWidget*>(ButDeleteAnim)})
        w->setEnabled(a != nullptr);
    showing_ = shown;
}

// Stores all three values whichever box changed. The slot is checked again because a free one
// holds a null pointer.
void TFMapOpt::anim_edited() {
    if (showing_) return;
    const int32_t slot = selected_anim();
    if (slot < 0 || !animground[size_t(slot)]) return;
    tanimground& a = *animground[size_t(slot)];
    a.frames = SEdAnimFrames->value();
    a.base_x = SEdAnimX->value() - 56;
    a.base_y = SEdAnimY->value() - 96;
}

void TFMapOpt::ButNewAnimClick() {
    // Takes the lowest free slot: with 0, 1 and 3 in use the new animation gets 2. The message
    // appears only when all MaxGroundAnims slots are taken.
    for (int32_t slot = 0; slot < MaxGroundAnims; ++slot)
        if (!animground[size_t(slot)]) {
            animground[size_t(slot)] = std::make_unique<tanimground>();
            list_anims(slot);
            return;
        }
    prompts_.message("Error", "too many!");
}

void TFMapOpt::ButDeleteAnimClick() {
    const int32_t slot = selected_anim();
    if (slot < 0) return;
    animground_kill(slot);
    // The list is rebuilt from animground with nothing selected, which also disables the editing
    // controls.
    list_anims(-1);
}

void TFMapOpt::ButAnimFileClick() {
    const int32_t slot = selected_anim();
    if (slot < 0 || !animground[size_t(slot)]) return;
    // The filters offer only names ending in 0000. An empty result means no file was chosen, and
    // the slot is left alone.
    const QString file =
        prompts_.choose_open_file("Ground Animation", "BMP (*0000.bmp);;LayerImage (*0000.li)");
    if (file.isEmpty()) return;
    animground[size_t(slot)]->basefile = anim_file_name(file.toStdString());
    // Gets only the slot number, so basefile has to be set first. The list is refilled afterwards
    // to show the new name with the same slot selected.
    animground_update(slot);
    list_anims(slot);
}

} // namespace kelm

// The developer panel, the wind graph and the memory status window; see develop_windows.h.
#include "programs/kelmed/develop_windows.h"

#include "core/startup/global_routines.h"
#include "core/startup/reg_tree.h"
#include "drawing/ground_layer.h"
#include "drawing/picture_tables.h"
#include "drawing/shared_sprites.h"
#include "drawing/sprite_tables.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_sprites.h"
#include "editor/draw_switches.h"
#include "editor/dummy_ground.h"
#include "editor/editor_state.h"
#include "editor/grass_tools.h"
#include "editor/layer_windows.h"
#include "editor/map_repairs.h"
#include "faces/gallery_memory.h"
#include "map/drive_tests.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/wind.h"
#include "pictures/ground_sectors.h"
#include "pictures/layer.h"
#include "pictures/picset.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/tool_windows.h"
#include "rules/bio_rules.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "rules/media_rules.h"
#include "rules/people_rules.h"
#include "rules/tech_rules.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"
#include "sail/compiler/driver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <malloc.h>
#include <random>
#include <set>

namespace kelm {

// Gives the editor its diagnostic tools: a panel that chooses which map figures are computed and
// how they are shown, a graph of the wind, and a table of the memory taken by graphics and rules
// tables. TDevelopWindows creates the panel, which in turn creates the graph, and ties them to
// menu items; the memory window is built afresh for each opening. Drawn frames and game ticks
// arrive through frame_drawn and game_ticked, which drive the panel's periodic refresh and the
// graph. The controls write straight to shared globals such as infomode and autosave_seconds, and
// some values are also stored through GameOpt or EditorOpt.
const std::array<const char*, 19> info_kind_names = {"Blocking",
                                                     "Terrain for humans",
                                                     "Terrain for vehicles",
                                                     "Height",
                                                     "Objects",
                                                     "Search map1",
                                                     "Search map7",
                                                     "Step cost for humans",
                                                     "Step cost for vehicles",
                                                     "Blocking directions",
                                                     "Terrain",
                                                     "Slope",
                                                     "Objects - drawing",
                                                     "Arrays visibility",
                                                     "Search goals1",
                                                     "Search goals7",
                                                     "Fog",
                                                     "HexType",
                                                     "Fleky (count)"};

// The result is -1 when nothing is shown, whatever the other two boxes say. Otherwise zeros adds 1
// and hex adds 2, so hex alone gives 2 and both together give 3.
int32_t info_mode_of(bool show, bool zeros, bool hex) {
    if (!show) return -1;
    return (zeros ? 1 : 0) + (hex ? 2 : 0);
}

namespace {

// The range goes in first because setValue clamps to the range in force: under Qt's default of 0
// to 99 a value of 300 would be cut to 99. Callers connect to valueChanged afterwards, so the
// starting value does not fire their handlers.
QSpinBox* spin(QWidget* parent, int32_t lo, int32_t hi, int32_t value) {
    auto* s = new QSpinBox(parent);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

// ---- Memory ---------------------------------------------------------------------------------

// A sprite set's pictures' data and the set's own overhead.
int64_t picset_memory(const TPicSet& set) {
    int64_t n = int64_t(sizeof(TPicSet)) + set.tr_size + int64_t(set.fst.size() * sizeof(int16_t));
    for (const auto& pic : set.pics_list) {
        if (!pic) continue;
        // The special data counts for each picture present, the pixel data only while it is
        // loaded.
        n += int64_t(sizeof(TPic)) + pic->spec_size + (pic->data ? pic->size : 0);
    }
    return n;
}

// Adds up the memory of many sprite sets, skipping empty slots. With per_set at 1024, a set of
// 5000 bytes adds 6024. A set found in two slots is added twice; building_memory avoids that by
// collecting pointers first.
struct TSum {
    int64_t bytes = 0;
    int64_t per_set = 0; // added for every loaded set
    void add(const PPicSet& set) {
        if (set) bytes += picset_memory(*set) + per_set;
    }
    template <typename A> void add_all(const A& sets) {
        for (const auto& s : sets)
            add(s);
    }
};

int64_t people_memory() {
    TSum s{0, 1024};
    for (const TPeopleSets* t : {&pg_lidi, &pg_lidi_stin, &pg_smrti, &pg_smrti_stin})
        for (const auto& nation : *t)
            for (const auto& cls : nation)
                s.add_all(cls);
    for (const auto& sex : pg_hlavy)
        s.add_all(sex);
    return s.bytes;
}

int64_t vehicle_memory() {
    TSum s{0, 1024};
    s.add_all(pg_npodv);
    s.add_all(pg_npodv_stin);
    s.add_all(pg_kola);
    s.add_all(pg_motory);
    s.add_all(pg_rizeni);
    s.add_all(pg_zbrane);
    s.add_all(pg_modzbrane);
    return s.bytes;
}

// The building types' sets, each counted once however many directions share it.
int64_t building_memory() {
    // Directions can share a set, so the pointers are made unique before anything is added: one
    // set standing in six directions is counted once.
    std::set<const TPicSet*> sets;
    for (const auto* table : {&pg_budovy_new, &pg_budovy_stin_new})
        for (const TDirPics& dirs : *table)
            sets.insert(dirs.begin(), dirs.end());
    for (const TDirAnimPics& dirs : pg_budovy_anim)
        for (const auto& anims : dirs)
            sets.insert(anims.begin(), anims.end());
    sets.insert(pg_budovy_place.begin(), pg_budovy_place.end());
    // The empty slots have collapsed into a single null entry, which must go before the loop below
    // dereferences the pointers.
    sets.erase(nullptr);
    TSum s{0, 1024};
    for (const TPicSet* set : sets)
        s.bytes += picset_memory(*set) + s.per_set;
    s.add_all(pg_budovy_efekty);
    return s.bytes;
}

int64_t grass_memory() {
    TSum s;
    for (const auto& type : pg_grass)
        for (const auto& kind : type)
            s.add_all(kind);
    return s.bytes;
}

int64_t cursor_memory() {
    // A hundred slots count four kilobytes each, loaded or not; then the loaded sets and the
    // three click markers.
    TSum s{100 * 4 * 1024, 0};
    s.add_all(pg_kurzory);
    s.add_all(pg_kliknahex);
    return s.bytes;
}

int64_t area_memory() {
    int64_t n = 0;
    // Counts one byte per cell of the selection's rectangle plus a fixed 52, so 10 by 20 gives
    // 252. The cast widens the product to 64 bits before multiplying.
    for (const auto& a : areas)
        if (a && a->sel) n += int64_t(a->sel->dx) * a->sel->dy + 52;
    return n;
}

int64_t ground_memory() {
    // The ground sectors' own count is used when they are ready, otherwise that of the single
    // ground image; -1 means that neither is there.
    if (grsec_ready()) return grsec_allocated;
    if (U_ground::image256) return U_ground::image256->allocated;
    return -1;
}

// The rules database's tables.
int64_t gameinit_memory() {
    // sizeof measures the table objects themselves, so the figure is the same whatever the tables
    // hold, and memory reached through pointers in them is not included.
    return int64_t(sizeof(defbuildings) + sizeof(defenviroments) + sizeof(defml) +
                   sizeof(defExplosion) + sizeof(defExclamations) + sizeof(defvoices) +
                   sizeof(defmusic) + sizeof(defhumans) + sizeof(deftechs) + sizeof(deftechgroups) +
                   sizeof(defupgrades) + sizeof(defshapes) + sizeof(defvehicles) +
                   sizeof(defobjects) + sizeof(defsides) + sizeof(defNationality) +
                   sizeof(defNames));
}

int64_t all_picsets_memory() {
    int64_t n = 0;
    // Without a log the answer is 0. The log holds untyped pointers and the cast is unchecked, so
    // each entry must be a live TPicSet. No per-set extra is added, so this need not agree with
    // the rows for single kinds.
    if (pslog)
        for (const void* p : pslog->List())
            n += picset_memory(*static_cast<const TPicSet*>(p));
    return n;
}

} // namespace

// ---- Wind graph -----------------------------------------------------------------------------

TFWind::TFWind(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Wind");
    auto* column = new QVBoxLayout(this);
    ImGraph = new QLabel(this);
    ImGraph->setFixedSize(graph_w, graph_h);
    column->addWidget(ImGraph);
    auto* row = new QHBoxLayout;
    LabValue = new QLabel(this);
    SEdRychlost = spin(this, 1, 600, 1);
    SEdKlid = spin(this, 1, 1000, 4);
    row->addWidget(LabValue, 1);
    row->addWidget(SEdRychlost);
    row->addWidget(SEdKlid);
    column->addLayout(row);
    // The handlers run only on a later change, so the starting 1 and 4 in the boxes are not
    // written to the wind's globals by opening the graph.
    connect(SEdRychlost, &QSpinBox::valueChanged, this, [](int v) { nestalost_vetru = v; });
    connect(SEdKlid, &QSpinBox::valueChanged, this, [](int v) { klidnost_vetru = v; });
    // The graph starts with the wind's own count: no stretch drawn yet.
    set_wind_time(0, -1, -1);
    // The wind's present value and spread are read and set again, with 0 for the first and third
    // values, so restarting the count does not change the strength.
    double y1 = 0, y = 0, y2 = 0, spread = 0;
    get_wind(y1, y, y2, spread);
    set_wind(0, y, 0, spread);
    graph_ = QImage(graph_w, graph_h, QImage::Format_RGB32);
    clear_graph();
}

void TFWind::clear_graph() {
    graph_.fill(Qt::black);
    QPainter p(&graph_);
    p.setPen(QColor(192, 192, 192));
    // The guide lines stand at the values 100 and 50, using the same formula as Plot: a value v
    // lies on row graph_h - v - 1, with 0 on the bottom row.
    p.drawLine(0, graph_h - 100 - 1, graph_w - 1, graph_h - 100 - 1);
    p.setPen(QColor(96, 96, 96));
    p.drawLine(0, graph_h - 50 - 1, graph_w - 1, graph_h - 50 - 1);
    ImGraph->setPixmap(QPixmap::fromImage(graph_));
}

void TFWind::Plot() {
    const twind& w = current_wind();
    // The column is the wind's own count less the count at which the present page began.
    int32_t x = w.x - origin_;
    // Past the right edge the graph starts a new page. If the width were 300, count 310 on the
    // first page would clear the picture, move origin_ to 300 and land in column 10. A call turns
    // one page at most; a point still outside is not drawn.
    if (x >= graph_w) {
        clear_graph();
        origin_ += graph_w;
        x = w.x - origin_;
    }
    if (x >= 0 && x < graph_w) {
        const auto put = [this, x](double v, QColor c) {
            const int32_t y = graph_h - int32_t(std::lround(v)) - 1;
            // Values off the scale are dropped, since a pixel may be set only inside the image.
            if (y >= 0 && y < graph_h) graph_.setPixelColor(x, y, c);
        };
        // The three points share a column and later ones overwrite earlier ones, so the wind's
        // value, drawn last, stays visible where they meet. It is white when the count stands at
        // x2 and red otherwise.
        put(w.y + w.rozptyl, QColor(128, 128, 0));
        put(w.rozptyl, QColor(0, 128, 128));
        put(w.y, w.x == w.x2 ? QColor(Qt::white) : QColor(255, 0, 0));
        ImGraph->setPixmap(QPixmap::fromImage(graph_));
    }
    LabValue->setText(QString("%1  %2").arg(std::lround(w.y)).arg(std::lround(w.rozptyl)));
}

// ---- Memory status --------------------------------------------------------------------------

TFMemState::TFMemState(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Memory State");
    auto* column = new QVBoxLayout(this);
    SG = new QTableWidget(35, 3, this);
    SG->horizontalHeader()->hide();
    SG->verticalHeader()->hide();
    column->addWidget(SG, 1);
    auto* row = new QHBoxLayout;
    Button2 = new QPushButton("Calculate", this);
    Button1 = new QPushButton("Hide", this);
    row->addWidget(Button2);
    row->addWidget(Button1);
    column->addLayout(row);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { reject(); });
    resize(420, 700);
}

void TFMemState::showEvent(QShowEvent* event) {
    // The labels and the two counts are renewed at each showing, while the byte figures wait for
    // "Calculate".
    lay_out();
    QDialog::showEvent(event);
}

void TFMemState::lay_out() {
    const auto cell = [this](int r, int c, const QString& text) {
        // The table takes ownership of the item and deletes the one it replaces, so filling a cell
        // again does not leak.
        SG->setItem(r, c, new QTableWidgetItem(text));
    };
    int32_t environments = 0;
    // The slots run from 1 to nprekazek and may be empty, so the occupied ones have to be counted.
    for (int32_t i = 1; i <= nprekazek; ++i)
        if (prekazky[i]) ++environments;
    cell(0, 0, "Environ. count");
    cell(0, 1, QString::number(environments));
    cell(0, 2, "50000(max)");
    cell(1, 0, "Units count");
    cell(1, 1, QString::number(njednotek));
    cell(1, 2, "20000(max)");
    // The order must match the bytes array in Button2Click, as both are laid out from row 3:
    // "Cursors" has index 6 in each and so takes row 9. A new kind needs an entry in both, and the
    // rows below start at 18.
    const char* const rows[14] = {"People", "Vehicles", "Buildings",  "Crates",    "Environments",
                                  "Grass",  "Cursors",  "Explosions", "Sib. exp.", "Ground craters",
                                  "Ground", "Faces",    "GameInit",   "Areas"};
    for (int r = 0; r < 14; ++r)
        cell(3 + r, 0, rows[r]);
    cell(18, 0, "Total");
    cell(20, 0, "Heap");
    cell(22, 0, "All PICSETs");
    cell(23, 0, "All LAYERs");
}

void TFMemState::Button2Click() {
    TSum crates{0, 1024};
    crates.add_all(pg_bed);
    crates.add_all(pg_artefact);
    TSum environments{0, 1024};
    environments.add_all(pg_prostredi);
    environments.add_all(pg_prostredi_stin);
    TSum explosions, kelmite, craters;
    explosions.add_all(pg_exploze);
    kelmite.add_all(pg_sib_new);
    craters.add_all(pg_kratery);
    // The values stand in the order of the names in lay_out; only these fourteen go into the
    // total.
    const std::array<int64_t, 14> bytes = {
        people_memory(),    vehicle_memory(), building_memory(), crates.bytes,
        environments.bytes, grass_memory(),   cursor_memory(),   explosions.bytes,
        kelmite.bytes,      craters.bytes,    ground_memory(),   galleries_picture_bytes(),
        gameinit_memory(),  area_memory()};
    int64_t total = 0;
    const auto put = [this](int r, int64_t n) {
        SG->setItem(r, 1, new QTableWidgetItem(QString::number(n)));
        SG->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(BytesToString(n))));
    };
    for (size_t r = 0; r < bytes.size(); ++r) {
        put(3 + int(r), bytes[r]);
        total += bytes[r];
    }
    put(18, total);
    // glibc's mallinfo2 reports sizes as size_t, so they do not wrap at 2 GB. The sum takes the
    // bytes in use in the arenas and those in blocks mapped directly. It covers the program's
    // other malloc memory too, so it is a separate measure from the total above.
    const struct mallinfo2 heap = mallinfo2();
    put(20, int64_t(heap.uordblks + heap.hblkhd));
    put(22, all_picsets_memory());
    put(23, layers_total_allocated());
}

// ---- Developer panel ------------------------------------------------------------------------

TFDevelop::TFDevelop(TFEdMain& window, TToolWindows& tools)
    : QWidget(&window, Qt::Tool | Qt::WindowStaysOnTopHint), window_(window), tools_(tools) {
    setWindowTitle("Develop Info");
    auto* column = new QVBoxLayout(this);
    auto* info = new QHBoxLayout;
    ChBInfo = new QCheckBox("&Show", this);
    ChBInfoNuly = new QCheckBox("&Zeros", this);
    ChBInfoHexa = new QCheckBox("&Hex", this);
    for (QCheckBox* b : {ChBInfo, ChBInfoNuly, ChBInfoHexa}) {
        info->addWidget(b);
        // clicked comes from the user only, not from setChecked, so recompute_info can tick "Show"
        // and call ChBInfoClick itself without running it twice.
        connect(b, &QCheckBox::clicked, this, [this] { ChBInfoClick(); });
    }
    ChBInfoNuly->setEnabled(false);
    ChBInfoHexa->setEnabled(false);
    column->addLayout(info);
    auto* kind = new QHBoxLayout;
    CBInfo = new QComboBox(this);
    // The position in the list is the kind number handed to nastav_infocisla, and the shortcut
    // boxes store the same index, so reordering the names would change what a saved choice means.
    for (const char* name : info_kind_names)
        CBInfo->addItem(name);
    SEdSmerInfo = spin(this, 0, 6, 6);
    ButInfoRefresh = new QPushButton("R", this);
    kind->addWidget(CBInfo, 1);
    kind->addWidget(SEdSmerInfo);
    kind->addWidget(ButInfoRefresh);
    column->addLayout(kind);
    // activated fires only on a choice by the user, so ResetInfo can go back to the first kind
    // without recomputing and turning the display on.
    connect(CBInfo, &QComboBox::activated, this, [this] { recompute_info(); });
    connect(SEdSmerInfo, &QSpinBox::valueChanged, this, [this] { recompute_info(); });
    connect(ButInfoRefresh, &QPushButton::clicked, this, [this] { recompute_info(); });

    auto* form = new QFormLayout;
    const char* const shortcut_labels[3] = {"Shift+I", "Ctrl+I", "Alt+I"};
    for (size_t i = 0; i < 3; ++i) {
        QComboBox* box = DXILCB[i] = new QComboBox(this);
        for (const char* name : info_kind_names)
            box->addItem(name);
        const std::string key = "DXILCB" + std::to_string(i + 1);
        // A stored index outside the list is pulled to its ends: with 19 names, 25 becomes 18 and
        // -1 becomes 0. Without GameOpt the first kind is taken. This runs before the connection
        // below, so reading a choice does not write it back.
        box->setCurrentIndex(std::clamp(GameOpt ? GameOpt->ReadInt(key, 0) : 0, 0,
                                        int32_t(info_kind_names.size()) - 1));
        form->addRow(shortcut_labels[i], box);
        // The key is captured by value because the string ends with this turn of the loop.
        connect(box, &QComboBox::currentIndexChanged, this, [key](int v) {
            if (GameOpt) GameOpt->WriteInt(key, v);
        });
    }
    SEdRefresh = spin(this, 0, 99, 60);
    form->addRow("Refresh everyth", SEdRefresh);
    // A value of 0 turns the periodic refresh off, as Tick then returns at once.
    connect(SEdRefresh, &QSpinBox::valueChanged, this, [this](int v) {
        tools_.minimap_refresh_frames = v;
        if (GameOpt) GameOpt->WriteInt("DXILRF", v);
    });
    tools_.minimap_refresh_frames = 60;
    SEdAutoSave = spin(this, 0, 1200, autosave_seconds);
    SEdAutoSave->setSingleStep(30);
    SEdAutoSave->setSuffix("s");
    form->addRow("Autosave everyth", SEdAutoSave);
    connect(SEdAutoSave, &QSpinBox::valueChanged, this, [](int v) {
        autosave_seconds = v;
        // The options tree is opened on the first change if nothing has opened it yet; the two
        // measuring boxes below do the same.
        if (!EditorOpt) InitRegTree(EditorOpt, u"Editor");
        EditorOpt->WriteInt("autosavetime", v);
    });
    ChBMereniHra = new QCheckBox("Measure in game", this);
    ChBMereniHra->setChecked(show_measure_game);
    ChBMereniEditor = new QCheckBox("Measure in editor", this);
    ChBMereniEditor->setChecked(show_measure_editor);
    form->addRow(ChBMereniHra);
    form->addRow(ChBMereniEditor);
    connect(ChBMereniHra, &QCheckBox::clicked, this, [](bool on) {
        show_measure_game = on;
        if (!EditorOpt) InitRegTree(EditorOpt, u"Editor");
        EditorOpt->WriteBool("show_measure_game", on);
    });
    connect(ChBMereniEditor, &QCheckBox::clicked, this, [](bool on) {
        show_measure_editor = on;
        measure_hidden = !on;
        if (!EditorOpt) InitRegTree(EditorOpt, u"Editor");
        EditorOpt->WriteBool("show_measure_editor", on);
    });
    SEdGrassType = spin(this, 0, maxgrasstypes, 0);
    form->addRow("Grass Number", SEdGrassType);
    connect(SEdGrassType, &QSpinBox::valueChanged, this, [](int v) {
        grass_display_type = v;
        draw_repaint();
    });
    column->addLayout(form);
    auto* buttons = new QGridLayout;
    SBGrassUp = new QPushButton("+", this);
    SBGrassDown = new QPushButton("-", this);
    ButReloadTeren = new QPushButton("Reload ground", this);
    ButWind = new QPushButton("&Wind Graph", this);
    BtnFogTest = new QPushButton("&Fog test", this);
    buttons->addWidget(SBGrassUp, 0, 0);
    buttons->addWidget(SBGrassDown, 0, 1);
    buttons->addWidget(ButReloadTeren, 1, 0, 1, 2);
    buttons->addWidget(ButWind, 2, 0);
    buttons->addWidget(BtnFogTest, 2, 1);
    column->addLayout(buttons);
    connect(SBGrassUp, &QPushButton::clicked, this, [this] { grass_step(true); });
    connect(SBGrassDown, &QPushButton::clicked, this, [this] { grass_step(false); });
    connect(ButReloadTeren, &QPushButton::clicked, this, [this] { ButReloadTerenClick(); });
    // The graph's parent is the main window and not this panel, so the main window owns and
    // deletes it.
    FWind = new TFWind(&window);
    connect(ButWind, &QPushButton::clicked, this, [this] { FWind->show(); });
}

void TFDevelop::ChBInfoClick() {
    const bool show = ChBInfo->isChecked();
    ChBInfoNuly->setEnabled(show);
    ChBInfoHexa->setEnabled(show);
    // The mode must be set before the two calls below, so that the redraw works with the new one.
    infomode = info_mode_of(show, ChBInfoNuly->isChecked(), ChBInfoHexa->isChecked());
    draw_info_changed();
    window_.draw_frame();
}

void TFDevelop::recompute_info() {
    // The figures are computed before the frame is drawn in ChBInfoClick, which would otherwise
    // show the previous kind. Without a map only the mode changes.
    if (map) nastav_infocisla(CBInfo->currentIndex(), SEdSmerInfo->value());
    // Choosing a kind or direction, or pressing "R", also switches the display on if it was off.
    ChBInfo->setChecked(true);
    ChBInfoClick();
}

void TFDevelop::grass_step(bool up) {
    grass_height_step(up);
    // The figures are computed again after the step so that they match the new grass state; unlike
    // recompute_info this leaves "Show" as it is.
    if (map) nastav_infocisla(CBInfo->currentIndex(), SEdSmerInfo->value());
    draw_repaint();
    window_.draw_frame();
}

void TFDevelop::ButReloadTerenClick() {
    try {
        // If reading the rules throws, the textures are not loaded. The map is redrawn in either
        // case, since part of the data may already have changed.
        read_gameinit();
        dummy_textures_load();
    } catch (const std::exception& e) {
        window_.prompts().message("Error", QString::fromStdString(e.what()));
    }
    draw_repaint();
    window_.draw_frame();
}

void TFDevelop::ResetInfo() {
    CBInfo->setCurrentIndex(0);
    vypnout_sit = false;
    infomode = -1;
    draw_info_changed();
    if (tools_.FMinimap) tools_.FMinimap->Reset();
}

// Serves two clocks, and the caller passes -1 for the one that does not apply. With n at 60 the
// minimap is redrawn at frames 0, 60 and 120 while editing, and the map figures are recomputed at
// the same steps of game ticks while "Show" is ticked.
void TFDevelop::Tick(int32_t frame, int32_t tick) {
    const int32_t n = tools_.minimap_refresh_frames;
    // Zero means no refresh, and it must not reach the remainders below, where it would divide by
    // zero.
    if (n <= 0) return;
    if (frame >= 0 && edit_mode && frame % n == 0 && tools_.FMinimap->isVisible())
        tools_.FMinimap->Redraw();
    if (tick >= 0 && tick % n == 0 && ChBInfo->isChecked() && map) {
        nastav_infocisla(CBInfo->currentIndex(), SEdSmerInfo->value());
        draw_info_changed();
    }
}

// ---- Commands -------------------------------------------------------------------------------

TDevelopWindows::TDevelopWindows(TFEdMain& window, TEditorPrompts& prompts, TToolWindows& tools)
    : window_(window), prompts_(prompts) {
    FDevelop = new TFDevelop(window, tools);
    FDevelop->ResetInfo();
    QMenu* windows = tools.MenuWindows;
    IWinDevelop = windows->addAction("&Develop Visible");
    IWinDevelop->setCheckable(true);
    IWinDevelop->setChecked(window.window_marks.develop);
    // The window is the connection's context, but the lambda uses this object, so it must live as
    // long as the menu can be used.
    QObject::connect(IWinDevelop, &QAction::triggered, &window, [this] { IWinDevelopClick(); });
    window.uncheck_when_closed(FDevelop, IWinDevelop);
    IWinMemStat = windows->addAction("Memory Status");
    QObject::connect(IWinMemStat, &QAction::triggered, &window, [this] { IWinMemStatClick(); });

    IWinAllOccup = window.MenuView->addAction("Show all occupied");
    IWinAllWorking = window.MenuView->addAction("Show all working");
    for (QAction* a : {IWinAllOccup, IWinAllWorking})
        a->setCheckable(true);
    QObject::connect(IWinAllOccup, &QAction::triggered, &window, [this] {
        // The global is the real state; update_menu_state copies it back into the tick.
        show_all_occupied = !show_all_occupied;
        draw_repaint();
        window_.update_menu_state();
    });
    QObject::connect(IWinAllWorking, &QAction::triggered, &window, [this] {
        show_all_working = !show_all_working;
        draw_repaint();
        window_.update_menu_state();
    });
    // map_tools and its menu must exist before this constructor runs, as must the "View" and
    // "Windows" menus used above.
    IWinRandomFaces = window.map_tools->MenuModify->addAction("Random Faces");
    QObject::connect(IWinRandomFaces, &QAction::triggered, &window,
                     [this] { IWinRandomFacesClick(); });
}

void TDevelopWindows::IWinDevelopClick() {
    // The tick is only recorded here; update_menu_state decides whether the panel shows, since
    // that also depends on edit_mode.
    window_.window_marks.develop = IWinDevelop->isChecked();
    update_menu_state();
}

void TDevelopWindows::IWinMemStatClick() {
    if (!FMemState) FMemState = new TFMemState(&window_);
    // The dialog is deleted right after this call, so run_dialog must not return before the window
    // is done with. Clearing the pointer lets the next opening build a new one.
    prompts_.run_dialog(*FMemState);
    delete FMemState;
    FMemState = nullptr;
}

void TDevelopWindows::IWinRandomFacesClick() {
    // A generator of its own, seeded from the clock: the game's streams are left as they were.
    std::mt19937 clock_random(
        uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Both ends are included, so each seed is a non-negative number that fits in 32 bits.
    std::uniform_int_distribution<int32_t> seeds(0, 2147483646);
    try {
        random_faces([&] { return seeds(clock_random); });
    } catch (const std::exception& e) {
        prompts_.message("Error", QString::fromStdString(e.what()));
    }
    draw_repaint();
    window_.draw_frame();
}

void TDevelopWindows::frame_drawn(int32_t frame) {
    FDevelop->Tick(frame, -1);
    // Nothing is plotted while the graph is hidden. The column comes from the wind's count, so the
    // time hidden leaves a gap and does not shift later points.
    if (FDevelop->FWind->isVisible()) FDevelop->FWind->Plot();
}

void TDevelopWindows::game_ticked(int32_t tick) {
    FDevelop->Tick(-1, tick);
}

void TDevelopWindows::update_menu_state() {
    IWinAllOccup->setChecked(show_all_occupied);
    IWinAllWorking->setChecked(show_all_working);
    const bool open = !mission_name.empty();
    IWinRandomFaces->setEnabled(open);
    // Closed during test play, like the other editing windows.
    const bool show = edit_mode && IWinDevelop->isChecked();
    // Visibility is touched only when it differs, as this runs for other menu changes too. The
    // tick is not altered here, so a panel hidden for test play can return with edit_mode.
    if (show != FDevelop->isVisible()) FDevelop->setVisible(show);
}

} // namespace kelm

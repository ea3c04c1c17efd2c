// Placing units through the editor's own window on Qt's offscreen platform: the unit panel's
// settings, the create-unit tool's clicks with and without Shift and Alt, editing a unit with
// Modify and Cancel, "All directions" and the build stage, the unit list with its commands, the
// "Remove units" window and Zap, and a saved mission whose units the game's headless runner
// finds where they were placed.
#include "core/startup/reg_tree.h"
#include "editor/editor_drawing.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/map_tools.h"
#include "editor/mission_files.h"
#include "editor/sources.h"
#include "editor/unit_placement.h"
#include "editor/vehicle_images.h"
#include "faces/face_gallery.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_preparation.h"
#include "map/unit_destruction.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/face_gallery.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "programs/kelmed/unit_list_panel.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "sail/compiler/driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace kelm {
namespace {

// Chooses the one mod there is and answers every question with `answer`.
class TUnitPrompts : public test::TTestPrompts {
public:
    std::vector<std::string> questions;
    std::function<void(QDialog&)> on_dialog;
    int answer = QMessageBox::Yes;

protected:
    int answer_dialog(QDialog& dialog) override {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            questions.push_back((box->windowTitle() + ": " + box->text()).toStdString());
            return answer;
        }
        if (on_dialog) on_dialog(dialog);
        return QDialog::Rejected;
    }
};

class UnitPanel : public test::EditorTest {
protected:
    void SetUp() override {
        test::make_solo_game_folder(folder_.Path());
        zoom = 1;
        ASSERT_NO_FATAL_FAILURE(start_with_new_mission(prompts_, {1200, 900}, "Units", 100, 30));
        window().map_tools->tools[5]->click();
        ASSERT_EQ(current_tool, 5);
        errormesg.clear();
    }
    TUnitPanel& panel() { return *window().unit_panel; }
    TUnitListPanel& list() { return *window().unit_list; }

    // The create-unit tool's press on a hex, as the map view's mouse gives it.
    void click(int32_t x, int32_t y, Qt::KeyboardModifiers keys,
               Qt::MouseButton button = Qt::LeftButton) {
        int32_t px = 0, py = 0;
        hex_coordinates(x, y, px, py);
        const TMouseKeys held{bool(keys & Qt::ShiftModifier),   bool(keys & Qt::AltModifier),
                              bool(keys & Qt::ControlModifier), button == Qt::LeftButton,
                              button == Qt::RightButton,        false};
        const TMouseButton b = button == Qt::LeftButton ? TMouseButton::left : TMouseButton::right;
        map_mouse_down(b, held, px, py);
        map_mouse_up(b, held, px, py);
        QApplication::processEvents();
    }
    // A hex of the map's row y, `column` hexes from its first.
    static std::pair<int32_t, int32_t> hex(int32_t column, int32_t y) {
        return {map->hminx[size_t(y)] + column, y};
    }
    static int32_t units() {
        int32_t n = 0;
        for (int32_t i = 1; i <= njednotek; ++i)
            n += jednotky[i] != nullptr;
        return n;
    }
    static TQVUnit* unit_at(std::pair<int32_t, int32_t> h) { return hexes[h.second][h.first].jedn; }
    static std::string line_of(const std::string& lines, const std::string& start) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(start, 0) == 0) return line;
        return {};
    }

    TUnitPrompts prompts_;
};

TEST_F(UnitPanel, AHumanAndAVehiclePlacedAndSavedStandInTheHeadlessRunnerWithTheirSettings) {
    // A human of side 2: a named woman facing direction 3 with 700 hit points, set experience.
    panel().PCVlastnosti->setCurrentIndex(0);
    panel().CBStrana->setCurrentIndex(2);
    ASSERT_GT(panel().CBPovolani->count(), 0);
    panel().CBPovolani->setCurrentIndex(0);
    const int32_t cls = panel().CBPovolani->currentData().toInt();
    panel().EdJmeno->setText("Mira Holan");
    panel().RGPohlavi->setCurrentIndex(1);
    panel().EdHerec->setText("B");
    panel().SEdSila->setValue(12);
    panel().SEdRychlost->setValue(14);
    panel().Dir[3]->click();
    EXPECT_FALSE(panel().ChBNahodnySmer->isChecked());
    panel().SEdHitpoints->setValue(700);
    panel().EdIdent->setText("heroine");
    panel().SEdBSkill[0]->setValue(3);
    panel().ChBSetExperience->click();
    // Interface units, 30 experience units each outside multiplayer tables (the skirmish the
    // runner plays reads them against its own tables).
    panel().SEdSkill[0]->setValue(4000);
    EXPECT_EQ(panel().EdSkill[0]->text(), "5"); // base 3 and 2 levels (3000 <= 4000 < 7000)
    const auto h = hex(10, 8);
    click(h.first, h.second, Qt::ShiftModifier);
    ASSERT_NE(unit_at(h), nullptr) << errormesg;
    EXPECT_TRUE(panel().EdIdent->text().isEmpty()); // an identifier is used once
    EXPECT_EQ(list().SGUnit->item(0, 4)->text(), "human");

    // A vehicle of side 2: the first chassis with its fuel at 60 %, facing direction 2.
    panel().PCVlastnosti->setCurrentIndex(1);
    ASSERT_GT(panel().CBPodvozek->count(), 0);
    const int32_t chassis = panel().CBPodvozek->currentData().toInt();
    panel().CBRizeni->setCurrentIndex(2);
    const int32_t weapon = panel().CBZbran->currentData().toInt();
    panel().SEdFuel->setValue(60);
    panel().Dir[2]->click();
    panel().EdIdent->setText("rover");
    const auto v = hex(20, 12);
    click(v.first, v.second, Qt::ShiftModifier);
    ASSERT_NE(unit_at(v), nullptr) << errormesg;
    EXPECT_EQ(list().SGUnit->rowCount(), njednotek);
    EXPECT_EQ(list().SGUnit->item(1, 4)->text(), "vehicle");
    EXPECT_EQ(list().SGUnit->item(1, 6)->text(), "rover");

    file_save();
    const std::string lines = run_headless(name_, "Solo", "--units --ticks 1");
    const std::string human = line_of(lines, "unit 1 human");
    ASSERT_FALSE(human.empty()) << lines;
    for (const std::string& field :
         {" x=" + std::to_string(h.first) + " y=" + std::to_string(h.second) + " ",
          std::string(" dir=3 side=2 nation=1 "), std::string(" ident=heroine"),
          " class=" + std::to_string(cls) + " sex=2 name=Mira Holan speaker=B ",
          std::string(" strength=12 speed=14 "), std::string(" bskill1=3 "),
          std::string(" exp1=120000 ")})
        EXPECT_NE(human.find(field), std::string::npos) << field << " in " << human;
    const std::string hp = human.substr(human.find(" hp=") + 4);
    const int32_t health = std::stoi(hp), maxhealth = std::stoi(hp.substr(hp.find('/') + 1));
    EXPECT_EQ(int64_t{health} * 1000 / maxhealth, 700) << human;
    const std::string vehicle = line_of(lines, "unit 2 vehicle");
    ASSERT_FALSE(vehicle.empty()) << lines;
    for (const std::string& field :
         {" x=" + std::to_string(v.first) + " y=" + std::to_string(v.second) + " ",
          std::string(" dir=2 side=2 nation=1 "), std::string(" ident=rover"),
          " chassis=" + std::to_string(chassis) +
              " engine=1 control=3 weapon=" + std::to_string(weapon) + " "})
        EXPECT_NE(vehicle.find(field), std::string::npos) << field << " in " << vehicle;
    const std::string fuel = vehicle.substr(vehicle.find(" fuel=") + 6);
    EXPECT_EQ(int64_t{std::stoi(fuel)} * 100 / std::stoi(fuel.substr(fuel.find('/') + 1)), 60)
        << vehicle;
}

TEST_F(UnitPanel, AClickLoadsAUnitModifyReplacesItUnderItsNumberCancelLeavesIt) {
    panel().PCVlastnosti->setCurrentIndex(0);
    panel().SEdSila->setValue(11);
    const auto a = hex(8, 6), b = hex(12, 6);
    click(a.first, a.second, Qt::ShiftModifier);
    click(b.first, b.second, Qt::ShiftModifier);
    ASSERT_NE(unit_at(a), nullptr);
    const int32_t first = unit_at(a)->cislo;
    // Back to other creation settings, then the first unit loaded by a plain click.
    panel().SEdSila->setValue(20);
    panel().SEdXS->setValue(33);
    click(a.first, a.second, Qt::NoModifier);
    EXPECT_EQ(edited_unit, unit_at(a));
    EXPECT_TRUE(panel().ButOk->isVisibleTo(&panel()));
    EXPECT_EQ(panel().SEdSila->value(), 11);
    EXPECT_EQ(panel().SEdXS->value(), a.first);
    // Modify: the unit made again from the edited settings, with its number.
    panel().SEdSila->setValue(15);
    panel().ButOk->click();
    ASSERT_NE(unit_at(a), nullptr);
    EXPECT_EQ(unit_at(a)->cislo, first);
    EXPECT_EQ(as_human(unit_at(a))->attr[1], 15);
    EXPECT_EQ(edited_unit, nullptr);
    EXPECT_FALSE(panel().ButOk->isVisibleTo(&panel()));
    EXPECT_EQ(panel().SEdSila->value(), 20); // the creation settings are back
    EXPECT_EQ(panel().SEdXS->value(), 33);
    // Cancel: nothing changes on the map.
    click(b.first, b.second, Qt::NoModifier);
    panel().SEdSila->setValue(3);
    panel().ButCancel->click();
    EXPECT_EQ(as_human(unit_at(b))->attr[1], 11);
    EXPECT_EQ(panel().SEdSila->value(), 20);
    // Shift+right click turns a unit one step, under its number; 5 turns to 0.
    const uint8_t facing = unit_at(b)->smer;
    const int32_t number = unit_at(b)->cislo;
    click(b.first, b.second, Qt::ShiftModifier, Qt::RightButton);
    ASSERT_NE(unit_at(b), nullptr);
    EXPECT_EQ(unit_at(b)->smer, facing == 5 ? 0 : facing + 1);
    EXPECT_EQ(unit_at(b)->cislo, number);
    panel().ButCancelClick();
    // Alt+click removes the unit; on an empty hex it removes a deposit, else nothing.
    click(a.first, a.second, Qt::AltModifier);
    EXPECT_EQ(unit_at(a), nullptr);
    const auto c = hex(16, 10);
    ASSERT_EQ(create_source(c.first, c.second, 1), "");
    const int32_t deposits = nspecs;
    click(c.first, c.second, Qt::AltModifier);
    EXPECT_EQ(nspecs, deposits - 1);
    click(c.first, c.second, Qt::AltModifier);
    EXPECT_EQ(nspecs, deposits - 1);
}

// A unit the panel edits that is destroyed by another path than the panel's own (the map's
// close, the test play's fight) is no longer the panel's edited unit.
TEST_F(UnitPanel, AnEditedUnitDestroyedElsewhereLeavesThePanel) {
    const auto a = hex(8, 6);
    click(a.first, a.second, Qt::ShiftModifier);
    ASSERT_NE(unit_at(a), nullptr);
    click(a.first, a.second, Qt::NoModifier);
    ASSERT_EQ(edited_unit, unit_at(a));
    TQVUnit* unit = unit_at(a);
    destroy_unit(unit, false);
    EXPECT_EQ(edited_unit, nullptr);
    panel().ButCancelClick();
}

TEST_F(UnitPanel, SetExperienceConvertsTheGainsAndRandomDirectionsAreDrawnPerUnit) {
    // The captions are the rules' label texts.
    EXPECT_EQ(panel().XLabel->text(), "X");
    EXPECT_EQ(panel().YLabel->text(), "Y");
    EXPECT_EQ(panel().BasicBox->title(), "Object");
    EXPECT_EQ(panel().SideBox->title(), " Side ");
    EXPECT_EQ(panel().SkillLabels[0]->text(), "Combat");
    EXPECT_EQ(panel().PCVlastnosti->tabText(0), "Human");
    panel().PCVlastnosti->setCurrentIndex(0);
    panel().SEdBSkill[1]->setValue(3);
    panel().SEdSkill[1]->setValue(2);
    EXPECT_EQ(panel().EdSkill[1]->text(), "5");
    EXPECT_EQ(panel().SEdSkill[1]->width(), 41);
    // On: the gain becomes experience of two levels above base 3, still level 5.
    panel().ChBSetExperience->click();
    EXPECT_GE(panel().SEdSkill[1]->value(), 3000);
    EXPECT_LT(panel().SEdSkill[1]->value(), 3000 + 3600);
    EXPECT_EQ(panel().EdSkill[1]->text(), "5");
    EXPECT_EQ(panel().SEdSkill[1]->width(), 65);
    // Off: back to a gain of 2.
    panel().ChBSetExperience->click();
    EXPECT_EQ(panel().SEdSkill[1]->value(), 2);
    EXPECT_EQ(panel().EdSkill[1]->text(), "5");

    // Random direction: each unit draws its own; a direction image turns it off.
    ASSERT_TRUE(panel().ChBNahodnySmer->isChecked());
    std::set<int32_t> facings;
    for (int32_t k = 0; k < 12; ++k) {
        const auto h = hex(4 + 2 * k, 16);
        click(h.first, h.second, Qt::ShiftModifier);
        ASSERT_NE(unit_at(h), nullptr) << errormesg;
        facings.insert(unit_at(h)->smer);
    }
    EXPECT_GT(facings.size(), 1u);
    panel().Dir[4]->click();
    EXPECT_FALSE(panel().ChBNahodnySmer->isChecked());
    for (int32_t k = 0; k < 3; ++k) {
        const auto h = hex(4 + 2 * k, 18);
        click(h.first, h.second, Qt::ShiftModifier);
        ASSERT_NE(unit_at(h), nullptr) << errormesg;
        EXPECT_EQ(unit_at(h)->smer, 4);
    }
}

TEST_F(UnitPanel, AllDirectionsMakesSixBuildingsAlongTheRowAndTheBuildStageCountsPhases) {
    panel().RGNarod[1]->click();
    panel().PCVlastnosti->setCurrentIndex(2);
    // The solar plant: one hex, built in 70 time units; build speed 100 in the demo rules.
    int32_t solar = 0;
    for (int32_t t = 1; t <= nbuildings; ++t)
        if (defbuildings.buildings[size_t(t)].ident == "solar") solar = t;
    ASSERT_GT(solar, 0);
    const int i = find_item_data(panel().CBTypBud, solar);
    ASSERT_GE(i, 0);
    panel().BuildingList->setCurrentRow(i);
    EXPECT_EQ(panel().CBTypBud->currentIndex(), i);
    panel().ChBVsechny->setChecked(true);
    panel().CBBuildStage->setChecked(true);
    panel().EdIdent->setText("sun");
    const int32_t y = 14;
    panel().SEdXS->setValue(20);
    panel().SEdYS->setValue(y);
    TUnitPanelSettings s = panel().settings();
    EXPECT_EQ(s.step, 12);
    ASSERT_TRUE(create_unit_from_panel(s)) << errormesg;
    EXPECT_EQ(s.x, 20);
    EXPECT_TRUE(s.all_directions);
    EXPECT_TRUE(s.ident.empty());
    for (int32_t d = 0; d < 6; ++d) {
        const int32_t x = 20 + 12 * d;
        const TQVBuilding* b = as_building(hexes[y][x].jedn);
        ASSERT_NE(b, nullptr) << x << " " << errormesg;
        EXPECT_EQ(b->smer, d);
        EXPECT_EQ(b->ident, d == 0 ? "sun" : "") << x;
        EXPECT_EQ(b->Activity(), 18);
        EXPECT_EQ(b->nfazi, 70 * 20 * 100 / 100);
        EXPECT_EQ(b->faze, 1);
        EXPECT_EQ(b->health, 1);
        EXPECT_EQ(b->maxhealth, 1);
    }
}

// The unit tool's right button shows, while it is held, what the panel's unit would see from
// the hex (its near and far sight, widened by a height advantage), with Ctrl what it reaches by
// direct fire and, behind a ridge, by indirect fire only, and for a depot the base area.
TEST_F(UnitPanel, TheRightButtonPreviewsSightRangesAndTheBaseAreaWhileHeld) {
    // A flat, dry map with nothing on it; the observer stands 10 above it.
    for_map_hexes([](int32_t x, int32_t y) {
        hexes[y][x].vyska2 = 0;
        hexes[y][x].hladina = 0;
    });
    // Plain names, not a structured binding: the lambdas below capture them.
    const std::pair<int32_t, int32_t> observer = hex(50, 15);
    const int32_t x0 = observer.first, y0 = observer.second;
    hexes[y0][x0].vyska2 = 10;
    const auto press = [&](Qt::KeyboardModifiers keys) {
        int32_t px = 0, py = 0;
        hex_coordinates(x0, y0, px, py);
        const TMouseKeys held{false, false, bool(keys & Qt::ControlModifier), false, true, false};
        map_mouse_down(TMouseButton::right, held, px, py);
    };
    const auto release = [&] {
        int32_t px = 0, py = 0;
        hex_coordinates(x0, y0, px, py);
        map_mouse_up(TMouseButton::right, {}, px, py);
    };
    const auto marks_left = [] {
        int32_t n = 0;
        for_map_hexes([&](int32_t x, int32_t y) { n += hexes[y][x].sight_mark != 0; });
        return n;
    };
    // Sight 6: near range (2 * 6 + 2) div 3 = 4; with the advantage of 10, near up to
    // 10 * 12 + 4 * 86 + 15 and far up to 10 * 24 + 6 * 86 + 30 in 86ths of a hex.
    const auto expect_sight_6 = [&](const char* what) {
        for_map_hexes([&](int32_t x, int32_t y) {
            const int32_t rv = rvzd[x - x0][y - y0];
            const uint8_t want = (x == x0 && y == y0) || rv <= 120 + 344 + 15 ? 2
                                 : rv <= 240 + 516 + 30                       ? 1
                                                                              : 0;
            ASSERT_EQ(hexes[y][x].sight_mark, want) << what << " at " << x << "," << y;
        });
        release();
        EXPECT_EQ(marks_left(), 0) << what;
    };

    // A human: the class's sight and the rules' common addition.
    panel().PCVlastnosti->setCurrentIndex(0);
    const int32_t cls = panel().settings().class_number;
    ASSERT_GE(cls, 1);
    tdefclass& c = defhumans.classes[size_t(cls)];
    test::TKeptGlobals keep_class(c.sight_bonus, defhumans.sight);
    c.sight_bonus = 4;
    defhumans.sight = 2;
    press(Qt::NoModifier);
    expect_sight_6("human");

    // A vehicle: its weapon's sight; with Ctrl its ranges 1..5.
    panel().PCVlastnosti->setCurrentIndex(1);
    const int32_t w = panel().settings().weapon;
    ASSERT_GE(w, 1);
    tdefweapon& weapon = defvehicles.weapons[size_t(w)];
    test::TKeptGlobals keep_weapon(weapon.sight, weapon.attack);
    weapon.sight = 6;
    weapon.attack.minrange = 1;
    weapon.attack.maxrange = 5;
    press(Qt::NoModifier);
    expect_sight_6("vehicle");
    hexes[y0][x0].vyska2 = 0;
    // A ridge two and three columns east blocks direct fire beyond it.
    for_map_hexes([&](int32_t x, int32_t y) {
        if (x == x0 + 2 || x == x0 + 3) hexes[y][x].vyska2 = 250;
    });
    press(Qt::ControlModifier);
    EXPECT_EQ(hexes[y0][x0 - 4].sight_mark, 4);
    EXPECT_EQ(hexes[y0][x0 + 5].sight_mark, 8);
    EXPECT_EQ(hexes[y0][x0].sight_mark, 0); // nearer than the lower range
    EXPECT_EQ(hexes[y0][x0 - 6].sight_mark, 0);
    EXPECT_EQ(hexes[y0][x0 + 6].sight_mark, 0);
    release();
    EXPECT_EQ(marks_left(), 0);
    // With Ctrl a lower range of 0 shows nothing.
    weapon.attack.minrange = 0;
    press(Qt::ControlModifier);
    EXPECT_EQ(marks_left(), 0);
    release();

    // A depot: nothing without Ctrl; with it the base area of 26 hexes and its belt of 8 more.
    panel().PCVlastnosti->setCurrentIndex(2);
    int row = -1;
    for (int32_t t = 1; t <= nbuildings && row < 0; ++t)
        if (defbuildings.buildings[size_t(t)].kind == bud_depot)
            row = find_item_data(panel().CBTypBud, t);
    ASSERT_GE(row, 0);
    panel().BuildingList->setCurrentRow(row);
    press(Qt::NoModifier);
    EXPECT_EQ(marks_left(), 0);
    release();
    press(Qt::ControlModifier);
    std::set<uint8_t> seen;
    for_map_hexes([&](int32_t x, int32_t y) {
        const int32_t d = vzdalenost(x0, y0, x, y);
        const uint8_t want = d <= 26 ? 16 : d <= 34 ? 32 : 0;
        ASSERT_EQ(hexes[y][x].sight_mark, want) << x << "," << y;
        seen.insert(want);
    });
    EXPECT_EQ(seen, (std::set<uint8_t>{0, 16, 32}));
    release();
    EXPECT_EQ(marks_left(), 0);
}

// The building list draws each type's icon: the depot's portrait (its kind's command icon picture
// on the nation's background, from the demo archives), and blue for the laboratory extension,
// whose kind has no picture. The crate list shows one to five crates.
TEST_F(UnitPanel, TheBuildingListShowsEachTypesPortraitAndBlueWhereThereIsNone) {
    panel().RGNarod[1]->click();
    panel().PCVlastnosti->setCurrentIndex(2);
    int32_t depot = 0, extension = 0;
    for (int32_t t = 1; t <= nbuildings; ++t) {
        if (defbuildings.buildings[size_t(t)].kind == 0) depot = t;
        if (defbuildings.buildings[size_t(t)].kind == 9) extension = t;
    }
    ASSERT_GT(depot, 0);
    ASSERT_GT(extension, 0);
    auto icon_of = [&](int32_t type) {
        const int i = find_item_data(panel().CBTypBud, type);
        EXPECT_GE(i, 0);
        return panel().BuildingList->item(i)->icon().pixmap(40, 40).toImage();
    };
    const QImage depot_icon = icon_of(depot), extension_icon = icon_of(extension);
    ASSERT_EQ(depot_icon.size(), QSize(40, 40));
    // The background's nation blue at the top, the house's light walls in the middle.
    const QColor top = depot_icon.pixelColor(20, 2), wall = depot_icon.pixelColor(8, 25);
    EXPECT_GT(top.blue(), top.red()) << top.name().toStdString();
    EXPECT_GT(wall.red(), 120) << wall.name().toStdString();
    EXPECT_EQ(extension_icon.pixelColor(20, 20), QColor(0, 0, 160));
    // Crates: the first item shows one crate, the fifth a second row above three.
    ASSERT_EQ(panel().CrateList->count(), 5);
    const QImage one = panel().CrateList->item(0)->icon().pixmap(32, 32).toImage();
    const QImage five = panel().CrateList->item(4)->icon().pixmap(32, 32).toImage();
    EXPECT_EQ(one.pixelColor(16, 4).alpha(), 0);
    EXPECT_GT(five.pixelColor(16, 14).alpha(), 0);
}

TEST_F(UnitPanel, TheUnitListRemovesUnitsByTheWindowsFilterAndZapCompactsTheNumbers) {
    EXPECT_EQ(list().SGUnit->rowCount(), 1);
    EXPECT_EQ(list().SGUnit->item(0, 0)->text(), "-");
    // Eight humans in a row, of sides 1 and 3 alternately, then places 2 and 5 emptied.
    panel().PCVlastnosti->setCurrentIndex(0);
    for (int32_t k = 0; k < 8; ++k) {
        panel().CBStrana->setCurrentIndex(k % 2 ? 3 : 1);
        const auto h = hex(6 + 2 * k, 9);
        click(h.first, h.second, Qt::ShiftModifier);
    }
    ASSERT_EQ(njednotek, 8);
    ASSERT_EQ(list().SGUnit->rowCount(), 8);
    EXPECT_EQ(list().SGUnit->item(0, 1)->text(), "OK");
    list().SGUnit->setCurrentCell(1, 0);
    EXPECT_EQ(list().BtnPlace->text(), "Unplace");
    list().BtnPlace->click();
    EXPECT_EQ(list().SGUnit->item(1, 1)->text(), "hdn");
    EXPECT_EQ(list().BtnPlace->text(), "Place");
    // Place on a hidden unit shows its settings for placing it again and leaves it hidden;
    // Modify then only restores the creation settings, as no unit is being edited.
    panel().SEdXS->setValue(77);
    list().BtnPlace->click();
    EXPECT_EQ(edited_unit, nullptr);
    EXPECT_TRUE(panel().ButOk->isVisibleTo(&panel()));
    EXPECT_EQ(panel().SEdXS->value(), jednotky[2]->xs);
    EXPECT_EQ(panel().CBStrana->currentIndex(), 3);
    EXPECT_FALSE(jednotky[2]->placed);
    panel().ButOk->click();
    EXPECT_FALSE(panel().ButOk->isVisibleTo(&panel()));
    EXPECT_EQ(panel().SEdXS->value(), 77);
    ASSERT_NE(jednotky[2], nullptr);
    EXPECT_FALSE(jednotky[2]->placed);
    // Edit shows a listed unit's settings the same way.
    list().SGUnit->setCurrentCell(2, 0);
    list().BtnEditClick();
    EXPECT_EQ(panel().SEdXS->value(), jednotky[3]->xs);
    EXPECT_EQ(panel().CBStrana->currentIndex(), 1);
    panel().ButCancelClick();
    EXPECT_EQ(panel().SEdXS->value(), 77);
    list().SGUnit->setCurrentCell(1, 0);
    list().BtnDel->click();
    EXPECT_EQ(prompts_.questions.back(), "Confirm: Really remove ?");
    list().SGUnit->setCurrentCell(4, 0);
    list().BtnDel->click();
    EXPECT_EQ(list().SGUnit->item(1, 1)->text(), "-");
    EXPECT_EQ(list().SGUnit->item(1, 1 + 1), nullptr);
    std::vector<TQVUnit*> kept;
    for (int32_t n = 1; n <= 8; ++n)
        if (jednotky[n]) kept.push_back(jednotky[n]);
    ASSERT_EQ(kept.size(), 6u);
    list().BtnZapClick();
    EXPECT_EQ(prompts_.questions.back(), "Question: Really zap all?");
    EXPECT_EQ(njednotek, 6);
    for (int32_t n = 1; n <= 6; ++n) {
        EXPECT_EQ(jednotky[n], kept[size_t(n) - 1]);
        EXPECT_EQ(jednotky[n]->cislo, n);
    }
    EXPECT_EQ(list().SGUnit->rowCount(), 6);

    // "Remove selected": every box clear removes only units of no nation 0..3; then side 3.
    TFRemoveUnits& w = *list().remove_units;
    w.BtnRemoveSelClick();
    EXPECT_EQ(prompts_.questions.back(), "Question: Really remove selected units and sources?");
    EXPECT_EQ(units(), 6);
    w.CBNations[1]->setChecked(true);
    w.CBSide->setCurrentIndex(3 + 1);
    w.CBTyp->setCurrentIndex(1);
    const auto d = hex(40, 20);
    ASSERT_EQ(create_source(d.first, d.second, 1), "");
    w.BtnRemoveSelClick();
    int32_t left = 0;
    for (int32_t n = 1; n <= njednotek; ++n)
        if (jednotky[n]) {
            ++left;
            EXPECT_EQ(jednotky[n]->strana, 1);
        }
    EXPECT_GT(left, 0);
    EXPECT_EQ(nspecs, 1); // the oil box was clear
    w.CBOil->setChecked(true);
    w.BtnRemoveSelClick();
    EXPECT_EQ(nspecs, 0);
    // "Remove ALL" leaves the deposits.
    ASSERT_EQ(create_source(d.first, d.second, 2), "");
    w.BtnRemoveAllClick();
    EXPECT_EQ(prompts_.questions.back(), "Question: Really remove ALL units?");
    for (int32_t n = 1; n <= njednotek; ++n)
        EXPECT_EQ(jednotky[n], nullptr);
    EXPECT_EQ(nspecs, 1);
}

std::string two_digits(int32_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Pixels of the picture that are not the background.
int32_t drawn_pixels(const TEdBitmap& picture, uint16_t background) {
    int32_t n = 0;
    for (uint16_t p : picture.pixels)
        n += p != background;
    return n;
}

TEST_F(UnitPanel, TheVehiclePageChecksAndPreviewsTheVehicleAndExportsItsPortraits) {
    panel().RGNarod[1]->click();
    panel().PCVlastnosti->setCurrentIndex(1);
    ASSERT_GE(panel().CBPodvozek->count(), 2);
    // A vehicle the rules allow: shown, the label in the button colour.
    panel().CBPodvozek->setCurrentIndex(0);
    panel().CBRizeni->setCurrentIndex(2);
    const int32_t chassis = panel().CBPodvozek->currentData().toInt();
    const int32_t weapon = panel().CBZbran->currentData().toInt();
    int32_t reason = 0;
    ASSERT_TRUE(je_mozne_tohle_vozidlo(chassis, 1, 3, weapon, reason));
    EXPECT_FALSE(panel().Label37->text().isEmpty());
    EXPECT_NE(panel().Label37->palette().color(QPalette::Window), QColor(255, 64, 64));
    EXPECT_TRUE(panel().VehicleImage->isVisibleTo(&panel()));
    const QImage shown = panel().VehicleImage->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(200, 150));
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(100, 100)), 255); // the vehicle stands at (100, 100)
    // A chassis refuses the solar engine, whose parts still share the nation: shown, in red.
    panel().CBPodvozek->setCurrentIndex(1);
    panel().CBMotor->setCurrentIndex(1);
    ASSERT_FALSE(je_mozne_tohle_vozidlo(panel().CBPodvozek->currentData().toInt(), 2,
                                        panel().CBRizeni->currentIndex() + 1,
                                        panel().CBZbran->currentData().toInt(), reason));
    EXPECT_EQ(panel().Label37->palette().color(QPalette::Window), QColor(255, 64, 64));
    EXPECT_TRUE(panel().VehicleImage->isVisibleTo(&panel()));
    EXPECT_TRUE(panel().SaveVehImgButton->isVisibleTo(&panel()));

    // Without the chassis only its parts remain on the background.
    const uint16_t fuchsia = rgb_to_hicolor(255, 0, 255);
    const int32_t whole =
        drawn_pixels(vehicle_image_bitmap(chassis, 1, 3, weapon, 255, 0, 255), fuchsia);
    render_chassis = false;
    const int32_t parts =
        drawn_pixels(vehicle_image_bitmap(chassis, 1, 3, weapon, 255, 0, 255), fuchsia);
    render_chassis = true;
    EXPECT_GT(parts, 0);
    EXPECT_LT(parts, whole);

    // Save Image: the portrait of the chosen parts under the mod's interface folder.
    panel().CBPodvozek->setCurrentIndex(0);
    panel().CBMotor->setCurrentIndex(0);
    panel().CBRizeni->setCurrentIndex(2);
    panel().SaveVehImgButton->click();
    const std::string face = "vehimg-u-" + two_digits(chassis) + "-01-03-" + two_digits(weapon);
    ASSERT_EQ(panel().exported.size(), 1u);
    EXPECT_EQ(panel().exported[0], folder_.Str() + "mods/Solo/interface/Faces/" + face + ".png");
    const QImage portrait(QString::fromStdString(panel().exported[0]));
    ASSERT_EQ(portrait.size(), QSize(150, 120));
    EXPECT_EQ(portrait.pixel(0, 0), 0u); // fuchsia became transparent black
    int32_t opaque = 0;
    for (int y = 0; y < portrait.height(); ++y)
        for (int x = 0; x < portrait.width(); ++x)
            opaque += qAlpha(portrait.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 100);
    // Test with only the chassis ticked: full-size pictures with the suffix "_2".
    for (QCheckBox* box : {panel().VImg_RenderControl, panel().VImg_RenderEngine,
                           panel().VImg_RenderWeapon, panel().VImg_RenderWheels})
        box->setChecked(false);
    panel().Button1->click();
    ASSERT_FALSE(panel().exported.empty());
    EXPECT_EQ(panel().exported[0], folder_.Str() + "salitest/Faces_FullSize/" + face + "_2.png");
    EXPECT_EQ(QImage(QString::fromStdString(panel().exported[0])).size(), QSize(200, 150));
    EXPECT_TRUE(render_wheels && render_chassis && render_weapon && render_control &&
                render_engine);
    // Save Images: every combination of the lists, then "Done!".
    panel().Button3->click();
    EXPECT_EQ(prompts_.messages.back(), "Finished: Done!");
    EXPECT_GT(panel().exported.size(), 4u);
    for (const std::string& f : panel().exported)
        EXPECT_EQ(f.rfind(folder_.Str() + "mods/Solo/interface/Faces/vehimg-u-", 0), 0u) << f;
    EXPECT_TRUE(window().isEnabled());
    // In one run chassis 25 and 31 are written three times each, with their own parts; chassis
    // 15 is written as 31, and chassis 26 never.
    TVehicleFaceExport run;
    run.face_mode = false;
    std::vector<std::string> paths;
    const auto record = [&paths](const std::string& path, const TBmp24& picture) {
        EXPECT_EQ(picture.width, 200);
        paths.push_back(path);
        return true;
    };
    const std::string dir = folder_.Str() + "limits/";
    for (const int32_t c : {25, 25, 25, 25, 15, 15, 31, 31, 26})
        export_vehicle_face(dir, 0, c, 1, 1, weapon, run, record);
    const std::string full = dir + "Faces_FullSize/";
    const std::string behemoth =
        full + vehicle_face_name(defvehicles.chassis[25].nation, 25, 3, 3, 59, "");
    const std::string mastodont =
        full + vehicle_face_name(defvehicles.chassis[31].nation, 31, 3, 4, 61, "");
    EXPECT_EQ(paths, (std::vector<std::string>{behemoth, behemoth, behemoth, mastodont, mastodont,
                                               mastodont}));

    // Every combination as a bitmap: weapon 1 never, another nation's weapon never.
    const std::string img = folder_.Str() + "img/";
    const int32_t written = export_vehicle_images(img);
    EXPECT_GT(written, 0);
    int32_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(img)) {
        ++files;
        const std::string name = entry.path().filename().string();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m,
                                     std::regex(R"(vehimg-([uar]-)?(\d+)-(\d+)-(\d+)-(\d+)\.bmp)")))
            << name;
        const int32_t c = std::stoi(m[2]), e = std::stoi(m[3]), k = std::stoi(m[4]),
                      w = std::stoi(m[5]);
        EXPECT_GE(w, 2) << name;
        EXPECT_TRUE(vehicle_combination_pictured(c, e, k, w)) << name;
        EXPECT_EQ(vehicle_bmp_name(defvehicles.chassis[size_t(c)].nation, c, e, k, w), name);
    }
    EXPECT_EQ(files, written);
}

TEST(FaceGallerySheet, ColumnsFollowTheWidthAndAClickNamesThePortraitUnderIt) {
    struct Columns {
        int32_t width, columns;
    };
    for (const Columns c : {Columns{460, 5}, {900, 10}, {87, 1}, {0, 1}, {88, 1}, {176, 2}})
        EXPECT_EQ(gallery_columns(c.width), c.columns) << c.width;
    struct Click {
        int32_t x, y, columns, count, portrait;
    };
    const Click clicks[] = {
        {0, 0, 5, 12, 1},     {87, 107, 5, 12, 1},   {88, 0, 5, 12, 2},   {0, 108, 5, 12, 6},
        {0, 108, 10, 40, 11}, {439, 215, 5, 12, 10}, {0, 216, 5, 12, 11}, {88, 216, 5, 12, 12},
        {176, 216, 5, 12, 0}, {0, 324, 5, 12, 0},    {-1, 0, 5, 12, 0},
    };
    for (const Click& c : clicks)
        EXPECT_EQ(gallery_portrait_at(c.x, c.y, c.columns, c.count), c.portrait)
            << c.x << "," << c.y << " in " << c.columns;
    EXPECT_EQ(gallery_names({"demo.xgl", "^hidden.xgl", "Heroes.XGL"}),
              (std::vector<std::string>{"demo", "Heroes"}));
}

TEST_F(UnitPanel, TheGalleryWindowShowsThePortraitsAndPutsTheClickedOneIntoThePanel) {
    TFGallery& g = *panel().gallery_window;
    window().InitTimerTimer(); // the start timer fills the gallery list
    ASSERT_GE(g.GalleryCombo->count(), 1);
    EXPECT_EQ(g.GalleryCombo->itemText(0), "demo");
    ASSERT_NE(g.gallery, nullptr);
    const int32_t count = g.gallery->PortretCount();
    ASSERT_GE(count, 3);
    ASSERT_EQ(g.thumbnails.size(), size_t(count));
    EXPECT_EQ(g.thumbnails[0].size(), QSize(80, 100));
    std::set<QRgb> colours; // a drawn face, not an empty picture
    for (int y = 0; y < 100; y += 4)
        for (int x = 0; x < 80; x += 4)
            colours.insert(g.thumbnails[0].pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
    EXPECT_EQ(g.width(), 460);
    EXPECT_EQ(g.columns(), 5);
    const int32_t rows = (count + 4) / 5;
    EXPECT_EQ(g.Portraits->pixmap().size(), QSize(5 * 88, rows * 108));
    g.show();
    g.resize(900, 553);
    QApplication::processEvents();
    EXPECT_EQ(g.columns(), 10);
    EXPECT_EQ(g.Portraits->pixmap().width(), 10 * 88);
    // A click past the last thumbnail does nothing.
    panel().PCVlastnosti->setCurrentIndex(0);
    g.PortraitsMouseDown(88 * count + 10, 10);
    EXPECT_TRUE(g.isVisible());
    EXPECT_FALSE(panel().ChBFaceGalery->isChecked());
    // The third portrait, a woman: the panel takes her with the female sex, the window closes.
    g.PortraitsMouseDown(2 * 88 + 10, 50);
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(panel().ChBFaceGalery->isChecked());
    EXPECT_EQ(panel().EdGalery->text(), "demo");
    EXPECT_EQ(panel().SEdXichtNum->value(), 3);
    EXPECT_EQ(panel().SEdXichtNum->maximum(), count);
    EXPECT_EQ(panel().RGPohlavi->currentIndex(), 1);
    EXPECT_FALSE(panel().UnitImage->pixmap().isNull());
    EXPECT_TRUE(panel().ButBrowse->isVisibleTo(&panel()));
    EXPECT_FALSE(panel().PNVoice->isVisibleTo(&panel()));
    // A number past the gallery's count steps back to its last portrait.
    panel().SEdXichtNum->setMaximum(count + 5);
    panel().SEdXichtNum->setValue(count + 3);
    EXPECT_EQ(panel().SEdXichtNum->value(), count);
    // A human placed with the gallery face keeps the gallery and the number.
    panel().SEdXichtNum->setValue(2);
    const auto h = hex(10, 10);
    click(h.first, h.second, Qt::ShiftModifier);
    const TQVHuman* human = as_human(unit_at(h));
    ASSERT_NE(human, nullptr) << errormesg;
    EXPECT_EQ(human->typxichtu, 1);
    EXPECT_EQ(human->galery, "demo");
    EXPECT_EQ(human->cxichtu, 2);
}

} // namespace
} // namespace kelm

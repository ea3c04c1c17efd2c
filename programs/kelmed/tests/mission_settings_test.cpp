// The Mission menu's dialogs and the map commands through the editor's own window on Qt's
// offscreen platform: attitudes set in the grid reach the saved mission, the Modify and
// Selection commands repair the map, Focus flashes a unit's hex, and Vehicles writes pictures.
#include "core/startup/reg_tree.h"
#include "drawing/minimap.h"
#include "editor/canvas.h"
#include "editor/editor_drawing.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/map_repairs.h"
#include "editor/map_tools.h"
#include "editor/mission_files.h"
#include "editor/mission_writer.h"
#include "editor/terraform.h"
#include "editor/unit_placement.h"
#include "front/game_screen.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/ground_anims.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/export_commands.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_preferences.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/mission_settings.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "programs/kelmed/tool_windows.h"
#include "programs/kelmed/unit_list_panel.h"
#include "rules/game_data.h"
#include "rules/rule_blocks.h"
#include "rules/tech_rules.h"
#include "rules/unit_table.h"
#include "sail/compiler/driver.h"
#include "session/mission/mission_load.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kelm {
namespace {

// Chooses the one mod there is; other dialogs go to `on_dialog`.
class TSettingsPrompts : public test::TTestPrompts {
public:
    std::function<void(QDialog&)> on_dialog;
    QString open_file; // the file chosen in an open dialog
    QString choose_open_file(const QString&, const QString&, const QString&) override {
        return open_file;
    }

protected:
    int answer_dialog(QDialog& dialog) override {
        if (dynamic_cast<QMessageBox*>(&dialog)) return QMessageBox::Yes;
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (on_dialog) on_dialog(dialog);
        dialog.hide();
        return dialog.result();
    }
};

class MissionSettings : public test::EditorTest {
protected:
    void SetUp() override {
        test::make_solo_game_folder(folder_.Path());
        zoom = 1;
        ASSERT_NO_FATAL_FAILURE(start_with_new_mission(prompts_, {1200, 900}, "Sets", 40, 30));
    }
    TMissionCommands& commands() { return *window().mission_commands; }
    static void press(QWidget* w, int key, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
    }
    static thex& at(int32_t c, int32_t y) { return hexes[y][map->hminx[size_t(y)] + c]; }
    // The saved mission run by the game's headless runner with its settings printed.
    std::string run_with_settings() { return run_headless(name_, "Solo", "--ticks 3 --settings"); }
    static bool has_line(const std::string& lines, const std::string& line) {
        std::istringstream in(lines);
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        return false;
    }

    TSettingsPrompts prompts_;
};

TEST_F(MissionSettings, AttitudesSetInTheGridAreSavedWithTheMission) {
    ASSERT_TRUE(commands().MenuMission->menuAction()->isVisible());
    // A new map starts from the game's reset table.
    EXPECT_EQ(attitudes[2][3], att_enemy);
    EXPECT_EQ(attitudes[0][5], att_neutral);
    prompts_.on_dialog = [](QDialog& d) {
        auto& a = dynamic_cast<TFAttitudes&>(d);
        EXPECT_EQ(a.SG->verticalHeaderItem(1)->text().left(8), "Side 1 (");
        EXPECT_EQ(a.SG->horizontalHeaderItem(9)->text(), "Side 9");
        EXPECT_EQ(a.SG->item(2, 3)->text(), " enemy");
        EXPECT_EQ(a.SG->item(0, 4)->text(), " neutral");
        EXPECT_TRUE(a.ChBSymmetrical->isChecked());
        a.SG->setCurrentCell(2, 3);
        press(a.SG, Qt::Key_Return); // enemy to friend, mirrored
        a.SG->setCurrentCell(7, 1);
        press(a.SG, Qt::Key_N, "n");
        a.ChBSymmetrical->setChecked(false);
        a.SG->setCurrentCell(4, 5);
        press(a.SG, Qt::Key_A, "a");
        a.SG->setCurrentCell(6, 6);
        press(a.SG, Qt::Key_PageUp); // a side towards itself stays friend
        a.SG->setCurrentCell(8, 9);
        press(a.SG, Qt::Key_X, "x"); // no meaning: unchanged
        EXPECT_EQ(a.SG->item(3, 2)->text(), " friend");
        EXPECT_EQ(a.SG->item(5, 4)->text(), " enemy");
        EXPECT_EQ(a.SG->item(6, 6)->text(), " friend");
        EXPECT_EQ(a.SG->item(8, 9)->text(), " enemy");
        a.ButOk->click();
    };
    commands().IAttitudes->trigger();
    EXPECT_EQ(attitudes[2][3], att_friend);
    EXPECT_EQ(attitudes[3][2], att_friend);
    EXPECT_EQ(attitudes[7][1], att_neutral);
    EXPECT_EQ(attitudes[1][7], att_neutral);
    EXPECT_EQ(attitudes[4][5], att_friend);
    EXPECT_EQ(attitudes[5][4], att_enemy);
    EXPECT_EQ(attitudes[6][6], att_friend);

    // Cancel drops the grid's changes, even after Reset.
    prompts_.on_dialog = [](QDialog& d) {
        auto& a = dynamic_cast<TFAttitudes&>(d);
        EXPECT_EQ(a.SG->item(4, 5)->text(), " friend"); // shown from the table
        a.ButResetClick();
        EXPECT_EQ(a.SG->item(4, 5)->text(), " enemy");
        EXPECT_EQ(a.SG->item(0, 3)->text(), " neutral");
        a.ButCancel->click();
    };
    commands().IAttitudes->trigger();
    EXPECT_EQ(attitudes[4][5], att_friend);

    // Saved, then read again from the mission's files.
    window().ISaveMap->trigger();
    init_attitudes();
    EXPECT_EQ(attitudes[2][3], att_enemy);
    window().IRestartMissionClick();
    EXPECT_EQ(attitudes[2][3], att_friend);
    EXPECT_EQ(attitudes[7][1], att_neutral);
    EXPECT_EQ(attitudes[4][5], att_friend);
    EXPECT_EQ(attitudes[5][4], att_enemy);
}

TEST_F(MissionSettings, MapPreferencesSetInTheDialogAreRunByTheHeadlessGame) {
    ASSERT_TRUE(window().MenuFiles->actions().contains(commands().IMapPreferences));
    ASSERT_TRUE(commands().IMapPreferences->isEnabled());
    // A new map keeps the description and the ground animations of the game before it.
    mission_author.clear();
    animground_kill_all();
    int32_t shown = 0;
    prompts_.on_dialog = [&](QDialog& d) {
        auto& m = dynamic_cast<TFMapOpt&>(d);
        ++shown;
        EXPECT_EQ(m.CBMissionNumber->itemText(16), "Mission alt. 12");
        EXPECT_EQ(m.CBMissionNumber->itemText(9), "Mission 09");
        EXPECT_EQ(m.CBCampaign->itemText(4), "Apeman Campaign");
        EXPECT_EQ(m.CBAuthor->currentText(), "(autor)");
        EXPECT_EQ(m.LabMissionName->text(), "Unnamed");
        EXPECT_EQ(m.CBPlayer->itemText(0), "all sides");
        EXPECT_EQ(m.CBPlayer->itemText(3), "Side 3");
        // A fog button comes back after nine presses.
        EXPECT_EQ(m.ButFog[3]->text(), "fog 3");
        for (int i = 0; i < 9; ++i)
            m.ButFog[3]->click();
        EXPECT_EQ(m.ButFog[3]->text(), "fog 3");
        for (int i = 0; i < 7; ++i)
            m.ButFog[3]->click(); // 4 .. 9, then 1
        EXPECT_EQ(m.ButFog[3]->text(), "fog 1");
        m.ButFog[5]->click();
        press(m.CBPlayer, Qt::Key_5, "5");
        EXPECT_EQ(m.CBPlayer->currentIndex(), 5);
        press(m.CBPlayer, Qt::Key_2, "2");
        EXPECT_EQ(m.CBPlayer->currentIndex(), 2);
        m.RGFog[2]->setChecked(true);
        m.SEdWaves->setValue(7);
        m.SEdEagles->setValue(4);
        m.SEdSmallBird->setValue(30);
        m.ButDefWaterCol->click();
        m.SEdWaveCol1->setValue(5);
        m.ChBMouseTexts->setChecked(true);
        m.CBCampaign->setCurrentIndex(2);
        m.CBMissionNumber->setCurrentIndex(16);
        m.CBAuthor->setEditText("Jane");
        m.MemComments->setPlainText("Bridge first.");
        m.MemComments->document()->setModified(true);
        // Working files with a name missing: refused, the dialog stays open.
        m.ChBUseWorkingIOFiles->setChecked(true);
        m.EdInputFile->setText("in.txt");
        m.ButAccept->click();
        EXPECT_EQ(m.result(), QDialog::Rejected);
        EXPECT_EQ(prompts_.messages.back(),
                  "Error: Please insert working filenames or disable theirs using in bottom of "
                  "page Description");
        EXPECT_EQ(mission_author, "");
        m.EdOutputFile->setText("out.txt");
        m.ButAccept->click();
        EXPECT_EQ(m.result(), QDialog::Accepted);
    };
    interface_rebuild_request = false;
    commands().IMapPreferences->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ktery_hrac, 2);
    // The game screen rebuilds the interface of the player's new side.
    EXPECT_TRUE(interface_rebuild_request);
    interface_rebuild_request = false;
    EXPECT_EQ(side_fog[3], 1);
    EXPECT_EQ(side_fog[5], 6);
    EXPECT_EQ(mission_author, "Jane");
    EXPECT_EQ(druh_fogu, 1); // the editor itself shows no fog

    // Shown again: the settings as stored; "(autor)" stores no author. Cancel keeps a new
    // ground animation slot, as slots change at once; the 22nd slot is refused.
    prompts_.on_dialog = [&](QDialog& d) {
        auto& m = dynamic_cast<TFMapOpt&>(d);
        EXPECT_EQ(m.CBAuthor->currentText(), "Jane");
        EXPECT_EQ(m.MemComments->toPlainText(), "Bridge first.");
        EXPECT_EQ(m.ButFog[5]->text(), "fog 6");
        EXPECT_TRUE(m.RGFog[2]->isChecked());
        EXPECT_EQ(m.LBAnims->count(), 0);
        for (int i = 0; i < 21; ++i)
            m.ButNewAnim->click();
        EXPECT_EQ(m.LBAnims->count(), 21);
        const size_t said = prompts_.messages.size();
        m.ButNewAnim->click();
        EXPECT_EQ(prompts_.messages.size(), said + 1);
        EXPECT_EQ(prompts_.messages.back(), "Error: too many!");
        m.LBAnims->setCurrentRow(4);
        EXPECT_EQ(m.LabAnimNumber->text(), "4");
        EXPECT_EQ(m.LabAnimFile->text(), "no file");
        m.ButDeleteAnim->click();
        EXPECT_EQ(m.LBAnims->count(), 20);
        // A picture inside the mod's folder is kept by its name there, as the archives find
        // it; one outside by its full path.
        m.LBAnims->setCurrentRow(0);
        prompts_.open_file = QString::fromStdString(folder_.Str() + "mods/Solo/anims/lava0000.bmp");
        m.ButAnimFile->click();
        ASSERT_NE(animground[0], nullptr);
        EXPECT_EQ(animground[0]->basefile, "anims\\lava0000.bmp");
        m.LBAnims->setCurrentRow(0);
        prompts_.open_file = "/elsewhere/lava0000.bmp";
        m.ButAnimFile->click();
        EXPECT_EQ(animground[0]->basefile, "/elsewhere/lava0000.bmp");
        m.CBAuthor->setEditText("Someone else");
        m.ButCancel->click();
    };
    commands().IMapPreferences->trigger();
    EXPECT_EQ(mission_author, "Jane");
    EXPECT_NE(animground[0], nullptr);
    EXPECT_EQ(animground[4], nullptr);
    animground_kill_all();
    prompts_.on_dialog = [&](QDialog& d) {
        auto& m = dynamic_cast<TFMapOpt&>(d);
        m.CBAuthor->setEditText("(autor)");
        m.ButAccept->click();
    };
    commands().IMapPreferences->trigger();
    EXPECT_EQ(mission_author, "");
    EXPECT_FALSE(interface_rebuild_request) << "the player's side stayed";
    prompts_.on_dialog = [&](QDialog& d) {
        auto& m = dynamic_cast<TFMapOpt&>(d);
        m.CBAuthor->setEditText("Jane");
        m.ButAccept->click();
    };
    commands().IMapPreferences->trigger();

    // A mission saved with its fog not on is saved, with a warning.
    window().ISaveMap->trigger();
    EXPECT_EQ(prompts_.messages.back(), "Warning: Warning! Saved with open fog!");
    const std::string lines = run_with_settings();
    EXPECT_TRUE(has_line(lines, "player 2")) << lines;
    EXPECT_TRUE(has_line(lines, "fog 2")) << lines;
    EXPECT_TRUE(has_line(lines, "fogsides 1 2 1 4 6 6 7 8")) << lines;
    EXPECT_TRUE(has_line(lines, "campaign 2 16")) << lines;
    EXPECT_TRUE(has_line(lines, "author Jane")) << lines;
    EXPECT_TRUE(has_line(lines, "io on in.txt out.txt")) << lines;
    EXPECT_TRUE(has_line(lines, "waves 7")) << lines;
    EXPECT_TRUE(has_line(lines, "eagles 4 30")) << lines;
    // Red in the low byte: water red 0, green 117, blue 115 (as 16 bits hold it), first wave
    // red 181, green 231, blue 222.
    EXPECT_TRUE(lines.find("\nwater ") != std::string::npos) << lines;
    EXPECT_TRUE(lines.find(" 5 DEE7B5\n") != std::string::npos) << lines;
    EXPECT_TRUE(has_line(lines, "mousetexts 1")) << lines;
}

TEST_F(MissionSettings, ModifyAndSelectionCommandsRepairTheMap) {
    // Water deeper than the preference (8) becomes deep water, shallower shallow water, water
    // below the ground goes; with a selection only the selected hexes change.
    thex& deep = at(3, 6);
    deep.vyska2 = 4;
    deep.hladina = 13;
    thex& shallow = at(4, 6);
    shallow.vyska2 = 4;
    shallow.hladina = 12;
    thex& dry = at(5, 6);
    dry.vyska2 = 6;
    dry.hladina = 3;
    commands().IWinCorrWater->trigger();
    EXPECT_EQ(deep.teren, 4);
    EXPECT_EQ(shallow.teren, 5);
    EXPECT_EQ(dry.hladina, 0);
    thex& picked = at(7, 8);
    thex& left = at(8, 8);
    for (thex* h : {&picked, &left}) {
        h->vyska2 = 1;
        h->hladina = 20;
        h->teren = 1;
    }
    picked.selected = 1;
    commands().IWinCorrWater->trigger();
    EXPECT_EQ(picked.teren, 4);
    EXPECT_EQ(left.teren, 1);

    // The unreachable flag on the selected hexes, through the Selection menu.
    commands().ISetUnreachable->trigger();
    EXPECT_EQ(picked.unreachable, 1);
    EXPECT_EQ(left.unreachable, 0);
    EXPECT_TRUE(window().MenuSelection->actions().contains(commands().IUnsetUnreachable));
    commands().IUnsetUnreachable->trigger();
    EXPECT_EQ(picked.unreachable, 0);

    // The border grass: a node at the map's edge loses its grass.
    const int32_t top = map->hminy, x = map->hminx[size_t(top)] + 2;
    tnode& edge = nodes[x + top + 1][2 * x - top + 1];
    edge.trava1 = 5;
    EXPECT_TRUE(window().map_tools->MenuModify->actions().contains(commands().IWinBorderGrass));
    commands().IWinBorderGrass->trigger();
    EXPECT_EQ(edge.trava1, 0);

    // Double lasers counted again from the units: none here, so no hex keeps a count.
    at(2, 2).LasersCount = 3;
    ASSERT_TRUE(window().map_tools->MenuModify->actions().contains(commands().IUpdateDblLasers));
    commands().IUpdateDblLasers->trigger();
    EXPECT_EQ(at(2, 2).LasersCount, 0);

    // The fog the mission is saved with: on and all visible change places.
    mission_fog_choice = 0;
    commands().IWinFogAllVis->trigger();
    EXPECT_EQ(mission_fog_choice, 2);
    commands().IWinFogAllVis->trigger();
    EXPECT_EQ(mission_fog_choice, 0);
}

TEST_F(MissionSettings, FocusFlashesTheUnitsHexAndVehiclesWritesAPictureOfEachVehicle) {
    // A human placed with the create-unit tool, then focused from the unit list.
    window().map_tools->tools[5]->click();
    const int32_t hx = map->hminx[12] + 8, hy = 12;
    int32_t px = 0, py = 0;
    hex_coordinates(hx, hy, px, py);
    const TMouseKeys held{true, false, false, true, false, false};
    map_mouse_down(TMouseButton::left, held, px, py);
    map_mouse_up(TMouseButton::left, held, px, py);
    ASSERT_GE(njednotek, 1);
    TUnitListPanel& list = *window().unit_list;
    list.SGUnit->setCurrentCell(0, 0);
    list.BtnFocus->click();
    // 30 frames, less any drawn as the view was centred.
    EXPECT_GE(flash_count, 28);
    EXPECT_LE(flash_count, 30);
    hex_coordinates(hx, hy, px, py);
    const int32_t cx = (px - mvr.x) / zoom, cy = (py - mvr.y) / zoom;
    ASSERT_GE(cx - 4, 0);
    ASSERT_GE(cy - 4, 0);
    TEdBitmap& view = window().view_bitmap;
    ASSERT_LT(cx + 4, view.width);
    ASSERT_LT(cy + 4, view.height);
    const uint16_t lime = canvas_colour(view, 0, 255, 0);
    // Even counts show the map alone, odd ones the ring; the count runs down to 0.
    int32_t rings = 0;
    for (int32_t frame = 0; frame < 32; ++frame) {
        const int32_t count = flash_count;
        window().draw_frame();
        const bool ring = view.row(cy)[cx + 3] == lime && view.row(cy - 3)[cx] == lime &&
                          view.row(cy + 3)[cx] == lime && view.row(cy)[cx - 3] == lime;
        EXPECT_EQ(ring, count > 0 && count % 2 == 1) << frame;
        rings += ring;
    }
    EXPECT_GE(rings, 14);
    EXPECT_EQ(flash_count, 0);

    // Files > Export > Vehicles.
    const std::filesystem::path img = folder_ / "img";
    window().export_commands->vehicle_images_folder = img.string() + "/";
    ASSERT_TRUE(window().export_commands->MenuExport->actions().contains(
        window().export_commands->exportvehicles1));
    window().export_commands->exportvehicles1->trigger();
    int32_t pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(img))
        pictures += entry.path().filename().string().rfind("vehimg-", 0) == 0;
    EXPECT_GT(pictures, 0);
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
}

TEST_F(MissionSettings, EditorPreferencesSetTheWaterCorrectionAndTheMinimapMovesTheView) {
    TToolWindows& tools = *window().tool_windows;
    ASSERT_TRUE(window().MenuFiles->actions().contains(tools.IEditorPreferences));
    // Cancel keeps the settings; Accept stores all four.
    prompts_.on_dialog = [](QDialog& d) {
        auto& o = dynamic_cast<TFOptions&>(d);
        EXPECT_EQ(o.SEdDontEnterWater->value(), 8);
        EXPECT_TRUE(o.RGMethod[1]->isChecked());
        o.SEdDontEnterWater->setValue(2);
        o.ButCancel->click();
    };
    tools.IEditorPreferences->trigger();
    EXPECT_EQ(dont_enter_water_height, 8);
    prompts_.on_dialog = [](QDialog& d) {
        auto& o = dynamic_cast<TFOptions&>(d);
        o.SEdDontEnterWater->setValue(2);
        o.SEdSlopeSelected->setValue(3);
        o.SEdSlopeUnselected->setValue(4);
        o.RGMethod[0]->setChecked(true);
        o.ButAccept->click();
    };
    tools.IEditorPreferences->trigger();
    EXPECT_EQ(dont_enter_water_height, 2);
    EXPECT_EQ(terraform_settings.max_slope_selected, 3);
    EXPECT_EQ(terraform_settings.max_slope_unselected, 4);
    EXPECT_EQ(terraform_settings.method, TTerraformMethod::lower_high_hexes);
    // Three deep is deep water now.
    thex& h = at(4, 7);
    h.vyska2 = 2;
    h.hladina = 5;
    commands().IWinCorrWater->trigger();
    EXPECT_EQ(h.teren, 4);
    terraform_settings = {};
    dont_enter_water_height = 8;

    // The minimap shows the game's minimap with red and blue exchanged and marks the view; a
    // press moves the view there.
    ASSERT_TRUE(tools.IWinMinimap->isChecked());
    ASSERT_TRUE(tools.FMinimap->isVisible());
    tools.FMinimap->Redraw();
    const QImage& shown = tools.FMinimap->image();
    const QRect marks = tools.FMinimap->view_marks();
    ASSERT_TRUE(marks.isValid());
    const QPoint inside = marks.center();
    const uint32_t p = LayerMinimap32[size_t(inside.y()) * cMinimapW + size_t(inside.x())];
    EXPECT_EQ(shown.pixel(inside),
              qRgb(int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)));
    EXPECT_EQ(shown.pixel(marks.topLeft()), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(marks.topLeft() + QPoint(5, 0)), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(marks.bottomRight() - QPoint(0, 5)), qRgb(255, 255, 255));
    const int32_t before_x = mvr.x, before_y = mvr.y;
    const QPoint target(actrect32.Right - 2, actrect32.Bottom - 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(target), QPointF(target), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tools.FMinimap, &press);
    EXPECT_GT(mvr.x, before_x);
    EXPECT_GT(mvr.y, before_y);
    EXPECT_EQ(window().ScreenScroll_H->value(), mvr.x);
    // Unticked, the window hides.
    tools.IWinMinimap->trigger();
    EXPECT_FALSE(tools.FMinimap->isVisible());
}

TEST_F(MissionSettings, TechnologiesAndRestrictionsSetInTheGridAreSavedWithTheMission) {
    ASSERT_GE(ntechs, 2);
    // Restrictions: the menu item opens its tab; Enter cycles blank, Disabled, Enabled.
    int32_t kind = -1;
    prompts_.on_dialog = [&](QDialog& d) {
        auto& t = dynamic_cast<TFTech&>(d);
        EXPECT_EQ(t.tab(), TTechTab::restrictions);
        EXPECT_FALSE(t.ButInventAll->isEnabled());
        ASSERT_GT(t.SG->rowCount(), 0);
        EXPECT_EQ(t.SG->horizontalHeaderItem(1)->text(), " Default");
        EXPECT_EQ(t.SG->horizontalHeaderItem(4)->text(), " Side 3");
        kind = t.SG->item(0, 0)->text().trimmed().section('.', 0, 0).toInt();
        EXPECT_EQ(t.SG->item(0, 1)->text(), "Enabled");
        EXPECT_EQ(t.SG->item(0, 4)->text(), " ");
        t.SG->setCurrentCell(0, 4);
        press(t.SG, Qt::Key_Return);
        EXPECT_EQ(t.SG->item(0, 4)->text(), "Disabled");
        press(t.SG, Qt::Key_I, "i"); // no invented building
        EXPECT_EQ(t.SG->item(0, 4)->text(), "Disabled");
        t.SG->setCurrentCell(0, 5);
        press(t.SG, Qt::Key_Return);
        press(t.SG, Qt::Key_Return);
        press(t.SG, Qt::Key_Return);
        EXPECT_EQ(t.SG->item(0, 5)->text(), " ");
        // Side 2 set to the default's value shows blank once the grid is rebuilt.
        t.SG->setCurrentCell(0, 3);
        press(t.SG, Qt::Key_E, "e");
        EXPECT_EQ(t.SG->item(0, 3)->text(), "Enabled");
        t.Tabs->setCurrentIndex(0);
        t.Tabs->setCurrentIndex(1);
        EXPECT_EQ(t.SG->item(0, 3)->text(), " ");
        EXPECT_EQ(t.SG->item(0, 4)->text(), "Disabled");
        t.ButOk->click();
    };
    commands().Restrictions1->trigger();
    ASSERT_GE(kind, 0);
    EXPECT_FALSE(restricts[size_t(kind)][3]);
    EXPECT_TRUE(restricts[size_t(kind)][2]);

    // Technologies: invent the first listed technology for side 1, disable it for side 2.
    int32_t tech = 0;
    prompts_.on_dialog = [&](QDialog& d) {
        auto& t = dynamic_cast<TFTech&>(d);
        EXPECT_EQ(t.tab(), TTechTab::technologies);
        EXPECT_TRUE(t.ButInventAll->isEnabled());
        ASSERT_GT(t.SG->rowCount(), 0);
        const QString name = t.SG->item(0, 0)->text().trimmed();
        for (int32_t n = 1; n <= ntechs; ++n) {
            std::string shown;
            get_string(deftechs[size_t(n)].NAME, shown);
            if (QString::fromStdString(shown.empty() ? deftechs[size_t(n)].NAME : shown) == name)
                tech = n;
        }
        emit t.SG->cellClicked(0, 0);
        EXPECT_TRUE(t.LabInfo->text().startsWith("Technology '" + name + "' requires "))
            << t.LabInfo->text().toStdString();
        t.SG->setCurrentCell(0, 2);
        press(t.SG, Qt::Key_R, "r");
        t.SG->setCurrentCell(0, 3);
        press(t.SG, Qt::Key_D, "d");
        t.ButOk->click();
    };
    commands().ITechnologies->trigger();
    ASSERT_GT(tech, 0);
    EXPECT_TRUE(techs[size_t(tech)][1].res);
    EXPECT_FALSE(techs[size_t(tech)][2].enab);
    EXPECT_FALSE(techs[size_t(tech)][2].def);
    // Cancel drops the copy.
    prompts_.on_dialog = [](QDialog& d) {
        auto& t = dynamic_cast<TFTech&>(d);
        t.ButDisableAll->click();
        t.ButCancel->click();
    };
    commands().ITechnologies->trigger();
    EXPECT_TRUE(techs[size_t(tech)][1].res);

    window().ISaveMap->trigger();
    const std::string lines = run_with_settings();
    std::string cells = "technologies";
    std::string kinds = "restrictions";
    {
        std::istringstream in(lines);
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("technologies ", 0) == 0) cells = l;
            if (l.rfind("restrictions ", 0) == 0) kinds = l;
        }
    }
    std::istringstream tech_words(cells.substr(13));
    std::string word;
    for (int32_t n = 1; n <= tech && tech_words >> word;)
        if (n++ == tech) break;
    EXPECT_EQ(word.size(), 10u) << cells;
    if (word.size() == 10) {
        EXPECT_EQ(word[1], 'I') << word;
        EXPECT_EQ(word[2], 'D') << word;
        EXPECT_EQ(word[3], '-') << word;
    }
    std::istringstream kind_words(kinds.substr(13));
    for (int32_t k = 0; k <= kind && kind_words >> word; ++k) {
    }
    EXPECT_EQ(word.substr(0, 5), "11101") << kinds;
}

} // namespace
} // namespace kelm

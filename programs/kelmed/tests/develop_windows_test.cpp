// The developer's windows and the remaining view and modify commands through the editor's own
// window on Qt's offscreen platform: the developer panel's info numbers, intervals and grass
// buttons, the wind graph, the memory window, random faces, the building switches, the fog side
// of the map preferences, the environment page's drawn preview and the ground redraw queue.
#include "drawing/frame_prepare.h"
#include "drawing/unit_drawing.h"
#include "editor/env_tool.h"
#include "editor/grass_tools.h"
#include "faces/face_portrait.h"
#include "map/fog_state.h"
#include "map/wind.h"
#include "pictures/rect_manager.h"
#include "programs/kelmed/develop_windows.h"
#include "programs/kelmed/env_panel.h"
#include "programs/kelmed/grass_panel.h"
#include "programs/kelmed/map_preferences.h"
#include "programs/kelmed/mission_settings.h"
#include "programs/kelmed/tests/map_tools_fixture.h"
#include "programs/kelmed/tool_windows.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/random_streams.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <cmath>
#include <set>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
#define KELM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELM_TEST_ASAN 1
#endif
#endif

namespace kelm {
namespace {

#ifdef KELM_TEST_ASAN
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

class DevelopWindows : public test::MapTools {
protected:
    TDevelopWindows& develop() { return *window().tool_windows->develop; }
    TFDevelop& panel() { return *develop().FDevelop; }
    static thex& hex_at(int32_t c, int32_t y) { return hexes[y][map->hminx[size_t(y)] + c]; }
    // The modal dialogs: shown (so that they load), handed to `fill`, their result returned.
    void answer_dialogs(const std::function<void(QDialog&)>& fill) {
        prompts_.other_dialog = [fill](QDialog& d) {
            d.setResult(QDialog::Rejected);
            d.show();
            fill(d);
            d.hide();
            return d.result();
        };
    }
};

// Closed by the user, the development window and the minimap take the check off their items:
// the next refresh leaves them closed, and one click on the item shows them again.
TEST_F(DevelopWindows, AToolWindowClosedByTheUserUnchecksItsItem) {
    TToolWindows& tools = *window().tool_windows;
    for (auto [item, shown] : {std::pair<QAction*, QWidget*>{develop().IWinDevelop, &panel()},
                               {tools.IWinMinimap, tools.FMinimap}}) {
        if (!item->isChecked()) item->trigger();
        window().UpdateMenus();
        ASSERT_TRUE(shown->isVisible()) << item->text().toStdString();
        shown->close();
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
        window().UpdateMenus();
        EXPECT_FALSE(shown->isVisible()) << item->text().toStdString();
        item->trigger();
        EXPECT_TRUE(shown->isVisible()) << item->text().toStdString();
    }
}

TEST_F(DevelopWindows, ThePanelShowsTheInfoNumbersAndKeepsItsIntervalsAndSwitches) {
    TToolWindows& tools = *window().tool_windows;
    ASSERT_TRUE(tools.MenuWindows->actions().contains(develop().IWinDevelop));
    ASSERT_TRUE(tools.MenuWindows->actions().contains(develop().IWinMemStat));
    EXPECT_FALSE(panel().isVisible());
    develop().IWinDevelop->trigger();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().windowTitle(), "Develop Info");
    EXPECT_EQ(panel().CBInfo->count(), 19);
    EXPECT_EQ(panel().CBInfo->itemText(18), "Fleky (count)");
    EXPECT_EQ(panel().DXILCB[1]->count(), 19);
    EXPECT_EQ(panel().SEdSmerInfo->value(), 6);

    // Show off: the options disabled and the overlay off; on again it uses their ticks.
    EXPECT_FALSE(panel().ChBInfoNuly->isEnabled());
    EXPECT_EQ(infomode, -1);
    panel().ChBInfo->click();
    EXPECT_TRUE(panel().ChBInfoHexa->isEnabled());
    EXPECT_EQ(infomode, 0);
    panel().ChBInfoHexa->click();
    EXPECT_EQ(infomode, 2);
    panel().ChBInfoNuly->click();
    EXPECT_EQ(infomode, 3);
    panel().ChBInfo->click();
    EXPECT_FALSE(panel().ChBInfoHexa->isEnabled());
    EXPECT_EQ(infomode, -1);
    panel().ChBInfo->click();
    EXPECT_EQ(infomode, 3);

    // "Height" with "R": every hex's number is its height, and Show is ticked.
    panel().ChBInfo->click();
    hex_at(5, 5).vyska2 = 37;
    panel().CBInfo->setCurrentIndex(3);
    panel().ButInfoRefresh->click();
    EXPECT_TRUE(panel().ChBInfo->isChecked());
    EXPECT_EQ(hex_at(5, 5).infocislo, 37);
    // The game tick recomputes the numbers every "Refresh everyth" ticks, never with 0.
    hex_at(5, 5).vyska2 = 40;
    panel().Tick(-1, 59);
    EXPECT_EQ(hex_at(5, 5).infocislo, 37);
    panel().Tick(-1, 120);
    EXPECT_EQ(hex_at(5, 5).infocislo, 40);
    panel().SEdRefresh->setValue(0);
    EXPECT_EQ(tools.minimap_refresh_frames, 0);
    EXPECT_EQ(GameOpt->ReadInt("DXILRF", -1), 0);
    hex_at(5, 5).vyska2 = 41;
    panel().Tick(-1, 0);
    EXPECT_EQ(hex_at(5, 5).infocislo, 40);

    // The shortcut choices and the autosave interval are only stored.
    panel().DXILCB[2]->setCurrentIndex(7);
    EXPECT_EQ(GameOpt->ReadInt("DXILCB3", -1), 7);
    panel().SEdAutoSave->setValue(90);
    EXPECT_EQ(autosave_seconds, 90);
    EXPECT_EQ(EditorOpt->ReadInt("autosavetime", -1), 90);
    panel().ChBMereniEditor->click();
    EXPECT_FALSE(measure_hidden);
    EXPECT_TRUE(EditorOpt->ReadBool("show_measure_editor", false));
    panel().ChBMereniEditor->click();
    EXPECT_TRUE(measure_hidden);

    // The grass buttons: a nibble of 15 stays 15 going up.
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(map->hminx[8] + 8, 8, 6, nx, ny);
    nodes[ny][nx].trava1 = 0x5F;
    for (int i = 0; i < 6; ++i)
        panel().SBGrassUp->click();
    EXPECT_EQ(nodes[ny][nx].trava1, 0x5F);
    for (int i = 0; i < 40; ++i)
        panel().SBGrassDown->click();
    EXPECT_EQ(nodes[ny][nx].trava1, 0x50);

    // "Reload ground" reads the rules again and keeps the editor working on them.
    const int32_t grounds = ngrounds, grass_types = ngrasstypes;
    panel().ButReloadTeren->click();
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    EXPECT_EQ(ngrounds, grounds);
    EXPECT_EQ(ngrasstypes, grass_types);
    window().draw_frame();

    develop().IWinDevelop->trigger();
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(DevelopWindows, TheWindGraphPlotsTheWindsStepsAndSetsItsSpeedAndCalm) {
    develop().IWinDevelop->trigger();
    panel().ButWind->click();
    TFWind& wind = *panel().FWind;
    EXPECT_TRUE(wind.isVisible());
    EXPECT_EQ(wind.windowTitle(), "Wind");
    EXPECT_EQ(wind.graph().size(), QSize(665, 105));
    // The two guide lines: silver at 100, grey at 50 (a value v at y = 104 - v).
    EXPECT_EQ(wind.graph().pixelColor(10, 4), QColor(192, 192, 192));
    EXPECT_EQ(wind.graph().pixelColor(10, 54), QColor(96, 96, 96));
    wind.SEdRychlost->setValue(3);
    EXPECT_EQ(nestalost_vetru, 3);
    wind.SEdKlid->setValue(9);
    EXPECT_EQ(klidnost_vetru, 9);
    wind.SEdRychlost->setValue(1);
    wind.SEdKlid->setValue(4);
    // Each drawn frame plots the wind's strength at its step.
    for (int i = 0; i < 30; ++i) {
        do_wind();
        window().draw_frame();
    }
    const twind& w = current_wind();
    ASSERT_GE(w.x, 0);
    ASSERT_LT(w.x, 665);
    const int32_t y = 104 - int32_t(std::lround(w.y));
    const QColor c = wind.graph().pixelColor(w.x, y);
    EXPECT_TRUE(c == QColor(255, 0, 0) || c == QColor(Qt::white)) << c.name().toStdString();
    EXPECT_EQ(wind.LabValue->text(),
              QString("%1  %2").arg(std::lround(w.y)).arg(std::lround(w.rozptyl)));
}

TEST_F(DevelopWindows, TheMemoryWindowListsItsRowsAndCalculatesTheirSums) {
    int rows_checked = 0;
    answer_dialogs([&rows_checked](QDialog& d) {
        auto& m = dynamic_cast<TFMemState&>(d);
        EXPECT_EQ(m.windowTitle(), "Memory State");
        EXPECT_EQ(m.SG->rowCount(), 35);
        EXPECT_EQ(m.SG->columnCount(), 3);
        EXPECT_EQ(m.SG->item(0, 0)->text(), "Environ. count");
        EXPECT_EQ(m.SG->item(1, 2)->text(), "20000(max)");
        EXPECT_EQ(m.SG->item(7, 0)->text(), "Environments");
        EXPECT_EQ(m.SG->item(16, 0)->text(), "Areas");
        EXPECT_EQ(m.SG->item(23, 0)->text(), "All LAYERs");
        m.Button2->click();
        int64_t sum = 0;
        for (int r = 3; r <= 16; ++r) {
            ASSERT_NE(m.SG->item(r, 1), nullptr) << r;
            sum += m.SG->item(r, 1)->text().toLongLong();
            ++rows_checked;
        }
        EXPECT_EQ(m.SG->item(18, 1)->text().toLongLong(), sum);
        // Cursors count four kilobytes a slot whether loaded or not.
        EXPECT_GE(m.SG->item(9, 1)->text().toLongLong(), 100 * 4096);
        // The heap as the C library's allocator reports it; the address sanitizer's allocator
        // reports nothing there.
        if (!kAddressSanitizer) {
            EXPECT_GT(m.SG->item(20, 1)->text().toLongLong(), 0);
        }
        EXPECT_GT(m.SG->item(23, 1)->text().toLongLong(), 0);
        m.Button1->click();
    });
    develop().IWinMemStat->trigger();
    EXPECT_EQ(rows_checked, 14);
    EXPECT_EQ(develop().FMemState, nullptr); // freed once hidden
}

TEST_F(DevelopWindows, RandomFacesRenewTheFacesButGalleryOnesAndTheBuildingSwitchesToggle) {
    tools().tools[5]->click();
    const std::pair<int32_t, int32_t> a{map->hminx[8] + 6, 8}, b{map->hminx[8] + 9, 8};
    click(a.first, a.second, Qt::ShiftModifier);
    click(b.first, b.second, Qt::ShiftModifier);
    TQVHuman* first = as_human(hexes[a.second][a.first].jedn);
    TQVHuman* second = as_human(hexes[b.second][b.first].jedn);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->portret, nullptr);
    // The second stands for a gallery face.
    second->typxichtu = xichtgalerie;
    const auto gallery_portrait = second->portret;
    const int32_t gallery_seed = second->randomseed;
    const auto old_portrait = first->portret;
    const int32_t sex = first->pohlavi, nation = first->narod, cls = first->povolani,
                  side = first->strana, old_seed = first->randomseed;
    develop().IWinRandomFaces->trigger();
    EXPECT_NE(first->portret, old_portrait);
    ASSERT_NE(first->portret, nullptr);
    EXPECT_NE(first->randomseed, old_seed);
    EXPECT_EQ(first->cxichtu, 0);
    EXPECT_TRUE(first->galery.empty());
    EXPECT_EQ(first->barvakuze, int32_t(first->portret->VratBarvuKuze(50)));
    EXPECT_EQ(std::make_tuple(first->pohlavi, first->narod, first->povolani, first->strana),
              std::make_tuple(sex, nation, cls, side));
    EXPECT_EQ(second->portret, gallery_portrait);
    EXPECT_EQ(second->randomseed, gallery_seed);
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();

    const QList<QAction*> view = window().MenuView->actions();
    ASSERT_TRUE(view.contains(develop().IWinAllOccup));
    ASSERT_TRUE(view.contains(develop().IWinAllWorking));
    develop().IWinAllOccup->trigger();
    EXPECT_TRUE(show_all_occupied);
    EXPECT_TRUE(develop().IWinAllOccup->isChecked());
    develop().IWinAllWorking->trigger();
    develop().IWinAllOccup->trigger();
    EXPECT_FALSE(show_all_occupied);
    EXPECT_TRUE(show_all_working);
    window().update_menu_state();
    EXPECT_FALSE(develop().IWinAllOccup->isChecked());
    EXPECT_TRUE(develop().IWinAllWorking->isChecked());
}

TEST_F(DevelopWindows, TheFogSideChosenInTheMapPreferencesIsTheFogTheEditorShows) {
    side_fog[3] = 6;
    answer_dialogs([](QDialog& d) {
        auto& m = dynamic_cast<TFMapOpt&>(d);
        ASSERT_EQ(m.CBCiFog->count(), 9);
        EXPECT_EQ(m.CBCiFog->itemText(0), "Side 1");
        EXPECT_EQ(m.CBCiFog->itemText(8), "Side 9");
        EXPECT_EQ(m.CBCiFog->currentIndex(), 0); // the player's side 0 shows side 1
        // "1" to "8" pick sides 1 to 8; "9" and "0" pick nothing.
        for (const auto& [key, index] : {std::pair{Qt::Key_3, 2}, {Qt::Key_9, 2}, {Qt::Key_0, 2}}) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier,
                           QString(QChar('0' + key - Qt::Key_0)));
            QApplication::sendEvent(m.CBCiFog, &down);
            EXPECT_EQ(m.CBCiFog->currentIndex(), index);
        }
        m.ButAccept->click();
    });
    window().mission_commands->IMapPreferences->trigger();
    EXPECT_EQ(shown_fog_side, 3);
    EXPECT_EQ(displayed_fog_side(), 3);
    EXPECT_EQ(viewing_fog_group(), 6);
    EXPECT_EQ(druh_fogu, 1);
    // Test play shows the player's fog again.
    edit_mode = false;
    EXPECT_EQ(viewing_fog_group(), side_fog[size_t(std::clamp(ktery_hrac, 0, 9))]);
    edit_mode = true;
}

TEST_F(DevelopWindows, TheEnvironmentPageDrawsTheSetsObjectsAndAClickChoosesOne) {
    TEnvPanel& env = *window().env_panel;
    window().InitTimerTimer();
    int32_t set = 0;
    for (int32_t k = 1; k <= env.LBEnvSet->count() && !set; ++k)
        if (env_set_object_count(k) >= 2) set = k;
    ASSERT_GT(set, 0);
    env.LBEnvSet->setCurrentRow(set - 1);
    ASSERT_EQ(env.preview.set, set);
    const TEnvPreviewLayout& l = env.preview.layout;
    const int32_t n = env_set_object_count(set);
    ASSERT_EQ(l.tops.size(), size_t(n) + 1);
    const QImage& image = env.ImEnvPreview->image();
    EXPECT_EQ(image.size(), QSize(l.width, l.height));
    // The chosen first object framed in blue; its pictures drawn over the background.
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::blue));
    std::set<QRgb> colours;
    for (int y = 1; y < l.tops[1]; ++y)
        for (int x = 1; x < l.width - 2; ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);
    // A click in the second band chooses the second object; one below the last keeps it.
    env.ImEnvPreview->pressed(5, l.tops[1]);
    EXPECT_EQ(env_page.sets[size_t(set)].object, 2);
    env.ImEnvPreview->pressed(5, l.tops[size_t(n)] + 1);
    EXPECT_EQ(env_page.sets[size_t(set)].object, 2);
    EXPECT_EQ(QColor(env.ImEnvPreview->image().pixel(0, l.tops[1])), QColor(Qt::blue));
    // "View z-Buffer": the depth values, the frame yellow; the cleared depth is 32.
    env.ChBViewZBuffer->click();
    const QImage& depth = env.ImEnvPreview->image();
    EXPECT_EQ(QColor(depth.pixel(0, l.tops[1])), QColor(Qt::yellow));
    EXPECT_EQ(QColor(depth.pixel(l.width - 1, 0)), QColor(32, 32, 32));
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
}

TEST_F(DevelopWindows, GrassChangesQueueTheirGroundWhichTheNextFrameDraws) {
    window().draw_frame();
    rectman_reset();
    grass_settings = {16, 40, 20, 1};
    int32_t px = 0, py = 0;
    hex_coordinates(map->hminx[8] + 8, 8, px, py);
    grass_brush_map(px, py, TShiftKeys{true, false, false}, TGrassChange::height);
    EXPECT_GT(U_rectman::gr_count, 0);
    window().draw_frame();
    EXPECT_EQ(U_rectman::gr_count, 0);
    grass_settings = {};
}

} // namespace
} // namespace kelm

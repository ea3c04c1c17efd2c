// The grass through the editor's own window on Qt's offscreen platform: the grass tool painting
// with the "Grass" page's settings, the brush window, the "(Selected Hexes)" buttons with their
// refusal, the grass filter window applied and saved, and the painted map saved and run by the
// game's headless runner.
#include "editor/env_tool.h"
#include "editor/grass_tools.h"
#include "programs/kelmed/env_panel.h"
#include "programs/kelmed/grass_panel.h"
#include "programs/kelmed/tests/map_tools_fixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace kelm {
namespace {

class GrassPanel : public test::MapTools {
protected:
    void TearDown() override {
        grass_brush.clear();
        grass_settings = {};
        test::MapTools::TearDown();
    }
    TGrassPanel& grass() { return *window().grass_panel; }
    static std::pair<int32_t, int32_t> centre_node(int32_t hx, int32_t hy) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(hx, hy, 6, nx, ny);
        return {nx, ny};
    }
    static tnode& node(std::pair<int32_t, int32_t> n) { return nodes[n.second][n.first]; }
    static std::pair<int32_t, int32_t> hex_at(int32_t c, int32_t y) {
        return {map->hminx[size_t(y)] + c, y};
    }
};

TEST_F(GrassPanel, PaintsWithThePageSettingsAndTheBrushThenTheGameRunsTheMap) {
    ASSERT_GE(ngrasstypes, 2);
    auto* pages = qobject_cast<QTabWidget*>(window().Panel1->widget());
    ASSERT_NE(pages, nullptr);
    const int page = pages->indexOf(&grass());
    EXPECT_FALSE(pages->isTabVisible(page));
    tools().tools[7]->click();
    EXPECT_TRUE(pages->isTabVisible(page));
    EXPECT_EQ(pages->currentIndex(), page);
    ASSERT_EQ(grass().CBGrassType->count(), ngrasstypes);

    // Strength 16, radius 20, kind 2: a Shift click grows the node under it by 16.
    grass().SEdGrassStr->setValue(16);
    grass().SEdGrassRan->setValue(20);
    grass().CBGrassType->setCurrentIndex(1);
    const auto h = hex_at(8, 8);
    const auto c = centre_node(h.first, h.second);
    const std::pair<int32_t, int32_t> far{c.first + 4, c.second + 2}; // 56 pixels away
    // The new map has no grass: a height nibble of 0.
    ASSERT_EQ(node(c).trava1 & 15, 0);
    const int32_t bare = grass_height(node(c)), far_before = grass_height(node(far));
    click(h.first, h.second, Qt::ShiftModifier);
    EXPECT_EQ(grass_height(node(c)), bare + 16);
    EXPECT_EQ(node(c).objektek >> 1, 2);
    EXPECT_EQ(grass_height(node(far)), far_before);
    window().update_menu_state();
    EXPECT_EQ(window().IUndo->text(), "&Undo Grass Tool");
    // Alt takes away; a click without keys changes nothing.
    click(h.first, h.second);
    EXPECT_EQ(grass_height(node(c)), bare + 16);
    click(h.first, h.second, Qt::AltModifier);
    EXPECT_EQ(grass_height(node(c)), bare);
    // "H&ue" tints instead.
    grass().RGGrassToolType->button(1)->click();
    click(h.first, h.second, Qt::ShiftModifier);
    EXPECT_EQ(node(c).odstin, 1);
    grass().RGGrassToolType->button(0)->click();

    // The brush window: the second grass type at 100 % decides the kind of new grass.
    prompts_.other_dialog = [](QDialog& dialog) {
        auto* d = dynamic_cast<TFGrassBrush*>(&dialog);
        if (!d) return int(QDialog::Rejected);
        d->FormActivate();
        EXPECT_EQ(d->LBLeft->count(), ngrasstypes - 1);
        d->LBLeft->setCurrentRow(0);
        d->BtnLeftToRight->click();
        d->BtnLeftToRight->click(); // already there
        EXPECT_EQ(d->LBRight->count(), 1);
        d->SEPercent->setValue(100);
        EXPECT_TRUE(d->LBRight->item(0)->text().startsWith("100% "));
        return int(QDialog::Accepted);
    };
    grass().BtnBrushEdit->click();
    EXPECT_EQ(grass().LBBrush->text(), "Brush active");
    ASSERT_EQ(grass_brush.size(), 1u);
    grass().CBGrassType->setCurrentIndex(0);
    click(h.first, h.second, Qt::ShiftModifier);
    EXPECT_EQ(node(c).objektek >> 1, 2); // from the brush, not the page's kind 1
    grass().BtnBrushClear->click();
    EXPECT_TRUE(grass_brush.empty());
    EXPECT_EQ(grass().LBBrush->text(), "");

    // The selected-hexes grass button: refused without a selection, else it grows the nodes.
    selection_clear();
    selection_to_nodes();
    grass().SpeedButton8->click();
    EXPECT_EQ(prompts_.messages.back(), "Error: No Hexes Selected!");
    const auto s = hex_at(14, 12);
    hexes[s.second][s.first].selected = 1;
    selection_to_nodes();
    grass().SpeedButton8->click();
    EXPECT_GE(node(centre_node(s.first, s.second)).trava1 & 15, 2);
    EXPECT_FALSE(grass().ProgressBar->isVisible());

    // The grass filter window: made active it takes the grass tool; the default filter regrows
    // the selected flat hex to 10..12.
    tools().tools[1]->click();
    prompts_.other_dialog = [](QDialog& dialog) {
        auto* d = dynamic_cast<TFGrassFilter*>(&dialog);
        if (!d) return int(QDialog::Rejected);
        d->FormActivate();
        EXPECT_EQ(current_tool, int32_t(TTool::grass));
        d->FormShow();
        EXPECT_EQ(d->EdName->text(), "Default");
        EXPECT_EQ(d->EdFrom->text(), "10");
        EXPECT_EQ(d->EdTo->text(), "12");
        EXPECT_TRUE(d->RBGenerator->isChecked());
        d->ButApply->click();
        d->filter.Name = "Wet meadow";
        d->ButSave->click();
        return int(QDialog::Accepted);
    };
    hexes[s.second][s.first].teren = 1;
    hexes[s.second][s.first].svah = 0;
    ASSERT_NE(grass().IWinGrass, nullptr);
    grass().IWinGrass->trigger();
    const int32_t level = node(centre_node(s.first, s.second)).trava1 & 15;
    EXPECT_GE(level, 10);
    EXPECT_LE(level, 12);
    window().update_menu_state();
    EXPECT_EQ(window().IUndo->text(), "&Undo Apply Grass Filter");
    // Saved under its name in the filters' folder, and read back the same.
    std::string saved;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder_.Path()))
        if (e.path().filename() == "Wet meadow.egf") saved = e.path().string();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(std::filesystem::path(saved).parent_path().filename(), "GrassFilters");
    TGrassFilter back;
    EXPECT_EQ(grass_filter_load(saved, back, ngrounds, nenviroments), "");
    EXPECT_EQ(back.Name, "Wet meadow");
    EXPECT_EQ(back.Grounds[1][0].Max, 12);
    // "&Load" opens on that file and reads the one chosen into the window.
    TFGrassFilter& filter_window = *grass().FGrassFilter;
    filter_window.filter.Grounds[1][0].Max = 3;
    prompts_.open_answer = QString::fromStdString(saved);
    filter_window.ButLoad->click();
    ASSERT_EQ(prompts_.open_starts.size(), 1u);
    EXPECT_TRUE(std::filesystem::equivalent(prompts_.open_starts[0], saved));
    EXPECT_EQ(filter_window.filter.Grounds[1][0].Max, 12);
    EXPECT_EQ(filter_window.EdTo->text(), "12");

    // Saved, the game's headless runner plays the map, and the editor opens it with its grass.
    const uint8_t t1 = node(c).trava1, t2 = node(c).trava2;
    file_save();
    run_headless(name_, "Solo", "--ticks 2");
    editor_open_mission(name_);
    EXPECT_EQ(node(c).trava1 & 15, t1 & 15);
    EXPECT_EQ(node(c).trava2 & 7, t2 & 7);
}

TEST_F(GrassPanel, TheEnvironmentPagePlacesItsChosenObjectWithShiftAndAltRemovesIt) {
    TEnvPanel& env = *window().env_panel;
    window().InitTimerTimer();
    ASSERT_EQ(env.LBEnvSet->count(), std::clamp(nenviroments, 0, maxenviroments));
    // The first set with objects, chosen from the list.
    int32_t set = 0;
    for (int32_t k = 1; k <= env.LBEnvSet->count() && !set; ++k)
        if (env_set_object_count(k) > 0) set = k;
    ASSERT_GT(set, 0);
    const int32_t n = env_set_object_count(set);
    env.LBEnvSet->setCurrentRow(set - 1);
    EXPECT_EQ(env_page.current_set, set);
    EXPECT_EQ(env.preview.layout.tops.size(), size_t(n) + 1);
    EXPECT_EQ(env.LabelEnv->text().toStdString(), defenviroments.enviroments[size_t(set)].ident);
    // The chosen object's band is framed in blue from (0, T0) to (X + R, T1): the outline ends
    // one short of the frame's far corner, inside the picture.
    const TEnvPreviewLayout& l = env.preview.layout;
    const QImage& shown = env.ImEnvPreview->image();
    ASSERT_EQ(shown.size(), QSize(l.width, l.height));
    const QRgb blue = qRgb(0, 0, 255);
    const int32_t far_x = l.anchor_x + l.right, bottom = l.tops[1];
    EXPECT_EQ(shown.pixel(0, l.tops[0]), blue);
    EXPECT_EQ(shown.pixel(far_x, l.tops[0] + 1), blue);
    EXPECT_EQ(shown.pixel(1, bottom), blue);
    EXPECT_NE(shown.pixel(0, bottom + 1), blue);
    EXPECT_NE(shown.pixel(far_x + 1, l.tops[0] + 1), blue);
    // The trunk buttons wrap both ways.
    env.ButTrunkLeft->click();
    EXPECT_EQ(env_page.sets[size_t(set)].trunk, n);
    env.ButTrunkRight->click();
    EXPECT_EQ(env_page.sets[size_t(set)].trunk, 1);

    auto* pages = qobject_cast<QTabWidget*>(window().Panel1->widget());
    tools().tools[6]->click();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Environment");
    const auto h = hex_at(9, 9);
    ASSERT_EQ(hexes[h.second][h.first].prek, nullptr);
    click(h.first, h.second);
    EXPECT_EQ(hexes[h.second][h.first].prek, nullptr); // no key: nothing
    click(h.first, h.second, Qt::ShiftModifier);
    const tprekazka* placed = hexes[h.second][h.first].prek;
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->sada, set);
    EXPECT_EQ(placed->cislo_v_sade, 1); // the chosen object, offset 1
    click(h.first, h.second, Qt::AltModifier);
    EXPECT_EQ(hexes[h.second][h.first].prek, nullptr);
    // Offset 2 places the object after the chosen one, wrapping past the set's last.
    ASSERT_GE(n, 2);
    env.ButTrunkRight->click();
    env.ImEnvPreviewMouseDown(0, env.preview.layout.tops[size_t(n) - 1]);
    EXPECT_EQ(env_page.sets[size_t(set)].object, n);
    click(h.first, h.second, Qt::ShiftModifier);
    ASSERT_NE(hexes[h.second][h.first].prek, nullptr);
    EXPECT_EQ(hexes[h.second][h.first].prek->cislo_v_sade, 1);
    click(h.first, h.second, Qt::AltModifier);
    EXPECT_EQ(hexes[h.second][h.first].prek, nullptr);
    tools().tools[1]->click();
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(&env)));
}

TEST_F(GrassPanel, TheBrushPreviewShowsTheProfileInRed) {
    tools().tools[7]->click();
    const auto red = [this](int x, int y) {
        return qRed(grass().ImGrassPrev->pixmap().toImage().pixel(x, y));
    };
    const int cx = grass().ImGrassPrev->width() / 2, cy = grass().ImGrassPrev->height() / 2;
    grass().SEdGrassStr->setValue(50);
    grass().SEdGrassRan->setValue(1);
    EXPECT_EQ(red(cx, cy), 255); // saturated
    EXPECT_EQ(red(cx + 1, cy), 48);
    EXPECT_EQ(red(cx, cy + 1), 48);
    grass().SEdGrassStr->setValue(16);
    grass().SEdGrassRan->setValue(20);
    // Strength 16 of 50 at the centre: v 0.32, red 82 + 33.
    EXPECT_EQ(red(cx, cy), 115);
    EXPECT_EQ(red(cx + 20, cy), 48);
    EXPECT_GT(red(cx + 10, cy), 48);
    EXPECT_LT(red(cx + 10, cy), 115);
}

TEST(EnvironmentNames, KnownSetsGetTheirDisplayNamesAndOthersLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"List-Vrba", "Willow"}, {"stone_07", "Stone 07"}, {"MONOLIT", "monolith"},
        {"Dummy Env", "Dummy"},  {"My-Tree", "my-tree"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(env_set_display_name(name), shown) << name;
    const std::tuple<int32_t, int32_t, int32_t, int32_t> trunks[] = {
        {1, 5, 5, 2}, {5, 5, 4, 1}, {3, 5, 2, 4}, {1, 1, 1, 1}};
    for (const auto& [o, n, back, forward] : trunks) {
        EXPECT_EQ(trunk_back(o, n), back) << o << "/" << n;
        EXPECT_EQ(trunk_forward(o, n), forward) << o << "/" << n;
    }
}

} // namespace
} // namespace kelm

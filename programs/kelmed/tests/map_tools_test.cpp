// Editing the map through the editor's own window on Qt's offscreen platform: the mouse on the
// map view with the raise, lower, hand and delete tools, the hot commands and the
// "(Selected Hexes)" buttons, the lower status bar, undo, the resource sources, and the saved
// mission run by the game's headless runner.
#include "editor/mission_writer.h"
#include "editor/unit_placement.h"
#include "programs/kelmed/colour_profile_windows.h"
#include "programs/kelmed/develop_windows.h"
#include "programs/kelmed/picture_commands.h"
#include "programs/kelmed/tests/map_tools_fixture.h"
#include "programs/kelmed/tool_windows.h"
#include "programs/kelmed/unit_list_panel.h"
#include "programs/kelmed/unit_panel.h"

#include <QGroupBox>

namespace kelm {
namespace {

using test::MapTools;
using test::TToolPrompts;

TEST_F(MapTools, RaiseAndLowerDragsChangeTheHexesEnteredAndUndoRestoresThem) {
    const auto hexes_of_row = row_of_five();
    std::vector<QPoint> path;
    path.reserve(hexes_of_row.size());
    for (const auto& [x, y] : hexes_of_row)
        path.push_back(at_hex(x, y));
    for (const QPoint& p : path)
        ASSERT_TRUE(window().GameImage->rect().contains(p)) << p.x() << "," << p.y();
    const std::vector<uint8_t> before = heights();
    undo_reset();

    // Raise: the press and every newly entered hex once; a second point inside the first hex
    // does not raise it again, one undo step for the whole stroke.
    tools().tools[10]->click();
    EXPECT_EQ(current_tool, 10);
    std::vector<QPoint> raise = path;
    raise.insert(raise.begin() + 1, path[0] + QPoint(2, 1));
    drag(raise);
    for (const auto& [x, y] : hexes_of_row)
        EXPECT_EQ(hexes[y][x].vyska2, 1) << x << "," << y;
    EXPECT_EQ(undo_count(), 1);
    EXPECT_EQ(window().IUndo->text(), "&Undo Change Height Value");
    // Moving back onto a hex left earlier raises it again.
    drag({path[0], path[1], path[0]});
    EXPECT_EQ(hexes[hexes_of_row[0].second][hexes_of_row[0].first].vyska2, 3);
    EXPECT_EQ(hexes[hexes_of_row[1].second][hexes_of_row[1].first].vyska2, 2);
    EXPECT_EQ(undo_count(), 2);
    window().IUndo->trigger();
    window().IUndo->trigger();
    settle();
    EXPECT_EQ(heights(), before);

    // Lower: one undo step for the press and one for each further hex; at height 0 nothing.
    drag(raise);
    undo_reset();
    tools().tools[11]->click();
    drag(path);
    EXPECT_EQ(undo_count(), 5);
    for (const auto& [x, y] : hexes_of_row)
        EXPECT_EQ(hexes[y][x].vyska2, 0) << x << "," << y;
    drag(path);
    EXPECT_EQ(undo_count(), 5);
    EXPECT_EQ(heights(), before);

    // A raised row is saved and the game's headless runner plays the mission with it.
    tools().tools[10]->click();
    drag(path);
    file_save();
    run_headless(name_, "Solo", "--ticks 2");
    editor_open_mission(name_);
    for (const auto& [x, y] : hexes_of_row)
        EXPECT_EQ(hexes[y][x].vyska2, 1) << x << "," << y;
}

TEST_F(MapTools, HotCommandsAndSelectedHexButtonsEditTheSelection) {
    const auto row = row_of_five();
    // The hand tool selects the first three hexes of the row (Shift adds).
    tools().tools[1]->click();
    for (size_t i = 0; i < 3; ++i)
        click(row[i].first, row[i].second, i ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(selected_hex_count(), 3);
    EXPECT_EQ(window().IUndo->text(), "&Undo Hand Selection");

    // Shift+5 on the height layer sets the selected hexes' height to 15.
    window().layer_items[1]->trigger();
    QAction* five = tools().hot_items[15];
    EXPECT_EQ(five->shortcut(), QKeySequence("Shift+5"));
    EXPECT_EQ(five->text(), "Set height 15");
    EXPECT_EQ(tools().hot_items[3]->text(), "Set height &3");
    QShortcutEvent shift5(QKeySequence("Shift+5"), 0);
    QApplication::sendEvent(five, &shift5);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(hexes[row[i].second][row[i].first].vyska2, 15) << i;
    EXPECT_EQ(window().IUndo->text(), "&Undo Fast Height Setting");
    // The unselected neighbour was only raised by terraforming, to the slope limit.
    EXPECT_LT(hexes[row[3].second][row[3].first].vyska2, 15);

    // Equalise of 1, 2 and 2 gives 1 (5 div 3); raise at 255 and lower at 0 stay.
    const uint8_t set[3] = {1, 2, 2};
    for (size_t i = 0; i < 3; ++i)
        hexes[row[i].second][row[i].first].vyska2 = set[i];
    tools().speed_buttons[15]->click();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(hexes[row[i].second][row[i].first].vyska2, 1) << i;
    EXPECT_EQ(window().IUndo->text(), "&Undo Change Height Value");
    window().IUndo->trigger();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(hexes[row[i].second][row[i].first].vyska2, set[i]) << i;
    hexes[row[0].second][row[0].first].vyska2 = 255;
    hexes[row[1].second][row[1].first].vyska2 = 0;
    tools().speed_buttons[6]->click();
    EXPECT_EQ(hexes[row[0].second][row[0].first].vyska2, 255);
    EXPECT_EQ(hexes[row[1].second][row[1].first].vyska2, 1);
    tools().speed_buttons[7]->click();
    tools().speed_buttons[7]->click();
    EXPECT_EQ(hexes[row[1].second][row[1].first].vyska2, 0);

    // The terrain layer: Next steps from the last type to the first, Previous back again.
    const int32_t n = terrain_type_count();
    ASSERT_GE(n, 5);
    window().layer_items[2]->trigger();
    EXPECT_EQ(tools().hot_items[0]->isVisible(), false);
    EXPECT_EQ(tools().hot_items[1]->text().toStdString(), "Set &" + terrain_type_name(1));
    EXPECT_EQ(tools().hot_items[size_t(n + 1)]->isVisible(), false);
    for (size_t i = 0; i < 3; ++i)
        hexes[row[i].second][row[i].first].teren = uint8_t(n);
    tools().hot_items[31]->trigger();
    EXPECT_EQ(hexes[row[0].second][row[0].first].teren, 1);
    tools().hot_items[32]->trigger();
    EXPECT_EQ(hexes[row[0].second][row[0].first].teren, n);

    // The fifth terrain type raises the water level by one besides the terrain.
    tools().CBInfoTerrain->setCurrentIndex(4);
    tools().speed_buttons[1]->click();
    EXPECT_EQ(hexes[row[0].second][row[0].first].teren, 5);
    EXPECT_EQ(hexes[row[0].second][row[0].first].hladina, 1);
    EXPECT_EQ(window().IUndo->text(), "&Undo Change Terrain Value");
    // Delete Water: types 4 and 5 become 1, others stay; every water level is cleared.
    hexes[row[1].second][row[1].first].teren = 2;
    hexes[row[1].second][row[1].first].hladina = 6;
    tools().speed_buttons[5]->click();
    EXPECT_EQ(hexes[row[0].second][row[0].first].teren, 1);
    EXPECT_EQ(hexes[row[1].second][row[1].first].teren, 2);
    EXPECT_EQ(hexes[row[1].second][row[1].first].hladina, 0);

    // The water layer's hot commands; the Delete key asks first and a No changes nothing.
    window().layer_items[7]->trigger();
    EXPECT_EQ(tools().hot_items[31]->text(), "&Increase Water Level");
    tools().hot_items[12]->trigger();
    EXPECT_EQ(hexes[row[2].second][row[2].first].hladina, 12);
    tools().IDelete->trigger();
    EXPECT_EQ(prompts_.questions.back(), "Really remove water in selection ?");
    EXPECT_EQ(hexes[row[2].second][row[2].first].hladina, 12);
    prompts_.answer = QMessageBox::Yes;
    tools().IDelete->trigger();
    EXPECT_EQ(hexes[row[2].second][row[2].first].hladina, 0);
    // Layers without hot commands: the items are gone.
    window().layer_items[6]->trigger();
    EXPECT_FALSE(tools().hot_items[15]->isEnabled());
}

TEST_F(MapTools, TheStatusBarDescribesTheHexUnderTheMouse) {
    const auto row = row_of_five();
    settle();
    auto [x, y] = row[0];
    thex& h = hexes[y][x];
    h.svah = 2 * 8 + 3;
    h.vyska2 = 2;
    h.hladina = 5;
    hover(at_hex(x, y));
    EXPECT_EQ(panel(0), "Coords: x " + std::to_string(x) + " y " + std::to_string(y));
    EXPECT_EQ(panel(1), "Terrain: " + terrain_type_name(h.teren));
    EXPECT_EQ(panel(2), "Height: 2");
    EXPECT_EQ(panel(3), "water: 3");
    EXPECT_EQ(panel(4), "(slope 2 in direction 3)");
    EXPECT_EQ(panel(6), "Selected: 0");
    // The Selection menu and undo refresh the count.
    window().ISelectAll->trigger();
    EXPECT_EQ(panel(6), "Selected: " + std::to_string(24 * 20));
    window().IUndo->trigger();
    EXPECT_EQ(panel(6), "Selected: 0");
    // A slope of 7 or less is flat; no water above the ground reads "-".
    auto [x2, y2] = row[1];
    hexes[y2][x2].svah = 7;
    hexes[y2][x2].hladina = 0;
    hover(at_hex(x2, y2));
    EXPECT_EQ(panel(4), "(flat)");
    EXPECT_EQ(panel(3), "water: -");
    const std::string kind = panel(5);
    // Off the map only the coordinates change.
    hover(QPoint(1, 1));
    EXPECT_EQ(panel(0), "Coords: x -1 y -1");
    EXPECT_EQ(panel(5), "(out of map)");
    EXPECT_EQ(panel(4), "(flat)");
    EXPECT_EQ(kind, "");
    // The border states by the hex kind.
    const std::pair<uint8_t, const char*> kinds[] = {{hexhranicni7, "(near border)"},
                                                     {hexustupovy7, "(near withdraw)"},
                                                     {hexhranicni, "(border)"},
                                                     {hexustupovy, "(withdraw)"},
                                                     {hexnormalni, ""}};
    for (const auto& [typ, text] : kinds) {
        hexes[y2][x2].typ = typ;
        hover(at_hex(x2, y2));
        EXPECT_EQ(panel(5), text) << int(typ);
    }
}

TEST_F(MapTools, SourcesAreNumberedUpTo400AndTheDeleteToolRenumbersThem) {
    // The refusals: on a source, on a unit, and a full table.
    nspecs = 0;
    EXPECT_EQ(create_source(5, 5, spec_oil), "");
    EXPECT_EQ(create_source(5, 5, spec_kelmium), "Can't create source on another source !");
    TQVHuman occupant;
    hexes[6][6].jedn = &occupant;
    EXPECT_EQ(create_source(6, 6, spec_oil),
              "Can't create source on unit ! Create source first,\r\n if you want to build a "
              "drilling tower or a mine.");
    hexes[6][6].jedn = nullptr;
    EXPECT_EQ(nspecs, 1);
    int32_t made = 1;
    for (int32_t y = map->hminy; y <= map->hmaxy && made < maxspecs; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y] && made < maxspecs; ++x)
            if (hexes[y][x].spec == 0 && create_source(x, y, spec_oil).empty()) ++made;
    ASSERT_EQ(nspecs, 400);
    // The hexes name numbers beyond a byte.
    EXPECT_EQ(hexes[specs[400].hy][specs[400].hx].spec, 400);
    int32_t fx = -1, fy = -1;
    for_map_hexes([&](int32_t x, int32_t y) {
        if (hexes[y][x].spec == 0) fx = x, fy = y;
    });
    ASSERT_GE(fx, 0);
    EXPECT_EQ(create_source(fx, fy, spec_oil), "Too many sources! Maxspecs 400");
    EXPECT_EQ(nspecs, 400);

    // Five sources; the delete tool on the third: the former fourth and fifth become 3 and 4.
    while (nspecs > 0)
        delete_source(specs[size_t(nspecs)].hx, specs[size_t(nspecs)].hy, nspecs);
    for_map_hexes([](int32_t x, int32_t y) { EXPECT_EQ(hexes[y][x].spec, 0) << x << "," << y; });
    const auto row = row_of_five();
    for (const auto& [x, y] : row)
        ASSERT_EQ(create_source(x, y, spec_oil), "");
    tools().tools[16]->click();
    click(row[2].first, row[2].second);
    ASSERT_EQ(nspecs, 4);
    EXPECT_EQ(hexes[row[2].second][row[2].first].spec, 0);
    for (int32_t j : {3, 4}) {
        const auto [x, y] = row[size_t(j)];
        EXPECT_EQ(specs[size_t(j)].hx, x);
        EXPECT_EQ(hexes[y][x].spec, j);
    }
    // Shifting keeps a source on the map.
    shift_source(1, 0, -1000);
    EXPECT_EQ(specs[1].hx, row[0].first);
    shift_source(1, 1, 0);
    EXPECT_EQ(specs[1].hx, row[0].first + 1);
    EXPECT_EQ(map_width_hexes(map), 24);
    EXPECT_EQ(map_height_hexes(map), 20);
    EXPECT_EQ(map_width_hexes(nullptr), 0);
    nspecs = 0;
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST(TestPlaySchedule, TickLengthsAndAutomaticSaves) {
    // 1000 / ticks per second, halves to even: 1000 / 400 = 2.5 gives 2.
    const int32_t expected[11] = {50, 77, 56, 40, 29, 20, 15, 10, 5, 2, 1};
    for (int32_t speed = 0; speed <= 10; ++speed)
        EXPECT_EQ(test_play_tick_length(speed), expected[speed]) << speed;
    EXPECT_EQ(test_play_tick_length(11), 29);
    // Every max(35 x seconds, 350) ticks; none when off.
    const struct {
        int32_t tick, last, seconds;
        bool due;
    } saves[] = {{349, 0, 5, false},  {350, 0, 5, true},   {2099, 0, 60, false},
                 {2100, 0, 60, true}, {5000, 0, 0, false}, {1000, 700, 1, false},
                 {1050, 700, 1, true}};
    for (const auto& c : saves)
        EXPECT_EQ(autosave_due(c.tick, c.last, c.seconds), c.due) << c.tick << " " << c.seconds;
}

TEST_F(MapTools, TestPlayTicksTheMissionOnTheGameWindowAndABreakpointReturnsToEditing) {
    window().show();
    window().GameTimer->stop(); // the test runs the loop's steps itself
    uint32_t now = 100000;
    test_play_procs.clock_ms = [&] { return now; };
    std::vector<std::string> stats;
    test_play_procs.log_tick_stats = [&](const std::string& line) { stats.push_back(line); };
    current_speed = 4;
    // The fog of war off: the world is drawn whole, where with it the player (who has no units
    // here) would see only the black of ground never seen.
    const test::TKeptGlobals<int32_t> fog{mission_fog_choice};
    mission_fog_choice = 1;

    // The minimap, development and colour profile windows are closed for the play.
    TToolWindows& windows = *window().tool_windows;
    windows.IWinMinimap->setChecked(true);
    windows.develop->IWinDevelop->setChecked(true);
    window().UpdateMenus();
    ASSERT_TRUE(windows.FMinimap->isVisible());
    ASSERT_TRUE(windows.develop->FDevelop->isVisible());
    TPictureCommands& pictures = *window().picture_commands;
    pictures.IWinConfigs->setChecked(true);
    pictures.show_configs_if_marked();
    ASSERT_TRUE(pictures.FConfigs->isVisible());
    ASSERT_TRUE(window().IGameMode->isEnabled());
    EXPECT_EQ(window().IGameMode->text(), "Go to Gam&e Mode");
    window().IGameMode->trigger();
    EXPECT_FALSE(edit_mode);
    EXPECT_FALSE(want_edit);
    EXPECT_FALSE(windows.FMinimap->isVisible());
    EXPECT_FALSE(windows.develop->FDevelop->isVisible());
    EXPECT_FALSE(pictures.FConfigs->isVisible());
    window().UpdateMenus();
    EXPECT_FALSE(windows.FMinimap->isVisible());
    ASSERT_NE(HlavniOknoHW, nullptr);
    EXPECT_TRUE(HlavniOknoHW->Visible());
    EXPECT_TRUE(window().isMinimized());
    EXPECT_EQ(window().IGameMode->text(), "Go to &Edit Mode");
    // The world is drawn at the game window's size.
    EXPECT_EQ(mvr.dx, HlavniOknoHW->Width());

    // The first four ticks run one a step, anchored to the present.
    const int32_t start = tick;
    for (int i = 0; i < 6; ++i) {
        window().GameTimerTimer();
        now += 29;
    }
    EXPECT_EQ(tick, start + 6);
    EXPECT_EQ(stats.back(), "All OK");
    tlayer* world = editor_final_layer();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->dx, mvr.idx);
    size_t lit = 0;
    for (int32_t y = 0; y < world->dy; y += 16)
        for (int32_t x = 0; x < world->dx; x += 16)
            lit += world->row(y)[x] != 0;
    EXPECT_GT(lit, 0u);

    // 100 ticks behind: 16 ticks, then on from the present.
    now += 100 * 29;
    const int32_t behind = tick;
    window().GameTimerTimer();
    EXPECT_EQ(tick, behind + 16);
    EXPECT_EQ(stats.back(), "Skipped 16 draw ticks");
    EXPECT_EQ(test_play_state.next_tick_time, now);
    // The tick due at the present runs; the next is not yet due.
    window().GameTimerTimer();
    EXPECT_EQ(tick, behind + 17);
    window().GameTimerTimer();
    EXPECT_EQ(tick, behind + 17);

    // A unit the play made.
    TUnitPanelSettings made = window().unit_panel->settings();
    made.page = TUnitPage::human;
    made.x = 8;
    made.y = 8;
    ASSERT_TRUE(create_unit_from_panel(made)) << errormesg;
    const int32_t made_number = njednotek;

    // A breakpoint: the tick is complete, editing is back with the main window.
    bool stop = true;
    test_play_procs.breakpoint_pending = [&] { return std::exchange(stop, false); };
    now += 29;
    window().GameTimerTimer();
    EXPECT_EQ(tick, behind + 18);
    EXPECT_TRUE(edit_mode);
    EXPECT_TRUE(want_edit);
    EXPECT_FALSE(HlavniOknoHW->Visible());
    EXPECT_FALSE(window().isMinimized());
    EXPECT_EQ(mvr.dx, window().GameImage->width());
    test_play_procs.breakpoint_pending = nullptr;
    // The windows are back, and the unit list shows the units as the play left them.
    EXPECT_TRUE(windows.FMinimap->isVisible());
    EXPECT_TRUE(windows.develop->FDevelop->isVisible());
    EXPECT_TRUE(pictures.FConfigs->isVisible());
    ASSERT_GE(window().unit_list->SGUnit->rowCount(), made_number);
    EXPECT_EQ(window().unit_list->SGUnit->item(made_number - 1, 1)->text(), "OK");

    // "Go to &Edit Mode" during test play switches at the next step.
    window().IGameMode->trigger();
    window().GameTimerTimer();
    EXPECT_FALSE(edit_mode);
    window().IGameMode->trigger();
    EXPECT_TRUE(want_edit);
    window().GameTimerTimer();
    EXPECT_TRUE(edit_mode);
    EXPECT_TRUE(window().isVisible());
    // A script's change of map: the other map is played from its start, still in test play.
    window().IGameMode->trigger();
    ASSERT_FALSE(edit_mode);
    change_map_request = "demo";
    window().GameTimerTimer();
    EXPECT_TRUE(change_map_request.empty());
    EXPECT_FALSE(edit_mode);
    EXPECT_TRUE(window().GameTimer->isActive());
    EXPECT_EQ(tick, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_GT(nprekazek, 0); // the demo's trees
    window().GameTimer->stop();
    window().GameTimerTimer();
    EXPECT_EQ(tick, 1);
    // The mission played is the one open when editing again.
    EXPECT_EQ(mission_name, "demo");
    want_edit = true;
    window().GameTimerTimer();
    EXPECT_TRUE(edit_mode);
    // The game screen's own request to edit does the same.
    window().IGameMode->trigger();
    EXPECT_FALSE(edit_mode);
    to_edit_mode = true;
    window().GameTimerTimer();
    EXPECT_TRUE(edit_mode);
    EXPECT_FALSE(to_edit_mode);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The first hex of the map holding what the field names, in row order.
template <typename Field> std::pair<int32_t, int32_t> first_hex_with(Field field) {
    std::pair<int32_t, int32_t> at{-1, -1};
    for_map_hexes([&](int32_t x, int32_t y) {
        if (at.first < 0 && field(hexes[y][x])) at = {x, y};
    });
    return at;
}

TEST_F(MapTools, ShiftedUnitsAndObjectsLeavingThePlayableMapAreRemoved) {
    editor_open_mission("demo");
    EXPECT_TRUE(hex_outside_play(-1, 0));
    const auto border = first_hex_with([](const thex& h) { return h.typ == hexhranicni; });
    ASSERT_GE(border.first, 0);
    EXPECT_TRUE(hex_outside_play(border.first, border.second));

    // A unit shifted by nothing stays and its drawing position is its hex's screen point.
    const auto [ux, uy] = first_hex_with([](const thex& h) { return h.jedn && h.jedn->placed; });
    ASSERT_GE(ux, 0);
    TQVUnit* unit = hexes[uy][ux].jedn;
    EXPECT_FALSE(hex_outside_play(unit->xs, unit->ys));
    unit->b_hx = unit->e_hx = int16_t(unit->xs);
    unit->b_hy = unit->e_hy = int16_t(unit->ys);
    unit->draw_x = unit->draw_y = -1;
    EXPECT_TRUE(shift_unit(unit, 0, 0));
    int32_t px = 0, py = 0;
    hex_coordinates(unit->xs, unit->ys, px, py);
    EXPECT_EQ(unit->draw_x, px);
    EXPECT_EQ(unit->draw_y, py);
    // Halfway through a step the drawing position lies halfway (integer division).
    unit->e_hx = int16_t(unit->b_hx + 1);
    unit->nfazi = 4;
    unit->faze = 2;
    update_unit_draw_position(unit);
    EXPECT_EQ(unit->draw_x, px + 14);
    // Onto the border: destroyed.
    const int32_t x0 = unit->xs, y0 = unit->ys;
    EXPECT_FALSE(shift_unit(unit, border.first - x0, border.second - y0));
    EXPECT_EQ(hexes[y0][x0].jedn, nullptr);

    // An environment object moved inside the map moves; one moved off it is removed and the
    // table's last object takes its slot.
    const auto [ex, ey] = first_hex_with([](const thex& h) { return h.prek != nullptr; });
    ASSERT_GE(ex, 0);
    tprekazka* object = hexes[ey][ex].prek;
    EXPECT_TRUE(shift_env_object(object, 0, 0));
    const int32_t objects = nprekazek, slot = object->cislo;
    tprekazka* const last = prekazky[size_t(nprekazek)];
    delete_env_object_if_outside(object, 0, 0);
    EXPECT_EQ(nprekazek, objects);
    delete_env_object_if_outside(object, -1000, 0);
    EXPECT_EQ(nprekazek, objects - 1);
    if (last != object) {
        EXPECT_EQ(prekazky[size_t(slot)], last);
        EXPECT_EQ(last->cislo, slot);
    }
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The right panel starts on "Areas", with the tools' pages hidden; a tool with a page of its own
// shows it as the active one and hides the others, every other tool goes back to "Areas".
TEST_F(MapTools, EachToolShowsOnlyItsOwnSidePage) {
    auto* pages = qobject_cast<QTabWidget*>(window().Panel1->widget());
    ASSERT_NE(pages, nullptr);
    QStringList names;
    for (int i = 0; i < pages->count(); ++i)
        names << pages->tabText(i);
    EXPECT_EQ(names, (QStringList{"Areas", "Unit List", "Grass", "Units", "Environment", "Wand"}));
    const auto shown = [&] {
        QStringList out;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i)) out << pages->tabText(i);
        return out;
    };
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Areas");
    EXPECT_EQ(shown(), (QStringList{"Areas", "Unit List"}));
    const struct {
        int32_t tool;
        const char* page;
    } cases[] = {{5, "Units"},       {4, "Wand"},   {1, "Areas"},       {7, "Grass"},
                 {6, "Environment"}, {2, "Areas"},  {8, "Environment"}, {3, "Areas"},
                 {5, "Units"},       {10, "Areas"}, {12, "Areas"},      {16, "Areas"}};
    for (const auto& c : cases) {
        tools().tools[size_t(c.tool)]->click();
        EXPECT_EQ(pages->tabText(pages->currentIndex()), c.page) << c.tool;
        QStringList want{"Areas", "Unit List"};
        if (std::string(c.page) != "Areas") want << c.page;
        EXPECT_EQ(shown(), want) << c.tool;
    }
}

TEST_F(MapTools, ZoomPanningTheWheelSidePagesAndCoordinatesForScripts) {
    // The grass brush hears the map point of a press: at zoom 4 the window point (10, 20) is
    // the map point (40, 80) from the view's origin.
    std::vector<QPoint> brushed;
    map_tool_procs.grass_brush_map = [&](int32_t px, int32_t py, const TMouseKeys&) {
        brushed.push_back({px, py});
    };
    tools().tools[7]->click();
    window().zoom_items[4]->trigger();
    window().draw_frame();
    mouse(QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(brushed.size(), 1u);
    EXPECT_EQ(brushed[0], QPoint(40 + mvr.x, 80 + mvr.y));
    EXPECT_EQ(window().IUndo->text(), "&Undo Grass Tool");
    // Held, the brush repeats every 55 ms; the release stops it.
    EXPECT_TRUE(tools().ToolTimer->isActive());
    EXPECT_EQ(tools().ToolTimer->interval(), 55);
    grass_tool_repeat();
    EXPECT_EQ(brushed.size(), 2u);
    mouse(QEvent::MouseButtonRelease, QPoint(10, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(tools().ToolTimer->isActive());
    window().zoom_items[1]->trigger();
    window().draw_frame();

    // The middle button pans the view and the scroll bars follow; the wheel scrolls 5 percent.
    editor_open_mission("demo");
    window().ScreenPanelResize(true);
    mvr.x = (map->maprect.Left + map->maprect.Right) / 2 - mvr.dx / 2;
    mvr.y = (map->maprect.Top + map->maprect.Bottom) / 2 - mvr.dy / 2;
    NormalizeMvrXY();
    window().UpdateScrollBars();
    const int32_t x0 = mvr.x, y0 = mvr.y;
    mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton, Qt::MiddleButton);
    mouse(QEvent::MouseMove, QPoint(80, 90), Qt::NoButton, Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, QPoint(80, 90), Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(mvr.x, x0 + 20);
    EXPECT_EQ(mvr.y, y0 + 10);
    EXPECT_EQ(window().ScreenScroll_H->value(), mvr.x);
    EXPECT_EQ(window().ScreenScroll_V->value(), mvr.y);
    const int32_t before = window().ScreenScroll_V->value();
    // The share is of the bar's whole travel, from its least to its greatest position.
    const int32_t span =
        std::abs(window().ScreenScroll_V->minimum()) + std::abs(window().ScreenScroll_V->maximum());
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window(), &down);
    EXPECT_EQ(window().ScreenScroll_V->value(),
              std::min(before + 5 * (span / 100), window().ScreenScroll_V->maximum()));
    EXPECT_NEAR(mvr.y, window().ScreenScroll_V->value(), 1); // the view follows, at an even origin

    // The magic wand shows its page; the other tools the first page.
    auto* pages = qobject_cast<QTabWidget*>(window().Panel1->widget());
    ASSERT_NE(pages, nullptr);
    tools().tools[4]->click();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Wand");
    EXPECT_TRUE(window().tool_items[4]->isChecked());
    window().tool_items[2]->trigger();
    EXPECT_EQ(current_tool, 2);
    EXPECT_TRUE(tools().tools[2]->isChecked());
    EXPECT_FALSE(tools().tools[4]->isChecked());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(tools().WandAllHexes->parentWidget())));
    // The wand's options: the height checks in their group, and the note under them.
    EXPECT_EQ(tools().WandCheckHeight->parentWidget(), tools().WandHeightOptions);
    EXPECT_EQ(tools().WandCheckSlopes->parentWidget(), tools().WandHeightOptions);
    EXPECT_EQ(tools().WandHeightOptions->title(), "Height Layer Options");
    EXPECT_EQ(tools().WandNote->text(), "Note: \"All Hexes on Map\" uses these options as well");

    // Ctrl+Shift+left click with a page open in the SAIL editor: the hex's coordinates at its
    // cursor, and no tool acts.
    tools().tools[10]->click();
    const auto [hx, hy] = row_of_five()[0];
    const uint8_t height = hexes[hy][hx].vyska2;
    window().IWinSailClick();
    ASSERT_TRUE(window().HEdit->isVisible());
    // With no page open the click is the tool's: the raise tool lifts the hex.
    window().HEdit->CloseAll();
    ASSERT_EQ(window().HEdit->GetActiveEditor(), nullptr);
    click(hx, hy, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(hexes[hy][hx].vyska2, height + 1);
    hexes[hy][hx].vyska2 = height;
    window().HEdit->AddPage("notes.src", "");
    click(hx, hy, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string point = std::to_string(hx) + "," + std::to_string(hy);
    EXPECT_EQ(window().HEdit->GetActiveEditor()->Text(), point);
    EXPECT_EQ(hexes[hy][hx].vyska2, height);
    // With the SAIL menu's "&Set of Points on Ctrl+Shift+Click" checked, each point is a list.
    QAction* points = nullptr;
    for (QAction* a : window().MenuSail->actions())
        if (a->text() == "&Set of Points on Ctrl+Shift+Click") points = a;
    ASSERT_NE(points, nullptr);
    ASSERT_TRUE(points->isCheckable());
    points->trigger();
    click(hx, hy, Qt::ControlModifier | Qt::ShiftModifier);
    click(hx, hy, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window().HEdit->GetActiveEditor()->Text(),
              point + "[" + point + "],[" + point + "],");
    points->trigger();
    EXPECT_FALSE(points->isChecked());
    // Beside the map no hex is inserted, and the tool does not act either.
    const std::vector<uint8_t> unchanged = heights();
    map_mouse_down(TMouseButton::left, {true, false, true, true, false, false}, -5000, -5000);
    map_mouse_up(TMouseButton::left, {true, false, true, false, false, false}, -5000, -5000);
    EXPECT_EQ(window().HEdit->GetActiveEditor()->Text(),
              point + "[" + point + "],[" + point + "],");
    EXPECT_EQ(heights(), unchanged);
    map_tool_procs.grass_brush_map = nullptr;
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST(TestPlaySchedule, EditingDrawsAtMost30FramesASecondAndDropsLateOnes) {
    int frames = 0, entered = 0;
    test_play_procs = {};
    test_play_procs.edit_frame = [&] { ++frames; };
    test_play_procs.enter_game_mode = [&] { ++entered; };
    test_play_state = {};
    edit_mode = want_edit = true;
    // A second in steps of 10 ms: 30 frames (the first after 40 ms).
    for (int i = 0; i < 100; ++i)
        test_play_loop_step(0.01);
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 30);
    // A step half a second late draws one frame, not fifteen.
    frames = 0;
    test_play_loop_step(0.5);
    EXPECT_EQ(frames, 1);
    EXPECT_LT(test_play_state.frame_time_accumulator, 1.0L / 30);
    // Asked for test play, the step switches instead of drawing.
    want_edit = false;
    test_play_loop_step(1.0);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(test_play_state.busy);
    test_play_procs = {};
    edit_mode = false;
    want_edit = true;
}

TEST_F(MapTools, DeleteToolsAndTheWoodToolActOnTheHexUnderTheMouse) {
    editor_open_mission("demo");
    window().ScreenPanelResize(true);
    window().update_menu_state();
    const auto centre_on = [](int32_t x, int32_t y) {
        int32_t px = 0, py = 0;
        hex_coordinates(x, y, px, py);
        mvr.x = px - mvr.dx / 2;
        mvr.y = py - mvr.dy / 2;
        NormalizeMvrXY();
    };
    const auto [ux, uy] = first_hex_with([](const thex& h) { return h.jedn && h.jedn->placed; });
    ASSERT_GE(ux, 0);
    centre_on(ux, uy);
    // The hand tool's right button: the hex information window, no selection step.
    tools().tools[1]->click();
    undo_reset();
    mouse(QEvent::MouseButtonPress, at_hex(ux, uy), Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, at_hex(ux, uy), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(undo_count(), 0);
    ASSERT_NE(tools().FSGrid, nullptr);
    EXPECT_TRUE(tools().FSGrid->isVisible());
    EXPECT_EQ(tools().FSGrid->windowTitle(), "Hex info");
    QTableWidget* grid = tools().SG;
    ASSERT_EQ(grid->rowCount(), 14);
    const auto cell = [grid](int r, int c) {
        return grid->item(r, c) ? grid->item(r, c)->text().toStdString() : std::string();
    };
    EXPECT_EQ(cell(0, 0), "X,Y");
    EXPECT_EQ(cell(0, 1), std::to_string(ux) + ", " + std::to_string(uy));
    EXPECT_EQ(cell(1, 0), "Goals1");
    EXPECT_EQ(cell(2, 0), "Goals7");
    const std::string goals = cell(2, 1), targets = cell(3, 1);
    EXPECT_EQ(std::count(goals.begin(), goals.end(), ' '), 7) << goals;
    EXPECT_EQ(cell(3, 0), "Targets");
    EXPECT_EQ(std::count(targets.begin(), targets.end(), ' '), 10) << targets;
    int refreshed = 0;
    map_tool_procs.refresh_unit_list = [&] { ++refreshed; };
    tools().tools[12]->click();
    click(ux, uy);
    EXPECT_EQ(hexes[uy][ux].jedn, nullptr);
    EXPECT_EQ(refreshed, 1);
    map_tool_procs.refresh_unit_list = nullptr;

    const auto [ex, ey] = first_hex_with([](const thex& h) { return h.prek != nullptr; });
    ASSERT_GE(ex, 0);
    centre_on(ex, ey);
    const int32_t objects = nprekazek;
    tools().tools[13]->click();
    click(ex, ey);
    EXPECT_EQ(hexes[ey][ex].prek, nullptr);
    EXPECT_EQ(nprekazek, objects - 1);

    // The wood tool offers at most nine free hexes of the map around the one clicked, fewer at
    // the map's corner.
    std::vector<std::pair<int32_t, int32_t>> offered;
    map_tool_procs.env_tool_at_hex = [&](int32_t x, int32_t y, const TMouseKeys& keys) {
        EXPECT_TRUE(keys.shift);
        offered.push_back({x, y});
    };
    const auto row = row_of_five();
    for (int i = 0; i < 20; ++i)
        wood_tool(row[2].first, row[2].second, TMouseKeys{.shift = true});
    EXPECT_LE(offered.size(), 180u);
    EXPECT_GT(offered.size(), 20u);
    for (const auto& [x, y] : offered) {
        EXPECT_FALSE(invalid_hex(x, y));
        EXPECT_EQ(hexes[y][x].prek, nullptr);
        EXPECT_EQ(hexes[y][x].jedn, nullptr);
        EXPECT_LE(std::abs(x - row[2].first), 3 + 1 + 6);
        EXPECT_LE(std::abs(y - row[2].second), 3 + 6);
    }
    offered.clear();
    const int32_t corner_y = map->hminy, corner_x = map->hminx[size_t(corner_y)];
    for (int i = 0; i < 20; ++i)
        wood_tool(corner_x, corner_y, TMouseKeys{.shift = true});
    EXPECT_LT(offered.size(), 20u * 9u);
    map_tool_procs.env_tool_at_hex = nullptr;
}

TEST_F(MapTools, HeightsFromTheActiveAreaAreTheInverseDistanceMeanOfItsHexes) {
    const auto row = row_of_five();
    // The area: the two ends of the row, heights 10 and 20; the middle hex is as far from both.
    selection_clear();
    hexes[row[0].second][row[0].first].vyska2 = 10;
    hexes[row[4].second][row[4].first].vyska2 = 20;
    hexes[row[0].second][row[0].first].selected = 1;
    hexes[row[4].second][row[4].first].selected = 1;
    tarea* area = area_new();
    selection_snapshot(area->sel);
    // Selected: the middle hex, the second one (nearer 10) and one end of the area (it stays).
    selection_clear();
    for (size_t i : {size_t(0), size_t(1), size_t(2)})
        hexes[row[i].second][row[i].first].selected = 1;
    window().update_menu_state();
    ASSERT_TRUE(tools().ISetHeightsArea->isEnabled());
    tools().ISetHeightsArea->trigger();
    EXPECT_EQ(window().IUndo->text(), "&Undo Modify Heights by Ar");
    EXPECT_EQ(hexes[row[0].second][row[0].first].vyska2, 10);
    EXPECT_EQ(hexes[row[2].second][row[2].first].vyska2, 15);
    // Distances 1 and 3: (10 + 20 / 81) / (1 + 1 / 81) = 10.12 rounds to 10.
    EXPECT_EQ(hexes[row[1].second][row[1].first].vyska2, 10);
    // A selection inside the area changes nothing.
    selection_clear();
    hexes[row[4].second][row[4].first].selected = 1;
    tools().ISetHeightsArea->trigger();
    EXPECT_EQ(hexes[row[4].second][row[4].first].vyska2, 20);
    // With no hex selected the command is off, the area still active.
    selection_clear();
    window().update_menu_state();
    EXPECT_FALSE(tools().ISetHeightsArea->isEnabled());
    active_area = 0;
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST_F(MapTools, TheToolsWorkOnlyWhileAMissionIsOpen) {
    const char* const hints[17] = {"",
                                   "Selection",
                                   "Lasso",
                                   "Move Selection",
                                   "Magic Wand",
                                   "Create Unit",
                                   "Place Environment",
                                   "Grass Tool",
                                   "",
                                   "",
                                   "Raise Hex",
                                   "Lower Hex",
                                   "Delete Unit",
                                   "Delete Env",
                                   "Delete Grass",
                                   "Delete Water",
                                   "Delete Source"};
    for (int32_t n = 1; n <= 16; ++n) {
        EXPECT_EQ(tools().tools[size_t(n)]->toolTip().toStdString(), hints[n]) << n;
        EXPECT_TRUE(tools().tools[size_t(n)]->isEnabled()) << n;
    }
    EXPECT_TRUE(tools().speed_buttons[1]->isEnabled());
    EXPECT_TRUE(tools().MenuModify->menuAction()->isVisible());
    // The new empty map is no mission: a press of the raise tool changes nothing.
    tools().tools[10]->click();
    editor_new_empty_map(60, 60);
    window().update_menu_state();
    for (int32_t n = 1; n <= 16; ++n)
        EXPECT_FALSE(tools().tools[size_t(n)]->isEnabled()) << n;
    EXPECT_FALSE(tools().speed_buttons[15]->isEnabled());
    EXPECT_FALSE(tools().CBInfoTerrain->isEnabled());
    EXPECT_FALSE(tools().MenuModify->menuAction()->isVisible());
    const auto [x, y] = row_of_five()[0];
    click(x, y);
    EXPECT_EQ(hexes[y][x].vyska2, 0);
    EXPECT_EQ(undo_count(), 0);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST_F(MapTools, LassoWandAndOutlineMoveSelectThroughTheView) {
    const auto row = row_of_five();
    const auto selected = [] {
        std::vector<std::pair<int32_t, int32_t>> out;
        for_map_hexes([&](int32_t x, int32_t y) {
            if (hexes[y][x].selected & 1) out.push_back({x, y});
        });
        return out;
    };
    // A lasso around the screen points of the row's middle three hexes; the rows above and
    // below lie 18 pixels away.
    const QPoint first = at_hex(row[1].first, row[1].second),
                 last = at_hex(row[3].first, row[3].second);
    tools().tools[2]->click();
    drag(
        {first + QPoint(-6, -6), last + QPoint(6, -6), last + QPoint(6, 6), first + QPoint(-6, 6)});
    EXPECT_EQ(selected(), (std::vector<std::pair<int32_t, int32_t>>{row[1], row[2], row[3]}));
    EXPECT_EQ(window().IUndo->text(), "&Undo Lasso");

    // The outline moves by the hexes the pointer moved; the map stays.
    tools().tools[3]->click();
    drag({at_hex(row[1].first, row[1].second), at_hex(row[2].first, row[2].second)});
    EXPECT_EQ(selected(), (std::vector<std::pair<int32_t, int32_t>>{row[2], row[3], row[4]}));
    EXPECT_EQ(window().IUndo->text(), "&Undo Move Selection");
    window().IUndo->trigger();
    EXPECT_EQ(selected(), (std::vector<std::pair<int32_t, int32_t>>{row[1], row[2], row[3]}));
    // The press recorded one step: the next Undo is the lasso's.
    EXPECT_EQ(window().IUndo->text(), "&Undo Lasso");

    // The magic wand on the height layer: the connected hexes of the clicked one's height.
    for (const auto& [x, y] : row)
        hexes[y][x].vyska2 = 3;
    window().layer_items[1]->trigger();
    tools().tools[4]->click();
    ASSERT_TRUE(tools().WandCheckHeight->isChecked());
    click(row[0].first, row[0].second);
    EXPECT_EQ(selected(), row);
    EXPECT_EQ(window().IUndo->text(), "&Undo Magic Wand");
}

} // namespace
} // namespace kelm

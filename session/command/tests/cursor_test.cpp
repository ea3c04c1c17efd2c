// The cursor over fog, patrol flags and portraits, the portraits' grey state while a target is
// awaited, and what the mouse draws each frame: the rectangle, the animation frames, the
// formation preview's points.
#include "command_fixture.h"
#include "map/hex_map.h"
#include "map/unit_placement.h"
#include "session/command/build_orders.h"
#include "session/mission/map_stream.h"

#include <array>
#include <vector>

namespace kelm::test {
namespace {

TEST_F(CommandTest, AFoggedPointShowsAMoveWithAnActingUnitAndIgnoresUnitsThere) {
    TQVHuman* a = human(10, 10);
    SelectUnit(a, 0, false);
    MouseInputHooks.InterfaceHidden = [] { return false; };
    uint8_t command = com_move;
    TQVUnit* seen_target = a;
    MouseInputHooks.DefaultCommand = [&](TQVUnit*, TQVUnit* target, int32_t, int32_t) {
        seen_target = target;
        return command;
    };
    // Nothing of the map has been seen: every hex is drawn as fog.
    point_at(20, 20);
    ProcessCursor();
    EXPECT_EQ(cur_set, curset_default_Move);
    EXPECT_EQ(seen_target, nullptr);
    struct Row {
        uint8_t command;
        int32_t set, colour;
    } rows[] = {
        {com_none, 1, 1},
        {com_take, 68, 1},
        {com_AttackFogBuilding, 52, 3},
        {com_AttackFogCrate, 52, 3},
        {com_CaptureFogBuilding, 62, 1},
        {com_heal, 53, 1},
    };
    for (const Row& r : rows) {
        command = r.command;
        ProcessCursor();
        EXPECT_EQ(cur_set, r.set) << int(r.command);
        EXPECT_EQ(cur_color, r.colour) << int(r.command);
    }
    // Seen, the same hex shows the default command's own set.
    clear_fog();
    command = com_heal;
    ProcessCursor();
    EXPECT_EQ(cur_set, 54);
}

TEST_F(CommandTest, PatrolFlagsAndUnpassableHexesChangeTheMoveCursor) {
    TQVHuman* a = human(10, 10);
    SelectUnit(a, 0, false);
    clear_fog();
    MouseInputHooks.InterfaceHidden = [] { return false; };
    MouseInputHooks.DefaultCommand = [](TQVUnit*, TQVUnit*, int32_t, int32_t) {
        return uint8_t(com_move);
    };
    point_at(20, 20);
    ProcessCursor();
    EXPECT_EQ(cur_set, curset_default_Move);
    // One flag alone is not a patrol.
    nvlajecek = 1;
    vlajecky[1] = {20, 20, 0};
    ProcessCursor();
    EXPECT_EQ(cur_set, curset_default_Move);
    nvlajecek = 2;
    vlajecky[2] = {5, 5, 0};
    ProcessCursor();
    EXPECT_EQ(cur_set, curset_default_Patrol);
    EXPECT_TRUE(cur_anim);
    arm_command(com_move);
    ProcessCursor();
    EXPECT_EQ(cur_set, curset_Patrol);
    nvlajecek = 0;
    vlajecky = {};
    // A hex the unit cannot step on.
    world->Block(21, 20);
    point_at(21, 20);
    ProcessCursor();
    EXPECT_EQ(cur_set, curset_Move_UnpassableTerrain);
    reset_state_zobr();
    ProcessCursor();
    EXPECT_EQ(cur_set, curset_UnpassableTerrain_default);
}

TEST_F(CommandTest, PortraitsGreyWhileATargetIsAwaited) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 10);
    EXPECT_EQ(GetGreyState(b), grey_none);
    arm_command(com_heal);
    // No acting unit: every portrait is grey for a command that needs one.
    EXPECT_EQ(GetGreyState(b), grey_yes);
    arm_command(com_attack);
    EXPECT_EQ(GetGreyState(b), grey_none);
    SelectUnit(a, 0, false);
    arm_command(com_heal);
    const TGreyState healer = GetGreyState(b);
    EXPECT_NE(healer, grey_none);
    EXPECT_EQ(healer == grey_no, UnitCanProcessCommand(a, b, com_heal, true, false));
    reset_state_zobr();
}

TEST_F(CommandTest, TheMouseDrawsItsRectangleAndAnimatesItsCursor) {
    MouseInputHooks.InterfaceHidden = [] { return false; };
    std::vector<std::array<int32_t, 4>> lines;
    std::vector<std::array<int32_t, 3>> shown;
    MouseInputHooks.DrawLine = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        lines.push_back({x0, y0, x1, y1});
    };
    MouseInputHooks.SetMouseCursor = [&](int32_t set, int32_t colour, int32_t frame) {
        shown.push_back({set, colour, frame});
    };
    MouseInputHooks.ViewOrigin = [](int32_t& x, int32_t& y) {
        x = 100;
        y = 50;
    };
    MouseChange(10, 10, 0);
    MouseChange(10, 10, sh_Left);
    MouseChange(40, 30, sh_Left);
    mouse_draw();
    // View-relative: the map points less the origin.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::array<int32_t, 4>{10, 10, 40, 10}));
    EXPECT_EQ(lines[2], (std::array<int32_t, 4>{40, 30, 10, 30}));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()[2], 1); // the left button held: still
    MouseChange(40, 30, 0);
    lines.clear();
    // Frames 2, 2, 3, 4, 5, 6 every 160 ms while animated; 1 when not.
    cur_anim = true;
    const int32_t frames[] = {2, 2, 3, 4, 5, 6, 2};
    for (int32_t i = 0; i < 7; ++i) {
        clock_ms = uint32_t(960 * 10 + 160 * i);
        mouse_draw();
        EXPECT_EQ(shown.back()[2], frames[i]) << i;
    }
    cur_anim = false;
    mouse_draw();
    EXPECT_EQ(shown.back()[2], 1);
    EXPECT_TRUE(lines.empty());
    MouseInputHooks.InterfaceHidden = [] { return true; };
    mouse_draw();
    EXPECT_EQ(shown.back(), (std::array<int32_t, 3>{-1, -1, -1}));
}

TEST_F(CommandTest, TheFormationPreviewStandsEachMemberAtItsOffset) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 10);
    select({a, b});
    set_active_unit(a);
    ASSERT_TRUE(prepare_formation());
    std::vector<std::array<int32_t, 2>> drawn;
    MouseInputHooks.DrawCursorPicture = [&](int32_t x, int32_t y, int32_t, int32_t, int32_t) {
        drawn.push_back({x, y});
    };
    point_at(20, 20);
    draw_formation(akt_formation);
    ASSERT_EQ(drawn.size(), 1u); // the leader has none
    const TFormationMember& m = akt_formation[1];
    const int32_t h0 = 3 * hexes[20 + akt_formation[0].dy][20 + akt_formation[0].dx].vyska2;
    const int32_t h1 = 3 * hexes[20 + m.dy][20 + m.dx].vyska2;
    EXPECT_EQ(form_x[0], MouseX);
    EXPECT_EQ(form_x[1], MouseX + 28 * m.dx - 14 * m.dy);
    EXPECT_EQ(form_y[1], MouseY + 18 * m.dy - h1 + h0);
    EXPECT_EQ(drawn[0][0], form_x[1]); // the test's view origin is 0, 0
    // The click orders the formation; each member's marker starts at its preview point.
    std::vector<std::array<int32_t, 4>> markers;
    InterfaceOrderHooks.animsel_add = [&](int32_t, int32_t mx, int32_t my, int32_t x, int32_t y,
                                          TQVUnit*) {
        markers.push_back({mx, my, x, y});
    };
    SetCursorState(CursorState_MoveInFormation);
    point_at(20, 20, sh_Left);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[1], (std::array<int32_t, 4>{form_x[1], form_y[1], 20 + m.dx, 20 + m.dy}));
    EXPECT_EQ(orders().size(), 1u);
    point_at(20, 20, 0);
    SetCursorState(CursorState_Normal);
    destroy_formation(akt_formation);
    draw_formation(akt_formation); // no members: back to normal
    EXPECT_EQ(GetCursorState(), CursorState_Normal);
}

TEST_F(CommandTest, TheMouseTextNamesTheModifiersTheReleasedButtonsAndTheDragWhileSwitchedOn) {
    human(10, 10, 100, 100);
    std::vector<std::string> texts;
    MouseInputHooks.Mouse_textik = [&texts](const std::string& letters, int32_t x, int32_t y,
                                            int32_t frames) {
        texts.push_back(letters + "@" + std::to_string(x) + "," + std::to_string(y) + "/" +
                        std::to_string(frames));
    };
    const auto events = [] {
        MouseChange(300, 300, 0);
        MouseChange(300, 300, sh_Left | sh_Shift | sh_Ctrl);
        MouseChange(300, 300, sh_Shift | sh_Ctrl); // "scL"
        MouseChange(300, 300, sh_Right);
        MouseChange(300, 300, sh_Alt); // "aR"
        MouseChange(90, 90, sh_Left);
        MouseChange(200, 200, sh_Left);
        MouseChange(200, 200, 0); // the drag's end: "LD"
        MouseChange(210, 200, 0); // a move alone writes nothing
    };
    textiky = false;
    events();
    EXPECT_TRUE(texts.empty());
    textiky = true;
    events();
    EXPECT_EQ(texts,
              (std::vector<std::string>{"scL@300,300/20", "aR@300,300/20", "LD@200,200/20"}));
    // The Alt key that starts a formation writes "a".
    texts.clear();
    SelectUnit(jednotky[njednotek], 0, false);
    EXPECT_TRUE(game_key_down(18, sh_Alt));
    EXPECT_EQ(GetCursorState(), CursorState_MoveInFormation);
    EXPECT_EQ(texts, std::vector<std::string>{"a@210,200/20"});
    textiky = false;
}

TEST_F(CommandTest, AnObstacleCountsOnlyOnAHexInsideTheMap) {
    tprekazka stone;
    int32_t bx = map->hminx[size_t(map->hminy)], by = map->hminy;
    hexes[by][bx].prek = &stone;
    hexes[12][12].prek = &stone;
    EXPECT_EQ(GetBarrierFromHex(12, 12), &stone);
    EXPECT_EQ(GetBarrierFromHex(bx, by), nullptr) << "a border hex";
    EXPECT_EQ(GetBarrierFromHex(-1, 5), nullptr);
    EXPECT_EQ(GetBarrierFromHex(5, map->hmaxy + 1), nullptr);
    hexes[by][bx].prek = nullptr;
    hexes[12][12].prek = nullptr;
}

TEST_F(CommandTest, TheStandardCursorAndAScrollUnderAStillMouse) {
    std::vector<std::array<int32_t, 3>> shown;
    MouseInputHooks.SetMouseCursor = [&shown](int32_t set, int32_t colour, int32_t frame) {
        shown.push_back({set, colour, frame});
    };
    ResetCursor();
    EXPECT_EQ(shown, (std::vector<std::array<int32_t, 3>>{{1, 0, 1}}));
    // The view scrolls while a box is dragged: the far corner stays under the mouse.
    MouseChange(100, 100, 0);
    MouseChange(100, 100, sh_Left);
    MouseChange(150, 140, sh_Left);
    ASSERT_TRUE(DRAWING);
    mouse_view_moved(6, -18);
    EXPECT_EQ(MouseX, 156);
    EXPECT_EQ(MouseY, 122);
    EXPECT_EQ(selrect_ex, 156);
    EXPECT_EQ(selrect_ey, 122);
    EXPECT_EQ(selrect_bx, 100); // the start stays on the map
    MouseChange(150, 140, 0);
    mouse_view_moved(6, 0);
    EXPECT_EQ(MouseX, 156);
    EXPECT_EQ(selrect_ex, 156) << "no rectangle: the corner stays";
}

} // namespace
} // namespace kelm::test

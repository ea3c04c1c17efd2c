// Selection, active unit, history, groups, formation and the map's mouse and keys.
#include "command_fixture.h"
#include "core/input/key_codes.h"
#include "map/view_rect.h"
#include "rules/people_rules.h"
#include "session/command/icon_commands.h"

namespace kelm::test {
namespace {

// SelectedUnit is set only while exactly one unit is selected. AddNewSelection depends on it, so a
// selection of two leaves the history index where it was.
TEST_F(CommandTest, SelectedUnitStandsForASinglePick) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 10);
    SetSelected(a, 1);
    EXPECT_EQ(SelectedUnit, a);
    SetSelected(b, 1);
    EXPECT_EQ(SelectedUnit, nullptr);
    EXPECT_EQ(SelectedCount, 2);
    const int32_t before = SelBufActIndex;
    AddNewSelection();
    EXPECT_EQ(SelBufActIndex, before); // nothing stored without a single pick
}

// Entries count from 1, and index 0 stands for an empty history. The first half fills the buffer
// beyond its limit, the second half checks that a new entry discards whatever could still be
// redone.
TEST_F(CommandTest, HistoryKeepsAHundredAndCutsTheRedoTail) {
    std::vector<TQVHuman*> units;
    units.reserve(6);
    for (int32_t i = 0; i < 6; ++i)
        units.push_back(human(4 + 2 * i, 10));
    for (int32_t n = 0; n < 101; ++n) {
        // The pick has to come first, because AddNewSelection stores the selection as it stands at
        // the call.
        SelectUnit(units[size_t(n % 6)], 0, false);
        AddNewSelection();
    }
    EXPECT_EQ(SelBufActIndex, 100);
    // The first entry (unit 0) was dropped: entry 1 now holds the second click's unit.
    EXPECT_EQ(SelBuf[1].ActiveObj, units[1]);
    // From index 100, 99 undos reach entry 1, the oldest one kept. It holds units[1], because the
    // 101st store pushed out the entry of units[0].
    for (int32_t n = 0; n < 99; ++n)
        UndoSelection();
    EXPECT_EQ(SelBufActIndex, 1);
    EXPECT_EQ(ActiveUnit, units[1]);

    // Two undos, then a new selection: redo cannot go past it.
    SelBufActIndex = SelBufTopIndex = 0;
    // Entries 1 to 5 hold units[0] to units[4], so two undos stop at entry 3 with units[2].
    for (int32_t n = 0; n < 5; ++n) {
        SelectUnit(units[size_t(n)], 0, false);
        AddNewSelection();
    }
    UndoSelection();
    UndoSelection();
    EXPECT_EQ(SelBufActIndex, 3);
    EXPECT_EQ(ActiveUnit, units[2]);
    SelectUnit(units[5], 0, false);
    // The new pick goes into entry 4 and the top index drops from 5 to 4, so the redo below has
    // nowhere to go and units[5] stays active.
    AddNewSelection();
    EXPECT_EQ(SelBufActIndex, 4);
    EXPECT_EQ(SelBufTopIndex, 4);
    RedoSelection();
    EXPECT_EQ(SelBufActIndex, 4);
    EXPECT_EQ(ActiveUnit, units[5]);
}

TEST_F(CommandTest, ShiftClickTogglesAndCtrlClickOnlyActivates) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 10);
    SelectUnit(a, 0, false);
    // Adding a unit with Shift leaves the active unit as it was.
    SelectUnit(b, sh_Shift, false);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 1);
    ASSERT_EQ(ActiveUnit, a);
    // Shift on the active unit deselects it; the other becomes active.
    SelectUnit(a, sh_Shift, false);
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(ActiveUnit, b);
    // Ctrl on an unselected unit does nothing; on a selected one it makes it active.
    SelectUnit(a, sh_Ctrl, false);
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(ActiveUnit, b);
    SelectUnit(a, sh_Shift, false);
    // The Shift click before this put a back into the selection, which is what lets Ctrl activate
    // it now; b stays selected.
    SelectUnit(a, sh_Ctrl, false);
    EXPECT_EQ(ActiveUnit, a);
    EXPECT_EQ(b->selected, 1);
}

// In both rounds a leads on one measure and b on the other, and b wins each time, so neither
// importance nor time overrules the other outright.
TEST_F(CommandTest, TheActiveUnitIsTheMoreImportantOrTheMoreRecentlyActive) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 10);
    a->dulezitost = 10;
    a->activatetime = 5;
    b->dulezitost = 1;
    b->activatetime = 9;
    select({a, b});
    find_and_set_active_unit();
    EXPECT_EQ(ActiveUnit, b); // not more important, but active more recently
    // The chosen unit is stamped with the current tick, 100 here, which is why both times are set
    // anew before the second round.
    EXPECT_EQ(b->activatetime, tick);
    a->activatetime = 50;
    b->activatetime = 5;
    b->dulezitost = 20;
    find_and_set_active_unit();
    EXPECT_EQ(ActiveUnit, b); // more important, whatever the time
}

TEST_F(CommandTest, GroupsAreMadeSelectedAndCentredOnTheSecondTapWithinHalfASecond) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(14, 12);
    TQVHuman* c = human(20, 20);
    // b is picked before a although a was created first, so finding b at the head of the group
    // proves that the active unit leads, not the older one.
    SelectUnit(b, 0, false);
    SelectUnit(a, sh_Shift, false);
    ASSERT_EQ(ActiveUnit, b);
    EXPECT_TRUE(game_key_down('3', sh_Ctrl));
    ASSERT_EQ(numberedgroup[3].nmembers, 2);
    EXPECT_EQ(numberedgroup[3].members[0], b->cislo); // the active unit leads
    SelectUnit(c, 0, false);
    ASSERT_EQ(a->selected, 0);
    // The view gets a known size and starts at the origin, so a centring shows up as mvr.x leaving
    // 0.
    mvr.dx = 200;
    mvr.dy = 100;
    mvr.x = mvr.y = 0;
    EXPECT_TRUE(game_key_down('3', 0));
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 1);
    EXPECT_EQ(c->selected, 0);
    EXPECT_EQ(mvr.x, 0); // one tap: no centring
    // The limit is exclusive and counts from the previous tap: 499 ms still centres, exactly 500
    // ms does not.
    clock_ms += 499;
    EXPECT_TRUE(game_key_down('3', 0));
    int32_t px = 0, py = 0;
    hex_coordinates(12, 11, px, py);
    EXPECT_NE(mvr.x, 0) << "the second tap within 500 ms centres the view";
    const int32_t centred = mvr.x;
    // Back to 0, or the offset left by the last centring would look like a new one.
    mvr.x = 0;
    clock_ms += 500;
    EXPECT_TRUE(game_key_down('3', 0));
    EXPECT_EQ(mvr.x, 0) << "500 ms later the tap only reselects";
    (void)centred;
    // Shift and the digit of a selected group deselects it; Shift+Ctrl adds the selection.
    EXPECT_TRUE(game_key_down('3', sh_Shift));
    EXPECT_EQ(a->selected, 0);
    SelectUnit(c, 0, false);
    // The selection now holds c alone, so a count of 3 shows that it was added to a and b; a
    // replaced group would have 1.
    EXPECT_TRUE(game_key_down('3', sh_Shift | sh_Ctrl));
    EXPECT_EQ(numberedgroup[3].nmembers, 3);
}

TEST_F(CommandTest, ADragAboveTenPixelsSelectsTheUnitsInTheBox) {
    TQVHuman* a = human(10, 10, 100, 100);
    TQVHuman* b = human(12, 10, 140, 120);
    TQVHuman* far = human(20, 20, 400, 400);
    // Ten pixels (Manhattan) is still a click.
    MouseChange(90, 90, 0);
    MouseChange(90, 90, sh_Left);
    // The distance is 5 + 5 = 10, which does not start a box yet; one more pixel in x makes it 11
    // and does.
    MouseChange(95, 95, sh_Left);
    EXPECT_FALSE(DRAWING);
    MouseChange(96, 95, sh_Left);
    EXPECT_TRUE(DRAWING);
    MouseChange(200, 200, sh_Left);
    // The release ends the box and selects. It spans 90 to 200 both ways, which takes in the foot
    // points (100, 100) and (140, 120) but not (400, 400).
    MouseChange(200, 200, 0);
    EXPECT_FALSE(DRAWING);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 1);
    EXPECT_EQ(far->selected, 0);
    EXPECT_NE(ActiveUnit, nullptr);
    // A new box without Shift replaces the selection; with Shift it toggles units in and out.
    MouseChange(130, 110, 0);
    // This box spans 130 to 150 by 110 to 130, so only b at (140, 120) lies inside and a loses its
    // selection.
    MouseChange(130, 110, sh_Left);
    MouseChange(150, 130, sh_Left);
    MouseChange(150, 130, 0);
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(b->selected, 1);
    MouseChange(90, 90, sh_Shift);
    // Only b is selected when this box covers both units, so the toggle takes a in and puts b out.
    MouseChange(90, 90, sh_Shift | sh_Left);
    MouseChange(200, 200, sh_Shift | sh_Left);
    MouseChange(200, 200, sh_Shift);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 0);
}

TEST_F(CommandTest, AClickSelectsTheUnitUnderThePoint) {
    TQVHuman* a = human(10, 10, 100, 100);
    TQVHuman* b = human(12, 10, 140, 100);
    // The point lies close to the foot point of a and 39 pixels left of that of b. Press and
    // release come at the same place, so no box starts.
    MouseChange(101, 95, 0);
    MouseChange(101, 95, sh_Left);
    MouseChange(101, 95, 0);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(ActiveUnit, a);
    EXPECT_EQ(b->selected, 0);
}

TEST_F(CommandTest, ADoubleClickSelectsTheClassOnScreenAndFromAListOnTheWholeMap) {
    mvr.x = 0;
    mvr.y = 0;
    mvr.dx = 640;
    mvr.dy = 480;
    // Adds a human of a given class with its foot point set, since the fixture's helper takes no
    // class.
    const auto at = [this](int32_t x, int32_t y, int32_t px, int32_t py, int32_t cls,
                           int32_t side = 1) {
        TQVHuman* h = world->AddHuman(x, y, side, cls);
        h->draw_x = px;
        h->draw_y = py;
        return h;
    };
    TQVHuman* a = at(10, 10, 100, 100, cl_soldier);
    TQVHuman* b = at(12, 10, 300, 200, cl_soldier);
    TQVHuman* away = at(30, 30, 900, 700, cl_soldier); // outside the view
    TQVHuman* engineer = at(14, 10, 400, 200, cl_engineer);
    TQVHuman* enemy = at(16, 10, 450, 220, cl_soldier, 2);
    // A plain click first makes a active; the class selection of a double click needs an active
    // unit.
    MouseChange(101, 95, 0);
    MouseChange(101, 95, sh_Left);
    MouseChange(101, 95, 0);
    ASSERT_EQ(ActiveUnit, a);
    // The second press of a double click while a unit is active: the clicked unit's class.
    MouseChange(101, 95, sh_Left | sh_Double);
    MouseChange(101, 95, 0);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 1);
    EXPECT_EQ(away->selected, 0);
    EXPECT_EQ(engineer->selected, 0);
    EXPECT_EQ(enemy->selected, 0);
    EXPECT_EQ(ActiveUnit, a);
    // Without an active unit a double click is a plain click.
    deselect_all();
    // With nothing active the same double press picks a alone, and b of the same class stays out.
    MouseChange(101, 95, sh_Left | sh_Double);
    MouseChange(101, 95, 0);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(b->selected, 0);
    // From an interface list the whole map counts.
    SelectUnit(a, sh_Left | sh_Double, true);
    // This unit stands at (900, 700), outside the 640 by 480 view; passing true as the last
    // argument lifts the limit to the view, while the class must still match.
    EXPECT_EQ(away->selected, 1);
    EXPECT_EQ(b->selected, 1);
    EXPECT_EQ(engineer->selected, 0);
}

TEST_F(CommandTest, RightClickTurnsTheBuildPreviewAndSendsOtherWaitingCommands) {
    TQVHuman* a = human(10, 10);
    SelectUnit(a, 0, false);
    // Names a as the unit that builds. The pointer is global and is cleared at the end, so that no
    // later test finds a unit of this world in it.
    pzednik = a;
    arm_command(com_build);
    ghost_dir = 5;
    int32_t px = 0, py = 0;
    hex_coordinates(15, 15, px, py);
    MouseChange(px, py, 0);
    MouseChange(px, py, sh_Right);
    MouseChange(px, py, 0);
    // Direction 5 is the last of six, so one turn wraps round to 0. The command keeps waiting and
    // no order is queued.
    EXPECT_EQ(ghost_dir, 0);
    EXPECT_EQ(GetCursorState(), CursorState_WaitForTarget);
    EXPECT_TRUE(orders().empty());

    // For other commands a right click gives the target. The hex holds no unit, so the text
    // carries a hex position, and the cursor returns to normal once the order is sent.
    arm_command(com_attack);
    MouseChange(px, py, sh_Right);
    MouseChange(px, py, 0);
    EXPECT_EQ(GetCursorState(), CursorState_Normal);
    const std::vector<std::string> texts = orders();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "000100>a0001:" + w2s(a->cislo) + " to:0015,0015 ");
    pzednik = nullptr;
}

// The return value tells whether the key was taken, which is not the same as having an effect: X
// returns true and still changes nothing.
TEST_F(CommandTest, KeysWithoutABindingDoNothing) {
    TQVHuman* a = human(10, 10);
    SelectUnit(a, 0, false);
    EXPECT_FALSE(game_key_down('Q', 0));
    EXPECT_FALSE(game_key_down(0x7B, sh_Alt)); // Alt+F12
    EXPECT_TRUE(game_key_down('X', 0));        // X is taken and does nothing
    EXPECT_TRUE(orders().empty());
    EXPECT_EQ(ActiveUnit, a);
    EXPECT_FALSE(game_key_up(37, 0));
    // Escape cancels a waiting command.
    arm_command(com_attack);
    EXPECT_TRUE(game_key_down(27, 0));
    EXPECT_EQ(GetCursorState(), CursorState_Normal);
}

TEST_F(CommandTest, AltEntersTheFormationAndSixTurnsComeBack) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 11);
    TQVHuman* c = human(9, 13);
    SelectUnit(a, 0, false);
    SelectUnit(b, sh_Shift, false);
    SelectUnit(c, sh_Shift, false);
    // Code 18 is the Alt key itself; pressing it builds akt_formation from the three selected
    // units.
    EXPECT_TRUE(game_key_down(18, sh_Alt));
    EXPECT_EQ(GetCursorState(), CursorState_MoveInFormation);
    const TFormation start = akt_formation;
    ASSERT_EQ(start.size(), 3u);
    rotate_formation(akt_formation, 1);
    // Both offsets are packed into one number, so a change in either dx or dy is enough to be
    // noticed.
    EXPECT_NE(akt_formation[1].dx * 100 + akt_formation[1].dy, start[1].dx * 100 + start[1].dy);
    // Five more turns make six in all, a full circle on a hex grid. Every offset must return
    // exactly, so the rotation may not lose anything to rounding.
    for (int32_t i = 0; i < 5; ++i)
        rotate_formation(akt_formation, 1);
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(akt_formation[i].dx, start[i].dx);
        EXPECT_EQ(akt_formation[i].dy, start[i].dy);
    }
    // A turn back undoes a turn forward, even when started from the offsets left by the full
    // circle.
    rotate_formation(akt_formation, 1);
    rotate_formation(akt_formation, -1);
    EXPECT_EQ(akt_formation[2].dx, start[2].dx);
}

} // namespace
} // namespace kelm::test

namespace kelm::test {
namespace {

TEST_F(CommandTest, CommandButtonsArmOrOrderAndStopCancels) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 10);
    SelectUnit(a, 0, false);
    SelectUnit(b, sh_Shift, false);
    // Command buttons arrive through the same entry as keys, with the icon's number packed into
    // the key code by EncodeIconAction. Stop needs no target, so its order is queued at once.
    EXPECT_TRUE(game_key_down(EncodeIconAction(IT_Stop), 0));
    EXPECT_EQ(orders(),
              std::vector<std::string>{"000100>S0002:" + w2s(a->cislo) + "," + w2s(b->cislo)});
    EXPECT_TRUE(game_key_down(EncodeIconAction(IT_Stop), sh_Ctrl));
    // Ctrl narrows the order to a, which is active because it was picked first.
    EXPECT_EQ(orders(), std::vector<std::string>{"000100>S0001:" + w2s(a->cislo)});
    // Attack needs a target, so the button only arms the command and queues nothing.
    EXPECT_TRUE(game_key_down(EncodeIconAction(IT_Attack), 0));
    EXPECT_EQ(GetCursorState(), CursorState_WaitForTarget);
    EXPECT_EQ(akt_command, com_attack);
    // While a target is awaited a button is taken; only the stop buttons cancel.
    EXPECT_TRUE(game_key_down(EncodeIconAction(IT_Move), 0));
    // The Move button was reported as taken, yet the waiting attack was not replaced.
    EXPECT_EQ(akt_command, com_attack);
    EXPECT_TRUE(game_key_down(EncodeIconAction(IT_FortStop), 0));
    EXPECT_EQ(GetCursorState(), CursorState_Normal);
    // A stop button pressed while a target is awaited only cancels the wait; it does not write a
    // stop order as well.
    EXPECT_TRUE(orders().empty());
    EXPECT_EQ(DecodeIconAction(0x4434), 248); // 0x44 shares no bit with 0xBB
    // The high byte decides: 0x12 & 0xBB is 0x12, not zero, so the low byte 0x34 comes back as the
    // icon. For 0x44 the result is 0 and the answer is 248.
    EXPECT_EQ(DecodeIconAction(0x1234), 0x34);
    EXPECT_EQ(DecodeIconAction(EncodeIconAction(55)), 55);
}

TEST_F(CommandTest, CapsLockChangesOnlyLettersWithoutCtrlOrAlt) {
    int switched = 0;
    MouseInputHooks.SwitchEditModeRequest = [&] { ++switched; };
    // The hook is global and the fixture does not set it, so the old one is kept and put back at
    // the end.
    const CapsLockStateHook saved = CapsLockState;
    for (uint8_t caps : {uint8_t(0), uint8_t(1)}) {
        // A static variable can be read by a lambda that captures nothing, which is how the hook
        // below gets the value of the current round.
        static uint8_t state;
        state = caps;
        CapsLockState = [] { return state; };
        // Ctrl+E must work whether Caps Lock is off or on, one request per round, which makes the
        // 2 expected at the end. Plain E is not taken in either state.
        EXPECT_TRUE(game_key_down('E', sh_Ctrl));
        EXPECT_FALSE(game_key_down('E', 0));
    }
    CapsLockState = saved;
    EXPECT_EQ(switched, 2);
}

} // namespace
} // namespace kelm::test

namespace kelm::test {
namespace {

TEST_F(CommandTest, TheCursorShowsWhatARightClickWouldDo) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(14, 10);
    SelectUnit(a, 0, false);
    // Without this the hexes count as fogged, and fog has cursor sets of its own: heal would give
    // 53 instead of 54.
    clear_fog();
    std::vector<std::array<int32_t, 3>> shown;
    MouseInputHooks.SetMouseCursor = [&](int32_t set, int32_t color, int32_t frame) {
        shown.push_back({set, color, frame});
    };
    MouseInputHooks.InterfaceHidden = [] { return false; };
    struct Row {
        uint8_t command;
        int32_t set;
    } rows[] = {
        {com_move, 53},  {com_attack, 52}, {com_heal, 54},   {com_repair, 55},
        {com_enter, 62}, {com_take, 68},   {com_unload, 82}, {com_none, 1},
    };
    for (const Row& r : rows) {
        // The lambda holds r by reference, which is enough because the next round or the code
        // after the loop replaces the hook before it is called again.
        MouseInputHooks.DefaultCommand = [&](TQVUnit*, TQVUnit*, int32_t, int32_t) {
            return r.command;
        };
        int32_t px = 0, py = 0;
        hex_coordinates(20, 20, px, py);
        MouseChange(px, py, 0);
        ProcessCursor();
        EXPECT_EQ(cur_set, r.set) << int(r.command);
        EXPECT_EQ(Akt_default_command, r.command);
    }
    // A move onto another ready unit follows it.
    MouseInputHooks.DefaultCommand = [](TQVUnit*, TQVUnit*, int32_t, int32_t) {
        return uint8_t(com_move);
    };
    // The foot point moves b under the mouse position used next, two pixels above it, so the move
    // has a unit as its target.
    b->draw_x = 500;
    b->draw_y = 500;
    b->kdokolikvidi.fill(1);
    MouseChange(500, 498, 0);
    ProcessCursor();
    // ProcessCursor settles cur_set, and mouse_draw hands it to the SetMouseCursor hook, where the
    // test can see it.
    mouse_draw();
    EXPECT_EQ(cur_set, curset_default_FollowUnit);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()[0], curset_default_FollowUnit);
    // While a move waits for its target the cursor is the move set.
    arm_command(com_move);
    int32_t px = 0, py = 0;
    hex_coordinates(20, 20, px, py);
    MouseChange(px, py, 0);
    ProcessCursor();
    // An armed move has a set of its own, distinct from the one shown when a move is merely the
    // default for a right click.
    EXPECT_EQ(cur_set, curset_Move);
}

TEST_F(CommandTest, CursorColoursFollowTheAttitudes) {
    TQVHuman* own = human(10, 10);
    TQVHuman* other = human(14, 10, 0, 0, 2);
    EXPECT_EQ(GetCursorColor(own, nullptr), 1);
    // The first index is the side of the acting unit and the second that of the target.
    attitudes[1][2] = att_enemy;
    EXPECT_EQ(GetCursorColor(own, other), 3);
    attitudes[1][2] = att_friend;
    EXPECT_EQ(GetCursorColor(own, other), 2);
    attitudes[1][2] = att_neutral;
    EXPECT_EQ(GetCursorColor(own, other), 4);
    other->strana = 0;
    EXPECT_EQ(GetCursorColor(own, other), 4); // side 0 is always neutral
    // The attitudes are global, so the changed entry is reset for the tests that follow.
    init_attitudes();
}

TEST_F(CommandTest, FullStopCyclesThroughIdleOwnUnits) {
    TQVHuman* a = human(10, 10);
    // A side 2 unit stands between the two in order of creation; the cycle must pass over it.
    human(12, 10, 0, 0, 2);
    TQVHuman* c = human(14, 10);
    // The casts give the list one element type, since the loop works on the base class. Both units
    // get an idle time, so both qualify for the search.
    for (TQVUnit* u : {static_cast<TQVUnit*>(a), static_cast<TQVUnit*>(c)})
        u->IdleTime = 100;
    mvr.dx = 100;
    mvr.dy = 100;
    // Code 190 is the full stop key. Each press goes on from the active unit, and the third one
    // wraps from c back to a.
    EXPECT_TRUE(game_key_down(190, 0));
    EXPECT_EQ(ActiveUnit, a);
    EXPECT_TRUE(game_key_down(190, 0));
    EXPECT_EQ(ActiveUnit, c);
    EXPECT_TRUE(game_key_down(190, 0));
    EXPECT_EQ(ActiveUnit, a);
}

} // namespace
} // namespace kelm::test

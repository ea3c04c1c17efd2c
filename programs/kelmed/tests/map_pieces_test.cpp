// Pieces of the map through the editor's own window on Qt's offscreen platform: Copy and Paste
// of the Selection menu with the hand tool's click, the paste mode window, the move tool's
// Ctrl- and Alt-drags, Resize Map with its dialog and its refusals, and the result saved and run
// by the game's headless runner.
#include "editor/clipboard.h"
#include "editor/map_resize.h"
#include "editor/unit_placement.h"
#include "programs/kelmed/map_pieces_ui.h"
#include "programs/kelmed/tests/map_tools_fixture.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSpinBox>

namespace kelm {
namespace {

class MapPieces : public test::MapTools {
protected:
    void SetUp() override {
        test::MapTools::SetUp();
        name_ = new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Pieces", 44, 64);
        ASSERT_EQ(mission_name, name_);
        window().mission_changed();
        settle();
    }
    void TearDown() override {
        clipboard = TClipboardState{};
        test::MapTools::TearDown();
    }
    TMapPiecesUi& pieces() { return *window().map_pieces; }
    static std::pair<int32_t, int32_t> at(int32_t c, int32_t y) { return {(y + 1) / 2 + c, y}; }
    static thex& hex(std::pair<int32_t, int32_t> h) { return hexes[h.second][h.first]; }
    // The hand tool selects the hexes (the first click replaces, Shift adds).
    void select(const std::vector<std::pair<int32_t, int32_t>>& hs) {
        tools().tools[1]->click();
        for (size_t i = 0; i < hs.size(); ++i)
            click(hs[i].first, hs[i].second, i == 0 ? Qt::NoModifier : Qt::ShiftModifier);
        for (const auto& h : hs)
            ASSERT_EQ(hex(h).selected & 1, 1) << h.first << "," << h.second;
    }
};

TEST_F(MapPieces, CopyPasteMoveAndResizeThroughTheWindowThenTheGameRunsTheMap) {
    // Three hexes of relief on terrain 3, copied from the Selection menu.
    const std::vector<std::pair<int32_t, int32_t>> piece = {at(4, 4), at(5, 4), at(4, 5)};
    const std::vector<uint8_t> relief = {3, 4, 5};
    for (size_t i = 0; i < piece.size(); ++i) {
        hex(piece[i]).vyska2 = relief[i];
        hex(piece[i]).teren = 3;
    }
    select(piece);
    window().update_menu_state();
    EXPECT_FALSE(pieces().IPaste->isEnabled());
    pieces().ICopy->trigger();
    window().update_menu_state();
    ASSERT_TRUE(pieces().IPaste->isEnabled());

    // Paste, then a hand click: centred on the clicked hex, "Lower terrain" puts the relief on
    // the flat ground; the click selects nothing.
    pieces().IPaste->trigger();
    const auto target = at(10, 9); // the clipboard's 2 rows and 2 columns centre one row up
    click(target.first, target.second);
    EXPECT_FALSE(clipboard.paste_pending);
    const std::vector<std::pair<int32_t, int32_t>> pasted = {at(9, 8), at(10, 8), at(9, 9)};
    for (size_t i = 0; i < pasted.size(); ++i) {
        EXPECT_EQ(hex(pasted[i]).vyska2, relief[i] - 3) << i;
        EXPECT_EQ(hex(pasted[i]).teren, 3) << i;
        EXPECT_EQ(hex(pasted[i]).selected & 1, 0) << i;
    }
    window().update_menu_state();
    EXPECT_EQ(window().IUndo->text(), "&Undo Paste Selection - te");

    // The paste mode window sets the mode and the copying of objects.
    pieces().IPasteMode->trigger();
    EXPECT_TRUE(pieces().paste_mode_window->mode_items[0]->isChecked());
    pieces().paste_mode_window->mode_items[4]->click();
    EXPECT_EQ(clipboard.mode, TPasteMode::set);
    pieces().paste_mode_window->ChBUnits->click();
    EXPECT_TRUE(clipboard.copy_units);
    pieces().paste_mode_window->ChBUnits->click();
    pieces().paste_mode_window->hide();

    // A source on the piece; a Ctrl-drag of the move tool moves only it, by the hexes dragged.
    ASSERT_EQ(create_source(piece[0].first, piece[0].second, 1), "");
    select(piece);
    tools().tools[3]->click();
    const auto drop = at(7, 6);
    drag({at_hex(piece[0].first, piece[0].second), at_hex(drop.first, drop.second)},
         Qt::ControlModifier);
    EXPECT_EQ(hex(piece[0]).spec, 0);
    EXPECT_EQ(hex(drop).spec, 1);
    EXPECT_EQ(specs[1].hx, drop.first);
    EXPECT_EQ(hex(piece[0]).vyska2, 3);
    EXPECT_EQ(hex(drop).vyska2, 0);
    EXPECT_FALSE(clipboard.copy_units);

    // An Alt-drag moves the ground: the piece left flat at its lowest height with terrain 1, the
    // relief reproduced two rows lower ("Set": the heights it had).
    select(piece);
    tools().tools[3]->click();
    const auto below = at(6, 6);
    drag({at_hex(piece[0].first, piece[0].second), at_hex(below.first, below.second)},
         Qt::AltModifier);
    const std::vector<std::pair<int32_t, int32_t>> moved = {at(6, 6), at(7, 6), at(6, 7)};
    for (size_t i = 0; i < piece.size(); ++i) {
        EXPECT_EQ(hex(moved[i]).vyska2, relief[i]) << i;
        EXPECT_EQ(hex(moved[i]).teren, 3) << i;
        EXPECT_EQ(hex(piece[i]).vyska2, 3) << i;
        EXPECT_EQ(hex(piece[i]).teren, 1) << i;
    }

    // Resize Map: a size the limits refuse says why and changes nothing; two rows more at the
    // top and bottom and two columns at the left move everything by the shift.
    int32_t left = 0, top = 0, bottom = 0;
    prompts_.other_dialog = [&](QDialog& dialog) {
        auto* d = dynamic_cast<TFResize*>(&dialog);
        if (!d) return int(QDialog::Rejected);
        EXPECT_EQ(d->LOldSize->text(), "X: 44  Y: 64");
        d->SELeft->setValue(left);
        d->SETop->setValue(top);
        d->SEBottom->setValue(bottom);
        return int(QDialog::Accepted);
    };
    left = -6;
    pieces().IWinResize->trigger();
    EXPECT_EQ(prompts_.messages.back(), "Error: Map too narrow: 38");
    EXPECT_EQ(map_width_hexes(map), 44);
    left = 3; // kept even by the dialog: 2
    top = 2;
    bottom = 2;
    const uint8_t kept_height = hex(moved[2]).vyska2;
    ASSERT_TRUE(pieces().IWinResize->isEnabled());
    pieces().IWinResize->trigger();
    ASSERT_EQ(map_width_hexes(map), 46);
    ASSERT_EQ(map_height_hexes(map), 68);
    const int32_t sx = 2 + 1, sy = 2;
    const std::pair<int32_t, int32_t> after = {moved[2].first + sx, moved[2].second + sy};
    EXPECT_EQ(hex(after).vyska2, kept_height);
    EXPECT_EQ(hex(after).teren, 3);
    EXPECT_EQ(specs[1].hx, drop.first + sx);
    EXPECT_EQ(specs[1].hy, drop.second + sy);
    EXPECT_EQ(hex({drop.first + sx, drop.second + sy}).spec, 1);
    EXPECT_EQ(clipboard.clip, nullptr);

    // Saved, the game's headless runner plays it, and the editor opens it at its new size.
    file_save();
    run_headless(name_, "Solo", "--ticks 2");
    editor_open_mission(name_);
    EXPECT_EQ(map_width_hexes(map), 46);
    EXPECT_EQ(map_height_hexes(map), 68);
    EXPECT_EQ(hex(after).teren, 3);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST_F(MapPieces, ResizingAwayRowsRemovesTheirUnitsAndAreasAndMovesTheRest) {
    editor_open_mission("demo");
    window().mission_changed();
    ASSERT_EQ(map_width_hexes(map), 90);
    ASSERT_EQ(map_height_hexes(map), 64);
    // Two people: one moved onto row 4, which becomes the new first row; one far inside.
    std::vector<TQVUnit*> people;
    for (int32_t n = 1; n <= njednotek; ++n)
        if (TQVUnit* u = jednotky[n]; u && u->placed && u->FTyp == jednclovek) people.push_back(u);
    ASSERT_GE(people.size(), 2u);
    TQVUnit* edge = people[0];
    TQVUnit* inside = people[1];
    const auto free_hex = [](int32_t y) {
        for (int32_t x = map->hminx[size_t(y)] + 10; x <= map->hmaxx[size_t(y)] - 10; ++x)
            if (!hexes[y][x].jedn && !hexes[y][x].prek) return x;
        return -1;
    };
    const int32_t ex = free_hex(4);
    ASSERT_GE(ex, 0);
    ASSERT_TRUE(shift_unit(edge, ex - edge->xs, 4 - edge->ys));
    ASSERT_GE(inside->ys, 8);
    const int32_t inside_x = inside->xs, inside_y = inside->ys, inside_number = inside->cislo;
    const int32_t edge_number = edge->cislo;
    // An area lying in the removed rows only.
    selection_clear();
    hexes[1][map->hminx[1] + 5].selected = 1;
    hexes[2][map->hminx[2] + 6].selected = 1;
    area_new();
    selection_snapshot(areas[size_t(nareas)]->sel);
    const int32_t area = nareas;

    int32_t left = 0, top = 0;
    prompts_.other_dialog = [&](QDialog& dialog) {
        auto* d = dynamic_cast<TFResize*>(&dialog);
        if (!d) return int(QDialog::Rejected);
        d->SELeft->setValue(left);
        d->SETop->setValue(top);
        return int(QDialog::Accepted);
    };
    // Enlarging the height by more than the map has is refused.
    top = 64;
    pieces().IWinResize->trigger();
    EXPECT_EQ(prompts_.messages.back(),
              "Error: Height enlargement bigger than the original height !\r\nIt must be SMALLER "
              "than 64.\r\n If you want a larger map, use Resize more times.");
    EXPECT_EQ(map_height_hexes(map), 64);

    left = 4;
    top = -4;
    pieces().IWinResize->trigger();
    ASSERT_EQ(map_width_hexes(map), 94);
    ASSERT_EQ(map_height_hexes(map), 60);
    const int32_t sx = 4 - 2, sy = -4; // left minus the first column of old row 4
    EXPECT_EQ(jednotky[edge_number], nullptr);
    ASSERT_EQ(jednotky[inside_number], inside);
    EXPECT_EQ(inside->xs, inside_x + sx);
    EXPECT_EQ(inside->ys, inside_y + sy);
    EXPECT_TRUE(inside->placed);
    EXPECT_EQ(hexes[inside->ys][inside->xs].jedn, inside);
    const tselection* mask = areas[size_t(area)]->sel.get();
    EXPECT_TRUE(!mask || std::count(mask->data.begin(), mask->data.end(), 1) == 0);
    // Every unit and object left stands on the new map.
    for (int32_t n = 1; n <= njednotek; ++n) {
        if (TQVUnit* u = jednotky[n]; u && u->placed) {
            EXPECT_FALSE(hex_outside_play(u->xs, u->ys)) << n;
        }
    }
    for (int32_t i = 1; i <= nprekazek; ++i)
        EXPECT_FALSE(hex_outside_play(prekazky[size_t(i)]->xs, prekazky[size_t(i)]->ys)) << i;
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST_F(MapPieces, PastesWithCopyUnitsMoveTheObjectsAndDestroyOnlyOthersAtTheTarget) {
    editor_open_mission("demo");
    window().mission_changed();
    // Two people far inside the map on rows of the same parity.
    std::vector<TQVUnit*> people;
    for (int32_t n = 1; n <= njednotek; ++n)
        if (TQVUnit* u = jednotky[n];
            u && u->placed && u->FTyp == jednclovek && u->ys >= 8 && u->ys <= 50)
            people.push_back(u);
    ASSERT_GE(people.size(), 2u);
    TQVUnit* mover = people[0];
    TQVUnit* other = nullptr;
    for (TQVUnit* u : people)
        if (u != mover && u->ys % 2 == mover->ys % 2 && !other) other = u;
    ASSERT_NE(other, nullptr);
    const int32_t mover_number = mover->cislo, other_number = other->cislo;
    const auto copy_mover = [&](int32_t& ox, int32_t& oy) {
        selection_clear();
        hexes[mover->ys][mover->xs].selected = 1;
        ASSERT_TRUE(copy_selection(ox, oy));
    };
    int32_t ox = 0, oy = 0;
    copy_mover(ox, oy);
    clipboard.copy_units = true;
    // Pasted where it was copied from: the person is moved by nothing and stays.
    paste_clipboard(ox, oy, true, false);
    ASSERT_EQ(jednotky[mover_number], mover);
    EXPECT_TRUE(mover->placed);
    EXPECT_EQ(hexes[mover->ys][mover->xs].jedn, mover);

    // Pasted with its hex onto the other person: that one is destroyed, the moved one stands
    // there. The clipboard starts on an even row, so row i of it lands on row s + i.
    copy_mover(ox, oy);
    const int32_t tx = other->xs, ty = other->ys;
    const int32_t s = ty - (mover->ys - oy);
    const int32_t a = tx - (ty + 1) / 2 + (s + 1) / 2;
    paste_clipboard(a, s, true, false);
    ASSERT_EQ(jednotky[mover_number], mover);
    EXPECT_EQ(mover->xs, tx);
    EXPECT_EQ(mover->ys, ty);
    EXPECT_TRUE(mover->placed);
    EXPECT_EQ(hexes[ty][tx].jedn, mover);
    EXPECT_EQ(jednotky[other_number], nullptr);

    // Pasted with its hex off the map: the person leaves the map and waits unplaced.
    copy_mover(ox, oy);
    const int32_t fx = mover->xs, fy = mover->ys;
    paste_clipboard(ox, map->hmaxy + 4, true, false);
    ASSERT_EQ(jednotky[mover_number], mover);
    EXPECT_FALSE(mover->placed);
    EXPECT_EQ(mover->xs, fx);
    EXPECT_EQ(mover->ys, fy);
    EXPECT_NE(hexes[fy][fx].jedn, mover);

    // A clipboard whose person was deleted since the copy moves nothing.
    copy_mover(ox, oy);
    destroy_editor_unit(mover);
    EXPECT_NO_THROW(paste_clipboard(ox + 2, oy, true, false));
    EXPECT_EQ(jednotky[mover_number], nullptr);
}

} // namespace
} // namespace kelm

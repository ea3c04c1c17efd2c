// Check boxes and progress bars: toggling, values at a press, what they draw.
#include "kgui/kgui_checkbox.h"
#include "kgui_fixture.h"

namespace kelm::test {
namespace {

using CheckBoxTest = KguiTest;

// A width of 101 spans 100 steps, from x 0 to x 100. For 10..20, a press at 25 is 12.5 and becomes
// 12, while 35 is 13.5 and becomes 14: halves go to the even neighbour. Presses at 300 and -9
// clamp to the ends.
TEST_F(CheckBoxTest, ValuesAtAPressRoundHalvesToEvenAndStayInRange) {
    auto* bar = Make<TKGUI_ProgressBar>(TYPE_PROGRESSBAR, 0, 0, 0, 101, 20);
    struct Case {
        int32_t min, max, x, value;
    } cases[] = {{0, 100, 50, 50}, {0, 100, 0, 0},     {0, 100, 100, 100}, {10, 20, 25, 12},
                 {10, 20, 35, 14}, {0, 100, 300, 100}, {0, 100, -9, 0},    {-50, 50, 50, 0}};
    for (const Case& c : cases) {
        bar->FMin = c.min;
        bar->FMax = c.max;
        EXPECT_EQ(bar->ValueAt(c.x), c.value) << c.min << ".." << c.max << " at " << c.x;
    }
    // With width 1 the span is 0 steps, so dividing by it must be avoided; the minimum, still -50
    // from the last case, comes back.
    bar->FW = 1; // no room for a scale
    EXPECT_EQ(bar->ValueAt(0), -50);
    // This range is 2^32 - 1 wide, more than an int32_t holds, yet the last pixel must still give
    // exactly FMax.
    bar->FMin = std::numeric_limits<int32_t>::min();
    bar->FMax = std::numeric_limits<int32_t>::max();
    bar->FW = 101;
    EXPECT_EQ(bar->ValueAt(100), bar->FMax);
}

TEST_F(CheckBoxTest, TheFillFollowsTheFractionAndTheMarkTheCheckedState) {
    // One pixel of border on each side leaves 100 of the 102, so half is 50 wide and starts at 11.
    auto* bar = Make<TKGUI_ProgressBar>(TYPE_PROGRESSBAR, 0, 10, 10, 102, 20);
    bar->FColour2 = {0, 1, 0, 1};
    bar->SetProgress(50);
    D().FNoDraw = true;
    D().Draw(false);
    auto fill =
        std::find_if(renderer->quads.begin(), renderer->quads.end(),
                     [](const RecordedQuad& q) { return q.colour[1] == 1 && q.colour[0] == 0; });
    ASSERT_NE(fill, renderer->quads.end());
    EXPECT_EQ(fill->x, 11);
    EXPECT_EQ(fill->w, 50);
    // An empty range fills nothing.
    bar->FMax = bar->FMin = 5;
    renderer->quads.clear();
    D().Draw(false);
    EXPECT_EQ(
        std::count_if(renderer->quads.begin(), renderer->quads.end(),
                      [](const RecordedQuad& q) { return q.colour[1] == 1 && q.colour[0] == 0; }),
        0);
    bar->Destroy();

    auto* box = Make<TKGUI_CheckBox>(TYPE_CHECKBOX, 0, 10, 10, 20, 20);
    box->FColour2 = {1, 0, 0, 1};
    renderer->quads.clear();
    D().Draw(false);
    // The unchecked box is the baseline: checking it adds exactly one quad, drawn last, inset by 3
    // on each side (10 + 3 = 13, 20 - 6 = 14).
    const size_t unchecked = renderer->quads.size();
    box->SetChecked(true);
    renderer->quads.clear();
    D().Draw(false);
    ASSERT_EQ(renderer->quads.size(), unchecked + 1);
    const RecordedQuad& mark = renderer->quads.back();
    EXPECT_EQ(mark.x, 13);
    EXPECT_EQ(mark.w, 14);
    EXPECT_EQ(mark.colour, (std::array<float, 4>{1, 0, 0, 1}));
    // The right button toggles too, unless the element ignores it.
    D().MouseDown(1, 15, 15);
    EXPECT_FALSE(box->FChecked);
    box->FNoMouseRightClick = true;
    // The box is unchecked by now, so a press that got through would check it again.
    D().MouseDown(1, 15, 15);
    EXPECT_FALSE(box->FChecked);
}

} // namespace
} // namespace kelm::test

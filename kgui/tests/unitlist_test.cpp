// Unit lists: the grid the game's procedures lay out, what each cell draws, hit testing, clicks
// and moves with the cell index, and sorting through the GUI's Lua instance.
#include "kgui/kgui_unitlist.h"
#include "kgui_fixture.h"

namespace kelm::test {
namespace {

class UnitListTest : public KguiTest {
protected:
    TKGUI_UnitList* MakeList(TKGUI_UL_UpdateData first) {
        auto* list = Make<TKGUI_UnitList>(TYPE_UNITLIST, 0, 10, 20, 300, 200);
        layout = first;
        list->FUserData = 77;
        list->SetUpdateProcs(
            [this](int32_t user, TKGUI_UL_UpdateData& l) {
                EXPECT_EQ(user, 77);
                EXPECT_EQ(l._Type, 0); // preset before every call
                l = this->layout;
            },
            [this](int32_t, int32_t i, TKGUI_UL_UpdateUnitData& c) {
                EXPECT_EQ(c.TextureCol.R, 1);
                c.TextureCol = {0.25f, static_cast<float>(i) / 100, 0, 1}; // marks the picture
                if (fill) fill(i, c);
            },
            [this](int32_t user, int32_t i, uint8_t b) {
                calls.push_back({user, i, b});
            },
            [this](int32_t user, int32_t i) {
                calls.push_back({user, i, -1});
            },
            nullptr, nullptr, nullptr, nullptr);
        return list;
    }
    // The picture quads drawn, in order, as (top-left x, top-left y).
    std::vector<std::pair<float, float>> Pictures() {
        std::vector<std::pair<float, float>> out;
        for (const RecordedQuad& q : renderer->quads)
            if (q.colour[0] == 0.25f) out.emplace_back(q.x, kH - q.y - q.h);
        return out;
    }
    void DrawOnce() {
        renderer->quads.clear();
        renderer->texts.clear();
        D().FNoDraw = true;
        D().Draw(false);
    }
    struct Call {
        int32_t user, index, button;
        bool operator==(const Call&) const = default;
    };
    TKGUI_UL_UpdateData layout;
    std::function<void(int32_t, TKGUI_UL_UpdateUnitData&)> fill;
    std::vector<Call> calls;
};

TEST_F(UnitListTest, KindZeroSpreadsItsCellsOverTheWidth) {
    auto* list = MakeList({1, 2, 64, 64, 0, 0, 2, 0});
    DrawOnce();
    // Gap (300 - 70 * 2) / 3 = 53.33: cells at x + 53 and x + 64 + 106, pictures 3 pixels in.
    EXPECT_EQ(Pictures(),
              (std::vector<std::pair<float, float>>{{10 + 53 + 3, 23}, {10 + 170 + 3, 23}}));
    // The hit areas use (300 - 64 * 2) / 3 = 57.33 and reach over the gaps, both ends included.
    struct Case {
        int32_t x, y, index;
    } cases[] = {{57, 0, 0},   {56, 0, -1},  {121, 64, 0},  {122, 10, -1},
                 {178, 10, 1}, {242, 64, 1}, {200, 65, -1}, {0, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(list->FindUnit(c.x, c.y), c.index) << c.x << "," << c.y;
    // Without a layout procedure nothing is hit and nothing drawn.
    list->FUpdateProc = nullptr;
    EXPECT_EQ(list->FindUnit(60, 10), -1);
    DrawOnce();
    EXPECT_TRUE(Pictures().empty());
}

TEST_F(UnitListTest, CellsFillRowByRowUpToTheCount) {
    auto* list = MakeList({2, 3, 20, 20, 5, 5, 5, 1});
    DrawOnce();
    // Kind 1 has no spread: cells 25 pixels apart both ways; the sixth stays empty.
    const std::vector<std::pair<float, float>> five = {
        {13, 23}, {38, 23}, {63, 23}, {13, 48}, {38, 48}};
    EXPECT_EQ(Pictures(), five);
    EXPECT_EQ(list->FindUnit(60, 30), -1);
    EXPECT_EQ(list->FindUnit(30, 30), 4);
    // A shared edge hits the first cell in row order.
    EXPECT_EQ(list->FindUnit(25, 0), 0);
    EXPECT_EQ(list->FindUnit(25, 25), 0);
    // More items than cells: only the cells that fit.
    layout.Count = 9;
    DrawOnce();
    EXPECT_EQ(Pictures().size(), 6u);
    EXPECT_EQ(list->FindUnit(60, 30), 5);
    EXPECT_EQ(list->FindUnit(60, 55), -1);
}

TEST_F(UnitListTest, ClicksAndMovesReachTheGameWithTheCellIndex) {
    MakeList({1, 3, 20, 20, 0, 0, 3, 1});
    D().MouseMove(10 + 45, 20 + 5);
    D().MouseDown(1, 10 + 45, 20 + 5);
    D().MouseUp(1, 10 + 45, 20 + 5);
    D().MouseMove(10 + 250, 20 + 5);
    D().MouseDown(0, 10 + 250, 20 + 5);
    D().MouseUp(0, 10 + 250, 20 + 5);
    EXPECT_EQ(calls, (std::vector<Call>{{77, 2, -1}, {77, 2, 1}, {77, -1, -1}, {77, -1, 0}}));
}

TEST_F(UnitListTest, KindZeroDrawsFrameBarsIconsAndCount) {
    auto* list = MakeList({1, 1, 40, 30, 0, 0, 1, 0});
    list->FTextures[1].ID = 9; // the icon strip, loaded: four 8-pixel icons
    list->FTextures[1].Width = 32;
    list->FTextures[1].Height = 8;
    fill = [](int32_t, TKGUI_UL_UpdateUnitData& c) {
        c.Selected = true;
        c.SelectedCol = {0, 1, 0, 0.1f};
        c.Health = 0.5f;
        c.HealthCol = {1, 0, 0, 1};
        c.SecondBar = true;
        c.SecondBarValue = 0.25f;
        c.SecondBarCol = {0, 0, 1, 1};
        c.DoFlash = true;
        c.FlashColor = {1, 1, 0, 1};
        c.LIcon = 2;
        c.RIcon = -1;
        c.RemCnt = "x3";
    };
    DrawOnce();
    // Gap (300 - 46) / 2 = 127: the cell at x + 127.
    const float ex = 10 + 127, ey = 20;
    auto quad = [&](float x, float y, float w, float h) -> const RecordedQuad* {
        for (const RecordedQuad& q : renderer->quads)
            if (q.x == x && kH - q.y - q.h == y && q.w == w && q.h == h) return &q;
        return nullptr;
    };
    const RecordedQuad* frame = quad(ex + 2, ey + 2, 42, 32);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->colour, (std::array<float, 4>{0, 1, 0, 1})); // alpha A, not the colour's
    // The flash over the picture, at half the alpha.
    EXPECT_TRUE(std::any_of(renderer->quads.begin(), renderer->quads.end(), [&](auto& q) {
        return q.x == ex + 3 && q.w == 40 && q.colour == std::array<float, 4>{1, 1, 0, 0.5f};
    }));
    ASSERT_NE(quad(ex + 2, ey + 34, 42, 4), nullptr);
    const RecordedQuad* health = quad(ex + 3, ey + 35, 20, 2);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->colour, (std::array<float, 4>{1, 0, 0, 1}));
    ASSERT_NE(quad(ex + 3, ey + 39, 10, 2), nullptr);
    ASSERT_NE(quad(ex + 40 - 11, ey + 3, 8, 8), nullptr);
    EXPECT_EQ(quad(ex + 40 - 3, ey + 3, 8, 8), nullptr); // no right icon
    // The count in the lower right corner of the picture, with its shadow.
    ASSERT_EQ(renderer->texts.size(), 2u);
    EXPECT_EQ(renderer->texts[1].text, u"x3");
    EXPECT_EQ(renderer->texts[1].x, ex + 3 + 40 - 20);
    EXPECT_EQ(renderer->texts[1].y, ey + 3 + 30 - 20);
    EXPECT_EQ(renderer->texts[0].colour[0], 0); // the shadow
    // Without the icon strip no icon is drawn; hidden lists draw nothing.
    list->FTextures[1].ID = 0;
    DrawOnce();
    EXPECT_EQ(quad(ex + 40 - 11, ey + 3, 8, 8), nullptr);
    list->FAlpha = 0;
    DrawOnce();
    EXPECT_TRUE(Pictures().empty());
}

TEST_F(UnitListTest, KindOneShortensNamesThatDoNotFit) {
    auto* list = MakeList({1, 2, 20, 20, 5, 0, 2, 1});
    list->FShortNameProc = [](const std::u16string& name) { return name.substr(0, 1) + u"."; };
    fill = [](int32_t i, TKGUI_UL_UpdateUnitData& c) { c.Name = i == 0 ? u"abc" : u"ab"; };
    DrawOnce();
    std::vector<std::pair<std::u16string, float>> names;
    for (const RecordedText& t : renderer->texts)
        if (t.colour[0] == 1) names.emplace_back(t.text, t.x);
    // 30 pixels do not fit into 20 + 5; 20 do.
    EXPECT_EQ(names, (std::vector<std::pair<std::u16string, float>>{{u"a.", 13}, {u"ab", 38}}));
    EXPECT_EQ(renderer->texts.back().y, 20 + 20 + 5);
}

TEST_F(UnitListTest, SortingRunsTheLuaSortThenTheGamesReorder) {
    auto* list = MakeList({1, 3, 20, 20, 0, 0, 0, 1});
    std::vector<std::string> order;
    list->FSortGetInfoProc = [&](int32_t user) {
        order.push_back("info " + std::to_string(user));
        return std::string("{{SORTINDEX=0},{SORTINDEX=1}}");
    };
    list->FSortItemsProc = [&](int32_t user) {
        order.push_back("items " + std::to_string(user) + " after " + chunks.back());
    };
    // No items: no Lua at all.
    list->DoSort("ByName");
    EXPECT_TRUE(chunks.empty());
    EXPECT_TRUE(order.empty());
    layout.Count = 2;
    list->DoSort("ByName");
    EXPECT_EQ(Take(),
              std::vector<std::string>{"KGUI_SORTTABLE({{SORTINDEX=0},{SORTINDEX=1}},ByName);"});
    EXPECT_EQ(order, (std::vector<std::string>{
                         "info 77",
                         "items 77 after KGUI_SORTTABLE({{SORTINDEX=0},{SORTINDEX=1}},ByName);"}));
    // Without both sort procedures nothing happens.
    list->FSortItemsProc = nullptr;
    list->DoSort("ByName");
    EXPECT_TRUE(chunks.empty());
}

} // namespace
} // namespace kelm::test

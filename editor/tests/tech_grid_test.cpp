// The technologies and restrictions grid on a small rules fixture: the keys, the rows listed for
// the nations chosen, the reading back, the set-all commands and the two consistency commands.
#include "editor/tech_grid.h"
#include "rules/building_rules.h"
#include "rules/tech_rules.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using C = TTechCell;
using K = TTechKey;

TEST(TechGridKeys, StepsAndLettersByTab) {
    struct Case {
        C now;
        K key;
        TTechTab tab;
        C after;
    };
    const auto T = TTechTab::technologies, R = TTechTab::restrictions;
    const Case cases[] = {
        {C::same, K::step, T, C::disabled},        {C::disabled, K::step, T, C::enabled},
        {C::enabled, K::step, T, C::invented},     {C::invented, K::step, T, C::same},
        {C::enabled, K::step, R, C::same},         {C::same, K::step, R, C::disabled},
        {C::enabled, K::invented, R, C::enabled}, // "I" does nothing there
        {C::enabled, K::invented, T, C::invented}, {C::invented, K::same, T, C::same},
        {C::same, K::disabled, R, C::disabled},    {C::disabled, K::enabled, R, C::enabled},
        {C::enabled, K::other, T, C::enabled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tech_cell_after_key(c.now, c.key, c.tab), c.after)
            << int(c.now) << " " << int(c.key) << " " << int(c.tab);
    EXPECT_EQ(tech_cell_text(C::same, 3), " ");
    EXPECT_EQ(tech_cell_text(C::same, 0), "Disabled");
    EXPECT_EQ(tech_cell_text(C::invented, 0), "Invented");
    EXPECT_EQ(tech_cell_value("Researched"), C::invented);
    EXPECT_EQ(tech_cell_value("x"), C::same);
}

class TechGrid : public ::testing::Test {
protected:
    void SetUp() override {
        saved_techs_ = deftechs;
        saved_n_ = ntechs;
        saved_buildings_ = std::move(defbuildings.buildings);
        saved_max_ = maxbuildings;
        ntechs = 3;
        deftechs[1] = tech("T1", {true, false, false}, 0, 0, 6, 1);
        deftechs[2] = tech("T2", {true, true, false}, 1, 0, 0, 1);
        deftechs[3] = tech("T3", {false, false, true}, 2, 1, 0, 0);
        defbuildings.buildings.clear();
        defbuildings.buildings.resize(6);
        building(1, 2, 1, -1, 0);
        building(2, 3, 2, 2, 3);
        building(3, 6, 1, -1, 0);
        building(4, 9, 3, -1, 0);
        building(5, 20, 1, -1, 0);
        maxbuildings = 5;
        init_techs();
        for (auto& row : restricts_)
            row.fill(true);
    }
    void TearDown() override {
        deftechs = saved_techs_;
        ntechs = saved_n_;
        defbuildings.buildings = std::move(saved_buildings_);
        maxbuildings = saved_max_;
        init_techs();
    }
    static tdeftech tech(const char* name, std::array<bool, 3> n, uint8_t r1, uint8_t r2,
                         uint8_t lab, uint8_t sort) {
        tdeftech t;
        t.NAME = name;
        t.nations = {false, n[0], n[1], n[2]};
        t.req1 = r1;
        t.req2 = r2;
        t.lab = lab;
        t.sort = sort;
        return t;
    }
    static void building(size_t i, int32_t kind, uint8_t nation, int32_t from, uint8_t tech) {
        tdefbuilding& b = defbuildings.buildings[i];
        b.NAME = "bld Kind" + std::to_string(kind);
        b.kind = kind;
        b.nation = nation;
        b.upgraded_from = from;
        b.tech = tech;
    }
    TTechTable techs_{};
    TRestrictTable restricts_{};

private:
    std::array<tdeftech, maxtechs + 1> saved_techs_{};
    uint8_t saved_n_ = 0;
    std::vector<tdefbuilding> saved_buildings_;
    int32_t saved_max_ = 0;
};

TEST_F(TechGrid, RowsFollowTheNationsAndReadBackByTheirCells) {
    techs_ = techs;
    techs_[2][4] = {false, true, true, 7};
    const TNations all{false, true, true, true};
    std::vector<TTechRow> rows = tech_rows(techs_, all);
    ASSERT_EQ(rows.size(), 3u);
    // Position 0 first, then position 1 in table order; one blank per level of requirement.
    EXPECT_EQ(rows[0].name, "  T3");
    EXPECT_EQ(rows[1].name, "T1");
    EXPECT_EQ(rows[2].name, " T2");
    EXPECT_EQ(rows[2].cell[0], "Enabled");
    EXPECT_EQ(rows[2].cell[1], " ");
    EXPECT_EQ(rows[2].cell[4], "Invented");
    EXPECT_EQ(tech_rows(techs_, {false, false, true, false}).size(), 1u); // T2 alone
    rows[1].cell[3] = "Disabled";
    rows[1].cell[0] = "Invented";
    rows[2].cell[4] = " "; // back to the default
    rows[2].cell[5] = "Enabled";
    techs_[2][5].progress = 40;
    read_back_tech_rows(rows, techs_);
    EXPECT_FALSE(techs_[1][3].enab);
    EXPECT_FALSE(techs_[1][3].def);
    EXPECT_TRUE(techs_[1][0].res);
    EXPECT_TRUE(techs_[2][4].def);
    EXPECT_FALSE(techs_[2][4].res);
    EXPECT_TRUE(techs_[2][5].enab);
    EXPECT_EQ(techs_[2][5].progress, 0);

    // Restrictions: kinds with a building for a chosen nation; the upgraded kind indented; a
    // side cell equal to the default is blank.
    restricts_[3][2] = false;
    std::vector<TTechRow> kinds = restriction_rows(restricts_, all);
    ASSERT_EQ(kinds.size(), 5u);
    EXPECT_EQ(kinds[0].name, "2. Kind2");
    EXPECT_EQ(kinds[1].name, "  3. Kind3");
    EXPECT_EQ(kinds[1].cell[0], "Enabled");
    EXPECT_EQ(kinds[1].cell[1], " ");
    EXPECT_EQ(kinds[1].cell[2], "Disabled");
    EXPECT_EQ(restriction_rows(restricts_, {false, true, false, false}).size(), 3u); // 2, 6, 20
    kinds[1].cell[2] = " ";
    kinds[0].cell[0] = "Disabled";
    kinds[0].cell[6] = "Enabled";
    read_back_restriction_rows(kinds, restricts_);
    EXPECT_TRUE(restricts_[3][2]);
    EXPECT_FALSE(restricts_[2][0]);
    EXPECT_FALSE(restricts_[2][1]);
    EXPECT_TRUE(restricts_[2][6]);
    EXPECT_EQ(tech_requirement_text(3), "Technology 'T3' requires 'T2' and 'T1'. Russians.");
    EXPECT_EQ(tech_requirement_text(2), "Technology 'T2' requires 'T1'. Americans. Arabians.");
    EXPECT_EQ(tech_requirement_text(1), "Technology 'T1' requires nothing. Americans.");
}

TEST_F(TechGrid, SetAllCommands) {
    techs_ = techs;
    tech_set_all(TTechAll::invent, TTechTab::technologies, techs_, restricts_);
    EXPECT_TRUE(techs_[2][0].res && techs_[2][0].enab && !techs_[2][0].def);
    EXPECT_TRUE(techs_[2][6].res && techs_[2][6].def);
    tech_set_all(TTechAll::disable, TTechTab::technologies, techs_, restricts_);
    EXPECT_FALSE(techs_[3][2].enab || techs_[3][2].res);
    tech_set_all(TTechAll::disable, TTechTab::restrictions, techs_, restricts_);
    EXPECT_FALSE(restricts_[9][3]);
    tech_set_all(TTechAll::invent, TTechTab::restrictions, techs_, restricts_);
    EXPECT_FALSE(restricts_[9][3]);
    tech_set_all(TTechAll::enable, TTechTab::restrictions, techs_, restricts_);
    EXPECT_TRUE(restricts_[9][3] && restricts_[0][0]);
}

TEST_F(TechGrid, UpgradeFollowsRequirementsAndCrossGradeBuildings) {
    techs_ = techs;
    for (int32_t t = 1; t <= 3; ++t)
        techs_[t][2] = {false, false, false, 0};
    techs_[3][2] = {false, true, true, 0};
    consistent_upgrade(false, TTechTab::technologies, techs_, restricts_);
    for (int32_t t = 1; t <= 2; ++t) {
        EXPECT_TRUE(techs_[t][2].enab) << t;
        EXPECT_TRUE(techs_[t][2].res) << t;
    }
    // A side cell marked same as default that now differs loses the mark.
    for (int32_t t = 1; t <= 3; ++t)
        techs_[t][0] = {false, false, false, 0};
    techs_[1][3] = {true, false, false, 0};
    techs_[2][3] = {false, true, false, 0};
    consistent_upgrade(false, TTechTab::technologies, techs_, restricts_);
    EXPECT_TRUE(techs_[1][3].enab);
    EXPECT_FALSE(techs_[1][3].def);

    // Cross-grade: an allowed kind enables its building's technology, an enabled technology
    // allows its lab kind, kind 9 brings kind 6 and kinds 16..25 bring kind 3.
    for (auto& row : restricts_)
        row[4] = false;
    for (int32_t t = 1; t <= 3; ++t)
        techs_[t][4] = {false, false, false, 0};
    restricts_[20][4] = true;
    restricts_[9][4] = true;
    consistent_upgrade(true, TTechTab::restrictions, techs_, restricts_);
    EXPECT_TRUE(restricts_[3][4]);
    EXPECT_TRUE(restricts_[6][4]);
    EXPECT_TRUE(techs_[3][4].enab);
    EXPECT_TRUE(techs_[1][4].enab); // required by technology 3
    // Without cross-grade on the restrictions tab, technologies stay as they are.
    techs_[3][5] = {false, false, false, 0};
    for (auto& row : restricts_)
        row[5] = false;
    restricts_[3][5] = true;
    consistent_upgrade(false, TTechTab::restrictions, techs_, restricts_);
    EXPECT_FALSE(techs_[3][5].enab);
}

TEST_F(TechGrid, DowngradeFollowsRequirementsAndCrossGradeBuildings) {
    techs_ = techs;
    for (int32_t t = 1; t <= 3; ++t)
        techs_[t][5] = {false, true, true, 0};
    techs_[1][5] = {false, false, false, 0};
    consistent_downgrade(false, TTechTab::technologies, techs_, restricts_);
    EXPECT_FALSE(techs_[2][5].enab);
    EXPECT_FALSE(techs_[3][5].enab);
    EXPECT_FALSE(techs_[3][5].res);
    // Cross-grade: a technology whose lab kind is not allowed goes, and a kind whose technology
    // is not enabled or whose former kind is not allowed goes; kind 9 goes where kind 6 does.
    for (int32_t t = 1; t <= 3; ++t)
        techs_[t][6] = {false, true, false, 0};
    restricts_[6][6] = false;
    consistent_downgrade(true, TTechTab::technologies, techs_, restricts_);
    EXPECT_FALSE(techs_[1][6].enab);
    EXPECT_FALSE(techs_[3][6].enab);
    EXPECT_FALSE(restricts_[3][6]); // technology 3 is gone
    EXPECT_FALSE(restricts_[9][6]);
    EXPECT_TRUE(restricts_[2][6]);
    restricts_[2][7] = false;
    consistent_downgrade(false, TTechTab::restrictions, techs_, restricts_);
    EXPECT_FALSE(restricts_[3][7]);
    EXPECT_TRUE(restricts_[9][7]);
}

// Kind 0 (the depot) is a kind a warehouse is upgraded from: its row is indented, and where the
// depot is not allowed the warehouse goes with it.
TEST_F(TechGrid, AKindUpgradedFromKindZeroIsIndentedAndFollowsIt) {
    defbuildings.buildings.resize(8);
    building(6, 0, 1, -1, 0);
    building(7, 1, 1, 0, 0);
    maxbuildings = 7;
    const std::vector<TTechRow> kinds = restriction_rows(restricts_, {false, true, true, true});
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].name, "0. Kind0");
    EXPECT_EQ(kinds[1].name, "  1. Kind1");
    restricts_[0][4] = false;
    consistent_downgrade(false, TTechTab::restrictions, techs_, restricts_);
    EXPECT_FALSE(restricts_[1][4]);
    EXPECT_TRUE(restricts_[1][3]);
}

} // namespace
} // namespace kelm

// The information panel's texts over the demo rules: the number and percent rows, the combat
// level labels, controller rows and headings, the icons and the production queues.
#include "core/text/lang_texts.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_info.h"
#include "map/unit_stats.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_predicates.h"

#include <cmath>
#include <string>

namespace kelm {
namespace {

using test::CreationTest;

// Units come from the creation fixture, and each expected text is built here from the same
// language table the panel reads, so the tests pin text numbers and formatting, not wording.
struct UnitInfo : CreationTest {
    // Ten columns in from the first column of row 15; hminx differs by row, so a bare column
    // number could fall outside the map.
    int cx() const { return map->hminx[15] + 10; }
    static std::u16string t(int32_t id) { return LangGetString(id, true); }
    // Rebuilds the panel's percent text from a factor: 0.75 gives d = -0.25, n = 25 and "-25%".
    // The sign comes from d because n is absolute, and a factor of 1.0 gives "+0%".
    static std::u16string percent_of(double factor) {
        const double d = factor - 1.0;
        const auto n = static_cast<int64_t>(std::nearbyint(std::fabs(d) * 100));
        const std::string s = (d >= 0 ? "+" : "-") + std::to_string(n) + "%";
        return {s.begin(), s.end()};
    }
    // All five skills start at 0, so a test's result depends just on the levels it sets itself.
    TQVHuman* human(uint8_t cls, int x) {
        thumancreate r = human_at(x, 15, cls);
        TQVHuman* h = create_human(r, false);
        h->skills = {0, 0, 0, 0, 0};
        return h;
    }
};

TEST_F(UnitInfo, NumberBonusAndPercentRows) {
    EXPECT_EQ(int_to_bonus(5), u"+5");
    EXPECT_EQ(int_to_bonus(0), u"+0");
    EXPECT_EQ(int_to_bonus(-3), u"-3");
    EXPECT_EQ(int_to_bonus_space(4), u" + 4");
    EXPECT_EQ(int_to_bonus_space(-3), u" - 3");
    EXPECT_EQ(build_info_number(u"a", -7), (TInfoRow{u"a", u"-7"}));
    EXPECT_EQ(build_info_bonus(u"b", -7).value, u"-7");
    EXPECT_EQ(build_info_bonus(u"b", 7).value, u"+7");
    struct Case {
        double factor;
        std::u16string value;
    };
    for (const Case& c :
         {Case{1.0, u"+0%"}, Case{1.08, u"+8%"}, Case{0.75, u"-25%"}, Case{2.5, u"+150%"}})
        EXPECT_EQ(build_info_percent(u"x", c.factor).value, c.value) << c.factor;
}

TEST_F(UnitInfo, ASoldierFightsAtTwiceItsCombatLevel) {
    TQVHuman* soldier = human(cl_soldier, cx());
    TQVHuman* scientist = human(cl_scientist, cx() + 2);
    // Equal levels leave the class as the difference: the soldier's factor is looked up with 8,
    // twice its level 4, the scientist's with 4.
    soldier->skills[1] = scientist->skills[1] = 4;
    EXPECT_EQ(info_human(*soldier, 3, 2), (TInfoRow{t(317) + u" 2x4", percent_of(skilltab(4, 8))}));
    EXPECT_EQ(info_human(*scientist, 3, 2), (TInfoRow{t(317) + u" 4", percent_of(skilltab(4, 4))}));
    EXPECT_EQ(info_human(*soldier, 1, 1).label, t(311));
    EXPECT_EQ(info_human(*soldier, 6, 1), TInfoRow{});
    EXPECT_EQ(info_human_skill(*soldier, 9), u"???");
    // Skill lines: experience while the level is at most 10, the next level below 10, and the
    // mission's cap.
    soldier->limits[2] = 0;
    EXPECT_EQ(info_human_skill_new(*soldier, 2, 1).label, t(319));
    EXPECT_EQ(info_human_skill_new(*soldier, 2, 4), (TInfoRow{t(396), u""}));
    // The level is still 0 here, so raising the cap from 0 to 5 is what turns row 4 from text 396
    // into an empty row.
    soldier->limits[2] = 5;
    EXPECT_EQ(info_human_skill_new(*soldier, 2, 4), TInfoRow{});
    // Level 10 is the boundary: row 3 needs a level below 10 and is empty, while row 2 still
    // accepts 10.
    soldier->skills[2] = 10;
    EXPECT_EQ(info_human_skill_new(*soldier, 2, 3), TInfoRow{});
    EXPECT_EQ(info_human_skill_new(*soldier, 2, 2).label, t(322) + u":");
}

TEST_F(UnitInfo, ControllerRowsAndHeadings) {
    tvehiclecreate r = vehicle_at(cx(), 15, 1, controler_human);
    TQVVehicle* v = create_vehicle(r);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(build_driver_info(*v, 3), TInfoRow{}) << "no driver";
    EXPECT_EQ(info_vehicle_type4(*v), t(343));
    EXPECT_EQ(info_vehicle_skill(*v), t(343));
    EXPECT_EQ(info_vehicle_type5(*v), u"");

    // A remote driver, not a mechanic, at mechanical level 6 with three vehicles, upgrade 32 -3.
    const auto saved = defupgrades[32];
    // The four values are equal, so it does not matter which one the panel picks. The table is
    // shared by other tests, hence the copy put back further down.
    defupgrades[32].values = {-3, -3, -3, -3};
    TQVHuman* d = human(cl_soldier, cx() + 3);
    d->skills[3] = 6;
    d->RemoteCount = 3;
    v->controler = controler_radar;
    v->Remote_driver = d;
    EXPECT_EQ(build_driver_info(*v, 3).label, t(329) + u" 6-3-4");
    v->Remote_driver = nullptr;
    EXPECT_EQ(info_vehicle_type4(*v), t(345));
    EXPECT_EQ(info_vehicle_skill(*v), t(345));
    // The count was raised by hand, so it is lowered by hand too before the vehicle changes its
    // controller.
    d->RemoteCount = 0;
    defupgrades[32] = saved;
    v->controler = controler_computer;
    EXPECT_EQ(info_vehicle_type4(*v), t(341));
    EXPECT_EQ(info_vehicle_skill(*v), t(339));
}

TEST_F(UnitInfo, QueuesAndIcons) {
    tbuildingcreate r = building_at(cx(), 15, 4);
    TQVBuilding* f = create_building(r);
    ASSERT_NE(f, nullptr);
    f->SetActivity(23);
    f->crchassis = 1;
    f->crengine = 2;
    f->crcontrol = 3;
    f->crweapon = 4;
    // Every task goes in at the head, so the last one made (i = 11) comes first: its param1 is 1 +
    // 256 * 12, low byte 1 and next byte 12, which reads back as the item {1, 12, 2, 7}.
    for (int32_t i = 0; i < 12; ++i) {
        auto task = std::make_shared<tukol>();
        task->druh = ukolkonstruuj;
        task->param1 = 1 + 256 * (i + 1);
        task->param2 = 2 + 256 * 7;
        task->dalsi = f->ukol;
        f->ukol = task;
    }
    std::array<TVehicleItem, maxqueue> items{};
    // Twelve tasks and the vehicle in work would make 13, but the count stops at 10.
    EXPECT_EQ(Get_Factory_Queue(*f, items), 10);
    EXPECT_EQ(items[0], (TVehicleItem{1, 2, 3, 4})) << "the one in work first";
    EXPECT_EQ(items[1], (TVehicleItem{1, 12, 2, 7})) << "then the tasks in order";
    // With activity 0 the four cr fields no longer count as an item, and the queue starts at the
    // head task.
    f->SetActivity(0);
    EXPECT_EQ(Get_Factory_Queue(*f, items), 10);
    EXPECT_EQ(items[0], (TVehicleItem{1, 12, 2, 7}));
    f->ukol.reset();
    std::array<int32_t, maxqueue> research{};
    f->SetActivity(26);
    f->research = 9;
    EXPECT_EQ(Get_Lab_Queue(*f, research), 1);
    EXPECT_EQ(research[0], 9);

    // A human inside a building a while and not idle shows idle on the left, the building on
    // the right.
    TQVHuman* h = human(cl_soldier, cx() + 4);
    h->jeuvnitr = f;
    h->IdleTime = 60;
    int32_t left = 0, right = 0;
    GetUnitIcon(*h, left, right);
    if (unit_idle(h) == 0) {
        EXPECT_EQ(left, fi_idle);
        EXPECT_EQ(right, fi_in_building);
    }
    h->jeuvnitr = nullptr;
    // A paused factory; a bunker without a weapon and without people.
    f->SetActivity(30);
    // -1 stands for no icon. A lone state goes to the right; once power is low too, the paused
    // icon moves left to make room for it.
    GetUnitIcon(*f, left, right);
    EXPECT_EQ(std::pair(left, right), std::pair(-1, static_cast<int32_t>(fi_paused)));
    f->LowPower = true;
    GetUnitIcon(*f, left, right);
    EXPECT_EQ(std::pair(left, right),
              std::pair(static_cast<int32_t>(fi_paused), static_cast<int32_t>(fi_no_energy)));
    // LowPower is still set here, yet construction suppresses both icons.
    f->SetActivity(act_build);
    GetUnitIcon(*f, left, right);
    EXPECT_EQ(std::pair(left, right), std::pair(-1, -1)) << "under construction";
}

} // namespace
} // namespace kelm

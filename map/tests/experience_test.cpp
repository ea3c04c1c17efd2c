// Experience over the demo rules: thresholds by gained levels, limits, the grants of activities,
// the apeman's and noble's shared experience, level-ups with their announcement, rewards and the
// interface values.
#include "core/text/lang_texts.h"
#include "map/experience.h"
#include "map/testing/map_state_hooks.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_stats.h"
#include "rules/random_streams.h"
#include "rules/unit_state_hooks.h"

#include <algorithm>
#include <tuple>

namespace kelm {
namespace {

using test::CreationTest;

// Checks how experience is granted, cut, shared and turned into levels, using humans whose skills
// are set by hand. SetUp replaces the log and speech hooks with recorders that fill logged and
// spoken, which the level-up test reads back. In the five-element arrays the skills are entries 1
// to 4 and entry 0 stays zero. Stored experience is finer than the displayed figure: outside
// multiplayer 30 stored units make one point, which is why the tests write amounts as points times
// 30.
struct Experience : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        test::SetMapStateHooks();
        ktery_hrac = 1;
        reset_exp_changed();
        // Set after SetMapStateHooks, so the recorder is what remains installed. It captures this,
        // which ties it to the life of the test object.
        UnitStateHooks.DialogLog = [this](const TQVUnit* u, const std::u16string& text,
                                          int32_t type, int32_t action) {
            logged.push_back({u, text, type, action});
        };
        ProcessExclamationHook = [this](int32_t kind, TQVUnit* u, int32_t ex) {
            spoken.push_back({kind, u->cislo, ex});
        };
    }
    void TearDown() override {
        // Both recorders are removed before the base frees the units, and before the test object
        // they point into is destroyed.
        UnitStateHooks.DialogLog = nullptr;
        ProcessExclamationHook = nullptr;
        CreationTest::TearDown();
    }
    TQVHuman* human(uint8_t cls, std::array<uint8_t, 5> base = {}) {
        // Each call moves two columns along row 15, so no two humans of one test are asked for on
        // the same hex.
        thumancreate r = human_at(map->hminx[15] + 10 + 2 * made++, 15, cls);
        TQVHuman* h = create_human(r, false);
        // Overwrites whatever create_human gave, so the sums start from known values. A limit of
        // -1 means no limit, and the fixed name is what the log test expects to read.
        h->bskills = base;
        h->skills = base;
        h->experiences = {};
        h->limits = {0, -1, -1, -1, -1};
        h->jmeno = "Ada";
        return h;
    }
    struct Log {
        const TQVUnit* unit;
        std::u16string text;
        int32_t type, action;
    };
    std::vector<Log> logged;
    std::vector<std::array<int32_t, 3>> spoken;
    int made = 0;
};

TEST_F(Experience, ThresholdsCountGainedLevels) {
    EXPECT_EQ(explimits[0][3], 7000 * 30);
    EXPECT_EQ(explimits[1][3], 7000 * 10);
    TQVHuman* h = human(cl_soldier, {0, 3, 0, 0, 10});
    // Skill 1 stands exactly on the second threshold, so base 3 becomes 5. Skill 2 is one point
    // short of the first threshold and gains nothing.
    h->experiences = {0, 3000 * 30, 999 * 30, 0, 5};
    update_skills(*h);
    EXPECT_EQ(h->skills[1], 5) << "3000 x 30 is two levels above base 3";
    EXPECT_EQ(h->skills[2], 0);
    EXPECT_EQ(h->skills[4], 10);
    EXPECT_EQ(h->experiences[4], 0) << "base 10 keeps explimits[0]";
    // Exactly on a threshold: update_skills counts it, a grant needs one more unit.
    TQVHuman* g = human(cl_engineer, {0, 0, 0, 0, 0});
    inc_experience(*g, 1, 1000 * 30, false);
    EXPECT_EQ(g->skills[1], 0);
    inc_experience(*g, 1, 1, false);
    EXPECT_EQ(g->skills[1], 1);
    EXPECT_TRUE(exp_changed[1]);
    Multiplayer = true;
    // The displayed figure is an integer division, by 10 in multiplayer and by 30 otherwise: 30001
    // stored units show as 3000 and 1000.
    EXPECT_EQ(GetExperiencesForInterface(*g, 1), (30000 + 1) / 10);
    Multiplayer = false;
    EXPECT_EQ(GetExperiencesForInterface(*g, 1), 1000);
    EXPECT_EQ(GetNextExperiencesForInterface(*g, 1), 3000);
}

TEST_F(Experience, MissionLimitsCutGrants) {
    TQVHuman* h = human(cl_mechanic);
    mission_number = 3;
    struct Case {
        int32_t limit, grant, gained, left;
    };
    // A limit is used up by what is granted: 50 cuts a grant of 80 to 50 and leaves 0, while 100
    // passes 30 and leaves 70. The limit -1 cuts nothing and stays -1.
    for (const Case& c : {Case{50, 80, 50, 0}, Case{100, 30, 30, 70}, Case{-1, 500, 500, -1}}) {
        h->experiences[3] = 0;
        h->limits[3] = c.limit;
        inc_experience(*h, 3, c.grant, true);
        EXPECT_EQ(h->experiences[3], c.gained) << c.limit;
        EXPECT_EQ(h->limits[3], c.left);
    }
    h->limits[3] = 10;
    h->experiences[3] = 0;
    // The last argument works the other way round here than in inc_experience above: true lets all
    // 40 through in spite of the limit of 10.
    give_professional_experience(*h, 3, 40, true);
    EXPECT_EQ(h->experiences[3], 40) << "ignoring limits";
    mission_number = 0;
}

TEST_F(Experience, AttackAndActivityGrants) {
    struct Case {
        int32_t damage, experience;
    };
    TQVHuman* target = human(cl_soldier);
    target->strana = 2;
    // The yield per point of damage falls as damage grows: 800 gives 12 a point, 1500 gives 10 and
    // 4000 gives 6.75. A new shooter in each case keeps the sums apart.
    for (const Case& c : {Case{4000, 27000}, Case{1500, 15000}, Case{800, 9600}}) {
        TQVHuman* s = human(cl_soldier);
        give_attack_experience(s, target, c.damage);
        EXPECT_EQ(s->experiences[1], c.experience) << c.damage;
    }
    TQVHuman* friendly = human(cl_soldier);
    TQVHuman* s = human(cl_soldier);
    give_attack_experience(s, friendly, 100);
    EXPECT_EQ(s->experiences[1], 0) << "no experience for shooting a friend";

    TQVHuman* sci = human(cl_scientist);
    give_healing_experience(sci, 10, true);
    EXPECT_EQ(sci->experiences[4], 10 * 30 + 1000);
    TQVHuman* mech = human(cl_mechanic);
    give_repairing_experience(mech, 25);
    // Integer division drops the half: 25 * 7 / 10 is 17.
    EXPECT_EQ(mech->experiences[3], 25 * 7 / 10);
    give_custom_experience(mech, 2, 5, false);
    EXPECT_EQ(mech->experiences[2], 5 * 30);
    give_capturing_vehicle_experience(nullptr, 5);
    // The capture hook of the unit state.
    UnitStateHooks.add_experience(*mech, 0, 1000);
    // The 17 units from repairing are still there, and the hook's 1000 arrives as 3000 in the
    // mechanic's own skill, giving 3017.
    EXPECT_EQ(mech->experiences[3], 25 * 7 / 10 + 3000);
}

TEST_F(Experience, ApemenAndNoblesShareCombat) {
    TQVHuman* ape = human(cl_apeman);
    ape->experiences = {0, 10, 20, 30, 40};
    give_professional_experience(*ape, 4, 100, false);
    // The grant named skill 4, yet skills 1 and 2 both end at 60, which is skill 1's 10 plus half
    // of the 100. Skills 3 and 4 are emptied.
    EXPECT_EQ(ape->experiences, (std::array<int32_t, 5>{0, 60, 60, 0, 0}));
    TQVHuman* noble = human(cl_noble);
    give_professional_experience(*noble, 3, 1000 * 30 + 1, false);
    // A noble gets the whole grant, and all four skills end equal whichever one was named.
    EXPECT_EQ(noble->experiences, (std::array<int32_t, 5>{0, 30001, 30001, 30001, 30001}));
    EXPECT_EQ(noble->skills[1], 1);
    EXPECT_EQ(noble->skills[2], 0) << "the copies do not update the levels";
}

TEST_F(Experience, LevelUpIsAnnouncedAndRefreshes) {
    TQVHuman* s = human(cl_soldier);
    // Computes the derived values first, so that the later difference in utok comes from the
    // level-up and not from a first refresh.
    update_human_parameters(*s);
    const int32_t before = s->utok[1];
    give_professional_experience(*s, 1, 1000 * 30 + 1, false);
    EXPECT_EQ(s->skills[1], 1);
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0], (std::array<int32_t, 3>{at_skill_up, s->cislo, 20}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].unit, s);
    EXPECT_EQ(logged[0].text, LangGetString(384) + u": Ada");
    EXPECT_EQ(logged[0].type, dialog_log::lt_SkillUp);
    EXPECT_EQ(logged[0].action, dialog_log::la_SelectUnit);
    EXPECT_NE(s->utok[1], before) << "the human was refreshed";
    give_professional_experience(*s, 1, 5, false);
    EXPECT_EQ(spoken.size(), 1u) << "no announcement without a level";
    // The log names the human by its display name: the character names list translates it.
    CharNames = std::make_unique<TUnicodeStringList>();
    // A name is followed by its display form on the next line, so "Ada" is shown as "Adela Novak".
    for (const char16_t* line : {u"-", u"Ada", u"Adela Novak"})
        CharNames->Add(line);
    // The total becomes 30001 + 5 + 90000 = 120006, past the second threshold of 90000 but short
    // of the third at 210000, so one more entry is logged.
    give_professional_experience(*s, 1, 3000 * 30, false);
    CharNames.reset();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].text, LangGetString(384) + u": Adela Novak");
}

TEST_F(Experience, RewardsPreviewsAndNewHumans) {
    TQVHuman* h = human(cl_engineer, {0, 2, 2, 2, 2});
    std::array<int32_t, 5> levels{}, exps{};
    const auto skills = h->skills;
    // The 120000 units pass the threshold of 90000, so skill 2 gains two levels. The other skills
    // get a quarter, 30000, which only equals the first threshold and gains none.
    try_to_give_experience_reward(*h, 2, 4000 * 30, levels, exps);
    EXPECT_EQ(h->skills, skills) << "the preview leaves the human";
    EXPECT_EQ(h->experiences, (std::array<int32_t, 5>{}));
    EXPECT_EQ(levels[2], 2 + 2);
    EXPECT_EQ(exps[1], 1000 * 30);
    EXPECT_EQ(levels[1], 2) << "a quarter, exactly on the threshold";
    give_experience_reward(*h, 2, 4000 * 30);
    EXPECT_EQ(h->skills[2], 4);
    EXPECT_EQ(h->experiences[3], 1000 * 30);

    int32_t lo = 0, hi = 0;
    // These values are in displayed points: 5000 lies between the thresholds 3000 and 7000.
    // Negative input is treated like 0, and at or above the last threshold, 240000, both bounds
    // are that threshold.
    for (auto [e, l, u] : {std::tuple{5000, 3000, 7000},
                           {300000, 240000, 240000},
                           {0, 0, 1000},
                           {-7, 0, 1000},
                           {240000, 240000, 240000}}) {
        both_exp_limits(h, 1, e, lo, hi);
        EXPECT_EQ(lo, l) << e;
        EXPECT_EQ(hi, u) << e;
    }
    EXPECT_THROW(both_exp_limits(nullptr, 1, 0, lo, hi), std::exception);

    // New humans sit in the first nine tenths of their band.
    for (int i = 0; i < 20; ++i) {
        // Base 2 with skill 3 is one gained level, whose band runs from 30000 to 90000, so the
        // drawn value must lie from 30000 up to but not including 84000.
        TQVHuman* n = human(cl_soldier, {0, 2, 0, 0, 10});
        n->skills = {0, 3, 0, 0, 10};
        random_experiences(*n);
        EXPECT_GE(n->experiences[1], explimits[0][1]);
        EXPECT_LT(n->experiences[1],
                  explimits[0][1] + (explimits[0][2] - explimits[0][1]) * 9 / 10);
        EXPECT_EQ(n->experiences[4], 0);
    }
    TQVHuman* p = human(cl_soldier, {0, 0, 3, 10, 0});
    perfect_experiences(*p);
    // The threshold index is 11 minus the base: 8 for base 3 and 1 for base 10. Base 0 stays at
    // zero.
    EXPECT_EQ(p->experiences, (std::array<int32_t, 5>{0, 0, explimits[0][8], explimits[0][1], 0}));

    // A skipped mission: the minimum reward to the chosen skill, then the skip shares.
    TQVHuman* k = human(cl_mechanic, {0, 0, 0, 0, 0});
    k->limits = {0, -1, -1, -1, -1};
    // Learns which skill skip_mission will choose by making the same draw early. The random seeds
    // are put back afterwards, so skip_mission repeats that draw; without this the expected skill
    // could differ.
    const int32_t sk = [&] {
        std::array<int32_t, kRandStreams + 1> saved{};
        std::copy(std::begin(randomseeds), std::end(randomseeds), saved.begin());
        const int32_t chosen = select_skill(*k);
        std::copy(saved.begin(), saved.end(), std::begin(randomseeds));
        return chosen;
    }();
    skip_mission(*k, 1);
    for (int32_t t = 1; t <= 4; ++t) {
        // The chosen skill should end at 12000 + 22500 = 34500 and each of the others at 3000 +
        // 7500 = 10500.
        const int32_t reward = t == sk ? 400 * 30 : 400 * 30 / 4;
        const int32_t share = t == sk ? 1250 * 18 : 1250 * 6;
        EXPECT_EQ(k->experiences[static_cast<size_t>(t)], reward + share) << t;
    }
}

} // namespace
} // namespace kelm

// Experience grants, level-ups, experience for new humans, mission rewards and interface values.
#include "map/experience.h"

#include "core/diag/assertion.h"
#include "core/startup/global_init.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/display_texts.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelm {

// Turns work done by humans into experience and experience into skill levels. The grants for
// single activities scale an amount and pass it to give_professional_experience, which clears the
// change flags, applies the class rules, adds through inc_experience and, if a level rose,
// announces it and refreshes the human. Row 0 of this table serves single player and row 1
// multiplayer; exp_mode picks the row. Thresholds are counted in levels gained above bskills, not
// in absolute levels. The interface functions work in the unscaled units of bas_explimits.
std::array<std::array<int32_t, 11>, 2> explimits = [] {
    std::array<std::array<int32_t, 11>, 2> t{};
    for (size_t g = 0; g <= 10; ++g) {
        t[0][g] = bas_explimits[g] * expmultiplier_single;
        t[1][g] = bas_explimits[g] * expmultiplier_multi;
    }
    return t;
}();

// Indexed by mission number, 1 to 20; entry 0 is a filler.
const std::array<int32_t, 21> mission_min_rewards{0,    400,  500,  600,  800,  1000, 1200,
                                                  1500, 1900, 2400, 3000, 3700, 4700, 5800,
                                                  7300, 9100, 4700, 5800, 7300, 9100, 4700};
const std::array<int32_t, 21> mission_max_rewards{0,     700,   900,  1100,  1400,  1700,  2100,
                                                  2700,  3300,  4200, 5200,  6500,  8100,  10200,
                                                  12700, 15900, 8100, 10200, 12700, 15900, 8100};

// One flag for each skill 1 to 4, entry 0 staying unused. inc_experience sets them and nothing
// there clears them, so a grant has to reset them first or it would announce the level-ups of an
// earlier one.
std::array<bool, 5> exp_changed{};

namespace {

const std::array<int32_t, 11>& limits_now() {
    return explimits[exp_mode() ? 1 : 0];
}
// A threshold by gained levels; levels outside 0..10 (a base level a script set above the
// experience rules) read the nearest end.
int32_t limit_at(int32_t g) {
    return limits_now()[static_cast<size_t>(std::clamp(g, 0, maxlevel))];
}
// Amounts are multiplied in 64 bits and cut to the 32-bit range here: 3,000,000,000 becomes
// 2,147,483,647 instead of turning negative.
int32_t saturated(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
bool valid_skill(int32_t s) {
    return s >= 1 && s <= 4;
}
void refresh_with_container(TQVHuman& h) {
    update_human_parameters(h);
    if (h.jeuvnitr) update_unit_parameters_simple(*h.jeuvnitr);
}
// A reward draws from the creation stream: a real in 0..1.49.
double reward_draw() {
    return rand_create(150) / 100.0;
}

} // namespace

bool exp_mode() {
    return Multiplayer || skirmish_XP_UseMulti();
}

void reset_exp_changed() {
    exp_changed.fill(false);
}

// Works the levels out anew from the base level and the experience, so unlike inc_experience it
// can also lower a level. With a base of 2 and experience between thresholds 3 and 4 the skill
// becomes 5. At the top level the experience is set to the threshold that reaches it.
void update_skills(TQVHuman& h) {
    for (size_t s = 1; s <= 4; ++s) {
        int32_t k = 0;
        while (h.bskills[s] + k < maxlevel && limit_at(k + 1) <= h.experiences[s])
            ++k;
        h.skills[s] = static_cast<uint8_t>(h.bskills[s] + k);
        if (h.skills[s] == maxlevel) h.experiences[s] = limit_at(maxlevel - h.bskills[s]);
    }
}

void inc_experience(TQVHuman& h, int32_t s, int32_t a, bool checklimit) {
    if (!valid_skill(s)) return;
    const size_t i = static_cast<size_t>(s);
    // Inside a mission each skill has a budget that grants use up; a negative limit means there is
    // none. With 100 left a grant of 250 is cut to 100 and leaves 0; with 300 left it passes whole
    // and leaves 50.
    if (checklimit && mission_number > 0 && h.limits[i] >= 0) {
        if (h.limits[i] < a) {
            a = h.limits[i];
            h.limits[i] = 0;
        } else {
            h.limits[i] -= a;
        }
    }
    h.experiences[i] = saturated(static_cast<int64_t>(h.experiences[i]) + a);
    // One large grant may raise several levels, so this loops. It compares the stored total, which
    // is why a grant of 0 can still raise a level after the experience was set directly.
    while (h.skills[i] < maxlevel && limit_at(h.skills[i] - h.bskills[i] + 1) < h.experiences[i]) {
        ++h.skills[i];
        exp_changed[i] = true;
    }
}

bool experience_result(TQVHuman& h) {
    int32_t first = 0;
    // Counting down leaves the lowest changed skill in first. Just one level-up is announced even
    // when several skills rose, with an exclamation number from 20 to 23.
    for (int32_t s = 4; s >= 1; --s)
        if (exp_changed[static_cast<size_t>(s)]) first = s;
    if (first == 0) return false;
    if (ProcessExclamationHook) ProcessExclamationHook(at_skill_up, &h, 19 + first);
    if (UnitStateHooks.DialogLog)
        UnitStateHooks.DialogLog(&h, LangGetString(TID_info_skill_up) + u": " + Get_jmeno(h.jmeno),
                                 dialog_log::lt_SkillUp, dialog_log::la_SelectUnit);
    return true;
}

void give_professional_experience(TQVHuman& h, int32_t s, int32_t a, bool ignorelimits) {
    reset_exp_changed();
    switch (get_class_type(h)) {
    case clt_apeman:
        // An apeman learns half the amount as combat, whatever skill was practised. The
        // engineering total is then copied from combat, and the call with 0 adds nothing but lets
        // the engineering level follow. The other two skills are held at 0.
        inc_experience(h, skillcombat, a / 2, true);
        h.experiences[skillengineering] = h.experiences[skillcombat];
        inc_experience(h, skillengineering, 0, true);
        h.experiences[skillmechanical] = 0;
        h.experiences[skillscientistical] = 0;
        break;
    case clt_noble:
        // Here too the practised skill is ignored: the amount goes to combat and the other three
        // totals mirror it. The mission limit applies to this class and to the apeman even when
        // ignorelimits is set.
        inc_experience(h, skillcombat, a, true);
        for (size_t t = 2; t <= 4; ++t)
            h.experiences[t] = h.experiences[skillcombat];
        break;
    default:
        inc_experience(h, s, a, !ignorelimits);
    }
    info_zmeneno_test(&h, true);
    info_zmeneno_test(h.jeuvnitr, true);
    if (experience_result(h)) refresh_with_container(h);
}

void give_attack_experience(TQVUnit* u, const TQVUnit* target, int32_t d) {
    if (!u || unit_is_friend(u, target)) return;
    // Large damage counts for less: the part from 1000 to 3000 counts half and what lies beyond it
    // a quarter. Damage of 5000 becomes 3000 in this line and 2500 in the next.
    if (d > 1000) d = (d - 1000) / 2 + 1000;
    if (d > 2000) d = (d - 2000) / 2 + 2000;
    if (TQVHuman* h = as_human(u)) {
        const int32_t s =
            h->povolani == cl_engineer && h->AktivniUtok == 2 ? skillengineering : skillcombat;
        give_professional_experience(*h, s, saturated(int64_t{d} * exp_attack_combat), false);
    } else if (TQVVehicle* v = as_vehicle(u)) {
        // The experience goes to whoever steers: the driver of a human-controlled vehicle, or the
        // remote driver of a radar-controlled one. Other vehicles earn nothing.
        if (v->controler == controler_human) {
            if (TQVHuman* dr = as_human(v->driver))
                give_professional_experience(*dr, skillmechanical,
                                             saturated(int64_t{d} * exp_attack_mech), false);
        } else if (v->controler == controler_radar && v->Remote_driver) {
            give_professional_experience(*v->Remote_driver, skillmechanical,
                                         saturated(int64_t{d} * exp_attack_remote), false);
        }
    } else if (TQVBuilding* b = as_building(u)) {
        const int32_t kind = get_kind(b->druh);
        // Of the people inside a bunker or turret the first one alone is rewarded; the list starts
        // at 1.
        if ((kind == bud_bunker || kind == bud_turret) && b->nuvnitr > 0)
            if (TQVHuman* o = as_human(b->uvnitr[1]))
                give_professional_experience(*o, skillcombat,
                                             saturated(int64_t{d} * exp_attack_bunker), false);
    }
}

namespace {
// Accepts null, so the callers below can pass on a missing human without a test. Mission limits
// apply to what goes through here.
void grant(TQVHuman* h, int32_t s, int64_t amount) {
    if (h) give_professional_experience(*h, s, saturated(amount), false);
}
} // namespace

void give_healing_experience(TQVHuman* h, int32_t lives, bool savelife) {
    // Saving a life adds a flat 1000 that exp_healing does not scale.
    grant(h, skillscientistical, int64_t{lives} * exp_healing + (savelife ? 1000 : 0));
}
void give_repairing_experience(TQVHuman* h, int32_t lives) {
    // Multiplied before dividing, so small repairs lose less to rounding.
    grant(h, skillmechanical, int64_t{lives} * exp_repairing / 10);
}
void give_repbuilding_experience(TQVHuman* h, int32_t lives) {
    grant(h, skillengineering, int64_t{lives} * exp_repbuilding);
}
void give_repbuilding_behemoth_experience(TQVHuman* h, int32_t lives) {
    grant(h, skillmechanical, int64_t{lives} * exp_repbuilding_behemoth);
}
void give_crane_repbuilding_experience(TQVVehicle* v, int32_t lives) {
    if (!v) return;
    TQVHuman* h = as_human(v->driver);
    // A human in the vehicle comes before the remote driver. If there is neither, grant receives
    // null and does nothing.
    grant(h ? h : v->Remote_driver, skillmechanical, int64_t{lives} * exp_crane_repbuilding);
}
void give_research_experience(TQVHuman* h, int32_t a) {
    grant(h, skillscientistical, int64_t{a} * exp_research);
}
void give_construction_experience(TQVHuman* h, int32_t a) {
    grant(h, skillmechanical, int64_t{a} * exp_construct);
}
void give_taming_experience(TQVHuman* h, int32_t a) {
    grant(h, skillscientistical, int64_t{a} * exp_taming);
}
void give_collecting_experience(TQVHuman* h, int32_t a) {
    grant(h, skillengineering, int64_t{a} * exp_collecting);
}
void give_collecting_experience_truck(TQVVehicle* v, int32_t a) {
    if (!v) return;
    // A driver on board gets half the amount and a remote driver a third, both rounded down: 10
    // gives 5 or 3.
    if (TQVHuman* d = as_human(v->driver))
        grant(d, skillmechanical, a / 2);
    else
        grant(v->Remote_driver, skillmechanical, a / 3);
}
void give_capturing_building_experience(TQVHuman* h, int32_t a) {
    grant(h, skillengineering, int64_t{a} * exp_capturing_building);
}
void give_capturing_vehicle_experience(TQVHuman* h, int32_t a) {
    grant(h, skillmechanical, int64_t{a} * exp_capturing_vehicle);
}
void give_hack_vehicle_experience(TQVHuman* h, int32_t a) {
    grant(h, skillscientistical, int64_t{a} * exp_hack_vehicle);
}
void give_training_experience(TQVHuman* h, int32_t a) {
    grant(h, skillcombat, int64_t{a} * exp_training);
}
void give_custom_experience(TQVHuman* h, int32_t s, int32_t a, bool ignorelimits) {
    if (!h) return;
    // The amount comes in interface units and is scaled to the stored ones, the reverse of
    // GetExperiencesForInterface.
    const int64_t m = exp_mode() ? expmultiplier_multi : expmultiplier_single;
    give_professional_experience(*h, s, saturated(a * m), ignorelimits);
}

// Gives a total that fits the level the human already has. A skill below its base is first raised
// to it. A skill at the top gets the fixed top threshold and returns without drawing, so the
// number of draws from the creation stream depends on the levels.
void random_experience(TQVHuman& h, int32_t s) {
    if (!valid_skill(s)) return;
    const size_t i = static_cast<size_t>(s);
    if (h.skills[i] < h.bskills[i]) h.skills[i] = h.bskills[i];
    if (h.skills[i] == maxlevel) {
        h.experiences[i] = limit_at(maxlevel - h.bskills[i]);
        return;
    }
    const int32_t g = h.skills[i] - h.bskills[i];
    const int32_t lo = limit_at(std::min(g, maxlevel)), hi = limit_at(std::min(g + 1, maxlevel));
    // The draw covers nine tenths of the band, which keeps the total short of the next threshold.
    // Between 1000 and 3000 it is taken from 1800 values, so the result lies in 1000 to 2799.
    h.experiences[i] = lo + rand_create(static_cast<int32_t>(std::nearbyint((hi - lo) * 0.9)));
}

void random_experiences(TQVHuman& h) {
    for (int32_t s = 1; s <= 4; ++s)
        random_experience(h, s);
}

void perfect_experience(TQVHuman& h, int32_t s) {
    if (!valid_skill(s)) return;
    const size_t i = static_cast<size_t>(s);
    if (h.skills[i] < h.bskills[i]) h.skills[i] = h.bskills[i];
    // A base of 0 gets no experience. Otherwise the threshold is one past the maxlevel - bskills
    // that the top level takes: a base of 4 gives threshold 7 where 6 levels are left to gain.
    h.experiences[i] = h.bskills[i] == 0 ? 0 : limit_at(maxlevel + 1 - h.bskills[i]);
}

void perfect_experiences(TQVHuman& h) {
    reset_exp_changed();
    for (int32_t s = 1; s <= 4; ++s)
        perfect_experience(h, s);
    if (experience_result(h)) refresh_with_container(h);
}

void give_experience_reward(TQVHuman& h, int32_t s, int32_t a) {
    reset_exp_changed();
    // The chosen skill gets the full amount and the other three a share divided by coef_other_exp.
    // Mission limits are neither checked nor used up.
    for (int32_t t = 1; t <= 4; ++t)
        inc_experience(h, t, t == s ? a : a / coef_other_exp, false);
    if (experience_result(h) && h.strana == ktery_hrac) refresh_with_container(h);
}

// Shows what a reward would bring without giving it: the grant is run on the human itself, the
// outcome is copied out, and skills, totals and change flags are put back. h.limits is not saved,
// which holds only because the grant runs with checklimit false. Entry 0 of both results is left
// as it was.
void try_to_give_experience_reward(TQVHuman& h, int32_t s, int32_t a,
                                   std::array<int32_t, 5>& levels,
                                   std::array<int32_t, 5>& experiences) {
    const auto skills = h.skills;
    const auto exps = h.experiences;
    const auto changed = exp_changed;
    for (int32_t t = 1; t <= 4; ++t)
        inc_experience(h, t, t == s ? a : a / coef_other_exp, false);
    for (size_t t = 1; t <= 4; ++t) {
        levels[t] = h.skills[t];
        experiences[t] = h.experiences[t];
    }
    h.skills = skills;
    h.experiences = exps;
    exp_changed = changed;
}

// Picks the skill to reward, favouring high levels and progress but adding a random 0 to 1.49 to
// each score, so a skill about one level behind can still win. Each call makes four draws from the
// creation stream, and on a tie the lower skill number stays.
int32_t select_skill(TQVHuman& h) {
    int32_t best = 1;
    double best_score = 0;
    for (int32_t t = 1; t <= 4; ++t) {
        const size_t i = static_cast<size_t>(t);
        double score = h.skills[i];
        if (h.skills[i] < maxlevel) {
            const int32_t g = h.skills[i] - h.bskills[i];
            const int32_t band = limit_at(g + 1) - limit_at(g);
            if (band > 0) score += static_cast<double>(h.experiences[i]) / band;
        }
        score += reward_draw();
        if (t == 1 || score > best_score) {
            best = t;
            best_score = score;
        }
    }
    return best;
}

void skip_mission(TQVHuman& h, int32_t n) {
    if (n < 1 || n > 20) return;
    const int32_t sk = select_skill(h);
    // Stands in for the experience of a mission not played. For mission 1 this is 400 x 30 = 12000
    // in the chosen skill, with the smaller share in the others.
    give_experience_reward(h, sk, mission_min_rewards[static_cast<size_t>(n)] * 30);
    const double skip = mission_exp_skip[static_cast<size_t>(n)];
    // The chosen skill gets 0.6 of the skip value and each other one 0.2. A value of 100 brings
    // 1800 and 600. These grants follow the class rules and mission limits, unlike the reward
    // above.
    for (int32_t t = 1; t <= 4; ++t)
        give_professional_experience(
            h, t, static_cast<int32_t>(std::nearbyint(skip * (t == sk ? 0.6 : 0.2) * 30)), false);
}

int32_t GetExperiencesForInterface(const TQVHuman& h, int32_t s) {
    if (!valid_skill(s)) return 0;
    return h.experiences[static_cast<size_t>(s)] /
           (exp_mode() ? expmultiplier_multi : expmultiplier_single);
}

int32_t GetNextExperiencesForInterface(const TQVHuman& h, int32_t s) {
    if (!valid_skill(s)) return 0;
    const size_t i = static_cast<size_t>(s);
    // At the top level the last threshold stands for "no next level".
    return bas_explimits[static_cast<size_t>(
        std::clamp(h.skills[i] - h.bskills[i] + 1, 0, maxlevel))];
}

// Finds the two thresholds around e, in interface units, so that lo <= e < hi. A negative e is
// treated as 0. From the last threshold on both ends are equal, so a caller that divides by hi -
// lo must expect 0.
void both_exp_limits(const TQVUnit* u, int32_t s, int32_t e, int32_t& lo, int32_t& hi) {
    if (!as_human(u) || !valid_skill(s)) AssertionFailure("Assertion failure", __FILE__, __LINE__);
    e = std::max(e, 0);
    if (e >= bas_explimits[maxlevel]) {
        lo = hi = bas_explimits[maxlevel];
        return;
    }
    size_t l = 1;
    // Ends inside the table because e is below its last entry here.
    while (!(e < bas_explimits[l]))
        ++l;
    lo = bas_explimits[l - 1];
    hi = bas_explimits[l];
}

} // namespace kelm

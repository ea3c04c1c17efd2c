// The ENVIROMENTS and MICROLOGIC sections.
#include "rules/env_rules.h"

#include "core/diag/assertion.h"
#include "core/text/number_words.h"
#include "rules/gameinit.h"
#include "rules/rule_reader.h"
#include "rules/sight_inputs.h"

#include <memory>

namespace kelm {

// Reads two sections of the rules text into the global tables defenviroments and defml, and
// empties those tables again. For ENVIROMENTS, read_section is given a keyword table whose small
// functions write to the entry chosen by g_env and g_pic, so the order of words in the text
// matters. For MICROLOGIC, two nested loops match a block name and then a field name, and store
// the number through a member pointer. nenviroments holds the highest type number read and bounds
// the freeing of shapes.
tdefenviroments defenviroments;
int32_t nenviroments = 0;
tdefml defml;

namespace {

// The type and picture that the next keywords apply to. ENVIROMENT_TYPE moves g_env but leaves
// g_pic, so a SHAPE or XY_OFF without a PIC of its own goes to the picture number chosen last,
// even under an earlier type.
int32_t g_env = 1;
int32_t g_pic = 1;

tdefenviroment& env() {
    return defenviroments.enviroments[g_env];
}

// SHAPE and XY_OFF have to follow the PIC they belong to. ZBUFFER is accepted without effect and
// takes no value.
constexpr TRuleKeyword kEnviroments[] = {
    {"ENVIROMENT_LABEL", [] { defenviroments.ENVIROMENT_LABEL = read_word(); }},
    {"ENVIROMENT_SYMBOL", [] { defenviroments.enviroment_symbol = read_word(); }},
    {"ENVIROMENT_TYPE",
     [] {
         const std::string word = read_word();
         const int32_t n = StrToInt(word);
         // Numbers above the table end here under the name of the limit; check_range is left with
         // 0 and negative ones.
         if (n > maxenviroments) AssertionFailure("Maxenviroments!", __FILE__, __LINE__);
         check_range(word, n, 1, maxenviroments);
         g_env = n;
         // The highest number, not a count: types 3 and 7 alone give 7.
         if (n > nenviroments) nenviroments = n;
         // Only these four fields start afresh; the others keep what they held until a keyword
         // sets them. reset_env_rules is what blanks the whole entry.
         env().name.clear();
         env().envset = 0;
         env().defined = true;
         env().anim_speed = 0;
     }},
    {"ENVIROMENT_SET",
     [] {
         const int32_t k = read_int();
         if (k < 1 || k > maxenviroments)
             read_error("EnvSet out of range " + std::to_string(k) + " in ENVIROMENTS",
                        rules_text_file.line);
         defenviroments.envsets[k] = read_word();
     }},
    {"NAME", [] { env().name = read_word(); }},
    {"IDENT", [] { env().ident = read_word(); }},
    {"SYMBOL", [] { env().symbol = read_word(); }},
    {"SET", [] { env().envset = static_cast<int8_t>(read_int_in(-128, 127)); }},
    {"ZBUFFER", [] {}},
    {"OBSTACLE", [] { env().obstacle = true; }},
    {"GROUND", [] { env().ground_type = true; }},
    {"CAMERA", [] { env().camera = true; }},
    {"DESTROY", [] { env().destroy = true; }},
    {"NOOBSTACLE", [] { env().obstacle = false; }},
    {"NOGROUND", [] { env().ground_type = false; }},
    {"NOCAMERA", [] { env().camera = false; }},
    {"NODESTROY", [] { env().destroy = false; }},
    {"TYPE", [] { env().envtype = read_enviroment_type(); }},
    {"COUNT", [] { env().count = read_int(); }},
    {"ANIM_COUNT", [] { env().anim_count = read_int(); }},
    {"ANIM_SPEED", [] { env().anim_speed = read_int(); }},
    {"PIC", [] { g_pic = read_int_in(1, maxboulders); }},
    {"SHAPE", [] { read_shape(env().shapes[g_pic]); }},
    {"XY_OFF",
     [] {
         // Two statements, because the numbers must be taken in text order, x first.
         env().off_xy[g_pic].x = read_int();
         env().off_xy[g_pic].y = read_int();
     }},
    {"FIRMNESS_RANGE",
     [] {
         env().firmness[1] = read_int();
         env().firmness[2] = read_int();
     }},
    {"BRANCH_FIRMNESS_RANGE",
     [] {
         env().branch_firmness[1] = read_int();
         env().branch_firmness[2] = read_int();
     }},
};

struct TMlField {
    const char* word;
    int32_t tdefml::*field;
};

// fields only refers to its entries. They live as long as kMicrologic because it is initialized as
// an aggregate; a constructor taking the list would leave it pointing at entries already gone.
struct TMlSub {
    const char* keyword;
    const char* end;
    std::initializer_list<TMlField> fields;
};

const TMlSub kMicrologic[] = {
    {"NERVOUSNESS",
     "END_OF_NERVOUSNESS",
     {{"BASE", &tdefml::nerv_base},
      {"INCR", &tdefml::nerv_incr},
      {"KOEF_MOVING", &tdefml::nerv_koef_moving},
      {"KOEF_FREE", &tdefml::nerv_koef_free},
      {"KOEF_WAITING", &tdefml::nerv_koef_waiting}}},
    {"HOMESICKNESS",
     "END_OF_HOMESICKNESS",
     {{"DISTANCE", &tdefml::hs_distance}, {"DELAY", &tdefml::hs_delay}}},
    {"SEARCHING",
     "END_OF_SEARCHING",
     {{"SUBST_TARGET_COUNT", &tdefml::search_subst_target_count},
      {"SUBST_TARGET_INCR", &tdefml::search_subst_target_incr},
      {"MAX_JOB", &tdefml::search_max_job},
      {"MIN_PLAN", &tdefml::search_min_plan}}},
    {"WAITING",
     "END_OF_WAITING",
     {{"CANNOT", &tdefml::waiting_cannot},
      {"ATTACK", &tdefml::waiting_attack},
      {"SOMEONE", &tdefml::waiting_someone},
      {"FOLLOW", &tdefml::waiting_follow}}},
    {"JOBS_REGISTRING",
     "END_OF_JOBS_REGISTRING",
     {{"ATTACKER", &tdefml::jobs_attacker},
      {"VICTIM", &tdefml::jobs_victim},
      {"ATT_INCR", &tdefml::jobs_att_incr},
      {"ATT_MAX", &tdefml::jobs_att_max},
      {"LIGHTLY_WOUNDED", &tdefml::jobs_lwounded},
      {"SERIOUSLY_WOUNDED", &tdefml::jobs_swounded},
      {"DYING", &tdefml::jobs_dying},
      {"WOUND_DECR_INTERVAL", &tdefml::jobs_wound_decr_int},
      {"LIGHTLY_DAMAGED", &tdefml::jobs_ldamaged},
      {"SERIOUSLY_DAMAGED", &tdefml::jobs_sdamaged},
      {"BURNING", &tdefml::jobs_burning},
      {"DAMAGE_DECR_INTERVAL", &tdefml::jobs_damage_decr_int},
      {"LIGHTLY_DESTROYED", &tdefml::jobs_ldestroyed},
      {"SERIOUSLY_DESTROYED", &tdefml::jobs_sdestroyed},
      {"FALLING", &tdefml::jobs_falling},
      {"DESTROYING_DECR_INTERVAL", &tdefml::jobs_destroying_decr_int}}},
};

// Takes pairs of word and number in whatever order they come, up to the block's own end word. A
// repeated word overwrites the earlier number and an absent one leaves its field alone. "DELAY 40"
// under HOMESICKNESS sets hs_delay to 40.
void read_ml_sub(const TMlSub& sub) {
    for (;;) {
        const std::string word = read_word();
        if (word == sub.end) return;
        const TMlField* hit = nullptr;
        for (const TMlField& fld : sub.fields)
            if (word == fld.word) hit = &fld;
        // Must not return, as the next line uses hit.
        if (!hit) unexpected_identifier(word, std::string("MICROLOGIC ") + sub.keyword);
        defml.*(hit->field) = read_int();
    }
}

} // namespace

// Clears only the defined flags and the set names, and puts the cursors back to 1 so that a second
// load does not go on at the last type of the first. Call free_enviroment_shapes before it: with
// nenviroments lowered, shapes under higher numbers would no longer be reached.
void read_defenviroments() {
    sight_inputs_changed(); // which obstacles block sight
    nenviroments = 0;
    for (tdefenviroment& e : defenviroments.enviroments)
        e.defined = false;
    for (std::string& s : defenviroments.envsets)
        s.clear();
    g_env = 1;
    g_pic = 1;
    read_section(kEnviroments, "END_OF_ENVIROMENTS", "ENVIROMENTS");
}

// Blocks may come in a different order or be left out; defml is not cleared first, so fields not
// named keep their values.
void read_defml() {
    for (;;) {
        const std::string word = read_word();
        if (word == "END_OF_MICROLOGIC") return;
        const TMlSub* hit = nullptr;
        for (const TMlSub& sub : kMicrologic)
            if (word == sub.keyword) hit = &sub;
        if (!hit) unexpected_identifier(word, "MICROLOGIC");
        read_ml_sub(*hit);
    }
}

// Relies on nenviroments, so it has no effect after reset_env_rules has set that to 0. Names,
// flags and offsets stay.
void free_enviroment_shapes() {
    for (int32_t i = 1; i <= nenviroments; ++i)
        for (thexshape& s : defenviroments.enviroments[i].shapes)
            if (s.count > 0) s = thexshape{};
}

void reset_env_rules() {
    sight_inputs_changed();
    // The table is large: reset it in place rather than through a temporary.
    defenviroments.ENVIROMENT_LABEL.clear();
    defenviroments.enviroment_symbol.clear();
    defenviroments.shadows_symbol.clear();
    defenviroments.crown_symbol.clear();
    defenviroments.trunk_symbol.clear();
    for (std::string& s : defenviroments.envsets)
        s.clear();
    // Goes through 101 entries of 401 shapes each, entry 0 included. A field added to
    // tdefenviroment needs a line here, or it survives the reset.
    for (tdefenviroment& e : defenviroments.enviroments) {
        e.name.clear();
        e.symbol.clear();
        e.ident.clear();
        e.envset = 0;
        e.envtype = 0;
        e.count = e.anim_count = e.anim_speed = 0;
        e.defined = e.ground_type = e.obstacle = e.destroy = e.camera = false;
        e.branch_firmness = {};
        e.firmness = {};
        for (thexshape& s : e.shapes)
            s = thexshape{};
        e.off_xy = {};
    }
    nenviroments = 0;
    defml = {};
}

} // namespace kelm

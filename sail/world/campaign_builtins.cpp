// The campaign built-ins (23..41, 101, 103..108) and the script variables 60..63: values and
// character sets kept between missions, humans made from stored characters, medals won and
// missed, and the mission's result that ends it.
#include "sail/world/campaign_builtins.h"

#include "map/creation_checks.h"
#include "map/unit_creators.h"
#include "rules/unit_classes.h"
#include "sail/compiler/driver.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/qv_variables.h"
#include "sail/world/global_data.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "session/multi_def.h"

#include <algorithm>

namespace kelm {

// Moves characters, values, medals and the mission's outcome between the scripts and the
// campaign's stored data. Creating a human follows one path: check the set's size, fill a fresh
// record with fill_record, then build it in create_from. The Prepare functions stop earlier and
// leave the character in the shared SAILhc. Store 1 serves the new characters, store 0 everything
// else. The functions that end a mission put a code and a text in SAILMissionResult, which
// sail_mission_result hands to the program. Medals and result are cleared together by a reset
// hook.
tvalue SAILGainedMedals;
tvalue SAILMissingMedals;
tvalue SAILMissionResult;

namespace {

// A fresh record with the head record's side, filled from character n of the set.
bool fill_record(thumancreate& hc, const std::string& id, int32_t n, int32_t store) {
    // Starting from an empty record keeps values of an earlier character from leaking into this
    // one.
    hc = thumancreate{};
    hc.unitcr.side = SAILuc.side;
    return copy_global_character_parametres(id, hc, n, store);
}

// Answers the new human's number. A refused record and a failed creation both give 0, so callers
// need only one test.
int32_t create_from(thumancreate& hc) {
    if (!can_create_human(hc)) return 0;
    const TQVHuman* h = create_human(hc, false);
    return h ? h->cislo : 0;
}

// Character index of store 0 created (class replaced when cls is 0 or more); 0 when index is
// outside 1 .. the set's living count.
int32_t create_one(const std::string& id, int32_t index, int32_t cls) {
    if (index <= 0 || index > get_global_character_set_size(id, 0)) return 0;
    thumancreate hc;
    if (!fill_record(hc, id, index, 0)) return 0;
    // The class is replaced after the fill, which would otherwise overwrite it. Callers must pass
    // a value up to 255, since it is narrowed to a byte.
    if (cls >= 0) hc.npov = static_cast<uint8_t>(cls);
    return create_from(hc);
}

// Writes into the shared SAILhc without emptying it first, unlike fill_record, so whatever the
// copy does not set keeps its earlier value.
bool prepare_one(const std::string& id, int32_t index) {
    if (index < 1 || index > get_global_character_set_size(id, 0)) return false;
    return copy_global_character_parametres(id, SAILhc, index, 0);
}

// Builds the list {code, text}, for example {-1, "text"} for a loss. The old value is dropped
// first, so the last call before the result is read decides the outcome.
void set_result(int32_t code, const std::string& text) {
    finalize_var(SAILMissionResult);
    empty_list(SAILMissionResult);
    add_int_at_end(SAILMissionResult, code);
    tvalue t;
    set_string(t, text);
    add_item_at_end(SAILMissionResult, t);
}

// The script variables mission_result, gained_medals and missing_medals: each reads and writes
// its value whole.
void read_mission_result(tvalue& out) {
    copy_value(out, SAILMissionResult);
}
// A script may assign a value of any type here, which is why sail_mission_result checks for a list
// before reading it.
void write_mission_result(const tvalue& v) {
    copy_value(SAILMissionResult, v);
}
void read_gained_medals(tvalue& out) {
    copy_value(out, SAILGainedMedals);
}
void write_gained_medals(const tvalue& v) {
    copy_value(SAILGainedMedals, v);
}
void read_missing_medals(tvalue& out) {
    copy_value(out, SAILMissingMedals);
}
void write_missing_medals(const tvalue& v) {
    copy_value(SAILMissingMedals, v);
}

// end_of_mission: the code that ended the mission, 0 while it runs.
void read_end_of_mission(tvalue& out) {
    set_int(out, end_of_mission);
}

void impl_OpenCampaignFile(tvalue&, tmythread&, TSailArg*) {}

// The name a script gives is a bare file name: it may not leave the missions' folder.
bool bare_file_name(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos &&
           name.find("..") == std::string::npos;
}

void impl_SaveCampaignFile(tvalue&, tmythread& t, TSailArg* a) {
    if (!bare_file_name(a[0].s))
        return runtime_error(&t, "SaveCampaignFile: bad file name \"" + a[0].s + "\".");
    try {
        // Climbs one level out of the mission's own folder. The extension is added here, so the
        // script gives the name without it.
        save_global_data("Missions\\" + mission_name + "\\..\\" + a[0].s + ".txt", 0, true);
    } catch (const std::exception& e) {
        // A failed save becomes a runtime error of the calling script thread instead of an
        // exception that leaves the built-in.
        runtime_error(&t, e.what());
    }
}

void impl_NewCharacter(tvalue& r, tmythread&, TSailArg* a) {
    // An ident with no characters in store 1 answers 0 before any record is filled.
    if (get_global_character_set_size(a[0].s, 1) <= 0) return set_int(r, 0);
    thumancreate hc;
    if (!fill_record(hc, a[0].s, 1, 1)) return set_int(r, 0);
    set_int(r, create_from(hc));
}
void impl_PrepareNewCharacter(tvalue& r, tmythread&, TSailArg* a) {
    if (get_global_character_set_size(a[0].s, 1) <= 0) return set_bool(r, false);
    // Fills SAILhc only; no human is created by this call.
    set_bool(r, copy_global_character_parametres(a[0].s, SAILhc, 1, 1));
}
void impl_TestVariable(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, test_global_variable(a[0].s, 0));
}
void impl_TestCharacters(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, test_global_character(a[0].s, 0));
}
void impl_CheckCharacterSet(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, get_global_character_set_size(a[0].s, 0));
}
void impl_LoadVariable(tvalue& r, tmythread&, TSailArg* a) {
    // The second argument is the default, copied only when the variable is not stored and a
    // default was given.
    if (!get_global_variable(a[0].s, r, 0) && a[1].v) copy_value(r, *a[1].v);
}
void impl_CreateCharacterSet(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const int32_t n = get_global_character_set_size(a[0].s, 0);
    for (int32_t i = 1; i <= n; ++i) {
        thumancreate hc;
        // A character that cannot be read or created is left out and the loop goes on, so the list
        // may be shorter than the set.
        if (!fill_record(hc, a[0].s, i, 0)) continue;
        if (const int32_t un = create_from(hc)) add_int_at_end(r, un);
    }
}
void impl_CreateOneCharacterFromSet(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, create_one(a[0].s, a[1].i, -1));
}
void impl_CreateOneCharacterFromSetWithClass(tvalue& r, tmythread&, TSailArg* a) {
    // The clamp turns a negative class into 0. Without it, create_one would read a negative value
    // as "keep the stored class".
    set_int(r, create_one(a[0].s, a[1].i, std::clamp(a[2].i, 0, 255)));
}
void impl_CreateCharacter(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, create_one(a[0].s, 1, -1));
}
void impl_CreateCharacterWithClass(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, create_one(a[0].s, 1, std::clamp(a[1].i, 0, 255)));
}
void impl_PrepareOneCharacterFromSet(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, prepare_one(a[0].s, a[1].i));
}
void impl_PrepareCharacter(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, prepare_one(a[0].s, 1));
}
void impl_SaveCharacters(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, add_character_set_to_global_data(a[1].s, a[0].l, 0));
}
void impl_SaveVariable(tvalue& r, tmythread&, TSailArg* a) {
    tvalue undef;
    // A missing value is saved as an undefined one, so the call still stores something under the
    // name.
    set_bool(r, add_variable_to_global_data(a[1].s, a[0].v ? *a[0].v : undef, 0));
}
void impl_DeleteCharacters(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, delete_global_character(a[0].s, 0));
}
void impl_DeleteVariable(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, delete_global_variable(a[0].s, 0));
}

// LoadCharacter (ident, class, number): a new character when the campaign holds none of the
// ident, the one stored character, or the set's characters, with the class replaced when given.
void impl_LoadCharacter(tvalue& r, tmythread& t, TSailArg* a) {
    const std::string& id = a[0].s;
    const int32_t cls = a[1].i, number = a[2].i;
    // A new character keeps the class from its own record; the class argument is not used on this
    // path.
    if (!test_global_character(id, 0)) return impl_NewCharacter(r, t, a);
    const int32_t with_class = std::clamp(cls, 0, 255);
    // With a single stored character the number is ignored. A class below 1 means "keep the stored
    // one", so class 0 cannot be asked for here, unlike in the WithClass functions.
    if (get_global_character_set_size(id, 0) < 2)
        return set_int(r, create_one(id, 1, cls < 1 ? -1 : with_class));
    // Without a number the answer is a list of units instead of a single unit number, and the
    // class argument is ignored.
    if (number < 1) return impl_CreateCharacterSet(r, t, a);
    set_int(r, create_one(id, number, cls < 1 ? -1 : with_class));
}

void impl_AddMedal(tvalue&, tmythread&, TSailArg* a) {
    // The sign picks the list and 0 counts as missed: 2 adds {id, 2} to the gained medals, -3 adds
    // {id, 3} to the missing ones and 0 adds {id, 1} there.
    const int32_t number = a[1].i == 0 ? -1 : a[1].i;
    tvalue pair;
    empty_list(pair);
    tvalue id;
    set_string(id, a[0].s);
    add_item_at_end(pair, id);
    // The negation of the smallest integer stays within range as its largest.
    add_int_at_end(pair, number > 0 ? number : (number == INT32_MIN ? INT32_MAX : -number));
    add_item_at_end(number > 0 ? SAILGainedMedals : SAILMissingMedals, pair);
}

// The result codes are 1 for a win, -1 for a loss with its text, 2 for the extraordinary outcome,
// and 11 and 10 for a win and a loss in multiplayer.
void impl_YouWin(tvalue&, tmythread&, TSailArg*) {
    set_result(1, "");
}
void impl_YouLost(tvalue&, tmythread&, TSailArg* a) {
    set_result(-1, a[0].s);
}
void impl_YouDidSomethingExtraordinary(tvalue&, tmythread&, TSailArg*) {
    set_result(2, "");
}
void impl_YouWinInMultiplayer(tvalue&, tmythread&, TSailArg*) {
    set_result(11, "");
}
void impl_YouLostInMultiplayer(tvalue&, tmythread&, TSailArg*) {
    set_result(10, "");
}
void impl_MultiplayerSideAlive(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, multiplayer_side_alive(a[0].i));
}

} // namespace

// A side lives as long as one of its players does. A side outside 1..9 or without players counts
// as not alive.
bool multiplayer_side_alive(int32_t side) {
    if (side < 1 || side > 9) return false;
    const auto& colour = MultiDef.Colors[static_cast<size_t>(side)];
    // The stored count is limited to 0..12 so that a bad value cannot run the loop past the player
    // slots.
    const int32_t count = std::clamp(colour.PlayerCount, 0, 12);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t p = colour.Players[static_cast<size_t>(i)];
        // Entries outside 0..11 are skipped before they are used as an index.
        if (p >= 0 && p <= 11 && MultiDef.Players[static_cast<size_t>(p)].Alive) return true;
    }
    return false;
}

// Gives nothing while no result is set or when a script left something other than a filled list.
// The first item becomes the code; a list with no second item gives an empty text.
std::optional<std::pair<int32_t, std::string>> sail_mission_result() {
    if (SAILMissionResult.typ != value_list || SAILMissionResult.listcount() < 1)
        return std::nullopt;
    const auto items = list_items(SAILMissionResult);
    std::string text;
    if (items.size() > 1) to_string(items[1], text);
    return std::make_pair(to_int(items[0]), text);
}

// Lets code outside this file end the mission the way the scripts do; set_next_mission uses it
// with code 1.
void set_sail_mission_result(int32_t code, const std::string& text) {
    set_result(code, text);
}

int32_t gained_medal_count() {
    // Scripts can overwrite the variable with another type, which counts as no medals.
    return SAILGainedMedals.typ == value_list ? SAILGainedMedals.listcount() : 0;
}

void register_campaign_sail_functions() {
    register_sail_fce(23, impl_OpenCampaignFile);
    register_sail_fce(24, impl_SaveCampaignFile);
    register_sail_fce(25, impl_NewCharacter);
    register_sail_fce(26, impl_PrepareNewCharacter);
    register_sail_fce(27, impl_TestVariable);
    register_sail_fce(28, impl_TestCharacters);
    register_sail_fce(29, impl_CheckCharacterSet);
    register_sail_fce(30, impl_LoadVariable);
    register_sail_fce(31, impl_CreateCharacterSet);
    register_sail_fce(32, impl_CreateOneCharacterFromSet);
    register_sail_fce(33, impl_CreateOneCharacterFromSetWithClass);
    register_sail_fce(34, impl_CreateCharacter);
    register_sail_fce(35, impl_CreateCharacterWithClass);
    register_sail_fce(36, impl_PrepareOneCharacterFromSet);
    register_sail_fce(37, impl_PrepareCharacter);
    register_sail_fce(38, impl_SaveCharacters);
    register_sail_fce(39, impl_SaveVariable);
    register_sail_fce(40, impl_DeleteCharacters);
    register_sail_fce(41, impl_DeleteVariable);
    register_sail_fce(527, impl_LoadCharacter);
    register_sail_fce(101, impl_AddMedal);
    register_sail_fce(103, impl_YouWin);
    register_sail_fce(104, impl_YouLost);
    register_sail_fce(105, impl_YouDidSomethingExtraordinary);
    register_sail_fce(106, impl_YouWinInMultiplayer);
    register_sail_fce(107, impl_YouLostInMultiplayer);
    register_sail_fce(108, impl_MultiplayerSideAlive);
    register_sail_variable(60, read_mission_result, write_mission_result);
    register_sail_variable(61, read_gained_medals, write_gained_medals);
    register_sail_variable(62, read_missing_medals, write_missing_medals);
    // Registered without a writer, as scripts may only read this one.
    register_sail_variable(63, read_end_of_mission, nullptr);
    // The medal lists and the result belong to one script run.
    SailLibraryResets().push_back([] {
        finalize_var(SAILGainedMedals);
        finalize_var(SAILMissingMedals);
        finalize_var(SAILMissionResult);
        // The medal variables must be lists again because AddMedal appends to them directly. The
        // result gets no list here; set_result builds its own when a mission ends.
        empty_list(SAILGainedMedals);
        empty_list(SAILMissingMedals);
    });
}

} // namespace kelm

// The built-in variables of the running game that no built-in family owns: the placed units, the
// mission's name, campaign, number and difficulty, the game loop's catch-up limit, the cheats and
// switches of the units' wounds, the local side's hold mode, the solar recharge, the profile and
// mod the game runs under, and the switches of the music and the speech.
#include "core/archive/active_folders.h"
#include "core/startup/profile.h"
#include "core/text/wide_string.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/driver.h"
#include "sail/runtime/qv_variables.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "session/orders/global_orders.h"
#include "units/wounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace kelm {

namespace {

void read_all_units(tvalue& out) {
    empty_list(out);
    for (int32_t i = 1; i <= njednotek; ++i)
        if (const TQVUnit* u = jednotky[i]; u && u->placed) add_int_at_end(out, i);
}

void read_difficulty(tvalue& out) {
    set_int(out, game_difficulty);
}
// A written difficulty is clamped to 1..3; writing the one the game has changes nothing, so a
// game begun outside a campaign (difficulty 0) keeps it through a saved game.
void write_difficulty(const tvalue& v) {
    const int32_t difficulty = to_int(v);
    if (difficulty == game_difficulty) return;
    game_difficulty = static_cast<uint8_t>(std::clamp(difficulty, 1, 3));
}

void read_hold_free_mode(tvalue& out) {
    set_bool(out,
             ktery_hrac >= 0 && ktery_hrac <= 9 && HoldFreeMode[static_cast<size_t>(ktery_hrac)]);
}

// The percentage of a full battery a solar vehicle regains, as the script sees it: hundredths,
// truncated (a value beyond the integers reads as the nearest end). The product is first rounded
// to millionths, so that a percentage written (29 stored as 0.29, whose product with 100 falls
// just short of 29) reads back as written and a saved game keeps it.
void read_solar_percent(tvalue& out) {
    const double hundredths = std::trunc(std::nearbyint(solarrechargepercent * 100.0 * 1e6) / 1e6);
    if (!(hundredths > INT32_MIN))
        set_int(out, INT32_MIN);
    else if (hundredths > INT32_MAX)
        set_int(out, INT32_MAX);
    else
        set_int(out, static_cast<int32_t>(hundredths));
}
void write_solar_percent(const tvalue& v) {
    solarrechargepercent = to_int(v) / 100.0;
}

// The mod's folder name, "normal" without a mod.
void read_mod_dir(tvalue& out) {
    std::u16string dir = ProfileModDir();
    dir.erase(std::remove(dir.begin(), dir.end(), u'\\'), dir.end());
    set_string(out, WideToAnsi(dir));
}

// The music and speech switches of a program without sound: what the script wrote last.
struct TSoundSwitches {
    bool stop_talking = false;
    int16_t music_nat = 0;
    int16_t music_class = 0;
    bool pause_music = false;
};
TSoundSwitches own_switches;

template <class T> T& sound_switch(T* TSailWorldHooks::*hook, T TSoundSwitches::*own) {
    T* state = SailWorldHooks.*hook;
    return state ? *state : own_switches.*own;
}

template <bool* TSailWorldHooks::*Hook, bool TSoundSwitches::*Own> void read_switch(tvalue& out) {
    set_bool(out, sound_switch(Hook, Own));
}
template <bool* TSailWorldHooks::*Hook, bool TSoundSwitches::*Own>
void write_switch(const tvalue& v) {
    sound_switch(Hook, Own) = to_bool(v);
}
// The music's nation and class are 16-bit: a wider value keeps its low 16 bits.
template <int16_t* TSailWorldHooks::*Hook, int16_t TSoundSwitches::*Own>
void read_music(tvalue& out) {
    set_int(out, sound_switch(Hook, Own));
}
template <int16_t* TSailWorldHooks::*Hook, int16_t TSoundSwitches::*Own>
void write_music(const tvalue& v) {
    sound_switch(Hook, Own) = static_cast<int16_t>(to_int(v));
}

} // namespace

void register_game_variables() {
    register_sail_variable(3, read_all_units, nullptr);
    register_sail_variable(
        56, read_switch<&TSailWorldHooks::stop_talking, &TSoundSwitches::stop_talking>,
        write_switch<&TSailWorldHooks::stop_talking, &TSoundSwitches::stop_talking>);
    register_sail_variable(
        64, [](tvalue& o) { set_int(o, max_skipped); },
        [](const tvalue& v) { max_skipped = to_int(v); });
    register_sail_variable(67, read_difficulty, write_difficulty);
    register_sail_variable(
        68, [](tvalue& o) { set_string(o, mission_name); }, nullptr);
    register_sail_variable(
        69, [](tvalue& o) { set_int(o, mission_campaign); }, nullptr);
    register_sail_variable(
        70, [](tvalue& o) { set_int(o, mission_number); }, nullptr);
    register_sail_variable(71, read_music<&TSailWorldHooks::music_nat, &TSoundSwitches::music_nat>,
                           write_music<&TSailWorldHooks::music_nat, &TSoundSwitches::music_nat>);
    register_sail_variable(
        72, read_music<&TSailWorldHooks::music_class, &TSoundSwitches::music_class>,
        write_music<&TSailWorldHooks::music_class, &TSoundSwitches::music_class>);
    register_sail_variable(73, read_hold_free_mode, nullptr);
    register_sail_variable(
        74, [](tvalue& o) { set_bool(o, autoenemy); },
        [](const tvalue& v) { autoenemy = to_bool(v); });
    register_sail_variable(
        75, [](tvalue& o) { set_bool(o, GodMode); }, [](const tvalue& v) { GodMode = to_bool(v); });
    register_sail_variable(
        77, read_switch<&TSailWorldHooks::pause_music, &TSoundSwitches::pause_music>,
        write_switch<&TSailWorldHooks::pause_music, &TSoundSwitches::pause_music>);
    register_sail_variable(
        78, [](tvalue& o) { set_string(o, WideToAnsi(GetProfileName())); }, nullptr);
    register_sail_variable(79, read_solar_percent, write_solar_percent);
    register_sail_variable(
        82, [](tvalue& o) { set_int(o, solarrechargeamount); },
        [](const tvalue& v) { solarrechargeamount = to_int(v); });
    register_sail_variable(85, read_mod_dir, nullptr);
    SailLibraryResets().push_back([] { own_switches = {}; });
}

} // namespace kelm

// The built-ins that ask the player and show the interface's screens: questions with a list of
// answers (97..100), the team selection, the reward and the medal screens (42, 43, 102), the
// script's selection of units (490, 491), the multiplayer host test and defeat messages (518,
// 521, 562), and the presentation services run in the interface's Lua state (7.127 and 7.138's
// 540, 543..545, 547..550, 552, 559, 564, 569, 588..590). The screens and the Lua state lie above
// the script library; it reaches them through SailScreenHooks, which the game sets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

// What the team selection screen is asked to show: the units by panel (3 hired and changeable,
// 2 hired, 4 not hired and changeable, 5 not hired and fixed), the classes the team may hold with
// their minimum and maximum counts (-1: not given), and the team's size limits.
struct TCharacterSelection {
    struct TUnit {
        int32_t panel = 0;
        int32_t unit = 0;
        bool may_change_class = false;
        bool changeable = false;
    };
    struct TClass {
        int32_t cls = 0;
        int32_t min = -1;
        int32_t max = -1;
    };
    int32_t min = 0;
    int32_t max = 0;
    std::vector<TUnit> units;
    std::vector<TClass> classes;
};

// The medal screen: the main text and four slots, each won (Ok) or missed, with its text.
struct TMedalScreen {
    std::u16string MainTxt;
    int32_t Count = 0;
    std::array<bool, 5> Ok{};            // 1..4
    std::array<std::u16string, 5> Txt{}; // 1..4
};

struct TSailScreenHooks {
    // The team selection screen, modal: the unit numbers of the team the player confirmed.
    std::function<std::vector<int32_t>(const TCharacterSelection& request)> character_selection;
    // The reward screen, modal: the humans share the experience points; the text tells how many.
    std::function<void(const std::vector<int32_t>& humans, int32_t points,
                       const std::u16string& text)>
        reward_people;
    // The medal screen, modal.
    std::function<void(const TMedalScreen& screen)> show_medals;
    // Selects (or deselects) the existing units of the list, then chooses the active unit again.
    std::function<void(const std::vector<int32_t>& units, bool select)> select_units;
    // Runs a statement in the interface's Lua state at once.
    std::function<void(const std::string& statement)> to_lua;
    // A script granted the achievement of this identifier (exactly as the script gave it).
    std::function<void(const std::string& name)> set_achievement;
    // Whether this program hosts the multiplayer game.
    std::function<bool()> i_am_server;
    // Sends a chat line to every player of the multiplayer game.
    std::function<void(const std::string& text)> send_chat;
    // Reads a mission's colour rules (a disk path) and applies them to the pictures and the grass,
    // or keeps them ready for a later load; loads a ground picture override.
    std::function<void(const std::string& path)> load_colors;
    std::function<void(const std::string& path)> cache_colors;
    std::function<void(const std::string& name)> load_png_override;
    // The interface's scripted particle clouds: a cloud of the named Lua handler with count
    // particles at a pixel position, attached to a unit (-1: to none), and its identifier;
    // removing one at once, or asking its handler to fade it out. Unset: no cloud is made (-1).
    std::function<int32_t(const std::string& handler, int32_t count, int32_t px, int32_t py,
                          int32_t unit)>
        add_particle_cloud;
    std::function<void(int32_t cloud, bool instant)> delete_particle_cloud;
};
extern TSailScreenHooks SailScreenHooks;
#define KELM_SAIL_SCREEN_HOOKS_FIELDS(X)                                                           \
    X(TSailScreenHooks, character_selection)                                                       \
    X(TSailScreenHooks, reward_people)                                                             \
    X(TSailScreenHooks, show_medals)                                                               \
    X(TSailScreenHooks, select_units)                                                              \
    X(TSailScreenHooks, to_lua)                                                                    \
    X(TSailScreenHooks, set_achievement)                                                           \
    X(TSailScreenHooks, i_am_server)                                                               \
    X(TSailScreenHooks, send_chat)                                                                 \
    X(TSailScreenHooks, load_colors)                                                               \
    X(TSailScreenHooks, cache_colors)                                                              \
    X(TSailScreenHooks, load_png_override)                                                         \
    X(TSailScreenHooks, add_particle_cloud)                                                        \
    X(TSailScreenHooks, delete_particle_cloud)

// The answers of the question entry "? " + ident of the mission texts (matched as the speech
// entries are); false when there is none or it is malformed (no question line, an empty answer,
// answers running to the end of the texts).
bool find_question(const std::string& ident, std::u16string& question,
                   std::vector<std::u16string>& answers);
// The medal screen of the result entry "^ " + restext, filled from the medals won and missed.
TMedalScreen medal_screen(const std::string& restext);

struct TScriptItem;

// The script's display strings (built-in variable display_strings) as the game tick reads
// them: each element a number or a text; none while the variable holds no list.
std::optional<std::vector<TScriptItem>> sail_display_strings();
// The experience points RewardPeople shares out and the number it shows: points :=
// (lo + (hi - lo) x m div 3) x 30 for m gained medals (0..3) in mission 1..20.
int32_t reward_points(int32_t mission, int32_t medals);
int32_t reward_shown(int32_t points);
// "Player " + name cut to 27 characters with it, then " was defeated", all cut to 40.
std::string defeat_message(const std::string& name);

void register_presentation_sail_functions();

} // namespace kelm

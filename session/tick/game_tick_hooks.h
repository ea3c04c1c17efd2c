// What the game tick asks of the parts of the game above the simulation or beside it: the
// scripts and their variables, the computer players, music, the map's grass and wind, the
// cursor, the attacks, mines, dying and corpses, drawing, contacts, sight and ambient sound, the
// end-of-mission screens and the campaign, and the multiplayer checksum log. Each is set by the
// part that owns it; an empty one does nothing (a question answers as stated). The contacts, the
// timed sight areas, the script events, the texts, the speaker caption, the side colours, the
// corpses, a destroyed building's material and its scattering start set to their owners'
// procedures, so `GameTickHooks = {}` restores them.
#pragma once

#include "map/grass.h"
#include "map/sight.h"
#include "rules/contacts.h"
#include "rules/display_texts.h"
#include "rules/script_events.h"
#include "rules/unit_classes.h"
#include "sail/runtime/threads.h"
#include "session/mission_texts.h"
#include "units/unit_sim_hooks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

// One value of a script list, as the tick reads it: a number or a text.
struct TScriptItem {
    bool is_number = false;
    int32_t number = 0;
    std::u16string text;
};

// The mission result the script set: the code and its key text.
struct TMissionResult {
    int32_t code = 0;
    std::u16string key;
};

// The owners' procedures in the shape of the hooks (session/tick/game_tick_hooks.cpp).
namespace game_tick_default {
// A human's (kind 1) or a mastodont's (kind 2) corpse where the unit lies.
void create_corpse(TQVUnit& unit, int32_t kind);
// The material a destroyed building leaves: a base's stock for its depot, warehouse or fort
// (reduced by the explosion, scattered 2 hexes), the dismantlement share plus 5 crates for a
// dismantled building (1 hex), none otherwise.
std::array<int32_t, 4> building_material(TQVBuilding& building, int32_t& distance);
// The speaker caption and face by the drawing clock.
void zpracuj_hlasky();
// Material 1..3 scattered as crates within the distance of the hex.
void MaterialOut(int32_t x, int32_t y, const std::array<int32_t, 4>& material, int32_t distance);
} // namespace game_tick_default

struct TGameTickHooks {
    // Scripts and computer players.
    std::function<void()> SetGameOptions;
    // The mission script's tick (nothing while no script is loaded).
    std::function<void()> sail_tick = SAIL_tick;
    std::function<void()> Mc_tick;
    // SAILMissionResult when it holds a non-empty list; none otherwise.
    std::function<std::optional<TMissionResult>()> mission_result;
    std::function<void(int32_t code, const std::u16string& key)> set_mission_result;
    // SAILDisplayStrings when it is a list; none otherwise.
    std::function<std::optional<std::vector<TScriptItem>>()> display_strings;
    std::function<int32_t()> gained_medals;
    // Music, map, cursor.
    std::function<void(bool)> MusicTick;
    std::function<void()> regeneruj_travu = &kelm::regeneruj_travu;
    std::function<void()> do_wind;
    std::function<void()> ProcessCursor;
    // The acting parts of the simulation after the units.
    std::function<void()> zpracuj_miny, zpracuj_utoky, zpracuj_umirani, zpracuj_mrtvoly;
    std::function<void()> draw_newtick;
    std::function<void()> kontakt_tick = kelm::kontakt_tick;
    std::function<void()> see_tick = kelm::see_tick;
    std::function<void()> do_env_sounds;
    // Multiplayer.
    std::function<void()> DoMultiplayerLog;
    std::function<void()> DebugLogsDump;
    // The per-frame companions.
    std::function<bool()> GamePaused;
    std::function<void()> zpracuj_hlasky = game_tick_default::zpracuj_hlasky;
    std::function<void()> draw_prepare, CenterViewScrolling;
    // The loss question and the mission's texts; the loaded mission's lines unless a test
    // gives its own.
    std::function<std::vector<std::u16string>()> mission_strings = [] {
        return ::kelm::mission_strings;
    };
    std::function<std::u16string(int32_t text)> LangGetString = unit_sim_default::LangGetString;
    std::function<int32_t(const std::u16string& question,
                          const std::vector<std::u16string>& answers)>
        GameDialog;
    // A won mission: the campaign's next save or the output file, then the debriefing's button.
    std::function<bool()> in_campaign;
    std::function<void(int32_t medals)> campaign_won;
    std::function<void()> save_output;
    std::function<int32_t()> ShowMissionDebriefing;
    // Ending a mission.
    std::function<void(int32_t command)> FormCommand;
    std::function<void()> HideGameScreen, CloseGame, LeaveGameHook, stop_game, run_game, CampGo;
    // Counter values.
    std::function<std::u16string(int32_t side)> better_side_color = kelm::better_side_color;
    std::function<std::u16string(int32_t player)> player_name;
    // Removal of destroyed units.
    std::function<void(TQVUnit& unit, int32_t kind)> create_corpse = // 1 human, 2 mastodont
        game_tick_default::create_corpse;
    // The explosion of a kind at a hex corner (6 the centre).
    std::function<void(int32_t x, int32_t y, int32_t sm, int32_t kind)> vybuch_generuj;
    std::function<void(TQVUnit& unit)> ExplosionEffect_on_hexes;
    std::function<void(TQVUnit& unit, int32_t side)> LogUnitKilled;
    std::function<void(int32_t event, const std::vector<int32_t>& args)> sail_event =
        raise_script_event;
    // The material a destroyed building leaves (by base stock or dismantlement), and its scatter.
    std::function<std::array<int32_t, 4>(TQVBuilding& building, int32_t& distance)>
        building_material = game_tick_default::building_material;
    std::function<void(int32_t x, int32_t y, const std::array<int32_t, 4>& material,
                       int32_t distance)>
        MaterialOut = game_tick_default::MaterialOut;
    std::function<void(int32_t cls, int32_t side, int32_t nation, int32_t x, int32_t y)> SpawnUnit;
};

inline TGameTickHooks GameTickHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_GAME_TICK_HOOKS_FIELDS(X)                                                             \
    X(TGameTickHooks, SetGameOptions)                                                              \
    X(TGameTickHooks, sail_tick)                                                                   \
    X(TGameTickHooks, Mc_tick)                                                                     \
    X(TGameTickHooks, mission_result)                                                              \
    X(TGameTickHooks, set_mission_result)                                                          \
    X(TGameTickHooks, display_strings)                                                             \
    X(TGameTickHooks, gained_medals)                                                               \
    X(TGameTickHooks, MusicTick)                                                                   \
    X(TGameTickHooks, regeneruj_travu)                                                             \
    X(TGameTickHooks, do_wind)                                                                     \
    X(TGameTickHooks, ProcessCursor)                                                               \
    X(TGameTickHooks, zpracuj_miny)                                                                \
    X(TGameTickHooks, zpracuj_utoky)                                                               \
    X(TGameTickHooks, zpracuj_umirani)                                                             \
    X(TGameTickHooks, zpracuj_mrtvoly)                                                             \
    X(TGameTickHooks, draw_newtick)                                                                \
    X(TGameTickHooks, kontakt_tick)                                                                \
    X(TGameTickHooks, see_tick)                                                                    \
    X(TGameTickHooks, do_env_sounds)                                                               \
    X(TGameTickHooks, DoMultiplayerLog)                                                            \
    X(TGameTickHooks, DebugLogsDump)                                                               \
    X(TGameTickHooks, GamePaused)                                                                  \
    X(TGameTickHooks, zpracuj_hlasky)                                                              \
    X(TGameTickHooks, draw_prepare)                                                                \
    X(TGameTickHooks, CenterViewScrolling)                                                         \
    X(TGameTickHooks, mission_strings)                                                             \
    X(TGameTickHooks, LangGetString)                                                               \
    X(TGameTickHooks, GameDialog)                                                                  \
    X(TGameTickHooks, in_campaign)                                                                 \
    X(TGameTickHooks, campaign_won)                                                                \
    X(TGameTickHooks, save_output)                                                                 \
    X(TGameTickHooks, ShowMissionDebriefing)                                                       \
    X(TGameTickHooks, FormCommand)                                                                 \
    X(TGameTickHooks, HideGameScreen)                                                              \
    X(TGameTickHooks, CloseGame)                                                                   \
    X(TGameTickHooks, LeaveGameHook)                                                               \
    X(TGameTickHooks, stop_game)                                                                   \
    X(TGameTickHooks, run_game)                                                                    \
    X(TGameTickHooks, CampGo)                                                                      \
    X(TGameTickHooks, better_side_color)                                                           \
    X(TGameTickHooks, player_name)                                                                 \
    X(TGameTickHooks, create_corpse)                                                               \
    X(TGameTickHooks, vybuch_generuj)                                                              \
    X(TGameTickHooks, ExplosionEffect_on_hexes)                                                    \
    X(TGameTickHooks, LogUnitKilled)                                                               \
    X(TGameTickHooks, sail_event)                                                                  \
    X(TGameTickHooks, building_material)                                                           \
    X(TGameTickHooks, MaterialOut)                                                                 \
    X(TGameTickHooks, SpawnUnit)

} // namespace kelm

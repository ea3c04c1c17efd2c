// The game tick, the frame step, the mission result and the removal of destroyed units.
#include "session/tick/game_tick.h"

#include "core/diag/assertion.h"
#include "core/startup/global_init.h"
#include "platform/clock.h"
#include "rules/building_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "units/activity_ends.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_tick.h"

#include <cstdlib>

namespace kelm {

// These globals outlive a single session, so ResetGameTickState has to list each new one. While
// this flag is set, DoGameTick skips both sail_tick and Mc_tick.
bool DisableSailTick = false;
bool MultiPaused = false;
// Tick number at which DoGameTick turns MultiPaused on, with 0 for no pause planned. It is cleared
// when the pause starts, so one request pauses once.
int32_t MultiPausedTicks = 0;
uint32_t LastCursorTick = 0;
int16_t music_mute = 0;
bool ingame_video = false;
uint32_t time_tick = 0;
bool play_special_video = false, display_victory_screen = false;
// Entries from nrvypisu on may hold text of an earlier tick, so readers must stop at that count.
std::array<std::u16string, kMaxDebugStrings> rvypisy;
int32_t nrvypisu = 0;
std::unique_ptr<tcrc> mcrc;
// Non-owning pointer to the checksums in dispute, null while there is no dispute.
// DoresChybnyMultiplayerCrc drops it without deleting anything.
tcrc* chybnymultiplayercrc = nullptr;
uint8_t SyncLostCount = 0, SyncLostChance = 0;
bool IsSyncLostNow = false;
int32_t SyncLostTick = 0;
bool DebugLogsDumped = false;

namespace {

// Runs a hook if it is set and discards its result; the arguments are evaluated even when the hook
// is empty. Hooks whose result matters are therefore tested by hand at their call, with a fallback
// value there.
template <class Fn, class... A> void call(const Fn& fn, A&&... a) {
    if (fn) fn(std::forward<A>(a)...);
}

void cursor_rhythm() {
    const uint32_t now = platform::GetTickCount();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x20 it is 48,
    // still too early. DoGameTick and DoDrawTick share LastCursorTick, so calling from both does
    // not double the rate.
    if (now - LastCursorTick < 50) return;
    call(GameTickHooks.ProcessCursor);
    LastCursorTick = now;
}

// Widens byte by byte, which is right only for ASCII; the callers here pass digits, signs and
// colons.
std::u16string ascii(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

std::u16string trimmed_left(const std::u16string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    return s.substr(i);
}

// Counts line ends as blank too, whereas trimmed_left strips only spaces and tabs. An empty string
// is blank.
bool blank(const std::u16string& s) {
    for (char16_t c : s)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    return true;
}

std::u16string item_text(const TScriptItem& item) {
    return item.is_number ? ascii(std::to_string(item.number)) : item.text;
}

// Text is read as a leading decimal number: "12ab" gives 12, and text without leading digits gives
// 0.
int32_t item_number(const TScriptItem& item) {
    if (item.is_number) return item.number;
    const std::string s(item.text.begin(), item.text.end());
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

} // namespace

void DoGameTick(TTickHost host) {
    const bool screen = host == TTickHost::Game;
    // Matches ticks 1, 11, 21 up to 91. While stop_action holds the counter on one of these, the
    // hook runs again at every call.
    if (tick < 100 && tick % 10 == 1) call(GameTickHooks.SetGameOptions);
    if (!DisableSailTick) {
        call(GameTickHooks.sail_tick);
        if (!stop_action) call(GameTickHooks.Mc_tick);
    }
    // The hook fires once, on the step from 1 to 0; at 0 the countdown rests. The dedicated server
    // leaves music_mute untouched.
    if (screen && music_mute > 0) {
        --music_mute;
        if (music_mute == 0) call(GameTickHooks.MusicTick, true);
    }
    if (dialogue_skipped && !ingame_video && !stop_action) dialogue_skipped = false;
    // Once a result is stored, later ticks neither ask again nor repeat HandleEndOfMission. The
    // tick that finds the result returns before orders and the counter, so it leaves the
    // simulation where it stood.
    if (end_of_mission == 0) {
        end_of_mission = CheckMissionResult();
        if (end_of_mission != 0) {
            HandleEndOfMission();
            return;
        }
    }
    // Outside the stop_action test, so orders are still carried out while units are halted.
    zpracuj_nove_prikazy();
    if (!stop_action) {
        ++tick;
        // With MultiPausedTicks at 500, tick 500 still runs to its end and leaves MultiPaused set.
        // Nothing in this function tests that flag; DoDrawTick does, to keep orders flowing.
        if (Multiplayer && MultiPausedTicks > 0 && tick >= MultiPausedTicks) {
            MultiPaused = true;
            MultiPausedTicks = 0;
        }
        if (tick % 5 == 0) call(GameTickHooks.regeneruj_travu);
        call(GameTickHooks.do_wind);
        if (screen) cursor_rhythm();
        zpracuj_cinnosti();
        call(GameTickHooks.zpracuj_miny);
        call(GameTickHooks.zpracuj_utoky);
        call(GameTickHooks.zpracuj_umirani);
        call(GameTickHooks.zpracuj_mrtvoly);
        fix_new_activity_ends();
        call(GameTickHooks.draw_newtick);
        settle_new_activities();
        call(GameTickHooks.kontakt_tick);
        call(GameTickHooks.see_tick);
        call(GameTickHooks.do_env_sounds);
        // Comes after the other steps of the tick, so they still find the units that died in it.
        OdstranMrtvoly();
    }
    ProcessDebugStrings();
    call(GameTickHooks.DoMultiplayerLog);
    DoresChybnyMultiplayerCrc();
}

void DoDrawTick() {
    // One animation step for 30 counts of the clock, so a reading of 3000 gives 100. It follows
    // real time, not the tick, and must not feed the simulation.
    time_tick = platform::GetTickCount() / 30;
    cursor_rhythm();
    const bool paused = GameTickHooks.GamePaused && GameTickHooks.GamePaused();
    // Orders are also taken from the frame step during a pause, so they do not have to wait for
    // the next game tick.
    if (paused || MultiPaused) zpracuj_nove_prikazy();
    call(GameTickHooks.zpracuj_hlasky);
    call(GameTickHooks.draw_prepare);
    call(GameTickHooks.CenterViewScrolling);
}

// Turns the script's result into the code HandleEndOfMission switches on; 0 means the mission goes
// on. A loss (-1) asks the player and a win (1) shows the debriefing, so both can change the code;
// other values pass through unchanged.
int32_t CheckMissionResult() {
    if (!GameTickHooks.mission_result) return 0;
    const std::optional<TMissionResult> result = GameTickHooks.mission_result();
    if (!result) return 0;
    const int32_t r = result->code;
    if (r == -1) {
        auto text = [](int32_t n) {
            return GameTickHooks.LangGetString ? GameTickHooks.LangGetString(n) : std::u16string();
        };
        std::vector<std::u16string> answers{text(596)};
        // The second answer exists only after a quicksave, which shifts the ones behind it; the
        // return below makes up for that.
        if (was_quicksaved) answers.push_back(text(595));
        answers.push_back(text(590));
        answers.push_back(text(592));
        std::u16string question;
        if (GameTickHooks.mission_strings) {
            const std::vector<std::u16string> lines = GameTickHooks.mission_strings();
            // A missing key line gives index -1, so the question is the first line.
            int64_t at = -1;
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i] == u"| " + result->key) {
                    at = static_cast<int64_t>(i);
                    break;
                }
            if (at + 1 < static_cast<int64_t>(lines.size()))
                question = lines[static_cast<size_t>(at + 1)];
        }
        if (!question.empty() && question.back() != u'.') question += u'.';
        question += u" " + text(605);
        const int32_t g =
            GameTickHooks.GameDialog ? GameTickHooks.GameDialog(question, answers) : 0;
        // Both forms give an answer the same code. With four answers, indices 0 to 3 become -1 to
        // -4. With three, index 0 is -1, but 1 and 2 become -3 and -4, skipping the -2 of the
        // absent quicksave answer. A missing dialog counts as index 0.
        if (was_quicksaved) return -(g + 1);
        return g == 0 ? -1 : -(g + 2);
    }
    if (r == 1) {
        if (GameTickHooks.in_campaign && GameTickHooks.in_campaign()) {
            int32_t medals = GameTickHooks.gained_medals ? GameTickHooks.gained_medals() : 0;
            // The hook is only ever given 0 to 3 medals, whatever gained_medals returns.
            medals = std::clamp(medals, 0, 3);
            call(GameTickHooks.campaign_won, medals);
        } else {
            call(GameTickHooks.save_output);
        }
        const int32_t button =
            GameTickHooks.ShowMissionDebriefing ? GameTickHooks.ShowMissionDebriefing() : 0;
        // The debriefing button can replace the win: 700 leaves the game like the last answer
        // after a loss, 701 and 702 go on through CampGo, and any other button keeps 1.
        if (button == 700) return -4;
        if (button == 701 || button == 702) return 4;
        return 1;
    }
    return r;
}

// Acts on end_of_mission, which must already be set. A code without a case here changes nothing.
void HandleEndOfMission() {
    auto& h = GameTickHooks;
    auto leave = [&] {
        call(h.CloseGame);
        call(h.LeaveGameHook);
    };
    switch (end_of_mission) {
    case -1:
        // The codes -1 to -3 send the form command with the same number as the text of the answer
        // that was chosen.
        call(h.FormCommand, 596);
        break;
    case -2:
        call(h.FormCommand, 595);
        break;
    case -3:
        call(h.FormCommand, 590);
        break;
    case -4:
        call(h.HideGameScreen);
        leave();
        break;
    case 1:
        call(h.HideGameScreen);
        break;
    case 2:
        call(h.HideGameScreen);
        play_special_video = true;
        leave();
        break;
    case 3:
        call(h.HideGameScreen);
        display_victory_screen = true;
        leave();
        break;
    case 4:
        // The old game is stopped and closed before CampGo and run_game bring up the next one.
        call(h.stop_game);
        call(h.CloseGame);
        call(h.CampGo);
        call(h.run_game);
        call(h.FormCommand, 701);
        break;
    default:
        break;
    }
}

// Settles a checksum mismatch by majority. A player who agrees with the most common value plays
// on; one who does not gets mission result 10.
void DoresChybnyMultiplayerCrc() {
    if (!Multiplayer || !chybnymultiplayercrc) return;
    // The logs are dumped once for each dispute, at the first tick that sees it, before the wait
    // below.
    if (!DebugLogsDumped) {
        call(GameTickHooks.DebugLogsDump);
        DebugLogsDumped = true;
    }
    const tcrc& r = *chybnymultiplayercrc;
    // Gives the other players' checksums time to arrive: for a mismatch at tick 200 the vote is
    // held at tick 301. The wait does not advance while stop_action holds the counter.
    if (r.tick + 100 >= tick) return;
    // The limit of 12 is the size of the tcrc arrays indexed below.
    const int32_t players = std::clamp(MultiDef.PlayerCount, 0, 12);
    auto value = [&](int32_t j) {
        return r.received[static_cast<size_t>(j)] ? r.values[static_cast<size_t>(j)] : 0;
    };
    // Only the positions that send checksums vote: alive players, not a dedicated host.
    auto votes = [&](int32_t j) {
        const auto& p = MultiDef.Players[static_cast<size_t>(j)];
        return p.Alive && !p.IsDedi && r.received[static_cast<size_t>(j)];
    };
    int32_t best_count = 0, best_value = 0;
    for (int32_t j = 0; j < players; ++j) {
        if (!votes(j)) continue;
        int32_t count = 0;
        for (int32_t k = 0; k < players; ++k)
            if (votes(k) && value(k) == value(j)) ++count;
        // The strict comparison lets the lowest position win a tie, so all peers with the same
        // data pick the same value. Values 5, 7, 7 give 7, while 5, 5, 7, 7 give 5.
        if (count > best_count) {
            best_count = count;
            best_value = value(j);
        }
    }
    const int32_t mine = std::clamp(MultiDef.PlayersMyPos, 0, 11);
    if (best_count > 0 && best_value == value(mine)) {
        // Clearing both lets a later mismatch start again with its own log dump.
        chybnymultiplayercrc = nullptr;
        DebugLogsDumped = false;
        return;
    }
    call(GameTickHooks.set_mission_result, 10, std::u16string());
}

// Formats at 35 ticks a second: 2100 make a minute and 126000 an hour. So 4000 ticks give "1:54"
// and -4000 "-1:54"; hours appear only when above zero, as in "1:00:00". Widening before taking
// the absolute value keeps the lowest int32 from overflowing.
void ticks_to_str(int32_t ticks, std::u16string& text) {
    const int64_t a = std::llabs(int64_t{ticks});
    const int64_t seconds = (a / 35) % 60, minutes = (a / 2100) % 60, hours = a / 126000;
    auto two = [](int64_t v) {
        return (v < 10 ? std::string("0") : std::string()) + std::to_string(v);
    };
    std::string s = hours > 0 ? std::to_string(hours) + ":" + two(minutes) + ":" + two(seconds)
                              : std::to_string(minutes) + ":" + two(seconds);
    if (ticks < 0) s = "-" + s;
    text = ascii(s);
}

void get_counter(const std::u16string& id, const std::vector<TScriptItem>& list, size_t& position,
                 std::u16string& text) {
    size_t at = CounterTexts.size();
    for (size_t i = 0; i < CounterTexts.size(); ++i)
        if (CounterTexts[i] == id) {
            at = i;
            break;
        }
    // The template is the line after the id, so an unknown id and an id on the last line both end
    // here. Neither this return nor the next moves `position`, so the caller then shows the
    // counter's values as lines of their own.
    if (at + 1 >= CounterTexts.size()) {
        text = u"Invalid Counter";
        return;
    }
    const std::u16string& model = CounterTexts[at + 1];
    if (blank(model)) {
        text = u"Nil Counter";
        return;
    }
    text = u"^FFFFFF" + trimmed_left(model);
    std::u16string previous;
    // Each pass replaces one placeholder; replaced text is never searched again.
    size_t from = 0;
    while (true) {
        const size_t p = text.find(u'%', from);
        // A lone % at the end of the template stays as it is.
        if (p == std::u16string::npos || p + 1 >= text.size()) break;
        const char16_t letter = text[p + 1];
        const bool has = position < list.size();
        std::u16string value;
        switch (letter) {
        case u'c':
            value = has ? (GameTickHooks.better_side_color
                               ? GameTickHooks.better_side_color(item_number(list[position]))
                               : u"")
                        : u"^FFFFFF";
            break;
        case u'd':
            value = has ? ascii(std::to_string(item_number(list[position]))) : u"0";
            break;
        case u'p':
            value = has && GameTickHooks.player_name
                        ? GameTickHooks.player_name(item_number(list[position]))
                        : u"";
            break;
        case u's':
            value = has ? item_text(list[position]) : u"";
            break;
        case u't':
            if (has)
                ticks_to_str(item_number(list[position]), value);
            else
                value = u"0:00";
            break;
        default:
            // Any other letter repeats the last value without taking an item: "%d of %x" with 7
            // gives "7 of 7". Before the first value it gives nothing.
            value = previous;
            break;
        }
        const bool takes =
            letter == u'c' || letter == u'd' || letter == u'p' || letter == u's' || letter == u't';
        // When the list runs out, placeholders fall back to their defaults and `position` stays at
        // the end.
        if (takes && has) ++position;
        if (takes) previous = value;
        text.replace(p, 2, value);
        from = p + value.size();
    }
}

void ProcessDebugStrings() {
    nrvypisu = 0;
    if (Multiplayer && (chybnymultiplayercrc || SyncLostCount > 0)) {
        // The sync message takes the first slot, leaving 14 for the script's strings.
        rvypisy[0] = IsSyncLostNow ? u"^FFFFFFSync Lost (" + ascii(std::to_string(SyncLostChance)) +
                                         u", " + ascii(std::to_string(SyncLostCount)) + u")"
                                   : u"^FFFFFFIn Sync but was Lost (" +
                                         ascii(std::to_string(SyncLostCount)) + u")";
        nrvypisu = 1;
    }
    if (!GameTickHooks.display_strings) return;
    const std::optional<std::vector<TScriptItem>> list = GameTickHooks.display_strings();
    if (!list) return;
    size_t i = 0;
    while (i < list->size() && nrvypisu < kMaxDebugStrings) {
        const TScriptItem& item = (*list)[i++];
        std::u16string line = item_text(item);
        if (!item.is_number && !line.empty() && line[0] == u'#') {
            std::u16string expanded;
            // get_counter moves `i` past the values it used. For "#score", 5, 9 with a template
            // holding one %d, the 5 goes into the counter and the 9 becomes the next line.
            get_counter(line.substr(1), *list, i, expanded);
            line = expanded;
        }
        rvypisy[static_cast<size_t>(nrvypisu++)] = line;
    }
}

namespace {

// Raises the script events first and destroys last, because the events are built from the unit's
// fields. Buildings get only events 2 and 70, which humans and vehicles receive after their own 26
// or 27.
void destroy_with_events(TQVUnit* u) {
    auto& h = GameTickHooks;
    const TQVHuman* p = as_human(u);
    const TQVVehicle* v = as_vehicle(u);
    if (p) {
        // A human carries 37 during the events and is put back to -1 just before destruction.
        u->umira = 37;
        call(h.sail_event, 26,
             std::vector<int32_t>{u->cislo, u->strana, u->narod, u->xs, u->ys, u->smer, p->pohlavi,
                                  p->povolani});
    } else if (v) {
        call(h.sail_event, 27,
             std::vector<int32_t>{u->cislo, u->strana, u->narod, u->xs, u->ys, u->smer, v->podvozek,
                                  v->controler, v->motor, v->zbran});
    }
    call(h.sail_event, 2, std::vector<int32_t>{u->cislo});
    call(h.sail_event, 70, std::vector<int32_t>{u->cislo, u->strana_postrelila, u->kdo_postrelil});
    if (v) {
        // The driver gets the two general events as well, with its own attacker fields, but is not
        // destroyed by this function.
        if (TQVUnit* d = v->driver) {
            call(h.sail_event, 2, std::vector<int32_t>{d->cislo});
            call(h.sail_event, 70,
                 std::vector<int32_t>{d->cislo, d->strana_postrelila, d->kdo_postrelil});
        }
    }
    if (p) u->umira = -1;
    if (UnitSimHooks.destroy_unit) UnitSimHooks.destroy_unit(*u);
}

// Called every tick for a placed building at zero health. It may only add an explosion and return;
// the building goes once umira falls below -20, or at once when Dismantlement is above 0.
void remove_building(TQVBuilding* b) {
    auto& h = GameTickHooks;
    const tdefbuilding* def =
        b->druh < defbuildings.buildings.size() ? &defbuildings.buildings[b->druh] : nullptr;
    const bool dismantled = b->Dismantlement > 0;
    if ((b->umira == -1 && !dismantled) || b->DismantleLife < 1000) {
        const int32_t flek = def ? def->flek_type : 0;
        // A `druh` beyond the table leaves flek at 0 and so lands here too.
        if (flek != 1 && flek != 2) AssertionFailure("Assertion failure", __FILE__, __LINE__);
        call(h.vybuch_generuj, b->xs, b->ys, 6, flek == 1 ? 10 : 8);
    }
    if (!(b->umira < -20 || dismantled)) return;
    call(h.LogUnitKilled, *b, static_cast<int32_t>(b->strana_postrelila));
    int32_t distance = dismantled ? 1 : 2;
    std::array<int32_t, 4> material{};
    if (h.building_material) material = h.building_material(*b, distance);
    if (!dismantled) {
        if (b->suspend != 18) call(h.ExplosionEffect_on_hexes, *b);
    }
    // Copied out because `b` must not be read after destroy_with_events, while the material and
    // the spawned units still need its place and owner.
    const int32_t x = b->xs, y = b->ys, side = b->strana, nation = b->narod;
    const int32_t spawn = def ? def->spawnondeath : 0, count = def ? def->spawnondeathcount : 0;
    destroy_with_events(b);
    if (material[1] > 0 || material[2] > 0 || material[3] > 0)
        call(h.MaterialOut, x, y, material, distance);
    // Only a destroyed building leaves units behind; a dismantled one gives material alone.
    if (!dismantled && spawn > 0 && count > 0)
        for (int32_t i = 0; i < count; ++i)
            call(h.SpawnUnit, static_cast<int32_t>(spawn), side, nation, x, y);
}

} // namespace

void OdstranMrtvoly() {
    auto& h = GameTickHooks;
    // Slots are numbered from 1 and may be empty.
    for (int32_t i = 1; i <= njednotek; ++i) {
        prefetch_unit_line(i + kUnitLinesAhead);
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->health != 0) continue;
        if (const TQVHuman* p = as_human(u)) {
            // Humans and animals go at exactly -1; other vehicles explode at -1 and stay as wrecks
            // until below -20.
            if (u->umira != -1) continue;
            // The corpse is made while the unit still exists, and not for a human with jeuvnitr
            // set.
            if (!p->jeuvnitr) call(h.create_corpse, *u, 1);
            call(h.LogUnitKilled, *u, static_cast<int32_t>(u->strana_postrelila));
            destroy_with_events(u);
        } else if (const TQVVehicle* v = as_vehicle(u)) {
            const bool animal = v->typ_vozidla == typvozidla_zvire;
            if (u->umira == -1) {
                if (animal) {
                    call(h.create_corpse, *u, 2);
                    call(h.LogUnitKilled, *u, static_cast<int32_t>(u->strana_postrelila));
                    destroy_with_events(u);
                    continue;
                }
                call(h.vybuch_generuj, u->xs, u->ys, 6, 1);
            } else if (!animal && u->umira < -20) {
                call(h.ExplosionEffect_on_hexes, *u);
                call(h.LogUnitKilled, *u, static_cast<int32_t>(u->strana_postrelila));
                destroy_with_events(u);
            }
        } else if (TQVBuilding* b = as_building(u)) {
            remove_building(b);
        }
    }
    // Collected first and destroyed after the walk, so that destroying a crate cannot upset the
    // list being followed.
    std::vector<TQVUnit*> expired;
    for (tjednabedna* c = seznam_beden; c; c = c->next) {
        TQVUnit* crate = c->obj;
        if (!crate || crate->umira >= 0) continue;
        // A crate at -1 drops by one a tick to -16 and is destroyed on the tick after that. Crates
        // at 0 or above are left alone.
        if (crate->umira < -15)
            expired.push_back(crate);
        else
            --crate->umira;
    }
    for (TQVUnit* crate : expired)
        if (UnitSimHooks.destroy_unit) UnitSimHooks.destroy_unit(*crate);
}

// Also resets end_of_mission, was_quicksaved and CounterTexts, which are not defined among the
// globals above. The tick counter, stop_action and MultiDef are not touched, so the session start
// has to set them itself.
void ResetGameTickState() {
    end_of_mission = 0;
    DisableSailTick = false;
    MultiPaused = false;
    MultiPausedTicks = 0;
    LastCursorTick = 0;
    music_mute = 0;
    ingame_video = false;
    time_tick = 0;
    was_quicksaved = false;
    play_special_video = display_victory_screen = false;
    rvypisy.fill(std::u16string());
    nrvypisu = 0;
    CounterTexts.clear();
    mcrc.reset();
    // Cleared along with mcrc, so that no pointer into the freed checksums remains.
    chybnymultiplayercrc = nullptr;
    SyncLostCount = SyncLostChance = 0;
    IsSyncLostNow = false;
    SyncLostTick = 0;
    DebugLogsDumped = false;
}

} // namespace kelm

// Voice exclamations; see exclamations.h.
#include "sound/exclamations.h"

#include "core/diag/debug_log.h"
#include "core/sound/sound_system.h"
#include "core/startup/global_routines.h"
#include "core/text/wide_string.h"
#include "map/experience.h"
#include "map/fog_of_war.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/media_rules.h"
#include "rules/name_tables.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/tick/game_tick.h"
#include "sound/game_music.h"
#include "sound/game_sounds.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>

namespace kelm {

// Turns unit events into spoken lines. ProcessExclamation applies the global gates, Choose maps
// the event to a kind and a speaker, Exclamation settles which human talks, GetExclamationIdent
// draws a recording name, and Say plays it and may publish the title with the face. A kind of 0 or
// an empty ident ends the chain in silence. The steps share each human's zvuk, which holds the id
// of the speaker's current sound, and the last_title and last_unit_say_sail globals that Say
// updates.
const std::string PathAmExclamations = "AM\\Exclamations\\";
const std::string PathArExclamations = "AR\\Exclamations\\";
const std::string PathRuExclamations = "RU\\Exclamations\\";
const std::string PathNatureExclamations = "Nature\\";

bool SpecEnableExclamations = false;
bool SailDisableExclamations = false;
bool ExclamationsInVideo = false;

namespace {

// The order characters the table names.
constexpr int32_t kFire = '*', kAttack = 'A', kPlace = 'p', kAttackPlace = '|', kBuild = 'B',
                  kMove = 'M', kAggressiveMove = 'a', kTame = 'T', kResearch = 'i', kLink = 'l';

// The table is used from index 1, so 0, negative and too large numbers give null, and callers
// treat that as no kind.
const tExclamation* Kind(int32_t k) {
    return k >= 1 && k <= MaxExcamations ? &defExclamations[size_t(k)] : nullptr;
}

// A speaker with one of these two voices stays silent for kinds chosen with commander false;
// Exclamation makes that test.
bool Commander(const TQVHuman& h) {
    return h.Voice == 101 || h.Voice == 201;
}

// A negative id stands for no sound, so a unit that never spoke and a run without a sound system
// both count as silent.
bool Plays(int32_t id) {
    return id >= 0 && Sound && Sound->Playing(id);
}

// Vehicles and buildings are always ready. A human must have health above 250, so exactly 250
// already fails, and must not be asleep by Slept.
bool Ready(const TQVUnit& u) {
    const TQVHuman* h = as_human(&u);
    return !h || (h->health > 250 && h->Slept == 0);
}

// Every call consumes a number from the stream, so callers put their cheap conditions first and
// draw only when the outcome still matters.
bool Chance(int32_t limit) {
    return rand_hlasky(100) < limit;
}

// The kind an event gives (0 none), its commander argument and its speaker.
struct TChoice {
    int32_t kind = 0;
    bool commander = false;
    TQVUnit* speaker = nullptr;
};

// A default TChoice means nobody speaks. The say helper makes obj the speaker unless another unit
// is named, which is how a selected vehicle or building answers through someone inside it or
// controlling it.
TChoice Choose(int32_t at, TQVUnit& obj, int32_t p1, int32_t p2, bool force) {
    TQVHuman* human = as_human(&obj);
    TQVVehicle* vehicle = as_vehicle(&obj);
    TQVBuilding* building = as_building(&obj);
    const bool ready = Ready(obj);
    const int32_t n = obj.cislo;
    auto say = [&](int32_t kind, bool commander, TQVUnit* who = nullptr) {
        return TChoice{kind, commander, who ? who : &obj};
    };
    switch (at) {
    case at_SelectUnit:
        if (!ready) return {};
        if (human) {
            const ttaskkind task = human->ukol ? human->ukol->druh : ukolnic;
            if (task == ukolSpaceShifting || task == ukolTimeShifting || task == ukolutok ||
                task == ukolutoknamisto)
                return say(2, false);
            // Someone inside a vehicle answers with kind 3 and someone inside any other container
            // with kind 5, the same kinds that selecting the vehicle or building itself leads to.
            if (!human->jeuvnitr) return say(1, false);
            return say(as_vehicle(human->jeuvnitr) ? 3 : 5, false);
        }
        if (vehicle) {
            // The control mode decides who answers: mode 2 needs a Remote_driver and mode 1 a
            // driver. Any other combination leaves the vehicle silent.
            if (vehicle->controler == 2 && vehicle->Remote_driver)
                return say(4, false, vehicle->Remote_driver);
            if (vehicle->controler == 1 && vehicle->driver) return say(3, false, vehicle->driver);
            return {};
        }
        if (building && building->nuvnitr > 0) {
            // Occupants sit in slots from 1, hence the added one, and the count is capped so that
            // the index stays within maxuvnitr. With three inside, the draw picks slot 1, 2 or 3;
            // an empty slot gives no answer.
            const int32_t count = std::min<int32_t>(building->nuvnitr, maxuvnitr);
            const int32_t occupant = rand_hlasky(count) + 1;
            TQVUnit* inside = building->uvnitr[static_cast<size_t>(occupant)];
            if (inside) return say(5, false, inside);
        }
        return {};
    case at_Order:
        if (!obj.odhrace) return {};
        // Once a further task is queued behind the current one, orders go unanswered unless
        // forced, so a chain of orders does not bring an answer for each.
        if (obj.ukol && obj.ukol->dalsi && p1 != ex_force) return {};
        switch (p2) {
        case kFire:
        case kAttack:
        case kPlace:
        case kAttackPlace:
            return say(9, true);
        case kBuild:
            return say(10, false);
        case kMove:
        case kAggressiveMove:
            return say(7, false);
        case kTame:
            return say(13, false);
        case kResearch:
            return say(12, false);
        case kLink:
            return say(11, false);
        default:
            return say(6, false);
        }
    case at_Order_completed:
        if (!ready) return {};
        switch (p1) {
        case ex_generic:
            // The chance is drawn only when no task is left, so a unit with more work queued
            // neither speaks nor uses up a random number.
            return !obj.ukol && Chance(ex_prob_order_completed) ? say(16, false) : TChoice{};
        case ex_ApemanTamed:
            return say(24, true);
        case ex_TigerTamed:
            return say(26, true);
        case ex_MastodontTamed:
            return say(25, true);
        case ex_BuildingCaptured:
            return say(28, true);
        case ex_VehicleCaptured:
            return say(27, true);
        case ex_BuildingComplete:
        case ex_UpgradeComplete:
            return say(20, true);
        case ex_ResearchComplete:
            return say(23, true);
        case ex_VehicleConstructed:
            return say(21, true);
        case ex_HealingComplete:
            return say(22, true);
        case ex_EnteringVehicle:
            return say(18, false);
        case ex_MovementCompleted:
            return Chance(ex_prob_after_movement) ? say(17, false) : TChoice{};
        case ex_order_completed_after_combat:
            return say(19, true);
        default:
            return {};
        }
    case at_Order_move_in_group:
        return ready ? say(8, false) : TChoice{};
    case at_in_combat: {
        if (!ready || !human) return {};
        const int32_t cl = human->povolani;
        if (cl == cl_soldier) return say(30, true);
        if (cl == cl_sniper) return say(31, true);
        if (cl == cl_mortarer) return say(33, true);
        if (cl == cl_bazooker) return say(32, true);
        return say(29, true);
    }
    case at_skill_up:
        if (!ready || !human) return {};
        if (p1 == ex_combat) return say(44, true);
        if (p1 == ex_engineering) return say(46, true);
        if (p1 == ex_mechanical) return say(45, true);
        if (p1 == ex_scientistical) return say(47, true);
        return {};
    case at_discovery:
        if (!ready) return {};
        if (p1 == ex_oil) return say(41, true);
        if (p1 == ex_kelmite) return say(40, true);
        if (p1 == ex_crate) return say(39, true);
        if (p1 == ex_enemy) return say(43, true);
        if (p1 == ex_new_character) return say(42, true);
        return {};
    case at_under_attack:
        // Force overrides readiness here, so a badly hurt or sleeping human can still cry out.
        // Vehicles and buildings react to ex_generic alone.
        if (!ready && !force) return {};
        if (p1 == ex_generic) return say(34, true);
        if (!human) return {};
        if (p1 == ex_hit) return say(35, true);
        if (p1 == ex_hit75) return say(36, true);
        if (p1 == ex_hit50) return say(37, true);
        return {};
    case at_imposible_order:
        if (!ready || !obj.odhrace) return {};
        // Adding the unit number staggers the units over the period: with a period of 30, unit 7
        // gets its turn at ticks 23, 53 and 83. The 64-bit sum cannot overflow however large the
        // tick is.
        if ((int64_t(tick) + n) % ex_time_imposible_order == 0 && Chance(ex_prob_imposible_order))
            return say(15, false);
        return {};
    case at_others: {
        if (!ready) return {};
        // Force, or the unit's turn in the period and the chance.
        auto due = [&](int64_t spread, int32_t period, int32_t prob) {
            return force || ((int64_t(tick) + spread) % period == 0 && Chance(prob));
        };
        switch (p1) {
        case ex_cannot_exit_building:
            return due(34 * int64_t(n), ex_time_cannot_exit, ex_prob_cannot_exit) ? say(48, true)
                                                                                  : TChoice{};
        case ex_deposit_destroyed:
            return due(n, 140, 40) ? say(49, true) : TChoice{};
        case ex_deposit_contaminated:
            return due(n, ex_time_deposit_contaminated, ex_prob_deposit_contaminated)
                       ? say(50, true)
                       : TChoice{};
        case ex_fuel_low_warning:
            return due(34 * int64_t(n), ex_time_low_fuel, ex_prob_low_fuel) ? say(51, true)
                                                                            : TChoice{};
        case ex_out_of_fuel:
            return due(34 * int64_t(n), ex_time_out_of_fuel, ex_prob_out_of_fuel) ? say(52, true)
                                                                                  : TChoice{};
        case ex_idle:
            return due(34 * int64_t(n), ex_time_idle, ex_prob_idle) ? say(38, false) : TChoice{};
        case ex_upon_arrival:
            return say(53, true);
        default:
            return {};
        }
    }
    }
    return {};
}

// The exclamations' own look-up: the four voice folders in turn, else "Nature\" unresolved.
std::string ExclamationWaveName(const std::string& WaveName) {
    for (const std::string* path :
         {&PathAmExclamations, &PathArExclamations, &PathRuExclamations, &PathNatureExclamations}) {
        std::string name = *path + WaveName;
        if (GetSndExists2(name)) return name;
    }
    // This name may not exist; Say checks the file again before playing and falls back to a
    // simulated sound.
    return PathNatureExclamations + WaveName;
}

} // namespace

// A group answer drops the task kind, while a single unit passes it as the command character that
// Choose compares with the order constants.
void PlayOrderAnswer(TQVUnit& unit, bool group, ttaskkind kind) {
    if (group)
        ProcessExclamation(at_Order_move_in_group, &unit, ex_none, 0, false);
    else
        ProcessExclamation(at_Order, &unit, ex_other, kind, false);
}

// All gates stand before Choose, so a suppressed event takes nothing from the random stream.
void ProcessExclamation(int32_t ActionType, TQVUnit* obj, int32_t Param1, int32_t Param2,
                        bool Force) {
    if (loading || edit_mode) return;
    // SpecEnableExclamations lifts only DisableExclamations; SailDisableExclamations silences
    // everything regardless.
    if ((DisableExclamations && !SpecEnableExclamations) || SailDisableExclamations) return;
    if (!ExclamationsInVideo && (stop_talking || ingame_video)) return;
    if (tick < 10) return;
    // While the unit named here is still talking, every other event is dropped, not queued. Say
    // resets the number to 0 once another line has been handled.
    if (last_unit_say_sail > 0) {
        TQVUnit* speaker = unit_by_number(last_unit_say_sail);
        if (speaker && speaker->zvuk != -1 && Plays(speaker->zvuk)) return;
    }
    if (!obj) return;
    const TQVHuman* human = as_human(obj);
    // Only humans of class types 1 to 6 may speak. The test does not touch vehicles and buildings,
    // whose speaker is found later.
    if (human) {
        const int32_t type = static_cast<int32_t>(get_class_type(*obj));
        if (type < 1 || type > 6) return;
    }
    // A human in the middle of a line ignores new events, except an impossible order, which goes
    // on to Say and cuts the old line off there.
    if (ActionType != at_imposible_order && human && obj->zvuk != -1 && Plays(obj->zvuk)) return;
    const TChoice choice = Choose(ActionType, *obj, Param1, Param2, Force);
    if (choice.kind > 0) Exclamation(choice.kind, choice.speaker, choice.commander);
}

void Exclamation(int32_t ExclamationType, TQVUnit* obj, bool Commander_) {
    if (!obj) return;
    // The driver goes before the remote driver. A vehicle with neither, or a building passed in
    // directly, has no human to speak and stays silent.
    if (const TQVVehicle* v = as_vehicle(obj)) {
        if (v->driver)
            obj = v->driver;
        else if (v->Remote_driver)
            obj = v->Remote_driver;
    }
    TQVHuman* speaker = as_human(obj);
    if (!speaker) return;
    if (!Commander_ && Commander(*speaker)) return;
    // The call may replace ExclamationType with another kind, so the look-up of the kind must come
    // after it: the Enemy, Display and Log flags belong to the kind actually spoken.
    std::string ident =
        GetExclamationIdent(ExclamationType, speaker->Voice, GetHeroNameOverride(*speaker));
    const tExclamation* kind = Kind(ExclamationType);
    if (!kind) return;
    // Units of side 0 and of sides other than the player's are heard only for kinds marked Enemy.
    if ((speaker->strana == 0 || speaker->strana != ktery_hrac) && !kind->Enemy) return;
    // The face shows only when no title is up, so a later line cannot replace one still displayed;
    // its sound plays all the same.
    const bool face = kind->Display && last_title_ident == -1;
    if (ident.empty()) return;
    const std::u16string text = exclamation_subtitle(ident);
    Say(*speaker, "EX_" + ident, text, face);
    if (!text.empty() && kind->Log && ConsoleAddLineHook)
        ConsoleAddLineHook(Utf16ToUtf8(Get_jmeno(speaker->jmeno) + u": " + text));
}

// The first matching entry wins. An unknown number gives an empty name, which makes
// GetExclamationIdent give up.
std::string GetHeroName(int32_t HeroNumber) {
    const int32_t count = std::clamp<int32_t>(defVoicesCount, 0, MaxVoices);
    for (int32_t i = 1; i <= count; ++i)
        if (defvoices[size_t(i)].Hero == HeroNumber) return defvoices[size_t(i)].Name;
    return {};
}

// Earlier variants are favoured: two split 67 to 33, three split 50, 33 and 17, so a draw of 60
// among three gives variant 2. Other counts are drawn evenly, and an unknown kind gives 0, which
// no list matches.
int32_t GetProbNumber(int32_t ExclamationType) {
    const tExclamation* kind = Kind(ExclamationType);
    if (!kind) return 0;
    switch (kind->ProbsCount) {
    case 1:
        return 1;
    case 2:
        return rand_hlasky(100) < 67 ? 1 : 2;
    case 3: {
        const int32_t r = rand_hlasky(100);
        return r < 50 ? 1 : r < 83 ? 2 : 3;
    }
    default:
        return rand_hlasky(kind->ProbsCount) + 1;
    }
}

// The result joins kind name, hero name and variant number, so kind "Hit", hero "Bob" and variant
// 2 give "Hit-Bob-2". ExclamationType is also an output, since an item may redirect to another
// kind.
std::string GetExclamationIdent(int32_t& ExclamationType, int32_t HeroNumber,
                                const std::string& HeroNameOverride) {
    // An override changes only the name in the result; the items are still matched by HeroNumber.
    const std::string hero = HeroNameOverride.empty() ? GetHeroName(HeroNumber) : HeroNameOverride;
    if (hero.empty()) return {};
    int32_t p = GetProbNumber(ExclamationType);
    // A list number beyond the ten a kind has is no list.
    auto list = [](int32_t kind, int32_t number) -> const tProbs* {
        const tExclamation* k = Kind(kind);
        return k && number >= 1 && number <= MaxProbs ? &k->Prob[size_t(number)] : nullptr;
    };
    const tProbs* probs = list(ExclamationType, p);
    if (!probs) return {};
    std::string result;
    const int32_t items = std::min<int32_t>(probs->ProbItemsCount, MaxProbItems);
    for (int32_t j = 1; j <= items; ++j) {
        const tProbItem& item = probs->ProbItems[size_t(j)];
        // Only the first item for this hero counts, because the loop breaks after it even when it
        // yields no name.
        if (item.Hero != HeroNumber) continue;
        if (item.Voice == 0) {
            result = Kind(ExclamationType)->Name;
        } else if (item.Voice > 0 && item.Voice <= defExclamationsCount) {
            // A positive Voice borrows the recording of that kind, and the variant is drawn anew
            // because its count may differ. The borrowed list must hold a recording of its own,
            // Voice 0, at the same position j; a second redirection is not followed.
            ExclamationType = item.Voice;
            p = GetProbNumber(ExclamationType);
            const tProbs* other = list(ExclamationType, p);
            if (other && j <= std::min<int32_t>(other->ProbItemsCount, MaxProbItems) &&
                other->ProbItems[size_t(j)].Voice == 0)
                result = Kind(ExclamationType)->Name;
        }
        break;
    }
    if (result.empty()) return {};
    return result + "-" + hero + "-" + std::to_string(p);
}

// An empty customsound means no override, and the name then comes from the voice table.
std::string GetHeroNameOverride(const TQVHuman& human) {
    if (human.povolani > maxclasses) return {};
    return defhumans.classes[human.povolani].customsound;
}

void Say(TQVUnit& obj, std::string WaveName, const std::u16string& LangString, bool Face) {
    if (stop_talking) return;
    TQVHuman* human = as_human(&obj);
    if (!human) return;
    // A human has one speech sound at a time, and zvuk is about to be overwritten, so the old
    // sound is stopped while its id is still known.
    if (Plays(human->zvuk) && Sound) Sound->Stop(human->zvuk);
    // The speaker's own nation folder is tried first, so a name present in several folders
    // resolves to the right one; the general search runs only when it is missing there.
    const std::string& path = human->narod == 1   ? PathAmExclamations
                              : human->narod == 2 ? PathArExclamations
                              : human->narod == 3 ? PathRuExclamations
                                                  : PathNatureExclamations;
    std::string found = path + WaveName;
    WaveName = GetSndExists2(found) ? found : ExclamationWaveName(WaveName);
    // A logging run notes who speaks which line, heard or not, as it does the hints.
    DebugLog(LOG_DX, "Speech: " + human->jmeno + ": " + WaveName);
    if (!Sound) {
        human->zvuk = -1;
    } else if (WaveName == "?" || !SoundFileExists(WaveName)) {
        // The simulated sound keeps zvuk busy as a real one would, so the checks for a talking
        // unit still work. Twenty characters last 2400, and the cap on the length keeps the
        // product within int32_t.
        human->zvuk = Sound->SimulateSound(
            int32_t(std::min<size_t>(LangString.size(), 1'000'000)) * 70 + 1000);
    } else if (human->strana == ktery_hrac) {
        // The player's own units are heard at speech volume wherever they stand; others are placed
        // by their position and use the effects volume.
        human->zvuk = Sound->Play(WaveName + ".wav", false, VolumeSpeech, false);
    } else {
        human->zvuk = Sound->PlayXY(WaveName + ".wav", balance_x(*human), balance_y(*human), false,
                                    VolumeEffects, false);
    }
    if (Face) {
        // The title is tied to the sound just started, so this must follow the playing above.
        last_title_ident = human->zvuk;
        last_title_radio = false;
        last_title_unit = human->cislo;
        last_title = LangString;
        last_title_face = true;
        last_title_name = true;
        nahrad_zavorky_mezerou(last_title);
    }
    last_unit_say_sail = 0;
}

} // namespace kelm

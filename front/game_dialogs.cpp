// The running game's questions, objectives, debriefing data and dialogue log; see
// game_dialogs.h.
#include "front/game_dialogs.h"

#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "core/text/lang_texts.h"
#include "front/app_quit.h"
#include "front/fake_forms.h"
#include "front/fps_limiter.h"
#include "front/script_screens.h"
#include "lua/lua_instance.h"
#include "lua/lua_strings.h"
#include "map/bases.h"
#include "map/stat_preview.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "platform/display/window.h"
#include "platform/utf.h"
#include "render/ogl_texture.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/world/battle_flags_scores.h"
#include "session/command/selection.h"
#include "session/control/saved_game.h"
#include "session/game_clock.h"

#include <algorithm>

namespace kelm {

// Turns questions and mission objectives into Lua calls that RunScriptForm shows and waits on, and
// keeps two records of the running game: debriefing figures by side and the player's message log.
// Debriefing holds one list per side, whose last item is still open: LogDebriefingEvent adds to
// it, while LogDebriefing appends a new one and then fills in the figures of the one before.
// ProcessDialogLogDblClick later acts on the entries DialogLog wrote, and relies on how the unit
// or hex was packed into the two parameters.
std::array<std::vector<TDebriefingItem>, 10> Debriefing;

namespace {

// The game draws its own arrow over a dialog; without the arrow's picture the system's stays.
void hide_system_cursor() {
    if (HlavniOknoHW && MouseSurf && MouseSurf->TextureID() != 0) HlavniOknoHW->ShowCursor(false);
}

std::string rgb(int32_t r, int32_t g, int32_t b) {
    return "RGB(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
}

bool placed_unit_hex(int32_t number, int32_t& x, int32_t& y) {
    if (number <= 0) return false;
    const TQVUnit* u = unit_by_number(number);
    if (!u || !u->placed) return false;
    x = u->xs;
    y = u->ys;
    return true;
}

void centre_view_on_hex(int32_t x, int32_t y) {
    int32_t px = 0, py = 0;
    hex_coordinates(x, y, px, py);
    // Puts the hex in the middle: at px 1000 in a view 800 wide the left edge becomes 600. A hex
    // near the origin can give a negative edge, px 100 giving -300, before NormalizeMvrXY runs.
    mvr.x = px - mvr.dx / 2;
    mvr.y = py - mvr.dy / 2;
    NormalizeMvrXY();
}

} // namespace

std::string GameDialogStatement(const std::u16string& question,
                                const std::vector<std::u16string>& answers, int32_t formId) {
    std::string list;
    for (size_t i = 0; i < answers.size(); ++i) {
        const std::u16string& a = answers[i];
        // One leading bar is a mark, not text: "|Yes" is shown as "Yes".
        const std::u16string shown = !a.empty() && a[0] == u'|' ? a.substr(1) : a;
        list += "[" + std::to_string(i + 1) + "]=" + SafeString_UTF8(shown) + ",";
    }
    return "FROMQV_SHOW_GAMEDIALOG({LIST={" + list + "},COUNT=" + std::to_string(answers.size()) +
           ",FORMID=" + std::to_string(formId) +
           ",QUESTION=" + SafeString_UTF8(Kelm2Ostr(question)) + "});";
}

int32_t GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers) {
    if (answers.empty()) return 0;
    // Before the interface runs (start-up) the system's box asks.
    if (!Desktop || !LUAScript || !LUAScript->IsOpen()) return ScriptGameDialog(question, answers);
    hide_system_cursor();
    // Answers are numbered from 1 in the statement, so taking 1 off gives the index into answers.
    // Escape is refused; a wait cancelled in another way gives 486 - 1 = 485, not -1.
    return RunScriptForm(false,
                         [&](int32_t id) { return GameDialogStatement(question, answers, id); }) -
           1;
}

int32_t GameDialog(const std::u16string& question, const TUnicodeStringList* answers) {
    std::vector<std::u16string> list;
    // A null list counts as empty, and the overload above then returns 0 without asking.
    if (answers)
        for (int32_t i = 0; i < answers->Count(); ++i)
            list.push_back(answers->Strings(i));
    return GameDialog(question, list);
}

std::string ObjectivesStatement(const std::vector<std::u16string>& lines, int32_t formId,
                                bool allowEnd) {
    std::string list;
    // Lives outside the loop, so a line without a known mark takes the colour of the line before
    // it: after an O line it is shown in 255,183,74, but with MODE 0. Black holds until the first
    // marked line.
    std::string colour = rgb(0, 0, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        const char16_t first = line.empty() ? u'\0' : line[0];
        int32_t mode = 0;
        bool struck = false;
        switch (first) {
        case u'T':
            mode = 1;
            colour = rgb(247, 255, 255);
            break;
        case u'N':
            mode = 2;
            colour = rgb(255, 229, 189);
            break;
        case u'O':
            mode = 3;
            colour = rgb(255, 183, 74);
            break;
        case u'X':
            mode = 4;
            colour = rgb(128, 6, 18);
            struck = true;
            break;
        default:
            break;
        }
        // The first character is dropped whether or not it was a known mark, and the rest is cut
        // at 2000 UTF-16 units. An empty line still gets its entry, so COUNT matches the list.
        const std::u16string name = line.size() > 1 ? line.substr(1, 2000) : std::u16string();
        list += "[" + std::to_string(i + 1) + "]={NAME=" + SafeString_UTF8(name) +
                ",COLOUR=" + colour + ",STRIKETHROUGH=" + (struck ? "true" : "false") +
                ",MODE=" + std::to_string(mode) + ",},";
    }
    return "FROMQV_MISSIONOBJECTIVES_SHOW({LIST={" + list +
           "},COUNT=" + std::to_string(lines.size()) + ",FORMID=" + std::to_string(formId) +
           ",ALLOW_END=" + (allowEnd ? "true" : "false") + "})";
}

void ShowMissionObjectives(const std::vector<std::u16string>& lines) {
    hide_system_cursor();
    // Copied before the wait, so the answer is judged by the same permission the dialog was shown
    // with, even if the flag changes meanwhile.
    const bool allowEnd = end_the_mission_allowed;
    const int32_t result =
        RunScriptForm(true, [&](int32_t id) { return ObjectivesStatement(lines, id, allowEnd); });
    // The player chose to end the mission.
    if (allowEnd && result == kObjectivesEndMission) SAIL_event(21);
}

void InitDebriefing() {
    for (auto& list : Debriefing)
        list.clear();
}

void LogDebriefing(bool Init) {
    InitDebriefingSides();
    // With Init set only empty lists get an item; otherwise a logged side gets a new one on each
    // call, and an unlogged side just its first.
    for (size_t side = 0; side < Debriefing.size(); ++side)
        if ((!Init && LogSides[side]) || Debriefing[side].empty()) Debriefing[side].emplace_back();
    if (Init || ktery_hrac < 0 || ktery_hrac > 9) return;
    // The player's own list sets the index for all sides. With 2 items K is 0, the item just
    // completed; with 1 item K is -1 and there is nothing to fill.
    const auto K = static_cast<int64_t>(Debriefing[static_cast<size_t>(ktery_hrac)].size()) - 2;
    if (K < 0) return;
    auto item = [&](size_t side) -> TDebriefingItem* {
        // A side whose list is too short for K is left out. The pointer stays valid, as no list
        // grows after this point.
        if (!LogSides[side] || static_cast<int64_t>(Debriefing[side].size()) <= K) return nullptr;
        return &Debriefing[side][static_cast<size_t>(K)];
    };
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVUnit* u = jednotky[n];
        if (!u || !u->placed || u->strana > 9) continue;
        TDebriefingItem* d = item(u->strana);
        if (!d) continue;
        if (u->FTyp == jednclovek) ++d->Humans;
        if (u->FTyp == jednvozidlo) ++d->Vehicles;
        if (u->FTyp == jednbudova) ++d->Buildings;
    }
    for (int32_t b = 1; b <= nbases; ++b) {
        const tbase* base = base_of(b);
        if (!base || !base->pool || base->side > 9) continue;
        TDebriefingItem* d = item(base->side);
        if (!d) continue;
        d->Crates = uint16_t(d->Crates + base->pool->mats[1]);
        d->Oil = uint16_t(d->Oil + base->pool->mats[2]);
        d->Kelmite = uint16_t(d->Kelmite + base->pool->mats[3]);
    }
    for (size_t side = 0; side < Debriefing.size(); ++side) {
        TDebriefingItem* d = item(side);
        if (!d) continue;
        const TSideStrength s = side_strength(static_cast<uint8_t>(side));
        d->HumansStrength = s.people;
        d->VehiclesStrength = s.vehicles;
        d->BuildingsStrength = s.buildings;
        if (side >= 1) d->MultiplayerScore = static_cast<uint32_t>(Multiplayer_score[side]);
    }
}

void LogDebriefingEvent(int32_t type, int32_t side, int32_t otherSide) {
    if (side < 0 || side > 9) return;
    auto& list = Debriefing[static_cast<size_t>(side)];
    // Until LogDebriefing has given the side its first item there is nowhere to put an event, and
    // it is dropped.
    if (list.empty()) return;
    list.back().Events.push_back({static_cast<uint8_t>(type), static_cast<uint8_t>(otherSide)});
}

void LogUnitKilled(const TQVUnit* unit, int32_t killer) {
    if (!unit) return;
    // A killer of -1 is booked as side 0, which then gets the event and the count.
    if (killer == -1) killer = 0;
    if (unit->narod == 0 && unit->strana == 0) return;
    int32_t lost = 0, kill = 0;
    int32_t* counters = nullptr;
    switch (unit->FTyp) {
    case jednclovek:
        lost = int32_t(TEventType::ev_human_killed);
        kill = int32_t(TEventType::ev_kill_human);
        counters = HumansKilled;
        break;
    case jednvozidlo:
        lost = int32_t(TEventType::ev_vehicle_destroyed);
        kill = int32_t(TEventType::ev_destroy_vehicle);
        counters = VehiclesKilled;
        break;
    case jednbudova:
        lost = int32_t(TEventType::ev_building_destroyed);
        kill = int32_t(TEventType::ev_destroy_building);
        counters = BuildingsKilled;
        break;
    default:
        return;
    }
    // A loss is noted from both sides. A human of side 2 killed by side 5 gives side 2
    // ev_human_killed with 5, gives side 5 ev_kill_human with 2, and raises HumansKilled[5].
    LogDebriefingEvent(lost, unit->strana, killer);
    LogDebriefingEvent(kill, killer, unit->strana);
    // Side 9 gets its event above but no count here.
    if (killer >= 0 && killer <= 8) ++counters[killer];
}

void DialogLog(const TQVUnit* unit, const std::u16string& text, int32_t type, int32_t action,
               int32_t Param1, int32_t Param2) {
    // Other sides' notices stay private; what is said is heard by all.
    if (unit && unit->strana != ktery_hrac && type != int32_t(TLogType::lt_Dialog)) return;
    // A logging run notes each line of the player's message log, as it does the hints.
    DebugLog(LOG_DX, "Message log: " + platform::Utf16ToUtf8(text));
    TDialogLog entry;
    entry.Text = text;
    entry.LogType = static_cast<uint8_t>(type);
    entry.LogAction = static_cast<uint8_t>(action);
    // With a unit, its number goes into Param2, where the double click looks for it, and Param1 is
    // -1; without one the two values pass through, as the hex for la_CenterOnPlace.
    entry.Param1 = unit ? -1 : Param1;
    entry.Param2 = unit ? unit->cislo : Param2;
    DialogsLog.push_back(std::move(entry));
}

void ProcessDialogLogDblClick(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(DialogsLog.size())) return;
    // A copy, so the entry stays usable after the wait in GameDialog even if DialogsLog has grown
    // meanwhile.
    const TDialogLog e = DialogsLog[static_cast<size_t>(index)];
    if (e.LogType == int32_t(TLogType::lt_Hint)) {
        // Text up to the first colon is cut, and without a colon the whole text is shown. The
        // entry's action still follows once the dialog is closed.
        const size_t colon = e.Text.find(u':');
        const std::u16string rest =
            colon == std::u16string::npos ? e.Text : e.Text.substr(colon + 1);
        GameDialog(u"\r" + rest, std::vector<std::u16string>{LangGetString(TID_msg_Ok)});
    }
    int32_t x = 0, y = 0;
    bool hex = false;
    switch (e.LogAction) {
    case int32_t(TLogAction::la_CenterOnUnit):
        hex = placed_unit_hex(e.Param2, x, y);
        break;
    case int32_t(TLogAction::la_SelectUnit):
        hex = placed_unit_hex(e.Param2, x, y);
        // The old selection is dropped only once the unit is known to be placed, so a double click
        // on a lost unit changes nothing.
        if (hex) {
            deselect_all();
            SelectUnit(unit_by_number(e.Param2), 0, false);
        }
        break;
    case int32_t(TLogAction::la_CenterOnPlace):
        hex = valid_hex(e.Param1, e.Param2);
        x = e.Param1;
        y = e.Param2;
        break;
    default:
        break;
    }
    if (hex) centre_view_on_hex(x, y);
}

} // namespace kelm

// The question, screen, selection, multiplayer-message and presentation-service built-ins (see
// presentation.h).
#include "sail/world/presentation.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "core/text/ini_file.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "map/experience.h"
#include "map/face_portrait.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"
#include "platform/path.h"
#include "rules/game_data.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/driver.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/qv_variables.h"
#include "sail/world/campaign_builtins.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/tick/game_tick_hooks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

namespace kelm {

// Answers script calls that ask questions, open selection, reward and medal screens, send
// messages, or start effects and load files. Most built-ins check or reshape their arguments and
// pass the request to a SailScreenHooks member, which is tested first, so an unset hook makes the
// call do nothing or return a plain default. Questions and medals take their wording from the
// mission's text lines, searched by a marker and an identifier. The two script-owned string lists
// live here between calls and are emptied by the reset that register_presentation_sail_functions
// adds, so registration has to come before any script runs.
TSailScreenHooks SailScreenHooks;

namespace {

// What the script last gave display_strings; it belongs to one script run.
tvalue SAILDisplayStrings;

void read_display_strings(tvalue& out) {
    copy_value(out, SAILDisplayStrings);
}
void write_display_strings(const tvalue& v) {
    copy_value(SAILDisplayStrings, v);
}

// What the script keeps in debug_strings for itself: nothing of the game reads it.
tvalue SAILDebugStrings;

// The lt_ values go to the dialog log as the type of a line, the la_ values as its action.
constexpr int32_t lt_Dialog = 0;
constexpr int32_t lt_Query = 8;
constexpr int32_t lt_QueryAnswer = 9;
constexpr int32_t lt_QueryChoosenAnswer = 10;
constexpr int32_t la_None = 0;
constexpr int32_t la_Separator = 4;
constexpr const char16_t* kSeparator = u"----------------------------------------------";

// Only the letters a to z change. Other bytes of the code page, accented letters among them, have
// to match exactly when lines are compared.
std::string upper_letters(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Without the hook there are no lines, so each lookup fails in the ordinary way and needs no test
// of its own.
std::vector<std::u16string> texts() {
    return GameTickHooks.mission_strings ? GameTickHooks.mission_strings()
                                         : std::vector<std::u16string>{};
}

// The index of the line "key" (letters without regard to case, in the 8-bit code page).
std::optional<size_t> find_line(const std::vector<std::u16string>& lines, const std::string& key) {
    // The whole line has to equal the key, spaces included, and the first match wins when an
    // identifier occurs twice.
    const std::string k = upper_letters(key);
    for (size_t i = 0; i < lines.size(); ++i)
        if (upper_letters(WideToAnsi(lines[i])) == k) return i;
    return std::nullopt;
}

void log_line(const std::u16string& text, int32_t type, int32_t action) {
    if (UnitStateHooks.DialogLog) UnitStateHooks.DialogLog(nullptr, text, type, action);
}

// Asks the question with the shown answers and logs it; the index of the chosen shown answer.
size_t ask(const std::u16string& question, const std::vector<std::u16string>& shown) {
    // Index 0 also stands when there is nothing to show or no dialog hook, so impl_Query then
    // reports answer 1.
    size_t chosen = 0;
    if (!shown.empty() && GameTickHooks.GameDialog) {
        const int32_t i = GameTickHooks.GameDialog(question, shown);
        // An answer the dialog did not offer is taken as its first.
        if (i >= 0 && static_cast<size_t>(i) < shown.size()) chosen = static_cast<size_t>(i);
    }
    // Logging waits for the answer because the chosen line gets its own mark and type.
    log_line(kSeparator, lt_Dialog, la_Separator);
    log_line(question, lt_Query, la_None);
    for (size_t i = 0; i < shown.size(); ++i)
        log_line((i == chosen ? u" * " : u" - ") + shown[i],
                 i == chosen ? lt_QueryChoosenAnswer : lt_QueryAnswer, la_None);
    return chosen;
}

// Results are -1 in a multiplayer game, 0 when the question is not found, and otherwise the
// answer's number counted from 1.
void impl_Query(tvalue& r, tmythread&, TSailArg* a) {
    if (Multiplayer) return set_int(r, -1);
    std::u16string question;
    std::vector<std::u16string> answers;
    if (!find_question(a[0].s, question, answers)) return set_int(r, 0);
    set_int(r, static_cast<int32_t>(ask(question, answers)) + 1);
}

void impl_SelectiveQuery(tvalue& r, tmythread&, TSailArg* a) {
    std::u16string question;
    std::vector<std::u16string> answers;
    if (!find_question(a[0].s, question, answers)) return set_int(r, 0);
    // Marking answers by position drops duplicates and keeps the order of the mission text. With
    // four answers, the list 3, 1, 3, 9 shows answers 1 and 3, and the 9 is ignored.
    std::vector<bool> marked(answers.size(), false);
    for (const tvalue& e : a[1].l ? list_items(*a[1].l) : std::span<const tvalue>{})
        if (e.typ == value_int || e.typ == value_real) {
            const int32_t n = to_int(e);
            if (n >= 1 && static_cast<size_t>(n) <= answers.size())
                marked[static_cast<size_t>(n - 1)] = true;
        }
    std::vector<std::u16string> shown;
    // numbers runs parallel to shown and leads back to the full list: if 1 and 3 are shown and the
    // second is picked, numbers[1] gives 3.
    std::vector<int32_t> numbers;
    for (size_t i = 0; i < answers.size(); ++i)
        if (marked[i]) {
            shown.push_back(answers[i]);
            numbers.push_back(static_cast<int32_t>(i) + 1);
        }
    if (shown.empty()) return set_int(r, 0);
    set_int(r, numbers[ask(question, shown)]);
}

void impl_BuildQuery(tvalue&, tmythread&, TSailArg*) {}

void impl_Msg(tvalue& r, tmythread&, TSailArg*) {
    set_int(r, 1);
}

void impl_CharacterSelection(tvalue& r, tmythread&, TSailArg* a) {
    TCharacterSelection request;
    request.min = a[1].i;
    request.max = a[2].i;
    // Negative entries in the list are switches that hold for the units after them, until another
    // switch changes them. The list 12, -2, -3, 15 puts unit 12 on panel 2 with the starting
    // settings and unit 15 on panel 4.
    bool hired = true, changeable = false, change_class = false;
    for (const tvalue& e : a[3].l ? list_items(*a[3].l) : std::span<const tvalue>{}) {
        if (e.typ != value_int) continue;
        const int32_t n = to_int(e);
        switch (n) {
        case -1:
            hired = true;
            continue;
        case -2:
            hired = false;
            continue;
        case -3:
            changeable = true;
            continue;
        case -4:
            changeable = false;
            continue;
        case -5:
            change_class = true;
            continue;
        case -6:
            change_class = false;
            continue;
        default:
            break;
        }
        // The range is tested before the lookup, so 0, unknown negative entries and numbers above
        // 20000 are passed over, as are units that are not human.
        const TQVHuman* h = n >= 1 && n <= 20000 ? as_human(unit_by_number(n)) : nullptr;
        if (!h) continue;
        const int32_t type = static_cast<int32_t>(get_class_type(*h));
        const int32_t panel = hired ? (changeable ? 3 : 2) : (changeable ? 4 : 5);
        // Class types 6, 7 and 8 never get the right to change class, even while the switch is on.
        request.units.push_back(
            {panel, n, change_class && type != 6 && type != 7 && type != 8, changeable});
    }
    // A class comes either as a plain number or as a list of the number with up to two further
    // values; -1 stands for a value left out. The entries 3 and [5, 1] give {3, -1, -1} and {5, 1,
    // -1}.
    for (const tvalue& e : a[4].l ? list_items(*a[4].l) : std::span<const tvalue>{}) {
        if (e.typ == value_int) {
            const int32_t cls = to_int(e);
            if (cls >= 1 && cls <= 99) request.classes.push_back({cls, -1, -1});
        } else if (e.typ == value_list && e.listcount() >= 1) {
            const auto items = list_items(e);
            const int32_t cls = to_int(items[0]);
            if (cls < 1 || cls > 99) continue;
            request.classes.push_back({cls, items.size() > 1 ? to_int(items[1]) : -1,
                                       items.size() > 2 ? to_int(items[2]) : -1});
        }
    }
    // The result becomes an empty list before the hook is tested, so the script gets a list even
    // when no screen can be shown.
    empty_list(r);
    if (!SailScreenHooks.character_selection) return;
    for (int32_t un : SailScreenHooks.character_selection(request))
        add_int_at_end(r, un);
}

void impl_RewardPeople(tvalue&, tmythread&, TSailArg* a) {
    const std::vector<int32_t> humans = list_ints(a[0].l);
    // This return has to stay ahead of the line that disables exclamations. A return placed
    // between that line and the end of the function would leave them disabled.
    if (mission_number == 0 || humans.empty()) return;
    if (SailWorldHooks.set_exclamations_disabled) SailWorldHooks.set_exclamations_disabled(true);
    const int32_t points = reward_points(mission_number, gained_medal_count());
    std::u16string text = LangGetString(741);
    const std::u16string shown = AnsiToWide(std::to_string(reward_shown(points)));
    // The amount replaces the first "%s". In a text without one, the first character gives way to
    // the amount: "# points" with 245 becomes "245 points".
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos)
        text.replace(at, 2, shown);
    else
        text = shown + (text.empty() ? text : text.substr(1));
    std::vector<int32_t> listed;
    for (int32_t un : humans)
        if (as_human(unit_by_number(un))) listed.push_back(un);
    // The hook receives the raw points for the calculation and the text with the converted amount
    // for display.
    if (!listed.empty() && SailScreenHooks.reward_people)
        SailScreenHooks.reward_people(listed, points, text);
    if (SailWorldHooks.set_exclamations_disabled) SailWorldHooks.set_exclamations_disabled(false);
}

void impl_GiveMedals(tvalue&, tmythread&, TSailArg* a) {
    const TMedalScreen screen = medal_screen(a[0].s);
    if (SailScreenHooks.show_medals) SailScreenHooks.show_medals(screen);
}

// Numbers without a unit are dropped, but the hook is called even if none remain.
void select(TSailArg* a, bool on) {
    std::vector<int32_t> units;
    for (int32_t un : list_ints(a[0].l))
        if (unit_by_number(un)) units.push_back(un);
    if (SailScreenHooks.select_units) SailScreenHooks.select_units(units, on);
}
void impl_SelectUnits(tvalue&, tmythread&, TSailArg* a) {
    select(a, true);
}
void impl_DeselectUnits(tvalue&, tmythread&, TSailArg* a) {
    select(a, false);
}

// The local slot of the multiplayer game.
int32_t my_slot() {
    // The clamp keeps the index inside the twelve slots: -1 becomes 0 and 12 becomes 11.
    return std::clamp(MultiDef.PlayersMyPos, 0, 11);
}
void send_defeat(int32_t slot) {
    if (SailScreenHooks.send_chat)
        SailScreenHooks.send_chat(defeat_message(MultiDef.Players[static_cast<size_t>(slot)].Name));
}

void impl_IAmServer(tvalue& r, tmythread&, TSailArg*) {
    set_bool(r, SailScreenHooks.i_am_server && SailScreenHooks.i_am_server());
}
void impl_LooseMessage(tvalue&, tmythread&, TSailArg*) {
    // A player marked IsSpec sends no defeat message.
    if (!MultiDef.Players[static_cast<size_t>(my_slot())].IsSpec) send_defeat(my_slot());
}
void impl_CompLooseMessage(tvalue&, tmythread&, TSailArg* a) {
    const int32_t slot = a[0].i;
    // The range test comes first because the slot is given by the script and then used as an
    // index. Slots not marked IsComp are ignored.
    if (slot < 0 || slot > 11 || !MultiDef.Players[static_cast<size_t>(slot)].IsComp) return;
    send_defeat(slot);
}

// Graphics settings: read only; the setters do nothing.
void impl_GetGraphicsGamma(tvalue& r, tmythread&, TSailArg*) {
    set_int(r, OptGamma);
}
void impl_GetGraphicsBrightness(tvalue& r, tmythread&, TSailArg*) {
    set_int(r, OptBrightness);
}

// A text as a Lua long-bracket string: the level is the first whose closing bracket the text
// does not hold, and the newline after the opening bracket (which Lua drops) keeps a text that
// begins with one whole.
std::string lua_long_string(const std::string& s) {
    // A text ending in "]" and the level's "=" would close the string early too.
    const std::string t = s + "]";
    std::string eq;
    // Each round tries one more "=". The text x] is searched as x]], which holds the plain closing
    // bracket, so level one is used and the text is closed by ]=].
    while (t.find("]" + eq + "]") != std::string::npos)
        eq += '=';
    return "[" + eq + "[\n" + s + "]" + eq + "]";
}
void to_lua(const std::string& statement) {
    if (SailScreenHooks.to_lua) SailScreenHooks.to_lua(statement);
}

void impl_MiniMapVideo_IsActive(tvalue& r, tmythread&, TSailArg*) {
    set_bool(r, false);
}
void impl_SetAchievement(tvalue&, tmythread&, TSailArg* a) {
    // The script's text goes in as a long string, so quotes, backslashes and newlines in it stay
    // part of the argument.
    to_lua("FROMQV_SETACHIEVEMENT(" + lua_long_string(a[0].s) + ")");
    if (SailScreenHooks.set_achievement) SailScreenHooks.set_achievement(a[0].s);
}
void impl_SetAchievementEX(tvalue&, tmythread&, TSailArg* a) {
    to_lua("FROMQV_SETACHIEVEMENTEX(" + lua_long_string(a[0].s) + "," + std::to_string(a[1].i) +
           ")");
}
void impl_SetWeather(tvalue& r, tmythread&, TSailArg* a) {
    // The type is reduced to 0..255 through unsigned arithmetic, which also gives negative numbers
    // a defined result: -1 becomes 255 and 258 becomes 2.
    const int32_t type = static_cast<int32_t>(static_cast<uint32_t>(a[0].i) % 256u);
    to_lua("FROMQV_WEATHER_SET(" + std::to_string(type) + "," + std::to_string(a[1].i) + ",false)");
    set_int(r, 0);
}
// The text is passed on as written, and the result is true whether or not a hook took it.
void impl_ToLua(tvalue& r, tmythread&, TSailArg* a) {
    to_lua(a[0].s);
    set_bool(r, true);
}

// A particle handler is named in the particle instance's statements as it stands: only Lua
// names, joined by dots, may be written there, so that a script names a handler and never
// writes code of its own into them.
bool particle_handler_name(const std::string& name) {
    // Reserved words are compared as whole parts with regard to case, as Lua does: "fx.end" is
    // refused, while "fx.ending" and "fx.End" pass.
    static constexpr std::array<std::string_view, 22> reserved = {
        "and",      "break",  "do",   "else", "elseif", "end",  "false", "for",
        "function", "goto",   "if",   "in",   "local",  "nil",  "not",   "or",
        "repeat",   "return", "then", "true", "until",  "while"};
    size_t start = 0;
    while (true) {
        const size_t dot = name.find('.', start);
        const std::string_view part =
            std::string_view(name).substr(start, dot == std::string::npos ? dot : dot - start);
        // An empty part covers an empty name, a leading or trailing dot and two dots in a row.
        // With the digit test, "fx.smoke" passes while "fx." and "fx.2a" do not.
        if (part.empty() || (part[0] >= '0' && part[0] <= '9')) return false;
        for (const char c : part)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_'))
                return false;
        if (std::find(reserved.begin(), reserved.end(), part) != reserved.end()) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

int32_t add_particle_cloud(tmythread& t, const std::string& handler, int32_t count, int32_t px,
                           int32_t py, int32_t unit) {
    // The name is tested before the hook, so a bad one raises the script error even where no
    // particles can be made. Either failure returns -1.
    if (!particle_handler_name(handler)) {
        runtime_error(&t, "AddParticleCloud: bad handler name \"" + handler + "\".");
        return -1;
    }
    if (!SailScreenHooks.add_particle_cloud) return -1;
    return SailScreenHooks.add_particle_cloud(handler, count, px, py, unit);
}
// A cloud tied to a unit passes its number with position 0, 0; a cloud at a hex passes map
// coordinates with unit -1.
void impl_AddParticleCloud_Unit(tvalue& r, tmythread& t, TSailArg* a) {
    set_int(r, add_particle_cloud(t, a[2].s, a[1].i, 0, 0, a[0].i));
}
void impl_AddParticleCloud_XY(tvalue& r, tmythread& t, TSailArg* a) {
    // A hex off the map returns -1 without a script error and before the handler name is looked
    // at.
    if (invalid_hex(a[0].i, a[1].i)) return set_int(r, -1);
    int32_t px = 0, py = 0;
    hex_coordinates(a[0].i, a[1].i, px, py);
    set_int(r, add_particle_cloud(t, a[3].s, a[2].i, px, py, -1));
}
void impl_DeleteParticleCloud(tvalue&, tmythread&, TSailArg* a) {
    if (SailScreenHooks.delete_particle_cloud)
        SailScreenHooks.delete_particle_cloud(a[0].i, a[1].b);
}

void impl_GetMonth(tvalue& r, tmythread&, TSailArg*) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, so January is reported as 1.
    set_int(r, local.tm_mon + 1);
}

// The script stopwatch: made by the first TimerStart, kept for the process.
std::optional<std::chrono::steady_clock::time_point> stopwatch;
void impl_TimerStart(tvalue& r, tmythread&, TSailArg*) {
    // A steady clock is used, so changing the system time does not disturb the measurement.
    // Starting again simply overwrites the earlier start.
    stopwatch = std::chrono::steady_clock::now();
    set_int(r, 0);
}
// Each call also restarts the watch, so repeated calls measure the time since the previous one:
// 0.4 seconds gives 0.4 and 3 seconds gives 1.0. Before the first TimerStart the result is 0 and
// no watch is started.
void impl_TimerEnd(tvalue& r, tmythread&, TSailArg*) {
    if (!stopwatch) return set_int(r, 0);
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - *stopwatch).count();
    *stopwatch = now;
    // The stopwatch reports at most one second.
    set_real(r, std::min(seconds, 1.0));
}

// The active mod's settings file "mods\<ModDir>.ini"; none without a mod or a file.
std::optional<TIniFile> mod_ini() {
    if (!UseMod) return std::nullopt;
    // ModDir is copied because the characters are removed from the name itself: "..\a.b" becomes
    // "ab". A name made up only of dots and slashes ends up empty and counts as no mod.
    std::string name = ModDir;
    // The mod's name names a file of the mods folder, never a path.
    std::erase_if(name, [](char c) { return c == '.' || c == '/' || c == '\\'; });
    if (name.empty()) return std::nullopt;
    const std::string path = platform::ResolvePath(ExeDir + "mods") + "/" + name + ".ini";
    if (!platform::FileExists(path)) return std::nullopt;
    return TIniFile(path);
}
// The three readers return the same default for a missing mod, file or key ("", 0 or false), so a
// script cannot tell these cases apart.
void impl_GetModINIParamS(tvalue& r, tmythread&, TSailArg* a) {
    const auto ini = mod_ini();
    set_string(r, ini ? ini->ReadString(a[0].s, a[1].s, "") : std::string());
}
void impl_GetModINIParamI(tvalue& r, tmythread&, TSailArg* a) {
    const auto ini = mod_ini();
    set_int(r, ini ? ini->ReadInteger(a[0].s, a[1].s, 0) : 0);
}
void impl_GetModINIParamB(tvalue& r, tmythread&, TSailArg* a) {
    const auto ini = mod_ini();
    set_bool(r, ini ? ini->ReadBool(a[0].s, a[1].s, false) : false);
}

// A random person's name of group 1..4 and sex 1..2 from the creation stream.
void impl_GetBioName(tvalue& r, tmythread& t, TSailArg* a) {
    const int32_t side = a[0].i, sex = a[1].i;
    if (side < 1 || side > 4 || sex < 1 || sex > 2) {
        runtime_error(&t, "GetBioName: side or sex out of range");
        return set_string(r, std::string());
    }
    // The hook's signature needs this variable; its value is not used after the call.
    int32_t nationality = 0;
    set_string(r, BioGetName_hook ? BioGetName_hook(side, sex, nationality) : std::string());
}

// A name a script gives for a mission's file: no folder above it, no drive, no absolute path.
bool safe_file_name(const std::string& name) {
    // Folders below are still allowed: "sub\c.txt" passes, while "..\c.txt", "C:c.txt" and
    // "\c.txt" are refused. Two dots are refused anywhere, so "a..b" fails too.
    return !name.empty() && name.find("..") == std::string::npos &&
           name.find(':') == std::string::npos && name[0] != '\\' && name[0] != '/';
}

// The mission's colour file: "Missions\" + mission name + "\" + file, as a disk path.
std::string mission_file(const std::string& file) {
    const std::string name = "Missions\\" + mission_name + "\\" + file;
    // Without the hook the name is returned as built, with its backslashes.
    return GameFileHooks.AbsoluteName ? GameFileHooks.AbsoluteName(name) : name;
}

void colors(tmythread& t, const std::string& file, const char* what,
            const std::function<void(const std::string&)>& hook) {
    // The check comes before the mission folder is put in front, since afterwards a leading slash
    // could no longer be seen. what names the built-in in the error text.
    if (!safe_file_name(file))
        return runtime_error(&t, std::string(what) + ": bad file name \"" + file + "\".");
    if (hook) hook(mission_file(file));
}
void impl_LoadColorsTXT(tvalue&, tmythread& t, TSailArg* a) {
    colors(t, a[0].s, "LoadColorsTXT", SailScreenHooks.load_colors);
}
void impl_CacheColorsTXT(tvalue&, tmythread& t, TSailArg* a) {
    colors(t, a[0].s, "CacheColorsTXT", SailScreenHooks.cache_colors);
}
void impl_LoadPNGOverride(tvalue&, tmythread& t, TSailArg* a) {
    if (!safe_file_name(a[0].s))
        return runtime_error(&t, "LoadPNGOverride: bad file name \"" + a[0].s + "\".");
    // Unlike the colour files, the name is passed on as the script gave it, without the mission
    // folder.
    if (SailScreenHooks.load_png_override) SailScreenHooks.load_png_override(a[0].s);
}

} // namespace

// The line after "? ident" is the question, and the lines after that are answers up to the next
// line starting with "?". The lines "? Q1", "Go on?", "- Yes", "- No", "? Q2" give the answers
// "Yes" and "No". On false the output arguments may be partly filled, so callers must not use
// them.
bool find_question(const std::string& ident, std::u16string& question,
                   std::vector<std::u16string>& answers) {
    const std::vector<std::u16string> lines = texts();
    const auto at = find_line(lines, "? " + ident);
    if (!at || *at + 1 >= lines.size()) return false;
    question = lines[*at + 1];
    answers.clear();
    for (size_t i = *at + 2; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == u'?') return true;
        // An empty line before the next "?" makes the whole question count as not found, as does
        // the end of the text.
        if (lines[i].empty()) return false;
        // The first two characters of an answer are its prefix. A line of two characters or fewer
        // becomes an empty answer but keeps its place, so the numbers of later answers do not
        // shift.
        answers.push_back(lines[i].size() > 2 ? lines[i].substr(2) : std::u16string());
    }
    return false;
}

TMedalScreen medal_screen(const std::string& restext) {
    TMedalScreen screen;
    const std::vector<std::u16string> lines = texts();
    if (const auto at = find_line(lines, "^ " + restext); at && *at + 1 < lines.size())
        screen.MainTxt = lines[*at + 1];
    // Slots are counted from 1. Gained medals fill them first and missing ones continue where
    // those stopped; anything beyond the fourth is dropped.
    size_t n = 1;
    auto fill = [&](const tvalue& medals, char16_t sign, bool ok) {
        if (medals.typ != value_list) return;
        for (const tvalue& pair : list_items(medals)) {
            if (n > 4) return;
            std::string id;
            int32_t variant = 1;
            if (pair.typ == value_list && pair.listcount() >= 1) {
                const auto items = list_items(pair);
                to_string(items[0], id);
                if (items.size() > 1) variant = to_int(items[1]);
            }
            // The slot is taken before the text is looked up, so a medal with an unknown
            // identifier still uses one up and gets no text here.
            screen.Ok[n] = ok;
            std::u16string& txt = screen.Txt[n++];
            const auto entry = find_line(lines, upper_letters("* " + id));
            if (!entry) continue;
            for (size_t i = *entry + 1; i < lines.size(); ++i) {
                std::u16string line = lines[i];
                // An empty line ends the entry. Setting variant back to 1 makes the message built
                // here pass the count below, so it is shown instead of the search running on into
                // later entries.
                if (line.empty()) {
                    line = std::u16string(1, sign) + u" Bad identifier in SAIL";
                    variant = 1;
                } else if (line[0] != sign) {
                    continue;
                }
                // Counts down to the wanted variant among lines with the right sign: for variant 2
                // the first such line is skipped and the second is taken.
                if (variant-- > 1) continue;
                txt = line.substr(1);
                if (!txt.empty() && txt[0] == u' ') txt.erase(0, 1);
                break;
            }
        }
    };
    fill(SAILGainedMedals, u'+', true);
    fill(SAILMissingMedals, u'-', false);
    // The fourth medal is always the one for not saving during the mission.
    screen.Ok[4] = !sejvovano;
    // This overwrites whatever the script's lists put into slot 4, so only their first three
    // medals remain visible.
    screen.Txt[4] = LangGetString(sejvovano ? 489 : 490);
    screen.Count = 4;
    return screen;
}

int32_t reward_points(int32_t mission, int32_t medals) {
    if (mission < 1 || mission > 20) return 0;
    const int32_t m = std::clamp(medals, 0, 3);
    const int32_t lo = mission_min_rewards[static_cast<size_t>(mission)];
    const int32_t hi = mission_max_rewards[static_cast<size_t>(mission)];
    // Medals move the reward from the mission's minimum to its maximum in thirds. With 100 and
    // 160, two medals give 100 + 60 * 2 / 3 = 140, times 30 = 4200. Multiplying before the integer
    // division keeps the loss below one unit.
    return (lo + (hi - lo) * m / 3) * 30;
}

int32_t reward_shown(int32_t points) {
    // Only the displayed amount is converted: 4200 points give 7350 / 30 = 245.
    return round_real(points * 1.75) / 30;
}

std::string defeat_message(const std::string& name) {
    // "Player " takes 7 of the 27 characters, which leaves 20 for the name. The ending adds 13, so
    // the message is at most 40 characters long.
    std::string text = ("Player " + name).substr(0, 27) + " was defeated";
    return text.substr(0, 40);
}

std::optional<std::vector<TScriptItem>> sail_display_strings() {
    // No value means the script holds something other than a list; an empty list gives an empty
    // vector instead.
    if (SAILDisplayStrings.typ != value_list) return std::nullopt;
    std::vector<TScriptItem> items;
    for (const tvalue& v : list_items(SAILDisplayStrings)) {
        TScriptItem item;
        if (v.typ == value_int) {
            item.is_number = true;
            item.number = v.intval;
        } else {
            // Everything that is not an integer, reals included, is passed on as text.
            item.text = AnsiToWide(to_string(v));
        }
        items.push_back(std::move(item));
    }
    return items;
}

void register_presentation_sail_functions() {
    register_sail_variable(47, read_display_strings, write_display_strings);
    register_sail_variable(
        48, [](tvalue& o) { copy_value(o, SAILDebugStrings); },
        [](const tvalue& v) { copy_value(SAILDebugStrings, v); });
    // Script values must not carry over into the next run, so both lists are emptied by the
    // library reset. The stopwatch is not part of it.
    SailLibraryResets().push_back([] {
        empty_list(SAILDisplayStrings);
        empty_list(SAILDebugStrings);
    });
    register_sail_fce(97, impl_Query);
    register_sail_fce(98, impl_SelectiveQuery);
    register_sail_fce(99, impl_BuildQuery);
    register_sail_fce(100, impl_Msg);
    register_sail_fce(42, impl_CharacterSelection);
    register_sail_fce(43, impl_RewardPeople);
    register_sail_fce(102, impl_GiveMedals);
    register_sail_fce(490, impl_SelectUnits);
    register_sail_fce(491, impl_DeselectUnits);
    register_sail_fce(518, impl_IAmServer);
    register_sail_fce(521, impl_LooseMessage);
    register_sail_fce(562, impl_CompLooseMessage);
    register_sail_fce(362, impl_GetGraphicsGamma);
    register_sail_fce(364, impl_GetGraphicsBrightness);
    register_sail_fce(540, impl_MiniMapVideo_IsActive);
    register_sail_fce(543, impl_SetAchievement);
    register_sail_fce(564, impl_SetAchievementEX);
    register_sail_fce(550, impl_SetWeather);
    register_sail_fce(559, impl_ToLua);
    register_sail_fce(578, impl_AddParticleCloud_Unit);
    register_sail_fce(579, impl_AddParticleCloud_XY);
    register_sail_fce(580, impl_DeleteParticleCloud);
    register_sail_fce(545, impl_GetMonth);
    register_sail_fce(548, impl_TimerStart);
    register_sail_fce(549, impl_TimerEnd);
    register_sail_fce(569, impl_GetBioName);
    register_sail_fce(544, impl_LoadColorsTXT);
    register_sail_fce(552, impl_CacheColorsTXT);
    register_sail_fce(547, impl_LoadPNGOverride);
    register_sail_fce(588, impl_GetModINIParamS);
    register_sail_fce(589, impl_GetModINIParamI);
    register_sail_fce(590, impl_GetModINIParamB);
}

} // namespace kelm

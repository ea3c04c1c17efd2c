// The objectives, hint and map-change built-ins (337..340).
#include "sail/world/objectives.h"

#include "core/archive/active_folders.h"
#include "core/startup/global_init.h"
#include "core/text/lang_texts.h"
#include "core/text/unicode_string_list.h"
#include "core/text/wide_string.h"
#include "platform/utf.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/compiler/driver.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/global_data.h"
#include "sail/world/world_builtins.h"
#include "session/mission_texts.h"

#include <algorithm>

namespace kelm {

// Keeps the mission's objectives, finds campaign hints and records a script's request for another
// map. Objectives live in MissionObjectivesSource; change_mission_objectives edits that list from
// a block of the mission texts, and build_mission_objectives derives the displayed lines from it.
// Hints are looked up by a key made from campaign, mission and identifier, following redirections,
// and go to the hint display and the dialog log through hooks. ChangeMap stores its request and
// saves the global data for the code that performs the change.
std::vector<tobjective_params> MissionObjectivesSource;
// Derived from the source list and cleared by each build, so an edit made here is lost at the next
// one.
std::vector<std::u16string> MissionObjectives;
std::string change_map_request;
bool tmp_global_data_saved = false;
std::string carried_campaign_save;
TSailObjectiveHooks SailObjectiveHooks;

namespace {

std::u16string upper(std::u16string s) {
    // Only a to z are raised. Other letters, accented ones for instance, keep their case and must
    // match exactly in keys and identifiers.
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return s;
}

// Cuts control characters such as tabs as well as spaces; a text of nothing else gives an empty
// string.
std::u16string trim(const std::u16string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] <= u' ')
        ++a;
    while (b > a && s[b - 1] <= u' ')
        --b;
    return s.substr(a, b - a);
}

bool starts(const std::u16string& s, const std::u16string& p) {
    return s.compare(0, p.size(), p) == 0;
}

std::u16string drop(const std::u16string& s, size_t n) {
    // substr throws when the start lies past the end, so a short line such as a bare "OUT" yields
    // an empty identifier instead.
    return n >= s.size() ? std::u16string() : s.substr(n);
}

int32_t type_title(int32_t typ) {
    return typ == 1 ? 625 : typ == 2 ? 627 : 626;
}

// The pointer reaches into the vector, so use it before any insert or erase. The comparison is
// exact; it works because block identifiers are stored and searched in upper case.
tobjective_params* find_ident(const std::u16string& ident) {
    for (tobjective_params& o : MissionObjectivesSource)
        if (o.ident == ident) return &o;
    return nullptr;
}

constexpr const char16_t* kCampNames[] = {u"Mp", u"Am", u"Ar", u"Ru", u"Ap", u"X1", u"X2"};

} // namespace

void build_mission_objectives() {
    MissionObjectives.clear();
    // No objective has type -1, so the first one always gets a title line.
    int32_t last = -1;
    for (tobjective_params& o : MissionObjectivesSource) {
        // Titles depend on the source being sorted by type: types 1, 1, 3 give two titles, while
        // 1, 3, 1 would give three.
        if (o.typ != last) {
            MissionObjectives.push_back(u"T" + LangGetString(type_title(o.typ)));
            last = o.typ;
        }
        MissionObjectives.push_back(std::u16string(1, static_cast<char16_t>(o.state)) + o.text);
        // The state changes after the line is written, so an objective shows as 'N' in one build
        // and as 'O' from the next.
        if (o.state == 'N') o.state = 'O';
    }
}

bool change_mission_objectives(const std::u16string& identifier,
                               const std::function<void(const std::string&)>& error) {
    const std::vector<std::u16string>& lines = mission_strings;
    const std::u16string header = upper(u"# " + identifier);
    size_t at = 0;
    while (at < lines.size() && upper(lines[at]) != header)
        ++at;
    // Nothing has been changed yet at this point, so an unknown identifier leaves both lists as
    // they were.
    if (at == lines.size()) return false;
    // Decides whether the panel opens. ADD sets it and DND clears it, so DND silences the
    // additions before it but not those after. OUT, CHG and DEL leave it alone.
    bool updated = false;
    // A block that runs past the texts ends there; a command missing its text line is dropped.
    for (size_t i = at + 1; i < lines.size() && lines[i] != u"#"; ++i) {
        // The upper-case copy serves for commands and identifiers; objective texts are taken from
        // the original lines and keep their case.
        const std::u16string s = upper(lines[i]);
        if (starts(s, u"ADD")) {
            // Four characters are the command and its separator: "ADD MAIN BASE" leaves "MAIN
            // BASE", and the cut of 5 for MAIN then leaves "BASE".
            std::u16string rest = drop(s, 4);
            int32_t typ = 0;
            struct Word {
                const char16_t* w;
                size_t cut;
                int32_t typ;
            };
            // The first match wins, so OPTIONALY must stand before OPTIONAL, which is its prefix;
            // the other way round, the identifier would keep a leading space.
            static const Word words[] = {{u"MAIN", 5, 1},       {u"PRIMARY", 8, 1},
                                         {u"SECONDARY", 10, 3}, {u"ALTERNATIVE", 12, 2},
                                         {u"OPTIONALY", 10, 2}, {u"OPTIONAL", 9, 2}};
            for (const Word& w : words)
                if (starts(rest, w.w)) {
                    typ = w.typ;
                    rest = drop(rest, w.cut);
                    break;
                }
            if (typ == 0) {
                // The objective is not added: it would have no place in the list.
                error("Unknown objective type '" + WideToAnsi(rest) + "'");
                // The text line of the refused objective is passed over so that it is not read as
                // a command; the closing "#" is left for the loop to see.
                if (i + 1 < lines.size() && lines[i + 1] != u"#") ++i;
                continue;
            }
            updated = true;
            if (i + 1 >= lines.size()) break;
            tobjective_params o{typ, 'N', rest, lines[++i]};
            // Inserting before the first larger type puts the objective behind its equals: with
            // types 1, 1, 3 a new type 2 lands between the second 1 and the 3.
            const auto pos =
                std::find_if(MissionObjectivesSource.begin(), MissionObjectivesSource.end(),
                             [typ](const tobjective_params& e) { return e.typ > typ; });
            MissionObjectivesSource.insert(pos, std::move(o));
        } else if (starts(s, u"OUT")) {
            if (tobjective_params* o = find_ident(drop(s, 4))) o->state = 'X';
        } else if (starts(s, u"DND")) {
            updated = false;
        } else if (starts(s, u"CHG")) {
            tobjective_params* o = find_ident(drop(s, 4));
            if (i + 1 >= lines.size()) break;
            ++i;
            // The text line has been consumed either way, so an unknown identifier does not turn
            // it into a command.
            if (o) o->text = lines[i];
        } else if (starts(s, u"DEL")) {
            const std::u16string ident = drop(s, 4);
            const auto it =
                std::find_if(MissionObjectivesSource.begin(), MissionObjectivesSource.end(),
                             [&](const tobjective_params& e) { return e.ident == ident; });
            if (it != MissionObjectivesSource.end()) MissionObjectivesSource.erase(it);
        }
    }
    // This build still marks additions 'N', and those are the lines the panel receives.
    build_mission_objectives();
    if (updated && GameOptions.AutoMissionObjectives && SailObjectiveHooks.show_objectives)
        SailObjectiveHooks.show_objectives(MissionObjectives);
    // The second build turns the lines just shown as new into open ones, so MissionObjectives
    // holds no 'N' afterwards.
    build_mission_objectives();
    return true;
}

// Campaign 1, mission 5 and "Base" give "AM05 HINT X BASE". A campaign outside 0..6 contributes no
// prefix; missions from 10 up are written without padding.
std::u16string hint_key(int32_t campaign, int32_t mission, const std::u16string& identifier) {
    const char16_t* camp = campaign >= 0 && campaign <= 6 ? kCampNames[campaign] : u"";
    std::u16string number = AnsiToWide(std::to_string(mission));
    if (mission >= 0 && mission < 10) number = u"0" + number;
    return trim(upper(std::u16string(camp) + number + u" HINT X " + identifier));
}

std::string change_map_target(const std::string& text, const std::string& mission) {
    std::string t = text;
    // Slashes are replaced before the mission name goes in, so the name itself stays unaltered:
    // "%/b" with mission "am01" becomes "am01\b".
    std::replace(t.begin(), t.end(), '/', '\\');
    if (!t.empty() && t[0] == '%') t = mission + t.substr(1);
    return t;
}

namespace {

// The result is 1 as soon as the block exists, even if it changed nothing. Messages about unknown
// types become run-time errors of the calling thread.
void impl_ChangeMissionObjectives(tvalue& r, tmythread& t, TSailArg* a) {
    set_int(r, change_mission_objectives(AnsiToWide(a[0].s),
                                         [&](const std::string& m) { runtime_error(&t, m); })
                   ? 1
                   : 0);
}

// The hint's text, or none when the hint lines end before its "---"; "" with found false when
// a key names no hint.
void hint_spec(tvalue& r, tmythread& t, const std::u16string& identifier, int32_t kind) {
    // Outside a campaign the result is left untouched.
    if (mission_campaign == 0) return;
    std::u16string key = hint_key(mission_campaign, mission_number, identifier);
    // A missing list counts as empty, so the line accessor below is never called without one.
    const int32_t count = hint_strings ? hint_strings->Count() : 0;
    auto line = [&](int32_t i) -> const std::u16string& { return hint_strings->GetString(i); };
    std::u16string text;
    // Each redirection starts the search again; a chain longer than the hint lines is a loop.
    for (int32_t redirects = 0; redirects <= count; ++redirects) {
        int32_t at = 0;
        while (at < count && trim(upper(line(at))) != key)
            ++at;
        if (at >= count) {
            runtime_error(&t, "Hint not found: " + WideToAnsi(key));
            return set_int(r, 0);
        }
        text.clear();
        bool redirected = false;
        // Counts the lines read since the heading, skipped and empty ones included.
        int32_t n = 0;
        for (int32_t i = at + 1;; ++i) {
            if (i >= count) return; // the hint runs off the end: nothing shown
            const std::u16string& l = line(i);
            ++n;
            if (l.empty()) {
                text += u" ";
            } else if (starts(l, u"//")) {
                // Six characters are dropped, the two slashes and four more; the rest is the next
                // key. Text gathered so far is cleared on the next pass.
                key = trim(upper(drop(l, 6)));
                redirected = true;
                break;
            } else if (l == u"---") {
                break;
            } else if (l[0] == u'[' || l[0] == u'$') {
                continue;
            } else {
                // The second line gets an extra break, which sets the first apart like a title:
                // "Title", "Body" become "\rTitle\r\rBody".
                if (n == 2) text += u'\r';
                text += u'\r';
                text += l;
            }
        }
        if (redirected) continue;
        if (DisplayTextHooks.AddHint) DisplayTextHooks.AddHint(text, 0, kind, -1, -1);
        // The text normally begins with breaks meant for the hint display; the log entry starts
        // right after its prefix, so they are skipped.
        size_t cut = 0;
        while (cut < text.size() && text[cut] == u'\r')
            ++cut;
        if (UnitStateHooks.DialogLog)
            UnitStateHooks.DialogLog(nullptr, LangGetString(379) + u": " + text.substr(cut), 1, 4);
        return set_int(r, 1);
    }
    // Reached when more redirections were followed than there are hint lines, which means some key
    // came up twice.
    runtime_error(&t, "Hint not found: " + WideToAnsi(key));
    set_int(r, 0);
}

void impl_HintSpec(tvalue& r, tmythread& t, TSailArg* a) {
    hint_spec(r, t, AnsiToWide(a[0].s), a[1].i);
}
void impl_Hint(tvalue& r, tmythread& t, TSailArg* a) {
    hint_spec(r, t, AnsiToWide(a[0].s), 0);
}

void impl_ChangeMap(tvalue&, tmythread& t, TSailArg* a) {
    change_map_request = change_map_target(a[1].s, mission_name);
    tmp_global_data_saved = true;
    try {
        save_global_data(ProfilesPath + platform::Utf16ToUtf8(Profile()) + "\\TempSaves\\tmp.txt",
                         0, true);
    } catch (const std::exception& e) {
        // A failed save is reported to the script, but the map change request stays pending.
        runtime_error(&t, e.what());
    }
    const std::string save =
        SailObjectiveHooks.campaign_save ? SailObjectiveHooks.campaign_save() : std::string();
    // With no hook or an empty name, the save name carried from before is kept.
    if (!save.empty()) carried_campaign_save = save;
}

} // namespace

void register_objective_sail_functions() {
    register_sail_fce(337, impl_ChangeMissionObjectives);
    register_sail_fce(338, impl_HintSpec);
    register_sail_fce(339, impl_Hint);
    register_sail_fce(340, impl_ChangeMap);
}

} // namespace kelm

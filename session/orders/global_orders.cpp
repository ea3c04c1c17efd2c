// Global orders, pings, multiplayer checksums and the custom and Lua commands.
#include "session/orders/global_orders.h"

#include "core/diag/debug_log.h"
#include "map/creation_hooks.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_format.h"
#include "session/orders/task_list_ops.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <cctype>

namespace kelm {

// Carries out orders that act on the game as a whole: seeds, speed, difficulty, unit sides,
// spectators, pings, checksums and script commands. globalni_prikaz picks a handler by letter, and
// the other public functions take the text or message of their own order. The seed, side and
// custom handlers parse all they need before they change anything, so a refused body leaves the
// state alone. Pings and checksums are matched to the players in MultiDef, and checksums wait in
// the mcrc list until a tick is complete. Script commands end in the sail_event hook, the
// LuaTextCommand hook or a call text given to run_lua.
uint8_t game_difficulty = 0;

namespace {

constexpr int32_t SE_CustomCommand = 64;
constexpr int32_t SE_TargetableSAIL = 71;

void refused(const std::string& what, const std::string& body) {
    // The hook, when set, replaces the log line instead of adding to it.
    if (OrderHooks.OrderDropped)
        OrderHooks.OrderDropped(what + body, "bad number");
    else
        DebugLog(LOG_ENGINE, "Order dropped (bad number): \"" + what + body + "\"");
}

std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string{} : s.substr(first);
}

// The values each ended by ";", at most `most`; the text after the last ";" is not one.
std::optional<std::vector<int64_t>> numbers_ended_by_semicolon(const std::string& body, size_t most,
                                                               int64_t low, int64_t high) {
    std::vector<int64_t> out;
    size_t from = 0;
    // With `most` 3, "5;7;9" gives {5, 7}, as no semicolon ends the 9. Once `most` values are read
    // the rest of the body is neither read nor checked, while one bad value before that refuses
    // the whole list.
    while (out.size() < most) {
        const size_t semi = body.find(';', from);
        if (semi == std::string::npos) break;
        const auto v = ParseOrderNumber(trim(body.substr(from, semi - from)), low, high);
        if (!v) return std::nullopt;
        out.push_back(*v);
        from = semi + 1;
    }
    return out;
}

// Writes the values as a Lua table: 3, 0 and 12 become "{3,0,12}", and no values become "{}".
std::string int_array(const std::vector<int64_t>& values) {
    std::string s = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(values[i]);
    }
    return s + "}";
}

// The custom commands' fixed count of numbers: missing ones stay 0.
std::optional<std::vector<int64_t>> custom_numbers(const std::string& body, size_t count) {
    auto v = numbers_ended_by_semicolon(body, count, INT32_MIN, INT32_MAX);
    // "5;7;" with a count of 6 becomes 5, 7, 0, 0, 0, 0, so callers may index up to count - 1
    // without a check.
    if (v) v->resize(count, 0);
    return v;
}

} // namespace

bool Process_Random_Command(const std::string& body) {
    // The range spans signed and unsigned 32-bit numbers, so a seed may be written either way:
    // 4294967295 and -1 both end as the same 32 bits.
    const auto seeds = numbers_ended_by_semicolon(body, kRandStreams, INT32_MIN, UINT32_MAX);
    if (!seeds) {
        refused("&R", body);
        return false;
    }
    // Streams count from 1, so the first seed goes to randomseeds[1]. A list shorter than
    // kRandStreams leaves the seeds of the later streams as they were.
    for (size_t i = 0; i < seeds->size(); ++i)
        randomseeds[i + 1] = static_cast<int32_t>(static_cast<uint32_t>((*seeds)[i]));
    new_rand(); // the shared state follows the current stream's new seed
    return true;
}

namespace {

// The number before the first ";", or 0 when that is not a number within 0..high (garbage is
// logged; a text without ";" has no number).
int32_t setting_value(const char* order, const std::string& body, int64_t high) {
    const size_t semi = body.find(';');
    const auto v = semi == std::string::npos
                       ? std::nullopt
                       : ParseOrderNumber(trim(body.substr(0, semi)), 0, high);
    if (!v) {
        DebugLog(LOG_ENGINE, std::string("Order ") + order +
                                 " without a valid number, 0 taken: \"" + body + "\"");
        return 0;
    }
    // Both callers pass a `high` of INT32_MAX or less, so the cast loses nothing.
    return static_cast<int32_t>(*v);
}

} // namespace

bool Process_Speed_Command(const std::string& body) {
    // A speed above the table's last step is the fastest speed; garbage the slowest.
    current_speed = std::min(setting_value("&S", body, INT32_MAX), 7);
    // True even for garbage, which setting_value has already turned into 0.
    return true;
}

bool Process_Difficulty_Command(const std::string& body) {
    // Garbage, and a value the 8-bit difficulty cannot hold, is the lowest difficulty.
    game_difficulty = static_cast<uint8_t>(setting_value("&D", body, 255));
    return true;
}

// "0002 0015 0016 0003" gives units 15 and 16 to side 3: the count is read at 0, the units at 5
// and 10, the side at 15. DoSetSide runs only when all of it has parsed.
bool Process_SetSide(const std::string& body) {
    // count, then per unit a separator and 4 digits, then a separator and the side.
    auto digits = [&](size_t at) -> std::optional<int64_t> {
        // A body cut short fails here, before substr could be given a start beyond its end.
        if (at + 4 > body.size()) return std::nullopt;
        return ParseOrderNumber(std::string_view(body).substr(at, 4), 0, 9999);
    };
    const auto count = digits(0);
    if (!count || *count > maxselected) {
        refused("&F", body);
        return false;
    }
    // With no units the side is not read, so a body may end after the count.
    if (*count == 0) return true;
    std::vector<int32_t> units;
    size_t at = 4;
    for (int64_t i = 0; i < *count; ++i, at += 5) {
        // 0, or a number that names no unit (scripts write them for units that are gone):
        // DoSetSide passes over it.
        const auto u = digits(at + 1);
        if (!u) {
            refused("&F", body);
            return false;
        }
        // Inserting at the front reverses the list, so DoSetSide takes the unit written last
        // first.
        units.insert(units.begin(), static_cast<int32_t>(*u));
    }
    const auto side = digits(at + 1);
    // Anything but blanks after the side refuses the whole order.
    if (!side || !trim(body.substr(std::min(body.size(), at + 5))).empty()) {
        refused("&F", body);
        return false;
    }
    DoSetSide(units, static_cast<int32_t>(*side));
    return true;
}

void Process_SetPlayerSpec(const std::string& body) {
    const auto parsed = ParseOrderNumber(trim(body), 0, INT32_MAX);
    const int64_t id = parsed ? *parsed : -1;
    if (id < 0) return;
    // The clamp keeps the loop inside the twelve entries of Players, whatever PlayerCount holds.
    const int32_t players = std::clamp(MultiDef.PlayerCount, 0, 12);
    for (int32_t pos = 0; pos < players; ++pos) {
        if (MultiDef.Players[static_cast<size_t>(pos)].PLID != static_cast<uint16_t>(id)) continue;
        // The view changes only where the player is the local one; the Lua call below is made for
        // the player in either case.
        if (pos == MultiDef.PlayersMyPos) {
            ktery_hrac = 9;
            // The spectator views with fog group 9 whatever group a script gave side 9.
            spectator_fog_group = 9;
            if (OrderHooks.BecomeSpectator) OrderHooks.BecomeSpectator();
        }
        run_lua("FROMQV_PLAYERNOWSPECTATOR(" + std::to_string(pos) + "," + std::to_string(id) +
                ")");
    }
}

// The handlers' results are dropped, as they report refusals themselves, and a letter without a
// case is passed over in silence.
void globalni_prikaz(char letter, const std::string& body) {
    switch (letter) {
    case 'R':
        Process_Random_Command(body);
        break;
    case 'S':
        Process_Speed_Command(body);
        break;
    case 'D':
        Process_Difficulty_Command(body);
        break;
    case 'F':
        Process_SetSide(body);
        break;
    case 'E':
        Process_SetPlayerSpec(body);
        break;
    default:
        break;
    }
}

// Moves the units to a side from 0 to 8; another side changes nothing. Each unit is unlinked and
// taken off the map under its old side, changed, and then placed again under the new one, so
// removal and placement each see the side that belongs to them. Swapping these steps would break
// that pairing.
void DoSetSide(const std::vector<int32_t>& units, int32_t side) {
    if (side < 0 || side > 8) return;
    jednotky_zmeneny = true;
    bool active_lost = false;
    for (int32_t n : units) {
        // An order can name up to 9999, so the number is checked against njednotek before it
        // indexes the table.
        TQVUnit* u = n >= 1 && n <= njednotek ? jednotky[n] : nullptr;
        if (!u || u->strana == side) continue;
        // Kept for base_side_changed, which is called after strana has been overwritten.
        const int32_t old_side = u->strana;
        if (CreationHooks.Unlink_DoubleLaser) CreationHooks.Unlink_DoubleLaser(*u);
        if (CreationHooks.Unplace_TimeLapser) CreationHooks.Unplace_TimeLapser(*u);
        const TQVHuman* h = as_human(u);
        // The decision is stored so that exactly the units taken off the map are put back. A human
        // with jeuvnitr set is not lifted, even when placed is set.
        const bool lifted = u->placed && !(h && h->jeuvnitr);
        if (lifted) remove_unit_correctly(u, true);
        u->strana = static_cast<uint8_t>(side);
        u->Nevhodnost_cile.fill(-1);
        if (UnitStateHooks.update_unit_parameters_simple)
            UnitStateHooks.update_unit_parameters_simple(*u);
        if (OrderHooks.prebarvi_jednotku) OrderHooks.prebarvi_jednotku(*u);
        if (TQVHuman* human = as_human(u)) change_human_side(*human);
        if (u->selected) {
            if (OrderHooks.Deselect) OrderHooks.Deselect(*u);
            if (ActiveUnit == u) {
                ActiveUnit = nullptr;
                // The search for another active unit waits until the loop is done, since a unit
                // chosen now might be next in the list to change side.
                active_lost = true;
            }
        }
        if (lifted) place_unit_correctly(u, true);
        if (u->FTyp == jednbudova && OrderHooks.base_side_changed)
            OrderHooks.base_side_changed(*u, old_side);
        SetSortNumber(*u);
        // A behemoth's weapons are units of their own, in slots 1 to 9, and must follow its side.
        // They are not lifted or placed here, but they lose their tasks and target, which were set
        // under the old side.
        if (TQVVehicle* v = as_vehicle(u); v && v->typ_vozidla == typvozidla_behemoth)
            for (int32_t w = 1; w <= 9; ++w)
                if (TQVVehicle* weapon = v->BehemothWeapons[static_cast<size_t>(w)]) {
                    weapon->strana = static_cast<uint8_t>(side);
                    if (UnitStateHooks.update_unit_parameters_simple)
                        UnitStateHooks.update_unit_parameters_simple(*weapon);
                    if (OrderHooks.prebarvi_jednotku) OrderHooks.prebarvi_jednotku(*weapon);
                    destroy_unit_tasks(weapon);
                    weapon->AttackTarget = nullptr;
                }
    }
    if (OrderHooks.RecomputeBases) OrderHooks.RecomputeBases();
    if (active_lost && OrderHooks.find_and_set_active_unit) OrderHooks.find_and_set_active_unit();
}

// Reads entries of the form id|ping, each ended by a semicolon: "3|120;" sets the ping of the
// player with PLID 3 to 120. A missing bar or a bad id stops the reading, and the entries before
// it stay applied.
void handlePings(const std::string& text) {
    std::string rest = text;
    for (size_t semi; (semi = rest.find(';')) != std::string::npos;) {
        const size_t bar = rest.find('|');
        if (bar == std::string::npos || bar > semi) return;
        const auto id = ParseOrderNumber(rest.substr(0, bar), 0, 65535);
        if (!id) return;
        const auto ping = ParseOrderNumber(rest.substr(bar + 1, semi - bar - 1), 0, INT32_MAX);
        for (auto& p : MultiDef.Players)
            if (p.PLID == *id) {
                // An unreadable ping is stored as -1 and does not stop the entries after it.
                p.Ping = ping ? static_cast<int32_t>(*ping) : -1;
                break;
            }
        rest.erase(0, semi + 1);
    }
}

void DoDumpLogs() {
    // Stays set while the hook and FlushLog run, and is false afterwards whatever it was before.
    ForceFlush = true;
    if (GameTickHooks.DebugLogsDump) GameTickHooks.DebugLogsDump();
    FlushLog();
    ForceFlush = false;
}

// Files one player's checksum under its tick and judges the tick once every living, non-dedicated
// player has reported. A tick in agreement clears the count of mismatches in a row, and too many
// of them set chybnymultiplayercrc, after which further checksums are ignored.
void process_multiplayer_crc(const TOrderMsg& m) {
    if (chybnymultiplayercrc) return;
    tcrc* record = nullptr;
    for (tcrc* r = mcrc.get(); r; r = r->next.get())
        if (r->tick == m.crc_tick) {
            record = r;
            break;
        }
    if (!record) {
        auto fresh = std::make_unique<tcrc>();
        fresh->tick = m.crc_tick;
        // The old list must move into the new record before mcrc takes that record, or the
        // assignment would destroy the list.
        fresh->next = std::move(mcrc);
        mcrc = std::move(fresh);
        record = mcrc.get();
    }
    if (m.position >= 0 && m.position < 12) {
        record->received[static_cast<size_t>(m.position)] = true;
        record->values[static_cast<size_t>(m.position)] = static_cast<int32_t>(m.checksum);
    }
    bool missing = false, mismatch = false, have = false;
    int32_t first = 0;
    const int32_t players = std::clamp(MultiDef.PlayerCount, 0, 12);
    for (int32_t p = 0; p < players; ++p) {
        const auto& pl = MultiDef.Players[static_cast<size_t>(p)];
        // Dead and dedicated players are neither waited for nor compared.
        if (!pl.Alive || pl.IsDedi) continue;
        if (!record->received[static_cast<size_t>(p)]) {
            missing = true;
            continue;
        }
        const int32_t v = record->values[static_cast<size_t>(p)];
        // Each value is compared with the first one found: 5, 5, 8 is a mismatch at the third.
        // `have` marks that a first value exists, as 0 is a valid checksum.
        if (have && v != first) mismatch = true;
        if (!have) first = v;
        have = true;
    }
    // The record stays in the list until a later message completes it.
    if (missing) return;
    // Taken before the increment: from 0, ten mismatched ticks in a row bring SyncLostChance to
    // 10, and the eleventh finds 10 here and gives up.
    const uint8_t chance_before = SyncLostChance;
    // A tick that completes again right after it was judged is not counted twice.
    if (record->tick != SyncLostTick) {
        SyncLostTick = record->tick;
        IsSyncLostNow = mismatch;
        if (mismatch) {
            ++SyncLostChance;
            ++SyncLostCount;
            DoDumpLogs();
        } else {
            SyncLostChance = 0;
        }
    }
    if (mismatch && chance_before > 9) {
        // Returning here leaves the record in mcrc, which still owns it.
        chybnymultiplayercrc = record;
        return;
    }
    // Agreed (or forgiven): the record is no longer needed.
    for (std::unique_ptr<tcrc>* link = &mcrc; *link; link = &(*link)->next)
        if (link->get() == record) {
            *link = std::move(record->next);
            // The assignment above destroyed the record, so the loop must end before it is
            // compared again.
            break;
        }
}

void process_command_custom(int32_t s, const std::string& body) {
    const auto v = custom_numbers(body, 6);
    if (!v) return refused("155 ", body);
    // The sixth number chooses the receiver: 1 goes to sail_event, anything else to Lua. From side
    // 4, "1;2;" is padded and calls FROMQV_CUSTOMCOMMAND({4,1,2,0,0,0,0}).
    if ((*v)[5] == 1) {
        std::vector<int32_t> args{s};
        for (int64_t x : *v)
            args.push_back(static_cast<int32_t>(x));
        if (UnitSimHooks.sail_event) UnitSimHooks.sail_event(SE_CustomCommand, args);
        return;
    }
    std::vector<int64_t> all{s};
    all.insert(all.end(), v->begin(), v->end());
    run_lua("FROMQV_CUSTOMCOMMAND(" + int_array(all) + ");");
}

void process_command_TargetableSailNoUnit(int32_t s, const std::string& body) {
    const auto ten = numbers_ended_by_semicolon(body, 11, INT32_MIN, INT32_MAX);
    if (!ten) return refused("163 ", body);
    std::vector<int64_t> v = *ten;
    // Must be noted before the resize, which fills a missing eleventh number with 0 and would send
    // the order to Lua. A missing number or 1 means sail_event, which gets the first ten only; Lua
    // gets all eleven.
    const bool eleventh = v.size() == 11;
    v.resize(11, 0);
    if (!eleventh || v[10] == 1) {
        std::vector<int32_t> args{s};
        for (size_t i = 0; i < 10; ++i)
            args.push_back(static_cast<int32_t>(v[i]));
        if (UnitSimHooks.sail_event) UnitSimHooks.sail_event(SE_TargetableSAIL, args);
        return;
    }
    std::vector<int64_t> all{s};
    all.insert(all.end(), v.begin(), v.end());
    run_lua("FROMQV_TARGETABLESAIL(" + int_array(all) + ");");
}

void process_command_luatext(int32_t s, const std::string& body) {
    const size_t semi = body.find(';');
    // Text without a semicolon counts as empty, and the hook is still called.
    const std::string text = semi == std::string::npos ? std::string{} : body.substr(0, semi);
    if (OrderHooks.LuaTextCommand) OrderHooks.LuaTextCommand(s, text);
}

namespace {

bool lua_name_char(char c, bool first) {
    // The cast is needed because isalpha and isdigit are undefined for negative char values.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
           (!first && std::isdigit(static_cast<unsigned char>(c)));
}

// The base library's functions a call from an order must not reach.
bool base_library(const std::string& name) {
    static const char* const names[] = {
        "assert",  "collectgarbage", "dofile",     "error",    "getfenv", "getmetatable", "ipairs",
        "load",    "loadfile",       "loadstring", "module",   "next",    "pairs",        "pcall",
        "print",   "rawequal",       "rawget",     "rawlen",   "rawset",  "require",      "select",
        "setfenv", "setmetatable",   "tonumber",   "tostring", "type",    "unpack",       "xpcall"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

} // namespace

// Accepts one call of a plain name with literal arguments: `F(1, "a", %s)` passes, while `F(1+2)`
// fails at the plus and `F(G())` fails because G is no allowed word.
bool LuaCallFormAllowed(const std::string& statement) {
    const std::string s = trim(statement);
    size_t i = 0;
    while (i < s.size() && lua_name_char(s[i], i == 0))
        ++i;
    // A dot or colon ends the name, so "a.b(1)" is refused by the test for the bracket below.
    if (i == 0 || base_library(s.substr(0, i))) return false;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i >= s.size() || s[i] != '(' || s.back() != ')') return false;
    // The first bracket and the last character are cut off. In "f(1) g(2)" this leaves "1) g(2",
    // which is refused because no comma follows the 1.
    const std::string args = s.substr(i + 1, s.size() - i - 2);
    // Each argument: a number, a plain string, true, false, nil, %s or %u.
    size_t p = 0;
    auto skip_blanks = [&] {
        while (p < args.size() && args[p] == ' ')
            ++p;
    };
    skip_blanks();
    if (p == args.size()) return true;
    for (;;) {
        skip_blanks();
        // Reached after a comma with nothing behind it, as in "f(1,)".
        if (p >= args.size()) return false;
        const char c = args[p];
        if (c == '"' || c == '\'') {
            const size_t end = args.find(c, p + 1);
            if (end == std::string::npos) return false;
            const std::string inner = args.substr(p + 1, end - p - 1);
            // A backslash could escape the quote found above, so that Lua would read the string as
            // ending elsewhere.
            if (inner.find('\\') != std::string::npos || inner.find('\n') != std::string::npos)
                return false;
            p = end + 1;
        } else if (c == '%') {
            if (p + 1 >= args.size()) return false;
            const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(args[p + 1])));
            if (k != 's' && k != 'u') return false;
            p += 2;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            size_t q = p + 1;
            while (q < args.size() &&
                   (std::isdigit(static_cast<unsigned char>(args[q])) || args[q] == '.'))
                ++q;
            // No digit or dot followed the minus; this also refuses "--", which starts a Lua
            // comment.
            if (c == '-' && q == p + 1) return false;
            p = q;
        } else {
            size_t q = p;
            while (q < args.size() && lua_name_char(args[q], q == p))
                ++q;
            // A character that starts no name, such as "{", leaves the word empty, and that is
            // refused too.
            const std::string word = args.substr(p, q - p);
            if (word != "true" && word != "false" && word != "nil") return false;
            p = q;
        }
        skip_blanks();
        if (p == args.size()) return true;
        if (args[p] != ',') return false;
        ++p;
    }
}

void process_command_luacustom(int32_t s, const std::string& body) {
    const size_t semi = body.find(';');
    const std::string statement = body.substr(0, semi);
    // The form is checked before %s and %u are replaced, since the table that %u becomes would not
    // pass as an argument.
    if (!LuaCallFormAllowed(statement)) {
        refused("159 ", body);
        return;
    }
    std::string list;
    int32_t count = 0;
    if (semi != std::string::npos) {
        std::string rest = trim(body.substr(semi + 1));
        if (!rest.empty()) {
            const size_t colon = rest.find(':');
            // What stands before the colon is dropped and the units are counted anew: "2:15,16"
            // gives {COUNT=2,LIST={15,16}}.
            if (colon != std::string::npos) rest.erase(0, colon + 1);
            size_t from = 0;
            while (from <= rest.size() && count < maxselected) {
                // Without a further comma the field runs to the end of the text; `from` then lies
                // beyond it and the loop stops.
                const size_t comma = std::min(rest.find(',', from), rest.size());
                const auto v = ParseOrderNumber(trim(rest.substr(from, comma - from)), 0, 9999);
                if (count) list += ',';
                // An unreadable number is written as 0, so the units after it keep their places in
                // the list.
                list += std::to_string(v ? *v : 0);
                ++count;
                from = comma + 1;
            }
        }
    }
    const std::string units = "{COUNT=" + std::to_string(count) + ",LIST={" + list + "}}";
    std::string out;
    // Both marks are replaced in either case, inside quoted strings as well. A percent sign at the
    // very end has 0 as its next character and is copied as it is.
    for (size_t i = 0; i < statement.size(); ++i) {
        const char next =
            i + 1 < statement.size()
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(statement[i + 1])))
                : 0;
        if (statement[i] == '%' && next == 's') {
            out += std::to_string(s);
            ++i;
        } else if (statement[i] == '%' && next == 'u') {
            out += units;
            ++i;
        } else {
            out += statement[i];
        }
    }
    run_lua(out);
}

} // namespace kelm

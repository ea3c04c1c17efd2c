// The multiplayer sync log (see sync_log.h).
#include "session/control/sync_log.h"

#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"
#include "sail/runtime/code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_state.h"

#include <ctime>

namespace kelm {

// Keeps a text listing of the shared game state in a ring and a checksum of much the same state,
// so that peers can be compared tick by tick. DoMultiplayerLog drives both in a multiplayer game:
// DebugCRC walks the random seeds, the counters and the unit table into one number, and
// DebugLogAll writes those as lines through AddDebugLog. DebugLogsDump later writes the ring to
// the script log, oldest line first, and empties it. The listing and the sum branch alike on the
// kind of unit, so a field added to one normally belongs in the other.
std::array<std::string, MaxDebugLogs> DebugLogs;
// The slot the next line goes into. Once the ring has gone round it is also the oldest line, which
// is why the dump starts reading here.
int32_t DebugLogsPos = 0;

namespace {

// The streams every peer shares; the others (2, 5, 7..10, 13, 17..21) run per machine.
constexpr std::array<int32_t, 10> kSharedStreams = {1, 3, 4, 6, 11, 12, 14, 15, 16, 22};

bool shared_stream(int32_t s) {
    for (int32_t k : kSharedStreams)
        if (k == s) return true;
    return false;
}

// Takes 64 bits so that 32-bit fields, unsigned values and differences such as the game IDs less
// one all print without wrapping.
std::string n2s(int64_t v) {
    return std::to_string(v);
}

// The weighted sum: the weight runs 1..20 and starts again.
struct TCrc {
    uint32_t sum = 0;
    int32_t w = 0;
    // The weight makes the sum depend on the order as well as the values: 5 then 3 gives 5 x 1 + 3
    // x 2 = 11, while 3 then 5 gives 13. The arithmetic is unsigned, so negative values and
    // overflow wrap the same way on all peers. Adding a 0 still moves the weight on, so leaving a
    // value out is not the same as adding 0.
    void add(int64_t v) {
        w = w == 20 ? 1 : w + 1;
        sum += static_cast<uint32_t>(v) * static_cast<uint32_t>(w);
    }
};

// One sign for each logged side, in side order, with nothing for the sides that are not logged.
// With sides 1 and 3 logged, 1 set and 3 clear, the label HF gives " HF +-".
std::string side_flags(const char* label, const std::array<uint8_t, 10>& flags) {
    std::string s = std::string(" ") + label + " ";
    for (int32_t i = 1; i <= 9; ++i)
        if (LogSides[size_t(i)]) s += flags[size_t(i)] ? "+" : "-";
    return s;
}

// HoldFreeMode holds bools where the other mode arrays hold bytes; the copy lets side_flags take
// them all.
std::array<uint8_t, 10> as_bytes(const std::array<bool, 10>& a) {
    std::array<uint8_t, 10> b{};
    for (size_t i = 0; i < a.size(); ++i)
        b[i] = a[i];
    return b;
}

std::string position_part(const TQVUnit& u, const char* before_life) {
    return "XYD:" + n2s(u.xs) + "," + n2s(u.ys) + "," + n2s(u.smer) + before_life + "L" +
           n2s(u.health) + " z" + n2s(u.zavazeni);
}

// Phase numbers appear only for a positive activity, as in the sum. The order list is written as
// one character per order, from the current order onwards.
std::string activity_line(const TQVUnit& u) {
    std::string s = " " + n2s(u.FActivity) + ".";
    if (u.FActivity > 0) s += n2s(u.faze) + "." + n2s(u.nfazi);
    if (u.plan != 0) s += " P" + n2s(u.plan);
    if (u.plan > 0) {
        s += " ";
        // A positive plan is also split into 4-bit digits, lowest first: 33 (hex 21) prints as "
        // P33 +1+2". The shift works on an unsigned copy and ends when no bits are left; a
        // negative plan prints just its number.
        for (uint32_t p = uint32_t(u.plan); p != 0; p >>= 4)
            s += "+" + n2s(p & 15);
    }
    s += " ";
    for (const tukol* t = u.ukol.get(); t; t = t->dalsi.get())
        s += char(t->druh);
    s += " |" + n2s(u.trvaninapadu);
    return s;
}

// An index outside the table prints as its number, so a damaged unit can still be listed.
std::string vehicle_weapon_name(int32_t w) {
    return w >= 0 && w <= maxweapons ? defvehicles.weapons[size_t(w)].name : n2s(w);
}

std::string building_name(int32_t d) {
    return d >= 0 && size_t(d) < defbuildings.buildings.size()
               ? defbuildings.buildings[size_t(d)].NAME
               : n2s(d);
}

} // namespace

// Overwrites the oldest line once the ring is full; after slot 19,999 the position returns to 0.
void AddDebugLog(const std::string& text) {
    DebugLogs[size_t(DebugLogsPos)] = text;
    DebugLogsPos = (DebugLogsPos + 1) % MaxDebugLogs;
}

void ClearSAILLog() {
    for (std::string& s : DebugLogs)
        s.clear();
    DebugLogsPos = 0;
}

std::string GetNation(int32_t number) {
    switch (number) {
    case 0:
        return "Nature";
    case 1:
        return "American";
    case 2:
        return "Arabian";
    case 3:
        return "Russian";
    default:
        return n2s(number);
    }
}

std::string GetSkillz(int32_t a, int32_t b, int32_t c, int32_t d) {
    return "Combat: " + n2s(a) + " Engineer: " + n2s(b) + " Mechanic: " + n2s(c) +
           " Science: " + n2s(d);
}

// Takes just the players marked alive, so the list can be shorter than the head count in the dump,
// which goes by names that are not empty.
std::string GetPlayerNames() {
    std::string s;
    for (const auto& p : MultiDef.Players)
        if (p.Alive) s += (s.empty() ? "" : ", ") + p.Name;
    return s;
}

std::string GetMapParams() {
    std::string s;
    for (int32_t v : MultiDef.MapParams)
        s += n2s(v) + " ";
    return s;
}

std::string value_to_string(const tvalue& value) {
    std::string out;
    append_value_text(value, out, ValueText::debug);
    return out;
}

void DebugLogAll() {
    if (!LogsEnabled) return;
    const std::string at = n2s(tick) + ": ";
    std::string rand = "Rand";
    // A stream that runs per machine shows as "+" in its place: its seed may differ between peers
    // in step, and printing it would make equal states look different.
    for (int32_t s = 1; s <= kRandStreams; ++s)
        rand += shared_stream(s) ? " " + n2s(randomseeds[s]) : " +";
    AddDebugLog(at + rand);
    // The search credits are listed here but do not enter DebugCRC; the other three counters do.
    AddDebugLog(at + "Searchcredits " + n2s(kreditu_k_dispozici) + ", first " + n2s(first_unit) +
                ",  specs " + n2s(nspecs) + ",  bases " + n2s(nbases));
    std::string ls = "LS ";
    for (int32_t i = 1; i <= 9; ++i)
        if (LogSides[size_t(i)]) ls += n2s(i);
    ls += side_flags("HF", as_bytes(HoldFreeMode)) + side_flags("RW", RunAwayWoundedMode) +
          side_flags("RN", RunAwayNonCombatMode) + side_flags("RV", RunAwayVehiclesMode);
    AddDebugLog(at + ls);
    // Units are numbered from 1, and the second bound keeps the index inside the table. Empty
    // slots and units not placed are passed over, in the sum as well.
    for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->placed) continue;
        const std::string side =
            " Side:" + n2s(u->strana) + " Nation:" + GetNation(u->narod) + "; ";
        if (const TQVHuman* h = as_human(const_cast<TQVUnit*>(u))) {
            std::string s = "Human " + n2s(h->cislo) + " (" + Getpov_fnames(h->povolani) + ";" +
                            GetSkillz(h->skills[1], h->skills[2], h->skills[3], h->skills[4]) +
                            ")" + side;
            // A human inside another unit is listed with that unit's number and his own health,
            // without a position; DebugCRC makes the same distinction.
            s += h->jeuvnitr ? "inside " + n2s(h->jeuvnitr->cislo) + "; L" + n2s(h->health)
                             : position_part(*h, "; ");
            AddDebugLog(at + s);
        } else if (const TQVVehicle* v = as_vehicle(const_cast<TQVUnit*>(u))) {
            AddDebugLog(at + "Vehicle " + n2s(v->cislo) + " (" + n2s(v->fuel) + ";" +
                        vehicle_weapon_name(v->zbran) + ")" + side + position_part(*v, "; "));
        } else if (const TQVBuilding* b = as_building(const_cast<TQVUnit*>(u))) {
            AddDebugLog(at + "Building " + n2s(b->cislo) + " (" + building_name(b->druh) + "(" +
                        n2s(b->druh) + ");" + n2s(b->zbran) + ")" + side + position_part(*b, " "));
        } else {
            AddDebugLog(at + "Crates " + n2s(u->cislo) + "; XY:" + n2s(u->xs) + "," + n2s(u->ys));
            // Crates have no activity line, so the loop goes on before activity_line is reached.
            continue;
        }
        AddDebugLog(at + activity_line(*u));
    }
}

// Peers compare this number, so the order of the additions is part of its meaning: moving, adding
// or dropping one changes the result, and all peers must run the same sequence. It reads the state
// and changes nothing.
int32_t DebugCRC() {
    TCrc c;
    for (int32_t s : kSharedStreams)
        c.add(randomseeds[s]);
    c.add(first_unit);
    c.add(nspecs);
    c.add(nbases);
    // The logged sides and their modes count from tick 100 on. With a sum sent at ticks 5, 25 and
    // so on, the one of tick 105 is the first to hold them.
    if (tick > 99) {
        for (int32_t i = 1; i <= 9; ++i)
            if (LogSides[size_t(i)]) c.add(i);
        for (int32_t i = 1; i <= 9; ++i)
            if (LogSides[size_t(i)]) c.add(HoldFreeMode[size_t(i)] ? 7 : 13);
        for (int32_t i = 1; i <= 9; ++i)
            if (LogSides[size_t(i)]) c.add(RunAwayWoundedMode[size_t(i)] ? 5 : 3);
        for (int32_t i = 1; i <= 9; ++i)
            if (LogSides[size_t(i)]) c.add(RunAwayNonCombatMode[size_t(i)] ? 17 : 23);
        for (int32_t i = 1; i <= 9; ++i)
            if (LogSides[size_t(i)]) c.add(RunAwayVehiclesMode[size_t(i)] ? 19 : 1);
    }
    for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->placed) continue;
        if (const TQVHuman* h = as_human(const_cast<TQVUnit*>(u))) {
            // The kind is added first, 1 for a human, 2 for a vehicle, 3 for a building and 4 for
            // the rest, so that two kinds with equal fields still differ.
            c.add(1);
            c.add(h->cislo);
            c.add(h->povolani);
            // The four skills go in as one total, so points moved between them do not show here;
            // the listing prints them separately.
            c.add(h->skills[1] + h->skills[2] + h->skills[3] + h->skills[4]);
            c.add(h->strana);
            c.add(h->narod);
            if (h->jeuvnitr) {
                c.add(h->jeuvnitr->cislo);
                c.add(h->health);
            } else {
                for (int64_t v : {int64_t{h->xs}, int64_t{h->ys}, int64_t{h->smer},
                                  int64_t{h->health}, int64_t{h->zavazeni}})
                    c.add(v);
            }
        } else if (u->FTyp == jednvozidlo || u->FTyp == jednbudova) {
            const TQVVehicle* v = as_vehicle(const_cast<TQVUnit*>(u));
            const TQVBuilding* b = as_building(const_cast<TQVUnit*>(u));
            // One branch serves both kinds: where v is null the unit is a building and b is read
            // instead. Fuel and building type share a place in the sequence, as do the two weapon
            // fields.
            c.add(v ? 2 : 3);
            c.add(u->cislo);
            c.add(v ? v->fuel : b->druh);
            c.add(v ? v->zbran : b->zbran);
            for (int64_t x : {int64_t{u->strana}, int64_t{u->narod}, int64_t{u->xs}, int64_t{u->ys},
                              int64_t{u->smer}, int64_t{u->health}, int64_t{u->zavazeni}})
                c.add(x);
        } else {
            c.add(4);
            c.add(u->cislo);
            c.add(u->xs);
            c.add(u->ys);
            continue;
        }
        c.add(u->FActivity);
        if (u->FActivity > 0) {
            c.add(u->faze);
            c.add(u->nfazi);
        }
        if (u->plan != 0) c.add(u->plan);
        for (const tukol* t = u->ukol.get(); t; t = t->dalsi.get())
            c.add(t->druh);
        c.add(u->trvaninapadu);
    }
    return static_cast<int32_t>(c.sum);
}

// The sum is computed at the moment of the call, and the tick in the text tells the peers which
// state it belongs to. Outside multiplayer nothing is queued.
void MultiplayerCRC() {
    if (!Multiplayer) return;
    // The order carries the sum as an unsigned 32-bit number: a negative sum is its 2^32
    // complement.
    const uint32_t crc = static_cast<uint32_t>(DebugCRC());
    msg_add(t2s(tick) + ">:" + t2s(tick) + "," + w2s(MultiDef.PlayersMyPos) + "," + i2s(crc), true);
}

void DoMultiplayerLog() {
    if (!Multiplayer) return;
    // Ticks 5, 25, 45 and so on. The sum goes out even with logging off, since LogsEnabled is
    // tested in DebugLogAll and not here.
    if (tick % 20 == 5) MultiplayerCRC();
    DebugLogAll();
}

void DebugLogsDump() {
    if (!LogsEnabled) return;
    // The script log is closed first so that the dump opens a file of its own.
    CloseLog(LOG_SAIL);
    const std::string dashes(68, '-');
    const auto line = [](const std::string& s) { DebugLog(LOG_SAIL, s); };
    char when[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%H:%M:%S %d.%m.%Y", &local);
    line("");
    line("");
    line(dashes);
    line(std::string("DUMPED: ") + when);
    line(dashes);
    line("");
    // Widened to 64 bits before the subtraction, so the smallest 32-bit number does not overflow.
    line("QVSGameID: " + n2s(int64_t{MultiDef.QVSGameID} - 1));
    line("QVNGameID: " + n2s(int64_t{MultiDef.QVNGameID} - 1));
    line("");
    line("Map: " + MultiDef.MapName);
    line("Map Params: " + GetMapParams());
    int32_t people = 0;
    for (const auto& p : MultiDef.Players)
        if (!p.Name.empty()) ++people;
    line("PeopleNum: " + n2s(people));
    line("Players (" + n2s(MultiDef.PlayerCount) + "): " + GetPlayerNames());
    line("PlayersMyPos: " + n2s(MultiDef.PlayersMyPos));
    const int32_t colour = MultiDef.YourColor;
    line("Us (" + n2s(colour) +
         "): " + (colour >= 0 && colour <= maxsides ? defsides.sides[size_t(colour)].name : ""));
    line("");
    line("lastSail: " + n2s(lastSail));
    line("");
    line(dashes);
    line("SAIL VARS:");
    for (int32_t n = 1; n <= kSailVariables; ++n) {
        tvalue v;
        std::string text;
        // Reading a script variable can throw. The catch is inside the loop, so one that cannot be
        // read costs its own value, shown as "---", and the rest still follow.
        try {
            read_sail_variable(n, v);
            text = value_to_string(v);
        } catch (const Exception&) {
            text = "---";
        }
        line(std::string(svar_names[n]) + " = " + text);
    }
    // Writes one group of script variables. Where the name table is shorter than the values, a
    // value goes by its number counted from 1: the third without a name prints as "3 = ...".
    const auto area = [&](const char* title, const std::vector<tvalue>& values, size_t names) {
        line("");
        line(title);
        for (size_t j = 0; j < values.size(); ++j) {
            const std::string name =
                j < loaded_names[names].size() ? loaded_names[names][j] : n2s(int64_t(j) + 1);
            line(name + " = " + value_to_string(values[j]));
        }
    };
    area("SAIL EXPORTS:", expvars, 1);
    area("SAIL LOCAL:", locvars, 2);
    line("");
    line(dashes);
    line("");
    for (int32_t k = 0; k < MaxDebugLogs; ++k) {
        // Starting at the write position gives the lines from oldest to newest. A ring that has
        // not filled up has empty slots there, which are skipped. Lines are cleared as they are
        // read, so a second dump does not repeat them.
        std::string& s = DebugLogs[size_t((DebugLogsPos + k) % MaxDebugLogs)];
        if (!s.empty()) line(s);
        s.clear();
    }
    line(dashes);
    line("");
    line("");
    DebugLogsPos = 0;
    DebugLogsDumped = true;
}

} // namespace kelm

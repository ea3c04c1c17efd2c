// The unit order built-ins (111..230, 566, 567, 576, 577, 592) and the script's custom command
// (581): each writes order messages the
// way the player's interface does and hands them to the order queue, which takes them the
// player's road (multiplayer, replay, the order executor).
#include "core/startup/global_init.h"
#include "map/map_geometry.h"
#include "rules/game_data.h"
#include "rules/rule_lookups.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"

#include <algorithm>
#include <utility>

namespace kelm {

// Turns the scripts' unit orders into order message texts and puts them in the order queue with
// msg_add. A built-in's number selects a row of kOrders, run_order builds the tail that row asks
// for, and withlist_texts joins head, unit list and tail, splitting long lists over several
// messages. SAILcomqueue is the shared mode: it decides whether an order replaces the units' tasks
// or is appended, and the append twins switch it on just for their own call. The build orders also
// check their arguments and return a number to the script.
bool SAILcomqueue = false;

// Read while the message head is being built, so the mode must be set before the order is written;
// changing it later does not affect queued messages.
char SAILcomqueueChar() {
    return SAILcomqueue ? order_append : order_replace;
}

namespace {

// The most units one message names; a list of 70 goes out as messages of 31, 31 and 8.
constexpr size_t kScriptOrderUnits = 31;

// The low 16 bits as an unsigned number of at least 4 digits.
std::string w16(int32_t v) {
    // Going through unsigned types makes the wrap well defined: -1 becomes 65535 and 65541 becomes
    // 5.
    return w2s(static_cast<uint16_t>(static_cast<uint32_t>(v)));
}

void send(const std::vector<std::string>& texts) {
    for (const std::string& m : texts)
        msg_add(m, false);
}

} // namespace

// A nil list gives an empty vector, from which withlist_texts makes no message at all.
std::vector<int32_t> list_ints(const tvalue* list) {
    std::vector<int32_t> out;
    if (!list) return out;
    for (const tvalue& v : list_items(*list))
        out.push_back(to_int(v));
    return out;
}

// Each message repeats the whole head and tail, so it is complete on its own. Units keep their
// order and duplicates stay. Without a usable unit the result is empty.
std::vector<std::string> withlist_texts(const std::vector<int32_t>& units, const std::string& head,
                                        const std::string& tail) {
    std::vector<std::string> out;
    std::vector<int32_t> batch;
    const auto flush = [&] {
        if (batch.empty()) return;
        // The count comes before the numbers: units 7 and 9 give head, "0002:0007,0009", tail.
        std::string m = head + w16(static_cast<int32_t>(batch.size())) + ":";
        for (size_t k = 0; k < batch.size(); ++k)
            m += (k ? "," : "") + w16(batch[k]);
        m += tail;
        // The limit applies to each message separately, and the cut falls at its end, where the
        // tail stands.
        if (m.size() > kMaxOrderLength) m.resize(kMaxOrderLength);
        out.push_back(std::move(m));
        // Emptying the batch starts the next message and makes the last flush do nothing when the
        // list filled its messages exactly: 31 units give one message.
        batch.clear();
    };
    for (int32_t u : units) {
        // Numbers out of range are dropped before they are counted, so they take no place in a
        // batch. Whether the unit exists is not tested here.
        if (u < 0 || u > maxjednotky) continue;
        batch.push_back(u);
        if (batch.size() == kScriptOrderUnits) flush();
    }
    flush();
    return out;
}

// The head is the current tick, one type character and one command byte; the messages of a split
// list thus carry the same tick.
std::vector<std::string> script_order_texts(const std::vector<int32_t>& units, char type,
                                            uint8_t command, const std::string& tail) {
    return withlist_texts(units, t2s(tick) + type + static_cast<char>(command), tail);
}

void msg_withlist_of_units(const tvalue* units, const std::string& head, const std::string& tail) {
    send(withlist_texts(list_ints(units), head, tail));
}

// The usual way out for a unit order: the mode character follows the tick, then comes the command.
void msg_wlou(const tvalue* units, uint8_t command, const std::string& tail) {
    msg_withlist_of_units(units, t2s(tick) + SAILcomqueueChar() + static_cast<char>(command), tail);
}

// Uses the global order type instead of the replace or append character, so the queue mode has no
// influence on it.
void msg_setside(const tvalue* units, int32_t side) {
    send(script_order_texts(list_ints(units), order_global, 'F', ";" + w16(side)));
}

namespace {

// The shapes of the order built-ins' tails.
enum class TTail : uint8_t {
    none,     // nothing
    xy,       // " to:" x "," y " "
    unit,     // " unit:" u " "
    label,    // label v " "
    comb,     // " comb:" four values
    tame,     // " unit:0000  to:" x "," y " "
    place0,   // " unit:" t "  x:" x "  y:" y " 0 "
    place1,   // the same with " 1 "
    unit_par, // " unit:" u "  par:" p " "
    xy_par,   // " to:" x "," y "  par:" b " "
    attack,   // garrisons replaced by their occupants, then " unit:" u " "
    enter,    // "E" for a vehicle, "m" otherwise
    link,     // the free remote driver of the human
    build,    // ComBuild
    behemoth, // ComBuildBehemoth
    crane,    // ComCraneBuild
    upgrade,  // " unitcr:0000 "
};

// One row per built-in number: the command it sends and the shape of its tail. The label matters
// for the label and comb shapes only and is empty for the others.
struct TOrderBuiltin {
    int32_t number;
    uint8_t command;
    TTail tail;
    const char* label;
};

// Numbers 111 to 170 must all be present, because register_orders registers that whole range and
// run_order silently does nothing for a number it cannot find. Rows may share a command and differ
// in the tail, as 132 and 133 do.
constexpr TOrderBuiltin kOrders[] = {
    {111, prikaz_move, TTail::xy, ""},
    {112, prikaz_move_to_unit, TTail::unit, ""},
    {113, prikaz_move_to_area, TTail::unit, ""},
    {114, prikaz_agressive_movement, TTail::xy, ""},
    {115, prikaz_attack, TTail::attack, ""},
    {116, prikaz_attack_place, TTail::xy, ""},
    {117, prikaz_collect, TTail::xy, ""},
    {118, prikaz_turn, TTail::xy, ""},
    {119, prikaz_turn_to_unit, TTail::unit, ""},
    {120, prikaz_enter, TTail::enter, ""},
    {121, prikaz_out, TTail::none, ""},
    {122, prikaz_leave, TTail::none, ""},
    {123, prikaz_chprof, TTail::label, " prof:"},
    {124, prikaz_research, TTail::label, " tech:"},
    {125, prikaz_construct, TTail::comb, " comb:"},
    {126, prikaz_pause, TTail::none, ""},
    {127, prikaz_cancel, TTail::none, ""},
    {128, prikaz_heal, TTail::unit, ""},
    {129, prikaz_repair, TTail::unit, ""},
    {130, prikaz_repair_building, TTail::unit, ""},
    {131, prikaz_tame, TTail::tame, ""},
    {132, prikaz_place, TTail::place0, ""},
    {133, prikaz_place, TTail::place1, ""},
    {134, prikaz_fire, TTail::none, ""},
    {135, prikaz_link, TTail::link, ""},
    {136, prikaz_unlink, TTail::none, ""},
    {137, prikaz_crawl, TTail::none, ""},
    {138, prikaz_walk, TTail::none, ""},
    {139, prikaz_free, TTail::none, ""},
    {140, prikaz_hold, TTail::none, ""},
    {141, prikaz_stop, TTail::none, ""},
    {142, prikaz_wait, TTail::label, " wait:"},
    {143, prikaz_remember, TTail::none, ""},
    {144, prikaz_return, TTail::none, ""},
    {145, prikaz_build, TTail::build, ""},
    {146, prikaz_upgrade, TTail::upgrade, ""},
    {147, prikaz_upgrade, TTail::label, " unitcr:"},
    {148, prikaz_placeweapon, TTail::label, " weapon:"},
    {149, prikaz_anim, TTail::label, " a_type:"},
    {150, prikaz_refuel, TTail::unit, ""},
    {151, prikaz_transport, TTail::unit_par, ""},
    {152, prikaz_MakeInvisible, TTail::none, ""},
    {153, prikaz_SpaceShifting, TTail::xy, ""},
    {154, prikaz_TimeShifting, TTail::xy, ""},
    {155, prikaz_Hack, TTail::unit, ""},
    {156, prikaz_PlaceTeleportExit, TTail::xy_par, ""},
    {157, prikaz_PlaceHiddenCamera, TTail::xy, ""},
    {158, prikaz_Contaminate, TTail::xy, ""},
    {159, prikaz_CargoUnload, TTail::none, ""},
    {160, prikaz_get, TTail::xy, ""},
    {161, prikaz_give, TTail::unit, ""},
    {162, prikaz_CarabineOn, TTail::none, ""},
    {163, prikaz_SabreOn, TTail::none, ""},
    {164, prikaz_SailEvent, TTail::label, " sail:"},
    {165, prikaz_Stand, TTail::none, ""},
    {166, prikaz_Soporific, TTail::unit, ""},
    {167, prikaz_Dismantle, TTail::unit, ""},
    {168, prikaz_Recycle, TTail::unit, ""},
    {169, prikaz_LinkToBase, TTail::unit, ""},
    {170, prikaz_BuildBehemoth, TTail::behemoth, ""},
    {566, prikaz_build, TTail::crane, ""},
    {577, prikaz_SelfDestruction, TTail::none, ""},
    {592, prikaz_animcustom, TTail::label, " a_type:"},
};

const TOrderBuiltin* find_order(int32_t n) {
    for (const TOrderBuiltin& o : kOrders)
        if (o.number == n) return &o;
    return nullptr;
}

// The spaces at both ends belong to the tail; a part appended after it with its own leading space
// ends up two spaces away.
std::string to_tail(int32_t x, int32_t y) {
    return " to:" + w16(x) + "," + w16(y) + " ";
}
std::string unit_tail(int32_t u) {
    return " unit:" + w16(u) + " ";
}

// False, with the run-time error, for a hex outside the map.
bool hex_checked(int32_t x, int32_t y) {
    if (!invalid_hex(x, y)) return true;
    // The error goes to akt_thread, since the helpers below run_order are not handed the calling
    // thread.
    runtime_error(akt_thread, "Command to invalid hex");
    return false;
}

bool is_garrison_kind(int32_t kind) {
    return kind == 4 || kind == 5 || kind == 31 || kind == 35;
}

// ComSpecUnit: garrison buildings stand for their occupants that the list does not name.
void order_attack(const tvalue* units, int32_t target) {
    // The original list is kept beside the new one, so an occupant the script also named is not
    // added a second time. If building 20 holds units 5 and 6, the list {20, 5} becomes {6, 5}.
    const std::vector<int32_t> given = list_ints(units);
    std::vector<int32_t> list;
    for (int32_t u : given) {
        TQVUnit* unit = unit_by_number(u);
        // A number without a unit is left out here, whereas the other list orders check only its
        // range.
        if (!unit) continue;
        const TQVBuilding* b = as_building(unit);
        if (unit->placed && b && is_garrison_kind(get_kind(b->druh))) {
            // Occupants are numbered from 1, and the stored count is limited to maxuvnitr before
            // it is used as an index.
            for (int32_t k = 1; k <= std::min<int32_t>(b->nuvnitr, maxuvnitr); ++k) {
                const TQVUnit* in = b->uvnitr[static_cast<size_t>(k)];
                if (!in) continue;
                if (std::find(given.begin(), given.end(), in->cislo) == given.end())
                    list.push_back(in->cislo);
            }
        } else {
            list.push_back(u);
        }
    }
    // If nothing remains, for example when the one building named is an empty garrison, no message
    // is sent.
    send(script_order_texts(list, SAILcomqueueChar(), prikaz_attack, unit_tail(target)));
}

// Steps 1..8 of ComBuild shared by the three build orders; the building type, or 0 to stop.
int32_t build_checks(tvalue& result, const tvalue* units, TSailArg* a, TTail kind) {
    // Set before the checks, so each early return leaves the script with 0.
    set_int(result, 0);
    if (!hex_checked(a[2].i, a[3].i)) return 0;
    const std::vector<int32_t> list = list_ints(units);
    if (list.empty()) {
        runtime_error(akt_thread, "Units is nil");
        return 0;
    }
    // The first unit speaks for the whole list: its nation selects the building type, and its
    // class decides whether the order goes ahead.
    TQVUnit* u = unit_by_number(list.front());
    if (!u) return 0;
    const int32_t type = try_find_building(a[1].i, u->narod);
    if (type == 0) return 0;
    if (kind == TTail::crane) {
        // The crane order needs a vehicle with one of two base weapons; the other two build orders
        // need a human.
        const TQVVehicle* v = as_vehicle(u);
        if (!v) return 0;
        const int32_t base = getBaseWeapon(v->zbran);
        if (base != 13 && base != 52) return 0;
        set_int(result, njednotek);
        return type;
    }
    TQVHuman* h = as_human(u);
    if (!h) return 0;
    // In single player the builder is given a unit slot number for the building now; in
    // multiplayer the field is left alone here.
    if (!Multiplayer) {
        const int32_t kept = h->cislo_stavby;
        // A number held from before is kept only while it is nonzero, valid, unoccupied and not
        // above njednotek. The validity test must come before the array access, which relies on
        // it.
        if (!(kept != 0 && valid_unit_number(kept) && !jednotky[kept] && kept <= njednotek)) {
            h->cislo_stavby = FindFreeUnitSlot();
        }
    }
    set_int(result, njednotek);
    return type;
}

// Only the three build shapes write the result; the other orders leave it as the caller passed it.
void run_order(int32_t n, tvalue& result, TSailArg* a) {
    const TOrderBuiltin* o = find_order(n);
    if (!o) return;
    const tvalue* units = a[0].l;
    switch (o->tail) {
    case TTail::none:
        return msg_wlou(units, o->command, "");
    case TTail::xy:
        if (hex_checked(a[1].i, a[2].i)) msg_wlou(units, o->command, to_tail(a[1].i, a[2].i));
        return;
    case TTail::unit:
        return msg_wlou(units, o->command, unit_tail(a[1].i));
    case TTail::label:
        // Label and value are joined without a space: built-in 142 with 5 gives " wait:0005 ".
        return msg_wlou(units, o->command, o->label + w16(a[1].i) + " ");
    case TTail::comb:
        return msg_wlou(units, o->command,
                        o->label + w16(a[1].i) + " " + w16(a[2].i) + " " + w16(a[3].i) + " " +
                            w16(a[4].i) + " ");
    case TTail::tame:
        if (hex_checked(a[1].i, a[2].i))
            msg_wlou(units, o->command, " unit:0000 " + to_tail(a[1].i, a[2].i));
        return;
    case TTail::place0:
    case TTail::place1:
        // The script passes the hex first and the third value last, but the message wants that
        // value first, in its unit field.
        if (hex_checked(a[1].i, a[2].i))
            msg_wlou(units, o->command,
                     " unit:" + w16(a[3].i) + "  x:" + w16(a[1].i) + "  y:" + w16(a[2].i) +
                         (o->tail == TTail::place1 ? " 1 " : " 0 "));
        return;
    case TTail::unit_par:
        return msg_wlou(units, o->command, unit_tail(a[1].i) + " par:" + w16(a[2].i) + " ");
    case TTail::xy_par:
        if (hex_checked(a[1].i, a[2].i))
            msg_wlou(units, o->command, to_tail(a[1].i, a[2].i) + " par:" + w16(a[3].i) + " ");
        return;
    case TTail::attack:
        return order_attack(units, a[1].i);
    // The command depends on the target: a vehicle is entered, any other unit is walked to. The
    // command in the table row is not used.
    case TTail::enter: {
        const TQVUnit* target = unit_by_number(a[1].i);
        if (!target) return;
        msg_wlou(units, target->FTyp == jednvozidlo ? prikaz_enter : prikaz_move_to_unit,
                 unit_tail(a[1].i));
        return;
    }
    case TTail::link: {
        // The number is used directly as an index into jednotky, so it is checked first.
        if (a[1].i <= 0 || a[1].i > maxjednotky) return;
        const TQVHuman* driver = GetFreeRemoteDriver(jednotky[a[1].i]);
        if (!driver) return;
        // The order names the driver that was found, not the unit the script passed.
        msg_wlou(units, o->command, unit_tail(driver->cislo));
        return;
    }
    case TTail::build:
    case TTail::crane: {
        const int32_t type = build_checks(result, units, a, o->tail);
        if (type == 0) return;
        // The message carries the building type found for the builder's nation, not the script's
        // a[1]. The text is written out because to_tail would put a second space before "unitcr".
        msg_wlou(units, o->command,
                 " to:" + w16(a[2].i) + "," + w16(a[3].i) + " unitcr:" + w16(type) + "," +
                     w16(a[4].i) + " ");
        return;
    }
    case TTail::behemoth: {
        // The building type only has to exist; it is not written into the message. This shape
        // passes through the human branch of the checks.
        if (build_checks(result, units, a, o->tail) == 0) return;
        msg_wlou(units, o->command, to_tail(a[2].i, a[3].i) + " par:" + w16(a[4].i) + " ");
        return;
    }
    case TTail::upgrade:
        return msg_wlou(units, o->command, " unitcr:0000 ");
    }
}

// The handler receives no built-in number, so the number is a template argument and each built-in
// gets its own function.
template <int32_t N> void impl_com(tvalue& result, tmythread&, TSailArg* a) {
    run_order(N, result, a);
}

// The append twin: the same order appended to the units' tasks, the outer mode kept.
template <int32_t N> void impl_addcom(tvalue& result, tmythread&, TSailArg* a) {
    const bool kept = SAILcomqueue;
    // The message is built and queued inside run_order, so the mode can be put back right after
    // it. A script already in append mode stays in it.
    SAILcomqueue = true;
    run_order(N, result, a);
    SAILcomqueue = kept;
}

// A custom command for the local side, as the interface's custom-command order writes it, marked
// as coming from a script.
void impl_SendCustomCommand(tvalue&, tmythread&, TSailArg* a) {
    TOrderMsg m;
    m.tick = tick;
    // Fixed to replace: SAILcomqueue does not affect a custom command.
    m.type = order_replace;
    m.command = prikaz_Custom;
    m.script = std::clamp(ktery_hrac, 0, 9);
    // The five script values are followed by a 1, the mark that the command comes from a script.
    m.body = script_order_body({a[0].i, a[1].i, a[2].i, a[3].i, a[4].i, 1});
    // If the order cannot be encoded, nothing is queued and the script gets no error.
    if (const auto text = EncodeOrder(m)) msg_add(*text, false);
}

// For each K both forms are registered with the same table number: 111 and its append twin 171 run
// row 111, and 170 and 230 run row 170.
template <int32_t... K> void register_orders(std::integer_sequence<int32_t, K...>) {
    (register_sail_fce(111 + K, impl_com<111 + K>), ...);
    (register_sail_fce(171 + K, impl_addcom<111 + K>), ...);
}

} // namespace

void register_order_sail_functions() {
    // Sixty values of K cover 111..170 and 171..230; changing the count moves the ends of both
    // ranges.
    register_orders(std::make_integer_sequence<int32_t, 60>{});
    // The numbers outside the row are paired by hand, and not in one pattern: 567 appends 566, but
    // 576 appends 577. Neither 592 nor 581 has an append twin.
    register_sail_fce(566, impl_com<566>);
    register_sail_fce(567, impl_addcom<566>);
    register_sail_fce(577, impl_com<577>);
    register_sail_fce(576, impl_addcom<577>);
    register_sail_fce(592, impl_com<592>);
    register_sail_fce(581, impl_SendCustomCommand);
}

} // namespace kelm

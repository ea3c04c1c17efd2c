// The order executor: one message, decoded strictly, executed per unit by its command's rule.
#include "session/orders/order_executor.h"

#include "core/diag/debug_log.h"
#include "core/startup/global_init.h"
#include "map/command_rules.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/orders/global_orders.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"
#include "session/orders/task_list_ops.h"
#include "units/activity_codes.h"
#include "units/unit_sim_hooks.h"

#include <climits>

namespace kelm {

namespace {

constexpr int32_t SE_Command = 48;
constexpr int32_t SE_DiplomacyChanged = 62;

// Unit numbers start at 1, so 0 means no unit. The slot of a number within range may also be
// empty, so callers test the result for null either way.
TQVUnit* unit_no(int32_t n) {
    return n >= 1 && n <= njednotek ? jednotky[n] : nullptr;
}

// A target of an order: placed on the map, or a human inside a building or vehicle (who stands
// for the unit it is in).
TQVUnit* placed_unit(int32_t n) {
    TQVUnit* u = unit_no(n);
    const TQVHuman* h = as_human(u);
    return u && (u->placed || (h && h->jeuvnitr)) ? u : nullptr;
}

// `run` uses this to leave such buildings out of orders given to several units. Anything that is
// not a building, and a building of any other kind, gives false.
bool critical_building(const TQVUnit* u) {
    const TQVBuilding* b = as_building(const_cast<TQVUnit*>(u));
    if (!b) return false;
    // `druh` is the building's type in the rules; the test is on the kind that type has.
    const int32_t kind = get_kind(b->druh);
    return kind == bud_workshop || kind == bud_factory || kind == bud_lab || kind == bud_lab1 ||
           kind == bud_lab2;
}

// A command left out of this list passes over workshops, factories and labs from the second unit
// on, so a new command meant for a group of buildings needs a case here.
bool building_command(uint8_t c) {
    switch (c) {
    case '7':
    case '8':
    case '9':
    case '_':
    case 'b':
    case 'i':
    case 'j':
    case 'w':
    case 'x':
    case '~':
    case prikaz_EverybodyLeave:
        return true;
    default:
        return false;
    }
}

// Null when no map is loaded, the hex is off the map or empty, or the unit on it is not a crate.
// The row comes first in `hexes`, so hex x=4, y=9 is hexes[9][4].
TQVUnit* crate_on(int32_t x, int32_t y) {
    if (!map || invalid_hex(x, y)) return nullptr;
    TQVUnit* u = hexes[y][x].jedn;
    return u && u->FTyp == jednbedny ? u : nullptr;
}

TQVUnit* container_of(TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h ? h->jeuvnitr : nullptr;
}

// The hook takes the place of the log line: with OrderDropped set, nothing is written here.
void drop(const std::string& message, const std::string& why) {
    if (OrderHooks.OrderDropped)
        OrderHooks.OrderDropped(message, why);
    else
        DebugLog(LOG_ENGINE, "Order dropped (" + why + "): \"" + message + "\"");
}

void event(int32_t number, const std::vector<int32_t>& args) {
    if (UnitSimHooks.sail_event) UnitSimHooks.sail_event(number, args);
}

// The task of the kind for the order type: a fresh list for ">", appended for "+"; `front`
// inserts in front for ">" instead.
tukol& task_for(TQVUnit& u, const TOrderMsg& m, ttaskkind kind, bool front = false) {
    // Each type other than order_replace appends, and `front` then has no effect. Only the kind is
    // filled in. The caller sets the goal and parameters through the returned reference, which
    // points into the unit's own task list.
    tukol* t = m.type == order_replace
                   ? (front ? pridej_okamzity_ukol(u, true) : nahrad_ukoly_novym(u, true))
                   : pridej_dalsi_ukol(u, true);
    t->druh = kind;
    return *t;
}

// The kind for "D" and "m" on a target: the first special command the unit can carry out on it,
// else the default command's kind.
ttaskkind kind_on_target(TQVUnit& u, TQVUnit& target, const TOrderMsg& m, int32_t& param1) {
    // The order of the tests is their priority: a unit that could both push and enter the target
    // gets ukoltlac. The check is also told whether the order is appended. param1 comes back as 0
    // on each path.
    const bool add = m.type == order_append;
    auto can = [&](int32_t com) { return UnitCanProcessCommand(&u, &target, com, true, add); };
    param1 = 0;
    if (can(com_push)) return ukoltlac;
    if (can(com_Transfer)) return ukolTransfer;
    if (can(com_enter)) return ukolnastup;
    if (can(com_pomstav)) return ukolpomstav;
    if (can(com_unload)) return ukolvyloz;
    if (can(com_refuelling)) return ukolRefuelling;
    if (can(com_teleport)) return ukolTeleport;
    if (can(com_transport)) return ukoltransport;
    if (can(com_enter_building)) {
        // An engineer's default action on a building of its own side with `transport` set becomes
        // ukoltransport. An explicit move to that building still means entering it.
        if (target.transport && get_class_type(u) == TClassType::clt_engineer &&
            u.strana == target.strana && m.command == prikaz_default_action_unit)
            return ukoltransport;
        return ukolvlez;
    }
    // prikaz_move_to_unit ends here with a plain move. Only the default action goes on to ask
    // GetDefaultCommand, so only it can turn into an attack, a heal or a repair.
    if (m.command == prikaz_move_to_unit) return ukoljed;
    switch (GetDefaultCommand(&u, &target, add)) {
    case com_attack:
        return ukolutok;
    case com_heal:
        return ukolheal;
    case com_repair:
        return ukolrepair;
    case com_repair_building:
        return ukoloprstav;
    case com_tame:
    case com_TameAnimal:
        return ukolochoc;
    case com_refuel:
        return ukolrefuel;
    default:
        return ukoljed;
    }
}

// The kinds of the commands on a unit target that need nothing but the target.
ttaskkind unit_target_kind(uint8_t c) {
    // ukolnic means the command is not of this group. needs_target reads this table too, so a case
    // added here also makes a placed target a condition of the whole order.
    switch (c) {
    case '6':
        return ukolCtUnlink;
    case 'E':
        return ukolnastup;
    case 'O':
        return ukolrefuel;
    case 'Q':
        return ukolRecycle;
    case 'Y':
        return ukolDismantle;
    case ']':
        return ukolLinkToBase;
    case 'h':
        return ukolHack;
    case 'l':
        return ukolLink;
    case 't':
        return ukolSoporific;
    case 'v':
        return ukolvyloz;
    case prikaz_force_move_to_unit:
        return ukoljed;
    case prikaz_push:
        return ukoltlac;
    case prikaz_pomstav:
        return ukolpomstav;
    case prikaz_enter_building:
        return ukolvlez;
    case prikaz_unload:
        return ukolvyloz;
    case prikaz_teleport:
        return ukolTeleport;
    case prikaz_refuelling:
        return ukolRefuelling;
    case prikaz_Transfer:
        return ukolTransfer;
    case prikaz_mech_link:
        return ukolMechLink;
    default:
        return ukolnic;
    }
}

// The first group returns the command byte itself, since these letters are also the values of
// their task kinds. ukolnic sends unit_order on to the table of commands on a unit target.
ttaskkind plain_kind(uint8_t c) {
    switch (c) {
    case '2':
    case '3':
    case '4':
    case 'I':
    case 'K':
    case 'Z':
    case 'u':
    case 'y':
    case 'z':
        return c;
    case 'J':
        return ukolCargoUnload;
    case 'n':
        return ukolUnlink;
    case prikaz_Maintenance:
        return ukolBeginMaintenance;
    case prikaz_ForceMakeInvisible:
        return ukolMakeInvisible;
    case prikaz_EverybodyLeave:
        return ukolEverybodyExit;
    default:
        return ukolnic;
    }
}

void stop_unit(TQVUnit& u) {
    destroy_unit_tasks(&u);
    u.domovx = u.xs;
    u.domovy = u.ys;
    u.freemode = true;
    if (u.FTyp != jednbudova) u.zavazeni = zavazivolny;
    if (u.selected && OrderHooks.InfoChanged) OrderHooks.InfoChanged(u);
    // Only these two activities are cut off at once; other activities are not touched here. The
    // phase fields are written after SetActivity so that the values set here are the ones that
    // stand.
    if (u.FActivity == act_capture || u.FActivity == act_invisible) {
        u.SetActivity(act_none);
        u.nfazi = 2;
        u.faze = 1;
        u.novacinnost = true;
    }
}

void patrol_toggle(TQVUnit& u) {
    if (TQVBuilding* b = as_building(&u))
        if (!b->ukol && b->FActivity == act_factory_construct && b->conchassis) {
            tukol* t = pridej_dalsi_ukol(u, true);
            t->druh = ukolkonstruuj;
            // Two parts share one parameter, the first in the low byte and the second above it, as
            // in "j". Chassis 5 with engine 2 gives 5 + 256 * 2 = 517, so the low part has to stay
            // below 256.
            t->param1 = b->conchassis + 256 * b->conengine;
            t->param2 = b->concontrol + 256 * b->conweapon;
        }
    // A unit without tasks has nothing to loop, and one inside a building or vehicle is left
    // alone.
    if (!u.ukol || container_of(&u)) return;
    // The first task's flag stands for the whole list and decides which way the toggle goes.
    if (u.ukol->patrol)
        UnpatrolLoop(u);
    else
        PatrolLoop(u);
}

// Holds one order while it is carried out. `text` and `m` are references to the caller's message
// and decoded order, so both must outlive it. `told` and `nsel` carry over from unit to unit, so a
// fresh object is needed for each order.
struct TExecution {
    const std::string& text;
    const TOrderMsg& m;
    bool abandoned = false;
    bool told = false;
    size_t nsel = 0;

    // R1: the first answering unit always, later ones by chance.
    void answer_first(TQVUnit& u, ttaskkind kind) {
        // A unit that is not a human returns false and leaves `told` unset. If a vehicle comes
        // first and a human second, the human still answers for certain, and the units after him
        // by chance.
        if (reaguj_na_ukol_common(u, kind, !told)) told = true;
    }
    // Each unit rolls for itself here, so an order may get several answers or none. `told` is
    // neither read nor set.
    void answer(TQVUnit& u, ttaskkind kind) { reaguj_na_ukol_common(u, kind, false); }

    void unit_order(TQVUnit& u);
    void run();
};

// Gives one unit its task for the order. Most cases call UnpatrolLoop before they touch the list,
// then create the task, fill in its goal and let the unit answer. `target` is certain to be set
// only for commands that needs_target accepts, because `run` has checked those; for others it may
// be null.
void TExecution::unit_order(TQVUnit& u) {
    const uint8_t c = m.command;
    const bool append = m.type == order_append;
    TQVUnit* target = placed_unit(m.target);
    switch (c) {
    case 'M':
    case 'd':
    case 'a': {
        const ttaskkind kind = c == 'a' ? ukolagrjed : ukoljed;
        tukol& t = task_for(u, m, kind);
        t.cilxs = m.x;
        t.cilys = m.y;
        // For a goal on the map the unit number is 0 and x and y are passed. For a goal that is a
        // unit, as in "D" and "m", its number is passed and both coordinates are 0. Only appended
        // orders do this.
        if (append) Process_patrol(u, 0, m.x, true, kind, m.y);
        // Two or more units on a plain move use the group answer. A single unit, or an "a" order
        // of any size, uses the answer for its task kind.
        if (c != 'a' && nsel >= 2)
            reaguj_na_ukol_move_in_group(u, false);
        else
            answer(u, kind);
        break;
    }
    case 'k': {
        UnpatrolLoop(u);
        tukol& t = task_for(u, m, ukoljed);
        // The number is stored as it stands in param2, and no unit or hex is set as the goal.
        t.param2 = m.target;
        answer(u, ukoljed);
        break;
    }
    case '#': {
        UnpatrolLoop(u);
        tukol& t = task_for(u, m, ukoljed);
        t.cilxs = u.remx;
        t.cilys = u.remy;
        TQVUnit* rem = unit_no(u.remunit);
        // Returns to what "@" stored. A human who was inside something goes back into it: ukolvlez
        // for a building, ukolnastup for a vehicle. If he is already in it, or that unit no longer
        // exists, the task stays a plain move to the stored hex.
        if (u.FTyp == jednclovek && rem && rem != container_of(&u)) {
            if (rem->FTyp == jednbudova) t.druh = ukolvlez;
            if (rem->FTyp == jednvozidlo) t.druh = ukolnastup;
            if (t.druh != ukoljed) t.cilobj = rem;
        }
        answer_first(u, t.druh);
        break;
    }
    case '@': {
        u.remx = u.xs;
        u.remy = u.ys;
        const TQVUnit* in = container_of(&u);
        // 0 records that the unit was not inside anything. It cannot be mistaken for a unit, since
        // numbers start at 1.
        u.remunit = in ? static_cast<uint16_t>(in->cislo) : 0;
        break;
    }
    case 'A': {
        if (&u == target) break;
        UnpatrolLoop(u);
        // A human inside a building or vehicle is attacked through it: if human 14 sits in vehicle
        // 30, the task's target is vehicle 30.
        TQVUnit* aim = container_of(target) ? container_of(target) : target;
        task_for(u, m, ukolutok).cilobj = aim;
        answer(u, ukolutok);
        break;
    }
    case 'D':
    case 'm': {
        int32_t param1 = 0;
        const ttaskkind kind = kind_on_target(u, *target, m, param1);
        tukol& t = task_for(u, m, kind);
        t.cilobj = target;
        t.param1 = param1;
        // This kind gets the target's present hex as well as the unit, the same fields that "T"
        // fills.
        if (kind == ukolochoc) {
            t.cilxs = target->xs;
            t.cilys = target->ys;
        }
        if (append) Process_patrol(u, target->cislo, 0, true, kind, 0);
        answer(u, kind);
        break;
    }
    case 'L':
    case 'R':
    case 'r': {
        if (&u == target) break;
        UnpatrolLoop(u);
        ttaskkind kind = c == 'L' ? ukolheal : ukolrepair;
        // "r" depends on the state of the target: one still in act_build gets ukolpomstav, any
        // other gets ukoloprstav.
        if (c == 'r') kind = target->FActivity == act_build ? ukolpomstav : ukoloprstav;
        task_for(u, m, kind).cilobj = target;
        answer(u, kind);
        break;
    }
    case '\\':
        task_for(u, m, ukolotoc).cilobj = target;
        break;
    case '/': {
        tukol& t = task_for(u, m, ukolotoc);
        t.cilxs = m.x;
        t.cilys = m.y;
        break;
    }
    case 'T': {
        UnpatrolLoop(u);
        tukol& t = task_for(u, m, ukolochoc);
        t.cilobj = target;
        t.cilxs = m.x;
        t.cilys = m.y;
        answer(u, ukolochoc);
        break;
    }
    case '5':
    case '<': {
        if (u.cislo == m.target) break;
        UnpatrolLoop(u);
        const ttaskkind kind = c == '5' ? ukolCtLink : ukoltransport;
        tukol& t = task_for(u, m, kind);
        t.cilobj = target;
        t.param1 = m.param;
        answer(u, kind);
        break;
    }
    case '7':
    case 'V':
    case 'X':
    case 'e':
    case 'q':
    case prikaz_CaptureFogBuilding:
    case prikaz_TargetableSAIL: {
        UnpatrolLoop(u);
        // These commands differ only in the kind, the owner of the task and its four numbers. The
        // defaults are those of "7", and the inner switch changes what differs before one common
        // block creates the task.
        ttaskkind kind = ukolUseArtefact;
        TQVUnit* owner = &u;
        int32_t x = m.x, y = m.y, p1 = m.param, p2 = 0;
        switch (c) {
        case 'V':
            kind = ukolAttackFogObject;
            break;
        case 'X':
            kind = ukolBuildBehemoth;
            // `run` has already refused the order if the rules hold no such building, so that
            // check must stay ahead of this call. The building found goes to param1, which moves
            // the order's own parameter to param2.
            p1 = find_building(bud_behemoth, 3);
            p2 = m.param;
            break;
        case 'e':
            kind = ukolPlaceTeleportExit;
            break;
        case 'q':
            kind = ukolPlaceTeleportExit;
            // The task goes to the unit named by the parameter, and the ordered unit is noted in
            // it. If unit 12 is ordered with parameter 30, unit 30 gets the task with param1 = 12,
            // while unit 12 gives the answer.
            owner = unit_no(m.param);
            p1 = u.cislo;
            break;
        case prikaz_CaptureFogBuilding:
            kind = ukolCaptureFogBuilding;
            break;
        case prikaz_TargetableSAIL:
            kind = ukolTargetableSAIL;
            // With y at 0, a positive x is a unit number and not a column: x=37, y=0 aims at the
            // present hex of unit 37. If there is no such unit, the goal becomes 0, 0.
            if (m.x > 0 && m.y == 0) {
                const TQVUnit* aim = unit_no(m.x);
                x = aim ? aim->xs : 0;
                y = aim ? aim->ys : 0;
            }
            break;
        default:
            break;
        }
        if (!owner) break; // "q" naming no teleport
        tukol& t = task_for(*owner, m, kind);
        t.cilxs = x;
        t.cilys = y;
        t.param1 = p1;
        t.param2 = p2;
        answer(u, kind);
        break;
    }
    case '%':
    case '&':
    case 'G':
    case 'N':
    case 'g': {
        UnpatrolLoop(u);
        // "N" has a kind of its own; for the other four the letter is the kind.
        ttaskkind kind = c == 'N' ? ukolvezmi : c;
        tukol& t = task_for(u, m, kind);
        t.cilxs = m.x;
        t.cilys = m.y;
        // "G" on a hex with a building also names that building as the target. Without a map, or
        // off it, the task keeps only the coordinates.
        if (c == 'G' && map && !invalid_hex(m.x, m.y))
            if (TQVUnit* b = hexes[m.y][m.x].jedn; b && b->FTyp == jednbudova) t.cilobj = b;
        answer(u, kind);
        break;
    }
    case 'c': {
        UnpatrolLoop(u);
        tukol& t = task_for(u, m, ukolsbirej);
        t.cilxs = m.x;
        t.cilys = m.y;
        const TQVUnit* crate = crate_on(m.x, m.y);
        // 0 stands for a hex with no crate on it when the order is carried out; the task is given
        // all the same.
        t.param1 = crate ? crate->CrateType : 0;
        u.transport = nullptr;
        answer(u, ukolsbirej);
        break;
    }
    case '|': {
        UnpatrolLoop(u);
        TQVUnit* crate = crate_on(m.x, m.y);
        // A crate is a unit, so it is attacked as a target. Without one the attack goes to the hex
        // itself, and the answer follows the kind chosen.
        tukol& t = task_for(u, m, crate ? ukolutok : ukolutoknamisto);
        if (crate) {
            t.cilobj = crate;
        } else {
            t.cilxs = m.x;
            t.cilys = m.y;
        }
        answer(u, t.druh);
        break;
    }
    case 'B': {
        UnpatrolLoop(u);
        if (TQVHuman* h = as_human(&u)) h->TrvaniUkolu = 0;
        tukol& t = task_for(u, m, ukolstav);
        t.cilxs = m.x;
        t.cilys = m.y;
        t.param1 = m.building;
        t.param2 = m.direction & 0xFF;
        answer(u, ukolstav);
        break;
    }
    case 'b': {
        UnpatrolLoop(u);
        task_for(u, m, ukolupgrade).param1 = m.param;
        if (u.selected && OrderHooks.InfoChanged) OrderHooks.InfoChanged(u);
        break;
    }
    case 'i': {
        UnpatrolLoop(u);
        // Only a building gets the research number. Other units in the same order get
        // ukolcekejvbudove and no parameter.
        if (u.FTyp == jednbudova) {
            task_for(u, m, ukolzkoumej).param1 = m.param;
            if (u.selected && OrderHooks.InfoChanged) OrderHooks.InfoChanged(u);
            answer_first(u, ukolzkoumej);
        } else {
            task_for(u, m, ukolcekejvbudove);
            answer_first(u, ukolcekejvbudove);
        }
        break;
    }
    case 'j': {
        UnpatrolLoop(u);
        TQVBuilding* b = as_building(&u);
        if (!b) {
            task_for(u, m, ukolcekejvbudove);
            break;
        }
        const int32_t kind = get_kind(b->druh);
        // Only a replacing order to a workshop or factory is checked, and only if the hook is set;
        // an appended one gets its task without this test. The check comes before task_for, so a
        // refusal adds and replaces no task. Only the local player's own building reports it.
        if (m.type == order_replace && (kind == bud_workshop || kind == bud_factory) &&
            OrderHooks.test_odecti_cenu_vozidla &&
            !OrderHooks.test_odecti_cenu_vozidla(*b, m.chassis, m.engine, m.control, m.weapon)) {
            if (b->strana == ktery_hrac && OrderHooks.ConstructRefused)
                OrderHooks.ConstructRefused(*b);
            break;
        }
        tukol& t = task_for(u, m, ukolkonstruuj);
        t.param1 = m.chassis + 256 * m.engine;
        t.param2 = m.control + 256 * m.weapon;
        break;
    }
    case 'P':
        UnpatrolLoop(u);
        // A building gets this task only from an appended order. With a replacing one,
        // UnpatrolLoop is all that happens to it.
        if (u.FTyp != jednbudova || append) task_for(u, m, ukolrekvalifikuj).param1 = m.param;
        break;
    case 's':
        UnpatrolLoop(u);
        task_for(u, m, ukolhlasse).param1 = m.param;
        break;
    case 'w':
        // The weapon sits above the low byte, where "j" puts it too, with the control part left at
        // 0: weapon 4 gives 1024.
        task_for(u, m, ukolplaceweapon).param2 = 256 * m.param;
        break;
    case 'p': {
        UnpatrolLoop(u);
        tukol& t = task_for(u, m, ukolplace);
        t.cilxs = m.x;
        t.cilys = m.y;
        // May be null, in which case the task has only its hex.
        t.cilobj = target;
        t.param1 = m.flag ? 1 : 0;
        answer_first(u, ukolplace);
        break;
    }
    case '-':
        task_for(u, m, ukolanim).param1 = m.param;
        break;
    case prikaz_animcustom:
        task_for(u, m, ukolanimcustom).param1 = m.param;
        break;
    case ';':
        task_for(u, m, ukolSailEvent).param1 = m.param;
        break;
    case '*':
        UnpatrolLoop(u);
        task_for(u, m, ukolfire);
        answer_first(u, ukolfire);
        break;
    case 'C':
    case 'W':
        UnpatrolLoop(u);
        // Inserted in front, so the tasks the unit already has are kept behind it instead of being
        // replaced. "_" and "x" work the same way for buildings.
        task_for(u, m, c == 'C' ? ukollehni : ukolvstan, true);
        break;
    case '_':
        if (u.FTyp == jednbudova) task_for(u, m, ukolpause, true);
        break;
    case 'x':
        if (u.FTyp != jednbudova) break;
        UnpatrolLoop(u);
        task_for(u, m, ukolcancel, true);
        break;
    case 'F':
    case 'H':
        UnpatrolLoop(u);
        task_for(u, m, c);
        break;
    case 'U': {
        UnpatrolLoop(u);
        TQVUnit* in = container_of(&u);
        // For a human in a vehicle, a replacing order goes to the vehicle and replaces the
        // vehicle's tasks, not his own. In a building, or when appended, the task is the human's.
        if (in && in->FTyp == jednvozidlo && m.type == order_replace)
            nahrad_ukoly_novym(*in, true)->druh = ukolvystup;
        else
            task_for(u, m, ukolvystup);
        break;
    }
    case '~':
        patrol_toggle(u);
        break;
    case 'S':
        stop_unit(u);
        break;
    case '0':
    case '1':
        // Only the peer whose player is named changes the count, so SelectedCount may differ
        // between peers. The test below keeps it from dropping under 0.
        if (m.param != ktery_hrac) break;
        if (c == '1')
            ++u.SelectedCount;
        else if (u.SelectedCount > 0)
            --u.SelectedCount;
        break;
    case '8':
    case '9': {
        if (m.param < 0 || m.param > 9) break;
        // The entry is 0, -1 or -2 after either command. "8" switches between 0 and -1 and clears
        // any other value to 0; "9" switches between -2 and -1. Starting from 0, "9" gives -2, a
        // second "9" gives -1, and "8" then gives 0.
        int16_t& n = u.Nevhodnost_cile[static_cast<size_t>(m.param)];
        if (c == '8')
            n = n != 0 ? 0 : -1;
        else
            n = n == -2 ? -1 : -2;
        break;
    }
    case prikaz_HoldFire:
        // Parameter 0 addresses units of any side. Another value toggles only units of that side,
        // so one order can hold mixed units.
        if (m.param == 0 || m.param == u.strana) u.HoldFireToggle();
        break;
    case prikaz_ForceSleep:
        if (TQVHuman* h = as_human(&u)) h->Slept = m.param < 1 ? 0 : INT32_MAX;
        break;
    case 'o':
        // An option number outside the unit's list is ignored. Only the low byte of the value is
        // kept, so 257 is stored as 1.
        if (m.option >= 0 && m.option < static_cast<int32_t>(u.options.size()))
            u.options[static_cast<size_t>(m.option)] = static_cast<uint8_t>(m.value & 0xFF);
        break;
    default: {
        // The plain table is asked first, then the one for unit targets. A command found in
        // neither does nothing to the unit.
        const ttaskkind plain = plain_kind(c);
        if (plain != ukolnic) {
            UnpatrolLoop(u);
            tukol& t = task_for(u, m, plain);
            if (c == prikaz_ForceMakeInvisible) t.param1 = 1;
            break;
        }
        const ttaskkind on_unit = unit_target_kind(c);
        if (on_unit == ukolnic || &u == target) break;
        // Needs the attitude of the ordered unit's side towards the target's side to be exactly 1;
        // the opposite direction is not looked at. The remainder keeps both indexes within the ten
        // sides.
        if (c == 'Q' && attitudes[u.strana % 10][target->strana % 10] != 1) break;
        UnpatrolLoop(u);
        task_for(u, m, on_unit).cilobj = target;
        if (c == prikaz_force_move_to_unit && append)
            Process_patrol(u, target->cislo, 0, true, ukoljed, 0);
        answer(u, on_unit);
        break;
    }
    }
}

// Commands whose target must be a placed unit, else the whole order is abandoned.
bool needs_target(uint8_t c) {
    // unit_order uses the target of these commands without a null test, so a new command that does
    // the same must be listed here or in unit_target_kind.
    switch (c) {
    case 'A':
    case 'D':
    case 'm':
    case 'L':
    case 'R':
    case 'r':
    case '\\':
        return true;
    default:
        return unit_target_kind(c) != ukolnic;
    }
}

// Handles the commands that need no selection first, then makes the checks that can refuse the
// whole order, and only then goes through the units. SE_Command is raised once, after the work is
// done, so its listeners find the new tasks in place. An order refused on the way raises no event.
void TExecution::run() {
    const uint8_t c = m.command;
    if (c == prikaz_Troll) return;
    if (c == prikaz_Custom || c == prikaz_LuaText || c == prikaz_LuaCustom ||
        c == prikaz_TargetableSAIL_NOUNIT) {
        if (c == prikaz_Custom) process_command_custom(m.script, m.body);
        if (c == prikaz_LuaText) process_command_luatext(m.script, m.body);
        if (c == prikaz_LuaCustom) process_command_luacustom(m.script, m.body);
        if (c == prikaz_TargetableSAIL_NOUNIT)
            process_command_TargetableSailNoUnit(m.script, m.body);
        // Raised whatever the handler made of the body, since the handlers report nothing back.
        event(SE_Command, {c});
        return;
    }
    if (c == prikaz_move_to_area && (m.target < 1 || m.target > nareas)) return;
    // The rules may hold no behemoth to build: the order is refused, not the game ended.
    if (c == prikaz_BuildBehemoth && try_find_building(bud_behemoth, 3) == 0) {
        drop(text, "Building not found! [" + std::to_string(bud_behemoth) + ",3]");
        return;
    }
    if (needs_target(c) && !placed_unit(m.target)) return;
    if (c == prikaz_move_formation) {
        // Each entry brings its own unit and hex, so the selection filter and unit_order are not
        // used. Entries whose unit does not exist are skipped.
        for (const TFormationEntry& e : m.formation) {
            TQVUnit* u = unit_no(e.unit);
            if (!u) continue;
            UnpatrolLoop(*u);
            tukol& t = task_for(*u, m, ukoljed);
            t.cilxs = e.x;
            t.cilys = e.y;
            if (reaguj_na_ukol_move_in_group(*u, !told)) told = true;
        }
        event(SE_Command, {c});
        return;
    }
    // From the second unit on, workshops, factories and labs take only their own commands.
    std::vector<int32_t> sel;
    for (size_t i = 0; i < m.units.size(); ++i) {
        const TQVUnit* u = unit_no(m.units[i]);
        // The position in the message counts. For a move order to factory 5, soldier 8 and lab 9,
        // the factory stays because it is first and the lab is left out, so sel is 5, 8. Numbers
        // without a unit stay in and count towards nsel, but get no task.
        if (i > 0 && u && critical_building(u) && !building_command(c)) continue;
        sel.push_back(m.units[i]);
    }
    nsel = sel.size();
    for (int32_t n : sel)
        if (TQVUnit* u = unit_no(n)) unit_order(*u);
    event(SE_Command, {c});
}

void attitude(const TOrderMsg& m) {
    // The same side given twice sets its allied victory flag: 3, 3, 1 turns on allied_victory[3].
    // Two different sides change only the first one's attitude to the second. Both must be valid
    // indexes of these tables.
    if (m.side1 == m.side2)
        allied_victory[static_cast<size_t>(m.side1)] = m.state != 0;
    else
        attitudes[static_cast<size_t>(m.side1)][static_cast<size_t>(m.side2)] =
            static_cast<uint8_t>(m.state);
    // The tables are changed before the hook, the event and the Lua call, so each of them sees the
    // new state.
    if (OrderHooks.DiplomacySetState) OrderHooks.DiplomacySetState(m.side1, m.side2, m.state);
    event(SE_DiplomacyChanged, {m.side1, m.side2, m.state});
    // Sides 2 and 5 with state 1 give FROMQV_DIPLOMACY_CHANGED({SIDE1=2,SIDE2=5,STATE=1}).
    run_lua("FROMQV_DIPLOMACY_CHANGED({SIDE1=" + std::to_string(m.side1) +
            ",SIDE2=" + std::to_string(m.side2) + ",STATE=" + std::to_string(m.state) + "})");
}

} // namespace

void run_lua(const std::string& statement) {
    if (OrderHooks.RunLua) OrderHooks.RunLua(statement);
}

// Changes one mode for one side. A side outside 0..9 or an unknown option changes nothing.
void set_game_option(int32_t option, int32_t side, bool on) {
    if (side < 0 || side > 9) return;
    const auto s = static_cast<size_t>(side);
    switch (option) {
    case prikaz_HoldFreeMode:
        HoldFreeMode[s] = on;
        break;
    case prikaz_RunAwayWoundedMode:
        RunAwayWoundedMode[s] = on;
        break;
    case prikaz_RunAwayNonCombatMode:
        RunAwayNonCombatMode[s] = on;
        break;
    case prikaz_RunAwayVehiclesMode:
        RunAwayVehiclesMode[s] = on;
        break;
    default:
        break;
    }
}

// Returns whether the unit counts as having answered, which is true even with no hook to play it.
// Units other than humans return false before any number is drawn, and `always` skips the draw
// too.
bool reaguj_na_ukol_common(TQVUnit& u, ttaskkind kind, bool always) {
    if (u.FTyp != jednclovek) return false;
    if (!always) {
        // The chance is 40 with no active unit, 80 if this is the active unit and 10 if another
        // one is. With 40, a roll of 39 answers and a roll of 40 does not.
        const int32_t chance = !ActiveUnit ? 40 : ActiveUnit == &u ? 80 : 10;
        if (rand_hlasky(100) >= chance) return false;
    }
    if (OrderHooks.PlayOrderAnswer) OrderHooks.PlayOrderAnswer(u, false, kind);
    return true;
}

// Works with the same chances as reaguj_na_ukol_common, but passes the group flag as true and
// always names ukoljed as the kind.
bool reaguj_na_ukol_move_in_group(TQVUnit& u, bool always) {
    if (u.FTyp != jednclovek) return false;
    if (!always) {
        const int32_t chance = !ActiveUnit ? 40 : ActiveUnit == &u ? 80 : 10;
        if (rand_hlasky(100) >= chance) return false;
    }
    if (OrderHooks.PlayOrderAnswer) OrderHooks.PlayOrderAnswer(u, true, ukoljed);
    return true;
}

// Takes one order from its text to its effect: log, replay record, decoding, then the handler for
// its type or command. What is left at the end is an order to units.
void zpracuj_novy_prikaz(const std::string& message) {
    if (Multiplayer) DebugLog(LOG_MULTI2, std::to_string(tick) + " \"" + message + "\"");
    const bool replaying = OrderQueueHooks.ReplayPlaying && OrderQueueHooks.ReplayPlaying();
    // Recorded before decoding, so the replay also holds messages that are then dropped. During
    // playback nothing is recorded, or each order read from the replay would be recorded again.
    if (!replaying && OrderHooks.AddReplayMessage) OrderHooks.AddReplayMessage(message);
    const TOrderDecode decoded = DecodeOrder(message);
    if (!decoded.order) {
        drop(message, decoded.error);
        return;
    }
    const TOrderMsg& m = *decoded.order;
    // Pings and global orders are told apart by type and leave here, before `command` is looked
    // at.
    if (m.type == order_pings) return handlePings(m.body);
    if (m.type == order_global) return globalni_prikaz(m.letter, m.body);
    switch (m.command) {
    case prikaz_multiplayer_crc:
        process_multiplayer_crc(m);
        return;
    case prikaz_Attitude:
        attitude(m);
        return;
    case prikaz_Diplomacy:
        // Only passes the request on; the attitudes themselves change through prikaz_Attitude. A
        // side's request to itself is ignored.
        if (m.side1 != m.side2 && OrderHooks.DiplomacyRequestState)
            OrderHooks.DiplomacyRequestState(m.side1, m.side2, m.state);
        return;
    case prikaz_game_option:
        set_game_option(m.option, m.side1, m.value != 0);
        return;
    default:
        break;
    }
    // The references it holds stay valid because `message` and `decoded` both last until this call
    // is over.
    TExecution{message, m}.run();
}

} // namespace kelm

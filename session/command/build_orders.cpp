// The making, placing and option orders and the building placement; see build_orders.h.
#include "session/command/build_orders.h"

#include "core/diag/debug_log.h"
#include "core/startup/global_init.h"
#include "map/bases.h"
#include "map/creation_checks.h"
#include "map/extensions.h"
#include "map/map_geometry.h"
#include "map/unit_actions.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/command/icon_commands.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/game_clock.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelm {

// Turns player and script actions into order texts and keeps the state of the building being
// placed. Starting a placement fills bc and the ghost variables, works out the exit and the
// extension slots around the ghost, and leaves the command armed; gen_msg_build later takes the
// type and direction from bc. The gen_msg functions change no game state apart from one number in
// gen_msg_build: they compose a text and hand it to queue_interface_order. Many go through
// first_list, which puts the commanded units between the order's head and its own tail.
tbuildingcreate bc;
int32_t ghost_kind = 0;
// When this is false the second set of ghost positions and directions below keeps its old values,
// so test it before using them.
bool ghost_multi = false;
int32_t ghost_multi_type = 0;
int32_t ghost_dir1 = 0, ghost_dir2 = 0, ghost_hx1 = 0, ghost_hy1 = 0, ghost_hx2 = 0, ghost_hy2 = 0;
bool PassableExit = false;
// Indexed by extension position 1 to 5; entry 0 is cleared with the rest but never filled.
std::array<TExtSlot, 6> ext_slots{};
TQVBuilding* Seznamf = nullptr;
// Filled by press_command_button: entry 0 is the number read from the command text, 1 to 6 are the
// button's values and 7 is its flag.
std::array<int32_t, 8> TargetableSAILValue{};
std::string CommPanelButton_CommandStr;
bool CommandFromLUA = false;

namespace {

// One message for the first 40 controllable units; nothing when there is none.
void first_list(uint8_t command, bool with_ctrl, bool with_shift, const std::string& tail) {
    int32_t from = 1;
    const std::string list = object_of_command(with_ctrl, from, 40);
    // Without units the order is dropped here, so callers need not check the selection themselves.
    if (list.empty()) return;
    queue_interface_order(order_head(command, with_shift) + list + tail);
}

// Keeps the side usable as an index into the option tables: 12 becomes 9 and -1 becomes 0.
int32_t local_side() {
    return std::clamp(ktery_hrac, 0, 9);
}

// Outside multiplayer the option is written straight into the side's entry. In multiplayer the
// table is left alone and an order is queued instead, so a caller must not expect the new value
// right after the call. Side 0 sends nothing there.
void behaviour_option(uint8_t command, bool state, auto& table) {
    if (!Multiplayer) {
        table[size_t(local_side())] = state;
        return;
    }
    if (ktery_hrac != 0) gen_msg_game_option(command, state ? 1 : 0);
}

} // namespace

void gen_msg_build(int32_t hx, int32_t hy, bool with_ctrl, bool with_shift) {
    // The human forgets the building it was making, so the new one takes a fresh number.
    if (!Multiplayer)
        if (TQVHuman* h = as_human(ActiveUnit)) h->cislo_stavby = 0;
    // The hex comes from the arguments, but type and direction come from bc, so a placement must
    // have filled bc before this is called.
    first_list(prikaz_build, with_ctrl, with_shift,
               " to:" + w2s(hx) + "," + w2s(hy) + " unitcr:" + w2s(bc.ntyp) + "," +
                   w2s(bc.unitcr.sm) + " ");
}

void gen_msg_upgrade(int32_t kind, bool with_ctrl, bool with_shift) {
    if (ingame_video) return;
    first_list(prikaz_upgrade, with_ctrl, with_shift, " unitcr:" + w2s(kind) + " ");
}

// Upgrades fictive_building by writing that building's number into the order itself, so the
// current selection plays no part and with_ctrl has no use. Without such a building nothing is
// sent.
void gen_msg_upgrade2(int32_t kind, bool /*with_ctrl*/, bool with_shift) {
    if (ingame_video || !fictive_building) return;
    queue_interface_order(order_head(prikaz_upgrade, with_shift) +
                          "0001:" + w2s(fictive_building->cislo) + " unitcr:" + w2s(kind) + " ");
}

void gen_msg_chprof(int32_t profession, bool with_ctrl, bool with_shift) {
    if (ingame_video) return;
    first_list(prikaz_chprof, with_ctrl, with_shift, " prof:" + w2s(profession) + " ");
}

void gen_msg_construct(int32_t chassis, int32_t engine, int32_t control, int32_t weapon,
                       bool with_ctrl, bool with_shift) {
    if (ingame_video) return;
    first_list(prikaz_construct, with_ctrl, with_shift,
               " comb:" + w2s(chassis) + " " + w2s(engine) + " " + w2s(control) + " " +
                   w2s(weapon) + " ");
}

void gen_msg_research(int32_t technology, bool with_ctrl, bool with_shift) {
    if (ingame_video) return;
    first_list(prikaz_research, with_ctrl, with_shift, " tech:" + w2s(technology) + " ");
}

void gen_msg_place(bool is_remote, const TQVUnit* target, int32_t hx, int32_t hy, bool with_ctrl,
                   bool with_shift) {
    // A null target is sent as unit number 0, which leaves the hex to say what is meant. The digit
    // at the end carries is_remote.
    first_list(prikaz_place, with_ctrl, with_shift,
               " unit:" + w2s(target ? target->cislo : 0) + "  x:" + w2s(hx) + "  y:" + w2s(hy) +
                   " " + (is_remote ? "1 " : "0 "));
}

void gen_msg_placeweapon(int32_t weapon, bool with_ctrl, bool with_shift) {
    if (ingame_video) return;
    first_list(prikaz_placeweapon, with_ctrl, with_shift, " weapon:" + w2s(weapon) + " ");
}

// Builds its own head from the tick, the replace mark and the command, followed by the option as a
// single character. It names a side rather than units, so it works with nothing selected.
void gen_msg_game_option(uint8_t option, int32_t value) {
    std::string text = t2s(tick) + order_replace + static_cast<char>(prikaz_game_option);
    text += static_cast<char>(option);
    queue_interface_order(text + w2s(ktery_hrac) + " " + w2s(value) + " ");
}

// The five numbers are followed by a sixth that tells whether a script sent them, so a reader of
// the order must expect six.
void gen_msg_custom(const std::array<int32_t, 5>& n, int32_t side, bool with_shift,
                    bool from_script) {
    queue_interface_order(order_head(prikaz_Custom, with_shift) + "0000 s:" + w2s(side) + " c:" +
                          script_order_body({n[0], n[1], n[2], n[3], n[4], from_script ? 1 : 0}));
}

// Unlike the orders that use first_list, this one is queued even when no unit is selected; the
// list after the semicolon is then empty.
void gen_msg_lua_custom(const std::string& text, int32_t side, bool with_ctrl, bool with_shift) {
    int32_t from = 1;
    const std::string list = object_of_command(with_ctrl, from, 40);
    queue_interface_order(order_head(prikaz_LuaCustom, with_shift) + "0000 s:" + w2s(side) +
                          " c:" + text + "; " + list);
}

void gen_msg_Diplomacy(int32_t side1, int32_t side2, int32_t state) {
    queue_interface_order(order_head(prikaz_Diplomacy, false) + w2s(side1) + " " + w2s(side2) +
                          " " + w2s(state) + " ");
}

// Sends eleven numbers in a fixed order: source, target, x, y, the six of v and the script flag.
// value0 travels apart from them, in the "s:" field that gen_msg_custom uses for the side.
void gen_msg_targetableSAIL_NOUNIT(int32_t value0, int32_t source, int32_t target, int32_t x,
                                   int32_t y, const std::array<int32_t, 6>& v, bool from_script) {
    queue_interface_order(order_head(prikaz_TargetableSAIL_NOUNIT, false) +
                          "0000 s:" + w2s(value0) + " c:" +
                          script_order_body({source, target, x, y, v[0], v[1], v[2], v[3], v[4],
                                             v[5], from_script ? 1 : 0}));
}

// This setter and the three after it each pair a command with its table. The two must belong
// together, because single player uses only the table and multiplayer only the command.
void SetHoldFreeMode(bool state) {
    behaviour_option(prikaz_HoldFreeMode, state, HoldFreeMode);
}
void SetRunAwayWoundedMode(bool state) {
    behaviour_option(prikaz_RunAwayWoundedMode, state, RunAwayWoundedMode);
}
void SetRunAwayNonCombatMode(bool state) {
    behaviour_option(prikaz_RunAwayNonCombatMode, state, RunAwayNonCombatMode);
}
void SetRunAwayVehiclesMode(bool state) {
    behaviour_option(prikaz_RunAwayVehiclesMode, state, RunAwayVehiclesMode);
}

// Presses a command panel button on behalf of a script. The key handler takes just a key and the
// shift state, so the command and its values are left in globals for it to pick up during the
// call. The result tells whether the key was handled.
bool press_command_button(int32_t button, const std::string& command, const int32_t (&values)[6],
                          bool flag) {
    // Only this copy is cut to 50 characters; the number below is read from the full text.
    CommPanelButton_CommandStr = command.substr(0, 50);
    double number = 0;
    const char* end = command.data() + command.size();
    const auto [stop, error] = std::from_chars(command.data(), end, number);
    // The whole text must be a number, so "12.7" gives 12 and "-3.9" gives -3, while "12abc", "
    // 12" and an empty text give 0. The range test comes before the cast because converting a
    // double that does not fit in 32 bits is undefined; infinities and NaN are ruled out for the
    // same reason.
    const bool whole = error == std::errc() && stop == end && std::isfinite(number) &&
                       number > -2147483649.0 && number < 2147483648.0;
    TargetableSAILValue[0] = whole ? static_cast<int32_t>(std::trunc(number)) : 0;
    for (size_t i = 0; i < 6; ++i)
        TargetableSAILValue[i + 1] = values[i];
    TargetableSAILValue[7] = flag ? 1 : 0;
    // Set only around the call, so that key presses made by the player afterwards are not taken
    // for script ones.
    CommandFromLUA = true;
    const bool handled = game_key_down(kIconActionBase + static_cast<uint32_t>(button), ShiftState);
    CommandFromLUA = false;
    return handled;
}

// Gives the building kind of an icon, or -1 when the icon stands for no building. Kind 0 is a real
// result, so callers must test for a negative value and not for zero.
int32_t IT2Bud(uint32_t icon) {
    switch (icon) {
    case 57:
        return 0; // IT_B_Depot
    case 58:
        return 2; // IT_B_WorkShop
    case 59:
        return 4; // IT_B_Armoury
    case 60:
        return 6; // IT_B_BasicLab
    case 61:
        return 36; // IT_B_RemoteCT
    case 62:
        return 34; // IT_B_Teleport
    case 63:
        return 27; // IT_B_PowerPlantSolar
    case 64:
        return 26; // IT_B_PowerPlantOil
    case 65:
        return 28; // IT_B_PowerPlantKelmium
    case 66:
        return 29; // IT_B_OilDrillingTower
    case 67:
        return 30; // IT_B_KelmiumMine
    case 68:
        return 31; // IT_B_BWorks
    case 69:
        return 32; // IT_B_Bunker
    case 70:
        return 33; // IT_B_Turret
    case 71:
        return 37; // IT_BuildBehemoth
    default:
        break;
    }
    // Two runs of icons map in order and need no case each: 162 gives 162 - 160 + 10 = 12, and 170
    // gives 170 - 166 + 16 = 20.
    if (icon >= 160 && icon <= 165) return int32_t(icon) - 160 + 10; // IT_LabWeapon .. IT_LabOpto
    if (icon >= 166 && icon <= 175) return int32_t(icon) - 166 + 16; // IT_FE_Track .. IT_FE_Laser
    return -1;
}

int32_t IT2Tech(uint32_t icon) {
    // The research icon of each technology 1..72; the icon's technology is its place here.
    static constexpr std::array<uint8_t, 72> kTech2IT = {
        79,  80,  82,  83,  84,  85,  86,  87,  88,  91,  81,  89,  90,  92,  93,  95,  96,  94,
        98,  97,  99,  100, 101, 102, 103, 105, 113, 106, 107, 108, 109, 112, 114, 119, 75,  115,
        110, 111, 118, 120, 122, 123, 124, 125, 76,  77,  78,  126, 127, 128, 129, 130, 131, 132,
        133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 117, 116, 121, 104};
    // Searches the table backwards, from icon to place: icon 79 stands first and gives 1, icon 104
    // stands last and gives 72. Technologies count from 1, which leaves 0 free to mean that no
    // technology has this icon.
    for (size_t t = 0; t < kTech2IT.size(); ++t)
        if (kTech2IT[t] == icon) return int32_t(t) + 1;
    return 0;
}

// Places the two extra ghosts on opposite sides of the main one, each two steps away, the first
// facing against ghost_dir and the second along it. With ghost_dir 4 the first takes steps 5 and 0
// and faces 1, the second takes steps 2 and 3 and faces 4. Needs ghost_hx, ghost_hy and ghost_dir
// to be current, so call it again whenever they change.
void set_ghost_multi() {
    const auto step = [](int32_t& x, int32_t& y, int32_t dir) {
        x += dxh[size_t(dir % 6)];
        y += dyh[size_t(dir % 6)];
    };
    ghost_dir1 = (ghost_dir + 3) % 6;
    ghost_dir2 = ghost_dir;
    ghost_hx1 = ghost_hx;
    ghost_hy1 = ghost_hy;
    step(ghost_hx1, ghost_hy1, ghost_dir + 1);
    step(ghost_hx1, ghost_hy1, ghost_dir + 2);
    ghost_hx2 = ghost_hx;
    ghost_hy2 = ghost_hy;
    step(ghost_hx2, ghost_hy2, ghost_dir + 4);
    step(ghost_hx2, ghost_hy2, ghost_dir + 5);
}

// Works out, for the ghost as it stands, whether the exit is passable and which extension
// positions are usable. It reads the ghost variables, so they must be set first. ghost_kind holds
// an index into the building table, not a kind; the kind is looked up through it.
void PrepareBuildInformation() {
    PassableExit = PassableExitFromWorkshop(ghost_hx, ghost_hy, ghost_dir);
    const auto& types = defbuildings.buildings;
    const bool factory =
        ghost_kind >= 0 && size_t(ghost_kind) < types.size() && types[size_t(ghost_kind)].kind == 2;
    // Cleared before the early return, so that slots of a previous factory ghost do not stay
    // behind when another building is chosen.
    for (TExtSlot& s : ext_slots)
        s = {};
    if (!factory) return;
    // One extension type stands for all in the tests below. If the game data has none, the result
    // is not positive and only extensions already standing can make a slot usable.
    const int32_t ext_type = try_find_building(16, 1);
    // The old value is kept and put back at the end instead of a plain false, so a caller that had
    // already set it keeps its setting. A return added inside the loop would have to restore it
    // too.
    const bool was_ignoring = ignore_linking;
    ignore_linking = true;
    for (int32_t i = 1; i <= 5; ++i) {
        // Copies, because get_ext_pos turns them into the position and facing of extension i while
        // the ghost itself must stay where it is.
        int32_t x = ghost_hx, y = ghost_hy, facing = ghost_dir;
        get_ext_pos(x, y, facing, i);
        TExtSlot& slot = ext_slots[size_t(i)];
        // A position off the map keeps its cleared slot, with no coordinates and no test.
        if (invalid_hex(x, y)) continue;
        slot.xs = x;
        slot.ys = y;
        tbuildingcreate test;
        test.ntyp = ext_type;
        test.unitcr.nnat = 1;
        test.unitcr.nplaced = true;
        test.unitcr.nhp = 1;
        test.unitcr.side = 0;
        test.unitcr.x = x;
        test.unitcr.y = y;
        test.unitcr.sm = uint8_t(facing);
        int32_t error = 0;
        bool ok =
            ext_type > 0 && (can_create_building(test, false, error, false) || test.LzeUhnout);
        if (!ok) {
            // An extension already standing there also makes the slot usable, but only with the
            // same xs, ys and facing; a building that merely covers the hex or is turned another
            // way does not count.
            const TQVBuilding* there = as_building(GetUnitFromHex(x, y));
            ok = there && there->xs == x && there->ys == y && there->smer == facing &&
                 is_extension_kind(get_kind(there->druh));
        }
        slot.CanBuild = ok;
    }
    ignore_linking = was_ignoring;
}

// Starts the placement of a building for the acting unit. number is either a type, taken as it is,
// or a kind that is looked up for the builder's nation.
void game_key_down_Stavba(int32_t number, bool is_type) {
    TQVUnit* builder = command_actor();
    if (!builder) return;
    const int32_t type = is_type ? number : try_find_building(number, builder->narod);
    const auto& types = defbuildings.buildings;
    // A mod without the kind for this nation, or a custom button naming no type, starts nothing.
    if (type <= 0 || size_t(type) >= types.size()) return;
    // Armed only after the type has proved valid, so a failed choice leaves the current command as
    // it was.
    arm_command(com_build);
    int32_t hx = 0, hy = 0;
    mouse::find_hex(MouseX, MouseY, hx, hy);
    bc = {};
    bc.ntyp = type;
    bc.unitcr.ncislo = 0;
    bc.unitcr.side = builder->strana;
    bc.unitcr.nnat = builder->narod;
    bc.unitcr.nhp = 1000;
    bc.unitcr.nplaced = true;
    // Buildings with entrances start in direction 2, the others in a random one.
    bc.unitcr.sm = types[size_t(type)].entrances.count > 0 ? 2 : uint8_t(rand_hlasky(6));
    bc.unitcr.x = hx;
    bc.unitcr.y = hy;
    pzednik = builder;
    ghost_kind = type;
    ghost_multi = number >= 6 && number <= 8;
    ghost_multi_type = ghost_multi ? try_find_building(9, builder->narod) : 0;
    int32_t error = 0;
    // 1 means that the building can stand here and 2 that it is refused. LzeUhnout counts as
    // acceptable even when the check itself says no, and it must be read after the check, which is
    // why the order of the two matters.
    ghost_shown = can_create_building(bc, false, error, true) || bc.LzeUhnout ? 1 : 2;
    // Position and direction are read back from bc after the check, so the ghost and the later
    // build order agree on what the check left there.
    ghost_dir = bc.unitcr.sm;
    ghost_hx = bc.unitcr.x;
    ghost_hy = bc.unitcr.y;
    // Comes after the ghost's type, position and direction are set, since all of them are its
    // input.
    PrepareBuildInformation();
    if (ghost_multi) set_ghost_multi();
}

} // namespace kelm

// Orders from the interface; see interface_orders.h.
#include "session/command/interface_orders.h"

#include "core/diag/debug_log.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "session/command/build_orders.h"
#include "session/command/mouse_input.h"
#include "session/game_clock.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"

#include <algorithm>

namespace kelm {

// The command waiting for a target. ProcessCommand reads it on a click and, after a teleport is
// picked, moves it on to the placing command.
uint8_t akt_command = com_none;
// Stands in for com_move when a click is processed; com_none leaves the move as it is.
uint8_t Akt_default_command = com_none;
// The teleport number that GenMessage sends with an exit placement. It is set either by the button
// or by the click that selects a teleport, so it must be written before the placing command is
// carried out.
int32_t cilcislo = 0;
bool reset_state_zobr_onShiftOff = false;

namespace {

// The order list limits of one interface message.
constexpr int32_t kListUnits = 40;
// Tested before a number is appended, so a list may end a few characters past this length.
constexpr size_t kListChars = 220;

// The looping builders: one message per list of at most 40 controllable units.
void loop(uint8_t command, bool with_ctrl, bool with_shift, const std::string& tail) {
    int32_t from = 1;
    while (from != -1) {
        const std::string list = object_of_command(with_ctrl, from, kListUnits);
        if (list.empty()) return;
        queue_interface_order(order_head(command, with_shift) + list + tail);
    }
}

// The tails begin and end with a space, so they can follow a unit list or each other directly; two
// in a row have a double space between them.
std::string unit_tail(int32_t target) {
    return " unit:" + w2s(target) + " ";
}
std::string hex_tail(int32_t hx, int32_t hy) {
    return " to:" + w2s(hx) + "," + w2s(hy) + " ";
}
std::string par_tail(int32_t param) {
    return " par:" + w2s(param) + " ";
}

void marker(int32_t kind, int32_t hx, int32_t hy, TQVUnit* anchor) {
    // The marker is optional: with no hook set the order still goes out, just without a sign on
    // the map.
    if (InterfaceOrderHooks.animsel_add)
        InterfaceOrderHooks.animsel_add(kind, MouseX, MouseY, hx, hy, anchor);
}

// The script-targeted command without units: the button's value, no source, the target and
// the hex, the script's six values, and whether a script (not the button) armed it.
void targetable_sail_nounit(int32_t UnitNum, int32_t hx, int32_t hy) {
    // UnitNum is passed on as it came, without a lookup in the unit table.
    const auto& v = TargetableSAILValue;
    gen_msg_targetableSAIL_NOUNIT(v[0], -1, UnitNum, hx, hy, {v[1], v[2], v[3], v[4], v[5], v[6]},
                                  v[7] == 0);
}

} // namespace

void queue_interface_order(std::string text) {
    // The cut comes before both the log and the queue, so the logged order is the same text as the
    // queued one. What is lost is the end of the text.
    if (text.size() > kMaxOrderLength) text.resize(kMaxOrderLength);
    // The engine log of a logging run keeps the player's orders with their tick, written at
    // once, so that a headless run can replay them and a driven run can wait for them.
    DebugLog(LOG_ENGINE, "Order from the interface: " + std::to_string(tick) + " " + text, true);
    msg_add(text, false);
}

// An order begins with the tick, then the append or replace character, then the command as one raw
// byte rather than digits. Callers add the unit list right behind it, so the sequence here must
// not change.
std::string order_head(uint8_t command, bool with_shift) {
    std::string h = t2s(tick);
    h += type_of_command(with_shift);
    h += static_cast<char>(command);
    return h;
}

bool unit_can_be_controlled(const TQVUnit* unit) {
    // Null is allowed and gives false, which lets callers pass the result of a lookup or an empty
    // table slot directly. Side 0 may control units of any side.
    return unit && unit->placed && unit->selected == 1 &&
           (ktery_hrac == 0 || unit->strana == ktery_hrac);
}

bool HasSelectedUnit() {
    // The unit table counts from 1, and njednotek is itself a valid index.
    for (int32_t i = 1; i <= njednotek; ++i)
        if (unit_can_be_controlled(jednotky[i])) return true;
    return false;
}

char type_of_command(bool with_shift) {
    return with_shift ? order_append : order_replace;
}

// FromNumber goes in as the position, among the controllable units, of the first one to list, and
// comes back as the position where the next list starts, or -1 when none are left. The text is a
// count, a colon and the unit numbers parted by commas, or empty when there is no unit.
std::string object_of_command(bool with_ctrl, int32_t& FromNumber, int32_t MaxCount) {
    if (with_ctrl) {
        // Set before the test, so that the caller's loop stops after one pass whether or not the
        // active unit can be controlled.
        FromNumber = -1;
        if (!unit_can_be_controlled(ActiveUnit)) return {};
        return "0001:" + w2s(ActiveUnit->cislo);
    }
    std::string numbers;
    int32_t ordinal = 0, taken = 0;
    int32_t next = -1;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!unit_can_be_controlled(u)) continue;
        ++ordinal;
        // Units already sent in earlier lists are counted but not written again.
        if (ordinal < FromNumber) continue;
        // The unit that no longer fits is not written; its position becomes the start of the next
        // list. With MaxCount 40 and 41 units, the last gets position 41 and opens the second
        // list.
        if (taken >= MaxCount || numbers.size() >= kListChars) {
            next = ordinal;
            break;
        }
        if (taken > 0) numbers += ',';
        numbers += w2s(i);
        ++taken;
    }
    // Still -1 if the scan reached the end of the table without a cut.
    FromNumber = next;
    if (taken == 0) return {};
    return w2s(taken) + ":" + numbers;
}

void gen_msg_single(uint8_t command, bool with_ctrl, bool with_shift) {
    // Buttons call this without passing through GenMessage, so its test for an in-game video is
    // needed here too.
    if (ingame_video) return;
    loop(command, with_ctrl, with_shift, "");
}

void gen_msg_single_unit(uint8_t command, int32_t target, bool with_ctrl, bool with_shift) {
    loop(command, with_ctrl, with_shift, unit_tail(target));
}

// The unit and the hex are both always written. A caller that means just one sends 0 for the
// other, as the tame command does.
void gen_msg_single_unit_xy(uint8_t command, int32_t target, int32_t hx, int32_t hy, bool with_ctrl,
                            bool with_shift) {
    loop(command, with_ctrl, with_shift, unit_tail(target) + hex_tail(hx, hy));
}

void gen_msg_single_unit_param(uint8_t command, int32_t target, int32_t param, bool with_ctrl,
                               bool with_shift) {
    loop(command, with_ctrl, with_shift, unit_tail(target) + par_tail(param));
}

void gen_msg_single_xy(uint8_t command, int32_t hx, int32_t hy, bool with_ctrl, bool with_shift) {
    loop(command, with_ctrl, with_shift, hex_tail(hx, hy));
}

void gen_msg_single_xy_param(uint8_t command, int32_t hx, int32_t hy, int32_t param, bool with_ctrl,
                             bool with_shift) {
    loop(command, with_ctrl, with_shift, hex_tail(hx, hy) + par_tail(param));
}

// The unit is named by its number and not taken from the selection, so neither its selection nor
// its side is tested here, and Ctrl has no influence.
void gen_msg_single_1unit_param(uint8_t command, int32_t unit, int32_t param, bool /*with_ctrl*/,
                                bool with_shift) {
    queue_interface_order(order_head(command, with_shift) + "0001:" + w2s(unit) + par_tail(param));
}

void gen_msg_move(int32_t hx, int32_t hy, bool with_ctrl, bool with_shift) {
    loop(prikaz_move, with_ctrl, with_shift, hex_tail(hx, hy));
}

void gen_msg_move_formation(int32_t hx, int32_t hy, const TFormation& formation) {
    if (formation.empty()) return;
    // Unlike the other move order this reads Shift from the keyboard state. One head serves for
    // all chunks, so they share tick and mode.
    const std::string h = order_head(prikaz_move_formation, K_SHIFT);
    // An entry holds a unit number and its own hex, far longer than a plain list entry, so fewer
    // fit in one order. A formation of 30 is split into 14, 14 and 2.
    constexpr size_t kChunk = 14;
    for (size_t start = 0; start < formation.size(); start += kChunk) {
        std::string entries;
        int32_t written = 0;
        for (size_t i = start; i < formation.size() && i < start + kChunk; ++i) {
            const TFormationMember& m = formation[i];
            // A member may have vanished or been deselected since the formation was made; a null
            // lookup is rejected here as well.
            if (!unit_can_be_controlled(unit_by_number(m.unit))) continue;
            if (written > 0) entries += ',';
            // The offsets are relative to the clicked hex: a member with dx 2 and dy -1 and a
            // click on 10,20 is sent to 12,19.
            entries += w2s(m.unit) + "(" + w2s(hx + m.dx) + "," + w2s(hy + m.dy) + ")";
            ++written;
        }
        // The count is that of the entries written, not of the chunk: 14 members with two skipped
        // give 12. A chunk with none left sends nothing.
        if (written > 0) queue_interface_order(h + w2s(written) + ":" + entries);
    }
}

void gen_msg_LuaText(const std::string& text, int32_t side, bool with_shift) {
    // The count 0000 stands where other orders have their unit list, since this one concerns no
    // units.
    queue_interface_order(order_head(prikaz_LuaText, with_shift) + "0000 s:" + w2s(side) +
                          " c:" + text + "; ");
}

void gen_msg_selection_report(const TQVUnit& unit, bool selected) {
    // The report carries the local side as its parameter and uses the replace mode.
    gen_msg_single_1unit_param(selected ? prikaz_SelectUnit : prikaz_DeselectUnit, unit.cislo,
                               ktery_hrac, false, false);
}

void GenMessage(uint8_t Command, int32_t UnitNum, int32_t hx, int32_t hy) {
    if (ingame_video) return;
    const bool ctrl = K_CTRL, shift = K_SHIFT;
    TQVUnit* target = UnitNum > 0 ? unit_by_number(UnitNum) : nullptr;
    // A number that is not positive or names no unit gives a null target and t 0; otherwise t
    // equals UnitNum.
    const int32_t t = target ? UnitNum : 0;
    // The unit on the hex is looked up separately from the clicked unit. The crate and charge
    // cases below go by it, not by the target. The hex is tested first, so an invalid one gives
    // null.
    TQVUnit* hex_unit = invalid_hex(hx, hy) ? nullptr : GetUnitFromHex(hx, hy);
    switch (Command) {
    case com_move:
    case com_force_move:
        // Open ground gets a plain move. With a target, a crate on the hex is collected, and
        // another unit is walked to by number instead of by hex.
        if (!target) {
            gen_msg_move(hx, hy, ctrl, shift);
            marker(1, hx, hy, nullptr);
        } else if (hex_unit && hex_unit->FTyp == jednbedny) {
            gen_msg_single_xy(prikaz_collect, hx, hy, ctrl, shift);
            marker(3, hx, hy, hex_unit);
        } else {
            gen_msg_single_unit(prikaz_force_move_to_unit, t, ctrl, shift);
            marker(3, hx, hy, target);
        }
        break;
    case com_attack:
        if (target) {
            gen_msg_single_unit(prikaz_attack, t, ctrl, shift);
            // An attack without a target strikes the hex if something stands there, and otherwise
            // becomes an aggressive movement towards it.
            marker(2, hx, hy, target);
        } else if (Is_something_at_hex(hx, hy)) {
            gen_msg_single_xy(prikaz_attack_place, hx, hy, ctrl, shift);
            marker(2, hx, hy, nullptr);
        } else {
            gen_msg_single_xy(prikaz_agressive_movement, hx, hy, ctrl, shift);
            marker(2, hx, hy, nullptr);
        }
        break;
    case com_AttackGround:
        gen_msg_single_xy(prikaz_attack_place, hx, hy, ctrl, shift);
        marker(2, hx, hy, nullptr);
        break;
    case com_AttackFogCrate:
        gen_msg_single_xy_param(prikaz_AttackFogObject, hx, hy, 4, ctrl, shift);
        marker(2, hx, hy, nullptr);
        break;
    case com_AttackFogBuilding:
    case com_CaptureFogBuilding: {
        // The copies go into the fog test and are then used for both order and marker, so the two
        // name the same hex even if the test adjusts them. Without a fog object found, nothing is
        // sent.
        int32_t x = hx, y = hy;
        if (ActiveUnit && ExistEnemyFogObjectAtPos(x, y, 1, ActiveUnit->strana)) {
            gen_msg_single_xy_param(Command == com_AttackFogBuilding ? prikaz_AttackFogObject
                                                                     : prikaz_CaptureFogBuilding,
                                    x, y, 3, ctrl, shift);
            marker(2, x, y, nullptr);
        }
        break;
    }
    case com_heal:
        if (target && unit_is_live(target)) {
            gen_msg_single_unit(prikaz_heal, t, ctrl, shift);
            marker(3, hx, hy, target);
        }
        break;
    case com_repair:
        if (target && unit_is_mechanical(target)) {
            gen_msg_single_unit(prikaz_repair, t, ctrl, shift);
            marker(3, hx, hy, target);
        }
        break;
    case com_repair_building:
        if (target && target->FTyp == jednbudova) {
            gen_msg_single_unit(prikaz_repair_building, t, ctrl, shift);
            marker(3, hx, hy, target);
        }
        break;
    case com_tame:
    case com_TameAnimal:
        // A live target is sent by number with hex 0,0. In other cases the hex is sent with unit
        // 0, so the order names one or the other.
        if (target && unit_is_live(target)) {
            gen_msg_single_unit_xy(prikaz_tame, t, 0, 0, ctrl, shift);
            marker(3, hx, hy, nullptr);
        } else {
            gen_msg_single_unit_xy(prikaz_tame, 0, hx, hy, ctrl, shift);
            marker(1, hx, hy, nullptr);
        }
        break;
    case com_transport:
        if (target) {
            const TQVBuilding* b = as_building(target);
            // A building supplies its own material; for another target the value is 5, the same
            // that com_transport_multi sends.
            gen_msg_single_unit_param(prikaz_transport, t, b ? b->transport_mat : 5, ctrl, shift);
            marker(3, hx, hy, nullptr);
        }
        break;
    case com_SpaceShifting:
    case com_TimeShifting:
        gen_msg_single_xy(Command == com_SpaceShifting ? prikaz_SpaceShifting : prikaz_TimeShifting,
                          hx, hy, ctrl, shift);
        marker(2, hx, hy, nullptr);
        break;
    case com_PlaceTeleportExit:
    case com_PlaceTeleportExit2:
        gen_msg_single_xy_param(Command == com_PlaceTeleportExit ? prikaz_PlaceTeleportExit
                                                                 : prikaz_PlaceTeleportExit2,
                                hx, hy, cilcislo, ctrl, shift);
        marker(2, hx, hy, nullptr);
        break;
    case com_Hack:
        if (target && target->FTyp == jednvozidlo) {
            gen_msg_single_unit(prikaz_Hack, t, ctrl, shift);
            marker(2, hx, hy, nullptr);
        }
        break;
    case com_Soporific:
        if (target && (target->FTyp == jednclovek || unit_can_be_leaved(target))) {
            gen_msg_single_unit(prikaz_Soporific, t, ctrl, shift);
            marker(2, hx, hy, nullptr);
        }
        break;
    case com_take:
        gen_msg_single_xy(prikaz_collect, hx, hy, ctrl, shift);
        marker(3, hx, hy, nullptr);
        break;
    case com_ct_unlink:
        if (target && target->FTyp == jednvozidlo)
            gen_msg_single_unit(prikaz_ct_unlink, t, ctrl, shift);
        break;
    case com_Dismantle:
    case com_Recycle:
        if (target && target->FTyp == jednbudova) {
            gen_msg_single_unit(Command == com_Dismantle ? prikaz_Dismantle : prikaz_Recycle, t,
                                ctrl, shift);
            marker(2, hx, hy, nullptr);
        }
        break;
    case com_refuel:
    case com_push:
    case com_enter:
    case com_pomstav:
    case com_enter_building:
    case com_teleport:
    case com_refuelling:
    case com_Transfer: {
        // These eight commands differ just in the order byte. They need a target, and a click
        // without one sends nothing.
        if (!target) break;
        const uint8_t c = Command == com_refuel           ? prikaz_refuel
                          : Command == com_push           ? prikaz_push
                          : Command == com_enter          ? prikaz_enter
                          : Command == com_pomstav        ? prikaz_pomstav
                          : Command == com_enter_building ? prikaz_enter_building
                          : Command == com_teleport       ? prikaz_teleport
                          : Command == com_refuelling     ? prikaz_refuelling
                                                          : prikaz_Transfer;
        gen_msg_single_unit(c, t, ctrl, shift);
        marker(3, hx, hy, target);
        break;
    }
    case com_place_charge:
    case com_place_exp: {
        // A crate does not count as the thing to be charged, so a charge put on its hex is sent
        // without a target unit.
        const bool crate = hex_unit && hex_unit->FTyp == jednbedny;
        gen_msg_place(Command == com_place_exp, crate ? nullptr : hex_unit, hx, hy, ctrl, shift);
        marker(2, hx, hy, nullptr);
        break;
    }
    case com_build:
        // The preview is hidden, and the order takes the preview's hex, not the clicked hx,hy, so
        // that the building goes where the player saw it.
        ghost_shown = 0;
        gen_msg_build(ghost_hx, ghost_hy, ctrl, shift);
        marker(2, ghost_hx, ghost_hy, nullptr);
        break;
    case com_BuildBehemoth:
        ghost_shown = 0;
        // The parameter comes from bc, so the preview's record must still be the one of this
        // placement when the click arrives.
        gen_msg_single_xy_param(prikaz_BuildBehemoth, ghost_hx, ghost_hy, bc.unitcr.sm, ctrl,
                                shift);
        marker(2, ghost_hx, ghost_hy, nullptr);
        break;
    case com_link:
        if (target)
            if (const TQVHuman* driver = GetFreeRemoteDriver(target))
                gen_msg_single_unit(prikaz_link, driver->cislo, ctrl, shift);
        break;
    case com_transport_cans:
    case com_transport_oil:
    case com_transport_sib:
    case com_transport_multi: {
        // Buildings get a transport order with this number. A crate must hold the same material,
        // so com_transport_oil takes only crates of type 2, while the multi command takes a crate
        // of any type.
        const int32_t material = Command == com_transport_cans  ? 1
                                 : Command == com_transport_oil ? 2
                                 : Command == com_transport_sib ? 3
                                                                : 5;
        if (target && target->FTyp == jednbudova) {
            gen_msg_single_unit_param(prikaz_transport, t, material, ctrl, shift);
            marker(3, hx, hy, nullptr);
        } else if (hex_unit && hex_unit->FTyp == jednbedny &&
                   (Command == com_transport_multi || hex_unit->CrateType == material)) {
            gen_msg_single_xy(prikaz_get, hx, hy, ctrl, shift);
            marker(3, hx, hy, nullptr);
        }
        break;
    }
    case com_PlaceHiddenCamera:
        // The test for an invalid hex must come first, because the map is indexed right after it,
        // by row and then column.
        if (!invalid_hex(hx, hy) && hexes[hy][hx].prek) {
            gen_msg_single_xy(prikaz_PlaceHiddenCamera, hx, hy, ctrl, shift);
            marker(2, hx, hy, nullptr);
        }
        break;
    case com_Contaminate:
        // A target building of kind 30 is accepted without asking about the place; for the rest
        // Place_can_be_contaminate decides. ActiveUnit is tested first because its side is needed.
        if (ActiveUnit && ((target && target->FTyp == jednbudova &&
                            get_kind(static_cast<const TQVBuilding*>(target)->druh) == 30) ||
                           Place_can_be_contaminate(hx, hy, ActiveUnit->strana))) {
            // With a target the order goes to the unit's own hex, which may differ from the
            // clicked one.
            const int32_t x = target ? target->xs : hx, y = target ? target->ys : hy;
            gen_msg_single_xy(prikaz_Contaminate, x, y, ctrl, shift);
            marker(2, x, y, nullptr);
        }
        break;
    case com_ct_link:
        if (target && target->FTyp == jednvozidlo) {
            // If the active unit is a human and is itself the free driver, it links to the vehicle
            // directly. Otherwise a free driver is sought for the active unit and sent as the
            // parameter. The test of ActiveUnit keeps two null pointers from counting as a match.
            const TQVHuman* own = GetFreeRemoteDriver(fictive_unit ? fictive_unit : ActiveUnit);
            if (ActiveUnit && ActiveUnit->FTyp == jednclovek && own == ActiveUnit)
                gen_msg_single_unit(prikaz_mech_link, t, ctrl, shift);
            else if (const TQVHuman* driver = GetFreeRemoteDriver(ActiveUnit))
                gen_msg_single_unit_param(prikaz_ct_link, t, driver->cislo, ctrl, shift);
        }
        break;
    case com_UseArtefact: {
        // The clamp keeps the table index within 1..15; the orders below carry ArtefactIcon
        // itself.
        const int32_t slot = std::clamp(ArtefactIcon, 1, 15);
        const int32_t state =
            artifact_use[size_t(std::clamp(ktery_hrac, 0, 9))][size_t(slot)].state;
        // For states 4 and 8 to 15 the target's number travels in the x place of the hex, with y
        // 0. State 3 sends the real hex. The rest, such as state 8 clicked without a target, sends
        // 0,0.
        if (target && (state == 4 || (state >= 8 && state <= 15)))
            gen_msg_single_xy_param(prikaz_UseArtefact, t, 0, ArtefactIcon, ctrl, shift);
        else if (state == 3)
            gen_msg_single_xy_param(prikaz_UseArtefact, hx, hy, ArtefactIcon, ctrl, shift);
        else
            gen_msg_single_xy_param(prikaz_UseArtefact, 0, 0, ArtefactIcon, ctrl, shift);
        marker(3, hx, hy, target);
        break;
    }
    case com_TargetableSAIL:
        // With no controllable unit selected there is nobody to list, and a looping builder would
        // send nothing, so the form without units is used.
        if (!HasSelectedUnit())
            targetable_sail_nounit(UnitNum, hx, hy);
        else if (target)
            gen_msg_single_xy_param(prikaz_TargetableSAIL, t, 0, TargetableSAILValue[0], ctrl,
                                    shift);
        else
            gen_msg_single_xy_param(prikaz_TargetableSAIL, hx, hy, TargetableSAILValue[0], ctrl,
                                    shift);
        break;
    case com_TargetableSAIL_NOUNIT:
        targetable_sail_nounit(UnitNum, hx, hy);
        break;
    case com_unload:
        if (target) {
            gen_msg_single_unit(prikaz_unload, t, ctrl, shift);
            marker(1, hx, hy, nullptr);
        }
        break;
    case com_LinkToBase:
        if (target && target->FTyp == jednbudova) {
            gen_msg_single_unit(prikaz_LinkToBase, t, ctrl, shift);
            marker(1, hx, hy, nullptr);
        }
        break;
    default:
        break;
    }
}

// Checks the armed command against the clicked target before GenMessage builds the order. A
// refused click returns early and leaves the command armed, so the player can try another target.
// Once GenMessage has been called the command is normally disarmed, even if that sent nothing.
void ProcessCommand(int32_t UnitNum, int32_t hx, int32_t hy) {
    TQVUnit* actor = fictive_unit;
    // Kept as a copy because the teleport case writes akt_command while still choosing by the old
    // value.
    const uint8_t armed = akt_command;
    // For a human inside a building, the building is judged as the one that acts. The two ct link
    // commands are excepted, since they concern the human.
    if (const TQVHuman* h = as_human(actor); h && h->jeuvnitr && h->jeuvnitr->FTyp == jednbudova &&
                                             armed != com_ct_link && armed != com_ct_unlink)
        actor = h->jeuvnitr;
    // A missing actor passes this test; one of a foreign side ends the click unless the local side
    // is 0.
    if (actor && ktery_hrac != 0 && actor->strana != ktery_hrac) return;
    TQVUnit* target = UnitNum > 0 ? unit_by_number(UnitNum) : nullptr;
    switch (armed) {
    case com_heal:
    case com_repair:
    case com_repair_building:
    case com_Dismantle:
        if (!target || !UnitCanProcessCommand(actor, target, armed, false, false)) return;
        break;
    case com_link:
    case com_Recycle:
    case com_ct_link:
    case com_ct_unlink:
    case com_LinkToBase:
    case com_transport_cans:
    case com_transport_oil:
    case com_transport_sib:
    case com_transport_multi:
        if (!target || !UnitCanProcessCommand(actor, target, armed, true, false)) return;
        break;
    case com_AttackGround:
        // This command is checked against the hex, so a unit standing there is not passed on.
        if (!UnitCanProcessCommand(actor, nullptr, hx, hy, armed, false, false)) return;
        break;
    case com_UseArtefact:
    case com_TargetableSAIL:
        // The target may be null here, because both commands can also be aimed at a hex.
        if (!UnitCanProcessCommand(actor, target, armed, false, false)) return;
        break;
    case com_SelectTeleport:
    case com_SelectTeleport2:
        if (target && UnitCanProcessCommand(actor, target, armed, true, false)) {
            // The first click just picks the teleport and sends no order. The command changes to
            // the matching placing one, so the next click sets the exit.
            cilcislo = UnitNum;
            akt_command =
                armed == com_SelectTeleport ? com_PlaceTeleportExit : com_PlaceTeleportExit2;
        }
        return;
    default:
        break;
    }
    // Only a plain armed move is replaced by the default command; another armed command is sent as
    // it is.
    const uint8_t sent =
        armed == com_move && Akt_default_command != com_none ? Akt_default_command : armed;
    // The order must be built before the state is reset below, since it still reads what belongs
    // to the armed command, such as the preview's hex and cilcislo.
    GenMessage(sent, UnitNum, hx, hy);
    // A building placed with Shift keeps the build command armed until Shift is released.
    if (K_SHIFT && armed == com_build)
        reset_state_zobr_onShiftOff = true;
    else
        reset_state_zobr();
}

} // namespace kelm

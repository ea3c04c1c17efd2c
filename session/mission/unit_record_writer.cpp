// The unit record writer: definition blocks, game-state blocks and the remembered fog building.
#include "core/diag/assertion.h"
#include "core/text/keyword_stream.h"
#include "map/power.h"
#include "map/unit_placement.h"
#include "rules/game_constants.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/vehicle_smoke.h"
#include "session/game_clock.h"
#include "session/mission/map_stream.h"
#include "session/mission/stream_sections.h"
#include "session/mission/unit_record_fields.h"
#include "session/mission/unit_records.h"

#include <algorithm>

namespace kelm {

namespace {

using namespace unit_record;

// A plain line: the keyword, the fields its line table gives, a line end (unless `end_line` is
// false, where the next line shares it).
void put_common(int32_t keyword, const TQVUnit& u, bool end_line = true) {
    // The keyword goes out first, then common_line visits the fields through TSaveFields. The
    // reader runs the same common_line with TLoadFields, so a field added to one of these lines
    // changes both directions together.
    wrc(keyword);
    // The call itself writes the fields, so it stands outside the assertion; inside, the fields
    // would be lost wherever the assertion does not evaluate its argument.
    const bool known = common_line(TSaveFields{}, keyword, u);
    KELM_ASSERT(known);
    if (end_line) ln();
}
// The twin of put_common for the lines of the human table. The reader tries common_line before
// human_line, so a keyword that the common table also takes would never reach the human one.
void put_human(int32_t keyword, const TQVHuman& h) {
    wrc(keyword);
    const bool known = human_line(TSaveFields{}, keyword, h);
    KELM_ASSERT(known);
    ln();
}
void put_vehicle(int32_t keyword, const TQVVehicle& v) {
    wrc(keyword);
    const bool known = vehicle_line(TSaveFields{}, keyword, v);
    KELM_ASSERT(known);
    ln();
}
void put_building(int32_t keyword, const TQVBuilding& b) {
    wrc(keyword);
    const bool known = building_line(TSaveFields{}, keyword, b);
    KELM_ASSERT(known);
    ln();
}

// The activity line, the first of every game state.
void save_action(const TQVUnit& u) {
    // The reader takes these four in the same order: activity, novacinnost, nfazi, faze. It calls
    // SetActivity on this line and then stores the four values over whatever that call set.
    wrc(C_ACTION);
    wri(u.FActivity);
    wrl(u.novacinnost);
    wri(u.nfazi);
    wri(u.faze);
    ln();
}

void save_turret_weapon(const TQVBuilding& b) {
    // No line means no weapon. For a real unit the reader calls PrepareTurretWeaponHook on this
    // line, so a building without a weapon never triggers the hook there.
    if (b.zbran == 0) return;
    wrc(C_TURRET_WEAPON);
    wri(b.zbran);
    ln();
}

// The lines every record's definition starts with.
void save_position(const TQVUnit& u) {
    // Shared by full units and the remembered fog building. The reader picks these lines by
    // keyword and not by place, but the three numbers of C_POS must stay as column, row, facing.
    wrc(C_POS);
    wri(u.xs);
    wri(u.ys);
    wri(u.smer);
    ln();
    wrc(C_SIDE);
    wri(u.strana);
    ln();
    wrc(C_NATION);
    wri(u.narod);
    ln();
    wrc(C_HP);
    wri(u.health);
    ln();
}

// Optional lines are left out at a default value, and the reader then keeps what read_definition
// preset. Flags such as C_CRAWL carry no value: the bare keyword means true.
void save_human_def(const TQVHuman& h) {
    wrcln(C_HUMAN);
    ind();
    wrc(C_NAME);
    wrs(h.jmeno);
    ln();
    wrc(C_SEX);
    wri(h.pohlavi);
    ln();
    wrc(C_ATTR);
    wri(h.attr[1]);
    wri(h.attr[2]);
    ln();
    wrc(C_CLASS);
    wri(h.povolani);
    ln();
    if (h.dulezitost > 0) {
        wrc(C_IMPORTANCE);
        wri(h.dulezitost);
        ln();
    }
    // The presence of the line is what tells the reader to set the face type to xichtgalerie; the
    // type itself is not written.
    if (h.typxichtu == xichtgalerie) {
        wrc(C_GALERY);
        wrs(h.galery);
        wri(h.cxichtu);
    }
    if (h.last_mission != 0) {
        wrc(C_LAST_MISSION);
        wri(h.last_mission);
        ln();
    }
    wrc(C_BSKILLS);
    for (int i = 1; i <= 4; ++i)
        wri(h.bskills[static_cast<size_t>(i)]);
    ln();
    wrc(C_EXPERIENCES);
    for (int i = 1; i <= 4; ++i)
        wri(h.experiences[static_cast<size_t>(i)]);
    ln();
    // The reader consumes the colours, the colour code and the face number without storing them,
    // yet it expects exactly two numbers, one text and one number here.
    wrc(C_COLORS);
    wri(h.barvakuze);
    wri(h.barvavlasu);
    ln();
    wrc(C_COLOR_CODE);
    wrs(h.colorkod);
    ln();
    wrc(C_FACE);
    wri(h.cxichtu);
    ln();
    if (h.agresivita != 0) {
        wrc(C_AGGRESSIVITY);
        wri(h.agresivita);
        ln();
    }
    wrc(C_SPEAKER);
    // No speaker is the empty text: a NUL byte would end a text stream.
    wrs(h.Herec ? std::string(1, h.Herec) : std::string());
    ln();
    if (h.Voice != 0) {
        wrc(C_VOICE);
        wri(h.Voice);
        ln();
    }
    if (h.plizi) wrcln(C_CRAWL);
    wrc(C_RANDOM_SEED);
    wri(h.randomseed);
    ln();
    unind();
}

void save_building_def(const TQVBuilding& b) {
    wrcln(C_BUILDING);
    ind();
    wrc(C_TYPE);
    wri(b.druh);
    wrc(C_LEVEL);
    wri(b.level);
    wrc(C_BASE);
    wri(b.base);
    // The two extra kinds share the line with type, level and base. They exist just for a building
    // with `multi` set; without them the creation record keeps its own initial values.
    if (b.multi) {
        wrc(C_PARAMS);
        wri(b.druh1);
        wri(b.druh2);
    }
    ln();
    unind();
}

// FTyp alone decides the downcast, so it must agree with the real class of the object.
void save_kind_def(const TQVUnit& u) {
    switch (u.FTyp) {
    case jednclovek:
        save_human_def(static_cast<const TQVHuman&>(u));
        break;
    case jednvozidlo: {
        const auto& v = static_cast<const TQVVehicle&>(u);
        wrcln(C_VEHICLE);
        ind();
        wrc(C_CHASSIS);
        wri(v.podvozek);
        wrc(C_COMBINATION);
        wri(v.motor);
        wri(v.controler);
        wri(v.zbran);
        ln();
        unind();
        break;
    }
    case jednbudova:
        save_building_def(static_cast<const TQVBuilding&>(u));
        break;
    case jednbedny:
        wrcln(C_CRATE);
        ind();
        wrc(C_SIZE);
        wri(u.stav1);
        // stav2 is an absolute tick, written as the ticks still to go, so that it can be applied
        // to another clock. At tick 1000 a stav2 of 1300 is written as 300, while 1000 or less is
        // written as -1.
        wri(u.stav2 > tick ? u.stav2 - tick : -1);
        wrc(C_CRATE_TYPE);
        wri(u.CrateType);
        ln();
        unind();
        break;
    default:
        KELM_ASSERT(false);
    }
}

void save_task(const tukol& t) {
    wrc(C_TASK);
    // The kind of a task is a character code and goes out as a text of one character, which the
    // reader turns back with k[0].
    wrs(std::string(1, static_cast<char>(t.druh)));
    wri(t.cilxs);
    wri(t.cilys);
    wri(num(t.cilobj));
    // Two zero parameters are left out because the reader zeroes both on C_TASK. C_PARAMS and
    // C_PATROL name no task: they apply to the latest C_TASK, so they have to follow it.
    if (t.param1 != 0 || t.param2 != 0) {
        wrc(C_PARAMS);
        wri(t.param1);
        wri(t.param2);
    }
    wrc(C_PATROL);
    wrl(t.patrol);
    ln();
    ln();
}

void save_common_state(const TQVUnit& u) {
    const int32_t a = u.FActivity;
    // The activity has to come before the rest, since the reader's SetActivity may touch other
    // fields; the lines that follow then have the last word.
    save_action(u);
    if (a == act_build || a == act_shift_unit || a == act_teleport_unit ||
        a == act_wait_for_construction || a == act_kelmite_rocket_ignition)
        put_common(C_ACTION_PARAMS, u);
    if (u.cilcinnosti) {
        wrc(C_ACTION_PARAMS2);
        wri(num(u.cilcinnosti));
        ln();
    }
    for (const int32_t keyword : {C_MOVE, C_UNITMODE, C_STATE, C_WEAPON_LOADING, C_ATTACK})
        put_common(keyword, u);
    if (u.trvaninapadu != 0) put_common(C_NOSTOP, u);
    if (u.ukol) {
        wrcln(C_TASKS);
        ind();
        for (const tukol* t = u.ukol.get(); t; t = t->dalsi.get())
            save_task(*t);
        unind();
        wrcln(C_END_OF_TASKS);
    }
    put_common(C_PLAN, u);
    if (u.remx != 0 || u.remy != 0) put_common(C_REMEMBER, u);
    // A request is written by the unit that made it (ci is the unit itself) and only once
    // accepted. A unit serving it writes C_SERVE_FOR with the requester's number instead.
    if (u.zadosti && u.zadosti->ci == &u && u.zadosti->akceptovana > 0) {
        const tzadost& z = *u.zadosti;
        wrc(C_REQUEST);
        wri(z.delka_planu);
        // A plan of length n holds n + 1 points, hence the `<=`: a length of 2 writes points 0, 1
        // and 2, six numbers in all. read_request counts the same way.
        for (int32_t i = 0; i <= z.delka_planu; ++i) {
            wri(z.plan_cesty[static_cast<size_t>(i)].x);
            wri(z.plan_cesty[static_cast<size_t>(i)].y);
        }
        ln();
    }
    if (u.plnena_zadost) {
        wrc(C_SERVE_FOR);
        wri(num(u.plnena_zadost->ci));
        ln();
    }
    if (u.transport) {
        wrc(C_TRANSPORT);
        wri(num(u.transport));
        ln();
    }
    put_common(C_ANIM_STATES, u);
    // No line end here: the C_DYING line, first of the loop below, goes on in the same text line.
    put_common(C_KOVRA_FLAG, u, false);
    for (const int32_t keyword :
         {C_DYING, C_SELECTION, C_DRAW, C_FROM_TO_POS, C_FROM_TO_XY, C_LAST_ACTION})
        put_common(keyword, u);
    if (u.macro != 0) put_common(C_MC_COMMANDS, u);
    if (u.dluh != 0) put_common(C_POOL, u);
    if (u.Expire != 0) put_common(C_EXPIRE_STOPS_TO_ATTACK, u);
    // Both fields at -1 mean that no hit is remembered. The leading 3 is the number of values that
    // follow; the reader also takes 2, which leaves out kdy_postrelil.
    if (u.kdo_postrelil != -1 || u.strana_postrelila != -1) {
        wrc(C_HIT);
        wri(3);
        wri(u.kdo_postrelil);
        wri(u.strana_postrelila);
        wri(u.kdy_postrelil);
        ln();
    }
    if (u.SortNumber != 0) put_common(C_SORTNUM, u);
    // This repeats the flag of the definition. There it reaches only create_human, while here the
    // reader sets DeadUnit on a unit of any kind.
    if (u.DeadUnit) wrcln(C_DEADUNIT);
    if (std::any_of(u.Nevhodnost_cile.begin(), u.Nevhodnost_cile.end(),
                    [](int16_t v) { return v != -1; }))
        put_common(C_UNSUITABLE, u);
}

// Occupants stand in slots 1 to count, slot 0 is not written. The units go out as numbers, which
// the reader turns into pointers by its fix-up.
void save_inside(uint8_t count, const std::array<TQVUnit*, maxuvnitr + 1>& inside) {
    if (count == 0) return;
    wrc(C_IS_INSIDE);
    wri(count);
    for (int32_t i = 1; i <= count && i <= maxuvnitr; ++i)
        wri(num(inside[static_cast<size_t>(i)]));
    ln();
}

void save_human(const TQVHuman& h) {
    wrcln(C_HUMAN);
    ind();
    if (h.limits[1] >= 0) put_human(C_LIMITS, h);
    if (h.jeuvnitr) {
        wrc(C_INSIDE);
        wri(num(h.jeuvnitr));
        ln();
    }
    put_human(C_ANIM_LEGS, h);
    if (h.TrvaniUkolu != 0) put_human(C_TASKDELAY, h);
    if (h.RemoteCount != 0) put_human(C_REMOTECOUNT, h);
    if (h.Tamer) {
        wrc(C_TAMER);
        wri(num(h.Tamer));
        ln();
    }
    if (h.AktivniUtok != 0) put_human(C_ACTIVE_ATTACK, h);
    // The class number is checked against the table's end before it is used as an index.
    if (h.povolani <= maxclasses && defhumans.classes[h.povolani].class_type == clt_apeman)
        put_human(C_APEMAN_PARAMS, h);
    if (h.charge != 0) put_human(C_CHARGE, h);
    if (h.conese > 0) put_human(C_CARGO, h);
    // C_OTHER writes a growing prefix of four fields, so n is the place of the last one that is
    // set. With cislo_stavby 7 and the other three empty, n is 3 and the line reads 3, 0, false,
    // 7.
    int32_t n = 0;
    if (h.Slept != 0)
        n = 4;
    else if (h.cislo_stavby != 0)
        n = 3;
    else if (h.cil_lezi)
        n = 2;
    else if (h.cimbude != 0)
        n = 1;
    if (n > 0) {
        wrc(C_OTHER);
        wri(n);
        wri(h.cimbude);
        if (n >= 2) wrl(h.cil_lezi);
        if (n >= 3) wri(h.cislo_stavby);
        if (n >= 4) wri(h.Slept);
        ln();
    }
    unind();
}

// The smoke of a damaged vehicle: its rhythm and the puffs of its ring from the oldest on.
void save_smoke(const TQVVehicle& v) {
    if (!v.kour) return;
    const tkour& k = *v.kour;
    if (k.rand2 != 0) {
        wrc(C_SMOKE_INTENSITY);
        wri(k.rand1);
        wri(k.rand2);
        wri(k.maxst);
        ln();
    }
    // Equal indices mean an empty ring. An index outside the ring drops the elements, as the walk
    // below would never meet endi or would read past the array.
    if (k.begi == k.endi || k.begi >= kSmokeRing || k.endi >= kSmokeRing) return;
    wrc(C_SMOKE_ELEMENTS);
    // The added ring size keeps the difference from going negative when the ring wraps. With 15
    // slots, begi 13 and endi 2 give (2 - 13 + 15) % 15 = 4 elements: 13, 14, 0 and 1.
    wri((k.endi - k.begi + kSmokeRing) % kSmokeRing);
    ln();
    for (int32_t i = k.begi; i != k.endi; i = (i + 1) % kSmokeRing) {
        const tkourprvek& p = k.prvky[static_cast<size_t>(i)];
        wri(p.anim);
        // An element whose anim is 0 or less is written as that one number, and read_smoke stops
        // at the same condition; the two must change together.
        if (p.anim > 0) {
            wri(p.typ);
            wri(p.xr);
            wri(p.yr);
            wri(p.vxr);
            wri(p.vyr);
        }
        ln();
    }
}

void save_vehicle(const TQVVehicle& v) {
    wrcln(C_VEHICLE);
    ind();
    if (v.motor != motor_kelmiovy) {
        wrc(C_NEW_FUEL);
        wri(v.fuel);
        wrl(v.out_of_fuel);
        ln();
    }
    // The flag records only that nastup_vystup is above zero, not its value. On reading, a set
    // flag becomes the full nvlimit counted from the reader's clock.
    if (v.driver || v.nastup_vystup > tick + nvlimit) {
        wrc(C_IS_DRIVER);
        wri(num(v.driver));
        wrl(v.nastup_vystup > 0);
        ln();
    }
    if (v.Remote_driver) {
        wrc(C_IS_REMOTE_DRIVER);
        wri(num(v.Remote_driver));
        ln();
    }
    put_vehicle(C_WEAPON_DEST_DIR, v);
    save_smoke(v);
    put_vehicle(C_ANIM, v);
    put_vehicle(C_LEAN, v);
    // One line for each kind of material carried. The total in slot 0 is not written, because the
    // reader adds it up from these lines.
    for (int32_t j = 1; j <= 4; ++j)
        if (v.Kolik_ceho_veze[static_cast<size_t>(j)] > 0) {
            wrc(C_CARGO);
            wri(j);
            wri(v.Kolik_ceho_veze[static_cast<size_t>(j)]);
            ln();
        }
    save_inside(v.nuvnitr, v.uvnitr);
    // Each slot is written, empty ones too, so that a weapon keeps its slot number.
    if (v.typ_vozidla == typvozidla_behemoth) {
        wrc(C_COPY);
        wri(kMaxBehemothWeapons);
        for (int32_t i = 1; i <= kMaxBehemothWeapons; ++i)
            wri(num(v.BehemothWeapons[static_cast<size_t>(i)]));
        ln();
    }
    if (v.podvozek == BehemothComponent_chassis) {
        wrc(C_SPECS);
        wri(4);
        wri(v.WeaponDirection);
        wri(v.WeaponDX);
        wri(v.WeaponDY);
        wri(num(v.BehemothWeapons[1]));
        ln();
    }
    if (v.Full_search) wrcln(C_TREE);
    unind();
}

void save_building(const TQVBuilding& b) {
    wrcln(C_BUILDING);
    ind();
    if (b.zednik) {
        wrc(C_IS_MASON);
        wri(num(b.zednik));
        ln();
    }
    save_inside(b.nuvnitr, b.uvnitr);
    save_turret_weapon(b);
    if (!b.bname.empty()) {
        wrc(C_ADVANTAGE);
        wrs(b.bname);
        ln();
    }
    const int32_t kind = building_kind(b.druh);
    const int32_t a = b.FActivity;
    // The construction line depends on both the kind and the activity: a workshop or factory doing
    // anything else has no C_CONSTRUCT line.
    if ((kind == bud_workshop || kind == bud_factory) &&
        (a == act_factory_construct || a == act_factory_inside || a == act_suspend ||
         a == act_stand_by))
        put_building(C_CONSTRUCT, b);
    if (kind == bud_lab || kind == bud_lab1 || kind == bud_lab2) put_building(C_RESEARCH, b);
    if (kind == bud_teleport) put_building(C_TELEPORT_EXIT, b);
    if (a == act_suspend) put_building(C_SUSPEND, b);
    if (b.transport) {
        switch (b.transport_mat) {
        case 1:
            wrcln(C_CANS);
            break;
        case 2:
            wrcln(C_OIL);
            break;
        case 3:
            wrcln(C_KELMIUM);
            break;
        case 5:
            // Material 5 is written as the two keywords C_CANS and C_OIL in this order. The reader
            // sets 1 on the first, and on the second finds a nonzero value and makes it 5.
            wrc(C_CANS);
            wrcln(C_OIL);
            break;
        default:
            break;
        }
    }
    if (kind == bud_workshop || kind == bud_factory || kind == bud_bunker || kind == bud_turret)
        put_building(C_USER_INTERFACE, b);
    if (b.Dismantlement != 0 || b.health < b.DismantleLife) {
        wrc(C_DISMANTLE);
        // The true is constant, as the presence of the line already says it; the reader treats
        // false as an error.
        wrl(true);
        wri(b.Dismantlement);
        wri(b.DismantleLife);
        ln();
    }
    unind();
}

} // namespace

void save_unit_new(const TQVUnit& u) {
    // The chain of choices below writes any remaining kind as a crate, so other values have to be
    // stopped here. The check relies on the four kinds being consecutive numbers.
    if (u.FTyp < jednclovek || u.FTyp > jednbedny) KELM_ASSERT(false);
    wrcln(u.FTyp == jednclovek    ? C_HUMAN
          : u.FTyp == jednvozidlo ? C_VEHICLE
          : u.FTyp == jednbudova  ? C_BUILDING
                                  : C_CRATE);
    ind();
    wrcln(C_DEFINITION);
    ind();
    if (!u.ident.empty()) {
        wrc(C_IDENT);
        wrs(u.ident);
        ln();
    }
    // Either sign is enough to mark the unit as off the map, even when `placed` is still true. The
    // reader needs this before creation, to check the unit without its hex.
    if (!u.placed || u.FActivity == act_unplaced) {
        wrcln(C_UNPLACED);
        ln();
    }
    if (u.DeadUnit) wrcln(C_DEADUNIT);
    save_position(u);
    save_kind_def(u);
    unind();
    wrcln(C_END_OF_DEFINITION);
    wrcln(C_GAME_STATE);
    ind();
    if (u.CrateDX != 0 || u.CrateDY != 0) {
        wrc(C_CRATERS);
        wri(2);
        wri(u.CrateDX);
        wri(u.CrateDY);
        ln();
    }
    // A crate gets no common state beyond the craters, its activity and C_POOL.
    if (u.FTyp == jednbedny) {
        // A crate's phase counter runs on every tick; the reader takes the activity line of any
        // kind, so the loaded crate goes on counting where the saved one stood.
        if (u.FActivity != 0 || u.faze != 0) save_action(u);
        if (u.dluh != 0) {
            wrc(C_POOL);
            wri(u.dluh);
        }
    } else {
        save_common_state(u);
        if (u.FTyp == jednclovek)
            save_human(static_cast<const TQVHuman&>(u));
        else if (u.FTyp == jednvozidlo)
            save_vehicle(static_cast<const TQVVehicle&>(u));
        else
            save_building(static_cast<const TQVBuilding&>(u));
    }
    unind();
    wrcln(C_END_OF_GAME_STATE);
    unind();
}

// No kind heading and no ident are written. load_fogbuilding expects C_END_OF_FOG_BUILDING right
// after this block, and writing that keyword is left to the caller.
void save_fogbuilding(const TQVBuilding& b) {
    wrcln(C_DEFINITION);
    ind();
    save_position(b);
    save_building_def(b);
    unind();
    wrcln(C_END_OF_DEFINITION);
    wrcln(C_GAME_STATE);
    ind();
    save_action(b);
    for (const int32_t keyword :
         {C_MOVE, C_STATE, C_WEAPON_LOADING, C_ATTACK, C_PLAN, C_ANIM_STATES, C_DYING, C_DRAW})
        put_common(keyword, b);
    save_turret_weapon(b);
    wrc(C_FOG_SHAPE);
    // A building without a shape is written with 0 points, which the reader turns into a blank
    // shape of 0 points.
    const int32_t n = b.tvar ? b.tvar->count : 0;
    wri(n);
    for (int32_t i = 0; i < n; ++i) {
        wri(b.tvar->points[static_cast<size_t>(i)].x);
        wri(b.tvar->points[static_cast<size_t>(i)].y);
    }
    ln();
    unind();
    wrcln(C_END_OF_GAME_STATE);
}

} // namespace kelm

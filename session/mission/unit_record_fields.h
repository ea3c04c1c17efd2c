// Helpers shared by the unit record writer and reader: the activity codes the records test, the
// limits of the counted lines, unit numbers, building kinds, and the plain lines of a game state
// (a keyword and fields, nothing more) as one table that serves both directions. In a namespace
// of their own, so that they never meet the simulation's own names for the same activities.
#pragma once

#include "core/text/keyword_stream.h"
#include "rules/building_rules.h"
#include "rules/unit_classes.h"
#include "session/mission/stream_sections.h"

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace kelm::unit_record {

inline constexpr int32_t act_build = 18;
inline constexpr int32_t act_stand_by = 30;
inline constexpr int32_t act_shift_unit = 45;
inline constexpr int32_t act_teleport_unit = 46;
inline constexpr int32_t act_wait_for_construction = 54;
inline constexpr int32_t act_kelmite_rocket_ignition = 55;
inline constexpr int32_t kMaxBehemothWeapons = 9;
inline constexpr int32_t kSmokeRing = 15;
inline constexpr size_t kMaxBuildingName = 20;

inline int32_t num(const TQVUnit* u) {
    return u ? u->cislo : 0;
}

inline int32_t building_kind(int32_t druh) {
    if (druh < 0 || druh >= static_cast<int32_t>(defbuildings.buildings.size())) return -1;
    return defbuildings.buildings[static_cast<size_t>(druh)].kind;
}

// ---------------------------------------------------------------------------------------------
// The plain lines. Each table below lists, per keyword, the fields of its line in item order;
// `io` moves them: TSaveFields writes each as an item, TLoadFields reads each back, checked
// against the range of the field's type (a byte field takes 0..255, a 16-bit field its range),
// so a value that does not fit is a read error, never stored. A table answers false for a
// keyword that is not one of its lines. The writer decides which lines a record holds; lines
// whose reading does more than set fields (references, counts, the activity) are not here.

template <class T> void save_field(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        wrl(v);
    else if constexpr (std::is_same_v<T, std::array<int16_t, 10>>)
        for (const int16_t e : v)
            wri(e);
    else
        wri(v);
}

template <class T> void load_field(T& v) {
    if constexpr (std::is_same_v<T, bool>)
        v = rdl();
    else if constexpr (std::is_same_v<T, std::array<int16_t, 10>>)
        for (int16_t& e : v)
            load_field(e);
    else if constexpr (std::is_same_v<T, int32_t>)
        v = rdi();
    else
        v = static_cast<T>(rdi_range(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

struct TSaveFields {
    template <class... T> void operator()(const T&... v) const { (save_field(v), ...); }
};
struct TLoadFields {
    template <class... T> void operator()(T&... v) const { (load_field(v), ...); }
};

// The lines of every human's, vehicle's and building's game state (the remembered fog building
// writes some of them too).
template <class IO, class U> bool common_line(const IO& io, int32_t keyword, U& u) {
    switch (keyword) {
    case C_ACTION_PARAMS:
        io(u.cincilx, u.cincily, u.cinparam);
        break;
    case C_MOVE:
        io(u.dalsix, u.dalsiy, u.dalsismer, u.smerpoh, u.nadvou);
        break;
    case C_UNITMODE:
        io(u.freemode, u.domovx, u.domovy);
        break;
    case C_STATE:
        io(u.zavazeni, u.nervozita);
        break;
    case C_WEAPON_LOADING:
        io(u.strileni, u.nabijeni);
        break;
    case C_ATTACK:
        io(u.faze_strelby, u.zbran_smer, u.chce_strilet, u.kdystrilel);
        break;
    case C_NOSTOP:
        io(u.trvaninapadu);
        break;
    case C_PLAN:
        io(u.plan, u.odhrace);
        break;
    case C_REMEMBER:
        io(u.remx, u.remy);
        break;
    case C_ANIM_STATES:
        io(u.typanim, u.stav1, u.stav2, u.stav3);
        break;
    case C_KOVRA_FLAG:
        io(u.ma_vlajecku);
        break;
    case C_DYING:
        io(u.umira);
        break;
    case C_SELECTION:
        io(u.selected, u.activatetime, u.formdx, u.formdy);
        break;
    case C_DRAW:
        io(u.draw_x, u.draw_y, u.draw_ss);
        break;
    case C_FROM_TO_POS:
        io(u.b_hx, u.b_hy, u.b_s, u.e_hx, u.e_hy, u.e_s);
        break;
    case C_FROM_TO_XY:
        io(u.b_x, u.b_y, u.e_x, u.e_y);
        break;
    case C_LAST_ACTION:
        io(u.old_c);
        break;
    case C_MC_COMMANDS:
        io(u.macro);
        break;
    case C_POOL:
        io(u.dluh);
        break;
    case C_EXPIRE_STOPS_TO_ATTACK:
        io(u.Expire);
        break;
    case C_SORTNUM:
        io(u.SortNumber);
        break;
    case C_UNSUITABLE:
        io(u.Nevhodnost_cile);
        break;
    default:
        return false;
    }
    return true;
}

// The lines of a human's own state block.
template <class IO, class H> bool human_line(const IO& io, int32_t keyword, H& h) {
    switch (keyword) {
    case C_LIMITS:
        io(h.limits[1], h.limits[2], h.limits[3], h.limits[4]);
        break;
    case C_ANIM_LEGS:
        io(h.leva_noha);
        break;
    case C_TASKDELAY:
        io(h.TrvaniUkolu);
        break;
    case C_REMOTECOUNT:
        io(h.RemoteCount);
        break;
    case C_ACTIVE_ATTACK:
        io(h.AktivniUtok);
        break;
    case C_APEMAN_PARAMS:
        io(h.OldStrach, h.OldDuvera, h.Ochoceni, h.chovani);
        break;
    case C_CHARGE:
        io(h.charge);
        break;
    case C_CARGO:
        io(h.conese, h.koliknese);
        break;
    default:
        return false;
    }
    return true;
}

// The lines of a vehicle's own state block.
template <class IO, class V> bool vehicle_line(const IO& io, int32_t keyword, V& v) {
    switch (keyword) {
    case C_WEAPON_DEST_DIR:
        io(v.zbran_cilsmer);
        break;
    case C_ANIM:
        io(v.anim_kola, v.leva_noha);
        break;
    case C_LEAN:
        io(v.draw_nakl, v.b_nakl, v.e_nakl);
        break;
    default:
        return false;
    }
    return true;
}

// The lines of a building's own state block.
template <class IO, class B> bool building_line(const IO& io, int32_t keyword, B& b) {
    switch (keyword) {
    case C_CONSTRUCT:
        io(b.crchassis, b.crengine, b.crcontrol, b.crweapon);
        break;
    case C_RESEARCH:
        io(b.research);
        break;
    case C_TELEPORT_EXIT:
        io(b.TeleportExit.x, b.TeleportExit.y);
        break;
    case C_SUSPEND:
        io(b.suspend);
        break;
    case C_USER_INTERFACE:
        io(b.conchassis, b.conengine, b.concontrol, b.conweapon);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace kelm::unit_record

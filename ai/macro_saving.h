// The saved-form pieces the unit macros share: a keyword with one number or one flag, the head of
// a macro (its id, side, registry and units), the three areas of a retreat, and reading back the
// keys of those pieces.
#pragma once

#include "ai/macro_tools.h"
#include "ai/macros.h"
#include "core/text/keyword_stream.h"
#include "core/text/keywords.h"

#include <cstdint>

namespace kelm {

// "keyword value" on a line of its own.
void save_keyword_value(int32_t keyword, int32_t value);
// "keyword flag" on a line of its own.
void save_keyword_flag(int32_t keyword, bool value);

// The id, side and registry lines, and the units when the macro has them.
template <class M> void save_macro_head(const M& m) {
    save_keyword_value(C_IDENT, m.id);
    save_keyword_value(C_SIDE, m.side);
    save_keyword_value(C_REGID, m.regid);
    if (m.has_units) {
        wrc(C_UNITS);
        save_plist(m.units);
    }
}

// The area the units must not leave and the two areas people and vehicles retreat to.
template <class M> void save_retreat_areas(const M& m) {
    save_areadef(C_AREA_DONT_LEAVE, m.area_dont_leave);
    ln();
    save_areadef(C_AREA_RETREAT_PEOPLE, m.retreat_area_people);
    ln();
    save_areadef(C_AREA_RETREAT_VEHICLES, m.retreat_area_vehicles);
    ln();
}

// Reads the value of a key of the shared pieces; false when `key` is none of them (the macro's
// own reader goes on with it). The fuel key belongs to the macros that keep a fuel limit.
template <class M> bool load_macro_key(int32_t key, M& m) {
    switch (key) {
    case C_IDENT:
        m.id = rdi();
        return true;
    case C_SIDE:
        m.side = rdi_range(0, 9);
        return true;
    case C_REGID:
        m.regid = rdi();
        m.Registry = registry_of(m.regid);
        return true;
    case C_UNITS:
        m.units.clear();
        load_plist(m.units);
        m.has_units = true;
        return true;
    case C_AREA_DONT_LEAVE:
        load_areadef(m.area_dont_leave);
        return true;
    case C_AREA_RETREAT_PEOPLE:
        load_areadef(m.retreat_area_people);
        return true;
    case C_AREA_RETREAT_VEHICLES:
        load_areadef(m.retreat_area_vehicles);
        return true;
    case C_RETREAT_LIVES_PEOPLE:
        m.retreat_lives_people = rdi();
        return true;
    case C_RETREAT_LIVES_VEHICLES:
        m.retreat_lives_vehicles = rdi();
        return true;
    case C_OUT_OF_FUEL:
        if constexpr (requires { m.out_of_fuel; }) {
            m.out_of_fuel = rdi();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace kelm

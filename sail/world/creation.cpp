// Unit creation records and creation built-ins (18..21, 44..47, 54..63, 570, 584): the four
// records the scripts fill through the uc_, hc_, vc_ and bc_ variables, the built-ins that reset
// them, and the built-ins that create humans, vehicles, buildings, crates and deposits from them.
#include "core/startup/global_init.h"
#include "map/creation_checks.h"
#include "map/extensions.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_creators.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "sail/runtime/qv_variables.h"
#include "sail/world/world_builtins.h"
#include "session/multi_def.h"

#include <algorithm>

namespace kelm {

// Creates units from global records that stay filled between calls: the variable handlers write
// script values into them, and a creation built-in copies SAILuc into the human, vehicle or
// building record before it checks and creates. SAILuc therefore holds side, nation, position and
// facing for all three kinds, and changing it later touches only units made afterwards. Crates are
// built in a local record instead, and deposits are written straight into the map's table.
// Built-ins that create a unit return its number, or 0 when it is refused. Registration also
// queues a reset that puts the records and switches back to their defaults.
tunitcreate SAILuc;
thumancreate SAILhc;
tvehiclecreate SAILvc;
tbuildingcreate SAILbc;
bool SAILbcTread = true;
// Copied into each crate record as it is built, so a change affects later crates only. Scripts see
// it inverted: writing true to variable 50 sets this to false.
bool Prediction = true;
bool HumanPrediction = false;

// Leaves the record unplaced with x and y at -1. A human or vehicle made from it skips the
// placement check until a script sets the placed flag, and facing 0 is one that facing_ok accepts.
void InitUc() {
    SAILuc.ncislo = 0;
    SAILuc.nplaced = false;
    SAILuc.x = -1;
    SAILuc.y = -1;
    SAILuc.sm = 0;
    SAILuc.side = 1;
    SAILuc.nnat = 1;
    SAILuc.nhp = 1000;
}

// Resets only part of the human record: nimp, ncxichtu, nagres, Voice and noskilllimit keep their
// values, and InitHc_All is the one that clears them. Entry 0 of nattr is a filler, since variable
// 29 starts at entry 1.
void InitHc() {
    SAILhc.njmeno.clear();
    SAILhc.npoh = 1;
    SAILhc.npov = 1;
    SAILhc.ngalery.clear();
    SAILhc.nrandomseed = 0;
    SAILhc.nattr = {0, 10, 10};
    SAILhc.nbsk = {};
    SAILhc.nzad = {};
    SAILhc.setexp = false;
    SAILhc.nlastmission = 0;
    SAILhc.njeuvnitr = nullptr;
    SAILhc.nplizi = false;
    SAILhc.herec = 64;
}

void InitVc() {
    SAILvc.chas = SAILvc.eng = SAILvc.con = SAILvc.weap = 1;
    SAILvc.nfuel = 100;
    SAILvc.nbuderidic = nullptr;
}

// ntyp, ntyp1 and ntyp2 hold kinds as scripts number them, not the entries of one nation.
// building_from_record looks the entries up for the nation in SAILuc at the moment of creation.
void InitBc() {
    SAILbc.ntyp = 1;
    SAILbc.nlevel = 0;
    SAILbc.nbase = -1;
    SAILbc.nzednik = nullptr;
    SAILbc.ntyp1 = SAILbc.ntyp2 = 1;
}

namespace {

void InitHc_All() {
    InitHc();
    SAILhc.nimp = 0;
    SAILhc.ncxichtu = 0;
    // nxichtdata is released only when the type is 2, so the type must be tested before the next
    // line sets it to 0.
    if (SAILhc.ntypxichtu == 2) SAILhc.nxichtdata.reset();
    SAILhc.ntypxichtu = 0;
    SAILhc.nagres = 0;
    SAILhc.Voice = 0;
    SAILhc.noskilllimit = false;
}

// Answers false for values outside the table, so the raw bytes a script wrote can be passed in
// without indexing past it. Nation 0 is valid, while sex and class count from 1.
bool human_defined(int32_t cls, int32_t nation, int32_t sex) {
    if (cls < 1 || cls > maxclasses || nation < 0 || nation > 3 || sex < 1 || sex > 2) return false;
    return defhumans.classes[static_cast<size_t>(cls)]
        .defined[static_cast<size_t>(nation)][static_cast<size_t>(sex)];
}

// Moves the record's sex and then its nation to the first pair the class has graphics for.
void FindValidHuman(thumancreate& r) {
    // The second search below looks through the nations with this sex, so it has to be 1 or 2 by
    // then.
    if (r.npoh != 1 && r.npoh != 2) r.npoh = 1;
    const int32_t cls = r.npov;
    // Three searches follow, from the smallest change to the largest: another sex, another nation,
    // then both. A class defined only for nation 2 and sex 2, asked for as nation 1 and sex 1,
    // fails the first two and is set by the third. If the class has no defined pair, the nation
    // stays as it was.
    for (int32_t sex = 1; sex <= 2; ++sex)
        if (human_defined(cls, r.unitcr.nnat, sex)) {
            r.npoh = static_cast<uint8_t>(sex);
            return;
        }
    for (int32_t nat = 0; nat <= 3; ++nat)
        if (human_defined(cls, nat, r.npoh)) {
            r.unitcr.nnat = static_cast<uint8_t>(nat);
            return;
        }
    for (int32_t nat = 0; nat <= 3; ++nat)
        for (int32_t sex = 1; sex <= 2; ++sex)
            if (human_defined(cls, nat, sex)) {
                r.unitcr.nnat = static_cast<uint8_t>(nat);
                r.npoh = static_cast<uint8_t>(sex);
                return;
            }
}

// A script may write any byte into uc_direction; the unit code steps and turns by its facing,
// so a facing outside 0..5 makes no unit (buildings are refused by their own check).
bool facing_ok(const tunitcreate& r) {
    return r.sm <= 5;
}

// Both ends are included. In multiplayer CreateHuman accepts these classes on side 0 or below,
// where it refuses the others.
bool IsAnimalClass(int32_t cls) {
    return cls >= 12 && cls <= 21;
}

// Works on a copy of SAILuc, so a nation replaced by FindValidHuman does not show up in the
// script's uc_ variables, while a replaced sex stays in SAILhc for the next human. The copy must
// come first, because the lookup of graphics reads the nation from it. A human that is not placed
// skips can_create_human.
int32_t CreateHuman() {
    SAILhc.unitcr = SAILuc;
    SAILhc.nrandomseed = 0;
    SAILhc.ntypxichtu = SAILhc.ngalery.empty() ? 0 : 1;
    if (SAILhc.npoh >= 3 || SAILhc.npoh == 0 ||
        !human_defined(SAILhc.npov, SAILhc.unitcr.nnat, SAILhc.npoh))
        FindValidHuman(SAILhc);
    int32_t result = 0;
    if (facing_ok(SAILhc.unitcr) && !(SAILhc.unitcr.nplaced && !can_create_human(SAILhc)) &&
        !(Multiplayer && SAILhc.unitcr.side <= 0 && !IsAnimalClass(SAILhc.npov))) {
        if (const TQVHuman* h = create_human(SAILhc, false)) result = h->cislo;
    }
    // Holds for one attempt only: a script has to set variable 76 again before each human, even
    // when the last one was refused.
    SAILhc.noskilllimit = false;
    return result;
}

void impl_CreateHuman(tvalue& result, tmythread&, TSailArg*) {
    set_int(result, CreateHuman());
}

// Gives 0 both for a refused facing or place and for a null from create_vehicle. The place is
// checked only when the record is marked as placed, and the part numbers are passed on as the
// script set them.
void impl_CreateVehicle(tvalue& result, tmythread&, TSailArg*) {
    SAILvc.unitcr = SAILuc;
    if (!facing_ok(SAILvc.unitcr) || (SAILvc.unitcr.nplaced && !can_create_vehicle(SAILvc)))
        return set_int(result, 0);
    const TQVVehicle* v = create_vehicle(SAILvc);
    set_int(result, v ? v->cislo : 0);
}

// CreateBuilding and the two XYD built-ins; only_test: CanCreateBuildingXYD.
int32_t building_from_record(bool xyd, int32_t x, int32_t y, int32_t dir, bool only_test) {
    // Starting from SAILuc on each call keeps the position and facing of an earlier XYD call out
    // of this one. The overrides below change only the building's copy, so the script's own uc_
    // values survive.
    SAILbc.unitcr = SAILuc;
    if (xyd) {
        SAILbc.unitcr.nplaced = true;
        SAILbc.unitcr.x = x;
        SAILbc.unitcr.y = y;
        // A direction beyond a byte must not wrap into 0..5; the building check refuses 255.
        SAILbc.unitcr.sm = static_cast<uint8_t>(dir >= 0 && dir <= 5 ? dir : 255);
    }
    // The script's kinds are saved because the fields are about to be overwritten with the
    // nation's entries, which the check and the creation read. Without putting them back, the next
    // call would look up an entry as if it were a kind.
    const int32_t k = SAILbc.ntyp;
    const uint8_t k1 = SAILbc.ntyp1, k2 = SAILbc.ntyp2;
    const auto restore = [&] {
        SAILbc.ntyp = k;
        // The two parts are translated only for a lab, so only then is there something to put
        // back.
        if (is_lab_kind(k)) {
            SAILbc.ntyp1 = k1;
            SAILbc.ntyp2 = k2;
        }
        if (xyd) SAILbc.unitcr.nplaced = false;
    };
    // The nation comes from the copied record, so the lookup has to follow the copy. A result of 0
    // or less ends the call with 0, after the script's kind is restored.
    SAILbc.ntyp = try_find_building(k, SAILbc.unitcr.nnat);
    if (SAILbc.ntyp <= 0) {
        restore();
        return 0;
    }
    if (is_lab_kind(k)) {
        // A part without an entry for this nation falls back to the entry for kind 9. If that
        // fails too, the clamp turns a negative answer into 0; it also keeps a large one from
        // wrapping when it is cut to a byte.
        const auto part = [](uint8_t kind) {
            int32_t t = try_find_building(kind, SAILbc.unitcr.nnat);
            if (t <= 0) t = try_find_building(9, SAILbc.unitcr.nnat);
            return static_cast<uint8_t>(std::clamp(t, 0, 255));
        };
        SAILbc.ntyp1 = part(k1);
        SAILbc.ntyp2 = part(k2);
    }
    int32_t code = 0;
    const bool can = can_create_building(SAILbc, true, code, true);
    int32_t result = 0;
    // The test shares the lookup and the check with a real creation, so both give the same verdict
    // on the same record, and it stops before create_building.
    if (only_test) {
        result = can ? 1 : 0;
    } else if (can) {
        if (TQVBuilding* b = create_building(SAILbc)) {
            slapni_na_travu(*b, b->xs, b->ys, b->smer);
            result = b->cislo;
            // k is the script's kind; ntyp holds the nation's entry by now and would not do here.
            // Both updates need the finished building, since they take its side and its base, and
            // power is resolved only for a base above 0.
            if (relinks_extensions(k)) update_extensions(b->strana);
            if (b->base > 0) resolve_power(b->base);
        }
    }
    restore();
    return result;
}

void impl_CreateBuilding(tvalue& result, tmythread&, TSailArg*) {
    set_int(result, building_from_record(false, 0, 0, 0, false));
}
void impl_CreateAndPlaceBuildingXYD(tvalue& result, tmythread&, TSailArg* a) {
    set_int(result, building_from_record(true, a[0].i, a[1].i, a[2].i, false));
}
void impl_CanCreateBuildingXYD(tvalue& result, tmythread&, TSailArg* a) {
    set_bool(result, building_from_record(true, a[0].i, a[1].i, a[2].i, true) != 0);
}

// Takes one random draw for the facing before any position is drawn. Moving that draw, or building
// a record for a call that is then refused, would shift the numbers later draws receive. The
// record is always marked as placed, so callers must fill in x and y before using it.
tcratecreate crate_record(int32_t type, int32_t amount, bool mat) {
    tcratecreate r;
    r.unitcr.ncislo = -1;
    r.unitcr.nplaced = true;
    r.unitcr.sm = static_cast<uint8_t>(rand_create(6));
    r.nkolik = amount;
    r.nmater = mat;
    r.nCrateType = static_cast<uint8_t>(type);
    r.nPrediction = Prediction;
    return r;
}

// Tries the one given hex without a retry, and leaves the map to create_crates only after the
// check has passed.
bool crates_at(tcratecreate& r, int32_t x, int32_t y) {
    r.unitcr.x = x;
    r.unitcr.y = y;
    if (!can_create_crates(r)) return false;
    create_crates(r);
    return true;
}

// Up to 99 drawn positions are tested; the hundredth draw ends the search.
template <typename Draw> int32_t crates_drawn(tcratecreate& r, Draw draw) {
    // The limit is tested after the draw, so a failed search still uses up the last draw's random
    // numbers. Each position goes into r before the check, which makes the record that passed the
    // very one that is created.
    for (int32_t count = 1;; ++count) {
        int32_t x = -1, y = -1;
        draw(x, y);
        if (count >= 100) return 0;
        r.unitcr.x = x;
        r.unitcr.y = y;
        if (can_create_crates(r)) {
            create_crates(r);
            return 1;
        }
    }
}

// Crates here are resources of type 1. The arguments are amount, x, y and the flag for nmater; the
// resource built-ins take the type in front, which moves the others up by one.
void impl_CreateCratesXY(tvalue& result, tmythread&, TSailArg* a) {
    tcratecreate r = crate_record(1, a[0].i, a[3].b);
    set_bool(result, crates_at(r, a[1].i, a[2].i));
}
void impl_CreateCratesArea(tvalue& result, tmythread&, TSailArg* a) {
    const int32_t area = a[1].i;
    // Refused before crate_record runs, so a wrong area number costs no random draw. The amount is
    // then held to 0..5: 9 becomes 5 and -2 becomes 0.
    if (area < 1 || area > nareas) return set_int(result, 0);
    tcratecreate r = crate_record(1, std::clamp(a[0].i, 0, 5), a[2].b);
    set_int(result, crates_drawn(
                        r, [&](int32_t& x, int32_t& y) { select_random_hex_in_area(area, x, y); }));
}
void impl_CreateCratesXYR(tvalue& result, tmythread&, TSailArg* a) {
    tcratecreate r = crate_record(1, a[0].i, a[4].b);
    set_int(result, crates_drawn(r, [&](int32_t& x, int32_t& y) {
                select_random_hex_in_circle(a[1].i, a[2].i, a[3].i, x, y);
            }));
}
void impl_CreateCratesAnywhere(tvalue& result, tmythread&, TSailArg* a) {
    tcratecreate r = crate_record(1, a[0].i, a[1].b);
    set_int(result, crates_drawn(r, [](int32_t& x, int32_t& y) { select_random_hex(x, y); }));
}
void impl_CreateResourcesXY(tvalue& result, tmythread&, TSailArg* a) {
    tcratecreate r = crate_record(a[0].i, a[1].i, a[4].b);
    set_bool(result, crates_at(r, a[2].i, a[3].i));
}
void impl_CreateResourcesArea(tvalue& result, tmythread&, TSailArg* a) {
    tcratecreate r = crate_record(a[0].i, a[1].i, a[3].b);
    set_int(result, crates_drawn(r, [&](int32_t& x, int32_t& y) {
                select_random_hex_in_area(a[2].i, x, y);
            }));
}
// Each try draws afresh around the same centre, a[2] and a[3], within radius a[4].
void impl_CreateResourcesXYR(tvalue& result, tmythread&, TSailArg* a) {
    tcratecreate r = crate_record(a[0].i, a[1].i, a[5].b);
    set_int(result, crates_drawn(r, [&](int32_t& x, int32_t& y) {
                select_random_hex_in_circle(a[2].i, a[3].i, a[4].i, x, y);
            }));
}
void impl_CreateResourcesAnywhere(tvalue& result, tmythread&, TSailArg* a) {
    tcratecreate r = crate_record(a[0].i, a[1].i, a[2].b);
    set_int(result, crates_drawn(r, [](int32_t& x, int32_t& y) { select_random_hex(x, y); }));
}

void impl_CreateDepositXY(tvalue& result, tmythread&, TSailArg* a) {
    // Type 2 is stored as typ 1 and type 3 as typ 2. In the test below invalid_hex has to come
    // before the look into hexes, a hex that already has a marker is refused, and the last
    // condition keeps the new entry's index within maxspecs.
    const int32_t x = a[0].i, y = a[1].i, type = a[2].i;
    // A hex off the map holds no deposit marker to write.
    if ((type != 2 && type != 3) || invalid_hex(x, y) || hexes[y][x].spec != 0 ||
        nspecs >= maxspecs)
        return set_bool(result, false);
    // The table and the hex change between clear_blackouts and view_blackouts, so neither of them
    // runs on a half-written entry.
    clear_blackouts();
    ++nspecs;
    // The hex stores the entry's index, which counts from 1 because 0 stands for no marker.
    hexes[y][x].spec = static_cast<uint16_t>(nspecs);
    tspec& s = specs[static_cast<size_t>(nspecs)];
    s.hx = x;
    s.hy = y;
    for (size_t side = 1; side <= 9; ++side)
        s.videt[side] = false;
    s.typ = static_cast<int8_t>(type == 2 ? 1 : 2);
    view_blackouts();
}

// Finds the entry by its position, not through the hex's marker, and accepts only typ 1 and 2, the
// two that CreateDepositXY writes. An entry of another typ on the same hex is passed over.
void impl_RemoveDepositXY(tvalue& result, tmythread&, TSailArg* a) {
    int32_t found = 0;
    for (int32_t n = 1; n <= nspecs && !found; ++n) {
        const tspec& s = specs[static_cast<size_t>(n)];
        if (s.hx == a[0].i && s.hy == a[1].i && (s.typ == 1 || s.typ == 2)) found = n;
    }
    if (!found) return set_bool(result, false);
    // Closing the gap keeps entries 1..nspecs contiguous. With 5 entries and found at 2, entries
    // 3, 4 and 5 move to 2, 3 and 4, slot 5 is blanked and nspecs becomes 4.
    for (int32_t n = found; n < nspecs; ++n)
        specs[static_cast<size_t>(n)] = specs[static_cast<size_t>(n) + 1];
    specs[static_cast<size_t>(nspecs)] = tspec{};
    --nspecs;
    // Entries behind the gap have new indices, so the markers on their hexes must follow: in the
    // example above, the hex that held 5 now holds 4. A marker of 0 is left at 0.
    for (int32_t n = 1; n <= nspecs; ++n) {
        const tspec& s = specs[static_cast<size_t>(n)];
        if (invalid_hex(s.hx, s.hy)) continue;
        if (hexes[s.hy][s.hx].spec != 0) hexes[s.hy][s.hx].spec = static_cast<uint16_t>(n);
    }
    set_bool(result, true);
}

// Wraps a plain reset function, chosen at compile time, in the signature that registration
// expects. The result is left untouched.
template <void (*F)()> void impl_init(tvalue&, tmythread&, TSailArg*) {
    F();
}

// The built-in variables over the records.
uint8_t byte_of(const tvalue& v) {
    // Keeps the low 8 bits, so 257 gives 1 and -1 gives 255. A facing written as -1 is therefore
    // stored as 255, which facing_ok refuses.
    return static_cast<uint8_t>(static_cast<uint32_t>(to_int(v)));
}

void read_ints(tvalue& out, const int32_t* first, size_t count) {
    empty_list(out);
    for (size_t k = 0; k < count; ++k)
        add_int_at_end(out, first[k]);
}

// Converts a copy, as to_list changes the value it is given and v belongs to the caller. A short
// list leaves the remaining entries alone and surplus items are ignored: [7] written to variable
// 29 sets nattr[1] to 7 and keeps nattr[2].
void write_ints(const tvalue& v, int32_t* first, size_t count) {
    tvalue copy;
    copy_value(copy, v);
    to_list(copy);
    size_t k = 0;
    for (const tvalue& e : list_items(copy)) {
        if (k >= count) break;
        first[k++] = to_int(e);
    }
}

// Binds each variable number to a reader and a writer over the live records, so a write counts
// from the next creation on. Writers convert the value but, apart from variable 31, do not limit
// it; the tests on class, nation and facing come at creation.
void register_record_variables() {
    register_sail_variable(
        20, [](tvalue& o) { set_int(o, SAILuc.side); },
        [](const tvalue& v) { SAILuc.side = to_int(v); });
    register_sail_variable(
        21, [](tvalue& o) { set_int(o, SAILuc.nnat); },
        [](const tvalue& v) { SAILuc.nnat = byte_of(v); });
    register_sail_variable(
        22, [](tvalue& o) { set_int(o, SAILuc.x); }, [](const tvalue& v) { SAILuc.x = to_int(v); });
    register_sail_variable(
        23, [](tvalue& o) { set_int(o, SAILuc.y); }, [](const tvalue& v) { SAILuc.y = to_int(v); });
    register_sail_variable(
        24, [](tvalue& o) { set_int(o, SAILuc.sm); },
        [](const tvalue& v) { SAILuc.sm = byte_of(v); });
    register_sail_variable(
        25, [](tvalue& o) { set_bool(o, SAILuc.nplaced); },
        [](const tvalue& v) { SAILuc.nplaced = to_bool(v); });
    register_sail_variable(
        26, [](tvalue& o) { set_string(o, SAILhc.njmeno); },
        [](const tvalue& v) { SAILhc.njmeno = to_string(v); });
    register_sail_variable(
        27, [](tvalue& o) { set_int(o, SAILhc.npoh); },
        [](const tvalue& v) { SAILhc.npoh = byte_of(v); });
    register_sail_variable(
        28, [](tvalue& o) { set_int(o, SAILhc.npov); },
        [](const tvalue& v) { SAILhc.npov = byte_of(v); });
    register_sail_variable(
        29, [](tvalue& o) { read_ints(o, &SAILhc.nattr[1], 2); },
        [](const tvalue& v) { write_ints(v, &SAILhc.nattr[1], 2); });
    register_sail_variable(
        30, [](tvalue& o) { read_ints(o, &SAILhc.nbsk[1], 4); },
        [](const tvalue& v) { write_ints(v, &SAILhc.nbsk[1], 4); });
    // Presents each skill as the sum of nbsk and nzad, though only the difference is stored.
    // Writing variable 30 afterwards therefore moves these totals too, so a script that sets both
    // should write 30 first. The sums are formed in 64 bits because two large int32 values could
    // overflow.
    register_sail_variable(
        31,
        [](tvalue& o) {
            empty_list(o);
            for (size_t k = 1; k <= 4; ++k)
                add_int_at_end(o, static_cast<int32_t>(int64_t{SAILhc.nbsk[k]} + SAILhc.nzad[k]));
        },
        [](const tvalue& v) {
            // Filled with the current totals first, so that a list shorter than four leaves the
            // remaining skills unchanged.
            std::array<int32_t, 4> given{};
            for (size_t k = 0; k < 4; ++k)
                given[k] = static_cast<int32_t>(int64_t{SAILhc.nbsk[k + 1]} + SAILhc.nzad[k + 1]);
            write_ints(v, given.data(), 4);
            // With nbsk at 3, a written 5 stores nzad 2. A written 1 stores 0, not -2, and the
            // variable then reads back as 3.
            for (size_t k = 1; k <= 4; ++k)
                SAILhc.nzad[k] = static_cast<int32_t>(
                    std::max<int64_t>(0, int64_t{given[k - 1]} - SAILhc.nbsk[k]));
            SAILhc.setexp = false;
        });
    register_sail_variable(
        32, [](tvalue& o) { set_int(o, SAILhc.nimp); },
        [](const tvalue& v) { SAILhc.nimp = byte_of(v); });
    register_sail_variable(
        33, [](tvalue& o) { set_string(o, SAILhc.ngalery); },
        [](const tvalue& v) { SAILhc.ngalery = to_string(v); });
    register_sail_variable(
        34, [](tvalue& o) { set_int(o, SAILhc.ncxichtu); },
        [](const tvalue& v) { SAILhc.ncxichtu = to_int(v); });
    register_sail_variable(
        35, [](tvalue& o) { set_int(o, SAILhc.nagres); },
        [](const tvalue& v) { SAILhc.nagres = to_int(v); });
    register_sail_variable(
        36, [](tvalue& o) { set_int(o, SAILhc.nlastmission); },
        [](const tvalue& v) { SAILhc.nlastmission = to_int(v); });
    register_sail_variable(
        37, [](tvalue& o) { set_int(o, SAILvc.chas); },
        [](const tvalue& v) { SAILvc.chas = to_int(v); });
    register_sail_variable(
        38, [](tvalue& o) { set_int(o, SAILvc.con); },
        [](const tvalue& v) { SAILvc.con = to_int(v); });
    register_sail_variable(
        39, [](tvalue& o) { set_int(o, SAILvc.eng); },
        [](const tvalue& v) { SAILvc.eng = to_int(v); });
    register_sail_variable(
        40, [](tvalue& o) { set_int(o, SAILvc.weap); },
        [](const tvalue& v) { SAILvc.weap = to_int(v); });
    register_sail_variable(
        41, [](tvalue& o) { set_int(o, SAILvc.nfuel); },
        [](const tvalue& v) { SAILvc.nfuel = to_int(v); });
    register_sail_variable(
        42, [](tvalue& o) { set_int(o, SAILbc.ntyp); },
        [](const tvalue& v) { SAILbc.ntyp = to_int(v); });
    register_sail_variable(
        43, [](tvalue& o) { set_int(o, SAILbc.nlevel); },
        [](const tvalue& v) { SAILbc.nlevel = byte_of(v); });
    register_sail_variable(
        44, [](tvalue& o) { set_int(o, SAILbc.ntyp1); },
        [](const tvalue& v) { SAILbc.ntyp1 = byte_of(v); });
    register_sail_variable(
        45, [](tvalue& o) { set_int(o, SAILbc.ntyp2); },
        [](const tvalue& v) { SAILbc.ntyp2 = byte_of(v); });
    register_sail_variable(
        46, [](tvalue& o) { set_bool(o, SAILbcTread); },
        [](const tvalue& v) { SAILbcTread = to_bool(v); });
    register_sail_variable(
        49, [](tvalue& o) { set_bool(o, SAILcomqueue); },
        [](const tvalue& v) { SAILcomqueue = to_bool(v); });
    register_sail_variable(
        50, [](tvalue& o) { set_bool(o, !Prediction); },
        [](const tvalue& v) { Prediction = !to_bool(v); });
    register_sail_variable(
        51, [](tvalue& o) { set_bool(o, HumanPrediction); },
        [](const tvalue& v) { HumanPrediction = to_bool(v); });
    register_sail_variable(
        76, [](tvalue& o) { set_bool(o, SAILhc.noskilllimit); },
        [](const tvalue& v) { SAILhc.noskilllimit = to_bool(v); });
}

} // namespace

// Gives other C++ code the same path as the XYD built-in. Kind, level, side and nation still come
// from SAILbc and SAILuc, so the caller has to fill those first.
int32_t create_and_place_building_xyd(int32_t x, int32_t y, int32_t dir) {
    return building_from_record(true, x, y, dir, false);
}

void register_creation_sail_functions() {
    register_sail_fce(18, impl_init<InitUc>);
    register_sail_fce(19, impl_init<InitHc>);
    register_sail_fce(584, impl_init<InitHc_All>);
    register_sail_fce(20, impl_init<InitVc>);
    register_sail_fce(21, impl_init<InitBc>);
    register_sail_fce(44, impl_CreateHuman);
    register_sail_fce(45, impl_CreateVehicle);
    register_sail_fce(46, impl_CreateBuilding);
    register_sail_fce(47, impl_CreateAndPlaceBuildingXYD);
    register_sail_fce(570, impl_CanCreateBuildingXYD);
    register_sail_fce(54, impl_CreateCratesXY);
    register_sail_fce(55, impl_CreateCratesArea);
    register_sail_fce(56, impl_CreateCratesXYR);
    register_sail_fce(57, impl_CreateCratesAnywhere);
    register_sail_fce(58, impl_CreateResourcesXY);
    register_sail_fce(59, impl_CreateResourcesArea);
    register_sail_fce(60, impl_CreateResourcesXYR);
    register_sail_fce(61, impl_CreateResourcesAnywhere);
    register_sail_fce(62, impl_CreateDepositXY);
    register_sail_fce(63, impl_RemoveDepositXY);
    register_record_variables();
    // The records are globals and outlive a script, so without this reset one run would inherit
    // the unit settings of the last. It is only queued here and takes effect when the reset list
    // is run.
    SailLibraryResets().push_back([] {
        InitUc();
        InitHc();
        InitVc();
        InitBc();
        SAILbcTread = true;
        SAILcomqueue = false;
        // A script run starts with prediction on and human prediction off, whatever the last
        // mission's script set.
        Prediction = true;
        HumanPrediction = false;
    });
}

} // namespace kelm

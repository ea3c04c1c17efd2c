// The unit record reader: definition blocks, game-state blocks and the remembered fog building.
#include "session/mission/unit_records.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "core/text/keyword_stream.h"
#include "map/creation_checks.h"
#include "map/creation_hooks.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_shapes.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/vehicle_smoke.h"
#include "session/game_clock.h"
#include "session/mission/map_stream.h"
#include "session/mission/stream_sections.h"
#include "session/mission/unit_record_fields.h"

#include <algorithm>

namespace kelm {

// Tells how stored remaining times become ticks. With 300 ticks to go at tick 5000, a crate gets
// 5300 when this is false and 300 when it is true. It must be set before the units are read, as
// the times are computed while reading.
bool TickWillBeCleared = false;
// Called with a building whose weapon number has just been restored; an empty function is skipped.
// Real units get it on the C_TURRET_WEAPON line, a fog building at the end of load_fogbuilding.
std::function<void(TQVBuilding&)> PrepareTurretWeaponHook;

namespace {

using namespace unit_record;

uint8_t rd_byte() {
    // The limits handed to rdi_range are those of the target type, so that the cast has nothing to
    // cut off.
    return static_cast<uint8_t>(rdi_range(0, 255));
}
int8_t rd_sbyte() {
    return static_cast<int8_t>(rdi_range(-128, 127));
}
int16_t rd_i16() {
    return static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
}

// A register for the fix-up, typed for the unit pointer fields of the subclasses.
template <class T> void ref(int32_t number, T** field) {
    // The fix-up later stores a TQVUnit pointer into a field of a subclass pointer type without
    // adjusting it. That needs TQVUnit at the start of those classes, a number that names a unit
    // of the field's kind, and a field that stays where it is until then.
    add_ref(number, reinterpret_cast<TQVUnit**>(field));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading the definition

namespace {

// Holds a creation record for each of the four kinds, though create_from uses only the one that
// `kind` selects. A line meant for another kind therefore lands in a record that is then ignored.
struct TDefinition {
    int32_t kind = 0;
    bool dead = false;
    bool placed = true;
    thumancreate h;
    tvehiclecreate v;
    tbuildingcreate b;
    tcratecreate c;
    // The second number of C_SIZE, the ticks a crate still has to go. The creation record has no
    // use for it as it stands, so create_from derives its flags and stav2 from it.
    int32_t remaining = 0;

    // `kind` must be set before this is called: it picks the record that receives number,
    // position, side and health. Any value outside the first three kinds selects the crate.
    tunitcreate& common() {
        switch (kind) {
        case jednclovek:
            return h.unitcr;
        case jednvozidlo:
            return v.unitcr;
        case jednbudova:
            return b.unitcr;
        default:
            return c.unitcr;
        }
    }
};

int32_t read_building_type() {
    int32_t t = rdi_range(0, 255);
    // Two type numbers are replaced, 13 by 11 and 46 by 44, but only while the rules class them as
    // bud_eradio. The same numbers under another kind are kept.
    if (building_kind(t) == bud_eradio) {
        if (t == 13) t = 11;
        if (t == 46) t = 44;
    }
    return t;
}

void read_definition(TDefinition& d, int32_t n) {
    expect_keyword(C_DEFINITION);
    tunitcreate& u = d.common();
    u.ncislo = static_cast<int16_t>(n);
    // These presets count when their line is absent: a human without C_LAST_MISSION gets the
    // current mission, a vehicle gets fuel 80 and a crate gets type 1.
    u.nplaced = true;
    d.h.nlastmission = mission_number;
    d.h.herec = '@';
    d.v.nfuel = 80;
    d.c.nCrateType = 1;
    // Lines may come in any order, and a repeated one overwrites the earlier values. The loop is
    // left normally only by C_END_OF_DEFINITION.
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_DEFINITION:
            return;
        case C_IDENT:
            u.nident = rds().substr(0, max_ident_length);
            break;
        case C_UNPLACED:
            d.placed = false;
            break;
        case C_DEADUNIT:
            d.dead = true;
            break;
        case C_POS: {
            u.x = rdi_range(0, maxhexcols - 1);
            u.y = rdi_range(0, maxhexrows - 1);
            const int32_t s = rdi();
            // A facing outside 0..5 is replaced by 0 and the reading goes on, so a 7 becomes 0.
            // The hex coordinates above are held to the map size by rdi_range instead.
            u.sm = static_cast<uint8_t>(s < 0 || s > 5 ? 0 : s);
            break;
        }
        case C_SIDE:
            u.side = rdi_range(0, 9);
            break;
        case C_NATION:
            u.nnat = rd_byte();
            break;
        case C_HP:
            u.nhp = rdi();
            break;
        case C_NAME:
            d.h.njmeno = rds().substr(0, max_human_name_length);
            break;
        case C_SEX:
            d.h.npoh = rd_byte();
            break;
        case C_ATTR:
            d.h.nattr[1] = rd_i16();
            d.h.nattr[2] = rd_i16();
            break;
        case C_CLASS:
            d.h.npov = rd_byte();
            break;
        case C_IMPORTANCE:
            d.h.nimp = rd_byte();
            break;
        case C_GALERY:
            d.h.ntypxichtu = xichtgalerie;
            d.h.ngalery = rds();
            d.h.ncxichtu = rdi();
            break;
        case C_LAST_MISSION:
            d.h.nlastmission = rd_byte();
            break;
        case C_BSKILLS:
            for (int i = 1; i <= 4; ++i)
                d.h.nbsk[static_cast<size_t>(i)] = rd_byte();
            // setexp tells how the four numbers in nzad are meant: experience points if true,
            // skill levels if false. C_SKILLS also clears the base skills, so whichever of the
            // three lines comes last decides the flag.
            d.h.setexp = true;
            break;
        case C_EXPERIENCES:
            for (int i = 1; i <= 4; ++i)
                d.h.nzad[static_cast<size_t>(i)] = rdi();
            d.h.setexp = true;
            break;
        case C_SKILLS:
            for (int i = 1; i <= 4; ++i) {
                d.h.nzad[static_cast<size_t>(i)] = rdi();
                d.h.nbsk[static_cast<size_t>(i)] = 0;
            }
            d.h.setexp = false;
            break;
        case C_COLORS:
            // Read only to move the stream on: without these calls the two numbers would be taken
            // for keywords.
            rdi();
            rdi();
            break;
        case C_COLOR_CODE:
            rds();
            break;
        case C_FACE:
        case C_STATE:
            rdi();
            break;
        case C_AGGRESSIVITY:
            d.h.nagres = rdi();
            break;
        case C_SPEAKER: {
            const std::string s = rds();
            // An empty text is the writer's form of no speaker and becomes a NUL character. This
            // differs from a missing line, which leaves the '@' set above.
            d.h.herec = s.empty() ? '\0' : s[0];
            break;
        }
        case C_VOICE:
            d.h.Voice = rd_byte();
            break;
        case C_CRAWL:
            d.h.nplizi = true;
            break;
        case C_RANDOM_SEED:
            d.h.nrandomseed = rdi();
            break;
        case C_CHASSIS:
            d.v.chas = rd_byte();
            break;
        case C_COMBINATION:
            d.v.eng = rd_byte();
            d.v.con = rd_byte();
            d.v.weap = rd_byte();
            break;
        case C_TYPE:
            d.b.ntyp = read_building_type();
            break;
        case C_LEVEL:
            d.b.nlevel = rd_byte();
            break;
        case C_BASE:
            d.b.nbase = rd_i16();
            break;
        case C_PARAMS:
            d.b.ntyp1 = rd_byte();
            d.b.ntyp2 = rd_byte();
            break;
        case C_SIZE:
            d.c.nkolik = rdi();
            d.remaining = rdi();
            break;
        case C_CRATE_TYPE:
            d.c.nCrateType = rd_byte();
            break;
        // Inside a definition these are headings over the lines of one kind. The kind is already
        // fixed by the caller, so they change nothing.
        case C_HUMAN:
        case C_VEHICLE:
        case C_BUILDING:
        case C_CRATE:
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

// The units read half-way through a step, in stream order.
std::vector<TQVUnit*> half_stepped;

// A unit the creation check refuses: read past when its definition is refused (the same unit
// off the map is refused too), an error naming it when only its place is.
template <class TRecord, class TCheck> bool refused(TRecord& r, TCheck check) {
    if (check(r)) return false;
    // The message is copied at once, since the second check may replace errormesg. That second
    // check tells the two causes apart: if the unit fails off the map as well, its definition is
    // at fault and it is skipped; if it passes, only the place was wrong and reading ends with the
    // first message.
    const std::string why = errormesg;
    if (!r.unitcr.nplaced) return true;
    r.unitcr.nplaced = false;
    if (!check(r)) return true;
    // No return follows, so error must not come back to the caller.
    error("Unit " + std::to_string(r.unitcr.ncislo) + " cannot be placed: " + why);
}

TQVUnit* create_from(TDefinition& d) {
    switch (d.kind) {
    case jednclovek: {
        // A human is checked and created off the map whatever the record says, so its hex plays no
        // part in this check. The recorded flag is put on afterwards.
        d.h.unitcr.nplaced = false;
        if (!can_create_human(d.h)) return nullptr;
        TQVHuman* h = create_human(d.h, d.dead);
        if (h) h->placed = d.placed;
        return h;
    }
    case jednvozidlo:
        d.v.unitcr.nplaced = d.placed;
        if (refused(d.v, [](tvehiclecreate& r) { return can_create_vehicle(r); })) return nullptr;
        return create_vehicle(d.v);
    case jednbudova: {
        d.b.unitcr.nplaced = d.placed;
        int32_t code = 0;
        // The type is an index into the building table, and 0 is not accepted. It is tested first,
        // so the creation check never sees a type beyond the table.
        if (d.b.ntyp < 1 || d.b.ntyp >= static_cast<int32_t>(defbuildings.buildings.size()))
            return nullptr;
        if (refused(d.b, [&code](tbuildingcreate& r) {
                return can_create_building(r, true, code, false);
            }))
            return nullptr;
        return create_building(d.b);
    }
    case jednbedny: {
        d.c.unitcr.nplaced = d.placed;
        // The remaining time decides how the crate starts. Above 0 it is still materializing; from
        // Materialization_Delay on it is a prediction, and then the creation check is skipped
        // altogether.
        d.c.nmater = d.remaining > 0;
        d.c.nPrediction = d.remaining >= Materialization_Delay;
        if (!d.c.nPrediction && refused(d.c, [](tcratecreate& r) { return can_create_crates(r); }))
            return nullptr;
        TQVUnit* c = create_crates(d.c);
        // The factory's own stav2 is replaced by the saved time, relative to 0 or to the present
        // tick. The next line comes second on purpose: a negative remainder has to end as exactly
        // -1, not as tick - 1.
        if (c && c->stav2 > 0) c->stav2 = TickWillBeCleared ? d.remaining : tick + d.remaining;
        if (c && d.remaining < 0) c->stav2 = -1;
        return c;
    }
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading the game state. With no unit (the factory refused it) every item is read into
// scratch records and dropped, so the real reader and the skipping reader are one.

struct TStateReader {
    TQVUnit* unit;
    int32_t kind;
    // The stand-in that takes the values of a refused unit.
    std::unique_ptr<TQVUnit> scratch;
    // The end of the task list being read. New tasks are hooked on behind it, and C_PARAMS and
    // C_PATROL write into it.
    std::shared_ptr<tukol> last_task;

    TStateReader(TQVUnit* u, int32_t k) : unit(u), kind(k) {
        if (unit) return;
        switch (kind) {
        case jednclovek:
            scratch = std::make_unique<TQVHuman>();
            break;
        case jednvozidlo:
            scratch = std::make_unique<TQVVehicle>();
            break;
        case jednbudova:
            scratch = std::make_unique<TQVBuilding>();
            break;
        default:
            scratch = std::make_unique<TQVUnit>();
            break;
        }
        scratch->FTyp = static_cast<uint8_t>(kind);
    }

    TQVUnit& U() { return unit ? *unit : *scratch; }
    // Gives null for any other kind, and read_kind_line uses that to refuse a keyword that does
    // not fit the unit. V() and B() work alike.
    TQVHuman* H() {
        TQVUnit& u = U();
        return u.FTyp == jednclovek || (!unit && kind == jednclovek) ? static_cast<TQVHuman*>(&u)
                                                                     : nullptr;
    }
    TQVVehicle* V() {
        TQVUnit& u = U();
        return u.FTyp == jednvozidlo || (!unit && kind == jednvozidlo)
                   ? static_cast<TQVVehicle*>(&u)
                   : nullptr;
    }
    TQVBuilding* B() {
        TQVUnit& u = U();
        return u.FTyp == jednbudova || (!unit && kind == jednbudova) ? static_cast<TQVBuilding*>(&u)
                                                                     : nullptr;
    }
    // A unit number to register; a refused unit registers nothing.
    template <class T> void link(int32_t number, T** field) {
        if (number < 0 || number > maxjednotky)
            error("Unit number " + std::to_string(number) + " out of range 0.." +
                  std::to_string(maxjednotky));
        if (unit) ref(number, field);
    }

    void read_inside(uint8_t& count, std::array<TQVUnit*, maxuvnitr + 1>& inside) {
        const int32_t n = rdi_range(0, maxuvnitr);
        // The count is set now, but for a real unit the slots are registered for the fix-up. Until
        // that has run, the count must not be trusted as a number of usable pointers.
        count = static_cast<uint8_t>(n);
        for (int32_t i = 1; i <= n; ++i)
            link(rdi(), &inside[static_cast<size_t>(i)]);
    }

    void read_tasks() {
        for (;;) {
            const int32_t c = rdc();
            switch (c) {
            case C_END_OF_TASKS:
                return;
            case C_TASK: {
                auto t = new_task();
                const std::string k = rds();
                // An empty text gives the kind ukolnic, as there is no first character to take.
                t->druh = k.empty() ? ukolnic : static_cast<ttaskkind>(k[0]);
                t->cilxs = rdi();
                t->cilys = rdi();
                link(rdi(), &t->cilobj);
                t->param1 = t->param2 = 0;
                if (unit) {
                    // The first task goes behind any the unit already has, by walking to the empty
                    // end; later ones are hooked straight onto last_task. Being in the unit's list
                    // also keeps the task alive until the fix-up writes its cilobj.
                    if (!last_task) {
                        std::shared_ptr<tukol>* at = &unit->ukol;
                        while (*at)
                            at = &(*at)->dalsi;
                        *at = t;
                    } else {
                        last_task->dalsi = t;
                    }
                }
                last_task = t;
                break;
            }
            case C_PARAMS: {
                // Separate declarators are evaluated from left to right, which two calls as
                // arguments of one function would not be. The numbers are taken even without a
                // task, and dropped then.
                const int32_t p1 = rdi(), p2 = rdi();
                if (last_task) {
                    last_task->param1 = p1;
                    last_task->param2 = p2;
                }
                break;
            }
            case C_PATROL: {
                const bool p = rdl();
                if (last_task) last_task->patrol = p;
                break;
            }
            case 0:
                UnknownKeyword();
            default:
                UnexpectedKeyword(c);
            }
        }
    }

    void read_request() {
        const int32_t len = rdi_range(0, MaxPlanCesty);
        std::array<tpoint, MaxPlanCesty + 1> plan{};
        for (int32_t i = 0; i <= len; ++i) {
            plan[static_cast<size_t>(i)].x = rdi();
            plan[static_cast<size_t>(i)].y = rdi();
        }
        // The whole plan is read before this test, so a refused unit leaves the stream at the same
        // place as an accepted one.
        if (!unit) return;
        // A unit can hold one request, so a second C_REQUEST in a record ends here.
        if (unit->zadosti) error("Save error: Requests.");
        tzadost* z = nova_zadost(unit);
        z->delka_planu = static_cast<uint8_t>(len);
        z->plan_cesty = plan;
    }

    static tkour& smoke_of(TQVVehicle& v) {
        // Made on first use, so the intensity and the element lines may come in either order, or
        // one of them alone, without wiping what the other set.
        if (!v.kour) v.kour = std::make_shared<tkour>();
        return *v.kour;
    }

    void read_smoke_intensity(TQVVehicle& v) {
        const uint8_t least = rd_byte(), most = rd_byte(), last = rd_byte();
        tkour& k = smoke_of(v);
        k.rand1 = least;
        k.rand2 = most;
        k.maxst = last;
    }

    // The ring is rebuilt from its start. The record's count is the ring's length, 1..14; the
    // elements read are (count + 14) mod 15 + 1, so that a count of 0 reads a full ring.
    void read_smoke(TQVVehicle& v) {
        const int32_t count = rdi_range(0, kSmokeRing - 1);
        std::array<tkourprvek, kSmokeRing> ring{};
        // A count of 4 gives (4 + 14) % 15 + 1 = 4 elements. A count of 0 gives 14 + 1 = 15, and
        // as endi is then 0 like begi, the ring still counts as empty.
        const int32_t read = (count + kSmokeRing - 1) % kSmokeRing + 1;
        for (int32_t i = 0; i < read; ++i) {
            tkourprvek& p = ring[static_cast<size_t>(i)];
            p.anim = rd_sbyte();
            // The writer puts nothing after such an anim, so reading on would swallow the next
            // element.
            if (p.anim <= 0) continue;
            p.typ = rd_byte();
            p.xr = rdi();
            p.yr = rdi();
            p.vxr = rd_i16();
            p.vyr = rd_i16();
        }
        tkour& k = smoke_of(v);
        k.prvky = ring;
        k.begi = 0;
        k.endi = static_cast<uint8_t>(count);
    }

    void read() {
        expect_keyword(C_GAME_STATE);
        TQVUnit& u = U();
        // Cleared first because C_IS_DRIVER, the line that sets it, is optional.
        if (TQVVehicle* v = V()) v->nastup_vystup = 0;
        for (;;) {
            const int32_t c = rdc();
            switch (c) {
            case C_END_OF_GAME_STATE:
                return;
            case C_CRATERS:
                if (rdi() != 2) error("Load crate(rs) error.");
                u.CrateDX = rd_sbyte();
                u.CrateDY = rd_sbyte();
                break;
            case C_ACTION: {
                const int32_t a = rdi_range(act_none, act_animate_custom);
                const bool nova = rdl();
                const int32_t nf = rdi(), fz = rdi();
                if (unit) unit->SetActivity(a);
                u.FActivity = a;
                u.novacinnost = nova;
                u.nfazi = nf;
                u.faze = fz;
                // The writer marks a unit with this activity as unplaced even if its flag was
                // true. The flag is turned back on here, and the activity alone goes on saying
                // that the unit is off the map.
                if (a == act_unplaced) u.placed = true;
                break;
            }
            case C_ACTION_PARAMS2:
                link(rdi(), &u.cilcinnosti);
                break;
            case C_MOVE: {
                // The fields must be loaded before the test, as nadvou comes from this very line.
                common_line(TLoadFields{}, c, u);
                // A unit moving between two hexes occupies the one it moves into as well, once
                // the stream is read.
                if (unit && u.nadvou) half_stepped.push_back(unit);
                break;
            }
            case C_UNITMODE: {
                common_line(TLoadFields{}, c, u);
                const bool ready =
                    !CreationHooks.unit_ready || !unit || CreationHooks.unit_ready(*unit);
                u.zavazeni = u.freemode && ready ? zavazivolny : zavazipevny;
                break;
            }
            case C_FROM_TO_POS: {
                // A facing that is no byte is left as it was and the reading goes on; the hexes
                // are checked as every field is.
                auto facing = [](uint8_t& field) {
                    if (const int32_t s = rdi(); s >= 0 && s <= 255)
                        field = static_cast<uint8_t>(s);
                };
                u.b_hx = rd_i16();
                u.b_hy = rd_i16();
                facing(u.b_s);
                u.e_hx = rd_i16();
                u.e_hy = rd_i16();
                facing(u.e_s);
                break;
            }
            case C_TASKS:
                read_tasks();
                break;
            case C_REQUEST:
                read_request();
                break;
            case C_SERVE_FOR: {
                const int32_t n = rdi_range(0, maxjednotky);
                if (!unit) break;
                // The served unit may not have been read yet, so the pair is queued. The third
                // value marks a written number of 0, for which nothing is registered. The address
                // of the new entry's field is handed out, so entries must not move before the
                // fix-up.
                serving_refs.push_back({unit, nullptr, n == 0});
                if (n != 0) ref(n, &serving_refs.back().served);
                break;
            }
            case C_TRANSPORT:
                link(rdi(), &u.transport);
                break;
            case C_HIT: {
                const int32_t n = rdi();
                if (n != 2 && n != 3) error("Load hits error.");
                u.kdo_postrelil = rdi();
                u.strana_postrelila = rd_sbyte();
                if (n == 3) u.kdy_postrelil = rdi();
                break;
            }
            case C_DEADUNIT:
                u.DeadUnit = true;
                break;
            // This line and C_BLOOD, C_ACTIVE and C_BUILDRETRIES are consumed and ignored; the
            // number of rdi calls must match the values on each line.
            case C_ANIM_BODY:
                for (int i = 0; i < 4; ++i)
                    rdi();
                break;
            case C_FOG_SHAPE: {
                const int32_t n = rdi_range(0, max_in_shape_count);
                std::shared_ptr<thexshape> shape = create_blank_shape(n);
                for (int32_t i = 0; i < n; ++i) {
                    shape->points[static_cast<size_t>(i)].x = rd_i16();
                    shape->points[static_cast<size_t>(i)].y = rd_i16();
                }
                // The shape is filled completely before it replaces the one the unit had.
                u.tvar = shape;
                break;
            }
            case C_BLOOD:
                rdi();
                rdi();
                break;
            case C_ACTIVE:
            case C_BUILDRETRIES:
                rdi();
                break;
            case C_HUMAN:
            case C_VEHICLE:
            case C_BUILDING:
            case C_CRATE:
                break;
            default:
                // Plain lines of the common table come first, and what it does not know goes on to
                // the tables and cases of the unit's kind.
                if (!common_line(TLoadFields{}, c, u)) read_kind_line(c);
            }
        }
    }

    void read_fuel(int32_t fuel, bool out) {
        TQVVehicle* v = V();
        if (!v) error("Load fuel error.");
        v->fuel = fuel;
        v->out_of_fuel = out;
        if (unit && v->fuel >= v->maxfuel) {
            v->fuel = v->maxfuel;
            v->out_of_fuel = false;
        }
    }

    void read_kind_line(int32_t c) {
        TQVHuman* h = H();
        TQVVehicle* v = V();
        TQVBuilding* b = B();
        const TLoadFields io;
        // Each table is tried only for a unit of its class. The switch below keeps the lines that
        // need more than plain fields: links, checks, sums or a hook.
        if ((h && human_line(io, c, *h)) || (v && vehicle_line(io, c, *v)) ||
            (b && building_line(io, c, *b)))
            return;
        switch (c) {
        // Humans.
        case C_INSIDE:
            // The next line uses the pointer, so UnexpectedKeyword must not return. The same
            // pattern guards the cases below.
            if (!h) UnexpectedKeyword(c);
            link(rdi(), &h->jeuvnitr);
            return;
        case C_TAMER:
            if (!h) UnexpectedKeyword(c);
            link(rdi(), &h->Tamer);
            return;
        case C_AGGRESSIVITY:
            if (!h) UnexpectedKeyword(c);
            h->agresivita = rdi();
            return;
        case C_OTHER: {
            if (!h) error("Load \"other\" type error.");
            const int32_t n = rdi();
            if (n < 0 || n > 4) error("Load \"other\" error.");
            // n says how many leading fields are present. With n = 2 cimbude and cil_lezi are set,
            // and the other two keep their values.
            if (n >= 1) h->cimbude = rdi();
            if (n >= 2) h->cil_lezi = rdl();
            if (n >= 3) h->cislo_stavby = rdi();
            if (n >= 4) h->Slept = rdi();
            return;
        }
        case C_CARGO:
            // A human's cargo is a plain line of its table.
            if (v) {
                const int32_t j = rdi_range(1, 4);
                // The limit keeps the total within range: four kinds at 268435455 each add up to
                // 1073741820, which still fits an int32_t.
                const int32_t amount = rdi_range(0, INT32_MAX / 8);
                v->Kolik_ceho_veze[static_cast<size_t>(j)] = amount;
                v->Kolik_ceho_veze[0] += amount;
            } else {
                error("Fatal error in saved cargo.");
            }
            return;
        // Vehicles.
        case C_NEW_FUEL: {
            const int32_t fuel = rdi();
            const bool out = rdl();
            read_fuel(fuel, out);
            return;
        }
        case C_FUEL: {
            // This form of the line holds a tenth of the fuel, so 85 becomes 850. The range is
            // divided by 10 beforehand, so the product cannot overflow.
            const int32_t tenths = rdi_range(INT32_MIN / 10, INT32_MAX / 10);
            const bool out = rdl();
            read_fuel(tenths * 10, out);
            return;
        }
        case C_IS_DRIVER: {
            if (!v) UnexpectedKeyword(c);
            const int32_t n = rdi();
            // Number 0 means nobody and is not registered. The flag still has to be read, as a
            // vehicle can have a running nastup_vystup without a driver.
            if (n != 0) link(n, &v->driver);
            v->nastup_vystup = rdl() ? (TickWillBeCleared ? nvlimit : tick + nvlimit) : 0;
            return;
        }
        case C_IS_REMOTE_DRIVER: {
            if (!v) UnexpectedKeyword(c);
            const int32_t n = rdi();
            if (n != 0) link(n, &v->Remote_driver);
            return;
        }
        case C_SMOKE_INTENSITY:
            if (!v) UnexpectedKeyword(c);
            read_smoke_intensity(*v);
            return;
        case C_SMOKE_ELEMENTS:
            if (!v) UnexpectedKeyword(c);
            read_smoke(*v);
            return;
        case C_IS_INSIDE:
            if (v)
                read_inside(v->nuvnitr, v->uvnitr);
            else if (b)
                read_inside(b->nuvnitr, b->uvnitr);
            else
                UnexpectedKeyword(c);
            return;
        case C_COPY: {
            if (!v) UnexpectedKeyword(c);
            const int32_t n = rdi_range(0, kMaxBehemothWeapons);
            for (int32_t i = 1; i <= n; ++i)
                link(rdi(), &v->BehemothWeapons[static_cast<size_t>(i)]);
            return;
        }
        case C_SPECS: {
            if (!v) UnexpectedKeyword(c);
            const int32_t n = rdi();
            if (n < 3 || n > 4) error("Load behemoth weapon error.");
            v->WeaponDirection = rd_sbyte();
            v->WeaponDX = rd_sbyte();
            v->WeaponDY = rd_sbyte();
            if (n == 4) link(rdi(), &v->BehemothWeapons[1]);
            return;
        }
        case C_TREE:
            if (!v) UnexpectedKeyword(c);
            v->Full_search = true;
            return;
        // Buildings.
        case C_IS_MASON: {
            if (!b) UnexpectedKeyword(c);
            const int32_t n = rdi();
            if (n != 0) link(n, &b->zednik);
            return;
        }
        case C_TURRET_WEAPON:
            if (!b) UnexpectedKeyword(c);
            b->zbran = rd_byte();
            if (unit && PrepareTurretWeaponHook) PrepareTurretWeaponHook(*b);
            return;
        case C_ADVANTAGE:
            if (!b) UnexpectedKeyword(c);
            b->bname = rds().substr(0, kMaxBuildingName);
            return;
        case C_CANS:
            if (!b) UnexpectedKeyword(c);
            b->transport_mat = 1;
            return;
        case C_OIL:
            if (!b) UnexpectedKeyword(c);
            // Oil alone gives 2, oil after cans gives 5, so the result depends on the order of the
            // keywords.
            b->transport_mat = b->transport_mat != 0 ? 5 : 2;
            return;
        case C_KELMIUM:
            if (!b) UnexpectedKeyword(c);
            b->transport_mat = 3;
            return;
        case C_DISMANTLE:
            if (!b) UnexpectedKeyword(c);
            if (!rdl()) error("Load dismantle error.");
            b->Dismantlement = rd_byte();
            b->DismantleLife = rdi();
            return;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
};

} // namespace

void clear_half_steps() {
    // The list outlives a single load_unit. Units left in it by a read that stopped early would be
    // visited by the next place_half_steps, even if they are gone by then.
    half_stepped.clear();
}

void place_half_steps() {
    std::vector<TQVUnit*> units;
    // The swap empties the shared list at once, so nothing stays behind when one of the exceptions
    // below leaves the loop half-way.
    units.swap(half_stepped);
    for (TQVUnit* unit : units) {
        TQVUnit& u = *unit;
        const TQVHuman* h = as_human(unit);
        // The list was filled in the middle of a record, so the final state is tested here: units
        // off the map, humans inside something and units no longer between two hexes have no
        // second hex to take.
        if (!u.nadvou || !u.placed || u.FActivity == act_unplaced || (h && h->jeuvnitr) || !map)
            continue;
        const std::string name = "Unit " + std::to_string(u.cislo) + " cannot be placed: ";
        // This has to precede the access to `hexes`, which the same coordinates index.
        if (invalid_hex(u.dalsix, u.dalsiy) || u.dalsismer > 5)
            throw EReadException(name + "its step leads off the map to " +
                                 std::to_string(u.dalsix) + " " + std::to_string(u.dalsiy));
        // Finding the unit itself in the hex is accepted; any other unit there is an error.
        if (const TQVUnit* there = hexes[u.dalsiy][u.dalsix].jedn; there && there != unit)
            throw EReadException(name + "its step's hex " + std::to_string(u.dalsix) + " " +
                                 std::to_string(u.dalsiy) + " holds unit " +
                                 std::to_string(there->cislo));
        // place_unit works from the unit's own position, so the step's goal is put there for the
        // call and the true position is restored after it. The unit then stands in both hexes
        // while xs, ys and smer still name the one it is leaving.
        const int32_t xs = u.xs, ys = u.ys;
        const uint8_t sm = u.smer;
        u.xs = u.dalsix;
        u.ys = u.dalsiy;
        u.smer = u.dalsismer;
        place_unit(unit, false);
        // Takes the kreslit_jedn bit out of the hex being entered and leaves its other bits. The
        // cast brings the complement, an int after promotion, back to a byte.
        hexes[u.dalsiy][u.dalsix].kreslit &= static_cast<uint8_t>(~kreslit_jedn);
        u.xs = xs;
        u.ys = ys;
        u.smer = sm;
    }
}

TQVUnit* load_unit(int32_t n, int32_t kind) {
    TDefinition d;
    d.kind = kind;
    read_definition(d, n);
    TQVUnit* u = create_from(d);
    // The state is read even when creation gave null, so the stream ends up behind this record and
    // the next unit can follow. The caller gets null for a refused unit.
    TStateReader state(u, kind);
    state.read();
    return u;
}

// ---------------------------------------------------------------------------------------------
std::unique_ptr<TQVBuilding> load_fogbuilding() {
    TDefinition d;
    d.kind = jednbudova;
    read_definition(d, 0);
    tbuildingcreate& r = d.b;
    // Overrides whatever the definition said about number, place and name, so the building is
    // created off the map without an ident.
    r.unitcr.ncislo = 0;
    r.unitcr.nplaced = false;
    r.unitcr.nident.clear();
    // Unlike in create_from, a bad type is an error here and not a reason to skip the record.
    if (r.ntyp < 1 || r.ntyp >= static_cast<int32_t>(defbuildings.buildings.size()))
        error("Building definition error: druh=" + std::to_string(r.ntyp));
    std::unique_ptr<TQVBuilding> b = create_fogbuilding(r);
    // The remembered building is no unit of the table: the game state reader takes it as a
    // stand-in, so any unit it names is read and not registered.
    TStateReader state(nullptr, jednbudova);
    // Replaces the plain building made by the constructor. The reader owns it from here on, so it
    // is freed if reading throws.
    state.scratch.reset(b.release());
    state.read();
    expect_keyword(C_END_OF_FOG_BUILDING);
    auto* fog = static_cast<TQVBuilding*>(state.scratch.get());
    // Waits until the whole record is read, so the hook sees the building in its final state.
    if (fog->zbran != 0 && PrepareTurretWeaponHook) PrepareTurretWeaponHook(*fog);
    return std::unique_ptr<TQVBuilding>(static_cast<TQVBuilding*>(state.scratch.release()));
}

} // namespace kelm

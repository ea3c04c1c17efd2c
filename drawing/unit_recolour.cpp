// The palettes of the unit records and the sprite tables; see unit_recolour.h.
#include "drawing/unit_recolour.h"

#include "core/text/errors.h"
#include "drawing/kind_palettes.h"
#include "drawing/picture_tables.h"
#include "map/unit_pictures.h"
#include "pictures/palette_registry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kelm {

namespace {

// Connects the palette builders, which work on plain values, to the unit records and sprite tables
// that hold the palettes. For units, a record's fields are gathered into an input struct, its raw
// palette pointers are lent to owning pointers for the length of the call, and the builder fills
// or recolours those owners before they return to the fields. Base palettes come from global
// tables filled by the sprite loading, so a kind's pictures have to be loaded before its units get
// colours. Corpses, flags, cursors, projectiles and grass follow shorter paths that replace their
// stored palettes directly. After a change of colour profiles the registered palettes are
// recomputed first and the unit copies rebuilt from them.
[[noreturn]] void RangeError() {
    throw ERangeError("Range check error");
}

// Checked access by reference, so the result can be read or moved from in place. The negative test
// has to come before the cast, because -1 as size_t would be a huge number and only the size
// comparison would be left to catch it.
template <class A> auto& At(A& table, int32_t i) {
    if (i < 0 || size_t(i) >= table.size()) RangeError();
    return table[size_t(i)];
}

// Nation, class and sex are checked one level at a time, so a bad value raises instead of reaching
// into a neighbouring row. An empty slot gives nil.
const tpal* PeoplePalette(const TPeoplePalettes& t, int32_t nation, int32_t cls, int32_t sex) {
    return At(At(At(t, nation), cls), sex).get();
}

// The building tables reference a palette record by its first colour.
const tpal* AsPalette(const uint16_t* first) {
    // Works only while the colours lie at the very start of tpal, so that the address of the first
    // colour is also the address of the record. A nil reference stays nil.
    return reinterpret_cast<const tpal*>(first);
}

const tpal* BuildingPalette(int32_t kind, int32_t direction) {
    return AsPalette(At(At(pp_budovy_new, kind), direction));
}

// A record's palette fields, held as owners while a builder works on them and handed back to
// the fields at the end, also when the builder raises.
class TAdoptedPalettes {
public:
    // One raw field of a record paired with the owner that stands in for it while the builder
    // runs. Both are held by address, so record and owner must outlive the link.
    struct TLink {
        TUnitPalette** field;
        UPal* owner;
    };
    // Clearing the field as the owner takes over keeps a single holder at a time; otherwise a
    // release inside the builder would leave the record pointing at freed memory.
    explicit TAdoptedPalettes(std::initializer_list<TLink> links) : links_(links) {
        for (const TLink& l : links_) {
            l.owner->reset(*l.field);
            *l.field = nullptr;
        }
    }
    // Hands back whatever the owners hold by then: the old palette, a new one or nil. The owners
    // must still be alive here, so callers declare the palette struct before the adopter; locals
    // are destroyed in reverse order, which makes this run first.
    ~TAdoptedPalettes() {
        for (const TLink& l : links_)
            *l.field = l.owner->release();
    }
    // Two copies would both write the fields, the second one with nil from owners already emptied.
    // The Adopt helpers can still return one by value because the object is built directly in the
    // caller.
    TAdoptedPalettes(const TAdoptedPalettes&) = delete;
    TAdoptedPalettes& operator=(const TAdoptedPalettes&) = delete;

private:
    std::vector<TLink> links_;
};

// A vehicle that needs someone at the wheel (a driver or a rider) and has nobody.
bool Unoccupied(const TQVVehicle& v) {
    // Other control numbers count as occupied even with no driver, since nobody has to sit in such
    // a vehicle.
    return (v.controler == 1 || v.controler == 4) && !v.driver;
}

// The palette fields of a human's and a vehicle's record, adopted for one builder.
TAdoptedPalettes Adopt(TQVHuman& h, THumanPalettes& p) {
    return TAdoptedPalettes{{&h.telopal, &p.telopal},
                            {&h.padpal, &p.padpal},
                            {&h.hlavapal, &p.hlavapal},
                            {&h.dummypal, &p.dummypal}};
}

TAdoptedPalettes Adopt(TQVVehicle& v, TVehiclePalettes& p) {
    return TAdoptedPalettes{{&v.podvpal, &p.podvpal},
                            {&v.zbranpal, &p.zbranpal},
                            {&v.motorpal, &p.motorpal},
                            {&v.rizenipal, &p.rizenipal}};
}

// Gathers all a human's builder needs without changing the record. Callers run it before Adopt, so
// an index error here leaves the old palettes in place.
THumanPaletteInput HumanInput(const TQVHuman& h) {
    THumanPaletteInput in;
    in.class_type = get_class_type(h);
    in.body = PeoplePalette(pp_lidi, h.narod, h.povolani, h.pohlavi);
    in.dying = PeoplePalette(pp_smrti, h.narod, h.povolani, h.pohlavi);
    // Animals wear no head.
    if (in.class_type != clt_tiger && in.class_type != clt_critter)
        in.head = At(At(pp_hlavy, h.pohlavi), h.chlavy).get();
    in.dummy = pp_dummy_people.get();
    in.side_colour = barva_strany_pro_cloveka(h);
    in.skin = uint32_t(h.barvakuze);
    in.hair = uint32_t(h.barvavlasu);
    in.side = h.strana;
    in.profession = h.povolani;
    in.head_number = h.chlavy;
    in.colorkod = h.colorkod;
    // The threshold is exclusive: 99 is ordinary, 100 is important.
    in.important = h.dulezitost > 99;
    in.has_tamer = h.Tamer != nullptr;
    // Without a tamer the colour keeps its default 0, so has_tamer has to be asked before the
    // colour is used.
    if (h.Tamer) in.tamer_side_colour = side_colour(h.Tamer->strana);
    return in;
}

TVehiclePaletteInput VehicleInput(const TQVVehicle& v) {
    TVehiclePaletteInput in;
    const int32_t chassis = v.podvozek;
    in.chassis = At(pp_npodv, chassis).get();
    if (v.zbran > 0) {
        // Weapons with their own picture for each chassis sit in one flat table at weapon * 100 +
        // chassis: weapon 7 on chassis 12 is entry 712. The loader in unit_sprites.cpp computes
        // the same index, so both must change together.
        if (At(defvehicles.weapons, v.zbran).modchassis)
            in.weapon = At(pp_modzbrane, v.zbran * 100 + chassis).get();
        else
            in.weapon = At(pp_zbrane, v.zbran).get();
    }
    in.vehicle_type = v.typ_vozidla;
    // An engine or control number outside its range would index the next chassis's palettes.
    if (v.motor >= 1 && v.motor <= 3) in.engine = At(pp_motory, chassis * 3 + v.motor).get();
    // Five controls per chassis: chassis 2 uses entries 11 to 15 and chassis 3 starts at 16, so
    // control 6 on chassis 2 would pick up chassis 3's first palette.
    if (v.controler >= 1 && v.controler <= 5)
        in.control = At(pp_rizeni, chassis * 5 + v.controler).get();
    in.side = v.strana;
    in.side_colour = side_colour(v.strana);
    in.occupied = !Unoccupied(v);
    in.important_driver = v.driver && important_character(*v.driver);
    return in;
}

} // namespace

uint32_t side_colour(int32_t side) {
    return At(defsides.sides, side).color;
}

// Depends on the running campaign and mission as well as on the human, so the colour has to be
// asked for again rather than kept across missions.
uint32_t barva_strany_pro_cloveka(const TQVHuman& h) {
    return side_colour(side_worn_by_human(h.strana, mission_campaign, mission_number));
}

// The input is complete before the fields are adopted, and the adopter gives the new palettes back
// when the function ends, also through an exception.
void priprav_paletu_pro_cloveka(TQVHuman& h) {
    const THumanPaletteInput in = HumanInput(h);
    THumanPalettes p;
    TAdoptedPalettes a = Adopt(h, p);
    // The tiger's and the apeman's recolouring mark the unit changed.
    if (in.class_type == clt_tiger || in.class_type == clt_apeman) h.changed = true;
    priprav_paletu_pro_cloveka(in, p);
}

void zrus_paletu_cloveka(TQVHuman& h) {
    THumanPalettes p;
    TAdoptedPalettes a = Adopt(h, p);
    zrus_paletu_cloveka(p);
}

// Rewrites ramp 1 in the living and the dying palette, so a unit that falls after a side change
// still shows its new side. The head and dummy palettes are left alone, and no palette is
// replaced, so the fields need no adoption.
void prebarvi_cloveka(TQVHuman& h) {
    h.changed = true;
    const uint32_t s = barva_strany_pro_cloveka(h);
    prepare_color(h.telopal, 1, RampLength, 1, s);
    prepare_color(h.padpal, 1, RampLength, 1, s);
}

// A tamed tiger takes the plain side colour of its tamer, without the mission exception that
// humans get; a wild one goes back to its skin colour.
void prebarvi_tigra(TQVHuman& h) {
    h.changed = true;
    prepare_color(h.telopal, 1, RampLength, 1,
                  h.Tamer ? side_colour(h.Tamer->strana) : c_barva_kuze_tygra);
}

// Passes the record's values to the builder of the same name, which picks the ramps by class. The
// changed mark is set before that call can raise.
void prebarvi_opicaka(TQVHuman& h) {
    h.changed = true;
    prebarvi_opicaka(h.telopal, h.povolani, h.strana, barva_strany_pro_cloveka(h),
                     uint32_t(h.barvakuze));
}

void priprav_paletu_pro_vozidlo(TQVVehicle& v) {
    const TVehiclePaletteInput in = VehicleInput(v);
    TVehiclePalettes p;
    TAdoptedPalettes a = Adopt(v, p);
    priprav_paletu_pro_vozidlo(in, p);
    v.changed = true;
}

// Reads the whole input again, because the colours also depend on whether the vehicle is occupied
// and who drives it; calling this after a driver leaves is enough to update the look.
void prebarvi_vozidlo(TQVVehicle& v) {
    const TVehiclePaletteInput in = VehicleInput(v);
    TVehiclePalettes p;
    TAdoptedPalettes a = Adopt(v, p);
    v.changed = true;
    prebarvi_vozidlo(in, p);
}

void zrus_paletu_vozidla(TQVVehicle& v) {
    TVehiclePalettes p;
    TAdoptedPalettes a = Adopt(v, p);
    zrus_paletu_vozidla(p);
}

// The field is emptied before anything else, so a weapon number outside its table raises with nil
// in the record and not a pointer to a released palette. Weapon 0 ends with nil.
void priprav_paletu_pro_zbran_auta(TQVVehicle& v) {
    UPal p(v.zbranpal);
    v.zbranpal = nullptr;
    disp_palette(p);
    if (v.zbran == 0) return;
    p = copy_unit_palette(At(pp_zbrane, v.zbran).get());
    prepare_color(p.get(), 1, RampLength, 1, side_colour(v.strana));
    v.zbranpal = p.release();
}

void priprav_paletu_pro_budovu(TQVBuilding& b) {
    TBuildingPaletteInput in;
    const tdefbuilding& def = At(defbuildings.buildings, b.druh);
    in.body = BuildingPalette(b.druh, b.smer);
    // The animations of every phase in the building's direction (direction 0 for a kind drawn in
    // a single direction).
    const int32_t dir = def.SingleDirection ? 0 : b.smer;
    // Collects the effect numbers of the points in all existing phases. Repeated effects are
    // passed on as they are, so the same number may occur several times in the list.
    for (const auto& phase : def.phases) {
        if (!phase) continue;
        const tdbdir& d = At(phase->dirs, dir);
        for (int32_t i = 0; i < d.npoints && i <= maxbuildingpoints; ++i)
            if (d.points[size_t(i)]) in.animations.push_back(d.points[size_t(i)]->efect);
    }
    // Animation palettes are filed under the building's own direction even for a kind drawn in a
    // single direction, so this lookup uses smer and not dir. Effect -2 of kind 8 facing 3 is
    // asked for as e = 2 and gives entry [8][3][2]. The values are captured by copy.
    const int32_t kind = b.druh, direction = b.smer;
    in.anim = [kind, direction](int32_t e) {
        return AsPalette(At(At(At(pp_budovy_anim, kind), direction), e));
    };
    // The extra parts have a kind and a direction of their own; for other buildings they stay nil.
    if (b.multi) {
        in.part1 = BuildingPalette(b.druh1, b.smer1);
        in.part2 = BuildingPalette(b.druh2, b.smer2);
    }
    if (b.zbran > 0) in.weapon = At(pp_zbrane, b.zbran).get();
    in.side_colour = side_colour(b.strana);
    TBuildingPalettes p;
    // Slot 0 of budpalanim has no link, because animation effects are numbered from 1.
    TAdoptedPalettes a{{&b.budpal, &p.budpal},
                       {&b.budpal1, &p.budpal1},
                       {&b.budpal2, &p.budpal2},
                       {&b.budzbranpal, &p.budzbranpal},
                       {&b.budpalanim[1], &p.budpalanim[1]},
                       {&b.budpalanim[2], &p.budpalanim[2]},
                       {&b.budpalanim[3], &p.budpalanim[3]}};
    priprav_paletu_pro_budovu(in, p);
}

void zrus_paletu_zbrane_pro_budovu(TQVBuilding& b) {
    UPal p(b.budzbranpal);
    b.budzbranpal = nullptr;
    disp_palette(p);
}

// The old palette goes first, so a building that lost its weapon ends with nil.
void priprav_paletu_pro_zbran_budovy(TQVBuilding& b) {
    zrus_paletu_zbrane_pro_budovu(b);
    if (b.zbran == 0) return;
    b.budzbranpal = side_palette(At(pp_zbrane, b.zbran).get(), side_colour(b.strana)).release();
}

void prebarvi_budovu(TQVBuilding& b) {
    b.changed = true;
    TBuildingPalettes p;
    TAdoptedPalettes a{{&b.budpal, &p.budpal},
                       {&b.budpal1, &p.budpal1},
                       {&b.budpal2, &p.budpal2},
                       {&b.budzbranpal, &p.budzbranpal},
                       {&b.budpalanim[1], &p.budpalanim[1]},
                       {&b.budpalanim[2], &p.budpalanim[2]},
                       {&b.budpalanim[3], &p.budpalanim[3]}};
    prebarvi_budovu(p, side_colour(b.strana));
}

void zrus_paletu_budovy(TQVBuilding& b) {
    TBuildingPalettes p;
    TAdoptedPalettes a{{&b.budpal, &p.budpal},
                       {&b.budpal1, &p.budpal1},
                       {&b.budpal2, &p.budpal2},
                       {&b.budzbranpal, &p.budzbranpal},
                       {&b.budpalanim[1], &p.budpalanim[1]},
                       {&b.budpalanim[2], &p.budpalanim[2]},
                       {&b.budpalanim[3], &p.budpalanim[3]}};
    zrus_paletu_budovy(p);
}

// The mark is set up front, so it also covers critters, which keep their colours, and units of
// none of the three kinds.
void prebarvi_jednotku(TQVUnit& u) {
    u.changed = true;
    if (auto* h = dynamic_cast<TQVHuman*>(&u)) {
        switch (get_class_type(*h)) {
        case clt_apeman:
            prebarvi_opicaka(*h);
            break;
        case clt_tiger:
            prebarvi_tigra(*h);
            break;
        case clt_critter:
            break;
        default:
            prebarvi_cloveka(*h);
            break;
        }
    } else if (auto* v = dynamic_cast<TQVVehicle*>(&u)) {
        prebarvi_vozidlo(*v);
    } else if (auto* b = dynamic_cast<TQVBuilding*>(&u)) {
        prebarvi_budovu(*b);
    }
}

// The old palette is released and the pointer set to nil before the new one is built, so a failing
// index leaves the corpse without a palette. Callers may pass nil for a corpse that has none yet.
void priprav_paletu_pro_mrtvolu(const TCorpseLook& m, TUnitPalette*& pal) {
    zrus_paletu_mrtvoly(pal);
    UPal p;
    if (m.podvozek == 0)
        p = priprav_paletu_pro_mrtvolu_cloveka(
            PeoplePalette(pp_smrti, m.narod, m.povolani, m.pohlavi), m.barvakuze, m.barvavlasu,
            m.colorkod, m.chlavy);
    else
        p = priprav_paletu_pro_mrtvolu_vozidla(At(pp_npodv, m.podvozek).get(), m.strana,
                                               side_colour(m.strana));
    pal = p.release();
}

void zrus_paletu_mrtvoly(TUnitPalette*& pal) {
    UPal p(pal);
    pal = nullptr;
    disp_palette(p);
}

// The side colour is looked up before the release, so a flag with a side outside the table raises
// while it still has its old palette.
void priprav_paletu_pro_bflag(int32_t flag_index) {
    tBflag& flag = At(bflags, flag_index);
    const uint32_t colour = side_colour(flag.side);
    zrus_paletu_bflag(flag_index);
    UPal p = copy_unit_palette(pp_bud_flag.get());
    prepare_color(p.get(), 1, RampLength, 1, colour);
    flag.pal = p.release();
}

void zrus_paletu_bflag(int32_t flag_index) {
    tBflag& flag = At(bflags, flag_index);
    UPal p(flag.pal);
    flag.pal = nullptr;
    disp_palette(p);
}

void priprav_paletu_pro_kurzor(int32_t n) {
    // Cursor slots count from 1, so slot 0 is refused here although it would be a valid array
    // index.
    if (n < 1 || n > maxcursors) RangeError();
    std::array<PPal, 5>& slot = pp_kurzory[size_t(n)];
    std::array<PPal, 4> made = priprav_paletu_pro_kurzor(slot[0].get());
    // Entry 0 keeps the base palette and the copies follow it, so made[0], the grey one, lands in
    // slot[1].
    for (size_t i = 0; i < 4; ++i) {
        disp_palette(slot[i + 1]);
        slot[i + 1] = std::move(made[i]);
    }
}

void priprav_palety_projektilu() {
    std::array<TSidePalettes*, 5> tables = {&pp_kelmitovka_u, &pp_kelmitovka_r,
                                            &pp_projektil_wurocket, &pp_projektil_wrrocket,
                                            &pp_projektil_warocket};
    // These are the tables' own side 0 palettes and not copies; the builder recolours them in
    // place.
    std::array<tpal*, 5> bases;
    for (size_t k = 0; k < 5; ++k)
        bases[k] = (*tables[k])[0].get();
    std::array<uint32_t, 10> colours;
    for (int32_t s = 0; s < 10; ++s)
        colours[size_t(s)] = side_colour(s);
    TProjectilePalettes made;
    priprav_palety_projektilu(bases, colours, made);
    // The builder's result is ordered by side and then projectile, the tables by projectile and
    // then side, so the indices swap: made[3][1] becomes entry 3 of the second table.
    for (size_t k = 0; k < 5; ++k)
        for (size_t s = 1; s < 10; ++s) {
            disp_palette((*tables[k])[s]);
            (*tables[k])[s] = std::move(made[s][k]);
        }
}

void priprav_paletu_travy() {
    const int32_t types = std::min(ngrasstypes, maxgrasstypes);
    for (int32_t t = 1; t <= types; ++t) {
        const tdefgrasstype& def = defgrass.types[size_t(t)];
        for (int32_t state = 1; state <= 2; ++state) {
            // The rules may name more variants than the table can hold, so the count is cut to its
            // size.
            const int32_t variants = std::min<int32_t>(def.count[size_t(state)], maxgrasssymbols);
            for (int32_t v = 0; v < variants; ++v) {
                TGrassPalettes& g = pp_grass[size_t(t)][size_t(state)][size_t(v)];
                tpal* centre = g.cells[4][4].get();
                // A variant whose palette is not loaded has no centre to copy from and is skipped.
                if (!centre) continue;
                priprav_paletu_travy(g, centre, def.name, def.symbols[size_t(state)][size_t(v)],
                                     state == 2);
            }
        }
    }
}

void zrus_paletu_travy() {
    for (auto& type : pp_grass)
        for (auto& state : type)
            for (TGrassPalettes& g : state) {
                zrus_paletu_travy(g);
                // The centre stays with its sprite set.
                g.centre = g.cells[4][4].get();
            }
}

void colors_was_changed() {
    // The registered base palettes have to be recomputed first, because the rebuilt units copy
    // from them; in the other order the units would keep the colours of the old profiles.
    if (palregs)
        for (int32_t n = 0; n < int32_t(palregs->size()); ++n)
            reapply_changes(n);
    // Units count from 1. An empty slot fails all three casts, since a dynamic_cast of nil gives
    // nil, and is passed over.
    const int32_t last = std::min(njednotek, maxjednotky);
    for (int32_t i = 1; i <= last; ++i) {
        TQVUnit* u = jednotky[i];
        if (auto* h = dynamic_cast<TQVHuman*>(u))
            priprav_paletu_pro_cloveka(*h);
        else if (auto* v = dynamic_cast<TQVVehicle*>(u))
            priprav_paletu_pro_vozidlo(*v);
        else if (auto* b = dynamic_cast<TQVBuilding*>(u))
            priprav_paletu_pro_budovu(*b);
    }
}

} // namespace kelm

// The on-demand sprite sets of people, corpses, vehicles and buildings (see unit_sprites.h).
#include "drawing/unit_sprites.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/assertion.h"
#include "drawing/picture_tables.h"
#include "map/unit_destruction.h"
#include "pictures/palette_registry.h"
#include "rules/people_rules.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_rules.h"

#include <vector>

namespace kelm {

// Loads the pictures and palettes of people, corpses, vehicles and buildings the first time a
// record needs them, and frees them by group. Each loading procedure turns the record's numbers
// into a file name and a table index, fills the empty slots and registers most of the new palettes
// for colour profiles; later records of the same kind share what is there. Sets of people and
// vehicles are owned by the tables themselves, while the building tables hold plain references to
// objects kept in private vectors. The palettes loaded here are the bases from which the units'
// private copies are made, so loading has to come before colouring.
TPeopleSets pg_lidi, pg_lidi_stin, pg_smrti, pg_smrti_stin;
// Indexed by sex and then head number. Both count from 1, so row 0 and column 0 stay empty.
std::array<std::array<PPicSet, maxheads + 1>, 3> pg_hlavy;
std::array<PPicSet, maxchassis + 1> pg_npodv, pg_npodv_stin;
std::array<PPicSet, maxwheels + 1> pg_kola;
std::array<PPal, maxwheels + 1> pp_kola;
// Flat table indexed chassis * 3 + engine: the engines 1 to 3 of chassis 2 are entries 7 to 9. The
// highest index is maxchassis * 3 + 3, and one more entry makes it valid.
std::array<PPicSet, maxchassis * 3 + 3 + 1> pg_motory;
// The same scheme with five controls per chassis: chassis 2 uses entries 11 to 15.
std::array<PPicSet, maxchassis * 5 + 5 + 1> pg_rizeni;
std::array<PPicSet, maxbuildingsefects + 1> pg_budovy_efekty;

namespace {

// The building tables of picture_tables.h reference their sets and palettes by plain pointers;
// these own them until the engine closes.
std::vector<PPicSet> building_sets;
// Growing this vector moves the owning pointers but not the palettes, so references already handed
// to the tables stay valid.
std::vector<PPal> building_palettes;
// The building types whose placement picture was looked for.
std::vector<bool> placement_tried;

// The negative test comes first, because the cast would turn a negative number into a huge one.
template <class T> bool InRange(int32_t i, const T& table) {
    return i >= 0 && size_t(i) < table.size();
}

// A set with palette and shadow, loaded once; registered when it was loaded now.
void LoadRegistered(const std::string& s, PPicSet& set, PPal& pal, PPicSet& shadow, int32_t typ,
                    int32_t subtyp, const std::string& ident, int32_t index) {
    // The result is true only when the set was loaded by this call. That keeps a palette from
    // being registered again for each further unit of the kind, and the shadow is loaded along
    // with its set.
    if (priprav_gmz(s, set, pal)) {
        registry_palette(pal.get(), typ, subtyp, ident, index);
        nacti_gms(s, shadow, graphics_low_mode);
    }
}

// Shared by vehicles and vehicle corpses. A chassis number outside the rules or one without a
// symbol has no pictures and is passed over silently.
void LoadChassis(int32_t p) {
    if (p < 1 || p > maxchassis) return;
    const std::string& pn = defvehicles.chassis[size_t(p)].symbol;
    if (pn.empty()) return;
    LoadRegistered("vehicles\\p-" + pn, pg_npodv[size_t(p)], pp_npodv[size_t(p)],
                   pg_npodv_stin[size_t(p)], PALTYPE_VEHICLE, p, pn, 1);
}

// Keeps a building set (or palette) alive and gives the tables' reference to it.
TPicSet* KeepSet(PPicSet set) {
    // A set that was not loaded gives nil and is not stored, so the table slot stays empty.
    if (!set) return nullptr;
    building_sets.push_back(std::move(set));
    return building_sets.back().get();
}

TPalette16Ref KeepPalette(PPal pal) {
    if (!pal) return nullptr;
    building_palettes.push_back(std::move(pal));
    return building_palettes.back()->data();
}

std::string BuildingFolder(const tdefbuilding& def, int32_t kind) {
    switch (def.nation) {
    case 1:
        return "buildings\\Us\\";
    case 2:
        return "buildings\\Ar\\";
    case 3:
        return "buildings\\Ru\\";
    default:
        // AssertionFailure must not return here, since this branch gives no folder name.
        AssertionFailure("neznama narodnost budovy pri priprave obrazku pro budovu <" + def.NAME +
                             " - " + std::to_string(kind) + " - " + std::to_string(def.nation) +
                             ">",
                         __FILE__, __LINE__);
    }
}

void RequireFile(const std::string& name) {
    // The localized name is what gets looked up, while the message shows the plain one.
    if (!DoesGamePakFileExist(GamePakLocalize(name)))
        AssertionFailure(name + " does not exist", __FILE__, __LINE__);
}

} // namespace

// Loads the living set, the dying set and the head of one human, then checks the living set
// against the class rules. Class, nation or sex outside the tables ends the call without an error.
void priprav_obrazky_cloveka(const TQVHuman& h) {
    if (PicSetsAsShells) return;
    const int32_t c = h.povolani, n = h.narod, s = h.pohlavi;
    if (c < 1 || c > maxclasses || n < 0 || n > 3 || s < 1 || s > 2) return;
    const tdefclass& cls = defhumans.classes[size_t(c)];
    const std::string& g = cls.symbols[size_t(n)][size_t(s)];
    if (!g.empty()) {
        const size_t ni = size_t(n), ci = size_t(c), si = size_t(s);
        // Gives each pair of class and sex its own number: class 4 with sex 2 is 10, class 5 with
        // sex 1 is 11.
        const int32_t index = c * 2 + s;
        LoadRegistered("people\\" + g, pg_lidi[ni][ci][si], pp_lidi[ni][ci][si],
                       pg_lidi_stin[ni][ci][si], PALTYPE_HUMAN, n, g, index);
        LoadRegistered("people\\" + g + "-fal", pg_smrti[ni][ci][si], pp_smrti[ni][ci][si],
                       pg_smrti_stin[ni][ci][si], PALTYPE_HUMAN, n, g + "-fal", index);
    }
    if (s != 1 && s != 2)
        AssertionFailure("nezname pohlavi jednotky pri priprave hlav pro clovicka", __FILE__,
                         __LINE__);
    const int32_t head = h.chlavy;
    // Heads depend on sex and number alone, so humans of different classes and nations share them:
    // head 3 of sex 1 comes from people\m-3head. They are loaded even when the class has no body
    // symbol, and their palettes are not registered.
    if (head >= 1 && head <= maxheads)
        priprav_gmz(std::string(s == 1 ? "people\\m-" : "people\\w-") + std::to_string(head) +
                        "head",
                    pg_hlavy[size_t(s)][size_t(head)], pp_hlavy[size_t(s)][size_t(head)]);
    const TPicSet* body = pg_lidi[size_t(n)][size_t(c)][size_t(s)].get();
    // The drawing data must match the rules: a class with anim_count 40 needs exactly 240
    // pictures. Class 20 is exempt, and a body that was not loaded is not checked. The set stays
    // in its table when this raises, so the next human of the class raises again.
    if (c != 20 && body) {
        const int64_t count = body->GetPics_count();
        const int64_t wanted = 6 * int64_t(cls.anim_count);
        if (count != wanted)
            throw Exception("unit:" + std::to_string(h.cislo) + " narod:" + std::to_string(n) +
                            "povolani:" + std::to_string(c) + "pohlavi:" + std::to_string(s) + " " +
                            g + ".count=" + std::to_string(count) + " != 6*" +
                            std::to_string(cls.anim_count) + "(" + std::to_string(wanted) + ")");
    }
}

// A human corpse needs just the dying set. It uses the same slots and registration values as a
// living human, so whichever comes first loads the set for both.
void priprav_obrazky_mrtvoly(const tmrtvola& m) {
    if (PicSetsAsShells) return;
    if (m.podvozek > 0) {
        LoadChassis(m.podvozek);
        return;
    }
    const int32_t c = m.povolani, n = m.narod, s = m.pohlavi;
    if (c < 1 || c > maxclasses || n > 3 || s < 1 || s > 2) return;
    const std::string& g = defhumans.classes[size_t(c)].symbols[size_t(n)][size_t(s)];
    if (g.empty()) return;
    LoadRegistered("people\\" + g + "-fal", pg_smrti[size_t(n)][size_t(c)][size_t(s)],
                   pp_smrti[size_t(n)][size_t(c)][size_t(s)],
                   pg_smrti_stin[size_t(n)][size_t(c)][size_t(s)], PALTYPE_HUMAN, n, g + "-fal",
                   c * 2 + s);
}

void priprav_obrazky_vozidla(const TQVVehicle& v) {
    if (PicSetsAsShells) return;
    // A vehicle without a chassis number is loaded with the pictures of chassis 1.
    const int32_t p = v.podvozek == 0 ? 1 : v.podvozek;
    if (p > maxchassis) return;
    const tdefchassis& ch = defvehicles.chassis[size_t(p)];
    const std::string& pn = ch.symbol;
    LoadChassis(p);
    for (int32_t i = 1; i <= ch.nwheels && i <= maxchassiswheels; ++i) {
        const int32_t w = ch.wheels[size_t(i)];
        // Wheel entries that are unused or have no symbol are skipped one by one, so a gap does
        // not stop the wheels after it.
        if (w < 1 || w > maxwheels || defvehicles.wheels[size_t(w)].symbol.empty()) continue;
        const std::string& wn = defvehicles.wheels[size_t(w)].symbol;
        // Wheels are stored by their own number, so chassis with the same wheel share one set.
        if (priprav_gmz("vehicles\\" + wn, pg_kola[size_t(w)], pp_kola[size_t(w)]))
            registry_palette(pp_kola[size_t(w)].get(), PALTYPE_VEHICLE, w, wn, 3);
    }
    if (v.motor >= 1 && v.motor <= maxengines) {
        const std::string& en = defvehicles.engines[v.motor].symbol;
        // Must stay the index that VehicleInput in unit_recolour.cpp computes, or the vehicle
        // would be coloured from another engine's palette.
        const size_t k = size_t(p) * 3 + v.motor;
        if (!en.empty() && priprav_gmz("vehicles\\e-" + pn + "-" + en, pg_motory[k], pp_motory[k]))
            registry_palette(pp_motory[k].get(), PALTYPE_VEHICLE, v.motor, en, 2);
    }
    if (v.controler >= 1 && v.controler <= maxcontrols) {
        const std::string& cn = defvehicles.controls[v.controler].symbol;
        const size_t k = size_t(p) * 5 + v.controler;
        if (!cn.empty() && priprav_gmz("vehicles\\c-" + pn + "-" + cn, pg_rizeni[k], pp_rizeni[k]))
            registry_palette(pp_rizeni[k].get(), PALTYPE_VEHICLE, v.controler, cn, 2);
    }
    const int32_t w = v.zbran;
    if (w < 1 || w > maxweapons) return;
    const tdefweapon& def = defvehicles.weapons[size_t(w)];
    if (def.symbol.empty()) return;
    // Most of the file name depends on this flag: without it one weapon set serves all chassis and
    // is loaded by its own procedure; with it the set belongs to the pair of weapon and chassis.
    if (!def.modchassis) {
        priprav_obrazky_zbrane(w);
        return;
    }
    // Weapon 7 on chassis 12 is entry 712. Pairs stay distinct as long as chassis numbers are
    // below 100.
    const size_t k = size_t(w) * 100 + size_t(p);
    if (priprav_gmz("vehicles\\" + def.symbol + "-" + pn, pg_modzbrane[k], pp_modzbrane[k]))
        registry_palette(pp_modzbrane[k].get(), PALTYPE_VEHICLE, w, def.symbol, 2);
}

// Loads one building kind in one direction, with its shadow, animations and effects, and points
// the tables at them. An unknown kind or a direction outside 0 to 5 is ignored.
void priprav_obrazky_budovy2(int32_t kind, int32_t direction) {
    if (kind < 1 || !InRange(kind, defbuildings.buildings) || direction < 0 || direction > 5)
        return;
    const tdefbuilding& def = defbuildings.buildings[size_t(kind)];
    const std::string& b = def.ident;
    // Built before the PicSetsAsShells test, so a building with an unknown nation raises in that
    // mode too.
    const std::string folder = BuildingFolder(def, kind) + "b-" + b + "\\";
    std::string s = folder + "b-" + b;
    if (!def.SingleDirection) s += "_" + std::to_string(direction);
    if (PicSetsAsShells) return;
    // The picture tables are sized apart from the rules, so a kind known to the rules may still
    // lie beyond their end.
    if (!InRange(kind, pg_budovy_new)) return;
    for (const char* ext : {".gmz", ".gms", ".p16"})
        RequireFile(s + ext);
    const size_t k = size_t(kind), d = size_t(direction);
    // A kind drawn in one direction loads its set once, into direction 0, and every direction
    // refers to it.
    const size_t from = def.SingleDirection ? 0 : d;
    if (!pg_budovy_new[k][from]) {
        PPicSet set, shadow;
        PPal pal;
        // Registration has to happen before the palette is moved into its keeper, because the move
        // leaves pal empty.
        if (priprav_gmz_gms(s, set, pal, shadow))
            registry_palette(pal.get(), PALTYPE_BUILDING, kind, b, 1);
        pg_budovy_new[k][from] = KeepSet(std::move(set));
        pg_budovy_stin_new[k][from] = KeepSet(std::move(shadow));
        pp_budovy_new[k][from] = KeepPalette(std::move(pal));
    }
    // For a kind with one direction this shares the reference of direction 0, so all directions
    // point at one object that is owned once. For other kinds from equals d and nothing changes.
    pg_budovy_new[k][d] = pg_budovy_new[k][from];
    pg_budovy_stin_new[k][d] = pg_budovy_stin_new[k][from];
    pp_budovy_new[k][d] = pp_budovy_new[k][from];

    // The phases of a kind drawn in one direction keep their animations in direction 0.
    for (const auto& phase : def.phases) {
        if (!phase) continue;
        const tdbdir& dir = phase->dirs[from];
        for (int32_t i = 0; i <= dir.npoints && i <= maxbuildingpoints; ++i) {
            const tdbpoint* point = dir.points[size_t(i)].get();
            if (!point) continue;
            const int32_t e = point->efect;
            // A negative number is an animation of the building itself: -2 fills slot 2 from a
            // file ending in _2, or _2_4 for direction 4. Numbers below -3 load nothing here.
            if (e < 0 && -e <= 3) {
                const size_t slot = size_t(-e);
                // Several points and phases can name the same animation, so a filled slot is left
                // alone; replacing it would add another set to the keeper.
                if (pg_budovy_anim[k][d][slot]) continue;
                std::string a = folder + "a-" + b + "_" + std::to_string(-e);
                if (!def.SingleDirection) a += "_" + std::to_string(direction);
                PPicSet set;
                PPal pal;
                if (priprav_gmz(a, set, pal))
                    registry_palette(pal.get(), PALTYPE_BUILDING, kind, b, 1);
                pg_budovy_anim[k][d][slot] = KeepSet(std::move(set));
                pp_budovy_anim[k][d][slot] = KeepPalette(std::move(pal));
            } else if (e >= 0 && e <= maxbuildingsefects) {
                // Effects are stored by number and shared by all buildings, so each file is loaded
                // once however many points use it.
                const std::string& file = defbuildings.efects[size_t(e)].filename;
                if (!file.empty() && !pg_budovy_efekty[size_t(e)])
                    nacti_gma("buildings\\efects\\" + file, pg_budovy_efekty[size_t(e)],
                              graphics_low_mode);
            }
        }
    }
}

void priprav_obrazky_budovy(const TQVBuilding& b) {
    priprav_obrazky_budovy2(b.druh, b.smer);
    if (b.zbran > 0) priprav_obrazky_zbrane(b.zbran);
    // Each extra part is a building picture of its own kind and direction and goes through the
    // same loading.
    if (b.multi) {
        priprav_obrazky_budovy2(b.druh1, b.smer1);
        priprav_obrazky_budovy2(b.druh2, b.smer2);
    }
}

void priprav_obrazky_place(int32_t kind) {
    if (PicSetsAsShells || kind < 1 || !InRange(kind, defbuildings.buildings) ||
        !InRange(kind, pg_budovy_place))
        return;
    const size_t k = size_t(kind);
    // Grown on demand to reach this kind: kind 5 needs at least 6 entries.
    if (placement_tried.size() <= k) placement_tried.resize(k + 1, false);
    if (placement_tried[k] || pg_budovy_place[k]) return;
    // Marked before the attempt, so a missing picture is not searched for again at each call. The
    // mark lasts until close_nacteni_budov clears it.
    placement_tried[k] = true;
    PPicSet set;
    PPal pal;
    const std::string name =
        "buildings\\place\\" + defbuildings.symbol + "-" + defbuildings.buildings[k].ident;
    if (!priprav_gmx(name, set, pal) || !pal) return;
    // The palette is changed while pal still owns it; after the move below it could be reached
    // just through the table.
    prepare_placepal(pal.get());
    pg_budovy_place[k] = KeepSet(std::move(set));
    pp_budovy_place[k] = KeepPalette(std::move(pal));
}

// Starting means emptying the tables, so it can be called again without keeping sets from an
// earlier run.
void init_nacteni_lidi() {
    close_nacteni_lidi();
}

// The loops take their bounds from the picture tables and use them on the palette and shadow
// tables too, so these must keep the same shape. Private palette copies held by units are not
// touched.
void close_nacteni_lidi() {
    for (size_t n = 0; n < pg_lidi.size(); ++n)
        for (size_t c = 0; c < pg_lidi[n].size(); ++c)
            for (size_t s = 0; s < pg_lidi[n][c].size(); ++s) {
                FreeTPicSetAndPal(pg_lidi[n][c][s], pp_lidi[n][c][s]);
                FreeTPicSet(pg_lidi_stin[n][c][s]);
                FreeTPicSetAndPal(pg_smrti[n][c][s], pp_smrti[n][c][s]);
                FreeTPicSet(pg_smrti_stin[n][c][s]);
            }
    for (size_t s = 0; s < pg_hlavy.size(); ++s)
        for (size_t h = 0; h < pg_hlavy[s].size(); ++h)
            FreeTPicSetAndPal(pg_hlavy[s][h], pp_hlavy[s][h]);
}

void init_nacteni_vozidel() {
    close_nacteni_vozidel();
}

// Chassis shadows have no palette, so they are freed as plain sets beside the chassis.
void close_nacteni_vozidel() {
    for (size_t p = 0; p < pg_npodv.size(); ++p) {
        FreeTPicSetAndPal(pg_npodv[p], pp_npodv[p]);
        FreeTPicSet(pg_npodv_stin[p]);
    }
    for (size_t w = 0; w < pg_kola.size(); ++w)
        FreeTPicSetAndPal(pg_kola[w], pp_kola[w]);
    for (size_t i = 0; i < pg_motory.size(); ++i)
        FreeTPicSetAndPal(pg_motory[i], pp_motory[i]);
    for (size_t i = 0; i < pg_rizeni.size(); ++i)
        FreeTPicSetAndPal(pg_rizeni[i], pp_rizeni[i]);
}

void init_nacteni_budov() {
    close_nacteni_budov();
}

void close_nacteni_budov() {
    // The tables' references go first, then what they referred to.
    if (!pg_budovy_new.empty()) update_picture_tables(int32_t(pg_budovy_new.size()), true);
    building_sets.clear();
    // The palettes are unloaded one by one while the vector still holds them; clearing it first
    // would leave nothing to pass on.
    for (PPal& pal : building_palettes)
        TPICSET_unload_palfile(pal);
    building_palettes.clear();
    // Forgets the failed searches too, so placement pictures are looked for again after the next
    // start.
    placement_tried.clear();
    // Effect sets are owned by their own table and not by the keeper vectors, so they are freed
    // separately.
    for (PPicSet& s : pg_budovy_efekty)
        FreeTPicSet(s);
}

} // namespace kelm

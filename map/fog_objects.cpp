// Remembered images of buildings and crates under the fog.
#include "map/fog_objects.h"

#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_pictures.h"
#include "rules/hex_shapes.h"
#include "rules/unit_classes.h"

namespace kelm {

// Makes, finds and drops the frozen images; fogobjs, nfogobj and the any_fog_obj flag of the hexes
// are the shared state. When a building or crate falls into the fog, older images on its hexes go
// first, then zaloz_novou gives a slot, which is filled and its hexes flagged. When a hex is seen,
// its flag decides whether the list is searched, and zrus_fogobj clears the flags, hands over the
// registrations, releases the palettes and closes the gap. List and flags must change together: an
// image without its flag would not be found when its hex is seen.
std::array<std::unique_ptr<tfogobj>, maxfogobj> fogobjs;
int32_t nfogobj = 0;
// Each hook is tested before it is called, so with none set the list and the flags still work;
// images then have null palettes.
TFogObjectHooks FogObjectHooks;

namespace {

// The caller passes its own __LINE__, so the report names the failed check and not this helper.
// Being noreturn, it may end a function that has a result, as in
// kolize_jednoho_hexu_s_jednim_fogobj.
[[noreturn]] void fail(const char* text, int line) {
    AssertionFailure(text, __FILE__, line);
}

TPictureReg* new_registration(const void* owner, const char* name) {
    return UnitPictureHooks.TRegPic_create ? UnitPictureHooks.TRegPic_create(owner, name) : nullptr;
}

// The pointer is taken by reference and nulled, so releasing the same field again does nothing.
void release_palette(TUnitPalette*& p) {
    if (p && FogObjectHooks.FreePalette) FogObjectHooks.FreePalette(p);
    p = nullptr;
}

// The list's limit is reached by long games, not by a fault: the image is simply not made and
// the failure is logged. An assertion thrown here would leave the sight walk that called it half
// applied.
int32_t zaloz_novou() {
    if (nfogobj >= maxfogobj) {
        DebugLog(LOG_ENGINE, "maxfogobj!");
        return -1;
    }
    // The slot just past the last entry must be empty, or an image would be overwritten with its
    // registrations and palettes still held.
    if (fogobjs[static_cast<size_t>(nfogobj)]) fail("Assertion failure", __LINE__);
    fogobjs[static_cast<size_t>(nfogobj)] = std::make_unique<tfogobj>();
    // Counted only after the allocation has succeeded; if make_unique throws, the list is
    // unchanged.
    ++nfogobj;
    if (!check_integr()) fail("fogobj rozsipalo se pole fogobj!", __LINE__);
    return nfogobj - 1;
}

// Closes the gap with the last entry. With 5 entries, removing 1 lowers the count to 4, moves
// entry 4 into slot 1 and leaves slot 4 empty; removing 4 moves nothing. An index to the last
// entry is therefore stale after a removal, but the address of a moved tfogobj stays the same,
// because only its unique_ptr moves.
void zrus_pozici(int32_t j) {
    if (j < 0 || j >= nfogobj) fail("fogobj ruseni neplatne polozky", __LINE__);
    if (!fogobjs[static_cast<size_t>(j)]) fail("fogobj nelze zrusit pozici", __LINE__);
    fogobjs[static_cast<size_t>(j)].reset();
    --nfogobj;
    if (nfogobj > 0 && j != nfogobj)
        fogobjs[static_cast<size_t>(j)] = std::move(fogobjs[static_cast<size_t>(nfogobj)]);
    fogobjs[static_cast<size_t>(nfogobj)].reset();
    if (!check_integr()) fail("fogobj rozsipalo se pole fogobj!", __LINE__);
}

// For copies made by duplicate_building or loaded from a save, which own their palettes. A live
// building must not be passed here. The animation palettes are used from index 1 to 3.
void destroy_dupl_building(std::unique_ptr<TQVBuilding>& b) {
    if (!b) return;
    release_palette(b->budpal);
    release_palette(b->budpal1);
    release_palette(b->budpal2);
    release_palette(b->budzbranpal);
    for (int32_t i = 1; i <= 3; ++i)
        release_palette(b->budpalanim[static_cast<size_t>(i)]);
    b.reset();
}

void left_the_map(TPictureReg*& rp, TPictureReg*& old_rp) {
    if (FogObjectHooks.obj_draw_necojineho_opustilo_mapu)
        FogObjectHooks.obj_draw_necojineho_opustilo_mapu(rp, old_rp);
}

// Removes an image with everything it holds. The reference e dangles once zrus_pozici has run, so
// that call comes last.
void zrus_fogobj(int32_t j) {
    tfogobj& e = *fogobjs[static_cast<size_t>(j)];
    if (e.typ == fogobj_building) {
        if (map && e.shape)
            for (const tshortpoint& p : e.shape->points) {
                if (invalid_hex(p.x, p.y)) fail("Assertion failure", __LINE__);
                // Clearing without looking at other entries is right only because no two images
                // cover one hex.
                hexes[p.y][p.x].any_fog_obj = false;
            }
        e.shape.reset();
        if (e.fogobj) {
            e.fogobj->tvar.reset();
            // The registrations are handed over while the building they were created for still
            // exists; destroy_dupl_building deletes it just after.
            left_the_map(e.fogobj->draw_rp, e.fogobj->draw_old_rp);
        }
        destroy_dupl_building(e.fogobj);
    } else if (e.typ == fogobj_crate) {
        if (map) {
            if (invalid_hex(e.x, e.y)) fail("Assertion failure", __LINE__);
            hexes[e.y][e.x].any_fog_obj = false;
        }
        left_the_map(e.fb_draw_rp, e.fb_draw_old_rp);
    } else {
        zrus_pozici(j);
        fail("neplatny typ fogobjektu", __LINE__);
    }
    zrus_pozici(j);
}

// An index in an empty slot gives false and does not fail. Building shapes hold absolute hexes
// here, so points are compared directly with x and y.
bool kolize_jednoho_hexu_s_jednim_fogobj(int32_t j, int32_t x, int32_t y) {
    if (invalid_hex(x, y) || j < 0 || j >= maxfogobj || !fogobjs[static_cast<size_t>(j)])
        return false;
    const tfogobj& e = *fogobjs[static_cast<size_t>(j)];
    if (e.typ == fogobj_building) {
        if (!e.shape) return false;
        for (const tshortpoint& p : e.shape->points)
            if (p.x == x && p.y == y) return true;
        return false;
    }
    if (e.typ == fogobj_crate) return e.x == x && e.y == y;
    fail("neplatny typ fogobjektu", __LINE__);
}

std::unique_ptr<TQVBuilding> duplicate_building(const TQVBuilding& b) {
    std::unique_ptr<TQVBuilding> c(static_cast<TQVBuilding*>(b.Duplicate().release()));
    auto copy = [](TUnitPalette* p) -> TUnitPalette* {
        return p && FogObjectHooks.copy_palette
                   ? FogObjectHooks.copy_palette(p, "fogobj - building")
                   : nullptr;
    };
    // The copy gets palettes of its own, because destroy_dupl_building releases them later;
    // sharing them would release those of the living building.
    c->budpal = copy(b.budpal);
    c->budpal1 = copy(b.budpal1);
    c->budpal2 = copy(b.budpal2);
    c->budzbranpal = copy(b.budzbranpal);
    for (int32_t i = 1; i <= 3; ++i)
        c->budpalanim[static_cast<size_t>(i)] = copy(b.budpalanim[static_cast<size_t>(i)]);
    // The shape of a living building is relative to xs, ys. The caller puts the absolute shape in
    // its place.
    c->tvar.reset();
    c->vchody.reset();
    c->okoli.reset();
    c->ukol.reset();
    c->nuvnitr = 0;
    c->changed = false;
    c->draw_rp = new_registration(c.get(), "fogobj - budova");
    c->draw_old_rp = new_registration(c.get(), "fogobj - budova");
    return c;
}

void flag_shape(const thexshape& s) {
    for (const tshortpoint& p : s.points)
        if (!invalid_hex(p.x, p.y)) hexes[p.y][p.x].any_fog_obj = true;
}

} // namespace

// One crate, built on the first call and shared by every caller, so its fields hold whatever image
// was loaded into it last.
TQVUnit& fogbedna() {
    static const std::unique_ptr<TQVUnit> crate = [] {
        auto u = std::make_unique<TQVUnit>();
        u->FTyp = 4;
        return u;
    }();
    return *crate;
}

bool check_integr() {
    if (nfogobj < 0 || nfogobj > maxfogobj) return false;
    for (int32_t j = 0; j < nfogobj; ++j)
        if (!fogobjs[static_cast<size_t>(j)]) return false;
    // Only the first slot past the end is tested, not the whole tail. The comparison with
    // maxfogobj comes first so that a full list does not read beyond the array.
    return nfogobj == maxfogobj || !fogobjs[static_cast<size_t>(nfogobj)];
}

void fogobj_hex_je_nove_videt(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return;
    if (FogObjectHooks.fleky_hex_je_nove_videt) FogObjectHooks.fleky_hex_je_nove_videt(x, y);
    if (!hexes[y][x].any_fog_obj) return;
    // Runs downwards because a removal moves the last entry into the hole. With 5 entries,
    // dropping 2 brings entry 4 there, which was already tested; an upward loop would skip it.
    for (int32_t j = nfogobj - 1; j >= 0; --j)
        if (kolize_jednoho_hexu_s_jednim_fogobj(j, x, y)) zrus_fogobj(j);
}

// Only the craters are told here. Images are made when a unit's count of visible hexes falls to 0,
// not per hex.
void fogobj_hex_upadl_do_fogu(int32_t x, int32_t y) {
    if (FogObjectHooks.fleky_hex_upadl_do_fogu) FogObjectHooks.fleky_hex_upadl_do_fogu(x, y);
}

void fogobj_budova_upadla_do_fogu(TQVBuilding& b) {
    if (!b.tvar || !map) return;
    std::shared_ptr<thexshape> shape = duplicate_shape(b.tvar.get(), b.xs, b.ys);
    // Older images go before the new hexes are flagged; done afterwards, this would drop the new
    // image too. It also happens when the list then turns out to be full.
    for (const tshortpoint& p : shape->points)
        fogobj_hex_je_nove_videt(p.x, p.y);
    const int32_t j = zaloz_novou();
    if (j < 0) return;
    tfogobj& e = *fogobjs[static_cast<size_t>(j)];
    e.typ = fogobj_building;
    e.x = b.xs;
    e.y = b.ys;
    e.shape = shape;
    e.fogobj = duplicate_building(b);
    // Entry and copy share one absolute shape, so the copy must not be treated as a living
    // building, whose points are offsets.
    e.fogobj->tvar = shape;
    flag_shape(*shape);
}

void fogobj_bedna_upadla_do_fogu(TQVUnit& k) {
    fogobj_hex_je_nove_videt(k.xs, k.ys);
    const int32_t j = zaloz_novou();
    if (j < 0) return;
    tfogobj& e = *fogobjs[static_cast<size_t>(j)];
    e.typ = fogobj_crate;
    // The entry itself is the owner given to the registration. That works because entries live on
    // the heap and keep their address when the list is compacted.
    e.fb_draw_rp = new_registration(&e, "fogobj - bedna");
    e.fb_draw_old_rp = new_registration(&e, "fogobj - bedna");
    e.x = k.xs;
    e.y = k.ys;
    if (invalid_hex(k.xs, k.ys)) return;
    hexes[k.ys][k.xs].any_fog_obj = true;
    e.smer = k.smer;
    e.stav1 = k.stav1;
    e.Cratetype = k.CrateType;
}

void fogobj_budova_je_nove_videt(TQVBuilding& b) {
    // Called from inside a sight walk: a shapeless building is logged, not thrown over, so the
    // walk is never left half applied.
    if (!b.tvar) {
        DebugLog(LOG_ENGINE, "fogobj_budova_je_nove_videt obj.tvar=nil");
        return;
    }
    // Points are offsets here: a building at (10, 20) with the point (1, 0) covers hex (11, 20).
    for (const tshortpoint& p : b.tvar->points)
        fogobj_hex_je_nove_videt(b.xs + p.x, b.ys + p.y);
}

// Gives a fresh image to a building standing in the fog; reveal_fog uses it when the building's
// hex becomes explored while the group sees none of it.
void fogobj_zviditelni_budovu_do_fogu(TQVBuilding& b) {
    if (b.tvar)
        for (const tshortpoint& p : b.tvar->points)
            fogobj_hex_je_nove_videt(b.xs + p.x, b.ys + p.y);
    fogobj_budova_upadla_do_fogu(b);
}

void fogobj_zviditelni_bednu_do_fogu(TQVUnit& k) {
    fogobj_hex_je_nove_videt(k.xs, k.ys);
    fogobj_bedna_upadla_do_fogu(k);
}

bool fogobj_je_videt_na_hexu_bedna(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) fail("fogobj_je_videt_na_hexu_bedna invalid_hex", __LINE__);
    if (!hexes[y][x].any_fog_obj) return false;
    // The flag does not tell a building from a crate, so the list must be searched for the kind.
    for (int32_t j = 0; j < nfogobj; ++j) {
        const tfogobj& e = *fogobjs[static_cast<size_t>(j)];
        if (e.typ == fogobj_crate && e.x == x && e.y == y) return true;
    }
    return false;
}

// Loads image j into the shared crate and returns it. The next call overwrites the result, so
// finish with one image, including fogobj_set_bedna, before taking another.
TQVUnit& fogobj_get_bedna(int32_t j) {
    if (j < 0 || j >= nfogobj || fogobjs[static_cast<size_t>(j)]->typ != fogobj_crate)
        fail("Assertion failure", __LINE__);
    const tfogobj& e = *fogobjs[static_cast<size_t>(j)];
    TQVUnit& k = fogbedna();
    k.xs = e.x;
    k.ys = e.y;
    k.smer = e.smer;
    k.stav2 = -1;
    k.stav1 = e.stav1;
    k.CrateType = static_cast<uint8_t>(e.Cratetype);
    k.draw_rp = e.fb_draw_rp;
    k.draw_old_rp = e.fb_draw_old_rp;
    return k;
}

// Writes back the two registration pointers, which drawing may have changed in the shared crate.
// It must get the same j as the preceding fogobj_get_bedna, or one image would take the
// registrations of another.
void fogobj_set_bedna(int32_t j) {
    if (j < 0 || j >= nfogobj || fogobjs[static_cast<size_t>(j)]->typ != fogobj_crate)
        fail("Assertion failure", __LINE__);
    tfogobj& e = *fogobjs[static_cast<size_t>(j)];
    e.fb_draw_rp = fogbedna().draw_rp;
    e.fb_draw_old_rp = fogbedna().draw_old_rp;
}

void fogobj_reset_all() {
    if (FogObjectHooks.fleky_reset_fog) FogObjectHooks.fleky_reset_fog();
    // From the end, each removal takes the last entry and nothing has to move.
    for (int32_t j = nfogobj - 1; j >= 0; --j)
        zrus_fogobj(j);
    if (nfogobj != 0) fail("Assertion failure", __LINE__);
}

void fogobj_init() {
    fogobj_reset_all();
}

void fogobj_load_store(tfogobj&& r) {
    // A building that is not stored is released with its palettes, like a dropped image.
    auto refuse = [&r](const char* text, int line) {
        destroy_dupl_building(r.fogobj);
        fail(text, line);
    };
    if (r.typ != fogobj_building && r.typ != fogobj_crate)
        refuse("load_fogobj_store, nezamy typ", __LINE__);
    if (r.typ == fogobj_building && (!r.fogobj || !r.fogobj->tvar))
        refuse("Assertion failure", __LINE__);
    // Every hex is checked before anything is stored, so a refused entry leaves no flag behind.
    auto check = [&refuse](int32_t x, int32_t y) {
        // The range test comes first because it guards the index into hexes. A flag already set
        // means another image covers the hex, which would break the rule of one image per hex.
        if (invalid_hex(x, y) || hexes[y][x].any_fog_obj) refuse("Assertion failure", __LINE__);
    };
    if (r.typ == fogobj_building)
        for (const tshortpoint& p : r.fogobj->tvar->points)
            check(p.x, p.y);
    else
        check(r.x, r.y);
    const int32_t j = zaloz_novou();
    // A full list is no error: the image is dropped and loading can go on.
    if (j < 0) {
        destroy_dupl_building(r.fogobj);
        return;
    }
    tfogobj& e = *fogobjs[static_cast<size_t>(j)];
    e.typ = r.typ;
    if (r.typ == fogobj_building) {
        e.fogobj = std::move(r.fogobj);
        e.x = e.fogobj->xs;
        e.y = e.fogobj->ys;
        e.shape = e.fogobj->tvar;
        e.fogobj->draw_rp = new_registration(e.fogobj.get(), "fogobj - budova");
        e.fogobj->draw_old_rp = new_registration(e.fogobj.get(), "fogobj - budova");
        flag_shape(*e.shape);
    } else {
        e.fb_draw_rp = new_registration(&e, "fogobj - bedna");
        e.fb_draw_old_rp = new_registration(&e, "fogobj - bedna");
        e.x = r.x;
        e.y = r.y;
        hexes[e.y][e.x].any_fog_obj = true;
        // Directions run from 0 to 5; a stored 5 is kept, a 6 becomes 0.
        e.smer = r.smer > 5 ? 0 : r.smer;
        e.stav1 = r.stav1;
        e.Cratetype = r.Cratetype;
    }
}

} // namespace kelm

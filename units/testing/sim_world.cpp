// The headless simulation world.
#include "units/testing/sim_world.h"

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "map/bases.h"
#include "map/creation_hooks.h"
#include "map/drive_tests.h"
#include "map/face_portrait.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "map/terrain_preparation.h"
#include "map/testing/map_state_hooks.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "platform/tests/support/test_paths.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/gameinit.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/path_search.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"
#include "units/unit_tick.h"

#include <algorithm>
#include <cstdlib>

namespace kelm::test {

namespace {

// Set only once read_gameinit has returned, so later worlds reuse the loaded tables and the exit
// handler is registered once.
bool rules_loaded = false;

int32_t flat_step(TQVUnit* u, int32_t x, int32_t y,
                  const std::vector<std::pair<int32_t, int32_t>>& blocked) {
    // This test must stay ahead of the hexes lookup below, which would otherwise index with
    // coordinates outside the map.
    if (!map || invalid_or_bordering_hex(x, y)) return 0;
    if (std::find(blocked.begin(), blocked.end(), std::make_pair(x, y)) != blocked.end()) return 0;
    const TQVUnit* there = hexes[y][x].jedn;
    if (there && there != u) return -1;
    return kFlatCost;
}

void free_all_units() {
    destroy_all_coldmeat();
    // Requests first: a request lives until its last acceptor is done.
    for (int32_t i = 1; i <= njednotek; ++i)
        if (jednotky[i]) zrus_podane_i_plnene_zadosti(jednotky[i]);
    // Slots count from 1 and may be null, because the destroy_unit hook empties a slot without
    // closing the gap.
    for (int32_t i = 1; i <= njednotek; ++i)
        if (jednotky[i]) free_unit_object(jednotky[i]);
    jednotky.clear();
    njednotek = 0;
    // These objects are freed here and not through the unit table, so one must never be in both,
    // or it would be freed twice. The successor is read before the node is deleted.
    while (seznam_beden) {
        tjednabedna* next = seznam_beden->next;
        free_unit_object(seznam_beden->obj);
        delete seznam_beden;
        seznam_beden = next;
    }
}

std::shared_ptr<tukol> make_task(ttaskkind kind, int32_t x, int32_t y, TQVUnit* target) {
    std::shared_ptr<tukol> t = new_task();
    t->druh = kind;
    t->cilxs = x;
    t->cilys = y;
    t->cilobj = target;
    return t;
}

} // namespace

// Rounds cost * 7 / rychlost up to whole phases. With cost 25 and speed 10, 174 / 10 + 1 gives 18
// for the exact 17.5; with speed 25, 174 / 25 + 1 gives exactly 7. Speed 0 answers 1 and so avoids
// the division.
int32_t StepPhases(int32_t rychlost, int32_t cost) {
    return rychlost == 0 ? 1 : (cost * 7 - 1) / rychlost + 1;
}

void TSimWorld::LoadDemoRules() {
    if (rules_loaded) return;
    SetExeDir(kelm::test::BuiltGameDir());
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    GamePak->AddPakFile("data5", false, -1);
    kelm::test::BindGameFileHooks();
    // Both flags are cleared before read_gameinit, so the rules are read in the same state
    // whatever ran earlier in the process.
    Multiplayer = false;
    skirmish = false;
    read_gameinit();
    rules_loaded = true;
    // The rules' tables hold references into each other: free them in their own order before the
    // program's static objects go.
    std::atexit([] {
        free_gameinit();
        reset_gameinit();
        FreeGamePaks();
        ResetGameFileHooks();
    });
}

TSimWorld::TSimWorld(int32_t cols, int32_t rows, int32_t seed) {
    LoadDemoRules();
    map_create(static_cast<uint16_t>(cols), static_cast<uint16_t>(rows));
    // Each row has its own x range, so the frame is the whole first and last row plus the two end
    // hexes of every row between.
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            thex& h = hexes[y][x];
            h.teren = 1;
            if (y == map->hminy || y == map->hmaxy || x == map->hminx[y] || x == map->hmaxx[y])
                h.typ = hexhranicni;
        }
    uprav_mapu_bez_zmeny_vysek();
    init_side_fog();
    init_attitudes();
    jednotky.clear();
    njednotek = 0;
    // A base names its depot by address: bases left by an earlier world would name freed units.
    clear_bases();
    seznam_beden = nullptr;
    // Corpses are part of the digest: those another test's game left would lie in this world.
    destroy_all_coldmeat();
    loading = false;
    ignore_linking = false;
    edit_mode = false;
    Multiplayer = false;
    ActiveUnit = nullptr;
    SelectedUnit = nullptr;
    druh_fogu = 0;
    ResetGameClock();
    ResetUnitSimState();
    std::fill(std::begin(HoldFreeMode), std::end(HoldFreeMode), false);
    // Seeding comes after the map and side set-up, so anything drawn there cannot shift the
    // numbers the units will see.
    init_rand(seed);
    InstallHooks();
    // New orders are taken in even while stop_action holds, but then neither the tick nor the
    // activities advance. The tick is raised first, so activities see the new number.
    step = [] {
        zpracuj_nove_prikazy();
        if (stop_action) return;
        ++tick;
        zpracuj_cinnosti();
    };
}

TSimWorld::~TSimWorld() {
    // Units go first, while the map they stand on and the installed hooks still exist.
    free_all_units();
    clear_bases();
    map_kill(map);
    map = nullptr;
    // Several of these hooks capture this world; left in place, they would write to its calls
    // after it is gone.
    UnitSimHooks = {};
    zkus_jet1_hook = nullptr;
    CreationHooks = {};
    UnitPictureHooks = {};
    ResetGameClock();
    ResetUnitSimState();
}

// Calling this again discards whatever a test has wrapped around the unit simulation hooks, since
// the table starts empty each time.
void TSimWorld::InstallHooks() {
    TUnitSimHooks& h = UnitSimHooks;
    h = {};
    // The map's answers to the unit state and the move tests, as every program's wiring sets them,
    // and the map's search information from the path search.
    test::SetTerrainHooks();
    test::SetMapStateHooks();
    // The world's humans name no gallery: asking for one would try to read a gallery file that
    // is not there, and give no face, for every human made.
    face_from_gallery_hook = [](const TFaceRequest& q) {
        return q.gallery.empty() ? nullptr : face_from_gallery_of(q);
    };
    search_info_hook = search_info;
    h.hledej_cestu = [this](TQVUnit& u, int32_t limit) {
        // Recorded before the search runs, so the entry holds the credit still available at that
        // moment.
        calls.push_back({"hledej_cestu", u.cislo, kreditu_k_dispozici, 0});
        return hledej_cestu(u, limit);
    };
    // Answers a direction from 1 to 6, or 0 when no neighbour will do. If direction index 0 is
    // closed, 1 lies on the path and 2 is free, the result is 3. The credit is charged whatever
    // the outcome.
    h.zkousej_uhnout = [this](TQVUnit& u, int32_t) {
        calls.push_back({"zkousej_uhnout", u.cislo, 0, 0});
        kreditu_k_dispozici -= 2;
        const tzadost* r = u.plnena_zadost;
        for (int32_t d = 0; d < 6; ++d) {
            const int32_t x = u.xs + dxh[d], y = u.ys + dyh[d];
            if (flat_step(&u, x, y, blocked_) <= 0) continue;
            bool on_path = false;
            // The bound is inclusive: a delka_planu of 3 checks entries 0 to 3. Without a request
            // the loop is skipped and the first free neighbour wins.
            for (int32_t i = 0; r && i <= r->delka_planu; ++i)
                on_path |= r->plan_cesty[i].x == x && r->plan_cesty[i].y == y;
            if (!on_path) return d + 1;
        }
        return 0;
    };
    // Finds no target on any call, but still charges credit and leaves a record that the search
    // was asked for.
    h.hledej_cile = [this](TQVUnit& u, int32_t) {
        calls.push_back({"hledej_cile", u.cislo, 0, 0});
        kreditu_k_dispozici -= 2;
        return -1;
    };
    h.nahrad_ukoly_novym = [](TQVUnit& u, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                              bool player) {
        destroy_unit_tasks(&u);
        u.ukol = make_task(kind, x, y, target);
        u.odhrace = player;
        u.plan = 0;
        if (u.FTyp != jednbudova) u.zavazeni = zavazijede;
    };
    h.pridej_okamzity_ukol = [](TQVUnit& u, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                                bool player) {
        std::shared_ptr<tukol> t = make_task(kind, x, y, target);
        // The new head takes over the old list before u.ukol is replaced; the other way round the
        // remaining tasks would be lost.
        t->dalsi = u.ukol;
        u.ukol = t;
        u.odhrace = player;
        u.plan = 0;
    };
    // The plan is reset only if the list was empty, since a task added behind others leaves the
    // current first task unchanged. The odhrace flag belongs to the unit, so it changes even for a
    // queued task.
    h.pridej_dalsi_ukol = [](TQVUnit& u, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                             bool player) {
        std::shared_ptr<tukol> t = make_task(kind, x, y, target);
        if (!u.ukol) {
            u.ukol = t;
            u.plan = 0;
        } else {
            tukol* last = u.ukol.get();
            while (last->dalsi)
                last = last->dalsi.get();
            last->dalsi = t;
        }
        u.odhrace = player;
    };
    h.destroy_unit = [this](TQVUnit& u) {
        calls.push_back({"destroy_unit", u.cislo, 0, 0});
        // A unit under this protection is only noted in WillBeDestroyed and stays alive. The zero
        // check keeps objects numbered 0 from matching an unset NoDestroyUnit.
        if (NoDestroyUnit == u.cislo && u.cislo != 0) {
            WillBeDestroyed = u.cislo;
            return;
        }
        zrus_podane_i_plnene_zadosti(&u);
        if (u.placed) remove_unit_correctly(&u, false);
        if (u.cislo > 0) jednotky[u.cislo] = nullptr;
        // Walking the links themselves lets the first node be unhooked like any other.
        for (tjednabedna** c = &seznam_beden; *c; c = &(*c)->next)
            if ((*c)->obj == &u) {
                tjednabedna* gone = *c;
                *c = gone->next;
                delete gone;
                break;
            }
        // The reference is dead from here on, so callers must not touch the unit after an
        // unprotected call.
        free_unit_object(&u);
    };
    h.ProcessExclamation = [this](int32_t kind, TQVUnit& u, int32_t ex, int32_t, bool force) {
        // The last field packs two values: ex 3 with force gives 7, without it 6.
        calls.push_back({"ProcessExclamation", u.cislo, kind, ex * 2 + force});
    };
    h.sail_event = [this](int32_t ev, const std::vector<int32_t>& args) {
        // The unit field carries the event's first argument, or 0 if there is none.
        calls.push_back({"sail_event", args.empty() ? 0 : args[0], ev, 0});
    };
    h.SetInterfaceHint = [this](int32_t side, int32_t text, int32_t ms, bool) {
        calls.push_back({"SetInterfaceHint", side, text, ms});
    };
}

TQVBuilding* TSimWorld::AddBuilding(int32_t type, int32_t x, int32_t y, int32_t side) {
    tbuildingcreate r;
    r.unitcr.x = x;
    r.unitcr.y = y;
    r.unitcr.nplaced = true;
    r.unitcr.side = side;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.ntyp = type;
    r.nlevel = 1;
    r.nbase = -1;
    return create_building(r);
}

TQVVehicle* TSimWorld::AddVehicle(int32_t x, int32_t y, int32_t chassis, int32_t side) {
    tvehiclecreate r;
    r.unitcr.x = x;
    r.unitcr.y = y;
    r.unitcr.nplaced = true;
    r.unitcr.side = side;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.chas = chassis;
    r.eng = r.con = r.weap = 1;
    r.nfuel = 10000;
    return create_vehicle(r);
}

TQVHuman* TSimWorld::AddHuman(int32_t x, int32_t y, int32_t side, int32_t cls, int32_t facing,
                              int32_t speed) {
    thumancreate r;
    r.unitcr.x = x;
    r.unitcr.y = y;
    r.unitcr.nplaced = true;
    r.unitcr.side = side;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.unitcr.sm = static_cast<uint8_t>(facing);
    r.npoh = 1;
    r.npov = static_cast<uint8_t>(cls);
    r.ntypxichtu = xichtgalerie;
    r.njmeno = "Test";
    TQVHuman* h = create_human(r, false);
    if (h) {
        // The unit's parameters from its class and skills are the unit model's; the world gives
        // the speed directly.
        h->rychlost = speed;
        // Home is read back from the created unit, not from the requested coordinates.
        h->domovx = h->xs;
        h->domovy = h->ys;
    }
    return h;
}

void TSimWorld::Block(int32_t x, int32_t y) {
    blocked_.emplace_back(x, y);
    // Rock: closed to people and vehicles alike.
    hexes[y][x].teren = 3;
    // Must follow the terrain change, so that the movement costs are set from the new terrain.
    nastav_narocnosti();
}

// The hook has no patrol argument, so the flag is set afterwards on the last task, the one just
// appended. A test that wraps the hook must still append, or the wrong task is marked, or a null
// one followed.
void TSimWorld::Order(TQVUnit* u, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                      bool patrol, bool player) {
    UnitSimHooks.pridej_dalsi_ukol(*u, kind, x, y, target, player);
    tukol* last = u->ukol.get();
    while (last->dalsi)
        last = last->dalsi.get();
    last->patrol = patrol;
}

void TSimWorld::Run(int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        step();
}

// Measured within the middle row, because rows may start at different x. A row from 1 to 30 gives
// 1 + 29 / 2 = 15.
int32_t TSimWorld::cx() const {
    return map->hminx[cy()] + (map->hmaxx[cy()] - map->hminx[cy()]) / 2;
}
int32_t TSimWorld::cy() const {
    return (map->hminy + map->hmaxy) / 2;
}

} // namespace kelm::test

/*
 * Runs the creation requests for humans, vehicles, buildings, crates and environment elements
 * through their can_create_ checks and, where one is accepted, through the matching create_ call.
 * A check answers with a bool, leaves its reason in the global errormesg and writes its findings,
 * such as a driver or a moved position, back into the request. The create call reads those
 * findings, so both must get the same request object. The first test is a table of refusals with
 * their messages; the later ones follow accepted requests, silent refusals and the looser rules
 * that hold while the global loading is set.
 */
#include "core/diag/exception.h"
#include "map/tests/creation_fixture.h"
#include "rules/building_rules.h"
#include "rules/hex_shapes.h"
#include "rules/unit_state_hooks.h"

#include <functional>
#include <string>

namespace kelm {
namespace {

using test::CreationTest;

// Two sorts of helpers: human, vehicle, building and env expect the check to accept and then
// create the object, while the check_ functions only report, giving an empty string for an
// accepted request and errormesg for a refused one.
struct CreationChecks : CreationTest {
    // Counted from the first column of row 15, since rows have their own column ranges. The 14
    // columns of room let cases place things to the left, as at x - 5, without meeting the border.
    int cx() const { return map->hminx[15] + 14; }
    static constexpr int cy = 15;

    TQVHuman* human(int x, int y, uint8_t cls = 1, int side = 1) {
        thumancreate r = human_at(x, y, cls, side);
        // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions returning
        // void. After a refusal the helper therefore still goes on to create.
        EXPECT_TRUE(can_create_human(r)) << errormesg;
        return create_human(r, false);
    }
    TQVVehicle* vehicle(int x, int y, int chassis, int control, int side = 1) {
        tvehiclecreate r = vehicle_at(x, y, chassis, control, side);
        EXPECT_TRUE(can_create_vehicle(r)) << errormesg;
        return create_vehicle(r);
    }
    TQVBuilding* building(int x, int y, int type) {
        tbuildingcreate r = building_at(x, y, type);
        int32_t code = 0;
        EXPECT_TRUE(can_create_building(r, false, code, false)) << errormesg;
        return create_building(r);
    }
    // Creates without asking can_create_crates first, so the caller has to pick a hex where a
    // crate may stand.
    TQVUnit* crate(int x, int y, uint8_t type = 0) {
        tcratecreate r;
        r.unitcr = at(x, y);
        r.nkolik = 5;
        r.nCrateType = type;
        return create_crates(r);
    }
    tprekazka* env(int x, int y, uint8_t set, uint8_t element = 1) {
        tenviromentcreate r;
        r.x = x;
        r.y = y;
        r.nsada = set;
        r.ncislo = element;
        EXPECT_TRUE(can_create_enviroment(r)) << errormesg;
        return create_enviroment(r);
    }
    // The request comes by value, so whatever the check writes into it is lost here. A case that
    // needs those findings calls can_create_ itself. The explicit empty string matters too:
    // errormesg may still hold text from an earlier call.
    std::string check_human(thumancreate r) { return can_create_human(r) ? "" : errormesg; }
    std::string check_vehicle(tvehiclecreate r) { return can_create_vehicle(r) ? "" : errormesg; }
    // full is handed on as the last argument of can_create_building; the one case that sets it
    // expects the refusal for unknown ground.
    std::string check_building(tbuildingcreate r, bool full = false) {
        int32_t code = 0;
        return can_create_building(r, false, code, full) ? "" : errormesg;
    }
    std::string check_env(uint8_t set, uint8_t element, uint8_t crown = 0) {
        tenviromentcreate r;
        r.x = cx();
        r.y = cy;
        r.nsada = set;
        r.ncislo = element;
        r.nkoruna = crown;
        return can_create_enviroment(r) ? "" : errormesg;
    }
    // Changes a field of a building type for one case.
    template <class T> struct Scoped {
        // A reference into the live type table, so the object must not outlive its case. In a case
        // that returns check_building(...), the result is built while the changed value is in
        // force, and the destructor then puts the old one back.
        T& field;
        T old;
        Scoped(T& f, T v) : field(f), old(f) { field = v; }
        ~Scoped() { field = old; }
    };
};

// Each case builds its own obstacle inside its lambda, so nothing exists on the map until that
// case runs.
TEST_F(CreationChecks, EveryRefusalGivesItsMessage) {
    struct Case {
        const char* expected;
        std::function<std::string()> run;
        bool prefix = false; // an assertion failure carries its place after the text
    };
    const int x = cx(), y = cy;
    const Case cases[] = {
        {"Identifier 'Boss' already used",
         [&] {
             // Identifiers are compared without regard to case: "boss" is taken, so "Boss" is
             // refused, and the message quotes the new spelling. The second human stands three
             // columns away so that the occupied hex can't be the cause.
             thumancreate r = human_at(x, y);
             r.unitcr.nident = "boss";
             create_human(r, false);
             r = human_at(x + 3, y);
             r.unitcr.nident = "Boss";
             return check_human(r);
         }},
        {"Coordinates out of map!", [&] { return check_human(human_at(map->hminx[y], y)); }},
        {"Coordinates out of map!",
         [&] {
             // hmaxy is itself a row of the map's range, yet a crate on it is refused: the edge
             // counts as outside.
             tcratecreate r;
             r.unitcr = at(x, map->hmaxy);
             return can_create_crates(r) ? "" : errormesg;
         }},
        {"Coordinates out of map!", [&] { return check_human(human_at(-4, y)); }},
        {"Cannot create on another object!",
         [&] {
             crate(x, y);
             return check_human(human_at(x, y));
         }},
        {"Cannot enter this vehicle!",
         [&] {
             TQVVehicle* v = vehicle(x, y, 1, 1);
             // The vehicle is set as its own driver, which fills the seat without creating a
             // human.
             v->driver = v;
             return check_human(human_at(x, y));
         }},
        {"Cannot enter this vehicle!",
         [&] {
             TQVVehicle* v = vehicle(x, y, 1, 1);
             v->nastup_vystup = nvlimit + 1; // still boarding
             return check_human(human_at(x, y));
         }},
        {"Only desert warrior can ride mastodont!",
         [&] {
             // In the next test a noble of the same side 2 is accepted on such a mastodont, so the
             // soldier's class is what refuses him.
             vehicle(x, y, chassis_mastodont, controler_desertrider, 2);
             return check_human(human_at(x, y, cl_soldier, 2));
         }},
        {"Cannot create here!",
         [&] {
             human(x, y);
             tcratecreate r;
             r.unitcr = at(x, y);
             return can_create_crates(r) ? "" : errormesg;
         }},
        {"Vehicle out of map!", [&] { return check_vehicle(vehicle_at(map->hminx[y] + 1, y)); }},
        {"Vehicle out of map!",
         [&] {
             // Without a border frame the seven hexes of a behemoth on row 1 are map hexes, but
             // its outer twelve reach beyond row 0.
             for (int r = map->hminy; r <= map->hmaxy; ++r)
                 for (int c = map->hminx[r]; c <= map->hmaxx[r]; ++c)
                     hexes[r][c].typ = hexnormalni;
             // Row 1 - 1 = 0 is still a map row, and the loop above has made its hexes normal; row
             // 1 - 2 = -1 is not. Without the loop the border frame could refuse the inner seven
             // first, with the same message.
             return check_vehicle(vehicle_at(map->hminx[1] + 5, 1, behemoth_chassis, 3));
         }},
        {"Cannot create on another object!",
         [&] {
             building(x + 1, y, 9);
             return check_vehicle(vehicle_at(x, y));
         }},
        {"This vehicle cannot be driven by human",
         [&] {
             // The human stands one row above the one-hex vehicle, not on its hex, and still
             // counts as its would-be driver.
             human(x, y - 1);
             return check_vehicle(vehicle_at(x, y, 1, controler_computer));
         }},
        {"This animal can be rided only by Desert Warrior",
         [&] {
             // The reverse order of the earlier mastodont case: here the human is there first and
             // the vehicle is refused, with a different message.
             human(x, y);
             return check_vehicle(vehicle_at(x, y, chassis_mastodont, controler_desertrider));
         }},
        {"Only one man can drive a vehicle!",
         [&] {
             // One man on the hex and one beside it: both are found as drivers, and the second one
             // causes the refusal.
             human(x, y);
             human(x - 1, y);
             return check_vehicle(vehicle_at(x, y));
         }},
        {"No object of this number!", [&] { return check_vehicle(vehicle_at(x, y, 101)); }},
        {"Building shape error!",
         [&] {
             Scoped<uint8_t> s(defbuildings.buildings[1].size, 1);
             return check_building(building_at(x, y, 1));
         }},
        {"Building definition error: druh=99",
         [&] { return check_building(building_at(x, y, 99)); }},
        {"Cannot link extension to factory", [&] { return check_building(building_at(x, y, 5)); }},
        {"Extension already exist",
         [&] {
             TQVBuilding* factory = building(x + 3, y, 4);
             TQVBuilding* ext = building(x + 6, y - 3, 9);
             // The extension is created as type 9 and then relabelled 5, because a request for
             // type 5 has to find a factory to link to, as the case before shows.
             ext->druh = 5;
             factory->exts[2] = ext;
             // Stands in for the search for a free extension place. It ignores the requested
             // position and always answers with (x, y), facing 3 and this factory.
             CreationHooks.find_ext_pos = [&](int32_t& ex, int32_t& ey, int32_t& facing,
                                              TQVBuilding*& f, int32_t, int32_t) {
                 ex = x;
                 ey = y;
                 facing = 3;
                 f = factory;
                 return true;
             };
             tbuildingcreate r = building_at(x - 5, y + 2, 5);
             int32_t code = 0;
             const bool ok = can_create_building(r, false, code, false);
             EXPECT_EQ(code, 444);
             // Packs both coordinates into one number, column * 100 + row, with row 15 giving the
             // last two digits. The request is moved from (x - 5, y + 2) to (x, y) even though it
             // is refused.
             EXPECT_EQ(r.unitcr.x * 100 + r.unitcr.y, x * 100 + y) << "moved to the slot";
             return ok ? "" : errormesg;
         }},
        {"Oil source not found",
         [&] {
             // The kind of the type, not its number, makes the check look for a source: type 6
             // gives the oil message here and the kelmium message in the next case.
             Scoped<int32_t> s(defbuildings.buildings[6].kind, bud_moil);
             return check_building(building_at(x, y, 6));
         }},
        {"Kelmium source not found",
         [&] {
             Scoped<int32_t> s(defbuildings.buildings[6].kind, bud_mkelmium);
             return check_building(building_at(x, y, 6));
         }},
        {"Cannot build on map border", [&] { return check_building(building_at(x, 0, 1)); }},
        {"Cannot build on map border",
         [&] { return check_building(building_at(map->hmaxx[y] - 1, y, 4)); }},
        {"Cannot build on another unit",
         [&] {
             building(x, y, 9);
             return check_building(building_at(x, y, 1));
         }},
        {"Cannot build on another unit",
         [&] {
             crate(x, y, 4);
             return check_building(building_at(x, y, 1));
         }},
        {"Cannot build on uknown", [&] { return check_building(building_at(x, y, 1), true); }},
        {"Cannot build on environment",
         [&] {
             // A tree refuses the building only because loading is off; the test of buildings
             // below shows it removed when loading is on.
             env(x, y, 1);
             return check_building(building_at(x, y, 1));
         }},
        {"Cannot build on water",
         [&] {
             hexes[y][x].teren = 4;
             return check_building(building_at(x, y, 1));
         }},
        {"Cannot build on this terrain",
         [&] {
             hexes[y][x].teren = 3;
             return check_building(building_at(x, y, 1));
         }},
        {"Cannot build on this terrain",
         [&] {
             // The terrain is left alone here, so the slope by itself leads to the same message as
             // terrain 3.
             hexes[y][x].svah = 24; // slope class 3
             return check_building(building_at(x, y, 1));
         }},
        {"Entrance cannot be on blocking hex",
         [&] {
             // The entrance of type 1 lies one row below the building's position, so blocking that
             // hex refuses the building although its own hex is free.
             hexes[y + 1][x].blokovano = 10;
             return check_building(building_at(x, y, 1));
         }},
        {"Coordinates out of map!",
         [&] {
             tenviromentcreate r;
             r.x = 2;
             r.y = 40;
             r.nsada = 1;
             r.ncislo = 1;
             return can_create_enviroment(r) ? "" : errormesg;
         }},
        {"No object of this number!", [&] { return check_env(101, 1); }},
        {"No object of this number!", [&] { return check_env(1, 1, 3); }},
        {"This set of elements is not defined!", [&] { return check_env(50, 1); }},
        {"Cannot create on another enviroment element!",
         [&] {
             env(x, y, 3);
             return check_env(3, 1);
         }},
        {"Cannot create on a unit!",
         [&] {
             human(x, y);
             return check_env(3, 1);
         }},
        {"Shape error (in_shape)",
         [&] {
             try {
                 // An empty shape makes in_shape throw. Should it return normally, the empty
                 // string below fails the comparison.
                 in_shape({0, 0}, thexshape{});
             } catch (const Exception& e) {
                 return e.Message();
             }
             return std::string();
         }},
        {"Building definition error: druh=0",
         [&] {
             tbuildingcreate r = building_at(x, y, 0);
             try {
                 // Called without the check, so create_building meets the bad type itself. It has
                 // to throw before the unit count rises, or njednotek would not be 0.
                 create_building(r);
             } catch (const Exception& e) {
                 EXPECT_EQ(njednotek, 0) << "nothing half made";
                 return e.Message();
             }
             return std::string();
         }},
        {"UUnits.initialize_human_face: bad sex",
         [&] {
             thumancreate r = human_at(x, y);
             r.ntypxichtu = xichtgeneruj;
             r.npoh = 0;
             try {
                 create_human(r, false);
             } catch (const Exception& e) {
                 return e.Message();
             }
             return std::string();
         },
         true},
    };
    for (const Case& c : cases) {
        const std::string got = c.run();
        if (c.prefix)
            EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected);
        else
            EXPECT_EQ(got, c.expected);
        // Every case gets a fresh fixture, since many leave units, terrain or hooks behind. The
        // SetUp after the last case also gives gtest's own final TearDown something to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(CreationChecks, HumansGetIntoVehiclesAndVehiclesTakeDrivers) {
    const int x = cx(), y = cy;
    TQVVehicle* v = vehicle(x, y, 1, controler_human, 3);
    thumancreate r = human_at(x, y, cl_soldier, 1);
    r.unitcr.nident = "driver";
    // The check stores the vehicle it found in njeuvnitr, and create_human uses that to seat the
    // man, so the same r goes to both.
    ASSERT_TRUE(can_create_human(r));
    EXPECT_EQ(r.njeuvnitr, v);
    TQVHuman* h = create_human(r, false);
    EXPECT_EQ(v->driver, h);
    EXPECT_EQ(v->strana, 1) << "the vehicle takes its driver's side";
    EXPECT_EQ(h->jeuvnitr, v);
    // For a human inside a vehicle, -1 in domovx goes with the vehicle's number in domovy, which
    // is then not a map row.
    EXPECT_EQ(h->domovx, -1);
    EXPECT_EQ(h->domovy, v->cislo);
    EXPECT_EQ(hexes[y][x].jedn, v) << "a human inside is not on the map";

    // A noble may ride a mastodont of a side other than 0.
    TQVVehicle* m = vehicle(x + 6, y, chassis_mastodont, controler_desertrider, 2);
    thumancreate noble = human_at(x + 6, y, cl_noble, 2);
    ASSERT_TRUE(can_create_human(noble)) << errormesg;
    EXPECT_EQ(noble.njeuvnitr, m);

    // A seven-hex vehicle over a tree is accepted; over one human it takes him as its driver.
    env(x, y + 6, 1);
    tvehiclecreate over_tree = vehicle_at(x, y + 6, 3);
    EXPECT_TRUE(can_create_vehicle(over_tree)) << errormesg;
    // He stands one column beside the vehicle's centre, within its seven hexes, so a driver is
    // found on the outer hexes too.
    TQVHuman* walker = human(x + 1, y - 6);
    tvehiclecreate over_man = vehicle_at(x, y - 6, 3);
    ASSERT_TRUE(can_create_vehicle(over_man));
    EXPECT_EQ(over_man.nbuderidic, walker);
    EXPECT_EQ(errormesg, "");
    TQVVehicle* tank = create_vehicle(over_man);
    EXPECT_EQ(walker->jeuvnitr, tank);

    // Not placed: nothing is looked at.
    thumancreate away = human_at(-50, -50);
    away.unitcr.nplaced = false;
    // Set to true beforehand so that the check is seen to reset it, even for a human who isn't
    // placed.
    away.nplizi = true;
    EXPECT_TRUE(can_create_human(away));
    EXPECT_FALSE(away.nplizi);
    tvehiclecreate none = vehicle_at(x, y);
    none.chas = 0;
    errormesg = "kept";
    // A false result doesn't promise a fresh message: after this refusal errormesg still holds the
    // older text.
    EXPECT_FALSE(can_create_vehicle(none));
    EXPECT_EQ(errormesg, "kept") << "no chassis gives no message";
}

TEST_F(CreationChecks, BuildingsOverUnitsThatMayStepAsideAndOverTreesWhileLoading) {
    const int x = cx(), y = cy;
    attitudes[1][1] = att_friend;
    TQVHuman* friendly = human(x, y);
    friendly->zavazeni = zavazivolny; // idle: it may step aside
    // The same request goes through several checks in a row, so each has to overwrite LzeUhnout
    // and nbudetvar from the one before.
    tbuildingcreate r = building_at(x, y, 4);
    int32_t code = 0;
    errormesg = "before";
    EXPECT_FALSE(can_create_building(r, true, code, false));
    // False together with LzeUhnout means the body is blocked only by units that can move off;
    // nbudetvar then gives the hexes to clear.
    EXPECT_TRUE(r.LzeUhnout);
    ASSERT_NE(r.nbudetvar, nullptr);
    EXPECT_EQ(r.nbudetvar->count, 4) << "the factory's body";
    EXPECT_EQ(errormesg, "before") << "the caller may clear the hexes and try again";

    // An enemy, or a unit that is not ready, will not step aside.
    attitudes[1][1] = att_enemy;
    EXPECT_FALSE(can_create_building(r, true, code, false));
    EXPECT_FALSE(r.LzeUhnout);
    EXPECT_EQ(r.nbudetvar, nullptr);
    EXPECT_EQ(errormesg, "Cannot build on another unit");
    attitudes[1][1] = att_friend;
    // The attitude is friendly again, so only readiness can refuse now.
    CreationHooks.unit_ready = [](const TQVUnit&) { return false; };
    EXPECT_FALSE(can_create_building(r, true, code, false));
    EXPECT_EQ(errormesg, "Cannot build on another unit");
    CreationHooks.unit_ready = nullptr;

    // The unit being ordered to build is no obstacle.
    ActiveUnit = friendly;
    // A new request, so the null nbudetvar below can't be left over from an earlier check.
    tbuildingcreate own = building_at(x, y, 4);
    EXPECT_TRUE(can_create_building(own, false, code, false)) << errormesg;
    EXPECT_EQ(own.nbudetvar, nullptr);
    ActiveUnit = nullptr;

    // While a game loads a tree gives way.
    env(x, y + 5, 1);
    ASSERT_EQ(nprekazek, 1);
    const tprekazka* tree = hexes[y + 5][x].prek;
    // The object layer takes back the tree's picture registrations.
    int tree_gone = 0, other_gone = 0;
    // The hook is global and the replacement captures locals by reference, so the old one must be
    // back before the test ends. The tree is compared by address only and never read after its
    // removal.
    const auto saved_gone = UnitStateHooks.obj_draw_prekazka_chcipla;
    UnitStateHooks.obj_draw_prekazka_chcipla = [&](void* o) {
        ++(o == tree ? tree_gone : other_gone);
    };
    loading = true;
    tbuildingcreate depot = building_at(x, y + 5, 1);
    // The check itself removes the tree: no create call follows, yet the count drops from 1 to 0
    // and the hex is emptied.
    EXPECT_TRUE(can_create_building(depot, false, code, false)) << errormesg;
    UnitStateHooks.obj_draw_prekazka_chcipla = saved_gone;
    EXPECT_EQ(nprekazek, 0);
    EXPECT_EQ(hexes[y + 5][x].prek, nullptr);
    EXPECT_EQ(tree_gone, 1);
    EXPECT_EQ(other_gone, 0);
}

TEST_F(CreationChecks, AVehicleReadFromAStreamIsRefusedOnlyByTheHexesItCovers) {
    // A one-hex vehicle's moves let it stop beside a crate, a building or another vehicle, and a
    // saved game holds it there; a new vehicle needs its six neighbours clear.
    ASSERT_EQ(defvehicles.chassis[1].unit_size, velikost1);
    ASSERT_EQ(defvehicles.chassis[3].unit_size, velikost7);
    const int x = cx(), y = cy;
    // The crate at x + 1 and the vehicle at x + 5 serve all the cases, which only check and create
    // nothing. With dx 4 the request lies at x + 4, next to the vehicle and three columns from the
    // crate; with dx 0 and chassis 3 the seven hexes reach x + 1 and so cover the crate.
    crate(x + 1, y);
    vehicle(x + 5, y, 1, controler_computer);
    struct Case {
        const char* what;
        int dx, dy, chassis;
        bool loading;
        const char* expected;
    };
    const Case cases[] = {
        {"beside a crate, new", 0, 0, 1, false, "Cannot create on another object!"},
        {"beside a crate, read", 0, 0, 1, true, ""},
        {"beside a vehicle, read", 4, 0, 1, true, ""},
        {"on the crate, read", 1, 0, 1, true, "Cannot create on another object!"},
        {"seven hexes over the crate, read", 0, 0, 3, true, "Cannot create on another object!"},
    };
    for (const Case& c : cases) {
        loading = c.loading;
        EXPECT_EQ(check_vehicle(vehicle_at(x + c.dx, y + c.dy, c.chassis, controler_computer)),
                  c.expected)
            << c.what;
    }
    // loading is global and the last case left it true.
    loading = false;
}

} // namespace
} // namespace kelm

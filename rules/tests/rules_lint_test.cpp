// The rules lint: every rules file the build ships is loaded, in every mode, from the packed demo
// archives, so a broken file fails with its file, line and message. A rules file that no mode
// would read fails too, and so does a name one rules entry gives another that leads nowhere: a
// section missing or skipped, a hex template the unit sizes in use need, a sprite set, a
// technology, a building upgrade.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/exception.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "platform/tests/support/test_paths.h"
#include "rules/bio_rules.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_globals.h"
#include "rules/gameinit.h"
#include "rules/hex_math.h"
#include "rules/media_rules.h"
#include "rules/name_tables.h"
#include "rules/people_rules.h"
#include "rules/rule_lookups.h"
#include "rules/tech_rules.h"
#include "rules/unit_predicates.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace kelm {
namespace {

class RulesLint : public testing::Test {
protected:
    void SetUp() override {
        SetExeDir(kelm::test::BuiltGameDir());
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        GamePak->AddPakFile("data5", false, -1);
        kelm::test::BindGameFileHooks();
    }
    void TearDown() override {
        free_gameinit();
        reset_gameinit();
        Multiplayer = false;
        skirmish = false;
        FreeGamePaks();
        ResetGameFileHooks();
    }
    // Loads in a mode and reports the file and line of any error.
    void LoadIn(bool multi, bool skirm) {
        Multiplayer = multi;
        skirmish = skirm;
        try {
            read_gameinit();
        } catch (const Exception& e) {
            // Message(), not what(): a message may hold the end-of-file word (code 0).
            ADD_FAILURE() << "mode " << int(GameInit_CurrentMode()) << ": " << GameInit_FileName
                          << ": " << e.Message() << " (reader at line " << rules_text_file.line
                          << ")";
        } catch (const std::exception& e) {
            ADD_FAILURE() << "mode " << int(GameInit_CurrentMode()) << ": " << GameInit_FileName
                          << ": " << e.what() << " (reader at line " << rules_text_file.line << ")";
        }
    }
};

// The game knows some terrain kinds by number: 4 and 5 are water (fish swim there, nothing is
// built there, a shell splashes), 3 and 6 take no building, 8 is swamp. The shipped grounds must
// sit on those numbers, or the demo's rock would be water and its road a lake.
TEST_F(RulesLint, TheShippedGroundsSitOnTheTerrainKindsTheGameKnows) {
    LoadIn(false, false);
    const struct {
        int32_t kind;
        const char* name;
    } cases[] = {{3, "Rock"}, {4, "Water"}, {5, "Shallows"}, {6, "Cliff"}, {8, "Swamp"}};
    for (const auto& c : cases)
        EXPECT_EQ(defgrounds.grounds[size_t(c.kind)].name, c.name) << "ground " << c.kind;
    EXPECT_EQ(nartab[3], 0) << "rock is not walked";
    EXPECT_EQ(nartab[4], 0) << "deep water is not walked";
    EXPECT_GT(nartab[5], nartab[1]) << "shallows are waded, slower than meadow";
    EXPECT_EQ(nartab[6], 0) << "a cliff is not walked";
}

TEST_F(RulesLint, EveryModeLoadsTheShippedRules) {
    LoadIn(false, false);
    EXPECT_EQ(defsides.sides[1].name, "Azure");
    EXPECT_GE(nsides, 2);
    EXPECT_GE(ngrounds, 3);
    EXPECT_GE(ngrasstypes, 2);
    EXPECT_EQ(nnations, 3);
    EXPECT_GE(nclasses, 4);
    EXPECT_GE(nbuildings, 3);
    EXPECT_EQ(defbuildings.buildings[3].upgraded_from, bud_lab1);
    EXPECT_GT(defbuildings.buildings[1].nphases, 0) << "the animation file is loaded";
    EXPECT_GE(nchassis, 1);
    EXPECT_GE(nengines, 1);
    EXPECT_GE(ncontrols, 1);
    EXPECT_GE(nweapons, 1);
    EXPECT_GE(nenviroments, 1);
    EXPECT_GT(defenviroments.enviroments[1].shapes[1].count, 0) << "env_shapes kept";
    EXPECT_GT(defml.nerv_base, 0);
    EXPECT_GE(ntechs, 1);
    EXPECT_GE(ntechgroups, 1);
    EXPECT_GE(nupgrades, 1);
    EXPECT_GT(defshapes[1].count, 0);
    EXPECT_GT(defNatNamesFreq[MaxNationality][3][5], 0);
    EXPECT_GE(ndefExplosions, 1);
    EXPECT_GE(defExclamationsCount, 1);
    EXPECT_GE(defVoicesCount, 1);
    EXPECT_GE(nmusic, 1);
    EXPECT_EQ(HackDelay, 150);
    EXPECT_EQ(defTechNames[10], u"Laser");
    EXPECT_EQ(defBuildNames[bud_depot], u"Depot");
    EXPECT_EQ(defVehicleNames[3][12], u"Cargo bay");
    EXPECT_EQ(exclamation_subtitle("OK"), u"Order done.");

    LoadIn(false, true);
    EXPECT_EQ(defsides.sides[1].name, "Skirmisher_Azure");
    EXPECT_EQ(get_gameinit_filename("sides.txt", false), "data\\skirmish\\gameinit\\sides.txt");
    EXPECT_EQ(HackDelay, 120);
    EXPECT_EQ(RecycleRatio, 0.7);

    LoadIn(true, false);
    EXPECT_EQ(get_gameinit_filename("buildings.txt", false),
              "data\\multiplayer\\gameinit\\buildings.txt");
    EXPECT_EQ(get_gameinit_filename("sides.txt", false), "data\\gameinit\\sides.txt");
    EXPECT_EQ(defsides.sides[1].name, "Azure") << "the common sides in multiplayer";

    LoadIn(true, true);
    EXPECT_EQ(defsides.sides[1].name, "Azure") << "skirmish copies only without multiplayer";
}

TEST_F(RulesLint, EveryShippedRulesFileIsOneTheLoaderReads) {
    std::set<std::string> known;
    for (const char* n : GameInitFiles)
        known.insert(AsciiLower(n) + ".txt");
    for (const char* n : UnicodeGameInitFiles)
        known.insert(AsciiLower(n) + ".wri");
    known.insert("buildings_anim.bin");
    known.insert("customanimation.txt");
    const std::string folders[] = {"data\\gameinit\\", "data\\multiplayer\\gameinit\\",
                                   "data\\skirmish\\gameinit\\"};
    int common = 0;
    for (size_t i = 0; i < GamePak->Files.Count(); ++i) {
        const std::string name = AsciiLower(GamePak->Files[i].Name());
        for (const std::string& folder : folders) {
            if (name.rfind(folder, 0) != 0) continue;
            const std::string rest = name.substr(folder.size());
            if (rest.find('\\') != std::string::npos) continue;
            EXPECT_TRUE(known.count(rest)) << name << " is read by no mode";
            // The custom animations are a table of their own, beside the list.
            if (folder == folders[0] && rest != "customanimation.txt" && rest.size() > 4 &&
                rest.substr(rest.size() - 4) == ".txt")
                ++common;
        }
    }
    EXPECT_EQ(common, 24) << "every file of the list exists in the common folder";
}

using THexList = std::vector<std::pair<int32_t, int32_t>>;

THexList PointsOf(const thexshape& shape) {
    THexList out;
    for (const tshortpoint& p : shape.points)
        out.emplace_back(p.x, p.y);
    return out;
}

THexList Sorted(THexList list) {
    std::sort(list.begin(), list.end());
    return list;
}

// The hexes whose least distance to the body is `ring` (0: the body itself).
THexList RingAround(const THexList& body, int32_t ring) {
    THexList out;
    for (int32_t y = -8; y <= 8; ++y)
        for (int32_t x = -8; x <= 8; ++x) {
            int32_t least = 1000;
            for (const auto& [bx, by] : body)
                least = std::min(least, vzdalenost(x, y, bx, by));
            if (least == ring) out.emplace_back(x, y);
        }
    return out;
}

// Bodies at facing 0 (direction 0 is (0, -1), so the hex behind is (0, 1)): a seven-hex body is
// a hex and its neighbours, a ten-hex one adds the three hexes around the hex behind, a
// nineteen-hex one is every hex up to two steps out.
THexList Body(int32_t size) {
    const THexList centre{{0, 0}};
    if (size == velikost19) {
        THexList body;
        for (int32_t ring = 0; ring <= 2; ++ring)
            for (const auto& hex : RingAround(centre, ring))
                body.push_back(hex);
        return body;
    }
    THexList body = centre;
    for (const auto& hex : RingAround(centre, 1))
        body.push_back(hex);
    if (size == velikost10)
        for (const auto& hex : THexList{{-1, 1}, {0, 2}, {1, 2}})
            body.push_back(hex);
    return body;
}

TEST_F(RulesLint, EverySectionIsReadAndNoneSkipped) {
    LoadIn(false, false);
    const std::set<std::string> read(GameInit_SectionsRead.begin(), GameInit_SectionsRead.end());
    for (const char* section : {"OBJECTS",         "SIDES",          "GROUNDS",
                                "GRASS",           "NATIONS",        "PEOPLE",
                                "BUILDINGS",       "BUILDINGS_ANIM", "BUILDINGS_EFECTS",
                                "VEHICLES",        "ENVIROMENTS",    "MICROLOGIC",
                                "TECHNOLOGIES",    "UPGRADES",       "SHAPES",
                                "BIOGRAPHIES",     "EXPLOSIONS",     "EXCLAMATIONS",
                                "VOICES",          "MUSIC",          "GAME",
                                "CUSTOMPARTICLES", "TECHGROUP"})
        EXPECT_TRUE(read.count(section)) << section << " is in no shipped rules file";
    EXPECT_TRUE(GameInit_SectionsSkipped.empty())
        << "skipped as unknown: " << testing::PrintToString(GameInit_SectionsSkipped);
}

// The hex templates the code reads for the unit sizes of the shipped chassis: the seven- and
// ten-hex bodies and the rings around the ten- and nineteen-hex bodies.
TEST_F(RulesLint, TheHexTemplatesMatchTheUnitSizesInUse) {
    LoadIn(false, false);
    std::set<int32_t> sizes;
    for (int32_t c = 1; c <= nchassis; ++c)
        if (!defvehicles.chassis[static_cast<size_t>(c)].name.empty())
            sizes.insert(defvehicles.chassis[static_cast<size_t>(c)].unit_size);
    for (int32_t size : {velikost7, velikost10, velikost19})
        EXPECT_TRUE(sizes.count(size)) << "the demo has a chassis of size " << size;

    EXPECT_EQ(Sorted(PointsOf(defshapes[shape_vehicle7])), Sorted(Body(velikost7)));
    EXPECT_EQ(Sorted(PointsOf(defshapes[shape_vehicle10])), Sorted(Body(velikost10)));
    const int32_t okoli10[] = {shape_okoli10_1, shape_okoli10_2, shape_okoli10_3};
    for (int32_t ring = 1; ring <= 3; ++ring)
        EXPECT_EQ(Sorted(PointsOf(defshapes[okoli10[ring - 1]])),
                  Sorted(RingAround(Body(velikost10), ring)))
            << "ring " << ring << " around the ten-hex body";
    EXPECT_EQ(Sorted(PointsOf(defshapes[shape_okoli19_1])),
              Sorted(RingAround(Body(velikost19), 1)));
    // The second ring is the table of the hexes two out from a ten-hex body, in its order.
    const THexList okoli24{{0, -3}, {1, -2},  {2, -1},  {3, 0},   {3, 1},   {3, 2},  {3, 3},
                           {3, 4},  {2, 4},   {1, 4},   {0, 4},   {-1, 3},  {-2, 2}, {-3, 1},
                           {-3, 0}, {-3, -1}, {-3, -2}, {-3, -3}, {-2, -3}, {-1, -3}};
    EXPECT_EQ(PointsOf(defshapes[shape_okoli10_2]), okoli24);
}

// A vehicle sent to be recycled drives up to four hexes out along the factory's axis, the offset
// (1, 0) turned to its facing (a ten-hex one also five out, facing as the factory), and drives in
// only when the factory is in the ring two hexes round it (two or three for a ten-hex one). So in
// every mode each factory's body, at facing 0, lies in that ring and clear of the vehicle's body.
TEST_F(RulesLint, EveryFactoryCanBeDrivenIntoFromItsAxis) {
    struct Stand {
        int32_t size, x, facing, nearest, farthest;
    };
    const Stand stands[] = {{velikost7, 4, 3, 2, 2},
                            {velikost7, 4, 0, 2, 2},
                            {velikost10, 4, 3, 2, 3},
                            {velikost10, 5, 0, 2, 3}};
    for (const auto& [multi, skirm] : {std::pair{false, false}, std::pair{false, true},
                                       std::pair{true, false}, std::pair{true, true}}) {
        LoadIn(multi, skirm);
        int32_t factories = 0;
        for (int32_t b = 1; b <= nbuildings; ++b) {
            const tdefbuilding& d = defbuildings.buildings[static_cast<size_t>(b)];
            if (d.NAME.empty() || d.kind != bud_factory) continue;
            ++factories;
            const THexList shape = PointsOf(d.shape);
            for (const Stand& st : stands) {
                SCOPED_TRACE(testing::Message() << "multiplayer " << multi << ", skirmish " << skirm
                                                << ", " << d.NAME << ", size " << st.size << " at ("
                                                << st.x << ", 0) facing " << st.facing);
                // The body at facing 0, turned half round when the vehicle faces 3.
                THexList body;
                for (auto [bx, by] : Body(st.size))
                    body.emplace_back(st.x + (st.facing == 3 ? -bx : bx),
                                      st.facing == 3 ? -by : by);
                bool touches = false;
                for (const auto& [x, y] : shape) {
                    EXPECT_EQ(std::count(body.begin(), body.end(), std::pair{x, y}), 0)
                        << "the vehicle stands on the factory's hex " << x << ' ' << y;
                    const int32_t r = vzdalenost(st.x, 0, x, y);
                    touches = touches || (r >= st.nearest && r <= st.farthest);
                }
                EXPECT_TRUE(touches) << "no hex of the factory is next to the vehicle";
            }
        }
        EXPECT_GE(factories, 1) << "multiplayer " << multi << ", skirmish " << skirm;
    }
}

TEST_F(RulesLint, EverySpriteSetTheRulesNameIsShipped) {
    std::vector<std::string> particles;
    AddParticleImageHook = [&](const std::string& name) { particles.push_back(name); };
    LoadIn(false, false);
    AddParticleImageHook = nullptr;
    for (int32_t c = 1; c <= nclasses; ++c) {
        const tdefclass& cls = defhumans.classes[static_cast<size_t>(c)];
        if (cls.name.empty()) continue;
        bool any = false;
        for (int n = 0; n <= 3; ++n)
            for (int g = 1; g <= 2; ++g) {
                if (cls.symbols[n][g].empty()) continue;
                any = true;
                EXPECT_TRUE(cls.defined[n][g])
                    << cls.name << ": people\\" << cls.symbols[n][g] << ".gmz is not shipped";
            }
        EXPECT_TRUE(any) << cls.name << " names no sprite set";
    }
    // The obstacles' sets: trees and boulders need their set and palette; a tree its shadow.
    bool any_obstacle = false;
    for (int32_t k = 1; k <= nenviroments; ++k) {
        const tdefenviroment& e = defenviroments.enviroments[static_cast<size_t>(k)];
        if (e.envtype < env_single_tree || e.envtype > env_boulder_shadow) continue;
        any_obstacle = true;
        const std::string base = "enviroment\\" + defenviroments.enviroment_symbol + "-" + e.name;
        EXPECT_TRUE(DoesGamePakFileExist(base + ".gmz") && DoesGamePakFileExist(base + ".p16"))
            << base << " is not shipped";
        if (e.envtype != env_boulder) {
            EXPECT_TRUE(DoesGamePakFileExist(base + ".gms")) << base << ".gms is not shipped";
        }
    }
    EXPECT_TRUE(any_obstacle);
    // The muzzle flashes of the weapons' fire symbols.
    for (const std::string& fire : defvehicles.fires) {
        if (fire.empty()) continue;
        EXPECT_TRUE(DoesGamePakFileExist("efects\\fires\\" + fire + ".gma"))
            << "efects\\fires\\" << fire << ".gma is not shipped";
    }
    EXPECT_FALSE(particles.empty());
    for (const std::string& name : particles) {
        const std::string base = "efects\\" + name;
        EXPECT_TRUE(DoesGamePakFileExist(base + ".gma") ||
                    (DoesGamePakFileExist(base + ".gmz") && DoesGamePakFileExist(base + ".p16")))
            << base << " is not shipped";
    }
}

// Every technology, building kind and wheel one entry names is defined, and every technology has
// its display name.
TEST_F(RulesLint, EveryTechnologyUpgradeAndPartNamedIsDefined) {
    for (bool multi : {false, true}) {
        LoadIn(multi, false);
        auto tech = [](int32_t t) {
            return t == 0 ||
                   (t >= 1 && t <= ntechs && !deftechs[static_cast<size_t>(t)].NAME.empty());
        };
        for (int32_t t = 1; t <= ntechs; ++t) {
            const tdeftech& d = deftechs[static_cast<size_t>(t)];
            if (d.NAME.empty()) continue;
            EXPECT_TRUE(tech(d.req1) && tech(d.req2)) << "technology " << d.NAME << " requires";
            EXPECT_FALSE(defTechNames[static_cast<size_t>(t)].empty()) << d.NAME << " has no name";
        }
        for (int32_t g = 1; g <= ntechgroups; ++g)
            for (int32_t i = 1; i <= deftechgroups[static_cast<size_t>(g)].Count; ++i)
                EXPECT_TRUE(
                    tech(deftechgroups[static_cast<size_t>(g)].Techs[static_cast<size_t>(i)]))
                    << "group " << g;
        for (int32_t u = 1; u <= nupgrades; ++u)
            for (int32_t l = 1; l <= 3; ++l)
                EXPECT_TRUE(tech(defupgrades[static_cast<size_t>(u)].tech[static_cast<size_t>(l)]))
                    << "upgrade " << u << " level " << l;
        // Upgrades name building kinds: a type of the same nation must have the kind named.
        auto kind_exists = [](int32_t kind, uint8_t nation) {
            for (int32_t a = 1; a <= nbuildings; ++a) {
                const tdefbuilding& d = defbuildings.buildings[static_cast<size_t>(a)];
                if (!d.NAME.empty() && d.kind == kind && d.nation == nation) return true;
            }
            return false;
        };
        for (int32_t b = 1; b <= nbuildings; ++b) {
            const tdefbuilding& d = defbuildings.buildings[static_cast<size_t>(b)];
            if (d.NAME.empty()) continue;
            EXPECT_TRUE(tech(d.tech)) << d.NAME;
            EXPECT_TRUE(d.upgraded_to == -1 || kind_exists(d.upgraded_to, d.nation))
                << d.NAME << " upgrades to kind " << d.upgraded_to << ", which has no type";
            EXPECT_TRUE(d.upgraded_from == -1 || kind_exists(d.upgraded_from, d.nation))
                << d.NAME << " upgrades from kind " << d.upgraded_from << ", which has no type";
        }
        for (int32_t c = 1; c <= nchassis; ++c) {
            const tdefchassis& d = defvehicles.chassis[static_cast<size_t>(c)];
            if (d.name.empty()) continue;
            EXPECT_TRUE(tech(d.tech)) << d.name;
            for (uint8_t w : d.wheels)
                EXPECT_TRUE(w == 0 || w <= nwheels) << d.name << " wheel " << int(w);
        }
        for (int32_t e = 1; e <= nengines; ++e)
            EXPECT_TRUE(tech(defvehicles.engines[static_cast<size_t>(e)].tech)) << "engine " << e;
        for (int32_t c = 1; c <= ncontrols; ++c)
            EXPECT_TRUE(tech(defvehicles.controls[static_cast<size_t>(c)].tech)) << "control " << c;
        for (int32_t w = 1; w <= nweapons; ++w)
            EXPECT_TRUE(tech(defvehicles.weapons[static_cast<size_t>(w)].tech)) << "weapon " << w;
    }
}

// Every upgrade the unit statistics read is defined in every mode, and those they divide by are
// above 0 at every level; so are the timings the fire-rate upgrades divide by.
TEST_F(RulesLint, TheStatisticsFindEveryUpgradeTheyRead) {
    const std::vector<int32_t> read = {1,  3,  4,  5,  7,  9,  10, 11, 12, 13, 14,
                                       15, 16, 17, 18, 20, 21, 22, 23, 26, 27, 28,
                                       30, 31, 32, 33, 34, 43, 44, 48, 49, 50};
    for (auto [multi, skirm] : {std::pair{false, false}, {true, false}, {false, true}}) {
        LoadIn(multi, skirm);
        for (int32_t n : read) {
            const tdefupgrade& u = defupgrades[static_cast<size_t>(n)];
            EXPECT_TRUE(u.defined && n <= nupgrades) << "upgrade " << n << " is not defined";
            if (is_divisor_upgrade(n)) {
                for (int32_t v : u.values)
                    EXPECT_GT(v, 0) << "upgrade " << n << " divides";
            }
        }
        for (int32_t w = 1; w <= nweapons; ++w) {
            const tdefweapon& d = defvehicles.weapons[static_cast<size_t>(w)];
            const int32_t base = d.base_weapon == 0 ? w : d.base_weapon;
            if (d.canattack && (base == 2 || base == 24 || base == 42 || base == 6 || base == 46)) {
                EXPECT_GT(d.attack.aiming_time + d.attack.firing_time, 0) << "weapon " << w;
            }
        }
        EXPECT_GT(max_distance, 0);
        EXPECT_GE(consumption_max, consumption_min);
        free_gameinit();
    }
}

// Every upgrade the game divides by is defined in every mode and refused at 0 by the loader, so a
// shipped rules file cannot leave one at 0: 1, 3, 8, 22, 36 and 37 at every level.
TEST_F(RulesLint, EveryDivisorUpgradeIsDefinedAboveZero) {
    for (int32_t n : {1, 3, 8, 22, 36, 37})
        EXPECT_TRUE(is_divisor_upgrade(n)) << "upgrade " << n << " divides";
    for (auto [multi, skirm] : {std::pair{false, false}, {true, false}, {false, true}}) {
        LoadIn(multi, skirm);
        for (int32_t n : divisor_upgrades) {
            const tdefupgrade& u = defupgrades[static_cast<size_t>(n)];
            EXPECT_TRUE(u.defined && n <= nupgrades) << "upgrade " << n << " is not defined";
            for (int32_t v : u.values) {
                EXPECT_GT(v, 0) << "upgrade " << n << " divides";
                EXPECT_LE(v, divisor_upgrade_max(n)) << "upgrade " << n;
            }
        }
        free_gameinit();
    }
}

// A weapon the rules give an attack fires: its base weapon is not one of those that never fire
// (1, 11, 12, 13, 15, 30, 32, 49, 51, 52, 55), and neither is the weapon of a bunker or turret.
TEST_F(RulesLint, EveryArmedWeaponCanFire) {
    for (auto [multi, skirm] : {std::pair{false, false}, {true, false}, {false, true}}) {
        LoadIn(multi, skirm);
        int armed = 0;
        for (int32_t w = 1; w <= nweapons; ++w) {
            if (!defvehicles.weapons[static_cast<size_t>(w)].canattack) continue;
            ++armed;
            EXPECT_FALSE(in_weap_no_attack(getBaseWeapon(w))) << "weapon " << w << " never fires";
        }
        EXPECT_GE(armed, 1);
        for (int32_t b = 1; b <= nbuildings; ++b) {
            const tdefbuilding& d = defbuildings.buildings[static_cast<size_t>(b)];
            if (d.kind != bud_bunker && d.kind != bud_turret) continue;
            EXPECT_GT(d.weapon, 1) << "building " << b << ": weapons 0 and 1 are none";
            EXPECT_FALSE(in_weap_no_attack(d.weapon)) << "building " << b << " never fires";
        }
        free_gameinit();
    }
}

// An armed weapon's attack type is one whose shot rhythm takes shots for what carries it: a vehicle
// fires types 0, 1, 2, 4, 6-12, 19 and 23, a bunker or turret types 1, 2, 4, 6-10 and 23. A type
// outside these (a bunker's type 0, say) aims and never shoots.
TEST_F(RulesLint, EveryArmedWeaponsAttackTypeShoots) {
    const std::set<int32_t> vehicle = {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 19, 23};
    const std::set<int32_t> building = {1, 2, 4, 6, 7, 8, 9, 10, 23};
    for (auto [multi, skirm] : {std::pair{false, false}, {true, false}, {false, true}}) {
        LoadIn(multi, skirm);
        for (int32_t w = 1; w <= nweapons; ++w) {
            const tdefweapon& d = defvehicles.weapons[static_cast<size_t>(w)];
            if (!d.canattack) continue;
            EXPECT_TRUE(vehicle.count(d.attack.anim_type))
                << "weapon " << w << ": attack type " << int(d.attack.anim_type);
        }
        for (int32_t b = 1; b <= nbuildings; ++b) {
            const tdefbuilding& d = defbuildings.buildings[static_cast<size_t>(b)];
            if ((d.kind != bud_bunker && d.kind != bud_turret) || d.weapon < 1 ||
                d.weapon > nweapons)
                continue;
            const int32_t type =
                defvehicles.weapons[static_cast<size_t>(d.weapon)].attack.anim_type;
            EXPECT_TRUE(building.count(type))
                << "building " << b << ", weapon " << d.weapon << ": attack type " << type;
        }
        free_gameinit();
    }
}

// The save-game picture templates the screenshots fill: 16-bit TGA images whose pixels the file
// holds in full.
TEST_F(RulesLint, TheSaveTemplatesAreWholeSixteenBitPictures) {
    for (const char* name : {"Interface\\SaveTemplate.tga", "Interface\\SaveTemplate1024.tga"}) {
        int32_t size = 0;
        const auto bytes = GamePakGetMemAndReadFile_RS(name, size);
        ASSERT_TRUE(bytes) << name;
        ASSERT_GE(bytes->size(), 18u) << name;
        const size_t w = (*bytes)[12] | (*bytes)[13] << 8, h = (*bytes)[14] | (*bytes)[15] << 8;
        EXPECT_EQ((*bytes)[16], 16) << name;
        EXPECT_GT(w * h, 0u) << name;
        EXPECT_EQ(bytes->size(), 18 + 2 * w * h) << name;
    }
}

} // namespace
} // namespace kelm

// The saved game archive of the demo mission: what a save holds and where it goes, the same
// bytes after loading and saving again, the dialogue log's file, the quick-restart copy, a failed
// save that keeps the old one, and damaged saves refused with the load error.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_writer.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/startup/global_init.h"
#include "core/text/file_helpers.h"
#include "core/text/keyword_stream.h"
#include "map/bases.h"
#include "map/craters.h"
#include "map/fog_objects.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_destruction.h"
#include "pictures/color_profile.h"
#include "pictures/ground_sectors.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/unit_identifiers.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/control/saved_sections.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "units/attacks.h"
#include "units/unit_sim_state.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// The names of the entries whose bytes differ, or that only one archive holds.
std::vector<std::string> differing(const std::map<std::string, std::vector<uint8_t>>& a,
                                   const std::map<std::string, std::vector<uint8_t>>& b) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) out.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) out.push_back(name);
    return out;
}

// Every entry of an archive, by name.
std::map<std::string, std::vector<uint8_t>> entries(const std::string& archive) {
    std::string stem = archive.substr(0, archive.size() - 4);
    TPak pak("TestPak", "", "|" + stem);
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& item : pak.Files) {
        auto body = pak.GetMemAndReadFile(item.Name());
        out[item.Name()] = body ? *body : std::vector<uint8_t>{};
    }
    return out;
}

class SavedGame : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        test::BindGameFileHooks();
        game_ = std::make_unique<THeadlessGame>(kelm::test::BuiltGameDir());
    }
    static void TearDownTestSuite() { game_.reset(); }

protected:
    test::TempFolder temp;
    std::string saved_profiles;

    void SetUp() override {
        saved_profiles = ProfilesPath;
        ProfilesPath = temp.Path().string() + "/UserProfiles/";
        StateSectionHooks.bases = {save_bases, load_bases};
        StateSectionHooks.see_area = {save_see_area, load_see_area};
        StateSectionHooks.attacks = {save_attacks, load_attacks};
        StateSectionHooks.coldmeat = {save_coldmeat, load_coldmeat};
        StateSectionHooks.fogobj = {save_fogobj, load_fogobj};
        StateSectionHooks.craters = {save_craters_new, load_craters_new};
        MicrologicHooks.get = micrologic_get;
        MicrologicHooks.set = micrologic_set;
        was_quicksaved = false;
        Start();
    }
    void TearDown() override {
        Fresh(1);
        close_session();
        StateSectionHooks = {};
        MicrologicHooks = {};
        SavedGameHooks = {};
        InitDialogsLog();
        ProfilesPath = saved_profiles;
    }
    // A fresh session: the lists a session keeps beside its units emptied too.
    static void Fresh(int32_t seed) {
        clear_saved_lists();
        prepare_session(seed);
    }
    // The demo mission with something in every list a save carries.
    void Start() {
        Fresh(1);
        load_mission("demo", true);
        for (int32_t t = 0; t < 3; ++t)
            run_tick();
        reg_see_area(1, 20, 20, 5, 40, false);
        reg_see_area(-1, 30, 22, 3, 0, true);
        AddAttack(tick + 5, 1, jednotky[3], {0, 10, 0, 0}, 25, 25, 2, 3, 1);
        AddAttack(tick + 9, 4, nullptr, {0, 0, 7, 0}, 26, 25, 1, -1, -1);
        tmeatcreate m;
        m.hex_x = 12;
        m.hex_y = 14;
        m.strana = 2;
        m.stari = 17;
        m.colorkod = "3abc";
        create_coldmeat(m);
        m.hex_x = 13;
        create_coldmeat(m);
        DialogsLog = {{u"Ahoj", 1, 2, 3, 4}, {u"", 0, 0, 0, -1}};
    }
    std::string Saves() { return GameSavesFolder(); }
    void Load(const std::string& archive) {
        Fresh(7);
        load_game_archive(archive, false);
    }

    static inline std::unique_ptr<THeadlessGame> game_;
};

TEST_F(SavedGame, ASaveLoadedAndSavedAgainHoldsTheSameBytes) {
    ASSERT_TRUE(save_game("first", "")) << LastSaveError;
    const std::string a = Saves() + "first.qvp";
    const auto before = entries(a);
    for (const char* name : {"description.txt", "map.bin2", "nodes.bin", "sail.txt", "dialogs.bin"})
        EXPECT_TRUE(before.count(name)) << name;
    EXPECT_FALSE(fs::exists(Saves() + "temp"));
    const std::string description(before.at("description.txt").begin(),
                                  before.at("description.txt").end());
    EXPECT_EQ(description,
              "SAVE\r\n  ANIMTREES MISSION demo\r\n  \"\"\r\n  \"\"\r\n  MAP map.txt\r\n"
              "  SAIL sail.txt\r\n  DIALOGS dialogs.bin\r\n  END_OF_SAVE\r\n")
        << "without a colour file or an override picture their lines hold the empty word";

    Load(a);
    EXPECT_TRUE(started);
    EXPECT_EQ(DialogsLog.size(), 2u);
    EXPECT_EQ(DialogsLog[0].Text, u"Ahoj");
    EXPECT_EQ(DialogsLog[1].Param2, -1);
    int32_t attacks = 0;
    for (const tutok& r : utoky)
        attacks += !r.deleted;
    EXPECT_EQ(attacks, 2);
    // The queue is newest first, as it was.
    EXPECT_EQ(utoky.front().odkoho, nullptr);
    EXPECT_EQ(utoky.front().odkoho_cislo, -1);
    EXPECT_EQ(utoky.back().odkoho, jednotky[3]);
    ASSERT_TRUE(seeing);
    EXPECT_TRUE(seeing->Fixed);
    ASSERT_TRUE(save_game("second", "")) << LastSaveError;
    EXPECT_EQ(differing(entries(Saves() + "second.qvp"), before), std::vector<std::string>{});
}

TEST_F(SavedGame, PoolsKeepThePowerBalanceTheGamePlayedWith) {
    // The game shares the power out only as its buildings change, so the balance a pool stands
    // at can differ from the one a fresh sharing would give; the save holds the one it played
    // with, and the load keeps it instead of sharing the power out anew.
    ASSERT_GE(npools, 1);
    ASSERT_TRUE(pools[1]);
    const tpower played{7, 9, 3, 5, 42};
    pools[1]->power = played;
    ASSERT_TRUE(save_game("balance", "")) << LastSaveError;
    Load(Saves() + "balance.qvp");
    ASSERT_TRUE(pools[1]);
    const tpower& p = pools[1]->power;
    EXPECT_EQ(std::tie(p.need, p.needmax, p.prod, p.prodmax, p.percent),
              std::tie(played.need, played.needmax, played.prod, played.prodmax, played.percent));
    EXPECT_FALSE(pools[1]->balance_as_saved) << "once loaded, the game shares the power out again";
}

std::vector<tsaveloadflek> saved_craters() {
    std::vector<tsaveloadflek> out;
    tsaveloadflek item;
    for (bool more = fleky_save_getfirst(item); more; more = fleky_save_getnext(item))
        out.push_back(item);
    return out;
}

// No fog group's observer sees the hex: an image there outlives the sight the load rebuilds.
bool unseen(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return false;
    for (size_t g = 0; g < map->jakvidet_cells.size(); ++g)
        if (jakvidet(x, y, g) != 0) return false;
    return true;
}

TEST_F(SavedGame, RememberedObjectsAndCratersTravelWithTheSave) {
    TQVBuilding* building = nullptr;
    for (int32_t n = 1; n <= njednotek && !building; ++n)
        if (TQVBuilding* b = as_building(jednotky[n]); b && b->placed && b->tvar) building = b;
    ASSERT_NE(building, nullptr) << "the demo holds a building";
    // Its image is remembered where nobody sees, with a crate's image beside it.
    int32_t at_x = -1, at_y = -1;
    for (int32_t y = map->hminy; y <= map->hmaxy && at_x < 0; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y] && at_x < 0; ++x) {
            bool hidden = unseen(x + 6, y) && unseen(x - 4, y + 2) && unseen(x + 3, y - 2);
            for (const tshortpoint& p : building->tvar->points)
                hidden = hidden && unseen(x + p.x, y + p.y);
            if (hidden) {
                at_x = x;
                at_y = y;
            }
        }
    ASSERT_GE(at_x, 0) << "the demo has hexes nobody sees";
    const int32_t real_x = building->xs, real_y = building->ys;
    const int32_t druh = building->druh, strana = building->strana, health = building->health;
    building->xs = at_x;
    building->ys = at_y;
    fogobj_reset_all();
    fogobj_budova_upadla_do_fogu(*building);
    building->xs = real_x;
    building->ys = real_y;
    TQVUnit crate;
    crate.FTyp = jednbedny;
    crate.xs = at_x + 6;
    crate.ys = at_y;
    crate.smer = 3;
    crate.stav1 = 4;
    crate.CrateType = 2;
    ASSERT_FALSE(invalid_hex(crate.xs, crate.ys));
    fogobj_bedna_upadla_do_fogu(crate);
    ASSERT_EQ(nfogobj, 2);
    fleky_clear();
    fleky_create_new(at_x - 4, at_y + 2, 6, ctypfleku_bazuka);
    fleky_create_new(at_x + 3, at_y - 2, 2, ctypfleku_auto);
    const std::vector<tsaveloadflek> craters = saved_craters();
    ASSERT_EQ(craters.size(), 2u);
    const std::vector<tshortpoint> shape = fogobjs[0]->shape->points;

    ASSERT_TRUE(save_game("fog", "")) << LastSaveError;
    fogobj_reset_all();
    fleky_clear();
    Load(Saves() + "fog.qvp");

    ASSERT_EQ(nfogobj, 2);
    const tfogobj& image = *fogobjs[0];
    ASSERT_EQ(image.typ, fogobj_building);
    ASSERT_TRUE(image.fogobj);
    EXPECT_EQ(image.x, at_x);
    EXPECT_EQ(image.y, at_y);
    EXPECT_EQ(image.fogobj->druh, druh);
    EXPECT_EQ(image.fogobj->strana, strana);
    EXPECT_EQ(image.fogobj->health, health);
    ASSERT_TRUE(image.shape);
    ASSERT_EQ(image.shape->points.size(), shape.size());
    for (size_t i = 0; i < shape.size(); ++i) {
        EXPECT_EQ(image.shape->points[i].x, shape[i].x) << i;
        EXPECT_EQ(image.shape->points[i].y, shape[i].y) << i;
        EXPECT_TRUE(hexes[shape[i].y][shape[i].x].any_fog_obj) << i;
    }
    const tfogobj& remembered = *fogobjs[1];
    ASSERT_EQ(remembered.typ, fogobj_crate);
    EXPECT_EQ(remembered.x, crate.xs);
    EXPECT_EQ(remembered.y, crate.ys);
    EXPECT_EQ(remembered.smer, 3);
    EXPECT_EQ(remembered.stav1, 4);
    EXPECT_EQ(remembered.Cratetype, 2);
    EXPECT_TRUE(fogobj_je_videt_na_hexu_bedna(crate.xs, crate.ys));
    const std::vector<tsaveloadflek> back = saved_craters();
    ASSERT_EQ(back.size(), craters.size());
    for (size_t i = 0; i < craters.size(); ++i) {
        EXPECT_EQ(back[i].mark, craters[i].mark) << i;
        EXPECT_EQ(back[i].hx, craters[i].hx) << i;
        EXPECT_EQ(back[i].hy, craters[i].hy) << i;
        EXPECT_EQ(back[i].sm, craters[i].sm) << i;
        EXPECT_EQ(back[i].typ, craters[i].typ) << i;
        EXPECT_EQ(back[i].snimek, craters[i].snimek) << i;
    }
    // A remembered building is read without a base, so the game loaded once saves the same bytes
    // from then on.
    ASSERT_TRUE(save_game("fog2", "")) << LastSaveError;
    Load(Saves() + "fog2.qvp");
    EXPECT_EQ(nfogobj, 2);
    ASSERT_TRUE(save_game("fog3", "")) << LastSaveError;
    EXPECT_EQ(differing(entries(Saves() + "fog3.qvp"), entries(Saves() + "fog2.qvp")),
              std::vector<std::string>{});
    fogobj_reset_all();
    fleky_clear();
}

TEST_F(SavedGame, BadRememberedObjectsAreRefusedWithAnError) {
    const int32_t y = 20, x = map->hminx[20] + 2;
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    const std::string crate = "FOG_CRATE POS " + at + " 1 SIZE 2 CRATE_TYPE 1 END_OF_FOG_CRATE ";
    const auto building = [&at](const std::string& shape) {
        return "FOG_BUILDING DEFINITION POS " + at +
               " 0 SIDE 2 NATION 1 HP 500 BUILDING TYPE 1 LEVEL 1 BASE 0 END_OF_DEFINITION "
               "GAME_STATE " +
               shape + " END_OF_GAME_STATE END_OF_FOG_BUILDING ";
    };
    struct Case {
        const char* name;
        std::string body;
        const char* message; // part of the error
        int32_t kept;        // the objects stored before it
    };
    for (const Case& c : {
             Case{"a crate off the map",
                  "FOG_CRATE POS -5 3 0 SIZE 1 CRATE_TYPE 1 END_OF_FOG_CRATE", "off the map", 0},
             Case{"two crates on one hex", crate + crate, "Remembered object refused", 1},
             Case{"a crate type above 255",
                  "FOG_CRATE POS " + at + " 0 SIZE 1 CRATE_TYPE 256 END_OF_FOG_CRATE", "256", 0},
             Case{"another keyword in a crate", crate + "FOG_CRATE MISSILES", "", 1},
             Case{"another keyword in the section", "MISSILES", "", 0},
             Case{"a building without its definition", "FOG_BUILDING GAME_STATE", "DEFINITION", 0},
             Case{"a building of no type",
                  "FOG_BUILDING DEFINITION POS " + at +
                      " 0 BUILDING TYPE 200 LEVEL 1 BASE 0 END_OF_DEFINITION",
                  "Building definition error", 0},
             Case{"a building without its hexes", building("") + crate, "Remembered object refused",
                  0},
             Case{"a building with a hex off the map",
                  building("FOG_SHAPE 2 " + at + " -3 4") + crate, "Remembered object refused", 0},
             Case{"a crate on a building's hex", building("FOG_SHAPE 1 " + at) + crate,
                  "Remembered object refused", 1},
             Case{"the stream ends inside", crate + "FOG_CRATE POS 1", "", 1},
         }) {
        SCOPED_TRACE(c.name);
        const std::string file = temp / (std::string(c.name) + ".txt");
        std::ofstream(file) << "FOGOBJ " << c.body << " END_OF_FOGOBJ\n";
        openrd(file);
        std::string error;
        try {
            ASSERT_EQ(rdc(), C_FOGOBJ);
            load_fogobj();
        } catch (const std::exception& e) {
            error = e.what();
        }
        closerd();
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(nfogobj, c.kept);
    }
    // A direction above 5 reads as 0.
    const std::string file = temp / "direction.txt";
    std::ofstream(file) << "FOGOBJ FOG_CRATE POS " << at
                        << " 7 SIZE 3 CRATE_TYPE 2 END_OF_FOG_CRATE END_OF_FOGOBJ\n";
    openrd(file);
    ASSERT_EQ(rdc(), C_FOGOBJ);
    load_fogobj();
    closerd();
    ASSERT_EQ(nfogobj, 1);
    EXPECT_EQ(fogobjs[0]->smer, 0);
    EXPECT_EQ(fogobjs[0]->stav1, 3);
    fogobj_reset_all();
}

TEST_F(SavedGame, TheDescriptionKeepsTheFlagsAndFiles) {
    sejvovano = true;
    GamePausedByUser = true;
    current_output = "out file.txt";
    Lastcoldef = "Missions\\demo\\colors.txt";
    ASSERT_TRUE(save_game("flags", "")) << LastSaveError;
    const auto files = entries(Saves() + "flags.qvp");
    const std::string d(files.at("description.txt").begin(), files.at("description.txt").end());
    EXPECT_EQ(d, "SAVE\r\n  ANIMTREES MISSION demo\r\n"
                 "  OUTPUT_FILE \"out file.txt\" COLDEF Missions\\demo\\colors.txt\r\n  \"\"\r\n"
                 "  MAP map.txt\r\n  SAIL sail.txt\r\n  SAVED_AND_LOADED DIALOGS dialogs.bin\r\n"
                 "  GAMEWASPAUSED\r\n  END_OF_SAVE\r\n");
    sejvovano = GamePausedByUser = GamePaused = false;
    current_output.clear();
    Lastcoldef.clear();
    Load(Saves() + "flags.qvp");
    EXPECT_TRUE(sejvovano);
    EXPECT_TRUE(GamePausedByUser);
    EXPECT_TRUE(GamePaused);
    EXPECT_EQ(current_output, "out file.txt");
    EXPECT_EQ(Lastcoldef, "Missions\\demo\\colors.txt");
    EXPECT_TRUE(current_input.empty());
    sejvovano = GamePausedByUser = GamePaused = false;
    current_output.clear();
    Lastcoldef.clear();
}

// The script's unit identifiers travel in "unit_idents.txt", a unit gone since the script began
// with them; a damaged file is refused and leaves the list as it was.
TEST_F(SavedGame, TheScriptsUnitIdentifiersTravelWithTheSave) {
    new_unit_identifiers();
    add_unit_identifier("Hero", 3);
    add_unit_identifier("Gone One", 77);
    add_unit_identifier("HERO", 5); // the first of equal names wins
    ASSERT_TRUE(save_game("idents", "")) << LastSaveError;
    const auto files = entries(Saves() + "idents.qvp");
    ASSERT_TRUE(files.count("unit_idents.txt"));
    EXPECT_EQ(std::string(files.at("unit_idents.txt").begin(), files.at("unit_idents.txt").end()),
              "UNIT_IDENTIFIERS\r\n  \"Gone One\" 77\r\n  Hero 3\r\nEND_OF_UNIT_IDENTIFIERS\r\n");
    const std::string d(files.at("description.txt").begin(), files.at("description.txt").end());
    EXPECT_NE(d.find("  ANIMTREES MISSION demo\r\n  UNIT_IDENTIFIERS unit_idents.txt\r\n"),
              std::string::npos)
        << d;
    Load(Saves() + "idents.qvp");
    int32_t unit = 0;
    EXPECT_TRUE(is_unit_identifier("hero", unit));
    EXPECT_EQ(unit, 3);
    EXPECT_TRUE(is_unit_identifier("GONE ONE", unit));
    EXPECT_EQ(unit, 77);
    // The same save again.
    ASSERT_TRUE(save_game("idents2", "")) << LastSaveError;
    EXPECT_EQ(differing(entries(Saves() + "idents2.qvp"), files), std::vector<std::string>{});

    for (const std::string bad :
         {"UNIT_IDENTIFIERS\r\n  Hero 3\r\n", "UNIT_IDENTIFIERS Hero",
          "UNIT_IDENTIFIERS Hero x3 END_OF_UNIT_IDENTIFIERS",
          "UNIT_IDENTIFIERS Hero -1 END_OF_UNIT_IDENTIFIERS",
          "UNIT_IDENTIFIERS Hero 99999999999 END_OF_UNIT_IDENTIFIERS", ""}) {
        EXPECT_THROW(ReadUnitIdentifiers(std::vector<uint8_t>(bad.begin(), bad.end())), ESaveError)
            << bad;
        EXPECT_TRUE(is_unit_identifier("gone one", unit)) << "the old list stays";
    }
    // A game whose script keeps no list saves no file.
    destroy_unit_identifiers();
    ASSERT_TRUE(save_game("none", "")) << LastSaveError;
    EXPECT_EQ(entries(Saves() + "none.qvp").count("unit_idents.txt"), 0u);
}

// The sections of the stream this library reads, given as text after a small map: each bad one
// ends the load with an error (a stream that ends inside a section too), never a hang.
TEST_F(SavedGame, DamagedSectionsEndTheLoad) {
    const std::string head = "MAIN_DEFINITIONS SIZE 10 10 END_OF_MAIN_DEFINITIONS\n";
    const std::vector<std::string> bad = {
        "SEE_AREA AREA_EXTRA 1 2 3 4 5 0",                  // ends inside the section
        "SEE_AREA AREA_EXTRA 12 2 3 4 5 0 END_OF_SEE_AREA", // no such side
        "ATTACKS ATTACK 1 2 0 3 4 1 5 6 7 8 9 BASE END_OF_ATTACKS",
        "ATTACKS ATTACK 1 2 20001 3 4 1 5 6 7 8 9 END_OF_ATTACKS",
        "ATTACKS ATTACK 1 300 0 3 4 1 5 6 7 8 9 END_OF_ATTACKS",
        "ATTACKS ATTACK 1 2 0 1000001 4 1 5 6 7 8 9 END_OF_ATTACKS", // aimed beyond any map
        "ATTACKS ATTACK 1 2 0 3 -2147483648 1 5 6 7 8 9 END_OF_ATTACKS",
        "BASES BASE 51 END_OF_BASES",
        "BASES CANS 5 END_OF_BASES",                   // no pool yet
        "BASES POOL 1 BASE 1 POOL_NUM 2 END_OF_BASES", // a pool not made
        "BASES BASE 1 SIDE 10 END_OF_BASES",
        "COLDMEAT MEAT_DEF SEX 300 END_OF_MEAT_DEF END_OF_COLDMEAT",
        "COLDMEAT MEAT_DEF ATTACK END_OF_MEAT_DEF END_OF_COLDMEAT",
        "COLDMEAT MEAT_DEF SIDE 1",
    };
    const std::string dir = temp.Path().string() + "/";
    for (const std::string& section : bad) {
        std::ofstream(dir + "bad.txt") << head << section << "\n";
        Fresh(1);
        EXPECT_THROW(load_map_as(dir, "bad.txt", false), Exception) << section;
    }
    // Unknown keywords in a sight-area section are skipped; the areas keep their order.
    std::ofstream(dir + "good.txt")
        << head << "SEE_AREA AREA_EXTRA 1 2 3 4 5 0 LINE AREA 2 6 7 1 0 END_OF_SEE_AREA\n";
    Fresh(1);
    load_map_as(dir, "good.txt", false);
    ASSERT_TRUE(seeing && seeing->next);
    EXPECT_EQ(seeing->side, 1);
    EXPECT_EQ(seeing->next->side, 2);
    EXPECT_FALSE(seeing->next->next);
}

TEST_F(SavedGame, TheDialogueLogFile) {
    DialogsLog.clear();
    const std::vector<uint8_t> empty = DialogsLogBytes();
    ASSERT_EQ(empty.size(), 20u);
    EXPECT_EQ(std::string(empty.begin() + 1, empty.begin() + 16), "Dialogs Log 1.0");
    EXPECT_EQ(empty[0], 15);
    DialogsLog = {{u"\u00e9t", 7, 8, 9, 10}};
    const std::vector<uint8_t> one = DialogsLogBytes();
    EXPECT_EQ(one.size(), 20u + 2 + 4 + 16);
    ReadDialogsLog(one);
    ASSERT_EQ(DialogsLog.size(), 1u);
    EXPECT_EQ(DialogsLog[0].Text, u"\u00e9t");
    EXPECT_EQ(DialogsLog[0].LogAction, 8);
    // Another header leaves the log empty; counts and lengths beyond the bytes are refused.
    std::vector<uint8_t> foreign = one;
    foreign[5] = 'X';
    const std::vector<std::vector<uint8_t>> foreign_files = {
        foreign,
        {'X', 'Y', 'Z'}, // the first byte claims 88 header bytes
        std::vector<uint8_t>(empty.begin(), empty.begin() + 10), // a header cut short
    };
    for (const std::vector<uint8_t>& file : foreign_files) {
        DialogsLog = {{u"old", 1, 1, 1, 1}};
        EXPECT_NO_THROW(ReadDialogsLog(file)) << file.size() << " bytes";
        EXPECT_TRUE(DialogsLog.empty()) << file.size() << " bytes";
    }
    std::vector<uint8_t> big = empty;
    big[16] = 0xFF;
    big[19] = 0x7F;
    EXPECT_THROW(ReadDialogsLog(big), ESaveError);
    EXPECT_THROW(ReadDialogsLog(std::vector<uint8_t>(one.begin(), one.end() - 3)), ESaveError);
}

TEST_F(SavedGame, TempSavesAutoSaveAndTheQuickRestartCopy) {
    // "@first" goes to TempSaves, marks the game quick-saved and carries no copy.
    ASSERT_TRUE(save_game("@first", ""));
    EXPECT_TRUE(fs::exists(TempSavesFolder() + "first.qvp"));
    EXPECT_TRUE(was_quicksaved);
    EXPECT_EQ(entries(TempSavesFolder() + "first.qvp").count("QuickSave\\map.bin2"), 0u);
    // The quick-restart save, then an ordinary save that carries its copy.
    save_for_quick_restart();
    ASSERT_TRUE(fs::exists(Saves() + "___tmp.qvp"));
    fs::create_directories(Saves() + "AutoSave");
    ASSERT_TRUE(save_game("AutoSave", ""));
    EXPECT_FALSE(fs::is_directory(Saves() + "AutoSave"));
    const auto held = entries(Saves() + "AutoSave.qvp");
    EXPECT_EQ(held.count("QuickSave\\map.bin2"), 1u);
    EXPECT_EQ(held.count("QuickSave\\sail.txt"), 1u);
    // Loading it rebuilds "___tmp.qvp" from the copy.
    fs::remove(Saves() + "___tmp.qvp");
    Fresh(3);
    load_game_archive(Saves() + "AutoSave.qvp");
    EXPECT_TRUE(was_quicksaved);
    EXPECT_EQ(entries(Saves() + "___tmp.qvp").at("map.bin2"),
              entries(Saves() + "AutoSave.qvp").at("QuickSave\\map.bin2"));
    // Quick restart loads "___tmp.qvp" itself, which carries no copy: quick restart stays
    // available after it, again and again.
    for (int round = 0; round < 2; ++round) {
        Fresh(3);
        load_game_archive(Saves() + "___tmp.qvp");
        EXPECT_TRUE(was_quicksaved) << "round " << round;
    }
    // A save without a copy leaves quick restart unavailable.
    was_quicksaved = false;
    ASSERT_TRUE(save_game("plain", ""));
    Fresh(3);
    load_game_archive(Saves() + "plain.qvp");
    EXPECT_FALSE(was_quicksaved);
}

TEST_F(SavedGame, AFailedSaveKeepsTheOldOne) {
    ASSERT_TRUE(save_game("keep", ""));
    const std::string archive = Saves() + "keep.qvp";
    const auto old = entries(archive);
    // The packing cannot write its archive: the save fails and the old one stays whole.
    fs::create_directories(Saves() + ".packing-keep.QVP");
    { std::ofstream(Saves() + ".packing-keep.QVP/in-the-way") << "x"; }
    run_tick();
    EXPECT_FALSE(save_game("keep", ""));
    EXPECT_FALSE(LastSaveError.empty());
    EXPECT_EQ(differing(entries(archive), old), std::vector<std::string>{});
    fs::remove_all(Saves() + ".packing-keep.QVP");
    // The files cannot be gathered: likewise.
    { std::ofstream(Saves() + "temp") << "x"; }
    EXPECT_FALSE(save_game("keep", ""));
    EXPECT_EQ(differing(entries(archive), old), std::vector<std::string>{});
    fs::remove(Saves() + "temp");
    EXPECT_FALSE(save_game("../outside", ""));
    EXPECT_FALSE(save_game("", ""));
}

// A save names the picture a script laid over the ground ("PNGOVER"); loading lays it over again
// once the map is there. A picture the archives lack leaves the ground as the map gives it.
TEST_F(SavedGame, TheGroundsOverridePictureIsLaidAgainOnLoad) {
    LastPNGOverride = "Missions\\demo\\over";
    ASSERT_TRUE(save_game("over", "")) << LastSaveError;
    LastPNGOverride.clear();
    auto files = entries(Saves() + "over.qvp");
    const std::string d(files.at("description.txt").begin(), files.at("description.txt").end());
    EXPECT_NE(d.find("  PNGOVER Missions\\demo\\over\r\n"), std::string::npos) << d;
    GroundSectorHooks.decode_png = [](const uint8_t* bytes, size_t size, TRGBImage& image) {
        if (size < 4 || std::string(reinterpret_cast<const char*>(bytes), 4) != "PIC3")
            return false;
        image.w = 3;
        image.h = 2;
        image.rgb.assign(3 * 2 * 3, 0x80);
        return true;
    };
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "the picture in the save" : "no such picture");
        const std::string folder = temp.Path().string() + "/over/";
        fs::remove_all(folder);
        for (const auto& [n, bytes] : files) {
            fs::create_directories(fs::path(folder + n).parent_path());
            std::ofstream(folder + n, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        if (present) {
            fs::create_directories(folder + "Missions/demo");
            std::ofstream(folder + "Missions/demo/over.png", std::ios::binary) << "PIC3";
        }
        const std::string archive = temp.Path().string() + "/over.qvp";
        PackFolder(folder, archive);
        gr16layer.reset();
        Load(archive);
        EXPECT_EQ(LastPNGOverride, present ? "Missions\\demo\\over" : "");
        EXPECT_EQ(gr16layer && gr16layer->dx == 3, present);
    }
    GroundSectorHooks.decode_png = nullptr;
}

// The disk fills up while the game is written: the save fails with the file layer's words and
// its counts, and the old save of the name stays whole.
TEST_F(SavedGame, AFullDiskFailsTheSaveWithItsCountsAndKeepsTheOldOne) {
    ASSERT_TRUE(save_game("full", "")) << LastSaveError;
    const std::string archive = Saves() + "full.qvp";
    const auto old = entries(archive);
    run_tick();
    static ssize_t room;
    room = 100;
    RawWriteHook = [](int fd, const void* buffer, size_t count) -> ssize_t {
        const size_t n = std::min<size_t>(count, static_cast<size_t>(room));
        room -= static_cast<ssize_t>(n);
        return n == 0 ? 0 : ::write(fd, buffer, n);
    };
    const bool saved = save_game("full", "");
    RawWriteHook = ::write;
    EXPECT_FALSE(saved);
    EXPECT_EQ(LastSaveError.rfind("Cannot write to file. Disk full ? ", 0), 0u) << LastSaveError;
    EXPECT_NE(LastSaveError.find("<>"), std::string::npos) << LastSaveError;
    EXPECT_EQ(differing(entries(archive), old), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(Saves() + "temp"));
    // With room again the save goes through.
    EXPECT_TRUE(save_game("full", "")) << LastSaveError;
}

TEST_F(SavedGame, DamagedSavesAreRefusedWithTheLoadError) {
    ASSERT_TRUE(save_game("good", ""));
    const std::string good = Saves() + "good.qvp";
    const auto files = entries(good);
    // Each case: one entry replaced (or removed when empty), packed again.
    const auto repack = [&](const std::string& name, const std::string& body) {
        const std::string folder = temp.Path().string() + "/repack/";
        fs::remove_all(folder);
        for (const auto& [n, bytes] : files) {
            if (n == name && body.empty()) continue;
            fs::create_directories(fs::path(folder + n).parent_path());
            std::ofstream out(folder + n, std::ios::binary);
            if (n == name)
                out << body;
            else
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
        }
        const std::string archive = temp.Path().string() + "/bad.qvp";
        PackFolder(folder, archive);
        return archive;
    };
    const std::string map(files.at("map.bin2").begin(), files.at("map.bin2").end());
    const std::string sail(files.at("sail.txt").begin(), files.at("sail.txt").end());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"description.txt", "SAVE MISSION demo MAP map.txt"},      // no END_OF_SAVE
        {"description.txt", ""},                                   // missing
        {"description.txt", "SAVE MISSION ../../etc END_OF_SAVE"}, // outside the game
        {"map.bin2", map.substr(0, map.size() / 2)},               // cut short
        {"sail.txt", sail.substr(0, sail.size() / 3)},             // cut short
        {"dialogs.bin", std::string("\x0f"
                                    "Dialogs Log 1.0\xff\xff\xff\x7f",
                                    20)},
    };
    for (const auto& [name, body] : cases) {
        const std::string archive = repack(name, body);
        EXPECT_THROW(Load(archive), Exception) << name << ": " << body.size();
    }
    // Not an archive at all.
    { std::ofstream(temp.Path() / "junk.qvp") << "not an archive"; }
    EXPECT_THROW(Load((temp.Path() / "junk.qvp").string()), Exception);
}

} // namespace
} // namespace kelm

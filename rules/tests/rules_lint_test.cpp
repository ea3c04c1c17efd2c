// The rules lint: every rules file the build ships is loaded, in every mode, from the packed demo
// archives, so a broken file fails with its file, line and message. A rules file that no mode
// would read fails too.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/exception.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "rules/bio_rules.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_globals.h"
#include "rules/gameinit.h"
#include "rules/media_rules.h"
#include "rules/name_tables.h"
#include "rules/people_rules.h"
#include "rules/tech_rules.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"

#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

class RulesLint : public testing::Test {
protected:
    void SetUp() override {
        SetExeDir(KELM_BUILT_GAME_DIR);
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        GamePak->AddPakFile("data5", false, -1);
        InstallGameFileHooks();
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
                          << ": " << e.Message() << " (reader at line " << f.line << ")";
        } catch (const std::exception& e) {
            ADD_FAILURE() << "mode " << int(GameInit_CurrentMode()) << ": " << GameInit_FileName
                          << ": " << e.what() << " (reader at line " << f.line << ")";
        }
    }
};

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
            if (folder == folders[0] && rest.size() > 4 && rest.substr(rest.size() - 4) == ".txt")
                ++common;
        }
    }
    EXPECT_EQ(common, 24) << "every file of the list exists in the common folder";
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

// The per-building-type picture tables follow the rules' building table: sized at the picture
// unit's start, grown with it, references cleared where the rules clear a type.
#include "core/text/file_hooks.h"
#include "drawing/picture_tables.h"
#include "rules/building_rules.h"
#include "rules/gameinit.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Checks that the picture tables are sized at the start and then resized and cleared when the
// rules are read again. The test feeds read_gameinit a buildings file from memory through
// GameFileHooks, with update_picture_tables installed as the hook. The text sits outside the test
// because the AssignTextFile lambda captures nothing and reads it when called, so it can be filled
// in later.
std::string g_buildings;

TEST(PictureTables, FollowTheBuildingTable) {
    GameFileHooks.Exists = [](const std::string& n) {
        return n == "data\\gameinit\\buildings.txt";
    };
    GameFileHooks.AssignTextFile = [](TTextFile& txt, const std::string& n) {
        txt.AssignMemory(n, std::vector<uint8_t>(g_buildings.begin(), g_buildings.end()));
    };
    maxbuildings = 100;
    UpdatePictureArraysHook = update_picture_tables;
    InitPictureTables();
    // A table has one slot more than the highest type number, so 100 gives 101.
    EXPECT_EQ(pg_budovy_new.size(), 101u);
    EXPECT_EQ(pp_budovy_place.size(), 101u);

    // Just a recognisable non-null address; it points at a string and must not be dereferenced as
    // a picture set.
    auto* marker = reinterpret_cast<TPicSet*>(&g_buildings);
    pg_budovy_new[5][2] = marker;
    pg_budovy_anim[5][5][3] = marker;
    g_buildings = "GAMEINIT BUILDINGS BUILDING 150 END_OF_BUILDINGS END_OF_GAMEINIT";
    read_gameinit();
    for (size_t size : {pg_budovy_new.size(), pg_budovy_stin_new.size(), pp_budovy_new.size(),
                        pg_budovy_anim.size(), pp_budovy_anim.size(), pg_budovy_place.size(),
                        pp_budovy_place.size()})
        EXPECT_EQ(size, 151u);
    EXPECT_EQ(defbuildings.buildings.size(), 151u);
    EXPECT_EQ(pg_budovy_new[5][2], nullptr) << "a BUILDINGS section clears every reference";
    EXPECT_EQ(pg_budovy_anim[5][5][3], nullptr);

    free_gameinit();
    UpdatePictureArraysHook = nullptr;
    ResetGameFileHooks();
}

} // namespace
} // namespace kelm

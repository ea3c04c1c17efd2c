// The demo mission as the build packs it: it loads in every mode of the rules, and writing it,
// reading it back and writing it again gives the same bytes in both forms, at its start and
// after 500 ticks.
#include "core/startup/global_init.h"
#include "map/unit_destruction.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/gameinit.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"
#include "session/mission/mission_texts_load.h"
#include "session/mission/tests/mission_fixture.h"
#include "session/mission_texts.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace kelm::test {
namespace {

using DemoMission = MissionTest;

TEST_F(DemoMission, LoadsInEveryModeOfTheRules) {
    for (const auto& [multi, skirm] : {std::pair{false, false}, {true, false}, {false, true}}) {
        free_gameinit();
        reset_gameinit();
        Multiplayer = multi;
        skirmish = skirm;
        read_gameinit();
        prepare_session(1);
        load_mission("demo", true);
        SCOPED_TRACE(std::to_string(multi) + std::to_string(skirm));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->hmaxx[0] - map->hminx[0] + 1, 90);
        EXPECT_EQ(map->hmaxy - map->hminy + 1, 64);
        int32_t kinds[5] = {};
        for (int32_t i = 1; i <= njednotek; ++i)
            if (jednotky[i]) ++kinds[jednotky[i]->FTyp];
        // Six people of each side, side 2's raiders, and nature's two apemen and a tiger.
        EXPECT_EQ(kinds[jednclovek], 18);
        EXPECT_EQ(kinds[jednvozidlo], 4);
        EXPECT_EQ(kinds[jednbudova], 9); // four of each side and side 1's laboratory
        EXPECT_EQ(kinds[jednbedny], 5);
        EXPECT_GT(nprekazek, 100);
        EXPECT_EQ(mission_author, "Kelmfront developers");
    }
    free_gameinit();
    reset_gameinit();
    Multiplayer = false;
    skirmish = false;
    read_gameinit();
}

// The mission's text lines reach the interface as the file holds them, and the list keeps them
// without their trailing blanks.
TEST_F(DemoMission, ItsTextLinesReachTheInterfaceAndTheList) {
    std::vector<std::u16string> sent;
    MissionLoadHooks.send_mission_strings = [&](const std::vector<std::u16string>& lines) {
        sent = lines;
    };
    mission_strings = {u"left over from the last mission"};
    load_mission("demo", true);
    MissionLoadHooks.send_mission_strings = nullptr;
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent[0], u"@ Demo valley ");
    ASSERT_EQ(mission_strings.size(), 10u);
    EXPECT_EQ(mission_strings[0], u"@ Demo valley");
    EXPECT_EQ(mission_strings[2], u"& The Kelm valley, morning");
    // The objectives' block follows the header lines.
    EXPECT_EQ(mission_strings[3], u"# Start");
    EXPECT_EQ(mission_strings[9], u"#");
}

TEST(MissionTexts, TheTextFileOfACampaignMissionOrOfAnyOther) {
    EXPECT_EQ(mission_text_file("Missions\\demo\\", "", 0), "Missions\\demo\\Texts.txt");
    EXPECT_EQ(mission_text_file("Missions\\x\\", "Am", 5), "Campaigns\\Am\\Txt05.wri");
    EXPECT_EQ(mission_text_file("Missions\\x\\", "Ru", 12), "Campaigns\\Ru\\Txt12.wri");
}

// save -> load -> save: the second files equal the first, byte for byte.
void expect_round_trip(MissionTest& t, const std::string& a, const std::string& b,
                       const std::string& name, bool binary) {
    save_map_as(a, name, binary);
    prepare_session(7);
    load_map_as(a, name, binary);
    save_map_as(b, name, binary);
    for (const std::string& file : {name, std::string("nodes.bin")}) {
        const std::string first = MissionTest::read_file(a + file);
        const std::string second = MissionTest::read_file(b + file);
        const auto diff = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
        EXPECT_TRUE(diff.first == first.end() && diff.second == second.end())
            << file << " differs at byte " << (diff.first - first.begin()) << " of " << first.size()
            << " / " << second.size();
    }
    (void)t;
}

TEST_F(DemoMission, SaveLoadSaveGivesTheSameBytes) {
    for (int32_t ticks : {0, 500}) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(std::to_string(ticks) + (binary ? " binary" : " text"));
            prepare_session(1);
            load_mission("demo", true);
            for (int32_t i = 0; i < ticks; ++i)
                run_tick();
            const std::string name = binary ? "map.bin2" : "map.txt";
            const std::string tag = std::to_string(ticks) + name;
            expect_round_trip(*this, folder(tag + "a"), folder(tag + "b"), name, binary);
            EXPECT_EQ(tick, ticks);
        }
    }
}

TEST_F(DemoMission, TheDigestDependsOnlyOnTheLoadedState) {
    load_mission("demo", true);
    const std::string first = digest_line();
    save_map_as(folder(), "map.bin2", true);
    prepare_session(99);
    load_map_as(folder(), "map.bin2", true);
    EXPECT_EQ(digest_line(), first);
}

// Taking a digest leaves every stream and the shared generator state as they were.
TEST_F(DemoMission, TheDigestOnlyReads) {
    load_mission("demo", true);
    (void)rand_boj(100); // the shared state now differs from stream 1's
    const int32_t shared = RandSeed;
    std::vector<int32_t> before(std::begin(randomseeds), std::end(randomseeds));
    ASSERT_NE(shared, randomseeds[1]);
    const std::string first = digest_line();
    EXPECT_EQ(RandSeed, shared);
    EXPECT_EQ(std::vector<int32_t>(std::begin(randomseeds), std::end(randomseeds)), before);
    EXPECT_EQ(digest_line(), first);
}

// The record a dying human of the viewing side leaves is made on that player's machine alone, so
// two machines of one game that agree on everything else give the same digest.
TEST_F(DemoMission, TheDigestLeavesOutTheViewersRecordsOfItsDead) {
    load_mission("demo", true);
    const std::string first = digest_line();
    const TQVHuman* fallen = nullptr;
    for (int32_t n = 1; n <= njednotek && !fallen; ++n)
        if (const TQVHuman* h = as_human(jednotky[n]); h && h->strana == 1) fallen = h;
    ASSERT_TRUE(fallen);
    const TQVHuman* record = VytvorMrtvolku(*fallen);
    ASSERT_TRUE(record && record->DeadUnit);
    ASSERT_EQ(jednotky[record->cislo], record);
    EXPECT_EQ(digest_line(), first);
}

} // namespace
} // namespace kelm::test

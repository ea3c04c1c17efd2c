// A campaign mission's archives on the game's stack: linked with their filter once however often
// the mission loads, passed over when missing, and taken off again by the close, leaving alone a
// link the game made itself.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/hand_built_archive.h"
#include "platform/tests/support/temp_folder.h"
#include "session/mission/campaign_archives.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

namespace fs = std::filesystem;

class CampaignArchives : public ::testing::Test {
protected:
    void SetUp() override {
        saved_exe_ = ExeDir;
        ExeDir = folder_.Str();
        UseMod = false;
        test::WriteArchive(fs::path(folder_.Str()) / "Data1.qvp", {{"Texts\\base.txt", "base"}});
        // The mission's archive: only its missions are taken with the missions' filter.
        test::WriteArchive(fs::path(folder_.Str()) / "am05.QVP",
                           {{"Missions\\__am\\05\\map.txt", "map"}, {"Texts\\other.txt", "other"}});
        test::WriteArchive(fs::path(folder_.Str()) / "am05_data.qvp",
                           {{"GroundBI\\am05.gbi", "gbi"}, {"Missions\\__am\\x.txt", "x"}});
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        asked = false;
        NotFoundDialog = [](const std::string&) { asked = true; };
    }
    void TearDown() override {
        unmount_campaign_archives();
        NotFoundDialog = nullptr;
        GamePak.reset();
        ExeDir = saved_exe_;
    }
    static bool has(const std::string& name) { return DoesGamePakFileExist(name); }

    static inline bool asked = false;
    test::TempFolder folder_;
    std::string saved_exe_;
};

TEST_F(CampaignArchives, AreLinkedOnceWithTheirFiltersAndUnlinkedByTheClose) {
    EXPECT_TRUE(mount_campaign_archive("am05", TAddRule::NewMissions));
    EXPECT_TRUE(has("Missions\\__am\\05\\map.txt"));
    EXPECT_FALSE(has("Texts\\other.txt")) << "the missions' filter";
    EXPECT_TRUE(mount_campaign_archive("am05_data", TAddRule::NewGrounds));
    EXPECT_TRUE(has("GroundBI\\am05.gbi"));
    EXPECT_FALSE(has("Missions\\__am\\x.txt")) << "the ground images' filter";
    // A restart loads the mission again: its archive stays linked once, whatever the case.
    EXPECT_FALSE(mount_campaign_archive("AM05", TAddRule::NewMissions));
    EXPECT_EQ(GamePak->SubPakRefCount("am05"), 1);
    EXPECT_EQ(linked_campaign_archives(), (std::vector<std::string>{"am05", "am05_data"}));
    // An archive that is not there is passed over without a word.
    EXPECT_FALSE(mount_campaign_archive("am06_data", TAddRule::NewGrounds));
    EXPECT_FALSE(asked);
    EXPECT_EQ(linked_campaign_archives().size(), 2u);

    unmount_campaign_archives();
    EXPECT_FALSE(GamePak->IsSubPakFile("am05"));
    EXPECT_FALSE(GamePak->IsSubPakFile("am05_data"));
    EXPECT_FALSE(has("Missions\\__am\\05\\map.txt"));
    EXPECT_TRUE(has("Texts\\base.txt"));
    EXPECT_TRUE(linked_campaign_archives().empty());
    // The next game's mission links it afresh.
    EXPECT_TRUE(mount_campaign_archive("am05", TAddRule::NewMissions));
    EXPECT_TRUE(has("Missions\\__am\\05\\map.txt"));
}

TEST_F(CampaignArchives, ALinkTheGameMadeItselfOutlivesTheClose) {
    ASSERT_TRUE(GamePak->AddPakFile("am05", false, TAddRule::NewMissions));
    EXPECT_FALSE(mount_campaign_archive("am05", TAddRule::NewMissions));
    EXPECT_EQ(GamePak->SubPakRefCount("am05"), 2);
    unmount_campaign_archives();
    EXPECT_EQ(GamePak->SubPakRefCount("am05"), 1);
    EXPECT_TRUE(has("Missions\\__am\\05\\map.txt"));
}

TEST_F(CampaignArchives, NothingIsLinkedWithoutTheGamesStack) {
    GamePak.reset();
    EXPECT_FALSE(mount_campaign_archive("am05", TAddRule::NewMissions));
    EXPECT_TRUE(linked_campaign_archives().empty());
    unmount_campaign_archives();
}

} // namespace
} // namespace kelm

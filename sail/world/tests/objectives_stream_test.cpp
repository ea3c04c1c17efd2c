// The objectives list written into the saved-game stream and read back, and damaged sections.
#include "core/text/file_hooks.h"
#include "core/text/keyword_stream.h"
#include "core/text/wide_string.h"
#include "platform/tests/support/temp_folder.h"
#include "sail/world/objectives.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

std::string States() {
    std::string out;
    for (const auto& o : MissionObjectivesSource)
        out += std::to_string(o.typ) + o.state + WideToAnsi(o.ident) + " ";
    return out;
}

TEST(ObjectivesStreamTest, ObjectivesTravelInTheSavedGame) {
    const TempFolder dir;
    bin = false; // the text form, read from the disk
    ResetGameFileHooks();
    MissionObjectivesSource = {{1, 'X', u"M1", u"Hold the ford"},
                               {1, 'N', u"M2", u"Cross the river"},
                               {3, 'O', u"S ONE", u"Find two wells"}};
    const std::string path = dir.Put("objectives.txt", "");
    openwr(path);
    save_mission_objectives();
    closewr();
    MissionObjectivesSource.clear();
    MissionObjectives.clear();
    openrd(path);
    ASSERT_EQ(rdc(), C_MISSION_OBJECTIVES_FULL);
    load_mission_objectives_full();
    closerd();
    // A new objective is open once loaded, in the kept list as in the source.
    EXPECT_EQ(States(), "1XM1 1OM2 3OS ONE ");
    ASSERT_EQ(MissionObjectives.size(), 5u);
    EXPECT_EQ(MissionObjectives[1], u"XHold the ford");
    EXPECT_EQ(MissionObjectives[2], u"OCross the river");
    EXPECT_EQ(MissionObjectives[4], u"OFind two wells");
    EXPECT_EQ(MissionObjectivesSource[2].text, u"Find two wells");

    // A damaged section is refused with its reason, and the list is left as it was.
    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {"MISSION_OBJECTIVES_FULL 2000000000\n", "count out of range"},
             {"MISSION_OBJECTIVES_FULL 1 \"a\" 4 \"b\" \"O\"\n", "type out of range"},
             {"MISSION_OBJECTIVES_FULL 1 \"a\" 1 \"b\" \"Q\"\n", "unknown state 'Q'"}}) {
        openrd(dir.Put("bad.txt", text));
        ASSERT_EQ(rdc(), C_MISSION_OBJECTIVES_FULL);
        try {
            load_mission_objectives_full();
            ADD_FAILURE() << text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
        closerd();
        EXPECT_EQ(MissionObjectivesSource.size(), 3u);
    }
    MissionObjectivesSource.clear();
    MissionObjectives.clear();
}

} // namespace
} // namespace kelm::test

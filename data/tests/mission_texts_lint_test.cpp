// The lint of the texts the demo missions' scripts name, read as the game reads them from the
// archives the build packs: every line a script speaks (the Say family) has its speech entry and
// its line, every medal a script gives (AddMedal) has its entry with a line for
// the medal won and one for the medal missed, every result the medal screen shows (GiveMedals)
// its entry with its line, and every objectives block a script applies (ChangeMissionObjectives)
// its block, and every counter a script shows ('#' and its name among the display strings) its
// template in the mission's counters. The medal screen, the objectives and the counters are
// looked up by the game's own routines, so a name that reaches no text fails here, not as an
// empty line or "Invalid Counter" on the player's screen.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/startup/game_folders.h"
#include "core/text/file_hooks.h"
#include "core/text/unicode_string_list.h"
#include "platform/utf.h"
#include "sail/campaign/camp_save.h"
#include "sail/runtime/values.h"
#include "sail/world/campaign_builtins.h"
#include "sail/world/objectives.h"
#include "sail/world/presentation.h"
#include "session/mission_texts.h"
#include "session/tick/game_tick.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kelm {
namespace {

// The first group of every match of the call in the script's lines; comments are left out.
std::vector<std::string> Matches(const std::string& script, const std::regex& call) {
    std::vector<std::string> names;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find("//"));
        for (std::sregex_iterator m(line.begin(), line.end(), call), end; m != end; ++m)
            names.push_back((*m)[1]);
    }
    return names;
}

// The names the script gives the built-in as its first argument, a string literal.
std::vector<std::string> NamesGiven(const std::string& script, const std::string& builtin) {
    return Matches(script, std::regex(builtin + R"(\s*\(\s*'([^']*)')"));
}

// The lines the script has spoken by the Say family: the speaker first, the line's name second,
// a string literal.
std::vector<std::string> LinesSpoken(const std::string& script) {
    return Matches(script, std::regex(R"(\b(?:Force)?Say\w*\s*\([^,']*,\s*'([^']*)')"));
}

tvalue MedalList(const std::string& id) {
    tvalue pair;
    empty_list(pair);
    tvalue name;
    set_string(name, id);
    add_item_at_end(pair, name);
    add_int_at_end(pair, 1);
    finalize_var(name);
    tvalue list;
    empty_list(list);
    add_item_at_end(list, pair);
    finalize_var(pair);
    return list;
}

void CheckMission(const std::string& folder) {
    SCOPED_TRACE(folder);
    int32_t size = 0;
    const auto bytes = GamePakGetMemAndReadFile_RS(folder + "main.src", size);
    ASSERT_TRUE(bytes) << "the mission's script is not in the archives";
    const std::string script(bytes->begin(), bytes->end());
    TUnicodeStringList texts;
    texts.LoadFromFile(folder + "Texts.txt");
    ASSERT_GT(texts.Count(), 0) << "the mission has no texts";
    mission_strings.clear();
    for (int32_t i = 0; i < texts.Count(); ++i)
        mission_strings.push_back(texts.GetString(i));
    const std::u16string bad = u"Bad identifier in SAIL";

    for (const std::string& result : NamesGiven(script, "GiveMedals")) {
        EXPECT_GE(texts.IndexOf(u"^ " + platform::Utf8ToUtf16(result)), 0)
            << "no result entry '^ " << result << "'";
        EXPECT_FALSE(medal_screen(result).MainTxt.empty()) << "result " << result;
    }
    for (const std::string& spoken : LinesSpoken(script)) {
        // The entry "$ " + name, and the spoken line after it less its first two characters.
        const int32_t at = texts.IndexOf(u"$ " + platform::Utf8ToUtf16(spoken));
        EXPECT_GE(at, 0) << "no speech entry '$ " << spoken << "'";
        if (at >= 0) {
            EXPECT_GT(at + 1 < texts.Count() ? texts.GetString(at + 1).size() : 0, 2u)
                << "speech " << spoken << " has no line";
        }
    }
    for (const std::string& medal : NamesGiven(script, "AddMedal")) {
        EXPECT_GE(texts.IndexOf(u"* " + platform::Utf8ToUtf16(medal)), 0)
            << "no medal entry '* " << medal << "'";
        // The medal won in the first slot, the same medal missed in the second.
        finalize_var(SAILGainedMedals);
        finalize_var(SAILMissingMedals);
        SAILGainedMedals = MedalList(medal);
        SAILMissingMedals = MedalList(medal);
        const TMedalScreen screen = medal_screen("");
        for (size_t slot : {1u, 2u}) {
            EXPECT_FALSE(screen.Txt[slot].empty()) << "medal " << medal << " slot " << slot;
            EXPECT_NE(screen.Txt[slot], bad) << "medal " << medal << " slot " << slot;
        }
    }
    finalize_var(SAILGainedMedals);
    finalize_var(SAILMissingMedals);
    for (const std::string& block : NamesGiven(script, "ChangeMissionObjectives")) {
        std::vector<std::string> errors;
        EXPECT_TRUE(change_mission_objectives(platform::Utf8ToUtf16(block),
                                              [&](const std::string& e) { errors.push_back(e); }))
            << "no objectives block '# " << block << "'";
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    mission_strings.clear();

    // The counters the script shows: texts '#' + name, in the list it gives display_strings.
    const std::vector<std::string> counters = Matches(script, std::regex(R"('#([^']*)')"));
    if (!counters.empty()) {
        TUnicodeStringList lines;
        lines.LoadFromFile(folder + "Counters.wri");
        CounterTexts.clear();
        for (int32_t i = 0; i < lines.Count(); ++i)
            CounterTexts.push_back(lines.GetString(i));
        for (const std::string& counter : counters) {
            std::u16string text;
            size_t position = 0;
            get_counter(platform::Utf8ToUtf16(counter), {}, position, text);
            EXPECT_NE(text, u"Invalid Counter") << "no counter '" << counter << "'";
            EXPECT_NE(text, u"Nil Counter") << "counter " << counter << " has no template";
        }
        CounterTexts.clear();
    }
}

TEST(DemoMissionTexts, EveryTextNameTheScriptsGiveLeadsToItsText) {
    ExeDir = KELM_GAME_DIR;
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    GamePak->AddPakFile("data5", false, TAddRule::All);
    const TGameFileHooks savedFileHooks = GameFileHooks;
    kelm::test::BindGameFileHooks();
    CheckMission("Missions\\demo\\");
    CheckMission("Missions\\_skirmish_demo\\");
    CheckMission("Missions\\_multiplayer\\watch\\");
    tcampaign demo;
    reada_campaign(demo, "Dm");
    int32_t missions = 0;
    for (const tcampmission& m : demo.missions) {
        if (m.map.empty()) continue;
        CheckMission("Missions\\__Dm\\" + m.map + "\\");
        ++missions;
    }
    EXPECT_EQ(missions, 3);
    MissionObjectivesSource.clear();
    GameFileHooks = savedFileHooks;
    GamePak.reset();
    ExeDir.clear();
}

} // namespace
} // namespace kelm

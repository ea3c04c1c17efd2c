// The sequence player: a script's lines read as commands (words, arguments, quotes, labels and
// video slots), the run one action a frame with its waits for a key and a video, its branches on
// keys and characters, the answer it leaves, the escape, and its start and end through the Lua
// API with the campaign's continuation.
#include "core/diag/serr.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "front/campaign_screen.h"
#include "front/sequence.h"
#include "front/tests/support/front_wiring.h"
#include "front/tests/test_game_folder.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "sail/campaign/camp_save.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>

namespace kelm {
namespace {

using T = TSeq_Action_Type;

std::vector<std::string> SequenceReports;
std::map<std::string, std::string> Files;

// The archives' names are case-blind.
std::unique_ptr<TStream> MemoryLoader(const std::string& name, bool) {
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto it = Files.find(key);
    if (it == Files.end()) return nullptr;
    return std::make_unique<TMemoryStream>(
        std::vector<uint8_t>(it->second.begin(), it->second.end()));
}

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedLoader = CustomFileLoader;
        CustomFileLoader = MemoryLoader;
        Files.clear();
        SequenceReports.clear();
        SError_Allowed = true;
        SError_Callback = [](const std::string& type, const std::string& message, void*) {
            SequenceReports.push_back(type + ": " + message);
        };
        VideoCurrentAnswer = 1;
        SeqVideoHooks = {};
    }
    void TearDown() override {
        SequenceFile.reset();
        SeqVideoHooks = {};
        SeqOnFinish = nullptr;
        akt_save = nullptr;
        SError_Callback = nullptr;
        CustomFileLoader = savedLoader;
    }
    // Ticks until the sequence ends or waits; the number of ticks it took (at most limit).
    static int Run(TSeq& s, int limit = 100) {
        for (int n = 1; n <= limit; ++n)
            if (s.Tick() || s.KeyWait()) return n;
        return limit;
    }
    TCustomFileLoader savedLoader = nullptr;
};

struct TParseCase {
    const char* script;
    std::vector<std::tuple<T, std::string, int32_t>> actions;
    size_t videos;
};

TEST_F(SequenceTest, LinesBecomeCommandsWithTheirArguments) {
    const std::vector<TParseCase> cases = {
        // A tab is no blank: the whole line is no command word.
        {"play\tintro.prx\nnop", {{T::seqNop, "", -1}}, 0},
        // Command and argument in capitals are read in lower case; "if" keeps its case.
        {"PLAY Videos\\Intro.PRX\nIF Hero_Alive\nif k_enter",
         {{T::seqPlay, "videos\\intro.prx", 0},
          {T::seqIf, "Hero_Alive", -1},
          {T::seqIf, "k_enter", -1}},
         1},
        // Quotes go wherever they stand.
        {"sound \"videos\\a\".wav\nlabel \"x\"",
         {{T::seqSound, "videos\\a.wav", -1}, {T::seqLabel, "x", -1}},
         0},
        // One slot per distinct video, in the order of first mention.
        {"load b.prx\nplay a.prx\nplay b.prx\nfree a.prx\nloadd c.asc\nplayd b.prx",
         {{T::seqLoad, "b.prx", 0},
          {T::seqPlay, "a.prx", 1},
          {T::seqPlay, "b.prx", 0},
          {T::seqFree, "a.prx", 1},
          {T::seqLoadD, "c.asc", 2},
          {T::seqPlayD, "b.prx", 0}},
         3},
        // Jumps go to the first label of their name, or nowhere.
        {"label a\njmp a\nlabel a\njmp_y b\njmp_n a",
         {{T::seqLabel, "a", -1},
          {T::seqJmp, "a", 0},
          {T::seqLabel, "a", -1},
          {T::seqJmpY, "b", -1},
          {T::seqJmpN, "a", 0}},
         0},
        // Numbers; anything else is 0. The escape entry is marked.
        {"result 3\nresult -2\nresult x\nresult\nesc_entry\nend\nkey\ns_wait\nfreeall\ntag a b",
         {{T::seqResult, "", 3},
          {T::seqResult, "", -2},
          {T::seqResult, "", 0},
          {T::seqResult, "", 0},
          {T::seqEsc, "", 1},
          {T::seqEnd, "", -1},
          {T::seqKey, "", -1},
          {T::seqSWait, "", -1},
          {T::seqFreeAll, "", -1},
          {T::seqTag, "a b", -1}},
         0},
        // The number is read as the game reads integers: blanks before it, a sign, "$" or "0x"
        // for hexadecimal; nothing may follow it.
        {"result  5\nresult +4\nresult $10\nresult 0X1F\nresult 4 x\nresult 2147483648",
         {{T::seqResult, "", 5},
          {T::seqResult, "", 4},
          {T::seqResult, "", 16},
          {T::seqResult, "", 31},
          {T::seqResult, "", 0},
          {T::seqResult, "", 0}},
         0},
        // Lines end at CR LF, CR or LF.
        {"nop\rresult 4\r\nend\nkey",
         {{T::seqNop, "", -1}, {T::seqResult, "", 4}, {T::seqEnd, "", -1}, {T::seqKey, "", -1}},
         0},
        // Unknown words, empty lines and blanks around a line.
        {"\n  \n; a comment\nwait 3\n   bgsound  \"videos\\wind.ogg\"  \r\n",
         {{T::seqBGSound, " videos\\wind.ogg", -1}},
         0},
    };
    for (const TParseCase& c : cases) {
        TSeq s(nullptr, "");
        s.LoadFromText(c.script);
        ASSERT_EQ(s.Actions().size(), c.actions.size()) << c.script;
        for (size_t i = 0; i < c.actions.size(); ++i) {
            EXPECT_EQ(s.Actions()[i]._Type, std::get<0>(c.actions[i])) << c.script << " " << i;
            EXPECT_EQ(s.Actions()[i].Str, std::get<1>(c.actions[i])) << c.script << " " << i;
            EXPECT_EQ(s.Actions()[i].Int, std::get<2>(c.actions[i])) << c.script << " " << i;
        }
        EXPECT_EQ(s.VideoSlots(), c.videos) << c.script;
        EXPECT_EQ(s.CurAct(), c.actions.empty() ? -1 : 0) << c.script;
    }
}

TEST_F(SequenceTest, AScriptOfEmptyLinesEndsOnItsFirstTick) {
    TSeq s(nullptr, "");
    s.LoadFromText("\n\n\n");
    EXPECT_EQ(s.CurAct(), -1);
    EXPECT_TRUE(s.Tick());
    EXPECT_TRUE(s.IsFinished());
    EXPECT_EQ(s.CurSound(), -1);
}

TEST_F(SequenceTest, OneActionAFrameWithKeysBranchesAndTheAnswer) {
    TSeq s(nullptr, "");
    s.LoadFromText("key\nif k_enter\njmp_y yes\nresult 2\njmp out\nlabel yes\nresult 3\n"
                   "if k_enter\njmp_y out\nresult 4\nlabel out\nend\nresult 9");
    EXPECT_FALSE(s.Tick()); // key
    EXPECT_TRUE(s.KeyWait());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(s.Tick());
    EXPECT_EQ(s.CurAct(), 1);
    // The key ends the wait and is kept for the condition, which takes it.
    s.KeyPress(13);
    EXPECT_FALSE(s.KeyWait());
    EXPECT_EQ(s.LastKey(), 13u);
    EXPECT_FALSE(s.Tick()); // if k_enter
    EXPECT_TRUE(s.IfAns());
    EXPECT_EQ(s.LastKey(), 0u);
    EXPECT_FALSE(s.Tick()); // jmp_y: no advance past the label's index
    EXPECT_EQ(s.CurAct(), 5);
    EXPECT_FALSE(s.Tick()); // label
    EXPECT_FALSE(s.Tick()); // result 3
    EXPECT_EQ(VideoCurrentAnswer, 3);
    EXPECT_FALSE(s.Tick()); // if k_enter: the key was taken
    EXPECT_FALSE(s.IfAns());
    EXPECT_FALSE(s.Tick()); // jmp_y not taken
    EXPECT_FALSE(s.Tick()); // result 4
    EXPECT_EQ(VideoCurrentAnswer, 4);
    EXPECT_FALSE(s.Tick()); // label out
    EXPECT_TRUE(s.Tick());  // end
    EXPECT_EQ(VideoCurrentAnswer, 4);
}

TEST_F(SequenceTest, EscapeAndEndLeaveForTheEscapeEntryOrTheEnd) {
    struct TCase {
        const char* script;
        uint32_t key;
        int32_t answer; // after running to the end
    };
    const std::vector<TCase> cases = {
        {"key\nresult 2\nesc_entry\nresult 3\nend", 27, 3},
        {"key\nresult 2\nesc_entry\nresult 3\nend", 35, 3},
        {"key\nresult 2\nesc_entry\nresult 3\nend", 32, 3},
        {"key\nresult 2\nend", 27, 1},
        {"key\nresult 2\nend", 13, 2},
    };
    for (const TCase& c : cases) {
        VideoCurrentAnswer = 1;
        TSeq s(nullptr, "");
        s.LoadFromText(c.script);
        EXPECT_FALSE(s.Tick());
        s.KeyPress(c.key);
        EXPECT_EQ(s.LastKey(), c.key == 27 || c.key == 35 ? 0u : c.key) << c.script;
        int ticks = 0;
        while (!s.Tick() && ++ticks < 10) {
        }
        EXPECT_LT(ticks, 10) << c.script;
        EXPECT_EQ(VideoCurrentAnswer, c.answer) << c.script << " " << c.key;
    }
}

TEST_F(SequenceTest, AJumpToAMissingLabelEndsTheSequence) {
    TSeq s(nullptr, "");
    s.LoadFromText("jmp nowhere\nresult 5\nend");
    EXPECT_FALSE(s.Tick());
    EXPECT_EQ(s.CurAct(), -1);
    EXPECT_TRUE(s.Tick());
    EXPECT_EQ(VideoCurrentAnswer, 1);
}

TEST_F(SequenceTest, CharacterConditionsAskTheCurrentCampaignSave) {
    const char* script = "if hero_alive\njmp_n gone\nresult 2\nlabel gone\nif k_up\nend";
    {
        // Without a current campaign save every character is there.
        TSeq s(nullptr, "");
        s.LoadFromText(script);
        ASSERT_EQ(s.Chars().size(), 1u);
        EXPECT_EQ(s.Chars()[0].Name, "Hero");
        EXPECT_TRUE(s.Chars()[0].Value);
        Run(s);
        EXPECT_EQ(VideoCurrentAnswer, 2);
    }
    {
        // A save after a mission whose campaign data holds no such character.
        tcampsave save;
        save.mission = 1;
        save.fname = "DmNothing";
        akt_save = &save;
        VideoCurrentAnswer = 1;
        TSeq s(nullptr, "");
        s.LoadFromText(script);
        ASSERT_EQ(s.Chars().size(), 1u);
        EXPECT_FALSE(s.Chars()[0].Value);
        Run(s);
        EXPECT_EQ(VideoCurrentAnswer, 1);
        akt_save = nullptr;
    }
    EXPECT_EQ(SeqCharacterName("hero_alive"), "Hero");
    EXPECT_EQ(SeqCharacterName("Hero_alive"), "Hero_alive");
    EXPECT_EQ(SeqCharacterName("_alive"), "_alive");
    EXPECT_EQ(SeqCharacterName("hero"), "hero");
}

TEST_F(SequenceTest, VideosOpenOncePerSlotAndHoldTheScriptWhilePlaying) {
    std::vector<std::string> calls;
    std::map<int32_t, bool> playing;
    SeqVideoHooks.AddVideo = [&](const std::string& name) {
        calls.push_back("add " + name);
        return name == "videos\\missing.prx" ? -1 : static_cast<int32_t>(calls.size());
    };
    SeqVideoHooks.Playing = [&](int32_t id) { return playing[id]; };
    SeqVideoHooks.Play = [&](int32_t id, const std::string& subtitles, TKGUI_Element*) {
        calls.push_back("play " + std::to_string(id) + " " + subtitles);
        playing[id] = true;
    };
    SeqVideoHooks.StopVideo = [&](int32_t id, bool free) {
        calls.push_back("stop " + std::to_string(id) + (free ? " free" : ""));
        playing[id] = false;
    };
    {
        TSeq s(nullptr, "");
        s.LoadFromText("play videos\\a.prx\nplay videos\\missing.prx\nplay videos\\a.prx\nkey\n"
                       "esc_entry\nend");
        EXPECT_FALSE(s.Tick());
        EXPECT_EQ(calls, (std::vector<std::string>{"add videos\\a.prx", "play 1 videos\\a.wri"}));
        // The script waits for the video to end.
        EXPECT_FALSE(s.Tick());
        EXPECT_EQ(s.CurAct(), 1);
        playing[1] = false;
        calls.clear();
        EXPECT_FALSE(s.Tick());
        EXPECT_EQ(calls, (std::vector<std::string>{"stop 1", "add videos\\missing.prx"}));
        EXPECT_EQ(SequenceReports,
                  (std::vector<std::string>{"TSEQ: Unable To Play Video <videos\\missing.prx>"}));
        calls.clear();
        // The same video again: its slot's video restarts, no second one opens.
        EXPECT_FALSE(s.Tick());
        EXPECT_EQ(calls, (std::vector<std::string>{"stop 1", "play 1 videos\\a.wri"}));
        calls.clear();
        // Escape stops the video without freeing it and goes on at the escape entry.
        s.KeyPress(27);
        EXPECT_EQ(calls, (std::vector<std::string>{"stop 1"}));
        EXPECT_EQ(s.CurAct(), 4);
        EXPECT_FALSE(s.Tick());
        EXPECT_TRUE(s.Tick());
        calls.clear();
    }
    // The player's end frees its videos.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop 1 free"}));
}

TEST_F(SequenceTest, WithoutAVideoManagerAPlayIsReportedAndTheScriptGoesOn) {
    TSeq s(nullptr, "");
    s.LoadFromText("play videos\\intro.prx\nresult 7\nend");
    EXPECT_FALSE(s.Tick());
    EXPECT_EQ(SequenceReports,
              (std::vector<std::string>{"TSEQ: Unable To Play Video <videos\\intro.prx>"}));
    EXPECT_FALSE(s.Tick());
    EXPECT_EQ(VideoCurrentAnswer, 7);
    EXPECT_TRUE(s.Tick());
}

TEST_F(SequenceTest, WithoutASoundSystemSoundsAreMissingAndDoNotHoldTheScript) {
    TSeq s(nullptr, "");
    s.LoadFromText("sound videos\\talk.wav\ns_wait\nbgsound wind.ogg\nresult 2\nend");
    EXPECT_EQ(Run(s), 5);
    EXPECT_EQ(s.CurSound(), -1);
    EXPECT_EQ(s.BGSound(), -1);
    EXPECT_EQ(VideoCurrentAnswer, 2);
}

TEST_F(SequenceTest, TheLuaApiStartsASequenceOnAnElementAndItsEndRunsTheCallback) {
    KGUILuaRegisterHook = KGUI_RegisterLuaApi;
    InstallGameLuaApi();
    InstallSequencePlayer();
    std::vector<std::string> errors;
    LUAScript = std::make_unique<TLUA>();
    LUAScript->FErrorCallback = [&](const std::string& m) { errors.push_back(m); };
    LUAScript->Open();
    // Opening points the loader at the archives; the test's files stand in for them.
    CustomFileLoader = MemoryLoader;
    KGUI_LuaRun = [](const std::string& chunk) { LUAScript->ToLua(chunk); };
    KGUI_MakeDesktop(640, 480);
    const int32_t screen = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0)->FID;
    Files["videos\\dm02.seq"] = "key\nif k_right\njmp_n out\nresult 2\nlabel out\nend\n";
    Files["videos\\broken.seq"] = "";
    LUAScript->ToLua("DONE = 0 function Done() DONE = DONE + 1 end");
    int continued = 0;
    SeqOnFinish = [&] { ++continued; };

    // No element, no script: errors in the API's words; no player.
    LUAScript->ToLua("QV_SEQ_RUN(9999, 'videos/dm02.seq', 'Done()')");
    LUAScript->ToLua("QV_SEQ_RUN(" + std::to_string(screen) + ", 'videos/none.seq', 'Done()')");
    EXPECT_EQ(SequenceReports,
              (std::vector<std::string>{"QV_SEQ_RUN: Unable to find Element with ID <9999>",
                                        "QV_SEQ_RUN: Unable to load SEQ <videos/none.seq>"}));
    EXPECT_EQ(SequenceFile, nullptr);

    // The script's name takes either separator; the element's keys reach the player.
    LUAScript->ToLua("QV_SEQ_RUN(" + std::to_string(screen) + ", 'videos/dm02.seq', 'Done()')");
    ASSERT_NE(SequenceFile, nullptr);
    for (int i = 0; i < 5; ++i)
        SequenceFrame();
    EXPECT_TRUE(SequenceFile->KeyWait());
    KGUI_Registry.GetElement(screen)->KeyPress(39);
    for (int i = 0; i < 10 && SequenceFile; ++i)
        SequenceFrame();
    EXPECT_EQ(SequenceFile, nullptr);
    EXPECT_EQ(test::LuaEvalText(*LUAScript, "DONE"), "1");
    EXPECT_EQ(VideoCurrentAnswer, 2);
    // The continuation is taken once.
    LUAScript->ToLua("QV_SEQ_FINISH() QV_SEQ_FINISH()");
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(SeqOnFinish, nullptr);

    // A new start replaces the running player; the element no longer talks to the old one.
    LUAScript->ToLua("QV_SEQ_RUN(" + std::to_string(screen) + ", 'videos/dm02.seq', '')");
    LUAScript->ToLua("QV_SEQ_RUN(" + std::to_string(screen) + ", 'videos/broken.seq', '')");
    ASSERT_NE(SequenceFile, nullptr);
    SequenceFrame();
    EXPECT_EQ(SequenceFile, nullptr);
    EXPECT_TRUE(errors.empty()) << errors[0];

    KGUI_FreeTree();
    KGUI_LuaRun = nullptr;
    KGUILuaRegisterHook = nullptr;
    LUAScript.reset();
    LUA_CustomRegister = nullptr;
}

} // namespace
} // namespace kelm

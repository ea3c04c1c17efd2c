// The campaign screen through the Lua API: a campaign's definition as a Lua table, the tree
// drawn into an element with its row texts, clicks on saves handled by the next frame, the
// difficulty, running from a save and deleting a branch with the saved games belonging to it.
#include "core/archive/active_folders.h"
#include "core/archive/testing/hand_built_archive.h"
#include "core/diag/serr.h"
#include "core/startup/global_init.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/campaign_screen.h"
#include "front/game_screen.h"
#include "front/tests/support/front_wiring.h"
#include "front/tests/test_game_folder.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/utf.h"
#include "sail/campaign/camp_save.h"
#include "sail/tests/campaign_test_support.h"
#include "sail/world/battle_flags_scores.h"
#include "sail/world/global_data.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/orders/global_orders.h"
#include "session/tick/game_tick_hooks.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Reported;

// Mission 0 (the start) leads to 1, 1 to 2, 2 ends the campaign with a sequence.
const char* const kCampaign = "CAMPAIGN Demo CAMPSIDE 1 CAMPMUSIC 4\n"
                              "MISSION 0 NAME Start NEXT 1\n"
                              "MISSION 1 NAME \"First Step\" MAP 01 NEXT 2\n"
                              "MISSION 2 NAME F\\ork MAP 02 NEXTQ Which? 2 North 3 South 3\n"
                              "MISSION 3 MAP 03 FINISHSEQ end3\n"
                              "END_OF_CAMPAIGN";

class CampaignScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedProfiles = ProfilesPath;
        ProfilesPath = folder.Str() + "UserProfiles\\";
        RealProfile = u"00003";
        UseMod = false;
        files["Campaigns\\Dm\\missions.dat"] = test::Utf16File(kCampaign);
        InstallGameLuaApi();
        CampaignHooks = {};
        CampaignHooks.GameDialog = [this](const std::u16string& q,
                                          const std::vector<std::u16string>&) {
            questions.push_back(q);
            if (answers.empty()) return 0;
            const int32_t a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        CampaignHooks.StartSavedCampaign = [this](const std::string& file, int32_t answer) {
            started.push_back(file + " " + std::to_string(answer));
            return true;
        };
        InstallCampaignScreen();
        // The campaign's tick hooks as the game's wiring binds them.
        GameTickHooks.campaign_won = [](int32_t medals) { CampaignMissionWon(medals); };
        GameTickHooks.CampGo = [] { CampGo(akt_save); };
        KGUILuaRegisterHook = KGUI_RegisterLuaApi;
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        KGUI_LuaRun = [](const std::string& chunk) { LUAScript->ToLua(chunk); };
        KGUI_MakeDesktop(640, 480);
        SError_Allowed = true;
        SError_Callback = [](const std::string& type, const std::string& message, void*) {
            Reported.push_back(type + ": " + message);
        };
        Reported.clear();
        LUAScript->ToLua(
            "LOG = {} menu = 7 "
            "local function log(t) LOG[#LOG + 1] = t end "
            "function FROMQV_SET_CAMP_RUN_BUTTON_VIS(v) log('VIS ' .. tostring(v)) end "
            "function FROMQV_SET_CAMP_RUN_BUTTON(t) log('RUN ' .. t) end "
            "function FROMQV_SET_CAMP_DIFF(d) log('DIFF ' .. d) end "
            "function FROMQV_CAMP_TREE_MAKE_TEXT(x, y, n) log('TEXT ' .. x .. ' ' .. y .. ' ' .. "
            "n) end "
            "function FROMQV_PLAYSEQ(s, n) log('SEQ ' .. s .. ' ' .. n) end "
            "function FROMQV_BACKTOMENU() log('MENU') end "
            "function setVisible(e, v) log('VISIBLE ' .. e .. ' ' .. tostring(v)) end");
        tree = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0)->FID;
        texts = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0)->FID;
    }
    void TearDown() override {
        akt_save = new_save = CAMP_CLICKED = nullptr;
        SeqOnFinish = nullptr;
        Close_save_tree();
        akt_camp.clear();
        CAMP_ELE = CAMP_ELE2 = -1;
        KGUI_FreeTree();
        KGUI_LuaRun = nullptr;
        KGUILuaRegisterHook = nullptr;
        SError_Callback = nullptr;
        CampaignHooks = {};
        GameLoopHooks.LeaveGameHook = nullptr;
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        ProfilesPath = savedProfiles;
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }
    // What the screen told the scripts since the last call.
    std::string Log() {
        const std::string log = Eval("table.concat(LOG, '|')");
        LUAScript->ToLua("LOG = {}");
        return log;
    }
    std::string SavePath(const std::string& name) {
        return folder.Str() + "UserProfiles/normal/00003/CampaignSaves/" + name;
    }
    void PutSave(const std::string& name, int age) {
        const std::string path = folder.Put("UserProfiles/normal/00003/CampaignSaves/" + name, "s");
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    std::vector<std::string> Pictures(int32_t id) {
        std::vector<std::string> out;
        for (const auto& c : KGUI_Registry.GetElement(id)->Children())
            out.push_back(
                c->FTextures[0].Filename.substr(c->FTextures[0].Filename.rfind('\\') + 1));
        return out;
    }

    test::TestGameFolder folder;
    test::CampaignFiles campaignFiles;
    std::map<std::string, std::vector<uint8_t>>& files = campaignFiles.files;
    std::string savedProfiles;
    std::vector<std::string> errors, started;
    std::vector<std::u16string> questions;
    std::vector<int32_t> answers;
    int32_t tree = 0, texts = 0;
};

TEST_F(CampaignScreenTest, TheDefinitionReachesTheScriptsAsOneStatementOfAllSlots) {
    // The table written back in the statement's own form: keys in the order sent, texts
    // quoted with their backslashes escaped.
    LUAScript->ToLua(R"(
        local keys = {'NAME', 'ASKSTAYLEAVE', 'DECISION', 'EMAIL', 'FINISHSEQ', 'MAP', 'NNEXT',
                      'PREVM', 'QUERY', 'SEQNAME', 'SUBCAMP', 'VIDEO', 'VIDEONAME'}
        local function value(v)
            if type(v) == 'string' then return '"' .. v:gsub('%\\', '\\\\') .. '"' end
            return tostring(v)
        end
        function FROMQV_CAMP_READ(DATA)
            local t = {}
            for k, m in pairs(DATA.MISSIONS) do
                local e = {}
                for _, key in ipairs(keys) do e[#e + 1] = key .. '=' .. value(m[key]) .. ',' end
                t[k] = '[' .. k .. ']={' .. table.concat(e) .. '},'
            end
            TEXT = 'FROMQV_CAMP_READ({MISSIONS={' .. table.concat(t) .. '},NAME=' ..
                   value(DATA.NAME) .. ',SIDE=' .. DATA.SIDE .. ',MUSIC=' .. DATA.MUSIC .. ',})'
            COUNT = 0
            for _ in pairs(DATA.MISSIONS) do COUNT = COUNT + 1 end
        end)");
    LUAScript->ToLua("QV_CAMP_READ('Dm')");
    const std::string empty = "NAME=\"\",ASKSTAYLEAVE=false,DECISION=false,EMAIL=false,"
                              "FINISHSEQ=\"\",MAP=\"\",NNEXT=0,PREVM=0,QUERY=\"\",SEQNAME=\"\","
                              "SUBCAMP=0,VIDEO=false,VIDEONAME=\"\",";
    std::string expected =
        "FROMQV_CAMP_READ({MISSIONS={"
        "[1]={NAME=\"Start\",ASKSTAYLEAVE=false,DECISION=false,EMAIL=false,FINISHSEQ=\"\","
        "MAP=\"\",NNEXT=1,PREVM=0,QUERY=\"\",SEQNAME=\"\",SUBCAMP=0,VIDEO=false,VIDEONAME=\"\",},"
        "[2]={NAME=\"First Step\",ASKSTAYLEAVE=false,DECISION=false,EMAIL=false,FINISHSEQ=\"\","
        "MAP=\"01\",NNEXT=1,PREVM=0,QUERY=\"\",SEQNAME=\"\",SUBCAMP=0,VIDEO=false,"
        "VIDEONAME=\"\",},"
        "[3]={NAME=\"F\\\\ork\",ASKSTAYLEAVE=false,DECISION=true,EMAIL=false,FINISHSEQ=\"\","
        "MAP=\"02\",NNEXT=2,PREVM=0,QUERY=\"Which?\",SEQNAME=\"\",SUBCAMP=0,VIDEO=false,"
        "VIDEONAME=\"\",},"
        "[4]={NAME=\"Mission 3\",ASKSTAYLEAVE=false,DECISION=false,EMAIL=false,"
        "FINISHSEQ=\"end3\",MAP=\"03\",NNEXT=0,PREVM=0,QUERY=\"\",SEQNAME=\"\",SUBCAMP=0,"
        "VIDEO=false,VIDEONAME=\"\",},";
    for (int k = 5; k <= 31; ++k)
        expected += "[" + std::to_string(k) + "]={" + empty + "},";
    expected += "},NAME=\"Demo\",SIDE=1,MUSIC=4,})";
    EXPECT_EQ(Eval("TEXT"), expected);
    EXPECT_EQ(Eval("COUNT"), "31");
    EXPECT_EQ(Eval("#TEXT"), std::to_string(expected.size()));
    // A campaign that cannot be read is reported, and nothing is sent.
    LUAScript->ToLua("TEXT = nil QV_CAMP_READ('Zz')");
    EXPECT_EQ(Eval("TEXT"), "nil");
    ASSERT_EQ(Reported.size(), 1u);
    EXPECT_EQ(Reported[0], "QV_CAMP_READ: Campaign file not found: Campaigns\\Zz\\missions.dat");
}

TEST_F(CampaignScreenTest, OpeningDrawsTheTreeAndWithoutTheTextElementSendsNothingMore) {
    // No saves yet: the start is selected and its placeholder child offered.
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm', 99)");
    ASSERT_EQ(Reported,
              (std::vector<std::string>{"QV_LoadCampaign: Unable to find Element with ID <99>"}));
    EXPECT_EQ(Log(), "");
    ASSERT_NE(akt_save, nullptr);
    EXPECT_EQ(akt_save, savetree);
    ASSERT_NE(new_save, nullptr);
    EXPECT_EQ(new_save->dif, 255);
    // Root (selected: First, Act), its line, the placeholder (Empty).
    EXPECT_EQ(Pictures(tree),
              (std::vector<std::string>{"First.png", "Act.png", "V2.png", "Empty.png"}));
    const auto& pieces = KGUI_Registry.GetElement(tree)->Children();
    EXPECT_EQ(pieces[0]->FTextures[0].Filename, "camp\\Dm\\tree\\First.png");
    EXPECT_EQ(pieces[0]->FCallbacks[CALLBACK_MOUSECLICK], "QV_campclick(\"Dm\");");
    EXPECT_FALSE(pieces[0]->FNoMouseEvent);
    EXPECT_TRUE(pieces[1]->FNoMouseEvent);
    // Root at column 0, row 0: x = 220, y = 20; selected pieces are 2 pixels up and left.
    EXPECT_EQ(pieces[0]->FX, 220 - 17 - 2);
    EXPECT_EQ(pieces[0]->FY, 20 - 12 - 2);
    // The line from y + 13 to the child's y - 12 (row 1: 55) at x - 2, 4 wide.
    EXPECT_EQ(pieces[2]->FX, 218);
    EXPECT_EQ(pieces[2]->FY, 33);
    EXPECT_EQ(pieces[2]->FH, 10);
    EXPECT_EQ(pieces[2]->FW, 4);
    Reported.clear();

    // With the text element: the rows' texts there, then the run button.
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm', " +
                     std::to_string(texts) + ", 100)");
    EXPECT_TRUE(Reported.empty());
    EXPECT_EQ(Log(), "TEXT 38 6 Start|TEXT 38 41 First Step|VIS true|RUN 506");
    EXPECT_EQ(KGUI_Registry.GetElement(tree)->Children()[0]->FX, 100 - 19);
    EXPECT_TRUE(KGUI_Registry.GetElement(texts)->Children().empty());

    for (const char* call : {"QV_loadcampaign(999, 'Dm')", "QV_loadcampaign(TREE, '')"}) {
        Reported.clear();
        LUAScript->ToLua("TREE = " + std::to_string(tree) + " " + call);
        EXPECT_EQ(Reported.size(), 1u) << call;
    }
    EXPECT_EQ(Reported[0], "QV_LoadCampaign: Campaign ID can not be empty");
}

TEST_F(CampaignScreenTest, TheDifficultyStaysInItsRange) {
    const std::pair<const char*, int32_t> cases[] = {{"2", 2}, {"0", 1}, {"-4", 1},
                                                     {"7", 3}, {"3", 3}, {"1", 1}};
    for (const auto& [value, level] : cases) {
        LUAScript->ToLua(std::string("QV_campdiff(") + value + ")");
        EXPECT_EQ(CAMP_DIFF, level) << value;
    }
}

TEST_F(CampaignScreenTest, AClickSelectsOnTheNextFrameAndThePlaceholderRuns) {
    PutSave("Dm01-0$F.txt", 300);
    PutSave("Dm02-0$0$B.txt", 100);
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm', " +
                     std::to_string(texts) + ")");
    // The newest save is selected; its mission asks a question, so it is continued.
    ASSERT_NE(akt_save, nullptr);
    EXPECT_EQ(akt_save->fname, "Dm02-0$0$B");
    EXPECT_EQ(Log(), "TEXT 38 6 Start|TEXT 38 41 First Step|TEXT 38 76 F\\ork|TEXT 38 111 "
                     "Mission 3|DIFF 2|VIS true|RUN 506");

    // A save that does not exist: the run button hides and the frame does nothing.
    LUAScript->ToLua("QV_campclick('Dm09-0$A')");
    EXPECT_EQ(Log(), "VIS false");
    CampaignCheck();
    EXPECT_EQ(Log(), "");

    // An existing save is selected by the frame after the click.
    LUAScript->ToLua("QV_campclick('dm01-0$f.txt')");
    EXPECT_EQ(Log(), "VIS true");
    EXPECT_EQ(akt_save->fname, "Dm02-0$0$B");
    CampaignCheck();
    EXPECT_EQ(akt_save->fname, "Dm01-0$F");
    ASSERT_NE(new_save, nullptr);
    EXPECT_EQ(new_save->prev, akt_save);
    EXPECT_EQ(get_camp_save_by_fname("Dm03-0$0$0$?"), nullptr); // the old placeholder went
    EXPECT_EQ(Log(), "RUN 506|TEXT 38 6 Start|TEXT 38 41 First Step|TEXT 38 76 F\\ork|DIFF 3");

    // Clicking the placeholder runs the campaign from the selected save.
    const std::string placeholder = new_save->fname;
    EXPECT_EQ(placeholder, "Dm02-0$1$?");
    LUAScript->ToLua("QV_campdiff(1) QV_campclick(" + SafeString_UTF8(placeholder) + ")");
    CampaignCheck();
    EXPECT_EQ(started, (std::vector<std::string>{"Dm01-0$F.txt 1"}));
    EXPECT_EQ(game_difficulty, 1);
    EXPECT_EQ(Log(), "VIS true|VISIBLE 7 false");
    EXPECT_EQ(new_save, nullptr);
    EXPECT_EQ(get_camp_save_by_fname(placeholder), nullptr);
}

TEST_F(CampaignScreenTest, AWonMissionGrowsTheTreeWithTheCampaignDataAndContinuesFromIt) {
    PutSave("Dm01-0$F.txt", 300);
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm', " +
                     std::to_string(texts) + ")");
    ASSERT_NE(akt_save, nullptr);
    // The mission started from the first mission's save has been won with two medals.
    current_camp_save = "Dm01-0$F";
    current_answer = 1;
    game_difficulty = 3;
    init_global_data();
    tvalue v;
    set_int(v, 42);
    add_variable_to_global_data("Rescued", v, 0);
    ASSERT_TRUE(GameTickHooks.campaign_won);
    GameTickHooks.campaign_won(2);
    ASSERT_NE(akt_save, nullptr);
    tcampsave* parent = get_camp_save_by_fname("Dm01-0$F");
    EXPECT_EQ(akt_save->prev, parent);
    EXPECT_EQ(akt_save->mission, 2);
    EXPECT_EQ(akt_save->medals, 2);
    EXPECT_EQ(akt_save->dif, 3);
    // The data are packed into the archive beside the save's name, and read from it.
    const std::string file = SavePath(akt_save->fname + ".txt");
    ASSERT_TRUE(fs::exists(SavePath(akt_save->fname + ".qvp"))) << file;
    EXPECT_FALSE(fs::exists(file));
    load_global_data(file, 1);
    tvalue got;
    ASSERT_TRUE(get_global_variable("rescued", got, 1));
    EXPECT_EQ(to_int(got), 42);
    // Continuing runs the campaign on from the new save.
    const std::string fname = akt_save->fname;
    GameTickHooks.CampGo();
    EXPECT_EQ(started, (std::vector<std::string>{fname + ".txt 1"}));
    // The save stays in the tree read anew from the profile's folder.
    read_save_tree();
    EXPECT_NE(get_camp_save_by_fname(fname), nullptr);
    destroy_global_data();
    current_camp_save.clear();
    GameTickHooks.campaign_won = nullptr;
    GameTickHooks.CampGo = nullptr;
}

// A won mission's save carries the star when the player did not save during the mission, and
// the successor the script chose with SetNextMission, in a number file beside the save that the
// tree read anew from the profile's folder takes back.
TEST_F(CampaignScreenTest, AWonMissionsSaveKeepsTheStarAndTheScriptsChoiceOfTheNextMission) {
    PutSave("Dm01-0$F.txt", 300);
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm', " +
                     std::to_string(texts) + ")");
    const struct {
        const char* name;
        bool saved;
        int32_t choice; // SetNextMission's answer; 0 when the script did not call it
        bool star;
        int32_t snm;
    } cases[] = {
        {"not saved, no choice", false, 0, true, 0},
        // Mission 2, the one won from the first mission's save, goes on to 3 for its second
        // answer.
        {"saved, second answer chosen", true, 2, false, 3},
    };
    for (const auto& c : cases) {
        current_camp_save = "Dm01-0$F";
        current_answer = 1;
        game_difficulty = 2;
        sejvovano = c.saved;
        SetNextMissionUsed = c.choice != 0;
        SetNextMission_answer = static_cast<uint8_t>(c.choice);
        init_global_data();
        ASSERT_TRUE(CampaignMissionWon(1)) << c.name;
        ASSERT_NE(akt_save, nullptr) << c.name;
        EXPECT_EQ(akt_save->mission, 2) << c.name;
        EXPECT_EQ(akt_save->star, c.star) << c.name;
        EXPECT_EQ(akt_save->snm, c.snm) << c.name;
        EXPECT_FALSE(SetNextMissionUsed) << c.name;
        const std::string snm = SavePath(akt_save->fname + ".snm");
        EXPECT_EQ(fs::exists(snm), c.choice != 0) << c.name;
        if (c.choice != 0) {
            EXPECT_EQ(Load_SNM(snm), c.snm) << c.name;
        }
        const std::string fname = akt_save->fname;
        read_save_tree();
        const tcampsave* back = get_camp_save_by_fname(fname);
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(back->star, c.star) << c.name;
        EXPECT_EQ(back->snm, c.snm) << c.name;
        destroy_global_data();
    }
    sejvovano = false;
    current_camp_save.clear();
}

// A profile's first campaign has no folder of saves: the first won mission makes it.
TEST_F(CampaignScreenTest, TheFirstWonMissionOfAProfileMakesItsFolderOfSaves) {
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm', " +
                     std::to_string(texts) + ")");
    ASSERT_FALSE(fs::exists(SavePath("")));
    // The mission offered after the start was run: its placeholder is gone.
    delete_one_camp_save(new_save);
    current_camp_save = "Dm";
    current_answer = 1;
    game_difficulty = 2;
    init_global_data();
    EXPECT_TRUE(CampaignMissionWon(0));
    ASSERT_NE(akt_save, nullptr);
    // Difficulty 2, no medal, won without saving: the star adds 12 to the code letter.
    EXPECT_EQ(akt_save->fname, "Dm01-0$N");
    EXPECT_TRUE(fs::exists(SavePath("Dm01-0$N.qvp")));
    destroy_global_data();
    current_camp_save.clear();
}

TEST_F(CampaignScreenTest, AtTheCampaignsEndTheFinalSequenceLeadsBackToTheMenu) {
    PutSave("Dm01-0$A.txt", 300);
    PutSave("Dm02-0$0$A.txt", 200);
    PutSave("Dm03-0$0$0$A.txt", 100);
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm')");
    EXPECT_EQ(akt_save->fname, "Dm03-0$0$0$A");
    EXPECT_EQ(new_save, nullptr);
    EXPECT_NE(Log().find("VIS true|RUN 505"), std::string::npos);
    LUAScript->ToLua("QV_camprun()");
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Log(), "VISIBLE 7 false|SEQ 0 end3");
    ASSERT_TRUE(SeqOnFinish);
    SeqOnFinish();
    EXPECT_EQ(Log(), "MENU");
}

TEST_F(CampaignScreenTest, DeletingABranchAsksAndTakesTheSavedGamesOfItOnlyWhenConfirmed) {
    PutSave("Dm01-0$A.txt", 300);
    PutSave("Dm02-0$0$B.txt", 200);
    PutSave("Dm02-0$1$C.txt", 100);
    // Saved games: one of the branch (a folder save), one of another save, one without a
    // CAMPAIGN line.
    const std::string games = "UserProfiles/normal/00003/GameSaves/";
    folder.Put(games + "one.qvp/description.txt", "MAP x\r\nCAMPAIGN Dm Dm02-0$0$B\r\n");
    folder.Put(games + "two.qvp/description.txt", "CAMPAIGN Dm Dm09-0$A\r\n");
    folder.Put(games + "three.qvp/description.txt", "MAP x\r\n");
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm')");
    // Select the branch at B (B and the placeholder offered under it).
    LUAScript->ToLua("QV_campclick('Dm02-0$0$B')");
    CampaignCheck();
    Log();

    std::vector<std::u16string> table(800, u"");
    table[510] = u"Delete this save?";
    table[511] = u"Delete these %s saves?";
    table[512] = u"Delete %s saved games too?";
    ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, table)));
    // The first question declined: nothing happens.
    answers = {1};
    EXPECT_EQ(Eval("QV_CAMPDELETE()"), "false");
    ASSERT_EQ(questions.size(), 1u);
    // One save (the placeholder is not counted): the single-save question.
    EXPECT_EQ(questions[0], u"Delete this save?");
    // Confirmed, then the saved games kept by the second answer to the second question.
    answers = {0, 1};
    EXPECT_EQ(Eval("QV_CAMPDELETE()"), "false");
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[2], u"Delete 1 saved games too?");
    EXPECT_TRUE(fs::exists(SavePath("Dm02-0$0$B.txt")));
    EXPECT_TRUE(fs::exists(folder.Str() + games + "one.qvp"));
    // Confirmed twice: the branch and its saved game go, and so does a click on the branch that
    // the next frame would have handled.
    LUAScript->ToLua("QV_campclick('Dm02-0$0$B')");
    answers = {0, 0};
    EXPECT_EQ(Eval("QV_CAMPDELETE()"), "true");
    EXPECT_EQ(CAMP_CLICKED, nullptr);
    CampaignCheck();
    EXPECT_FALSE(fs::exists(SavePath("Dm02-0$0$B.txt")));
    EXPECT_TRUE(fs::exists(SavePath("Dm02-0$1$C.txt")));
    EXPECT_FALSE(fs::exists(folder.Str() + games + "one.qvp"));
    EXPECT_TRUE(fs::exists(folder.Str() + games + "two.qvp"));
    EXPECT_TRUE(fs::exists(folder.Str() + games + "three.qvp"));
    EXPECT_EQ(get_camp_save_by_fname("Dm02-0$0$B"), nullptr);
    EXPECT_EQ(akt_save, nullptr);
    EXPECT_EQ(Eval("QV_CAMPDELETE()"), "false");

    // Several saves: the count in the question.
    LUAScript->ToLua("QV_loadcampaign(" + std::to_string(tree) + ", 'Dm')");
    LUAScript->ToLua("QV_campclick('Dm01-0$A')");
    CampaignCheck();
    questions.clear();
    answers = {0};
    EXPECT_EQ(Eval("QV_CAMPDELETE()"), "true");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], u"Delete these 2 saves?");
    EXPECT_FALSE(fs::exists(SavePath("Dm01-0$A.txt")));
    EXPECT_FALSE(fs::exists(SavePath("Dm02-0$1$C.txt")));
}

TEST(CampaignDescription, TheSaveNameIsTheSecondWordAfterCampaign) {
    const std::pair<const char*, const char*> cases[] = {
        {"MAP a\nCAMPAIGN Dm Dm01-0$A\n", "Dm01-0$A"},
        {"CAMPAIGN Dm Dm01-0$A extra\r\nCAMPAIGN x y", "Dm01-0$A"},
        {"CAMPAIGN Dm\n", "CHYBA"},
        {"xCAMPAIGN\nCAMPAIGN a b", "CHYBA"},
        {"", "CHYBA"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(CampaignOfDescription(text), name) << text;

    // From disk: an archive save, a folder save, a damaged archive, nothing.
    const test::TempFolder folder;
    test::WriteArchive(folder / "one.qvp", {{"description.txt", "CAMPAIGN Dm Dm01-0$A\r\n"}});
    folder.Put("two.qvp/description.txt", "CAMPAIGN Dm Dm02-0$0$B\r\n");
    folder.Put("bad.qvp", "not an archive");
    EXPECT_EQ(GameSaveCampaignName(folder / "one.qvp"), "Dm01-0$A");
    EXPECT_EQ(GameSaveCampaignName(folder / "two.qvp"), "Dm02-0$0$B");
    EXPECT_EQ(GameSaveCampaignName(folder / "bad.qvp"), "CHYBA");
    EXPECT_EQ(GameSaveCampaignName(folder / "none.qvp"), "CHYBA");
}

} // namespace
} // namespace kelm

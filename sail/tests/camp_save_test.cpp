// Campaign definitions read from missions files, and the campaign save tree: built from the
// files of a profile folder, grown, named, searched and pruned.
#include "core/archive/active_folders.h"
#include "core/startup/global_init.h"
#include "core/text/errors.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/utf.h"
#include "sail/campaign/camp_save.h"
#include "sail/tests/campaign_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// The graph the tests lean on: 1 leads to 2, 2 asks a question and forks to 3 or 4, 3 leads to 5,
// 4 leads to 5, 6 or 7, and 5 ends the campaign. Missions 6 and 7 are named as successors without
// a MISSION entry of their own, and mission 3 has no NAME, so a change to this text shifts numbers
// and names expected in several tests.
const char* const kDefinition = "{ a demo campaign } CAMPAIGN \"Demo Front\" CAMPSIDE 2\n"
                                "MISSION 1 NAME \"First Step\" MAP 01 SEQNAME intro1 NEXT 2\n"
                                "MISSION 2 NAME \"The Fork\" MAP 02 PREV 1 SUBCAMP 4 EMAIL 1\n"
                                "  NEXTQ \"Which way?\" 2 \"North\" 3 \"South\" 4\n"
                                "MISSION 3 MAP 03 NEXT 5 ASKSTAYLEAVE 1\n"
                                "MISSION 4 MAP 04 NEXTM 3 5 6 7\n"
                                "MISSION 5 MAP 05 VIDEO 1 VIDEONAME v5 FINISHSEQ end5\n"
                                "END_OF_CAMPAIGN";

// Gives each test an empty profile folder and a missions file held in memory, by swapping the
// globals ProfilesPath and RealProfile and the file hook. TearDown puts the globals back; the hook
// returns later, when campaignFiles is destroyed.
class CampSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedProfiles = ProfilesPath;
        savedProfile = RealProfile;
        ProfilesPath = folder.Str();
        // Has to agree with the folder name in PutSave: a different profile here would leave the
        // saves written there out of the tree.
        RealProfile = u"00001";
        // The hook looks names up exactly, so the key needs the same backslashes and letter case
        // the reader asks with.
        files["Campaigns\\Dm\\missions.dat"] = test::Utf16File(kDefinition);
    }
    void TearDown() override {
        // The tree is global state; it is closed first, while the paths and the temporary folder
        // it was built from still stand.
        Close_save_tree();
        akt_camp.clear();
        ProfilesPath = savedProfiles;
        RealProfile = savedProfile;
    }
    // A save file in the profile's folder, its modification time `age` seconds in the past.
    std::string PutSave(const std::string& name, int age = 100) {
        const std::string path = folder.Put("normal/00001/CampaignSaves/" + name, "save");
        // Files written within one test would have nearly the same time, so the age is set
        // outright; a larger age means an older save.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age));
        return path;
    }

    test::TempFolder folder;
    test::CampaignFiles campaignFiles;
    // Bound to a member of campaignFiles and therefore declared after it, since members are
    // initialised in declaration order.
    std::map<std::string, std::vector<uint8_t>>& files = campaignFiles.files;
    std::string savedProfiles;
    std::u16string savedProfile;
};

TEST_F(CampSaveTest, TheDefinitionGivesEachMissionItsFieldsAndSuccessors) {
    tcampaign c;
    reada_campaign(c, "Dm");
    EXPECT_EQ(c.name, u"Demo Front");
    EXPECT_EQ(c.side, 2);
    // The definition says nothing about music, and -1 is how that shows.
    EXPECT_EQ(c.music, -1);
    const tcampmission& m1 = c.missions[1];
    EXPECT_EQ(m1.name, u"First Step");
    EXPECT_EQ(m1.map, "01");
    EXPECT_EQ(m1.seqname, u"intro1");
    // Mission 1 has a SEQNAME but no VIDEO word, and the flag is still set.
    EXPECT_TRUE(m1.video);
    EXPECT_EQ(m1.nnext, 1);
    // Successors are counted from 1, so nextm[1] belongs to answer 1; nextq follows the same
    // numbering.
    EXPECT_EQ(m1.nextm[1], 2);
    const tcampmission& m2 = c.missions[2];
    EXPECT_EQ(m2.prevm, 1);
    EXPECT_EQ(m2.subcamp, 4);
    EXPECT_TRUE(m2.email);
    // No word in the definition sets this by itself; it comes with the NEXTQ question.
    EXPECT_TRUE(m2.decision);
    EXPECT_EQ(m2.query, u"Which way?");
    EXPECT_EQ(m2.nnext, 2);
    EXPECT_EQ(m2.nextq[1], u"North");
    EXPECT_EQ(m2.nextq[2], u"South");
    EXPECT_EQ(m2.nextm[1], 3);
    EXPECT_EQ(m2.nextm[2], 4);
    // A mission without a name is called by its number.
    EXPECT_EQ(c.missions[3].name, u"Mission 3");
    EXPECT_TRUE(c.missions[3].askstayleave);
    // NEXTM: answers 1 and 2 lead to the first number, 3 to the second, 4 to the third.
    const tcampmission& m4 = c.missions[4];
    // Stays 1 although four entries of nextm are filled, so after NEXTM nnext must not be used as
    // the bound for reading nextm.
    EXPECT_EQ(m4.nnext, 1);
    EXPECT_EQ((std::array<int32_t, 4>{m4.nextm[1], m4.nextm[2], m4.nextm[3], m4.nextm[4]}),
              (std::array<int32_t, 4>{5, 5, 6, 7}));
    // FINISHSEQ ends the campaign there.
    EXPECT_EQ(c.missions[5].nnext, 0);
    EXPECT_EQ(c.missions[5].finishseq, u"end5");
    EXPECT_EQ(c.missions[5].videoname, u"v5");

    // NEXT sets only the first successor; a pinned mission wins over the table.
    read_campaign("Dm");
    tcampsave save;
    // Mission 3 has NEXT 5 alone: answer 1 gives 5, and answer 2 finds an empty entry and gives 0,
    // which means no successor. With snm at 7 even answer 3, which has no entry, gives 7.
    save.mission = 3;
    EXPECT_EQ(GetNextMissionNum(save, 1), 5);
    EXPECT_EQ(GetNextMissionNum(save, 2), 0);
    save.snm = 7;
    EXPECT_EQ(GetNextMissionNum(save, 1), 7);
    EXPECT_EQ(GetNextMissionNum(save, 3), 7);
}

// The last argument of read_campaign_bytes tells the first pass (false) from the localised one
// (true). The second text has neither SEQNAME nor NEXT, so s1 and successor 2 survive only if the
// second pass writes over the words it finds and resets nothing else.
TEST_F(CampSaveTest, TheLocalisedFileKeepsWhatTheFirstPassSet) {
    files["Campaigns\\Dm\\missions.dat"] =
        test::Utf16File("CAMPAIGN Demo MISSION 1 MAP 01 SEQNAME s1 NEXT 2 END_OF_CAMPAIGN");
    tcampaign c;
    read_campaign_bytes(c, files["Campaigns\\Dm\\missions.dat"].data(),
                        files["Campaigns\\Dm\\missions.dat"].size(), false);
    // The accented letters check that text is taken as UTF-16 and not as single bytes: á is stored
    // as e1 00.
    const std::vector<uint8_t> local =
        test::Utf16File("CAMPAIGN Ukázka MISSION 1 NAME \"První krok\" END_OF_CAMPAIGN");
    read_campaign_bytes(c, local.data(), local.size(), true);
    EXPECT_EQ(c.name, u"Ukázka");
    EXPECT_EQ(c.missions[1].name, u"První krok");
    EXPECT_EQ(c.missions[1].seqname, u"s1");
    EXPECT_EQ(c.missions[1].nextm[1], 2);
}

TEST_F(CampSaveTest, BadDefinitionsAreRefusedWithTheReason) {
    // Pairs of a definition and a part of the message it must cause. Counts of 4 are refused for
    // NEXTQ and NEXTM, while kDefinition shows 2 and 3 accepted; mission 31 is refused, the same
    // limit the pinned mission files meet below. MAP must be one plain folder name, so both kinds
    // of slash are tried.
    const std::pair<const char*, const char*> cases[] = {
        {"CAMPAIGN x MISSION 1 BOGUS END_OF_CAMPAIGN", "doRead_Campaign: BOGUS is not valid"},
        {"CAMPAIGN x MISSION 31 END_OF_CAMPAIGN", "mission number 31 is out of range"},
        {"CAMPAIGN x MISSION 1 NEXT -1 END_OF_CAMPAIGN", "mission number -1 is out of range"},
        {"CAMPAIGN x MISSION 1 NEXTQ q 4 a 1 b 2 c 3 d 4 END_OF_CAMPAIGN",
         "NEXTQ count 4 is out of range"},
        {"CAMPAIGN x MISSION 1 NEXTM 4 1 2 3 4 END_OF_CAMPAIGN", "NEXTM count 4 is out of range"},
        {"CAMPAIGN x MISSION 1 MAP ..\\up END_OF_CAMPAIGN", "is not a plain folder name"},
        {"CAMPAIGN x MISSION 1 MAP a/b END_OF_CAMPAIGN", "is not a plain folder name"},
        {"CAMPAIGN x MISSION one END_OF_CAMPAIGN", "one"},
        {"CAMPAIGN x MISSION 1 NAME y", "ends before END_OF_CAMPAIGN"},
        {"no campaign here", "ends before END_OF_CAMPAIGN"},
        {"", "ends before END_OF_CAMPAIGN"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        files["Campaigns\\Dm\\missions.dat"] = test::Utf16File(text);
        tcampaign c;
        // Caught by hand because EXPECT_THROW checks the type alone, and here the message has to
        // name both the file and the reason.
        try {
            reada_campaign(c, "Dm");
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Campaigns\\Dm\\missions.dat: "), std::string::npos) << what;
            EXPECT_NE(what.find(reason), std::string::npos) << what;
        }
    }
    tcampaign c;
    // No file is registered for Zz, so the hook answers false; ids that are empty or hold path
    // parts end in the same exception type.
    EXPECT_THROW(reada_campaign(c, "Zz"), EReadException);
    for (const char* id : {"..", "a\\b", "a/b", ""})
        EXPECT_THROW(read_campaign(id), EReadException) << id;
}

TEST_F(CampSaveTest, TheTreeIsBuiltFromTheProfilesSaveFiles) {
    read_campaign("Dm");
    // A name holds the campaign, the two-digit mission, a history with one creation number per
    // level, and a letter for the result. Dm02-0$1$X is thus mission 2, the second child of the
    // root's first child. The stray files further down are the youngest of all at 10 seconds, so
    // one let through would also be returned as the newest save.
    PutSave("Dm01-0$A.txt", 500);
    PutSave("Dm02-0$0$F.txt", 400);
    PutSave("Dm02-0$1$X.qvp", 50); // the newest
    // Lower-case prefix and upper-case extension are accepted; the node is named Dm03-0$1$0$L,
    // with the campaign's own spelling.
    PutSave("dm03-0$1$0$L.TXT", 300);
    PutSave("Dm02-0$1$X.txt", 200);
    // The DEMO part is dropped from the node's name, which becomes Dm01-1$B.
    PutSave("DmDEMO01-1$B.txt", 250);
    // What the game does not write stays out of the tree.
    for (const char* stray :
         {"Dm-0$A.txt", "Dmxx-0$A.txt", "Dm01-$A.txt", "Dm01-0$Z.txt", "Dm99-0$A.txt",
          "Dm01-x$A.txt", "Dm01-0A.txt", "Dm01-0$A.sav", "Xx01-0$A.txt"})
        PutSave(stray, 10);
    // Pins mission 4 on save F and adds no node. The length is passed because the literal holds
    // zero bytes, at which a plain C string would end.
    folder.Put("normal/00001/CampaignSaves/Dm02-0$0$F.snm", std::string("\x04\0\0\0", 4));

    tcampsave* newest = read_save_tree();
    ASSERT_NE(savetree, nullptr);
    EXPECT_EQ(savetree->fname, "Dm");

    // The root's children, newest (highest creation number) first.
    tcampsave* b = savetree->next;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->fname, "Dm01-1$B");
    EXPECT_EQ(b->dif, 2);
    // In this tree next leads to the first child and alt to the next sibling, so a node's children
    // are next followed by the chain of alt.
    tcampsave* a = b->alt;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->fname, "Dm01-0$A");
    EXPECT_EQ(a->alt, nullptr);
    // Under A: 0$1$ (the .qvp) before 0$0$; the .txt of the same save has an equal history,
    // so it descends below the .qvp, and 0$1$0$ (equal over their common length) below that.
    tcampsave* x = a->next;
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->fname, "Dm02-0$1$X");
    EXPECT_TRUE(x->star);
    EXPECT_EQ(x->medals, 3);
    EXPECT_EQ(x->dif, 3);
    tcampsave* f = x->alt;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fname, "Dm02-0$0$F");
    EXPECT_EQ(f->snm, 4);
    EXPECT_EQ(f->medals, 1);
    EXPECT_EQ(f->dif, 3);
    EXPECT_FALSE(f->star);
    tcampsave* xt = x->next;
    ASSERT_NE(xt, nullptr);
    EXPECT_EQ(xt->fname, "Dm02-0$1$X");
    EXPECT_EQ(xt->alt, nullptr);
    tcampsave* l = xt->next;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->fname, "Dm03-0$1$0$L");
    // Two nodes carry this name; the one returned is the .qvp node, whose file is 50 seconds old,
    // not the .txt below it at 200.
    EXPECT_EQ(newest, x);

    // The layout: leaves take columns left to right, parents sit over their first and last.
    EXPECT_EQ(b->xlevel, 0);
    EXPECT_EQ(l->xlevel, 1);
    EXPECT_EQ(xt->xlevel, 1);
    EXPECT_EQ(x->xlevel, 1);
    EXPECT_EQ(f->xlevel, 2);
    // The leaves b, l and f take columns 0, 1 and 2. Node a spans x at 1 and f at 2, giving 1.5,
    // and the root spans b at 0 and a at 1.5, giving 0.75.
    EXPECT_EQ(a->xlevel, 1.5);
    EXPECT_EQ(savetree->xlevel, 0.75);
    EXPECT_EQ(x->ylevel, 2);
    // Four links lead from the root to l, by way of a, x and xt, yet its row is 3: the row agrees
    // with the three numbers in its history, not with the links.
    EXPECT_EQ(l->ylevel, 3);

    // The row comes first, then the column position. A node answers for positions from its xlevel
    // to less than one column further: f at 2 covers 2.5, the root at 0.75 covers 1.5, and 3 lies
    // beyond a at 1.5.
    EXPECT_EQ(get_camp_save_by_xy(2, 2.5), f);
    EXPECT_EQ(get_camp_save_by_xy(2, 1.5), x);
    EXPECT_EQ(get_camp_save_by_xy(0, 1.5), savetree);
    EXPECT_EQ(get_camp_save_by_xy(1, 0.5), b);
    EXPECT_EQ(get_camp_save_by_xy(1, 3), nullptr);
    // Letter case and extension do not matter in the lookup, and the bare campaign id finds the
    // root.
    EXPECT_EQ(get_camp_save_by_fname("dm02-0$0$f.qvp"), f);
    EXPECT_EQ(get_camp_save_by_fname("Dm"), savetree);
    EXPECT_EQ(get_camp_save_by_fname("Dm09-0$A"), nullptr);

    // A profile without saves: only the root, no newest save.
    RealProfile = u"00002";
    // Reading again replaces the tree, so the node pointers taken above are not used past this
    // call.
    EXPECT_EQ(read_save_tree(), nullptr);
    EXPECT_EQ(savetree->next, nullptr);
}

TEST_F(CampSaveTest, NewSavesCountTheirSiblingsAndNameTheirLetter) {
    read_campaign("Dm");
    tcampsave* first = create_new_camp_save(savetree, 1, 1, 0, false, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mission, 1);
    EXPECT_EQ(first->fname, "Dm01-0$A");
    // The names fit a letter index of (dif - 1) + 3 * medals + 12 * star, counted from A. For dif
    // 2, 2 medals and a star that is 1 + 6 + 12 = 19, a T; the highest is 23, an X, which agrees
    // with Z being a stray in the test above.
    const struct {
        uint8_t dif, medals;
        bool star;
        const char* name;
    } cases[] = {
        {3, 3, true, "Dm02-0$0$X"}, {3, 3, false, "Dm02-0$1$L"}, {2, 1, false, "Dm02-0$2$E"},
        {1, 0, true, "Dm02-0$3$M"}, {2, 2, true, "Dm02-0$4$T"},
    };
    for (const auto& c : cases) {
        // The number after the parent's history is the count of children made before, 0 to 4 here.
        // Mission 1 has NEXT 2, so answer 1 puts each child in mission 2.
        tcampsave* s = create_new_camp_save(first, 1, c.dif, c.medals, c.star, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->fname, c.name);
        EXPECT_EQ(s->mission, 2);
        // The newest child is first, so it is drawn leftmost.
        EXPECT_EQ(first->next, s);
        EXPECT_EQ(s->xlevel, 0);
    }
    // A pinned next mission decides the child's mission; the answer picks among successors.
    tcampsave* fork = first->next;
    // Mission 2 forks to 3 and 4, so answer 2 gives 4.
    tcampsave* north = create_new_camp_save(fork, 2, 2, 0, false, 0);
    EXPECT_EQ(north->mission, 4);
    // Without the pin answer 1 would lead to mission 3.
    fork->snm = 5;
    EXPECT_EQ(create_new_camp_save(fork, 1, 2, 0, false, 0)->mission, 5);
    // Mission 4 leads first to 5, which the placeholder takes; its dif of 255 lies outside the 1
    // to 3 of played saves and marks it as not real.
    tcampsave* placeholder = create_dummy_next_saves(north);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->dif, 255);
    EXPECT_EQ(placeholder->mission, 5);
}

TEST_F(CampSaveTest, DeletingASaveMovesItsChildrenUpAndRemovesItsFiles) {
    read_campaign("Dm");
    const std::string aTxt = PutSave("Dm01-0$A.txt");
    PutSave("Dm02-0$0$B.txt");
    PutSave("Dm02-0$1$C.txt");
    PutSave("Dm01-1$D.txt");
    read_save_tree();
    tcampsave* a = get_camp_save_by_fname("Dm01-0$A");
    ASSERT_NE(a, nullptr);
    tcampsave* d = get_camp_save_by_fname("Dm01-1$D");
    // The pointer is passed by reference and comes back null. The copy in a is not cleared, so it
    // must not be used after the call.
    tcampsave* keep = a;
    delete_one_camp_save(keep);
    EXPECT_EQ(keep, nullptr);
    EXPECT_FALSE(fs::exists(aTxt));
    // Order under the root: D, then A's children in their order; names unchanged.
    std::vector<std::string> names;
    for (tcampsave* c = savetree->next; c; c = c->alt) {
        names.push_back(c->fname);
        EXPECT_EQ(c->prev, savetree);
    }
    // The histories of the two moved saves still begin with 0$, the number of the deleted parent,
    // so a name no longer tells where its node hangs.
    EXPECT_EQ(names, (std::vector<std::string>{"Dm01-1$D", "Dm02-0$1$C", "Dm02-0$0$B"}));
    EXPECT_EQ(d->xlevel, 0);
    EXPECT_EQ(get_camp_save_by_fname("Dm02-0$0$B")->xlevel, 2);
    // The root stays.
    tcampsave* root = savetree;
    // For the root the call does nothing: the pointer passed in is not even set to null.
    delete_one_camp_save(root);
    EXPECT_EQ(root, savetree);

    // A subtree goes with all its files; the root only loses its children.
    create_new_camp_save(d, 1, 1, 0, false, 0);
    delete_camp_subtree(d);
    EXPECT_EQ(get_camp_save_by_fname("Dm01-1$D"), nullptr);
    EXPECT_FALSE(fs::exists(folder / "normal/00001/CampaignSaves/Dm01-1$D.txt"));
    EXPECT_TRUE(fs::exists(folder / "normal/00001/CampaignSaves/Dm02-0$1$C.txt"));
    delete_camp_subtree(savetree);
    EXPECT_EQ(savetree->next, nullptr);
    // Nothing may be left over, including anything from the child created under D.
    EXPECT_TRUE(fs::is_empty(folder / "normal/00001/CampaignSaves"));
    // A save's files are its saved state and its archive.
    const std::string qvp = PutSave("Dm05-3$C.qvp");
    const std::string txt = PutSave("Dm05-3$C.txt");
    // Takes the name without extension and works on the folder: these two files were written after
    // the tree was built and have no node.
    delete_camp("Dm05-3$C");
    EXPECT_FALSE(fs::exists(qvp));
    EXPECT_FALSE(fs::exists(txt));
}

// The number is stored as a little-endian int32. Longer files count by their first four bytes; a
// file too short, a negative number and 31 (0x1f) all load as 0, which stands for no pin.
TEST_F(CampSaveTest, PinnedMissionFilesHoldFourBytes) {
    const std::string file = folder / "pin.snm";
    Save_SNM(file, 7);
    EXPECT_EQ(test::ReadFile(file), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(Load_SNM(file), 7);
    const std::pair<std::string, int32_t> cases[] = {
        {std::string("\x03\0\0\0extra", 9), 3},
        {std::string("\x03\0", 2), 0},
        {std::string("\xff\xff\xff\xff", 4), 0},
        {std::string("\x1f\0\0\0", 4), 0},
    };
    for (const auto& [bytes, number] : cases)
        EXPECT_EQ(Load_SNM(folder.Put("odd.snm", bytes)), number);
}

} // namespace
} // namespace kelm

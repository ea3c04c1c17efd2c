// BIOGRAPHIES with its name index, and EXPLOSIONS, EXCLAMATIONS, VOICES, MUSIC and
// CUSTOMPARTICLES.
#include "rules/bio_rules.h"
#include "rules/media_rules.h"
#include "rules/tests/rules_fixture.h"

#include <gmock/gmock.h>

namespace kelm {
namespace {

using test::RulesTest;
using testing::HasSubstr;

// The names of bucket (n, t, b) in index order.
std::vector<int> Bucket(int n, int t, int b) {
    // The bounds in defNatNamesFreq are running ends. Slot b + 1 holds the end of band b, so the
    // same table also gives the start of the band after it.
    int start = 0;
    // Slot b is the end of band b - 1. Band 0 has no slot of its own to start from, so it takes
    // slot 5 of the kind before it, or slot 5 of the third kind of the nationality before it.
    // Bucket (1, 1, 0) has neither and starts at 0.
    if (b > 0)
        start = defNatNamesFreq[n][t][b];
    else if (t > 1)
        start = defNatNamesFreq[n][t - 1][5];
    else if (n > 1)
        start = defNatNamesFreq[n - 1][3][5];
    std::vector<int> out;
    // The range is half open: equal start and end give an empty bucket. defNamesIndex holds name
    // numbers, so one name can stand in several buckets.
    for (int i = start; i < defNatNamesFreq[n][t][b + 1]; ++i)
        out.push_back(defNamesIndex[i]);
    return out;
}

// Names are numbered from 1 in reading order across the three kinds: Smith 1, Jones 2, John 3,
// Anna 4, Mary 5. The kinds count as 1 for MALE_SURNAME, 2 for MALE_FIRST and 3 for FEMALE_FIRST.
TEST_F(RulesTest, BiographyNameIndex) {
    // A name's tags are pairs of nationality and band digit run together: GB1US0 puts Smith in
    // band 1 of GB and band 0 of US.
    Read("BIOGRAPHIES NATIONALITY US 10 0 1 0 GB 5 1 0 0 RU 0 0 2 30 END_OF_NATIONALITY\n"
         "NAMES MALE_SURNAME Smith GB1US0 Jones US0 MALE_FIRST John US2 FEMALE_FIRST Anna RU0US0\n"
         "Mary US0 END_OF_NAMES\n"
         "NAMES_PROB Freq_band 1 40 junk Freq_band 2 30 Freq_band 4 5 END_OF_NAMES_PROB\n"
         "END_OF_BIOGRAPHIES",
         "bio");
    EXPECT_TRUE(BioLoaded);
    EXPECT_EQ(defNationality[2].Nat, "GB");
    // The nationality columns are stored as running sums, so GB holds 10 + 5 = 15 and not its own
    // 5.
    EXPECT_EQ(defNationality[2].AmProb, 15);
    EXPECT_EQ(defNationality[3].RuProb, 30);
    EXPECT_EQ(defNationality[4].Nat, "");
    EXPECT_EQ(defNationality[28].AmProb, 15) << "the totals are in entry 28";
    // The third column adds up to 1 + 0 + 2 = 3.
    EXPECT_EQ(defNationality[28].MeProb, 3);
    EXPECT_EQ(defNames[1], "Smith");
    EXPECT_EQ(Bucket(1, 1, 0), (std::vector<int>{1, 2})) << "reading order inside a bucket";
    EXPECT_EQ(Bucket(2, 1, 1), (std::vector<int>{1})) << "a two-tag name is in two buckets";
    EXPECT_EQ(Bucket(1, 2, 2), (std::vector<int>{3}));
    EXPECT_EQ(Bucket(1, 3, 0), (std::vector<int>{4, 5}));
    EXPECT_EQ(Bucket(3, 3, 0), (std::vector<int>{4}));
    // Smith and Anna carry two tags, and Jones, John and Mary one each: 2 + 1 + 1 + 2 + 1 = 7. The
    // end is carried on to entry 28 although only three nationalities were read.
    EXPECT_EQ(defNatNamesFreq[28][3][5], 7) << "seven index entries";
    EXPECT_EQ(defNameFreqBandProb[1], 40);
    EXPECT_EQ(defNameFreqBandProb[2], 70);
    // Band 3 is not given and repeats the sum so far: 40, 40 + 30 = 70, 70 again, then 70 + 5 =
    // 75. The word junk between the bands is skipped.
    EXPECT_EQ(defNameFreqBandProb[3], 70);
    EXPECT_EQ(defNameFreqBandProb[4], 75);
}

TEST_F(RulesTest, BiographyErrorsAndOnDemandRead) {
    // The name tags are looked up among the nationalities already read, so each name case needs
    // this section first for US to be known.
    const std::string nat = "BIOGRAPHIES NATIONALITY US 1 1 1 1 END_OF_NATIONALITY ";
    EXPECT_THAT(ErrorOf(nat + "NAMES MALE_FIRST Bob US0X", "bio"),
                HasSubstr("Invalid Name String"));
    EXPECT_THAT(ErrorOf(nat + "NAMES MALE_FIRST Bob XX0", "bio"),
                HasSubstr("Not found nationality XX in Names"));
    EXPECT_EQ(ErrorOf(nat + "NAMES MALE_FIRST Bob US5 ", "bio"),
              "Frequency band 5 of name Bob (0..4) in BIO in data\\gameinit\\bio.txt (at line 2)");
    EXPECT_EQ(ErrorOf(nat + "NAMES Bob US0", "bio"),
              "Name Bob before MALE_SURNAME, MALE_FIRST or FEMALE_FIRST in BIO in "
              "data\\gameinit\\bio.txt (at line 2)");
    // Each number fits by itself; it is the running sum 65535 + 1 that leaves the range. The
    // message still shows the value just read, 1, and not the sum.
    EXPECT_EQ(ErrorOf("BIOGRAPHIES NATIONALITY US 65535 0 0 0 GB 1 0 0 0", "bio"),
              "Value 1 out of range 0..65535 in data\\gameinit\\bio.txt (at line 2)");
    // The same holds for the bands: 200 + 100 = 300 does not fit 0..255, though both numbers do.
    EXPECT_EQ(
        ErrorOf("BIOGRAPHIES NAMES_PROB Freq_band 1 200 Freq_band 2 100 END_OF_NAMES_PROB ", "bio"),
        "Value Freq_band 2 out of range 0..255 in data\\gameinit\\bio.txt (at line 2)");

    // The name generator's on-demand read happens once.
    reset_gameinit();
    PutRules("bio", "BIOGRAPHIES NATIONALITY CZ 1 1 1 1 END_OF_NATIONALITY END_OF_BIOGRAPHIES");
    read_bio_on_demand();
    EXPECT_EQ(defNationality[1].Nat, "CZ");
    // The file still says CZ, so a second parse would undo this change. The changed text surviving
    // the next call proves that nothing was read again.
    defNationality[1].Nat = "changed";
    read_bio_on_demand();
    EXPECT_EQ(defNationality[1].Nat, "changed");
}

// All three sections stand in the one file "explosions", as the section word and not the file name
// selects the reader.
TEST_F(RulesTest, ExplosionsVoicesAndMusic) {
    // TYPE is followed by a count and then that many kinds: TYPE 2 1 13 sets kinds 1 and 13, and
    // TYPE 0 sets none.
    Read("EXPLOSIONS NAME boom SPEED 3 SOUND bang TYPE 2 1 13 NAME puff TYPE 0 END_OF_EXPLOSIONS\n"
         "VOICES ITEM 1 hero_a ITEM 255 hero_b END_OF_VOICES\n"
         "MUSIC WAV 1 2 track1 WAV 1 2 track2 WAV 5 0 track3 END_OF_MUSIC",
         "explosions");
    EXPECT_EQ(ndefExplosions, 2);
    EXPECT_EQ(defExplosion[1].sound_file, "bang");
    EXPECT_TRUE(defExplosion[1].types[1] && defExplosion[1].types[13] && !defExplosion[1].types[2]);
    EXPECT_EQ(defVoicesCount, 2);
    EXPECT_EQ(defvoices[2].Hero, 255);
    EXPECT_EQ(nmusic, 3);
    // Both WAV 1 2 tracks are counted under their pair of numbers, while defmusic numbers all
    // tracks in one row, which makes track3 number 3.
    EXPECT_EQ(defmusiccount[1][2], 2);
    EXPECT_EQ(defmusic[3].name, "track3");

    // The count may exceed the 13 kinds because the list ends up as flags: the second 13 and the
    // second 1 set what is already set.
    Read("EXPLOSIONS NAME twice TYPE 15 1 2 3 4 5 6 7 8 9 10 11 12 13 13 1 END_OF_EXPLOSIONS",
         "explosions");
    for (int32_t kind = 1; kind <= cmax_explosion_types; ++kind)
        EXPECT_TRUE(defExplosion[1].types[static_cast<size_t>(kind)])
            << "a kind listed twice keeps the count of 15 valid, kind " << kind;
    EXPECT_THAT(ErrorOf("EXPLOSIONS NAME x TYPE 2 1 14", "explosions"),
                HasSubstr("Value 14 out of range 1..13"));
    EXPECT_THAT(ErrorOf("EXPLOSIONS NAME x TYPE -1", "explosions"), HasSubstr("Value -1"));
    // Only the presence of an error is checked here, not its wording.
    EXPECT_NE(ErrorOf("EXPLOSIONS NAME x TYPE 2000000000 1", "explosions"), "no error")
        << "a count beyond the file's words ends in an error, not a hang";
    EXPECT_EQ(ErrorOf("EXPLOSIONS SPEED 1", "explosions"),
              "SPEED before the first NAME in EXPLOSIONS (at line 2)");
    // WAV 5 0 was accepted above, so 5 is the highest first number.
    EXPECT_THAT(ErrorOf("MUSIC WAV 6 0 x", "explosions"), HasSubstr("Assertion failure"));
    std::string voices = "VOICES";
    for (int i = 0; i < 256; ++i)
        voices += " ITEM 1 v";
    EXPECT_THAT(ErrorOf(voices, "explosions"), HasSubstr("Too many voices"));
    std::string music = "MUSIC";
    for (int i = 0; i < 601; ++i)
        music += " WAV 0 0 m";
    EXPECT_THAT(ErrorOf(music, "explosions"), HasSubstr("MaxMusic reached!"));
}

TEST_F(RulesTest, Exclamations) {
    // The first ITEM comes before any EXCL and still lands in exclamation 1, because EXCL 1 does
    // not clear what is already there.
    Read("EXCLAMATIONS ITEM 9 -1 EXCL 1 NAME OKAY LOG 1 EXCL 2 EXCL 3 PROB 2 ITEM 4 5 ITEM 6 -7 "
         "PROB 2 ITEM 8 9 END_OF_EXCLAMATIONS",
         "exclamations");
    EXPECT_EQ(defExclamationsCount, 2) << "the last EXCL number less one";
    EXPECT_EQ(defExclamations[1].Prob[1].ProbItems[1].Hero, 9) << "ITEM before PROB: situation 1";
    EXPECT_EQ(defExclamations[1].Name, "OK");
    EXPECT_TRUE(defExclamations[1].Log);
    const tExclamation& e = defExclamations[3];
    EXPECT_EQ(e.ProbsCount, 2);
    // Items 4 5 and 6 -7 belong to the first PROB 2 and are dropped, which leaves 8 9 as item 1.
    EXPECT_EQ(e.Prob[2].ProbItemsCount, 1) << "the second PROB 2 empties the first's items";
    EXPECT_EQ(e.Prob[2].ProbItems[1].Hero, 8);

    EXPECT_THAT(ErrorOf("EXCLAMATIONS EXCL 301 ", "exclamations"),
                HasSubstr("Too many exclamations"));
    EXPECT_THAT(ErrorOf("EXCLAMATIONS EXCL 1 PROB 11 ", "exclamations"),
                HasSubstr("Too many probability"));
    std::string items = "EXCLAMATIONS EXCL 1 PROB 1";
    for (int i = 0; i < 256; ++i)
        items += " ITEM 1 1";
    EXPECT_THAT(ErrorOf(items, "exclamations"), HasSubstr("Too many probability items"));
}

TEST_F(RulesTest, ExclamationCountIsTheLastExclNumberLessOne) {
    struct Case {
        const char* body;
        int32_t count;
    };
    // Neither the highest number nor how many EXCL words there are decides the count: EXCL 3 EXCL
    // 1 gives 1 - 1 = 0, and EXCL 7 alone gives 6. An empty section gives 0 and not -1.
    const Case cases[] = {
        {"", 0},           {"EXCL 1 EXCL 2 EXCL 3", 2}, {"EXCL 7", 6}, {"EXCL 3 EXCL 1", 0},
        {"EXCL 300", 299},
    };
    for (const Case& c : cases) {
        // The preset of -1 shows that the load itself writes the count; a value left over from the
        // case before could otherwise pass.
        defExclamationsCount = -1;
        Read(std::string("EXCLAMATIONS ") + c.body + " END_OF_EXCLAMATIONS", "exclamations");
        EXPECT_EQ(defExclamationsCount, c.count) << c.body;
    }
}

TEST_F(RulesTest, CustomParticlesGoToTheParticleSystem) {
    // The hook lambdas capture nothing, so the list they write to has to be static. It is cleared
    // first because a static outlives one run of the test.
    static std::vector<std::string> calls;
    calls.clear();
    ClearParticleImagesHook = [] { calls.push_back("clear"); };
    AddParticleImageHook = [](const std::string& n) { calls.push_back(n); };
    Read("CUSTOMPARTICLES NAME Spark name smoke End_Of_CustomParticles", "particles");
    // The clear has to come before the first name, or the images just added would be lost. The
    // keyword matches in either case, while the names keep their spelling.
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "Spark", "smoke"}));
    // The message shows the offending word in lower case although the file has Image.
    EXPECT_EQ(ErrorOf("CUSTOMPARTICLES Image x", "particles"),
              "Unexpected identifier image in CUSTOMPARTICLES (at line 2)");
    // Without a particles file the list stays as it was.
    calls.clear();
    files_.clear();
    read_gameinit();
    EXPECT_TRUE(calls.empty());
    ClearParticleImagesHook = nullptr;
    AddParticleImageHook = nullptr;
}

} // namespace
} // namespace kelm

// The game's sounds besides music: subtitle cleaning, the environment table, the unit channels,
// speech with and without a recording, and the look-up of dialogue files.
#include "core/archive/pak_globals.h"
#include "core/startup/language_choice.h"
#include "core/text/stream.h"
#include "platform/clock.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "sound/game_music.h"
#include "sound/game_sounds.h"
#include "sound/tests/game_sound_fixture.h"

namespace kelm {
namespace {

using test::FlatWav;

TEST(SubtitleCleaning, BracketsAndStarsBecomeBlanksAndBlanksAreTidied) {
    // A bracket is closed only by its own kind: in "x (a] b) y" the ] is passed over. An opener
    // without its end keeps everything from there on, even the closed [x] after it. Stars go in
    // threes, so "a****b" loses three and keeps the fourth.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Go (quietly) [now] ***fast*** home", u"Go fast home"},
        {u"Keep ( this (nested [one]) ) end", u"Keep end"},
        {u"Stop (unmatched [x] here", u"Stop (unmatched [x] here"},
        {u"   spaced    out   ", u"spaced out"},
        {u"(all)", u""},
        {u"a]b)c", u"a]b)c"},
        {u"x (a] b) y", u"x y"},
        {u"((a)", u"((a)"},
        {u"one [two (three] four) five] six", u"one six"},
        {u"a****b", u"a *b"},
    };
    for (const auto& [in, out] : cases) {
        // The text is cleaned in place, so the constant case is copied first.
        std::u16string s = in;
        nahrad_zavorky_mezerou(s);
        EXPECT_EQ(s, out);
    }
}

// A script's text may be long and bracketed without end: it is cleaned without running out of
// stack and in one pass.
TEST(SubtitleCleaning, LongAndDeeplyBracketedTextsAreCleaned) {
    // With two million openers and no end, a search to the end of the text from each one would
    // take some 4,000,000,000,000 steps, and a call for each level would exhaust the stack.
    constexpr size_t n = 2'000'000;
    std::u16string open(n, u'(');
    nahrad_zavorky_mezerou(open);
    EXPECT_EQ(open.size(), n) << "an unmatched opener keeps the text";

    std::u16string nested = u"a " + std::u16string(n, u'[') + std::u16string(n, u']') + u" b";
    nahrad_zavorky_mezerou(nested);
    EXPECT_EQ(nested, u"a b");

    std::u16string pairs = u"a";
    for (size_t i = 0; i < n / 2; ++i)
        pairs += u"()";
    nahrad_zavorky_mezerou(pairs);
    EXPECT_EQ(pairs, u"a");

    // Three times n stars are n whole groups with none left over; their blanks are then tidied
    // into one.
    std::u16string stars = u"s" + std::u16string(3 * n, u'*') + u"t";
    nahrad_zavorky_mezerou(stars);
    EXPECT_EQ(stars, u"s t");
}

TEST(EnvironmentTable, TheMapsSectionIsReadWithAtMostTwentyEntriesAKind) {
    // The sections before and after Demo hold WATER entries and a rate of 9 that must not get into
    // the table. The name is matched without regard to case, since DEMO is asked for below.
    std::string text = "MAP other PER_10_SEC 9 WATER 1 5 w -1\n"
                       "MAP Demo\nPER_10_SEC 35\nunknown words\nSWAMP 7 3 bog1 -2 4 bog2 -1\n"
                       "GRASS 20";
    // Entry i has weight i and name g followed by i, so both the number kept and the sum of
    // weights show where the list was cut.
    for (int i = 1; i <= 25; ++i)
        text += " " + std::to_string(i) + " g" + std::to_string(i);
    text += " -1 TREE 0 0 zero 2 t -1\nMAP after WATER 1 1 x -1\n";
    TMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
    read_env_sounds(stream, "DEMO");
    EXPECT_EQ(esounds.per_10_sec, 35);
    // The table's index follows the kind: 1 is WATER, 2 SWAMP, 3 GRASS and 4 TREE.
    const tenvsound& swamp = esounds.envs[2];
    // The first number after the kind is its prob; pairs of weight and name follow until a
    // negative weight.
    EXPECT_EQ(swamp.prob, 7);
    EXPECT_EQ(swamp.nsnd, 1) << "a negative weight ends the list";
    EXPECT_EQ(swamp.snds[1], "bog1");
    const tenvsound& grass = esounds.envs[3];
    EXPECT_EQ(grass.nsnd, 20);
    EXPECT_EQ(grass.nsndp, 210) << "1 + 2 + ... + 20; the five beyond are dropped";
    EXPECT_EQ(grass.snds[20], "g20");
    const tenvsound& tree = esounds.envs[4];
    EXPECT_EQ(tree.nsnd, 2) << "a weight of 0 is an entry";
    // nsndp is the sum of the weights: 0 for "zero" and 2 for "t".
    EXPECT_EQ(tree.nsndp, 2);
    EXPECT_EQ(esounds.envs[1].nsnd, 0) << "the other maps' sections are not read";

    // A new stream, because the first one has already been read.
    TMemoryStream none(std::vector<uint8_t>(text.begin(), text.end()));
    read_env_sounds(none, "missing");
    // The 35 from the first reading is gone: a map without a section leaves an empty table and not
    // the previous map's sounds.
    EXPECT_EQ(esounds.per_10_sec, 0);
    EXPECT_EQ(check_sound(3), "");
}

class GameSoundsTest : public test::GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        stop_talking = false;
        // -1 means that no subtitle is showing, so a title left by an earlier test does not affect
        // this one.
        last_title_ident = -1;
    }
    void TearDown() override { GameSoundTest::TearDown(); }
};

TEST_F(GameSoundsTest, AUnitsChannelsPlayAtItsPositionAndAreAllEndedWithIt) {
    TQVHuman unit;
    // The four channels start free at -1; a leftover number could be taken for a sound of this
    // unit.
    unit.zvuk = unit.zvukstrelby = unit.zvukSpec = unit.zvukSpec2 = -1;
    unit.draw_x = 1234;
    unit.draw_y = 567;
    WriteSound("Effects\\Nature\\ApeAttack.wav", FlatWav(441000));
    WriteSound("Effects\\gun.wav", FlatWav(441000));
    // The channel is passed by reference and receives the new sound's id. The file is named
    // without its folder, Effects.
    zapni_zvuk_jednotce(unit, unit.zvukstrelby, "gun.wav", true, false);
    Zapni_jednotce_spec_zvuk(unit, TUnitSpecZvuk::ApemanAttack);
    Cycle();
    ASSERT_TRUE(Channel(unit.zvukstrelby));
    EXPECT_EQ(Channel(unit.zvukstrelby)->PX, 123) << "1234 pixels are 123";
    EXPECT_EQ(Channel(unit.zvukstrelby)->PY, 56);
    EXPECT_TRUE(Channel(unit.zvukSpec));
    const int32_t old = unit.zvukstrelby;
    // Starting a sound on a channel in use gives it a new id, so an id read earlier no longer
    // names the unit's sound.
    zapni_zvuk_jednotce(unit, unit.zvukstrelby, "gun.wav", true, false);
    EXPECT_NE(unit.zvukstrelby, old);
    // Copied before the call below, which sets the unit's channels to -1 and with them loses the
    // only ids to ask the mixer about.
    const int32_t fire = unit.zvukstrelby, spec = unit.zvukSpec;
    zrus_zvuky_jednotky(unit);
    EXPECT_EQ(unit.zvuk, -1);
    EXPECT_EQ(unit.zvukstrelby, -1);
    EXPECT_EQ(unit.zvukSpec, -1);
    EXPECT_EQ(unit.zvukSpec2, -1);
    // The stop takes effect in the mixer's own work, so it gets a few cycles with output drawn
    // from the device before the check.
    for (int i = 0; i < 3; ++i) {
        Cycle();
        device_->Render(2205);
    }
    EXPECT_FALSE(Sound->Playing(fire));
    EXPECT_FALSE(Sound->Playing(spec));
}

TEST_F(GameSoundsTest, SpeechPlaysItsRecordingOrKeepsTheSpeakerBusyForItsLength) {
    TQVHuman speaker;
    speaker.cislo = 7;
    speaker.zvuk = -1;
    WriteSound("Dialogs\\M01\\hello.wav", FlatWav(4000));
    // The name comes without the Dialogs folder and the extension, which the look-up adds. The
    // last three arguments tell whether the line is a script's and whether face and name are
    // shown.
    const int32_t id = rekni(speaker, "M01\\hello", u"Hello (smiles) there", false, true, false);
    EXPECT_EQ(speaker.zvuk, id);
    EXPECT_EQ(last_title_ident, id);
    EXPECT_EQ(last_title_unit, 7);
    EXPECT_EQ(last_title, u"Hello there");
    EXPECT_TRUE(last_title_face);
    Cycle();
    EXPECT_TRUE(Channel(id)) << "Dialogs\\M01\\hello.wav was found and plays";

    // Without a recording the speech is silent for 70 ms a character plus a second, counted from
    // a moment between the two readings of the clock (however long the call takes on a loaded
    // machine).
    const uint32_t before = platform::GetTickCount();
    const int32_t silent = rekni(speaker, "M01\\missing", u"abcdefghij", false, false, false);
    const uint32_t after = platform::GetTickCount();
    // A simulated speech counts as playing although no mixer channel stands behind it.
    EXPECT_TRUE(Sound->Playing(silent));
    EXPECT_FALSE(Channel(silent));
    ASSERT_FALSE(SimulovaneTime.empty());
    EXPECT_EQ(SimulovaneID.back(), silent);
    // Ten characters at 70 ms and 1000 ms more make 1700. The difference is taken unsigned and
    // then read as signed, so it also holds when the tick counter wraps round.
    EXPECT_GE(int32_t(SimulovaneTime.back() - before), 1700);
    EXPECT_LE(int32_t(SimulovaneTime.back() - after), 1700);

    std::string name = "M01\\hello";
    EXPECT_TRUE(GetSndExists2(name));
    // A name that is found is rewritten in place with its folder; one that is not found stays as
    // it was, as the last check shows.
    EXPECT_EQ(name, "Dialogs\\M01\\hello");
    std::string missing = "M01\\nothing";
    EXPECT_FALSE(GetSndExists2(missing));
    EXPECT_EQ(missing, "M01\\nothing");
}

// A mission script's line goes to the interface as the speaker's caption: the name in its side's
// colour, ":", a carriage return and the cleaned line; without the name a blank takes its place.
TEST_F(GameSoundsTest, AScriptsLineGoesToTheInterfaceAsTheSpeakersCaption) {
    // Static, so the hook's lambda needs no capture; cleared because it outlives a single run.
    static std::vector<std::u16string> captions;
    captions.clear();
    SpeechSubtitleHook = [](const TQVUnit&, const std::u16string& caption) {
        captions.push_back(caption);
    };
    TQVHuman speaker;
    speaker.cislo = 7;
    speaker.strana = 2;
    speaker.jmeno = "Bob";
    speaker.zvuk = -1;
    // The speaker is a local variable, so its place in the unit table is emptied again before the
    // test ends.
    jednotky[7] = &speaker;
    const uint32_t savedColour = defsides.sides[2].text_color;
    defsides.sides[2].text_color = 0x00010203;
    last_unit_say_sail = 0;

    // No recording has this name, so the speech is simulated; the entries it leaves are cleared
    // below.
    rekni(speaker, "?", u"Hello (smiles) there", true, false, true);
    EXPECT_EQ(last_unit_say_sail, 7);
    rekni(speaker, "?", u"Quiet [now] please", true, false, false);
    // Not marked as a script's line, so it reaches no caption even though its name is to be shown.
    rekni(speaker, "?", u"Not from a script", false, false, true);

    defsides.sides[2].text_color = savedColour;
    jednotky[7] = nullptr;
    SpeechSubtitleHook = nullptr;
    SimulovaneID.clear();
    SimulovaneTime.clear();
    // Comes after the globals are restored, since a failing ASSERT leaves the test at once.
    ASSERT_EQ(captions.size(), 2u) << "only the script's lines";
    // The colour 0x00010203 is written as #C and the six digits 010203, directly before the name.
    EXPECT_EQ(captions[0], u"#C010203Bob:\rHello there");
    EXPECT_EQ(captions[1], u" \rQuiet please");
}

} // namespace
} // namespace kelm

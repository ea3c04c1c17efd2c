// Voice exclamations: the gate, the event table's conditions and timings, the variant drawn from
// the seeded exclamation stream, redirects to other kinds, enemies, and speech without a
// recording, on the mixer over the recording null device.
#include "core/archive/pak_globals.h"
#include "core/startup/global_routines.h"
#include "core/startup/language_choice.h"
#include "core/text/lang_texts.h"
#include "core/text/unicode_string_list.h"
#include "rules/game_data.h"
#include "rules/media_rules.h"
#include "rules/name_tables.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/tick/game_tick.h"
#include "sound/exclamations.h"
#include "sound/game_sounds.h"
#include "sound/tests/game_sound_fixture.h"
#include "units/unit_sim_hooks.h"

#include <filesystem>
#include <string>

namespace kelm {
namespace {

using test::FlatWav;

// The first three are passed as ProcessExclamation's first argument, what happened; kIdle and
// kForce go in as its third, which narrows or overrides the first.
constexpr int32_t kSelect = at_SelectUnit;
constexpr int32_t kOrder = at_Order;
constexpr int32_t kOthers = at_others;
constexpr int32_t kIdle = ex_idle;
constexpr int32_t kForce = ex_force;

// Fills the global voice and exclamation tables so that each kind k from 1 to 60 has one plain
// item for voice 1. Kind 7 then gives the identifier K7-Joe-1 and the recording EX_K7-Joe-1.wav,
// and a test changes only the entry it is about.
class ExclamationsTest : public test::GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        // The tables are emptied first; a reset after the assignments below would undo them.
        reset_media_rules();
        defvoices[1] = {1, "Joe"};
        defVoicesCount = 1;
        // The redirect test relies on this number: 61 is the first kind beyond the table.
        defExclamationsCount = 60;
        // Every kind the table names: one list of one item for voice 1.
        for (int32_t k = 1; k <= 60; ++k) {
            tExclamation& e = defExclamations[size_t(k)];
            e.Name = "K" + std::to_string(k);
            e.ProbsCount = 1;
            // An item is a voice number and a redirect: 0 says this kind itself, a positive number
            // says that other kind, -1 stays silent.
            e.Prob[1].ProbItems[1] = {1, 0};
            e.Prob[1].ProbItemsCount = 1;
        }
        defhumans.classes[cl_soldier].class_type = clt_soldier;
        defhumans.classes[cl_soldier].customsound.clear();
        loading = edit_mode = false;
        DisableExclamations = SailDisableExclamations = false;
        stop_talking = ingame_video = false;
        last_unit_say_sail = 0;
        last_title_ident = -1;
        ktery_hrac = 1;
        // Ticks below 10 are held back by the gate, so the default lies well past them, as the
        // health of 1000 lies above the limit of 250.
        tick = 100;
        human_.FTyp = jednclovek;
        human_.povolani = cl_soldier;
        human_.health = 1000;
        human_.Slept = 0;
        // The same side as ktery_hrac, so the human counts as the local player's and may say kinds
        // not marked for enemies.
        human_.strana = 1;
        human_.narod = 1;
        human_.Voice = 1;
        // The ticks of the idleness test and the title's unit number in the display test both
        // depend on this 10.
        human_.cislo = 10;
        human_.odhrace = true;
        // -1 means a free speech channel; with another value the unit counts as speaking and stays
        // silent.
        human_.zvuk = -1;
        set_randseed(TRandStream::hlasky, 1);
    }
    void TearDown() override {
        reset_media_rules();
        GameSoundTest::TearDown();
    }
    // Whether the unit said something (its speech channel was taken), then silence again.
    bool Said(TQVUnit& u = human_ref()) {
        // Read before the clean-up below, which frees the channel. A real recording is stopped in
        // the mixer, and the simulated lists are emptied so that the next check sees only its own
        // entries.
        const bool said = u.zvuk != -1;
        if (said && Sound) Sound->Stop(u.zvuk);
        SimulovaneID.clear();
        SimulovaneTime.clear();
        u.zvuk = -1;
        return said;
    }
    static TQVHuman& human_ref() { return human_; }
    // Static because the default argument of Said may not use a non-static member. It therefore
    // lives on from test to test: SetUp rewrites the fields above, and the tests that set ukol or
    // jmeno clear them themselves.
    static inline TQVHuman human_;
};

TEST_F(ExclamationsTest, TheGateHoldsBackTheFirstTicksWeakUnitsAndUnitsThatSpeak) {
    struct Case {
        const char* what;
        int32_t tick;
        int32_t health;
        int32_t slept;
        bool said;
    } cases[] = {
        {"tick 9", 9, 1000, 0, false},      {"tick 10", 10, 1000, 0, true},
        {"health 250", 100, 250, 0, false}, {"health 251", 100, 251, 0, true},
        {"asleep", 100, 1000, 5, false},
    };
    // Each limit is tried on both sides: health 250 is silent and 251 speaks. Said also frees the
    // channel, without which the next case would be silent for the wrong reason.
    for (const Case& c : cases) {
        tick = c.tick;
        human_.health = c.health;
        human_.Slept = c.slept;
        ProcessExclamation(kSelect, &human_, 0, 0, false);
        EXPECT_EQ(Said(), c.said) << c.what;
    }
    human_.health = 1000;
    human_.Slept = 0;
    loading = true;
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    EXPECT_FALSE(Said()) << "while loading";
    loading = false;
    // Nothing is expected of a null unit but that the call returns.
    ProcessExclamation(kSelect, nullptr, 0, 0, false);

    // A unit that speaks says nothing more; its channel plays the simulated speech.
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    // The second call must leave this id in place; a new exclamation would have put its own there.
    const int32_t first = human_.zvuk;
    ASSERT_NE(first, -1);
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    EXPECT_EQ(human_.zvuk, first);
    Said();
}

TEST_F(ExclamationsTest, AMissingRecordingKeepsTheSpeakerSilentForTheTextsLength) {
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    ASSERT_FALSE(SimulovaneTime.empty()) << "no recording: a simulated sound";
    // The two simulated lists grow together, and the id in the last entry is the one the speaker's
    // channel holds.
    EXPECT_EQ(SimulovaneID.back(), human_.zvuk);
    // Empties the simulated lists, so that finding them empty after the next exclamation proves
    // that the recording was used.
    Said();

    WriteSound("Dialogs\\AM\\Exclamations\\EX_K1-Joe-1.wav", FlatWav(4000));
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    EXPECT_TRUE(SimulovaneID.empty()) << "the recording of kind 1, voice Joe, list 1 plays";
    // The mixer takes up the request in its cycle; the channel is looked up only after that.
    Cycle();
    EXPECT_TRUE(Channel(human_.zvuk));
    EXPECT_FALSE(Channel(human_.zvuk)->HasPosition) << "the local side is heard unpositioned";
    Said();
}

TEST_F(ExclamationsTest, OrdersInAQueueAreSilentUnlessForcedAndIdlenessHasItsTurn) {
    // A task with a successor makes the queue; kForce is what gets an answer through in spite of
    // it.
    human_.ukol = std::make_shared<tukol>();
    human_.ukol->dalsi = std::make_shared<tukol>();
    ProcessExclamation(kOrder, &human_, 0, 'M', false);
    EXPECT_FALSE(Said()) << "an order appended to a queue";
    ProcessExclamation(kOrder, &human_, kForce, 'M', false);
    EXPECT_TRUE(Said());
    human_.ukol.reset();

    // Unit 10 considers idleness on ticks where (tick + 340) mod 525 = 0, then 2 in 100.
    int32_t seed = 0;
    // Looks for a seed whose first draw is below 2, so that the chance is certain and only the
    // tick decides. The bound ends the search, and 0 stays as the sign that no seed was found.
    for (int32_t s = 1; s < 100000 && seed == 0; ++s) {
        set_randseed(TRandStream::hlasky, s);
        if (rand_hlasky(100) < 2) seed = s;
    }
    ASSERT_NE(seed, 0);
    // 185 + 340 = 525 and 710 + 340 = 1050 are multiples of 525; 186 + 340 = 526 leaves 1, so that
    // tick is silent.
    for (int32_t t : {185, 186, 710}) {
        tick = t;
        // Seeded anew for each tick, because the lucky value is only the first draw of the stream.
        set_randseed(TRandStream::hlasky, seed);
        ProcessExclamation(kOthers, &human_, kIdle, 0, false);
        EXPECT_EQ(Said(), (t + 340) % 525 == 0) << "tick " << t;
    }
    set_randseed(TRandStream::hlasky, seed + 1);
    // The next seed serves only if its first draw misses the chance; otherwise this part is
    // skipped. The look itself uses up that draw, hence the second seeding before the call.
    if (rand_hlasky(100) >= 2) {
        tick = 185;
        set_randseed(TRandStream::hlasky, seed + 1);
        ProcessExclamation(kOthers, &human_, kIdle, 0, false);
        EXPECT_FALSE(Said()) << "its turn, but not its chance";
    }
}

// The voice answer to an order: a move order's own answer (kind 7), a move in a group its group
// answer (kind 8); only the recording of that kind plays.
TEST_F(ExclamationsTest, AnOrderIsAnsweredByItsKindOrByTheGroupsAnswer) {
    struct Case {
        bool group;
        ttaskkind kind;
        const char* recording;
    } const cases[] = {{false, ukoljed, "EX_K7-Joe-1.wav"}, {true, ukoljed, "EX_K8-Joe-1.wav"}};
    for (const Case& c : cases) {
        // Just one recording exists at a time. An answer of the wrong kind would find no file and
        // leave a simulated entry, which the check below would see.
        WriteSound(std::string("Dialogs\\AM\\Exclamations\\") + c.recording, FlatWav(4000));
        PlayOrderAnswer(human_, c.group, c.kind);
        EXPECT_NE(human_.zvuk, -1) << c.recording;
        EXPECT_TRUE(SimulovaneID.empty()) << "the recording " << c.recording << " plays";
        Said();
        // Removed so that the group's case cannot be met by the file of the single order.
        std::filesystem::remove(game_ + "sound/Dialogs/AM/Exclamations/" + c.recording);
    }
}

TEST_F(ExclamationsTest, TwoListsAreChosenTwoInThreeAndOneInThree) {
    // Kind 7 gets a second list with the same plain item, so the last number of the identifier
    // tells which list was drawn.
    tExclamation& e = defExclamations[7];
    e.ProbsCount = 2;
    e.Prob[2].ProbItems[1] = {1, 0};
    e.Prob[2].ProbItemsCount = 1;
    for (int32_t s = 1; s <= 200; ++s) {
        set_randseed(TRandStream::hlasky, s);
        // The value is drawn here first and the stream then seeded back, so GetExclamationIdent
        // draws the same one. Values 0 to 66 choose list 1 and 67 to 99 list 2.
        const int32_t r = rand_hlasky(100);
        set_randseed(TRandStream::hlasky, s);
        // The kind is passed by reference and a redirect changes it, so it is set again before
        // each look-up.
        int32_t kind = 7;
        const std::string ident = GetExclamationIdent(kind, 1, "");
        EXPECT_EQ(ident, r < 67 ? "K7-Joe-1" : "K7-Joe-2") << "random value " << r;
    }
    set_randseed(TRandStream::hlasky, 3);
    const int32_t r = rand_hlasky(100);
    set_randseed(TRandStream::hlasky, 3);
    int32_t kind = 7;
    // A name given as the third argument takes the place of the voice's own, Joe, while the list
    // is drawn as before.
    EXPECT_EQ(GetExclamationIdent(kind, 1, "Override"), r < 67 ? "K7-Override-1" : "K7-Override-2");
    kind = 7;
    EXPECT_EQ(GetExclamationIdent(kind, 2, ""), "") << "a voice without a name";
}

TEST_F(ExclamationsTest, ARedirectTakesTheOtherKindsItemAtTheSamePosition) {
    tExclamation& e = defExclamations[5];
    // Voice 9 fills position 1, so voice 1 is matched at position 2, and that is the position read
    // in the target kind.
    e.Prob[1].ProbItems[1] = {9, 0};
    e.Prob[1].ProbItems[2] = {1, 12}; // voice 1: say kind 12 instead
    e.Prob[1].ProbItemsCount = 2;
    tExclamation& target = defExclamations[12];
    target.Prob[1].ProbItems[1] = {1, 0};
    target.Prob[1].ProbItems[2] = {1, 0};
    target.Prob[1].ProbItemsCount = 2;
    int32_t kind = 5;
    EXPECT_EQ(GetExclamationIdent(kind, 1, ""), "K12-Joe-1");
    // The caller's kind becomes the target, 12, so it agrees with the identifier returned.
    EXPECT_EQ(kind, 12);
    // Position 1 of the target is still plain, yet the result is empty: no other position is tried
    // instead.
    target.Prob[1].ProbItems[2] = {1, -1};
    kind = 5;
    EXPECT_EQ(GetExclamationIdent(kind, 1, ""), "") << "the item at position 2 is not a plain one";
    e.Prob[1].ProbItems[2] = {1, -1};
    kind = 5;
    EXPECT_EQ(GetExclamationIdent(kind, 1, ""), "") << "silent";
    e.Prob[1].ProbItems[2] = {1, 61};
    kind = 5;
    EXPECT_EQ(GetExclamationIdent(kind, 1, ""), "") << "beyond the kinds defined";
}

TEST_F(ExclamationsTest, EnemiesSpeakOnlyKindsMarkedForThemAtTheirPosition) {
    WriteSound("Dialogs\\AM\\Exclamations\\EX_K1-Joe-1.wav", FlatWav(441000));
    // Side 2 is not ktery_hrac, so the human is now an enemy.
    human_.strana = 2;
    human_.draw_x = 1234;
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    EXPECT_FALSE(Said()) << "kind 1 is not for enemies";
    defExclamations[1].Enemy = true;
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    Cycle();
    ASSERT_TRUE(Channel(human_.zvuk));
    EXPECT_TRUE(Channel(human_.zvuk)->HasPosition);
    // The position is in tenths of the drawn pixels, rounded down: 1234 gives 123.
    EXPECT_EQ(Channel(human_.zvuk)->PX, 123);
    Said();
}

TEST_F(ExclamationsTest, AVehicleSpeaksThroughItsDriver) {
    TQVVehicle vehicle;
    vehicle.FTyp = jednvozidlo;
    vehicle.controler = 1;
    // The vehicle has a speech channel of its own, which must stay free: the words go out on the
    // driver's. Said is therefore asked about the vehicle first and about the human afterwards.
    vehicle.zvuk = -1;
    ProcessExclamation(kSelect, &vehicle, 0, 0, false);
    EXPECT_FALSE(Said(vehicle)) << "no driver: nothing";
    vehicle.driver = &human_;
    ProcessExclamation(kSelect, &vehicle, 0, 0, false);
    EXPECT_TRUE(Said()) << "the driver says kind 3";
    EXPECT_EQ(vehicle.zvuk, -1);
}

TEST_F(ExclamationsTest, DisplayedKindsShowTheCleanedTextWithTheFace) {
    defExclamations[1].Display = true;
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    // SetUp left the title ident at -1, so the exclamation may take the title, and its ident is
    // that of the sound being spoken.
    EXPECT_EQ(last_title_ident, human_.zvuk);
    EXPECT_EQ(last_title_unit, 10);
    EXPECT_TRUE(last_title_face);
    Said();
    // This ident belongs to no exclamation of the test; finding it unchanged shows that the
    // running subtitle was not replaced.
    last_title_ident = 5; // a subtitle is showing: no face
    last_title_face = false;
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    EXPECT_EQ(last_title_ident, 5);
    Said();
}

// A kind marked for the log writes the speaker's shown name (the character names list translates
// it), ": " and the text as a console line; a kind without its text writes none.
TEST_F(ExclamationsTest, LoggedKindsWriteTheShownNameAndTheTextToTheConsole) {
    // Static, so the lambda below can reach it without a capture; it is cleared because it
    // outlives a single run of the test.
    static std::vector<std::string> lines;
    lines.clear();
    const ConsoleAddLineProc previousConsole = ConsoleAddLineHook;
    ConsoleAddLineHook = [](const std::string& line) { lines.push_back(line); };
    // The global lists and the hook are moved aside here and put back before the first ASSERT,
    // which leaves the test on failure and would skip the restoring.
    std::unique_ptr<TUnicodeStringList> savedNames = std::move(CharNames);
    CharNames = std::make_unique<TUnicodeStringList>();
    for (const char16_t* line : {u"-", u"Ada", u"Adela Novak"})
        CharNames->Add(line);
    std::unique_ptr<TExclamationsWri> savedWri = std::move(defExclamationsWri);
    defExclamationsWri = std::make_unique<TExclamationsWri>();
    defExclamationsWri->Add("EX_K1-Joe-1", u"Ready.");
    defExclamationsWri->Sort();
    human_.jmeno = "Ada";

    // Three calls follow: logged with a text, not logged, and logged after the texts were cleared.
    // Only the first may add a line.
    defExclamations[1].Log = true;
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    Said();
    defExclamations[1].Log = false;
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    Said();
    defExclamationsWri->Clear();
    defExclamations[1].Log = true;
    ProcessExclamation(kSelect, &human_, 0, 0, false);
    Said();

    defExclamations[1].Log = false;
    human_.jmeno.clear();
    defExclamationsWri = std::move(savedWri);
    CharNames = std::move(savedNames);
    ConsoleAddLineHook = previousConsole;
    // Checked with ASSERT because the line below reads the first element, which an empty list does
    // not have.
    ASSERT_EQ(lines.size(), 1u) << "only the logged kind with a text";
    EXPECT_EQ(lines[0], "Adela Novak: Ready.");
}

} // namespace
} // namespace kelm

// The speech built-ins as a script thread calls them: the entry of the mission's text list, the
// recording's name, the flags of each member of the Say family, the wait of a synchronous
// thread, the refusals, a skipped dialogue and the dialogue log.
#include "core/archive/pak_globals.h"
#include "core/startup/language_choice.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/builtins/dispatcher.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"
#include "session/tick/game_tick_hooks.h"
#include "sound/game_sounds.h"
#include "sound/script_speech.h"
#include "sound/tests/game_sound_fixture.h"

#include <string>
#include <vector>

namespace kelm {
namespace {

using test::FlatWav;

// Calls the speech built-ins through the script dispatcher on one thread and checks the title
// flags, the queued sound requests, the thread's wait and the dialogue log. The fixture puts one
// human in slot 3 of the unit table and supplies the mission's text list through a hook, so a call
// runs the whole way from identifier to title and recording. Call lays the arguments on the
// thread's stack and returns the built-in's answer. The case tables share that human, thread and
// queue, so each pass first resets the state it is about to check.
struct TLogged {
    int32_t unit;
    std::u16string text;
    int32_t type, action;
    bool operator==(const TLogged&) const = default;
};

class ScriptSpeechTest : public test::GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        CloseSAIL();
        register_speech_sail_functions();
        thread = new_thread();
        mission_campaign = 1;
        mission_number = 5;
        dialogue_skipped = false;
        // A "$ " line names an entry and the "- " line after it is the spoken text. D3-Last closes
        // the list without a text, which makes it the entry that exists but cannot be said.
        GameTickHooks.mission_strings = [] {
            return std::vector<std::u16string>{
                u"# other",    u"$ D1-Intro", u"- Hello (quietly) there",
                u"$ d2-quiet", u"- Hush",     u"$ D3-Last"};
        };
        // A null speaker is recorded as unit 0. The lambda holds this fixture, so TearDown has to
        // drop the hook before the fixture goes away.
        UnitStateHooks.DialogLog = [this](const TQVUnit* u, const std::u16string& text,
                                          int32_t type, int32_t action) {
            logged.push_back({u ? u->cislo : 0, text, type, action});
        };
        // The unit's number, its slot and the table's count agree on 3, so the script argument 3
        // finds this human.
        human.cislo = 3;
        human.health = 1000;
        human.jmeno = "Ann";
        jednotky[3] = &human;
        njednotek = 3;
        WriteSound("Dialogs\\Am\\05\\05_1-Intro.wav", FlatWav(400));
    }
    void TearDown() override {
        CloseSAIL();
        // The table points at a member of this fixture and must not outlive it.
        jednotky.clear();
        njednotek = 0;
        GameTickHooks.mission_strings = nullptr;
        UnitStateHooks.DialogLog = nullptr;
        mission_campaign = 0;
        mission_number = 0;
        GameSoundTest::TearDown();
    }
    // Calls built-in n with the unit (when given), the identifier and any further flags.
    bool Call(int32_t n, const std::vector<int32_t>& before, const std::string& ident,
              const std::vector<bool>& flags = {}) {
        // The order is units, identifier, flags. SayEX with one unit and four flags takes 1 + 1 +
        // 4 = 6 slots, and the stack must reach that far before the slots are written by index.
        const int32_t count = int32_t(before.size() + 1 + flags.size());
        thread->pstack.reach(count);
        thread->psp = count;
        int32_t k = 0;
        for (int32_t v : before)
            set_int(thread->pstack[k++], v);
        set_string(thread->pstack[k++], ident);
        for (bool f : flags)
            set_bool(thread->pstack[k++], f);
        tvalue result;
        call_sail_fce(n, result, *thread);
        return to_bool(result);
    }
    // Searches the whole queue, because the click is not the newest request: the recording is
    // queued after it.
    bool RadioClicked() const {
        for (const auto& r : Sound->SfxFronta)
            if (r->Akce == SFX_PLAY && r->WavJm == "Effects\\People\\Radio.wav") return true;
        return false;
    }
    TQVHuman human;
    tmythread* thread = nullptr;
    std::vector<TLogged> logged;
};

TEST_F(ScriptSpeechTest, EachSayShowsItsFlagsPlaysTheRecordingAndWaits) {
    // Campaign 1 and mission 5 give the folder Am\05. The identifier loses its leading D, and the
    // two-digit mission number becomes the file's prefix.
    EXPECT_EQ(dialogue_sound_name("D1-Intro"), "Am\\05\\05_1-Intro");
    struct Case {
        int32_t n;
        bool face, name, radio;
    };
    const Case cases[] = {
        {88, true, true, false}, {89, false, false, false}, {90, true, false, false},
        {91, true, true, false}, {92, true, false, false},  {93, false, false, false},
        {94, true, true, true},  {95, true, false, true},   {586, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // A click left over from case 94 or 95 would otherwise still be found in a later case.
        Sound->SfxFronta.clear();
        logged.clear();
        thread->waiting = {};
        human.zvuk = -1;
        ASSERT_TRUE(Call(c.n, {3}, "D1-Intro"));
        EXPECT_EQ(last_title_face, c.face);
        EXPECT_EQ(last_title_name, c.name);
        EXPECT_EQ(last_title_radio, c.radio);
        EXPECT_EQ(RadioClicked(), c.radio);
        // The bracketed "(quietly)" of the list entry is missing from the title, and the gap it
        // leaves closes to one space.
        EXPECT_EQ(last_title, u"Hello there");
        // The recording is the last request even when a radio click was queued with it.
        const TSfxPozadavek& speech = *Sound->SfxFronta.back();
        EXPECT_TRUE(speech.WavJm.ends_with("Dialogs\\Am\\05\\05_1-Intro.wav")) << speech.WavJm;
        EXPECT_EQ(human.zvuk, speech.ID);
        EXPECT_EQ(thread->waiting.typ, event_waiting_and_sound);
        EXPECT_EQ(thread->waiting.time, 5);
        EXPECT_EQ(thread->waiting.soundid, speech.ID);
        const std::u16string line = c.name ? u"Ann: Hello there" : u"Hello there";
        // Each call logs two records: one without unit or text under action 4, then the speaker's
        // line under action 1. The line carries "Ann: " only where the built-in shows the name, so
        // 88 logs it and 89 does not.
        EXPECT_EQ(logged, (std::vector<TLogged>{{0, u"", 0, 4}, {3, line, 0, 1}}));
    }
    // SayEX takes its flags as arguments; a thread that runs asynchronously does not wait.
    thread->waiting = {};
    thread->sync = false;
    // The first three flags arrive as face, name and radio, in that order.
    EXPECT_TRUE(Call(587, {3}, "D1-Intro", {false, true, true, false}));
    EXPECT_FALSE(last_title_face);
    EXPECT_TRUE(last_title_name);
    EXPECT_TRUE(last_title_radio);
    EXPECT_EQ(thread->waiting.typ, no_event);
}

TEST_F(ScriptSpeechTest, RefusalsMissingEntriesAndSkippedDialogues) {
    struct Case {
        const char* what;
        int32_t n;
        int32_t unit;
        const char* ident;
        int32_t slept, health;
        bool said;
    };
    // 88 refuses a unit that sleeps or has 250 health, while 91 and 93 speak in those same states.
    // D2-QUIET succeeds and waits although the fixture writes no recording for it.
    const Case cases[] = {
        {"no unit", 88, 0, "D1-Intro", 0, 1000, false},
        {"not a unit", 88, 9, "D1-Intro", 0, 1000, false},
        {"unknown entry", 88, 3, "D9-None", 0, 1000, false},
        {"an entry without its line", 88, 3, "D3-Last", 0, 1000, false},
        {"identifiers match without regard to case", 88, 3, "D2-QUIET", 0, 1000, true},
        {"asleep", 88, 3, "D1-Intro", 5, 1000, false},
        {"asleep but forced", 91, 3, "D1-Intro", 5, 1000, true},
        {"down", 88, 3, "D1-Intro", 0, 250, false},
        {"down but forced", 93, 3, "D1-Intro", 0, 250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        thread->waiting = {};
        human.Slept = c.slept;
        human.health = c.health;
        EXPECT_EQ(Call(c.n, {c.unit}, c.ident), c.said);
        // A refused call must leave the thread free to run on, or the script would wait for a
        // speech that never started.
        EXPECT_EQ(thread->waiting.typ, c.said ? event_waiting_and_sound : no_event);
    }
    human.Slept = 0;
    human.health = 1000;

    // A skipped dialogue says nothing but still logs the line.
    dialogue_skipped = true;
    logged.clear();
    // Emptied so that the check below sees only what the skipped call queued.
    Sound->SfxFronta.clear();
    EXPECT_FALSE(Call(88, {3}, "D1-Intro"));
    EXPECT_TRUE(Sound->SfxFronta.empty());
    EXPECT_EQ(logged.size(), 2u);
    dialogue_skipped = false;

    // Without a speaker the recording plays as an effect, and the answer is always false.
    logged.clear();
    thread->waiting = {};
    // The identifier is the only argument here. The request has no position because there is no
    // unit to place it at.
    EXPECT_FALSE(Call(96, {}, "D1-Intro"));
    ASSERT_EQ(Sound->SfxFronta.size(), 1u);
    EXPECT_FALSE(Sound->SfxFronta.back()->HasPosition);
    EXPECT_EQ(thread->waiting.typ, no_event);
    EXPECT_TRUE(logged.empty());
}

} // namespace
} // namespace kelm

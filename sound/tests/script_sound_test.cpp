// The mission scripts' sound built-ins as a script thread calls them: effects at a hex outside
// the map play without position, a looped one gives the id StopSound ends, the music query, and
// the old music commands' run-time errors.
#include "core/archive/pak_globals.h"
#include "core/startup/language_choice.h"
#include "sail/builtins/dispatcher.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "sound/game_music.h"
#include "sound/script_sound.h"
#include "sound/tests/game_sound_fixture.h"

#include <string>
#include <vector>

namespace kelm {
namespace {

using test::FlatWav;

// Calls the sound built-ins by number on a script thread and looks at the requests they leave in
// Sound->SfxFronta, without waiting for anything to be heard. Call lays the arguments on the
// thread's stack, runs the built-in through call_sail_fce and returns its result. Run-time errors
// come back through SailRuntimeErrorHook into `errors`. The built-ins have to be registered before
// a call, so SetUp does that first and then makes the thread.
class ScriptSoundTest : public test::GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        CloseSAIL();
        // The hook captures the fixture, so TearDown sets it back to null.
        SailRuntimeErrorHook = [this](const std::string& text) { errors.push_back(text); };
        register_sound_sail_functions();
        thread = new_thread();
    }
    void TearDown() override {
        CloseSAIL();
        SailRuntimeErrorHook = nullptr;
        // LastTrack is a global that AddMusic changes, so it is emptied for the tests that follow.
        LastTrack.clear();
        GameSoundTest::TearDown();
    }
    // Calls built-in n with integer and text arguments in order.
    tvalue Call(int32_t n, const std::vector<int32_t>& ints, const std::string& text = {},
                bool with_text = false) {
        // `with_text` is separate from the text, so that an empty text can still be passed as an
        // argument of its own.
        const int32_t count = int32_t(ints.size()) + (with_text ? 1 : 0);
        thread->pstack.reach(count);
        thread->psp = count;
        // The first argument lies in slot 0 and the text, if there is one, in the last slot, as
        // count - 1.
        for (size_t i = 0; i < ints.size(); ++i)
            set_int(thread->pstack[int32_t(i)], ints[i]);
        if (with_text) set_string(thread->pstack[count - 1], text);
        tvalue result;
        call_sail_fce(n, result, *thread);
        return result;
    }
    std::vector<std::string> errors;
    tmythread* thread = nullptr;
};

TEST_F(ScriptSoundTest, EffectsOffTheMapPlayWithoutPositionAndALoopEndsByItsId) {
    WriteSound("Dialogs\\M01\\drum.wav", FlatWav(400));
    // The script names the sound without folder and extension; the request must carry both.
    Call(366, {-5, -5}, "M01\\drum", true);
    ASSERT_EQ(Sound->SfxFronta.size(), 1u);
    const TSfxPozadavek& once = *Sound->SfxFronta.back();
    EXPECT_EQ(once.Akce, SFX_PLAY);
    EXPECT_NE(once.WavJm.find("Dialogs"), std::string::npos) << once.WavJm;
    // The last 12 characters are exactly the length of "M01\drum.wav"; what stands before them is
    // left open.
    EXPECT_EQ(once.WavJm.substr(once.WavJm.size() - 12), "M01\\drum.wav") << once.WavJm;
    EXPECT_FALSE(once.HasPosition);
    EXPECT_FALSE(once.Looped);

    // 557 starts the loop and returns its id. The same number has to be in the request, since it
    // is all the script has to end the loop with.
    const tvalue id = Call(557, {-5, -5}, "M01\\drum", true);
    ASSERT_EQ(id.typ, value_int);
    const TSfxPozadavek& loop = *Sound->SfxFronta.back();
    EXPECT_EQ(loop.ID, id.intval);
    EXPECT_TRUE(loop.Looped);
    EXPECT_FALSE(loop.HasPosition);
    Call(558, {id.intval});
    // Ending a loop adds a further request with the loop's id at the back of the queue.
    EXPECT_EQ(Sound->SfxFronta.back()->Akce, SFX_END_LOOP);
    EXPECT_EQ(Sound->SfxFronta.back()->ID, id.intval);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptSoundTest, MusicIsQueriedAndTheOldMusicCommandsAnswerWithAnError) {
    LastTrack.clear();
    EXPECT_FALSE(to_bool(Call(372, {})));
    // Nothing has played yet; the queued track alone turns the answer to true.
    AddMusic("next.wav");
    EXPECT_TRUE(to_bool(Call(372, {}))) << "a queued track counts";
    const std::pair<int32_t, const char*> obsolete[] = {{367, "StopMusic"},
                                                        {368, "PlayMusic"},
                                                        {369, "PlayMusicNoLoop"},
                                                        {370, "AddMusic"},
                                                        {371, "InsertMusic"}};
    for (const auto& [n, name] : obsolete) {
        errors.clear();
        forget_reported_errors(); // each call stands for a script tick of its own
        // 367 takes no argument, the other four take one text.
        if (n == 367)
            Call(n, {});
        else
            Call(n, {}, "x", true);
        ASSERT_EQ(errors.size(), 1u) << name;
        // Only the part with the command's name is compared, since the message may hold more
        // around it.
        EXPECT_NE(errors[0].find(std::string(name) + ": obsolete SAIL function not supported."),
                  std::string::npos)
            << errors[0];
    }
    EXPECT_EQ(LastTrack, "next.wav") << "the old commands change nothing";
    EXPECT_TRUE(Sound->SfxFronta.empty());
}

} // namespace
} // namespace kelm

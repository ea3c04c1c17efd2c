#include "sail/runtime/tags.h"
#include "sail_fixture.h"

namespace kelm::test {
namespace {

// Logs the script tick (game tick + offset) through a global set by the test's hook.
TEST_F(SailTest, TriggerScheduleEveryFiveSecondsPlusTen) {
    Asm a;
    a.op(END); // starting block
    const int32_t body = a.here();
    a.op(DISABLE).op(ENABLE).var(LD_GLOB, 1).log().op(END);
    Load(a, 1);
    ttrigger* t = new_trigger(nullptr, body);
    t->periode = 175; // 0$5
    t->offset = 10;
    clear_triggers();
    // The body logs g1, which the test sets to the tick before each one.
    for (int32_t k = 0; k <= 400; ++k) {
        tick = k;
        set_int(globvars[0], k);
        SAIL_tick();
    }
    EXPECT_EQ(log, (Log{"185", "360"}));
}

// A period below 0 (a stranger's code file may hold one) divides the ticks past the offset as
// its magnitude does.
TEST_F(SailTest, ANegativePeriodFiresWhereItDividesTheTicksPastTheOffset) {
    Asm a;
    a.op(END);
    const int32_t body = a.here();
    a.var(LD_GLOB, 1).log().op(END);
    Load(a, 1);
    ttrigger* t = new_trigger(nullptr, body);
    t->periode = -3;
    t->offset = 1;
    clear_triggers();
    for (int32_t k = 0; k <= 10; ++k) {
        tick = k;
        set_int(globvars[0], k);
        SAIL_tick();
    }
    EXPECT_EQ(log, (Log{"4", "7", "10"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SailTest, NoTriggerAtTickZeroAndThePeriodZeroGuard) {
    Asm a;
    a.op(END);
    const int32_t body = a.here();
    a.op(LD_INT, 1).log().op(END);
    Load(a);
    ttrigger* t = new_trigger(nullptr, body);
    t->periode = 1;
    t->offset = -5;
    ttrigger* zero = new_trigger(nullptr, body);
    zero->periode = 0;
    clear_triggers();
    tick = 0;
    SAIL_tick();
    EXPECT_TRUE(log.empty());
    tick = 1;
    SAIL_tick();
    EXPECT_EQ(log, Log{"1"});
    EXPECT_EQ(errors, Log{"Runtime error at 1: trigger with period 0 disabled!"});
    EXPECT_FALSE(zero->enabled);
    SAILTickOffset = 100; // the script tick moves on: offsets compare with it
    tick = 2;
    SAIL_tick();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SailTest, WaitsCountDown) {
    Asm a;
    a.op(LD_INT, 1).log();
    a.op(LD_INT, 3).op(PPUSH).qv(67).log(); // Wait(3) gives 1
    a.op(LD_INT, 2).log().op(END);
    Load(a);
    RunTicks(2);
    EXPECT_EQ(log, Log{"1"});
    tick = 3;
    SAIL_tick();
    EXPECT_EQ(log, (Log{"1", "1", "2"}));
    // DWait with the dialogue skipped: -1 at once.
    SetUp();
    dialogue_skipped = true;
    Asm d;
    d.op(LD_INT, 50).op(PPUSH).qv(68).log().op(END);
    Load(d);
    dialogue_skipped = true;
    RunTicks(0);
    EXPECT_EQ(log, Log{"-1"});
}

TEST_F(SailTest, SoundAndDialogueWaits) {
    bool playing = true;
    SailSoundPlaying = [&](int32_t id) { return id == 7 && playing; };
    Load(Asm().op(END));
    tmythread* t = new_thread();
    t->running = false;
    t->waiting = {event_sound, 0, 7};
    SAIL_waiting_threads();
    EXPECT_EQ(t->waiting.typ, event_sound);
    playing = false;
    dialog_wait = 4; // a pause after speech
    SAIL_waiting_threads();
    EXPECT_EQ(t->waiting.typ, event_waiting);
    EXPECT_EQ(t->waiting.time, 4);
    t->waiting = {event_waiting_and_sound, 10, 7};
    dialogue_skipped = true;
    SAIL_waiting_threads();
    EXPECT_EQ(t->waiting.typ, event_sound);
    t->waiting = {event_dialogue_waiting, 10, 0};
    SAIL_waiting_threads();
    EXPECT_EQ(t->waiting.typ, no_event);
    t->waiting = {event_mc_finish, 0, 3};
    SAIL_waiting_threads();
    EXPECT_EQ(t->waiting.typ, no_event);
    SailSoundPlaying = nullptr;
    dialog_wait = 0;
}

// The starting block raises SailEvent through the built-in; the handler runs to its first
// wait before the built-in returns.
TEST_F(SailTest, EventsRunSynchronouslyAndGetTheirDeclaredCount) {
    Asm a;
    a.op(LD_INT, 1).log();
    a.op(LD_INT, 77).op(PPUSH).qv(427);
    a.op(LD_INT, 3).log().op(END);
    const int32_t handler = a.here();
    a.frame(LD_VAR, 0, 1).log();
    a.op(LD_INT, 2).op(PPUSH).qv(67); // Wait(2)
    a.op(LD_INT, 4).log().op(END);
    const int32_t counter = a.here(); // logs the number of values it was given
    a.frame(LD_VAR, 0, 1).log().frame(LD_VAR, 0, 6).log().frame(LD_VAR, 0, 7).log().op(END);
    Load(a);
    event_triggers[23] = std::make_unique<ttrigger>();
    event_triggers[23]->start = handler;
    event_triggers[64] = std::make_unique<ttrigger>();
    event_triggers[64]->start = counter;
    event_triggers[21] = std::make_unique<ttrigger>();
    event_triggers[21]->start = counter;
    clear_triggers();
    RunTicks(0);
    EXPECT_EQ(log, (Log{"1", "77", "3"}));
    RunTicks(2);
    EXPECT_EQ(log, (Log{"1", "77", "3", "4"}));
    log.clear();
    // A built-in that raises the event goes on as the current thread's afterwards, not as the
    // handler's, which is freed when it ends.
    tmythread* const caller = new_thread();
    akt_thread = caller;
    SAIL_eventArray(64, {1, 2, 3, 4, 5, 6, 1}); // six declared: the seventh is dropped
    EXPECT_EQ(log, (Log{"1", "6", "---"}));
    EXPECT_EQ(akt_thread, caller);
    log.clear();
    SAIL_event(21); // one declared, raised with none: the integer 0
    EXPECT_EQ(log, (Log{"0", "---", "---"}));
    log.clear();
    event_triggers[21]->enabled = false;
    SAIL_event(21);
    SAIL_event(0);
    SAIL_event(76);
    EXPECT_TRUE(log.empty());
}

TEST_F(SailTest, MarkedTriggersAndHandlers) {
    Asm a;
    a.op(LD_INT, 5).op(DISABLE_MARKED).op(END);
    const int32_t body = a.here();
    a.op(LD_INT, 5).op(MARK).op(END);
    Load(a);
    ttrigger* t = new_trigger(nullptr, body);
    t->mark = 5;
    ttrigger* other = new_trigger(nullptr, body);
    other->mark = 6;
    event_triggers[30] = std::make_unique<ttrigger>();
    event_triggers[30]->mark = 5;
    clear_triggers();
    RunTicks(0);
    EXPECT_FALSE(t->enabled);
    EXPECT_TRUE(other->enabled);
    EXPECT_FALSE(event_triggers[30]->enabled);
    SAIL_prepare_script(); // enables everything again
    EXPECT_TRUE(t->enabled && event_triggers[30]->enabled);
}

// With an exclusive thread no trigger starts, other threads neither run nor count down, and
// an event's thread waits until control is given back.
TEST_F(SailTest, TheExclusiveThread) {
    Asm a;
    a.qv(4).op(LD_INT, 1).log();
    a.op(LD_INT, 10).op(PPUSH).qv(67); // Wait(10) while exclusive
    a.op(LD_INT, 2).log().qv(5).op(END);
    const int32_t body = a.here();
    a.op(LD_INT, 100).log().op(END);
    const int32_t handler = a.here();
    a.op(LD_INT, 200).log().op(END);
    Load(a);
    ttrigger* t = new_trigger(nullptr, body);
    t->periode = 1;
    event_triggers[23] = std::make_unique<ttrigger>();
    event_triggers[23]->start = handler;
    clear_triggers();
    RunTicks(5);
    SAIL_event1(23, 1); // its thread waits
    EXPECT_EQ(log, Log{"1"});
    RunTicks(10); // tick 0..10 again: the waiting thread counts down only now
    tick = 11;
    SAIL_tick();
    EXPECT_EQ(log[1], "2");
    EXPECT_EQ(log[2], "200"); // the event's thread runs once control is back
    EXPECT_NE(std::find(log.begin(), log.end(), "100"), log.end());
}

TEST_F(SailTest, BreakpointThreadFreezesTheRest) {
    Asm a;
    a.op(LD_INT, 1).op(PPUSH).qv(67).op(LD_INT, 1).log().op(END);
    Load(a);
    RunTicks(0);
    ASSERT_EQ(threads.size(), 1u);
    tmythread* other = new_thread();
    breaked = other;
    other->running = true;
    other->counter = 14; // END of the code above
    tick = 1;
    SAIL_tick(); // only the breakpoint thread and the ones after it run; no waits counted
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0]->waiting.typ, event_waiting);
}

} // namespace
} // namespace kelm::test

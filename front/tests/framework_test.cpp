#include "core/diag/exception.h"
#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "front/app_quit.h"
#include "front/dx_controls.h"
#include "front/fps_limiter.h"
#include "front/game_screen.h"
#include "front/hint_bar.h"
#include "front/interface_bindings.h"
#include "front/main_window.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/support/lua_wiring.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/display/window.h"
#include "render/frame_digest.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/game_clock.h"
#include "session/tick/game_tick.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <memory>
#include <thread>

namespace kelm {
namespace {

// A form that records its framework calls.
class TRecordingForm : public TDXForm {
public:
    std::vector<std::string>* log = nullptr;
    bool claimKeys = false;
    int32_t resultOnShow = 0;
    void FormShow() override {
        if (log) log->push_back("show");
        if (resultOnShow) ModalResult = resultOnShow;
    }
    void FormHide() override {
        if (log) log->push_back("hide");
    }
    void FormKeyDown(uint32_t key, uint32_t) override {
        if (log) log->push_back("keydown " + std::to_string(key));
        if (claimKeys) FormKeyDownResult = true;
    }
    void FormKeyUp(uint32_t key, uint32_t) override {
        if (log) log->push_back("keyup " + std::to_string(key));
    }
};

class TRecordingControl : public TDXControl {
public:
    std::vector<TDXEvent> events;
    bool HandleEvent(TDXEvent& event) override {
        events.push_back(event);
        return true;
    }
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, 800, 600);
        Desktop->Show();
    }
    void TearDown() override {
        forms.clear();
        Desktop.reset();
        ActiveForm = nullptr;
        DisabledForms.clear();
        MouseOwner = nullptr;
    }
    TRecordingForm* Form() {
        forms.push_back(TDXControl::Create<TRecordingForm>(Desktop.get(), 0, 0, 800, 600));
        forms.back()->log = &log;
        return forms.back().get();
    }
    std::vector<std::unique_ptr<TRecordingForm>> forms;
    std::vector<std::string> log;
};

TEST_F(FrameworkTest, FormsStackAsTheyAreShownAndHidden) {
    TRecordingForm* a = Form();
    TRecordingForm* b = Form();
    TRecordingForm* c = Form();
    EXPECT_FALSE(a->FVisible); // forms start hidden
    a->Show();
    b->Show();
    EXPECT_EQ(ActiveForm, b);
    EXPECT_FALSE(a->Enabled);
    // Hiding the top form re-enables the one below and makes it active.
    b->Hide();
    EXPECT_EQ(ActiveForm, a);
    EXPECT_TRUE(a->Enabled);
    // Hiding a covered form only takes it off the stack.
    b->Show();
    c->Show();
    b->Hide();
    EXPECT_EQ(ActiveForm, c);
    c->Hide();
    EXPECT_EQ(ActiveForm, a);
    EXPECT_EQ(log,
              (std::vector<std::string>{"show", "show", "hide", "show", "show", "hide", "hide"}));
    // The two form rules.
    a->IsModal = true;
    EXPECT_THROW(a->Hide(), Exception);
    a->IsModal = false;
}

TEST_F(FrameworkTest, KeysReachTheTopmostFormWhichClaimsKeyDownsOnly) {
    TRecordingForm* a = Form();
    a->Show();
    EXPECT_TRUE(Desktop->HandleMsg(platform::WM_KEYDOWN, 0x41, 0));
    EXPECT_FALSE(Desktop->HandleMsg(platform::WM_KEYUP, 0x41, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"show", "keydown 65", "keyup 65"}));
}

TEST_F(FrameworkTest, MouseGoesToTheControlUnderItOrToTheCapturingOwner) {
    TRecordingForm* a = Form();
    a->Show();
    auto inner = TDXControl::Create<TRecordingControl>(a, 100, 100, 50, 50);
    const intptr_t inside = platform::MakeLParam(120, 130);
    EXPECT_TRUE(Desktop->HandleMsg(WM_LBUTTONDBLCLK, MK_LBUTTON, inside));
    ASSERT_EQ(inner->events.size(), 1u);
    EXPECT_EQ(inner->events[0].Typ, TDXEventType::evLDown);
    EXPECT_EQ(inner->events[0].ShiftState & (ssDouble | ssLeft), ssDouble | ssLeft);
    EXPECT_EQ(inner->events[0].X, 20);
    EXPECT_EQ(inner->events[0].Y, 30);
    // Middle-button messages make no event.
    EXPECT_FALSE(Desktop->HandleMsg(platform::WM_MBUTTONDOWN, 0, inside));
    EXPECT_EQ(inner->events.size(), 1u);
    // A captured mouse goes to the owner even outside it, with MouseInside false.
    MouseOwner = inner.get();
    EXPECT_TRUE(Desktop->HandleMsg(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(5, 6)));
    ASSERT_EQ(inner->events.size(), 2u);
    EXPECT_FALSE(inner->events[1].MouseInside);
    EXPECT_EQ(inner->events[1].X, -95);
    EXPECT_EQ(LastMousePos.x, 5);
    // Hiding the owner releases the capture at the next mouse message.
    inner->Hide();
    Desktop->HandleMsg(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(5, 6));
    EXPECT_EQ(MouseOwner, nullptr);
    // A wheel step carries its signed delta.
    inner->Show();
    Desktop->HandleMsg(platform::WM_MOUSEWHEEL, static_cast<uintptr_t>(0xFF880000u), inside);
    ASSERT_EQ(inner->events.size(), 3u);
    EXPECT_EQ(inner->events[2].WheelDif, -120);
}

TEST_F(FrameworkTest, ModalFormsRunTheirOwnLoopUntilAnAnswer) {
    auto window = platform::Window::Create({});
    HlavniOknoHW = window.get();
    TRecordingForm* a = Form();
    // An answer given while showing returns at once.
    a->resultOnShow = 7;
    EXPECT_EQ(a->ShowModal(), 7);
    EXPECT_FALSE(a->FVisible);
    // Otherwise the loop runs, the game pauses behind it in single play, and a quit message
    // leaves it with no answer (and reaches the outer loop too).
    a->resultOnShow = 0;
    int frames = 0;
    UIDrawTickProc = [&] {
        EXPECT_TRUE(GamePaused);
        if (++frames == 3) HlavniOknoHW->Post(platform::WM_QUIT);
        return true;
    };
    GamePaused = false;
    EXPECT_EQ(a->ShowModal(), 0);
    EXPECT_FALSE(GamePaused);
    EXPECT_EQ(frames, 3);
    platform::Message msg;
    EXPECT_TRUE(window->Peek(msg));
    EXPECT_EQ(msg.message, platform::WM_QUIT);
    // The hook for a modal loop answers on a later idle pass.
    frames = 0;
    NewShowModalHook = [](TDXForm* form) { form->ModalResult = 5; };
    EXPECT_EQ(a->ShowModal(), 5);
    EXPECT_EQ(NewShowModalHook, nullptr);
    UIDrawTickProc = nullptr;
    HlavniOknoHW = nullptr;
}

// A paused single game whose picture has stood still a second waits for the player
// between passes, each pass taking 100 ms from its start, and a message ends the wait; a running
// game, a multiplayer pause or a picture that has just changed runs its passes without it.
TEST_F(FrameworkTest, AStillPausedSingleGameWaitsForThePlayerBetweenPasses) {
    auto window = platform::Window::Create({});
    HlavniOknoHW = window.get();
    TRecordingForm* screen = Form();
    screen->Show();
    GameScreenForm = screen;
    GameRunning = true;
    // At the scripts' default limit of 30 frames a second.
    std::unique_ptr<TFPSLimiter> limiter = std::make_unique<TFPSLimiter>();
    limiter->SetFPSLimit(30);
    std::swap(FPSLimiter, limiter);
    const struct {
        const char* name;
        bool paused, multiplayer;
        uint64_t changedAgoMs;
        bool waits;
    } cases[] = {{"still pause", true, false, 2000, true},
                 {"running game", false, false, 2000, false},
                 {"multiplayer pause", true, true, 2000, false},
                 {"picture just changed", true, false, 0, false}};
    for (const auto& c : cases) {
        GamePaused = c.paused;
        IsMultiplayerHook = [&] { return c.multiplayer; };
        using clock = std::chrono::steady_clock;
        std::vector<clock::time_point> begun;
        std::vector<uint32_t> waited;
        UIDrawTickProc = [&] {
            // The frame of each pass is left out; the picture last changed changedAgoMs ago.
            FrameDigest.FrameBegun();
            FrameDigest.Wake();
            FrameDigest.FrameEnded(platform::GetTickCount64() - c.changedAgoMs);
            FrameDigest.Skipped(0);
            begun.push_back(clock::now());
            if (begun.size() > 1) waited.push_back(StillWaitedMs);
            // The third pass's wait ends with a message, the fifth's with the quit.
            if (begun.size() == 3) HlavniOknoHW->Post(platform::WM_KEYDOWN, 0x41);
            if (begun.size() == 5) HlavniOknoHW->Post(platform::WM_QUIT);
            return true;
        };
        MsgLoop();
        ASSERT_EQ(begun.size(), 5u) << c.name;
        for (size_t i = 0; i < waited.size(); ++i) {
            const auto gap =
                std::chrono::duration_cast<std::chrono::milliseconds>(begun[i + 1] - begun[i]);
            if (!c.waits) {
                EXPECT_EQ(waited[i], 0u) << c.name << ", pass " << i + 1;
            } else if (i == 2) {
                EXPECT_LT(waited[i], 50u) << c.name << ": the message ends the wait";
            } else {
                EXPECT_GT(waited[i], 0u) << c.name << ", pass " << i + 1;
                EXPECT_GE(gap.count(), 95) << c.name << ", pass " << i + 1;
            }
        }
    }
    UIDrawTickProc = nullptr;
    std::swap(FPSLimiter, limiter);
    IsMultiplayerHook = nullptr;
    GameScreenForm = nullptr;
    GameRunning = false;
    GamePaused = false;
    HlavniOknoHW = nullptr;
}

TEST_F(FrameworkTest, AltXClosesTheWindowUnlessAModalFormWaits) {
    auto window = platform::Window::Create({"Kelmfront", 320, 240});
    HlavniOknoHW = window.get();
    const platform::Message altX{platform::WM_KEYDOWN, 'X', 1 | platform::kAltHeldBit};
    auto posted = [&] {
        platform::Message m;
        bool close = false;
        while (window->Peek(m))
            close = close || m.message == platform::WM_CLOSE;
        return close;
    };
    posted();
    MainWndProc(altX);
    EXPECT_TRUE(posted());
    // Alt+Enter does nothing.
    MainWndProc({platform::WM_KEYDOWN, 0x0D, 1 | platform::kAltHeldBit});
    EXPECT_FALSE(posted());
    TRecordingForm* form = Form();
    form->Show();
    form->IsModal = true;
    MainWndProc(altX);
    EXPECT_FALSE(posted());
    form->IsModal = false;
    HlavniOknoHW = nullptr;
}

TEST(FrameRateLimiter, LimitsAndSleeps) {
    TFPSLimiter limiter;
    const std::pair<int32_t, int32_t> limits[] = {{10, 30}, {0, 0}, {-5, 0}, {60, 60}, {1, 30}};
    for (auto [asked, expected] : limits) {
        limiter.SetFPSLimit(asked);
        EXPECT_EQ(limiter.GetFPSLimit(), expected) << asked;
    }
    // 30 frames a second and a 10 ms frame: 23.33 ms left, rounded up.
    EXPECT_EQ(LimitSleepMs(1.0L / 30, 0.010L), 24);
    EXPECT_EQ(LimitSleepMs(1.0L / 50, 0.008L), 12);
    // Late by half a millisecond still sleeps 1 ms; late by 1 ms or more does not.
    EXPECT_EQ(LimitSleepMs(1.0L / 30, 1.0L / 30 + 0.0005L), 1);
    EXPECT_EQ(LimitSleepMs(1.0L / 30, 1.0L / 30 + 0.001L), 0);
    EXPECT_EQ(LimitSleepMs(0, 0), 0);
    // One step never sleeps more than 100 ms (the frame clock jumped back).
    EXPECT_EQ(LimitSleepMs(1.0L / 30, -5.0L), 100);
}

TEST(FrameRateLimiter, LuaSetsAndReadsTheLimit) {
    LUARegister_FPSLIMIT();
    InstallGameLuaApi();
    LUAScript = std::make_unique<TLUA>();
    LUAScript->Open();
    LUAScript->ToLua(
        "SET_FPS_LIMIT(10); a = GET_FPS_LIMIT(); SET_FPS_LIMIT('x'); b = GET_FPS_LIMIT()");
    lua_getglobal(LUAScript->Lua(), "a");
    lua_getglobal(LUAScript->Lua(), "b");
    EXPECT_EQ(lua_tointeger(LUAScript->Lua(), -2), 30);
    EXPECT_EQ(lua_tointeger(LUAScript->Lua(), -1), 0);
    LUAScript.reset();
    LUA_CustomRegister = nullptr;
    FPSLimiter.reset();
}

TEST(Cursor, SixteenBitPixelsBecomeBgraWithBlackTransparent) {
    std::vector<uint16_t> pixels(64 * 64, 0);
    pixels[0] = 1;       // the lowest blue step: opaque
    pixels[1] = 0xFFFF;  // white
    pixels[64] = 0xF800; // pure red, second row
    std::vector<uint8_t> out;
    ConvertCursorPixels(pixels.data(), false, out);
    ASSERT_EQ(out.size(), 64u * 64u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 12),
              (std::vector<uint8_t>{15, 3, 7, 255, 255, 255, 255, 255, 7, 3, 7, 0}));
    EXPECT_EQ(out[256 + 2], 255);
    EXPECT_EQ(out[256 + 3], 255);
    // Flipped, the first row is the texture's last.
    ConvertCursorPixels(pixels.data(), true, out);
    EXPECT_EQ(out[63 * 256 + 3], 255);
    EXPECT_EQ(out[62 * 256 + 2], 255);
}

TEST(FrameCounter, TextPadsEachNumberToFourDigits) {
    std::string expected = "FPS: 0007 AFPS: 0060 TPS: 0035 tck: 0123";
#if defined(KELM_DEBUG_BUILD) && KELM_DEBUG_BUILD
    expected += " !!!FULL DEBUG MODE!!!";
#endif
    EXPECT_EQ(FrameCounterText(7, 60, 35, 123), expected);
    EXPECT_EQ(FrameCounterText(12345, 0, 0, 0).substr(0, 10), "FPS: 12345");
}

// The processor usage stands between the ticks per second and the game tick, rounded and padded
// to three digits; the multiplayer status and the memory statistics follow the tick, and the
// whole text stays a short string.
TEST(FrameCounter, UsageMultiplayerAndMemoryPartsInTheirPlaces) {
    std::string suffix;
#if defined(KELM_DEBUG_BUILD) && KELM_DEBUG_BUILD
    suffix = " !!!FULL DEBUG MODE!!!";
#endif
    const std::string head = "FPS: 0007 AFPS: 0060 TPS: 0035";
    const struct {
        TFrameCounterExtras extras;
        std::string text;
    } cases[] = {
        {{4.4f, "", ""}, head + " CPU: 004% tck: 0123"},
        {{12.5f, "", ""}, head + " CPU: 012% tck: 0123"},
        {{99.6f, "", ""}, head + " CPU: 100% tck: 0123"},
        {{1234.0f, "", ""}, head + " CPU: 1234% tck: 0123"},
        {{std::nullopt, " TickQueue: 0003, CmdsToSend: 0001", ""},
         head + " tck: 0123 TickQueue: 0003, CmdsToSend: 0001"},
        {{0.0f, " Q", " MA: 1.00M MO: 2B LM: 0B"},
         head + " CPU: 000% tck: 0123 Q MA: 1.00M MO: 2B LM: 0B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameCounterText(7, 60, 35, 123, c.extras), c.text + suffix);
    const std::string text = FrameCounterText(7, 60, 35, 123, {1.0f, std::string(300, 'm'), "mem"});
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.rfind(head + " CPU: 001% tck: 0123mmm", 0), 0u);
}

// The game loop against a clock the test moves.
class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, 800, 600);
        GameScreen = TDXControl::Create<TGameScreen>(Desktop.get(), 0, 0, 800, 600);
        GameScreenForm = GameScreen.get();
        GameLoopClock = [this] { return now; };
        GameLoopSleep = [this](uint32_t ms) { slept += ms; };
        GameLoopHooks = {};
        GameLoopHooks.DoGameTick = [this] {
            ++tick;
            ++ticks;
        };
        ResetGameClock();
        GamePaused = false;
        StartGameScreen();
    }
    void TearDown() override {
        GameLoopHooks = {};
        GameRunning = false;
        GameScreenForm = nullptr;
        GameScreen.reset();
        Desktop.reset();
        ActiveForm = nullptr;
        DisabledForms.clear();
        GameLoopClock = [] { return platform::GetTickCount(); };
        GameLoopSleep = [](uint32_t ms) { platform::Sleep(ms); };
        ResetGameClock();
        SynchroTicks = false;
    }
    // Runs the first ticks of a game (no catch-up while tick <= 3).
    void PastTheFirstTicks() {
        for (int i = 0; i < 4; ++i) {
            now += 100;
            GameScreen->Idle();
        }
        ticks = 0;
    }
    uint32_t now = 100000;
    uint32_t slept = 0;
    int ticks = 0;
};

TEST_F(GameLoopTest, TickLengthsFollowTheSpeedTable) {
    const int32_t expected[8] = {50, 77, 56, 40, 29, 20, 15, 10};
    for (int32_t speed = 0; speed < 8; ++speed)
        EXPECT_EQ(TickTimeOfSpeed(speed), expected[speed]) << speed;
    EXPECT_EQ(TickTimeOfSpeed(9), 29);
    // At speed 4 one second gives 35 ticks (34 or 35 by where the second starts).
    PastTheFirstTicks();
    for (int i = 0; i < 100; ++i) {
        now += 10;
        GameScreen->Idle();
    }
    EXPECT_GE(ticks, 34);
    EXPECT_LE(ticks, 35);
    current_speed = 7;
    ticks = 0;
    for (int i = 0; i < 100; ++i) {
        now += 10;
        GameScreen->Idle();
    }
    EXPECT_GE(ticks, 99);
    EXPECT_LE(ticks, 100);
}

TEST_F(GameLoopTest, AStallRunsAtMostSixteenTicksThenDropsTheBacklog) {
    PastTheFirstTicks();
    now += 2000;
    GameScreen->Idle();
    EXPECT_EQ(ticks, 16);
    // The schedule goes on from the time of the drop: 29 ms later the ticks due at the drop and
    // one tick length after it run, no more.
    ticks = 0;
    now += 29;
    GameScreen->Idle();
    EXPECT_EQ(ticks, 2);
    // With synchronised ticks one tick runs per pass.
    SynchroTicks = true;
    ticks = 0;
    now += 2000;
    GameScreen->Idle();
    EXPECT_EQ(ticks, 1);
}

// A time demo runs one tick a pass and adds up what its game ticks and frames took: the summary
// gives whole milliseconds per tick, and nothing outside the demo.
TEST_F(GameLoopTest, ATimeDemoCountsItsTicksAndTheirTimes) {
    PastTheFirstTicks();
    TimedemoTimes = {};
    GameScreen->Idle();
    EXPECT_EQ(TimedemoTimes.ticks, 0) << "not a time demo";
    GameLoopHooks.DoGameTick = [this] {
        ++tick;
        ++ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    };
    Timedemo = true;
    for (int i = 0; i < 4; ++i) {
        now += 100;
        GameScreen->Idle();
    }
    Timedemo = false;
    EXPECT_EQ(ticks, 4) << "one tick a pass";
    EXPECT_EQ(TimedemoTimes.ticks, 4);
    EXPECT_GE(TimedemoTimes.simulation_us, 4 * 3000);
    EXPECT_GE(TimedemoTimes.SimulationMs(), 3);
    EXPECT_EQ(TTimedemoTimes{}.SimulationMs(), 0);
    EXPECT_EQ((TTimedemoTimes{9000, 3000, 3}.GraphicsMs()), 1);
    TimedemoTimes = {};
}

TEST_F(GameLoopTest, APauseIsNotCaughtUp) {
    PastTheFirstTicks();
    GamePaused = true;
    now += 10000;
    GameScreen->Idle();
    EXPECT_EQ(ticks, 0);
    GamePaused = false;
    GameScreen->Idle();
    EXPECT_LE(ticks, 1);
    now += 29;
    GameScreen->Idle();
    EXPECT_LE(ticks, 2);
}

// A peer whose host is far ahead works off the queued ticks in one pass during the first 100
// ticks of a game, down to 20 queued commands; later it keeps the tick length.
TEST_F(GameLoopTest, AMultiplayerPeerWorksOffALongQueueAtTheStart) {
    IsMultiplayerHook = [] { return true; };
    MultiTickLength = 29;
    int32_t queued = 30;
    GameLoopHooks.MultiWaitForTick = [&] {
        MultiQ = --queued;
        return true;
    };
    GameScreen->Idle();
    EXPECT_EQ(ticks, 10) << "the due tick and nine more, until 20 are queued";
    EXPECT_EQ(MultiQ, 20);
    // Past tick 100 a long queue runs at the tick length.
    tick = 100;
    queued = 30;
    ticks = 0;
    now += 29;
    GameScreen->Idle();
    EXPECT_EQ(ticks, 1);
    // A wait that fails ends the catch-up.
    tick = 10;
    queued = 30;
    ticks = 0;
    int32_t waits = 0;
    GameLoopHooks.MultiWaitForTick = [&] {
        MultiQ = --queued;
        return ++waits < 3;
    };
    now += 29;
    GameScreen->Idle();
    EXPECT_EQ(ticks, 2);
    IsMultiplayerHook = nullptr;
    MultiQ = 0;
}

// The map is drawn in a pass whose tick was due (even when the multiplayer wait held the tick
// back), and in every pass of a pause, the player's or a multiplayer one; not between ticks.
TEST_F(GameLoopTest, TheMapIsDrawnWhenATickWasDueOrTheGameIsPaused) {
    int draws = 0;
    GameLoopHooks.DoDrawTick = [&] { ++draws; };
    PastTheFirstTicks();
    draws = 0;
    now += 29;
    GameScreen->Idle();
    EXPECT_EQ(draws, 1);
    now += 5;
    GameScreen->Idle();
    EXPECT_EQ(draws, 1) << "no tick due";
    MultiPaused = true;
    GameScreen->Idle();
    EXPECT_EQ(draws, 2) << "a multiplayer pause";
    MultiPaused = false;
    GamePaused = true;
    GameScreen->Idle();
    EXPECT_EQ(draws, 3) << "the player's pause";
    GamePaused = false;
    IsMultiplayerHook = [] { return true; };
    GameLoopHooks.MultiWaitForTick = [] { return false; };
    now += 100;
    ticks = 0;
    GameScreen->Idle();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(draws, 4) << "the tick was due";
    IsMultiplayerHook = nullptr;
}

// The speed shown: the game's own in single play, sent when it changes; in multiplayer the
// host's tick length gives it, and only the host's interface is told.
TEST_F(GameLoopTest, TheSpeedShownFollowsTheGameOrTheHostsTickLength) {
    const struct {
        int32_t length, shown;
    } lengths[] = {{10, 7}, {15, 6}, {20, 5}, {29, 4}, {30, 3}, {25, 4}};
    for (const auto& c : lengths)
        EXPECT_EQ(MultiSpeedShown(c.length), c.shown) << c.length;
    LUAScript = std::make_unique<TLUA>();
    LUAScript->Open();
    LUAScript->ToLua(
        "seen = '' function FROMQV_SETSPEED(m, s) seen = seen .. m .. '/' .. s .. ' ' end");
    auto seen = [] {
        LUAScript->ToLua("r = seen seen = ''");
        lua_getglobal(LUAScript->Lua(), "r");
        std::string r = lua_tostring(LUAScript->Lua(), -1);
        lua_pop(LUAScript->Lua(), 1);
        return r;
    };
    current_speed = 6;
    GameScreen->Idle();
    GameScreen->Idle();
    EXPECT_EQ(seen(), "7/6 ");
    current_speed = 2;
    GameScreen->Idle();
    EXPECT_EQ(seen(), "7/2 ");
    // A peer that is not the host shows nothing new, and the game's speed stays.
    IsMultiplayerHook = [] { return true; };
    GameLoopHooks.MultiWaitForTick = [] { return false; };
    MultiTickLength = 15;
    GameScreen->Idle();
    EXPECT_EQ(seen(), "");
    EXPECT_EQ(current_speed, 2);
    IsMultiplayerHook = nullptr;
    MultiTickLength = 29;
    current_speed = 4;
    GameScreen->Idle();
    LUAScript.reset();
}

// While the game stands (paused, or the screen covered by a form) the hints' expiry moves on with
// the clock, so a hint outlives the stand by its own lifetime; a hint without expiry keeps none.
TEST_F(GameLoopTest, HintsDoNotExpireWhileTheGameStands) {
    HintHooks.Clock = [this] { return now; };
    PastTheFirstTicks();
    auto add = [&](uint32_t expire) {
        auto h = std::make_unique<THint>();
        h->Time = now;
        h->ExpireTime = expire;
        GameHints.push_back(std::move(h));
    };
    add(1000);
    add(0);
    GamePaused = true;
    for (int i = 0; i < 30; ++i) {
        now += 100;
        GameScreen->Idle();
    }
    GamePaused = false;
    GameScreen->Enabled = false;
    for (int i = 0; i < 20; ++i) {
        now += 100;
        GameScreen->Idle();
    }
    GameScreen->Enabled = true;
    EXPECT_EQ(GameHints[0]->ExpireTime, 6000u);
    EXPECT_EQ(GameHints[1]->ExpireTime, 0u);
    // Running again, the hint lasts its 1000 ms of running time.
    now += 900;
    GameScreen->Idle();
    HintTick();
    EXPECT_EQ(GameHints.size(), 2u);
    now += 200;
    GameScreen->Idle();
    HintTick();
    ASSERT_EQ(GameHints.size(), 1u);
    EXPECT_EQ(GameHints[0]->ExpireTime, 0u);
    GameHints.clear();
    HintHooks = {};
}

// The pause label shows exactly while the player paused or a multiplayer pause holds; the film
// bars are asked for while the interface is hidden or the game stands at tick 0, and taken away
// otherwise, each only when the film element shows the other state.
TEST_F(GameLoopTest, ThePauseLabelAndTheFilmBarsFollowTheGame) {
    LUAScript = std::make_unique<TLUA>();
    LUAScript->Open();
    LUAScript->ToLua("seen = {} function FROMQV_SHOWFILMS(on) seen[#seen + 1] = tostring(on) end");
    auto seen = [] {
        LUAScript->ToLua("r = table.concat(seen, ' ') seen = {}");
        lua_getglobal(LUAScript->Lua(), "r");
        std::string r = lua_tostring(LUAScript->Lua(), -1);
        lua_pop(LUAScript->Lua(), 1);
        return r;
    };
    KGUI_MakeDesktop(800, 600);
    TKGUI_Element* label = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    TKGUI_Element* film = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    ASSERT_TRUE(label && film);
    KGUI_PausedLabel = label->FID;
    KGUI_Film1 = film->FID;
    film->SetVisible(false);
    GameScreen->Idle();
    EXPECT_EQ(seen(), "true") << "tick 0";
    EXPECT_FALSE(label->FVisible);
    film->SetVisible(true);
    now += 100;
    GameScreen->Idle();
    EXPECT_EQ(seen(), "false");
    film->SetVisible(false);
    now += 100;
    GameScreen->Idle();
    EXPECT_EQ(seen(), "");
    GameScreen->ToggleHud();
    now += 100;
    GameScreen->Idle();
    EXPECT_EQ(seen(), "true") << "the interface hidden";
    film->SetVisible(true);
    GameScreen->Idle();
    EXPECT_EQ(seen(), "");
    GameScreen->ToggleHud();
    const struct {
        bool byUser, multi, shown;
    } pauses[] = {
        {true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
    for (const auto& p : pauses) {
        GamePausedByUser = p.byUser;
        MultiPaused = p.multi;
        GameScreen->Idle();
        EXPECT_EQ(label->FVisible, p.shown) << p.byUser << p.multi;
    }
    GamePausedByUser = MultiPaused = false;
    KGUI_PausedLabel = KGUI_Film1 = 0;
    KGUI_FreeTree();
    LUAScript.reset();
}

// Hidden by its key the interface leaves the whole screen to the map view, which takes back its
// place when the interface shows again; an interface hidden by the scripts leaves the view alone.
TEST_F(GameLoopTest, TheInterfaceKeyGivesTheMapViewTheWholeScreen) {
    TGameWindow& view = *GameScreen->GameWindow;
    auto place = [&] {
        return std::array<int32_t, 4>{view.Left, view.Top, view.Width, view.Height};
    };
    view.Left = 10;
    view.Top = 20;
    view.Width = 600;
    view.Height = 400;
    GameScreen->ToggleHud();
    EXPECT_FALSE(GameScreen->HudVisible());
    EXPECT_EQ(place(), (std::array<int32_t, 4>{0, 0, 800, 600}));
    GameScreen->ToggleHud();
    EXPECT_TRUE(GameScreen->HudVisible());
    EXPECT_EQ(place(), (std::array<int32_t, 4>{10, 20, 600, 400}));
    GameScreen->SetHudVisible(false);
    EXPECT_EQ(place(), (std::array<int32_t, 4>{10, 20, 600, 400}));
    GameScreen->ToggleHud();
    EXPECT_TRUE(GameScreen->HudVisible());
    EXPECT_EQ(place(), (std::array<int32_t, 4>{10, 20, 600, 400}));
}

TEST_F(GameLoopTest, TheMapScrollsOneStepPerTenMillisecondsOfFrameTime) {
    // Frames of 35 ms: two of them give 70 ms, seven steps, each told 15 ms (whatever below one
    // step an earlier pass left over).
    struct FixedFrames : TTickTimerSystem {
        FixedFrames() { FFrameTime = 0.035; }
    };
    std::unique_ptr<TTickTimerSystem> saved = std::move(FPSTimer);
    FPSTimer = std::make_unique<FixedFrames>();
    std::vector<int32_t> steps;
    GameLoopHooks.DoScrollTick = [&](int32_t ms) { steps.push_back(ms); };
    GameScreen->Idle();
    GameScreen->Idle();
    FPSTimer = std::move(saved);
    EXPECT_EQ(steps, std::vector<int32_t>(7, 15));
}

TEST_F(GameLoopTest, ABuildingPlacedWithShiftStaysArmedUntilShiftIsLetGo) {
    KGUI_MakeDesktop(800, 600);
    arm_command(com_build);
    reset_state_zobr_onShiftOff = true;
    KGUIDesktop->FKeys[16] = true;
    GameScreen->Idle();
    EXPECT_EQ(GetCursorState(), CursorState_WaitForTarget);
    EXPECT_TRUE(reset_state_zobr_onShiftOff);
    KGUIDesktop->FKeys[16] = false;
    GameScreen->Idle();
    EXPECT_EQ(GetCursorState(), CursorState_Normal);
    EXPECT_FALSE(reset_state_zobr_onShiftOff);
    // Without the flag a released Shift leaves an armed command alone.
    arm_command(com_move);
    GameScreen->Idle();
    EXPECT_EQ(GetCursorState(), CursorState_WaitForTarget);
    reset_state_zobr();
    // The whole tree goes, with the registry's entries for it, not only the desktop.
    KGUI_FreeTree();
}

TEST_F(GameLoopTest, TheEndOfAMissionClosesTheScreen) {
    bool closed = false, left = false;
    GameLoopHooks.CloseGame = [&] { closed = true; };
    GameLoopHooks.LeaveGameHook = [&] { left = true; };
    PastTheFirstTicks();
    end_of_mission = 1;
    GameScreen->Idle();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(left);
    EXPECT_FALSE(GameScreen->FVisible);
    EXPECT_FALSE(GameRunning);
    end_of_mission = 0;
}

TEST_F(GameLoopTest, AGuiRestartEndsTheRunningGameFirst) {
    std::vector<std::string> calls;
    GameLoopHooks.LeaveGameHook = [&] {
        calls.push_back(std::string("left") + (KGUI_IS_RESTARTING ? " restarting" : ""));
    };
    KGUIRestartHook = [&] { calls.push_back("restart"); };
    GuiRestartSteps.GuiRestartStopMusic = [&] { calls.push_back("music stopped"); };
    GuiRestartSteps.GuiRestartReload = [&] { calls.push_back("settings and texts"); };
    GuiRestartSteps.GuiRestartSwitchProfile = [&] { calls.push_back("profile"); };
    PastTheFirstTicks();
    KGUIRestartRequested = true;
    EXPECT_TRUE(UIDrawTick());
    EXPECT_EQ(calls, (std::vector<std::string>{"left restarting", "music stopped",
                                               "settings and texts", "restart", "profile"}));
    EXPECT_FALSE(GameRunning);
    EXPECT_FALSE(KGUI_IS_RESTARTING);
    // Without a game the next restart only makes the GUI again.
    calls.clear();
    KGUIRestartRequested = true;
    UIDrawTick();
    EXPECT_EQ(calls, (std::vector<std::string>{"music stopped", "settings and texts", "restart",
                                               "profile"}));
    KGUIRestartHook = nullptr;
    GuiRestartSteps = {};
    end_of_mission = 0;
}

// The frame procedure runs the GUI's hint clock: a pointer that rests on a hinted element for
// 0.7 s of frame time gets its hint shown.
TEST_F(GameLoopTest, TheFramesShowTheHoverHintOfAnElementAfterItsDelay) {
    KGUI_MakeDesktop(800, 600);
    TKGUI_Element* e = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    ASSERT_TRUE(e);
    e->FHint = u"tip";
    e->FMouseOver = true;
    std::vector<std::string> ran;
    const auto savedRun = KGUI_LuaRun;
    KGUI_LuaRun = [&](const std::string& chunk) { ran.push_back(chunk); };
    std::unique_ptr<THiRes_Timer> savedTimer = std::move(SystemTimer);
    SystemTimer = std::make_unique<THiRes_Timer>();
    KGUIDesktop->SetActiveHint(e, 3, 4);
    UIDrawTick();
    EXPECT_TRUE(ran.empty()) << "not at once";
    const auto shown = [&] {
        return std::count(ran.begin(), ran.end(), "FROMKGUI_HINT_SHOW([[\ntip]],3,4)");
    };
    for (int i = 0; i < 20 && shown() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        UIDrawTick();
    }
    EXPECT_EQ(shown(), 1);
    SystemTimer = std::move(savedTimer);
    KGUI_LuaRun = savedRun;
    KGUI_FreeTree();
}

TEST_F(GameLoopTest, ScreenCommandsAskWhereTheyMustAndReachTheirServices) {
    std::vector<std::string> calls;
    bool answer = true;
    TGameScreenCommandHooks& h = GameScreenCommandHooks;
    h.Ask = [&](int32_t text) {
        calls.push_back("ask " + std::to_string(text));
        return answer;
    };
    h.GameKeyDown = [&](uint32_t key) { calls.push_back("key " + std::to_string(key)); };
    h.RestartMission = [&](bool quick) { calls.push_back(quick ? "quick restart" : "restart"); };
    h.PlayMenuSound = [&] { calls.push_back("sound"); };
    h.ShowMissionObjectives = [&] { calls.push_back("objectives"); };
    h.ShowInGameMenu = [&] {
        calls.push_back("menu");
        return 596;
    };
    h.SetSide = [&](int32_t side) { calls.push_back("side " + std::to_string(side)); };
    h.ShowLoadSave = [&](bool load) {
        calls.push_back(load ? "load" : "save");
        GamePaused = true; // the dialog pauses the game while it is open
    };
    GameLoopHooks.LeaveGameHook = [&] { calls.push_back("left"); };
    struct Row {
        int32_t command;
        bool yes;
        bool quicksaved;
        int32_t side;
        std::vector<std::string> expected;
    } rows[] = {
        {355, true, false, 1, {"key 47927"}}, // 0xBB00 + 55
        {356, true, false, 1, {"key 47928"}},
        {596, false, false, 1, {"ask 599"}},
        {596, true, false, 1, {"ask 599", "restart"}},
        {595, true, false, 1, {"ask 598"}}, // no quick save: nothing to restart from
        {595, true, true, 1, {"ask 598", "quick restart"}},
        {793, true, false, 1, {"sound", "objectives"}},
        {792, true, false, 1, {"sound"}},
        // The in-game menu's choice is carried out as a command of its own.
        {791, true, false, 1, {"sound", "menu", "ask 599", "restart"}},
        {930, true, false, 5, {"side 4"}},
        {930, true, false, 3, {}},
        {589, true, false, 1, {"load"}},
        {590, true, false, 1, {"save"}},
        {592, false, false, 1, {"ask 602"}},
        {592, true, false, 1, {"ask 602", "left"}},
    };
    const int32_t side = InterfSide;
    for (const Row& row : rows) {
        calls.clear();
        answer = row.yes;
        was_quicksaved = row.quicksaved;
        InterfSide = row.side;
        GamePaused = false;
        GameScreen->FormCommand(row.command);
        EXPECT_EQ(calls, row.expected) << row.command;
        // The load dialog leaves the pause as it found it; the save dialog does not.
        if (row.command == 589) {
            EXPECT_FALSE(GamePaused);
        }
        if (row.command == 590) {
            EXPECT_TRUE(GamePaused);
        }
    }
    EXPECT_FALSE(GameRunning);
    InterfSide = side;
    was_quicksaved = false;

    // Pause: without keys reaching the game (IgnoreKeyboard) the screen switches it itself.
    GamePaused = false;
    IgnoreKeyboard = true;
    GameScreen->FormCommand(927);
    EXPECT_TRUE(GamePaused);
    EXPECT_TRUE(GamePausedByUser);
    GameScreen->FormCommand(927);
    EXPECT_FALSE(GamePaused);
    IgnoreKeyboard = false;
    GameScreen->FormCommand(1020);
    EXPECT_TRUE(to_edit_mode);
    to_edit_mode = false;
    GameScreenCommandHooks = {};
}

// Save and quit quits only once the game is saved; a game that cannot be saved is not quit.
TEST_F(GameLoopTest, SaveAndQuitQuitsOnlyAfterTheSave) {
    std::vector<std::string> calls;
    TGameScreenCommandHooks& h = GameScreenCommandHooks;
    bool answer = true, saved = true;
    h.Ask = [&](int32_t text) {
        calls.push_back("ask " + std::to_string(text));
        return answer;
    };
    struct Row {
        bool canSave, yes, saves;
        std::vector<std::string> expected;
        bool quits;
    } rows[] = {
        {false, true, true, {}, false},
        {true, false, true, {"ask 604"}, false},
        {true, true, false, {"ask 604", "save ___interrupt"}, false},
        {true, true, true, {"ask 604", "save ___interrupt"}, true},
    };
    for (const Row& row : rows) {
        calls.clear();
        answer = row.yes;
        saved = row.saves;
        h.SaveGame = nullptr;
        if (row.canSave)
            h.SaveGame = [&](const std::string& name) {
                calls.push_back("save " + name);
                return saved;
            };
        GameScreen->FormCommand(594);
        EXPECT_EQ(calls, row.expected);
        EXPECT_EQ(AutoShutdownRunning(), row.quits) << row.canSave << row.yes << row.saves;
        AbortAutoShutdown();
    }
    GameScreenCommandHooks = {};
}

} // namespace
} // namespace kelm

/*
 * Checks the window's message queue, the translation of SDL events into Windows-style messages,
 * and the event counters in its report. The event tests push hand-made events onto SDL's own
 * queue; Peek and Wait pump that queue, translate what they find and hand out the messages one by
 * one. The tests of the translation functions alone need no window. SDL's queue and the key state
 * behind ModifierKeys belong to the whole process, so the order of pushes and reads matters.
 */
#include "platform/display/window.h"

#include <SDL.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace kelm::platform {
namespace {

TEST(Window, PostedMessagesComeBackInOrderFromAnyThread) {
    auto w = Window::Create({});
    ASSERT_TRUE(w);
    Message m;
    EXPECT_FALSE(w->Peek(m));
    w->Post(WM_KEYDOWN, 0x41, 0);
    // Joining at once puts this post after the first one for certain, so the order checked below
    // does not depend on the scheduler.
    std::thread([&] { w->Post(WM_CLOSE); }).join();
    ASSERT_TRUE(w->Peek(m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, 0x41u);
    ASSERT_TRUE(w->Wait(m, 1000));
    EXPECT_EQ(m.message, WM_CLOSE);
    // With the queue drained, Wait has to run out its 20 ms and report failure.
    EXPECT_FALSE(w->Wait(m, 20));
}

TEST(Window, WaitWakesForAMessagePostedLater) {
    auto w = Window::Create({});
    std::thread poster([&] {
        // The delay makes it likely that Wait is already blocking when the message arrives; the
        // 5000 ms limit below is only an upper bound.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        w->Post(WM_CLOSE);
    });
    Message m;
    EXPECT_TRUE(w->Wait(m, 5000));
    EXPECT_EQ(m.message, WM_CLOSE);
    poster.join();
}

TEST(Window, DummyDisplayGivesARealWindowWhoseCloseBecomesWmClose) {
    // CTest runs with SDL_VIDEODRIVER=dummy: a display without a picture.
    if (!DisplayAvailable()) GTEST_SKIP() << "no display driver";
    auto w = Window::Create({"Kelmfront", 640, 480});
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Headless());
    EXPECT_EQ(w->Width(), 640);
    // windowID stays 0: the translation into messages does not look at it, only the counters of
    // the report do.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    Message m;
    ASSERT_TRUE(w->Wait(m, 1000));
    EXPECT_EQ(m.message, WM_CLOSE);
}

TEST(Window, KeysUseTheWindowsVirtualKeyNumbers) {
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_a), 0x41u);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_5), 0x35u);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_ESCAPE), 0x1Bu);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_F10), 0x79u);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_KP_0), 0x60u);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_DOWN), 0x28u);
    // x fills the low 16 bits and y the high ones: 7 << 16 | 3 is 0x00070003.
    EXPECT_EQ(MakeLParam(3, 7), 0x00070003);
}

TEST(Window, CtrlWithALetterGivesItsControlCharacter) {
    // The result is the letter's place in the alphabet: c is the third, v the 22nd.
    EXPECT_EQ(ControlCharFromSdl(SDLK_c, KMOD_LCTRL), 3);
    EXPECT_EQ(ControlCharFromSdl(SDLK_v, KMOD_RCTRL), 22);
    EXPECT_EQ(ControlCharFromSdl(SDLK_x, KMOD_LCTRL | KMOD_SHIFT), 24);
    EXPECT_EQ(ControlCharFromSdl(SDLK_c, KMOD_NONE), 0);
    // Alt held as well, or a key that is not a letter, gives 0, which stands for no character.
    EXPECT_EQ(ControlCharFromSdl(SDLK_c, KMOD_LCTRL | KMOD_LALT), 0);
    EXPECT_EQ(ControlCharFromSdl(SDLK_5, KMOD_LCTRL), 0);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

TEST(Window, KeysButtonsAndWindowEventsArriveAsTheirMessages) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display driver";
    auto w = Window::Create({"Kelmfront", 320, 240});
    ASSERT_TRUE(w);
    if (w->Headless()) GTEST_SKIP() << "headless window";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_c;
    key.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&key);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_X2;
    button.button.x = 5;
    button.button.y = 6;
    SDL_PushEvent(&button);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    SDL_Event altX{};
    altX.type = SDL_KEYDOWN;
    altX.key.keysym.sym = SDLK_x;
    altX.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&altX);
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&leave);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    std::vector<Message> got;
    Message m;
    // Six events make seven messages, because Ctrl+C gives a WM_KEYDOWN and a WM_CHAR. A failed
    // Wait ends the loop early, and the size check then reports it.
    while (got.size() < 7 && w->Wait(m, 1000))
        got.push_back(m);
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[0].wParam, 0x43u);
    EXPECT_EQ(got[0].lParam & kAltHeldBit, 0);
    // Alt with a key carries the Alt bit, as a Windows key message its context code.
    EXPECT_EQ(got[4].message, WM_KEYDOWN);
    EXPECT_EQ(got[4].wParam, 0x58u);
    EXPECT_NE(got[4].lParam & kAltHeldBit, 0);
    EXPECT_EQ(got[5].message, WM_MOUSELEAVE);
    EXPECT_EQ(got[6].message, WM_ACTIVATEAPP);
    EXPECT_EQ(got[6].wParam, 0u);
    EXPECT_EQ(got[1].message, WM_CHAR);
    EXPECT_EQ(got[1].wParam, 3u);
    EXPECT_EQ(got[2].message, WM_XBUTTONDOWN);
    // The high word names the side button, 2 for X2; the low word is left for the held buttons and
    // keys.
    EXPECT_EQ(got[2].wParam >> 16, 2u);
    EXPECT_EQ(got[2].lParam, MakeLParam(5, 6));
    EXPECT_EQ(got[3].message, WM_MOUSEWHEEL);
    // Two notches towards the user are -2 * 120 = -240. The cast to 16 bits brings back the sign,
    // which the unsigned wParam does not show.
    EXPECT_EQ(static_cast<int16_t>(got[3].wParam >> 16), -240);
}

TEST(Window, TheKeypadWithoutNumLockGivesTheNavigationKeys) {
    // Keypad 8 is 0x68 with Num Lock and Up (0x26) without it. The keypad's plus and the letter
    // are not navigation keys, so both columns agree.
    struct Case {
        int32_t key;
        uint32_t withNumLock, without;
    } cases[] = {
        {SDLK_KP_8, 0x68, 0x26},      {SDLK_KP_5, 0x65, 0x0C},    {SDLK_KP_0, 0x60, 0x2D},
        {SDLK_KP_PERIOD, 0x6E, 0x2E}, {SDLK_KP_PLUS, 0x6B, 0x6B}, {SDLK_a, 0x41, 0x41},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyFromSdl(c.key, KMOD_NUM), c.withNumLock) << c.key;
        EXPECT_EQ(VirtualKeyFromSdl(c.key, KMOD_NONE), c.without) << c.key;
    }
}

TEST(Window, TypedTextBecomesOneWmCharPerUtf16Unit) {
    // Four characters of one, two, three and four bytes become five units: the last lies above
    // U+FFFF and needs the surrogate pair D83D DE00.
    EXPECT_EQ(TypedTextToUtf16("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(TypedTextToUtf16("x\x80y\xE2\x82"), u"xy"); // stray and cut-off bytes
    if (!DisplayAvailable()) GTEST_SKIP() << "no display driver";
    auto w = Window::Create({"Kelmfront", 320, 200});
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The two bytes C5 BE are the single character U+017E, so this event yields two messages.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "\xC5\xBE!");
    SDL_PushEvent(&e);
    Message m;
    ASSERT_TRUE(w->Wait(m, 1000));
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, 0x17Eu);
    // Peek is enough here, since both characters were queued while the one event was pumped.
    ASSERT_TRUE(w->Peek(m));
    EXPECT_EQ(m.wParam, static_cast<uintptr_t>('!'));
}

} // namespace
} // namespace kelm::platform

namespace kelm::platform {
namespace {

// Events that come faster than the program reads them: each message keeps the modifiers of its
// own moment, and the mouse messages carry the buttons and keys held.
TEST(Window, MessagesKeepTheKeyStateOfTheirMoment) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display driver";
    auto w = Window::Create({"Kelmfront", 320, 240});
    ASSERT_TRUE(w);
    // Pushes one key event whose modifiers are given by hand, so the test does not depend on the
    // real keyboard.
    auto key = [](uint32_t type, SDL_Keycode sym, uint16_t mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
    key(SDL_KEYDOWN, SDLK_1, KMOD_LCTRL);
    key(SDL_KEYUP, SDLK_1, KMOD_LCTRL);
    // Ctrl is released before the mouse press below, so that press must arrive without MK_CONTROL.
    key(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    // SDL's click count of 2 marks this press as the second of a double click.
    b.button.clicks = 2;
    b.button.x = 10;
    b.button.y = 20;
    SDL_PushEvent(&b);
    std::vector<Message> got;
    Message m;
    while (w->Wait(m, 200)) {
        got.push_back(m);
        // The pump has normally translated the release of Ctrl by now, yet ModifierKeys must still
        // answer 4, the Ctrl bit, because that belongs to the message just read.
        if (m.message == WM_KEYDOWN && m.wParam == 0x31) {
            EXPECT_EQ(ModifierKeys(), 4u);
        }
        // Ends the loop if messages keep coming, as it otherwise stops only after 200 ms without
        // one.
        if (got.size() > 20) break;
    }
    bool saw_digit = false, saw_double = false;
    for (const Message& msg : got) {
        if (msg.message == WM_KEYDOWN && msg.wParam == 0x31) {
            saw_digit = true;
            EXPECT_EQ(msg.keyState, 4);
        }
        if (msg.message == WM_LBUTTONDBLCLK) {
            saw_double = true;
            EXPECT_EQ(msg.wParam & 0xFFFF, MK_LBUTTON);
        }
    }
    EXPECT_TRUE(saw_digit);
    EXPECT_TRUE(saw_double);
    EXPECT_EQ(ModifierKeys(), 0u) << "the last message read was made with no modifier held";
}

TEST(Window, TheReportCountsWhatTheSystemDidWithThisWindowAlone) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display driver";
    auto w = Window::Create({"Kelmfront", 320, 240});
    ASSERT_TRUE(w);
    if (w->Headless()) GTEST_SKIP() << "headless window";
    const uint32_t own = SDL_GetWindowID(static_cast<SDL_Window*>(w->NativeHandle()));
    // The cases below compare against this report, so counts made before it do not matter.
    const WindowReport before = w->Report();
    EXPECT_TRUE(before.shown);
    EXPECT_EQ(before.size.x, 320);
    EXPECT_EQ(before.size.y, 240);
    // Each event of this window counts once, one of another window (or of none) not at all.
    struct Case {
        uint32_t window;
        uint8_t event; // a window event, or 0 for a left button press
        // Running totals since the first report, not the effect of one row: HIDDEN brings hidings
        // to 1 and MINIMIZED after it to 2.
        uint32_t exposures, hidings, presses;
    };
    const Case cases[] = {
        {own, SDL_WINDOWEVENT_EXPOSED, 1, 0, 0},
        {own + 1, SDL_WINDOWEVENT_EXPOSED, 1, 0, 0},
        {own, SDL_WINDOWEVENT_HIDDEN, 1, 1, 0},
        {own, SDL_WINDOWEVENT_MINIMIZED, 1, 2, 0},
        {0, SDL_WINDOWEVENT_HIDDEN, 1, 2, 0},
        {own, 0, 1, 2, 1},
        {own + 1, 0, 1, 2, 1},
        {own, SDL_WINDOWEVENT_EXPOSED, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        // 0 is SDL_WINDOWEVENT_NONE, which no case needs as a window event, so it can mark the
        // button press.
        if (c.event) {
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = c.window;
            e.window.event = c.event;
        } else {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = c.window;
            e.button.button = SDL_BUTTON_LEFT;
        }
        SDL_PushEvent(&e);
        Message m;
        // The counters move only while Peek pumps. An exposure makes no message, but the first
        // call has counted it before returning false.
        while (w->Peek(m)) {
        }
        const WindowReport r = w->Report();
        EXPECT_EQ(r.exposures - before.exposures, c.exposures) << c.window << " " << int(c.event);
        EXPECT_EQ(r.hidings - before.hidings, c.hidings) << c.window << " " << int(c.event);
        EXPECT_EQ(r.presses - before.presses, c.presses) << c.window << " " << int(c.event);
    }
}

TEST(Window, MouseKeyFlagsFollowTheButtonsAndModifiers) {
    EXPECT_EQ(MouseKeyFlags(SDL_BUTTON_LMASK, KMOD_NONE), MK_LBUTTON);
    // The left and right modifier keys count alike, and several buttons combine into one value.
    EXPECT_EQ(MouseKeyFlags(SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, KMOD_RSHIFT | KMOD_LCTRL),
              MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
    // Alt has no flag of its own in a mouse message.
    EXPECT_EQ(MouseKeyFlags(0, KMOD_ALT), 0u);
}

} // namespace
} // namespace kelm::platform

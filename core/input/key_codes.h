// Key codes: a Windows virtual-key number plus the modifiers held with it (Shift 1024, Control
// 512, Alt 256). Key bindings and the interface scripts compare key codes with the named
// constants below, so their numbers are a contract: the plain keys keep the Windows numbers,
// whatever the platform layer's keyboard reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t kod_ALT = 256;
constexpr int32_t kod_CTRL = 512;
constexpr int32_t kod_SHIFT = 1024;

// The keys that also get modified names: name without "KEY_", virtual-key number.
// clang-format off
#define KELM_MODIFIABLE_KEYS(DO) \
    DO(BACK, 8) DO(TAB, 9) DO(NUMNONE, 12) DO(ENTER, 13) DO(PAUSE, 19) DO(CAPSLOCK, 20) \
    DO(ESC, 27) DO(SPACE, 32) DO(PGUP, 33) DO(PGDOWN, 34) DO(END, 35) DO(HOME, 36) \
    DO(LEFT, 37) DO(UP, 38) DO(RIGHT, 39) DO(DOWN, 40) DO(INS, 45) DO(DEL, 46) \
    DO(0, 48) DO(1, 49) DO(2, 50) DO(3, 51) DO(4, 52) DO(5, 53) \
    DO(6, 54) DO(7, 55) DO(8, 56) DO(9, 57) DO(A, 65) DO(B, 66) \
    DO(C, 67) DO(D, 68) DO(E, 69) DO(F, 70) DO(G, 71) DO(H, 72) \
    DO(I, 73) DO(J, 74) DO(K, 75) DO(L, 76) DO(M, 77) DO(N, 78) \
    DO(O, 79) DO(P, 80) DO(Q, 81) DO(R, 82) DO(S, 83) DO(T, 84) \
    DO(U, 85) DO(V, 86) DO(W, 87) DO(X, 88) DO(Y, 89) DO(Z, 90) \
    DO(NUM0, 96) DO(NUM1, 97) DO(NUM2, 98) DO(NUM3, 99) DO(NUM4, 100) DO(NUM5, 101) \
    DO(NUM6, 102) DO(NUM7, 103) DO(NUM8, 104) DO(NUM9, 105) DO(NUMASTERIX, 106) DO(NUMPLUS, 107) \
    DO(NUMMINUS, 109) DO(NUMDOT, 110) DO(NUMSLASH, 111) DO(F1, 112) DO(F2, 113) DO(F3, 114) \
    DO(F4, 115) DO(F5, 116) DO(F6, 117) DO(F7, 118) DO(F8, 119) DO(F9, 120) \
    DO(F10, 121) DO(F11, 122) DO(F12, 123) DO(NUMLOCK, 144) DO(SCROLLLOCK, 145) DO(SEMICOLON, 186) \
    DO(EQUALS, 187) DO(COMMA, 188) DO(MINUS, 189) DO(DOT, 190) DO(SLASH, 191) DO(TILDA, 192) \
    DO(LBRACKET, 219) DO(BACKSLASH, 220) DO(RBRACKET, 221) DO(APOSTROPHE, 222)
// clang-format on

// The modifier keys themselves have only their plain names.
#define KELM_MODIFIER_KEYS(DO) DO(SHIFT, 16) DO(CTRL, 17) DO(ALT, 18)

#define KELM_KEY_CONSTANTS(name, vk)                                                               \
    constexpr int32_t KEY_##name = vk;                                                             \
    constexpr int32_t ALT_##name = vk + kod_ALT;                                                   \
    constexpr int32_t CTRL_##name = vk + kod_CTRL;                                                 \
    constexpr int32_t CTRL_ALT_##name = vk + kod_CTRL + kod_ALT;                                   \
    constexpr int32_t SHIFT_##name = vk + kod_SHIFT;                                               \
    constexpr int32_t SHIFT_ALT_##name = vk + kod_SHIFT + kod_ALT;                                 \
    constexpr int32_t SHIFT_CTRL_##name = vk + kod_SHIFT + kod_CTRL;                               \
    constexpr int32_t SHIFT_CTRL_ALT_##name = vk + kod_SHIFT + kod_CTRL + kod_ALT;
KELM_MODIFIABLE_KEYS(KELM_KEY_CONSTANTS)
#undef KELM_KEY_CONSTANTS

#define KELM_PLAIN_KEY_CONSTANT(name, vk) constexpr int32_t KEY_##name = vk;
KELM_MODIFIER_KEYS(KELM_PLAIN_KEY_CONSTANT)
#undef KELM_PLAIN_KEY_CONSTANT

struct TKeyCodeName {
    const char* name;
    int32_t code;
};
// Every named key code, plain keys first in the order above, then the modified names key by key
// (the names the interface scripts are given).
const std::vector<TKeyCodeName>& KeyCodeNames();

// Modifier keys held, as the keyboard handler passes them.
enum TShiftFlag : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = uint8_t;

// The Windows key state of Caps Lock: bit 0 toggled on, bit 7 held down. Off by default (no
// keyboard); the programs with a window set the display's (platform::CapsLockKeyState), tests
// their own.
using CapsLockStateHook = uint8_t (*)();
extern CapsLockStateHook CapsLockState;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_INPUT_KEY_CODES_SINGLE_HOOKS(X) X(kelm, CapsLockState)

// Turns a virtual-key code and the modifiers into the key code and the character the key types
// on a US layout (0 when it types none). Caps Lock toggled on (and not held) swaps the Shift of
// letters.
void prevod_znaku(uint16_t key, TShiftState shift, int32_t& kod, uint8_t& znak);

} // namespace kelm

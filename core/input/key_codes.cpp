// Key codes and key conversion; see key_codes.h.
#include "core/input/key_codes.h"

#include <array>

namespace kelm {

namespace {

// Without a keyboard Caps Lock is neither on nor held.
uint8_t NoCapsLock() {
    return 0;
}

// The character of each key code below 1280 (Shift + the highest key); 0 where a key types none.
std::array<uint8_t, 1280> MakeCharacters() {
    // Starts with all zeros, so a key that is not filled in below types nothing.
    std::array<uint8_t, 1280> t{};
    t[32] = ' ';
    for (size_t i = 0; i < 10; ++i) {
        t[48 + i] = uint8_t('0' + i);
        t[96 + i] = uint8_t('0' + i);
        // 1072 is 1024 + 48, Shift with the 0 key; Shift and 1 therefore give 1073 and '!'.
        t[1072 + i] = uint8_t(")!@#$%^&*("[i]);
    }
    for (size_t i = 0; i < 26; ++i) {
        t[65 + i] = uint8_t('a' + i);
        t[1089 + i] = uint8_t('A' + i);
    }
    // The codes from 1056 up are a key plus 1024: the semicolon key is 186, and with Shift 1210
    // gives ':'.
    const struct {
        int32_t code;
        char c;
    } singles[] = {
        {106, '*'},  {107, '+'},  {109, '-'},  {110, '.'},  {111, '/'},  {186, ';'},  {187, '='},
        {188, ','},  {189, '-'},  {190, '.'},  {191, '/'},  {192, '`'},  {219, '['},  {220, '\\'},
        {221, ']'},  {222, '\''}, {1056, ' '}, {1130, '*'}, {1131, '+'}, {1133, '-'}, {1135, '/'},
        {1210, ':'}, {1211, '+'}, {1212, '<'}, {1213, '_'}, {1214, '>'}, {1215, '?'}, {1216, '~'},
        {1243, '{'}, {1244, '|'}, {1245, '}'}, {1246, '"'},
    };
    for (const auto& s : singles)
        t[size_t(s.code)] = uint8_t(s.c);
    return t;
}

} // namespace

// May also be null, which prevod_znaku treats as Caps Lock off.
CapsLockStateHook CapsLockState = NoCapsLock;

// Built on the first call from the same key lists as the constants, so names and numbers agree:
// "CTRL_A" gets 65 + 512 = 577.
const std::vector<TKeyCodeName>& KeyCodeNames() {
    static const std::vector<TKeyCodeName> names = [] {
        std::vector<TKeyCodeName> out;
#define KELM_PLAIN_NAME(name, vk) out.push_back({"KEY_" #name, vk});
        KELM_MODIFIABLE_KEYS(KELM_PLAIN_NAME)
        KELM_MODIFIER_KEYS(KELM_PLAIN_NAME)
#undef KELM_PLAIN_NAME
#define KELM_MODIFIED_NAMES(name, vk)                                                              \
    out.push_back({"ALT_" #name, ALT_##name});                                                     \
    out.push_back({"CTRL_" #name, CTRL_##name});                                                   \
    out.push_back({"CTRL_ALT_" #name, CTRL_ALT_##name});                                           \
    out.push_back({"SHIFT_" #name, SHIFT_##name});                                                 \
    out.push_back({"SHIFT_ALT_" #name, SHIFT_ALT_##name});                                         \
    out.push_back({"SHIFT_CTRL_" #name, SHIFT_CTRL_##name});                                       \
    out.push_back({"SHIFT_CTRL_ALT_" #name, SHIFT_CTRL_ALT_##name});
        KELM_MODIFIABLE_KEYS(KELM_MODIFIED_NAMES)
#undef KELM_MODIFIED_NAMES
        return out;
    }();
    return names;
}

// Key 65 with Shift gives 1089 and 'A'; with Caps Lock on as well it goes back to 65 and 'a'.
void prevod_znaku(uint16_t key, TShiftState shift, int32_t& kod, uint8_t& znak) {
    static const std::array<uint8_t, 1280> characters = MakeCharacters();
    kod = key;
    if (shift & ssShift) kod += kod_SHIFT;
    if (shift & ssCtrl) kod += kod_CTRL;
    if (shift & ssAlt) kod += kod_ALT;
    // Only a toggled Caps Lock that is not being held swaps the letters' Shift.
    if (CapsLockState && CapsLockState() == 1) {
        // The second test must be an "else": a plain A raised from 65 to 1089 would otherwise be
        // lowered again at once. Codes with Control or Alt lie outside both ranges and stay as
        // they are.
        if (kod >= KEY_A && kod <= KEY_Z)
            kod += kod_SHIFT;
        else if (kod >= SHIFT_A && kod <= SHIFT_Z)
            kod -= kod_SHIFT;
    }
    // Shift with Control or Alt can go past the table's end, so the range is checked first.
    // Control and A, 577, lies inside it but has a zero entry.
    znak = kod >= 0 && size_t(kod) < characters.size() ? characters[size_t(kod)] : 0;
}

} // namespace kelm

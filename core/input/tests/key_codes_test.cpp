// Key codes: the named constants and the conversion with Shift, Control, Alt and Caps Lock (that
// the display's keyboard produces every plain key: front/tests/key_codes_keyboard_test.cpp).
#include "core/input/key_codes.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace kelm {
namespace {

// Holds key codes to one sum: the plain key number plus 256 for Alt, 512 for Control and 1024 for
// Shift. The table tests check the constants and their names, and the fixture runs prevod_znaku,
// which gives a code and a character for a key and shift state. Caps Lock reaches the conversion
// through the hook CapsLockState, so SetUp points it at a function returning capsState, and a test
// sets that variable before it converts. TearDown puts the saved hook back, so the replacement
// does not outlive the test.
uint8_t capsState = 0;
uint8_t TestCapsState() {
    return capsState;
}

class KeyConversion : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = CapsLockState;
        CapsLockState = TestCapsState;
        capsState = 0;
    }
    void TearDown() override { CapsLockState = saved_; }

    std::pair<int32_t, uint8_t> Convert(uint16_t key, TShiftState shift) {
        // No expected row holds these start values, so an output the conversion leaves unwritten
        // shows as a mismatch.
        int32_t kod = -1;
        uint8_t znak = 0xFF;
        prevod_znaku(key, shift, kod, znak);
        return {kod, znak};
    }

private:
    CapsLockStateHook saved_ = nullptr;
};

TEST(KeyCodes, NamedConstantsCarryTheModifiers) {
    EXPECT_EQ(CTRL_C, 579);
    EXPECT_EQ(SHIFT_F1, 1136);
    // All three modifiers add up: 222 + 1024 + 512 + 256 = 2014.
    EXPECT_EQ(SHIFT_CTRL_ALT_APOSTROPHE, 2014);
    EXPECT_EQ(KEY_NUMNONE, 12);
    EXPECT_EQ(KEY_TILDA, 192);
    EXPECT_EQ(ALT_9, 57 + 256);
    EXPECT_EQ(CTRL_ALT_DEL, 46 + 768);
    EXPECT_EQ(SHIFT_ALT_NUMSLASH, 111 + 1280);
    EXPECT_EQ(SHIFT_CTRL_SPACE, 32 + 1536);
    EXPECT_EQ(KEY_SHIFT + KEY_CTRL + KEY_ALT, 16 + 17 + 18);
    EXPECT_EQ(KEY_X, 88);
    EXPECT_EQ(SHIFT_CTRL_ALT_X, 88 + 1792);
}

TEST(KeyCodes, TheNameTableHoldsEveryNameOnce) {
    const auto& names = KeyCodeNames();
    // 97 plain keys, and seven modified names for each except Shift, Control and Alt; with the
    // three modifier values that makes 758 constants.
    EXPECT_EQ(names.size(), 97u + 94u * 7u);
    // emplace reports false for a name already present, so a duplicate fails with that name in the
    // message.
    std::map<std::string, int32_t> byName;
    for (const auto& n : names)
        EXPECT_TRUE(byName.emplace(n.name, n.code).second) << n.name;
    EXPECT_EQ(byName.at("KEY_BACK"), 8);
    EXPECT_EQ(byName.at("SHIFT_CTRL_ALT_APOSTROPHE"), 2014);
    EXPECT_EQ(byName.at("CTRL_C"), 579);
    EXPECT_EQ(byName.count("SHIFT_SHIFT"), 0u);
    EXPECT_EQ(byName.count("ALT_CTRL"), 0u);
}

TEST_F(KeyConversion, KeysAndModifiersGiveTheirCodeAndCharacter) {
    struct Case {
        uint16_t key;
        TShiftState shift;
        int32_t kod;
        // 0 means the key yields no character, as in each row with Control or Alt held.
        char znak;
    } cases[] = {
        {'A', 0, KEY_A, 'a'},
        {'A', ssShift, SHIFT_A, 'A'},
        {'1', ssShift, 1073, '!'},
        {'0', ssShift, 1072, ')'},
        {'C', ssCtrl, CTRL_C, 0},
        {'C', ssCtrl | ssAlt, CTRL_ALT_C, 0},
        {'X', ssAlt, ALT_X, 0},
        {101, 0, KEY_NUM5, '5'},
        {106, ssShift, 1130, '*'},
        {110, ssShift, 1134, 0},
        {32, 0, KEY_SPACE, ' '},
        {32, ssShift, 1056, ' '},
        {192, 0, KEY_TILDA, '`'},
        {192, ssShift, 1216, '~'},
        {220, 0, KEY_BACKSLASH, '\\'},
        {220, ssShift, 1244, '|'},
        {222, ssShift, 1246, '"'},
        {186, ssShift, 1210, ':'},
        {187, ssShift | ssAlt, SHIFT_ALT_EQUALS, 0},
        {112, 0, KEY_F1, 0},
        {13, 0, KEY_ENTER, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert(c.key, c.shift), std::make_pair(c.kod, uint8_t(c.znak)))
            << c.key << " " << int(c.shift);
}

TEST_F(KeyConversion, CapsLockSwapsTheShiftOfLettersOnlyWhenToggledAndNotHeld) {
    capsState = 1;
    // Caps Lock alone acts as Shift on a letter: 65 + 1024 = 1089.
    EXPECT_EQ(Convert('A', 0), std::make_pair(1089, uint8_t('A')));
    // Shift and Caps Lock cancel out, which gives the plain code and the small letter.
    EXPECT_EQ(Convert('A', ssShift), std::make_pair(KEY_A, uint8_t('a')));
    EXPECT_EQ(Convert('1', 0), std::make_pair(KEY_1, uint8_t('1')));
    EXPECT_EQ(Convert('A', ssCtrl), std::make_pair(CTRL_A, uint8_t(0)));
    capsState = 0x81; // toggled but held down
    EXPECT_EQ(Convert('A', 0), std::make_pair(KEY_A, uint8_t('a')));
    // Held but not toggled: Shift works as usual.
    capsState = 0x80;
    EXPECT_EQ(Convert('A', ssShift), std::make_pair(SHIFT_A, uint8_t('A')));
}

} // namespace
} // namespace kelm

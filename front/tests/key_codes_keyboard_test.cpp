// The display's keyboard can produce every plain key the key code names promise.
#include "core/input/key_codes.h"
#include "platform/display/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace kelm {
namespace {

TEST(KeyCodes, TheKeyboardProducesEveryPlainKey) {
    std::set<uint32_t> produced;
    auto add = [&](int32_t sdlKey) {
        for (uint16_t mod : {uint16_t(KMOD_NONE), uint16_t(KMOD_NUM)})
            if (uint32_t vk = platform::VirtualKeyFromSdl(sdlKey, mod)) produced.insert(vk);
    };
    // SDL uses the ASCII value as the key code of a key that has a character; other keys carry
    // their scancode with a mask bit, so the second loop builds those codes.
    for (int32_t c = 0; c < 128; ++c)
        add(c);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        add(SDL_SCANCODE_TO_KEYCODE(SDL_Scancode(sc)));
    for (const auto& n : KeyCodeNames()) {
        // A prefix match at position 0; names without KEY_ are not checked.
        if (std::string(n.name).rfind("KEY_", 0) == 0) {
            EXPECT_TRUE(produced.count(uint32_t(n.code))) << n.name;
        }
    }
}

} // namespace
} // namespace kelm

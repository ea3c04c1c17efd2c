// Fuzzes setting one entry of a profile.dat text: whatever the bytes, the result reads back as
// the old entries with the first entry of that key replaced (or the entry appended), so setting
// an entry never loses or invents another one.
#include "core/startup/profile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const Keys[] = {"NAME", "AVATAR", "K"};
    const std::string_view Key = Keys[data[0] % 3];
    const std::string_view Text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto Expected = kelm::ParseProfileData(Text);
    bool Replaced = false;
    for (auto& Entry : Expected) {
        if (Entry.first == Key) {
            Entry.second = "v=1";
            Replaced = true;
            break;
        }
    }
    if (!Replaced) Expected.emplace_back(std::string(Key), "v=1");
    const std::string After = kelm::SetProfileDataEntry(Text, Key, "v=1");
    if (kelm::ParseProfileData(After) != Expected) __builtin_trap();
    if (After.size() < 2 || After.compare(After.size() - 2, 2, "\r\n") != 0) __builtin_trap();
    return 0;
}

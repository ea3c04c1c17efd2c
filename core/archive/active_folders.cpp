// The active mod's and the current profile's folders; see active_folders.h.
#include "core/archive/active_folders.h"

#include "core/text/wide_string.h"

namespace kelm {

bool UseMod;
// Built ahead of the units' starts, which run before main in no fixed order across files: the
// start-up's settings start resets it.
std::string ModDir __attribute__((init_priority(200)));
std::u16string RealProfile;

std::u16string ProfileModDir() {
    return UseMod ? Utf8ToUtf16(ModDir) + u"\\" : std::u16string(u"normal\\");
}

std::u16string Profile() {
    return ProfileModDir() + RealProfile;
}

} // namespace kelm

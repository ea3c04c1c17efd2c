// Fuzzes the join address a command line or a master server gives: every address it accepts must
// print back as the text it came from, and a bad one must end through the process-end hook.
#include "net/address.h"
#include "net/startup_net.h"
#include "platform/process.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Ended {};
void ThrowingHook(int, const std::string&) {
    throw Ended{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::platform::SetProcessEndHook(ThrowingHook);
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (kelm::ParseZoneIP(text) && kelm::NetAddrToString(kelm::GameZoneHostIP, true) != text &&
            kelm::NetAddrToString(kelm::GameZoneHostIP, false) != text)
            std::abort(); // accepted an address that does not print back
    } catch (const Ended&) {
    }
    kelm::platform::SetProcessEndHook(nullptr);
    return 0;
}

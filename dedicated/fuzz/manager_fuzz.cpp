// The manager's messages as the dedicated server takes them: the window frame around them, each
// data block read by every entry of the message table, and the command handling of the server's
// link (byte 0: the command code, byte 1: the room's state, the rest: the data block).
#include "dedicated/manager_link.h"
#include "dedicated/tests/scripted_net.h"
#include "platform/ipc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    static test::TScriptedRoom room;
    static TDedicatedServer server(std::make_unique<test::TScriptedNet>(room), TDediSettings{}, "",
                                   false, false);
    // A link that answers a manager window of its own number; nothing is listening there.
    static TManagerLink link(server, 1, 0);

    platform::ReadIpcFrame(data, size);
    const std::vector<uint8_t> block(data + (size > 2 ? 2 : size), data + size);
    for (const auto& info : ManagerMessages)
        ReadManagerMessage(info, block);
    if (size < 2) return 0;
    room = {};
    room.Room(int32_t(data[1] % 12));
    room.State = TGameState(data[1] % 8);
    const int32_t result = link.HandleCommand(1, data[0] % 4, block);
    if (result < -1 || result > 1) __builtin_trap();
    return 0;
}

// The master-server thread; see master_server.h.
#include "net/master_server.h"

namespace kelm {

std::unique_ptr<TMasterServerThread> MSThread;

std::string TMasterServerThread::GetIPFromMS(uint32_t) {
    return "ERROR";
}

} // namespace kelm

// The hosting program's port on the home router: the room asks the router by UPnP to forward
// the host's UDP port to this computer, so that players on the Internet can reach it. Hosting
// goes on whatever the answer; no mapping is ever removed by the program.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The port mapped for a hosted game: the configured port, or 27963 when it is -1.
int32_t HostedGamePort();
// NAT_ADD for the hosted game's port, "UDP", "RADEVAZED".
bool NAT_ADD_QVHOST(int32_t Port);
// Maps the port (outside and inside alike) with the protocol in upper case to this computer
// (LocalIP); false when no router answered or it refused.
bool NAT_ADD(int32_t Port, const std::string& Protocol, const std::string& Description);
// The dotted IPv4 address of this computer as its own host name resolves: of the addresses in
// the order the system gives them, the last of the first 11; empty when the name does not
// resolve.
std::string LocalIP();

} // namespace kelm

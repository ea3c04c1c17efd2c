// The hosting program's port mapping; see upnp_nat.h.
#include "net/upnp_nat.h"

#include "core/startup/settings_files.h"
#include "net/address.h"
#include "platform/ascii_text.h"
#include "platform/net.h"
#include "platform/process.h"
#include "platform/upnp.h"

#include <algorithm>
#include <vector>

namespace kelm {

int32_t HostedGamePort() {
    return GlobalMyPort == -1 ? int32_t(DEFAULT_GAME_PORT) : GlobalMyPort;
}

bool NAT_ADD_QVHOST(int32_t Port) {
    return NAT_ADD(Port, "UDP", "RADEVAZED");
}

bool NAT_ADD(int32_t Port, const std::string& Protocol, const std::string& Description) {
    // Tested before the cast to uint16_t, where 65536 would wrap to port 0.
    if (Port <= 0 || Port > 65535) return false;
    platform::UpnpMapping m;
    m.ExternalPort = m.InternalPort = uint16_t(Port);
    m.Protocol = platform::AsciiUpper(Protocol);
    m.InternalClient = LocalIP();
    m.Description = Description;
    // Without an address of its own the computer cannot be named as the mapping's target, so the
    // router is not asked.
    if (m.InternalClient.empty()) return false;
    return platform::UpnpAddPortMapping(m);
}

std::string LocalIP() {
    std::string name = platform::GetComputerName();
    if (name.size() > 64) name.resize(64);
    const std::vector<platform::Ipv4Endpoint> all = platform::ResolveAllIPv4(name);
    if (all.empty()) return {};
    // Three addresses pick index 2, twenty pick index 10. The empty check above keeps the
    // subtraction from wrapping below zero.
    const platform::Ipv4Endpoint& e = all[std::min<size_t>(all.size(), 11) - 1];
    return std::to_string(e.address[0]) + "." + std::to_string(e.address[1]) + "." +
           std::to_string(e.address[2]) + "." + std::to_string(e.address[3]);
}

} // namespace kelm

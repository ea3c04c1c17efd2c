// Port mappings on the home router through UPnP (miniupnpc): the router is looked for by SSDP
// on the local network, and a mapping is asked of the first Internet gateway that answers.
// Calls block until the router answers or the discovery time passes.
#pragma once

#include <cstdint>
#include <string>

namespace kelm::platform {

struct UpnpMapping {
    uint16_t ExternalPort = 0;
    std::string Protocol; // "UDP" or "TCP"
    uint16_t InternalPort = 0;
    std::string InternalClient; // dotted IPv4 address of the computer the port goes to
    std::string Description;
};

// True when a gateway answered and took the mapping; false when none answered within
// DiscoveryMs, or it refused (the port is mapped to another computer, for example).
bool UpnpAddPortMapping(const UpnpMapping& Mapping, uint32_t DiscoveryMs = 2000);

} // namespace kelm::platform

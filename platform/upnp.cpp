// UPnP port mappings through miniupnpc; see upnp.h.
#include "platform/upnp.h"

#include <memory>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>

namespace kelm::platform {

namespace {

// Lets the unique_ptr release the whole discovery list on each way out of the function.
struct DevListDeleter {
    void operator()(UPNPDev* d) const { freeUPNPDevlist(d); }
};

} // namespace

// Discovery, choice of gateway and mapping run in that order, each needing the result of the one
// before.
bool UpnpAddPortMapping(const UpnpMapping& Mapping, uint32_t DiscoveryMs) {
    int error = 0;
    std::unique_ptr<UPNPDev, DevListDeleter> devices(
        upnpDiscover(int(DiscoveryMs), nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error));
    if (!devices) return false;
    UPNPUrls urls{};
    IGDdatas data{};
    char lan[64] = {};
    const int found = UPNP_GetValidIGD(devices.get(), &urls, &data, lan, int(sizeof lan));
    // 1: a connected gateway; 2: a gateway that says it is not connected yet (it may still map).
    bool added = false;
    // Any other result leaves added false, so nothing is mapped.
    if (found == 1 || found == 2) {
        const std::string external = std::to_string(Mapping.ExternalPort);
        const std::string internal = std::to_string(Mapping.InternalPort);
        // The router takes ports and lease as text. The null remote host admits senders from
        // anywhere, and a lease of "0" asks for a mapping without an end time.
        added = UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, external.c_str(),
                                    internal.c_str(), Mapping.InternalClient.c_str(),
                                    Mapping.Description.c_str(), Mapping.Protocol.c_str(), nullptr,
                                    "0") == UPNPCOMMAND_SUCCESS;
    }
    // Tested apart from the mapping, because the library also fills the URLs for results above 2.
    if (found != 0) FreeUPNPUrls(&urls);
    return added;
}

} // namespace kelm::platform

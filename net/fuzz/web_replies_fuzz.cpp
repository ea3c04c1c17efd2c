// Fuzzes the web services' replies as the game reads them: a master server's listing (decoded,
// taken and asked), the listing's match ids, the league's replies and error texts, and the
// update list. The first byte picks the seed; nothing may crash, and only addresses the game
// may ask are asked.
#include "net/http_handler.h"
#include "net/league.h"
#include "net/master_server.h"
#include "net/update_check.h"
#include "session/multi_def.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t seed = 4 + data[0] % 10;
    const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);

    kelm::TMasterServerThread ms;
    if (ms.TakeList(kelm::DecodeListReply(reply, seed), 0))
        while (ms.ProcessListFromMS([](const kelm::TNetAddr& a) {
            if (!kelm::AskableGameAddress(a)) std::abort();
        })) {
        }
    kelm::ListingCallback(reply);
    kelm::MultiDef.QVSGameID = kelm::MultiDef.QVNGameID = 0;

    std::vector<std::string> items;
    kelm::LeagueReplyItems(reply, items);
    (void)kelm::CreateErrorMessage(reply);
    (void)kelm::RemoveHTML(reply);
    (void)kelm::ConvertText(reply, int32_t(size) - 1000, data[0] & 1);
    (void)kelm::VersionAsFourNumbers(reply);

    kelm::ProcessPatchStatus(reply);
    (void)kelm::GetLatestVersionAsString();
    kelm::ResetUpdateStatus();
    return 0;
}

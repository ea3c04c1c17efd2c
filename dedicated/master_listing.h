// The dedicated server's room on the master servers and its game results, through the online
// services' hooks (net/online_services.h): the listing form (the server's display name as the
// user, the dedicated flag, whether a join password is set, never the password, the port) posted
// to both master servers, the unlisting form, and the league and statistics results of a game.
#pragma once

#include "net/online_services.h"

#include <cstdint>
#include <string>

namespace kelm {

struct TDediListing {
    std::string DisplayName;
    bool Password = false; // a join password is set
    int32_t Port = 27963;
    bool NoListing = false; // NOLISTING: the room is only ever unlisted
};

// The form that lists the room (remove false) or unlists it (remove true; launched: the game
// started rather than the room closed).
TFormData ServerListingForm(const TDediListing& listing, bool remove, bool launched);
// Posts the form to both master servers; a listing is not posted under NOLISTING.
void SendServerToMaster(const TDediListing& listing, bool remove, bool launched);
// The results of the game that ended: to the league when a league game runs (won: the session's
// mission result, a lost synchronisation reported), and to the statistics service. The league's
// reply, "OK" when it took the result, "" when no league game runs.
std::string PostServerGameResults();
// A player dropped for not responding: the league gets a lost game by lost synchronisation when a
// league game runs. The league's reply, or "" when none runs.
std::string PostSyncOutResult();

} // namespace kelm

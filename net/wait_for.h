// The wait dialog shown while the connection to a multiplayer game is lost. It holds the names
// of the players being waited for; the front end shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TWaitFor {
public:
    std::vector<std::string> Players;
    int PreviousState = -1; // undefined until the first loss
};

// Made by the start-up.
extern std::unique_ptr<TWaitFor> ConnLostForm;

} // namespace kelm

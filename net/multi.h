// The multiplayer object as the start-up and shutdown see it. The protocol itself (host and
// client threads, lockstep ticks) is not built yet: until it is, no game can be running, so
// leaving one has nothing to undo beyond the joined state.
#pragma once

#include <memory>
#include <string>

namespace kelm {

class TMulti {
public:
    // Leaves the server, clears the lists, shuts the client thread down and clears the joined
    // state.
    void DoneMulti();
    bool Joined() const { return joined_; }

private:
    bool joined_ = false;
};

// Null while no multiplayer game exists.
extern std::unique_ptr<TMulti> Multi;

} // namespace kelm

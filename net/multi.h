// The multiplayer object as the start-up and shutdown see it: the joined state, which leaving a
// game undoes. It holds no host or client thread and no lockstep ticks, so leaving has nothing
// else to undo.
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

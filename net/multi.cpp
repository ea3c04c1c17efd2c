// The multiplayer object; see multi.h.
#include "net/multi.h"

namespace kelm {

std::unique_ptr<TMulti> Multi;

void TMulti::DoneMulti() {
    joined_ = false;
}

} // namespace kelm

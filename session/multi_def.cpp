// The multiplayer game definition record.
#include "session/multi_def.h"

namespace kelm {

TMultiDef MultiDef;
bool SELECTMSG = false;

} // namespace kelm

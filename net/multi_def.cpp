// The multiplayer game definition record.
#include "net/multi_def.h"

namespace kelm {

TMultiDef MultiDef;

} // namespace kelm

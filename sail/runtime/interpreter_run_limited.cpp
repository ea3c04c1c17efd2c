// The interpreter's dispatch: a run through the decoded records within the tick's budget of steps.
#include "sail/runtime/interpreter_execute.h"

namespace kelm::interp_detail {

template void execute<false, true>(tmythread& t);

} // namespace kelm::interp_detail

// The interpreter's dispatch: a run through the decoded records, without a step limit.
#include "sail/runtime/interpreter_execute.h"

namespace kelm::interp_detail {

template void execute<false, false>(tmythread& t);

} // namespace kelm::interp_detail

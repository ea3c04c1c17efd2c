// The interpreter's dispatch: one instruction at a time, read straight from the code words.
#include "sail/runtime/interpreter_execute.h"

namespace kelm::interp_detail {

template void execute<true, false>(tmythread& t);

} // namespace kelm::interp_detail

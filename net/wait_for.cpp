// The connection-lost wait dialog; see wait_for.h.
#include "net/wait_for.h"

namespace kelm {

std::unique_ptr<TWaitFor> ConnLostForm;

} // namespace kelm

// The application host's wiring: every hook the host sets in the libraries it carries.
#pragma once

namespace kelm::kguiapp {

void WireKguiapp();

} // namespace kelm::kguiapp

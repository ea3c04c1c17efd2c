// The keyboard state the core's key conversion reads, for the programs with a window. A file of
// its own: the core's key-code names and the front end's shift flags share names.
#pragma once

namespace kelm {

// core/input: Caps Lock as the window's keyboard holds it.
void WireKeyboardState();

} // namespace kelm

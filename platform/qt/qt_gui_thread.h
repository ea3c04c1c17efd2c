// The Qt GUI application that the platform services needing Qt (pictures on the clipboard) run
// on. A program that has its own QGuiApplication (the tools) serves the calls on that
// application's thread. Otherwise one is made on first use, on a thread of its own that runs its
// event loop until the program ends: the desktop's clipboard asks the owner of a copied picture
// for its data whenever another program pastes, whatever the game's SDL loop is doing.
//
// No Qt type crosses this interface.
#pragma once

#include <functional>

namespace kelm::platform {

// Runs work on the Qt GUI thread and returns its result. False when no GUI application could be
// had, when work threw, or when the GUI thread did not answer in time; in that last case work
// may still run later, so it must own everything it touches.
bool RunOnQtGuiThread(std::function<bool()> work);

} // namespace kelm::platform

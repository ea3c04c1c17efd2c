// The start-up state of kelm_init.h, apart from the start-up itself: the settings' loading reads
// and sets it, and a program that loads settings without starting a game (a tool) does not link
// the start-up's window and screen code.
#include "core/startup/kelm_init.h"

namespace kelm {

int32_t ScrWidth = 0;
int32_t ScrHeight = 0;
int32_t InterfSide = 0;
bool DisableSounds = false;
bool DisableFpsCounter = true;
std::string KelmInitErrorMessage;

} // namespace kelm

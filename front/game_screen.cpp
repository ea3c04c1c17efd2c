// The game screen; see game_screen.h.
#include "front/game_screen.h"

namespace kelm {

std::unique_ptr<TGameScreen> GameScreen;

TGameScreen::TGameScreen(int32_t width, int32_t height) : width_(width), height_(height) {}

} // namespace kelm

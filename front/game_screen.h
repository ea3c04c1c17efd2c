// The game screen: the form on the GUI desktop that shows the map view and runs the game's
// fixed-tick idle step. GameWindow receives the mouse of the GUI's game-view element.
#pragma once

#include <cstdint>
#include <memory>

namespace kelm {

class TGameWindow {
public:
    int32_t MouseX = 0;
    int32_t MouseY = 0;
};

class TGameScreen {
public:
    TGameScreen(int32_t width, int32_t height);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    TGameWindow GameWindow;

private:
    int32_t width_;
    int32_t height_;
};

extern std::unique_ptr<TGameScreen> GameScreen;

} // namespace kelm

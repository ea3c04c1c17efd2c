// The front end's part of the global initialisation: the text layer's font choice, the command
// panel model's start (front/comm_panel.h) and the hooks through which the start-up (in core,
// built before the front end) reaches the front end's start objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// The text layer's font: "fonts\Arial Unicode MS 12,0" in Japanese mode, else
// "fonts\ADMUI3Lg10x10".
extern std::string TextLayerFontName;
// Chooses it for the language. Not textout_loadfnt, the text layer's loading of the pictures'
// font (pictures/textout.h): a program that links both must find each by its own name.
void ChooseTextLayerFont();

// Puts a screenshot's picture on the desktop's clipboard as well (ScreenshotToClipboard).
void CopyScreenshotToClipboard(int32_t width, int32_t height, const std::vector<uint8_t>& bgra);
// The end of the run: the particle state, the command panel, the answer lists, the mod's links.
void FreeStartObjects();

} // namespace kelm

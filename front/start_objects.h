// The front end's part of the global initialisation: the text layer's font choice, the command
// panel model's start (front/comm_panel.h) and the hooks through which the start-up (in core,
// built before the front end) reaches the front end's start objects.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The text layer's font: "fonts\Arial Unicode MS 12,0" in Japanese mode, else
// "fonts\ADMUI3Lg10x10".
extern std::string TextLayerFontName;
// Chooses it for the language. Not textout_loadfnt, the text layer's loading of the pictures'
// font (pictures/textout.h): a program that links both must find each by its own name.
void ChooseTextLayerFont();

// Points the global initialisation's hooks at the front end's start objects.
void InstallFrontStartHooks();
// Screenshots go to the desktop's clipboard as well (part of InstallFrontStartHooks).
void InstallScreenshotClipboard();
// The end of the run: the particle state, the command panel, the answer lists, the mod's links.
void FreeStartObjects();

} // namespace kelm

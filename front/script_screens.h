// The game's answers to the mission scripts' questions and screens, shown in the game's message
// boxes: a question with its answers and the medal screen, and the scripts' reach into the
// interface's Lua state and the multiplayer connection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TMedalScreen;

// Asks the question; the index (from 0) of the chosen answer. One answer is confirmed with OK,
// two or three are the buttons of one box, more are offered one box each, in order, until one is
// taken (the last when none is).
int32_t ScriptGameDialog(const std::u16string& question,
                         const std::vector<std::u16string>& answers);
// The game screen's yes-or-no question with the language text of the number; true for yes.
bool AskGameQuestion(int32_t textId);
// The medal screen: drawn by the interface scripts while they run; before that a box with the
// main text, then each medal won (+) or missed (-).
void ScriptMedalScreen(const TMedalScreen& screen);
bool ScriptIAmServer();
void ScriptSendChat(const std::string& text);
// A mission's colour rules applied to the pictures and the grass, or kept ready; a ground picture
// override.
void ScriptLoadColors(const std::string& path);
void ScriptCacheColors(const std::string& path);
void ScriptLoadPNGOverride(const std::string& name);

} // namespace kelm

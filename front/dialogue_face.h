// The dialogue on the interface: the speaking face and its line, two GUI elements the interface
// scripts make and bind with QV_XICHT_SET (face element id, label id). The animation layer hands
// them the speaker's line and portrait every frame (AnimStageHooks.dialog_say and
// dialog_portrait); the portrait goes to the face element as a 16-bit 5-6-5 texture. Main thread.
#pragma once

#include <cstdint>
#include <string>

struct lua_State;

namespace kelm {

struct tlayer;

// The bound elements' ids (0: none).
extern int32_t KGUI_Dialog_Xicht, KGUI_Dialog_Xicht_Say;

// The speaker's line into the label, shown only when visible.
void ShowDialogSay(const std::u16string& text, bool visible);
// The portrait into the face element, which shows it; nil hides the element.
void ShowDialogPortrait(const tlayer* portrait);
// Forgets the elements and frees the portrait's texture (a game closes, the program ends).
void FreeDialogFace();

int QV_XICHT_SET(lua_State* L);
void BindDialogFaceLuaFunctions();

} // namespace kelm

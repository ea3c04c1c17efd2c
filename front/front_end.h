// The front end's parts of the shutdown: the clean-up after the loop and the dialog form on top
// (the textures scripts made are freed by front/textures/custom_textures.h).
#pragma once

namespace kelm {

// Hides the active form (the previous one becomes active); false when none was shown.
bool HideActiveForm();
void ForgetActiveForm();
// With the normal-end flag: hides the GUI desktop and switches the sound mixer off.
void Uklid(bool normalEnd);

} // namespace kelm

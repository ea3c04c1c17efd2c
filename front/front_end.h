// The front end's parts of the shutdown: the clean-up after the loop, the dialog form on top,
// and the textures scripts made.
#pragma once

namespace kelm {

// A dialog form of the front end.
class TDXForm {
public:
    virtual ~TDXForm() = default;
    bool Visible = false;
};

// The dialog form shown on top, or none.
extern TDXForm* ActiveForm;

// Hides ActiveForm, which takes it off ActiveForm; false when none was shown.
bool HideActiveForm();
void ForgetActiveForm();
// With the normal-end flag: hides the GUI desktop and switches the sound mixer off.
void Uklid(bool normalEnd);
// Frees every texture the scripts made.
void FreeCustomTextures();

} // namespace kelm

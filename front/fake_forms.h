// The placeholder forms behind the dialogs the interface scripts draw: program code that waits
// for an answer creates an invisible one-pixel form, tells the scripts its id in a FROMQV_ call
// and runs it modally; the script ends the wait by closing the form with a result
// (QV_FORM_CLOSE, QV_GAMEDIALOG_EXIT, QV_TEAMSELECT_CLOSE, QV_FORM_CLOSE_TOP). Forms nest: a
// question asked from inside a dialog gets the next id. Also the in-game menu, the forms' most
// used client. Main thread only.
#pragma once

#include "front/dx_controls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TFakeForm : public TDXForm {
public:
    int32_t FFakeFormID = -1;
    // A modal loop over a placeholder form does not spin.
    void Idle() override;
    void Paint() override {}
    // The modal loop; when it returns, FakeFormID names this form again, whatever the scripts
    // set meanwhile. A form the scripts closed before its loop began returns that result at once.
    int32_t ShowModal() override;
};

// Slot i holds the form with id i, or null once it was freed; trailing nulls are removed, so
// ids are reused from the top.
extern std::vector<std::unique_ptr<TFakeForm>> FakeGDs;
// The id the next close or free acts on, and the result of the last FakeFormGD_ShowModal.
extern int32_t FakeFormID;
extern int32_t FakeFormRes;
// The result of a form closed by Escape, by force or at shutdown.
constexpr int32_t kFormCancelled = 486;

// A new hidden form on the desktop; its id (also in FakeFormID). Without a desktop no form can
// be made: -1.
int32_t FakeForm_Create(bool ESCAllowed);
// Runs the form FakeFormID modally, stores its result in FakeFormRes and frees it.
void FakeFormGD_ShowModal();
void FakeForm_Free();
// Sets the result of the form FakeFormID (its loop ends on its next pass) and tells the scripts
// (FROMQV_CLOSEFORM_NORMAL or FROMQV_CLOSEFORM with the id, also for an id without a form).
void FakeFormGD_Close(int32_t Result, bool NormalClose);
// Closes the topmost form with 486; false without one; with WasESC a form that does not allow
// Escape stays open and true is answered.
bool FakeFormGD_CloseTop(bool WasESC);
// Shutdown: every form closed (the scripts told) and the list emptied.
void FakeForms_Close();
// Before a GUI restart: every form's result set to 486; true while a modal loop still runs
// (try again later); otherwise the forms are freed, without telling the scripts.
bool FakeForms_ForceClose();

// The clients' pattern: a form, the scripts' statement that opens the dialog with its id, the
// modal wait; the close result. A statement that fails (a broken interface script) is reported
// by the Lua host and ends the wait at once with 486, so the game goes on. opened, when given,
// runs after the statement succeeded and before the wait (a first selection sent to the screen).
int32_t RunScriptForm(bool ESCAllowed, const std::function<std::string(int32_t id)>& statement,
                      const std::function<void()>& opened = nullptr);

// The interface's load (true) or save dialog, modal; Escape may close it.
void ShowLoadSaveDialog(bool load);

// The in-game menu: the entries (language text numbers, each also the game screen's command)
// shown for the game's state, in the scripts' table text.
std::string InGameMenuStatement(bool multiplayer, bool quicksaved, int32_t formId);
class TMenuFile {
public:
    // The chosen command number; 486 after Escape.
    int32_t ShowModal();
};
extern TMenuFile MenuFile;

} // namespace kelm

// The placeholder forms and the in-game menu; see fake_forms.h.
#include "front/fake_forms.h"

#include "core/diag/debug_log.h"
#include "core/startup/global_init.h"
#include "lua/lua_instance.h"
#include "platform/clock.h"
#include "session/game_clock.h"

#include <array>

namespace kelm {

// Lets program code wait for an answer from the Lua interface by way of an invisible form.
// RunScriptForm ties the steps together: it creates the form, hands its id to a script and runs
// the modal loop until FakeFormGD_Close gives the form a ModalResult other than 0. The steps share
// FakeFormID as the form the next one acts on; scripts that run in between may move it, so it is
// set again before the wait and before the form is freed.
std::vector<std::unique_ptr<TFakeForm>> FakeGDs;
int32_t FakeFormID = -1;
int32_t FakeFormRes = 0;
TMenuFile MenuFile;

namespace {

TFakeForm* form_at(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(FakeGDs.size())) return nullptr;
    return FakeGDs[static_cast<size_t>(id)].get();
}

// Only the tail is cut, because the index is the id and erasing in the middle would renumber open
// forms. With slots {form, null, form}, freeing id 2 leaves one slot, and the next form gets id 1.
void trim_list() {
    while (!FakeGDs.empty() && !FakeGDs.back())
        FakeGDs.pop_back();
}

void free_form(std::unique_ptr<TFakeForm>& slot) {
    if (!slot) return;
    slot->Free();
    slot.reset();
}

} // namespace

void TFakeForm::Idle() {
    platform::Sleep(1);
}

int32_t TFakeForm::ShowModal() {
    // Closed already (a script that answered at once, or a failed one): no loop.
    const int32_t early = ModalResult;
    int32_t result = early;
    if (early == 0) {
        result = TDXForm::ShowModal();
        // A loop that ended without an answer (the program quits) counts as cancelled.
        if (result == 0) result = kFormCancelled;
    }
    // A dialog nested in this loop leaves its own id here, say 1 while this form is 0;
    // FakeForm_Free, which runs next, would then miss this form.
    FakeFormID = FFakeFormID;
    return result;
}

int32_t FakeForm_Create(bool ESCAllowed) {
    if (!Desktop) return -1;
    auto form = TDXControl::Create<TFakeForm>(Desktop.get(), 0, 0, 1, 1);
    const auto id = static_cast<int32_t>(FakeGDs.size());
    form->FFakeFormID = id;
    form->ESCAllowed = ESCAllowed;
    FakeGDs.push_back(std::move(form));
    FakeFormID = id;
    return id;
}

void FakeFormGD_ShowModal() {
    TFakeForm* form = form_at(FakeFormID);
    // The store happens after the loop has returned, so results of dialogs nested in it are
    // overwritten by this form's own.
    FakeFormRes = form ? form->ShowModal() : kFormCancelled;
    FakeForm_Free();
}

void FakeForm_Free() {
    if (form_at(FakeFormID)) free_form(FakeGDs[static_cast<size_t>(FakeFormID)]);
    trim_list();
}

// Nothing is freed here, as the waiting ShowModal still uses the form. A Result of 0 would not end
// the wait, since ShowModal takes it for no answer yet.
void FakeFormGD_Close(int32_t Result, bool NormalClose) {
    const int32_t id = FakeFormID;
    if (TFakeForm* form = form_at(id)) form->ModalResult = Result;
    RunInInterfaceLua(std::string(NormalClose ? "FROMQV_CLOSEFORM_NORMAL(" : "FROMQV_CLOSEFORM(") +
                      std::to_string(id) + ")");
}

bool FakeFormGD_CloseTop(bool WasESC) {
    for (auto i = static_cast<int32_t>(FakeGDs.size()) - 1; i >= 0; --i) {
        TFakeForm* form = FakeGDs[static_cast<size_t>(i)].get();
        if (!form) continue;
        if (WasESC && !form->ESCAllowed) return true;
        FakeFormID = i;
        FakeFormGD_Close(kFormCancelled, false);
        return true;
    }
    return false;
}

void FakeForms_Close() {
    for (size_t i = 0; i < FakeGDs.size(); ++i) {
        if (!FakeGDs[i]) continue;
        RunInInterfaceLua("FROMQV_CLOSEFORM(" + std::to_string(i) + ")");
        FakeGDs[i]->ModalResult = kFormCancelled;
    }
    // The shutdown comes after the message loop: no modal loop runs any more.
    for (auto& slot : FakeGDs)
        free_form(slot);
    FakeGDs.clear();
}

bool FakeForms_ForceClose() {
    bool running = false;
    for (auto& slot : FakeGDs)
        if (slot) {
            slot->ModalResult = kFormCancelled;
            running = running || slot->IsModal;
        }
    // A running loop still uses its form, so nothing is freed yet; the results set above let the
    // loops end before the next try.
    if (running) return true;
    for (auto& slot : FakeGDs)
        free_form(slot);
    FakeGDs.clear();
    return false;
}

int32_t RunScriptForm(bool ESCAllowed, const std::function<std::string(int32_t id)>& statement,
                      const std::function<void()>& opened) {
    const int32_t id = FakeForm_Create(ESCAllowed);
    if (id < 0) return kFormCancelled;
    const std::string text = statement(id);
    const std::string name = text.substr(0, text.find('('));
    DebugLog(LOG_DX, "Script form " + std::to_string(id) + " opens: " + name);
    if (!LUAScript || !LUAScript->IsOpen()) {
        // The result set here makes ShowModal return at once instead of waiting for a script that
        // cannot answer.
        FakeFormGD_Close(kFormCancelled, false);
    } else {
        LUAScript->ToLua(text);
        if (LUAScript->LastChunkFailed()) {
            DebugLog(LOG_DX, "A script dialog failed to open; it counts as cancelled");
            FakeFormID = id;
            FakeFormGD_Close(kFormCancelled, false);
        } else if (opened) {
            opened();
        }
    }
    // The statement or opened may have moved FakeFormID, and the wait below takes its form from
    // there.
    FakeFormID = id;
    FakeFormGD_ShowModal();
    DebugLog(LOG_DX, "Script form " + std::to_string(id) + " (" + name + ") closed with " +
                         std::to_string(FakeFormRes));
    return FakeFormRes;
}

void ShowLoadSaveDialog(bool load) {
    RunScriptForm(true, [&](int32_t id) {
        return "FROMQV_LOADSAVE({FORMID=" + std::to_string(id) +
               ",LOAD=" + (load ? "true" : "false") + "});";
    });
}

std::string InGameMenuStatement(bool multiplayer, bool quicksaved, int32_t formId) {
    struct TEntry {
        int32_t number;
        bool single_only, needs_quicksave;
    };
    // The order here is the order of the buttons in the list. Single player gives 8 with a
    // quicksave and 7 without; multiplayer gives 592, 593 and 597.
    static constexpr std::array<TEntry, 8> kTIDY{{{590, true, false},
                                                  {591, true, false},
                                                  {594, true, false},
                                                  {596, true, false},
                                                  {595, true, true},
                                                  {592, false, false},
                                                  {593, false, false},
                                                  {597, false, false}}};
    std::string buttons;
    int32_t count = 0;
    for (const TEntry& e : kTIDY) {
        if (e.single_only && multiplayer) continue;
        if (e.needs_quicksave && !quicksaved) continue;
        // Counting only the kept entries leaves no gap in the Lua list: multiplayer starts with
        // [1]=592,[2]=593. Lua accepts the trailing comma.
        buttons += "[" + std::to_string(++count) + "]=" + std::to_string(e.number) + ",";
    }
    return "FROMQV_SHOW_INGAME_MENU({BUTTONS={" + buttons + "},COUNT=" + std::to_string(count) +
           ",FORMID=" + std::to_string(formId) + "})";
}

int32_t TMenuFile::ShowModal() {
    return RunScriptForm(
        true, [](int32_t id) { return InGameMenuStatement(Multiplayer, was_quicksaved, id); });
}

} // namespace kelm

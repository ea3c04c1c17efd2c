// Message boxes. The game asks the player through MessageBox with the Windows button, icon and
// default-button flags and gets the Windows answer codes back, so callers read as they always did.
//
// Where the box goes:
//   - a test double installed with ScopedDialogScript (records every box, answers from a script);
//   - otherwise, when CI or KELM_NO_DIALOGS is set: the box is written to standard error and the
//     default button is the answer, without waiting;
//   - otherwise, when a display is there: an SDL2 message box;
//   - otherwise standard error; a box with a choice is asked on the terminal when standard input
//     is one, else it takes its default button.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kelm::platform {

// Buttons (low four bits).
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
// Icons.
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONHAND = MB_ICONERROR;
constexpr uint32_t MB_ICONSTOP = MB_ICONERROR;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_ICONASTERISK = MB_ICONINFORMATION;
// Default button (the first unless one of these).
constexpr uint32_t MB_DEFBUTTON1 = 0x000;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;
// Accepted and ignored: every box here is above the game's window.
constexpr uint32_t MB_SYSTEMMODAL = 0x1000;
constexpr uint32_t MB_TASKMODAL = 0x2000;
constexpr uint32_t MB_TOPMOST = 0x40000;

// Answers.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

// Shows the box and returns the answer (one of the ID codes of the box's buttons).
int32_t MessageBox(const std::string& text, const std::string& caption, uint32_t flags = MB_OK);

// The answers a box with these flags offers, in button order, and the one it defaults to.
std::vector<int32_t> DialogButtons(uint32_t flags);
int32_t DialogDefaultAnswer(uint32_t flags);

// True when no box may wait for the player: CI or KELM_NO_DIALOGS is set in the environment.
bool DialogsMustNotWait();
// True when a box can reach a person who answers it (a window, or a terminal to ask on); false
// when boxes take their default answer at once. Code that would ask again on a default answer
// (Retry) stops after a few tries where this is false.
bool DialogReachesAPerson();

// One box as the test double saw it.
struct RecordedDialog {
    std::string text;
    std::string caption;
    uint32_t flags = 0;
    int32_t answer = 0;
};

// Test double: while it exists every MessageBox of the process is recorded here and answered
// from the script (front first); an empty script answers the box's default button. Nothing is
// shown and nothing waits.
class ScopedDialogScript {
public:
    explicit ScopedDialogScript(std::deque<int32_t> answers = {});
    ~ScopedDialogScript();
    ScopedDialogScript(const ScopedDialogScript&) = delete;
    ScopedDialogScript& operator=(const ScopedDialogScript&) = delete;

    void AddAnswer(int32_t answer) { answers_.push_back(answer); }
    const std::vector<RecordedDialog>& Boxes() const { return boxes_; }

    int32_t Answer(const std::string& text, const std::string& caption, uint32_t flags);

private:
    std::deque<int32_t> answers_;
    std::vector<RecordedDialog> boxes_;
    ScopedDialogScript* previous_;
};

} // namespace kelm::platform

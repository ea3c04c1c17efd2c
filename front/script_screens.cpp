// The mission scripts' questions and screens in the game's message boxes (see script_screens.h).
#include "front/script_screens.h"

#include "core/diag/debug_log.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "drawing/unit_recolour.h"
#include "front/dx_controls.h"
#include "front/mission_result.h"
#include "lua/lua_instance.h"
#include "net/multi.h"
#include "pictures/color_profile.h"
#include "pictures/ground_sectors.h"
#include "platform/dialog.h"
#include "platform/utf.h"
#include "sail/world/presentation.h"
#include "sound/game_music.h"

namespace kelm {

namespace {

constexpr const char* kCaption = "Kelmfront";

std::string utf8(const std::u16string& text) {
    return platform::Utf16ToUtf8(text);
}

} // namespace

// Returns a position in answers, whatever the box looked like, so the order in which callers list
// the answers decides what the number means.
int32_t ScriptGameDialog(const std::u16string& question,
                         const std::vector<std::u16string>& answers) {
    const std::string q = utf8(question);
    const size_t n = answers.size();
    // With no choice to make, the box's own result is ignored and 0 returned, also when the list
    // is empty.
    if (n <= 1) {
        platform::MessageBox(n == 1 ? q + "\n\n" + utf8(answers[0]) : q, kCaption, platform::MB_OK);
        return 0;
    }
    if (n <= 3) {
        // Yes, No and Cancel stand for the answers in their order.
        std::string text = q + "\n";
        // Three labels are enough because this branch takes at most three answers; raising the
        // limit needs another label and another button style.
        const char* const buttons[] = {"Yes", "No", "Cancel"};
        for (size_t i = 0; i < n; ++i)
            text += std::string("\n") + buttons[i] + ": " + utf8(answers[i]);
        const int32_t a = platform::MessageBox(
            text, kCaption,
            (n == 2 ? platform::MB_YESNO : platform::MB_YESNOCANCEL) | platform::MB_ICONQUESTION);
        return a == platform::IDYES ? 0 : a == platform::IDNO ? 1 : 2;
    }
    // The last answer is never asked about: with four answers there are up to three boxes, and No
    // to each returns 3.
    for (size_t i = 0; i + 1 < n; ++i)
        if (platform::MessageBox(q + "\n\n" + utf8(answers[i]) + "?", kCaption,
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(n - 1);
}

bool AskGameQuestion(int32_t textId) {
    // Yes is listed first, so index 0 means yes. Swapping the two answers would invert the result
    // for every caller.
    return ScriptGameDialog(LangGetString(textId),
                            {LangGetString(TID_msg_Yes), LangGetString(TID_msg_No)}) == 0;
}

void ScriptMedalScreen(const TMedalScreen& screen) {
    // The medals are shown in silence, then to the music of their own class.
    StopAllSounds();
    // Set before MusicTick, so that the tick already sees the new class.
    music_class = 4;
    MusicTick(true);
    std::string text = utf8(screen.MainTxt) + "\n";
    std::string logged = "Medal screen: " + utf8(screen.MainTxt);
    // Medals count from 1, so index 0 of Ok and Txt is not read. At most four are shown, even if
    // Count is larger.
    for (int32_t i = 1; i <= screen.Count && i <= 4; ++i) {
        const std::string medal = (screen.Ok[static_cast<size_t>(i)] ? "+ " : "- ") +
                                  utf8(screen.Txt[static_cast<size_t>(i)]);
        text += "\n" + medal;
        logged += " | " + medal;
    }
    // Logged before the branch, so the log has the medals whichever way they are shown.
    DebugLog(LOG_DX, logged);
    // The interface scripts draw it while they run; before that the system's box shows it.
    if (Desktop && LUAScript && LUAScript->IsOpen()) {
        ShowMissionResult(screen);
        return;
    }
    platform::MessageBox(text, kCaption, platform::MB_OK);
}

bool ScriptIAmServer() {
    // Without a connection object the answer is false, so a single-player script is not the
    // server.
    return Multi && Multi->IAMServer();
}

void ScriptSendChat(const std::string& text) {
    if (Multi) Multi->SendChatMsg2(text);
}

void ScriptLoadColors(const std::string& path) {
    // The rules are read before the change is announced and the grass palette prepared, since both
    // steps follow from the new colours.
    read_coldefs(path, false, false);
    colors_was_changed();
    priprav_paletu_travy();
}

void ScriptCacheColors(const std::string& path) {
    cache_coldef(path);
}

void ScriptLoadPNGOverride(const std::string& name) {
    Load16BitOverride(name);
}

} // namespace kelm

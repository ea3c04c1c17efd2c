// The mission scripts' medal screen as the game shows it: in silence, then to the medal music.
#include "front/script_screens.h"
#include "platform/dialog.h"
#include "sail/world/presentation.h"
#include "sound/game_music.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(ScriptScreens, TheMedalScreenSwitchesToTheMedalMusicAndListsTheMedals) {
    ResetGameMusic(); // no track of an earlier game counts as playing
    TMedalScreen screen;
    screen.MainTxt = u"You won.";
    screen.Count = 4;
    screen.Ok = {false, true, false, false, true};
    screen.Txt = {u"", u"Hero one", u"Slow", u"", u"Not saved"};
    platform::ScopedDialogScript dialogs({platform::IDOK});
    ScriptMedalScreen(screen);
    EXPECT_EQ(music_class, 4);
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, "You won.\n\n+ Hero one\n- Slow\n- \n+ Not saved");
    ResetGameMusic();
}

} // namespace
} // namespace kelm

// The local player's notices as the programs that run the game's interface wire them: a factory
// that cannot pay, the info panel of a changed selected unit, becoming a spectator, the players'
// names in the scripts' counters, and a crate that materialises where the player can tell.
#include "core/text/lang_texts.h"
#include "drawing/frame_prepare.h"
#include "front/face_boxes.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "platform/clock.h"
#include "programs/wiring/player_notices_wiring.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/multi_def.h"
#include "session/orders/order_executor.h"
#include "session/tick/game_tick_hooks.h"
#include "units/testing/sim_world.h"
#include "units/unit_sim_hooks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

TEST(PlayerNoticesWiring, ARefusedConstructionTellsTheSideAndFlashesTheFactory) {
    WirePlayerNotices();
    std::vector<std::pair<std::u16string, int32_t>> interface_hints;
    // The recorder refers to the local interface_hints, so SIH_Proc is set back to null before the
    // test ends.
    SIH_Proc = [&](const std::u16string& text, int32_t time, bool) {
        interface_hints.emplace_back(text, time);
    };
    ktery_hrac = 1;
    TQVBuilding factory;
    factory.strana = 1;
    // The hook reads the clock somewhere between the two readings, so the flash's end has to lie
    // between both plus 1000. With readings of 5000 and 5002, 6000 to 6002 passes.
    const uint32_t before = platform::GetTickCount();
    OrderHooks.ConstructRefused(factory);
    const uint32_t after = platform::GetTickCount();
    ASSERT_EQ(interface_hints.size(), 1u);
    EXPECT_EQ(interface_hints[0].first, LangGetString(455));
    EXPECT_EQ(interface_hints[0].second, 3000);
    EXPECT_GE(factory.FlashState[1], before + 1000) << "the portrait flashes for a second";
    EXPECT_LE(factory.FlashState[1], after + 1000);
    SIH_Proc = nullptr;
    ktery_hrac = 0;
}

TEST(PlayerNoticesWiring, AChangedActiveUnitRefreshesItsInfoPanelAndIcons) {
    WirePlayerNotices();
    TQVHuman shown, other;
    // Both units are default-built humans; what sets shown apart is that ActiveUnit points to it.
    ActiveUnit = &shown;
    info_zmeneno = ikony_zmeneny = false;
    OrderHooks.InfoChanged(other);
    EXPECT_FALSE(info_zmeneno) << "a unit the panel does not show";
    OrderHooks.InfoChanged(shown);
    EXPECT_TRUE(info_zmeneno);
    EXPECT_TRUE(ikony_zmeneny);
    // ActiveUnit is a global pointing at a local unit, so it is cleared before the unit goes out
    // of scope.
    ActiveUnit = nullptr;
    info_zmeneno = ikony_zmeneny = false;
}

TEST(PlayerNoticesWiring, ASpectatorViewsSideZeroAndTheWholeViewIsDrawnAgain) {
    WirePlayerNotices();
    // Both start away from the values expected below, 4 against 0 and false against true, so the
    // checks can pass only if the hook writes them.
    SpectatorViewSide = 4;
    draw_full_repaint = false;
    ktery_hrac = 9;
    OrderHooks.BecomeSpectator();
    EXPECT_EQ(SpectatorViewSide, 0);
    EXPECT_TRUE(draw_full_repaint);
    ktery_hrac = 0;
    draw_full_repaint = false;
}

TEST(PlayerNoticesWiring, TheCountersNameThePlayersByPosition) {
    WirePlayerNotices();
    MultiDef.PlayerCount = 2;
    MultiDef.Players[0].Name = "Ilse";
    // The bytes C5 88 encode U+0148: 5 << 6 is 0x140, plus 8 from the second byte. The second
    // escape ends at k since that is no hex digit; a letter from a to f there would be taken into
    // it.
    MultiDef.Players[1].Name = "Zde\xC5\x88ka"; // UTF-8, as the room stores names
    // Positions 0 and 1 are within the count of 2; 2 is the first past it, and -1 and 12 lie
    // further out. Those three give an empty name, not an error.
    struct Case {
        int32_t position;
        std::u16string name;
    } const cases[] = {{0, u"Ilse"}, {1, u"Zde\u0148ka"}, {2, u""}, {-1, u""}, {12, u""}};
    for (const Case& c : cases)
        EXPECT_EQ(GameTickHooks.player_name(c.position), c.name) << c.position;
    MultiDef = {};
}

TEST(PlayerNoticesWiring, AMaterialisedCrateIsNamedInTheLogAndRememberedUnderDetection) {
    test::TSimWorld world;
    WirePlayerNotices();
    struct TLine {
        int32_t text, kind, action, x, y;
    };
    std::vector<TLine> lines;
    FogHooks.dialog_log = [&](int32_t text, int32_t kind, int32_t action, int32_t x, int32_t y) {
        lines.push_back({text, kind, action, x, y});
    };
    ktery_hrac = 1;
    TQVUnit crate;
    crate.xs = world.cx();
    crate.ys = world.cy();
    crate.CrateType = 1;
    UnitSimHooks.crate_discovered(crate);
    // ASSERT rather than EXPECT, because the checks after it read lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, 381);
    EXPECT_EQ(lines[0].kind, dialog_log::lt_Discovery);
    EXPECT_EQ(lines[0].action, dialog_log::la_CenterOnPlace);
    EXPECT_EQ(lines[0].x, crate.xs);
    EXPECT_EQ(lines[0].y, crate.ys);
    EXPECT_FALSE(fogobj_je_videt_na_hexu_bedna(crate.xs, crate.ys))
        << "without material detection nothing is remembered";
    // Material detection (technology 7) and an optoelectronic lab: the unseen crate is
    // remembered under the fog.
    techs[7][1].res = true;
    // The 1 in both indexes is the local side set above. The second call passes the same crate at
    // the same place, so what changes the outcome is these two settings.
    MikroParams[1].OptoLab = true;
    UnitSimHooks.crate_discovered(crate);
    EXPECT_TRUE(fogobj_je_videt_na_hexu_bedna(crate.xs, crate.ys));
    techs[7][1].res = false;
    MikroParams[1].OptoLab = false;
    FogHooks.dialog_log = nullptr;
    ktery_hrac = 0;
}

} // namespace
} // namespace kelm

// The world view as the programs that draw a game wire it: a frame's registration drops the units'
// redraw flags, the map view's dirty rectangle stays inside the view, a remembered building draws
// with copies of its palettes, an invisible unit is seen by its fog group only, a unit's palettes
// are renewed for its side and released with it, and a test build's stamp goes on the
// interface's desktop.
#include "core/diag/exe_map.h"
#include "drawing/unit_palettes.h"
#include "kgui/kgui_start.h"
#include "map/fog_objects.h"
#include "map/fog_state.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "programs/wiring/world_view_wiring.h"
#include "render/ogl_rect.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "units/testing/sim_world.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace kelm {
namespace {

bool all_zero(const tpal& p) {
    return std::all_of(p.begin(), p.end(), [](uint16_t v) { return v == 0; });
}

TEST(WorldViewWiring, AFramesRegistrationDropsEveryUnitsRedrawFlag) {
    test::TSimWorld world;
    WireWorldView();
    TQVHuman* a = world.AddHuman(world.cx(), world.cy());
    TQVHuman* b = world.AddHuman(world.cx() + 2, world.cy());
    ASSERT_TRUE(a && b);
    a->changed = b->changed = true;
    obj_delchange();
    EXPECT_FALSE(a->changed);
    EXPECT_FALSE(b->changed);
}

// An invisible unit is seen (half drawn) only by the sides of its fog group, by a spectator and
// when the fog is off: the drawing reads the game's fog kind, viewing side and fog groups.
TEST(WorldViewWiring, TheDrawingSeesTheGamesFogGroups) {
    WireWorldView();
    const auto saved_fog = druh_fogu;
    const auto saved_side = ktery_hrac;
    const auto saved_groups = side_fog;
    side_fog = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        uint8_t fog_kind;
        int32_t viewer, side;
        bool visible;
    } cases[] = {
        {0, 1, 1, true}, {0, 1, 2, true}, {0, 1, 3, false}, {0, 3, 1, false},
        {2, 1, 3, true}, {0, 9, 3, true}, {1, 1, 3, false},
    };
    for (const auto& c : cases) {
        druh_fogu = c.fog_kind;
        ktery_hrac = c.viewer;
        EXPECT_EQ(is_visible_for_side(c.side), c.visible)
            << "fog " << int(c.fog_kind) << ", viewer " << c.viewer << ", side " << c.side;
    }
    druh_fogu = saved_fog;
    ktery_hrac = saved_side;
    side_fog = saved_groups;
}

TEST(WorldViewWiring, TheDirtyRectangleIsClampedToTheMapViewsInnerSize) {
    WireWorldView();
    mvr.idx = 300;
    mvr.idy = 200;
    ClearOGLRect();
    EXPECT_EQ(OGLRect.Right, 299);
    EXPECT_EQ(OGLRect.Bottom, 199);
    EXPECT_FALSE(validOGLRect);
    AddOGLRect({-5, -7, 1000, 900});
    FixOGLRect();
    EXPECT_EQ(OGLRect.Left, 0);
    EXPECT_EQ(OGLRect.Top, 0);
    EXPECT_EQ(OGLRect.Right, 299);
    EXPECT_EQ(OGLRect.Bottom, 199);
    mvr = {};
}

TEST(WorldViewWiring, ARememberedBuildingDrawsWithCopiesOfItsPalettes) {
    WireWorldView();
    TUnitPalette original;
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<uint16_t>(i * 7);
    const std::unique_ptr<TUnitPalette> copy(FogObjectHooks.copy_palette(&original, "fogobj"));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), &original);
    EXPECT_TRUE(static_cast<const tpal&>(*copy) == static_cast<const tpal&>(original));
    EXPECT_EQ(FogObjectHooks.copy_palette(nullptr, "fogobj"), nullptr);
}

TEST(WorldViewWiring, AVehiclesPalettesTakeItsSideAndGoWithIt) {
    test::TSimWorld world; // the demo rules' side colours
    WireWorldView();
    TQVVehicle v;
    v.strana = 2;
    v.podvpal = new TUnitPalette{};
    v.zbranpal = new TUnitPalette{};
    ASSERT_TRUE(all_zero(*v.podvpal));
    UnitStateHooks.recolour(v);
    EXPECT_TRUE(v.changed) << "a recoloured unit is drawn again";
    EXPECT_FALSE(all_zero(*v.podvpal)) << "the side's ramp is written into the chassis palette";
    UnitStateHooks.release_palettes(v);
    EXPECT_EQ(v.podvpal, nullptr);
    EXPECT_EQ(v.zbranpal, nullptr);
}

TEST(WorldViewWiring, ATestBuildsStampIsTheInterfacesLabel) {
    ShowTestBuildLabel = nullptr;
    WireWorldView();
    EXPECT_EQ(ShowTestBuildLabel, &KGUI_ShowTestBuildLabel);
}

} // namespace
} // namespace kelm

// Corpses and battle flags get their picture registrations through the hooks the game's wiring
// binds, and what leaves the map is forgotten by the object layer: the two registrations of a
// corpse, a battle flag or a remembered object are taken off and the object's references cleared.
#include "drawing/object_frame.h"
#include "map/fog_objects.h"
#include "map/unit_destruction.h"
#include "pictures/pic_registration.h"
#include "programs/wiring/unit_picture_wiring.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(UnitPictureWiring, CorpsesAndFlagsAreRegisteredAndWhatLeavesTheMapGivesUpItsRegistrations) {
    WireUnitPictures();
    // A corpse and a flag are made with their two registrations, which they give up as they go.
    tmrtvola corpse;
    corpse.povolani = 1;
    corpse.pohlavi = 1;
    ASSERT_TRUE(UnitStateHooks.prepare_corpse_pictures);
    UnitStateHooks.prepare_corpse_pictures(&corpse);
    ASSERT_NE(corpse.draw_rp, nullptr);
    ASSERT_NE(corpse.draw_old_rp, nullptr);
    EXPECT_NE(corpse.draw_rp, corpse.draw_old_rp);
    ASSERT_TRUE(UnitStateHooks.obj_draw_mrtvola_chcipla);
    UnitStateHooks.obj_draw_mrtvola_chcipla(&corpse);
    EXPECT_EQ(corpse.draw_rp, nullptr);
    EXPECT_EQ(corpse.draw_old_rp, nullptr);

    ASSERT_TRUE(UnitStateHooks.prepare_bflag_pictures);
    UnitStateHooks.prepare_bflag_pictures(3);
    ASSERT_NE(bflags[3].draw_rp, nullptr);
    ASSERT_NE(bflags[3].draw_old_rp, nullptr);
    ASSERT_TRUE(UnitStateHooks.obj_draw_bflag_chcipla);
    UnitStateHooks.obj_draw_bflag_chcipla(3);
    EXPECT_EQ(bflags[3].draw_rp, nullptr);
    EXPECT_EQ(bflags[3].draw_old_rp, nullptr);

    TPictureReg* rp = new_registration("crate");
    TPictureReg* old_rp = new_registration("crate");
    ASSERT_TRUE(FogObjectHooks.obj_draw_necojineho_opustilo_mapu);
    FogObjectHooks.obj_draw_necojineho_opustilo_mapu(rp, old_rp);
    EXPECT_EQ(rp, nullptr);
    EXPECT_EQ(old_rp, nullptr);
    free_registrations();
}

} // namespace
} // namespace kelm

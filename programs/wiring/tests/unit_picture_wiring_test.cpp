// What leaves the map is forgotten by the object layer through the hooks the game's wiring binds:
// the two picture registrations of a corpse, a battle flag or a remembered object are taken off
// and the object's references cleared.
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

TEST(UnitPictureWiring, WhatLeavesTheMapGivesUpItsRegistrations) {
    WireUnitPictures();
    tmrtvola corpse;
    corpse.draw_rp = new_registration("corpse");
    corpse.draw_old_rp = new_registration("corpse");
    ASSERT_TRUE(UnitStateHooks.obj_draw_mrtvola_chcipla);
    UnitStateHooks.obj_draw_mrtvola_chcipla(&corpse);
    EXPECT_EQ(corpse.draw_rp, nullptr);
    EXPECT_EQ(corpse.draw_old_rp, nullptr);

    bflags[3].draw_rp = new_registration("flag");
    bflags[3].draw_old_rp = new_registration("flag");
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

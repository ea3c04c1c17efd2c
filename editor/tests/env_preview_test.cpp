// The environment page's preview layout: the bands of the objects' first pictures, the anchor
// column from the widest extents, the click that picks a band and the chosen band's frame.
#include "editor/env_preview.h"
#include "rules/env_rules.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(EnvPreviewLayout, BandsFollowThePictureHeightsAndTheExtentsSetTheWidth) {
    struct Case {
        std::vector<TEnvPreviewBox> boxes;
        int32_t anchor_x, right, width, height;
        std::vector<int32_t> tops;
    };
    const Case cases[] = {
        // Pictures 30 and 40 high: bands 0..29 and 30..69, 72 high.
        {{{-10, -30, 20, 30}, {-5, -40, 12, 40}}, 14, 14, 30, 72, {0, 30, 70}},
        // A picture right of its anchor: no left extent beyond the margin, the right one wider.
        {{{6, 0, 10, 5}}, 0, 20, 22, 7, {0, 5}},
        // No objects: the empty 2 x 2 preview.
        {{}, 0, 0, 2, 2, {0}},
    };
    for (const Case& c : cases) {
        const TEnvPreviewLayout l = env_preview_layout(c.boxes);
        EXPECT_EQ(l.anchor_x, c.anchor_x);
        EXPECT_EQ(l.right, c.right);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(l.tops, c.tops);
    }
}

TEST(EnvPreviewLayout, AClickPicksTheBandUnderItAndTheFrameSurroundsTheChosenBand) {
    const TEnvPreviewLayout l = env_preview_layout({{-10, -30, 20, 30}, {-5, -40, 12, 40}});
    const std::pair<int32_t, int32_t> clicks[] = {{0, 1},  {29, 1}, {30, 2}, {69, 2},
                                                  {70, 0}, {71, 0}, {-1, 0}};
    for (const auto& [y, object] : clicks)
        EXPECT_EQ(env_preview_object_at(l, y), object) << "y " << y;
    const TRect second = env_preview_frame(l, 2);
    EXPECT_EQ(second.Left, 0);
    EXPECT_EQ(second.Top, 30);
    EXPECT_EQ(second.Right, 29);
    EXPECT_EQ(second.Bottom, 71);
    EXPECT_EQ(env_preview_frame(l, 3).Right, 0); // no third band
}

TEST(EnvPreviewLayout, OnlyTreeAndBoulderSetsAreLaidOutOthersAreRefusedAndLeaveThePreview) {
    tdefenviroment& e = defenviroments.enviroments[7];
    const tdefenviroment saved = e;
    e.defined = true;
    e.count = 2;
    for (const uint8_t type : {uint8_t(0), uint8_t(1), uint8_t(5)}) {
        e.envtype = type;
        TEnvPreview preview;
        try {
            env_preview_draw(preview, 7, 0);
            ADD_FAILURE() << "type " << int(type) << " laid out";
        } catch (const std::exception& failure) {
            EXPECT_EQ(std::string(failure.what()).rfind("Assertion failure", 0), 0u)
                << failure.what();
        }
        EXPECT_EQ(preview.set, 0);
        EXPECT_EQ(preview.layer, nullptr);
    }
    e = saved;
}

} // namespace
} // namespace kelm

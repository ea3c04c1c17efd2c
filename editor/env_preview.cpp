// The environment set preview; see env_preview.h.
#include "editor/env_preview.h"

#include "core/diag/assertion.h"
#include "drawing/sprite_tables.h"
#include "editor/env_tool.h"
#include "map/unit_placement.h"
#include "pictures/picset.h"
#include "rules/env_rules.h"

#include <algorithm>

namespace kelm {

// Stacks the first pictures of an environment set's objects in vertical bands, draws them, and
// maps between y positions and object numbers. env_preview_draw measures the pictures into boxes
// and keeps the layout and layer in the TEnvPreview; while the set stays the same, later calls
// only clear and redraw. The hit test and the frame read the same tops array, which has one entry
// more than there are objects: heights 10 and 20 give tops 0, 10, 30 and a layer height of 32.
TEnvPreviewLayout env_preview_layout(const std::vector<TEnvPreviewBox>& boxes) {
    TEnvPreviewLayout l;
    l.tops.assign(1, 0);
    for (const TEnvPreviewBox& b : boxes) {
        l.anchor_x = std::max(l.anchor_x, 4 - b.ox);
        l.right = std::max(l.right, b.w + b.ox + 4);
        l.tops.push_back(l.tops.back() + b.h);
    }
    l.width = l.anchor_x + l.right + 2;
    l.height = l.tops.back() + 2;
    return l;
}

// Bands are half-open: with tops 0, 10, 30, y = 9 is object 1 and y = 10 is object 2. A band of
// zero height is never hit.
int32_t env_preview_object_at(const TEnvPreviewLayout& layout, int32_t y) {
    for (size_t i = 1; i < layout.tops.size(); ++i)
        if (y >= layout.tops[i - 1] && y < layout.tops[i]) return int32_t(i);
    return 0;
}

// An object number outside the layout gives an empty rectangle.
TRect env_preview_frame(const TEnvPreviewLayout& layout, int32_t i) {
    if (i < 1 || size_t(i) >= layout.tops.size()) return TRect{0, 0, 0, 0};
    return TRect{0, layout.tops[size_t(i) - 1], layout.anchor_x + layout.right + 1,
                 layout.tops[size_t(i)] + 1};
}

namespace {

// Pictures per object: the set's animation frames, at least one.
int32_t pictures_per_object(const tdefenviroment& e) {
    return std::max(e.anim_count, 1);
}

// Nil when the set is absent or holds too few pictures, so callers must test the result.
const TPic* first_picture(const TPicSet* pictures, const tdefenviroment& e, int32_t i) {
    if (!pictures) return nullptr;
    const int64_t index = int64_t(i - 1) * pictures_per_object(e) + 1;
    if (index > pictures->GetPics_count()) return nullptr;
    return pictures->GetPic(int32_t(index));
}

} // namespace

void env_preview_draw(TEnvPreview& preview, int32_t set, uint16_t background) {
    if (set < 1 || set > maxenviroments) return;
    const tdefenviroment& e = defenviroments.enviroments[size_t(set)];
    const int32_t n = env_set_object_count(set);
    if (preview.set != set || !preview.layer) {
        if (e.envtype < 2 || e.envtype > 4)
            AssertionFailure("Assertion failure", __FILE__, __LINE__);
        // The preparing call takes an object, so a temporary one carries the set number;
        // pg_prostredi is read only afterwards.
        tprekazka probe;
        probe.sada = uint8_t(set);
        priprav_obrazky_prekazky(probe);
        const TPicSet* pictures = pg_prostredi[size_t(set)].get();
        std::vector<TEnvPreviewBox> boxes;
        for (int32_t i = 1; i <= n; ++i) {
            const TPic* pic = first_picture(pictures, e, i);
            // A missing picture still gets an empty box, which keeps band i matched to object i.
            boxes.push_back(pic ? TEnvPreviewBox{pic->ox, pic->oy, pic->dx, pic->dy}
                                : TEnvPreviewBox{});
        }
        preview.layout = env_preview_layout(boxes);
        preview.layer =
            create_zlayer(preview.layout.width, preview.layout.height, "environment preview");
        preview.set = set;
    }
    tlayer* layer = preview.layer.get();
    clear_layer(layer, background);
    clear_layer_zbuffer(layer, 32);
    const TPicSet* pictures = pg_prostredi[size_t(set)].get();
    const uint16_t* pal = pp_prostredi[size_t(set)] ? pp_prostredi[size_t(set)]->data() : nullptr;
    if (!pictures || !pal) return;
    // n is read anew on each call while the layout may be older, so the loop is bounded by both.
    for (int32_t i = 1; i <= n && size_t(i) < preview.layout.tops.size(); ++i) {
        const TPic* pic = first_picture(pictures, e, i);
        if (!pic) continue;
        // Subtracting oy cancels the picture's own vertical offset, so it starts one row below its
        // band's top. ox is kept, so all pictures share one anchor column.
        pic->draw_picz(layer, preview.layout.anchor_x + 1,
                       preview.layout.tops[size_t(i) - 1] + 1 - pic->oy, pal, 32);
    }
}

} // namespace kelm

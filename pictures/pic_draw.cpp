// The drawing operations of a picture: they check their arguments, hand the layer's clip
// rectangle to a blitter and choose the blitter by coding, colour format, sign of the depth
// offset, kind of layer, water mode and see-through mode. Also the 'T' decoder.
#include "core/diag/assertion.h"
#include "core/text/little_endian.h"
#include "pictures/blit_made.h"
#include "pictures/blitters.h"
#include "pictures/colour_formats.h"
#include "pictures/layer_util.h"
#include "pictures/picset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace kelm {

uint64_t ZColoursHold = 0;

namespace {

[[noreturn]] void Fail(const std::string& text, int line) {
    AssertionFailure(text, __FILE__, line);
}

std::string Letter(uint8_t typ) {
    return std::string(1, char(typ));
}

// The clip rectangle as the blitters take it, cut to the layer so that no blitter writes outside
// the layer's memory whatever clip its users set.
struct TClipArgs {
    uint16_t wx1, wy1, wdx, wdy;
};

TClipArgs ClipOf(const tlayer* dest) {
    TRect c = dest->clip;
    CropToLayer(c, dest->dx, dest->dy);
    if (c.Right <= c.Left || c.Bottom <= c.Top) return TClipArgs{0, 0, 0, 0};
    return TClipArgs{uint16_t(c.Left), uint16_t(c.Top), uint16_t(c.Right - c.Left),
                     uint16_t(c.Bottom - c.Top)};
}

// A picture draws when it is loaded and has pixels to draw (a link whose target is itself a
// link has none).
bool Drawable(const TPic& pic) {
    return pic.ready && pic.data && pic.dx > 0 && pic.dy > 0;
}

// An 'X' picture, from its drawing list when it has one.
void DrawX(const TPic& pic, uint8_t* surface, int32_t pitch, const uint16_t* p, int32_t x,
           int32_t y, const TClipArgs& c) {
    if (pic.xspans)
        draw_x2_spans(*pic.xspans, pic.data.get(), surface, pitch, p, x, y, pic.dx, pic.dy, pic.ox,
                      pic.oy, c.wx1, c.wy1, c.wdx, c.wdy);
    else
        draw_x2(pic.data.get(), surface, pitch, p, x, y, pic.dx, pic.dy, pic.ox, pic.oy, c.wx1,
                c.wy1, c.wdx, c.wdy);
}

// The bytes of colours all pictures keep (TPic::z_colours): enough for the pictures a map view
// shows through the palettes it shows them with.
constexpr size_t kZColourBudget = size_t(32) << 20;
constexpr size_t kZColourPalettes = 4;
size_t ZColourBytes = 0;

size_t KeptBytes(const TZColours& e) {
    return e.made.bytes();
}

// The palettes pictures' colours are made through, each with what it held when last looked at
// and its generation, counted on whenever it is found changed (palettes change in place: a side's
// colours, a colour profile). Colours stand while their palette's generation is the one they were
// made at: one copy per palette is compared at each drawing (at the first of a hold only), where
// a copy per picture would come from memory for every picture drawn.
struct TPaletteSeen {
    std::array<uint16_t, 256> colours;
    uint64_t generation;
    uint64_t held = 0; // the hold it was last compared in (0: none)
};
std::map<const uint16_t*, TPaletteSeen> PalettesSeen;
// Palettes come and go with missions: past this many all are forgotten at once.
constexpr size_t kPalettesSeen = 1024;
// Never given twice, so that no colours made before the palettes were forgotten stand after.
uint64_t NextGeneration = 1;
// The palettes looked at lately, each in the entry its address falls in: a frame's pictures
// come through a few palettes, in turns (the grass of neighbouring nodes), found here before the
// map is searched.
struct TRecentPalette {
    const uint16_t* palette = nullptr;
    TPaletteSeen* seen = nullptr;
};
std::array<TRecentPalette, 16> RecentPalettes;

TRecentPalette& RecentEntry(const uint16_t* p) {
    const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull;
    return RecentPalettes[size_t(h >> 60)];
}
// The palettes' holds (TPalettesHeld) open, and the number of the outermost one, counted on at
// each: a palette compared in the hold open is not compared again in it.
int32_t HoldsOpen = 0;
uint64_t HoldNow = 0;
// The palettes' holds as the colours pictures gave last are kept for (ZColoursHold): counted on
// at each outermost hold and whenever all palettes are forgotten, when a palette's generation is
// given anew.
uint64_t HoldsForColours = 0;

uint64_t PaletteGeneration(const uint16_t* p) {
    constexpr size_t bytes = sizeof(TPaletteSeen::colours);
    TRecentPalette& recent = RecentEntry(p);
    TPaletteSeen* seen = recent.palette == p ? recent.seen : nullptr;
    if (!seen) {
        auto it = PalettesSeen.find(p);
        if (it == PalettesSeen.end()) {
            if (PalettesSeen.size() >= kPalettesSeen) {
                PalettesSeen.clear();
                RecentPalettes.fill(TRecentPalette{});
                if (HoldsOpen > 0) ZColoursHold = ++HoldsForColours;
            }
            it = PalettesSeen.emplace(p, TPaletteSeen{}).first;
            std::memcpy(it->second.colours.data(), p, bytes);
            it->second.generation = NextGeneration++;
        }
        seen = &it->second;
        recent = TRecentPalette{p, seen};
    }
    if (HoldsOpen > 0 && seen->held == HoldNow) return seen->generation;
    if (std::memcmp(seen->colours.data(), p, bytes) != 0) {
        std::memcpy(seen->colours.data(), p, bytes);
        seen->generation = NextGeneration++;
    }
    seen->held = HoldsOpen > 0 ? HoldNow : 0;
    return seen->generation;
}

// A 'Z' picture into a wrap-around layer, from its colours made ready through p when they are
// kept, else from its blocks when it has them. The grass of a view comes in a few palettes per
// picture but may come in many: a palette kept is not replaced for it. ask_ahead as for
// blit::DrawZColouredWritingDepth.
template <bool ask_ahead = true>
void DrawZFloat(const TPic& pic, tlayer* dest, const TClipArgs& c, const uint16_t* p, int32_t x,
                int32_t y, uint16_t z) {
    const TZBlocks* blocks = c.wdx <= 0    ? nullptr
                             : pic.zblocks ? pic.zblocks.get()
                                           : pic.z_blocks();
    const TZColourRuns* made = blocks ? pic.z_colours(p, false) : nullptr;
    // A layer whose origin is its memory's start wraps no picture inside it: the plain blitter
    // draws the same pixels without finding the wrapped columns and rows of each picture (the
    // grass of a view is thousands of small pictures a frame).
    if (made && dest->x == 0 && dest->y == 0)
        blit::DrawZColouredWritingDepth<ask_ahead>(pic.data.get(), *made, dest->surface,
                                                   dest->pitch, dest->zpitch, x, y, pic.dx, pic.dy,
                                                   pic.ox, pic.oy, c.wx1, c.wy1, c.wdx, c.wdy, z);
    else if (made)
        draw_z_float_coloured(*made, pic.data.get(), dest->surface, dest->pitch, dest->zpitch, p, x,
                              y, pic.dx, pic.dy, pic.ox, pic.oy, c.wx1, c.wy1, c.wdx, c.wdy, z,
                              dest->x, dest->y, dest->dx, dest->dy);
    else if (blocks)
        draw_z_float_blocks(*blocks, pic.data.get(), dest->surface, dest->pitch, dest->zpitch, p, x,
                            y, pic.dx, pic.dy, pic.ox, pic.oy, c.wx1, c.wy1, c.wdx, c.wdy, z,
                            dest->x, dest->y, dest->dx, dest->dy);
    else
        draw_z_float(pic.data.get(), dest->surface, dest->pitch, dest->zpitch, p, x, y, pic.dx,
                     pic.dy, pic.ox, pic.oy, c.wx1, c.wy1, c.wdx, c.wdy, z, dest->x, dest->y,
                     dest->dx, dest->dy);
}

// draw_picz's last step for an 'S' picture, into a layer with depth that does not wrap around.
[[gnu::always_inline]] inline void DrawSDepth(const TPic& pic, tlayer* dest, const TClipArgs& c,
                                              int32_t x, int32_t y, uint16_t z) {
    if (const TShadowRuns* runs = c.wdx > 0 ? pic.shadow_runs() : nullptr)
        draw_zs_runs(*runs, dest->surface, dest->pitch, dest->zpitch, x, y, pic.dx, pic.dy, pic.ox,
                     pic.oy, c.wx1, c.wy1, c.wdx, c.wdy, z, PixForm565);
    else
        (PixForm565 ? draw_zs_565 : draw_zs_555)(pic.data.get(), dest->surface, dest->pitch,
                                                 dest->zpitch, x, y, pic.dx, pic.dy, pic.ox, pic.oy,
                                                 c.wx1, c.wy1, c.wdx, c.wdy, z);
}

// draw_picz's last step for a 'Z' picture through palette p writing its depth, out of water, into
// a layer with depth that does not wrap around.
[[gnu::always_inline]] inline void DrawZWritingDepth(const TPic& pic, tlayer* dest,
                                                     const TClipArgs& c, const uint16_t* p,
                                                     int32_t x, int32_t y, uint16_t z) {
    const uint8_t* img = pic.data.get();
    if (const TZColourRuns* made = c.wdx > 0 ? pic.z_colours(p) : nullptr)
        blit::DrawZColouredWritingDepth(img, *made, dest->surface, dest->pitch, dest->zpitch, x, y,
                                        pic.dx, pic.dy, pic.ox, pic.oy, c.wx1, c.wy1, c.wdx, c.wdy,
                                        z);
    else
        draw_z(img, dest->surface, dest->pitch, dest->zpitch, p, x, y, pic.dx, pic.dy, pic.ox,
               pic.oy, c.wx1, c.wy1, c.wdx, c.wdy, z);
}

} // namespace

TPalettesHeld::TPalettesHeld() {
    if (HoldsOpen++ == 0) {
        ++HoldNow;
        ZColoursHold = ++HoldsForColours;
    }
}

TPalettesHeld::~TPalettesHeld() {
    if (--HoldsOpen == 0) ZColoursHold = 0;
}

TPic::~TPic() {
    for (const TZColours& e : zcolours)
        ZColourBytes -= KeptBytes(e);
    if (zblocks) ZColourBytes -= zblocks->bytes();
    if (sruns) ZColourBytes -= sruns->bytes();
}

namespace {

// A picture's form made once for the blitters, at its first use, while the budget of all such
// forms holds it: need, the least the form can take, is checked before it is made. A picture whose
// form cannot be made or kept is refused and not tried again.
template <class TMade, class TMake>
const TMade* made_once(std::unique_ptr<TMade>& kept, bool& refused, size_t need, TMake make) {
    if (ZColourBytes + need > kZColourBudget) return nullptr;
    auto made = std::make_unique<TMade>();
    if (!make(*made) || ZColourBytes + made->bytes() > kZColourBudget) {
        refused = true;
        return nullptr;
    }
    ZColourBytes += made->bytes();
    kept = std::move(made);
    return kept.get();
}

} // namespace

const TZBlocks* TPic::z_blocks() const {
    if (zblocks) return zblocks.get();
    if (typ != 'Z' || !data || zblocks_refused) return nullptr;
    // The indices and depths take at least a byte each per pixel, a pair's two bytes.
    const size_t need = size_t(std::max(size, 0));
    return made_once(zblocks, zblocks_refused, need,
                     [&](TZBlocks& made) { return make_z_blocks(data.get(), dx, dy, need, made); });
}

const TShadowRuns* TPic::shadow_runs() const {
    if (sruns) return sruns.get();
    if (typ != 'S' || !data || sruns_refused) return nullptr;
    // The runs take at least their rows' table.
    const size_t need = (size_t(dy) + 1) * sizeof(uint32_t);
    return made_once(sruns, sruns_refused, need, [&](TShadowRuns& made) {
        return make_shadow_runs(data.get(), dx, dy, size_t(std::max(size, 0)), made);
    });
}

const TZColourRuns* TPic::z_colours_anew(const uint16_t* p, bool replace) const {
    if (typ != 'Z' || !data) return nullptr;
    zlast_source = nullptr;
    const TZColourRuns* made = find_z_colours(p, replace);
    if (made && ZColoursHold != 0) {
        zlast_source = p;
        zlast_hold = ZColoursHold;
        zlast_made = made;
    }
    return made;
}

const TZColourRuns* TPic::find_z_colours(const uint16_t* p, bool replace) const {
    const uint64_t generation = PaletteGeneration(p);
    for (TZColours& e : zcolours)
        if (e.source == p) {
            if (e.generation == generation) return &e.made;
            ZColourBytes -= KeptBytes(e);
            e = TZColours{};
            break;
        }
    TZColours* slot = nullptr;
    for (TZColours& e : zcolours)
        if (!e.source) slot = &e;
    if (!slot && zcolours.size() < kZColourPalettes) slot = &zcolours.emplace_back();
    if (!slot && !replace) return nullptr;
    if (!slot) {
        slot = &zcolours[znext];
        znext = uint8_t((znext + 1) % kZColourPalettes);
        ZColourBytes -= KeptBytes(*slot);
        *slot = TZColours{};
    }
    // The colours and depths take at least two words per pixel, a pair's two bytes.
    const size_t need = size_t(std::max(size, 0)) * 2;
    if (ZColourBytes + need > kZColourBudget) return nullptr;
    if (!make_z_colours(data.get(), dx, dy, size_t(std::max(size, 0)), p, slot->made) ||
        ZColourBytes + slot->made.bytes() > kZColourBudget) {
        slot->made = TZColourRuns{};
        return nullptr;
    }
    slot->source = p;
    slot->generation = generation;
    ZColourBytes += KeptBytes(*slot);
    return &slot->made;
}

void TPic::draw_pic(tlayer* dest, int32_t x, int32_t y, const uint16_t* p) const {
    if (!ready) return;
    if (!dest) Fail("TPic.draw_pic: dest_layer=nil!", __LINE__);
    if (dest->float_begin) Fail("TPic.draw_pic: dest_layer is float!", __LINE__);
    bool palette = typ == 'E' || typ == 'X';
    if (!(palette || typ == 'A' || typ == 'S'))
        Fail("TPic.draw_pic: unknow typ=" + Letter(typ), __LINE__);
    if (palette && !p) Fail("TPic.draw_pic: pal=nil!", __LINE__);
    if (!Drawable(*this) || !dest->surface) return;
    TClipArgs c = ClipOf(dest);
    const uint8_t* img = data.get();
    switch (typ) {
    case 'A':
        (PixForm565 ? draw_a2_565 : draw_a2_555)(img, dest->surface, dest->pitch, x, y, dx, dy, ox,
                                                 oy, c.wx1, c.wy1, c.wdx, c.wdy);
        break;
    case 'E':
        (PixForm565 ? draw_e_565 : draw_e_555)(img, dest->surface, dest->pitch, p, x, y, dx, dy, ox,
                                               oy, c.wx1, c.wy1, c.wdx, c.wdy);
        break;
    case 'S':
        (PixForm565 ? draw_s2_565 : draw_s2_555)(img, dest->surface, dest->pitch, x, y, dx, dy, ox,
                                                 oy, c.wx1, c.wy1, c.wdx, c.wdy);
        break;
    default:
        DrawX(*this, dest->surface, dest->pitch, p, x, y, c);
        break;
    }
}

void TPic::draw_pichalf(tlayer* dest, int32_t x, int32_t y, const uint16_t* p) const {
    if (!ready) return;
    if (!dest) Fail("TPic.draw_pichalf: dest_layer=nil!", __LINE__);
    if (dest->float_begin) Fail("TPic.draw_pichalf: dest_layer is float!", __LINE__);
    if (!p) Fail("TPic.draw_pichalf: pal=nil!", __LINE__);
    if (typ != 'X') Fail("TPic.draw_pichalf: unknow typ=" + Letter(typ), __LINE__);
    if (!Drawable(*this) || !dest->surface) return;
    TClipArgs c = ClipOf(dest);
    (PixForm565 ? draw_x2half565 : draw_x2half555)(data.get(), dest->surface, dest->pitch, p, x, y,
                                                   dx, dy, ox, oy, c.wx1, c.wy1, c.wdx, c.wdy);
}

void TPic::draw_picz(tlayer* dest, int32_t x, int32_t y, const uint16_t* p, int32_t zoff) const {
    if (!ready) return;
    if (!dest) Fail("TPic.draw_picz: dest_layer=nil!", __LINE__);
    if (dest->zpitch == 0) Fail("TPic.draw_picz: dest_layer no zbuffer", __LINE__);
    bool negative = zoff < 0;
    uint16_t z = uint16_t(negative ? -zoff : zoff);
    bool palette = typ == 'Z' || typ == 'X';
    if (dest->float_begin) {
        if (typ != 'S' && typ != 'Z')
            Fail("TPic.draw_picz:  float mode, unknow typ=" + Letter(typ), __LINE__);
    } else if (!(palette || typ == 'A' || typ == 'S')) {
        Fail("TPic.draw_picz: no float, unknow typ=" + Letter(typ), __LINE__);
    }
    if (palette && !p) Fail("TPic.draw_picz: pal=nil!", __LINE__);
    if (!Drawable(*this) || !dest->surface) return;
    TClipArgs c = ClipOf(dest);
    const uint8_t* img = data.get();
    uint8_t* s = dest->surface;
    int32_t pitch = dest->pitch, zp = dest->zpitch;
    if (dest->float_begin) {
        if (typ == 'S')
            draw_zs_float(img, s, pitch, zp, x, y, dx, dy, ox, oy, c.wx1, c.wy1, c.wdx, c.wdy, z,
                          dest->x, dest->y, dest->dx, dest->dy);
        else
            DrawZFloat(*this, dest, c, p, x, y, z);
        return;
    }
    switch (typ) {
    case 'A':
        if (negative)
            (PixForm565 ? draw_a2_565_zed2 : draw_a2_555_zed2)(img, s, pitch, zp, x, y, dx, dy, ox,
                                                               oy, c.wx1, c.wy1, c.wdx, c.wdy, z);
        else
            (PixForm565 ? draw_a2_565_zed : draw_a2_555_zed)(img, s, pitch, zp, x, y, dx, dy, ox,
                                                             oy, c.wx1, c.wy1, c.wdx, c.wdy, z);
        break;
    case 'S':
        DrawSDepth(*this, dest, c, x, y, z);
        break;
    case 'X':
        DrawX(*this, s, pitch, p, x, y, c);
        break;
    default: // 'Z'
        if (!negative && watermode) {
            draw_z_alpha(img, s, pitch, zp, p, x, y, dx, dy, ox, oy, c.wx1, c.wy1, c.wdx, c.wdy, z);
        } else if (negative) {
            if (const TZColourRuns* made = c.wdx > 0 ? z_colours(p) : nullptr)
                draw_z_coloured(false, img, *made, s, pitch, zp, x, y, dx, dy, ox, oy, c.wx1, c.wy1,
                                c.wdx, c.wdy, z);
            else
                draw_z_nowrite_z(img, s, pitch, zp, p, x, y, dx, dy, ox, oy, c.wx1, c.wy1, c.wdx,
                                 c.wdy, z);
        } else {
            DrawZWritingDepth(*this, dest, c, p, x, y, z);
        }
        break;
    }
}

TDepthBatch::TDepthBatch(tlayer* d) : dest_(d) {
    plain_ = d && d->zpitch != 0 && !d->float_begin && d->surface;
    if (!plain_) return;
    const TClipArgs c = ClipOf(d);
    wx1_ = c.wx1, wy1_ = c.wy1, wdx_ = c.wdx, wdy_ = c.wdy;
}

void TDepthBatch::draw_picz(const TPic& pic, int32_t x, int32_t y, const uint16_t* p,
                            int32_t zoff) const {
    // draw_picz's checks of the layer were made with the batch, and those of a 'Z' picture
    // through a palette and of an 'S' picture at a depth of 0 or more pass: its last step is taken
    // at once.
    if (plain_ && zoff >= 0 && Drawable(pic)) {
        const TClipArgs c{wx1_, wy1_, wdx_, wdy_};
        if (pic.typ == 'Z' && p && !watermode) {
            DrawZWritingDepth(pic, dest_, c, p, x, y, uint16_t(zoff));
            return;
        }
        if (pic.typ == 'S') {
            DrawSDepth(pic, dest_, c, x, y, uint16_t(zoff));
            return;
        }
    }
    pic.draw_picz(dest_, x, y, p, zoff);
}

void TPic::draw_picz_fastgrass(tlayer* dest, int32_t x, int32_t y, const uint16_t* p,
                               int32_t zoff) const {
    TFastGrassBatch(dest).draw(*this, x, y, p, zoff);
}

TFastGrassBatch::TFastGrassBatch(tlayer* d)
    : dest_(d && d->zpitch != 0 && d->surface ? d : nullptr) {
    if (!dest_) return;
    const TClipArgs c = ClipOf(dest_);
    wx1_ = c.wx1, wy1_ = c.wy1, wdx_ = c.wdx, wdy_ = c.wdy;
}

void TFastGrassBatch::draw(const TPic& pic, int32_t x, int32_t y, const uint16_t* p,
                           int32_t zoff) const {
    if (!pic.ready) return;
    watermode = false;
    // Only 'Z' data decodes as 'Z', and the depth must have a buffer to go to.
    if (!dest_ || !p || pic.typ != 'Z' || !Drawable(pic)) return;
    // Grass is drawn over the ground just painted under it: the layer's rows are in the caches.
    DrawZFloat<false>(pic, dest_, TClipArgs{wx1_, wy1_, wdx_, wdy_}, p, x, y, uint16_t(zoff));
}

void TPic::draw_picz_up(tlayer* dest, int32_t x, int32_t y, const uint16_t* p, int32_t zoff,
                        int32_t zadd, int32_t mode) const {
    if (!ready) return;
    if (!dest) Fail("TPic.draw_piczup: dest_layer=nil!", __LINE__);
    if (dest->zpitch == 0) Fail("TPic.draw_piczup: dest_layer no zbuffer", __LINE__);
    if (dest->float_begin) Fail("TPic.draw_piczup: dest_layer is float!", __LINE__);
    if (typ != 'Z') Fail("TPic.draw_picup: unknow typ=" + Letter(typ), __LINE__);
    if (mode == 4) return;
    if (mode < 1 || mode > 3)
        Fail("TPic.draw_picup: unknow mode=" + std::to_string(mode), __LINE__);
    if (!p) Fail("TPic.draw_piczup: pal=nil!", __LINE__);
    if (!Drawable(*this) || !dest->surface) return;
    TClipArgs c = ClipOf(dest);
    auto blitter = mode == 1 ? draw_z_up_75 : mode == 2 ? draw_z_up_50 : draw_z_up_25;
    blitter(data.get(), dest->surface, dest->pitch, dest->zpitch, p, x, y, dx, dy, ox, oy, c.wx1,
            c.wy1, c.wdx, c.wdy, uint16_t(zoff), uint16_t(zadd));
}

void TPic::draw_picz_v(tlayer* dest, int32_t x, int32_t y, const uint16_t* p, int32_t zoff,
                       int32_t& dp, int32_t& ndp) const {
    if (!ready) return;
    if (!dest) Fail("TPic.draw_picz_v: dest_layer=nil!", __LINE__);
    if (dest->zpitch == 0) Fail("TPic.draw_picz_v: dest_layer no zbuffer", __LINE__);
    if (dest->float_begin) Fail("TPic.draw_picz_v: dest_layer is float!", __LINE__);
    if (!p) Fail("TPic.draw_picz_v: pal=nil!", __LINE__);
    dp = 0;
    ndp = 0;
    if (typ != 'Z') Fail("TPic.draw_picz_v: unknow typ=" + Letter(typ), __LINE__);
    if (!Drawable(*this) || !dest->surface) return;
    TClipArgs c = ClipOf(dest);
    draw_z_alpha_dp(data.get(), dest->surface, dest->pitch, dest->zpitch, p, x, y, dx, dy, ox, oy,
                    c.wx1, c.wy1, c.wdx, c.wdy, uint16_t(zoff), &dp, &ndp);
}

void TPic::draw_pic_tr(tlayer* dest, int32_t x, int32_t y) const {
    if (!ready) return;
    if (!dest) Fail("TPic.draw_pic: dest_layer=nil!", __LINE__);
    if (dest->float_begin) Fail("TPic.draw_pic: dest_layer is float!", __LINE__);
    TRect clip = dest->clip;
    CropToLayer(clip, dest->dx, dest->dy);
    TRect r = get_rect(x, y);
    if (!rect_over_rect(r, clip)) return;
    croptorect(r, clip);
    int64_t area = int64_t(r.Right - r.Left) * (r.Bottom - r.Top);
    const TPicSet* set = owner;
    if (!set || set->tr_size / 2 < area) Fail("draw_tr: small buffer!", __LINE__);
    if (!Drawable(*this) || !dest->surface) return;
    paste_layer2linear_mancliprect(dest, r, set->tr_buffer.get());
    draw_trpic(*this, x, y, r, dest, set->tr_buffer.get());
}

void draw_trpic(const TPic& pic, int32_t x, int32_t y, const TRect& clip, tlayer* dest,
                const uint16_t* backdata) {
    if (!dest || !dest->surface || !backdata || !pic.data || pic.dx == 0 || pic.dy == 0) return;
    TRect c = clip;
    CropToLayer(c, dest->dx, dest->dy);
    int32_t L = x + pic.ox, T = y + pic.oy;
    int32_t c0 = std::max(c.Left, L), c1 = std::min(c.Right, L + int32_t(pic.dx)) - 1;
    int32_t r0 = std::max(c.Top, T), r1 = std::min(c.Bottom, T + int32_t(pic.dy)) - 1;
    if (c1 < c0 || r1 < r0) return;
    // The backed-up area is the clip's; an index past it leaves its pixel as it is.
    int64_t area = int64_t(c.Right - c.Left) * (c.Bottom - c.Top);
    const uint8_t* data = pic.data.get();
    size_t size = size_t(pic.size);
    int32_t cl = c0 - L, w = c1 - c0 + 1;
    // This decoder is reached for pictures of any coding, so every read is checked here.
    if (4 * size_t(pic.dy) > size) return;
    for (int32_t row = r0; row <= r1; ++row) {
        int32_t r = row - T;
        size_t pos = Get32(data + 4 * size_t(r));
        uint16_t* dst = dest->row(row) + c0;
        auto next = [&](uint16_t& v) {
            if (pos > size || size - pos < 2) return false;
            v = Get16(data + pos);
            pos += 2;
            return true;
        };
        int32_t toSkip = cl, xpos = 0;
        uint16_t v;
        bool ok = true;
        while (toSkip > 0 && (ok = next(v))) {
            if (v >= 0xFF00) {
                int32_t k = v & 0xFF;
                if (k > toSkip) {
                    xpos = k - toSkip;
                    toSkip = 0;
                } else {
                    toSkip -= k;
                }
            } else {
                --toSkip;
            }
        }
        while (ok && xpos < w && (ok = next(v))) {
            if (v >= 0xFF00) {
                xpos += v & 0xFF;
            } else {
                if (v < area) dst[xpos] = backdata[v];
                ++xpos;
            }
        }
    }
}

} // namespace kelm

// Water waves (see water_waves.h).
#include "drawing/water_waves.h"

#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/object_layer.h"
#include "drawing/shared_sprites.h"
#include "map/fog_state.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "pictures/picset.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"

#include <algorithm>
#include <string>

namespace kelm {

// Moves light waves along the map's streams and blends them into the finished picture.
// water_load_proud fills proud, then water_do_animation brings the number of waves to the wanted
// count and advances each by one tick. For drawing, water_draw_animation queues the rectangle of
// each visible wave, and rp_water_draw_vlnka tints the pixels; both get their rectangle from
// place_of. Streams and waves are numbered from 1 in shared arrays, and a wave knows its stream
// only by number, so the code checks that number against nproud before using it.
std::array<tproudnice, maxproud + 1> proud;
int32_t nproud = 0;
std::array<ttekoucivlnka, maxtekoucichvlnek + 1> tekoucivlnky;
int32_t ntekoucichvlnek = 0;
TWaterHooks WaterHooks;

namespace {

// Direction 0 points up and the numbers go clockwise in steps of 45 degrees, with y growing
// downwards: direction 3 is (1, 1), down and to the right.
constexpr std::array<int32_t, 8> dxrect = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int32_t, 8> dyrect = {-1, -1, 0, 1, 1, 1, 0, -1};
// Placing a wave draws again until its stretch is long enough; bounded, so a map whose long
// streams are rare cannot stall a tick.
constexpr int32_t kPlaceAttempts = 1000;

// Without a hook the count is 0 and no waves appear. The divisor is raised to at least 1 because
// the blending divides by it.
TWaveSettings wave_settings() {
    TWaveSettings s = WaterHooks.settings ? WaterHooks.settings() : TWaveSettings{};
    s.count = std::clamp(s.count, 0, 50);
    if (s.koef < 1) s.koef = 1;
    return s;
}

// With 42 steps the indices run from 0 to 41, so the longest stretch is 41, the shortest that
// passes the "more than maxfade" test when a wave is placed.
bool any_long_stream() {
    for (int32_t s = 1; s <= nproud; ++s)
        if (proud[size_t(s)].n >= c_min_wave_stream) return true;
    return false;
}

// A value with its top bit set comes out negative, which is why the loader tests counts and
// lengths for being below 0.
int32_t get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

// A frame's 8-bit value at a position, or -1 when the frame has no such byte map.
int32_t frame_value(const TPic* pic, int32_t fx, int32_t fy) {
    if (!pic || !pic->data || pic->size < int32_t(pic->dx) * pic->dy) return -1;
    return pic->data[size_t(fy) * pic->dx + size_t(fx)];
}

// fx and fy are the first frame column and row left after clipping at the left and top edges. r is
// the weight of pic2 out of 255, and pic1 gets the rest. A nil rect means there is nothing to
// draw.
struct TWaveDraw {
    TRect rect = nilrect;
    const TPic* pic1 = nullptr;
    const TPic* pic2 = nullptr;
    int32_t fx = 0, fy = 0, r = 0;
};

// The clipped rectangle of wave j on the layer and what it draws (zobraz_tekoucivlnku).
TWaveDraw place_of(int32_t j, const tlayer* layer) {
    TWaveDraw d;
    if (j < 1 || j > ntekoucichvlnek || !layer) return d;
    const ttekoucivlnka& w = tekoucivlnky[size_t(j)];
    if (w.proudnice < 1 || w.proudnice > nproud) return d;
    const tproudnice& st = proud[size_t(w.proudnice)];
    // The loader admits types 0 to 7 only, so this index stays within 2 to 9.
    const TPicSet* set = pg_vlnky[size_t(st.typ) + 2].get();
    if (!set) return d;
    // Phase 10 of a 40-step fade gives 10 * 255 / 40 = 63: about a quarter of the new picture and
    // three quarters of the old one.
    d.r = w.nfadefazi > 0 ? w.fadefaze * 255 / w.nfadefazi : 255;
    d.pic1 = w.snimek1 ? set->GetPic(w.snimek1) : nullptr;
    d.pic2 = w.snimek2 ? set->GetPic(w.snimek2) : nullptr;
    // While a wave fades in it has no old picture, so the new one gives the size. A waiting wave
    // has neither and ends here with a nil rectangle.
    const TPic* size = w.snimek1 ? d.pic1 : d.pic2;
    if (!size) return d;
    int32_t width = size->dx, height = size->dy;
    // The wave's position is the centre of its picture in map coordinates. A picture 20 wide
    // centred 4 pixels inside the view has left = -6, so drawing starts at frame column 6 with 14
    // columns left.
    int32_t left = w.x - mvr.x - width / 2, top = w.y - mvr.y - height / 2;
    if (left < 0) {
        d.fx = -left;
        width += left;
        left = 0;
    }
    if (top < 0) {
        d.fy = -top;
        height += top;
        top = 0;
    }
    width = std::min(width, layer->dx - left);
    height = std::min(height, layer->dy - top);
    if (width < 1 || height < 1) return d;
    // One point, the centre of the clipped rectangle taken back to map coordinates, decides for
    // the whole wave.
    if (druh_fogu == 0 && ktery_hrac != 9 &&
        !(sectors_get_point_type(left + mvr.x + width / 2, top + mvr.y + height / 2) & 1))
        return d;
    d.rect = Rect(left, top, left + width, top + height);
    return d;
}

} // namespace

// nproud rises only after a stream has passed all its checks, so a break anywhere in the loop
// shows afterwards as nproud differing from count. The old streams are dropped first, so even a
// block too short to hold a count leaves none behind.
size_t water_load_proud(const uint8_t* bytes, size_t size) {
    grwater_closemap();
    if (!bytes || size < 4) return 0;
    const int32_t count = get32(bytes);
    if (count > maxproud || count < 0) {
        effects_assertion("prilis mnoho vlnek!!", __FILE__, __LINE__);
        return 4;
    }
    size_t pos = 4;
    for (int32_t s = 1; s <= count; ++s) {
        tproudnice& st = proud[size_t(s)];
        // pos is moved on only after the bytes are known to be there, so it cannot pass size and
        // this unsigned subtraction cannot wrap.
        if (size - pos < 16) break;
        st.x0 = get32(bytes + pos);
        st.y0 = get32(bytes + pos + 4);
        st.n = get32(bytes + pos + 8);
        st.typ = get32(bytes + pos + 12);
        pos += 16;
        // The sign of n is tested before the cast, which would turn a negative length into a huge
        // one.
        if (st.n < 0 || size_t(st.n) > size - pos || st.typ < 0 || st.typ > 7) break;
        st.data.assign(bytes + pos, bytes + pos + st.n);
        pos += size_t(st.n);
        // The low four bits of a step are its direction and the high four its speed: 0x35 is
        // direction 5 at speed 3. The direction tables have eight entries, so a direction above 7
        // spoils the stream.
        if (std::any_of(st.data.begin(), st.data.end(), [](uint8_t b) { return (b & 15) > 7; }))
            break;
        nproud = s;
    }
    if (nproud != count) {
        // A damaged block: the ground stays, the water shows no waves.
        effects_assertion("Range check error", __FILE__, __LINE__);
        grwater_closemap();
    }
    // Old waves hold stream numbers and positions that belong to the previous data, so they are
    // all dropped and placed again.
    grwater_initmap();
    return pos;
}

void grwater_initmap() {
    ntekoucichvlnek = 0;
}

void grwater_closemap() {
    for (tproudnice& st : proud)
        st = tproudnice{};
    nproud = 0;
}

// Needs at least one stream. Two random indices of a random stream, put in order, become the
// stretch; a stretch of 40 steps or fewer is thrown away and everything is drawn again.
void vytvor_tekoucivlnku(int32_t j) {
    ttekoucivlnka& w = tekoucivlnky[size_t(j)];
    for (int32_t attempt = 0; attempt < kPlaceAttempts; ++attempt) {
        w.proudnice = rand_voda(nproud) + 1;
        const tproudnice& st = proud[size_t(w.proudnice)];
        w.odkud = rand_voda(st.n);
        w.kam = rand_voda(st.n);
        if (w.kam < w.odkud) std::swap(w.odkud, w.kam);
        w.x = st.x0;
        w.y = st.y0;
        // A stream stores only its start and its directions, so the position at odkud is found by
        // walking there from the start.
        for (int32_t k = 0; k < w.odkud; ++k) {
            w.x += dxrect[st.data[size_t(k)] & 7];
            w.y += dyrect[st.data[size_t(k)] & 7];
        }
        // The first fade takes at least 20 steps and leaves at least 20 of the stretch: a stretch
        // of 41 gives m = 21 and a fade of 20 or 21, one of 60 or more a fade of 20 to 40. The max
        // matters only for stretches that are rejected below.
        const int32_t m = std::min(w.kam - w.odkud - 20, maxfade);
        w.nfadefazi = rand_voda(std::max(0, m - 19)) + minfade;
        w.fadefaze = 0;
        w.snimek1 = 0;
        w.snimek2 = rand_voda(6) + 1;
        if (w.kam - w.odkud > maxfade) {
            w.pozice = w.odkud;
            w.zbytek = 0;
            return;
        }
    }
    // No stretch found this time: the wave waits (past its end) and is placed again next tick.
    w.odkud = w.kam = 0;
    // A position past kam makes zpracuj_tekoucivlnku place the wave again, and with both pictures
    // 0 it stays invisible until then.
    w.pozice = 1;
    w.snimek1 = w.snimek2 = 0;
}

void zpracuj_tekoucivlnku(int32_t j) {
    ttekoucivlnka& w = tekoucivlnky[size_t(j)];
    if (w.proudnice < 1 || w.proudnice > nproud || w.pozice > w.kam) return vytvor_tekoucivlnku(j);
    const tproudnice& st = proud[size_t(w.proudnice)];
    // A tick adds 32 to 122 units and a step costs 64. At speed 0 a wave moves about every second
    // tick, at speed 15 nearly two steps a tick; the remainder is carried over.
    w.zbytek += (st.data[size_t(w.pozice)] >> 4) * koefrychlost_vody + minrychlost_vody;
    while (w.zbytek > rychlost_vody && w.pozice <= w.kam) {
        const uint8_t step = st.data[size_t(w.pozice)];
        w.x += dxrect[step & 7];
        w.y += dyrect[step & 7];
        ++w.pozice;
        w.zbytek -= rychlost_vody;
        ++w.fadefaze;
        // The fade is complete, so the new picture becomes the old one. With fewer than 40 steps
        // left the wave fades to nothing over exactly those steps: at 70 of 100 the last fade
        // takes 30 and ends at kam.
        if (w.fadefaze == w.nfadefazi && w.pozice < w.kam) {
            w.snimek1 = w.snimek2;
            w.fadefaze = 0;
            if (w.kam - w.pozice < maxfade) {
                w.snimek2 = 0;
                w.nfadefazi = w.kam - w.pozice;
            } else {
                w.snimek2 = rand_voda(5) + 1;
                // The draw gives 1 to 5, and a repeat of the current picture becomes 6, so a fade
                // between two pictures always changes the picture.
                if (w.snimek2 == w.snimek1) w.snimek2 = 6;
                w.nfadefazi = rand_voda(21) + minfade;
            }
        }
    }
    if (w.pozice > w.kam) vytvor_tekoucivlnku(j);
}

void water_do_animation() {
    // Without a long enough stream, each placement would use up all its attempts in vain, every
    // tick.
    if (nproud <= 0 || !any_long_stream()) return;
    const int32_t wanted = std::min(wave_settings().count, maxtekoucichvlnek);
    if (ntekoucichvlnek > wanted)
        ntekoucichvlnek = wanted;
    else
        while (ntekoucichvlnek < wanted)
            vytvor_tekoucivlnku(++ntekoucichvlnek);
    for (int32_t j = 1; j <= ntekoucichvlnek; ++j)
        zpracuj_tekoucivlnku(j);
}

TRect rp_water_get_vlnka_rect(int32_t wave) {
    return place_of(wave, get_it_obj()).rect;
}

void rp_water_draw_vlnka(tlayer* layer, int32_t wave) {
    const TWaveDraw d = place_of(wave, layer);
    // A null layer gives a nil rectangle, so that test has to come before the layer is read.
    if (is_nilrect(d.rect) || !layer->surface || layer->zpitch == 0) return;
    const TWaveSettings s = wave_settings();
    const int32_t tr = s.colour & 0xFF, tg = (s.colour >> 8) & 0xFF, tb = (s.colour >> 16) & 0xFF;
    for (int32_t y = d.rect.Top; y < d.rect.Bottom; ++y) {
        uint16_t* row = layer->row(y);
        const uint16_t* zrow = layer->zrow(y);
        for (int32_t x = d.rect.Left; x < d.rect.Right; ++x) {
            if (zrow[x] < 0x4000) continue;
            const int32_t fx = d.fx + x - d.rect.Left, fy = d.fy + y - d.rect.Top;
            const int32_t p1 = frame_value(d.pic1, fx, fy), p2 = frame_value(d.pic2, fx, fy);
            // Darker frame bytes tint more strongly, and 0 or a missing frame adds nothing. Bytes
            // 155 and 55 with r = 63 give 100 * 192 + 200 * 63 = 31800, which a divisor of 3 turns
            // into a strength of 41 out of 255.
            int32_t a = 0;
            if (p1 > 0) a += (255 - p1) * (255 - d.r);
            if (p2 > 0) a += (255 - p2) * d.r;
            const int32_t b = std::min(a / s.koef / 255, 255);
            if (b == 0) continue;
            const uint16_t p = row[x];
            // Each channel is widened to 8 bits, mixed, and shifted back by 8 bits for the weights
            // plus the bits it was widened by. Red 16 becomes 128; with tint 208 at strength 41 it
            // is (128 * 214 + 208 * 41) >> 11 = 17.
            if (PixForm565) {
                const int32_t r = ((((p >> 11) & 31) << 3) * (255 - b) + tr * b) >> 11;
                const int32_t g = ((((p >> 5) & 63) << 2) * (255 - b) + tg * b) >> 10;
                const int32_t bl = (((p & 31) << 3) * (255 - b) + tb * b) >> 11;
                row[x] = uint16_t(r << 11 | g << 5 | bl);
            } else {
                const int32_t r = ((((p >> 10) & 31) << 3) * (255 - b) + tr * b) >> 11;
                const int32_t g = ((((p >> 5) & 31) << 3) * (255 - b) + tg * b) >> 11;
                const int32_t bl = (((p & 31) << 3) * (255 - b) + tb * b) >> 11;
                // The top bit is not part of a colour in this format and is kept as it was.
                row[x] = uint16_t((p & 0x8000) | r << 10 | g << 5 | bl);
            }
        }
    }
}

void water_draw_animation() {
    if (nproud <= 0) return;
    for (int32_t j = 1; j <= ntekoucichvlnek; ++j) {
        const TRect r = rp_water_get_vlnka_rect(j);
        if (!is_nilrect(r)) draw_backup_wave_(j, r);
    }
}

} // namespace kelm

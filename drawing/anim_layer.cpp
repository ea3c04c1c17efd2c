// The animation layer (see anim_layer.h).
#include "drawing/anim_layer.h"

#include "core/diag/debug_log.h"
#include "core/startup/settings_files.h"
#include "drawing/object_layer.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_overlays.h"
#include "map/face_portrait.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/anim_list.h"
#include "pictures/colour_formats.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/display_texts.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <algorithm>

namespace kelm {

namespace U_anim {
// Collects the frame's changing drawings in one backup list and paints them over the object layer.
// anim_prepare runs the frame: it empties the list, binds it to the layer, lets the stages queue
// their items, saves the pixels below and then paints; anim_undo puts those pixels back before the
// next frame. The draw_backup functions merely queue, and drop their item while there is no list,
// that is before anim_init and after anim_close. anim_tick moves the effects on separately,
// through the same set of hooks.
std::unique_ptr<TRegBack> RegBackup;
// Borrowed from the object layer and fetched again by each anim_prepare; not freed here.
tlayer* layer = nullptr;
std::string textik;
int32_t textik_del = 0, textik_x = 0, textik_y = 0;
} // namespace U_anim

using namespace U_anim;

TAnimStageHooks AnimStageHooks;

namespace {

constexpr int32_t kPortraitW = 80, kPortraitH = 100;
// The dialogue portrait's layer, made on first use.
PLayer portrait_layer;

// Calling an empty std::function throws, so an unset stage is skipped here. Hooks that take
// arguments are tested where they are called.
void call(const std::function<void()>& f) {
    if (f) f();
}

// The display form of a dialogue or display text: "^" becomes the colour escape "#C".
std::u16string caret_to_colour(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'^')
            out += u"#C";
        else
            out += c;
    }
    return out;
}

bool set_ready(const TPicSet* pic) {
    return pic && pic->GetPics_count() > 0;
}

// Ownership of the item passes to the list. RegBackup is not tested here; the callers have done
// so.
void add_item(std::unique_ptr<TRegBackItem> item) {
    RegBackup->Add(std::move(item));
}

// The hexes of the scan: rows from row0 over hdy, hdx + 1 hexes from the row's column offset.
template <typename F> void scan_hexes(int32_t row_margin, int32_t col_margin, F&& each) {
    // Rows are 18 pixels apart and columns 28. With mvr.y = 360 and a margin of 10 the scan starts
    // at row 10, ten rows above the view's first row, 20.
    const int32_t row0 = mvr.y / 18 - row_margin;
    for (int32_t ny = row0; ny <= row0 + mvr.hdy; ++ny) {
        // The column numbers move on by one every two rows, so the start follows the row: with
        // mvr.x = 280 and a margin of 10, row 20 starts at column 10 + 10 - 10 = 10.
        const int32_t col0 = (ny + 1) / 2 + mvr.x / 28 - col_margin;
        for (int32_t nx = col0; nx <= col0 + mvr.hdx; ++nx) {
            // The margins carry the scan over the map's edge, so this test must come before hexes
            // is indexed.
            if (invalid_hex(nx, ny)) continue;
            const thex& h = hexes[ny][nx];
            if (h.jedn && (h.kreslit & 2)) each(*h.jedn);
        }
    }
}

// The mouse text: letters from the last to the first, 10 pixels apart upwards, drifting.
void draw_textiky() {
    // Counted before the picture test, so the text runs out even when its pictures are missing.
    --textik_del;
    if (!set_ready(pg_textiky.get())) return;
    static constexpr struct {
        char letter;
        int32_t pid;
    } kLetters[] = {{'L', 1}, {'D', 2}, {'R', 3}, {'s', 4}, {'c', 5}, {'a', 6}};
    int32_t y = textik_y - mvr.y;
    for (size_t i = textik.size(); i-- > 0;) {
        for (const auto& l : kLetters)
            if (l.letter == textik[i])
                draw_backup_pic_(textik_x - mvr.x, y, pg_textiky.get(), nullptr, l.pid);
        // Outside the letter search, so an unknown letter leaves a 10-pixel gap.
        y -= 10;
    }
    // The drift is in map pixels, so the text stays with the map when the view scrolls. Over the
    // default 20 frames it moves 20 right and 40 up.
    textik_x += 1;
    textik_y -= 2;
}

} // namespace

void draw_backup_pic_(int32_t x, int32_t y, const TPicSet* pic, const uint16_t* pal, int32_t pid) {
    if (!RegBackup || !set_ready(pic) || pid < 0) return;
    auto item = RegBackup->GetFreeItem();
    item->ReCreate_pic(x, y, pal, pid, pic);
    add_item(std::move(item));
}

void draw_backup_picz_(int32_t x, int32_t y, int32_t z, const uint16_t* pal, int32_t pid,
                       const TPicSet* pic) {
    if (!RegBackup || !set_ready(pic)) return;
    auto item = RegBackup->GetFreeItem();
    item->ReCreate_picz(x, y, pal, pid, pic, z);
    add_item(std::move(item));
}

void draw_backup_pic_tr_(int32_t x, int32_t y, const TPicSet* pic, int32_t pid) {
    if (!RegBackup || !set_ready(pic)) return;
    auto item = RegBackup->GetFreeItem();
    item->ReCreate_pic_tr(x, y, pid, pic);
    add_item(std::move(item));
}

void draw_backup_pich_(int32_t x, int32_t y, const TPicSet* pic, const uint16_t* pal, int32_t pid) {
    if (!RegBackup || !set_ready(pic)) return;
    auto item = RegBackup->GetFreeItem();
    item->ReCreate_pich(x, y, pal, pid, pic);
    add_item(std::move(item));
}

void draw_backup_line_(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color) {
    // Both coordinates must match for a line to be dropped; level and upright lines pass.
    if (!RegBackup || (x0 == x1 && y0 == y1)) return;
    auto item = RegBackup->GetFreeItem();
    // The end point goes in as y1, then x1. Both are int32_t, so the compiler would not notice a
    // swap.
    item->ReCreate_Line(x0, y0, color, y1, x1);
    add_item(std::move(item));
}

void draw_backup_text_(int32_t x, int32_t y, uint16_t color, const std::u16string& text) {
    if (!RegBackup || text.empty()) return;
    auto item = RegBackup->GetFreeItem();
    item->ReCreate_Text(x, y, 0, text, color);
    add_item(std::move(item));
}

void draw_backup_wave_(int32_t wave, const TRect& r) {
    if (!RegBackup || is_nilrect(r)) return;
    auto item = RegBackup->GetFreeItem();
    item->ReCreate_Wave(wave, r);
    add_item(std::move(item));
}

void Mouse_textik(const std::string& letters, int32_t x, int32_t y, int32_t frames) {
    // There is one mouse text at a time; a new one replaces a text still drifting.
    textik = letters;
    textik_x = x;
    textik_y = y;
    textik_del = frames;
}

void anim_init() {
    RegBackup = std::make_unique<TRegBack>();
    layer = nullptr;
    call(AnimStageHooks.effects_init);
}

void anim_close() {
    // The list goes before the effects' closing hook runs, so anything that hook still draws
    // through the backup functions is dropped.
    RegBackup.reset();
    layer = nullptr;
    portrait_layer.reset();
    call(AnimStageHooks.effects_close);
}

void anim_initbefore() {
    // Ends a text left from the previous map; anim_drawsel looks at this counter alone.
    textik_del = 0;
    call(AnimStageHooks.effects_initbefore);
}

void anim_initmap() {
    call(AnimStageHooks.water_initmap);
    // The map's flies area, or (0, 0)-(2000, 2000) without one.
    TRect area = Rect(0, 0, 2000, 2000);
    // The area is set again on failure because the hook gets it by reference and may have written
    // to it.
    if (!AnimStageHooks.flies_area || !AnimStageHooks.flies_area(area))
        area = Rect(0, 0, 2000, 2000);
    if (AnimStageHooks.flies_start) AnimStageHooks.flies_start(area);
    if (AnimStageHooks.birds_start && map) AnimStageHooks.birds_start(map->maprect);
}

void anim_closemap() {}

void anim_resize() {
    // The saved pixels belong to the picture before the resize, so the items are dropped and not
    // undone.
    if (RegBackup) RegBackup->Clear();
}

void anim_tick() {
    const TAnimStageHooks& h = AnimStageHooks;
    if (EngineOptions.WaterAnimations) call(h.water_tick);
    TRect area;
    // Unlike anim_initmap, there is no fallback area here: without an area of the map's own the
    // flies do not tick.
    if (EngineOptions.Flyes && h.flies_area && h.flies_area(area)) call(h.flies_tick);
    call(h.explosions_tick);
    call(h.projectiles_tick);
    call(h.lasers_tick);
    call(h.time_lapser_tick);
    call(h.sparkles_tick);
    call(h.particles_tick);
    call(h.double_lasers_tick);
    call(h.warps_tick);
    if (EngineOptions.Birds) call(h.birds_tick);
}

void zasum_layer(tlayer* l) {
    if (!l || !l->surface) return;
    // Taking rand_sound(n) as 0 to n - 1, one call in a hundred shifts the whole picture's rows by
    // a further 2 to 4 pixels. This is drawn once per picture, the basic shift of 0 to 3 once per
    // row.
    const int32_t extra = rand_sound(100) == 0 ? 2 + rand_sound(3) : 0;
    for (int32_t y = 0; y < l->dy; ++y) {
        uint16_t* row = l->row(y);
        // Limited to the width, so that on a very narrow layer the copy does not start beyond the
        // row's end.
        const int32_t shift = std::min(rand_sound(4) + extra, l->dx);
        // The row moves left; its right end keeps its old pixels.
        std::copy(row + shift, row + l->dx, row);
        int32_t streak = 0;
        for (int32_t x = 0; x < l->dx; ++x) {
            bool noise = false;
            if (streak > 0) {
                noise = true;
                --streak;
            } else if (rand_sound(100) <= 4) {
                noise = true;
                // A streak is the starting pixel and up to 3 + 3 = 6 more. It does not run on into
                // the next row.
                streak = rand_sound(4) + rand_sound(4);
            }
            if (!noise) continue;
            // The three channels share a base of 80 to 143 and differ by at most 15, which keeps
            // the noise near grey. The highest value, 143 + 15 = 158, fits a byte.
            const int32_t m = 80 + rand_sound(64);
            const int32_t r = m + rand_sound(16), g = m + rand_sound(16), b = m + rand_sound(16);
            row[x] = rgb_to_hicolor(uint8_t(r), uint8_t(g), uint8_t(b));
        }
    }
}

void animtext_l_draw() {
    const TAnimStageHooks& h = AnimStageHooks;
    if (h.dialog_say) {
        // Sent even when the line is empty; the second argument then tells the receiver not to
        // show it.
        std::u16string said = lvypis_name + u"\r" + lvypis_text;
        h.dialog_say(caret_to_colour(said), !lvypis_text.empty());
    }
    if (!h.dialog_portrait) return;
    // Units are numbered from 1 to njednotek. A number outside that range, or an empty slot, gives
    // null and hides the portrait.
    TQVUnit* u = lxicht_jedn >= 1 && lxicht_jedn <= njednotek ? jednotky[lxicht_jedn] : nullptr;
    if (!u) {
        h.dialog_portrait(nullptr);
        return;
    }
    TQVHuman* human = as_human(u);
    if (!human) {
        h.dialog_portrait(nullptr);
        DebugLog(LOG_ENGINE, "Xicht: Keca neco jineho nez clovek!");
        return;
    }
    if (!portrait_layer) portrait_layer = create_layer(kPortraitW, kPortraitH, "L_XichtLayer");
    tlayer* p = portrait_layer.get();
    // The layer is kept between frames and still holds the last face and its static.
    clear_layer(p, 0);
    // The face goes first, since the eyebrows, eyes and mouth are drawn onto it. Without a face
    // the layer stays blank but can still get static.
    if (last_title_face && human->portret) {
        human->portret->Kresli(p);
        human->portret->Oboci(lxicht_oboci, p);
        human->portret->Oci(lxicht_oci, p);
        human->portret->Pusa(lxicht_pusa, p);
    }
    // Comes last, because the static shifts and covers what is already in the layer.
    if (last_title_radio) zasum_layer(p);
    h.dialog_portrait(p);
}

void anim_drawobj() {
    // scan_hexes reads hdx and hdy, so they must be set first, and anim_drawsel sets its own. With
    // idy = 600, hdy is 33 + 15 = 48: from ten rows above the view the scan ends five rows past
    // its 33.
    mvr.hdx = uint16_t(mvr.idx / 28 + 15);
    mvr.hdy = uint16_t(mvr.idy / 18 + 15);
    scan_hexes(10, 10, [](TQVUnit& u) {
        // Runs for every scanned unit; humans get nothing further in this pass.
        anim_draw_detect(u);
        if (TQVVehicle* v = as_vehicle(&u))
            anim_draw_auto(*v);
        else if (TQVBuilding* b = as_building(&u))
            anim_draw_budova(*b);
    });
}

void anim_drawsel() {
    mvr.hdx = uint16_t(mvr.idx / 28 + 9);
    mvr.hdy = uint16_t(mvr.idy / 18 + 13);
    // Markers, dialogue and display strings come before the units' overlays, the mouse text after
    // them.
    call(AnimStageHooks.markers_draw);
    animtext_l_draw();
    call(AnimStageHooks.display_strings);
    scan_hexes(2, 5, [](TQVUnit& u) {
        if (TQVHuman* h = as_human(&u))
            anim_draw_clovek_sel(*h);
        else if (TQVVehicle* v = as_vehicle(&u))
            anim_draw_vozidlo_sel(*v);
        else if (TQVBuilding* b = as_building(&u))
            anim_draw_budova_sel(*b);
    });
    if (textik_del > 0) draw_textiky();
}

void anim_prepare() {
    layer = get_it_obj();
    if (!layer || !RegBackup) return;
    const TAnimStageHooks& h = AnimStageHooks;
    // Clearing gives up the saved pixels, so anim_undo must have put back the last frame's before
    // this point.
    RegBackup->Clear();
    RegBackup->SetLayer(layer);
    // Stands outside the map test, so the animation list runs without a map too.
    animlist_go(layer);
    if (map) {
        if (EngineOptions.WaterAnimations) call(h.water_draw);
        anim_drawobj();
        call(h.shots_draw);
        call(h.time_lapser_draw);
        call(h.sparkles_draw);
        call(h.particles_draw);
        call(h.warps_draw);
        if (h.areas_draw) h.areas_draw(Rect(mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy));
        if (EngineOptions.Birds) call(h.birds_draw);
        anim_drawsel();
        if (AnimLayerHooks.mouse_draw) AnimLayerHooks.mouse_draw();
    }
    // Backup must come before Paint. The other way round it would save pixels already painted
    // over, and anim_undo would leave the old frame's drawings on the layer.
    RegBackup->Backup();
    RegBackup->Paint();
    // With nothing queued there is no rectangle to send to the screen.
    if (!RegBackup->Fitem_list.empty() && h.upload_rect) h.upload_rect(RegBackup->Frect);
}

void anim_undo() {
    if (RegBackup) RegBackup->Undo();
}

} // namespace kelm

// The animation layer (see anim_layer.h).
#include "drawing/anim_layer.h"

#include "drawing/effects_common.h"
#include "drawing/minimap.h"
#include "drawing/object_layer.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_overlays.h"
#include "drawing/water_waves.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/anim_list.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/unit_classes.h"

namespace kelm {

namespace U_anim {
std::unique_ptr<TRegBack> RegBackup;
tlayer* layer = nullptr;
std::string textik;
int32_t textik_del = 0, textik_x = 0, textik_y = 0;
} // namespace U_anim

using namespace U_anim;

namespace {

bool set_ready(const TPicSet* pic) {
    return pic && pic->GetPics_count() > 0;
}

void add_item(std::unique_ptr<TRegBackItem> item) {
    RegBackup->Add(std::move(item));
}

// The hexes of the scan: rows from row0 over hdy, hdx + 1 hexes from the row's column offset.
template <typename F> void scan_hexes(int32_t row_margin, int32_t col_margin, F&& each) {
    const int32_t row0 = mvr.y / 18 - row_margin;
    for (int32_t ny = row0; ny <= row0 + mvr.hdy; ++ny) {
        const int32_t col0 = (ny + 1) / 2 + mvr.x / 28 - col_margin;
        for (int32_t nx = col0; nx <= col0 + mvr.hdx; ++nx) {
            if (invalid_hex(nx, ny)) continue;
            const thex& h = hexes[ny][nx];
            if (h.jedn && (h.kreslit & 2)) each(*h.jedn);
        }
    }
}

// The mouse text: letters from the last to the first, 10 pixels apart upwards, drifting.
void draw_textiky() {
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
        y -= 10;
    }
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
    if (!RegBackup || (x0 == x1 && y0 == y1)) return;
    auto item = RegBackup->GetFreeItem();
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
    textik = letters;
    textik_x = x;
    textik_y = y;
    textik_del = frames;
}

void anim_init() {
    RegBackup = std::make_unique<TRegBack>();
    layer = nullptr;
    effects_init();
}

void anim_close() {
    RegBackup.reset();
    layer = nullptr;
    effects_close();
}

void anim_initbefore() {
    textik_del = 0;
    effects_clear();
}

void anim_initmap() {
    // A new map: the minimap takes its size and starts empty; the waves are placed anew.
    reset_minimap32();
    grwater_initmap();
    effects_initmap();
}

void anim_closemap() {}

void anim_resize() {
    if (RegBackup) RegBackup->Clear();
}

void anim_tick() {
    water_do_animation();
    effects_tick();
}

void anim_drawobj() {
    mvr.hdx = uint16_t(mvr.idx / 28 + 15);
    mvr.hdy = uint16_t(mvr.idy / 18 + 15);
    scan_hexes(10, 10, [](TQVUnit& u) {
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
    RegBackup->Clear();
    RegBackup->SetLayer(layer);
    animlist_go(layer);
    if (map) {
        anim_drawobj();
        // Water waves, then projectiles, explosions, lasers and warps.
        water_draw_animation();
        effects_draw();
        anim_drawsel();
        if (AnimLayerHooks.mouse_draw) AnimLayerHooks.mouse_draw();
    }
    RegBackup->Backup();
    RegBackup->Paint();
}

void anim_undo() {
    if (RegBackup) RegBackup->Undo();
}

} // namespace kelm

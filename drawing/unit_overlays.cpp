// Unit overlays (see unit_overlays.h).
#include "drawing/unit_overlays.h"

#include "core/diag/assertion.h"
#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/object_frame.h"
#include "drawing/object_layer.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_drawing.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_destruction.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/pic_registration.h"
#include "pictures/picset.h"
#include "rules/building_rules.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/rule_blocks.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/vehicle_rules.h"
#include "rules/vehicle_smoke.h"
#include "rules/world_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"

#include <string>

namespace kelm {

namespace {

// The selection sets in the loader's order: frames, people's, vehicles', buildings' bars, cargo,
// partner.
enum TSelSet : size_t {
    sel_ram = 0,
    sel_people = 1,
    sel_vehicle = 2,
    sel_building = 3,
    sel_box = 4,
    sel_partner = 5
};

// The state symbols among the markers: "logo_power_3" (a solar engine out of power),
// "logo_benzin", "logo_remote", "logo_weapon", and the detectors' "logo_biodetect" and
// "logo_sibdetect".
constexpr size_t kMarkPower3 = 12, kMarkBenzin = 13, kMarkRemote = 20, kMarkWeapon = 21,
                 kMarkBiodetect = 23, kMarkSibdetect = 24;
// Cargo boxes over a vehicle's frame, at most this many of all kinds.
constexpr int32_t kMaxCargoBoxes = 10;
// The depth of a vehicle's number digits: 200, tested but not written.
constexpr int32_t kNumberDepth = -200;

const TPicSet* set(TSelSet s) {
    return pg_selekce[s].get();
}

const uint16_t* pal(TSelSet s) {
    return pp_selekce[s] ? pp_selekce[s]->data() : nullptr;
}

void pic(TSelSet s, int32_t x, int32_t y, int32_t pid) {
    draw_backup_pic_(x, y, set(s), pal(s), pid);
}

void check_health(const TQVUnit& u) {
    if (u.health < 0 || u.health > u.maxhealth)
        AssertionFailure("(obj.health>=0) and (obj.health<=obj.maxhealth) " +
                             std::to_string(u.health) + "/" + std::to_string(u.maxhealth),
                         __FILE__, __LINE__);
}

bool is_active(const TQVUnit& u) {
    return ActiveUnit == &u;
}

bool selected_by_other(const TQVUnit& u) {
    return (u.selected == 1 && u.SelectedCount > 1) || (u.selected == 0 && u.SelectedCount > 0);
}

int32_t frame(int32_t h, int32_t first, bool active) {
    return h + first + (active ? 0 : 1);
}

int32_t animated(const TPicSet* s, int32_t step) {
    const int32_t n = s ? s->GetPics_count() : 0;
    return n > 0 ? step % n + 1 : -1;
}

// A state symbol animated by the game tick: picture ((tick + 20) div 4) mod count + 1.
void symbol(size_t mark, int32_t x, int32_t y) {
    const TPicSet* s = pg_znacky[mark].get();
    draw_backup_pic_(x, y, s, nullptr, animated(s, int32_t((tick + 20) / 4)));
}

// The cargo boxes: kinds 4, 1, 2, 3, a box for each tenth (rounded) of the kind's share.
void draw_cargo(const TQVVehicle& v, int32_t x, int32_t y) {
    int32_t j = 0;
    for (int32_t kind : {4, 1, 2, 3}) {
        const int32_t n = (GetCargoPercent2(v, kind) + 5) / 10;
        for (int32_t i = 0; i < n && j < kMaxCargoBoxes; ++i, ++j)
            pic(sel_box, x + 3 * j - 14, v.maxfuel > 0 ? y - 15 : y - 18, kind);
    }
}

// The number a script gave a vehicle (`cislicko`, below 1 none), in the digit glyphs (picture
// d + 1 for digit d) 10 pixels above the frame, at depth 200 without writing it (a negative
// depth), so over the units without hiding what is drawn later. Above 99 the tens
// digit is always shown, so that 105 reads "1", "0", "5" and not "15".
void draw_number(const TQVVehicle& v, int32_t x, int32_t y) {
    const int32_t n = v.cislicko;
    if (n < 1) return;
    const uint16_t* p = pp_dummy_chars[1] ? pp_dummy_chars[1]->data() : nullptr;
    auto digit = [&](int32_t dx, int32_t d) {
        draw_backup_picz_(x + dx, y - 10, kNumberDepth, p, d + 1, pg_dummy_chars.get());
    };
    const int32_t r = n % 100;
    if (n > 99) digit(-8, (n / 100) % 10);
    if (r > 9 || n > 99) {
        digit(0, r / 10);
        digit(8, r % 10);
    } else {
        digit(0, r);
    }
}

// The occupants' mini bars of a building: three in the first row, the rest in the second.
void draw_occupants(const TQVBuilding& b, int32_t x0, int32_t y0, int32_t h) {
    TQVUnit* chosen[maxuvnitr];
    int32_t n = 0;
    for (int32_t no = 1; no <= njednotek && n < maxuvnitr; ++no)
        for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i)
            if (b.uvnitr[size_t(i)] && b.uvnitr[size_t(i)] == jednotky[no] &&
                jednotky[no]->selected > 0)
                chosen[n++] = jednotky[no];
    if (n == 0) return;
    const TPic* first = set(sel_ram) ? set(sel_ram)->GetPic(1) : nullptr;
    const int32_t w = (first ? first->dx : 0) + 2;
    for (int32_t row = 0; row < 2; ++row) {
        const int32_t begin = row == 0 ? 0 : 3, count = row == 0 ? std::min(n, 3) : n - 3;
        const int32_t offset = row == 0 ? 9 : 17;
        for (int32_t k = 0; k < count; ++k) {
            TQVUnit* o = chosen[begin + k];
            if (!as_human(o))
                AssertionFailure("v budove je neco co neni clovek!", __FILE__, __LINE__);
            const int32_t x = x0 - ((count - 1) * w) / 2 + k * w;
            pic(sel_people, x, y0 - offset,
                bar_picture(o->health, o->maxhealth, c_selhp_peoplesize));
            pic(sel_ram, x - 1, y0 - offset - 5, frame(h, 1, is_active(*o)));
        }
    }
}

} // namespace

int32_t bar_picture(int32_t v, int32_t m, int32_t w) {
    if (m <= 0) return 1;
    return int32_t((int64_t(v) * w + m - 1) / m + 1);
}

bool unit_hostile(const TQVUnit& u) {
    return ktery_hrac >= 0 && ktery_hrac <= 9 && u.strana <= 9 &&
           attitudes[size_t(ktery_hrac)][u.strana] == 2;
}

bool overlay_shown(const TQVUnit& u) {
    if (FrameHooks.ingame_video && FrameHooks.ingame_video()) return false;
    if (const_cast<TQVUnit&>(u).ShowHPBar() || u.selected > 0) return true;
    if (u.Flash <= 0) return false;
    const int32_t g = viewing_fog_group();
    const bool seen = g >= 0 && g < 10 && u.kdokolikvidi[size_t(g)] > 0;
    return seen && u.strana != ktery_hrac && u.strana_postrelila >= 0 && ktery_hrac >= 0 &&
           ktery_hrac <= 9 && attitudes[size_t(ktery_hrac)][size_t(u.strana_postrelila)] == 1;
}

void anim_draw_sel_cross(int32_t x, int32_t y) {
    pic(sel_partner, x, y - 10, 1);
}

void anim_draw_clovek_sel(TQVHuman& h) {
    check_health(h);
    const tdefclass& c = defhumans.classes[size_t(std::min<int32_t>(h.povolani, maxclasses))];
    const int32_t x = h.draw_x - mvr.x + c.sel_ox, y = h.draw_y - mvr.y + c.sel_oy;
    const int32_t off = unit_hostile(h) ? 22 : 0;
    if (overlay_shown(h)) {
        pic(sel_people, x, y,
            bar_picture(h.health, h.maxhealth, c_selhp_peoplesize) + (h.Slept > 0 ? 21 : 0));
        pic(sel_ram, x - 1, y - 5, frame(off, 1, is_active(h)));
    }
    if (last_title_ident != -1 && last_title_unit == h.cislo && pg_talk) {
        const int64_t t = FrameHooks.time_tick ? int64_t(FrameHooks.time_tick()) : 0;
        draw_backup_pic_(x + 5, y - 28, pg_talk.get(), nullptr,
                         animated(pg_talk.get(), int32_t(t / 8)));
    }
    if (selected_by_other(h)) anim_draw_sel_cross(x, y);
}

void anim_draw_vozidlo_sel(TQVVehicle& v) {
    check_health(v);
    const auto& chassis = defvehicles.chassis[size_t(std::min<int32_t>(v.podvozek, maxchassis))];
    int32_t x = v.draw_x - mvr.x + chassis.sel_ox, y = v.draw_y - mvr.y + chassis.sel_oy;
    if (v.zbran > 0) {
        const auto& w = defvehicles.weapons[size_t(std::min<int32_t>(v.zbran, maxweapons))];
        x += w.sel_ox;
        y += w.sel_oy;
    }
    if (v.typ_vozidla == typvozidla_zvire && v.driver) y -= 15;
    const int32_t off = unit_hostile(v) ? 22 : 0;
    if (overlay_shown(v)) {
        const bool driver = v.driver != nullptr, fuel = v.maxfuel > 0,
                   cargo = IsWeaponCargo(v.zbran);
        pic(sel_ram, x + 1, y - 9,
            3 + (cargo ? 2 : 0) + (fuel ? 4 : 0) + (driver ? 8 : 0) + off + (is_active(v) ? 0 : 1));
        pic(sel_vehicle, x, y, bar_picture(v.health, v.maxhealth, c_selhp_vehiclesize));
        if (driver)
            pic(sel_people, x, y - 4,
                bar_picture(v.driver->health, v.driver->maxhealth, c_selhp_peoplesize));
        if (fuel) {
            const int32_t fuel_pic = int32_t(int64_t(v.fuel) * 40 / v.maxfuel);
            pic(sel_vehicle, x, y + 3, fuel_pic + (v.motor == 1 ? 42 : 83));
        }
        if (cargo) draw_cargo(v, x, y);
    }
    if (v.out_of_fuel && unit_visible_to_player(v) && (ktery_hrac == 0 || ktery_hrac == v.strana)) {
        if (v.motor == 2) {
            const TPicSet* s = pg_znacky[kMarkPower3].get();
            draw_backup_pic_(x, y, s, nullptr, animated(s, int32_t(tick / 8)));
        } else if (v.motor == 1) {
            symbol(kMarkBenzin, x, y);
        }
    }
    if (v.controler == 2 && !v.Remote_driver && v.strana == ktery_hrac &&
        v.FActivity != act_factory_leave)
        symbol(kMarkRemote, x, y);
    draw_number(v, x, y);
    if (selected_by_other(v)) anim_draw_sel_cross(x, y);
}

void anim_draw_budova_sel(TQVBuilding& b) {
    check_health(b);
    const bool known = b.druh < defbuildings.buildings.size();
    const tdefbuilding* def = known ? &defbuildings.buildings[b.druh] : nullptr;
    const int32_t x = b.draw_x - mvr.x + (def ? def->sel_ox : 0);
    const int32_t y = b.draw_y - mvr.y + (def ? def->sel_oy : 0);
    const bool small = def && def->flek_type == 1;
    const int32_t off = unit_hostile(b) ? 22 : 0;
    if (overlay_shown(b)) {
        const int32_t a = b.FActivity;
        const bool extension = def && def->pristavek;
        bool working = a == act_build || a == act_recycle ||
                       ((a == act_factory_construct || a == act_research) && !extension);
        if (small && a == act_wait_for_weapon) working = true;
        const bool active = is_active(b);
        const int32_t phases = b.nfazi > 0 ? b.nfazi : 1;
        if (!small) {
            pic(sel_ram, x, y - 2, frame(off, working ? 21 : 19, active));
            if (working) pic(sel_building, x, y + 4, b.faze * 80 / phases + 82);
            pic(sel_building, x, y, bar_picture(b.health, b.maxhealth, c_selhp_buildsize));
        } else {
            pic(sel_ram, x, y - 2, frame(off, working ? 7 : 3, active));
            if (working) pic(sel_vehicle, x - 1, y + 10, b.faze * 40 / phases + 42);
            pic(sel_vehicle, x - 1, y + 7, bar_picture(b.health, b.maxhealth, c_selhp_vehiclesize));
        }
        if (b.nuvnitr > 0) draw_occupants(b, x, y, off);
    }
    const int32_t kind = get_kind(b.druh);
    if (b.strana == ktery_hrac && (kind == bud_bunker || kind == bud_turret) && b.zbran == 0 &&
        b.FActivity != act_build && b.FActivity != act_wait_for_weapon)
        symbol(kMarkWeapon, x, y);
    if (unit_visible_to_player(b) && !b.bname.empty()) {
        const uint32_t c = b.strana <= maxsides ? defsides.sides[b.strana].color : 0;
        draw_backup_text_(
            x, y,
            rgb_to_hicolor(uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)),
            Get_Bname(b.bname));
    }
    if (selected_by_other(b)) anim_draw_sel_cross(x, y);
}

void anim_draw_detect(TQVUnit& u) {
    if (unit_visible_to_player(u)) return;
    const TPicSet* s = u.UnitDetected == 1   ? pg_znacky[kMarkBiodetect].get()
                       : u.UnitDetected == 2 ? pg_znacky[kMarkSibdetect].get()
                                             : nullptr;
    if (!s) return;
    update_draw_xyz(u);
    draw_backup_pic_(u.draw_x - mvr.x, u.draw_y - mvr.y - 10, s, nullptr,
                     animated(s, int32_t((tick + 20) / 4)));
}

void anim_draw_auto(TQVVehicle& v) {
    if (invalid_hex(v.xs, v.ys))
        AssertionFailure("neplatne hexy u obj.cislo:" + std::to_string(v.cislo), __FILE__,
                         __LINE__);
    if (!unit_visible_to_player(v)) return;
    if (v.typ_vozidla != typvozidla_zvire && v.umira != 0 && v.maxhealth > 0 &&
        int64_t(v.health) * 1000 / v.maxhealth <= 250) {
        const TPicSet* fire = pg_ohen_plamen.get();
        draw_backup_pic_(v.draw_x - mvr.x, v.draw_y - mvr.y - 45, fire, nullptr,
                         animated(fire, std::abs(v.umira) / 3));
    }
    if (v.kour) kresli_kour(*v.kour);
}

void kresli_kour(const tkour& k) {
    // Indices from a damaged record are not walked: the ring holds 0..14.
    if (k.begi >= cmax_kour || k.endi >= cmax_kour) return;
    for (int32_t i = k.endi; i != k.begi;) {
        i = (i + cmax_kour - 1) % cmax_kour;
        const tkourprvek& p = k.prvky[size_t(i)];
        if (p.anim <= 0 || p.typ < 1 || p.typ > 3) continue;
        draw_backup_pic_(p.xr / 100 - mvr.x, p.yr / 100 - mvr.y - 23, pg_kour[p.typ].get(), nullptr,
                         p.anim);
    }
}

void anim_draw_budova(TQVBuilding& b) {
    const TRegPic* rp = b.draw_rp;
    if (!rp || !rp->ignore_alpha) return;
    for (const auto& item : rp->pic_list)
        if (item->pic_type == 'A')
            draw_backup_picz_(item->x - mvr.x, item->y - mvr.y, item->z, item->pal,
                              int32_t(item->pid), item->picset);
}

} // namespace kelm

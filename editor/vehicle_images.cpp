// Pictures of single vehicles.
#include "editor/vehicle_images.h"

#include "drawing/kind_palettes.h"
#include "drawing/sprite_tables.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_palettes.h"
#include "drawing/unit_sprites.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "pictures/colour_formats.h"
#include "pictures/shrink.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace kelm {

// Each picture starts as a temporary unit built from part numbers, drawn into the one shared
// vehicle image layer, pasted into a 16-bit bitmap and then destroyed again. The portraits go
// through the same path twice, once for the box that centres the vehicle and once for the picture
// itself. The layer and these five switches are global, so a drawing must be pasted out before the
// next one starts, and whoever changes a switch has to put it back.
bool render_wheels = true, render_chassis = true, render_weapon = true, render_control = true,
     render_engine = true;

namespace {

constexpr int32_t image_width = 200, image_height = 150;
constexpr int32_t anchor_x = 100, anchor_y = 100, anchor_z = 34;
// The rules' reason for a weapon of another nation.
constexpr int32_t reason_foreign_weapon = 482;

// A null palette is passed on as null, which makes draw() leave the part out.
const uint16_t* pal_of(const TUnitPalette* p) {
    return p ? p->data() : nullptr;
}

void draw(tlayer* layer, const TPicSet* set, int32_t pic, const uint16_t* pal, int32_t x, int32_t y,
          int32_t z) {
    // Picture numbers count from 1. A part whose set, palette or picture is absent is skipped, so
    // the rest of the vehicle still appears.
    if (!set || !pal || pic < 1 || pic > set->GetPics_count()) return;
    set->draw_picz(layer, x, y, pic, pal, z);
}

// Tables indexed by a computed part number can have gaps or end early; both come back as null,
// which draw() accepts. The index is 64-bit so that the products of the callers are range-checked
// before they are narrowed.
template <typename Table> const TPicSet* set_at(const Table& table, int64_t i) {
    return i >= 0 && i < int64_t(table.size()) ? table[size_t(i)].get() : nullptr;
}

// Numbers of at least two digits.
std::string two(int32_t n) {
    // Sixteen bytes hold any 32-bit number with its sign. The format pads but does not cut: 7
    // gives "07" and 123 stays "123".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The count of the rules is capped by the table's size before the name is read; an entry with an
// empty name counts as absent.
bool chassis_exists(int32_t c) {
    return c >= 1 && c <= std::min(nchassis, maxchassis) &&
           !defvehicles.chassis[size_t(c)].name.empty();
}

// The range test must come first because the nation is read from the chassis table. The result
// occupies a place in the unit table until the caller hands it to free_vehicle(), together with
// the value njednotek had before this call.
TQVVehicle* make_vehicle(int32_t chassis, int32_t engine, int32_t control, int32_t weapon) {
    if (chassis < 1 || chassis > maxchassis) return nullptr;
    tvehiclecreate r;
    r.unitcr.ncislo = 0;
    r.unitcr.nplaced = false;
    r.unitcr.side = 0;
    r.unitcr.nnat = defvehicles.chassis[size_t(chassis)].nation;
    r.chas = chassis;
    r.eng = engine;
    r.con = control;
    r.weap = weapon;
    r.nbuderidic = nullptr;
    return create_vehicle(r);
}

// A vehicle made for a picture leaves no trace: its number is given back when it was the
// highest (the unit list would show an empty place for it otherwise).
void free_vehicle(TQVVehicle* v, int32_t count_before) {
    TQVUnit* u = v;
    destroy_unit(u, false);
    // With 12 units before, a vehicle that took number 13 leaves an empty place 13 and the count
    // returns to 12. If it filled a gap lower down, the count never rose and the loop does
    // nothing. An occupied place stops it.
    while (njednotek > count_before && !jednotky[njednotek])
        --njednotek;
}

// The 16-bit background value a picture over fuchsia leaves.
uint16_t fuchsia16() {
    return rgb_to_hicolor(255, 0, 255);
}

} // namespace

tlayer* get_vehicle_image_layer() {
    return vehicle_image_layer.get();
}

// Both clears come before the checks on the chassis, so a vehicle that cannot be drawn leaves a
// plain background and not the previous picture. The parts then follow in the order wheels,
// chassis, control, engine, weapon, each with its own depth.
void draw_vehicle_image_colour(const TQVVehicle& v, uint8_t r, uint8_t g, uint8_t b) {
    tlayer* layer = get_vehicle_image_layer();
    if (!layer) return;
    // The depths of the previous vehicle would otherwise still take part in the drawing of this
    // one.
    clear_layer_zbuffer(layer, 0);
    clear_layer(layer, rgb_to_hicolor(r, g, b));
    const int32_t c = v.podvozek;
    if (c < 1 || c > maxchassis) return;
    const TPicSet* body = pg_npodv[size_t(c)].get();
    const TPic* pic = body && body->GetPics_count() >= 20 ? body->GetPic(20) : nullptr;
    if (!pic || !pic->get_spec() || pic->get_spec_size() <= 0) return;
    // The points belong to chassis picture 20. For ordinary chassis, index 1 is the weapon, 2 to 7
    // the wheels and 8 the control; chassis 25 uses the same array differently, as its branch
    // below shows.
    std::array<tpoint3, 9> pts{};
    read_points(body, 20, pts.data(), 9);
    const tdefchassis& ch = defvehicles.chassis[size_t(c)];
    // Chassis 25 has turret points where others have wheel points, so its wheels are not drawn.
    // The limit of 6 keeps the wheel index k + 1 at 7 or less, clear of the control point at 8.
    if (render_wheels && c != 25)
        for (int32_t k = 1; k <= std::min(ch.nwheels, 6); ++k) {
            const int32_t w = ch.wheels[size_t(k)];
            if (w < 1 || w > maxwheels) continue;
            const TPicSet* wheel = pg_kola[size_t(w)].get();
            // The wheel picture has a reference point of its own. Subtracting it puts that point
            // on the chassis' wheel point: with 12 on the chassis and 5 on the wheel, x becomes
            // 100 + 12 - 5 = 107.
            tpoint3 hub{};
            read_points(wheel, 20, &hub, 1);
            const tpoint3& at = pts[size_t(k) + 1];
            draw(layer, wheel, 20, pp_kola[size_t(w)] ? pp_kola[size_t(w)]->data() : nullptr,
                 anchor_x + at.x - hub.x, anchor_y + at.y - hub.y, anchor_z + at.z - hub.z);
        }
    if (render_chassis)
        draw(layer, body, c == 31 ? 291 : 20, pal_of(v.podvpal), anchor_x, anchor_y, anchor_z);
    // This chassis is finished inside the branch: it returns before the control, engine and
    // ordinary weapon steps, whose point indexes would not fit it.
    if (c == 25) {
        // After the pair: the weapon point, then the six turrets' points.
        const tpoint3& wp = pts[0];
        if (v.zbran >= 1 && v.zbran <= maxweapons)
            draw(layer, pg_zbrane[v.zbran].get(), 20, pal_of(v.zbranpal), anchor_x + wp.x,
                 anchor_y + wp.y, anchor_z + wp.z);
        // Point numbers counted from 1, hence the - 1 where they are used. The last two are
        // swapped: turret 5 sits on point 7 and turret 6 on point 6.
        static constexpr std::array<size_t, 6> turret_point = {2, 3, 4, 5, 7, 6};
        for (size_t k = 0; k < 6; ++k) {
            // The turrets are stored from index 1, and each is a vehicle with its own weapon and
            // palette. A missing turret is passed over.
            const TQVVehicle* t = v.BehemothWeapons[k + 1];
            if (!t || t->zbran < 1 || t->zbran > maxweapons) continue;
            const tpoint3& at = pts[turret_point[k] - 1];
            const int32_t facing = ((t->WeaponDirection + 20) % 36 + 36) % 36;
            draw(layer, pg_zbrane[t->zbran].get(), facing, pal_of(t->zbranpal), anchor_x + at.x,
                 anchor_y + at.y, anchor_z + at.z);
        }
        return;
    }
    const tpoint3& weapon_point = pts[1];
    const tpoint3& control_point = pts[8];
    // Vehicle type 3 gets no control picture. The sets lie in rows of five per chassis, so chassis
    // 4 with control 2 is entry 22.
    if (render_control && ch.vehicle_type != 3 && v.controler >= 1 && v.controler <= maxcontrols) {
        const TPicSet* set = set_at(pg_rizeni, int64_t{c} * 5 + v.controler);
        // Only controls with the value 36 are placed on the chassis' control point; the others are
        // drawn from the same origin as the chassis.
        if (ch.anim_control[v.controler] == 36)
            draw(layer, set, 20, pal_of(v.rizenipal), anchor_x + control_point.x,
                 anchor_y + control_point.y, anchor_z + control_point.z);
        else
            draw(layer, set, 20, pal_of(v.rizenipal), anchor_x, anchor_y, anchor_z);
    }
    // Rows of three per chassis: chassis 4 with engine 3 is entry 15.
    if (render_engine && v.motor >= 1 && v.motor <= maxengines)
        draw(layer, set_at(pg_motory, int64_t{c} * 3 + v.motor), 20, pal_of(v.motorpal), anchor_x,
             anchor_y, anchor_z);
    if (render_weapon && v.zbran >= 1 && v.zbran <= maxweapons) {
        // Weapons with base weapon 13 are moved by 20: since s is subtracted from y and added to
        // z, y grows by 20 while the depth falls by 20.
        const int32_t s = getBaseWeapon(v.zbran) == 13 ? -20 : 0;
        // Such a weapon has a separate set for each chassis, drawn from the chassis' origin
        // without the weapon point. Weapon 7 on chassis 12 is entry 712.
        if (defvehicles.weapons[v.zbran].modchassis)
            draw(layer, set_at(pg_modzbrane, int64_t{v.zbran} * 100 + c), 20, pal_of(v.zbranpal),
                 anchor_x, anchor_y - s, anchor_z + s);
        else
            draw(layer, pg_zbrane[v.zbran].get(), 20, pal_of(v.zbranpal), anchor_x + weapon_point.x,
                 anchor_y + weapon_point.y - s, anchor_z + weapon_point.z + s);
    }
}

void draw_vehicle_image(const TQVVehicle& vehicle) {
    draw_vehicle_image_colour(vehicle, 255, 0, 255);
}

TEdBitmap vehicle_image_bitmap(int32_t chassis, int32_t engine, int32_t control, int32_t weapon,
                               uint8_t r, uint8_t g, uint8_t b) {
    TEdBitmap bitmap(image_width, image_height, true);
    PWin win = win_from_bitmap(bitmap);
    // Taken before the vehicle exists, since free_vehicle() needs the old count to know how far it
    // may lower the new one.
    const int32_t count = njednotek;
    if (TQVVehicle* v = make_vehicle(chassis, engine, control, weapon)) {
        // The drawing reads the vehicle, so it comes before the release; the paste can follow
        // because the layer already holds the pixels.
        draw_vehicle_image_colour(*v, r, g, b);
        free_vehicle(v, count);
        if (tlayer* layer = get_vehicle_image_layer()) paste_layer2win(layer, win.get());
    }
    free_bitmap_win(win);
    return bitmap;
}

// Nation 2 with parts 14, 1, 2 and 27 gives "vehimg-a-14-01-02-27.bmp".
std::string vehicle_bmp_name(int32_t nation, int32_t chassis, int32_t engine, int32_t control,
                             int32_t weapon) {
    static const char* const letters[] = {"", "u-", "a-", "r-"};
    return std::string("vehimg-") + (nation >= 1 && nation <= 3 ? letters[nation] : "") +
           two(chassis) + "-" + two(engine) + "-" + two(control) + "-" + two(weapon) + ".bmp";
}

bool vehicle_combination_pictured(int32_t chassis, int32_t engine, int32_t control,
                                  int32_t weapon) {
    // These range tests guard the table reads below and the call into the rules.
    if (!chassis_exists(chassis) || engine < 1 || engine > std::min(nengines, maxengineslots) ||
        control < 1 || control > std::min(ncontrols, maxcontrols) || weapon < 1 ||
        weapon > std::min(nweapons, maxweapons))
        return false;
    if (defvehicles.weapons[size_t(weapon)].nation != defvehicles.chassis[size_t(chassis)].nation)
        return false;
    // It starts at 0, so a refusal that sets no reason still counts as pictured.
    int32_t reason = 0;
    return je_mozne_tohle_vozidlo(chassis, engine, control, weapon, reason) ||
           reason != reason_foreign_weapon;
}

// One bitmap and one window serve the whole run, which works because every drawing clears the
// layer first. The folder is joined to the name as it stands and must end with a separator.
int32_t export_vehicle_images(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    TEdBitmap bitmap(image_width, image_height, true);
    PWin win = win_from_bitmap(bitmap);
    int32_t written = 0;
    // Weapons start at 2, so weapon 1 gets no file here although vehicle_combination_pictured()
    // does not exclude it.
    for (int32_t c = 1; c <= std::min(nchassis, maxchassis); ++c)
        for (int32_t w = 2; w <= std::min(nweapons, maxweapons); ++w)
            for (int32_t e = 1; e <= std::min(nengines, maxengineslots); ++e)
                for (int32_t k = 1; k <= std::min(ncontrols, maxcontrols); ++k) {
                    if (!vehicle_combination_pictured(c, e, k, w)) continue;
                    const int32_t count = njednotek;
                    TQVVehicle* v = make_vehicle(c, e, k, w);
                    if (!v) continue;
                    draw_vehicle_image(*v);
                    if (tlayer* layer = get_vehicle_image_layer())
                        paste_layer2win(layer, win.get());
                    save_bmp24(folder + vehicle_bmp_name(defvehicles.chassis[size_t(c)].nation, c,
                                                         e, k, w),
                               bmp24_from_16(bitmap));
                    ++written;
                    free_vehicle(v, count);
                }
    free_bitmap_win(win);
    return written;
}

std::string vehicle_face_name(int32_t nation, int32_t chassis, int32_t engine, int32_t control,
                              int32_t weapon, const std::string& suffix) {
    // Unlike the bitmap names, nation 0 has a letter here.
    static const char* const letters[] = {"n-", "u-", "a-", "r-"};
    return std::string("vehimg-") + (nation >= 0 && nation <= 3 ? letters[nation] : "") +
           two(chassis) + "-" + two(engine) + "-" + two(control) + "-" + two(weapon) + suffix +
           ".png";
}

TBmp24 vehicle_face_picture(int32_t chassis, int32_t engine, int32_t control, int32_t weapon) {
    // The box of the wheels and the chassis alone, rows counted from the bottom.
    const std::array<bool, 5> saved = {render_wheels, render_chassis, render_weapon, render_control,
                                       render_engine};
    // The second rendering below must see the caller's switches again. As the box ignores them,
    // pictures of one vehicle with different parts switched on share the same position.
    render_weapon = render_control = render_engine = false;
    render_wheels = render_chassis = true;
    const TEdBitmap box = vehicle_image_bitmap(chassis, engine, control, weapon, 255, 0, 255);
    render_wheels = saved[0];
    render_chassis = saved[1];
    render_weapon = saved[2];
    render_control = saved[3];
    render_engine = saved[4];
    // The comparison is made on 16-bit values, converted by the same function that cleared the
    // layer, so untouched pixels match exactly.
    const uint16_t background = fuchsia16();
    int32_t left = image_width, right = -1, bottom = image_height, top = -1;
    for (int32_t y = 0; y < box.height; ++y)
        for (int32_t x = 0; x < box.width; ++x)
            if (box.row(y)[x] != background) {
                const int32_t from_bottom = box.height - 1 - y;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, from_bottom);
                top = std::max(top, from_bottom);
            }
    if (right < 0) left = right = bottom = top = 0; // nothing drawn: the picture's corner
    // Columns 60 to 139 give cx = 60 + 40 = 100 and no sideways shift. Rows 40 to 99 from the
    // bottom give cy = 70, so oy = 70 - 75 + 10 = 5 and the picture moves down 5 rows. The extra
    // 10 places ordinary vehicles a little below the middle; chassis 25 and 31 go without it.
    const int32_t cx = left + (right - left + 1) / 2;
    const int32_t cy = bottom + (top - bottom + 1) / 2;
    const TEdBitmap render = vehicle_image_bitmap(chassis, engine, control, weapon, 255, 0, 255);
    const int32_t ox = render.width / 2 - cx;
    const int32_t oy = cy - render.height / 2 + (chassis != 25 && chassis != 31 ? 10 : 0);
    TBmp24 out(image_width, image_height);
    // The shift uncovers edges that no source pixel reaches, so the whole picture is filled first.
    for (size_t i = 0; i < out.bgr.size(); i += 3) {
        out.bgr[i] = 255;
        out.bgr[i + 1] = 0;
        out.bgr[i + 2] = 255;
    }
    const TBmp24 colours = bmp24_from_16(render);
    for (int32_t y = 0; y < render.height; ++y)
        for (int32_t x = 0; x < render.width; ++x) {
            const int32_t tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
            // Background pixels are recognised in the 16-bit source and skipped, so the output
            // keeps the exact fill colour there whatever the conversion to 24 bits yields.
            if (render.row(y)[x] == background) continue;
            const uint8_t* c =
                colours.bgr.data() + (size_t(y) * size_t(render.width) + size_t(x)) * 3;
            std::copy(c, c + 3, out.pixel(tx, ty));
        }
    return out;
}

// Draws the portrait with vehicle_face_picture(), then either cuts out its middle or keeps it
// whole, and hands it to write_png. An empty result covers a skipped chassis, a used-up counter, a
// variant other than 0 in face mode, a missing writer and a failed write.
std::string
export_vehicle_face(const std::string& folder, int32_t variant, int32_t chassis, int32_t engine,
                    int32_t control, int32_t weapon, TVehicleFaceExport& run,
                    const std::function<bool(const std::string&, const TBmp24&)>& write_png) {
    if (chassis == 26) return {};
    // The replacement precedes the test below, so chassis 15 takes the fixed parts of 31 and
    // shares its counter.
    if (chassis == 15) chassis = 31;
    if (chassis == 25 || chassis == 31) {
        int32_t& count = run.counters[chassis == 25 ? 0 : 1];
        if (count >= 3) return {};
        ++count;
        // The parts passed in are overridden, so the file name built later carries these numbers
        // and not the caller's.
        weapon = chassis == 25 ? 59 : 61;
        control = chassis == 25 ? 3 : 4;
        engine = 3;
    }
    const TBmp24 picture = vehicle_face_picture(chassis, engine, control, weapon);
    // A chassis number outside the table is named as nation 0.
    const int32_t nation =
        chassis >= 1 && chassis <= maxchassis ? defvehicles.chassis[size_t(chassis)].nation : 0;
    const std::string name =
        vehicle_face_name(nation, chassis, engine, control, weapon, run.suffix);
    std::error_code ignored;
    if (run.face_mode) {
        // The margins are (200 - 150) / 2 = 25 columns and (150 - 120) / 2 = 15 rows, so columns
        // 25 to 174 and rows 15 to 134 are copied.
        TBmp24 face(150, 120);
        for (int32_t y = 0; y < face.height; ++y)
            std::copy(picture.bgr.data() + (size_t(y + 15) * size_t(image_width) + 25) * 3,
                      picture.bgr.data() + (size_t(y + 15) * size_t(image_width) + 175) * 3,
                      face.pixel(0, y));
        const std::string target = folder + "Faces/";
        std::filesystem::create_directories(target, ignored);
        if (variant != 0) return {};
        return write_png && write_png(target + name, face) ? target + name : std::string();
    }
    const std::string target = folder + "Faces_FullSize/";
    std::filesystem::create_directories(target, ignored);
    return write_png && write_png(target + name, picture) ? target + name : std::string();
}

// Each part has its own bit, so every combination gets a different suffix: all but the weapon give
// 1 + 2 + 8 + 16, "_27".
std::string vehicle_test_suffix(bool wheels, bool chassis, bool weapon, bool control, bool engine) {
    return "_" + std::to_string(int32_t(wheels) + 2 * int32_t(chassis) + 4 * int32_t(weapon) +
                                8 * int32_t(control) + 16 * int32_t(engine));
}

} // namespace kelm

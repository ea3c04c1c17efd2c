// The map view's overlay of editing aids.
#include "editor/overlay.h"

#include "core/archive/pak.h"
#include "core/archive/pak_stacks.h"
#include "editor/canvas.h"
#include "editor/draw_switches.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <cmath>
#include <cstring>

namespace kelm {

TOverlayText overlay_text_hook;
TEdBitmap overlay_bitmap;
PWin overlay_win;
PWin overlay_view_win;

namespace {

// Corner offsets at zoom 1, clockwise from the top: a hex is 28 pixels wide and 24 high. The
// tables below use the same index, so their orders must change together.
constexpr int32_t corner_dx[6] = {0, 14, 14, 0, -14, -14};
constexpr int32_t corner_dy[6] = {-12, -6, 6, 12, 6, -6};
// The node of corner i relative to the hex's centre node (column, row).
constexpr int32_t corner_node_dc[6] = {0, 1, 1, 0, -1, -1};
constexpr int32_t corner_node_dr[6] = {-1, 0, 1, 1, 0, -1};
// Neighbour i in hex columns and rows; it lies across the edge from corner i to corner i + 1.
constexpr int32_t neighbour_dc[6] = {0, 1, 1, 0, -1, -1};
constexpr int32_t neighbour_dr[6] = {-1, 0, 1, 1, 0, -1};

// A node outside the map counts as height 0, so hexes at the border can be drawn without a test in
// each caller.
int32_t node_height(int32_t col, int32_t row) {
    if (invalid_node(col, row)) return 0;
    return nodes[row][col].vyska;
}

// Hex (3, 2) has its centre at node (5, 6). On the flat map that is x = (5 - 1) * 14 = 56 and y =
// 6 * 12 - 5 * 6 - 6 = 36, the same as 28 * 3 - 14 * 2 and 18 * 2.
void centre_node(int32_t c, int32_t r, int32_t& col, int32_t& row) {
    col = 2 * c - r + 1;
    row = c + r + 1;
}

int32_t centre_height(int32_t c, int32_t r) {
    int32_t col = 0, row = 0;
    centre_node(c, r, col, row);
    return node_height(col, row);
}

bool flooded(const thex& h) {
    return h.vyska2 < h.hladina;
}

uint16_t pen(uint8_t r, uint8_t g, uint8_t b) {
    return canvas_colour(overlay_bitmap, r, g, b);
}

void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t p) {
    canvas_line(overlay_bitmap, x0, y0, x1, y1, p);
}

// The overlay at the view's size plus margins, with its two windows.
void size_overlay() {
    const int32_t w = int32_t(mvr.dx) + 2 * overlay_margin_x;
    const int32_t h = int32_t(mvr.dy) + 2 * overlay_margin_y;
    // Each redraw comes through here, so the bitmap is kept while size and pixel format are
    // unchanged.
    if (overlay_win && overlay_bitmap.width == w && overlay_bitmap.height == h &&
        overlay_bitmap.format565 == PixForm565)
        return;
    // The windows are laid over the bitmap's pixels, so they are released before the resize, the
    // inner one first, and made anew after it.
    free_bitmap_win(overlay_view_win);
    free_bitmap_win(overlay_win);
    overlay_bitmap.resize(w, h, PixForm565);
    overlay_win = win_from_bitmap(overlay_bitmap);
    overlay_view_win =
        create_subwin(*overlay_win, overlay_margin_x, overlay_margin_y, mvr.dx, mvr.dy);
}

// Calls visit(c, r) for every valid hex of the rows and columns the view covers.
template <class F> void for_visible_hexes(F&& visit) {
    for (int32_t r = mvr.hy; r <= mvr.hy + int32_t(mvr.hdy); ++r) {
        // Each row lies 14 pixels further left than the one above, so the first column moves on by
        // one every two rows. With hx = 0, row 4 starts at column 2 (x = 0) and row 5 at column 3
        // (x = 14).
        const int32_t first = (r + 1) / 2 + mvr.hx;
        for (int32_t c = first; c <= first + int32_t(mvr.hdx); ++c)
            if (!invalid_hex(c, r)) visit(c, r);
    }
}

// Steepness 5 and up gives a doubled red line, 3 and 4 an amber one, less a grey one; the flat
// view uses a single white line whatever the steepness. The second argument is the downward shift
// of the doubled line.
void slope_lines(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t steep, int32_t second,
                 bool flat) {
    uint16_t p = pen(192, 192, 192);
    int32_t count = 1;
    if (flat) {
        p = pen(255, 255, 255);
    } else if (steep >= 5) {
        p = pen(240, 64, 64);
        count = 2;
    } else if (steep >= 3) {
        p = pen(240, 192, 64);
    }
    line(x0, y0, x1, y1, p);
    if (count == 2) line(x0, y0 + second, x1, y1 + second, p);
}

void draw_hex_outline(int32_t c, int32_t r) {
    const thex& hex = hexes[r][c];
    // A zoom of 0 is taken as 1, because z is a divisor below.
    const int32_t z = mvr.zoom ? mvr.zoom : 1;
    // svah packs the steepness above a three-bit direction: 42 is steepness 5, direction 2. The
    // mark then runs from the middle of edge 2 (corners 2 and 3) to the middle of the opposite
    // edge (corners 5 and 0). Directions 6 and 7 name no edge and get no mark.
    const int32_t steep = hex.svah >> 3;
    const int32_t d = hex.svah & 7;
    const bool sloped = steep != 0 && d < 6;
    const int32_t d1 = (d + 1) % 6, d3 = (d + 3) % 6, d4 = (d + 4) % 6;
    int32_t col = 0, row = 0;
    centre_node(c, r, col, row);
    if (!vypnout_vysky) {
        int32_t cx = 0, cy = 0;
        if (z == 1) {
            cx = 28 * c - 14 * r - mvr.x + overlay_margin_x;
            cy = 18 * r - mvr.y + overlay_margin_y;
        } else {
            // The hex position and the view origin are divided separately, so the rounding of a
            // hex's position does not depend on the scroll and the grid keeps its shape while the
            // view moves.
            cx = (28 * c - 14 * r) / z - mvr.x / z + overlay_margin_x;
            cy = 18 * r / z - mvr.y / z + overlay_margin_y;
        }
        // Each corner is raised by the height of its own node. Neighbouring hexes share these
        // nodes, so their outlines meet on uneven ground.
        int32_t y[6];
        for (int32_t i = 0; i < 6; ++i)
            y[i] = hex_corner_y(i, col, row) / z;
        const int32_t h = node_height(col, row) / z;
        const uint16_t mark = pen(192, 192, 192);
        line(cx - 1, cy - h, cx + 2, cy - h, mark);
        line(cx, cy - h - 1, cx, cy - h + 2, mark);
        const uint16_t grid = z == 1 ? mark : pen(204, 204, 204);
        // Starting from corner 5 lets the six steps close the outline.
        int32_t px = cx + corner_dx[5] / z, py = cy + y[5];
        for (int32_t i = 0; i < 6; ++i) {
            const int32_t nx = cx + corner_dx[i] / z, ny = cy + y[i];
            line(px, py, nx, ny, grid);
            px = nx;
            py = ny;
        }
        // Dividing the sum of two corners by 2 * z takes the middle and scales it in one step. The
        // shift 1 / z is 1 at zoom 1 and 0 at larger zooms, where the second line falls on the
        // first.
        if (sloped)
            slope_lines(cx + (corner_dx[d] + corner_dx[d1]) / (2 * z),
                        cy + (hex_corner_y(d, col, row) + hex_corner_y(d1, col, row)) / (2 * z),
                        cx + (corner_dx[d3] + corner_dx[d4]) / (2 * z),
                        cy + (hex_corner_y(d3, col, row) + hex_corner_y(d4, col, row)) / (2 * z),
                        steep, 1 / z, false);
        return;
    }
    // The flat grid ignores node heights and exists for zoom 1 and 2 only; at other zooms nothing
    // is drawn here.
    const uint16_t white = pen(255, 255, 255);
    if (z == 1) {
        const int32_t cx = 28 * c - 14 * r - mvr.x + overlay_margin_x;
        const int32_t cy = 18 * r - mvr.y + overlay_margin_y;
        line(cx - 1, cy, cx + 2, cy, white);
        line(cx, cy - 1, cx, cy + 2, white);
        int32_t px = cx + corner_dx[5], py = cy + corner_dy[5];
        for (int32_t i = 0; i < 6; ++i) {
            line(px, py, cx + corner_dx[i], cy + corner_dy[i], white);
            px = cx + corner_dx[i];
            py = cy + corner_dy[i];
        }
        if (sloped)
            slope_lines(cx + (corner_dx[d] + corner_dx[d1]) / 2,
                        cy + (corner_dy[d] + corner_dy[d1]) / 2,
                        cx + (corner_dx[d3] + corner_dx[d4]) / 2,
                        cy + (corner_dy[d3] + corner_dy[d4]) / 2, steep, 0, true);
    } else if (z == 2) {
        const int32_t cx = (28 * c - 14 * r) / 2 - mvr.x / 2 + overlay_margin_x;
        const int32_t cy = 9 * r - mvr.y / 2 + overlay_margin_y;
        int32_t px = cx + corner_dx[5] / 2, py = cy + corner_dy[5] / 2;
        for (int32_t i = 0; i < 6; ++i) {
            const int32_t nx = cx + corner_dx[i] / 2, ny = cy + corner_dy[i] / 2;
            line(px, py, nx, ny, white);
            px = nx;
            py = ny;
        }
    }
}

// The water point of a hex in bitmap pixels and its depth above the centre node.
void water_point(int32_t c, int32_t r, int32_t& x, int32_t& y, int32_t& depth, int32_t& ground_y) {
    int32_t col = 0, row = 0;
    centre_node(c, r, col, row);
    const int32_t h = node_height(col, row);
    x = (col - 1) * 14 + overlay_margin_x - mvr.x;
    ground_y = row * 12 - col * 6 - h - 6 + overlay_margin_y - mvr.y;
    // hladina counts in steps of two height units, hence the doubling. The result is negative
    // where the centre node rises above the water, which can happen in a flooded hex. In y the
    // ground height cancels out, so the water point depends on the level alone.
    depth = 2 * int32_t(hexes[r][c].hladina) - h;
    y = ground_y - depth;
}

// Under the default rounding mode halves go to the even number, so 2.5 gives 2.
int32_t round_nearest(double v) {
    return int32_t(std::nearbyint(v));
}

void draw_water_outline(int32_t c, int32_t r) {
    if (!flooded(hexes[r][c])) return;
    const uint16_t p = pen(128, 128, 255);
    int32_t ax = 0, ay = 0, ea = 0, ground = 0;
    water_point(c, r, ax, ay, ea, ground);
    if (ea >= 0) line(ax, ground, ax, ay, p);
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t nc = c + neighbour_dc[i], nr = r + neighbour_dr[i];
        if (invalid_hex(nc, nr)) continue;
        // The line between two flooded hexes belongs to both. Directions 1 to 3 are left to the
        // neighbour, which sees this hex in its direction 4, 5 or 0, so the line is not drawn
        // twice. A dry neighbour draws nothing, so the line towards it is drawn from here in every
        // direction.
        if (flooded(hexes[nr][nc]) && i >= 1 && i <= 3) continue;
        int32_t bx = 0, by = 0, eb = 0, unused = 0;
        water_point(nc, nr, bx, by, eb, unused);
        if (ea < 0 && eb < 0) continue;
        // The line is cut where the depth, interpolated between the two points, reaches zero. With
        // eb = 6 and ea = -3, t is 6 / 9, so it runs from the neighbour two thirds of the way
        // here. The signs differ, so the divisor is above zero.
        if (ea < 0) {
            const double t = double(eb) / double(eb - ea);
            line(round_nearest(bx + (ax - bx) * t), round_nearest(by + (ay - by) * t), bx, by, p);
        } else if (eb < 0) {
            const double t = double(ea) / double(ea - eb);
            line(round_nearest(ax + (bx - ax) * t), round_nearest(ay + (by - ay) * t), ax, ay, p);
        } else {
            line(ax, ay, bx, by, p);
        }
    }
}

// Sets every second pixel of every second column. Parity 1 uses odd x with even y and parity 0
// even x with odd y, so the selection and the area colours can cover the same hex without hiding
// each other. The bounds are tested per pixel because heights can push a hex past the margins.
void fill_pattern_column(int32_t x, int32_t top, int32_t bottom, int32_t parity, uint16_t colour) {
    if ((x & 1) != parity || x < 0 || x >= overlay_bitmap.width) return;
    for (int32_t y = top; y <= bottom; ++y)
        if (((x + y) & 1) != 0 && y >= 0 && y < overlay_bitmap.height)
            overlay_bitmap.row(y)[x] = colour;
}

// (x0, y0) is the top-left corner of the hex's flat 28 by 24 box. The hex is filled as 28 columns
// in two halves, with the top and bottom edges interpolated between the raised corners. Dividing
// by 13 makes columns 0 and 13 of each half meet the corners exactly: from Y5 = 6 to Y0 = 0 the
// top is 6 at i = 0 and 0 at i = 13.
void fill_hex_pattern(int32_t x0, int32_t y0, int32_t c, int32_t r, int32_t parity,
                      uint16_t colour) {
    int32_t col = 0, row = 0;
    centre_node(c, r, col, row);
    int32_t h[6];
    for (int32_t i = 0; i < 6; ++i)
        h[i] = node_height(col + corner_node_dc[i], row + corner_node_dr[i]);
    const int32_t Y0 = y0 - h[0], Y1 = y0 + 6 - h[1], Y2 = y0 + 18 - h[2];
    const int32_t Y3 = y0 + 24 - h[3], Y4 = y0 + 18 - h[4], Y5 = y0 + 6 - h[5];
    for (int32_t i = 0; i <= 13; ++i)
        fill_pattern_column(x0 + i, Y5 + i * (Y0 - Y5) / 13, Y4 + i * (Y3 - Y4) / 13, parity,
                            colour);
    for (int32_t i = 0; i <= 13; ++i)
        fill_pattern_column(x0 + 14 + i, Y0 + i * (Y1 - Y0) / 13, Y3 - i * (Y3 - Y2) / 13, parity,
                            colour);
}

void fill_selected_hex(int32_t c, int32_t r) {
    // 26 and 88 are the margins 40 and 100 less the 14 and 12 pixels from the hex's centre to its
    // box corner.
    const int32_t x0 = 28 * c - 14 * r - mvr.x + 26;
    const int32_t y0 = 18 * r - mvr.y + 88;
    fill_hex_pattern(x0, y0, c, r, 1, 0xFFFF);
    int32_t col = 0, row = 0;
    centre_node(c, r, col, row);
    const int32_t cx = x0 + 14, cy = y0 + 12;
    const uint16_t white = pen(255, 255, 255);
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t nc = c + neighbour_dc[i], nr = r + neighbour_dr[i];
        // Edges towards selected neighbours are left out, so adjoining selected hexes get one
        // common outline. The validity test must come first, as it guards the array access. Edges
        // on the map's border get no line.
        if (invalid_hex(nc, nr) || (hexes[nr][nc].selected & 1)) continue;
        const int32_t j = (i + 1) % 6;
        line(cx + corner_dx[i], cy + hex_corner_y(i, col, row), cx + corner_dx[j],
             cy + hex_corner_y(j, col, row), white);
    }
}

void draw_unreachable_cross(int32_t c, int32_t r) {
    const int32_t x = 28 * c - 14 * r - mvr.x + overlay_margin_x;
    const int32_t y = 18 * r - mvr.y - centre_height(c, r) + overlay_margin_y;
    const uint16_t p = pen(255, 16, 16);
    line(x - 5, y - 5, x + 5, y + 5, p);
    line(x + 5, y - 5, x - 5, y + 5, p);
}

std::string info_text(int32_t v) {
    // Bit 1 of infomode selects two hexadecimal digits, which show the low byte only: 300 is 0x12C
    // and appears as "2C".
    if (infomode & 2) {
        static const char digits[] = "0123456789ABCDEF";
        return {digits[(v >> 4) & 15], digits[v & 15]};
    }
    return std::to_string(v);
}

void draw_info_number(int32_t c, int32_t r) {
    const int32_t v = hexes[r][c].infocislo;
    // Bit 0 of infomode makes zeros visible too.
    if (v == 0 && !(infomode & 1)) return;
    if (!overlay_text_hook.draw) return;
    overlay_text_hook.draw(overlay_bitmap, 28 * c - 14 * r - mvr.x + 36,
                           18 * r - mvr.y - centre_height(c, r) + 92, info_text(v), 255, 255, 255);
}

// Whole values are compared, not bits, so a combination such as 12 gets no colour. The 0 returned
// then tells overlay_draw to leave the hex alone.
uint16_t sight_colour(uint8_t mark) {
    switch (mark) {
    case 1:
        return 0x0FFF;
    case 2:
        return 0xFFF8;
    case 4:
    case 16:
        return 0xF800;
    case 8:
    case 32:
        return 0x001F;
    default:
        return 0;
    }
}

void draw_base_labels() {
    if (!overlay_text_hook.draw) return;
    const std::string text = "NO BASE";
    const int32_t w = overlay_text_hook.width ? overlay_text_hook.width(text) : 0;
    // Units are numbered from 1 up to and including njednotek.
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVBuilding* b = as_building(jednotky[n]);
        if (!b || b->base != 0 || !b->placed || invalid_hex(b->xs, b->ys) || b->druh == 40)
            continue;
        const int32_t px = 28 * b->xs - 14 * b->ys;
        const int32_t py = 18 * b->ys - centre_height(b->xs, b->ys);
        overlay_text_hook.draw(overlay_bitmap, px - mvr.x + mvr.hdx - w / 2, py - mvr.y + mvr.hdy,
                               text, 255, 255, 16);
    }
}

} // namespace

// The double modulo also brings negative indices into range: -1 becomes corner 5.
int32_t hex_corner_dx(int32_t i) {
    return corner_dx[((i % 6) + 6) % 6];
}

int32_t hex_corner_dy(int32_t i) {
    return corner_dy[((i % 6) + 6) % 6];
}

int32_t hex_corner_y(int32_t i, int32_t node_col, int32_t node_row) {
    const int32_t k = ((i % 6) + 6) % 6;
    // Screen y grows downwards, so height is subtracted: the top corner on a node of height 10
    // lies at -12 - 10 = -22.
    return corner_dy[k] - node_height(node_col + corner_node_dc[k], node_row + corner_node_dr[k]);
}

void overlay_create() {
    // A negative infomode keeps the info numbers hidden until a mode is chosen.
    infomode = -1;
    mvr.hdx = uint16_t(mvr.idx / 14 * 2 + 1);
    mvr.hdy = uint16_t(mvr.idy / 12 + 10);
    free_bitmap_win(overlay_view_win);
    free_bitmap_win(overlay_win);
    size_overlay();
}

void overlay_draw() {
    info_changed = false;
    size_overlay();
    // 0 is the transparent pixel. Clearing comes before the test for a map, so that without one
    // the old aids do not stay on the view.
    std::fill(overlay_bitmap.pixels.begin(), overlay_bitmap.pixels.end(), uint16_t(0));
    // for_visible_hexes reads these four values, so they must be set before the first pass: the
    // view's origin and extent in columns of 28 and rows of 18 pixels.
    mvr.hx = mvr.x / 28;
    mvr.hy = mvr.y / 18;
    mvr.hdx = uint16_t(mvr.idx / 28 + 1);
    mvr.hdy = uint16_t(mvr.idy / 18 + 1);
    if (!map || !hexes) return;
    // Later passes paint over earlier ones, so their order decides what stays visible. The water
    // outlines have a switch of their own and appear even when vypnout_info turns off the rest.
    if (!vypnout_info && !vypnout_sit) for_visible_hexes(draw_hex_outline);
    if (!vypnout_water_info) for_visible_hexes(draw_water_outline);
    if (vypnout_info) return;
    if (selection_shown)
        for_visible_hexes([](int32_t c, int32_t r) {
            if (hexes[r][c].selected & 1) fill_selected_hex(c, r);
        });
    for_visible_hexes([](int32_t c, int32_t r) {
        if (hexes[r][c].area_color)
            fill_hex_pattern(28 * c - 14 * r - mvr.x + 26, 18 * r - mvr.y + 88, c, r, 0,
                             hexes[r][c].area_color);
    });
    for_visible_hexes([](int32_t c, int32_t r) {
        if (hexes[r][c].unreachable) draw_unreachable_cross(c, r);
    });
    if (infomode >= 0) for_visible_hexes(draw_info_number);
    for_visible_hexes([](int32_t c, int32_t r) {
        // The sight marks use the same parity as the area colours and come later, so they replace
        // them where both set a pixel.
        const uint16_t colour = sight_colour(hexes[r][c].sight_mark);
        if (colour)
            fill_hex_pattern(28 * c - 14 * r - mvr.x + 26, 18 * r - mvr.y + 76, c, r, 0, colour);
    });
    draw_base_labels();
}

void copy_row_transparent(const uint16_t* source, uint16_t* dest, int32_t n) {
    for (int32_t k = 0; k < n; ++k)
        if (source[k]) dest[k] = source[k];
}

void overlay_paste(twin& target) {
    if (!overlay_view_win) return;
    // The smaller of the two sizes is copied, so neither window is overrun when the target and the
    // overlay differ in size.
    const int32_t rows = std::min<int32_t>(target.fdy, overlay_view_win->fdy);
    const int32_t count = std::min<int32_t>(target.fdx, overlay_view_win->fdx);
    for (int32_t i = 0; i < rows; ++i)
        copy_row_transparent(win_row(*overlay_view_win, i),
                             win_row(target, target.y + i) + target.x, count);
}

TBmp24 overlay_export_image() {
    // The view size becomes that of the whole image, so overlay_draw resizes the overlay to it.
    // These two values are not put back here, and the overlay keeps this size until a later redraw
    // with another view size.
    mvr.dx = mvr.idx;
    mvr.dy = mvr.idy;
    TEdBitmap flat(mvr.idx, mvr.idy, PixForm565);
    PWin flat_win = win_from_bitmap(flat);
    // The grid switch is global, so it is turned on just for this drawing and then given its
    // former value.
    const bool grid_off = vypnout_sit;
    vypnout_sit = false;
    overlay_draw();
    vypnout_sit = grid_off;
    paste_win2win(*flat_win, *overlay_view_win);
    // The window lies over the local bitmap and is released while that still exists.
    free_bitmap_win(flat_win);
    TBmp24 picture = bmp24_from_16(flat);
    draw_registration_marks(picture, true);
    return picture;
}

void overlay_export_bitmap(const std::string& file_name) {
    const TBmp24 picture = overlay_export_image();
    // The emptiness test guards the look at the first character. A name with a leading slash or
    // backslash is used as it is, and so is any name while no archive is open.
    const bool absolute = !file_name.empty() && (file_name[0] == '/' || file_name[0] == '\\');
    save_bmp24(absolute || !GamePak ? file_name : GamePak->GetAbsoluteName(file_name), picture);
}

} // namespace kelm

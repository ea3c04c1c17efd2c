// The editor's grass brush, grass tools and grass filters; see grass_tools.h.
#include "editor/grass_tools.h"

#include "core/text/file_hooks.h"
#include "core/text/number_words.h"
#include "core/text/soubor.h"
#include "core/text/text_file.h"
#include "editor/draw_switches.h"
#include "editor/ground_view.h"
#include "editor/undo_store.h"
#include "map/fog_of_war.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "map/terrain_preparation.h"
#include "map/unit_placement.h"
#include "pictures/rect_manager.h"
#include "pictures/view_geometry.h"
#include "platform/file.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace kelm {

// Changes the grass stored in the map's nodes in two ways: by a round stamp whose strength falls
// off from its centre, and by a filter that sets height ranges from terrain and slope. The
// stamping commands end in stamp_node, which tests selection and distance before it touches a
// node; they differ in how they choose the nodes to visit. Filters pass between a struct and a
// keyword text through a writer and a reader that share one table of level names. Applying a
// filter runs three passes over the hexes, whose order matters. The brush list and settings here
// are shared state read by each stamp, and random choices draw from rand_edit, so the visiting
// order affects the outcome.
std::vector<TGrassBrushEntry> grass_brush;
TGrassSettings grass_settings;
const char* const grass_filter_folder = "editor\\GrassFilters\\";

namespace {

// The nearest integer, halves to even.
// Rounded, halves to even; values past the 32-bit range (from a filter file's numbers) stop
// at its ends.
int32_t nearest(double v) {
    // The clamp comes before the cast because converting a double outside the int32_t range is
    // undefined behaviour. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::clamp(std::nearbyint(v), double(INT32_MIN), double(INT32_MAX)));
}

// Visits nodes row by row, each row with its own first and last column, both inclusive. Does
// nothing without a map, so callers that use only this loop need no check of their own. The node
// is passed by reference and may be changed in place.
template <typename F> void for_map_nodes(F f) {
    if (!map) return;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx)
            f(nx, ny, nodes[ny][nx]);
}

// The nodes the brush and the clearing commands may touch: all, or the selected ones.
bool node_allowed(const tnode& n, bool only_selected) {
    // Bit 0 of selected is the selection mark; the other bits are ignored here.
    return !only_selected || (n.selected & 1);
}

// One press of the brush, with its centre in map pixels. It is filled by position in braces, so
// the order of the members must match the callers.
struct TStamp {
    int32_t x = 0, y = 0;
    uint8_t mode = 0; // 2 adds, 3 takes away
    TGrassChange what = TGrassChange::height;
    bool only_selected = false;
};

void stamp_node(const TStamp& s, int32_t nx, int32_t ny) {
    tnode& n = nodes[ny][nx];
    if (!node_allowed(n, s.only_selected)) return;
    int32_t px = 0, py = 0;
    node_coordinates(nx, ny, px, py);
    // A vertical pixel distance is stretched by 1 / 0.866 before it is squared, so the stamp is an
    // ellipse in map pixels: radius 20 reaches 20 pixels sideways but about 17.3 up and down.
    const double dy = double(s.y - py) / 0.866, dx = double(s.x - px);
    const double t = dy * dy + dx * dx;
    const double r = grass_settings.radius;
    // Compared as squares, which spares a root for the many nodes outside the stamp.
    if (t >= r * r) return;
    const double v = grass_brush_amount(grass_settings, t);
    switch (s.what) {
    case TGrassChange::height:
        if (s.mode == 2) {
            // The kind is drawn anew for each node, so one stamp mixes the kinds of the brush list
            // by their percentages. With an empty list no draw is made and the kind from the
            // settings is used.
            const int32_t kind = grass_brush.empty()
                                     ? grass_settings.kind
                                     : grass_brush_kind(grass_brush, rand_edit(100));
            grow_grass_at_node(nx, ny, nearest(v), kind);
        } else {
            // Taking grass away needs no kind, so this path makes no draw here.
            sniz_travu(nx, ny, nearest(v));
        }
        break;
    case TGrassChange::hue:
        // Steps the hue by one whatever the brush amount is; the fall-off has no effect here
        // beyond the radius test. Adding stops at 3 and taking away stops at -3, since -2 is the
        // last value still lowered.
        if (s.mode == 2 && n.odstin < 3) {
            ++n.odstin;
            n.objektek |= 1;
        } else if (s.mode == 3 && n.odstin >= -2) {
            --n.odstin;
            n.objektek |= 1;
        }
        break;
    case TGrassChange::kind:
        // The amount serves as a chance in percent: 16 beats the draws 0 to 15, so about 16 nodes
        // in 100 change, and fewer towards the rim. Mode 3 leaves kinds alone. The clamp to 127
        // keeps kind * 2 + 1 within a byte; kind 5 is stored as 11.
        if (s.mode == 2 && v > rand_edit(100))
            n.objektek = uint8_t(std::clamp(grass_settings.kind, 0, 127) * 2 + 1);
        break;
    }
}

// Narrows the visit to a window of nodes around (nc, nr), cut to the map's rows and to each row's
// own columns. The window only saves work: stamp_node still measures the pixel distance from the
// stamp's centre, so a node must pass both tests.
void stamp_rect(const TStamp& s, int32_t nc, int32_t nr) {
    if (!map) return;
    const int32_t r = std::max(grass_settings.radius, 0);
    const int32_t y0 = std::max<int32_t>(nr - r, map->nminy);
    const int32_t y1 = std::min<int32_t>(nr + r, map->nmaxy);
    for (int32_t ny = y0; ny <= y1; ++ny) {
        const int32_t x0 = std::max<int32_t>(nc - r, map->nminx[size_t(ny)]);
        const int32_t x1 = std::min<int32_t>(nc + r, map->nmaxx[size_t(ny)]);
        for (int32_t nx = x0; nx <= x1; ++nx)
            stamp_node(s, nx, ny);
    }
}

} // namespace

int32_t grass_height(const tnode& n) {
    // The low nibble counts in steps of 8 and the three low bits of trava2 fill in between, giving
    // 0 to 127. For example, nibble 10 with low bits 3 is 83.
    return (n.trava1 & 15) * 8 + (n.trava2 & 7);
}

bool grass_brush_add(std::vector<TGrassBrushEntry>& brush, int32_t kind) {
    if (brush.size() >= grass_brush_max) return false;
    for (const TGrassBrushEntry& e : brush)
        if (e.kind == kind) return false;
    // A new entry starts at 0 percent, so grass_brush_kind cannot pick it until it is given a
    // share.
    brush.push_back({kind, 0});
    return true;
}

// Makes room for the selected entry by taking from the others first. With 60, 70, 30 and index 1
// selected, the sum is 160 and the excess 60; the first entry gives all its 60, leaving 0, 70, 30.
// A sum below 100 is not filled up.
void grass_brush_refresh(std::vector<TGrassBrushEntry>& brush, int32_t selected) {
    int32_t sum = 0;
    for (TGrassBrushEntry& e : brush) {
        // Clamping comes before summing, so a negative or oversized percentage cannot distort the
        // excess.
        e.percent = std::clamp(e.percent, 0, 100);
        sum += e.percent;
    }
    int32_t excess = sum - 100;
    for (size_t i = 0; i < brush.size() && excess > 0; ++i) {
        if (int32_t(i) == selected) continue;
        const int32_t give = std::min(brush[i].percent, excess);
        brush[i].percent -= give;
        excess -= give;
    }
    if (excess > 0 && selected >= 0 && size_t(selected) < brush.size())
        brush[size_t(selected)].percent -= std::min(brush[size_t(selected)].percent, excess);
}

// With kind 2 at 30 and kind 5 at 50, draws 0 to 29 give kind 2, 30 to 79 give kind 5, and 80 to
// 99 fall through to kind 1. Entries at 0 percent never raise the sum and so are never chosen.
int32_t grass_brush_kind(const std::vector<TGrassBrushEntry>& brush, int32_t r) {
    int32_t sum = 0;
    for (const TGrassBrushEntry& e : brush) {
        sum += e.percent;
        if (sum > r) return e.kind;
    }
    return 1;
}

double grass_brush_amount(const TGrassSettings& s, double t) {
    if (s.radius <= 0) return 0;
    // The share of the radius still left at this distance: 1 at the centre, 0 at the rim. Stopping
    // at 0 below keeps a negative base out of pow.
    const double base = 1.0 - std::sqrt(t) / double(s.radius);
    if (base <= 0) return 0;
    // With strength 16, radius 20, hardness 20 and t = 100, the base is 0.5 and the exponent 0.5,
    // so the amount is about 11.3. Greater hardness flattens the curve and keeps the strength
    // nearer the rim. Hardness below 1 counts as 1, which avoids a division by zero.
    return double(s.strength) * std::pow(base, 10.0 / double(std::max(s.hardness, 1)));
}

void grass_brush_map(int32_t x, int32_t y, const TShiftKeys& keys, TGrassChange what) {
    const uint8_t mode = selection_mode_from_shift(keys);
    if (!map || (mode != 2 && mode != 3)) return;
    // Whether some hex is selected is asked once for the whole stamp, not for each node.
    const TStamp s{x, y, mode, what, any_hex_selected()};
    for_map_nodes([&s](int32_t nx, int32_t ny, tnode&) { stamp_node(s, nx, ny); });
}

// The caller gives the centre twice, as a pixel and as a node, and the two should name the same
// place: the node sets the window and the pixel sets the distances.
void grass_brush_rect(int32_t x, int32_t y, int32_t nc, int32_t nr, TGrassChange what,
                      const TShiftKeys& keys) {
    const uint8_t mode = selection_mode_from_shift(keys);
    if (!map || (mode != 2 && mode != 3)) return;
    stamp_rect({x, y, mode, what, any_hex_selected()}, nc, nr);
}

bool grass_on_selection(TGrassChange what, const TGrassProgress& progress) {
    // The selected nodes are gathered first, so their number is known before the progress starts
    // and an empty selection can return with nothing changed and no progress call made.
    std::vector<std::pair<int32_t, int32_t>> picked;
    for_map_nodes([&picked](int32_t nx, int32_t ny, const tnode& n) {
        if (n.selected & 1) picked.emplace_back(nx, ny);
    });
    if (picked.empty()) return false;
    // This is the last index, not the count. A single selected node gives 0, so the progress
    // functions must accept a maximum of 0.
    const int32_t max = int32_t(picked.size()) - 1;
    if (progress.start) progress.start(max);
    // Every stamp adds; only selected nodes change, as some are.
    int32_t shown = 0;
    for (int32_t i = 0; i <= max; ++i) {
        const auto [nx, ny] = picked[size_t(i)];
        int32_t px = 0, py = 0;
        node_coordinates(nx, ny, px, py);
        // Stamps of neighbouring selected nodes overlap, so a node can be raised many times in one
        // run, and nodes deep inside the selection gain more than those at its edge.
        stamp_rect({px, py, 2, what, true}, nx, ny);
        // The stamps' grass changes wait as ground rectangles; drawn before the list runs full.
        if (rectman_ground_crowded()) editor_ground_flush();
        // Reports only after at least one percent of the maximum has passed since the last report.
        // With max 250 two nodes give 200, which is too little, and three give 300, so every third
        // node reports.
        if (progress.step && (i - shown) * 100 >= max) {
            progress.step(i, max);
            shown = i;
        }
    }
    if (progress.finish) progress.finish();
    refresh_grass();
    return true;
}

bool trampled_grass_on_selection(TGrassChange what, const TGrassProgress& progress) {
    // The undo step is taken before the first node changes, so that it can hold the old grass.
    undo_save_grass("Remove grass", true);
    for_map_hexes([](int32_t x, int32_t y) {
        if (!(hexes[y][x].selected & 1)) return;
        // Directions 0 to 5 are the nodes around the hex and 6 is its centre node. Neighbouring
        // hexes share nodes, so some are cleared twice, which does no harm.
        for (int32_t d = 0; d <= 6; ++d) {
            int32_t nx = 0, ny = 0;
            hex_to_node_with_dir(x, y, d, nx, ny);
            if (!invalid_node(nx, ny)) nodes[ny][nx].trava2 = 0;
        }
        fog_trava_hex(x, y);
    });
    // Needed here as well, because grass_on_selection returns without a refresh when no node is
    // selected.
    refresh_grass();
    return grass_on_selection(what, progress);
}

void clear_grass_colours() {
    const bool only = any_hex_selected();
    for_map_nodes([only](int32_t, int32_t, tnode& n) {
        if (!node_allowed(n, only)) return;
        n.odstin = 0;
        n.objektek |= 1;
    });
    draw_repaint();
}

void clear_flowers() {
    const bool only = any_hex_selected();
    for_map_nodes([only](int32_t, int32_t, tnode& n) {
        // The value 3 is kind 1 in the form kind * 2 + 1, so the whole byte is replaced, unlike
        // the hue reset, which keeps the kind.
        if (node_allowed(n, only)) n.objektek = 3;
    });
    draw_repaint();
}

void grass_height_step(bool up) {
    if (!map) return;
    for_map_nodes([up](int32_t, int32_t, tnode& n) {
        // The draw is made even for nodes already at the end of the range, so the number of draws
        // depends on the map alone and not on its grass.
        if (rand_edit(2) != 0) return;
        const int32_t low = n.trava1 & 15;
        const int32_t next = std::clamp(low + (up ? 1 : -1), 0, 15);
        // The picture variant in the high nibble is kept: 0xC7 going up becomes 0xC8. One step of
        // the nibble is 8 units of grass_height.
        n.trava1 = uint8_t((n.trava1 & 0xF0) | next);
    });
    nastav_vsechno();
}

// ---- Filters --------------------------------------------------------------------------------

TGrassFilter default_grass_filter() {
    TGrassFilter f;
    f.Name = "Default";
    f.Generator = true;
    const TGrassLevels by_slope[grass_slope_classes] = {
        {10, 12, 0}, {9, 11, 0}, {8, 10, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (auto& ground : f.Grounds)
        std::copy(std::begin(by_slope), std::end(by_slope), ground.begin());
    f.Convex = 20;
    f.Concave = 20;
    f.UseDefaults.fill(true);
    // Type 0 is itself the set of defaults, so it cannot refer to them.
    f.UseDefaults[0] = false;
    for (auto& l : f.Limits)
        l = {0, 5, 10, 10, 10, 10};
    return f;
}

namespace {

int32_t ground_count(int32_t grounds) {
    return std::clamp(grounds, 0, maxgrounds);
}
int32_t env_count(int32_t env_types) {
    // An environment type k is stored at index k + 1, after the defaults and the buildings, so the
    // count must stay two below the array size.
    return std::clamp(env_types, 0, grass_object_types - 2);
}

// Lines of words at an indentation, ended by CR LF; the words quoted where they must be.
class TEgfWriter {
public:
    TEgfWriter& begin(int32_t indent) {
        out_.append(size_t(indent), ' ');
        first_ = true;
        return *this;
    }
    // Puts a space before each word except the first after begin, so the indentation is not
    // widened. Numbers take the same path.
    TEgfWriter& word(std::string_view w) {
        if (!first_) out_ += ' ';
        first_ = false;
        out_ += quote_word(w);
        return *this;
    }
    TEgfWriter& number(int32_t v) { return word(std::to_string(v)); }
    void end() { out_ += "\r\n"; }
    const std::string& text() const { return out_; }

private:
    std::string out_;
    bool first_ = true;
};

// Links each keyword to the member it fills. The writer and the reader both walk this table, so a
// new level needs one entry here, and also its keyword in the reader's test.
const struct {
    const char* keyword;
    int32_t TGrassLevels::*value;
} level_tables[] = {
    {"MIN", &TGrassLevels::Min}, {"MAX", &TGrassLevels::Max}, {"FLOWERS", &TGrassLevels::Flowers}};

void write_limits(TEgfWriter& w, const TGrassFilter& f, int32_t type) {
    if (type >= 1 && f.UseDefaults[size_t(type)]) w.begin(4).word("USE_DEFAULTS").end();
    w.begin(4).word("LIMITS");
    for (const uint8_t l : f.Limits[size_t(type)])
        w.number(l);
    w.end();
}

} // namespace

std::string grass_filter_text(const TGrassFilter& f, int32_t grounds, int32_t env_types) {
    const int32_t n = ground_count(grounds), envs = env_count(env_types);
    TEgfWriter w;
    w.begin(0).word("FILTER_NAME").word(f.Name).end();
    if (f.Generator) w.begin(2).word("GENERATOR").end();
    w.begin(2).word("GROUNDS").number(n).end();
    for (const auto& table : level_tables) {
        w.begin(2).word(table.keyword).end();
        // Ground types are numbered from 1; element 0 of Grounds is never written.
        for (int32_t t = 1; t <= n; ++t) {
            w.begin(4);
            for (const TGrassLevels& l : f.Grounds[size_t(t)])
                w.number(l.*table.value);
            w.end();
        }
    }
    w.begin(2).word("CONVEX").number(f.Convex).end();
    w.begin(2).word("CONCAVE").number(f.Concave).end();
    w.begin(2).word("OBJECT_LIMIT_DEFAULT").end();
    write_limits(w, f, 0);
    w.begin(2).word("OBJECT_LIMIT_BUILDINGS").end();
    write_limits(w, f, 1);
    for (int32_t k = 1; k <= envs; ++k) {
        w.begin(2).word("OBJECT_LIMIT_ENV").number(k).end();
        write_limits(w, f, k + 1);
    }
    return w.text() + "END_OF_FILTER";
}

namespace {

// A damaged filter file: the reason, with the line it was found on.
struct TEgfError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Owns the opened text and closes it in the destructor, also when fail throws halfway through.
// Copying is forbidden because two copies would close the same source.
class TEgfReader {
public:
    TEgfReader(const std::vector<uint8_t>& bytes, const std::string& name) : name_(name) {
        otevri_soubor_z_pameti(s_, name, bytes);
    }
    ~TEgfReader() { zavri_soubor(s_); }
    TEgfReader(const TEgfReader&) = delete;
    TEgfReader& operator=(const TEgfReader&) = delete;
    std::string word() { return cti_slovo(s_); }
    bool at_end(const std::string& w) const { return w == ENDOFFILE_WORD; }
    int32_t integer() {
        const std::string w = word();
        int32_t v = 0;
        // The end is tested before the conversion, so a text cut short is reported as ending too
        // early and not as a bad number.
        if (at_end(w)) fail("The grass filter ends too early");
        if (!TryStrToInt(w, v)) fail("'" + w + "' is not a valid integer value");
        return v;
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw TEgfError(why + " in \"" + name_ + "\" at line " + std::to_string(s_.line));
    }

private:
    tsoubor s_;
    std::string name_;
};

// Here m is the number of rows the file says it holds and n the number the rules know. All m rows
// are read even when m is larger, or the leftover numbers would be taken for keywords. With m = 12
// and n = 9, rows 10 to 12 are read and dropped; with m = 5, types 6 to 9 keep their values.
void read_levels(TEgfReader& r, TGrassFilter& f, int32_t TGrassLevels::*value, int32_t m,
                 int32_t n) {
    for (int32_t t = 1; t <= m; ++t)
        for (int32_t s = 0; s < grass_slope_classes; ++s) {
            const int32_t v = r.integer();
            if (t <= n) f.Grounds[size_t(t)][size_t(s)].*value = v;
        }
}

void read_filter(TEgfReader& r, TGrassFilter& f, int32_t n, int32_t envs) {
    // The generator mark, the use of defaults and the limits are reset, since the text may leave
    // them out; a missing limit means 10, full height. Grounds, Convex and Concave are not reset
    // and keep what the caller had.
    f.Generator = false;
    for (int32_t type = 1; type <= envs + 1; ++type) {
        f.UseDefaults[size_t(type)] = false;
        f.Limits[size_t(type)].fill(10);
    }
    f.Limits[0].fill(10);
    for (std::string w = r.word(); w != "FILTER_NAME"; w = r.word())
        if (r.at_end(w)) return;
    f.Name = r.word();
    if (r.at_end(f.Name)) r.fail("The grass filter ends too early");
    // The number of rows is 0 until GROUNDS is met, so that keyword must come before the level
    // tables. The selected type stays in force for the lines that follow, until another
    // OBJECT_LIMIT keyword changes it.
    int32_t m = 0, selected = -1;
    for (std::string w = r.word(); w != "END_OF_FILTER"; w = r.word()) {
        if (w == "GENERATOR") {
            f.Generator = true;
        } else if (w == "GROUNDS") {
            m = r.integer();
            if (m < 0) r.fail("Bad number of ground types " + std::to_string(m));
        } else if (w == "MIN" || w == "MAX" || w == "FLOWERS") {
            for (const auto& table : level_tables)
                if (w == table.keyword) read_levels(r, f, table.value, m, n);
        } else if (w == "CONVEX") {
            f.Convex = r.integer();
        } else if (w == "CONCAVE") {
            f.Concave = r.integer();
        } else if (w == "OBJECT_LIMIT_DEFAULT") {
            selected = 0;
        } else if (w == "OBJECT_LIMIT_BUILDINGS") {
            selected = 1;
        } else if (w == "OBJECT_LIMIT_ENV") {
            const int32_t k = r.integer();
            // An environment type the rules lack selects -1: its USE_DEFAULTS and LIMITS lines are
            // still read, but stored nowhere.
            selected = k >= 1 && k <= envs ? k + 1 : -1;
        } else if (w == "USE_DEFAULTS") {
            if (selected >= 1) f.UseDefaults[size_t(selected)] = true;
        } else if (w == "LIMITS") {
            for (int32_t d = 0; d < 6; ++d) {
                const int32_t v = r.integer();
                if (selected >= 0) f.Limits[size_t(selected)][size_t(d)] = uint8_t(v & 255);
            }
        } else if (r.at_end(w)) {
            r.fail("The grass filter ends without END_OF_FILTER");
        } else {
            r.fail("Unknown keyword '" + w + "'");
        }
    }
}

} // namespace

std::string grass_filter_read(const std::vector<uint8_t>& bytes, const std::string& name,
                              TGrassFilter& f, int32_t grounds, int32_t env_types) {
    // Reading works on a copy, which starts with the present values so that levels missing from
    // the text survive. It replaces the caller's filter only after the whole text has been
    // accepted.
    TGrassFilter read = f;
    try {
        TEgfReader r(bytes, name);
        read_filter(r, read, ground_count(grounds), env_count(env_types));
    } catch (const TEgfError& e) {
        return e.what();
    }
    f = read;
    return {};
}

std::string grass_filter_file(const std::string& name) {
    // The name becomes part of a path, so separators, a drive colon, a zero byte and the two dot
    // names give an empty result, which grass_filter_save reports as a bad name. "Default" gives
    // "editor\\GrassFilters\\Default.egf".
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\:") != std::string::npos || name.find('\0') != std::string::npos)
        return {};
    return std::string(grass_filter_folder) + name + ".egf";
}

std::string grass_filter_disk_name(const std::string& name) {
    // The hook may be unset, and then the name is used as it stands. Backslashes are turned into
    // slashes in both cases.
    std::string disk = GameFileHooks.AbsoluteName ? GameFileHooks.AbsoluteName(name) : name;
    std::replace(disk.begin(), disk.end(), '\\', '/');
    return disk;
}

std::string grass_filter_save(const TGrassFilter& f, int32_t grounds, int32_t env_types) {
    const std::string file = grass_filter_file(f.Name);
    if (file.empty()) return "Bad filter name: \"" + f.Name + "\"";
    try {
        TTextFile out;
        out.Rewrite(grass_filter_disk_name(file));
        out.Write(grass_filter_text(f, grounds, env_types));
        // Closed inside the try block, so an exception raised on closing is also returned as the
        // reason.
        out.Close();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Opens the path exactly as given, without adding the filter folder or calling
// grass_filter_disk_name, and uses the path as the name in error messages.
std::string grass_filter_load(const std::string& path, TGrassFilter& f, int32_t grounds,
                              int32_t env_types) {
    std::string why;
    const std::optional<std::string> text = platform::ReadWholeFile(path, &why);
    if (!text) return "Cannot read \"" + path + "\": " + why;
    return grass_filter_read(std::vector<uint8_t>(text->begin(), text->end()), path, f, grounds,
                             env_types);
}

// ---- Applying a filter ----------------------------------------------------------------------

namespace {

// Holds the working data of one application, with one limit and one done mark per node, stored row
// by row. A limit of 255 means the node belongs to no selected hex; other values scale the height,
// with 10 as full. The filter is held by reference and must outlive the run.
class TFilterRun {
public:
    explicit TFilterRun(const TGrassFilter& f)
        : f_(f), limit_(size_t(maxnoderows) * maxnodecols, 255),
          regrown_(size_t(maxnoderows) * maxnodecols, false) {}

    void run() {
        // First pass: opens the nodes of the selected hexes at full height. It must come before
        // the damping, which skips nodes still at 255 and would be overwritten if it ran earlier.
        for_map_hexes([this](int32_t x, int32_t y) {
            if (hexes[y][x].selected & 1)
                for (int32_t d = 0; d <= 6; ++d) {
                    int32_t nx = 0, ny = 0;
                    hex_to_node_with_dir(x, y, d, nx, ny);
                    if (!invalid_node(nx, ny)) limit(nx, ny) = 10;
                }
        });
        // Second pass: looks at every hex, selected or not, so an object just outside the
        // selection still damps the grass inside it.
        for_map_hexes([this](int32_t x, int32_t y) {
            const thex& h = hexes[y][x];
            if (h.prek && h.prek->sada >= 1 && h.prek->sada <= grass_object_types - 2)
                limit_around(x, y, h.prek->sada + 1);
            if (h.jedn && h.jedn->FTyp == jednbudova) limit_around(x, y, 1);
        });
        for_map_hexes([this](int32_t x, int32_t y) {
            const thex& h = hexes[y][x];
            // Slope is divided by 8 to get its class, so values below 56 give the seven classes 0
            // to 6. Steeper hexes are not regrown from their own centre.
            if ((h.selected & 1) && h.teren >= 1 && h.teren <= maxgrounds && h.svah < 56)
                regrow_hex(x, y);
        });
        refresh_grass();
    }

private:
    uint8_t& limit(int32_t nx, int32_t ny) { return limit_[size_t(ny) * maxnodecols + size_t(nx)]; }
    void lower_limit(int32_t nx, int32_t ny, uint8_t l) {
        if (invalid_node(nx, ny)) return;
        uint8_t& at = limit(nx, ny);
        // Where several objects reach the same node the lowest limit wins, so the order in which
        // they are visited does not matter.
        if (at != 255) at = std::min(at, l);
    }
    void limit_around(int32_t x, int32_t y, int32_t type) {
        if (f_.UseDefaults[size_t(type)]) type = 0;
        const auto& l = f_.Limits[size_t(type)];
        int32_t cx = 0, cy = 0;
        hex_to_node_with_dir(x, y, 6, cx, cy);
        lower_limit(cx, cy, l[0]);
        // The ring d node steps away: from d steps in direction 0 round through 2, 3, 4, 5, 0, 1.
        for (int32_t d = 1; d <= 5; ++d) {
            // Ring d has six sides of d steps each, 6 * d nodes. Steps may cross ground outside
            // the map, where lower_limit ignores them and the walk goes on.
            int32_t nx = cx + d * dxn[0], ny = cy + d * dyn[0];
            for (const int32_t dir : {2, 3, 4, 5, 0, 1})
                for (int32_t i = 0; i < d; ++i) {
                    nx += dxn[size_t(dir)];
                    ny += dyn[size_t(dir)];
                    lower_limit(nx, ny, l[size_t(d)]);
                }
        }
    }
    void regrow(int32_t nx, int32_t ny, const TGrassLevels& v) {
        if (invalid_node(nx, ny)) return;
        // Marked before the range test, so a node left unchanged by an empty range is not tried
        // again from a neighbouring hex.
        regrown_[size_t(ny) * maxnodecols + size_t(nx)] = true;
        // A maximum below the minimum means the grass here stays as it is.
        if (v.Max < v.Min) return;
        const double l = limit(nx, ny);
        // Levels, and their scaled values, stay within the 4-bit height nibble.
        const int32_t lo = std::clamp(nearest(std::clamp(v.Min, 0, 15) / 10.0 * l), 0, 15);
        const int32_t hi = std::clamp(nearest(std::clamp(v.Max, 0, 15) / 10.0 * l), lo, 15);
        tnode& n = nodes[ny][nx];
        if (f_.Generator) {
            // Variant 12 is the flower picture; the other draw gives 0 to 11. The variant goes
            // into the high nibble, so height 11 with flowers is 11 + 12 * 16 = 203.
            const int32_t variant = rand_edit(100) < v.Flowers ? 12 : rand_edit(12);
            n.trava1 = uint8_t(lo + rand_edit(hi - lo + 1) + variant * 16);
            n.trava2 = 192;
        } else if ((n.trava1 & 15) < lo) {
            n.trava1 = uint8_t((n.trava1 & 0xF0) | lo);
        } else if ((n.trava1 & 15) > hi) {
            n.trava1 = uint8_t((n.trava1 & 0xF0) | hi);
        }
        n.objektek |= 1;
    }
    bool regrown(int32_t nx, int32_t ny) const {
        return regrown_[size_t(ny) * maxnodecols + size_t(nx)];
    }
    struct TSide {
        int32_t height = 0, steep = 0;
    };
    static TSide side_of(int32_t x, int32_t y) {
        const thex& h = hexes[y][x];
        return {h.vyska2, std::min(h.svah / 8, grass_slope_classes - 1)};
    }
    // The neighbour in direction d, or the hex itself when that is off the map.
    static std::pair<int32_t, int32_t> toward(int32_t x, int32_t y, int32_t d) {
        if (d == 6) return {x, y};
        const int32_t ax = x + dxh[size_t(d)], ay = y + dyh[size_t(d)];
        if (invalid_hex(ax, ay)) return {x, y};
        return {ax, ay};
    }
    void regrow_hex(int32_t x, int32_t y) {
        const thex& h = hexes[y][x];
        const TSide self = side_of(x, y);
        int32_t cx = 0, cy = 0;
        hex_to_node_with_dir(x, y, 6, cx, cy);
        regrow(cx, cy, f_.Grounds[h.teren][size_t(self.steep)]);
        // The hex whose centre the texture step examined, by corner and position.
        static constexpr int8_t texture_dir[6][3] = {{0, 6, 5}, {0, 1, 6}, {1, 2, 6},
                                                     {6, 2, 3}, {6, 3, 4}, {5, 6, 4}};
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t nx = cx + dxn[size_t(k)], ny = cy + dyn[size_t(k)];
            // A corner node is shared by up to three hexes, so the first selected hex to reach it
            // settles it and the others skip it.
            if (invalid_node(nx, ny) || regrown(nx, ny) || !(nodes[ny][nx].selected & 1)) continue;
            // The other two hexes at corner k lie in directions k - 1 and k; adding 5 before the
            // remainder avoids a negative number for k = 0. At the map's edge the hex itself
            // stands in for a missing one.
            const auto [ax, ay] = toward(x, y, (k + 5) % 6);
            const auto [bx, by] = toward(x, y, k);
            const TSide a = side_of(ax, ay), b = side_of(bx, by);
            // The top of the texture value tells which of the three hexes gives the terrain: 0 to
            // 2 look it up in the table, where 6 means this hex, and higher values use this hex
            // directly.
            const int32_t i = nodes[ny][nx].texture / 64;
            const auto [tx, ty] = i < 3 ? toward(x, y, texture_dir[k][i]) : std::pair{x, y};
            int32_t terrain = hexes[ty][tx].teren;
            if (terrain < 1 || terrain > std::min(ngrounds, maxgrounds)) terrain = 1;
            // Of equal neighbours the one in direction k + 5 counts as the flatter.
            const TSide flat_n = b.steep < a.steep ? b : a, steep_n = b.steep < a.steep ? a : b;
            // This hex replaces a neighbour only when it is strictly flatter or steeper than both.
            // With classes 1 here and 3 and 2 beside it, the flattest is 1 and the steepest 3; the
            // middle one has no say.
            const TSide flat =
                self.steep < flat_n.steep && self.steep < steep_n.steep ? self : flat_n;
            const TSide steep =
                self.steep > flat_n.steep && self.steep > steep_n.steep ? self : steep_n;
            const auto& g = f_.Grounds[size_t(terrain)];
            if (flat.steep == steep.steep) {
                regrow(nx, ny, g[size_t(flat.steep)]);
                continue;
            }
            // The percentage is the weight of the flatter hex's levels. Convex applies when the
            // steeper hex lies lower, Concave when it is level or higher. At 20, Min 10 on the
            // flat and 0 on the steep side give 2, and Max 12 and 1 give 3.2, rounded to 3.
            const int32_t p = steep.height < flat.height ? f_.Convex : f_.Concave;
            const TGrassLevels& v1 = g[size_t(flat.steep)];
            const TGrassLevels& v2 = g[size_t(steep.steep)];
            const auto mix = [p](int32_t a1, int32_t a2) {
                return nearest((double(a1) * p + double(a2) * (100.0 - p)) / 100.0);
            };
            regrow(nx, ny, {mix(v1.Min, v2.Min), mix(v1.Max, v2.Max), mix(v1.Flowers, v2.Flowers)});
        }
    }

    const TGrassFilter& f_;
    std::vector<uint8_t> limit_;
    std::vector<bool> regrown_;
};

} // namespace

void grass_filter_apply(const TGrassFilter& f) {
    if (!map) return;
    TFilterRun(f).run();
}

} // namespace kelm

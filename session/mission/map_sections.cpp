// The map sections of the stream: the general map data ("MAIN_DEFINITIONS"), the hexes
// ("HEXES"), the nodes of old text maps ("NODES") and the obstacles ("ENVIROMENT").
#include "core/startup/global_init.h"
#include "core/text/keyword_stream.h"
#include "map/creation_checks.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "pictures/colour_formats.h"
#include "pictures/water_colour.h"
#include "platform/ascii_text.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/sight_inputs.h"
#include "session/game_clock.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "session/mission/stream_sections.h"

#include <algorithm>

namespace kelm {

// Writes and reads the sections of a mission stream that describe the map: its general settings,
// hexes, text nodes and obstacles. A section lies between an opening and a closing keyword; the
// caller has already read the opening one, and the loader loops over rdc() until the closing one.
// The general settings have to come first, because their size entry creates the map and the other
// loaders stop in need_map() without it. The settings themselves are plain variables shared with
// the rest of the game, and the loader gives many of them a default before it reads.
bool textiky = false;
std::string ground_bmp_file, ground_gbi_file, water_image_bin_file;
int32_t kolik_tekoucich_vlnek = 0;
int32_t koef_vlnky1 = 3, koef_vlnky2 = 3;
int32_t barva_vlnky1 = 0, barva_vlnky2 = 0;
bool kreslit_muchy = false;
int32_t muchy_x = 0, muchy_y = 0, muchy_dx = 0, muchy_dy = 0;
int32_t eagles_requested = 0, small_bird_probability = 50;

namespace {

constexpr int32_t kMaxEagles = 50;
constexpr int32_t kMaxWaves = 50;
// A map holds ground animations in slots 0..20.
constexpr int32_t kAnimGroundSlots = 21;

// Red goes into the low byte, green into the second and blue into the third, so rgb(96, 232, 232)
// is 0xE8E860. Nothing is masked: a component outside 0..255 would spill into its neighbours.
int32_t rgb(int32_t r, int32_t g, int32_t b) {
    return r | (g << 8) | (b << 16);
}

// The row comes first in the arguments and in the tests: y has to be known good before it indexes
// hminx and hmaxx. Rows have spans of their own, so an x valid in one row can be outside in the
// next.
bool hex_in_row(int32_t y, int32_t x) {
    return y >= map->hminy && y <= map->hmaxy && x >= map->hminx[y] && x <= map->hmaxx[y];
}

// The campaign data archive named after a ground image: "am05.gbi" -> "am05_data".
void mount_ground_archive(const std::string& gbi) {
    // The last four characters are cut as the extension. A shorter name leaves just "_data", which
    // fails the name test below, so nothing is mounted; ReqPak2 is set either way.
    ReqPak2 = gbi.substr(0, gbi.size() < 4 ? 0 : gbi.size() - 4) + "_data";
    if (isValidCampaignName(ReqPak2) && MissionLoadHooks.mount_campaign_archive)
        MissionLoadHooks.mount_campaign_archive(ReqPak2, TAddRule::NewGrounds);
}

} // namespace

// Cuts whatever stands before the "groundanim" folder, so "C:/maps/GroundAnim/fire" becomes
// "GroundAnim\fire". The search runs on a lower-case copy of the same length, so the position
// found also fits the original. Without that folder only the slashes change.
std::string FixGroundAnimPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    const size_t at = platform::AsciiLower(p).find("groundanim\\");
    if (at != std::string::npos && at > 0) p.erase(0, at);
    return p;
}

// Accepts "am" or "ru" in either case followed by two digits. What follows is not looked at, so
// "AM05_data" passes while "amx5" fails. The length test must stay first, as name[3] is read
// below.
bool isValidCampaignName(const std::string& name) {
    if (name.size() < 4) return false;
    const std::string head = platform::AsciiLower(name.substr(0, 2));
    if (head != "am" && head != "ru") return false;
    return name[2] >= '0' && name[2] <= '9' && name[3] >= '0' && name[3] <= '9';
}

// ---------------------------------------------------------------------------------------------
// "MAIN_DEFINITIONS"

void save_game_definitions() {
    wrcln(C_MAIN_DEFINITIONS);
    ind();
    // Bounds are inclusive, hence the + 1: a top row spanning columns 3..66 gives a width of 64.
    // The width is taken from the top row alone.
    wrc(C_SIZE);
    wri(map->hmaxx[map->hminy] - map->hminx[map->hminy] + 1);
    wri(map->hmaxy - map->hminy + 1);
    ln();
    wrc(C_TICK);
    wri(tick);
    ln();
    wrc(C_PLAYER_NUMBER);
    wri(ktery_hrac);
    ln();
    wrc(C_FOG_TYPE);
    wri(druh_fogu);
    ln();
    // Eight numbers with no count in front; the reader loops over the same 1..8, so both loops
    // must change together. Entry 0 is not stored.
    wrc(C_FOGSIDES);
    for (int32_t i = 1; i <= 8; ++i)
        wri(side_fog[static_cast<size_t>(i)]);
    ln();
    // With no hook or an empty list the whole block is left out, closing keyword included.
    // Otherwise the count steers the reader's loop, so it must match the lines that follow.
    std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>> anims;
    if (MapFinishHooks.animground_list) MapFinishHooks.animground_list(anims);
    if (!anims.empty()) {
        wrc(C_ANIMGROUND);
        wri(static_cast<int32_t>(anims.size()));
        ln();
        for (const auto& [slot, path, x, y] : anims) {
            wri(slot);
            wrs(path);
            wri(x);
            wri(y);
            ln();
        }
        wrcln(C_END_OF_ANIMGROUND);
    }
    if (textiky) wrcln(C_MOUSE_TEXTS);
    if (!ground_gbi_file.empty()) {
        wrc(C_MAP_GBI);
        wrs(ground_gbi_file);
        ln();
    }
    wrc(C_MUCHY_RECT);
    if (kreslit_muchy) {
        wri(muchy_x);
        wri(muchy_y);
        wri(muchy_dx);
        wri(muchy_dy);
    } else {
        // The reader takes four numbers in any case, so the switched-off state is written as a
        // rectangle without size, which turns the flag off again on loading.
        for (int i = 0; i < 4; ++i)
            wri(0);
    }
    ln();
    wrc(C_EAGLES);
    wri(eagles_requested);
    wri(small_bird_probability);
    ln();
    wrc(C_WAVES);
    wri(kolik_tekoucich_vlnek);
    ln();
    wrc(C_WATER_COLORS);
    // Five bare values told apart by position only: colour, factor, colour, factor, colour. The
    // first is held in the screen's format and converted here; the loader converts it back.
    wrh(static_cast<int32_t>(hicolor_to_color(barva_vody)), 4);
    wri(koef_vlnky1);
    wrh(barva_vlnky1, 4);
    wri(koef_vlnky2);
    wrh(barva_vlnky2, 4);
    ln();
    unind();
    wrcln(C_END_OF_MAIN_DEFINITIONS);
}

// Defaults are set first because an absent entry changes nothing. The entries may then come in any
// order, and the loop ends only at the closing keyword or an error.
void load_game_definitions() {
    ktery_hrac = 0;
    spectator_fog_group = -1;
    textiky = false;
    ground_bmp_file.clear();
    ground_gbi_file.clear();
    water_image_bin_file.clear();
    kolik_tekoucich_vlnek = 0;
    druh_fogu = 0;
    barva_vody = color_to_hicolor(static_cast<uint32_t>(rgb(96, 232, 232)));
    barva_vlnky1 = barva_vlnky2 = rgb(208, 224, 255);
    koef_vlnky1 = koef_vlnky2 = 3;
    kreslit_muchy = false;
    // A map without birds of its own has none: the last map's are not carried over.
    eagles_requested = 0;
    small_bird_probability = 50;
    // The slots are emptied here and not at the ANIMGROUND entry, since a map without animations
    // has no such entry and would keep the ones of the map before.
    if (MapFinishHooks.animground_clear) MapFinishHooks.animground_clear();
    small_save_version = false;
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_MAIN_DEFINITIONS:
            return;
        case C_SIZE: {
            // Two declarations and not two calls inside an argument list: C++ leaves the order of
            // evaluating arguments open, and width and height could be swapped.
            const int32_t dx = rdi(), dy = rdi();
            // Any existing map trips this, so the map of an earlier session has to be freed before
            // loading starts.
            if (map) error("Map size given twice");
            // The size is tested while still 32 bits wide. The casts below would wrap, turning a
            // width of 65600 into 64.
            if (!map_size_fits(dx, dy))
                error("Map size " + std::to_string(dx) + " x " + std::to_string(dy) +
                      " out of range");
            map_create(static_cast<uint16_t>(dx), static_cast<uint16_t>(dy));
            break;
        }
        case C_TICK:
            tick = rdi_range(0, max_start_tick);
            break;
        // Accepted without effect; the keyword has no value to read past.
        case C_IS_LAKE:
            break;
        case C_MOUSE_TEXTS:
            textiky = true;
            break;
        case C_PLAYER_NUMBER:
            ktery_hrac = rdi_range(0, 9);
            break;
        case C_GRASS_COLOR:
            // The value is not kept but must still be read, or the next rdc() would start on it.
            // The same holds for the bitmap name, the water image and the two waterfall numbers
            // below.
            rdh();
            break;
        case C_GROUND_BMP:
            if (SetLoadingPhase) SetLoadingPhase(424);
            rds();
            ground_bmp_file.clear();
            break;
        case C_MAP_GBI:
            if (SetLoadingPhase) SetLoadingPhase(424);
            ground_gbi_file = rds();
            // The archive is mounted before the image hook runs, so the hook can already find
            // files in it. A multiplayer load skips the mount and goes straight to the image.
            if (!Multiplayer) mount_ground_archive(ground_gbi_file);
            if (MapFinishHooks.load_ground_image) MapFinishHooks.load_ground_image(ground_gbi_file);
            break;
        case C_WATER_BINIMAGE:
            rds();
            water_image_bin_file.clear();
            break;
        case C_WATERFALL:
            rdi();
            rdi();
            break;
        case C_EAGLES: {
            const int32_t e = rdi(), p = rdi();
            if (e > kMaxEagles || e < 0)
                error("Eagles " + std::to_string(e) + " out of range 0.." +
                      std::to_string(kMaxEagles));
            eagles_requested = e;
            small_bird_probability = p;
            break;
        }
        case C_WAVES:
            // Clamped where the eagles above are refused: 70 becomes 50 and -3 becomes 0, and
            // loading goes on.
            kolik_tekoucich_vlnek = std::clamp(rdi(), 0, kMaxWaves);
            break;
        case C_WATER_COLORS:
            barva_vody = color_to_hicolor(static_cast<uint32_t>(rdh()));
            // The divisor of the waves' tint: 0 would divide by zero, a negative one darkens.
            koef_vlnky1 = rdi_range(1, INT32_MAX);
            barva_vlnky1 = rdh();
            koef_vlnky2 = rdi();
            barva_vlnky2 = rdh();
            break;
        case C_MUCHY_RECT:
            muchy_x = rdi();
            muchy_y = rdi();
            muchy_dx = rdi();
            muchy_dy = rdi();
            // Both sizes must be non-zero: a rectangle of 10 20 0 5 counts as switched off.
            kreslit_muchy = muchy_dx != 0 && muchy_dy != 0;
            break;
        case C_ANIMGROUND: {
            // The two ranges differ by one: up to 21 entries, in slots numbered 0..20. Each entry
            // is read even when no hook takes it, which keeps the place in the stream.
            const int32_t n = rdi_range(0, kAnimGroundSlots);
            for (int32_t i = 0; i < n; ++i) {
                const int32_t slot = rdi_range(0, kAnimGroundSlots - 1);
                const std::string path = FixGroundAnimPath(rds());
                const int32_t x = rdi(), y = rdi();
                if (MapFinishHooks.animground_add) MapFinishHooks.animground_add(slot, path, x, y);
            }
            rdc(); // the closing keyword, not checked
            break;
        }
        case C_FOG_TYPE:
            druh_fogu = static_cast<uint8_t>(rdi_range(0, 2));
            break;
        case C_FOGSIDES:
            for (int32_t i = 1; i <= 8; ++i)
                side_fog[static_cast<size_t>(i)] = rdi_range(0, 9);
            break;
        case C_SMALL_VERSION:
            small_save_version = true;
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "HEXES"

namespace {

// Only fields that differ from the plain values (1 for typ and teren, 0 for the others) are
// written, so a plain hex is an empty record. A hex with teren 3 and the rest plain holds just 'r'
// and 3. The loader does not fill in what is absent, so these values must agree with those of a
// freshly created map.
void save_hex(const thex& h) {
    begs();
    if (h.typ != 1) addp('t', h.typ);
    if (h.teren != 1) addp('r', h.teren);
    if (h.vyska2 != 0) addp('v', h.vyska2);
    if (h.svah != 0) addp('s', h.svah);
    if (h.hladina != 0) addp('h', h.hladina);
    if (h.fog != 0) addp('f', h.fog & 0xFF);
    if (h.unreachable != 0) addp('u', h.unreachable);
    if (h.selected) addch('S');
    ends();
}

// Letters may come in any order, and one that is absent leaves its field as the map was created.
void load_hex(thex& h) {
    sight_inputs_changed(); // heights and water
    begr();
    while (!endr()) {
        switch (getch()) {
        case 't':
            h.typ = getv();
            break;
        case 'r':
            h.teren = getv();
            break;
        case 'v':
            h.vyska2 = getv();
            break;
        case 's':
            h.svah = getv();
            break;
        case 'h':
            h.hladina = getv();
            break;
        case 'u':
            h.unreachable = getv();
            break;
        case 'f':
            h.fog = getv();
            break;
        case 'S':
            h.selected = 1;
            break;
        case 'p':
            // The value is read and dropped so that the next getch() finds a letter again.
            getv();
            break;
        default:
            // An unlisted letter is passed over on its own, with no value read after it. A new
            // letter that carries a value therefore needs a case here.
            break;
        }
    }
}

// "LINE" y x1 x2 of a row; the row and its span must lie inside the map's own bounds.
template <size_t N>
void read_row(int32_t miny, int32_t maxy, const std::array<int16_t, N>& minx,
              const std::array<int16_t, N>& maxx, int32_t& y, int32_t& x1, int32_t& x2) {
    // The row is checked first because it indexes the two span arrays on the next lines.
    y = rdi_range(miny, maxy);
    x1 = rdi_range(minx[static_cast<size_t>(y)], maxx[static_cast<size_t>(y)]);
    // x1 - 1 is allowed and means an empty span: in a row 0..63, the line "5 10 9" is valid and
    // the caller's loop reads no records.
    x2 = rdi_range(x1 - 1, maxx[static_cast<size_t>(y)]);
}

} // namespace

void save_hexes() {
    wrcln(C_HEXES);
    ind();
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y) {
        wrc(C_LINE);
        wri(y);
        wri(map->hminx[y]);
        wri(map->hmaxx[y]);
        ln();
        ind();
        // Records carry no column; the reader counts them from the first one. Plain hexes must
        // therefore be written too, as empty records.
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            save_hex(hexes[y][x]);
        ln();
        unind();
    }
    unind();
    wrcln(C_END_OF_HEXES);
}

void load_hexes() {
    need_map();
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_HEXES) return;
        // 0 is reported apart from a known keyword that stands in the wrong place.
        if (c == 0) UnknownKeyword();
        if (c != C_LINE) UnexpectedKeyword(c);
        int32_t y, x1, x2;
        read_row(map->hminy, map->hmaxy, map->hminx, map->hmaxx, y, x1, x2);
        for (int32_t x = x1; x <= x2; ++x)
            load_hex(hexes[y][x]);
    }
}

// ---------------------------------------------------------------------------------------------
// "NODES" (text maps of older versions)

void load_nodes() {
    // Nodes have bounds of their own (nminy, nminx and so on), separate from those of the hexes,
    // but both come with the map, so the size must have been read.
    need_map();
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_NODES) return;
        if (c == 0) UnknownKeyword();
        if (c != C_LINE) UnexpectedKeyword(c);
        int32_t y, x1, x2;
        read_row(map->nminy, map->nmaxy, map->nminx, map->nmaxx, y, x1, x2);
        for (int32_t x = x1; x <= x2; ++x) {
            tnode& n = nodes[y][x];
            begr();
            while (!endr()) {
                switch (getch()) {
                case 'v':
                    n.vyska = getv();
                    break;
                case 'c':
                    // Narrowed to a signed byte: a stored 200 arrives as -56.
                    n.svetlost = static_cast<int8_t>(getv());
                    break;
                case 'h':
                    n.odstin = static_cast<int8_t>(getv());
                    break;
                case 't':
                    n.trava1 = n.ftrava1 = getv();
                    break;
                case '~':
                    // The two top bits are forced on, so a stored 5 becomes 197 in both fields.
                    n.trava2 = n.ftrava2 = static_cast<uint8_t>(getv() | 192);
                    break;
                case 'o':
                    // The lowest bit is cleared: 7 becomes 6, and 6 stays as it is.
                    n.objektek = static_cast<uint8_t>(getv() & ~1);
                    break;
                case 'x':
                    n.texture = getv();
                    break;
                default:
                    break;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "ENVIROMENT"

void save_enviroment() {
    wrcln(C_ENVIROMENT);
    ind();
    int32_t count = 0;
    // This finds the highest filled set, not how many are filled. With sets 1 and 4 filled count
    // is 4, and 2 and 3 are written with empty names.
    for (int32_t n = 1; n <= maxenviroments; ++n)
        if (!defenviroments.envsets[static_cast<size_t>(n)].empty()) count = n;
    for (int32_t n = 1; n <= count; ++n) {
        wrc(C_SET);
        wri(n);
        wrs(defenviroments.envsets[static_cast<size_t>(n)]);
        ln();
    }
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            const thex& h = hexes[y][x];
            // Only the hex flagged as the main one writes its obstacle, so an obstacle linked from
            // several hexes appears once in the stream.
            if (!h.prek || !(h.kreslit & kreslit_prek_main)) continue;
            wrc(C_ON_HEX);
            wri(x);
            wri(y);
            ln();
            begs();
            addp('s', h.prek->sada);
            addp('i', h.prek->cislo_v_sade);
            if (h.prek->offset != 0) addp('o', h.prek->offset);
            ends();
            ln();
        }
    unind();
    wrcln(C_END_OF_ENVIROMENT);
}

void load_enviroment() {
    need_map();
    bool created = false;
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_ENVIROMENT:
            return;
        case C_SET:
            // Number and name of the set are read past. Nothing here renumbers, so the 's' values
            // below are handed on as they stand.
            rdi();
            rds();
            break;
        case C_ON_HEX: {
            tenviromentcreate r;
            r.x = rdi();
            r.y = rdi();
            if (!hex_in_row(r.y, r.x))
                error("Hex " + std::to_string(r.x) + "," + std::to_string(r.y) + " out of map");
            begr();
            while (!endr()) {
                switch (getch()) {
                case 's':
                    r.nsada = getv();
                    break;
                case 'i':
                    // Sets both numbers; a 'c' after it replaces the second. "i 4, c 7" gives 4
                    // and 7, whereas "c 7, i 4" gives 4 and 4.
                    r.ncislo = r.nkoruna = getv();
                    break;
                case 'c':
                    r.nkoruna = getv();
                    break;
                case 'o':
                    getv();
                    break;
                default:
                    break;
                }
            }
            // Cleared for each hex entry, so a TREE after a refused obstacle is not read as if the
            // one before had been made.
            created = false;
            // A number of the obstacle table past its end refuses creation instead of failing.
            if (nprekazek >= maxprekazek) break;
            // The number is tested before the call, so a missing or zero one goes straight to the
            // replacement: obstacle 1 of set 1 on the same hex. If that cannot stand there either,
            // the entry is dropped and loading continues.
            bool ok = r.ncislo >= 1 && can_create_enviroment(r);
            if (!ok) {
                r.nsada = r.ncislo = r.nkoruna = 1;
                ok = can_create_enviroment(r);
            }
            if (ok) {
                create_enviroment(r);
                created = true;
            }
            break;
        }
        case C_TREE:
            if (created) {
                begr();
                while (!endr()) {
                    // Nothing is kept, but the number of values per letter matters: three for 'P',
                    // two for 'T' and 'f', one for 'A' and 'a'. One too few, and a value would be
                    // taken for the next letter.
                    switch (getch()) {
                    case 'P':
                        getv();
                        getv();
                        getv();
                        break;
                    case 'T':
                    case 'f':
                        getv();
                        getv();
                        break;
                    case 'A':
                    case 'a':
                        getv();
                        break;
                    default:
                        break;
                    }
                }
            } else {
                rds();
            }
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

} // namespace kelm

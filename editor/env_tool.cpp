// The environment tool; see env_tool.h.
#include "editor/env_tool.h"

#include "editor/background_refresh.h"
#include "editor/draw_switches.h"
#include "map/creation_checks.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "rules/random_streams.h"
#include "rules/rule_blocks.h"
#include "rules/unit_create.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kelm {

// Holds the choices of the environment page and uses them to place or destroy an object on a hex.
// Each set keeps its own object and trunk offset, so changing the current set loses neither. Both
// are 1-based and belong to the range given by env_set_object_count, within which the trunk
// arithmetic wraps. A successful action ends with a repaint and a restart of the settle timer.
TEnvPage env_page;

namespace {

// The left-hand names must be in lower case, because the name looked up is lowered before the
// comparison.
const std::pair<const char*, const char*> set_names[] = {
    {"dummy env", "Dummy"},
    {"list-akatojerab", "Acacia Leaf on Sorbus"},
    {"list-jerab-spal", "Burned Sorbus"},
    {"list-platan", "Sycamore"},
    {"list-platan-spal", "Burned Sycamore"},
    {"list-mocal-koreny", "Swamp Roots"},
    {"list-vrba", "Willow"},
    {"list-vrba-zluta", "Yellow Willow"},
    {"jehl-borovice", "Pine"},
    {"jehl-borov-vysoka", "Tall Pine"},
    {"stone_01", "Stone 01"},
    {"stone_02", "Stone 02"},
    {"stone_03", "Stone 03"},
    {"stone_04", "Stone 04"},
    {"stone_05", "Stone 05"},
    {"stone_06", "Stone 06"},
    {"stone_07", "Stone 07"},
    {"houby", "Mushrooms"},
    {"mrcha", "Dead Mammoth"},
    {"jehl-smrk-silny", "Strong Spruce"},
    {"jehl-smrk-uzky", "Thin Spruce"},
    {"jehl-smrk-uzky-spal", "Thin Burned Spruce"},
    {"jehl-smrk-stredni", "Medium Spruce"},
    {"jehl-smrk-stredni-spal", "Burned Medium Spruce"},
    {"list-briza", "Birch"},
    {"ker", "Bush"},
    {"plavun", "Lycopod"},
    {"cykas", "Cycas"},
    {"jehl-borovice-mala", "conifer-pine-small"},
    {"jehl-smrk-stredni-suchy", "conifer-spruce-medium-dry"},
    {"list-dvoupatr", "decidu-duplex"},
    {"list-paskvil", "decidu-mockery"},
    {"jehl-borov-vysoka-spal", "conifer-conifer-pine-tall-burnt"},
    {"list-akat-vysoky-spal", "decidu-acatia-tall-burnt"},
    {"list-kastan", "decidu-chestnut"},
    {"mech", "moss"},
    {"jehl-smrk-maly", "conifer-spruce-small"},
    {"ker-husty", "bush-thick"},
    {"ker-rosti", "bush-grate"},
    {"list-akat-rosti", "decidu-acatia-grate"},
    {"list-briza-vyssi", "decidu-birch-bigger"},
    {"list-sahara", "decidu-sahara"},
    {"list-akat-maly", "decidu-acatia-small"},
    {"list-dvoupatr-maly", "decidu-duplex-small"},
    {"parez", "stump"},
    {"polosuche", "semidry"},
    {"list-dub", "decidu-oak"},
    {"list-kastan-vanek", "decidu-chestnut-breeze"},
    {"parezoid", "stumpzoid"},
    {"branka", "goal"},
    {"leknin", "waterlily"},
    {"monolit", "monolith"},
};

} // namespace

std::string env_set_display_name(const std::string& rules_name) {
    std::string plain;
    get_string(rules_name, plain);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(plain.begin(), plain.end(), plain.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [internal, shown] : set_names)
        if (plain == internal) return shown;
    return plain;
}

// A set number out of range also gives 0, so callers can test the count alone. Defined counts are
// clamped to 0..500.
int32_t env_set_object_count(int32_t set) {
    if (set < 1 || set > maxenviroments) return 0;
    const tdefenviroment& e = defenviroments.enviroments[size_t(set)];
    return e.defined ? std::clamp(e.count, 0, 500) : 0;
}

// With n = 5, offset 3 goes to (5 + 3 - 2) % 5 + 1 = 2 and offset 1 wraps to 5. Adding n keeps the
// dividend from going negative at offset 1; an empty set gives 1.
int32_t trunk_back(int32_t o, int32_t n) {
    return n > 0 ? (n + o - 2) % n + 1 : 1;
}

// With n = 5, offset 4 goes to 5 and offset 5 wraps to 1.
int32_t trunk_forward(int32_t o, int32_t n) {
    return n > 0 ? o % n + 1 : 1;
}

bool env_tool_at_hex(int32_t x, int32_t y, const TShiftKeys& keys) {
    if (!map) return false;
    // Alt is tested first, so with both keys held the object is destroyed and nothing is placed.
    if (keys.alt) {
        // The hex must be checked before it is used as an index.
        if (invalid_hex(x, y) || !hexes[y][x].prek) return false;
        tprekazka* object = hexes[y][x].prek;
        destroy_enviroment(object);
        draw_repaint();
        restart_settle_timer();
        return true;
    }
    if (!keys.shift) return false;
    const int32_t set = std::clamp(env_page.current_set, 1, maxenviroments);
    const int32_t n = env_set_object_count(set);
    if (n < 1) return false;
    const TEnvSetChoice& choice = env_page.sets[size_t(set)];
    // The stored choice may exceed this set's count, so it is brought into 1..n.
    const int32_t chosen = std::clamp(choice.object, 1, n);
    tenviromentcreate r;
    r.x = x;
    r.y = y;
    r.nsada = uint8_t(set);
    // The random crown counts only while its option is shown; a hidden but ticked option has no
    // effect.
    const int32_t crown =
        env_page.random_crown && env_page.random_crown_shown ? rand_edit(n) + 1 : chosen;
    // While the "Random" option is hidden, the element simply follows the crown, random or chosen.
    int32_t element = crown;
    if (env_page.random_shown)
        element = env_page.random ? rand_edit(n) + 1 : (chosen + choice.trunk - 2) % n + 1;
    // Elements are bytes in the creation record; the rules' sets hold at most 400.
    r.nkoruna = uint8_t(std::min(crown, 255));
    r.ncislo = uint8_t(std::min(element, 255));
    // Asked before anything is changed, so a refusal leaves the map, sight and drawing alone.
    if (!can_create_enviroment(r)) return false;
    create_enviroment(r);
    reset_LOS();
    draw_repaint();
    restart_settle_timer();
    return true;
}

} // namespace kelm

// Fuzzes the dummy ground texture file: any bytes make whole textures or none, never reading past
// the input, and the textures made draw into a layer without leaving it.
#include "editor/dummy_ground.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "rules/world_rules.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    const std::vector<uint8_t> bytes(data, data + size);
    ngrounds = 2;
    defgrounds.grounds[1].dummy_color = 0x30A050;
    defgrounds.grounds[2].dummy_color = 0x606060;
    dummy_textures_from_memory(bytes);
    static tmap* m = map_create(4, 4);
    static PLayer layer = create_zlayer(96, 96, "fuzz ground");
    for (int32_t y = m->hminy; y <= m->hmaxy; ++y)
        for (int32_t x = m->hminx[size_t(y)]; x <= m->hmaxx[size_t(y)]; ++x) {
            int32_t nx = 0, ny = 0;
            hex_to_node_with_dir(x, y, 6, nx, ny);
            nodes[ny][nx].texture = uint16_t(dummy_slope_slot((x + y) % 100) | dummy_flat_slot(1));
        }
    draw_dummy_setlayer(layer.get());
    draw_dummy_rect(TRect{0, 0, 96, 96});
    return 0;
}

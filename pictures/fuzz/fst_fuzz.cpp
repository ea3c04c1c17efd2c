// Fuzzes the frame-link reader: any bytes either give links or are refused, and a set loaded
// with the links finds a picture (or nil) for every number without reading outside its list.
#include "core/diag/exception.h"
#include "pictures/picset.h"
#include "pictures/sprite_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    std::vector<int16_t> links;
    if (!ParseFrameLinks(data, size, links)) return 0;
    std::vector<TSpritePicture> pics(6);
    for (size_t i = 0; i < pics.size(); ++i) {
        pics[i].dx = 2;
        pics[i].dy = 1;
        pics[i].data = {0x82, uint8_t(i)};
    }
    auto file = WriteSpriteFile('X', false, pics);
    TPicSet set("fuzz", 1);
    set.fst = links;
    set.fst_loaded = true;
    set.load_picfile_image("fuzz.gmx", file.data(), file.size());
    PLayer layer = create_layer(8, 4, "fuzz");
    uint16_t pal[256] = {};
    for (int32_t i = -2; i < 10; ++i)
        if (TPic* pic = set.GetPic(i)) pic->draw_pic(layer.get(), 1, 1, pal);
    return 0;
}

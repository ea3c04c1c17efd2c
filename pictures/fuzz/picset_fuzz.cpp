// Fuzzes the sprite set reader: any bytes either load or are refused with an error, and every
// picture of a set that loads is drawn through every operation its coding has, at positions and
// clips taken from the input, so that the load-time checks are proved to cover what the
// decoders read.
#include "core/diag/exception.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "pictures/picset.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    PixForm565 = size % 2 == 0;
    TPicSet set("fuzz", 1);
    try {
        set.load_picfile_image("fuzz.gmx", data, size);
    } catch (const Exception&) {
        return 0;
    }
    uint16_t pal[256];
    for (int i = 0; i < 256; ++i)
        pal[i] = uint16_t(i * 257);
    PLayer layer = create_zlayer(37, 23, "fuzz");
    PLayer floating = create_zlayer(37, 23, "float");
    floating->float_begin = true;
    floating->x = 30;
    floating->y = 20;
    // The work buffer the constructor gives sets of type T.
    if (set.typ == 'T') {
        set.tr_buffer = std::make_unique<uint16_t[]>(37 * 23);
        set.tr_size = 2 * 37 * 23;
    }
    auto at = [&](size_t i) { return size ? int32_t(data[i % size]) : 0; };
    for (int32_t i = 1; i <= set.GetPics_count() && i < 64; ++i) {
        TPic* pic = set.GetPic(i);
        for (int32_t k = 0; k < 4; ++k) {
            int32_t x = at(i * 7 + k) % 60 - 10, y = at(i * 5 + k) % 50 - 10;
            TRect clip = Rect(at(k) % 40 - 2, at(k + 1) % 30 - 2, at(k + 2) % 45, at(k + 3) % 30);
            set_new_cliper_r(layer.get(), clip);
            set_new_cliper_r(floating.get(), clip);
            try {
                pic->draw_pic(layer.get(), x, y, pal);
            } catch (const Exception&) {
            }
            try {
                pic->draw_pichalf(layer.get(), x, y, pal);
            } catch (const Exception&) {
            }
            for (int32_t zoff : {40, -40}) {
                try {
                    pic->draw_picz(layer.get(), x, y, pal, zoff);
                } catch (const Exception&) {
                }
                try {
                    pic->draw_picz(floating.get(), x, y, pal, zoff);
                } catch (const Exception&) {
                }
            }
            TPICSET_setwatermode(true);
            try {
                pic->draw_picz(layer.get(), x, y, pal, 10);
            } catch (const Exception&) {
            }
            try {
                pic->draw_picz_fastgrass(floating.get(), x, y, pal, 10);
                for (int32_t mode = 1; mode <= 3; ++mode)
                    pic->draw_picz_up(layer.get(), x, y, pal, 10, 20, mode);
            } catch (const Exception&) {
            }
            try {
                int32_t dp = 0, ndp = 0;
                pic->draw_picz_v(layer.get(), x, y, pal, 10, dp, ndp);
            } catch (const Exception&) {
            }
            try {
                pic->draw_pic_tr(layer.get(), x, y);
            } catch (const Exception&) {
            }
        }
    }
    return 0;
}

/*
 * Converts between hexes and pixels, edits shapes in the global rules and writes those rules out
 * as text. A click passes through find_hex, which tries hex_centre on each candidate, and then
 * click_shape. The text is built from the same rules, so it holds the edits made so far.
 */
#include "programs/rockedit/rock_model.h"

#include "core/text/soubor.h"
#include "rules/env_rules.h"
#include "tools/content/file_write.h"
#include "tools/content/token_line.h"

#include <algorithm>

namespace kelm::rock {

void hex_centre(int32_t dx, int32_t dy, int32_t& x, int32_t& y) {
    // Hex (2, 1) lies at x = 56 - 14 = 42, y = 18.
    x = 28 * dx - 14 * dy;
    y = 18 * dy;
}

THexOffset find_hex(int32_t x, int32_t y) {
    // Distances are squared, so this start value reaches about 3162 pixels; with no centre nearer
    // than that, the result is (0, 0).
    int64_t best = 10000000;
    THexOffset found;
    for (int32_t dx = -100; dx <= 100; ++dx)
        for (int32_t dy = -100; dy <= 100; ++dy) {
            int32_t hx = 0, hy = 0;
            hex_centre(dx, dy, hx, hy);
            const int64_t d = int64_t(x - hx) * (x - hx) + int64_t(y - hy) * (y - hy);
            // The strict comparison keeps the first hex found on a tie: (14, 0) is 196 from both
            // (0, 0) and (1, 0), and (0, 0) wins.
            if (d < best) best = d, found = {dx, dy};
        }
    return found;
}

void click_shape(int32_t dx, int32_t dy, int32_t j, int32_t k) {
    if (k < 1 || k > maxenviroments || j < 1 || j > maxboulders) return;
    thexshape& s = defenviroments.enviroments[size_t(k)].shapes[size_t(j)];
    // Brings the vector to the stated count first, so that points beyond it are neither found nor
    // counted.
    s.points.resize(size_t(std::max(s.count, 0)));
    const auto it = std::find_if(s.points.begin(), s.points.end(),
                                 [&](const tshortpoint& p) { return p.x == dx && p.y == dy; });
    if (it != s.points.end()) {
        *it = s.points.back();
        s.points.pop_back();
    } else {
        // Points are 16-bit; the hexes find_hex gives, -100 to 100, fit.
        s.points.push_back({int16_t(dx), int16_t(dy)});
    }
    s.count = int32_t(s.points.size());
}

std::string env_shapes_text() {
    std::string t;
    auto line = [&t](std::initializer_list<std::string_view> words) {
        t += content::token_line(0, words);
    };
    line({"GAMEINIT"});
    line({"ENVIROMENTS"});
    for (int32_t k = 1; k <= std::min(nenviroments, maxenviroments); ++k) {
        const tdefenviroment& e = defenviroments.enviroments[size_t(k)];
        // The temporary strings live until the call ends, so the views of them stay valid while
        // line uses them.
        line({"ENVIROMENT_TYPE", std::to_string(k)});
        line({e.ground_type ? "GROUND" : "NOGROUND"});
        line({e.destroy ? "DESTROY" : "NODESTROY"});
        line({e.camera ? "CAMERA" : "NOCAMERA"});
        line({e.obstacle ? "OBSTACLE" : "NOOBSTACLE"});
        for (int32_t j = 1; j <= std::min(e.count, maxboulders); ++j) {
            line({"PIC", std::to_string(j)});
            const thexshape& s = e.shapes[size_t(j)];
            const size_t n = std::min(size_t(std::max(s.count, 0)), s.points.size());
            if (n > 0) {
                // The number of words varies, which a braced list cannot hold, so this line is
                // joined by hand with its own line end.
                std::string words = "SHAPE " + std::to_string(n);
                for (size_t i = 0; i < n; ++i)
                    words +=
                        " " + std::to_string(s.points[i].x) + " " + std::to_string(s.points[i].y);
                t += words + "\r\n";
            }
            const toffxy& o = e.off_xy[size_t(j)];
            // A zero offset is left out, as is an empty shape, but the PIC line is written
            // regardless.
            if (o.x != 0 || o.y != 0) line({"XY_OFF", std::to_string(o.x), std::to_string(o.y)});
        }
    }
    line({"END_OF_ENVIROMENTS"});
    line({"END_OF_GAMEINIT"});
    return t;
}

void save_env_shapes(const std::string& programFolder) {
    // The whole text is built before the file is touched.
    const std::string text = env_shapes_text();
    content::WriteFileReplacing(programFolder + "data/gameinit/env_shapes.txt",
                                reinterpret_cast<const uint8_t*>(text.data()), text.size(), true);
}

} // namespace kelm::rock

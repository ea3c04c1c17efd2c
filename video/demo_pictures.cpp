// The demo films' pictures; see demo_pictures.h.
#include "video/demo_pictures.h"

#include <string>

namespace kelm {

namespace {

constexpr uint16_t kWidth = 160;
constexpr uint16_t kHeight = 120;
constexpr int kFrames = 25;

} // namespace

TDemoFilm DrawDemoFilm() {
    TDemoFilm film;
    film.width = kWidth;
    film.height = kHeight;
    // 0..127 sky blues, 128..191 hill greens, 192..255 sun yellows to oranges.
    for (int i = 0; i < 128; ++i)
        film.palette[size_t(i)] = {uint8_t(20 + i / 2), uint8_t(60 + i), uint8_t(140 + i * 7 / 8)};
    for (int i = 0; i < 64; ++i)
        film.palette[size_t(128 + i)] = {uint8_t(30 + i), uint8_t(90 + 2 * i), uint8_t(30 + i / 2)};
    for (int i = 0; i < 64; ++i)
        film.palette[size_t(192 + i)] = {255, uint8_t(250 - 2 * i), uint8_t(120 - i)};
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint8_t> pic(size_t(kWidth) * kHeight);
        const int sunX = 20 + f * 5, sunY = 40 - f;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t c = uint8_t(y * 127 / (kHeight - 1));
                const int hill = 80 + ((x - 80) * (x - 80)) / 160;
                if (y >= hill) c = uint8_t(128 + (y - hill) * 63 / kHeight);
                const int dx = x - sunX, dy = y - sunY, d2 = dx * dx + dy * dy;
                if (d2 < 144 && y < hill) c = uint8_t(192 + d2 * 63 / 144);
                pic[size_t(y) * kWidth + size_t(x)] = c;
            }
        film.pictures.push_back(std::move(pic));
    }
    return film;
}

std::vector<uint8_t> DemoFilmRGB(const TDemoFilm& film) {
    std::vector<uint8_t> out;
    out.reserve(film.pictures.size() * film.width * film.height * 3);
    for (const auto& pic : film.pictures)
        for (uint8_t index : pic) {
            const auto& c = film.palette[index];
            out.insert(out.end(), c.begin(), c.end());
        }
    return out;
}

std::vector<uint8_t> DemoSubtitles() {
    const std::u16string text = u"0,12:The sun rises over the hill\r\n12,25:Kelmfront\r";
    std::vector<uint8_t> out = {0xFF, 0xFE};
    for (char16_t c : text) {
        out.push_back(uint8_t(c & 0xFF));
        out.push_back(uint8_t(c >> 8));
    }
    return out;
}

} // namespace kelm

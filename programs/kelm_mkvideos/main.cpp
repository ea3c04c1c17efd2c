// kelm_mkvideos <out folder> <source folder>: draws the demo films' pictures and writes the
// game's own palette film "intro.prx" and its subtitles "intro.wri" into the out folder, and the
// same pictures as raw 24-bit frames "intro.rgb" (red, green, blue, top row first) into the
// source folder, from which the build's FFmpeg makes the ".ogv" film.
#include "video/demo_pictures.h"
#include "video/prcx.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool WriteFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelm_mkvideos <out folder> <source folder>\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/", src = std::string(argv[2]) + "/";
    const kelm::TDemoFilm film = kelm::DrawDemoFilm();
    kelm::TPrxWriter prx(film.palette);
    prx.AddPictures(film.width, film.height, film.pictures);
    const std::vector<uint8_t> prxBytes = prx.Bytes();
    const std::vector<uint8_t> rgb = kelm::DemoFilmRGB(film);
    const std::vector<uint8_t> wri = kelm::DemoSubtitles();
    if (!WriteFile(out + "intro.prx", prxBytes.data(), prxBytes.size()) ||
        !WriteFile(out + "intro.wri", wri.data(), wri.size()) ||
        !WriteFile(src + "intro.rgb", rgb.data(), rgb.size())) {
        std::fprintf(stderr, "kelm_mkvideos: cannot write the films\n");
        return 1;
    }
    return 0;
}

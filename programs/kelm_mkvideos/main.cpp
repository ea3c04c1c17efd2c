// kelm_mkvideos <out folder> <source folder> <interface folder> <monospaced font>: draws the demo
// films' pictures and writes the game's own palette film "intro.prx", its subtitles "intro.wri"
// and the character-cell film "intro.frm" into the out folder; the same pictures as raw 24-bit
// frames "intro.rgb" (red, green, blue, top row first) into the source folder, from which the
// build's FFmpeg makes the ".ogv" and ".avi" films; and the character-cell font picture
// "ascii.png" with its brightness-match table "ascii.bright" into the interface folder.
#include "programs/kelm_mkvideos/ascii_font.h"
#include "programs/kelm_mkvideos/wiring.h"
#include "video/ascii_video.h"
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
    // Every hook the program uses, set in one place (programs/kelm_mkvideos/wiring.cpp).
    kelm::WireKelmMkvideos();
    if (argc != 5) {
        std::fprintf(stderr, "usage: kelm_mkvideos <out folder> <source folder> <interface "
                             "folder> <monospaced font>\n");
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
    std::vector<uint8_t> fontRgb;
    int32_t fw = 0, fh = 0;
    if (!kelm::DrawAsciiFont(argv[4], fontRgb, fw, fh) ||
        !kelm::WritePng(std::string(argv[3]) + "/ascii.png", fontRgb, fw, fh)) {
        std::fprintf(stderr, "kelm_mkvideos: cannot draw the character font\n");
        return 1;
    }
    // The table the game would otherwise compute at the first opening of a character film.
    kelm::TASCIIFont font;
    std::vector<uint8_t> bgra(size_t(fw) * size_t(fh) * 4);
    for (int32_t y = 0; y < fh; ++y)
        for (int32_t x = 0; x < fw; ++x)
            for (int c = 0; c < 3; ++c)
                bgra[(size_t(fh - 1 - y) * size_t(fw) + size_t(x)) * 4 + size_t(c)] =
                    fontRgb[(size_t(y) * size_t(fw) + size_t(x)) * 3 + size_t(2 - c)];
    kelm::ReadASCIIGlyphs(font, bgra.data(), fw, fh);
    kelm::MakeASCIIBrightnessTable(font);
    const std::vector<std::vector<uint8_t>> cells = kelm::DemoFilmCells(film, font);
    const std::vector<uint8_t> frm = kelm::WriteFrm(20, 8, cells);
    if (!WriteFile(std::string(argv[3]) + "/ascii.bright", font.BT.data(), font.BT.size()) ||
        !WriteFile(out + "intro.frm", frm.data(), frm.size())) {
        std::fprintf(stderr, "kelm_mkvideos: cannot write the character film\n");
        return 1;
    }
    return 0;
}

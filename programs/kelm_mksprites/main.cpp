// kelm_mksprites: turns a PNG sheet into a sprite set, or checks built sprite sets.
//   kelm_mksprites OUTPUT.gm? SHEET.png CELL_WIDTH CELL_HEIGHT [side=MASK.png] [points=FILE]
//                  [unit] [hair] [mammoth]
//   kelm_mksprites --check FILE.gm?...
// The output's extension chooses the type (".gmx", ".gmz", ".gms", ".gma", ".gme"); ".gmx" and
// ".gmz" also get their ".p16" palette. Exit code 2 on any fault, each named with its file.
#include "core/diag/exception.h"
#include "platform/process.h"
#include "tools/content/sprite_build.h"

#include <iostream>
#include <string>

namespace {

int Usage() {
    std::cerr << "usage: kelm_mksprites OUTPUT.gm? SHEET.png CELL_WIDTH CELL_HEIGHT "
                 "[side=MASK.png] [points=FILE] [unit] [hair] [mammoth]\n"
                 "       kelm_mksprites --check FILE.gm?...\n";
    return kelm::platform::kExitFatal;
}

bool Number(const std::string& text, int32_t& value) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--check") {
        int problems = 0;
        for (int i = 2; i < argc; ++i)
            for (const std::string& p : kelm::content::CheckSpriteSet(argv[i])) {
                std::cerr << p << "\n";
                ++problems;
            }
        if (problems == 0) std::cout << "sprite sets: " << argc - 2 << " checked, all sound\n";
        return problems == 0 ? 0 : 2;
    }
    if (argc < 5) return Usage();
    kelm::content::TSpriteSource source;
    source.Picture = argv[2];
    if (!Number(argv[3], source.CellWidth) || !Number(argv[4], source.CellHeight)) return Usage();
    for (int i = 5; i < argc; ++i) {
        std::string word = argv[i];
        if (word.rfind("side=", 0) == 0)
            source.SideMask = word.substr(5);
        else if (word.rfind("points=", 0) == 0)
            source.Points = word.substr(7);
        else if (word == "unit")
            source.IsUnit = true;
        else if (word == "hair")
            source.HasHair = true;
        else if (word == "mammoth")
            source.IsMammoth = true;
        else
            return Usage();
    }
    try {
        kelm::content::BuildSpriteSet(source, argv[1]);
    } catch (const kelm::Exception& e) {
        std::cerr << e.Message() << "\n";
        return kelm::platform::kExitFatal;
    }
    return kelm::platform::kExitNormal;
}

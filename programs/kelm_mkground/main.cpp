// kelm_mkground: makes a map's ground sector file from a picture of its whole ground.
//   kelm_mkground OUTPUT.gbi GROUND.png
// The picture lies in sector space (global map pixels shifted by (+56, +96)), a whole number of
// 56 x 48 sectors, in at most 256 colours. Exit code 2 on any fault, named with its file.
#include "core/diag/exception.h"
#include "platform/process.h"
#include "tools/content/file_write.h"
#include "tools/content/ground_file.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kelm_mkground OUTPUT.gbi GROUND.png\n";
        return kelm::platform::kExitFatal;
    }
    try {
        kelm::content::TPngImage picture;
        picture.LoadFromFile(argv[2]);
        kelm::content::WriteFileReplacing(argv[1], kelm::content::BuildGroundFile(picture), true);
    } catch (const kelm::Exception& e) {
        std::cerr << argv[2] << ": " << e.what() << "\n";
        return kelm::platform::kExitFatal;
    }
    return 0;
}

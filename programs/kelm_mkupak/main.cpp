// kelm_mkupak: appends the updater's package to a program file.
//   kelm_mkupak PROGRAM NAME=FILE...   the files, in this order, under these entry names
#include "tools/updater/update_pak.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Gathers all the named files in memory, in argument order, before the program file is touched, so
// a malformed argument or a file that cannot be opened ends the run with nothing appended. Bad
// arguments return 2, a failed read or append 1.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelm_mkupak PROGRAM NAME=FILE...\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 2; i < argc; ++i) {
        const std::string item = argv[i];
        // Splits at the first '=', so "a=b=c" gives entry "a" and file "b=c".
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "kelm_mkupak: %s is not NAME=FILE\n", item.c_str());
            return 2;
        }
        std::ifstream in(item.substr(equals + 1), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // An empty file passes: copying no characters fails bytes, not in.
        if (!in) {
            std::fprintf(stderr, "kelm_mkupak: cannot read %s\n", item.c_str() + equals + 1);
            return 1;
        }
        entries.emplace_back(item.substr(0, equals), bytes.str());
    }
    if (!kelm::updater::AppendUpdatePak(argv[1], entries)) {
        std::fprintf(stderr, "kelm_mkupak: cannot append the package to %s\n", argv[1]);
        return 1;
    }
    return 0;
}

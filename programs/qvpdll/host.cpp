// qvpdll_host: calls the map-list library the way the dedicated server manager does: loads
// "libqvpdll.so" from its own folder by name, calls GetMultiMapList with the mod given (or none),
// and prints the map list and each map's game list it wrote. Exit code 0, or 2 when the library
// cannot be loaded or reports an error.
//   qvpdll_host [mod]
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

std::string OwnFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "./";
    std::string p(path, size_t(n));
    return p.substr(0, p.find_last_of('/') + 1);
}

std::string GameFolder() {
    const char* home = std::getenv("KELM_HOME");
    std::string folder = home && *home ? home : OwnFolder();
    if (folder.back() != '/') folder += '/';
    return folder;
}

void PrintFile(const std::string& title, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::cout << title << "\n";
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::cout << "  " << line << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string library = OwnFolder() + "libqvpdll.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "Cannot load " << library << ": " << dlerror() << "\n";
        return 2;
    }
    using TGetMultiMapList = void (*)(const char*);
    using TGetError = const char* (*)();
    const auto get = reinterpret_cast<TGetMultiMapList>(dlsym(handle, "GetMultiMapList"));
    const auto error = reinterpret_cast<TGetError>(dlsym(handle, "GetMultiMapListError"));
    if (!get || !error) {
        std::cerr << library << " does not export GetMultiMapList\n";
        return 2;
    }
    get(argc > 1 ? argv[1] : nullptr);
    const std::string problem = error();
    if (!problem.empty()) return 2; // the library has said why on standard error

    const std::string out = GameFolder() + "dedimanagertemp/";
    PrintFile("maplist.txt", out + "maplist.txt");
    std::ifstream maps(out + "maplist.txt", std::ios::binary);
    std::string map;
    while (std::getline(maps, map)) {
        if (!map.empty() && map.back() == '\r') map.pop_back();
        PrintFile(map + "/gamelist.txt", out + map + "/gamelist.txt");
    }
    return 0;
}

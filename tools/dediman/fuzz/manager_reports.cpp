// Fuzz target: the server manager's handling of the reports that reach its window (byte 0: the
// report code, byte 1: the sending window, the rest: the data block). Any process may send
// them, so every slot's stored texts, log and player table must stay within their bounds and
// the result within the answers the protocol names.
#include "tools/dediman/server_manager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm::dediman;
    // The manager writes its type files into its folder once, at its start.
    static const std::string folder =
        (std::filesystem::temp_directory_path() / ("dediman_fuzz_" + std::to_string(getpid())))
            .string() +
        "/";
    static uint32_t now = 1000;
    static TServerManager manager = [] {
        TManagerWorld w;
        w.Now = [] { return now; };
        w.Start = [](const std::vector<std::string>&, std::string&) { return 100; };
        w.Ended = [](int32_t) { return false; };
        w.Terminate = [](int32_t) {};
        w.PostClose = [](int64_t) {};
        w.ShowError = [](const std::string&) {};
        w.FileVersion = [](const std::string&) { return std::string(); };
        return TServerManager(folder, 1, 9, w);
    }();
    if (size < 2) return 0;
    now += 500;
    const std::vector<uint8_t> block(data + 2, data + size);
    const int32_t result = manager.Report(int64_t(data[1] % 4) + 1, data[0] % 12, block);
    if (result != -1 && result != 0 && result != 1 && result != 255) std::abort();
    for (const TServer& s : manager.Servers()) {
        if (s.Log.size() > 29999) std::abort();
        for (const std::string& line : s.Log)
            if (line.size() > 49) std::abort();
    }
    manager.Monitor();
    return 0;
}

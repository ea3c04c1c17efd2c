// A loopback HTTPS server of the tests, run as a Python script: it is started with its state
// folder as an argument, writes the port it listens on to "port" there and its test authority's
// certificate to "ca.pem", which this process then trusts until the peer is stopped.
#pragma once

#include "platform/http.h"
#include "platform/tests/support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace kelm::test {

class THttpsPeer {
public:
    // python3 script state extra..., waiting up to 15 s for the port.
    THttpsPeer(const std::string& script, const std::string& stateName,
               const std::vector<std::string>& extra = {})
        : state(stateName) {
        std::vector<std::string> args = {"python3", script, state.Str()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
        for (int i = 0; i < 600 && pid_ > 0 && port_ == 0; ++i) {
            std::ifstream in(state / "port");
            if (!(in >> port_)) port_ = 0;
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        platform::SetHttpTrustedAuthorities(state / "ca.pem");
    }
    ~THttpsPeer() {
        platform::SetHttpTrustedAuthorities("");
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    THttpsPeer(const THttpsPeer&) = delete;
    THttpsPeer& operator=(const THttpsPeer&) = delete;

    bool Running() const { return port_ != 0; }
    int Port() const { return port_; }

    TempFolder state;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace kelm::test

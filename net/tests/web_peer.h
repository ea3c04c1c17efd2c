// The web services' peer of the tests: data/web_peer.py, a real HTTPS server on loopback with a
// certificate from a test authority, which this process then trusts. It plays the master
// server, the statistics and league services and the update list; the tests read what it was
// sent and give it canned replies.
#pragma once

#include "platform/http.h"
#include "platform/tests/support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace kelm::test {

class TWebPeer {
public:
    TWebPeer() {
        const std::string script = std::string(KELM_TEST_DATA_DIR) + "/web_peer.py";
        const std::string dir = folder.Str();
        std::vector<std::string> args = {"python3", script, dir};
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
        for (int i = 0; i < 600 && pid > 0 && port == 0; ++i) {
            std::ifstream in(folder / "port");
            if (!(in >> port)) port = 0;
            if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        platform::SetHttpTrustedAuthorities(folder / "ca.pem");
    }
    ~TWebPeer() {
        platform::SetHttpTrustedAuthorities("");
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }
    TWebPeer(const TWebPeer&) = delete;
    TWebPeer& operator=(const TWebPeer&) = delete;

    bool Running() const { return port != 0; }
    // The peer's address as a service setting would give it (written with "http://": the
    // requests make it secure).
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port); }

    // The requests so far: method, path, body, content type.
    std::vector<std::vector<std::string>> Log() const {
        const platform::HttpReply r = platform::HttpRequest(Secure("/_log"), "", {});
        std::vector<std::vector<std::string>> out;
        size_t start = 0;
        while (r.Ok && start < r.Body.size()) {
            size_t end = r.Body.find('\n', start);
            if (end == std::string::npos) end = r.Body.size();
            std::vector<std::string> fields;
            const std::string line = r.Body.substr(start, end - start);
            size_t f = 0;
            for (;;) {
                const size_t tab = line.find('\t', f);
                fields.push_back(line.substr(f, tab == std::string::npos ? tab : tab - f));
                if (tab == std::string::npos) break;
                f = tab + 1;
            }
            out.push_back(fields);
            start = end + 1;
        }
        return out;
    }
    // The bodies of the POSTs whose form holds ACTION=action.
    std::vector<std::string> Posts(const std::string& action) const {
        std::vector<std::string> out;
        for (const auto& l : Log())
            if (l.size() >= 3 && l[0] == "POST" &&
                (l[2].starts_with("ACTION=" + action + "&") || l[2] == "ACTION=" + action))
                out.push_back(l[2]);
        return out;
    }
    // From now on the reply to requests with ACTION=key (or "ACTION:GETTYPE", or a GET path).
    // "SCRAMBLE:" + text answers "OK:" and the text scrambled with the request's SEED.
    void SetReply(const std::string& key, const std::string& reply) const {
        std::string body = "key=" + Escape(key) + "&reply=" + Escape(reply);
        platform::HttpRequest(Secure("/_reply"), body, {});
    }

private:
    std::string Secure(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port) + path;
    }
    static std::string Escape(const std::string& s) {
        static const char hex[] = "0123456789ABCDEF";
        std::string out;
        for (const unsigned char c : s) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        return out;
    }

    TempFolder folder{"web_peer"};
    pid_t pid = -1;
    int port = 0;
};

// One field of a form body, still encoded; "<none>" when absent.
inline std::string FormField(const std::string& body, const std::string& name) {
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        if (pair.starts_with(name + "=")) return pair.substr(name.size() + 1);
        start = end + 1;
    }
    return "<none>";
}

// The names of a form body's fields in order.
inline std::vector<std::string> FormNames(const std::string& body) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        out.push_back(pair.substr(0, pair.find('=')));
        start = end + 1;
    }
    return out;
}

} // namespace kelm::test

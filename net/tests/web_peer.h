// The web services' peer of the tests: data/web_peer.py, a real HTTPS server on loopback with a
// certificate from a test authority, which this process then trusts. It plays the master
// server, the statistics and league services and the update list; the tests read what it was
// sent and give it canned replies.
#pragma once

#include "platform/http.h"
#include "platform/tests/support/https_peer.h"
#include "platform/tests/support/test_paths.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm::test {

class TWebPeer {
public:
    TWebPeer() : peer_(kelm::test::TestDataDir() + "/web_peer.py", "web_peer") {}

    bool Running() const { return peer_.Running(); }
    // The peer's address as a service setting would give it (written with "http://": the
    // requests make it secure).
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(peer_.Port()) + path;
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(peer_.Port()); }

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
        return "https://127.0.0.1:" + std::to_string(peer_.Port()) + path;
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

    THttpsPeer peer_;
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

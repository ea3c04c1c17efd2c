// A socket for the IRC client's tests: what the client sends is recorded, and the events it
// polls come from a script the test fills.
#pragma once

#include "net/irc_client.h"

#include <deque>
#include <string>
#include <vector>

namespace kelm {

struct Script {
    std::vector<std::string> sent;
    std::deque<TIrcSocket::Event> events;
    std::string lookedUp, connectedTo;
    bool aborted = false, closed = false;
};

class ScriptedSocket : public TIrcSocket {
public:
    explicit ScriptedSocket(Script& s) : s_(s) {}
    void Lookup(const std::string& host) override { s_.lookedUp = host; }
    void Connect(const std::string& address, const std::string& port) override {
        s_.connectedTo = address + ":" + port;
    }
    void Send(const std::string& bytes) override { s_.sent.push_back(bytes); }
    void Close() override { s_.closed = true; }
    void Abort() override { s_.aborted = true; }
    std::optional<Event> Poll() override {
        if (s_.events.empty()) return std::nullopt;
        Event e = s_.events.front();
        s_.events.pop_front();
        return e;
    }

private:
    Script& s_;
};

} // namespace kelm

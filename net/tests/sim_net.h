// A host and its clients on a scripted network with a clock of its own: no sockets and no
// threads. Datagrams travel through the medium, which can drop, delay and so reorder them; the
// clock advances in milliseconds, and the host's and the clients' periods run when they are due,
// as their socket threads would run them.
#pragma once

#include "net/multi.h"
#include "net/server.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace kelm::test {

class TSimNet {
public:
    // Loss in percent; delays drawn from 0..MaxDelay ms.
    int32_t LossPercent = 0;
    uint32_t MaxDelay = 0;
    uint32_t now = 100000;

    explicit TSimNet(const TServerSetup& setup = {}, uint32_t seed = 7) : rng(seed) {
        host = std::make_unique<TServer>(SocketNumber, setup);
        host->Now = [this] { return now; };
        host->Wire = [this](const TNetAddr& to, const uint8_t* b, size_t n) {
            Post(hostAddr, to, b, n);
        };
    }

    // A client at 10.0.0.(2 + its number), joined to nothing yet.
    TMulti& AddClient(const std::string& name) {
        auto c = std::make_unique<TMulti>();
        // The first client is the hosting program's own and fills the program's MultiDef, whose
        // match ids the host sends; every other one stands for another program, with its own.
        if (!clients.empty()) c->Def = defs.emplace_back(std::make_unique<TMultiDef>()).get();
        const TNetAddr addr = MakeNetAddr(10, 0, 0, uint8_t(2 + clients.size()), 40000);
        c->Now = [this] { return now; };
        c->Wire = [this, addr](const TNetAddr& to, const uint8_t* b, size_t n) {
            Post(addr, to, b, n);
        };
        c->MyName = name;
        c->InitMulti();
        clientAddrs.push_back(addr);
        clients.push_back(std::move(c));
        return *clients.back();
    }

    // Joins client i (the first as the hosting player's own) and runs until it is answered.
    bool Join(size_t i, int32_t sends = JoinSendsNormal) {
        TMulti& c = *clients[i];
        if (!c.BeginJoin(hostAddr, i == 0, sends)) return false;
        while (!c.JoinStep())
            Run(1);
        return c.FinishJoin();
    }

    // Advances the clock ms milliseconds, delivering what is due and running the periods.
    void Run(uint32_t ms) {
        for (uint32_t k = 0; k < ms; ++k) {
            ++now;
            Deliver();
            if (now - hostPeriod >= host->NextTimeout) {
                hostPeriod = now;
                host->Period();
            }
            if (now - clientPeriod >= 100) {
                clientPeriod = now;
                for (auto& c : clients)
                    c->OnTimeout();
            }
            if (after) after();
        }
    }

    // Runs until the predicate holds or the time runs out; whether it held.
    bool RunUntil(const std::function<bool()>& done, uint32_t limit) {
        for (uint32_t t = 0; t < limit; ++t) {
            if (done()) return true;
            Run(1);
        }
        return done();
    }

    // Delivers a datagram to whoever has the address, now.
    void Inject(const TNetAddr& from, const TNetAddr& to, const std::vector<uint8_t>& bytes) {
        Route(from, to, bytes);
    }

    // A datagram the medium carried (sender, receiver, bytes), for tests that watch the wire.
    std::function<void(const TNetAddr&, const TNetAddr&, const std::vector<uint8_t>&)> Watch;
    // Runs after every millisecond (the game loops of the tests).
    std::function<void()> after;

    std::unique_ptr<TServer> host;
    // The game definitions of the clients after the first (which fills the program's MultiDef).
    std::vector<std::unique_ptr<TMultiDef>> defs;
    std::vector<std::unique_ptr<TMulti>> clients;
    std::vector<TNetAddr> clientAddrs;
    const TNetAddr hostAddr = MakeNetAddr(10, 0, 0, 1, SocketNumber);
    int64_t dropped = 0, delivered = 0;

private:
    struct TInFlight {
        TNetAddr from, to;
        std::vector<uint8_t> bytes;
    };

    void Post(const TNetAddr& from, const TNetAddr& to, const uint8_t* b, size_t n) {
        if (LossPercent > 0 && int32_t(rng() % 100) < LossPercent) {
            ++dropped;
            return;
        }
        const uint32_t delay = 1 + (MaxDelay ? uint32_t(rng() % (MaxDelay + 1)) : 0);
        inflight.emplace(std::make_pair(now + delay, seq++),
                         TInFlight{from, to, std::vector<uint8_t>(b, b + n)});
    }

    void Deliver() {
        while (!inflight.empty() && inflight.begin()->first.first <= now) {
            TInFlight d = std::move(inflight.begin()->second);
            inflight.erase(inflight.begin());
            ++delivered;
            Route(d.from, d.to, d.bytes);
        }
    }

    void Route(const TNetAddr& from, const TNetAddr& to, const std::vector<uint8_t>& bytes) {
        if (Watch) Watch(from, to, bytes);
        if (to == hostAddr) return host->Deliver(from, bytes.data(), bytes.size());
        for (size_t i = 0; i < clients.size(); ++i)
            if (to == clientAddrs[i]) clients[i]->Deliver(from, bytes.data(), bytes.size());
    }

    std::mt19937 rng;
    std::multimap<std::pair<uint32_t, uint64_t>, TInFlight> inflight;
    uint64_t seq = 0;
    uint32_t hostPeriod = 100000, clientPeriod = 100000;
};

// Lends a client of the scripted network to the program's global Multi for the hooks that use
// it, and takes it back (without freeing it) when it goes.
class TBorrowedMulti {
public:
    explicit TBorrowedMulti(TMulti* m) { Multi.reset(m); }
    ~TBorrowedMulti() { (void)Multi.release(); }
    TBorrowedMulti(const TBorrowedMulti&) = delete;
    TBorrowedMulti& operator=(const TBorrowedMulti&) = delete;
};

} // namespace kelm::test

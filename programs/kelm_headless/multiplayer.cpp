// The runner's multiplayer game; see multiplayer.h.
#include "programs/kelm_headless/multiplayer.h"

#include "core/startup/global_init.h"
#include "net/address.h"
#include "net/lockstep.h"
#include "net/multi.h"
#include "net/server.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace kelm::headless {

namespace {

// Generous, as runners started together on a loaded machine (a sanitized build, a parallel test
// run) take many seconds to load the game before they host or join.
constexpr uint32_t kJoinLimitMs = 60000; // for the others to come, and for the host's file
constexpr uint32_t kStartLimitMs = 60000;
constexpr uint32_t kSilenceLimitMs = 30000;

[[noreturn]] void fail(const std::string& text) {
    throw std::runtime_error(text);
}

void idle(uint32_t ms) {
    platform::Sleep(ms);
}

// Polls until done holds; false when limit_ms passed first.
bool wait_until(const std::function<bool()>& done, uint32_t limit_ms) {
    const uint32_t start = platform::GetTickCount();
    while (!done()) {
        if (platform::GetTickCount() - start > limit_ms) return false;
        idle(20);
    }
    return true;
}

void write_port(const std::string& file, uint16_t port) {
    // Written whole under another name first, so a joiner never reads half a number.
    const std::string temporary = file + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << '\n';
        if (!out) fail("cannot write " + temporary);
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) fail("cannot write " + file + ": " + ec.message());
}

uint16_t read_port(const std::string& file) {
    long port = -1;
    const bool found = wait_until(
        [&] {
            std::ifstream in(file);
            return in && (in >> port) && port > 0 && port <= 65535;
        },
        kJoinLimitMs);
    if (!found) fail("no host port in " + file);
    return static_cast<uint16_t>(port);
}

TNetAddr host_address(const TMultiOptions& o) {
    std::string text = o.join;
    int32_t port = o.port;
    if (const size_t colon = text.find(':'); colon != std::string::npos) {
        port = std::atoi(text.substr(colon + 1).c_str());
        text.resize(colon);
    } else if (!o.port_file.empty()) {
        port = read_port(o.port_file);
    }
    if (port <= 0 || port > 65535) fail("no port for --join " + o.join);
    unsigned a = 0, b = 0, c = 0, d = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4 || a > 255 ||
        b > 255 || c > 255 || d > 255)
        fail("not an IPv4 address: " + o.join);
    return MakeNetAddr(uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d), uint16_t(port));
}

TMulti& client() {
    if (!Multi) fail("no multiplayer client");
    return *Multi;
}

} // namespace

void enter_game(const TMultiOptions& o) {
    Multiplayer = true;
    if (!Multi) Multi = std::make_unique<TMulti>();
    TMulti& m = *Multi;
    m.UseErrorDialog = false;
    m.MyName = o.host_players > 0 ? "Host" : "Guest";
    SetActiveMod(m.JoinSetup);
    ResetLockstep();
    if (!m.InitMulti()) fail("cannot open a UDP socket");
    if (o.host_players > 0) {
        TServerSetup setup;
        setup.RandSeed = o.seed;
        SetActiveMod(setup);
        if (!m.CreateServer(setup, o.port, idle)) fail("cannot host: " + m.StatusText());
        if (!o.port_file.empty()) write_port(o.port_file, _ServerAddr.Port());
        m.ChangeParam(TCPParam::CpMap, 0, 0, 0, 0, o.map);
        if (!wait_until([&] { return int32_t(m.Players().size()) >= o.host_players; },
                        kJoinLimitMs))
            fail("the other players did not join");
        // Everybody must have seen and confirmed the full player list before the start.
        const bool started = wait_until(
            [&] {
                m.ConfirmTeams();
                m.StartGame(false);
                return m.State() == TGameState::Load;
            },
            kStartLimitMs);
        if (!started) fail("the game did not start");
        return;
    }
    if (!m.JoinServer(host_address(o), false, JoinSendsCommandLine, idle))
        fail("cannot join " + o.join + ": " + m.StatusText());
    const bool started = wait_until(
        [&] {
            m.ConfirmTeams();
            return m.State() == TGameState::Load || !m.Joined();
        },
        kStartLimitMs);
    if (!started || !m.Joined()) fail("the host did not start the game");
}

std::string game_map() {
    const std::string name = client().MapParams().rMapName;
    const size_t cut = name.rfind('\\');
    return cut == std::string::npos ? name : name.substr(0, cut);
}

void load_and_wait(const std::function<void()>& load) {
    TMulti& m = client();
    load();
    m.SetLoaded(true);
    if (!wait_until([&] { return m.State() == TGameState::Game || !m.Joined(); }, kStartLimitMs) ||
        !m.Joined())
        fail("the players did not all load the map");
    if (m.MyPosition() == 0) m.ChangeGameSpeed(127);
}

void wait_for_tick() {
    TMulti& m = client();
    const uint32_t start = platform::GetTickCount();
    while (!MultiWaitForTickHook()) {
        if (m.HostLost() || !m.Joined()) fail("the host was lost");
        if (platform::GetTickCount() - start > kSilenceLimitMs) fail("no tick from the host");
    }
}

void leave_game(const TMultiOptions& o) {
    TMulti& m = client();
    if (o.host_players > 0 && ServerThread) {
        // The host keeps serving until the others have played their ticks and left.
        wait_until(
            [] {
                const auto clients = ServerThread->ClientsCopy();
                return std::count_if(clients.begin(), clients.end(),
                                     [](const TClientInfo& c) { return c.Alive && !c.Dead; }) <= 1;
            },
            kJoinLimitMs);
    }
    m.DoneMulti(); // leaves the host (and stops the own one) first
    Multiplayer = false;
}

} // namespace kelm::headless

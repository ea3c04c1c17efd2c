// The runner's multiplayer game; see multiplayer.h.
#include "programs/kelm_headless/multiplayer.h"

#include "core/startup/global_init.h"
#include "core/text/wide_string.h"
#include "net/address.h"
#include "net/lockstep.h"
#include "net/multi.h"
#include "net/server.h"
#include "net/team_resolution.h"
#include "platform/clock.h"
#include "session/multi_def.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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

// The room of a dedicated server starts only a game whose teams resolve, as every player's room
// checks them: the runner takes the team of its position and says it is ready, as a player does
// with the room's buttons, resolves the teams as the player's room does, and confirms only a
// resolved player list. A runner's host starts without any of it.
class TRoomTeams {
public:
    explicit TRoomTeams(TMulti& m) : m_(m) {}

    // One pass of the room; whether the room is a dedicated server's is known once its
    // spectator flags have come.
    void Step() {
        int32_t nm = 0;
        const std::vector<TMultiPlayer> players = m_.Players(nm);
        dedicated_ = dedicated_ || (!players.empty() && players[0].IsDedi);
        if (!dedicated_) {
            m_.ConfirmTeams();
            return;
        }
        const TReplyMapParams params = m_.MapParams();
        if (params.rMapName.empty()) return;
        if (!chosen_) {
            chosen_ = true;
            const int32_t teams = teams_.Map(params).TeamCount, pos = m_.MyPosition();
            m_.ChangeParam(TCPParam::CpMyTeamAndPos, teams > 0 ? 1 + (pos - 1 + teams) % teams : 0,
                           -1, 0, 0, "");
            m_.ChangeParam(TCPParam::CpMyReady, 1, 0, 0, 0, "");
        }
        const std::pair<int32_t, int32_t> versions{nm, params.rMapVersion};
        if (checked_ == versions) return;
        checked_ = versions;
        if (Resolve(players, params).Ready) m_.ConfirmTeams(nm);
    }

    // At the game's start: the runner plays the colours its room resolved, as a player's game
    // does.
    void Start() {
        if (!dedicated_) return;
        const TTeamResult r = Resolve(m_.Players(), m_.MapParams());
        if (!r.Ready) fail("the room's teams do not resolve: " + Utf16ToUtf8(r.TeamErrStr));
        ApplyResolvedColours(MultiDef);
    }

private:
    TTeamResult Resolve(const std::vector<TMultiPlayer>& players, const TReplyMapParams& params) {
        TTeamActions act;
        act.ChangeParam = [this](TCPParam t, int32_t v1, int32_t v2, int32_t v3) {
            m_.ChangeParam(t, v1, v2, v3, 0, "");
        };
        return teams_.Resolve(players, m_.MyPosition(), params, MultiDef, act);
    }

    TMulti& m_;
    bool dedicated_ = false, chosen_ = false;
    std::optional<std::pair<int32_t, int32_t>> checked_;
    TRoomTeamResolver teams_;
};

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
    TRoomTeams teams(m);
    const bool started = wait_until(
        [&] {
            teams.Step();
            return m.State() == TGameState::Load || !m.Joined();
        },
        kStartLimitMs);
    if (!started || !m.Joined()) fail("the host did not start the game");
    teams.Start();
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

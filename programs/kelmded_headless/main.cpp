// kelmded_headless [CUSTOMINI name] [MASTERWINDOW handle] [SERVERID n] [core n] [mod name]
//                  [NOLISTING] [-debug] [-digests]
// kelmded_console  [CUSTOMINI name] [core n] [mod name] [NOLISTING] [-debug]
// The dedicated server: hosts one multiplayer room of the game without a player at it. The game
// folder is $KELM_HOME, else the program's folder; the settings file (CUSTOMINI, default
// "Dedicated.ini") is read from it, the console log "consolelog<settings name>.txt" is written
// to the writable folder. The windowless build (kelmded_headless) is what the server manager
// starts and reports to it; the console build (kelmded_console, the same source compiled with
// KELM_DEDI_CONSOLE) shows the status screen instead. SIGTERM or SIGINT ends the server cleanly
// (exit code 0); a fatal error ends it with code 2 and the error on standard error. For developers
// and tests, the windowless build given "-digests" prints the state digest of every tick its game
// runs ("tick " and the line kelm_headless prints for the tick), so the server's game can be
// compared with its clients' tick for tick. "core n" runs the server on the n-th (from 0)
// processor it may use, as the manager spreads its servers; without it the server runs on all.
// "mod name" runs the server on the mod of the folder mods/name (its archive mod.qvp, else the
// folder itself) over the game's archives: its room is that mod's, which a player joins with the
// same mod only. A mod the server cannot have ends it with code 2 and the reason.
#include "console/console.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/crash_report.h"
#include "core/diag/exception.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/startup/version_block.h"
#include "dedicated/dedi_net.h"
#include "dedicated/game_list.h"
#include "dedicated/manager_link.h"
#include "dedicated/server_core.h"
#include "dedicated/status_screen.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "programs/kelmded_headless/server_game.h"
#include "programs/kelmded_headless/wiring.h"
#include "programs/wiring/core_wiring.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef KELM_DEDI_CONSOLE
#define KELM_DEDI_PROGRAM "kelmded_console"
#else
#define KELM_DEDI_PROGRAM "kelmded_headless"
#endif

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) {
    stopRequested = true;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct TSwitches {
    std::string CustomIni;
    int64_t MasterWindow = 0;
    int32_t ServerID = 0;
    // The processor ordinal of "core" (not a number: 1, as the game reads it); -1 without it.
    int32_t Core = -1;
    bool Listing = true;
};

// A decimal switch value; 0 when it is not a number.
int64_t Decimal(const std::string& text) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    return text.empty() || *end != 0 ? 0 : v;
}

TSwitches ReadSwitches(int argc, char** argv) {
    TSwitches s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = Upper(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (a == "CUSTOMINI" && hasValue) {
            s.CustomIni = argv[++i];
        } else if (a == "MASTERWINDOW" && hasValue) {
            const int64_t v = Decimal(argv[++i]);
#ifndef KELM_DEDI_CONSOLE
            s.MasterWindow = v;
#else
            (void)v;
#endif
        } else if (a == "SERVERID" && hasValue) {
            const int64_t v = Decimal(argv[++i]);
#ifndef KELM_DEDI_CONSOLE
            s.ServerID = int32_t(v);
#else
            (void)v;
#endif
        } else if (a == "CORE" && hasValue) {
            const std::string value = argv[++i];
            const int64_t v = Decimal(value);
            s.Core = v == 0 && value != "0" ? 1 : int32_t(std::clamp<int64_t>(v, 0, 63));
        } else if (a == "NOLISTING") {
            s.Listing = false;
        }
    }
    return s;
}

kelm::TMountProgressBar* MountBar = nullptr;

void DrawMountProgress(kelm::TPakMountStep step, const std::string& name, int32_t index,
                       int32_t count) {
    if (MountBar) MountBar->Step(step, name, index, count);
}

bool HasSwitch(int argc, char** argv, const std::string& word) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        for (char& c : a)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (a == word) return true;
    }
    return false;
}

#ifndef KELM_DEDI_CONSOLE
// The windowless build tells its games on standard output.
void PrintGameLine(const std::string& line) {
    std::printf(KELM_DEDI_PROGRAM ": %s\n", line.c_str());
    std::fflush(stdout);
}

void PrintDigestLine(const std::string& line) {
    std::printf("tick %s\n", line.c_str());
    std::fflush(stdout);
}
#endif

// The server from its archives to its stop; a fatal error leaves it by an exception.
int Serve(kelm::TDedicatedServer& server, kelm::TManagerLink& manager,
          [[maybe_unused]] const kelm::TDediSettings& settings, const std::string& game,
          [[maybe_unused]] const std::string& logPath, int argc, char** argv) {
    // The text screen with its wait box; the windowless build's screen is null.
#ifdef KELM_DEDI_CONSOLE
    kelm::TConsole console(kelm::TConsole::DetectMode());
    console.EnableMouse();
    // The screen gives the terminal back on its way out; a stop signal ends the server cleanly.
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
#else
    kelm::TConsole console(kelm::TConsole::Mode::Null);
#endif
    // The game's archives, with a progress bar each: the multiplayer maps and their descriptions.
    kelm::TMountProgressBar bar(console);
    MountBar = &bar;
    kelm::PakMountProgress = DrawMountProgress;
    // The game and its archives close on every way out, a fatal error's too, before the
    // program-wide objects go.
    struct TGameCloser {
        ~TGameCloser() {
            try {
                kelm::dedi::StopServerEngine();
            } catch (...) {
                // Ending anyway: the archives still close.
            }
            kelm::FreeGamePaks();
        }
    } gameCloser;
    kelm::GamePak = std::make_unique<kelm::TPak>("GamePak", "", "Data1");
    kelm::GamePak->AddPakFile("data5", false, kelm::TAddRule::All);
    // The mod the manager names, over the game's archives as the game opens it: its rules, maps
    // and filter lists are what the room offers and the server's games play.
    try {
        kelm::OpenModGameStack();
    } catch (const kelm::EPakException& e) {
        throw kelm::Exception("Mod refused (" + e.Message() + "): " + kelm::ModDir);
    }
    kelm::PakMountProgress = nullptr;
    MountBar = nullptr;
    // The room's games run here as on the clients, without drawing.
    kelm::dedi::StartServerEngine();
    // The status screen takes the screen over once the bars are done, so the two never draw
    // over each other.
    kelm::TConsoleThread status(console, server, kelm::ReadVersion(),
                                HasSwitch(argc, argv, "-debug"));

    server.InitDedicated(kelm::MultiplayerMaps(false), game, false);
#ifndef KELM_DEDI_CONSOLE
    std::printf(KELM_DEDI_PROGRAM ": port %d, %d games, console log %s\n", settings.Port,
                server.Games().Count(), logPath.c_str());
    std::fflush(stdout);
#endif

    int64_t last = kelm::platform::QueryPerformanceCounter();
    const double frequency = double(kelm::platform::QueryPerformanceFrequency());
#ifndef KELM_DEDI_CONSOLE
    // The room opens a moment after the banner: each room tells the port it listens on once it
    // does (the system's choice for port 0), so whoever started the server joins when and where
    // it can.
    uint16_t listening = 0;
#endif
    while (!stopRequested && !server.WatchdogExpired()) {
        const int64_t now = kelm::platform::QueryPerformanceCounter();
        manager.Poll();
        server.Tick(double(now - last) / frequency);
        last = now;
#ifndef KELM_DEDI_CONSOLE
        if (const uint16_t port = server.Net().ListeningPort(); port != listening) {
            listening = port;
            if (port) {
                std::printf(KELM_DEDI_PROGRAM ": listening on port %d\n", int(port));
                std::fflush(stdout);
            }
        }
#endif
        const std::string error = server.TakePendingError();
        if (!error.empty()) throw kelm::Exception(error);
        // The room step sleeps a millisecond itself; the other states are not busier.
        if (server.Net().State() != kelm::TGameState::ChatRoom) kelm::platform::Sleep(1);
    }
    server.StopServer();
    server.Net().Leave();
    return 0;
}

// Whether the room's UDP port can be bound now (port 0: any free one, always).
bool PortFree(int32_t port) {
    if (port <= 0) return true;
    const auto socket = kelm::platform::UdpSocket::Open();
    return socket && socket->Bind({{0, 0, 0, 0}, uint16_t(port)});
}

int Run(int argc, char** argv) {
    const TSwitches sw = ReadSwitches(argc, argv);
    if (sw.Core >= 0) {
        kelm::SingleCore_Core = sw.Core;
        kelm::ForceSingleCore();
    }
    const std::string game = kelm::GameDir();
    // "mod <name>": a mod the server cannot have ends it here, before it writes anything.
    kelm::SetModDir();
    const kelm::TDediSettings settings =
        kelm::LoadServerSettings(kelm::SettingsPath(game, sw.CustomIni));
    // A second server on a port in use would run without its room and start the first one's
    // console log afresh: it stops before it writes anything.
    if (!PortFree(settings.Port))
        throw std::runtime_error("Unable to create server on port " +
                                 std::to_string(settings.Port) + ": the port is in use");
    kelm::ChooseWritableFolder();
    const std::string writable = kelm::WritableFolder.empty() ? game : kelm::WritableFolder;

    const std::string logPath = kelm::ConsoleLogPath(writable, sw.CustomIni);
    kelm::TDedicatedServer server(kelm::MakeMultiDediNet(), settings, logPath, sw.MasterWindow > 0,
                                  sw.Listing);
    // The manager's window, when one started this server: the server id goes out first.
    kelm::TManagerLink manager(server, sw.MasterWindow, sw.ServerID);
    // The unit model's start: its tables empty, its scratch units made (each game seeds the
    // random streams from the host's seed).
    kelm::units_startup();
    // Every hook the server uses, set in one place (programs/kelmded_headless/wiring.cpp).
#ifdef KELM_DEDI_CONSOLE
    kelm::dedi::WireKelmded(server, manager, nullptr);
#else
    kelm::dedi::WireKelmded(server, manager, PrintGameLine,
                            HasSwitch(argc, argv, "-digests") ? PrintDigestLine : nullptr);
#endif
    // A fatal error is written as the server's crash report ("DEDI_"), whose error lines go to the
    // console log as well; then the program ends with the error.
    kelm::CrashReportPrefix = "DEDI_";
    struct THookReset {
        ~THookReset() { kelm::CrashReportLogHook = nullptr; }
    } hookReset;
    try {
        return Serve(server, manager, settings, game, logPath, argc, argv);
    } catch (const kelm::Exception& e) {
        kelm::GenerateErrorLog(e.Message(), false);
        throw;
    } catch (const std::exception& e) {
        kelm::GenerateErrorLog(e.what(), false);
        throw;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    // The logs and crash reports know their folder from the start (the wiring binds the same
    // with the rest).
    kelm::WireDiagnostics();
    kelm::CrashReportInit(std::vector<std::string>(argv, argv + argc));
    try {
        return Run(argc, argv);
    } catch (const kelm::Exception& e) {
        std::fprintf(stderr, KELM_DEDI_PROGRAM ": %s\n", e.Message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, KELM_DEDI_PROGRAM ": %s\n", e.what());
    }
    return 2;
}

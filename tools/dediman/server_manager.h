// The dedicated server manager's rules, without its window: the 16 server types and their files,
// the manager's settings, the 256 server slots, starting servers on the lowest-loaded type with
// their own settings file, port and processor, the monitor pass that keeps enough idle servers
// running, closes surplus idle ones and replaces the silent and the dead, the servers' reports,
// and the statistics file. The window (programs/kelmdedman) shows what this holds and calls it
// from its timer, buttons and message handler; the outside world (the clock, processes, the
// servers' message windows, the error box) comes in through TManagerWorld, so the tests can
// play a whole run with a clock of their own.
#pragma once

#include "dedicated/manager_messages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm::dediman {

constexpr int kServerTypes = 16;
constexpr int kServerSlots = 256;

struct TServerType {
    uint8_t Running = 0;
    uint8_t Max = 0;
    double Load = 100;
    std::string ServerName = "DEDICATED SERVER %SERVERID%";
    std::string WelcomeMsg, ModDir, QVFolder, ServerPassword;
    int32_t AutoKickTime = 5;
    bool PauseAllowed = true;

    void RecomputeLoad() { Load = Max == 0 ? 100.0 : double(Running) / double(Max) * 100.0; }
};

struct TServer {
    uint8_t Core = 0;
    uint8_t Number = 0;
    uint8_t ServerType = 0;
    bool Running = false;
    bool Closing = false;
    int32_t Process = -1;
    int64_t Window = 0;
    uint32_t LastAlive = 0;
    uint32_t CloseTime = 0;
    uint8_t State = 0;
    bool Busy = false;
    std::string Status;
    int32_t PlayerCount = 0;
    uint32_t FewPlayersSince = 0;
    std::array<TDediPlayerEntry, 12> Players{};
    std::vector<std::string> Log;
    std::string GameTime, Map, ServerName, Version;
    double Uptime = 0;
};

struct TManagerSettings {
    uint64_t CoreMask = 1;
    int32_t ServerCount = 1;
    int32_t MinimumServerCount = 1;
    int32_t StartingPort = 27963;
    bool WriteStats = false;
    std::string Template = "stats.template";
    std::string Template2;
    std::string Filename = "stats.txt";
};

// What the manager asks of the machine.
struct TManagerWorld {
    std::function<uint32_t()> Now;
    // Starts a server: its process id, or -1 with the system's reason.
    std::function<int32_t(const std::vector<std::string>& command, std::string& error)> Start;
    std::function<bool(int32_t process)> Ended;
    std::function<void(int32_t process)> Terminate;
    // Asks a server's message window to close.
    std::function<void(int64_t window)> PostClose;
    std::function<void(const std::string& message)> ShowError;
    // The file version of a program file (empty without one).
    std::function<std::string(const std::string& program)> FileVersion;
};

// "Undefined", "ChatRoom", ... by the state number; "Undefined" beyond them.
std::string StateName(uint8_t state);
// "1 Hour 2 Minutes 3 Seconds" and the like.
std::string UptimeText(double seconds);
// Every occurrence of `from` (case-sensitive) replaced.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

class TServerManager {
public:
    // folder ends with "/" and holds kelmdedman.ini, "dedisettings/" and the server program;
    // systemMask is the processors the system offers; window is the manager's message window.
    TServerManager(std::string folder, uint64_t systemMask, int64_t window, TManagerWorld world);

    TManagerSettings& Settings() { return settings_; }
    const TManagerSettings& Settings() const { return settings_; }
    void SaveSettings() const;
    std::array<TServerType, kServerTypes>& Types() { return types_; }
    // Writes a type's file from what it holds now.
    void SaveType(int type) const;
    const std::array<TServer, kServerSlots>& Servers() const { return servers_; }
    uint64_t SystemMask() const { return systemMask_; }

    bool Started() const { return started_; }
    bool Stopping() const { return stopping_; }
    bool AnyRunning() const;

    void Go();
    void Stop();
    // One pass of the monitor (every 2000 ms while the manager runs); true when the stop ended.
    bool Monitor();
    // A report from a server; the result its message answers.
    int32_t Report(int64_t sender, uint32_t code, const std::vector<uint8_t>& data);
    // The slot bound to a window, or -1.
    int SlotOfWindow(int64_t window) const;

    std::string StatusRow(int slot) const;
    // The processor count (1-based) a server gets next.
    uint8_t NextCore();
    // The type a server starts on: the lowest Load, the lowest number on equal Load.
    int ChooseType() const;
    // Whether the kick button may kick player row `row` of a slot.
    bool CanKick(int slot, int row) const;

    // The statistics text of the running slots, as the template makes it.
    std::string StatsText() const;
    void WriteStats();

private:
    void StartSlot(int slot);
    void CheckAlive(int slot);
    void CheckClose(int slot);
    void Ended(int slot);
    std::string InFolder(const std::string& name) const;

    std::string folder_;
    uint64_t systemMask_;
    int64_t window_;
    TManagerWorld world_;
    TManagerSettings settings_;
    std::array<TServerType, kServerTypes> types_{};
    std::array<TServer, kServerSlots> servers_{};
    std::array<bool, kServerSlots> numbersInUse_{};
    int coreAt_ = -1;
    bool started_ = false;
    bool stopping_ = false;
    std::string lastStats_;
};

} // namespace kelm::dediman

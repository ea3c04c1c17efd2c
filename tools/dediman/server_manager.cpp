// The dedicated server manager's rules; see server_manager.h.
#include "tools/dediman/server_manager.h"

#include "core/text/ini_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kelm::dediman {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kAliveTimeoutMs = 20000;
constexpr uint32_t kCloseTimeoutMs = 10000;
constexpr uint32_t kFewPlayersMs = 30000;
constexpr uint32_t kFreshHeartbeatMs = 2000;
constexpr size_t kMaxLogLines = 29999;
// A log line is one piece of the server's scroll area, never longer; a longer text is cut, so a
// slot's log holds at most kMaxLogLines such pieces whatever a sender puts in its messages.
constexpr size_t kLogPieceBytes = 49;
constexpr const char* kServerProgram = "kelmded_headless";

std::string TypeFile(int type) {
    return "dedisettings/servertype" + std::to_string(type) + ".ini";
}

int32_t DecimalOr(const std::string& text, int32_t otherwise) {
    if (text.empty() || text.size() > 10) return otherwise;
    int64_t v = 0;
    size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size()) return otherwise;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return otherwise;
        v = v * 10 + (text[at] - '0');
    }
    if (text[0] == '-') v = -v;
    return v < INT32_MIN || v > INT32_MAX ? otherwise : static_cast<int32_t>(v);
}

bool IsAbsolute(const std::string& name) {
    return !name.empty() && name[0] == '/';
}

std::string ReadWhole(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
}

} // namespace

std::string StateName(uint8_t state) {
    static constexpr const char* kNames[] = {"Undefined",     "ChatRoom",  "PeopleRoom",
                                             "Loading Level", "InGame",    "Server Stopped",
                                             "FindServer",    "MasterWait"};
    return state < 8 ? kNames[state] : kNames[0];
}

std::string UptimeText(double seconds) {
    const auto total = static_cast<int64_t>(seconds < 0 ? 0 : seconds);
    const int64_t h = total / 3600, m = total % 3600 / 60, s = total % 60;
    auto unit = [](int64_t n, const char* word) {
        return std::to_string(n) + " " + word + (n >= 2 ? "s" : "");
    };
    std::string text;
    if (h > 0) text += unit(h, "Hour") + " ";
    if (m > 0) text += unit(m, "Minute") + " ";
    return text + unit(s, "Second");
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TServerManager::TServerManager(std::string folder, uint64_t systemMask, int64_t window,
                               TManagerWorld world)
    : folder_(std::move(folder)), systemMask_(systemMask), window_(window),
      world_(std::move(world)) {
    std::error_code ec;
    fs::create_directories(folder_ + "dedisettings", ec);
    for (int t = 0; t < kServerTypes; ++t) {
        TServerType& type = types_[size_t(t)];
        const std::string file = folder_ + TypeFile(t);
        const bool missing = !fs::exists(file, ec);
        TIniFile ini(file);
        type.Max = static_cast<uint8_t>(
            std::clamp(ini.ReadInteger("Manager", "Max", t == 0 ? 16 : 0), 0, 16));
        type.ModDir = ini.ReadString("Manager", "ModDir", "");
        type.QVFolder = ini.ReadString("Manager", "QVFolder", "");
        type.AutoKickTime = ini.ReadInteger("Main", "AutoKickTime", 5);
        type.ServerName = ini.ReadString("Main", "ServerName", "DEDICATED SERVER %SERVERID%");
        type.WelcomeMsg = ini.ReadString("Main", "WelcomeMsg", "");
        type.ServerPassword = ini.ReadString("Main", "ServerPassword", "");
        type.PauseAllowed = ini.ReadBool("Main", "PauseAllowed", true);
        type.RecomputeLoad();
        if (missing) SaveType(t);
    }
    TIniFile ini(folder_ + "kelmdedman.ini");
    const std::string mask = ini.ReadString("Main", "CoreMask", "");
    settings_.CoreMask = systemMask_;
    if (!mask.empty()) {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(mask.c_str(), &end, 10);
        if (end && *end == 0) settings_.CoreMask = v;
    }
    // Counts are read back in the range they are written in.
    settings_.ServerCount = std::clamp(ini.ReadInteger("Main", "ServerCount", 1), 1, kServerSlots);
    settings_.MinimumServerCount =
        std::clamp(ini.ReadInteger("Main", "MinimumServerCount", 1), 1, kServerSlots);
    settings_.StartingPort =
        std::clamp(ini.ReadInteger("Main", "StartingPort", 27963), 4096, 65535);
    settings_.WriteStats = ini.ReadBool("Stats", "WriteStats", false);
    settings_.Template = ini.ReadString("Stats", "Template", "stats.template");
    settings_.Template2 = ini.ReadString("Stats", "Template2", "");
    settings_.Filename = ini.ReadString("Stats", "Filename", "stats.txt");
}

void TServerManager::SaveSettings() const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    TIniFile ini(folder_ + "kelmdedman.ini");
    ini.WriteString("Main", "CoreMask", std::to_string(settings_.CoreMask));
    ini.WriteInteger("Main", "ServerCount", settings_.ServerCount);
    ini.WriteInteger("Main", "MinimumServerCount", settings_.MinimumServerCount);
    ini.WriteInteger("Main", "StartingPort", settings_.StartingPort);
    ini.WriteBool("Stats", "WriteStats", settings_.WriteStats);
    ini.WriteString("Stats", "Template", settings_.Template);
    ini.WriteString("Stats", "Template2", settings_.Template2);
    ini.WriteString("Stats", "Filename", settings_.Filename);
}

void TServerManager::SaveType(int t) const {
    std::error_code ec;
    fs::create_directories(folder_ + "dedisettings", ec);
    const TServerType& type = types_[size_t(t)];
    TIniFile ini(folder_ + TypeFile(t));
    ini.WriteInteger("Manager", "Max", type.Max);
    ini.WriteString("Manager", "ModDir", type.ModDir);
    ini.WriteString("Manager", "QVFolder", type.QVFolder);
    ini.WriteInteger("Main", "AutoKickTime", type.AutoKickTime);
    ini.WriteString("Main", "ServerName", type.ServerName);
    ini.WriteString("Main", "WelcomeMsg", type.WelcomeMsg);
    ini.WriteString("Main", "ServerPassword", type.ServerPassword);
    ini.WriteBool("Main", "PauseAllowed", type.PauseAllowed);
}

bool TServerManager::AnyRunning() const {
    return std::any_of(servers_.begin(), servers_.end(),
                       [](const TServer& s) { return s.Running; });
}

uint8_t TServerManager::NextCore() {
    for (int pass = 0; pass < 2; ++pass) {
        int count = 0;
        for (int n = 0; n < 16; ++n) {
            if (!(systemMask_ >> n & 1)) continue;
            ++count;
            if ((settings_.CoreMask >> n & 1) && (coreAt_ == -1 || count > coreAt_)) {
                coreAt_ = count;
                return static_cast<uint8_t>(count);
            }
        }
        coreAt_ = -1;
    }
    return 1;
}

int TServerManager::ChooseType() const {
    int best = 0;
    for (int t = 1; t < kServerTypes; ++t)
        if (types_[size_t(t)].Load < types_[size_t(best)].Load) best = t;
    return best;
}

void TServerManager::Go() {
    if (started_ || stopping_) return;
    for (TServerType& type : types_) {
        type.Running = 0;
        type.RecomputeLoad();
    }
    numbersInUse_.fill(false);
    coreAt_ = -1;
    const uint32_t now = world_.Now();
    for (int i = 0; i < kServerSlots; ++i) {
        TServer& s = servers_[size_t(i)];
        if (s.Running) continue;
        s = TServer{};
        if (i < settings_.ServerCount) s.Core = NextCore();
        s.LastAlive = now;
    }
    started_ = true;
    Monitor();
}

void TServerManager::StartSlot(int i) {
    TServer& s = servers_[size_t(i)];
    if (s.Core == 0) s.Core = 1;
    s.Window = 0;
    const int t = ChooseType();
    TServerType& type = types_[size_t(t)];
    s.ServerType = static_cast<uint8_t>(t);
    type.Running = static_cast<uint8_t>(type.Running + 1);
    type.RecomputeLoad();
    int k = 0;
    while (k < kServerSlots && numbersInUse_[size_t(k)])
        ++k;
    if (k == kServerSlots) return;
    s.Number = static_cast<uint8_t>(k);

    std::error_code ec;
    std::string serverFolder = folder_;
    if (!type.QVFolder.empty()) {
        std::string other = type.QVFolder;
        if (other.back() != '/') other += '/';
        if (fs::is_directory(other, ec) && fs::exists(other + kServerProgram, ec))
            serverFolder = other;
    }
    fs::create_directories(folder_ + "dedisettings", ec);
    fs::create_directories(serverFolder + "dedisettings", ec);
    const std::string settingsName = "/dedisettings/server" + std::to_string(k) + ".ini";
    const std::string settingsFile = serverFolder + settingsName.substr(1);
    fs::copy_file(folder_ + TypeFile(t), settingsFile, fs::copy_options::overwrite_existing, ec);
    {
        TIniFile ini(settingsFile);
        ini.WriteInteger("Main", "Port", settings_.StartingPort + k);
        ini.WriteString("Main", "ServerName",
                        ReplaceAll(type.ServerName, "%SERVERID%", std::to_string(i + 1)));
        ini.WriteBool("Main", "AllowClientHost", true);
        ini.WriteBool("Main", "RelaunchOnError", true);
        ini.WriteBool("Main", "StartOnLaunch", true);
        ini.WriteBool("Main", "KeepRunning", true);
        ini.WriteString("Main", "AdminPassword", "");
    }
    const std::string program = serverFolder + kServerProgram;
    std::vector<std::string> command = {
        program,          "core",         std::to_string(s.Core - 1), "customini",
        settingsName,     "masterwindow", std::to_string(window_),    "serverid",
        std::to_string(i)};
    if (!type.ModDir.empty()) {
        command.emplace_back("mod");
        command.push_back(type.ModDir);
    }
    std::string error;
    s.Process = world_.Start(command, error);
    s.Running = s.Process >= 0;
    if (!s.Running) {
        std::string line;
        for (const std::string& part : command)
            line += (line.empty() ? "" : " ") + part;
        world_.ShowError("Unable to run " + line + " - Error: " + error);
        type.Running = static_cast<uint8_t>(type.Running - 1);
        type.RecomputeLoad();
    } else {
        numbersInUse_[size_t(k)] = true;
    }
    s.LastAlive = world_.Now();
    s.FewPlayersSince = 0;
    s.Version = world_.FileVersion ? world_.FileVersion(program) : std::string();
}

void TServerManager::Ended(int i) {
    TServer& s = servers_[size_t(i)];
    s.Running = false;
    s.Closing = false;
    s.Process = -1;
    s.FewPlayersSince = 0;
    TServerType& type = types_[s.ServerType];
    if (type.Running > 0) type.Running = static_cast<uint8_t>(type.Running - 1);
    type.RecomputeLoad();
    numbersInUse_[s.Number] = false;
}

void TServerManager::CheckClose(int i) {
    TServer& s = servers_[size_t(i)];
    if (!s.Running) return;
    const uint32_t now = world_.Now();
    if (world_.Ended(s.Process)) {
        Ended(i);
    } else if (!s.Closing) {
        if (s.Window != 0) world_.PostClose(s.Window);
        s.CloseTime = now;
        s.Closing = true;
        s.FewPlayersSince = 0;
    } else if (now - s.CloseTime > kCloseTimeoutMs) {
        world_.Terminate(s.Process);
        Ended(i);
    }
}

void TServerManager::CheckAlive(int i) {
    TServer& s = servers_[size_t(i)];
    const uint32_t now = world_.Now();
    if (now < s.LastAlive)
        s.LastAlive = now;
    else if (now - s.LastAlive > kAliveTimeoutMs || s.Closing)
        CheckClose(i);
}

bool TServerManager::Monitor() {
    const uint32_t now = world_.Now();
    int down = 0;
    for (int i = 0; i < kServerSlots; ++i) {
        TServer& s = servers_[size_t(i)];
        if (stopping_) {
            if (s.Running) CheckClose(i);
            if (!s.Running) ++down;
        } else if (s.Running) {
            int fewPlayers = 0;
            for (const TServer& o : servers_)
                if (o.Running && !o.Closing && o.PlayerCount < 2) ++fewPlayers;
            if (s.PlayerCount < 2 &&
                (s.Closing || (fewPlayers > settings_.MinimumServerCount &&
                               s.FewPlayersSince != 0 && now - s.FewPlayersSince > kFewPlayersMs)))
                CheckClose(i);
            else
                CheckAlive(i);
        }
        if (!stopping_ && started_ && !s.Running && i < settings_.ServerCount) {
            bool starting = false;
            int idle = 0;
            for (const TServer& o : servers_) {
                if (o.Running && o.Window == 0) starting = true;
                if (o.Running && !o.Busy) ++idle;
            }
            if (!starting && idle < settings_.MinimumServerCount) StartSlot(i);
        }
        s.Uptime = s.Running ? s.Uptime + 2 : 0;
    }
    if (settings_.WriteStats) WriteStats();
    if (stopping_ && down == kServerSlots) {
        stopping_ = false;
        started_ = false;
        return true;
    }
    return false;
}

void TServerManager::Stop() {
    if (stopping_) return;
    for (int i = 0; i < kServerSlots && i < settings_.ServerCount; ++i)
        if (servers_[size_t(i)].Running) CheckClose(i);
    for (TServerType& type : types_) {
        type.Running = 0;
        type.Load = 100;
    }
    stopping_ = true;
}

int TServerManager::SlotOfWindow(int64_t window) const {
    if (window == 0) return -1;
    for (int i = 0; i < kServerSlots; ++i)
        if (servers_[size_t(i)].Window == window) return i;
    return -1;
}

int32_t TServerManager::Report(int64_t sender, uint32_t code, const std::vector<uint8_t>& data) {
    const TManagerMessageInfo* info = FindManagerMessage(TManagerDirection::ToManager, code);
    if (!info) return 0;
    const std::optional<TManagerMessage> m = ReadManagerMessage(*info, data);
    if (!m) return -1; // a player table of the wrong size
    if (code == uint32_t(TDediReport::drServerID)) {
        const int32_t slot = DecimalOr(m->Text, -1);
        if (slot < 0 || slot >= kServerSlots) return 255;
        servers_[size_t(slot)].Window = sender;
        return 1;
    }
    const int slot = SlotOfWindow(sender);
    if (slot < 0) return 0;
    TServer& s = servers_[size_t(slot)];
    switch (static_cast<TDediReport>(code)) {
    case TDediReport::drAlive: {
        std::string upper = m->Text;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (upper == "IAMALIVE") s.LastAlive = world_.Now();
        break;
    }
    case TDediReport::drState:
        s.State = static_cast<uint8_t>(std::clamp(DecimalOr(m->Text, 0), 0, 255));
        s.Busy = s.State == 3 || s.State == 4;
        break;
    case TDediReport::drStatus:
        s.Status = m->Text;
        break;
    case TDediReport::drPlayerCount:
        s.PlayerCount = DecimalOr(m->Text, 0);
        if (s.PlayerCount > 1)
            s.FewPlayersSince = 0;
        else if (s.FewPlayersSince == 0)
            s.FewPlayersSince = world_.Now();
        break;
    case TDediReport::drPlayerTable:
        s.Players = m->Table;
        break;
    case TDediReport::drClearLog:
        s.Log.clear();
        break;
    case TDediReport::drLogLine:
        s.Log.push_back(m->Text.substr(0, kLogPieceBytes));
        if (s.Log.size() > kMaxLogLines) s.Log.clear();
        break;
    case TDediReport::drGameTime:
        s.GameTime = m->Text;
        break;
    case TDediReport::drMap:
        s.Map = m->Text;
        break;
    case TDediReport::drServerName:
        s.ServerName = m->Text;
        break;
    case TDediReport::drServerID:
        break;
    }
    return 1;
}

std::string TServerManager::StatusRow(int i) const {
    const TServer& s = servers_[size_t(i)];
    std::string text;
    if (!s.Running) {
        text = "[DEAD]";
    } else if (s.Closing) {
        text = "[KILLING]";
    } else if (s.Window != 0) {
        const uint32_t age = world_.Now() - s.LastAlive;
        text = age <= kFreshHeartbeatMs
                   ? "[OK] " + StateName(s.State)
                   : "[" + std::to_string(age / 1000) + "] " + StateName(s.State);
    } else {
        text = "[STARTING]";
    }
    return "Server " + std::to_string(i + 1) + " " + text;
}

bool TServerManager::CanKick(int slot, int row) const {
    if (slot < 0 || slot >= kServerSlots || row < 0 || row > 10) return false;
    const TServer& s = servers_[size_t(slot)];
    return s.State == 1 && s.Players[size_t(row) + 1].PLID >= 0;
}

std::string TServerManager::InFolder(const std::string& name) const {
    return IsAbsolute(name) ? name : folder_ + name;
}

std::string TServerManager::StatsText() const {
    const std::string tmpl =
        settings_.Template.empty() ? "" : ReadWhole(InFolder(settings_.Template));
    if (tmpl.empty()) return {};
    std::string joined;
    bool first = true;
    for (int i = 0; i < kServerSlots; ++i) {
        const TServer& s = servers_[size_t(i)];
        if (!s.Running) continue;
        std::string t = tmpl;
        t = ReplaceAll(t, "%%SERVERNAME%%", s.ServerName);
        t = ReplaceAll(t, "%%SERVERID%%", std::to_string(i));
        t = ReplaceAll(t, "%%MAPNAME%%", s.Map);
        t = ReplaceAll(t, "%%PLAYERCOUNT%%", std::to_string(s.PlayerCount));
        t = ReplaceAll(t, "%%STATE%%", StateName(s.State));
        t = ReplaceAll(t, "%%STATENUM%%", std::to_string(s.State));
        t = ReplaceAll(t, "%%SERVERVERSION%%", s.Version);
        joined += (first ? "" : "\r\n") + t;
        first = false;
    }
    const std::string page =
        settings_.Template2.empty() ? "" : ReadWhole(InFolder(settings_.Template2));
    return page.empty() ? joined : ReplaceAll(page, "%%SERVERDATA%%", joined);
}

void TServerManager::WriteStats() {
    const std::string text = StatsText();
    if (text.empty() || text == lastStats_) return;
    lastStats_ = text;
    std::ofstream out(InFolder(settings_.Filename), std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace kelm::dediman

// Debug logs; see debug_log.h.
#include "core/diag/debug_log.h"

#include "core/diag/assertion.h"
#include "core/diag/diag_box.h"
#include "core/diag/diag_folder.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/process.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace kelm {

// Collects log lines in one memory buffer per log id and opens a log's file only when its first
// line comes. PDebugInit has to run first, since it turns logging on and builds the file names;
// DebugLog then filters by id, appends the line and decides whether to write. FlushLog and
// CloseLog push out what is still buffered, while DebugLogReset drops it. TObjLog keeps its own
// list of live objects and dumps it through DebugLog.
bool LogsEnabled = false;
bool UseLogsInFinal = false;
bool ForceFlush = false;
bool UseTickLog = false;
std::vector<std::string> TickLog;
std::string ComputerName;
std::string UserName;
int32_t MultiLogID = 0;
uint32_t SyncLogGameID = 0;
std::string LogNames[LOG_TentoMusiBytPosledni + 1];

namespace {

constexpr int kLogCount = LOG_TentoMusiBytPosledni + 1;
constexpr size_t kBufferLimit = 3900;

struct LogFile {
    FILE* file = nullptr;
    bool failed = false; // creating the file failed: the log stays off for the rest of the run
};

// Recursive: DebugLog may be reached again from a hook while the mutex is held.
std::recursive_mutex DLMutex;
LogFile LogHandles[kLogCount];
std::string LogBuffers[kLogCount];
std::string LogDir;

// Indexed by log id, so the order must follow TLOGID. An empty suffix means no fixed name: 0 and
// 17 are only bounds, and LOG_SAIL (11) gets a numbered name when opened.
const char* const kSuffix[kLogCount] = {
    "",           "UsedFiles.txt", "DX.txt",          "TickStats.txt", "Engine.txt",   "Multi.txt",
    "Multi1.txt", "Multi2.txt",    "Micro.txt",       "prmem.txt",     "dosk_mem.txt", "",
    "times.txt",  "grerror.txt",   "ternu_paint.txt", "halvo.txt",     "Crash.txt",    "",
};

bool Ignored(int id) {
    return id == LOG_TICKSTATS || id == LOG_MULTI || id == LOG_MULTI1 || id == LOG_MICRO;
}

std::string TwoDigits(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", n);
    return buf;
}

// The caller must hold DLMutex.
void WriteOut(int id) {
    LogFile& h = LogHandles[id];
    if (!h.file || LogBuffers[id].empty()) return;
    std::fwrite(LogBuffers[id].data(), 1, LogBuffers[id].size(), h.file);
    std::fflush(h.file);
    LogBuffers[id].clear();
}

void ReadNames() {
    ComputerName = platform::GetComputerName().substr(0, 250);
    UserName = platform::GetUserName().substr(0, 250);
}

} // namespace

std::string LogFolder() {
    return DiagFolder() + "debug/";
}

bool GetDebugParam(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i)
        if (platform::AsciiLower(args[i]) == "nologs") return false;
    return true;
}

void PDebugInit(const std::vector<std::string>& args) {
    ReadNames();
    LogsEnabled = GetDebugParam(args);
    if (!LogsEnabled) return;
    std::lock_guard lock(DLMutex);
    LogDir = LogFolder();
    std::error_code ec;
    std::filesystem::create_directories(LogDir, ec);
    for (int id = 0; id < kLogCount; ++id)
        LogNames[id] = *kSuffix[id] ? LogDir + "LOG_" + ComputerName + "_" + kSuffix[id] : "";
}

// With ComputerName PC1, id 3 and SyncLogGameID 8, the stem is 7_LOG_PC1_SyncLog_03_; if the
// highest matching file ends in 00000004.txt, the result ends in 00000005.txt. A folder that is
// missing or has no match gives 00000000, because the search starts from -1.
std::string GetSyncLostLogName(int32_t id) {
    std::string stem = "LOG_" + ComputerName + "_SyncLog_" + TwoDigits(id) + "_";
    if (SyncLogGameID != 0) stem = std::to_string(SyncLogGameID - 1) + "_" + stem;
    std::string folder = LogDir.empty() ? LogFolder() : LogDir;
    // Each dump gets a new file: one above the highest number already in the folder.
    int64_t highest = -1;
    std::error_code ec;
    const std::string lowStem = platform::AsciiLower(stem);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        std::string low = platform::AsciiLower(name);
        if (low.size() < lowStem.size() + 4 || low.compare(0, lowStem.size(), lowStem) != 0 ||
            low.compare(low.size() - 4, 4, ".txt") != 0)
            continue;
        std::string middle = name.substr(stem.size(), name.size() - stem.size() - 4);
        int64_t n = 0;
        // Fewer than 18 digits fit in int64_t, so stoll can't overflow. A middle that is empty,
        // longer or not all digits counts as 0.
        if (!middle.empty() && middle.size() < 18 &&
            std::all_of(middle.begin(), middle.end(),
                        [](unsigned char c) { return std::isdigit(c); }))
            n = std::stoll(middle);
        highest = std::max(highest, n);
    }
    char num[32];
    std::snprintf(num, sizeof num, "%.8lld", static_cast<long long>(highest) + 1);
    return folder + stem + num + ".txt";
}

void DebugLog(TLOGID logId, const std::string& text, bool doFlush) {
    const int id = logId;
    if (!LogsEnabled || id <= LOG_TentoMusiBytPrvni || id >= LOG_TentoMusiBytPosledni ||
        Ignored(id))
        return;
    // Unless UseLogsInFinal is set, only LOG_SAIL and LOG_CRASH get past this point.
    if (!UseLogsInFinal && id != LOG_SAIL && id != LOG_CRASH) return;
    std::lock_guard lock(DLMutex);
    try {
        LogFile& h = LogHandles[id];
        if (h.failed) return;
        if (!h.file) {
            std::string name;
            if (id == LOG_MULTI2)
                name = LogNames[id] + "_" + std::to_string(MultiLogID) + "_.txt";
            else if (id == LOG_SAIL)
                name = GetSyncLostLogName(MultiLogID);
            else
                name = LogNames[id];
            // Mode wb empties an existing file of that name, so a fixed-name log holds only what
            // was written since it was last opened.
            h.file = name.empty() ? nullptr : std::fopen(name.c_str(), "wb");
            if (!h.file) {
                h.failed = true;
                LogBuffers[id].clear();
                return;
            }
        }
        LogBuffers[id] += text;
        LogBuffers[id] += "\r\n";
        // These three logs are written line by line, so little is lost if the program dies; the
        // others wait until the buffer passes kBufferLimit or a flush is asked for.
        if (id == LOG_UsedFiles || id == LOG_DX || id == LOG_CRASH ||
            LogBuffers[id].size() > kBufferLimit || doFlush || ForceFlush)
            WriteOut(id);
    } catch (...) {
        // A log must never take the program down with it.
    }
}

void FlushLog() {
    for (int id = LOG_UsedFiles; id <= LOG_CRASH; ++id) {
        bool pending;
        {
            std::lock_guard lock(DLMutex);
            pending = !LogBuffers[id].empty();
        }
        // The empty text adds a blank line to the log; it is sent only where lines are pending, so
        // an idle log gets none and no file is opened for it.
        if (pending) DebugLog(static_cast<TLOGID>(id), "", true);
    }
}

void CloseLog(TLOGID logId) {
    std::lock_guard lock(DLMutex);
    const int id = logId;
    if (id < 0 || id >= kLogCount) return;
    WriteOut(id);
    if (LogHandles[id].file) std::fclose(LogHandles[id].file);
    LogHandles[id] = LogFile{};
    LogBuffers[id].clear();
}

void TickLogAdd(const std::string& line) {
    std::lock_guard lock(DLMutex);
    TickLog.push_back(line);
}

void DebugLogDone() {
    FlushLog();
    std::lock_guard lock(DLMutex);
    // The folder is created here too, since PDebugInit makes it only when logging is on and the
    // tick log is saved either way.
    std::string folder = LogFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string text;
    for (const auto& line : TickLog)
        text += line + "\r\n";
    // Written whole under a temporary name first, so a crash never leaves half a file.
    try {
        platform::WriteFileAtomically(folder + "ticklog.txt", text);
    } catch (const platform::FileWriteError&) {
        // The tick log is a help for debugging: the game ends normally without it.
    }
}

// Buffered lines are thrown away here, so flush first if they matter. ComputerName and UserName
// keep their values.
void DebugLogReset() {
    std::lock_guard lock(DLMutex);
    for (int id = 0; id < kLogCount; ++id) {
        if (LogHandles[id].file) std::fclose(LogHandles[id].file);
        LogHandles[id] = LogFile{};
        LogBuffers[id].clear();
        LogNames[id].clear();
    }
    LogDir.clear();
    TickLog.clear();
    LogsEnabled = UseLogsInFinal = ForceFlush = UseTickLog = false;
    MultiLogID = 0;
    SyncLogGameID = 0;
}

bool DebugWarning(bool failed, const std::string& text) {
    if (failed) ShowDiagBox("Warning", "WARNING: " + text, DiagBoxKind::Warning);
    return failed;
}

void ShowFatalErr(const std::string& text) {
    platform::FatalAppExit(text, platform::kExitFatal);
}

TObjLog::TObjLog(std::string name, int32_t typ) : Fname(std::move(name)), Ftyp(typ) {}

// obj must be neither registered already nor null, since a null in Flist marks a gap. Its slot is
// the list size before the push.
void TObjLog::reg(const void* obj) {
    const bool fresh = Fslot.emplace(obj, Flist.size()).second;
    KELM_ASSERT(fresh);
    Flist.push_back(obj);
}

void TObjLog::unreg(const void* obj) {
    const auto it = Fslot.find(obj);
    if (it == Fslot.end()) return;
    Flist[it->second] = nullptr;
    // Erased before the size test, so that the test counts only the living: with 10 left, the list
    // is compacted once it holds 36 slots. The added 16 spares short lists from constant
    // compacting.
    Fslot.erase(it);
    // Compacted once the gaps outnumber the living, so the list stays within twice their count.
    if (Flist.size() < 2 * Fslot.size() + 16) return;
    size_t kept = 0;
    for (const void* o : Flist)
        if (o) {
            // kept never passes the reading position, so the list can be packed in place. The slot
            // must follow its object, or a later unreg would clear another object's place.
            Fslot[o] = kept;
            Flist[kept++] = o;
        }
    Flist.resize(kept);
}

std::vector<const void*> TObjLog::List() const {
    std::vector<const void*> live;
    live.reserve(Fslot.size());
    for (const void* o : Flist)
        if (o) live.push_back(o);
    return live;
}

// Loops over the copy made by List, so dump_item may unregister objects without upsetting the
// loop.
void TObjLog::dump() {
    DebugLog(LOG_PRMEM, "start of " + Fname);
    for (const void* obj : List())
        dump_item(obj);
    DebugLog(LOG_PRMEM, "end of " + Fname);
}

void TObjLog::dump_item(const void*) {
    DebugLog(LOG_PRMEM, Fname + " unknow object");
}

} // namespace kelm

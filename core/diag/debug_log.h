// Developer logs: one file per log id in the writable folder's "debug/", named after the computer
// so that the logs of every machine of a multiplayer game can be laid side by side. Every
// subsystem writes through DebugLog, from any thread; one mutex serialises the buffers and files.
// Also here: the multiplayer client's tick log, the warning and fatal-exit helpers, and TObjLog,
// the registries of live objects dumped at shutdown to find leaks.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelm {

enum TLOGID : int32_t {
    LOG_TentoMusiBytPrvni = 0,
    LOG_UsedFiles = 1,
    LOG_DX = 2,
    LOG_TICKSTATS = 3,
    LOG_ENGINE = 4,
    LOG_MULTI = 5,
    LOG_MULTI1 = 6,
    LOG_MULTI2 = 7,
    LOG_MICRO = 8,
    LOG_PRMEM = 9,
    LOG_DOSKMEM = 10,
    LOG_SAIL = 11,
    LOG_TIMES = 12,
    LOG_GRERROR = 13,
    LOG_TERNU = 14,
    LOG_HALVO = 15,
    LOG_CRASH = 16,
    LOG_TentoMusiBytPosledni = 17,
};

extern bool LogsEnabled;    // false with "nologs"
extern bool UseLogsInFinal; // logging run ("LOG" or eset.ini Log): every log is written
extern bool ForceFlush;     // write every line at once
extern bool UseTickLog;     // "TICKLOG": the multiplayer client records its tick replies
extern std::vector<std::string> TickLog;
extern std::string ComputerName;
extern std::string UserName;
extern int32_t MultiLogID;
// Set by the multiplayer layer: the statistics service's game number, 0 when none.
extern uint32_t SyncLogGameID;
extern std::string LogNames[LOG_TentoMusiBytPosledni + 1];

void DebugLog(TLOGID logId, const std::string& text, bool doFlush = false);
void FlushLog();
// Writes out and closes one log; its next line opens a new file (the script log then gets the
// next sync-log number).
void CloseLog(TLOGID logId);
// Adds a line to TickLog under the log mutex (the multiplayer client thread writes it).
void TickLogAdd(const std::string& line);
std::string GetSyncLostLogName(int32_t id);
// False when any argument, lower-cased, is "nologs".
bool GetDebugParam(const std::vector<std::string>& args);
// Reads the computer and user names, sets LogsEnabled from the arguments and, when on, creates
// the log folder and the file names.
void PDebugInit(const std::vector<std::string>& args);
// The end of the run: flushes every log and saves the tick log as "debug/ticklog.txt", whether
// logging is on or not.
void DebugLogDone();
// Closes every log file and forgets all state; for a fresh start (tests, restarts).
void DebugLogReset();
// The log folder: "debug/" in the folder the start-up hands down (diag_folder.h).
std::string LogFolder();

// When failed, shows "WARNING: " + text in a box titled "Warning"; returns failed.
bool DebugWarning(bool failed, const std::string& text);
// Ends the program at once, showing the text (exit code 2).
[[noreturn]] void ShowFatalErr(const std::string& text);

// A registry of live objects of one kind, dumped to LOG_PRMEM to find what was never freed.
class TObjLog {
public:
    TObjLog(std::string name, int32_t typ);
    virtual ~TObjLog() = default;

    void reg(const void* obj);
    void unreg(const void* obj);
    void dump();
    virtual void dump_item(const void* obj);

    const std::string& Name() const { return Fname; }
    int32_t Typ() const { return Ftyp; }
    // The registered objects in the order they were registered.
    std::vector<const void*> List() const;

protected:
    std::string Fname;
    // Registration order; an object that left leaves a null until the list is compacted. The
    // slots make registering and leaving cost the same however many objects live (a burst of
    // thousands of pictures registers at once).
    std::vector<const void*> Flist;
    std::unordered_map<const void*, size_t> Fslot;
    int32_t Ftyp;
};

} // namespace kelm

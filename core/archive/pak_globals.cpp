// Module state of the archive layer (pak_globals.h).
#include "core/archive/pak_globals.h"

#include "core/archive/pak.h"
#include "core/diag/debug_log.h"
#include "platform/path.h"

#include <fstream>
#include <mutex>
#include <utility>

namespace kelm {

namespace {
// Holds the program-wide settings of the archive layer, its start and end steps, and the list of
// open archives. ExeDir has a usable value from static initialisation on; PakInit then builds the
// key-stream table, resets the game folder and language parts, and scans Disk2, in an order that
// matters because the file lookups build their paths from ExeDir. RegisterOpenPak and
// UnregisterOpenPak keep the list under a mutex, and PakDone logs what is still on it together
// with the byte total. Log lines go through PakLog, which drops them while a log switch is off.
std::string WithSeparator(std::string folder) {
    if (folder.empty()) return "./";
    if (!platform::IsPathSeparator(folder.back())) folder += '/';
    return folder;
}
} // namespace

// Set before any other code runs, so that tools which never call PakInit find the game folder.
std::string ExeDir = WithSeparator(platform::DefaultGameDir());
std::string LangSignature;
std::string LangSignature2;
// Both folder parts start as a lone backslash, that is, without a language. PakInit resets both,
// and gives only LangDirExtForMake a language, such as ".GER\".
std::string LangDirExt = "\\";
std::string LangDirExtForMake = "\\";
bool AllPacksExist = false;
bool LogOpenFiles = true;
// Atomic, so that threads can add to it without a lock; PakDone reads it once for the total.
std::atomic<int64_t> Stat_BytesRead{0};
NotFoundDialogHook NotFoundDialog = nullptr;

namespace {

// The open archives. The stacks are program-wide objects too, and one left open (a start that
// failed half-way) is destroyed at exit after this list, whose end the flag records: a trivially
// destroyed bool stays readable, so such an archive unregisters from nothing.
struct TOpenPaks {
    // Guards list; each function that touches the list takes this lock first.
    std::mutex m;
    // The log line and the object it stands for, in order of registration. The pointer is only
    // compared, never followed, and the list does not own the object.
    std::vector<std::pair<std::string, TPak*>> list;
    ~TOpenPaks();
};
// Initialised with a constant, so it already reads false when a static object of another source
// file registers an archive before this file's strings are built.
bool OpenPaksGone = false;
// A destructor's body runs before the members are destroyed, so the flag is set while the mutex
// and the list still exist.
TOpenPaks::~TOpenPaks() {
    OpenPaksGone = true;
}

// Built at the first call, which lets archives register during static initialisation whatever the
// order of the source files. Test OpenPaksGone before calling: once the program-exit destructor
// has run, the reference would name a dead object.
TOpenPaks& OpenPaks() {
    static TOpenPaks paks;
    return paks;
}

} // namespace

void SetExeDir(const std::string& folder) {
    ExeDir = folder.empty() ? std::string("./") : folder;
    // The line above leaves ExeDir non-empty, so back() has a character to read. The separator is
    // required because paths are made by plain joining, as in ExeDir + "Disk2/".
    if (!platform::IsPathSeparator(ExeDir.back())) ExeDir += '/';
}

const std::vector<std::string>& Disk2QVPs() {
    // Built once and then shared by reference. The names carry neither folder nor extension:
    // "am01" is looked up as ExeDir + "Disk2/am01.qvp".
    static const std::vector<std::string> names = {"am01",
                                                   "am01_cont_data",
                                                   "am01_data",
                                                   "am02",
                                                   "am02_data",
                                                   "am03",
                                                   "am03_data",
                                                   "am04",
                                                   "am04_data",
                                                   "am05",
                                                   "am05_cont_data",
                                                   "am06",
                                                   "am06_cont_data",
                                                   "am07",
                                                   "am07_data",
                                                   "am08",
                                                   "am09",
                                                   "am09_cont_data",
                                                   "am10",
                                                   "am10_cont_data",
                                                   "am10_data",
                                                   "am11",
                                                   "am11_cont_data",
                                                   "am11_data",
                                                   "am12",
                                                   "am12_data",
                                                   "am12a",
                                                   "am12a_cont_data",
                                                   "am12a_data",
                                                   "am13",
                                                   "am13_cont_data",
                                                   "am13_data",
                                                   "am13a",
                                                   "am13a_data",
                                                   "am14",
                                                   "am14_data",
                                                   "am14a",
                                                   "am14a_cont_data",
                                                   "am14a_data",
                                                   "am15",
                                                   "am15_data",
                                                   "am15a",
                                                   "Data5",
                                                   "ru01",
                                                   "ru01_cont_data",
                                                   "ru01_data",
                                                   "ru02",
                                                   "ru02_data",
                                                   "ru03",
                                                   "ru03_data",
                                                   "ru04",
                                                   "ru04_data",
                                                   "ru05",
                                                   "ru05_cont_data",
                                                   "ru06",
                                                   "ru06_data",
                                                   "ru07",
                                                   "ru07_data",
                                                   "ru08",
                                                   "ru08_data",
                                                   "ru09",
                                                   "ru10",
                                                   "ru10_cont_data",
                                                   "ru11",
                                                   "ru11_cont_data",
                                                   "ru12",
                                                   "ru12_data",
                                                   "ru12a",
                                                   "ru12a_cont_data",
                                                   "ru12a_data",
                                                   "ru12b",
                                                   "ru13",
                                                   "ru13_cont_data",
                                                   "ru13_data",
                                                   "ru13a",
                                                   "ru14",
                                                   "ru14_cont_data",
                                                   "ru14a",
                                                   "ru15",
                                                   "ru15_data",
                                                   "ru15a"};
    return names;
}

// Replaces a folder set earlier with SetExeDir, so another folder has to be set after this call.
// AllPacksExist then still describes the default folder, since the scan is not repeated.
void PakInit() {
    InitXOR();
    SetExeDir(platform::DefaultGameDir());
    LangDirExt = "\\";
    LangDirExtForMake = "\\";
    {
        // The file is optional: when it is absent or empty, LangDirExtForMake keeps the backslash
        // set above. Only its first line counts.
        std::ifstream params(platform::ResolvePath(ExeDir + "_make_params.txt"));
        std::string first;
        if (params && std::getline(params, first)) {
            // getline removes the "\n" but leaves the "\r" of a Windows line end, and "#GER\r"
            // would equal none of the codes below.
            while (!first.empty() && (first.back() == '\r' || first.back() == '\n'))
                first.pop_back();
            first = UpperCase(first);
            for (const char* code : {"FRA", "GER", "ITA", "SPA", "CZE", "JAP", "POL", "RUS"}) {
                // The whole line must equal "#" and a code. A first line "#ger" is upper-cased to
                // "#GER" and gives ".GER\"; "#GERMAN" matches nothing and leaves the default.
                if (first == std::string("#") + code) {
                    LangDirExtForMake = std::string(".") + code + "\\";
                    break;
                }
            }
        }
    }
    // Assumed true until a file is missing; the first missing one settles the answer and ends the
    // scan, so the rest of the disc is not probed.
    AllPacksExist = true;
    for (const std::string& name : Disk2QVPs()) {
        if (!platform::FileExists(ExeDir + "Disk2/" + name + ".qvp")) {
            AllPacksExist = false;
            break;
        }
    }
}

// Only reports: archives still on the list are neither closed nor taken off it.
void PakDone() {
    PakLog("Total: " + std::to_string(Stat_BytesRead.load()) + " bytes read.");
    // Loops over a copy of the lines, so the registry lock is not held while the log is written.
    for (const std::string& line : OpenPakLines())
        PakLog("WARNING: PAK file not closed:" + line);
    PakLog("PPAK shutdown.");
}

std::vector<std::string> OpenPakLines() {
    std::vector<std::string> lines;
    // Tested before OpenPaks() is touched, because at exit the list and its mutex may already be
    // destroyed; the result is then empty.
    if (OpenPaksGone) return lines;
    std::lock_guard<std::mutex> lock(OpenPaks().m);
    for (const auto& entry : OpenPaks().list)
        lines.push_back(entry.first);
    return lines;
}

// The object must unregister before it dies, or its line stays and is reported as not closed.
// Registering one object twice makes two entries.
void RegisterOpenPak(const std::string& line, TPak* pak) {
    if (OpenPaksGone) return;
    std::lock_guard<std::mutex> lock(OpenPaks().m);
    OpenPaks().list.emplace_back(line, pak);
}

void UnregisterOpenPak(TPak* pak) {
    if (OpenPaksGone) return;
    std::lock_guard<std::mutex> lock(OpenPaks().m);
    auto& list = OpenPaks().list;
    // Searches by pointer, since two objects may share the same line of text. One entry is removed
    // per call, and an object that is not listed changes nothing.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->second == pak) {
            list.erase(it);
            // Leaves at once, because erase has made the iterator invalid for another step.
            return;
        }
    }
}

bool PakLogOn() {
    return LogOpenFiles && LogsEnabled && UseLogsInFinal;
}

void PakLog(const std::string& line) {
    if (PakLogOn()) DebugLog(LOG_UsedFiles, line);
}

} // namespace kelm

// Module state of the archive layer: the game folder, the language parts of localised names,
// the used-files log switch, the registry of live archive objects, and the module's start and
// end (PakInit / PakDone).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TPak;

// The game folder with a trailing "/": the executable's folder, or $KELM_HOME when set. Every
// data path is relative to it. Tests set it with SetExeDir.
extern std::string ExeDir;
// PakInit starts from platform::DefaultGameDir() ($KELM_HOME, else the executable's folder).
void SetExeDir(const std::string& folder);

// Language parts of localised names (filled by the global initialisation): "#" + code, or empty
// for English; LangSignature2 keeps the detected language when a forced one overrides it.
extern std::string LangSignature;
extern std::string LangSignature2;
extern std::string LangDirExt;
extern std::string LangDirExtForMake;

// Every archive of the second-disc list is present in ExeDir + "Disk2/".
extern bool AllPacksExist;
// The used-files log receives archive events.
extern bool LogOpenFiles;
extern std::atomic<int64_t> Stat_BytesRead;

// Reports an archive that AddPakFile cannot find (set by the global initialisation); without
// it the report is a message box.
using NotFoundDialogHook = void (*)(const std::string& name);
extern NotFoundDialogHook NotFoundDialog;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_ARCHIVE_PAK_GLOBALS_SINGLE_HOOKS(X) X(kelm, NotFoundDialog)

// The 81 base names of the second-disc archives.
const std::vector<std::string>& Disk2QVPs();

// The module's start: key-stream table, game folder, registry, language folder defaults, the
// second-disc scan. The module's end logs what was read and what was left open.
void PakInit();
void PakDone();

// One line a live object: archive name + " | " + folder.
std::vector<std::string> OpenPakLines();
void RegisterOpenPak(const std::string& line, TPak* pak);
void UnregisterOpenPak(TPak* pak);

// A line of the used-files log; PakLogOn tells whether lines are written at all (a logging run
// with LogOpenFiles), so that hot paths build no text for nothing.
bool PakLogOn();
void PakLog(const std::string& line);

} // namespace kelm

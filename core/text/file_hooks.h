// The hooks through which the text layer reaches files.
//
// Two sets. The GUI library's pair (CustomFileLoader, CustomSystemFileExists) opens files for the
// interface and the scripts; its defaults read beside the program and the programs' wiring
// replaces them with the archive-aware loader. The readers' set (GameFileHooks) is how the token
// reader, the UTF-16 reader and the keyword stream find their files in the archive stacks (mod,
// community maps, game); the programs' wiring points it at the stacks, and until then, or in a
// program without archives, the defaults read and write files beside the program.
#pragma once

#include "core/text/stream.h"
#include "core/text/text_file.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// The program's folder with a trailing separator: $KELM_HOME when set, else the executable's.
extern std::string EXEDir;

// The disk path of a name: absolute names ("/...") as they are, others below EXEDir; either
// separator, each component matched case-blind against the disk.
std::string GetAbsolute(const std::string& name);
// Default CustomFileLoader: a read-only file stream on GetAbsolute(name), or nothing.
std::unique_ptr<TStream> FileLoader(const std::string& name, bool localise);
// Default CustomSystemFileExists: name becomes GetAbsolute(name); tells whether it exists.
bool SystemFileExists(std::string& name, bool localise);

using TCustomFileLoader = std::unique_ptr<TStream> (*)(const std::string& name, bool localise);
using TCustomSystemFileExists = bool (*)(std::string& name, bool localise);
extern TCustomFileLoader CustomFileLoader;
extern TCustomSystemFileExists CustomSystemFileExists;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_TEXT_FILE_HOOKS_SINGLE_HOOKS(X)                                                  \
    X(kelm, CustomFileLoader)                                                                      \
    X(kelm, CustomSystemFileExists)

struct TGameFileHooks {
    // Whether the stacks hold the file (DoesGamePakFileExist with OnlyMod off).
    std::function<bool(const std::string& name)> Exists;
    // Binds a text file to the file's bytes, or leaves it unbound (GamePakAssignTextFile).
    std::function<void(TTextFile& txt, const std::string& name)> AssignTextFile;
    // The same over the face archive (FacePakAssignTextFile).
    std::function<void(TTextFile& txt, const std::string& name)> FaceAssignTextFile;
    // Reads the whole file into out (GamePakGetMemAndReadFile_RS; the game archive alone with
    // onlyGamePak); false when no stack gives it.
    std::function<bool(const std::string& name, bool onlyGamePak, std::vector<uint8_t>& out)>
        ReadFile;
    // The disk path a file of the given name is written to (GamePakGetAbsoluteName).
    std::function<std::string(const std::string& name)> AbsoluteName;
};
extern TGameFileHooks GameFileHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_GAME_FILE_HOOKS_FIELDS(X)                                                             \
    X(TGameFileHooks, Exists)                                                                      \
    X(TGameFileHooks, AssignTextFile)                                                              \
    X(TGameFileHooks, FaceAssignTextFile)                                                          \
    X(TGameFileHooks, ReadFile)                                                                    \
    X(TGameFileHooks, AbsoluteName)

// The disk defaults of GameFileHooks: every file read and written beside the program.
TGameFileHooks DiskGameFileHooks();
// Puts the disk defaults back into GameFileHooks (the tools that read no archives, the tests).
void ResetGameFileHooks();

// Reads a disk file whole; false when it cannot be read.
bool ReadDiskFile(const std::string& path, std::vector<uint8_t>& out);

} // namespace kelm

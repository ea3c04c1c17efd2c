// The file hooks bound as the programs' wiring binds them (programs/wiring/core_wiring.cpp), for
// the tests, fuzz targets and benchmarks that read the game's files through the archive stacks.
#pragma once

#include "core/archive/file_loader.h"
#include "core/archive/pak_stacks.h"
#include "core/text/file_hooks.h"

namespace kelm::test {

// The text readers (GameFileHooks) read through the stacks.
inline void BindGameFileHooks() {
    GameFileHooks.Exists = GameStackFileExists;
    GameFileHooks.AssignTextFile = GamePakAssignTextFile;
    GameFileHooks.FaceAssignTextFile = FacePakAssignTextFile;
    GameFileHooks.ReadFile = GameStackReadFile;
    GameFileHooks.AbsoluteName = GameStackAbsoluteName;
}

// BindGameFileHooks, and the GUI library's and the scripts' loader is the game's.
inline void BindFileLoader() {
    BindGameFileHooks();
    CustomFileLoader = QV_FileLoader;
    CustomSystemFileExists = QV_CustomSystemFileExists;
}

} // namespace kelm::test

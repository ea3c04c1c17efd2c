// A fresh temporary writable folder for each test, and the log state reset around it.
#pragma once

#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/game_folders.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kelm::testing_util {

using kelm::test::ReadFile;

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLogReset();
        ErrorSystemReset();
        folder_ = std::make_unique<kelm::test::TempFolder>();
        dir = folder_->Str();
        ExeDir = dir;
        WritableFolder = dir;
    }
    void TearDown() override {
        DebugLogReset();
        ErrorSystemReset();
        folder_.reset();
        ExeDir.clear();
        WritableFolder.clear();
    }
    std::unique_ptr<kelm::test::TempFolder> folder_;
    std::string dir;
};

} // namespace kelm::testing_util

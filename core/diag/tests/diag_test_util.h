// A fresh temporary writable folder for each test, and the log state reset around it. The
// worker-thread error slots are set aside too: a test's slots point at its own locals, so a slot
// left registered would reach the next test's crash report as a dangling pointer.
#pragma once

#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/diag/thread_errors.h"
#include "core/startup/game_folders.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelm::testing_util {

using kelm::test::ReadFile;

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLogReset();
        ErrorSystemReset();
        savedSlots_.swap(ThreadErrorSlots());
        folder_ = std::make_unique<kelm::test::TempFolder>();
        dir = folder_->Str();
        ExeDir = dir;
        WritableFolder = dir;
    }
    void TearDown() override {
        DebugLogReset();
        ErrorSystemReset();
        ThreadErrorSlots().swap(savedSlots_);
        savedSlots_.clear();
        folder_.reset();
        ExeDir.clear();
        WritableFolder.clear();
    }
    std::unique_ptr<kelm::test::TempFolder> folder_;
    std::string dir;

private:
    std::vector<TThreadErrorSlot> savedSlots_;
};

} // namespace kelm::testing_util

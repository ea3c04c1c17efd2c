// A fresh temporary writable folder for each test, handed to the logs and crash reports as their
// folder (the start-up's writable folder in the game), and the log state reset around it. The
// worker-thread error slots are set aside too: a test's slots point at its own locals, so a slot
// left registered would reach the next test's crash report as a dangling pointer.
#pragma once

#include "core/diag/debug_log.h"
#include "core/diag/diag_folder.h"
#include "core/diag/error_system.h"
#include "core/diag/thread_errors.h"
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
        savedFolderHook_ = DiagFolderHook;
        TestFolder() = dir;
        DiagFolderHook = [] { return TestFolder(); };
    }
    void TearDown() override {
        DebugLogReset();
        ErrorSystemReset();
        ThreadErrorSlots().swap(savedSlots_);
        savedSlots_.clear();
        folder_.reset();
        DiagFolderHook = savedFolderHook_;
        TestFolder().clear();
    }
    std::unique_ptr<kelm::test::TempFolder> folder_;
    std::string dir;

private:
    static std::string& TestFolder() {
        static std::string folder;
        return folder;
    }
    std::vector<TThreadErrorSlot> savedSlots_;
    TDiagFolderHook savedFolderHook_ = nullptr;
};

} // namespace kelm::testing_util

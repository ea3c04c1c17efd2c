// A front-end test's own settings, logs and folders: a fresh temporary game folder as the
// program's and the writable one, the desktop's settings inside it.
#pragma once

#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "front/main_window.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace kelm::test {

class FrontLifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsGlobals();
        DebugLogReset();
        ErrorSystemReset();
        dir = folder_.Str();
        ExeDir = WritableFolder = dir;
        setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    }
    void TearDown() override {
        ResetParams();
        HlavniOknoHW = nullptr;
        ExeDir.clear();
        WritableFolder.clear();
    }
    TempFolder folder_;
    std::string dir;
};

} // namespace kelm::test

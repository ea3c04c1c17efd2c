// A fresh temporary writable folder for each test, and the log state reset around it.
#pragma once

#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/game_folders.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace kelm::testing_util {

inline std::string MakeTempFolder(const std::string& tag) {
    static int counter = 0;
    std::string dir = ::testing::TempDir() + "kelm_" + tag + "_" + std::to_string(getpid()) + "_" +
                      std::to_string(++counter) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLogReset();
        ErrorSystemReset();
        dir = MakeTempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ExeDir = dir;
        WritableFolder = dir;
    }
    void TearDown() override {
        DebugLogReset();
        ErrorSystemReset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        ExeDir.clear();
        WritableFolder.clear();
    }
    std::string dir;
};

} // namespace kelm::testing_util

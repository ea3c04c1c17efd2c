// The host tests' program folder: a temporary folder standing for the host's own, with the
// data folder "qvldata\" below it, and a Lua instance of the host's kind.
#pragma once

#include "core/archive/exe_pack.h"
#include "programs/kguiapp/dll_bridge.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace kelm::test {

class HostFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kelm_host_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgramFolder = dir_.string();
        DataDir = "qvldata\\";
        EXEFileSystem().Close();
    }
    void TearDown() override {
        EXEFileSystem().Close();
        UnbindApplicationLibrary();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path dir_;
};

} // namespace kelm::test

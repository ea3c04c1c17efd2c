// The launcher tests' folder: a temporary launcher folder with the stand-in programs and, when
// asked, the stand-in Steam wrapper; a real Lua state that receives what the library runs.
#pragma once

#include "platform/path.h"
#include "tools/launcher/launcher_bridge.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua5.2/lua.hpp>
#include <string>
#include <vector>

namespace kelm::test {

class LauncherFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kelm_launcher_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Launcher = TLauncherState{};
        Launcher.LauncherDir = Dir();
        ran_.clear();
        LauncherBridge = TLauncherBridge{};
        LauncherBridge.RunLua = [](const char* text) { ran_.emplace_back(text); };
        L_ = luaL_newstate();
    }
    void TearDown() override {
        lua_close(L_);
        LauncherBridge = TLauncherBridge{};
        std::filesystem::remove_all(dir_);
    }

    std::string Dir() const { return dir_.string() + "/"; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A program of the launcher folder that records its arguments in "<name>.args".
    void AddRecorder(const std::string& name) const {
        std::filesystem::copy_file(KELM_TEST_RECORDER, dir_ / name);
    }
    // The arguments a recorder was started with, waiting for it to have written them.
    std::vector<std::string> RecordedArguments(const std::string& name) const {
        const std::filesystem::path file = dir_ / (name + ".args");
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
            ::usleep(10000);
        ::usleep(20000);
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Runs a text in the Lua state and returns the global's value as text.
    std::string LuaValue(const std::string& chunk, const char* global) {
        EXPECT_EQ(luaL_dostring(L_, chunk.c_str()), 0) << lua_tostring(L_, -1) << "\n" << chunk;
        lua_getglobal(L_, global);
        size_t n = 0;
        const char* s = lua_tolstring(L_, -1, &n);
        std::string value = s ? std::string(s, n) : "<nil>";
        lua_pop(L_, 1);
        return value;
    }

    static inline std::vector<std::string> ran_;
    std::filesystem::path dir_;
    lua_State* L_ = nullptr;
};

} // namespace kelm::test

// The demo rules and the demo mission from the archives the build packs, a fresh session per
// test and a temporary folder that the test's files go to.
#pragma once

#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "map/hex_map.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "rules/unit_table.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace kelm::test {

class MissionTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        BindGameFileHooks();
        game_ = std::make_unique<THeadlessGame>(kelm::test::BuiltGameDir());
    }
    static void TearDownTestSuite() { game_.reset(); }

    void SetUp() override {
        prepare_session(1);
        temp_ = std::make_unique<TempFolder>();
        dir_ = temp_->Path();
    }
    void TearDown() override {
        close_session();
        StateSectionHooks = {};
        temp_.reset();
    }

    // The folder as the stream's path ("<dir>/").
    std::string folder(const std::string& sub = "") const {
        const auto p = sub.empty() ? dir_ : dir_ / sub;
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write_file(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Loads a text stream given as text; the error message, or "" when it loaded. Each text
    // gets a file name of its own: the archive layer remembers a loose file's size once seen.
    std::string load_text(const std::string& text) {
        const std::string name = "map" + std::to_string(++files_) + ".txt";
        write_file(folder() + name, text);
        try {
            load_map_as(folder(), name, false);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    static inline std::unique_ptr<THeadlessGame> game_;
    std::unique_ptr<TempFolder> temp_;
    std::filesystem::path dir_;
    int files_ = 0;
};

} // namespace kelm::test

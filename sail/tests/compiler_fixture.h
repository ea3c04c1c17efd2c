// Compiles SAIL texts as the modules of a mission in a temporary folder.
#pragma once

#include "core/text/ascii_text.h"
#include "platform/tests/support/temp_folder.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail_fixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace kelm::test {

class CompilerTest : public SailTest {
protected:
    test::TempFolder temp;
    std::filesystem::path dir = temp.Path();

    void SetUp() override {
        SailTest::SetUp();
        std::filesystem::create_directories(dir / "libs");
        mission_source_codes.clear();
        mission_libary_source_codes.clear();
    }
    void TearDown() override {
        mission_source_codes.clear();
        mission_libary_source_codes.clear();
        SailTest::TearDown();
    }

    void WriteFile(const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }

    TSailCompileSetup CompileSetup(bool write = false) {
        TSailCompileSetup s;
        s.missionFolder = dir.string();
        s.fallbackLibraryFolder = (dir / "libs").string();
        s.writeFiles = write;
        return s;
    }

    // Sources as (entry with its mark, text); libraries as (name, text) in dir/libs.
    bool Compile(const std::vector<std::pair<std::string, std::string>>& sources,
                 const std::vector<std::pair<std::string, std::string>>& libs = {},
                 bool write = false) {
        for (const auto& [entry, text] : sources) {
            mission_source_codes.push_back(entry);
            WriteFile(dir / (entry.substr(1) + ".src"), text);
        }
        for (const auto& [name, text] : libs) {
            mission_libary_source_codes.push_back(name);
            WriteFile(dir / "libs" / (name + ".src"), text);
        }
        return compile_and_link_mission(CompileSetup(write));
    }

    // The message of the compile error of one module's text.
    std::string ErrorOf(const std::string& text) {
        try {
            Compile({{"+m", text}});
        } catch (const ESailCompileError& e) {
            return e.Message();
        }
        return "";
    }

    // Compiles one module and runs it (starting block at tick 0, then n ticks).
    Log RunText(const std::string& text, int32_t ticks = 0) {
        EXPECT_TRUE(Compile({{"+m", text}}));
        RunTicks(ticks);
        return log;
    }
};

} // namespace kelm::test

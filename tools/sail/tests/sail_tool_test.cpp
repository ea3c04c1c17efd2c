#include "sail/runtime/code.h"
#include "sail/runtime/threads.h"
#include "tools/sail/sail_tool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace kelm {
namespace {

class SailToolTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kelm_sail_tool_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the code as code.bin with a starting block at 0 and a trigger at `every`.
    std::string Write(const std::vector<int32_t>& code, int32_t every = -1, int32_t period = 0,
                      int32_t offset = 0) {
        CloseSAIL();
        prg = code;
        addrp = static_cast<int32_t>(code.size());
        startingblock = std::make_unique<ttrigger>();
        if (every >= 0) {
            ttrigger* t = new_trigger(nullptr, every);
            t->periode = period;
            t->offset = offset;
        }
        const auto image = SAIL_write_bin_image();
        CloseSAIL();
        const auto path = (dir / "code.bin").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        return path;
    }

    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunSailTool(args, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(SailToolTest, RunsTheStartingBlockAndTicks) {
    // starting: DebugLog(Rand(1, 100)); every 0$5 + 10 do DebugLog(tick-ish counter)
    const std::vector<int32_t> code = {LD_INT, 1, PPUSH, LD_INT,  100, PPUSH, CALL_QV, 12,
                                       0,      0, PPUSH, CALL_QV, 359, 0,     0,       END,
                                       LD_INT, 7, PPUSH, CALL_QV, 359, 0,     0,       END};
    const std::string file = Write(code, 16, 175, 10);
    EXPECT_EQ(Run({"run", "--seed", "0", "--ticks", "400", file}), 0) << err.str();
    const std::string first = out.str();
    EXPECT_EQ(Run({"run", "--seed", "0", "--ticks", "400", file}), 0);
    EXPECT_EQ(out.str(), first); // the same seed, the same run
    std::istringstream lines(first);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_EQ(all.size(), 3u); // the block, then ticks 185 and 360
    EXPECT_EQ(all[1], "7");
    EXPECT_EQ(Run({"run", "--seed", "0", "--ticks", "184", file}), 0);
    EXPECT_EQ(out.str(), all[0] + "\n");
}

TEST_F(SailToolTest, ErrorsGoToTheErrorStream) {
    const std::string div = Write({LD_INT, 1, PUSH, LD_INT, 0, DIV, END});
    EXPECT_EQ(Run({"run", div}), 1);
    EXPECT_EQ(err.str(), "Runtime error at 6: division by zero (div), result counts as 0!\n");
    const std::string qv = Write({LD_FROM_QVVAR, 1, 0, 0, END});
    EXPECT_EQ(Run({"run", qv}), 1);
    EXPECT_EQ(err.str(), "Unexpected instruction LD_FROM_QVVAR\n");
    const std::string missing = Write({CALL_QV, 600, 0, 0, END});
    EXPECT_EQ(Run({"run", missing}), 1);
    EXPECT_EQ(err.str(), "Map made in newer version of Kelmfront. Please update. SAIL Functions "
                         "missing. 600 not found!\n");
    const auto cut = (dir / "cut.bin").string();
    std::ofstream(cut, std::ios::binary).write("\0\0", 2);
    EXPECT_EQ(Run({"run", cut}), 1);
    EXPECT_EQ(err.str(), cut + ": Unexpected end of file (SAIL_load_bin)\n");
    EXPECT_EQ(Run({"run", (dir / "none.bin").string()}), 2);
    const std::string loop = Write({GO, 0});
    EXPECT_EQ(Run({"run", "--max-steps", "1000", loop}), 1);
    EXPECT_NE(err.str().find("script ran too long without waiting!"), std::string::npos);
}

TEST_F(SailToolTest, CommandLine) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"walk"}), 2);
    EXPECT_EQ(Run({"run"}), 2);
    EXPECT_EQ(Run({"run", "--ticks"}), 2);
    EXPECT_EQ(Run({"run", "--ticks", "x", "f"}), 2);
    EXPECT_EQ(Run({"run", "--ticks", "-1", "f"}), 2);
    EXPECT_EQ(Run({"run", "--bogus", "f"}), 2);
    EXPECT_EQ(Run({"run", "a", "b"}), 2);
    EXPECT_NE(err.str().find("usage: kelm_sail run"), std::string::npos);
}

} // namespace
} // namespace kelm

/*
 * Runs the tool inside the test process, on code words put together by hand or on small sources,
 * and compares exit codes and output text. Hand-made code is set into the runtime's globals,
 * turned into an image and saved as code.bin in a temporary folder, from where the tool loads it
 * like any other code file. The tool and the tests share those runtime globals, so they are closed
 * before and after an image is built. Each image goes to the same path, so it has to be run before
 * the next one is written.
 */
#include "platform/tests/support/temp_folder.h"
#include "sail/runtime/code.h"
#include "sail/runtime/threads.h"
#include "tools/sail/sail_tool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kelm {
namespace {

class SailToolTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    // Refers to the path held by temp, so temp must be declared first: members are constructed in
    // the order of their declaration.
    const std::filesystem::path& dir = temp.Path();

    // Writes the code as code.bin with a starting block at 0 and a trigger at `every`.
    std::string Write(const std::vector<int32_t>& code, int32_t every = -1, int32_t period = 0,
                      int32_t offset = 0) {
        CloseSAIL();
        prg = code;
        addrp = static_cast<int32_t>(code.size());
        startingblock = std::make_unique<ttrigger>();
        // every is both the switch and the address: -1 means no trigger, and any value from 0 up
        // is the index of the trigger's first code word.
        if (every >= 0) {
            ttrigger* t = new_trigger(nullptr, every);
            t->periode = period;
            t->offset = offset;
        }
        const auto image = SAIL_write_bin_image();
        // The image now holds all that is needed. Closing here means that the tool has to get the
        // code from the file and not from what was set up above.
        CloseSAIL();
        const auto path = (dir / "code.bin").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        return path;
    }

    int Run(const std::vector<std::string>& args) {
        // Clears what the last run wrote, so each check sees one run only. A test that needs
        // earlier output must copy it before calling Run again.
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
    // The starting block takes words 0 to 15 and ends with the first END, so the trigger's code
    // begins at 16. Its period is 175 ticks and its offset 10.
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
    // The trigger is due at 175 + 10 = 185 and 2 * 175 + 10 = 360; the next time, 535, lies beyond
    // the 400 ticks of this run. With the line from the starting block that makes three.
    ASSERT_EQ(all.size(), 3u); // the block, then ticks 185 and 360
    EXPECT_EQ(all[1], "7");
    // Stops one tick before the trigger is first due, so only the line of the starting block may
    // appear. It equals the earlier one because the seed is the same.
    EXPECT_EQ(Run({"run", "--seed", "0", "--ticks", "184", file}), 0);
    EXPECT_EQ(out.str(), all[0] + "\n");
}

TEST_F(SailToolTest, ErrorsGoToTheErrorStream) {
    // DIV is word 5, and the message names 6, the index after it. No line map lies beside this
    // file, so no module or line is added.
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
    // The length is given because the text consists of zero bytes and would otherwise count as
    // empty. The file can be read but is too short for an image, which gives 1; the file that does
    // not exist, further down, gives 2.
    std::ofstream(cut, std::ios::binary).write("\0\0", 2);
    EXPECT_EQ(Run({"run", cut}), 1);
    EXPECT_EQ(err.str(), cut + ": Unexpected end of file (SAIL_load_bin)\n");
    EXPECT_EQ(Run({"run", (dir / "none.bin").string()}), 2);
    // Jumps to itself for ever, so only the step limit can end the run.
    const std::string loop = Write({GO, 0});
    EXPECT_EQ(Run({"run", "--max-steps", "1000", loop}), 1);
    EXPECT_NE(err.str().find("script ran too long without waiting!"), std::string::npos);
}

TEST_F(SailToolTest, FoldersAndHelp) {
    // A folder is refused with the tool's own message, as a code file and as a source.
    EXPECT_EQ(Run({"run", dir.string()}), 2);
    EXPECT_EQ(err.str(),
              "kelm_sail: " + dir.string() + " is a folder; give a code file or SAIL sources\n");
    // A folder whose name ends in .src goes down the path for sources, which has its own test for
    // folders.
    std::filesystem::create_directories(dir / "x.src");
    EXPECT_EQ(Run({"run", (dir / "x.src").string()}), 2);
    // rfind with position 0 looks only at the start of the text, so this checks for a prefix.
    EXPECT_EQ(err.str().rfind("kelm_sail: ", 0), 0u);
    // Help for each command on standard output, with the options and the exit codes.
    for (const char* command : {"run", "compile"}) {
        EXPECT_EQ(Run({command, "--help"}), 0) << command;
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(out.str().rfind(std::string("usage: kelm_sail ") + command, 0), 0u);
        EXPECT_NE(out.str().find("Exit codes: 0"), std::string::npos) << command;
    }
    EXPECT_EQ(Run({"run", "--help"}), 0);
    for (const char* option : {"--ticks", "--seed", "--max-steps"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    EXPECT_EQ(Run({"compile", "--help"}), 0);
    for (const char* option : {"--dir", "--sources", "--libs", "--libdir"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("--help"), std::string::npos);
}

TEST_F(SailToolTest, CompileSaysWhatItWroteAndWhyANameIsRefused) {
    std::ofstream(dir / "main.src") << "var a;\nstarting\nbegin\n  a := 1 div 0;\nend;\n";
    EXPECT_EQ(Run({"compile", "--dir", dir.string(), "--sources", "+main"}), 0) << err.str();
    EXPECT_NE(out.str().find("compiled 1 source(s) and 0 library(ies) into"), std::string::npos);
    for (const char* f : {"code.bin", "crc.bin", "output.txt", "output.txt_lines.txt"}) {
        EXPECT_NE(out.str().find((dir / f).string()), std::string::npos) << f;
        // Each written whole, no temporary file left beside it.
        EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
    }
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
    // A run of the written code names the module and line from the line map beside it.
    EXPECT_EQ(Run({"run", (dir / "code.bin").string()}), 1);
    // The module appears as a number because the line map holds no names; main, the only source,
    // is module 0.
    EXPECT_NE(err.str().find(" (module 0 line 4): division by zero (div)"), std::string::npos)
        << err.str();
    // Names that would leave the folders are refused, saying why.
    EXPECT_EQ(Run({"compile", "--dir", dir.string(), "--sources", "+../main"}), 2);
    // The message quotes the name without its sign: "+../main" is reported as "../main".
    EXPECT_NE(err.str().find("source name \"../main\" refused: a source is a plain name"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(Run({"compile", "--dir", dir.string(), "--sources", "+main", "--libs", "a/b"}), 2);
    EXPECT_NE(err.str().find("library name \"a/b\" refused"), std::string::npos) << err.str();
}

// Each of these fails while the arguments are read, so the files named f, a and b need not exist.
// The last check sees only the output of the final call, the one with two code files.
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

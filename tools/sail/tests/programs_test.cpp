// Our SAIL programs, compiled and run by kelm_sail: each tests/data/programs/<name>.src runs
// with seed 0 for the ticks its first line names ("// ticks: N"); its script log must equal
// <name>.log and its errors <name>.err (no such file: no errors and exit code 0).
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "tools/sail/sail_tool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace kelm {
namespace {

using test::ReadFile;

TEST(SailPrograms, EachProgramWritesItsLog) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(kelm::test::TestDataDir()) / "programs";
    std::vector<fs::path> programs;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".src") programs.push_back(e.path());
    // directory_iterator gives the files in no fixed order; sorting keeps the order of failure
    // messages the same on each machine.
    std::sort(programs.begin(), programs.end());
    // With an empty folder the loop would check nothing and the test would pass, so a minimum
    // number of programs is demanded first.
    ASSERT_GE(programs.size(), 6u);
    for (const auto& src : programs) {
        std::string first;
        std::getline(std::ifstream(src), first);
        // Takes everything from the first digit to the end of the line, so the number must come
        // last: "// ticks: 40" gives "40", but "// ticks: 40 or so" would be refused by the tool.
        // A first line without a digit makes substr throw, which fails the test.
        const std::string ticks = first.substr(first.find_first_of("0123456789"));
        std::ostringstream out, err;
        const int code =
            RunSailTool({"run", "--seed", "0", "--ticks", ticks, src.string()}, out, err);
        fs::path expectedLog = src, expectedErr = src;
        expectedLog.replace_extension(".log");
        expectedErr.replace_extension(".err");
        EXPECT_EQ(out.str(), ReadFile(expectedLog)) << src;
        // The .err file decides two things at once: the exact error text and an exit code of 1.
        // Without it the error stream must be empty and the code 0.
        const bool errors = fs::exists(expectedErr);
        EXPECT_EQ(err.str(), errors ? ReadFile(expectedErr) : "") << src;
        EXPECT_EQ(code, errors ? 1 : 0) << src;
    }
}

#ifdef KELM_SAIL_PROGRAM
// The program itself: the script log on standard output, errors on standard error, exit code.
TEST(SailPrograms, TheProgramRunsAProgram) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(kelm::test::TestDataDir()) / "programs";
    const test::TempFolder temp;
    const fs::path errFile = temp / "program.err";
    // The quotes keep the shell from splitting paths at blanks. popen passes on only standard
    // output, so standard error is sent to a file and read from there afterwards.
    const std::string command =
        std::string("'") + KELM_SAIL_PROGRAM + "' run --seed 0 --ticks 2 '" +
        (folder / "runtime_errors.src").string() + "' 2>'" + errFile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    // pclose returns a wait status and not the exit code, so it has to be taken apart with
    // WIFEXITED and WEXITSTATUS.
    const int status = ::pclose(pipe);
    EXPECT_EQ(out, ReadFile(folder / "runtime_errors.log"));
    EXPECT_EQ(ReadFile(errFile), ReadFile(folder / "runtime_errors.err"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}
#endif

TEST(SailPrograms, CompileCommandWritesTheMissionFiles) {
    namespace fs = std::filesystem;
    const test::TempFolder temp;
    const fs::path& dir = temp.Path();
    std::ofstream(dir / "main.src") << "var a;\nstarting a := 5;\n";
    // Broken on purpose. The first compile succeeds only if "-old" is really left out; the later
    // one with "+old" must fail on its first line.
    std::ofstream(dir / "old.src") << "this does not compile";
    std::ostringstream out, err;
    EXPECT_EQ(RunSailTool({"compile", "--dir", dir.string(), "--sources", "+main,-old"}, out, err),
              0)
        << err.str();
    for (const char* f : {"code.bin", "crc.bin", "output.txt", "output.txt_lines.txt"})
        EXPECT_TRUE(fs::exists(dir / f)) << f;
    EXPECT_EQ(fs::file_size(dir / "code.bin"), 111u); // the name is "$main:a"
    std::ostringstream out2, err2;
    // The code file just written must also load and run, which shows that the two commands agree
    // on the format.
    EXPECT_EQ(RunSailTool({"run", (dir / "code.bin").string()}, out2, err2), 0);
    std::ostringstream out3, err3;
    EXPECT_EQ(RunSailTool({"compile", "--dir", dir.string(), "--sources", "+old"}, out3, err3), 1);
    EXPECT_EQ(err3.str(), "Compiling error at old line 1: definition or trigger expected but "
                          "'this' found!\n");
    std::ostringstream out4, err4;
    EXPECT_EQ(
        RunSailTool({"compile", "--dir", dir.string(), "--sources", "+main", "--libs", "nolib"},
                    out4, err4),
        1);
    EXPECT_NE(err4.str().find("Error Loading <"), std::string::npos);
    // Without --dir the command line itself is refused, hence 2, where a failed compile gives 1.
    EXPECT_EQ(RunSailTool({"compile", "--sources", "+main"}, out4, err4), 2);
}

} // namespace
} // namespace kelm

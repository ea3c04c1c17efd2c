// Crash reports of a real dying program (a null write, an uncaught exception, our own error in
// strict mode, an abort, the watchdog): the first free file number, every section, stack lines
// naming our sources and lines, exit code 3; and the parts of a report written here: the plain
// values, the module list and the stamp line.
#include "core/diag/crash_report.h"
#include "core/diag/error_system.h"
#include "core/diag/exe_map.h"
#include "core/diag/module_info.h"
#include "core/diag/tests/diag_test_util.h"
#include "core/diag/thread_errors.h"
#include "platform/ascii_text.h"
#include "platform/tests/support/temp_folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelm {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The line of the crasher's source marked "crash line: <how>".
int CrashLine(const std::string& how) {
    std::ifstream in(KELM_CRASHER_SOURCE);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find("// crash line: " + how) != std::string::npos) return n;
    ADD_FAILURE() << "no line marked for " << how;
    return -1;
}

class CrashProgram : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { fs::create_directories(home_ / "Error_Logs"); }

    // Runs the crasher; its exit code (or 128 + the signal that ended it).
    int Run(const std::vector<std::string>& words) {
        std::vector<std::string> args = {KELM_CRASHER};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"KELM_HOME=" + home_.string() + "/", "KELM_NO_DIALOGS=1",
                                        "CI=1", "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    test::TempFolder temp_;
    fs::path home_ = temp_.Path();
};

TEST_P(CrashProgram, WritesTheNextFreeReportWithEverySectionAndEndsWithThree) {
    for (const char* taken : {"ErrorLog0000.txt", "ErrorLog0001.txt"})
        std::ofstream(home_ / "Error_Logs" / taken) << "taken";
    const std::string how = GetParam();
    EXPECT_EQ(Run({how, "/J", "1234", "10.0.0.5", "SKIP", "name\r\nStack : forged"}), 3);
    const fs::path report = home_ / "Error_Logs" / "ErrorLog0002.txt";
    ASSERT_TRUE(fs::exists(report));
    const std::string text = ReadText(report);
    for (const char* line : {"General Info\r\n------------\r\n",
                             "Application            : ",
                             "TestBuild              : TEST BUILD - ",
                             "ModVer                 : ",
                             "ErrorType              : ",
                             "ErrorText              : ",
                             "Module                 : ",
                             "/j X X.X.X.X SKIP NAME\\r\\nSTACK : FORGED\r\n",
                             "ParamCount             : 6\r\n",
                             "Game Info\r\n---------\r\n",
                             "Multi.GameState        : Undef",
                             "MultiDef.MapName       : ",
                             "mission_number         : 0",
                             "end_the_mission_allowed : False",
                             "tick                   : 0",
                             "Random Stuff\r\n------------\r\n",
                             "MultiCore              : ",
                             "Windows Info\r\n------------\r\n",
                             "Product                : ",
                             "Win32MajorVersion      : ",
                             "ServicePackMinor       : 0",
                             "Physical Memory        : ",
                             "CPU Name               : ",
                             "CPU Clock              : ",
                             "Current CPU Clock      : "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    const std::string upper = platform::AsciiUpper(how);
    EXPECT_NE(text.find("Params                 : " + upper + " /j X X.X.X.X"), std::string::npos);
    EXPECT_EQ(text.find("\r\nSTACK : FORGED"), std::string::npos) << "a value stays one line";
    EXPECT_EQ(text.find("10.0.0.5"), std::string::npos);
    if (how != "watchdog") {
        // The line that did it, exactly: the faulting instruction's own line for a fault, the
        // call's line for the frames that called on.
        const std::string at =
            "core/diag/tests/crasher/crasher.cpp (" + std::to_string(CrashLine(how)) + " - ";
        EXPECT_NE(text.find(at), std::string::npos) << "a stack line names " << at << "\n" << text;
    }
    if (how == "raise") {
        EXPECT_NE(text.find("ErrorText              : Crasher raised its own error"),
                  std::string::npos);
    }
    if (how == "watchdog") {
        EXPECT_NE(text.find("AutoShutdown: Kelmfront has taken too long to shutdown."),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, CrashProgram,
                         testing::Values("null", "throw", "raise", "abort", "watchdog"));

// The lowest address of a loaded segment of a 64-bit ELF program: the address map counts from it.
uint64_t ImageStart(const std::string& program) {
    std::ifstream in(program, std::ios::binary);
    std::vector<char> head(64);
    in.read(head.data(), 64);
    uint64_t phoff = 0;
    uint16_t phentsize = 0, phnum = 0;
    std::memcpy(&phoff, head.data() + 32, 8);
    std::memcpy(&phentsize, head.data() + 54, 2);
    std::memcpy(&phnum, head.data() + 56, 2);
    uint64_t start = UINT64_MAX;
    for (uint16_t i = 0; i < phnum; ++i) {
        std::vector<char> ph(phentsize);
        in.seekg(std::streamoff(phoff + uint64_t(i) * phentsize));
        in.read(ph.data(), phentsize);
        uint32_t type = 0;
        uint64_t vaddr = 0;
        std::memcpy(&type, ph.data(), 4);
        std::memcpy(&vaddr, ph.data() + 16, 8);
        if (type == 1) start = std::min(start, vaddr); // PT_LOAD
    }
    return start;
}

// Sampled code addresses of our sources in the crasher: the map names the same file and line as
// addr2line does (for code inlined from library headers: the innermost call site in our
// sources, which addr2line lists among the inlined frames).
TEST(CrashReportLines, TheMapAgreesWithAddr2line) {
    // LLVM's addr2line follows the inlined frames of both compilers' debug information; the GNU
    // one of Debian 12 lists none for some of clang's.
    std::string addr2line = "/usr/bin/llvm-addr2line";
    if (::access(addr2line.c_str(), X_OK) != 0) addr2line = "/usr/bin/addr2line";
    if (::access(addr2line.c_str(), X_OK) != 0) GTEST_SKIP() << "no addr2line";
    TEXEMap map;
    ASSERT_TRUE(map.LoadMapEXE(KELM_CRASHER));
    const uint64_t start = ImageStart(KELM_CRASHER);
    ASSERT_NE(start, UINT64_MAX);
    const std::string root = fs::weakly_canonical(KELM_SOURCE_ROOT).string() + "/";
    // Every record of our sources, and an address a few bytes into each (fixed pseudo-random
    // choices, so a failure repeats).
    std::vector<uint32_t> sample;
    uint32_t seed = 12345;
    const auto& lines = map.FMapLines;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto& l = lines[i];
        if (l.UnitID < 0 || map.FMapUnits[size_t(l.UnitID)].Name.front() == '/') continue;
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 4 != 0) continue;
        const uint32_t span = std::min<uint32_t>(lines[i + 1].Addr - l.Addr, 128);
        sample.push_back(l.Addr + (span ? (seed >> 8) % span : 0));
    }
    ASSERT_GT(sample.size(), 200u);
    std::string command = addr2line + " -a -i -e '" + std::string(KELM_CRASHER) + "'";
    std::vector<std::string> addresses;
    for (uint32_t a : sample) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%llx",
                      static_cast<unsigned long long>(a) - EXEMAP_IMAGE_BASE + start);
        addresses.push_back(buf);
        command += std::string(" ") + buf;
    }
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // addr2line: the address, then its locations from the innermost inlined body outwards.
    std::vector<std::vector<std::string>> where;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe)) {
        std::string l(buf);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.pop_back();
        if (l.rfind("0x", 0) == 0)
            where.emplace_back();
        else if (!where.empty())
            where.back().push_back(l.substr(0, l.find(" (discriminator")));
    }
    ::pclose(pipe);
    ASSERT_EQ(where.size(), sample.size());
    // A source name as the map gives it: folded, relative to the root when below it (a relative
    // name, as a compiler cache writes them, counts from the root too; so does the part below
    // the root of a path into another checkout of the tree, which a shared cache can leave).
    const auto unitName = [&](const std::string& file) {
        std::string name = fs::path(file).lexically_normal().string();
        if (name.rfind(root, 0) == 0) return name.substr(root.size());
        if (name.empty() || name.front() != '/') return name;
        for (size_t at = name.find('/', 1); at != std::string::npos; at = name.find('/', at + 1))
            if (fs::is_regular_file(root + name.substr(at + 1))) return name.substr(at + 1);
        return name;
    };
    const auto ours = [](const std::string& name) {
        return !name.empty() && name.front() != '/' && name.rfind("../", 0) != 0;
    };
    size_t agree = 0, compared = 0;
    std::string misses;
    for (size_t i = 0; i < sample.size(); ++i) {
        // "file:line" of the innermost location in our sources, else of the innermost one.
        std::string expected;
        for (const std::string& loc : where[i]) {
            const size_t colon = loc.rfind(':');
            const std::string name = unitName(loc.substr(0, colon)) + loc.substr(colon);
            if (expected.empty()) expected = name;
            if (ours(name.substr(0, name.rfind(':')))) {
                expected = name;
                break;
            }
        }
        // Code of no source line (addr2line's "?") has no line to agree on.
        if (expected.empty() || expected.ends_with(":?") || expected.ends_with(":0")) continue;
        ++compared;
        // " file (line - distance)" against "file:line".
        const std::string info = map.GetLineInfo(sample[i]);
        const size_t open = info.rfind(" (");
        const std::string got = open == std::string::npos
                                    ? info
                                    : info.substr(1, open - 1) + ":" +
                                          info.substr(open + 2, info.find(" - ", open) - open - 2);
        if (got == expected)
            ++agree;
        else if (misses.size() < 3000)
            misses += addresses[i] + ": " + got + " / addr2line " + expected + "\n";
    }
    EXPECT_GT(compared, sample.size() / 2);
    EXPECT_EQ(agree, compared) << "of " << compared << "; map / addr2line:\n" << misses;
}

class CrashReportHere : public testing_util::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        OnExceptionRaised = ExceptionRaised;
        StrictErrorSystem = false;
        CPUSpdSampleMs = 5;
    }
    void TearDown() override {
        OnExceptionRaised = nullptr;
        CrashGameInfoHooks.clear();
        CPUSpdSampleMs = 500;
        TempFolderTest::TearDown();
    }
    std::string Report() {
        GenerateErrorLog("the end", false);
        return testing_util::ReadFile(LastErrorLogName);
    }
};

TEST_F(CrashReportHere, ErrorsFiveSecondsApartAreListedAndFifteenApartForgotten) {
    const auto raise = [](const char* text) {
        try {
            throw Exception(text);
        } catch (const Exception&) {
        }
    };
    raise("first error");
    SPastErrorsTime -= 5000;
    raise("second error");
    std::string text = Report();
    EXPECT_NE(text.find("Past Errors            : first error\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Past Stack             : "), std::string::npos);
    EXPECT_NE(text.find("ErrorText              : the end | second error\r\n"), std::string::npos);

    // An error fifteen seconds after the list was last extended forgets what it held.
    raise("third error");
    raise("fourth error");
    SPastErrorsTime -= 15000;
    SPastStackTime -= 15000;
    raise("fifth error");
    text = Report();
    EXPECT_EQ(text.find("third error"), std::string::npos) << text;
    EXPECT_NE(text.find("Past Errors            : fourth error\r\n"), std::string::npos);
}

TEST_F(CrashReportHere, TheGameStateComesFromItsOwnersAndTheLastThreadErrorWins) {
    CrashGameInfoHooks.push_back([](TCrashGameInfo& g) {
        g.GameState = 4;
        g.StatusText = "line one\r\nErrorType : forged";
        g.mission_number = 2;
        g.mission_campaign = 1;
        g.camp_names = {"Home", "Away"};
        g.mission_names = {"First", "Second"};
    });
    TThreadErrorText mouse, sound;
    RegisterThreadErrorSlot("Sound thread", "Sound thread error:  ", &sound);
    RegisterThreadErrorSlot("Mouse thread", "Mouse thread error: ", &mouse);
    mouse.Set("mouse gone");
    sound.Set("ERROR CODE: 340 : broken");
    const std::string text = Report();
    EXPECT_NE(text.find(DisplayLine("ErrorType", "Sound thread")), std::string::npos)
        << "the sound thread comes after the mouse";
    EXPECT_NE(text.find(DisplayLine("Multi.GameState", "Game")), std::string::npos);
    EXPECT_NE(text.find(DisplayLine("Multi.StatusText", "line one\\r\\nErrorType : forged")),
              std::string::npos);
    EXPECT_NE(text.find("camp_names[mission_campaign] : Away\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("mission_names[mission_number] : Second\r\n"), std::string::npos);
    mouse.Take();
    sound.Take();
}

TEST(CrashReportValues, ControlCharactersBecomeVisibleEscapes) {
    EXPECT_EQ(PlainValue("a\r\nb\tc\x01"), "a\\r\\nb\\tc\\x01");
    EXPECT_EQ(PlainValue("Name With Spaces"), "Name With Spaces");
}

TEST(CrashReportModules, TheProgramsModulesAreListedByAddress) {
    GetModuleInfo();
    ASSERT_FALSE(LoadedModuleInfo.empty());
    for (size_t i = 1; i < LoadedModuleInfo.size(); ++i)
        EXPECT_LT(LoadedModuleInfo[i - 1].BaseAddress, LoadedModuleInfo[i].BaseAddress);
    const auto self = reinterpret_cast<uintptr_t>(&GetModuleInfo);
    EXPECT_NE(GetModuleAddrInfo(self).find(" core_diag_tests"), std::string::npos);
    EXPECT_EQ(GetModuleAddrInfo(1), "");
    const std::string line = GetModuleInfoAsString(0);
    EXPECT_NE(line.find(" - "), std::string::npos);
}

} // namespace
} // namespace kelm

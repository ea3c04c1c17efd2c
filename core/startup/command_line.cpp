// The parameters and the two start-up passes over them.
#include "core/startup/command_line.h"

#include "core/diag/debug_log.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/startup/join_hooks.h"
#include "core/text/ascii_text.h"
#include "core/text/number_words.h"
#include "platform/file.h"
#include "platform/float_control.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace kelm {

namespace {

// Holds the program's arguments and turns them into global settings in two passes. The list is
// filled on first use from the running process, unless SetParams has put another in its place, and
// is shared behind paramsMutex. The first pass looks only for the processor words; the second
// looks up each word in a table and runs the action found there. Both compare without regard to
// case, start at index 1 after the program's name, and skip the arguments that belong to a word. A
// value that start-up cannot use ends the process through BadStartupValue.
std::mutex paramsMutex;
// Kept apart from the list itself, because an empty list given to SetParams is a valid one and
// must not be loaded over.
bool paramsLoaded = false;
std::vector<std::string> params;

// Linux ends each argument with a zero byte. Cutting at those bytes keeps empty arguments: "a", ""
// and "b" come back as three entries, and the last zero adds no fourth. When the file cannot be
// read the list is empty.
std::vector<std::string> ProcessParams() {
    const std::string raw = platform::ReadWholeFile("/proc/self/cmdline").value_or("");
    std::vector<std::string> result;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        result.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// The caller must hold paramsMutex and may use the reference only while holding it, since
// SetParams and ResetParams change the same list.
const std::vector<std::string>& Params() {
    if (!paramsLoaded) {
        params = ProcessParams();
        paramsLoaded = true;
    }
    return params;
}

[[noreturn]] void BadValue(const std::string& reason) {
    BadStartupValue(reason);
}

// What a word of the second pass sees: the next two arguments and the resolution it may set.
struct SecondPassArgs {
    // These refer to variables of CommandLineSecondPass, so an action may use them only during its
    // call. An argument past the end of the line arrives as an empty string.
    const std::string& arg1;
    const std::string& arg2;
    int32_t& width;
    int32_t& height;
};

// One word of the second pass: how many arguments after it are its own (skipped as words), and
// what it does. A word whose argument count is 0 leaves its value to be examined as a word too.
struct SecondPassWord {
    // Written in upper case, because the second pass converts the argument to upper case before an
    // exact comparison.
    const char* word;
    int arguments;
    void (*action)(const SecondPassArgs& a);
};

const SecondPassWord kSecondPassWords[] = {
    {"LOG", 0, [](const SecondPassArgs&) { UseLogsInFinal = true; }},
    {"TICKLOG", 0, [](const SecondPassArgs&) { UseTickLog = true; }},
    {"SKIP", 0, [](const SecondPassArgs&) { SkipLogo = true; }},
    {"WINDOW", 0,
     [](const SecondPassArgs&) {
         // Words act in the order they are given, so a later one overrides an earlier one:
         // WINDOWFULL WINDOW ends with full screen off. A border asked for earlier stays on.
         VOkne = true;
         WindowFullScreen = false;
     }},
    {"WINDOWFULL", 0,
     [](const SecondPassArgs&) {
         VOkne = true;
         WindowFullScreen = true;
     }},
    {"WINDOWEX", 0,
     [](const SecondPassArgs&) {
         VOkne = true;
         WindowBorder = true;
         WindowFullScreen = false;
     }},
    {"BORDER", 0, [](const SecondPassArgs&) { WindowBorder = true; }},
    {"TIMEDEMO", 0, [](const SecondPassArgs&) { Timedemo = true; }},
    {"DEVMODE", 0, [](const SecondPassArgs&) { DeveloperMode = true; }},
    {"/H", 0,
     [](const SecondPassArgs&) {
         GameZoneDoHost = true;
         ExternalHost = true;
     }},
    // The first argument of "/J" is not used.
    {"/J", 2,
     [](const SecondPassArgs& a) {
         if (a.arg2.empty())
             BadValue("/J needs a placeholder and the host's address (/J x 192.0.2.7:27015)");
         GameZoneDoJoin = true;
         if (JoinHooks().ParseZoneIP) JoinHooks().ParseZoneIP(a.arg2);
     }},
    {"NOLISTING", 0, [](const SecondPassArgs&) { MSNoListing = true; }},
    // The id is not used: the multiplayer screen opens.
    {"QVLINK", 1, [](const SecondPassArgs&) { GameMSDoJoin = true; }},
    {"MPJOIN", 1,
     [](const SecondPassArgs& a) {
         MSMPJOIN = true;
         ProcessMPJoin(a.arg1);
     }},
    {"CBTEST", 0, [](const SecondPassArgs&) { CBTESTMODE = true; }},
    {"TXTBINTOTXT", 0, [](const SecondPassArgs&) { TXTBINTOWRI = true; }},
    {"CLANBASEURL", 1, [](const SecondPassArgs& a) { ClanbaseURL = a.arg1; }},
    // No arguments of its own: the value is examined again as a word.
    {"CODEPAGE", 0, [](const SecondPassArgs& a) { ForceCodePage = IntDef(a.arg1, -1); }},
    {"CUSTOMRES", 2,
     [](const SecondPassArgs& a) {
         // Read into local values first, so the caller's size changes only when both numbers have
         // been read and are in range.
         int32_t w = 0, h = 0;
         if (!TryStrToInt(a.arg1, w) || !TryStrToInt(a.arg2, h))
             BadValue("CUSTOMRES needs a width and a height as whole numbers (CUSTOMRES 1280 "
                      "720), not \"" +
                      a.arg1 + "\" \"" + a.arg2 + "\"");
         if (!ScreenSizeUsable(w, h))
             BadValue("CUSTOMRES needs a width and a height from " + ScreenSizeRange() + ", not " +
                      a.arg1 + " x " + a.arg2);
         a.width = w;
         a.height = h;
     }},
    {"MULTISAMPLE", 1,
     [](const SecondPassArgs& a) {
         int32_t samples = 0;
         if (!TryStrToInt(a.arg1, samples) || samples < 0 || samples > 255)
             BadValue("MULTISAMPLE needs a whole number from 0 to 255, not \"" + a.arg1 + "\"");
         QV_MultiSample = samples;
     }},
    {"CENTERWINDOW", 0, [](const SecondPassArgs&) { CenterWindow = true; }},
    {"LIMITMOUSE", 0, [](const SecondPassArgs&) { LimitMouse = true; }},
    {"LIMITMOUSE2", 0, [](const SecondPassArgs&) { LimitMouse2 = true; }},
    {"LIMITMOUSE3", 0,
     [](const SecondPassArgs&) {
         // Sets the same flag as LIMITMOUSE2 and adds the clip rectangle, so giving both words
         // does no more than this one.
         LimitMouse2 = true;
         LimitWithClipRect = true;
     }},
    {"MASKEXCEPTIONS", 0, [](const SecondPassArgs&) { platform::MaskFloatingPointExceptions(); }},
    {"FORCEINSTLANG", 1, [](const SecondPassArgs& a) { ForceInstLang = AsciiUpper(a.arg1); }},
    {"FORCEDUBBINGLANG", 1, [](const SecondPassArgs& a) { ForceDubbingLang = AsciiUpper(a.arg1); }},
    {"ENABLEFPSCOUNTER", 0, [](const SecondPassArgs&) { EnableFPSCounter = true; }},
    {"DISABLEFPSCOUNTER", 0, [](const SecondPassArgs&) { EnableFPSCounter = false; }},
    {"ENABLEVSYNC", 0, [](const SecondPassArgs&) { EnableNOVSYNC = false; }},
    {"DISABLEVSYNC", 0, [](const SecondPassArgs&) { EnableNOVSYNC = true; }},
    {"COMMPANELFORCESHORTCUTS", 0, [](const SecondPassArgs&) { CommPanelForceShortcuts = true; }},
};

} // namespace

// A bad value the start-up cannot go on without ends it with the fatal code. The window and the
// message boxes stay silent about it, as they always were; the terminal is told why.
void BadStartupValue(const std::string& reason) {
    std::fprintf(stderr, "Bad start-up value: %s\n", reason.c_str());
    std::fflush(stderr);
    platform::TerminateProcess(platform::kExitFatal);
}

int32_t ParamCount() {
    // The count leaves out the program's name: "game LOG" gives 1. The check for an empty list
    // keeps the result from becoming -1.
    std::lock_guard<std::mutex> lock(paramsMutex);
    const auto& p = Params();
    return p.empty() ? 0 : static_cast<int32_t>(p.size()) - 1;
}

// Returns a copy, since a reference would outlive the lock. An index out of range gives an empty
// string, and both passes rely on that when they look past the last argument.
std::string ParamStr(int32_t index) {
    std::lock_guard<std::mutex> lock(paramsMutex);
    const auto& p = Params();
    if (index < 0 || static_cast<size_t>(index) >= p.size()) return std::string();
    return p[static_cast<size_t>(index)];
}

void SetParams(std::vector<std::string> newParams) {
    std::lock_guard<std::mutex> lock(paramsMutex);
    params = std::move(newParams);
    // Marks the list as loaded, so that the next read does not replace it with the process's own
    // arguments.
    paramsLoaded = true;
}

void SetParams(int argc, const char* const* argv) {
    std::vector<std::string> p;
    p.reserve(static_cast<size_t>(std::max(argc, 0)));
    for (int i = 0; i < argc; ++i)
        p.push_back(argv[i] ? argv[i] : "");
    // The lock is taken in the other overload. Taking it here as well would block forever, because
    // std::mutex cannot be locked twice by one thread.
    SetParams(std::move(p));
}

void ResetParams() {
    std::lock_guard<std::mutex> lock(paramsMutex);
    params.clear();
    // The next read loads the process's own arguments again.
    paramsLoaded = false;
}

// Looks at every argument after the program's name, even one that is another word's value:
// "CLANBASEURL log" is a match for "log". ParamCount and ParamStr lock for themselves, so a caller
// must not hold paramsMutex.
bool FindParamLower(const std::string& word) {
    const std::string w = AsciiLower(word);
    for (int32_t i = 1; i <= ParamCount(); ++i)
        if (AsciiLower(ParamStr(i)) == w) return true;
    return false;
}

bool FindParamUpper(const std::string& word) {
    const std::string w = AsciiUpper(word);
    for (int32_t i = 1; i <= ParamCount(); ++i)
        if (AsciiUpper(ParamStr(i)) == w) return true;
    return false;
}

// The last of singlecore and multicore wins, and other words are passed over in silence.
void ScanFirstPass() {
    int32_t skip = 0;
    const int32_t count = ParamCount();
    for (int32_t i = 1; i <= count; ++i) {
        if (skip > 0) {
            --skip;
            continue;
        }
        const std::string word = AsciiLower(ParamStr(i));
        if (word == "singlecore") MultiCore = false;
        if (word == "multicore") MultiCore = true;
        if (word == "core") {
            // A value that is missing or not a number gives core 1. The argument after the word is
            // skipped either way, so in "core multicore" the second word is never examined.
            SingleCore_Core = IntDef(ParamStr(i + 1), 1);
            skip = 1;
        }
    }
}

void CommandLineFirstPass() {
    ScanFirstPass();
    // Waits for the whole scan, because a later multicore may still undo a singlecore.
    if (!MultiCore) ForceSingleCore();
}

// Width and height keep the values the caller passed in unless CUSTOMRES sets them. A word that is
// not in the table is ignored.
void CommandLineSecondPass(int32_t& width, int32_t& height) {
    const int32_t count = ParamCount();
    for (int32_t i = 1; i <= count; ++i) {
        const std::string word = AsciiUpper(ParamStr(i));
        const std::string arg1 = ParamStr(i + 1);
        const std::string arg2 = ParamStr(i + 2);
        for (const SecondPassWord& w : kSecondPassWords) {
            if (word != w.word) continue;
            w.action(SecondPassArgs{arg1, arg2, width, height});
            // Steps over the word's own arguments. For "CUSTOMRES 1280 720 LOG", i goes from 1 to
            // 3, and the loop's own step brings it to LOG at 4.
            i += w.arguments;
            break;
        }
    }
}

} // namespace kelm

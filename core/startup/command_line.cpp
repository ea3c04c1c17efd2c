// The parameters and the two start-up passes over them.
#include "core/startup/command_line.h"

#include "core/diag/debug_log.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/text/ascii_text.h"
#include "core/text/number_words.h"
#include "platform/float_control.h"
#include "platform/process.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace kelm {

namespace {

std::mutex paramsMutex;
bool paramsLoaded = false;
std::vector<std::string> params;

std::vector<std::string> ProcessParams() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

const std::vector<std::string>& Params() {
    if (!paramsLoaded) {
        params = ProcessParams();
        paramsLoaded = true;
    }
    return params;
}

// A value the start-up cannot go on without: not a number ends it.
int32_t RequiredInt(const std::string& text) {
    int32_t v;
    if (!TryStrToInt(text, v)) platform::TerminateProcess(platform::kExitFatal);
    return v;
}

} // namespace

int32_t ParamCount() {
    std::lock_guard<std::mutex> lock(paramsMutex);
    const auto& p = Params();
    return p.empty() ? 0 : static_cast<int32_t>(p.size()) - 1;
}

std::string ParamStr(int32_t index) {
    std::lock_guard<std::mutex> lock(paramsMutex);
    const auto& p = Params();
    if (index < 0 || static_cast<size_t>(index) >= p.size()) return std::string();
    return p[static_cast<size_t>(index)];
}

void SetParams(std::vector<std::string> newParams) {
    std::lock_guard<std::mutex> lock(paramsMutex);
    params = std::move(newParams);
    paramsLoaded = true;
}

void SetParams(int argc, const char* const* argv) {
    std::vector<std::string> p;
    for (int i = 0; i < argc; ++i)
        p.push_back(argv[i] ? argv[i] : "");
    SetParams(std::move(p));
}

void ResetParams() {
    std::lock_guard<std::mutex> lock(paramsMutex);
    params.clear();
    paramsLoaded = false;
}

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
            SingleCore_Core = IntDef(ParamStr(i + 1), 1);
            skip = 1;
        }
    }
}

void CommandLineFirstPass() {
    ScanFirstPass();
    if (!MultiCore) ForceSingleCore();
}

void CommandLineSecondPass(int32_t& width, int32_t& height) {
    int32_t skip = 0;
    const int32_t count = ParamCount();
    for (int32_t i = 1; i <= count; ++i) {
        if (skip > 0) {
            --skip;
            continue;
        }
        const std::string word = AsciiUpper(ParamStr(i));
        const std::string arg1 = ParamStr(i + 1);
        const std::string arg2 = ParamStr(i + 2);
        if (word == "LOG") UseLogsInFinal = true;
        if (word == "TICKLOG") UseTickLog = true;
        if (word == "SKIP") SkipLogo = true;
        if (word == "WINDOW") {
            VOkne = true;
            WindowFullScreen = false;
        }
        if (word == "WINDOWFULL") {
            VOkne = true;
            WindowFullScreen = true;
        }
        if (word == "WINDOWEX") {
            VOkne = true;
            WindowBorder = true;
            WindowFullScreen = false;
        }
        if (word == "BORDER") WindowBorder = true;
        if (word == "TIMEDEMO") Timedemo = true;
        if (word == "DEVMODE") DeveloperMode = true;
        if (word == "/H") {
            GameZoneDoHost = true;
            ExternalHost = true;
        }
        // The first argument of "/J" is not used.
        if (word == "/J") {
            GameZoneDoJoin = true;
            ParseZoneIP(arg2);
            skip = 2;
            continue;
        }
        if (word == "NOLISTING") MSNoListing = true;
        // The id is not used: the multiplayer screen opens.
        if (word == "QVLINK") {
            GameMSDoJoin = true;
            skip = 1;
            continue;
        }
        if (word == "MPJOIN") {
            MSMPJOIN = true;
            ProcessMPJoin(arg1);
            skip = 1;
            continue;
        }
        if (word == "CBTEST") CBTESTMODE = true;
        if (word == "TXTBINTOTXT") TXTBINTOWRI = true;
        if (word == "CLANBASEURL") {
            ClanbaseURL = arg1;
            skip = 1;
        }
        // No skip: the value is examined again as a word of its own.
        if (word == "CODEPAGE") ForceCodePage = IntDef(arg1, -1);
        if (word == "CUSTOMRES") {
            width = RequiredInt(arg1);
            height = RequiredInt(arg2);
            skip = 2;
        }
        if (word == "MULTISAMPLE") {
            int32_t samples = RequiredInt(arg1);
            if (samples < 0 || samples > 255) platform::TerminateProcess(platform::kExitFatal);
            QV_MultiSample = samples;
            skip = 1;
        }
        if (word == "CENTERWINDOW") CenterWindow = true;
        if (word == "LIMITMOUSE") LimitMouse = true;
        if (word == "LIMITMOUSE2") LimitMouse2 = true;
        if (word == "LIMITMOUSE3") {
            LimitMouse2 = true;
            LimitWithClipRect = true;
        }
        if (word == "MASKEXCEPTIONS") platform::MaskFloatingPointExceptions();
        if (word == "FORCEINSTLANG") {
            ForceInstLang = AsciiUpper(arg1);
            skip = 1;
        }
        if (word == "FORCEDUBBINGLANG") {
            ForceDubbingLang = AsciiUpper(arg1);
            skip = 1;
        }
        if (word == "ENABLEFPSCOUNTER") EnableFPSCounter = true;
        if (word == "DISABLEFPSCOUNTER") EnableFPSCounter = false;
        if (word == "ENABLEVSYNC") EnableNOVSYNC = false;
        if (word == "DISABLEVSYNC") EnableNOVSYNC = true;
        if (word == "COMMPANELFORCESHORTCUTS") CommPanelForceShortcuts = true;
    }
}

} // namespace kelm

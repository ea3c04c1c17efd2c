// The crash report; see crash_report.h.
#include "core/diag/crash_report.h"

#include "core/diag/diag_box.h"
#include "core/diag/diag_folder.h"
#include "core/diag/error_system.h"
#include "core/diag/exe_map.h"
#include "core/diag/module_info.h"
#include "core/diag/thread_errors.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace kelm {

// Gathers what is known about a failing program into one text, writes it to a newly numbered log
// file and then announces it. CrashReportInit stores the arguments and installs GenerateErrorLog
// as the handler, which collects startup and game facts through hooks that other code fills in.
// The file is written before the log hook, the message box and the online hook run, so trouble in
// those cannot cost the report. The error and stack lists are emptied as they are printed, so a
// second report does not repeat them.
std::vector<std::string> CrashReportArgs;
std::string LastErrorLogName;
std::string CrashReportPrefix;
std::function<void(const std::string& line)> CrashReportLogHook;

namespace {

// Collects the report line by line. Values pass through PlainValue, so text with line breaks still
// takes a single line.
class ReportText {
public:
    void Empty() { lines_.push_back(""); }
    void Title(const std::string& title) {
        lines_.push_back(title);
        lines_.push_back(std::string(title.size(), '-'));
    }
    void Value(const std::string& title, std::string text) {
        // Remembered errors end in a carriage return of their own.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        lines_.push_back(DisplayLine(title, PlainValue(text)));
    }
    void Value(const std::string& title, int n) { Value(title, std::to_string(n)); }
    // Needs at least one line added before; GenerateErrorLog uses it to pass the formatted error
    // lines on to the log hook.
    const std::string& Last() const { return lines_.back(); }
    std::string Text() const {
        std::string out;
        for (const auto& l : lines_)
            out += l + "\r\n";
        return out;
    }

private:
    std::vector<std::string> lines_;
};

} // namespace

// The precision pads with zeros to four digits: 7 gives "0007", while 12345 keeps all five.
std::string IDToStr(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4d", n);
    return buf;
}

// Returns the lowest number not in use, so the number of a deleted log is taken again. The file is
// not created here. A failure to make the folder is ignored at this point and shows up when the
// report is written.
std::string GetLogName() {
    std::string folder = DiagFolder() + "Error_Logs/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int n = 0;; ++n) {
        std::string name = folder + CrashReportPrefix + "ErrorLog" + IDToStr(n) + ".txt";
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

// Starts at 1 because entry 0 is the program itself. The other arguments are upper-cased, which
// also makes the test for the join switch ignore case.
std::string BuildParams(const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = platform::AsciiUpper(args[i]);
        if (!out.empty()) out += ' ';
        if (a == "/J") {
            // The join address does not belong in a report that is sent around.
            out += "/j X X.X.X.X";
            // Skips the two arguments after the switch: {prog, /j, a, b, -x} becomes "/j X X.X.X.X
            // -X". If fewer follow, the loop simply ends.
            i += 2;
            continue;
        }
        out += a;
    }
    return out;
}

// Pads the title to 22 characters so the colons line up. A title of 22 or more is used directly,
// since the 32-byte buffer would cut a long one.
std::string DisplayLine(const std::string& title, const std::string& text) {
    char pad[32];
    std::snprintf(pad, sizeof pad, "%-22s", title.c_str());
    return (title.size() >= 22 ? title : std::string(pad)) + " : " + text;
}

namespace {

const char* const kGameState[8] = {"Undef", "ChatRoom",     "PeopleRoom", "Load",
                                   "Game",  "NotConnected", "FindServer", "MasterWait"};

// The worker threads in the order their errors are examined; the last one present wins.
int SourceRank(const std::string& name) {
    static const char* const order[] = {"WndProc",      "Mouse thread",         "Sound thread",
                                        "Music thread", "Master Server thread", "Multiplayer"};
    for (int i = 0; i < 6; ++i)
        if (name == order[i]) return i;
    // An unlisted name ranks after all the listed ones, so its error wins over theirs.
    return 6;
}

std::string Flag(bool b) {
    return b ? "True" : "False";
}

std::string GetOS(const platform::SystemInfo& info) {
    return info.OsName.empty() ? "Unknown OS" : info.OsName;
}

// Turns a platform write error into an Exception that names the file and the failed step. It
// leaves GenerateErrorLog too, so LastErrorLogName stays as it was and no hook or box follows.
void WriteReportFile(const std::string& name, const std::string& text) {
    try {
        platform::WriteFileAtomically(name, text);
    } catch (const platform::FileWriteError& e) {
        throw Exception((e.FailedStep() == platform::FileWriteError::Step::Create
                             ? "Cannot create the error log "
                             : "Cannot write the error log ") +
                        name);
    }
}

} // namespace

std::vector<std::function<void(TCrashGameInfo&)>> CrashGameInfoHooks;
TCrashStartupInfoHook CrashStartupInfoHook = nullptr;
std::function<void(const std::string&, const std::string&)> CrashReportOnlineHook;
uint32_t CPUSpdSampleMs = 500;

// Makes control characters visible: a tab becomes "\t" and byte 0x1B becomes "\x1B".
std::string PlainValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else
            out += c;
    }
    return out;
}

void GenerateErrorLog(const std::string& message, bool showMessage) {
    TCrashStartupInfo s;
    // Without a hook the report goes on with the default values of the record.
    if (CrashStartupInfoHook) CrashStartupInfoHook(s);
    ReportText r;
    r.Title("General Info");
    r.Value("Application", s.AppTitle);
    r.Value("Version", s.Version);
    if (TESTBUILD_HEADER.IsTestBuild) r.Value("TestBuild", TESTBUILD_STRING());
    r.Empty();
    r.Value("ModName", s.ModName);
    r.Value("ModDir", s.ModDir);
    r.Value("ModVer", s.ModVer);

    // The pending error of a worker thread names the source; the last one present wins.
    std::vector<TThreadErrorSlot> slots = ThreadErrorSlots();
    // Stable, so slots of equal rank, such as two unlisted threads, keep their order and the later
    // one wins.
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) {
        return SourceRank(a.name) < SourceRank(b.name);
    });
    std::string errorType = "Unknown";
    std::string errorText = message;
    // There is no break on purpose of the ranking: each error found replaces the one before. The
    // caller's message remains only when no slot holds an error.
    for (const auto& slot : slots)
        if (auto text = slot.slot->Peek()) {
            errorType = slot.name;
            errorText = *text;
        }
    // Joins both texts without repeating one: "A" and "B" give "A | B", "A" and "A" give "A", and
    // an empty text gives way to SErrorMessage.
    if (!SErrorMessage.empty())
        errorText = errorText == SErrorMessage ? SErrorMessage
                    : errorText.empty()        ? SErrorMessage
                                               : errorText + " | " + SErrorMessage;
    r.Empty();
    std::vector<std::string> errorLines; // for the log hook
    r.Value("ErrorType", errorType);
    errorLines.push_back(r.Last());
    r.Value("ErrorText", errorText);
    errorLines.push_back(r.Last());
    r.Empty();
    for (const auto& line : SErrorStackTrace) {
        r.Value("Stack", line);
        errorLines.push_back(r.Last());
    }
    SErrorStackTrace.clear();
    if (!SPastErrors.empty()) {
        r.Empty();
        // Entry 0 is left out, so a list with a single entry adds just the blank line.
        for (size_t i = 1; i < SPastErrors.size(); ++i)
            r.Value("Past Errors", SPastErrors[i]);
        SPastErrors.clear();
    }
    if (!SPastStackTrace.empty()) {
        r.Empty();
        // Entry 0 is left out here as well.
        for (size_t i = 1; i < SPastStackTrace.size(); ++i)
            r.Value("Past Stack", SPastStackTrace[i]);
        SPastStackTrace.clear();
    }
    r.Empty();
    GetModuleInfo();
    if (!LoadedModuleInfo.empty()) {
        for (size_t i = 0; i < LoadedModuleInfo.size(); ++i)
            r.Value("Module", GetModuleInfoAsString(i));
        r.Empty();
    }
    r.Value("Params", BuildParams(CrashReportArgs));
    // The program name is not counted, and the test for an empty list avoids a count of -1.
    r.Value("ParamCount",
            CrashReportArgs.empty() ? 0 : static_cast<int>(CrashReportArgs.size()) - 1);
    r.Empty();

    // All hooks fill the same record, so a later hook can overwrite a field set by an earlier one.
    TCrashGameInfo g;
    for (const auto& hook : CrashGameInfoHooks)
        if (hook) hook(g);
    r.Title("Game Info");
    r.Value("Multiplayer", Flag(s.Multiplayer));
    // A state outside 0 to 7 is printed as its number instead of indexing past the table.
    r.Value("Multi.GameState", g.GameState >= 0 && g.GameState < 8 ? kGameState[g.GameState]
                                                                   : std::to_string(g.GameState));
    r.Value("Multi.ChatConnLost", Flag(g.ChatConnLost));
    r.Value("Multi.IAMServer", Flag(g.IAMServer));
    r.Value("Multi.Joined", Flag(g.Joined));
    r.Value("Multi.Loaded", Flag(g.Loaded));
    r.Value("Multi.MapVersion", g.MapVersion);
    r.Value("Multi.OffLine", Flag(g.OffLine));
    r.Value("Multi.OnLine", Flag(g.OnLine));
    r.Value("Multi.ServerLost", Flag(g.ServerLost));
    r.Value("Multi.StatusText", g.StatusText);
    r.Value("MultiDef.MapName", g.MapName);
    r.Empty();
    r.Value("mission_number", g.mission_number);
    r.Value("mission_campaign", g.mission_campaign);
    if (g.mission_number != 0) {
        // The campaign is a zero-based index. Both the fixed range and the actual list size are
        // checked, as the hooks may have left the list short or empty.
        if (g.mission_campaign <= 6 && g.mission_campaign >= 0 &&
            size_t(g.mission_campaign) < g.camp_names.size())
            r.Value("camp_names[mission_campaign]", g.camp_names[size_t(g.mission_campaign)]);
        // Missions count from 1, so mission 21 reads entry 20 and needs at least 21 names.
        if (g.mission_number <= 21 && g.mission_number >= 1 &&
            size_t(g.mission_number) <= g.mission_names.size())
            r.Value("mission_names[mission_number]", g.mission_names[size_t(g.mission_number) - 1]);
    }
    r.Value("game_difficulty", g.game_difficulty);
    r.Value("ingame_video", Flag(g.ingame_video));
    r.Value("stop_talking", Flag(g.stop_talking));
    r.Value("stop_action", Flag(g.stop_action));
    r.Value("end_of_mission", Flag(g.end_of_mission));
    r.Value("end_the_mission_allowed", Flag(g.end_the_mission_allowed));
    r.Value("dialogue_skipped", Flag(g.dialogue_skipped));
    r.Value("last_title_ident", g.last_title_ident);
    r.Value("last_title_unit", g.last_title_unit);
    r.Value("last_title_radio", Flag(g.last_title_radio));
    r.Value("last_title", g.last_title);
    r.Empty();
    r.Value("lastSail", g.lastSail);
    r.Value("tick", g.tick);
    r.Empty();

    r.Title("Random Stuff");
    r.Value("GodMode", Flag(g.GodMode));
    r.Value("DeveloperMode", Flag(s.DeveloperMode));
    r.Value("ModCBMode", Flag(s.ModCBMode));
    r.Value("OfficialMod", Flag(s.OfficialMod));
    r.Value("InterfSide", s.InterfSide);
    r.Value("MultiCore", Flag(s.MultiCore));
    r.Empty();

    // The system's own facts under the report's titles: the distribution as the product, the
    // kernel's release numbers as the version, its build text as the service pack.
    const platform::SystemInfo sys = platform::GetSystemInfo();
    r.Title("Windows Info");
    r.Value("Product", GetOS(sys));
    r.Value("Win32MajorVersion", sys.KernelMajor);
    r.Value("Win32MinorVersion", sys.KernelMinor);
    r.Value("BuildNumber", sys.KernelPatch);
    r.Value("ServicePack", sys.KernelVersion);
    r.Value("ServicePackMajor", 0);
    r.Value("ServicePackMinor", 0);
    r.Empty();
    // Whole megabytes, rounded down.
    r.Value("Physical Memory", std::to_string(sys.PhysicalMemory / 1048576) + "MB");
    r.Value("CPU Name", sys.CpuName.empty() ? "Error Obtaining Information" : sys.CpuName);
    r.Value("CPU Clock",
            sys.CpuMHz > 0 ? std::to_string(sys.CpuMHz) + "Mhz" : "Error Obtaining Information");
    // Measures twice and keeps the higher reading, so one low sample does not decide the figure.
    const uint32_t clock =
        std::max(platform::MeasureCpuMHz(CPUSpdSampleMs), platform::MeasureCpuMHz(CPUSpdSampleMs));
    r.Value("Current CPU Clock", std::to_string(clock) + "Mhz");

    const std::string name = GetLogName();
    WriteReportFile(name, r.Text());
    // Set only after the write succeeded, so the name refers to a report that was written.
    LastErrorLogName = name;
    if (CrashReportLogHook) {
        try {
            for (const std::string& line : errorLines)
                CrashReportLogHook(line);
        } catch (...) {
            // The report is written; a log that fails does not stand in the way of ending.
        }
    }
    // Comes after the write because the box names the file and OpenDocument then opens it.
    if (showMessage) {
        ShowDiagBox("Error Report",
                    errorType + " Error: " + errorText +
                        "\r\rError Log Created, Details Follow.\rPlease include \"" + name +
                        "\" with your bug report.",
                    DiagBoxKind::Error);
        platform::OpenDocument(name);
    }
    // Runs last and only for multiplayer sessions, with the raw type and text rather than the
    // formatted lines.
    if (s.Multiplayer && CrashReportOnlineHook) {
        try {
            CrashReportOnlineHook(errorType, errorText);
        } catch (...) {
            // Reporting to the services never stands in the way of ending.
        }
    }
}

// Until this runs the report shows empty Params and a ParamCount of 0.
void CrashReportInit(const std::vector<std::string>& args) {
    CrashReportArgs = args;
    DoGenerateErrorLog = GenerateErrorLog;
}

} // namespace kelm

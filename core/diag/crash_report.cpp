// The crash report; see crash_report.h.
#include "core/diag/crash_report.h"

#include "core/diag/diag_box.h"
#include "core/diag/error_system.h"
#include "core/diag/thread_errors.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/text/ascii_text.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace kelm {

std::vector<std::string> CrashReportArgs;
std::string LastErrorLogName;

namespace {

class ReportText {
public:
    void Empty() { lines_.push_back(""); }
    void Title(const std::string& title) {
        lines_.push_back(title);
        lines_.push_back(std::string(title.size(), '-'));
    }
    void Value(const std::string& title, const std::string& text) {
        lines_.push_back(DisplayLine(title, text));
    }
    void Value(const std::string& title, int n) { Value(title, std::to_string(n)); }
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

std::string IDToStr(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4d", n);
    return buf;
}

std::string GetLogName() {
    if (WritableFolder.empty()) ChooseWritableFolder();
    std::string folder = WritableFolder + "Error_Logs/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int n = 0;; ++n) {
        std::string name = folder + "ErrorLog" + IDToStr(n) + ".txt";
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

std::string BuildParams(const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = AsciiUpper(args[i]);
        if (!out.empty()) out += ' ';
        if (a == "/J") {
            // The join address does not belong in a report that is sent around.
            out += "/j X X.X.X.X";
            i += 2;
            continue;
        }
        out += a;
    }
    return out;
}

std::string DisplayLine(const std::string& title, const std::string& text) {
    char pad[32];
    std::snprintf(pad, sizeof pad, "%-22s", title.c_str());
    return (title.size() >= 22 ? title : std::string(pad)) + " : " + text;
}

void GenerateErrorLog(const std::string& message, bool showMessage) {
    ReportText r;
    r.Title("General Info");
    r.Value("Application", AppTitle);
    r.Value("Version", QV_VER);
    r.Empty();
    r.Value("ModName", ModName);
    r.Value("ModDir", ModDir);

    // The pending error of a worker thread names the source; the last one present wins.
    std::string errorType = "Unknown";
    std::string errorText = message;
    for (const auto& slot : ThreadErrorSlots())
        if (auto text = slot.slot->Peek()) {
            errorType = slot.name;
            errorText = *text;
        }
    if (!SErrorMessage.empty())
        errorText = errorText == SErrorMessage ? SErrorMessage
                    : errorText.empty()        ? SErrorMessage
                                               : errorText + " | " + SErrorMessage;
    r.Empty();
    r.Value("ErrorType", errorType);
    r.Value("ErrorText", errorText);
    r.Empty();
    for (const auto& line : SErrorStackTrace)
        r.Value("Stack", line);
    SErrorStackTrace.clear();
    if (!SPastErrors.empty()) {
        r.Empty();
        for (size_t i = 1; i < SPastErrors.size(); ++i)
            r.Value("Past Errors", SPastErrors[i]);
        SPastErrors.clear();
    }
    if (!SPastStackTrace.empty()) {
        r.Empty();
        for (size_t i = 1; i < SPastStackTrace.size(); ++i)
            r.Value("Past Stack", SPastStackTrace[i]);
        SPastStackTrace.clear();
    }
    r.Empty();
    r.Value("Params", BuildParams(CrashReportArgs));
    r.Value("ParamCount",
            CrashReportArgs.empty() ? 0 : static_cast<int>(CrashReportArgs.size()) - 1);
    r.Empty();

    const std::string name = GetLogName();
    try {
        platform::WriteFileAtomically(name, r.Text());
    } catch (const platform::FileWriteError& e) {
        throw Exception((e.FailedStep() == platform::FileWriteError::Step::Create
                             ? "Cannot create the error log "
                             : "Cannot write the error log ") +
                        name);
    }
    LastErrorLogName = name;
    if (showMessage)
        ShowDiagBox("Error Report",
                    errorType + " Error: " + errorText +
                        "\r\rError Log Created, Details Follow.\rPlease include \"" + name +
                        "\" with your bug report.",
                    DiagBoxKind::Error);
}

void CrashReportInit(const std::vector<std::string>& args) {
    CrashReportArgs = args;
    DoGenerateErrorLog = GenerateErrorLog;
}

} // namespace kelm

// The crash report a player can send in: "Error_Logs/ErrorLogNNNN.txt" in the writable folder,
// every line but the section titles formatted "%-22s : %s". Reached through DoGenerateErrorLog
// (strict mode, fatal signals), from the start-up when the main loop was left by an exception,
// and from the shutdown watchdog.
#pragma once

#include <string>
#include <vector>

namespace kelm {

// The command line as given to the program (argument 0 is the program).
extern std::vector<std::string> CrashReportArgs;
// Where the last report was written (empty before the first).
extern std::string LastErrorLogName;

std::string IDToStr(int n);
// The first free "Error_Logs/ErrorLogNNNN.txt" (the folder is created when missing).
std::string GetLogName();
// The command line upper-cased, joined by blanks; a "/J" join address is masked.
std::string BuildParams(const std::vector<std::string>& args);
// One value line: "%-22s : %s".
std::string DisplayLine(const std::string& title, const std::string& text);
// Writes the report; with showMessage tells the user where it is.
void GenerateErrorLog(const std::string& message, bool showMessage);
// Installs GenerateErrorLog as DoGenerateErrorLog.
void CrashReportInit(const std::vector<std::string>& args);

} // namespace kelm

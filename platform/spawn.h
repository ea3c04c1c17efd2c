// Starting other programs: the program file and its arguments as a list, handed to the system
// directly and never through a shell, so that no character of an argument can become a command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm::platform {

struct StartedProcess {
    bool Started = false;
    // The system's text for the reason it could not be started (empty when it was).
    std::string Error;
    // The exit code when the caller waited for it (-1 when it ended by a signal).
    int ExitCode = 0;
};

// Starts arguments[0] with the arguments (arguments[0] is also the program's own name), in a
// process group of its own, with this environment and current folder. With wait, returns once
// it has ended; otherwise at once, and the process is reaped when it ends. With discardOutput
// its standard output and error go nowhere (a helper whose chatter would spoil a text screen).
StartedProcess StartProcess(const std::vector<std::string>& arguments, bool wait,
                            bool discardOutput = false);

// Runs arguments[0] with the arguments in place of this process (same process id, environment,
// current folder and standard streams, so the caller's shell waits for it and its signals reach
// it). Returns only when it could not: the system's reason.
std::string ReplaceProcess(const std::vector<std::string>& arguments);

// A started program the caller watches and reaps itself (a server manager's servers): its
// process id, or -1 with the system's reason in `error`.
int32_t StartChildProcess(const std::vector<std::string>& arguments, std::string& error);
// Whether a child started so has ended (it is reaped then); false while it runs.
bool ChildProcessEnded(int32_t pid);
// Ends a child by force and reaps it.
void TerminateChildProcess(int32_t pid);

} // namespace kelm::platform

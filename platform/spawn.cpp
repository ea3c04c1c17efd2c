// Starting other programs; see spawn.h.
#include "platform/spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kelm::platform {

namespace {

int WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The arguments as the system takes them: writable texts and a closing null pointer.
struct ArgumentVector {
    explicit ArgumentVector(const std::vector<std::string>& arguments) : copies(arguments) {
        argv.reserve(copies.size() + 1);
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
    }
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;
    std::vector<std::string> copies;
    std::vector<char*> argv;
};

// Starts the program in a group of its own; the pid, or -1 with the error number.
pid_t Spawn(const std::vector<std::string>& arguments, bool discardOutput, int& error) {
    ArgumentVector args(arguments);
    std::vector<char*>& argv = args.argv;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: the started program outlives a signal meant for its starter's group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (discardOutput) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = 0;
    error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

} // namespace

StartedProcess StartProcess(const std::vector<std::string>& arguments, bool wait,
                            bool discardOutput) {
    StartedProcess result;
    if (arguments.empty() || arguments[0].empty()) {
        result.Error = std::strerror(ENOENT);
        return result;
    }
    int error = 0;
    const pid_t pid = Spawn(arguments, discardOutput, error);
    if (error != 0) {
        result.Error = std::strerror(error);
        return result;
    }
    result.Started = true;
    if (wait)
        result.ExitCode = WaitForExit(pid);
    else
        std::thread([pid] { WaitForExit(pid); }).detach();
    return result;
}

std::string ReplaceProcess(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0].empty()) return std::strerror(ENOENT);
    ArgumentVector args(arguments);
    ::execv(args.argv[0], args.argv.data());
    return std::strerror(errno);
}

int32_t StartChildProcess(const std::vector<std::string>& arguments, std::string& error) {
    if (arguments.empty() || arguments[0].empty()) {
        error = std::strerror(ENOENT);
        return -1;
    }
    int code = 0;
    const pid_t pid = Spawn(arguments, false, code);
    if (pid < 0) error = std::strerror(code);
    return pid;
}

bool ChildProcessEnded(int32_t pid) {
    int status = 0;
    pid_t r = 0;
    do {
        r = waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // Reaped now, or not ours (any more).
    return r == pid || r < 0;
}

void TerminateChildProcess(int32_t pid) {
    if (pid <= 0 || kill(pid, SIGKILL) != 0) return;
    // A killed process ends at once; reaping it here leaves no zombie behind.
    WaitForExit(pid);
}

} // namespace kelm::platform

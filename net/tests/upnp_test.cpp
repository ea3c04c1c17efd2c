// The hosted game's port on a real UPnP router: miniupnpd, run in a network namespace that the
// test makes (a LAN and a WAN side on two virtual links), answers the discovery and takes the
// mapping. Where namespaces cannot be made the test is skipped with the reason.
#include "net/upnp_nat.h"
#include "platform/tests/support/temp_folder.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kelm {
namespace {

// Set by the outer test for the copy of the program it starts. Only its presence is checked, not
// its value.
constexpr const char* kInside = "KELM_UPNP_NAMESPACE";

// Starts a program found through PATH and returns its pid without waiting, or -1 when it could not
// be started. The caller has to pass the pid to Wait. The arguments come by value because argv
// needs writable pointers into them, and a non-empty out receives both output streams, replacing
// the file's old content.
pid_t Spawn(std::vector<std::string> args, const std::string& out = {}, char** env = environ) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // Must follow the open: descriptor 2 becomes a copy of what 1 is at that moment. In the
        // other order the error output would miss the file.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Gives the exit code of a finished child, 128 plus the signal number for a killed one (SIGTERM,
// 15, gives 143), and -1 when there was nothing to wait for.
int Wait(pid_t pid) {
    int status = 0;
    // The pid test comes first because waitpid takes -1 as "any child" and 0 as "any child of this
    // process group", so a failed Spawn could otherwise reap another process.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Splits at every single space and knows no quoting: "ip link set lo up" becomes five arguments,
// and a path with a space in it would be torn apart.
int RunLine(const std::string& line) {
    std::vector<std::string> args;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        args.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return Wait(Spawn(args));
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Upnp, TheHostsPortIsMappedOnARouterInANamespace) {
    test::TempFolder folder;
    // The same test program, inside a network namespace of its own, runs the router test.
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    // The environment is copied and the marker added before any pointer is taken, since a later
    // push_back could move the strings and leave envp pointing at freed memory.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kInside) + "=1");
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string log = folder / "inside.log";
    // The path in self carries this process's pid because unshare opens it: "/proc/self/exe" would
    // there mean unshare itself. The filter limits the inner run to the one router test.
    const int rc = Wait(Spawn(
        {"unshare", "-n", "--", self, "--gtest_filter=Upnp.InsideTheNamespace"}, log, envp.data()));
    const std::string output = ReadAll(log);
    // Either unshare was refused a namespace, or it could not be started at all (-1). Other
    // failures go on to the check of the exit code, with the inner output as the message.
    if (output.find("unshare failed") != std::string::npos || rc == -1)
        GTEST_SKIP() << "no network namespace can be made here: " << output.substr(0, 200);
    // The inner test skips itself when the namespace's links or rules cannot be made.
    if (const size_t skipped = output.find("Skipped\n"); rc == 0 && skipped != std::string::npos)
        GTEST_SKIP() << output.substr(skipped, 300);
    EXPECT_EQ(rc, 0) << output;
}

TEST(Upnp, InsideTheNamespace) {
    // In an ordinary run of the whole program the marker is absent, so the machine's own network
    // is left alone.
    if (!std::getenv(kInside))
        GTEST_SKIP() << "runs inside the network namespace that the test above makes";
    test::TempFolder folder;
    for (const char* line :
         {"ip link set lo up", "ip link add wan0 type veth peer name wan1",
          "ip addr add 11.22.33.2/24 dev wan0", "ip link set wan0 up", "ip link set wan1 up",
          "ip link add lan0 type veth peer name lan1", "ip addr add 192.168.77.1/24 dev lan0",
          "ip link set lan0 up", "ip link set lan1 up", "ip route add 239.0.0.0/8 dev lan0"})
        if (RunLine(line) != 0) GTEST_SKIP() << "the namespace's links cannot be made: " << line;
    // The router's rules live in a table of the namespace's own; miniupnpd adds to its chains.
    const std::string rules = folder.Put(
        "rules.nft", "table inet kelmtest {\n"
                     " chain forward { type filter hook forward priority 0; policy drop; jump "
                     "miniupnpd; }\n"
                     " chain miniupnpd { }\n"
                     " chain prerouting { type nat hook prerouting priority -100; policy accept; "
                     "jump prerouting_miniupnpd; }\n"
                     " chain postrouting { type nat hook postrouting priority 100; policy "
                     "accept; jump postrouting_miniupnpd; }\n"
                     " chain prerouting_miniupnpd { }\n"
                     " chain postrouting_miniupnpd { }\n"
                     "}\n");
    if (RunLine("nft -f " + rules) != 0) GTEST_SKIP() << "nftables cannot make the router's rules";
    // The table and chain names must match those in rules.nft, which is loaded first so that they
    // exist when the daemon starts. The permission lines are tried in order: 28000 and 28001 match
    // the allow line before the deny line for everything else is reached.
    const std::string conf =
        folder.Put("miniupnpd.conf", "ext_ifname=wan0\nlistening_ip=lan0\nport=0\n"
                                     "upnp_table_name=kelmtest\nupnp_nat_table_name=kelmtest\n"
                                     "upnp_forward_chain=miniupnpd\n"
                                     "upnp_nat_chain=prerouting_miniupnpd\n"
                                     "upnp_nat_postrouting_chain=postrouting_miniupnpd\n"
                                     "enable_natpmp=no\nenable_upnp=yes\nsecure_mode=no\n"
                                     "uuid=3d3cec3a-8cf0-11e0-98ee-001a6bd2d07b\n"
                                     "allow 1024-65535 0.0.0.0/0 1024-65535\n"
                                     "deny 0-65535 0.0.0.0/0 0-65535\n");
    const std::string daemonLog = folder / "miniupnpd.log";
    // With -d miniupnpd stays in the foreground and logs to its error output, so this pid is the
    // daemon's own and the log file receives its messages.
    const pid_t daemon =
        Spawn({"miniupnpd", "-d", "-f", conf, "-P", folder / "miniupnpd.pid"}, daemonLog);
    ASSERT_GT(daemon, 0) << "miniupnpd is not installed";
    bool mapped = false;
    for (int attempt = 0; attempt < 5 && !mapped; ++attempt)
        mapped = NAT_ADD_QVHOST(28000); // the first discoveries may come before it listens
    EXPECT_TRUE(mapped) << ReadAll(daemonLog);
    EXPECT_TRUE(NAT_ADD(28001, "udp", "lower case")) << ReadAll(daemonLog);
    // The daemon is stopped and waited for before its log is read, so the log is complete. The
    // last check of this test also needs the router to be gone.
    kill(daemon, SIGTERM);
    Wait(daemon);
    const std::string said = ReadAll(daemonLog);
    EXPECT_NE(said.find("RADEVAZED"), std::string::npos) << said;
    EXPECT_NE(said.find("28001"), std::string::npos) << said;
    EXPECT_NE(said.find("protocol UDP for: lower case"), std::string::npos)
        << "the protocol goes in upper case";
    EXPECT_FALSE(NAT_ADD_QVHOST(28002)) << "no router answers any more";
}

} // namespace
} // namespace kelm

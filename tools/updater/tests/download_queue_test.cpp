// The download queue against our loopback HTTPS service (tests/data/update_peer.py): whole and
// broken-off downloads with resume, the progress file's cases, and the error results.
#include "platform/tests/support/https_peer.h"
#include "platform/tests/support/temp_folder.h"
#include "tools/updater/download_queue.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace kelm::updater {
namespace {

using kelm::test::ReadFile;
using kelm::test::WriteFile;

// Runs the loopback service over a temporary folder and gives the tests three handles on it: Url
// builds an address with the port the service got, Once orders a single faulty answer, and Log
// tells which requests came. A test places files under root, may order a fault, downloads, and
// then compares the log. The order of the last two members matters: peer is built from root's
// path, so root must be declared first, and since members are destroyed in reverse, peer goes
// while its folder still exists.
class TUpdatePeer {
public:
    TUpdatePeer() { std::filesystem::create_directories(root.Str() + "patches"); }

    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(peer.Port()) + path;
    }
    // Orders one faulty answer for the path. The kinds used here are "drop" (broken off halfway),
    // "nolength" (no size sent) and "badrange" (another part than asked). The fault is used up by
    // one request: in ErrorsAreResults the same address fails and then succeeds.
    void Once(const std::string& kind, const std::string& path) const {
        platform::HttpRequest(Url("/_" + kind + "?" + path), "x", {});
    }
    // The requests so far: path and Range header.
    std::vector<std::pair<std::string, std::string>> Log() const {
        // The control addresses ("/_log" and those of Once) do not show up in the log; the tests
        // rely on this when they count requests. A failed request gives an empty log, so the size
        // checks fail first.
        const platform::HttpReply r = platform::HttpRequest(Url("/_log"), "", {});
        std::vector<std::pair<std::string, std::string>> out;
        size_t at = 0;
        while (r.Ok && at < r.Body.size()) {
            size_t end = r.Body.find('\n', at);
            // The last line may lack its line end; it then runs to the end of the body.
            if (end == std::string::npos) end = r.Body.size();
            const std::string line = r.Body.substr(at, end - at);
            const size_t tab = line.find('\t');
            out.emplace_back(line.substr(0, tab), line.substr(tab + 1));
            at = end + 1;
        }
        return out;
    }

    kelm::test::TempFolder root{"update_root"};
    kelm::test::THttpsPeer peer{KELM_UPDATE_PEER, "update_peer", {root.Str()}};
};

// 300000 bytes that are the same on every run. The values run 0, 247, 238 and so on, and repeat
// only after 8192 bytes. The resume points used below (150000 and 120000) are no multiples of
// 8192, so a rest stored at the wrong place makes the comparison fail. The largest product, 299999
// * 7919, still fits 32 bits.
std::string Patch() {
    std::string bytes;
    for (uint32_t i = 0; i < 300000; ++i)
        bytes += static_cast<char>((i * 7919u) >> 5);
    return bytes;
}

// Builds the progress file by hand, so that the tests check the bytes on disk and not merely that
// the handler can read what it wrote. 300000 is 0x000493E0 and becomes E0 93 04 00; "p.rar" adds
// the length 05 00 and its five letters, 19 bytes in all.
std::string ProgressHeader(int32_t total, int32_t received, const std::string& name) {
    std::string h = "DLP1";
    for (const int32_t v : {total, received})
        for (int i = 0; i < 4; ++i)
            h += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    h += static_cast<char>(name.size() & 0xFF);
    h += static_cast<char>(name.size() >> 8);
    return h + name;
}

// One call makes both requests: the first is broken off after half the file, and the handler
// itself asks again with "bytes=150000-". The caller sees only "DONE".
TEST(UpdaterDownloads, ABrokenDownloadResumesFromWhatArrived) {
    TUpdatePeer peer;
    ASSERT_NE(peer.peer.Port(), 0);
    const std::string patch = Patch();
    WriteFile(peer.root / "patches/QVPatch_1.13.0.0.rar", patch);
    peer.Once("drop", "/patches/QVPatch_1.13.0.0.rar");
    const kelm::test::TempFolder work;
    const std::string target = work / "QVPatch.rar";
    TSHTTPHandler http;
    EXPECT_EQ(http.DownloadToFile(peer.Url("/patches/QVPatch_1.13.0.0.rar"), target), "DONE");
    EXPECT_EQ(ReadFile(target), patch);
    const auto log = peer.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].second, "");
    EXPECT_EQ(log[1].second, "bytes=" + std::to_string(patch.size() / 2) + "-");
    // The progress file holds the whole size, all received, and the address's last segment.
    const auto total = static_cast<int32_t>(patch.size());
    EXPECT_EQ(ReadFile(target + ".prog"), ProgressHeader(total, total, "QVPatch_1.13.0.0.rar"));
    // Asked again, it is done at once.
    EXPECT_EQ(http.DownloadToFile(peer.Url("/patches/QVPatch_1.13.0.0.rar"), target), "DONE");
    // Still two requests: the progress file shows everything received, so the server is not asked.
    EXPECT_EQ(peer.Log().size(), 2u);
}

// Each case puts the first 120000 right bytes in place and varies only the progress file. Only a
// record that names this file, and whose figures make sense, leads to a range request; with the
// others the handler sends no Range header and fetches the whole file. The content must then equal
// the patch, so old bytes must not stay in front of the new ones.
TEST(UpdaterDownloads, TheProgressFileDecidesWhereToStart) {
    TUpdatePeer peer;
    ASSERT_NE(peer.peer.Port(), 0);
    const std::string patch = Patch();
    WriteFile(peer.root / "patches/p.rar", patch);
    const auto total = static_cast<int32_t>(patch.size());
    const int32_t part = total * 2 / 5;
    const struct {
        const char* what;
        std::string progress;
        std::string range; // what the request asks for
    } cases[] = {
        {"40 % of this file", ProgressHeader(total, part, "p.rar"),
         "bytes=" + std::to_string(part) + "-"},
        {"a record of another patch", ProgressHeader(total, part, "other.rar"), ""},
        {"another magic", "XXXX" + ProgressHeader(total, part, "p.rar").substr(4), ""},
        {"more received than the whole", ProgressHeader(10, 20, "p.rar"), ""},
        {"a record cut short", ProgressHeader(total, part, "p.rar").substr(0, 9), ""},
    };
    for (const auto& c : cases) {
        const kelm::test::TempFolder work;
        const std::string target = work / "p.rar";
        WriteFile(target, patch.substr(0, static_cast<size_t>(part)));
        WriteFile(target + ".prog", c.progress);
        // The service and its log are shared by the cases, so each one counts from where the last
        // ended.
        const size_t before = peer.Log().size();
        TSHTTPHandler http;
        EXPECT_EQ(http.DownloadToFile(peer.Url("/patches/p.rar"), target), "DONE") << c.what;
        EXPECT_EQ(ReadFile(target), patch) << c.what;
        const auto log = peer.Log();
        ASSERT_EQ(log.size(), before + 1) << c.what;
        EXPECT_EQ(log.back().second, c.range) << c.what;
    }
}

TEST(UpdaterDownloads, ErrorsAreResults) {
    TUpdatePeer peer;
    ASSERT_NE(peer.peer.Port(), 0);
    WriteFile(peer.root / "patches/p.rar", Patch());
    const kelm::test::TempFolder work;
    TSHTTPHandler http;
    EXPECT_EQ(http.DownloadToFile(peer.Url("/patches/missing.rar"), work / "m"), "ERROR 404");
    EXPECT_EQ(http.DownloadToMemory(peer.Url("/missing")), "ERROR 404");

    // A port nobody listens on: the system's "connection refused".
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    const std::string closed = "https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x";
    close(s);
    EXPECT_EQ(http.DownloadToMemory(closed), "ERROR: (" + std::to_string(ECONNREFUSED) + ")");
    EXPECT_EQ(http.DownloadToFile(closed, work / "c"),
              "ERROR: (" + std::to_string(ECONNREFUSED) + ")");

    // No Content-Length: an empty result.
    peer.Once("nolength", "/patches/p.rar");
    EXPECT_EQ(http.DownloadToFile(peer.Url("/patches/p.rar"), work / "n"), "");

    // A partial answer for another range than asked is refused, and the next run starts over.
    const std::string patch = Patch();
    const std::string target = work / "r";
    const auto total = static_cast<int32_t>(patch.size());
    WriteFile(target, patch.substr(0, 1000));
    // The record must name the address's last segment, "p.rar", and not the target "r"; otherwise
    // the handler would start from the beginning and never send the range that this case needs.
    WriteFile(target + ".prog", ProgressHeader(total, 1000, "p.rar"));
    peer.Once("badrange", "/patches/p.rar");
    EXPECT_EQ(http.DownloadToFile(peer.Url("/patches/p.rar"), target), "ERROR: Bad Range Reply");
    EXPECT_EQ(http.DownloadToFile(peer.Url("/patches/p.rar"), target), "DONE");
    EXPECT_EQ(ReadFile(target), patch);
    // An empty Range shows that the refused reply also ended the old progress: the second run did
    // not ask from byte 1000 again.
    EXPECT_EQ(peer.Log().back().second, "");
}

// Checks order, thread and queueing from within a completion procedure. The third request is added
// while the second one's procedure still runs on the worker, so the worker has to look at the
// queue again after each procedure.
TEST(UpdaterDownloads, TheQueueRunsOneAfterAnotherOnItsWorker) {
    TUpdatePeer peer;
    ASSERT_NE(peer.peer.Port(), 0);
    WriteFile(peer.root / "version", "QVPV\n");
    WriteFile(peer.root / "patches/p.rar", Patch());
    const kelm::test::TempFolder work;
    TSHTTPHandler http;
    // The procedures write results and onWorker on the worker; the test reads them without the
    // lock, which is right only after WaitIdle has returned.
    std::mutex lock;
    std::vector<std::string> results;
    const auto main = std::this_thread::get_id();
    bool onWorker = true;
    auto record = [&](const std::string& r) {
        std::lock_guard g(lock);
        onWorker = onWorker && std::this_thread::get_id() != main;
        // Cut to 20 characters so that an unexpected body does not flood the failure message.
        results.push_back(r.size() > 20 ? r.substr(0, 20) : r);
    };
    http.QueueDownload(peer.Url("/version"), "", record);
    http.QueueDownload(peer.Url("/patches/p.rar"), work / "p", [&](const std::string& r) {
        record(r);
        // A completion procedure may queue the next download.
        http.QueueDownload(peer.Url("/missing"), "", record);
    });
    // Also covers the download queued by the second procedure, since that request is in the queue
    // before the procedure returns. It must come before the end of the test too, as the procedures
    // hold references to its locals.
    http.WaitIdle();
    EXPECT_EQ(results, (std::vector<std::string>{"QVPV\n", "DONE", "ERROR 404"}));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(http.TotalSize(), 0);
    EXPECT_EQ(http.BytesReceived(), 0);
}

} // namespace
} // namespace kelm::updater

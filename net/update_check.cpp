// The update check; see update_check.h.
#include "net/update_check.h"

#include "core/startup/globals.h"
#include "core/text/string_list.h"
#include "net/http_handler.h"
#include "net/online_services.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace kelm {

namespace {

// Written on the posting thread, read on the main thread.
std::mutex StatusLock;
// Guarded by StatusLock together with the flag below; a reader takes the lock so that it never
// sees a new version beside an old verdict.
std::array<uint16_t, 4> LatestVersion{};
bool WeAreUptodate = true;

} // namespace

// Cuts the text at the dots and converts each piece alone, so one bad part does not spoil its
// neighbours. "1.2.x.70000" gives 1, 2, 0 and 4464 (70000 - 65536); a fifth part is never looked
// at.
std::array<uint16_t, 4> VersionNumbers(const std::string& Text) {
    std::array<uint16_t, 4> n{};
    size_t start = 0;
    for (size_t i = 0; i < 4 && start <= Text.size(); ++i) {
        const size_t dot = Text.find('.', start);
        const std::string part = Text.substr(start, dot == std::string::npos ? dot : dot - start);
        // A decimal integer, the whole part; its low 16 bits are kept.
        uint64_t v = 0;
        // Eighteen digits stay below 2^64, so the sum in v cannot overflow; a longer part counts
        // as no number and becomes 0.
        bool ok = !part.empty() && part.size() <= 18;
        for (const char ch : part)
            if (ch >= '0' && ch <= '9')
                v = v * 10 + uint64_t(ch - '0');
            else
                ok = false;
        n[i] = ok ? uint16_t(v & 0xFFFF) : uint16_t(0);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return n;
}

void CheckForUpdates() {
    // A player (or a test) that sets no update host asks nobody.
    if (UpdateServiceHost.empty()) return;
    POSTData("https://" + UpdateServiceHost + "/version", "", ProcessPatchStatus);
}

void ProcessPatchStatus(const std::string& Reply) {
    const std::vector<std::string> lines = SplitTextLines(Reply);
    if (lines.size() <= 2 || lines[0] != "QVPV") return;
    const std::array<uint16_t, 4> latest = VersionNumbers(lines[2]);
    const std::array<uint16_t, 4> installed = VersionNumbers(QV_VER);
    bool upToDate = true;
    for (size_t i = 0; i < 4; ++i)
        if (latest[i] != installed[i]) {
            upToDate = latest[i] < installed[i];
            break;
        }
    {
        // The block ends before SendUpdateStatus, which locks StatusLock again through
        // UpdateStatusLua; a std::mutex held twice by one thread would deadlock.
        std::lock_guard g(StatusLock);
        LatestVersion = latest;
        WeAreUptodate = upToDate;
    }
    SendUpdateStatus();
}

std::string UpdateStatusLua() {
    std::lock_guard g(StatusLock);
    std::string s = "FROMQV_QVUPDATESTATUS({LATEST={";
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) s += ',';
        // Lua arrays count from 1, hence i + 1.
        s += "[" + std::to_string(i + 1) + "]=" + std::to_string(LatestVersion[i]);
    }
    return s + "},WEAREUPDATED=" + (WeAreUptodate ? "true" : "false") + "})";
}

void SendUpdateStatus() {
    // The lock is already released when the hook runs, since UpdateStatusLua returns a finished
    // string.
    if (OnlineServiceHooks.QueueLua) OnlineServiceHooks.QueueLua(UpdateStatusLua());
}

bool WeAreUpdated() {
    std::lock_guard g(StatusLock);
    return WeAreUptodate;
}

std::string GetLatestVersionAsString() {
    std::lock_guard g(StatusLock);
    return std::to_string(LatestVersion[0]) + "." + std::to_string(LatestVersion[1]) + "." +
           std::to_string(LatestVersion[2]) + "." + std::to_string(LatestVersion[3]);
}

void ResetUpdateStatus() {
    std::lock_guard g(StatusLock);
    LatestVersion = {};
    WeAreUptodate = true;
}

} // namespace kelm

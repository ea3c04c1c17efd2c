// Workshop synchronisation; see workshop_sync.h.
#include "tools/launcher/workshop_sync.h"

#include "core/text/ini_file.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "platform/confined_copy.h"
#include "platform/path.h"
#include "tools/launcher/launcher_programs.h"
#include "tools/launcher/steam_tool.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <lua5.2/lua.hpp>
#include <mutex>
#include <thread>

namespace kelm {

namespace {

namespace fs = std::filesystem;

// Copies subscribed items into the launcher's mods folder in small steps that the scripts call
// for. WorkshopDoSync starts the wrapper, fills the shared TWorkshopManager and enables the job;
// each WorkshopJobStep then waits for a download, checks one item or copies one, until none is
// open. Files are copied on a second thread, while Lua runs only on the main one. This flag keeps
// the caller's wish from the start to FinishSync, which may come many steps later.
bool launchAfter = false;
// True from the query's start until the first answer; WorkshopDoSync waits on it for a limited
// number of rounds.
bool queryPending = false;
// Set while a synchronisation starts or an item is copied: the window's messages are pumped
// then, and a script reached through them must not start another one inside it.
bool busy = false;

// Clears the flag on every way out of a scope. It sets false rather than the earlier value, so
// scopes must not be nested; the functions that make one return first if busy is already set.
class TBusy {
public:
    TBusy() { busy = true; }
    ~TBusy() { busy = false; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
};

// Deep enough for any mod; a deeper tree is not walked further.
constexpr int kMaxDepth = 64;

// Decides whether one part of an item's path may be used as a file name. Dots, separators and
// empty names are refused because they could lead out of the mod's folder.
bool PlainItemName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Compared as unsigned, because bytes above 127, as in UTF-8 names, can be negative as
        // char and would then count as control characters.
        const auto b = static_cast<unsigned char>(c);
        return b < 32 || b == 127 || platform::IsPathSeparator(c);
    });
}

std::string JoinPath(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& c : path)
        text += (text.empty() ? "" : "/") + c;
    return text;
}

// Depth-first walk. path is one shared stack of names relative to the item's folder: each entry is
// pushed before use and popped after, so it is unchanged on return. A folder that cannot be read
// adds what was read up to the error.
void Walk(const fs::path& folder, std::vector<std::string>& path, int depth, TCopyList& list) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    // Directory order is unspecified; sorting makes the copying order, the progress figures and
    // the first error reported the same on each run.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const fs::directory_entry& e : entries) {
        path.push_back(e.path().filename().string());
        // The status of the entry itself, not of a link's target: a link is then neither folder
        // nor regular file and is passed over, without even being listed as refused.
        const fs::file_status status = e.symlink_status(ec);
        if (fs::is_directory(status)) {
            if (depth < kMaxDepth) Walk(e.path(), path, depth + 1, list);
        } else if (fs::is_regular_file(status)) {
            if (const auto target = WorkshopTarget(path)) {
                const uint64_t size = e.file_size(ec);
                if (list.Files.size() == list.Files.capacity())
                    list.Files.reserve(list.Files.size() + 1000);
                // A file whose size cannot be read stays in the list with size 0; only the byte
                // figures suffer.
                list.Files.push_back({path, *target, ec ? 0 : size});
                list.TotalBytes += ec ? 0 : size;
            } else {
                list.Refused.push_back(JoinPath(path));
            }
        }
        path.pop_back();
    }
}

std::string CopyProgressText(uint64_t copied, uint64_t count, uint64_t bytes, uint64_t total) {
    return "FROMDLL_COPY({progress=" + std::to_string(copied) + ",count=" + std::to_string(count) +
           ",MB=" + BridgeQuote(FormatSize(bytes)) + ",CLMB=" + BridgeQuote(FormatSize(total)) +
           "});";
}

// The copy of one item's files, on a thread of its own. It never runs Lua: each progress text
// waits until the main thread has run it.
class TWSCopyThread {
public:
    // The list is held by reference and must outlive the thread; CopyItem declares it before the
    // thread object, so it is destroyed after it.
    TWSCopyThread(const TCopyList& list, std::string source, std::string destination)
        : FList(list), FSource(std::move(source)), FDestination(std::move(destination)) {
        // Started in the body, when all members exist; Work uses them at once.
        FThread = std::thread([this] { Work(); });
    }
    // Joining waits for Work to end, and Work waits for each report to be cleared. The owner
    // therefore has to keep answering ProgressWaiting until Finished is true, or this would wait
    // for ever.
    ~TWSCopyThread() {
        if (FThread.joinable()) FThread.join();
    }
    TWSCopyThread(const TWSCopyThread&) = delete;
    TWSCopyThread& operator=(const TWSCopyThread&) = delete;

    bool Finished() const { return FFinished.load(); }
    bool ProgressWaiting() const { return FWaiting.load(); }
    std::string ProgressText() {
        std::lock_guard lock(FTextLock);
        return FText;
    }
    // Lets the copying go on. To be called after the text has been fetched, because the next
    // report overwrites it.
    void ClearWaiting() { FWaiting.store(false); }
    // Valid once finished.
    uint64_t Failures() const { return FFailures; }
    const std::string& FirstError() const { return FFirstError; }

private:
    void Work() {
        const uint64_t count = FList.Files.size();
        // One hundredth of the files, rounded up, so even large items give fewer than 100 reports.
        // With 251 files it is 3 and a report comes every 4 files; with 3 files it is 1 and the
        // single report comes at the second.
        const uint64_t step = (count + 99) / 100;
        uint64_t copied = 0;
        uint64_t bytes = 0;
        uint64_t lastReport = 0;
        for (const TCopyFile& file : FList.Files) {
            std::string why;
            if (platform::CopyFileConfined(FSource, file.Path, FDestination, file.Target, &why) !=
                platform::ConfinedCopyResult::Copied) {
                // A failure does not stop the copying; the first one is kept for the message and
                // the rest are only counted.
                if (FFailures++ == 0) FFirstError = JoinPath(file.Path) + ": " + why;
            }
            // Failed files count as well, with their listed sizes, so the figures show how far the
            // list is worked through, not what was written.
            ++copied;
            bytes += file.Size;
            if (copied - lastReport > step) {
                {
                    std::lock_guard lock(FTextLock);
                    FText = CopyProgressText(copied, count, bytes, FList.TotalBytes);
                }
                // Raised after the text is complete, so the main thread never fetches a half-made
                // report; the loop below then holds the copying until it is cleared.
                FWaiting.store(true);
                while (FWaiting.load())
                    platform::Sleep(1);
                lastReport = copied;
            }
        }
        // Comes last: once the main thread sees it, FFailures and FFirstError are final and can be
        // read without a lock.
        FFinished.store(true);
    }

    const TCopyList& FList;
    const std::string FSource;
    const std::string FDestination;
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FWaiting{false};
    std::mutex FTextLock;
    std::string FText;
    uint64_t FFailures = 0;
    std::string FFirstError;
    std::thread FThread;
};

void Pump() {
    BridgePumpMessages();
}

// The timers go off first and the messages are pumped, so that the scripts can react before the
// pause. Then either the game is started or the scripts are told of the end, never both.
void FinishSync() {
    BridgeRunLua("FROMDLL_JOBENABLE(false);");
    BridgeRunLua("FROMDLL_MONITORENABLE(false);");
    Pump();
    platform::Sleep(1000);
    if (launchAfter)
        LaunchSelectedGame();
    else
        BridgeRunLua("FROMDLL_WSEND();");
}

void StopAndFinish() {
    SteamToolStop();
    FinishSync();
}

// The first answer ends the wait, whichever item it is for. The index comes from outside and is
// checked against the list, so an answer for an unknown item changes no title.
void QueryResult(const uint8_t*, uint32_t index, const char* title) {
    queryPending = false;
    TWorkshopManager& m = WorkshopManager();
    if (index < uint32_t(m.ItemCount)) m.Items[index].Title = title ? title : "";
}

// The wrapper does not say which download ended. The flag only lets WorkshopJobStep go on, and
// CheckItem then reads the item's state anew.
void DownloadEnded() {
    WorkshopManager().Downloading = false;
}

uint32_t RefreshItem(int32_t a) {
    TWorkshopManager& m = WorkshopManager();
    TSubscribedData& item = m.Items[size_t(a)];
    item.State = QVSteam_GetItemState(m.ItemIds[size_t(a)]);
    // Ready means installed with no update outstanding: state 5 is ready, 13 (with the update bit
    // 8) is not.
    item.Ready = (item.State & ItemInstalled) && !(item.State & ItemNeedsUpdate);
    // State 0 means the wrapper knows nothing of the item. Both flags are set so that the job
    // counts it as finished instead of coming back to it.
    if (item.State == 0) item.Done = item.Ready = true;
    // Ends the progress display once the item is no longer downloading or waiting to.
    if (m.Monitored >= 0 && !(item.State & (ItemDownloading | ItemDownloadPending))) {
        m.Monitored = -1;
        BridgeRunLua("FROMDLL_MONITORENABLE(false);");
    }
    return item.State;
}

void RunState(const std::string& text) {
    BridgeRunLua("FROMDLL_WSSTATE(" + BridgeQuote(text) + ");");
}

// Shows the item's state and sees to its update. State 13 gives
// "Subscribed,Installed,NeedsUpdate". If the refresh has just made the item ready, nothing more
// happens here and the next job step copies it.
void CheckItem(int32_t a) {
    TWorkshopManager& m = WorkshopManager();
    const uint32_t s = RefreshItem(a);
    static constexpr std::pair<uint32_t, const char*> kNames[] = {
        {ItemSubscribed, "Subscribed"},   {ItemLegacy, "LegacyItem"},
        {ItemInstalled, "Installed"},     {ItemNeedsUpdate, "NeedsUpdate"},
        {ItemDownloading, "Downloading"}, {ItemDownloadPending, "DownloadPending"}};
    std::string names;
    for (const auto& [bit, name] : kNames)
        if (s & bit) names += (names.empty() ? "" : ",") + std::string(name);
    RunState(s == 0 ? "None" : names);
    if (!(s & ItemNeedsUpdate)) return;
    // A download already under way is only watched. Downloading stays unset, so later job steps
    // look at the state again instead of waiting for the callback.
    if (s & (ItemDownloading | ItemDownloadPending)) {
        m.Monitored = a;
        BridgeRunLua("FROMDLL_MONITORENABLE(true);");
    } else {
        // If the request is refused the flag stays false, and the next job step comes back to this
        // item.
        m.Downloading = QVSteam_DownloadItem(m.ItemIds[size_t(a)], true);
        // The download the library asked for is the one whose progress shows.
        if (m.Downloading) {
            m.Monitored = a;
            BridgeRunLua("FROMDLL_MONITORENABLE(true);");
        }
    }
}

// The whole text must be a decimal number that fits 64 bits. A missing key, an empty text, "12x"
// or an overflow all give 0, so a damaged entry leads to a new copy of an item with other figures.
uint64_t IniNumber(const TIniFile& ini, const std::string& section, const char* key) {
    const std::string text = ini.ReadString(section, key, "0");
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Copies one ready item or finds it already known. It either sets Done or leaves the item open, so
// that the next job step picks it again.
void CopyItem(int32_t a) {
    TWorkshopManager& m = WorkshopManager();
    TSubscribedData& item = m.Items[size_t(a)];
    const uint64_t id = m.ItemIds[size_t(a)];
    RunState("copying");
    uint64_t size = 0;
    uint32_t time = 0;
    std::string folder;
    const bool installed = QVSteam_GetItemInstallInfo(id, size, folder, time);
    TIniFile ini(Launcher.LauncherDir + "workshop.ini");
    const std::string section = std::to_string(id);
    // Both figures must match those written after the last full copy; a new time with the same
    // size is enough to copy again. The files in the mods folder are not looked at.
    if (installed && IniNumber(ini, section, "Size") == size &&
        IniNumber(ini, section, "Time") == time) {
        item.Done = true;
        RunState("");
        return;
    }
    std::string error;
    // The order matters: the folder is only filled in if the item is installed, and a relative
    // path would be looked up in the current directory.
    if (!installed || !platform::IsAbsolutePath(folder) || !fs::is_directory(folder))
        error = "no installed copy";
    if (error.empty()) {
        const TCopyList list = BuildCopyList(folder);
        BridgeRunLua("FROMDLL_COPY_START(); " +
                     CopyProgressText(0, list.Files.size(), 0, list.TotalBytes));
        Pump();
        TWSCopyThread thread(list, folder, Launcher.LauncherDir);
        // The main thread runs the waiting texts and pumps the window's messages while the other
        // thread copies. Scripts reached that way find busy set and cannot start a second copy.
        while (!thread.Finished()) {
            if (thread.ProgressWaiting()) {
                BridgeRunLua(thread.ProgressText());
                platform::Sleep(1);
                // Only after the script has run, so the copying thread cannot get ahead of what is
                // shown.
                thread.ClearWaiting();
            }
            Pump();
            platform::Sleep(1);
        }
        if (thread.Failures() > 0) error = thread.FirstError();
        BridgeRunLua("FROMDLL_COPY_END();");
    }
    // Size and time are written only when no file failed. After a partial copy workshop.ini keeps
    // its old entry, or none, and the whole item is copied again.
    if (error.empty()) {
        ini.WriteString(section, "Size", std::to_string(size));
        ini.WriteString(section, "Time", std::to_string(time));
        item.Done = true;
        return;
    }
    // Not remembered as copied: tried again at the next step, and after the last try left for
    // the next synchronisation.
    if (++m.FailedCopies[size_t(a)] >= kWorkshopCopyTries) {
        item.Done = true;
        RunState("Copy failed: " + error);
    }
}

// The result tells the script whether further steps are needed.
int L_DLL_SYNC_JOBTIMER(lua_State* L) {
    lua_pushboolean(L, WorkshopJobStep());
    return 1;
}

int L_DLL_SYNC_MONITORTIMER(lua_State*) {
    WorkshopMonitorStep();
    return 0;
}

int L_DLL_SYNC_DOWORKSHOP(lua_State* L) {
    // A missing argument or nil counts as false, so the game is then not started afterwards.
    WorkshopDoSync(lua_toboolean(L, 1) != 0);
    return 0;
}

} // namespace

// Negative counts become 0. Entries that remain in Items keep their flags, which is why
// WorkshopDoSync sets them afterwards, while the failure counts always start again at 0.
void TWorkshopManager::Resize(int32_t count) {
    ItemCount = std::max(count, 0);
    ItemIds.resize(size_t(ItemCount));
    Items.resize(size_t(ItemCount));
    FailedCopies.assign(size_t(ItemCount), 0);
}

TWorkshopManager& WorkshopManager() {
    static TWorkshopManager manager;
    return manager;
}

TCopyList BuildCopyList(const std::string& root) {
    TCopyList list;
    std::vector<std::string> path;
    Walk(fs::path(root), path, 0, list);
    return list;
}

// Maps a path inside the item to its place in the game folder, or to nothing if it must not be
// copied. {"MODS", "Demo", "a.txt"} becomes {"mods", "Demo", "a.txt"}; only the first part is
// changed.
std::optional<std::vector<std::string>> WorkshopTarget(const std::vector<std::string>& path) {
    if (path.size() < 2 || !std::all_of(path.begin(), path.end(), PlainItemName)) return {};
    if (platform::AsciiLower(path[0]) != "mods") return {};
    const std::string ext = platform::AsciiLower(platform::FileExtension(path.back()));
    if (ext == ".exe" || ext == ".dll") return {};
    // Directly under Mods only a mod's .ini is taken. The name without its four last characters
    // must be plain too: "demo.ini" leaves "demo", while "..ini" leaves "." and is refused. The
    // extension is tested first, so the subtraction cannot go below zero.
    if (path.size() == 2 &&
        (ext != ".ini" || !PlainItemName(path[1].substr(0, path[1].size() - 4))))
        return {};
    std::vector<std::string> target = path;
    target[0] = "mods";
    return target;
}

// Divides first and rounds once at the end. In the default rounding mode halves go to the even
// number: 1536 gives 1.5 and "2 KiB", 2560 gives 2.5 and also "2 KiB".
std::string FormatSize(uint64_t bytes) {
    static constexpr const char* kUnits[] = {"B",   "KiB", "MiB", "GiB", "TiB",
                                             "PiB", "EiB", "ZiB", "YiB"};
    auto q = static_cast<double>(bytes);
    size_t unit = 0;
    while (q >= 1024 && unit < 8) {
        q /= 1024;
        ++unit;
    }
    return std::to_string(static_cast<uint64_t>(std::nearbyint(q))) + " " + kUnits[unit];
}

void WorkshopDoSync(bool launchAfterwards) {
    // A call that arrives through pumped messages is dropped, together with its wish to start the
    // game.
    if (busy) return;
    const TBusy scope;
    BridgeRunLua("FROMDLL_COPY_END();FROMDLL_JOBENABLE(false);FROMDLL_MONITORENABLE(false);"
                 "FROMDLL_WSPROGRESS({progress=0,count=0,mod=\"\",modid=0});"
                 "FROMDLL_WSSTATE(\"Loading Workshop\")");
    Pump();
    platform::Sleep(50);
    Pump();
    launchAfter = launchAfterwards;
    TWorkshopManager& m = WorkshopManager();
    if (SteamToolIsStarted()) {
        SteamToolStop();
        // The stopped wrapper will not report the end of its download; a flag left set would make
        // the job wait for it.
        m.Downloading = false;
    }
    // A job step that comes after a start that found nothing has nothing left to do.
    m.Resize(0);
    if (!SteamToolStart(Launcher.LauncherDir, true)) return StopAndFinish();
    // The first size makes room for the ids, limited because ItemCount is a signed 32-bit number.
    // The next call reports how many were really written, and the list is cut to that.
    m.Resize(int32_t(std::min<uint32_t>(QVSteam_GetNumSubscribedItems(), INT32_MAX)));
    if (m.ItemCount == 0) return StopAndFinish();
    m.Resize(int32_t(QVSteam_GetSubscribedItems(m.ItemIds.data(), uint32_t(m.ItemCount))));
    if (m.ItemCount == 0) return StopAndFinish();
    for (TSubscribedData& item : m.Items)
        item.Title.clear();
    // Set before the request, so that an answer cannot be overwritten by it. If the request is
    // refused, the wait is skipped and the titles stay empty.
    queryPending = true;
    QVSteam_SetCallback_UGCQuery(QueryResult);
    if (QVSteam_UGC_QueryDetailsRequest(m.ItemIds.data(), uint32_t(m.ItemCount))) {
        Pump();
        platform::Sleep(10);
        Pump();
        // At most 100 rounds of 10 ms, about a second. Titles are only for display, so the
        // synchronisation goes on without them.
        for (int i = 0; i < 100 && queryPending; ++i) {
            SteamToolRunCallbacks();
            Pump();
            platform::Sleep(10);
            Pump();
        }
    }
    Pump();
    platform::Sleep(100);
    Pump();
    QVSteam_SetCallback_DownloadItemResult(DownloadEnded);
    // Every item starts as not done, even those known from workshop.ini; CopyItem finds those out
    // and passes over them.
    for (size_t i = 0; i < m.Items.size(); ++i) {
        TSubscribedData& item = m.Items[i];
        item.State = QVSteam_GetItemState(m.ItemIds[i]);
        item.Ready = (item.State & ItemInstalled) && !(item.State & ItemNeedsUpdate);
        item.Done = false;
    }
    // Comes last, when the list and flags are complete, because the scripts may call job steps
    // from here on.
    BridgeRunLua("FROMDLL_JOBENABLE(true);");
}

// Does at most one thing for one item and returns true while there is more to do. An item that
// needs an update takes several calls: ask for the download, wait, check again, copy.
bool WorkshopJobStep() {
    // True keeps the caller stepping; the work in hand will have moved on by the next call.
    if (busy) return true;
    TWorkshopManager& m = WorkshopManager();
    // The end of a download arrives through the wrapper's callbacks, which run on this thread.
    if (m.Downloading) SteamToolRunCallbacks();
    // Tested again, since the callbacks just run may have ended the download; the same step then
    // continues with the item.
    if (m.Downloading) return true;
    BridgeRunLua("FROMDLL_JOBENABLE(false);");
    // Both flags are needed: an item can be ready but not yet copied, or be copied and then not
    // ready.
    const auto open = [](const TSubscribedData& item) { return !(item.Done && item.Ready); };
    const auto first = std::find_if(m.Items.begin(), m.Items.end(), open);
    if (first == m.Items.end()) {
        SteamToolStop();
        FinishSync();
        return false;
    }
    const auto a = int32_t(first - m.Items.begin());
    const auto finished = std::count_if(m.Items.begin(), m.Items.end(),
                                        [&](const TSubscribedData& item) { return !open(item); });
    BridgeRunLua("FROMDLL_WSPROGRESS({progress=" + std::to_string(finished) +
                 ",count=" + std::to_string(m.ItemCount) + ",mod=" + BridgeQuote(first->Title) +
                 ",modid=" + std::to_string(m.ItemIds[size_t(a)]) + "});");
    const TBusy scope;
    // Ready items are copied, the others have their state read again. Ready may be set in
    // CheckItem, and the copy then follows in the next step.
    if (first->Ready)
        CopyItem(a);
    else
        CheckItem(a);
    return true;
}

void WorkshopMonitorStep() {
    const TWorkshopManager& m = WorkshopManager();
    uint64_t done = 0;
    uint64_t total = 0;
    // Monitored can outlast the list it was set for, because Resize does not touch it; the upper
    // bound keeps such an index from being used. With no download under way nothing is reported.
    if (m.Monitored < 0 || m.Monitored >= m.ItemCount ||
        !QVSteam_GetItemDownloadInfo(m.ItemIds[size_t(m.Monitored)], done, total))
        return;
    BridgeRunLua("FROMDLL_MONITORINFO({count=" + std::to_string(total) +
                 ",progress=" + std::to_string(done) + "});");
}

// The order of these lines is the order in which the registry lists the names, and a test expects
// them first and in this order.
void AddWorkshopFunctions(TLuaFuncRegistry& registry) {
    registry.Add("DLL_SYNC_JOBTIMER", L_DLL_SYNC_JOBTIMER);
    registry.Add("DLL_SYNC_MONITORTIMER", L_DLL_SYNC_MONITORTIMER);
    registry.Add("DLL_SYNC_DOWORKSHOP", L_DLL_SYNC_DOWORKSHOP);
}

} // namespace kelm

// The Steam wrapper binding; see steam_tool.h.
#include "tools/launcher/steam_tool.h"

#include "platform/library.h"
#include "platform/path.h"

#include <algorithm>
#include <array>
#include <memory>

namespace kelm {

// Keeps one wrapper library loaded with one table of its entry points, and lets an operation
// through only while the wrapper is started. SteamToolStart opens the library, fills the table and
// raises the started flag when Init answers 1; a failed start leaves the table empty again. The
// functions after it test the flag and their own slot before calling, so a missing library or
// export turns into 0, false or no call. SteamToolStop takes the same state down in a fixed order:
// flag, Shutdown, table, library.
TQVSteamTool QVSteamTool;

namespace {

// Owns the library that the pointers in QVSteamTool lead into, so a slot may be called only while
// this is held.
std::unique_ptr<platform::SharedLibrary> wrapper;
// True from an Init that answered 1 until SteamToolStop; a filled slot alone does not mean the
// wrapper is running.
bool started = false;

void NoStatistics() {}
void NoPersonaChange(uint64_t, int32_t) {}

// F is deduced from the slot, so the declaration in TQVSteamTool decides the signature the export
// is called with. The library must be open.
template <class F> void Bind(F& slot, const char* name) {
    slot = wrapper->Function<F>(name);
}

void BindAll() {
    TQVSteamTool& s = QVSteamTool;
    Bind(s.Init, "QVSteam_Init");
    Bind(s.Shutdown, "QVSteam_Shutdown");
    Bind(s.RunCallbacks, "QVSteam_RunCallbacks");
    Bind(s.GetUserName, "QVSteam_GetUserName");
    Bind(s.SetCallback, "QVSteam_SetCallback");
    Bind(s.SetCallback_PersonaStateChange, "QVSteam_SetCallback_PersonaStateChange");
    Bind(s.SetCallback_UGCCreate, "QVSteam_SetCallback_UGCCreate");
    Bind(s.SetCallback_UGCSubmit, "QVSteam_SetCallback_UGCSubmit");
    Bind(s.UGC_CreateItem, "QVSteam_UGC_CreateItem");
    Bind(s.UGC_StartItemUpdate, "QVSteam_UGC_StartItemUpdate");
    Bind(s.UGC_SetItemTitle, "QVSteam_UGC_SetItemTitle");
    Bind(s.UGC_SetItemDescription, "QVSteam_UGC_SetItemDescription");
    Bind(s.UGC_SetItemVisibility, "QVSteam_UGC_SetItemVisibility");
    Bind(s.UGC_SetItemContent, "QVSteam_UGC_SetItemContent");
    Bind(s.UGC_SetItemPreview, "QVSteam_UGC_SetItemPreview");
    Bind(s.UGC_SubmitItemUpdate, "QVSteam_UGC_SubmitItemUpdate");
    Bind(s.UGC_GetItemUpdateProgress, "QVSteam_UGC_GetItemUpdateProgress");
    Bind(s.GetNumSubscribedItems, "QVSteam_GetNumSubscribedItems");
    Bind(s.GetSubscribedItems, "QVSteam_GetSubscribedItems");
    Bind(s.GetItemState, "QVSteam_GetItemState");
    Bind(s.GetItemDownloadInfo, "QVSteam_GetItemDownloadInfo");
    Bind(s.DownloadItem, "QVSteam_DownloadItem");
    Bind(s.SetCallback_DownloadItemResult, "QVSteam_SetCallback_DownloadItemResult");
    Bind(s.GetItemInstallInfo, "QVSteam_GetItemInstallInfo");
    Bind(s.UGC_QueryDetailsRequest, "QVSteam_UGC_QueryDetailsRequest");
    Bind(s.SetCallback_UGCQuery, "QVSteam_SetCallback_UGCQuery");
    Bind(s.ActivateGameOverlayToWebPage, "QVSteam_ActivateGameOverlayToWebPage");
}

// The table is emptied before the library is freed, so no slot is left pointing into unloaded
// code.
void Unload() {
    QVSteamTool = TQVSteamTool{};
    wrapper.reset();
}

} // namespace

bool SteamToolStart(const std::string& folder, bool requireSteamApi) {
    // A repeated start keeps the running wrapper, whatever folder or requirement it names.
    if (started) return true;
    if (requireSteamApi && !platform::FileExists(folder + kSteamApiFile)) return false;
    Unload();
    wrapper = platform::SharedLibrary::Open(platform::ResolvePath(folder + kSteamWrapperFile));
    if (!wrapper) return false;
    BindAll();
    // A missing Init stops at the && and counts as a failed start, like an answer other than 1.
    started = QVSteamTool.Init && QVSteamTool.Init() == 1;
    if (!started) {
        Unload();
        return false;
    }
    // These registrations are optional: a wrapper lacking the exports still counts as started.
    if (QVSteamTool.SetCallback) {
        QVSteamTool.SetCallback(NoStatistics, 0);
        QVSteamTool.SetCallback(NoStatistics, 1);
    }
    if (QVSteamTool.SetCallback_PersonaStateChange)
        QVSteamTool.SetCallback_PersonaStateChange(NoPersonaChange);
    return true;
}

bool SteamToolIsStarted() {
    return started;
}

void SteamToolStop() {
    const bool was = started;
    // The flag falls before Shutdown runs, so an operation called from within Shutdown already
    // answers as not started. The old value is kept because Shutdown is called only after a
    // successful Init.
    started = false;
    if (was && QVSteamTool.Shutdown) QVSteamTool.Shutdown();
    Unload();
}

void SteamToolRunCallbacks() {
    if (started && QVSteamTool.RunCallbacks) QVSteamTool.RunCallbacks();
}

uint32_t QVSteam_GetNumSubscribedItems() {
    return started && QVSteamTool.GetNumSubscribedItems ? QVSteamTool.GetNumSubscribedItems() : 0;
}

uint32_t QVSteam_GetSubscribedItems(uint64_t* ids, uint32_t capacity) {
    if (!started || !QVSteamTool.GetSubscribedItems || capacity == 0) return 0;
    // Cuts the wrapper's count to the array's size: an answer of 12 with a capacity of 10 returns
    // 10.
    return std::min(QVSteamTool.GetSubscribedItems(ids, capacity), capacity);
}

uint32_t QVSteam_GetItemState(uint64_t id) {
    return started && QVSteamTool.GetItemState ? QVSteamTool.GetItemState(id) : 0;
}

bool QVSteam_GetItemDownloadInfo(uint64_t id, uint64_t& done, uint64_t& total) {
    done = total = 0;
    return started && QVSteamTool.GetItemDownloadInfo &&
           QVSteamTool.GetItemDownloadInfo(id, &done, &total);
}

bool QVSteam_DownloadItem(uint64_t id, bool highPriority) {
    return started && QVSteamTool.DownloadItem && QVSteamTool.DownloadItem(id, highPriority);
}

void QVSteam_SetCallback_DownloadItemResult(void (*procedure)()) {
    // A procedure given before the start is dropped, not remembered, so register after
    // SteamToolStart.
    if (started && QVSteamTool.SetCallback_DownloadItemResult)
        QVSteamTool.SetCallback_DownloadItemResult(procedure);
}

bool QVSteam_GetItemInstallInfo(uint64_t id, uint64_t& sizeOnDisk, std::string& folder,
                                uint32_t& timeStamp) {
    sizeOnDisk = 0;
    timeStamp = 0;
    folder.clear();
    if (!started || !QVSteamTool.GetItemInstallInfo) return false;
    std::array<char, 256> buffer{};
    // The wrapper is told 255 of the 256 bytes; the last one stays free for the closing zero, even
    // when the text fills all 255.
    if (!QVSteamTool.GetItemInstallInfo(id, &sizeOnDisk, buffer.data(), 255, &timeStamp))
        return false;
    buffer[255] = 0;
    folder = buffer.data();
    return true;
}

bool QVSteam_UGC_QueryDetailsRequest(const uint64_t* ids, uint32_t count) {
    return started && QVSteamTool.UGC_QueryDetailsRequest &&
           QVSteamTool.UGC_QueryDetailsRequest(ids, count);
}

void QVSteam_SetCallback_UGCQuery(void (*procedure)(const uint8_t* ignored, uint32_t index,
                                                    const char* title)) {
    if (started && QVSteamTool.SetCallback_UGCQuery) QVSteamTool.SetCallback_UGCQuery(procedure);
}

} // namespace kelm

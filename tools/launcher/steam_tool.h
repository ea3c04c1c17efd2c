// The binding to the outside Steam wrapper library, "libQVSteam.so" in the program folder,
// loaded by name only when asked and looked up export by export (C calling convention, ids and
// handles unsigned 64-bit, texts zero-terminated UTF-8). Without the wrapper, or with a wrapper
// whose start fails, every operation answers as "not started" and the program runs on.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The wrapper's file and the Steam library the launcher requires beside its host.
constexpr const char* kSteamWrapperFile = "libQVSteam.so";
constexpr const char* kSteamApiFile = "libsteam_api.so";

// Item state bits of QVSteam_GetItemState.
enum TSteamItemState : uint32_t {
    ItemSubscribed = 1,
    ItemLegacy = 2,
    ItemInstalled = 4,
    ItemNeedsUpdate = 8,
    ItemDownloading = 16,
    ItemDownloadPending = 32,
};

struct TQVSteamTool {
    int32_t (*Init)() = nullptr;
    void (*Shutdown)() = nullptr;
    void (*RunCallbacks)() = nullptr;
    const char* (*GetUserName)() = nullptr;
    void (*SetCallback)(void (*procedure)(), int32_t kind) = nullptr;
    void (*SetCallback_PersonaStateChange)(void (*procedure)(uint64_t id, int32_t flags)) = nullptr;
    void (*SetCallback_UGCCreate)(void (*procedure)(uint64_t id, int32_t result)) = nullptr;
    void (*SetCallback_UGCSubmit)(void (*procedure)(int32_t result)) = nullptr;
    bool (*UGC_CreateItem)() = nullptr;
    uint64_t (*UGC_StartItemUpdate)(uint64_t id) = nullptr;
    bool (*UGC_SetItemTitle)(uint64_t handle, const char* text) = nullptr;
    bool (*UGC_SetItemDescription)(uint64_t handle, const char* text) = nullptr;
    bool (*UGC_SetItemVisibility)(uint64_t handle, int32_t visibility) = nullptr;
    bool (*UGC_SetItemContent)(uint64_t handle, const char* folder) = nullptr;
    bool (*UGC_SetItemPreview)(uint64_t handle, const char* file) = nullptr;
    bool (*UGC_SubmitItemUpdate)(uint64_t handle, const char* changeNote) = nullptr;
    int32_t (*UGC_GetItemUpdateProgress)(uint64_t handle, uint64_t* processed,
                                         uint64_t* total) = nullptr;
    uint32_t (*GetNumSubscribedItems)() = nullptr;
    uint32_t (*GetSubscribedItems)(uint64_t* ids, uint32_t capacity) = nullptr;
    uint32_t (*GetItemState)(uint64_t id) = nullptr;
    bool (*GetItemDownloadInfo)(uint64_t id, uint64_t* done, uint64_t* total) = nullptr;
    bool (*DownloadItem)(uint64_t id, bool highPriority) = nullptr;
    void (*SetCallback_DownloadItemResult)(void (*procedure)()) = nullptr;
    bool (*GetItemInstallInfo)(uint64_t id, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                               uint32_t* timeStamp) = nullptr;
    bool (*UGC_QueryDetailsRequest)(const uint64_t* ids, uint32_t count) = nullptr;
    void (*SetCallback_UGCQuery)(void (*procedure)(const uint8_t* ignored, uint32_t index,
                                                   const char* title)) = nullptr;
    void (*ActivateGameOverlayToWebPage)(const char* url) = nullptr;
};

// The entry points of the loaded wrapper (all empty while none is loaded).
extern TQVSteamTool QVSteamTool;

// Starts the wrapper from the folder (with its trailing separator). With requireSteamApi, as the
// launcher library asks, a folder without the Steam library is "not started" before the wrapper
// is even looked at. True when the wrapper's Init exists and answered 1.
bool SteamToolStart(const std::string& folder, bool requireSteamApi);
bool SteamToolIsStarted();
// Clears the started flag, then the wrapper's Shutdown; the library is freed.
void SteamToolStop();
void SteamToolRunCallbacks();

// The operations the launcher uses, each "nothing" while the wrapper is not started.
uint32_t QVSteam_GetNumSubscribedItems();
// The subscribed item ids, at most `capacity`; the number filled.
uint32_t QVSteam_GetSubscribedItems(uint64_t* ids, uint32_t capacity);
// The item's state bits (TSteamItemState); 0 while not started.
uint32_t QVSteam_GetItemState(uint64_t id);
// Bytes downloaded and in all of the item's running download; false when there are no figures.
bool QVSteam_GetItemDownloadInfo(uint64_t id, uint64_t& done, uint64_t& total);
// True when the download was started.
bool QVSteam_DownloadItem(uint64_t id, bool highPriority);
void QVSteam_SetCallback_DownloadItemResult(void (*procedure)());
// Where the item is installed, its size on disk and its time stamp; false when Steam tells
// nothing. The folder is the wrapper's text of at most 255 bytes, cut at its end.
bool QVSteam_GetItemInstallInfo(uint64_t id, uint64_t& sizeOnDisk, std::string& folder,
                                uint32_t& timeStamp);
// Asks for the items' details (the titles arrive through the query procedure); true when sent.
bool QVSteam_UGC_QueryDetailsRequest(const uint64_t* ids, uint32_t count);
void QVSteam_SetCallback_UGCQuery(void (*procedure)(const uint8_t* ignored, uint32_t index,
                                                    const char* title));

} // namespace kelm

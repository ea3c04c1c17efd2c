// A stand-in for the outside Steam wrapper: it starts when KELM_TEST_STEAM_INIT is "1" and
// reports as many subscribed items as KELM_TEST_SUBSCRIBED says; it counts its shutdowns.
//
// With KELM_TEST_WORKSHOP naming a file, the subscribed items are that file's lines, read at each
// start: id, state bits, size on disk, time stamp, install folder and title, separated by tabs.
// A details query answers every title at the next RunCallbacks (none when KELM_TEST_QUERY_SILENT
// is "1"). A download takes three RunCallbacks: during it the item is downloading with figures
// of 100 bytes a round out of 300; at its end the item is installed and up to date and the
// download procedure is called. Downloads asked for are written, one a line, to the file named
// by KELM_TEST_STEAM_RECORD.
//
// Uploads: the user is "Tester". A created item (id 777000) is answered at the next
// RunCallbacks with the result KELM_TEST_UGC_CREATE_RESULT (default 1); a submitted update is
// answered at the second RunCallbacks after it with KELM_TEST_UGC_SUBMIT_RESULT (default 1), and
// reports stage 3, 40 of 160 bytes, until then. Every upload call is recorded as above.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define WRAPPER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int shutdowns = 0;

struct Item {
    uint64_t id = 0;
    uint32_t state = 0;
    uint64_t size = 0;
    uint32_t time = 0;
    std::string folder;
    std::string title;
    int downloadRounds = 0;
};
std::vector<Item> items;
bool queried = false;
void (*queryProcedure)(const uint8_t*, uint32_t, const char*) = nullptr;
void (*downloadProcedure)() = nullptr;

bool Env(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '1';
}

void LoadItems() {
    items.clear();
    const char* file = std::getenv("KELM_TEST_WORKSHOP");
    if (!file) return;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, '\t');)
            fields.push_back(f);
        if (fields.size() < 6) continue;
        Item item;
        item.id = std::strtoull(fields[0].c_str(), nullptr, 10);
        item.state = uint32_t(std::strtoul(fields[1].c_str(), nullptr, 10));
        item.size = std::strtoull(fields[2].c_str(), nullptr, 10);
        item.time = uint32_t(std::strtoul(fields[3].c_str(), nullptr, 10));
        item.folder = fields[4];
        item.title = fields[5];
        items.push_back(item);
    }
}

Item* Find(uint64_t id) {
    for (Item& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

void Record(const std::string& line) {
    const char* path = std::getenv("KELM_TEST_STEAM_RECORD");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

} // namespace

WRAPPER_EXPORT int32_t QVSteam_Init() {
    LoadItems();
    queried = false;
    return Env("KELM_TEST_STEAM_INIT") ? 1 : 0;
}

WRAPPER_EXPORT void QVSteam_Shutdown() {
    ++shutdowns;
}

WRAPPER_EXPORT int32_t QVSteam_TestShutdowns() {
    return shutdowns;
}

WRAPPER_EXPORT uint32_t QVSteam_GetNumSubscribedItems() {
    if (std::getenv("KELM_TEST_WORKSHOP")) return uint32_t(items.size());
    const char* v = std::getenv("KELM_TEST_SUBSCRIBED");
    return v ? static_cast<uint32_t>(std::atoi(v)) : 0;
}

WRAPPER_EXPORT uint32_t QVSteam_GetSubscribedItems(uint64_t* ids, uint32_t capacity) {
    uint32_t n = 0;
    for (; n < capacity && n < items.size(); ++n)
        ids[n] = items[n].id;
    return n;
}

WRAPPER_EXPORT uint32_t QVSteam_GetItemState(uint64_t id) {
    const Item* item = Find(id);
    return item ? item->state : 0;
}

WRAPPER_EXPORT bool QVSteam_GetItemDownloadInfo(uint64_t id, uint64_t* done, uint64_t* total) {
    const Item* item = Find(id);
    if (!item || item->downloadRounds == 0) return false;
    *done = uint64_t(3 - item->downloadRounds) * 100;
    *total = 300;
    return true;
}

WRAPPER_EXPORT bool QVSteam_DownloadItem(uint64_t id, bool highPriority) {
    Record("DownloadItem " + std::to_string(id) + (highPriority ? " high" : " low"));
    Item* item = Find(id);
    if (!item) return false;
    item->downloadRounds = 3;
    item->state |= 16;
    return true;
}

WRAPPER_EXPORT void QVSteam_SetCallback_DownloadItemResult(void (*procedure)()) {
    downloadProcedure = procedure;
}

WRAPPER_EXPORT bool QVSteam_GetItemInstallInfo(uint64_t id, uint64_t* size, char* folder,
                                               uint32_t folderSize, uint32_t* time) {
    const Item* item = Find(id);
    if (!item || !(item->state & 4)) return false;
    *size = item->size;
    *time = item->time;
    // Like the real one, a folder that does not fit fills the buffer without its end.
    std::strncpy(folder, item->folder.c_str(), folderSize);
    return true;
}

WRAPPER_EXPORT bool QVSteam_UGC_QueryDetailsRequest(const uint64_t*, uint32_t count) {
    queried = count > 0;
    return queried;
}

WRAPPER_EXPORT void QVSteam_SetCallback_UGCQuery(void (*procedure)(const uint8_t*, uint32_t,
                                                                   const char*)) {
    queryProcedure = procedure;
}

static int EnvInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

static void (*createProcedure)(uint64_t, int32_t) = nullptr;
static void (*submitProcedure)(int32_t) = nullptr;
static bool createPending = false;
static int submitRounds = 0;

WRAPPER_EXPORT const char* QVSteam_GetUserName() {
    return "Tester";
}

WRAPPER_EXPORT void QVSteam_SetCallback_UGCCreate(void (*procedure)(uint64_t, int32_t)) {
    createProcedure = procedure;
}

WRAPPER_EXPORT void QVSteam_SetCallback_UGCSubmit(void (*procedure)(int32_t)) {
    submitProcedure = procedure;
}

WRAPPER_EXPORT bool QVSteam_UGC_CreateItem() {
    Record("CreateItem");
    createPending = true;
    return true;
}

WRAPPER_EXPORT uint64_t QVSteam_UGC_StartItemUpdate(uint64_t id) {
    Record("StartItemUpdate " + std::to_string(id));
    return 42;
}

WRAPPER_EXPORT bool QVSteam_UGC_SetItemTitle(uint64_t handle, const char* text) {
    Record("SetItemTitle " + std::to_string(handle) + " " + text);
    return true;
}

WRAPPER_EXPORT bool QVSteam_UGC_SetItemDescription(uint64_t handle, const char* text) {
    Record("SetItemDescription " + std::to_string(handle) + " " +
           std::to_string(std::strlen(text)));
    return true;
}

WRAPPER_EXPORT bool QVSteam_UGC_SetItemVisibility(uint64_t handle, int32_t visibility) {
    Record("SetItemVisibility " + std::to_string(handle) + " " + std::to_string(visibility));
    return true;
}

WRAPPER_EXPORT bool QVSteam_UGC_SetItemContent(uint64_t handle, const char* folder) {
    Record("SetItemContent " + std::to_string(handle) + " " + folder);
    return true;
}

WRAPPER_EXPORT bool QVSteam_UGC_SetItemPreview(uint64_t handle, const char* file) {
    Record("SetItemPreview " + std::to_string(handle) + " " + file);
    return true;
}

WRAPPER_EXPORT bool QVSteam_UGC_SubmitItemUpdate(uint64_t handle, const char* note) {
    Record("SubmitItemUpdate " + std::to_string(handle) + " " + note);
    submitRounds = 2;
    return true;
}

WRAPPER_EXPORT int32_t QVSteam_UGC_GetItemUpdateProgress(uint64_t, uint64_t* processed,
                                                         uint64_t* total) {
    *processed = 40;
    *total = 160;
    return 3;
}

WRAPPER_EXPORT void QVSteam_RunCallbacks() {
    if (createPending && createProcedure) {
        createPending = false;
        createProcedure(777000, EnvInt("KELM_TEST_UGC_CREATE_RESULT", 1));
    }
    if (submitRounds > 0 && --submitRounds == 0 && submitProcedure)
        submitProcedure(EnvInt("KELM_TEST_UGC_SUBMIT_RESULT", 1));
    if (queried && queryProcedure && !Env("KELM_TEST_QUERY_SILENT")) {
        queried = false;
        const uint8_t ignored[8] = {};
        for (uint32_t i = 0; i < items.size(); ++i)
            queryProcedure(ignored, i, items[i].title.c_str());
        // An answer for an item that was not asked about.
        queryProcedure(ignored, uint32_t(items.size()), "stray");
    }
    for (Item& item : items) {
        if (item.downloadRounds == 0 || --item.downloadRounds > 0) continue;
        item.state = (item.state | 4) & ~uint32_t(8 | 16 | 32);
        if (downloadProcedure) downloadProcedure();
    }
}

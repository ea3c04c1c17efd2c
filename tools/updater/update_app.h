// The updater's run: it compares the installed game with the update service's version list,
// replaces itself first when a newer updater exists, otherwise downloads the patch that fits
// the installed version, unpacks it with the extractor carried in its own file and installs it
// (through the carried installer runner, or by copying a patch of several files), then starts
// itself again so that a chain of patches is applied one by one.
//
// Files, in the program folder (the game folder): settings "kelmupdate.ini" ([Main] Branch,
// UpdateService, PatchServer); the launcher "kelm" marks the game folder; the game program
// "kelmfull" carries the installed version. The work folder is "kelmupdate.d/" (the program
// itself is "kelmupdate"): "QVPatch.rar", "unrar", "setup", "QVPatch/" and, for a
// self-update, "kelmupdate".
//
// Nothing downloaded is run or installed unless its SHA-256 equals the one the service's digest
// list ("/digests", beside "/version") gives for its name.
#pragma once

#include "console/console.h"
#include "tools/updater/download_queue.h"
#include "tools/updater/version_list.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace kelm::updater {

constexpr const char* kWorkFolder = "kelmupdate.d/";
constexpr const char* kUpdaterName = "kelmupdate";

// The screen's status words and messages, as the updater shows them.
constexpr const char* kNoNewerPatches = "No newer patches found";
constexpr const char* kNoUpgradePath = "Unable to find upgrade path";
constexpr const char* kNoFiles = "Unable to find files";
constexpr const char* kNoPatch = "Unable to find downloaded patch";
constexpr const char* kNoPatchAfterExtraction = "Unable to find downloaded patch after extraction";
constexpr const char* kVersionListError = "Error Aquiring Version Information - ";
constexpr const char* kNotVerified = "Unable to verify download - ";
constexpr const char* kNotExtracted = "Unable to extract downloaded patch";
constexpr const char* kNotInstalled = "Unable to install patch - ";

// "1.50KiB": divided by 1024 while at least 1024, at most three times, two decimals.
std::string FormatBytes(int64_t n);
// A bar `width` characters wide: trunc(received / total x width) dark blocks (178), the rest
// light (176); all light when total is 0.
std::string ProgressBar(int64_t received, int64_t total, int width);

class TQVUpdateApp {
public:
    // programFolder ends with "/"; ownProgram is the running updater's file (its version, and
    // the package it carries).
    TQVUpdateApp(TConsole& console, std::string programFolder, std::string ownProgram);
    ~TQVUpdateApp();
    TQVUpdateApp(const TQVUpdateApp&) = delete;
    TQVUpdateApp& operator=(const TQVUpdateApp&) = delete;

    // The main loop, until the run ends: 0, or 1 when it ended on an error.
    int Run();

private:
    enum class TState {
        None,
        ShowConnecting,
        Decide,
        ChoosePatch,
        ShowDownloading,
        ShowInstalling,
        SelfUpdate,
        HandOver,
        ShowError,
        WaitForKey
    };

    void RunState(TState state);
    void SetNextState(TState state);
    void Error(const std::string& text);
    void WriteRow(int row, const std::string& text);
    void ClearRows(int first, int last);
    void SetStatus(const std::string& status);
    void Animate(const char* word);

    void ShowConnecting();
    void Decide();
    void ChoosePatch();
    void ShowDownloading();
    void SelfUpdate();
    void HandOver();
    void WaitForKey();
    void VersionListArrived(const std::string& text);
    void DigestsArrived(const std::string& text);
    void PatchArrived(const std::string& result);
    void UpdaterArrived(const std::string& result);
    // The installation steps after the patch arrived; an error text, or empty on success.
    std::string Install();
    bool Verified(const std::string& file, const std::string& address) const;
    void StartUpdater(const std::string& program, const std::vector<std::string>& arguments);

    TConsole& console_;
    std::recursive_mutex lock_;
    int branch_ = 0;
    std::atomic<bool> quit_{false}; // set by the download worker as well
    bool redraw_ = false;
    bool newStatePending_ = false;
    bool keyPressed_ = false;
    bool failed_ = false;
    TState current_ = TState::None;
    TState pending_ = TState::None;
    std::string errorText_;
    std::string status_;
    std::string programFolder_;
    std::string ownProgram_;
    std::string installedVersionText_;
    std::string ownVersionText_;
    TVersion ownVersion_;
    TVersion installedVersion_;
    TVersionList list_;
    std::map<std::string, std::string> digests_;
    TPatchPair chosen_;
    std::string patchAddress_;
    std::string patchProgram_;
    std::string shownName_;
    int32_t shownTotal_ = 0;
    int32_t shownReceived_ = 0;
    int64_t lastDots_ = -1;
    int64_t lastBlink_ = -1;
    std::string updateService_;
    std::string patchServer_;
    TSHTTPHandler http_;
};

// The self-update hand-over ("D C"): when the folder above the program's own holds the
// launcher, the running program replaces the updater there, which is started with "D".
void HandOverToParent(const std::string& ownProgram);

} // namespace kelm::updater

// The archive browser's long jobs and the one worker thread that runs them: extraction (of
// everything, of the selected files and folders), creation of an archive from a folder, and
// compaction ("Rebuild"), which copies every live entry into a new file that takes the
// archive's place only when it is complete.
//
// A job reports through TJobProgress on the worker thread; the window carries the reports to
// its own thread. A job polls the stop flag between entries. Nothing a job writes replaces an
// archive before the new one is whole: creation and compaction write a temporary file beside
// the target and rename it into place; a stopped or failed job leaves the old archive as it was.
#pragma once

#include "platform/atomic_file.h"
#include "tools/pakbrowse/browser_model.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kelm {

class TPak;

// The job a worker runs, numbered as the worker's mode byte.
enum class TPVMode : uint8_t { Idle = 0, ExtractTo = 1, Rebuild = 2, Create = 3 };

// Progress of a job, called on the worker thread.
struct TJobProgress {
    std::function<void(int32_t maximum)> SetMax;
    std::function<void(int32_t position)> SetPosition;
    std::function<void(const std::string& text)> Status;
};

class TpakbrowseThread {
public:
    using TJob = std::function<void()>;
    // Called on the worker thread: the error text of a job that raised one ("<message>\r
    // PVMode: <n>"), and the end of every job (stopped or not).
    using TErrorProc = std::function<void(const std::string& text)>;
    using TDoneProc = std::function<void(bool stopped)>;

    TpakbrowseThread(TErrorProc onError, TDoneProc onDone);
    ~TpakbrowseThread();
    TpakbrowseThread(const TpakbrowseThread&) = delete;
    TpakbrowseThread& operator=(const TpakbrowseThread&) = delete;

    // Waits until the previous job has ended, then starts this one.
    void Start(TPVMode mode, TJob job);
    void WaitIdle();
    // Asks the running job to stop before its next entry and waits for it to end.
    void Abort();
    TPVMode Mode() const { return mode_.load(); }
    const std::atomic<bool>& Stop() const { return stop_; }

private:
    void Execute();

    TErrorProc onError_;
    TDoneProc onDone_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool quit_ = false;
    std::atomic<TPVMode> mode_{TPVMode::Idle};
    std::atomic<bool> stop_{false};
    TJob job_;
    std::thread thread_;
};

struct TExtractResult {
    int32_t Written = 0;
    std::vector<std::string> Problems; // one line per entry not written, with the reason
};

// Extracts into `folder` (created when missing): the selected items in selection order (a folder
// with everything below it) or, without a selection, every entry in the archive's order. Entry
// folders are recreated below `folder` from the entries' full names. Names that are absolute or
// climb out of the folder are skipped and reported. Progress: the maximum is the number of files
// covered; the position and the status "Extracting: <name>" change when the rounded percentage
// grows.
TExtractResult ExtractTo(TPak& pak, const std::vector<TListItem>& selection,
                         const std::string& folder, const std::atomic<bool>& stop,
                         const TJobProgress& progress);

// Writes the compacted archive into a temporary file beside `pak`'s file: 4 zero bytes, the
// stored bodies of the kept entries copied unchanged in the entry list's order, their directory,
// the footer and a "QVP3" trailer with the archive's password and official mark. Entries whose
// name holds "^" or is the archive's own name are dropped. `progress` gets the 1-based number of
// each entry before it is copied. Returns the finished file, uncommitted (the caller closes the
// archive and commits it into the archive's place), or nothing when there are no entries or the
// job was stopped (the temporary file is then removed). A body that cannot be read or a write
// that fails raises an exception; the archive stays as it was.
std::optional<platform::AtomicFile> CompactArchive(TPak& pak,
                                                   const std::function<void(int32_t)>& progress,
                                                   const std::atomic<bool>& stop);

// Packs every file under `folder` into `archive` with the packer's engine (the same entries as
// qvppak writes), with `password` in its trailer (empty: none). Progress: maximum the entry
// count, position the entries done. False when stopped; errors raise the packer's exception. The
// archive is replaced only when the new one is complete.
bool CreateArchive(const std::string& folder, const std::string& archive,
                   const std::string& password, const std::atomic<bool>& stop,
                   const TJobProgress& progress);

} // namespace kelm

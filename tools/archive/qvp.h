// The console packer's archive engine. TQVP scans a folder tree into directory entries, has
// eight TQVPWriteThread workers compress or code the entries in parallel, and writes the bodies,
// the zlib-compressed directory, the footer and the "QVP3" trailer; it also reads the trailer,
// footer and directory of an existing archive. The byte layout is the game's archive format
// (core/archive/pak_format.h), shared, never restated here.
//
// Threads: every file read and every archive write runs on the calling (main) thread. A worker
// queues the step and waits for the main thread to serve it; only compression and sound coding
// run on the workers. Each worker touches only the entries of its own range.
//
// A write goes to a temporary file beside the archive, renamed into place only when the whole
// archive is written: a failed or interrupted write leaves an existing archive as it was.
#pragma once

#include "core/archive/pak_format.h"
#include "core/diag/exception.h"
#include "platform/atomic_file.h"
#include "platform/file.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class EQVPException : public Exception {
    using Exception::Exception;
};

constexpr int QVPWorkerCount = 8;

// How MakeArchive splits `num` entries among the eight workers (counts in worker order).
std::array<int, QVPWorkerCount> SplitQVPEntries(int num);

class TQVP;

class TQVPWriteThread {
public:
    TQVPWriteThread(TQVP& owner, int first, int count);

    int First() const { return first_; }
    int Count() const { return count_; }
    int Done() const { return done_.load(); }
    bool Finished() const { return finished_.load(); }
    // Index of the entry being worked on, -1 between entries.
    int Current() const { return current_.load(); }

private:
    friend class TQVP;
    void Execute();

    TQVP& owner_;
    int first_;
    int count_;
    std::atomic<int> done_{0};
    std::atomic<int> current_{-1};
    std::atomic<bool> finished_{false};
};

class TQVP {
public:
    using TProgressProc = std::function<void(int done, int total)>;

    TQVP();
    ~TQVP();
    TQVP(const TQVP&) = delete;
    TQVP& operator=(const TQVP&) = delete;

    // Opens an archive for reading and reads its summary; false when the file cannot be opened.
    bool OpenArchive(const std::string& fileName);
    // Reads trailer, footer and directory of the open archive. The directory is read only when
    // Vers is 5 and Zero is 0 (DirectoryRead); a directory that does not inflate to NormSize
    // bytes or whose records lie outside the file raises EQVPException.
    void ReadInfo();
    // The stored bytes of entry i of an opened archive (bounds checked against the file).
    std::vector<uint8_t> ReadStored(size_t i) const;

    // Writes the archive `archiveName` from every file under `folder` (any folder, "." and ".."
    // too). Raises EQVPException on any failure (no such folder, two entries of one name, a
    // source that cannot be read, a write that fails, an exception from OnProgress, which is
    // passed on after the workers stopped); the archive is then left as it was before the call.
    // Names cut to 127 characters are listed in Warnings.
    void MakeArchive(const std::string& archiveName, const std::string& folder);

    // Appends one entry per file under `folder` to `items`, names prefixed by `prefix` with "\"
    // between folders, cut to 127 characters; "thumbs.db" in any case and the file `exclude`
    // (an absolute path, the archive being written) are left out.
    // `sources`, when given, receives each entry's disk path (a cut name no longer names it);
    // `cut` the whole names of the entries whose names were cut; `skipped` a line for each path
    // left out because it is not a plain file (a pipe would wait for a writer for ever) or is a
    // link to a folder the walk is already inside (which would be walked without end).
    static void ScanFolder(std::vector<TPakItem>& items, const std::string& prefix,
                           const std::string& folder, const std::string& exclude = {},
                           std::vector<std::string>* sources = nullptr,
                           std::vector<std::string>* cut = nullptr,
                           std::vector<std::string>* skipped = nullptr);

    const TQVPWriteThread* Worker(int k) const { return threads_[size_t(k)].get(); }
    const TPakItem& Item(size_t i) const { return Items[i]; }

    // Footer, in file order.
    int32_t CompSize = 0;
    int32_t NormSize = 0;
    int32_t Vers = 0;
    int32_t Num = 0;
    int32_t Zero = 0;
    std::string Password;
    bool UsesPassword = false;
    bool IsOfficial = false;
    bool DirectoryRead = false;
    std::vector<TPakItem> Items;
    TProgressProc OnProgress;
    std::string FileName;
    // What the last MakeArchive has to tell without failing: one line a cut name.
    std::vector<std::string> Warnings;
    // All entries to the first worker (the benchmark's single-worker comparison).
    bool SingleWorker = false;

private:
    friend class TQVPWriteThread;
    struct Request;

    // Worker side: queue a step for the main thread and wait until it has run.
    bool LoadSource(int index, std::vector<uint8_t>& buffer);
    bool WriteData(int index, const std::vector<uint8_t>& buffer);
    bool RunOnMainThread(Request& request);
    void ServeRequests(bool wait);
    void Encode(TPakItem& item, std::vector<uint8_t>& buffer) const;
    void WriteTail();

    platform::File file_;      // the archive being read
    platform::AtomicFile out_; // the archive being written
    std::string folder_;
    std::vector<std::string> sources_; // disk path of each entry
    int64_t writePos_ = 0;
    std::array<std::unique_ptr<TQVPWriteThread>, QVPWorkerCount> threads_;
    struct Queue;
    std::unique_ptr<Queue> queue_;
};

} // namespace kelm

// The archive browser's jobs and worker thread: see browser_jobs.h.
#include "tools/pakbrowse/browser_jobs.h"

#include "core/archive/pak.h"
#include "core/archive/pak_format.h"
#include "tools/archive/qvp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace kelm {

namespace {

// Raised from the packer's progress callback to stop a creation; the packer removes its
// temporary file and passes it on.
struct TCreationStopped {};

// Calls `show` each time the rounded percentage of done / total grows.
class TPercentStep {
public:
    explicit TPercentStep(int32_t total) : total_(total) {}
    // A report is due only when the percentage rounds to a new, higher value. With a total of 300,
    // done = 1 gives 0 and reports (last_ starts at -1), done = 2 gives 0.67, rounded to 1, and
    // reports, and done = 3 gives 1 again and stays quiet. A total of zero or less never reports,
    // which also keeps the division defined.
    bool Grew(int32_t done) {
        if (total_ <= 0) return false;
        const auto percent = int32_t(std::lround(double(done) * 100.0 / double(total_)));
        if (percent <= last_) return false;
        last_ = percent;
        return true;
    }

private:
    int32_t total_;
    int32_t last_ = -1;
};

} // namespace

// The new thread enters Execute at once. That works because thread_ is the last member declared,
// so the mutex, the condition variable, the flags and both callbacks are built before it.
TpakbrowseThread::TpakbrowseThread(TErrorProc onError, TDoneProc onDone)
    : onError_(std::move(onError)), onDone_(std::move(onDone)), thread_([this] { Execute(); }) {}

// Lets a running job finish instead of stopping it; a caller that wants a quick end calls Abort
// first. quit_ is set only once the worker is idle, and the join keeps the members alive until
// Execute has returned.
TpakbrowseThread::~TpakbrowseThread() {
    WaitIdle();
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Must not be called from a job or from either callback: the mode leaves Idle here and returns
// only after the done callback, so the worker would wait for itself.
void TpakbrowseThread::Start(TPVMode mode, TJob job) {
    WaitIdle();
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        // An Abort that arrives just as the previous job ends can set the flag after the worker
        // cleared it. Clearing it again here keeps that late request from stopping the new job.
        stop_ = false;
        mode_ = mode;
    }
    // One condition variable serves both the worker and the threads in WaitIdle, so all are woken
    // and each checks its own condition.
    changed_.notify_all();
}

void TpakbrowseThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return mode_.load() == TPVMode::Idle; });
}

void TpakbrowseThread::Abort() {
    if (mode_.load() == TPVMode::Idle) return;
    stop_ = true;
    WaitIdle();
}

// Sleeps until there is a job or the end is asked for, runs the job without holding the mutex,
// reports, and only then goes back to Idle. Only exceptions derived from std::exception are turned
// into an error text here, so a job has to handle other types itself.
void TpakbrowseThread::Execute() {
    for (;;) {
        TJob job;
        TPVMode mode;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return quit_ || mode_.load() != TPVMode::Idle; });
            if (quit_) return;
            job = std::move(job_);
            mode = mode_.load();
        }
        try {
            if (job) job();
        } catch (const std::exception& e) {
            if (onError_)
                onError_(std::string(e.what()) + "\rPVMode: " + std::to_string(int(mode)));
        }
        const bool stopped = stop_.load();
        // The mode is still busy during this call, so WaitIdle and Abort return only after it has
        // finished. The callback must therefore not wait for a thread that may be sitting in one
        // of them.
        if (onDone_) onDone_(stopped);
        {
            std::lock_guard lock(mutex_);
            stop_ = false;
            mode_ = TPVMode::Idle;
        }
        changed_.notify_all();
    }
}

TExtractResult ExtractTo(TPak& pak, const std::vector<TListItem>& selection,
                         const std::string& folder, const std::atomic<bool>& stop,
                         const TJobProgress& progress) {
    TExtractResult result;
    if (folder.empty()) return result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    // The total is counted in files, not list items: a folder adds everything below it, and an
    // empty selection stands for the whole archive.
    int32_t total = 0;
    for (const TListItem& item : selection)
        total += item.IsFolder ? int32_t(CountDirEntries(item.Dir)) : 1;
    if (selection.empty()) total = int32_t(pak.Files.Count());
    if (progress.SetMax) progress.SetMax(total);
    if (progress.SetPosition) progress.SetPosition(0);
    TPercentStep percent(total);
    int32_t done = 0;
    // Shared by single entries and by ExtractDir, so one percentage runs across the whole
    // selection.
    const auto step = [&](int32_t count, const std::string& name) {
        if (!percent.Grew(count)) return;
        if (progress.SetPosition) progress.SetPosition(count);
        if (progress.Status) progress.Status("Extracting: " + name);
    };
    const auto one = [&](uint32_t index) {
        std::string problem;
        if (ExtractEntry(pak, index, folder, problem))
            ++result.Written;
        else
            result.Problems.push_back(problem);
        step(++done, pak.Files[index].Name());
    };

    if (selection.empty()) {
        for (uint32_t i = 0; i < uint32_t(pak.Files.Count()) && !stop; ++i)
            one(i);
        return result;
    }
    for (const TListItem& item : selection) {
        if (stop) break;
        if (!item.IsFolder) {
            one(item.Entry);
            continue;
        }
        // ExtractDir gives no count of its own, so the files written are those it passed minus the
        // problems it added. If done goes from 10 to 15 and two problems appear, three files were
        // written. This needs done to advance for failed entries as well.
        const size_t before = result.Problems.size();
        const int32_t start = done;
        ExtractDir(item.Dir, folder, done, step, stop, result.Problems);
        result.Written += (done - start) - int32_t(result.Problems.size() - before);
    }
    return result;
}

std::optional<platform::AtomicFile> CompactArchive(TPak& pak,
                                                   const std::function<void(int32_t)>& progress,
                                                   const std::atomic<bool>& stop) {
    if (pak.Files.Count() == 0) return std::nullopt;
    // Every early return and every exception below destroys this object uncommitted, so the open
    // archive can be read while its replacement is being written.
    platform::AtomicFile out(pak.PakName);
    const uint8_t zero[4] = {0, 0, 0, 0};
    out.Write(zero, sizeof zero);
    // Bodies start right after the four zero bytes, so the first kept entry gets Pos 4.
    int64_t position = sizeof zero;
    const FilePakSource source(pak.FH);
    std::vector<TPakItem> kept;
    std::vector<uint8_t> buffer;
    constexpr int64_t Chunk = 1 << 20;
    for (size_t n = 0; n < pak.Files.Count(); ++n) {
        if (stop) return std::nullopt;
        if (progress) progress(int32_t(n + 1));
        const TPakItem& item = *pak.Files[n].Item;
        if (Identical(item.FileName, pak.PakName) || item.FileName.find('^') != std::string::npos)
            continue;
        // A body has to lie wholly before LastHeaderStart. The sum is made in 64 bits because two
        // large 32-bit values could overflow.
        if (item.Size < 0 || item.Pos < 0 || int64_t(item.Pos) + item.Size > pak.LastHeaderStart)
            throw EPakException("File " + pak.PakName + " has corrupted header.");
        // Pos is a 32-bit field, so the running position may not pass INT32_MAX. Subtracting the
        // size from the limit, instead of adding it to the position, keeps the test itself from
        // overflowing.
        if (position > INT32_MAX - int64_t(item.Size))
            throw EPakException("Archive too large: " + pak.PakName);
        // Sizes, time and compression type are carried over because the body is copied as stored;
        // only the position is new, and the name is cut to PakMaxNameLen.
        TPakItem record;
        record.Sign = item.Sign;
        record.CompType = item.CompType;
        record.Time = item.Time;
        record.Size = item.Size;
        record.OrigSize = item.OrigSize;
        record.Pos = int32_t(position);
        record.FileName = item.FileName.substr(0, PakMaxNameLen);
        // Copying in pieces of at most 1 MiB bounds the memory used: a body of 2.5 MiB takes two
        // full pieces and one of 524288 bytes. An empty body copies nothing but still gets its
        // record.
        for (int64_t at = 0; at < item.Size; at += Chunk) {
            const auto count = size_t(std::min<int64_t>(Chunk, item.Size - at));
            buffer.resize(count);
            if (!source.ReadAt(item.Pos + at, buffer.data(), count))
                throw EPakException("Cannot read " + item.FileName + " from " + pak.PakName);
            out.Write(buffer.data(), count);
        }
        position += item.Size;
        kept.push_back(std::move(record));
    }
    if (stop) return std::nullopt;
    // The directory can only be built now, when the new position of every kept body is known.
    const std::vector<uint8_t> directory = BuildPakDirectory(kept);
    out.Write(directory.data(), directory.size());
    const std::vector<uint8_t> trailer = BuildQVP3Trailer(pak.ExtraInfo);
    out.Write(trailer.data(), trailer.size());
    return out;
}

bool CreateArchive(const std::string& folder, const std::string& archive,
                   const std::string& password, const std::atomic<bool>& stop,
                   const TJobProgress& progress) {
    TQVP qvp;
    qvp.Password = password;
    // Starting at -1 makes the first report set the maximum before any position is sent.
    int32_t maximum = -1;
    qvp.OnProgress = [&](int done, int total) {
        // The exception unwinds through MakeArchive to the catch below, which turns it into a
        // plain false. It must not escape from here, since the worker catches only std::exception
        // types.
        if (stop) throw TCreationStopped();
        if (total != maximum) {
            maximum = total;
            if (progress.SetMax) progress.SetMax(total);
        }
        if (progress.SetPosition) progress.SetPosition(done);
    };
    try {
        qvp.MakeArchive(archive, folder);
    } catch (const TCreationStopped&) {
        return false;
    }
    return true;
}

} // namespace kelm

// The console packer's archive engine: folder scan, the eight workers, directory, footer and
// trailer, and the summary reader.
#include "tools/archive/qvp.h"

#include "core/archive/wav_entry.h"
#include "core/text/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "tools/archive/pending_temp.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace kelm {

namespace fs = std::filesystem;

namespace {

// Even halves go to the even neighbour, as the division is rounded everywhere else.
int RoundHalfEven(int num, int den) {
    const int q = num / den, r = num % den;
    // Twice the remainder is compared with the divisor, so no fraction is needed: 12/8 leaves 4, a
    // tie on the odd 1, and gives 2; 20/8 leaves 4, a tie on the even 2, and stays 2.
    if (2 * r > den || (2 * r == den && q % 2 != 0)) return q + 1;
    return q;
}

} // namespace

std::array<int, QVPWorkerCount> SplitQVPEntries(int num) {
    std::array<int, QVPWorkerCount> counts{};
    int b = RoundHalfEven(num, QVPWorkerCount);
    // The rounded share may miss the total either way. For 20 entries b is 2 and r is 4, so the
    // first four workers take 3 and the rest 2. For 12 entries b is 2 and r is -4, so six workers
    // take 2 and the last two none.
    int r = num - QVPWorkerCount * b;
    int remaining = num;
    for (int i = 0; i < QVPWorkerCount; ++i) {
        // The last worker takes whatever is left, which makes the counts add up to num; for 15
        // entries seven workers take 2 and the last takes 1.
        if (b > remaining || i == QVPWorkerCount - 1) b = remaining;
        if (r > 0 && i < QVPWorkerCount - 1) {
            counts[size_t(i)] = b + 1;
            --r;
            // The extra entry is taken off here and the common share b below, together the b + 1
            // just given out.
            --remaining;
        } else {
            counts[size_t(i)] = b;
        }
        remaining -= b;
    }
    return counts;
}

// A step a worker hands to the main thread.
struct TQVP::Request {
    // A request lives on the waiting worker's stack and the queue holds only its address, so the
    // worker may not return before served is set.
    enum Kind { Load, Write } kind;
    int index;
    std::vector<uint8_t>* buffer;
    bool served = false;
    bool ok = false;
};

struct TQVP::Queue {
    std::mutex mutex;
    std::condition_variable toMain;
    std::condition_variable toWorkers;
    std::deque<Request*> pending;
    // Workers read this between entries without the lock. It is set by exchange under the mutex
    // wherever a text goes with it, so that only the first failure writes error.
    std::atomic<bool> failed{false};
    std::string error; // the first failure, under mutex
};

TQVPWriteThread::TQVPWriteThread(TQVP& owner, int first, int count)
    : owner_(owner), first_(first), count_(count) {}

// Loads, encodes and writes the entries of this worker's range one after another, stopping at the
// first failure of its own or of another worker. Each way out of the loop reaches the end of the
// function, where finished_ is set; the main thread waits for that flag before it joins.
void TQVPWriteThread::Execute() {
    std::vector<uint8_t> buffer;
    for (int i = first_; i < first_ + count_ && !owner_.queue_->failed; ++i) {
        current_ = i;
        // Items keeps its size while the workers run, so the reference stays valid, and as the
        // ranges do not overlap no lock is needed for the entry.
        TPakItem& item = owner_.Items[size_t(i)];
        if (!owner_.LoadSource(i, buffer)) break;
        try {
            owner_.Encode(item, buffer);
        } catch (const std::exception& e) {
            std::lock_guard lock(owner_.queue_->mutex);
            if (!owner_.queue_->failed.exchange(true))
                owner_.queue_->error = item.FileName + ": " + e.what();
            break;
        }
        if (!owner_.WriteData(i, buffer)) break;
        // Swapping with an empty vector gives the memory back, which clear() would not; a large
        // file's buffer is then not held while the next entry waits to be loaded.
        std::vector<uint8_t>().swap(buffer);
        current_ = -1;
        ++done_;
    }
    current_ = -1;
    {
        std::lock_guard lock(owner_.queue_->mutex);
        finished_ = true;
    }
    owner_.queue_->toMain.notify_one();
}

TQVP::TQVP() : queue_(std::make_unique<Queue>()) {}
TQVP::~TQVP() = default;

// Blocks the worker until ServeRequests has answered this request. The wait releases the mutex,
// and the predicate tests the request's own flag because all workers share one condition variable.
// A request left unserved would block its worker for ever, so the main thread has to go on serving
// after a failure too.
bool TQVP::RunOnMainThread(Request& request) {
    std::unique_lock lock(queue_->mutex);
    queue_->pending.push_back(&request);
    queue_->toMain.notify_one();
    queue_->toWorkers.wait(lock, [&] { return request.served; });
    return request.ok;
}

bool TQVP::LoadSource(int index, std::vector<uint8_t>& buffer) {
    Request r{Request::Load, index, &buffer};
    return RunOnMainThread(r);
}

bool TQVP::WriteData(int index, const std::vector<uint8_t>& buffer) {
    // The request has one pointer type for both kinds; the write branch of ServeRequests only
    // reads through it.
    Request r{Request::Write, index, const_cast<std::vector<uint8_t>*>(&buffer)};
    return RunOnMainThread(r);
}

// Runs on the main thread and answers the requests queued so far. With wait set it sleeps at most
// about 10 ms when there are none, so a caller's loop keeps turning, can report progress, and
// notices finished workers even if a notification came before the wait began.
void TQVP::ServeRequests(bool wait) {
    std::deque<Request*> work;
    {
        std::unique_lock lock(queue_->mutex);
        if (wait && queue_->pending.empty())
            queue_->toMain.wait_for(lock, std::chrono::milliseconds(10));
        // The whole batch is taken at once, so the file work below runs without the mutex and
        // other workers can queue meanwhile.
        work.swap(queue_->pending);
    }
    for (Request* r : work) {
        TPakItem& item = Items[size_t(r->index)];
        std::string failure;
        // After a failure the remaining requests are refused without touching any file. The word
        // "stopped" is not recorded, as the first error is already in place.
        if (queue_->failed) {
            failure = "stopped";
        } else if (r->kind == Request::Load) {
            const std::string& path = sources_[size_t(r->index)];
            platform::File source;
            const int64_t size = source.Open(path, platform::File::Mode::Read) ? source.Size() : -1;
            if (size < 0) {
                failure = "Cannot read file " + path;
            } else if (size > INT32_MAX) {
                failure = "File " + path + " is too large for an archive";
            } else {
                try {
                    r->buffer->resize(size_t(size));
                    if (!source.ReadExactAt(0, r->buffer->data(), size_t(size)))
                        failure = "Cannot read file " + path;
                    // Encode relies on this size for an entry stored as it is. Writing to the item
                    // here is no race, since its worker is blocked until the request is served.
                    item.OrigSize = int32_t(size);
                } catch (const std::bad_alloc&) {
                    // The workers are running: failing here stops them all cleanly.
                    failure = "Not enough memory to read file " + path;
                }
            }
        } else {
            // Positions are kept in 32 bits, so the sum is formed in 64 bits and tested before
            // anything is written.
            if (writePos_ + int64_t(r->buffer->size()) > INT32_MAX) {
                failure = "The archive " + FileName + " would be larger than 2 GB";
            } else if (out_.Out().Write(r->buffer->data(), r->buffer->size()) !=
                       int64_t(r->buffer->size())) {
                failure = "Cannot write to " + FileName + " (" + std::strerror(errno) + ")";
            } else {
                // Bodies lie in the archive in the order the requests are served, which can differ
                // from the order of Items; the entry's position is therefore known only now.
                item.Pos = int32_t(writePos_);
                writePos_ += int64_t(r->buffer->size());
            }
        }
        std::lock_guard lock(queue_->mutex);
        if (!failure.empty() && !queue_->failed.exchange(true)) queue_->error = failure;
        r->ok = failure.empty();
        // Once served is set and the lock released, the worker may return and its request cease to
        // exist, so r is not used after this.
        r->served = true;
    }
    if (!work.empty()) queue_->toWorkers.notify_all();
}

// Replaces the buffer's source bytes with the bytes to be stored and sets the entry's CompType and
// Size to match. It runs on the worker without a lock, touching only that worker's item and
// buffer.
void TQVP::Encode(TPakItem& item, std::vector<uint8_t>& buffer) const {
    const std::string name = item.FileName;
    if (AsciiLower(platform::FileExtension(name)) == ".wav") {
        const TWavInfo info = ParseWav(buffer.data(), buffer.size(), WavRules::Packer);
        // A ".wav" that is not a RIFF WAVE file with samples is packed like any other file.
        if (info.Valid) {
            const bool comp = WavShouldCompress(info.Hdr, name, WavRules::Packer);
            std::vector<uint8_t> body = EncodeWavEntry(info, buffer.data(), comp);
            // The type is the same whether or not the samples were compressed; comp only steers
            // the coding of the body.
            item.CompType = CT_ADPCM;
            item.Size = int32_t(body.size());
            buffer.swap(body);
            return;
        }
    }
    std::vector<uint8_t> packed = DeflateZlib(buffer.data(), buffer.size(), 9);
    // The deflated form is kept only when it is really smaller: 100 bytes that deflate to 99 are
    // stored packed, but 100 that deflate to 100 stay plain. An empty file is stored plain with
    // size 0.
    if (!packed.empty() && packed.size() < buffer.size()) {
        item.CompType = CT_ZLIB;
        item.Size = int32_t(packed.size());
        EncryptZLIB(packed.data(), packed.size());
        buffer.swap(packed);
    } else {
        item.CompType = CT_None;
        item.Size = item.OrigSize;
    }
}

namespace {

struct TFolderScan {
    std::vector<TPakItem>& items;
    std::string exclude, excludeLeaf;
    std::vector<std::string>* sources;
    std::vector<std::string>* cut;
    std::vector<std::string>* skipped;
    // The folders the walk is inside, by what they are on disk.
    std::vector<platform::FileIdentity> inside;

    void Skip(const std::string& line) const {
        if (skipped) skipped->push_back(line);
    }

    // Walks one folder and calls itself for each folder in it. Both arguments must be empty or end
    // in their separator, because names are appended directly: "snd\" and "/data/snd/" give the
    // entry "snd\a.wav" and the disk path "/data/snd/a.wav".
    void Folder(const std::string& prefix, const std::string& folder) {
        platform::FileIdentity identity;
        const bool known = platform::GetFileIdentity(folder, identity);
        // Only the chain of folders from the start down to this one is compared, which is enough
        // to stop a cycle; a folder reached by two separate ways outside itself is walked both
        // times.
        if (known && std::find(inside.begin(), inside.end(), identity) != inside.end()) {
            Skip("Folder already being walked, not added again: " + folder);
            return;
        }
        if (known) inside.push_back(identity);
        for (const platform::DirEntry& e : platform::ListDirectory(folder)) {
            if (e.Name == "." || e.Name == ".." || AsciiLower(e.Name) == "thumbs.db") continue;
            if (e.IsDirectory) {
                Folder(prefix + e.Name + "\\", folder + e.Name + "/");
                continue;
            }
            if (!e.IsRegularFile) {
                Skip("Not a plain file, not added: " + folder + e.Name);
                continue;
            }
            // The archive, and what an interrupted write of it left beside it (its temporary
            // file, "<archive>.part<process id>"), are never packed into it.
            if (!excludeLeaf.empty() &&
                (e.Name == excludeLeaf || platform::IsAtomicFileTemp(e.Name, excludeLeaf))) {
                std::error_code ec;
                const fs::path archive = fs::path(exclude);
                const fs::path here = fs::weakly_canonical(fs::path(folder + e.Name), ec);
                // A matching name alone is not enough: the file is left out only if it is the
                // archive or lies in the archive's folder, so a file of the same name elsewhere in
                // the tree is still packed.
                if (here == archive || (!ec && here.parent_path() == archive.parent_path()))
                    continue;
            }
            if (items.size() == items.capacity()) items.reserve(items.size() + 100);
            TPakItem item;
            item.Sign = PI_SIGN;
            item.Time = platform::DosTimeFromUnix(std::time_t(e.ModTime));
            item.PakFile = nullptr;
            const std::string name = prefix + e.Name;
            if (cut && name.size() > PakMaxNameLen) cut->push_back(name);
            item.FileName = name.substr(0, PakMaxNameLen);
            items.push_back(std::move(item));
            // Pushed together with the item, so that both lists share one index; ServeRequests
            // finds the source of entry i in sources_[i].
            if (sources) sources->push_back(folder + e.Name);
        }
        if (known) inside.pop_back();
    }
};

} // namespace

void TQVP::ScanFolder(std::vector<TPakItem>& items, const std::string& prefix,
                      const std::string& folder, const std::string& exclude,
                      std::vector<std::string>* sources, std::vector<std::string>* cut,
                      std::vector<std::string>* skipped) {
    TFolderScan scan{
        items,   exclude, exclude.empty() ? std::string() : fs::path(exclude).filename().string(),
        sources, cut,     skipped,
        {}};
    scan.Folder(prefix, folder);
}

void TQVP::MakeArchive(const std::string& archiveName, const std::string& folder) {
    // Folder, scan and names are checked before the output is opened, so these refusals happen
    // before a temporary file exists. After that the workers encode, this thread serves their file
    // steps, and the tail is written once all of them have ended.
    Warnings.clear();
    FileName = archiveName;
    std::error_code ec;
    if (archiveName.empty()) throw EQVPException("No archive name given");
    if (fs::is_directory(platform::ResolvePath(archiveName), ec))
        throw EQVPException("Cannot create file \"" + archiveName + "\": it is a folder");
    // The folder is resolved first: ".", ".." and short names are folders like any other.
    if (folder.empty()) throw EQVPException("No source folder given");
    const std::string resolved = platform::ResolvePath(folder);
    if (!platform::DirectoryExists(resolved)) throw EQVPException("Folder not found: " + folder);
    folder_ = fs::absolute(fs::path(resolved), ec).lexically_normal().string();
    if (ec) folder_ = resolved;
    if (folder_.back() != '/') folder_ += '/';
    // The scan compares canonical paths, so the target is made canonical too; otherwise a link or
    // ".." in the archive's path would hide that it lies inside the packed folder.
    const fs::path target = fs::weakly_canonical(fs::path(platform::ResolvePath(archiveName)), ec);

    Items.clear();
    Items.reserve(100);
    sources_.clear();
    std::vector<std::string> cut, skipped;
    ScanFolder(Items, "", folder_, target.string(), &sources_, &cut, &skipped);
    Items.shrink_to_fit();
    for (const std::string& name : cut)
        Warnings.push_back("Name cut to " + std::to_string(PakMaxNameLen) + " characters: " + name);
    Warnings.insert(Warnings.end(), skipped.begin(), skipped.end());
    Num = int32_t(Items.size());
    Vers = PakVersion;
    Zero = 0;
    NormSize = Num * int32_t(PakItemSize);

    // The game finds entries by name without regard to case, so two files whose names become
    // equal when cut to 127 characters (or differ only in case) cannot both be entries.
    std::vector<std::string> names;
    for (const TPakItem& item : Items)
        names.push_back(AsciiLower(item.FileName));
    std::sort(names.begin(), names.end());
    const auto dup = std::adjacent_find(names.begin(), names.end());
    if (dup != names.end())
        throw EQVPException("Two files give the same entry name \"" + *dup +
                            "\" (names are cut to 127 characters and compared without regard "
                            "to case)");

    try {
        out_.Open(archiveName);
    } catch (const platform::FileWriteError& e) {
        throw EQVPException("Cannot create file \"" + archiveName + "\": " + e.Reason());
    }
    SetPendingTemp(out_.TempPath());
    writePos_ = 0;
    // A new queue for each run, so that the failure flag and error text of an earlier call do not
    // stop this one.
    queue_ = std::make_unique<Queue>();

    std::array<int, QVPWorkerCount> counts{};
    if (SingleWorker)
        counts[0] = Num;
    else
        counts = SplitQVPEntries(Num);
    // The ranges follow each other without gaps: counts 3, 3, 3, 3, 2, 2, 2, 2 start at 0, 3, 6,
    // 9, 12, 14, 16 and 18. A worker with count 0 finishes at once.
    for (int k = 0, next = 0; k < QVPWorkerCount; next += counts[size_t(k)], ++k)
        threads_[size_t(k)] = std::make_unique<TQVPWriteThread>(*this, next, counts[size_t(k)]);
    std::vector<std::thread> running;
    // However the main loop ends (the progress callback may throw), the workers are stopped,
    // served until they finish and joined: a joinable thread must never be destroyed.
    struct Joiner {
        TQVP& qvp;
        std::vector<std::thread>& running;
        ~Joiner() {
            if (running.empty()) return;
            // With the flag set, workers stop before their next entry, and those already waiting
            // get a refusal from ServeRequests. Joining before all have finished would deadlock on
            // a worker still waiting to be served.
            qvp.queue_->failed = true;
            for (;;) {
                bool all = true;
                for (auto& t : qvp.threads_)
                    all = all && t->Finished();
                if (all) break;
                qvp.ServeRequests(true);
            }
            for (auto& t : running)
                t.join();
            running.clear();
        }
    } joiner{*this, running};
    for (auto& t : threads_)
        running.emplace_back([w = t.get()] { w->Execute(); });

    try {
        for (;;) {
            int done = 0;
            bool all = true;
            for (auto& t : threads_) {
                done += t->Done();
                all = all && t->Finished();
            }
            if (OnProgress) OnProgress(done, Num);
            if (all) break;
            // This thread does the reading and writing for the workers between two progress calls;
            // without it none of them would get past its first load.
            ServeRequests(true);
        }
    } catch (...) {
        {
            std::lock_guard lock(queue_->mutex);
            // The flag is set before the output is discarded, so the requests that the joiner
            // still serves during unwinding are refused and do not write to a closed file.
            if (!queue_->failed.exchange(true)) queue_->error = "stopped";
        }
        out_.Discard();
        ClearPendingTemp();
        throw; // the joiner stops the workers
    }
    for (auto& t : running)
        t.join();
    // An empty list tells the joiner that nothing is left to stop.
    running.clear();

    std::string error;
    if (queue_->failed) {
        error = queue_->error;
    } else {
        try {
            // The tail needs the final position and sizes of the entries, so it comes after the
            // join, and the commit after the tail, when the archive is complete.
            WriteTail();
            out_.Commit();
        } catch (const EQVPException& e) {
            error = e.Message();
        } catch (const platform::FileWriteError& e) {
            error = "Cannot create file \"" + archiveName + "\": " + e.Reason();
        }
    }
    out_.Discard();
    ClearPendingTemp();
    // The error waits until here so that the temporary file and its name noted for the signal
    // handler are given up before the throw.
    if (!error.empty()) throw EQVPException(error);
}

void TQVP::WriteTail() {
    std::vector<uint8_t> tail = BuildPakDirectory(Items, 9);
    // Taken before the trailer is appended, so that it counts the compressed directory alone,
    // without footer or trailer.
    CompSize = int32_t(tail.size() - PakFooterSize);
    TExtraInfo info;
    info.Password = Password;
    info.UsesPassword = !Password.empty();
    info.IsOfficial = IsOfficial;
    // The packer's own form of the trailer: header version 0, cipher parameters and the flag
    // byte drawn from 0..254, fresh from the clock for every archive.
    std::mt19937 trailerNoise(
        uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> draw(0, 254);
    const uint8_t num1 = uint8_t(draw(trailerNoise));
    const uint8_t num2 = uint8_t(draw(trailerNoise));
    const uint8_t flags = uint8_t(draw(trailerNoise));
    const std::vector<uint8_t> trailer = BuildQVP3Trailer(info, 0, num1, num2, flags);
    tail.insert(tail.end(), trailer.begin(), trailer.end());
    try {
        out_.Write(tail.data(), tail.size());
    } catch (const platform::FileWriteError& e) {
        throw EQVPException("Cannot write to " + FileName + " (" + e.Reason() + ")");
    }
}

// False means only that the file could not be opened; a damaged archive raises EQVPException from
// ReadInfo. The file stays open for ReadStored.
bool TQVP::OpenArchive(const std::string& fileName) {
    FileName = fileName;
    if (!file_.Open(fileName, platform::File::Mode::Read)) return false;
    ReadInfo();
    return true;
}

void TQVP::ReadInfo() {
    // Cleared first, so that an object used for a second archive does not show the first one's
    // password or entries.
    IsOfficial = false;
    Password.clear();
    DirectoryRead = false;
    Items.clear();
    FilePakSource src(file_);
    PakDirectory dir;
    try {
        // The footer first: an archive of another version is reported as such, not as corrupt.
        ReadPakTail(src, FileName, dir);
        if (dir.Footer.Vers == PakVersion && dir.Footer.Zero == 0)
            ReadPakDirectory(src, FileName, dir);
    } catch (const EPakException& e) {
        throw EQVPException(e.Message());
    }
    if (dir.HasQVP2) {
        // Every letter and digit of the 9 password bytes, whatever stands between them.
        for (size_t i = 4; i < QVP2TrailerSize; ++i)
            if (std::isalnum(dir.SPakHeader[i]) && dir.SPakHeader[i] < 128)
                Password += char(dir.SPakHeader[i]);
    } else if (dir.HasQVP3) {
        Password = dir.ExtraInfo.Password;
        IsOfficial = dir.ExtraInfo.IsOfficial;
    }
    UsesPassword = !Password.empty();
    CompSize = dir.Footer.CompSize;
    NormSize = dir.Footer.NormSize;
    Vers = dir.Footer.Vers;
    Num = dir.Footer.Num;
    Zero = dir.Footer.Zero;
    // The footer values are already copied, so a caller can still show the version of an archive
    // whose directory was not read; Items stays empty and DirectoryRead false.
    if (Vers != PakVersion || Zero != 0) return;
    Items = std::move(dir.Items);
    DirectoryRead = true;
}

std::vector<uint8_t> TQVP::ReadStored(size_t i) const {
    // The bounds-checked at() throws std::out_of_range for a wrong index, and so for any index
    // when the directory was not read. The bytes returned are those in the archive, neither
    // inflated nor decoded.
    const TPakItem& item = Items.at(i);
    std::vector<uint8_t> data(size_t(item.Size));
    if (!file_.ReadExactAt(item.Pos, data.data(), data.size()))
        throw EQVPException("Cannot read " + item.FileName + " from " + FileName);
    return data;
}

} // namespace kelm

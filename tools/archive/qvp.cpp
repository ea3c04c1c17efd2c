// The console packer's archive engine: folder scan, the eight workers, directory, footer and
// trailer, and the summary reader.
#include "tools/archive/qvp.h"

#include "core/archive/wav_entry.h"
#include "core/text/ascii_text.h"
#include "platform/path.h"
#include "tools/archive/pending_temp.h"

#include <algorithm>
#include <cctype>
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

std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.find_last_of(".\\/");
    if (dot == std::string::npos || name[dot] != '.') return {};
    return name.substr(dot);
}

// Even halves go to the even neighbour, as the division is rounded everywhere else.
int RoundHalfEven(int num, int den) {
    const int q = num / den, r = num % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0)) return q + 1;
    return q;
}

std::vector<uint8_t> CompressLevel9(const uint8_t* data, size_t length) {
    uLongf out = compressBound(uLong(length));
    std::vector<uint8_t> buffer(out);
    if (compress2(buffer.data(), &out, data, uLong(length), 9) != Z_OK) return {};
    buffer.resize(out);
    return buffer;
}

// Whether `name` is "<leaf>.part" followed by a process id: a temporary file of that archive.
bool IsTempOf(const std::string& name, const std::string& leaf) {
    const std::string prefix = leaf + ".part";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + long(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string CorruptHeader(const std::string& name) {
    return "File " + name + " has corrupted header.";
}

} // namespace

std::array<int, QVPWorkerCount> SplitQVPEntries(int num) {
    std::array<int, QVPWorkerCount> counts{};
    int b = RoundHalfEven(num, QVPWorkerCount);
    int r = num - QVPWorkerCount * b;
    int remaining = num;
    for (int i = 0; i < QVPWorkerCount; ++i) {
        if (b > remaining || i == QVPWorkerCount - 1) b = remaining;
        if (r > 0 && i < QVPWorkerCount - 1) {
            counts[size_t(i)] = b + 1;
            --r;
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
    std::atomic<bool> failed{false};
    std::string error; // the first failure, under mutex
};

TQVPWriteThread::TQVPWriteThread(TQVP& owner, int first, int count)
    : owner_(owner), first_(first), count_(count) {}

void TQVPWriteThread::Execute() {
    std::vector<uint8_t> buffer;
    for (int i = first_; i < first_ + count_ && !owner_.queue_->failed; ++i) {
        current_ = i;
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
    Request r{Request::Write, index, const_cast<std::vector<uint8_t>*>(&buffer)};
    return RunOnMainThread(r);
}

void TQVP::ServeRequests(bool wait) {
    std::deque<Request*> work;
    {
        std::unique_lock lock(queue_->mutex);
        if (wait && queue_->pending.empty())
            queue_->toMain.wait_for(lock, std::chrono::milliseconds(10));
        work.swap(queue_->pending);
    }
    for (Request* r : work) {
        TPakItem& item = Items[size_t(r->index)];
        std::string failure;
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
                    item.OrigSize = int32_t(size);
                } catch (const std::bad_alloc&) {
                    // The workers are running: failing here stops them all cleanly.
                    failure = "Not enough memory to read file " + path;
                }
            }
        } else {
            if (writePos_ + int64_t(r->buffer->size()) > INT32_MAX) {
                failure = "The archive " + FileName + " would be larger than 2 GB";
            } else if (file_.Write(r->buffer->data(), r->buffer->size()) !=
                       int64_t(r->buffer->size())) {
                failure = "Cannot write to " + FileName + " (disk full?)";
            } else {
                item.Pos = int32_t(writePos_);
                writePos_ += int64_t(r->buffer->size());
            }
        }
        std::lock_guard lock(queue_->mutex);
        if (!failure.empty() && !queue_->failed.exchange(true)) queue_->error = failure;
        r->ok = failure.empty();
        r->served = true;
    }
    if (!work.empty()) queue_->toWorkers.notify_all();
}

void TQVP::Encode(TPakItem& item, std::vector<uint8_t>& buffer) const {
    const std::string name = item.FileName;
    if (AsciiLower(ExtensionOf(name)) == ".wav") {
        const TWavInfo info = ParseWav(buffer.data(), buffer.size(), WavRules::Packer);
        // A ".wav" that is not a RIFF WAVE file with samples is packed like any other file.
        if (info.Valid) {
            const bool comp = WavShouldCompress(info.Hdr, name, WavRules::Packer);
            std::vector<uint8_t> body = EncodeWavEntry(info, buffer.data(), comp);
            item.CompType = CT_ADPCM;
            item.Size = int32_t(body.size());
            buffer.swap(body);
            return;
        }
    }
    std::vector<uint8_t> packed = CompressLevel9(buffer.data(), buffer.size());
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

void TQVP::ScanFolder(std::vector<TPakItem>& items, const std::string& prefix,
                      const std::string& folder, const std::string& exclude,
                      std::vector<std::string>* sources) {
    const std::string excludeLeaf =
        exclude.empty() ? std::string() : fs::path(exclude).filename().string();
    for (const platform::DirEntry& e : platform::ListDirectory(folder)) {
        if (e.Name == "." || e.Name == ".." || AsciiLower(e.Name) == "thumbs.db") continue;
        if (e.IsDirectory) {
            ScanFolder(items, prefix + e.Name + "\\", folder + e.Name + "/", exclude, sources);
            continue;
        }
        // The archive, and what an interrupted write of it left beside it (its temporary file,
        // "<archive>.part<process id>"), are never packed into it.
        if (!excludeLeaf.empty() && (e.Name == excludeLeaf || IsTempOf(e.Name, excludeLeaf))) {
            std::error_code ec;
            const fs::path archive = fs::path(exclude);
            const fs::path here = fs::weakly_canonical(fs::path(folder + e.Name), ec);
            if (here == archive || (!ec && here.parent_path() == archive.parent_path())) continue;
        }
        if (items.size() == items.capacity()) items.reserve(items.size() + 100);
        TPakItem item;
        item.Sign = PI_SIGN;
        item.Time = platform::DosTimeFromUnix(std::time_t(e.ModTime));
        item.PakFile = nullptr;
        item.FileName = (prefix + e.Name).substr(0, PakMaxNameLen);
        items.push_back(std::move(item));
        if (sources) sources->push_back(folder + e.Name);
    }
}

void TQVP::MakeArchive(const std::string& archiveName, const std::string& folder) {
    if (folder.size() <= 2) return;
    folder_ = folder;
    if (folder_.back() != '\\' && folder_.back() != '/') folder_ += '/';
    FileName = archiveName;
    std::error_code ec;
    if (archiveName.empty() || fs::is_directory(archiveName, ec))
        throw EQVPException("Cannot create file \"" + archiveName + "\"");
    if (!platform::DirectoryExists(folder_)) throw EQVPException("Folder not found: " + folder);
    const fs::path target = fs::weakly_canonical(fs::path(archiveName), ec);

    Items.clear();
    Items.reserve(100);
    sources_.clear();
    ScanFolder(Items, "", folder_, target.string(), &sources_);
    Items.shrink_to_fit();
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

    const std::string temp = archiveName + ".part" + std::to_string(getpid());
    if (!file_.Open(temp, platform::File::Mode::Create))
        throw EQVPException("Cannot create file \"" + archiveName + "\"");
    SetPendingTemp(platform::ResolvePath(temp));
    writePos_ = 0;
    queue_ = std::make_unique<Queue>();

    std::array<int, QVPWorkerCount> counts{};
    if (SingleWorker)
        counts[0] = Num;
    else
        counts = SplitQVPEntries(Num);
    for (int k = 0, next = 0; k < QVPWorkerCount; next += counts[size_t(k)], ++k)
        threads_[size_t(k)] = std::make_unique<TQVPWriteThread>(*this, next, counts[size_t(k)]);
    std::vector<std::thread> running;
    for (auto& t : threads_)
        running.emplace_back([w = t.get()] { w->Execute(); });

    for (;;) {
        int done = 0;
        bool all = true;
        for (auto& t : threads_) {
            done += t->Done();
            all = all && t->Finished();
        }
        if (OnProgress) OnProgress(done, Num);
        if (all) break;
        ServeRequests(true);
    }
    for (auto& t : running)
        t.join();

    std::string error;
    if (queue_->failed) {
        error = queue_->error;
    } else {
        try {
            WriteTail();
        } catch (const EQVPException& e) {
            error = e.Message();
        }
    }
    file_.Close();
    if (error.empty() && !platform::RenameFile(temp, archiveName))
        error = "Cannot create file \"" + archiveName + "\"";
    if (!error.empty()) platform::DeleteFile(temp);
    ClearPendingTemp();
    if (!error.empty()) throw EQVPException(error);
}

void TQVP::WriteTail() {
    std::vector<uint8_t> records(Items.size() * PakItemSize);
    for (size_t i = 0; i < Items.size(); ++i)
        EncodePakItem(Items[i], records.data() + i * PakItemSize);
    std::vector<uint8_t> directory = CompressLevel9(records.data(), records.size());
    if (directory.empty()) throw EQVPException("Cannot compress the directory of " + FileName);
    CompSize = int32_t(directory.size());
    TPakFooter footer;
    footer.CompSize = CompSize;
    footer.NormSize = NormSize;
    footer.Vers = Vers;
    footer.Num = Num;
    footer.Zero = Zero;
    uint8_t footerBytes[PakFooterSize];
    EncodePakFooter(footer, footerBytes);
    TExtraInfo info;
    info.Password = Password;
    info.UsesPassword = !Password.empty();
    info.IsOfficial = IsOfficial;
    // The packer's own form of the trailer: header version 0, cipher parameters and the flag
    // byte drawn from 0..254, fresh from the clock for every archive.
    std::mt19937 random(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> draw(0, 254);
    const uint8_t num1 = uint8_t(draw(random));
    const uint8_t num2 = uint8_t(draw(random));
    const uint8_t flags = uint8_t(draw(random));
    const std::vector<uint8_t> trailer = BuildQVP3Trailer(info, 0, num1, num2, flags);
    if (file_.Write(directory.data(), directory.size()) != int64_t(directory.size()) ||
        file_.Write(footerBytes, PakFooterSize) != int64_t(PakFooterSize) ||
        file_.Write(trailer.data(), trailer.size()) != int64_t(trailer.size()) || !file_.Flush())
        throw EQVPException("Cannot write to " + FileName + " (disk full?)");
}

bool TQVP::OpenArchive(const std::string& fileName) {
    FileName = fileName;
    if (!file_.Open(fileName, platform::File::Mode::Read)) return false;
    ReadInfo();
    return true;
}

void TQVP::ReadInfo() {
    IsOfficial = false;
    Password.clear();
    DirectoryRead = false;
    Items.clear();
    FilePakSource src(file_);
    const int64_t size = src.Size();
    TExtraInfo info;
    uint8_t raw[QVP2TrailerSize] = {};
    int64_t trailer = 0;
    if (ReadQVP2(src, info, raw)) {
        // Every letter and digit of the 9 password bytes, whatever stands between them.
        trailer = QVP2TrailerSize;
        for (size_t i = 4; i < QVP2TrailerSize; ++i)
            if (std::isalnum(raw[i]) && raw[i] < 128) Password += char(raw[i]);
    } else if (const int j = FindQVP3(src); j != 0) {
        trailer = ReadQVP3Data(src, j, info);
        Password = info.Password;
        IsOfficial = info.IsOfficial;
    }
    UsesPassword = !Password.empty();

    const int64_t footerAt = size - trailer - int64_t(PakFooterSize);
    uint8_t footerBytes[PakFooterSize];
    if (footerAt < 0 || !src.ReadAt(footerAt, footerBytes, PakFooterSize))
        throw EQVPException(CorruptHeader(FileName));
    const TPakFooter footer = DecodePakFooter(footerBytes);
    CompSize = footer.CompSize;
    NormSize = footer.NormSize;
    Vers = footer.Vers;
    Num = footer.Num;
    Zero = footer.Zero;
    if (Vers != PakVersion || Zero != 0) return;

    const int64_t dirAt = footerAt - CompSize;
    if (CompSize < 0 || dirAt < 0 || Num < 0 || NormSize != Num * int64_t(PakItemSize) ||
        int64_t(NormSize) > int64_t(CompSize) * MaxZlibRatio + 64)
        throw EQVPException(CorruptHeader(FileName));
    std::vector<uint8_t> compressed(static_cast<size_t>(CompSize));
    std::vector<uint8_t> records;
    if (!src.ReadAt(dirAt, compressed.data(), compressed.size()) ||
        !InflateExact(compressed.data(), compressed.size(), size_t(NormSize), records))
        throw EQVPException(CorruptHeader(FileName));
    Items.resize(size_t(Num));
    for (size_t i = 0; i < Items.size(); ++i) {
        TPakItem& item = Items[i];
        if (!DecodePakItem(records.data() + i * PakItemSize, item) || item.Size < 0 ||
            item.Pos < 0 || int64_t(item.Pos) + item.Size > dirAt)
            throw EQVPException(CorruptHeader(FileName));
    }
    DirectoryRead = true;
}

std::vector<uint8_t> TQVP::ReadStored(size_t i) const {
    const TPakItem& item = Items.at(i);
    std::vector<uint8_t> data(size_t(item.Size));
    if (!file_.ReadExactAt(item.Pos, data.data(), data.size()))
        throw EQVPException("Cannot read " + item.FileName + " from " + FileName);
    return data;
}

} // namespace kelm

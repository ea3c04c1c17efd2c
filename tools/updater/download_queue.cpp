// The updater's download queue; see download_queue.h.
#include "tools/updater/download_queue.h"

#include "tools/updater/version_list.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

namespace kelm::updater {

namespace {

// The progress file starts with these four bytes, followed by the total size and the received
// count with four bytes each, the length of the name in two bytes, and the name. Numbers are
// stored with the low byte first.
constexpr std::string_view kProgressMagic = "DLP1";
// Sizes are kept as signed 32-bit numbers in the progress file and in total_ and received_, so a
// larger file could not be recorded.
constexpr int64_t kMaxFileSize = std::numeric_limits<int32_t>::max();

// Writes the low byte first whatever the machine's own order: 0x00012345 is stored as 45 23 01 00.
// The flush hands the number to the system at once, so that it is not lost in the stream's buffer
// if the program ends.
void Put32(std::fstream& f, std::streamoff at, int32_t value) {
    std::array<char, 4> b{};
    for (size_t i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    f.seekp(at);
    f.write(b.data(), 4);
    f.flush();
}

int32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    // The step through unsigned char matters: a byte of 0x80 or more could otherwise be extended
    // with its sign and set all the higher bits. The caller must make sure that four bytes follow
    // at.
    for (size_t i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// A fresh progress header: nothing received yet.
void WriteFreshProgress(std::fstream& f, const std::string& name) {
    std::string header(kProgressMagic);
    header.append(8, '\0');
    // The length field has two bytes, so longer names are cut to 65535 characters.
    const size_t length = name.size() < 0xFFFF ? name.size() : 0xFFFF;
    header += static_cast<char>(length & 0xFF);
    header += static_cast<char>(length >> 8);
    header.append(name, 0, length);
    // Overwrites from the start without shortening the file. The rest of a longer old name may
    // stay behind, which does not matter because the length field says where the name ends.
    f.seekp(0);
    f.write(header.data(), static_cast<std::streamsize>(header.size()));
    f.flush();
}

// "bytes FIRST-LAST/LENGTH" for the rest of a file of `total` bytes from `from`.
bool RangeMatches(const std::string& contentRange, int64_t from, int64_t total) {
    // The reply must match exactly. For a file of 500 bytes of which 100 are present, only "bytes
    // 100-499/500" is accepted; another total means that the file on the server has changed.
    return contentRange == "bytes " + std::to_string(from) + "-" + std::to_string(total - 1) + "/" +
                               std::to_string(total);
}

std::string ConnectError(const platform::HttpStreamResult& r) {
    if (r.NoHandle) return "ERROR: Unable To Initialize Internet";
    std::string text = "ERROR: (" + std::to_string(r.SystemError) + ")";
    if (r.SystemError == 0 && !r.Error.empty()) text += " " + r.Error;
    return text;
}

} // namespace

TSHTTPHandler::TSHTTPHandler() {
    options_.UserAgent = "kelmupdate";
    options_.ConnectTimeoutMs = 1000;
    options_.SendTimeoutMs = 1000;
    options_.ReceiveTimeoutMs = 1000;
}

// Waits for the queued downloads and does not cancel them: the worker uses this object until
// Execute returns.
TSHTTPHandler::~TSHTTPHandler() {
    WaitIdle();
}

// Adds a request and starts a worker if none is running. A request queued from a completion
// procedure finds running_ still true, so it is only added and the same worker takes it next.
void TSHTTPHandler::QueueDownload(const std::string& address, const std::string& destination,
                                  TDownloadDone done) {
    std::thread ended;
    {
        std::lock_guard g(lock_);
        requests_.push_back({address, destination, std::move(done)});
        if (!running_) {
            running_ = true;
            // A worker that has finished is still joinable, and assigning over a joinable thread
            // ends the program. It is moved out here and joined after the lock is released.
            ended = std::move(worker_);
            worker_ = std::thread([this] { Execute(); });
        }
    }
    if (ended.joinable()) ended.join();
}

void TSHTTPHandler::WaitIdle() {
    // Goes round again after each join, because a new worker may have been started in the
    // meantime.
    for (;;) {
        std::thread worker;
        {
            std::lock_guard g(lock_);
            if (!worker_.joinable()) return;
            // A completion procedure may queue the next request; this thread must not be the
            // worker itself.
            if (worker_.get_id() == std::this_thread::get_id()) return;
            // The thread is taken out under the lock but joined outside it: the worker needs lock_
            // to find its queue empty and would otherwise never end.
            worker = std::move(worker_);
        }
        worker.join();
    }
}

void TSHTTPHandler::Execute() {
    for (;;) {
        TDownloadRequest request;
        {
            std::lock_guard g(lock_);
            if (requests_.empty()) {
                // Cleared under the same lock as the test for an empty queue. A request queued at
                // that moment is therefore either seen by this worker or finds running_ false and
                // starts a new one.
                running_ = false;
                return;
            }
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // An empty destination asks for the reply itself, and Done then gets the body as its text.
        // With a destination, Done gets "DONE" or an error text once the whole file is there or
        // the attempt has failed.
        const std::string result = request.Destination.empty()
                                       ? DownloadToMemory(request.Address)
                                       : DownloadToFile(request.Address, request.Destination);
        if (request.Done) request.Done(result);
        // Reset only after Done has returned, so a completion procedure still finds the final
        // counts.
        total_ = 0;
        received_ = 0;
    }
}

std::string TSHTTPHandler::DownloadToMemory(const std::string& address) {
    std::string body;
    long status = 0;
    bool tooLong = false;
    const platform::HttpStreamResult r = platform::HttpStream(
        address, {}, options_,
        [&](const platform::HttpStreamHead& head) {
            status = head.Status;
            return status == 200;
        },
        [&](std::string_view piece) {
            // Written as a subtraction so that the sum cannot overflow. body never grows past the
            // limit, so the difference is never negative, and a piece that fills it exactly is
            // still taken.
            if (piece.size() > kMaxMemoryReply - body.size()) {
                tooLong = true;
                return false;
            }
            body.append(piece);
            received_ = static_cast<int32_t>(body.size());
            return true;
        });
    if (!r.Replied) return ConnectError(r);
    // The particular reasons are tested before the general one, so a missing page reports "ERROR
    // 404" and not a stopped stream.
    if (status != 200) return "ERROR " + std::to_string(status);
    if (tooLong) return "ERROR: File Too Large";
    if (!r.Completed) return "ERROR: Data Stream Stopped....";
    return body;
}

std::string TSHTTPHandler::DownloadToFile(const std::string& address,
                                          const std::string& destination) {
    // Each round picks up where the progress file says the last one ended. It goes on as long as
    // rounds bring in at least one byte; a round that brings nothing ends the download, so a dead
    // connection can't keep it going for ever.
    for (;;) {
        bool dataArrived = false;
        std::optional<std::string> result = DownloadOnce(address, destination, dataArrived);
        if (result) return *result;
        if (!dataArrived) return "ERROR: Data Stream Stopped....";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Makes one attempt. A text is the final result, and nullopt means that the connection ended early
// and another attempt may go on from the progress file. That file lies beside the destination with
// ".prog" added and holds the total, the bytes received so far and the name the record belongs to.
std::optional<std::string> TSHTTPHandler::DownloadOnce(const std::string& address,
                                                       const std::string& destination,
                                                       bool& dataArrived) {
    namespace fs = std::filesystem;
    const std::string name = LastSegment(address);
    const std::string progressName = destination + ".prog";
    int64_t total = 0;
    int64_t received = 0;
    std::fstream progress;
    std::error_code ec;
    if (fs::is_regular_file(progressName, ec)) {
        progress.open(progressName, std::ios::binary | std::ios::in | std::ios::out);
        // The buffer keeps its 14 bytes even after a short read, so the Get32 calls below stay
        // inside it; whole tells whether the numbers mean anything.
        std::string header(14, '\0');
        progress.read(header.data(), 14);
        const bool whole = progress.gcount() == 14 && header.compare(0, 4, kProgressMagic) == 0;
        std::string saved;
        if (whole) {
            const size_t length = static_cast<unsigned char>(header[12]) |
                                  static_cast<size_t>(static_cast<unsigned char>(header[13])) << 8;
            saved.assign(length, '\0');
            progress.read(saved.data(), static_cast<std::streamsize>(length));
            if (progress.gcount() != static_cast<std::streamsize>(length)) saved.clear();
        }
        // A short read leaves the stream in a failed state, in which the later writes through it
        // would do nothing.
        progress.clear();
        total = Get32(header, 4);
        received = Get32(header, 8);
        // A record of another file, or one that makes no sense, starts afresh.
        if (!whole || saved != name || total < 0 || received < 0 || received > total ||
            !fs::is_regular_file(destination, ec) ||
            static_cast<int64_t>(fs::file_size(destination, ec)) < received) {
            total = 0;
            received = 0;
            WriteFreshProgress(progress, name);
        }
    } else {
        // Opening for both reading and writing does not create a file, so it is first created
        // empty and then opened again.
        progress.open(progressName, std::ios::binary | std::ios::out | std::ios::trunc);
        progress.close();
        progress.open(progressName, std::ios::binary | std::ios::in | std::ios::out);
        WriteFreshProgress(progress, name);
    }
    if (!progress) return "ERROR: (" + std::to_string(EACCES) + ")";
    total_ = static_cast<int32_t>(total);
    received_ = static_cast<int32_t>(received);
    // An earlier run may have completed the file; then no request is sent.
    if (total != 0 && received == total) return "DONE";

    // The destination too must exist before it can be opened for reading and writing, the mode
    // that keeps the bytes already there.
    if (!fs::exists(destination, ec)) std::ofstream(destination, std::ios::binary).close();
    std::fstream out(destination, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) return "ERROR: (" + std::to_string(EACCES) + ")";

    const bool resuming = total != 0;
    std::vector<std::string> headers;
    // With 100 bytes present this asks for "bytes=100-", the rest from the byte at position 100
    // on. A server that ignores it answers 200 with the whole file, and the count starts again at
    // 0.
    if (resuming) headers.push_back("Range: bytes=" + std::to_string(received) + "-");
    long status = 0;
    std::string failure;
    bool sized = false;
    const platform::HttpStreamResult r = platform::HttpStream(
        address, headers, options_,
        [&](const platform::HttpStreamHead& head) {
            status = head.Status;
            if (status == 206 && resuming) {
                if (!RangeMatches(head.ContentRange, received, total)) {
                    failure = "ERROR: Bad Range Reply";
                    return false;
                }
            } else if (status == 200) {
                // The whole file again: its length is the file's size.
                received = 0;
                total = 0;
                if (head.ContentLength > kMaxFileSize) {
                    failure = "ERROR: File Too Large";
                    return false;
                }
                if (head.ContentLength > 0) total = head.ContentLength;
                // The record is reset before any byte is written, so a stop at this point leaves a
                // count of 0 and not one that belongs to older contents.
                Put32(progress, 4, static_cast<int32_t>(total));
                Put32(progress, 8, 0);
            } else {
                failure = "ERROR " + std::to_string(status);
                return false;
            }
            total_ = static_cast<int32_t>(total);
            received_ = static_cast<int32_t>(received);
            if (total == 0) return false;
            // The file gets its full size at once, so its length says nothing about how much has
            // arrived; only the progress record does. When resuming, the bytes already present are
            // kept.
            fs::resize_file(destination, static_cast<uintmax_t>(total), ec);
            out.seekp(received);
            sized = true;
            return !ec && static_cast<bool>(out);
        },
        [&](std::string_view piece) {
            // Never past the size the server announced.
            const auto room = static_cast<size_t>(total - received);
            // If 10 bytes are missing and 16 arrive, 10 are written and the stream is stopped;
            // received then equals total, and the result is "DONE".
            const size_t take = piece.size() < room ? piece.size() : room;
            out.write(piece.data(), static_cast<std::streamsize>(take));
            // The data goes out before the count is raised, so the record never claims bytes that
            // have not been written to the file.
            out.flush();
            if (!out) return false;
            received += static_cast<int64_t>(take);
            received_ = static_cast<int32_t>(received);
            Put32(progress, 8, static_cast<int32_t>(received));
            if (take > 0) dataArrived = true;
            return take == piece.size();
        });
    out.close();
    // Closed first because the code below may open the same file again to reset it.
    progress.close();
    if (!failure.empty()) {
        if (failure == "ERROR: Bad Range Reply") {
            // What arrived before cannot be trusted to fit this file: the next run starts over.
            std::fstream again(progressName, std::ios::binary | std::ios::in | std::ios::out);
            WriteFreshProgress(again, name);
        }
        return failure;
    }
    if (!r.Replied) return ConnectError(r);
    if (!sized) {
        if (total == 0 && status == 200) return std::string(); // no size sent
        return "ERROR: Data Stream Stopped....";
    }
    // Covers a stream that broke off as well as a write that failed part of the way;
    // DownloadToFile decides by dataArrived whether to try again.
    if (received < total) return std::nullopt;
    return "DONE";
}

} // namespace kelm::updater

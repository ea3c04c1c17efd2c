// The updater's downloads: one worker thread takes requests from a queue, one after another,
// into memory or into a file. A file download survives interruptions: a progress file beside
// the target ("<target>.prog") remembers how much arrived, and the next attempt asks only for
// the rest.
//
// Progress file (little-endian): "DLP1", total size (i32, 0 until the server reports it),
// bytes received (i32), name length (u16), name (the address's last segment). Sizes are 32-bit:
// files of 2 GiB or more are refused.
//
// Result texts: "DONE"; "ERROR " and the HTTP status; "ERROR: (" the system's error code ")"
// when the address cannot be reached; "ERROR: Unable To Initialize Internet";
// "ERROR: Data Stream Stopped...."; "ERROR: Bad Range Reply" when a partial reply is not the
// part asked for; "ERROR: File Too Large"; the body for a download into memory; an empty text
// for a file download whose size the server does not send.
#pragma once

#include "platform/http.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kelm::updater {

using TDownloadDone = std::function<void(const std::string& result)>;

struct TDownloadRequest {
    std::string Address;
    std::string Destination; // empty: into memory
    TDownloadDone Done;
};

class TSHTTPHandler {
public:
    TSHTTPHandler();
    ~TSHTTPHandler();
    TSHTTPHandler(const TSHTTPHandler&) = delete;
    TSHTTPHandler& operator=(const TSHTTPHandler&) = delete;

    // Appends the request; the worker is started when none runs. Done runs on the worker.
    void QueueDownload(const std::string& address, const std::string& destination,
                       TDownloadDone done);
    // Waits until the queue is empty and the worker has ended.
    void WaitIdle();

    // The running download's figures, for the screen (0 between downloads).
    int32_t TotalSize() const { return total_.load(); }
    int32_t BytesReceived() const { return received_.load(); }

    std::string DownloadToMemory(const std::string& address);
    std::string DownloadToFile(const std::string& address, const std::string& destination);

    // The largest reply a download into memory keeps.
    static constexpr size_t kMaxMemoryReply = size_t(1) << 20;

private:
    void Execute();
    // One attempt: its result, or none when the file is still short; sets dataArrived when this
    // attempt wrote bytes.
    std::optional<std::string> DownloadOnce(const std::string& address,
                                            const std::string& destination, bool& dataArrived);

    platform::HttpOptions options_;
    std::mutex lock_;
    std::deque<TDownloadRequest> requests_;
    bool running_ = false;
    std::thread worker_;
    std::atomic<int32_t> total_{0};
    std::atomic<int32_t> received_{0};
};

} // namespace kelm::updater

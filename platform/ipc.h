// Messages between two processes of one machine, addressed as windows are: each endpoint has a
// number (its "window handle"), and a message carries the sender's number, a code and a block of
// bytes, and is answered with one result, synchronously, as a window's copy-data message is. The
// sender waits for the result (answering messages sent to itself meanwhile, so two endpoints
// sending to each other at once cannot lock each other up); a number nobody holds answers 0 at
// once, and a receiver that does not answer within the timeout counts as gone (result 0).
//
// Backed by Unix domain datagram sockets in the abstract namespace ("kelm-window-<number>"),
// so nothing is written to the file system and an endpoint vanishes with its process.
//
// Frames are read strictly: a datagram that is not a well-formed frame is dropped unanswered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelm::platform {

// The biggest data block a message may carry.
constexpr size_t kIpcMaxData = 60000;

enum class TIpcFrameKind : uint8_t { Message = 0, Result = 1, Close = 2 };

// One frame on the wire, field by field (little-endian): "KIPC", kind u8, serial u32, sender
// i64, code u32, result i32, data size u32, data.
struct TIpcFrame {
    TIpcFrameKind Kind = TIpcFrameKind::Message;
    uint32_t Serial = 0;
    int64_t Sender = 0;
    uint32_t Code = 0;
    int32_t Result = 0;
    std::vector<uint8_t> Data;
};
std::vector<uint8_t> WriteIpcFrame(const TIpcFrame& frame);
// The frame, or none when the bytes are not exactly one well-formed frame.
std::optional<TIpcFrame> ReadIpcFrame(const uint8_t* bytes, size_t size);

class TIpcWindow {
public:
    // Answers one message: the sender's number, the code and the data; returns the result.
    using Handler =
        std::function<int32_t(int64_t sender, uint32_t code, const std::vector<uint8_t>& data)>;

    // Takes the number (0: a number of this process's own); none when it is taken or the socket
    // cannot be made.
    static std::unique_ptr<TIpcWindow> Create(int64_t number = 0);
    ~TIpcWindow();
    TIpcWindow(const TIpcWindow&) = delete;
    TIpcWindow& operator=(const TIpcWindow&) = delete;

    int64_t Number() const { return number_; }
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Called when a close request arrives (after it, the window takes no more messages).
    void SetCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }

    // Sends one message and waits for its result.
    int32_t Send(int64_t to, uint32_t code, const uint8_t* data, size_t size,
                 uint32_t timeoutMs = 2000);
    // Sends one message without waiting for its result (the result, when it comes, is dropped by
    // Dispatch); false when it could not be handed over now (no such window, its queue full).
    bool Post(int64_t to, uint32_t code, const uint8_t* data, size_t size);
    // Asks the window `to` to close; does not wait.
    void PostClose(int64_t to);
    // Answers every message waiting now; the count handled.
    int32_t Dispatch();
    bool Closed() const { return closed_; }

private:
    TIpcWindow(int fd, int64_t number) : fd_(fd), number_(number) {}
    bool SendFrame(int64_t to, const TIpcFrame& frame);
    // One waiting datagram (received: whether there was one): messages are answered, close
    // requests handled; the frame, or none when nothing well-formed came.
    std::optional<TIpcFrame> ReceiveOne(bool& received);

    int fd_;
    int64_t number_;
    uint32_t serial_ = 0;
    bool closed_ = false;
    Handler handler_;
    std::function<void()> onClose_;
};

} // namespace kelm::platform

// Messages between processes, addressed by window numbers, over Unix domain datagram sockets.
#include "platform/ipc.h"

#include "platform/clock.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelm::platform {

namespace {

constexpr uint8_t kMagic[4] = {'K', 'I', 'P', 'C'};
// Magic, kind, serial, sender, code, result and data size: 29 bytes, after which the data begins.
// WriteIpcFrame and ReadIpcFrame must both follow this order.
constexpr size_t kHeader = 4 + 1 + 4 + 8 + 4 + 4 + 4;

// Writes the lowest `bytes` bytes of v, least significant first: 0x0102 in 4 bytes becomes 02 01
// 00 00. Get is its inverse.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint64_t Get(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(p[i]) << (8 * i);
    return v;
}

socklen_t Address(int64_t number, sockaddr_un& a) {
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    const std::string name = "kelm-window-" + std::to_string(number);
    // The zero byte left at sun_path[0] is what puts the name in the abstract namespace.
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    // The length stops right after the name, because every byte counts in an abstract name;
    // passing the whole structure would give a different address.
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

} // namespace

std::vector<uint8_t> WriteIpcFrame(const TIpcFrame& f) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    Put(out, uint8_t(f.Kind), 1);
    Put(out, f.Serial, 4);
    Put(out, uint64_t(f.Sender), 8);
    Put(out, f.Code, 4);
    Put(out, uint32_t(f.Result), 4);
    Put(out, uint32_t(f.Data.size()), 4);
    out.insert(out.end(), f.Data.begin(), f.Data.end());
    return out;
}

std::optional<TIpcFrame> ReadIpcFrame(const uint8_t* bytes, size_t size) {
    if (size < kHeader || std::memcmp(bytes, kMagic, 4) != 0) return std::nullopt;
    TIpcFrame f;
    const uint8_t kind = bytes[4];
    if (kind > uint8_t(TIpcFrameKind::Close)) return std::nullopt;
    f.Kind = TIpcFrameKind(kind);
    f.Serial = uint32_t(Get(bytes + 5, 4));
    f.Sender = int64_t(Get(bytes + 9, 8));
    f.Code = uint32_t(Get(bytes + 17, 4));
    f.Result = int32_t(uint32_t(Get(bytes + 21, 4)));
    const uint64_t length = Get(bytes + 25, 4);
    // The first check ensured size >= kHeader, so the subtraction cannot wrap. A length field of 3
    // needs a datagram of exactly 32 bytes.
    if (length > kIpcMaxData || length != size - kHeader) return std::nullopt;
    f.Data.assign(bytes + kHeader, bytes + size);
    return f;
}

std::unique_ptr<TIpcWindow> TIpcWindow::Create(int64_t number) {
    const bool own = number == 0;
    for (int attempt = 0; attempt < (own ? 64 : 1); ++attempt) {
        // Each process id has its own block of 64 numbers: id 1000 tries 64000 to 64063 and takes
        // the first that binds. A number given by the caller is tried once.
        const int64_t n = own ? int64_t(getpid()) * 64 + attempt : number;
        const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return nullptr;
        sockaddr_un a;
        const socklen_t len = Address(n, a);
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0)
            return std::unique_ptr<TIpcWindow>(new TIpcWindow(fd, n));
        close(fd);
    }
    return nullptr;
}

TIpcWindow::~TIpcWindow() {
    if (fd_ >= 0) close(fd_);
}

bool TIpcWindow::SendFrame(int64_t to, const TIpcFrame& frame) {
    if (fd_ < 0) return false;
    sockaddr_un a;
    const socklen_t len = Address(to, a);
    const std::vector<uint8_t> bytes = WriteIpcFrame(frame);
    // A full queue at the receiver gives false at once instead of blocking.
    return sendto(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                  reinterpret_cast<sockaddr*>(&a), len) == ssize_t(bytes.size());
}

std::optional<TIpcFrame> TIpcWindow::ReceiveOne(bool& received) {
    received = false;
    if (fd_ < 0) return std::nullopt;
    // One byte more than the biggest valid frame. A longer datagram is cut to this size and then
    // fails the length check, so it cannot pass as a valid frame.
    std::vector<uint8_t> buffer(kHeader + kIpcMaxData + 1);
    sockaddr_un from;
    socklen_t fromLen = sizeof from;
    const ssize_t n = recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) return std::nullopt;
    // Stays true for a malformed datagram too, so that Dispatch goes on to the next one.
    received = true;
    std::optional<TIpcFrame> f = ReadIpcFrame(buffer.data(), size_t(n));
    if (!f) return std::nullopt;
    if (f->Kind == TIpcFrameKind::Message) {
        TIpcFrame reply;
        reply.Kind = TIpcFrameKind::Result;
        reply.Serial = f->Serial;
        reply.Sender = number_;
        reply.Code = f->Code;
        // The handler may itself call Send or Dispatch and take in a close request there, which is
        // why fd_ is tested again before replying. Without a handler the answer is 0. The reply
        // goes to the socket the datagram came from, not to the number in Sender.
        reply.Result = handler_ ? handler_(f->Sender, f->Code, f->Data) : 0;
        const std::vector<uint8_t> bytes = WriteIpcFrame(reply);
        if (fd_ >= 0)
            sendto(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                   reinterpret_cast<sockaddr*>(&from), fromLen);
    } else if (f->Kind == TIpcFrameKind::Close) {
        // The window is gone from now on: senders learn it at once.
        closed_ = true;
        // The socket is closed before onClose_ runs, so a Send made from that handler returns 0.
        close(fd_);
        fd_ = -1;
        if (onClose_) onClose_();
    }
    return f;
}

// While it waits, ReceiveOne answers incoming messages, so this window's handler can run inside
// this call. A return of 0 can mean failure, a time-out or a real result of 0.
int32_t TIpcWindow::Send(int64_t to, uint32_t code, const uint8_t* data, size_t size,
                         uint32_t timeoutMs) {
    if (size > kIpcMaxData) return 0;
    TIpcFrame f;
    f.Serial = ++serial_;
    f.Sender = number_;
    f.Code = code;
    if (data) f.Data.assign(data, data + size);
    if (!SendFrame(to, f)) return 0;
    const uint32_t start = GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        const uint32_t spent = GetTickCount() - start;
        if (spent >= timeoutMs || fd_ < 0) return 0;
        pollfd p{fd_, POLLIN, 0};
        // A time-out or an interrupted wait goes back to the clock check, and only the time left
        // is waited for again.
        if (poll(&p, 1, int(timeoutMs - spent)) <= 0) continue;
        bool received = false;
        const std::optional<TIpcFrame> r = ReceiveOne(received);
        // The serial rules out a late answer to an earlier message that was given up on; such a
        // frame is dropped and the wait goes on.
        if (r && r->Kind == TIpcFrameKind::Result && r->Serial == f.Serial && r->Sender == to)
            return r->Result;
    }
}

bool TIpcWindow::Post(int64_t to, uint32_t code, const uint8_t* data, size_t size) {
    if (size > kIpcMaxData) return false;
    TIpcFrame f;
    f.Serial = ++serial_;
    f.Sender = number_;
    f.Code = code;
    if (data) f.Data.assign(data, data + size);
    return SendFrame(to, f);
}

// A close request gets no answer, and a failed send is not reported.
void TIpcWindow::PostClose(int64_t to) {
    TIpcFrame f;
    f.Kind = TIpcFrameKind::Close;
    f.Sender = number_;
    SendFrame(to, f);
}

int32_t TIpcWindow::Dispatch() {
    int32_t handled = 0;
    // Tested on each round because a close request handled by ReceiveOne sets fd_ to -1.
    while (fd_ >= 0) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) break;
        bool received = false;
        const std::optional<TIpcFrame> f = ReceiveOne(received);
        // Results, close requests and malformed datagrams are taken off the queue but not counted.
        if (f && f->Kind == TIpcFrameKind::Message) ++handled;
        if (!received) break;
    }
    return handled;
}

} // namespace kelm::platform

// POSIX sockets, eventfd and poll behind net.h.
#include "platform/net.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace kelm::platform {

namespace {

// The four address bytes are already in network order and are copied as they stand; only the port
// is swapped from the processor's order. FromSockaddr is the exact reverse.
sockaddr_in ToSockaddr(const Ipv4Endpoint& e) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(e.port);
    std::memcpy(&sa.sin_addr.s_addr, e.address, 4);
    return sa;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& sa) {
    Ipv4Endpoint e;
    std::memcpy(e.address, &sa.sin_addr.s_addr, 4);
    e.port = ntohs(sa.sin_port);
    return e;
}

} // namespace

std::unique_ptr<UdpSocket> UdpSocket::Open() {
    // SOCK_CLOEXEC keeps the descriptor from passing to programs this process starts, which would
    // hold the port open.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) return nullptr;
    return std::unique_ptr<UdpSocket>(new UdpSocket(fd));
}

UdpSocket::~UdpSocket() {
    close(fd_);
}

bool UdpSocket::SetBroadcast(bool on) {
    const int value = on ? 1 : 0;
    return setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0;
}

bool UdpSocket::Bind(const Ipv4Endpoint& local) {
    const sockaddr_in sa = ToSockaddr(local);
    return bind(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
}

bool UdpSocket::SetNonBlocking() {
    // The present flags are read first, because F_SETFL replaces the whole set.
    const int flags = fcntl(fd_, F_GETFL);
    return flags >= 0 && fcntl(fd_, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Mostly of use after binding to port 0, when the system picks the port and this call tells which.
std::optional<Ipv4Endpoint> UdpSocket::LocalEndpoint() const {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET)
        return std::nullopt;
    return FromSockaddr(sa);
}

bool UdpSocket::SendTo(const Ipv4Endpoint& to, const uint8_t* data, size_t size) {
    const sockaddr_in sa = ToSockaddr(to);
    ssize_t sent;
    do {
        sent = sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa),
                      sizeof sa);
    } while (sent < 0 && errno == EINTR);
    // A datagram goes out whole or not at all. An empty one counts as sent, while a full send
    // buffer on a non-blocking socket gives false.
    return sent == ssize_t(size);
}

std::optional<UdpSocket::Received> UdpSocket::ReceiveFrom(uint8_t* buffer, size_t capacity) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    ssize_t got;
    do {
        // MSG_TRUNC reports the datagram's real length, so an oversized one is known as such.
        got = recvfrom(fd_, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sa), &len);
    } while (got < 0 && errno == EINTR);
    // Nothing waiting on a non-blocking socket and a real error both come back as nullopt; an
    // empty datagram is a result of size 0.
    if (got < 0 || sa.sin_family != AF_INET) return std::nullopt;
    Received r;
    // With a capacity of 1200, a datagram of 1500 bytes gives size 1200 and truncated set; the
    // remaining 300 bytes are lost.
    r.truncated = size_t(got) > capacity;
    r.size = r.truncated ? capacity : size_t(got);
    r.from = FromSockaddr(sa);
    return r;
}

std::unique_ptr<WakeEvent> WakeEvent::Create() {
    // The eventfd holds a counter that Signal raises and Reset takes back to zero, so several
    // signals before one Reset merge into a single wake. Being non-blocking, Reset returns false
    // at once when none is pending.
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::unique_ptr<WakeEvent>(new WakeEvent(fd));
}

WakeEvent::~WakeEvent() {
    close(fd_);
}

void WakeEvent::Signal() {
    const uint64_t one = 1;
    ssize_t n;
    do {
        // If the counter is too full to take one more, the write fails, but the event is already
        // signalled and the wake is not lost.
        n = write(fd_, &one, sizeof one);
    } while (n < 0 && errno == EINTR);
}

bool WakeEvent::Reset() {
    uint64_t value = 0;
    ssize_t n;
    do {
        n = read(fd_, &value, sizeof value);
    } while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof value) && value != 0;
}

int WaitForAny(const int* handles, size_t count, uint32_t timeoutMs) {
    // A fixed array: the socket thread waits here between every two datagrams.
    pollfd fds[MaxWaitHandles];
    // Handles beyond MaxWaitHandles are not watched.
    count = std::min(count, MaxWaitHandles);
    for (size_t i = 0; i < count; ++i)
        fds[i] = {handles[i], POLLIN, 0};
    // poll takes a signed timeout and waits forever on a negative one, so large values are capped:
    // 0xFFFFFFFF waits 2147483647 ms instead of turning into -1.
    const int timeout = timeoutMs > uint32_t(INT32_MAX) ? INT32_MAX : int(timeoutMs);
    // A timeout, an interrupting signal and an error all give -1, so a caller may wake before its
    // time is up.
    if (poll(fds, nfds_t(count), timeout) <= 0) return -1;
    // The lowest ready index wins, which makes the order of handles a priority. Errors and
    // hang-ups count as ready, so that the owner's next read finds out about them.
    for (size_t i = 0; i < count; ++i)
        if (fds[i].revents & (POLLIN | POLLERR | POLLHUP)) return int(i);
    return -1;
}

std::optional<Ipv4Endpoint> ResolveIPv4(const std::string& host, uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing each address once per type; the
    // addresses themselves serve any protocol.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    // This call may block for as long as the name service takes; HostLookup moves it to a thread
    // of its own.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
    std::optional<Ipv4Endpoint> out;
    for (const addrinfo* a = list; a && !out; a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
            Ipv4Endpoint e = FromSockaddr(*reinterpret_cast<const sockaddr_in*>(a->ai_addr));
            e.port = port;
            out = e;
        }
    freeaddrinfo(list);
    return out;
}

std::vector<Ipv4Endpoint> ResolveAllIPv4(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    std::vector<Ipv4Endpoint> out;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return out;
    for (const addrinfo* a = list; a; a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
            const Ipv4Endpoint e = FromSockaddr(*reinterpret_cast<const sockaddr_in*>(a->ai_addr));
            // Repeated addresses are dropped and the system's order is kept. No service was named,
            // so the ports are 0.
            if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
        }
    freeaddrinfo(list);
    return out;
}

} // namespace kelm::platform

namespace kelm::platform {

std::unique_ptr<TcpLineSocket> TcpLineSocket::Open() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (fd < 0) return nullptr;
    return std::unique_ptr<TcpLineSocket>(new TcpLineSocket(fd));
}

TcpLineSocket::~TcpLineSocket() {
    if (fd_ >= 0) close(fd_);
}

void TcpLineSocket::Connect(const Ipv4Endpoint& to) {
    const sockaddr_in sa = ToSockaddr(to);
    connecting_ = true;
    // On a non-blocking socket EINPROGRESS is the normal answer; Poll later learns how the attempt
    // ended.
    if (connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 &&
        errno != EINPROGRESS) {
        // Reported through the Connected event like a late failure.
        pending_error_ = errno;
    }
}

// Sends what the system takes now and keeps the rest in out_ for the next Poll, Send or Close.
void TcpLineSocket::Flush() {
    while (!out_.empty() && fd_ >= 0) {
        const ssize_t n = send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        out_.erase(0, static_cast<size_t>(n));
    }
    // The sending side is shut only once the queue is empty, so the peer receives everything
    // before it sees the end. Receiving goes on, and shut_ keeps this to one time.
    if (closing_ && out_.empty() && fd_ >= 0 && !shut_) {
        shutdown(fd_, SHUT_WR);
        shut_ = true;
    }
}

// Gives at most one event a call and does not wait: first Connected, then lines, and Closed last.
// It also drives the unsent queue, so it must be called regularly even when only sending.
std::optional<TcpLineSocket::Event> TcpLineSocket::Poll() {
    if (fd_ < 0) return std::nullopt;
    if (connecting_) {
        int error = pending_error_;
        if (error == 0) {
            pollfd p{fd_, POLLOUT, 0};
            // The socket becomes writable when the attempt ends, well or badly; SO_ERROR then
            // tells which.
            if (poll(&p, 1, 0) <= 0) return std::nullopt;
            socklen_t len = sizeof error;
            if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
        }
        connecting_ = false;
        connected_ = error == 0;
        // After a failed attempt the Connected event with its error is the last one: no Closed
        // follows, and Send drops its bytes.
        if (!connected_) closed_ = true;
        return Event{EventKind::Connected, error, {}};
    }
    if (!connected_) return std::nullopt;
    Flush();
    // Nothing is read while lines still wait, so a slow caller holds at most one buffer's worth of
    // them and the rest stays with the system.
    if (lines_.empty() && !closed_) {
        char buffer[4096];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                const char b = buffer[i];
                if (skipping_) {
                    skipping_ = b != '\n';
                    continue;
                }
                partial_ += b;
                // A line keeps its newline. One that reaches MaxLine is handed out cut, and its
                // remainder is skipped up to the newline: were MaxLine 4, "abcdef\n" would give
                // "abcd" and the next line would start cleanly.
                if (b == '\n' || partial_.size() == MaxLine) {
                    skipping_ = b != '\n';
                    lines_.push_back(std::move(partial_));
                    // A string moved from has no defined content, so it is emptied before the next
                    // line gathers in it.
                    partial_.clear();
                }
            }
        } else if (n == 0) {
            closed_ = true;
            // Zero bytes mean the peer ended its side in order, which is reported with error 0.
            closed_error_ = 0;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            closed_ = true;
            closed_error_ = errno;
        }
    }
    if (!lines_.empty()) {
        Event e{EventKind::Line, 0, std::move(lines_.front())};
        lines_.pop_front();
        return e;
    }
    if (closed_ && !closed_reported_) {
        closed_reported_ = true;
        return Event{EventKind::Closed, closed_error_, {}};
    }
    return std::nullopt;
}

void TcpLineSocket::Send(const std::string& bytes) {
    // Bytes given after Close or after the connection ended are dropped silently; those given
    // before it stands wait in out_ until Poll has reported it.
    if (closing_ || closed_) return;
    out_ += bytes;
    if (connected_) Flush();
}

void TcpLineSocket::Close() {
    // From here Send takes nothing more. The descriptor stays open, so Poll can still hand out
    // lines until the peer closes too.
    closing_ = true;
    Flush();
}

void TcpLineSocket::Abort() {
    if (fd_ < 0) return;
    // A linger time of zero makes close drop unsent data and reset the connection instead of
    // ending it in order.
    linger l{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd_);
    // Marks the socket as gone, so Poll gives no more events, not even Closed, and the destructor
    // does not close the descriptor twice.
    fd_ = -1;
}

struct HostLookup::Shared {
    std::mutex lock;
    // Kept apart from result, because an empty result after done means the name was not found.
    bool done = false;
    std::optional<Ipv4Endpoint> result;
};

HostLookup::HostLookup(const std::string& host) : shared_(std::make_shared<Shared>()) {
    // The worker owns a share of the result, so a lookup left behind ends on its own.
    std::thread([shared = shared_, host] {
        // Resolved before the lock is taken, so Poll never waits for the name service. The port is
        // left at 0 for the caller to fill in.
        std::optional<Ipv4Endpoint> found = ResolveIPv4(host, 0);
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->result = found;
        shared->done = true;
    }).detach();
}

HostLookup::~HostLookup() = default;

bool HostLookup::Poll(std::optional<Ipv4Endpoint>& result) {
    std::lock_guard<std::mutex> guard(shared_->lock);
    if (!shared_->done) return false;
    result = shared_->result;
    return true;
}

} // namespace kelm::platform

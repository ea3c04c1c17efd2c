// UDP sockets, wakeable events and waiting on both, as the multiplayer layer's socket thread
// needs them: one datagram socket, events that other threads signal, and one wait that returns
// on whichever is ready first or on a time-out. Addresses are IPv4 only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm::platform {

struct Ipv4Endpoint {
    uint8_t address[4] = {0, 0, 0, 0}; // in the order written, 127.0.0.1 is {127, 0, 0, 1}
    uint16_t port = 0;
    bool operator==(const Ipv4Endpoint&) const = default;
};

class UdpSocket {
public:
    // A new IPv4 datagram socket; null when the system refuses one.
    static std::unique_ptr<UdpSocket> Open();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool SetBroadcast(bool on);
    // Binds without sharing the port: a port already bound elsewhere fails.
    bool Bind(const Ipv4Endpoint& local);
    bool SetNonBlocking();
    std::optional<Ipv4Endpoint> LocalEndpoint() const;
    // One datagram; false when the system refused it. Safe from several threads at once.
    bool SendTo(const Ipv4Endpoint& to, const uint8_t* data, size_t size);

    struct Received {
        size_t size = 0;        // bytes placed in the buffer
        bool truncated = false; // the datagram was longer than the buffer
        Ipv4Endpoint from;
    };
    // One waiting datagram; none when nothing waits or the receive failed (including a refusal
    // the system reports for an earlier send).
    std::optional<Received> ReceiveFrom(uint8_t* buffer, size_t capacity);

    int Handle() const { return fd_; }

private:
    explicit UdpSocket(int fd) : fd_(fd) {}
    int fd_;
};

// An auto-reset event another thread can signal; waiting on it goes through WaitForAny.
class WakeEvent {
public:
    static std::unique_ptr<WakeEvent> Create();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    void Signal();
    // Clears a pending signal; whether there was one.
    bool Reset();
    int Handle() const { return fd_; }

private:
    explicit WakeEvent(int fd) : fd_(fd) {}
    int fd_;
};

// Waits until one of the handles can be read, at most timeoutMs. The result is the lowest index
// of a ready handle, or -1 when the time ran out (or the wait failed). Nothing is consumed.
// At most MaxWaitHandles handles are watched.
constexpr size_t MaxWaitHandles = 8;
int WaitForAny(const int* handles, size_t count, uint32_t timeoutMs);

// A TCP client socket in line mode, driven by polling from one thread: a connect that completes
// in the background, received bytes cut into lines at "\n" (each handed out with its line end),
// sends queued and written as the peer takes them, a graceful close and an abort. A line longer
// than MaxLine bytes is handed out cut at MaxLine and the rest of it up to its line end dropped,
// so a peer that never ends a line cannot make the buffer grow.
class TcpLineSocket {
public:
    static constexpr size_t MaxLine = 4096;
    enum class EventKind { Connected, Line, Closed };
    struct Event {
        EventKind kind = EventKind::Closed;
        int error = 0; // 0, or the system's error number
        std::string line;
    };

    static std::unique_ptr<TcpLineSocket> Open();
    ~TcpLineSocket();
    TcpLineSocket(const TcpLineSocket&) = delete;
    TcpLineSocket& operator=(const TcpLineSocket&) = delete;

    // Starts connecting; the result arrives as a Connected event.
    void Connect(const Ipv4Endpoint& to);
    // The next event without waiting, or none when nothing is ready.
    std::optional<Event> Poll();
    // Queues the bytes and writes what the peer takes at once.
    void Send(const std::string& bytes);
    // Writes what is queued, then ends the sending side; the peer's close arrives as Closed.
    void Close();
    // Drops the connection at once; no event follows.
    void Abort();
    int Handle() const { return fd_; }

private:
    explicit TcpLineSocket(int fd) : fd_(fd) {}
    void Flush();
    int fd_;
    bool connecting_ = false;
    bool connected_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool closed_reported_ = false;
    bool shut_ = false;
    int pending_error_ = 0;
    int closed_error_ = 0;
    bool skipping_ = false; // inside the dropped rest of an over-long line
    std::string partial_, out_;
    std::deque<std::string> lines_;
};

// A host-name lookup that runs on a worker of its own; Poll gives the result once it is there.
class HostLookup {
public:
    explicit HostLookup(const std::string& host);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;
    // False while the lookup runs; then true, with the address or none when the name did not
    // resolve.
    bool Poll(std::optional<Ipv4Endpoint>& result);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// The first IPv4 address the system's name resolution gives for a host name or dotted address.
std::optional<Ipv4Endpoint> ResolveIPv4(const std::string& host, uint16_t port);
// Every IPv4 address the name resolves to, in the order the system gives them (duplicates of one
// address for several socket kinds given once); empty when it does not resolve.
std::vector<Ipv4Endpoint> ResolveAllIPv4(const std::string& host);

} // namespace kelm::platform

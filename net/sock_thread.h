// The UDP socket thread that every multiplayer endpoint owns: the host and each player's client
// derive from TSockThread. The thread binds one socket and sleeps on four events:
//   [0] shutdown request, [1] the socket is readable, [2] reserved (never signalled),
//   [3] forced time-out.
// A datagram that arrives goes to OnPacket, one per wake, on this thread. Every NextTimeout ms,
// measured from the previous time-out and however much traffic arrives, OnTimeout runs on this
// thread. Other threads send through the same socket at any time.
//
// TPacketThread adds the framing: only whole datagrams with a correct header and CRC reach
// OnValidPacket; everything else is dropped without answer and counted.
#pragma once

#include "core/diag/thread_errors.h"
#include "core/multi/packet.h"
#include "net/address.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace kelm {

namespace platform {
class UdpSocket;
class WakeEvent;
} // namespace platform

// The default game port and where LAN broadcasts go, whatever port the sender uses.
constexpr uint16_t SocketNumber = DEFAULT_GAME_PORT;

// Where BroadcastData sends when no per-interface list is kept: 255.255.255.255 port 27963.
// Settable before an endpoint starts, for networks whose broadcast route is missing (containers)
// and for tests, which point it at loopback.
extern TNetAddr LanBroadcastAddr;

// The pending error of the multiplayer socket thread; the message loop raises it on the main
// thread as "Multiplayer fatal error:  " and the message.
extern TThreadErrorText PSockException;

class TSockThread {
public:
    // NetPort is Port when FixedPort, else 0 (any port). Disabled starts with OnPacket and
    // OnTimeout switched off. The thread starts with Start().
    TSockThread(bool FixedPort, int32_t DefTimeout, bool Disabled, int32_t Port);
    // Shuts the thread down if the owner has not; a subclass must call ShutDown in its own
    // destructor, since its handlers cannot run once it is gone.
    virtual ~TSockThread();
    TSockThread(const TSockThread&) = delete;
    TSockThread& operator=(const TSockThread&) = delete;

    // Starts the thread and returns once it has bound its socket and runs its loop, or has
    // failed (ErrNoProto), or has ended. The most derived class calls it once it is whole.
    void Start();
    // Signals the shutdown event and waits until the thread has ended. The socket is closed
    // with the object, so sends from other threads racing the shutdown stay safe.
    void ShutDown();
    // Runs OnTimeout at once and starts a new period.
    void ForceTimeout();

    // Sends the bytes as one datagram to an IPv4 address; other families are dropped. The
    // statistics count every call. Send errors are ignored.
    void SendData(const TNetAddr& ToAddr, int32_t DataLen, const uint8_t* Data);
    void BroadcastData(int32_t DataLen, const uint8_t* Data);
    // Finish the packet with SetPacketSize and send its datagram.
    void SendPacket(const TNetAddr& ToAddr, TPacket& P);
    void BroadcastPacket(TPacket& P);

    int32_t NetPort = 0;
    std::atomic<bool> InitComplete{false};
    std::atomic<bool> ErrNoProto{false};
    TNetAddr RecvAddrUDP;
    TNetAddr UDPBroadcast;
    TNetAddr LoopbackAddr;
    int32_t NumOfInterfaces = 0; // no per-interface broadcast list is kept
    uint16_t FinalPortUDP = 0;
    std::atomic<uint32_t> NextTimeout{0};
    std::atomic<bool> EnabledOnPacket{true};
    std::atomic<bool> EnabledOnTimeout{true};
    std::atomic<int64_t> StatBytesSend{0};
    std::atomic<int64_t> StatBytesRecv{0};
    std::atomic<int64_t> StatPacketsSend{0};
    std::atomic<int64_t> StatPacketsRecv{0};

protected:
    // All run on the socket thread; empty here.
    virtual void OnPacket(const TNetAddr& FromAddr, int32_t PacketLen, const uint8_t* Packet);
    virtual void OnTimeout();
    virtual void CustomInit();
    virtual void CustomDone();

    // A datagram longer than the receive buffer (2000 bytes) arrived and was not delivered.
    virtual void OnOversizedDatagram() {}

private:
    void Execute();
    void Run();

    std::thread Thread;
    std::unique_ptr<platform::UdpSocket> RecvSocketUDP;
    std::unique_ptr<platform::WakeEvent> SrvEvents[4];
    std::atomic<bool> Finished{false};
};

// A socket thread that frames: datagrams are checked with ValidPacket (at most 673 bytes, size
// equal to _Length + 8, version 1, CRC) and copied into a zeroed packet record before
// OnValidPacket sees them; anything else is dropped silently and counted.
class TPacketThread : public TSockThread {
public:
    using TSockThread::TSockThread;

    std::atomic<int64_t> StatPacketsDropped{0};

protected:
    // The record is zero beyond the received size; the size is _Length + 8.
    virtual void OnValidPacket(const TNetAddr& FromAddr, const TPacket& P, int32_t PacketLen);

private:
    void OnPacket(const TNetAddr& FromAddr, int32_t PacketLen, const uint8_t* Packet) final;
    void OnOversizedDatagram() final { ++StatPacketsDropped; }

    TPacket Received; // one record per thread: no allocation on the receive path
};

} // namespace kelm

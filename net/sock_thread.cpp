// The UDP socket thread; see sock_thread.h.
#include "net/sock_thread.h"

#include "core/diag/exception.h"
#include "platform/clock.h"
#include "platform/net.h"

#include <algorithm>
#include <cstring>

namespace kelm {

// Runs a UDP endpoint on its own thread: Start creates the wake events and the thread, Run binds
// the socket and loops over datagrams and time-outs, and ShutDown signals the loop and joins.
// Other threads reach the loop through the events and atomic flags, and they send directly on the
// socket once InitComplete is set. TPacketThread sits on OnPacket and passes on just the datagrams
// that ValidPacket accepts.
TNetAddr LanBroadcastAddr = MakeNetAddr(255, 255, 255, 255, SocketNumber);
TThreadErrorText PSockException;

namespace {

constexpr size_t ReceiveBufferSize = 2000;

// These values are positions in the handle array that Run waits on, so the two orders must stay
// the same.
enum : int { EvShutdown = 0, EvSocket = 1, EvReserved = 2, EvForceTimeout = 3 };

platform::Ipv4Endpoint ToEndpoint(const TNetAddr& a) {
    platform::Ipv4Endpoint e;
    std::copy(std::begin(a.address), std::end(a.address), e.address);
    e.port = a.Port();
    return e;
}

TNetAddr FromEndpoint(const platform::Ipv4Endpoint& e) {
    return MakeNetAddr(e.address[0], e.address[1], e.address[2], e.address[3], e.port);
}

} // namespace

TSockThread::TSockThread(bool FixedPort, int32_t DefTimeout, bool Disabled, int32_t Port) {
    RegisterThreadErrorSlot("Multiplayer", "Multiplayer fatal error:  ", &PSockException);
    NetPort = FixedPort ? Port : 0;
    NextTimeout = uint32_t(DefTimeout);
    EnabledOnPacket = !Disabled;
    EnabledOnTimeout = !Disabled;
}

TSockThread::~TSockThread() {
    ShutDown();
    InitComplete = false;
}

void TSockThread::Start() {
    if (Thread.joinable()) return;
    for (auto& e : SrvEvents)
        e = platform::WakeEvent::Create();
    Thread = std::thread([this] { Execute(); });
    // A thread that ends without either flag (an error in CustomInit) must not leave the
    // caller waiting for ever.
    while (!InitComplete && !ErrNoProto && !Finished)
        platform::Sleep(1);
}

void TSockThread::ShutDown() {
    // After the join the thread is no longer joinable, so the base destructor's call does nothing
    // when a subclass has already shut down.
    if (!Thread.joinable()) return;
    if (SrvEvents[EvShutdown]) SrvEvents[EvShutdown]->Signal();
    Thread.join();
}

void TSockThread::ForceTimeout() {
    if (SrvEvents[EvForceTimeout]) SrvEvents[EvForceTimeout]->Signal();
}

void TSockThread::SendData(const TNetAddr& ToAddr, int32_t DataLen, const uint8_t* Data) {
    StatBytesSend += DataLen;
    ++StatPacketsSend;
    // The socket exists once the thread runs its loop and is closed only with the object, so
    // senders on other threads never see it change.
    if (!JeToUDP(ToAddr) || DataLen < 0 || !InitComplete) return;
    RecvSocketUDP->SendTo(ToEndpoint(ToAddr), Data, size_t(DataLen));
}

void TSockThread::BroadcastData(int32_t DataLen, const uint8_t* Data) {
    SendData(UDPBroadcast, DataLen, Data);
}

void TSockThread::SendPacket(const TNetAddr& ToAddr, TPacket& P) {
    // Comes before WireSize is read, so that the length sent belongs to the finished packet.
    SetPacketSize(P);
    SendData(ToAddr, int32_t(P.WireSize()), P.Raw.data());
}

void TSockThread::BroadcastPacket(TPacket& P) {
    SetPacketSize(P);
    BroadcastData(int32_t(P.WireSize()), P.Raw.data());
}

void TSockThread::OnPacket(const TNetAddr&, int32_t, const uint8_t*) {}
void TSockThread::OnTimeout() {}
void TSockThread::CustomInit() {}
void TSockThread::CustomDone() {}

void TSockThread::Execute() {
    // An exception that left a std::thread's function would end the process; the message is stored
    // for the main thread instead. Finished is set on this path too, which releases a waiting
    // Start.
    try {
        Run();
    } catch (const Exception& e) {
        PSockException.Set(e.Message());
    }
    Finished = true;
}

void TSockThread::Run() {
    for (const auto& e : SrvEvents)
        if (!e) {
            ErrNoProto = true;
            return;
        }
    RecvAddrUDP = MakeNetAddr(0, 0, 0, 0, uint16_t(NetPort));
    auto socket = platform::UdpSocket::Open();
    if (!socket || !socket->SetBroadcast(true) || !socket->Bind(ToEndpoint(RecvAddrUDP)) ||
        !socket->SetNonBlocking()) {
        socket.reset();
        ErrNoProto = true;
        // Stay until the owner shuts the endpoint down, as a running one would.
        const int shutdownOnly[] = {SrvEvents[EvShutdown]->Handle()};
        // WaitForAny gives the position of the signalled handle, so 0 is the shutdown event; any
        // other result, such as the 1000 ms running out, waits again.
        while (platform::WaitForAny(shutdownOnly, 1, 1000) != 0) {
        }
        return;
    }
    // With port 0 the system picks one at Bind, so the real port has to be read back from the
    // socket.
    if (auto local = socket->LocalEndpoint()) FinalPortUDP = local->port;
    RecvSocketUDP = std::move(socket);

    LoopbackAddr = RecvAddrUDP;
    LoopbackAddr.address[0] = 127;
    LoopbackAddr.address[3] = 1;
    // Copied once per run: a later change to LanBroadcastAddr does not reach a running endpoint.
    UDPBroadcast = LanBroadcastAddr;
    NumOfInterfaces = 0;

    CustomInit();
    // Set only after the socket is in place, because SendData tests this flag before it uses the
    // pointer. Until then, and so during CustomInit, SendData counts the call but sends nothing.
    InitComplete = true;

    const int handles[4] = {SrvEvents[EvShutdown]->Handle(), RecvSocketUDP->Handle(),
                            SrvEvents[EvReserved]->Handle(), SrvEvents[EvForceTimeout]->Handle()};
    uint8_t buffer[ReceiveBufferSize];
    uint32_t T1 = platform::GetTickCount();
    for (;;) {
        const uint32_t period = NextTimeout;
        // Unsigned: a remaining time above the period means it has passed (or the clock wrapped).
        const uint32_t remaining = period + T1 - platform::GetTickCount();
        int event = -1;
        if (remaining <= period) event = platform::WaitForAny(handles, 4, remaining);
        if (event == EvShutdown) break;
        if (event == EvForceTimeout || event == -1) {
            if (event == EvForceTimeout) SrvEvents[EvForceTimeout]->Reset();
            // Restarted before OnTimeout runs, so the handler's own time counts towards the next
            // period. Datagrams leave T1 alone and cannot postpone a time-out.
            T1 = platform::GetTickCount();
            if (EnabledOnTimeout) OnTimeout();
            continue;
        }
        if (event == EvReserved) {
            SrvEvents[EvReserved]->Reset();
            continue;
        }
        auto got = RecvSocketUDP->ReceiveFrom(buffer, sizeof buffer);
        // The socket does not block, so a wake that yields no datagram simply returns to waiting.
        if (!got) continue;
        if (got->truncated) {
            OnOversizedDatagram();
            continue;
        }
        StatBytesRecv += int64_t(got->size);
        ++StatPacketsRecv;
        const TNetAddr from = FromEndpoint(got->from);
        // The buffer is reused for the next datagram, so a handler must copy whatever it keeps.
        // Traffic is counted even while OnPacket is switched off.
        if (EnabledOnPacket && from.family != 0) OnPacket(from, int32_t(got->size), buffer);
    }
    CustomDone();
}

void TPacketThread::OnValidPacket(const TNetAddr&, const TPacket&, int32_t) {}

void TPacketThread::OnPacket(const TNetAddr& FromAddr, int32_t PacketLen, const uint8_t* Packet) {
    // The sign is tested first because a negative length would become a huge size_t. The length
    // that passes ValidPacket also bounds the copy below.
    if (PacketLen < 0 || !ValidPacket(Packet, size_t(PacketLen))) {
        ++StatPacketsDropped;
        return;
    }
    // Zero first: a field read beyond the received length must read as 0.
    Received.Raw.fill(0);
    Received.AutoTerm = nullptr;
    std::memcpy(Received.Raw.data(), Packet, size_t(PacketLen));
    OnValidPacket(FromAddr, Received, PacketLen);
}

} // namespace kelm

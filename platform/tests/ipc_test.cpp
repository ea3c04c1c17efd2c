// Window messages between endpoints: results, a missing or silent receiver, crossing sends,
// strict frames, and closing.
#include "platform/clock.h"
#include "platform/ipc.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace kelm::platform {
namespace {

// An endpoint answering on a thread of its own.
struct Peer {
    std::unique_ptr<TIpcWindow> w = TIpcWindow::Create();
    std::atomic<bool> stop{false};
    std::thread t;
    void Start() {
        t = std::thread([this] {
            while (!stop) {
                w->Dispatch();
                Sleep(1);
            }
        });
    }
    ~Peer() {
        stop = true;
        if (t.joinable()) t.join();
    }
};

TEST(Ipc, MessagesAreAnsweredWithTheHandlersResult) {
    Peer peer;
    ASSERT_TRUE(peer.w);
    std::vector<std::tuple<int64_t, uint32_t, std::string>> seen;
    peer.w->SetHandler([&](int64_t from, uint32_t code, const std::vector<uint8_t>& data) {
        seen.emplace_back(from, code, std::string(data.begin(), data.end()));
        return int32_t(code * 10);
    });
    peer.Start();
    auto me = TIpcWindow::Create();
    ASSERT_TRUE(me);
    EXPECT_NE(me->Number(), peer.w->Number());
    EXPECT_EQ(me->Send(peer.w->Number(), 7, reinterpret_cast<const uint8_t*>("abc"), 3), 70);
    EXPECT_EQ(me->Send(peer.w->Number(), 2, nullptr, 0), 20);
    peer.stop = true;
    peer.t.join();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_tuple(me->Number(), 7u, std::string("abc")));
    EXPECT_EQ(std::get<2>(seen[1]), "");
    EXPECT_EQ(TIpcWindow::Create(peer.w->Number()), nullptr) << "a number is held once";
}

TEST(Ipc, NobodyAndTheClosedAnswerZeroAtOnceTheSilentAfterTheTimeout) {
    auto me = TIpcWindow::Create();
    const uint32_t start = GetTickCount();
    EXPECT_EQ(me->Send(me->Number() + 1000000, 1, nullptr, 0), 0);
    EXPECT_LT(GetTickCount() - start, 500u);

    auto silent = TIpcWindow::Create();
    const uint32_t t0 = GetTickCount();
    EXPECT_EQ(me->Send(silent->Number(), 1, nullptr, 0, 200), 0);
    EXPECT_GE(GetTickCount() - t0, 200u);

    bool closed = false;
    silent->SetCloseHandler([&] { closed = true; });
    me->PostClose(silent->Number());
    Sleep(20);
    silent->Dispatch();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(silent->Closed());
    const uint32_t t1 = GetTickCount();
    EXPECT_EQ(me->Send(silent->Number(), 1, nullptr, 0), 0);
    EXPECT_LT(GetTickCount() - t1, 500u);
    EXPECT_EQ(me->Send(silent->Number(), 1, nullptr, kIpcMaxData + 1), 0) << "too big to send";
}

TEST(Ipc, TwoEndpointsSendingToEachOtherAtOnceBothGetAnswers) {
    auto a = TIpcWindow::Create(), b = TIpcWindow::Create();
    a->SetHandler([](int64_t, uint32_t, const std::vector<uint8_t>&) { return 1; });
    b->SetHandler([](int64_t, uint32_t, const std::vector<uint8_t>&) { return 2; });
    int32_t fromB = 0;
    std::thread t([&] { fromB = b->Send(a->Number(), 0, nullptr, 0); });
    EXPECT_EQ(a->Send(b->Number(), 0, nullptr, 0), 2);
    // a answers b's message while it waits, or afterwards here.
    for (int i = 0; i < 200 && fromB == 0; ++i) {
        a->Dispatch();
        Sleep(1);
    }
    t.join();
    EXPECT_EQ(fromB, 1);
}

TEST(Ipc, FramesAreReadStrictly) {
    TIpcFrame f;
    f.Kind = TIpcFrameKind::Result;
    f.Serial = 0xA1B2C3D4;
    f.Sender = -5;
    f.Code = 9;
    f.Result = -1;
    f.Data = {1, 2, 3};
    const std::vector<uint8_t> bytes = WriteIpcFrame(f);
    ASSERT_EQ(bytes.size(), 29u + 3u);
    const auto back = ReadIpcFrame(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Serial, f.Serial);
    EXPECT_EQ(back->Sender, -5);
    EXPECT_EQ(back->Result, -1);
    EXPECT_EQ(back->Data, f.Data);
    const struct {
        const char* name;
        size_t cut;
        size_t at;
        uint8_t value;
    } bad[] = {
        {"short", 10, 0, 0},        {"magic", 0, 0, 'X'},         {"kind", 0, 4, 3},
        {"size too big", 0, 25, 4}, {"size too small", 0, 25, 2}, {"one byte less", 1, 0, 0}};
    for (const auto& c : bad) {
        std::vector<uint8_t> b = bytes;
        if (c.cut)
            b.resize(b.size() - (c.cut == 1 ? 1 : b.size() - c.cut));
        else
            b[c.at] = c.value;
        EXPECT_FALSE(ReadIpcFrame(b.data(), b.size())) << c.name;
    }

    // A stranger's datagram that is no frame goes unanswered and hurts nothing.
    auto w = TIpcWindow::Create();
    int handled = 0;
    w->SetHandler([&](int64_t, uint32_t, const std::vector<uint8_t>&) { return ++handled; });
    const int s = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string name = "kelm-window-" + std::to_string(w->Number());
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    sendto(s, "junk", 4, 0, reinterpret_cast<sockaddr*>(&a),
           socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
    close(s);
    Sleep(5);
    EXPECT_EQ(w->Dispatch(), 0);
    EXPECT_EQ(handled, 0);
}

} // namespace
} // namespace kelm::platform

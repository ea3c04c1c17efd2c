// Fuzzes what an IRC server sends the lobby chat: the bytes are a stream of server lines (cut at
// the line ends, at most the socket's line length each), fed through the protocol client into the
// chat's channels, names and CTCP handling, with a typed line now and then, until the server
// closes the connection. Every token handed out stays within its bound, and nothing may crash or
// grow without bound.
#include "core/startup/settings_files.h"
#include "front/irc_chat.h"
#include "platform/net.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

class FeedSocket : public kelm::TIrcSocket {
public:
    FeedSocket(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // The server closes the connection: the next poll reports it, whatever the stream still holds.
    void HangUp() { hung_up_ = true; }
    void Lookup(const std::string&) override {}
    void Connect(const std::string&, const std::string&) override {}
    void Send(const std::string&) override {}
    void Close() override {}
    void Abort() override {}
    std::optional<Event> Poll() override {
        if (step_ == 0) {
            ++step_;
            return Event{EventKind::LookupDone, 0, "127.0.0.1"};
        }
        if (step_ == 1) {
            ++step_;
            return Event{EventKind::Connected, 0, {}};
        }
        if (hung_up_) {
            if (step_ == 3) return std::nullopt;
            step_ = 3;
            return Event{EventKind::Closed, 0, {}};
        }
        if (at_ >= size_) return std::nullopt;
        std::string line;
        while (at_ < size_ && line.size() < kelm::platform::TcpLineSocket::MaxLine) {
            const char c = static_cast<char>(data_[at_++]);
            line += c;
            if (c == '\n') break;
        }
        return Event{EventKind::Line, 0, line};
    }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
    int step_ = 0;
    bool hung_up_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::IRCHostName = "irc.test";
    kelm::IRCName = "Fuzz";
    {
        auto socket = std::make_unique<FeedSocket>(data, size);
        FeedSocket* feed = socket.get();
        kelm::TIRCThread_2016 chat(std::move(socket));
        for (int frame = 0; frame < 64; ++frame) {
            chat.Update();
            if (frame % 16 == 15) chat.Say("/leave", "");
        }
        for (size_t i = 0; i < chat.Channels().Count(); ++i)
            if (chat.Channels().At(i)->FLines.size() > kelm::MaxChannelLines) std::abort();
        // The stream ends with the server closing the connection, so the chat leaves it
        // disconnected: a chat still connected at its end waits a tenth of a second for its
        // farewell to go out, which would make each input that slow.
        feed->HangUp();
        chat.Update();
    }
    kelm::TIrcToken t;
    for (const kelm::TTokenSyntax s : {kelm::TTokenSyntax::tsResponse,
                                       kelm::TTokenSyntax::tsMessage, kelm::TTokenSyntax::tsCTCP}) {
        t.SetLine(std::string(reinterpret_cast<const char*>(data), size), s);
        for (int32_t i = 0; i < t.Count(); ++i)
            if (t.GetTokens(i).size() > kelm::TIrcToken::MaxToken) std::abort();
        if (static_cast<size_t>(t.Count()) > size + 1) std::abort();
    }
    return 0;
}

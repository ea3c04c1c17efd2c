// The IRC protocol client of the lobby chat: it resolves the server's name, connects over a
// line-mode TCP socket, registers the user (password, nickname, user line), answers the server's
// pings, follows nickname and user-mode changes and hands every received line, split into
// tokens, to its owner. It knows nothing of channels. Everything runs on the main thread: the
// owner calls Pump once a frame, and the socket's events are delivered from there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

enum class TSlyIrcState : uint8_t {
    isNotConnected = 0,
    isResolvingHost = 1,
    isConnecting = 2,
    isConnected = 3,
    isRegistering = 4,
    isReady = 5,
    isAborting = 6,
    isDisconnecting = 7,
};

// User modes by bit number; a set of them is a bit mask.
enum class TUserMode : uint8_t {
    umInvisible = 0,
    umOperator = 1,
    umServerNotices = 2,
    umWallops = 3
};
using TUserModes = uint8_t;
constexpr TUserModes UserModeBit(TUserMode m) {
    return static_cast<TUserModes>(1u << static_cast<unsigned>(m));
}
// The mode command that turns the actual modes into the wanted ones: "-" and the letters to
// remove, then "+" and the letters to add, each in bit order; empty when they agree.
std::string UserModeCommand(TUserModes wanted, TUserModes actual);

enum class TTokenSyntax : uint8_t { tsResponse = 0, tsMessage = 1, tsCTCP = 2 };

// The tokens of one line. For a server line token 0 is the prefix (empty when the line has
// none), token 1 the command and the rest its parameters; a parameter starting with ":" takes the
// rest of the line.
class TIrcToken {
public:
    static constexpr size_t MaxToken = 512;
    void SetLine(const std::string& line, TTokenSyntax syntax);
    int32_t Count() const { return static_cast<int32_t>(FTokens.size()); }
    // Token i: empty at or beyond the count and for a missing prefix; the last token reaches to
    // the end of the line, any other ends at its first blank; at most MaxToken characters.
    std::string GetTokens(int32_t i) const;
    const std::string& Line() const { return FTokenString; }

private:
    std::string FTokenString;
    // Start of each token in FTokenString; npos for a missing prefix.
    std::vector<size_t> FTokens;
    TTokenSyntax FSyntax = TTokenSyntax::tsResponse;
};

class TSlyIrc;

// The handlers of commands: the newest handler of a command runs first and may stop the chain.
using TIrcHandlerFunc = std::function<void(TSlyIrc& sender, const std::string& command,
                                           bool& breakChain, const TIrcToken& tokens)>;
class TIrcResponseHandlers {
public:
    void AddHandler(const std::string& command, TIrcHandlerFunc handler);
    // Runs the handlers of tokens' command; whether any ran.
    bool Dispatch(TSlyIrc& sender, const TIrcToken& tokens) const;

private:
    std::map<std::string, std::vector<TIrcHandlerFunc>> FHandlers; // oldest first
};

// What the client needs of its socket: a name lookup, a connect, lines, sending, a graceful close
// and an abort. Events come out of Poll, on the caller's thread.
class TIrcSocket {
public:
    enum class EventKind { LookupDone, Connected, Line, Closed };
    struct Event {
        EventKind kind = EventKind::Closed;
        int error = 0;
        std::string text; // the line with its line end; for LookupDone the address
    };
    virtual ~TIrcSocket() = default;
    virtual void Lookup(const std::string& host) = 0;
    virtual void Connect(const std::string& address, const std::string& port) = 0;
    virtual void Send(const std::string& bytes) = 0;
    virtual void Close() = 0;
    virtual void Abort() = 0;
    virtual std::optional<Event> Poll() = 0;
};
// The socket over the platform's line-mode TCP.
std::unique_ptr<TIrcSocket> MakeTcpIrcSocket();

class TSlyIrc {
public:
    // At most this many socket events are handled in one Pump, so a flooding server cannot
    // stall the frame.
    static constexpr int32_t MaxEventsPerPump = 200;

    explicit TSlyIrc(std::unique_ptr<TIrcSocket> socket);
    ~TSlyIrc();
    TSlyIrc(const TSlyIrc&) = delete;
    TSlyIrc& operator=(const TSlyIrc&) = delete;

    void Connect();
    void Close();
    void Quit(const std::string& reason);
    void Send(const std::string& line);
    // Delivers the socket's waiting events.
    void Pump();

    void SetHost(const std::string& v) { FHost = v; }
    void SetPort(const std::string& v) { FPort = v; }
    void SetNick(const std::string& name);
    void SetAltNick(const std::string& v) { FAltNick = v; }
    void SetRealName(const std::string& v) { FRealName = v; }
    void SetPassword(const std::string& v) { FPassword = v; }
    void SetUsername(const std::string& v) { FUsername = v; }
    void SetUserModes(TUserModes modes);
    std::string GetNick() const;
    std::string GetHost() const;
    TUserModes GetUserModes() const;
    const std::string& Username() const { return FUsername; }
    const std::string& Port() const { return FPort; }
    TSlyIrcState State() const { return FState; }
    TUserModes ActualUserModes() const { return FActualUserModes; }
    TIrcResponseHandlers& Handlers() { return FHandlers; }

    std::function<void(TSlyIrc&)> FOnBeforeStateChange, FOnAfterStateChange, FOnUserModeChanged;
    std::function<void(TSlyIrc&, const TIrcToken&, bool& suppress)> FOnResponse;
    std::function<void(TSlyIrc&, const std::string&)> FOnReceive, FOnSend;
    // The number in the user line; drawn at random unless a caller fixes it.
    std::function<uint32_t()> UserLineNumber;

private:
    void SetState(TSlyIrcState s);
    void Reset();
    void HandleEvent(const TIrcSocket::Event& e);
    void ProcessLine(const std::string& line);
    bool LinesGoOut() const {
        return FState == TSlyIrcState::isRegistering || FState == TSlyIrcState::isReady;
    }

    std::string FHost, FPort = "6667", FNick = "MyNick", FAltNick = "OtherNick",
                       FRealName = "My real name", FPassword, FUsername = "username";
    std::string FChangeNickTo, FActualNick, FActualHost;
    TUserModes FUserModes = 0, FActualUserModes = 0;
    TSlyIrcState FState = TSlyIrcState::isNotConnected;
    std::unique_ptr<TIrcSocket> FWSocket;
    TIrcToken FTokens;
    TIrcResponseHandlers FHandlers;
};

// The nickname part of a prefix: the text before "!".
std::string IrcPrefixNick(const std::string& prefix);

} // namespace kelm

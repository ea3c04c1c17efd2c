// The IRC protocol client; see irc_client.h.
#include "net/irc_client.h"

#include "platform/net.h"

#include <algorithm>
#include <random>

namespace kelm {

namespace {

// Runs one chat connection as a state machine fed by polled socket events. Pump takes events from
// the socket and gives them to HandleEvent, which moves from name lookup to connecting to
// registration and passes received lines to ProcessLine. There TIrcToken splits the line and
// TIrcResponseHandlers runs the handlers registered for its command, among them those the
// constructor adds. Wanted values and values confirmed by the server are kept apart; the state
// decides which of them the getters show and whether Send reaches the socket.
constexpr char kModeLetters[4] = {'i', 'o', 's', 'w'};

// Changes ASCII letters alone, so the result does not depend on the locale; other bytes pass
// through.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool SameText(const std::string& a, const std::string& b) {
    return Upper(a) == Upper(b);
}

} // namespace

std::string UserModeCommand(TUserModes wanted, TUserModes actual) {
    std::string minus, plus;
    // The bit number is also the index into kModeLetters, so the letters must stay in the order of
    // TUserMode. With wanted i and w (9) and actual o (2) the result is "-o+iw".
    for (unsigned bit = 0; bit < 4; ++bit) {
        const auto m = static_cast<TUserModes>(1u << bit);
        if ((actual & m) && !(wanted & m)) minus += kModeLetters[bit];
        if ((wanted & m) && !(actual & m)) plus += kModeLetters[bit];
    }
    std::string out;
    if (!minus.empty()) out += "-" + minus;
    if (!plus.empty()) out += "+" + plus;
    return out;
}

// Without a "!" find gives npos and substr returns the whole prefix, as for a server name;
// "ann!u@h" gives "ann".
std::string IrcPrefixNick(const std::string& prefix) {
    return prefix.substr(0, prefix.find('!'));
}

// --- tokens ---

void TIrcToken::SetLine(const std::string& line, TTokenSyntax syntax) {
    FSyntax = syntax;
    FTokenString = line;
    // A CTCP text loses its first and last character, whatever they are; anything shorter than two
    // becomes empty.
    if (syntax == TTokenSyntax::tsCTCP)
        FTokenString = FTokenString.size() >= 2 ? FTokenString.substr(1, FTokenString.size() - 2)
                                                : std::string();
    FTokens.clear();
    const std::string& s = FTokenString;
    size_t p = s.find_first_not_of(' ');
    if (p == std::string::npos) return;
    const bool response = syntax == TTokenSyntax::tsResponse;
    if (response) {
        // "PING :abc" has no prefix, so a npos placeholder keeps the command at index 1 and "abc"
        // at index 2. ":srv 001 me :Hi all" gives "srv", "001", "me" and "Hi all". A lone ":"
        // leaves no tokens.
        if (s[p] == ':') {
            if (++p >= s.size()) return;
        } else {
            FTokens.push_back(std::string::npos);
        }
    }
    FTokens.push_back(p);
    while (true) {
        const size_t start = FTokens.back();
        if (start == std::string::npos || start >= s.size()) break;
        size_t end;
        // A stretch between \1 marks is stepped over as a whole, so blanks inside it start no new
        // token; without a closing mark it runs to the end.
        if (s[start] == '\1') {
            end = s.find('\1', start + 1);
            end = end == std::string::npos ? s.size() : end + 1;
        } else {
            end = s.find(' ', start);
            if (end == std::string::npos) end = s.size();
        }
        const size_t next = s.find_first_not_of(' ', end);
        if (next == std::string::npos) break;
        // The scan stops here because blanks in the trailing parameter belong to it. A bare ":" at
        // the end of the line adds no token.
        if (response && s[next] == ':') {
            if (next + 1 < s.size()) FTokens.push_back(next + 1);
            break;
        }
        FTokens.push_back(next);
    }
}

std::string TIrcToken::GetTokens(int32_t i) const {
    if (i < 0 || i >= Count()) return {};
    const size_t start = FTokens[static_cast<size_t>(i)];
    if (start == std::string::npos) return {};
    size_t end = FTokenString.size();
    if (i + 1 < Count()) {
        const size_t blank = FTokenString.find(' ', start);
        if (blank != std::string::npos) end = blank;
    }
    return FTokenString.substr(start, std::min(end - start, MaxToken));
}

// --- handlers ---

void TIrcResponseHandlers::AddHandler(const std::string& command, TIrcHandlerFunc handler) {
    // Keys are stored in upper case and Dispatch looks them up the same way, so the case of a
    // command does not matter.
    FHandlers[Upper(command)].push_back(std::move(handler));
}

// Walks the list backwards, so handlers an owner adds later run before the constructor's. One for
// "PING" that sets the stop flag thus prevents the automatic PONG. The handlers receive the
// command as it was written in the line, not in upper case.
bool TIrcResponseHandlers::Dispatch(TSlyIrc& sender, const TIrcToken& tokens) const {
    const std::string command = tokens.GetTokens(1);
    const auto found = FHandlers.find(Upper(command));
    if (found == FHandlers.end()) return false;
    bool stop = false;
    for (auto h = found->second.rbegin(); h != found->second.rend() && !stop; ++h)
        (*h)(sender, command, stop, tokens);
    return true;
}

// --- the socket over the platform's line-mode TCP ---

namespace {

// Adapts the platform's lookup and line socket to TIrcSocket. Nothing is reported from within a
// call: results, including a connect that could not start, come out of Poll as events.
class TTcpIrcSocket : public TIrcSocket {
public:
    void Lookup(const std::string& host) override {
        lookup_ = std::make_unique<platform::HostLookup>(host);
    }
    void Connect(const std::string& address, const std::string& port) override {
        socket_ = platform::TcpLineSocket::Open();
        // The address is resolved with port 0; the real port is filled in once its text has been
        // checked.
        std::optional<platform::Ipv4Endpoint> to = platform::ResolveIPv4(address, 0);
        int32_t number = 0;
        // At most five digits are accepted, so number stays at or below 99999 and cannot overflow;
        // "70000" parses but fails the range check below.
        bool digits = !port.empty() && port.size() <= 5;
        for (const char c : port) {
            digits = digits && c >= '0' && c <= '9';
            if (digits) number = number * 10 + (c - '0');
        }
        if (!socket_ || !to || !digits || number < 1 || number > 65535) {
            // Remembered for the next Poll, so that the client handles this like a connect refused
            // by the network.
            failed_connect_ = true;
            return;
        }
        to->port = static_cast<uint16_t>(number);
        socket_->Connect(*to);
    }
    void Send(const std::string& bytes) override {
        if (socket_) socket_->Send(bytes);
    }
    void Close() override {
        if (socket_) socket_->Close();
    }
    // Dropping both objects makes later Polls find no lookup and no socket, so events still
    // waiting in them are not delivered.
    void Abort() override {
        if (socket_) socket_->Abort();
        socket_.reset();
        lookup_.reset();
    }
    std::optional<Event> Poll() override {
        if (lookup_) {
            std::optional<platform::Ipv4Endpoint> found;
            if (!lookup_->Poll(found)) return std::nullopt;
            // The lookup is released before the event is returned, so its result is reported once.
            lookup_.reset();
            if (!found) return Event{EventKind::LookupDone, 1, {}};
            const uint8_t* a = found->address;
            // The dotted text goes through the client and comes back as the address argument of
            // Connect.
            return Event{EventKind::LookupDone, 0,
                         std::to_string(a[0]) + "." + std::to_string(a[1]) + "." +
                             std::to_string(a[2]) + "." + std::to_string(a[3])};
        }
        if (failed_connect_) {
            failed_connect_ = false;
            return Event{EventKind::Connected, 1, {}};
        }
        if (!socket_) return std::nullopt;
        std::optional<platform::TcpLineSocket::Event> e = socket_->Poll();
        if (!e) return std::nullopt;
        switch (e->kind) {
        case platform::TcpLineSocket::EventKind::Connected:
            return Event{EventKind::Connected, e->error, {}};
        case platform::TcpLineSocket::EventKind::Line:
            return Event{EventKind::Line, e->error, std::move(e->line)};
        case platform::TcpLineSocket::EventKind::Closed:
            return Event{EventKind::Closed, e->error, {}};
        }
        return std::nullopt;
    }

private:
    std::unique_ptr<platform::HostLookup> lookup_;
    std::unique_ptr<platform::TcpLineSocket> socket_;
    bool failed_connect_ = false;
};

} // namespace

std::unique_ptr<TIrcSocket> MakeTcpIrcSocket() {
    return std::make_unique<TTcpIrcSocket>();
}

// --- the client ---

TSlyIrc::TSlyIrc(std::unique_ptr<TIrcSocket> socket) : FWSocket(std::move(socket)) {
    FHandlers.AddHandler("PING", [](TSlyIrc& s, const std::string&, bool&, const TIrcToken& t) {
        s.Send("PONG " + t.GetTokens(2));
    });
    // Follows the client's own change of nickname; lines whose prefix names somebody else are
    // ignored.
    FHandlers.AddHandler("NICK", [](TSlyIrc& s, const std::string&, bool&, const TIrcToken& t) {
        if (SameText(IrcPrefixNick(t.GetTokens(0)), s.FActualNick)) s.FActualNick = t.GetTokens(2);
    });
    FHandlers.AddHandler("001", [](TSlyIrc& s, const std::string&, bool&, const TIrcToken& t) {
        s.FActualHost = t.GetTokens(0);
        // The server's welcome names the nickname it accepted, which may be the alternative one.
        s.FActualNick = t.GetTokens(2);
        s.SetState(TSlyIrcState::isReady);
        if (s.FUserModes != 0)
            s.Send("MODE " + s.FActualNick + " " +
                   UserModeCommand(s.FUserModes, s.FActualUserModes));
    });
    FHandlers.AddHandler("433", [](TSlyIrc& s, const std::string&, bool&, const TIrcToken&) {
        if (s.FState != TSlyIrcState::isRegistering) return;
        // FChangeNickTo holds the last name asked for. If that was the preferred one, the
        // alternative is tried; a conflict on the alternative then ends the attempt with QUIT.
        if (s.FChangeNickTo == s.FNick)
            s.SetNick(s.FAltNick);
        else
            s.Send("QUIT :Nick conflict");
    });
    FHandlers.AddHandler("MODE", [](TSlyIrc& s, const std::string&, bool&, const TIrcToken& t) {
        if (t.GetTokens(2) != s.FActualNick) return;
        // The sign holds for all letters until the next one, and plus is assumed at the start.
        // Actual modes 8 (w) with "+i-w" become 1 (i). Letters outside kModeLetters are skipped.
        bool adding = true;
        for (const char c : t.GetTokens(3)) {
            if (c == '+' || c == '-') {
                adding = c == '+';
                continue;
            }
            const char* at = std::find(std::begin(kModeLetters), std::end(kModeLetters), c);
            if (at == std::end(kModeLetters)) continue;
            const auto bit = static_cast<TUserModes>(1u << (at - kModeLetters));
            s.FActualUserModes = adding ? static_cast<TUserModes>(s.FActualUserModes | bit)
                                        : static_cast<TUserModes>(s.FActualUserModes & ~bit);
        }
        if (s.FOnUserModeChanged) s.FOnUserModeChanged(s);
    });
}

TSlyIrc::~TSlyIrc() {
    // Cleared first, so that the owner's state callbacks cannot be called on a client that is
    // being destroyed.
    FOnBeforeStateChange = nullptr;
    FOnAfterStateChange = nullptr;
    if (FWSocket) FWSocket->Abort();
}

// Setting the current state again calls nobody. The first callback still sees the old state, the
// second the new one.
void TSlyIrc::SetState(TSlyIrcState s) {
    if (s == FState) return;
    if (FOnBeforeStateChange) FOnBeforeStateChange(*this);
    FState = s;
    if (FOnAfterStateChange) FOnAfterStateChange(*this);
}

void TSlyIrc::Reset() {
    SetState(TSlyIrcState::isAborting);
    if (FWSocket) FWSocket->Abort();
}

void TSlyIrc::Connect() {
    if (!FWSocket || FState != TSlyIrcState::isNotConnected) return;
    FActualHost = FHost;
    FActualNick = FNick;
    // SetNick sends nothing for a name equal to FChangeNickTo; left over from an earlier
    // connection, it would suppress the NICK that registration needs.
    FChangeNickTo.clear();
    SetState(TSlyIrcState::isResolvingHost);
    FWSocket->Lookup(FHost);
}

void TSlyIrc::Close() {
    if (FState == TSlyIrcState::isReady) {
        // QUIT must go before the state change, as Send drops lines in isDisconnecting. The socket
        // is left open; its Closed event finishes the job.
        Send("QUIT");
        SetState(TSlyIrcState::isDisconnecting);
        return;
    }
    if (!FWSocket) return;
    SetState(TSlyIrcState::isDisconnecting);
    FWSocket->Close();
}

void TSlyIrc::Quit(const std::string& reason) {
    Send("QUIT :" + reason);
}

void TSlyIrc::Send(const std::string& line) {
    // The callback is told of the line even when the state keeps it from going out.
    if (FOnSend) FOnSend(*this, line);
    if (FWSocket && LinesGoOut()) FWSocket->Send(line + "\r\n");
}

// Offline this changes the preferred name. Online it asks the server, and FActualNick follows when
// the NICK reply arrives; repeating the name last asked for sends nothing.
void TSlyIrc::SetNick(const std::string& name) {
    if (name.empty()) return;
    if (!LinesGoOut()) {
        FNick = name;
        return;
    }
    if (name != FChangeNickTo) {
        Send("NICK " + name);
        FChangeNickTo = name;
    }
}

void TSlyIrc::SetUserModes(TUserModes modes) {
    if (!LinesGoOut()) {
        FUserModes = modes;
        return;
    }
    // FActualUserModes is left alone here, since the MODE handler updates it when the server
    // confirms.
    const std::string command = UserModeCommand(modes, FActualUserModes);
    if (!command.empty()) Send("MODE " + FActualNick + " " + command);
}

// While registering or ready this is the name in use, otherwise the configured one; GetHost and
// GetUserModes choose the same way.
std::string TSlyIrc::GetNick() const {
    return LinesGoOut() ? FActualNick : FNick;
}

std::string TSlyIrc::GetHost() const {
    return LinesGoOut() ? FActualHost : FHost;
}

TUserModes TSlyIrc::GetUserModes() const {
    return LinesGoOut() ? FActualUserModes : FUserModes;
}

void TSlyIrc::Pump() {
    for (int32_t n = 0; n < MaxEventsPerPump && FWSocket; ++n) {
        std::optional<TIrcSocket::Event> e = FWSocket->Poll();
        if (!e) break;
        HandleEvent(*e);
    }
}

void TSlyIrc::HandleEvent(const TIrcSocket::Event& e) {
    switch (e.kind) {
    case TIrcSocket::EventKind::LookupDone:
        if (e.error != 0) {
            Reset();
            return;
        }
        SetState(TSlyIrcState::isConnecting);
        FWSocket->Connect(e.text, FPort);
        return;
    case TIrcSocket::EventKind::Connected: {
        if (e.error != 0) {
            Reset();
            return;
        }
        SetState(TSlyIrcState::isConnected);
        // The sends below need this state, because LinesGoOut is false in isConnected. The step
        // through isConnected lets state callbacks see both.
        SetState(TSlyIrcState::isRegistering);
        if (!FPassword.empty()) Send("PASS " + FPassword);
        // Besides sending NICK this records the name in FChangeNickTo, which the 433 handler
        // compares with FNick.
        SetNick(FNick);
        std::uniform_int_distribution<uint32_t> number(0, 84758693);
        // Seeded once and shared by all clients in the process.
        static std::mt19937 random{std::random_device{}()};
        const uint32_t n = UserLineNumber ? UserLineNumber() : number(random);
        Send("USER " + FUsername + " AComputer" + std::to_string(n) + " " + FHost + " :" +
             FRealName);
        return;
    }
    case TIrcSocket::EventKind::Closed:
        if (e.error != 0)
            Reset();
        else
            SetState(TSlyIrcState::isNotConnected);
        return;
    case TIrcSocket::EventKind::Line: {
        if (e.error != 0) {
            Reset();
            return;
        }
        std::string line = e.text;
        if (line.empty()) return;
        // Takes off one "\n" and a "\r" directly before it; a "\r" without "\n" stays in the line.
        if (line.back() == '\n') {
            line.pop_back();
            if (!line.empty() && line.back() == '\r') line.pop_back();
        }
        if (FOnReceive) FOnReceive(*this, line);
        ProcessLine(line);
        return;
    }
    }
}

// The command handlers run first, so FOnResponse sees nickname, modes and state already updated,
// and it is called for unknown commands too. FTokens is refilled for each line, so a callback must
// copy what it wants to keep.
void TSlyIrc::ProcessLine(const std::string& line) {
    FTokens.SetLine(line, TTokenSyntax::tsResponse);
    FHandlers.Dispatch(*this, FTokens);
    bool suppress = false;
    if (FOnResponse) FOnResponse(*this, FTokens, suppress);
}

} // namespace kelm

// The IRC protocol client against a scripted socket: tokens of server lines, registration, the
// answers to pings, nickname conflicts and user modes, lines held back before registration, and
// a flooding server handled a bounded number of events per pump.
#include "net/irc_client.h"
#include "net/tests/irc_scripted_socket.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using Kind = TIrcSocket::EventKind;

std::vector<std::string> Tokens(const std::string& line) {
    TIrcToken t;
    t.SetLine(line, TTokenSyntax::tsResponse);
    std::vector<std::string> out(static_cast<size_t>(t.Count()));
    for (int32_t i = 0; i < t.Count(); ++i)
        out[static_cast<size_t>(i)] = t.GetTokens(i);
    return out;
}

TEST(IrcTokens, ServerLinesSplitIntoPrefixCommandAndParameters) {
    const struct {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {":server PRIVMSG #room :hello there", {"server", "PRIVMSG", "#room", "hello there"}},
        {"PING :12345", {"", "PING", "12345"}},
        {"   :nick!u@h JOIN #kelm", {"nick!u@h", "JOIN", "#kelm"}},
        {":s 353 me = #r :@op +voice plain", {"s", "353", "me", "=", "#r", "@op +voice plain"}},
        {":a NOTICE b :\1VERSION x\1", {"a", "NOTICE", "b", "\1VERSION x\1"}},
        {"", {}},
        {"     ", {}},
        {":", {}},
        {":only", {"only"}},
        // The last token reaches to the end of the line.
        {":s CMD a :", {"s", "CMD", "a :"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
    // A token in the middle ends at its first blank, even a CTCP block.
    TIrcToken t;
    t.SetLine("\1ACTION waves\1 more", TTokenSyntax::tsMessage);
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetTokens(0), "\1ACTION");
    EXPECT_EQ(t.GetTokens(1), "more");
    t.SetLine("\1PING 1 2\1", TTokenSyntax::tsCTCP);
    EXPECT_EQ(t.GetTokens(0), "PING");
    EXPECT_EQ(t.GetTokens(5), "");
    // At most 512 characters of a token are handed out.
    t.SetLine("PRIVMSG #r :" + std::string(2000, 'x'), TTokenSyntax::tsResponse);
    EXPECT_EQ(t.GetTokens(3).size(), 512u);
}

TEST(IrcModes, TheModeCommandRemovesThenAddsInBitOrder) {
    const TUserModes i = UserModeBit(TUserMode::umInvisible),
                     o = UserModeBit(TUserMode::umOperator),
                     s = UserModeBit(TUserMode::umServerNotices),
                     w = UserModeBit(TUserMode::umWallops);
    EXPECT_EQ(UserModeCommand(i | s, i | w), "-w+s");
    EXPECT_EQ(UserModeCommand(i, 0), "+i");
    EXPECT_EQ(UserModeCommand(0, o | w), "-ow");
    EXPECT_EQ(UserModeCommand(i | w, i | w), "");
}

class IrcClient : public ::testing::Test {
protected:
    IrcClient() : irc(std::make_unique<ScriptedSocket>(script)) {
        irc.FOnAfterStateChange = [this](TSlyIrc& c) { states.push_back(c.State()); };
        irc.UserLineNumber = [] { return 42u; };
        irc.SetHost("irc.test");
        irc.SetNick("_QVP_Anna");
        irc.SetAltNick("_QVP_Anna2");
        irc.SetUsername("anna");
        irc.SetRealName("RannaN");
    }
    void Line(const std::string& text) {
        script.events.push_back({Kind::Line, 0, text});
        irc.Pump();
    }
    void Register(const std::string& password = "") {
        irc.SetPassword(password);
        irc.Connect();
        script.events.push_back({Kind::LookupDone, 0, "127.0.0.1"});
        script.events.push_back({Kind::Connected, 0, ""});
        irc.Pump();
    }
    Script script;
    TSlyIrc irc;
    std::vector<TSlyIrcState> states;
};

TEST_F(IrcClient, RegistersAnswersPingsAndBecomesReadyOnTheWelcome) {
    irc.SetUserModes(UserModeBit(TUserMode::umInvisible));
    irc.Send("PRIVMSG #early :dropped"); // not connected: dropped
    Register("secret");
    EXPECT_EQ(script.lookedUp, "irc.test");
    EXPECT_EQ(script.connectedTo, "127.0.0.1:6667");
    EXPECT_EQ(script.sent,
              (std::vector<std::string>{"PASS secret\r\n", "NICK _QVP_Anna\r\n",
                                        "USER anna AComputer42 irc.test :RannaN\r\n"}));
    script.sent.clear();
    Line("PING :12345\r\n");
    Line(":irc.example 001 _QVP_Anna :Welcome\n");
    EXPECT_EQ(script.sent, (std::vector<std::string>{"PONG 12345\r\n", "MODE _QVP_Anna +i\r\n"}));
    EXPECT_EQ(irc.State(), TSlyIrcState::isReady);
    EXPECT_EQ(irc.GetHost(), "irc.example");
    EXPECT_EQ(states,
              (std::vector<TSlyIrcState>{TSlyIrcState::isResolvingHost, TSlyIrcState::isConnecting,
                                         TSlyIrcState::isConnected, TSlyIrcState::isRegistering,
                                         TSlyIrcState::isReady}));
    // The server's mode answer and a nickname change are followed.
    int modeChanges = 0;
    irc.FOnUserModeChanged = [&](TSlyIrc&) { ++modeChanges; };
    Line(":_QVP_Anna MODE _QVP_Anna :+iw-x\r\n");
    EXPECT_EQ(irc.ActualUserModes(),
              UserModeBit(TUserMode::umInvisible) | UserModeBit(TUserMode::umWallops));
    Line(":_qvp_anna!a@h NICK :_QVP_Bert\r\n");
    EXPECT_EQ(irc.GetNick(), "_QVP_Bert");
    Line(":someone MODE _QVP_Anna :-w\r\n"); // not the actual nickname any more: ignored
    EXPECT_EQ(modeChanges, 1);
    // A graceful close: QUIT while ready, then the peer's close.
    script.sent.clear();
    irc.Close();
    EXPECT_EQ(script.sent, (std::vector<std::string>{"QUIT\r\n"}));
    EXPECT_EQ(irc.State(), TSlyIrcState::isDisconnecting);
    script.events.push_back({Kind::Closed, 0, ""});
    irc.Pump();
    EXPECT_EQ(irc.State(), TSlyIrcState::isNotConnected);
}

TEST_F(IrcClient, ASecondNicknameConflictQuits) {
    Register();
    script.sent.clear();
    Line(":s 433 * _QVP_Anna :Nickname is already in use\r\n");
    Line(":s 433 * _QVP_Anna2 :Nickname is already in use\r\n");
    EXPECT_EQ(script.sent,
              (std::vector<std::string>{"NICK _QVP_Anna2\r\n", "QUIT :Nick conflict\r\n"}));
}

TEST_F(IrcClient, LineEndsAreCutAndResponsesReachTheOwnerAfterTheHandlers) {
    Register();
    std::vector<std::string> received, order;
    irc.FOnReceive = [&](TSlyIrc&, const std::string& l) { received.push_back(l); };
    irc.Handlers().AddHandler("privmsg",
                              [&](TSlyIrc&, const std::string&, bool& stop, const TIrcToken&) {
                                  order.push_back("newer");
                                  stop = true;
                              });
    irc.FOnResponse = [&](TSlyIrc&, const TIrcToken& t, bool&) {
        order.push_back("owner " + t.GetTokens(3));
    };
    Line("abc\n");
    Line("abc\r\n");
    Line(":x PRIVMSG #r :hi\r\n");
    EXPECT_EQ(received, (std::vector<std::string>{"abc", "abc", ":x PRIVMSG #r :hi"}));
    EXPECT_EQ(order, (std::vector<std::string>{"owner ", "owner ", "newer", "owner hi"}));
}

TEST_F(IrcClient, SocketErrorsAbortAndAFloodIsHandledInBoundedSteps) {
    Register();
    for (int i = 0; i < TSlyIrc::MaxEventsPerPump + 50; ++i)
        script.events.push_back({Kind::Line, 0, "PING :" + std::to_string(i) + "\r\n"});
    script.sent.clear();
    irc.Pump();
    EXPECT_EQ(script.sent.size(), size_t(TSlyIrc::MaxEventsPerPump));
    EXPECT_EQ(script.events.size(), 50u);
    script.events.clear();
    script.events.push_back({Kind::Line, 104, ""});
    irc.Pump();
    EXPECT_EQ(irc.State(), TSlyIrcState::isAborting);
    EXPECT_TRUE(script.aborted);
    // A failed lookup aborts as well.
    Script other;
    TSlyIrc second(std::make_unique<ScriptedSocket>(other));
    second.Connect();
    other.events.push_back({Kind::LookupDone, 1, ""});
    second.Pump();
    EXPECT_EQ(second.State(), TSlyIrcState::isAborting);
    second.Send("PRIVMSG #x :no");
    EXPECT_TRUE(other.sent.empty());
}

} // namespace
} // namespace kelm

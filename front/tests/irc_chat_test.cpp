// The lobby chat's logic against a scripted connection: registration and the channel join,
// other users' joins and lines, private messages, actions, notices, names with game clients'
// Steam IDs learned through CTCP VERSION, the slash commands, a nickname conflict and the
// disconnection; and the name rules and the quoting of name-list items.
#include "core/startup/settings_files.h"
#include "core/text/wide_string.h"
#include "front/irc_chat.h"
#include "net/tests/irc_scripted_socket.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using Kind = TIrcSocket::EventKind;

class IrcChat : public ::testing::Test {
protected:
    IrcChat() {
        IRCHostName = "irc.test";
        IRCChannelName = "#kelmfront";
        IRCName = "Anna";
        IRCTEXTBOX = {0, 0};
        IRCNAMELIST = {0, 0};
        chat = std::make_unique<TIRCThread_2016>(std::make_unique<ScriptedSocket>(script));
        chat->Update();
        script.events.push_back({Kind::LookupDone, 0, "127.0.0.1"});
        script.events.push_back({Kind::Connected, 0, ""});
        Line(":irc.example 001 _QVP_Anna :Welcome");
        Line(":_QVP_Anna!anna@h JOIN :#kelmfront");
        script.sent.clear();
    }
    ~IrcChat() override {
        chat.reset();
        IRCHostName = kDefaultIRCHostName;
        IRCChannelName = kDefaultIRCChannelName;
    }
    void Line(const std::string& text) {
        script.events.push_back({Kind::Line, 0, text + "\r\n"});
        chat->Update();
    }
    std::vector<std::string> Lines(const std::string& channel) {
        std::vector<std::string> out;
        if (TIRCChannel* c = chat->Channels().Find(channel))
            for (const std::u16string& l : c->FLines)
                out.push_back(Utf16ToUtf8(l));
        return out;
    }
    std::string Last(const std::string& channel) {
        const std::vector<std::string> l = Lines(channel);
        return l.empty() ? "" : l.back();
    }
    // A line without its time stamp "(hh:nn) ".
    static std::string NoTime(std::string s) {
        const size_t at = s.find('(');
        if (at != std::string::npos && s.size() > at + 8 && s[at + 6] == ')') s.erase(at, 8);
        return s;
    }
    Script script;
    std::unique_ptr<TIRCThread_2016> chat;
};

TEST_F(IrcChat, RegistersJoinsTheChannelAndShowsOthersLines) {
    EXPECT_EQ(chat->Irc().State(), TSlyIrcState::isReady);
    EXPECT_EQ(chat->Channels().Current()->FName, "#kelmfront");
    EXPECT_EQ(chat->Channels().ServerTab()->FName, "irc.example");
    const std::vector<std::string> server = Lines("irc.example");
    ASSERT_GE(server.size(), 6u);
    EXPECT_EQ(server[0], " #C656A6EResolving host");
    EXPECT_EQ(server[4], " #C656A6EReady");
    EXPECT_EQ(server[5], " #C656A6EWelcome");
    // A join by nickX while the own nickname is nick is another user's join.
    Line(":_QVP_AnnaX!x@h JOIN #kelmfront");
    EXPECT_EQ(NoTime(Last("#kelmfront")), " #C656A6EAnnaX Joined");
    EXPECT_EQ(script.sent, (std::vector<std::string>{"NAMES #kelmfront\r\n"}));
    Line(":_QVP_Bert!b@h PRIVMSG #kelmfront :hello there");
    EXPECT_EQ(NoTime(Last("#kelmfront")), " #C9B6014Bert:#CA69278 hello there");
    // A private message from a user without a tab lands in the last tab.
    Line(":Carl!c@h PRIVMSG _QVP_Anna :psst");
    EXPECT_EQ(NoTime(Last("#kelmfront")), " #C9B6014From Carl:#CEA3EF5 psst");
    Line(":srv NOTICE _QVP_Anna :mind the gap");
    EXPECT_EQ(Last("srv"), " #C939397(NOTICE) mind the gap");
    Line(":srv NOTICE * :to all");
    EXPECT_EQ(Last("irc.example"), " #C939397(NOTICE) to all");
    Line(":s 332 _QVP_Anna #kelmfront :The topic");
    EXPECT_EQ(Last("#kelmfront"), " #CCEA939The topic");
    Line(":s WALLOPS :odd");
    EXPECT_EQ(Last("irc.example"), " #CA9B2BAUnknown Command: #C656A6E\"s\", \"WALLOPS\", \"odd\"");
    Line(":s 999 _QVP_Anna :odd too");
    EXPECT_EQ(Last("irc.example"),
              " #CA9B2BAUnknown Command: #C656A6E\"s\", \"999\", \"_QVP_Anna\", \"odd too\"");
}

TEST_F(IrcChat, TypedLinesAndSlashCommands) {
    chat->Say("hi ^cthere", "");
    EXPECT_EQ(script.sent, (std::vector<std::string>{"PRIVMSG #kelmfront :hi \3there\r\n"}));
    EXPECT_EQ(NoTime(Last("#kelmfront")), " #C9B6014Anna:#C67676A hi \3there");
    script.sent.clear();
    chat->Say("/me waves", "");
    EXPECT_EQ(script.sent, (std::vector<std::string>{"PRIVMSG #kelmfront :\1ACTION waves\1\r\n"}));
    EXPECT_EQ(Last("#kelmfront"), " #C656A6E** #CA69278Anna waves#C656A6E **");
    script.sent.clear();
    chat->Say("secret", "Bert");
    EXPECT_EQ(script.sent, (std::vector<std::string>{"PRIVMSG Bert :secret\r\n"}));
    EXPECT_EQ(NoTime(Last("#kelmfront")), " #C9B6014To Bert:#CEA3EF5 secret");
    for (const char* help : {"/Help", "/helpme"}) {
        script.sent.clear();
        const size_t before = Lines("#kelmfront").size();
        chat->Say(help, "");
        EXPECT_TRUE(script.sent.empty());
        const std::vector<std::string> l = Lines("#kelmfront");
        ASSERT_EQ(l.size(), before + 7) << help; // the typed line and six help lines
        EXPECT_EQ(l[before + 1], " #C999999Commands");
        EXPECT_EQ(l.back(), " #C999999  /time - Displays your local time");
    }
    // An unknown command sends nothing but still shows the typed line.
    script.sent.clear();
    chat->Say("/foo", "");
    EXPECT_TRUE(script.sent.empty());
    EXPECT_EQ(NoTime(Last("#kelmfront")), " #C9B6014Anna:#C67676A /foo");
    chat->Say("/nick Zed", "");
    // The new nickname, the wanted user mode again, and the names.
    EXPECT_EQ(script.sent, (std::vector<std::string>{"NICK _QVP_Zed\r\n", "MODE _QVP_Anna +i\r\n",
                                                     "NAMES #kelmfront\r\n"}));
    EXPECT_EQ(IRCName, "Zed");
    chat->Say("/clear", "");
    EXPECT_TRUE(Lines("#kelmfront").empty());
    script.sent.clear();
    chat->Say("/leave", "");
    EXPECT_EQ(script.sent, (std::vector<std::string>{"PART #kelmfront\r\n"}));
    Line(":_QVP_Anna!a@h PART #kelmfront");
    EXPECT_EQ(chat->Channels().Find("#kelmfront"), nullptr);
    // Leaving the server tab, whose name does not start with "#", removes it locally.
    ASSERT_EQ(chat->Channels().Current(), chat->Channels().ServerTab());
    script.sent.clear();
    chat->Say("/leave", "");
    EXPECT_TRUE(script.sent.empty());
    EXPECT_EQ(chat->Channels().Count(), 0u);
}

TEST_F(IrcChat, NamesAndSteamIdsOfGameClients) {
    Line(":s 353 _QVP_Anna = #kelmfront :@_QVP_Anna +_QVP_Bert Carl _QVP_Old");
    Line(":s 366 _QVP_Anna #kelmfront :End of /NAMES list.");
    TIRCChannel* c = chat->Channels().Find("#kelmfront");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->FNames.size(), 4u);
    ASSERT_EQ(c->FNamesSteam.size(), 3u); // the game clients
    // One request per update, and none to oneself.
    chat->Update();
    chat->Update();
    chat->Update();
    EXPECT_EQ(script.sent, (std::vector<std::string>{"PRIVMSG _QVP_Bert :\1VERSION:\1\r\n",
                                                     "PRIVMSG _QVP_Old :\1VERSION:\1\r\n"}));
    Line(":_QVP_Bert!b@h NOTICE _QVP_Anna :\1VERSION QV IRC v3.0;#0110000100000001#\1");
    Line(":_QVP_Old!o@h NOTICE _QVP_Anna :\1VERSION QV IRC v2.9;#0110000100000002#\1");
    Line(":_QVP_Old!o@h NOTICE _QVP_Anna :\1VERSION QV IRC v3.0;#not hex#\1");
    for (const TIRCSteamData& d : c->FNamesSteam) {
        if (d.Name == u"_QVP_Bert") {
            EXPECT_EQ(d.SteamID, 0x0110000100000001u);
        }
        if (d.Name == u"_QVP_Old") {
            EXPECT_EQ(d.SteamID, 0u);
        }
    }
    // A VERSION request is answered with the game's version; a CTCP PING is echoed.
    script.sent.clear();
    Line(":Carl!c@h PRIVMSG _QVP_Anna :\1VERSION\1");
    Line(":Carl!c@h PRIVMSG _QVP_Anna :\1PING 123\1");
    EXPECT_EQ(script.sent, (std::vector<std::string>{"NOTICE Carl :\1VERSION QV IRC v3.0;\1\r\n",
                                                     "NOTICE Carl :\1PING 123\1\r\n"}));
    // A quit of a listed user is shown in its channels, which ask for the names again.
    script.sent.clear();
    Line(":Carl!c@h QUIT :gone");
    EXPECT_EQ(NoTime(Last("#kelmfront")), " #C656A6ECarl Quit");
    EXPECT_EQ(script.sent, (std::vector<std::string>{"NAMES #kelmfront\r\n"}));
}

TEST_F(IrcChat, ANicknameConflictPicksANewNameAndADisconnectionEmptiesTheChannels) {
    script.sent.clear();
    Line(":s 433 _QVP_Anna _QVP_Anna12 :Nickname is already in use");
    // The first (11 - 7) characters of the user name "Anna" and a number below 99.
    ASSERT_FALSE(script.sent.empty());
    const std::string nick = script.sent.front();
    EXPECT_EQ(nick.rfind("NICK _QVP_Anna", 0), 0u) << nick;
    EXPECT_LE(nick.size(), std::string("NICK _QVP_Anna98\r\n").size());
    script.events.push_back({Kind::Closed, 0, ""});
    chat->Update();
    EXPECT_EQ(chat->Irc().State(), TSlyIrcState::isNotConnected);
    EXPECT_EQ(chat->Channels().Count(), 0u);
    chat->Update();
    // The next update connects again.
    EXPECT_EQ(chat->Irc().State(), TSlyIrcState::isResolvingHost);
    EXPECT_EQ(chat->Channels().Count(), 1u);
}

TEST_F(IrcChat, AHostileServerCannotMakeTheChatGrowWithoutBound) {
    for (int i = 0; i < 1200; ++i)
        Line(":_QVP_Bert!b@h PRIVMSG #kelmfront :line " + std::to_string(i));
    EXPECT_EQ(Lines("#kelmfront").size(), MaxChannelLines);
    EXPECT_EQ(NoTime(Last("#kelmfront")), " #C9B6014Bert:#CA69278 line 1199");
    for (int i = 0; i < 150; ++i)
        Line(":_QVP_Anna!a@h JOIN #room" + std::to_string(i));
    EXPECT_EQ(chat->Channels().Count(), MaxChannels);
    for (int i = 0; i < 1000; ++i)
        Line(":s 353 _QVP_Anna = #kelmfront :u" + std::to_string(i));
    Line(":s 366 _QVP_Anna #kelmfront :End of /NAMES list.");
    EXPECT_EQ(chat->Channels().Find("#kelmfront")->FNames.size(), MaxPendingNameLines);
}

TEST(IrcNames, CleaningTagsAndQuotedItems) {
    const struct {
        const char* in;
        bool lower;
        const char* out;
    } clean[] = {
        {"Anna Marie", false, "AnnaMarie"},
        {"Anna Marie", true, "Annamarie"},
        {"[x]_{y}!?", false, "[x]_{y}"},
        {"ÁBC", true, "Bc"},
        {"", true, ""},
    };
    for (const auto& c : clean)
        EXPECT_EQ(RemoveBadUsernameChars(c.in, c.lower), c.out) << c.in;
    EXPECT_EQ(IrcUserTag("@_QVP_Bert"), "Bert");
    EXPECT_EQ(IrcUserTag("+Carl"), "Carl");
    EXPECT_EQ(IrcNameItem("@_QVP_Bert", 42),
              "{name='_QVP_Bert',nick='Bert',isqvp=true,op='@',steamid='42'}");
    EXPECT_EQ(IrcNameItem("Carl", 0), "{name='Carl',nick='Carl',isqvp=false,op='',steamid='0'}");
    EXPECT_EQ(IrcNameItem("x_QVP_y", 0), "{name='x_QVP_y',nick='xy',isqvp=true,op='',steamid='0'}");
    // A name cannot end the quoted text: quotes, backslashes and control bytes are escaped.
    EXPECT_EQ(
        IrcNameItem("a'b\\c\n", 0),
        "{name='a\\039b\\092c\\010',nick='a\\039b\\092c\\010',isqvp=false,op='',steamid='0'}");
}

} // namespace
} // namespace kelm

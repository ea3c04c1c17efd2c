// The dedicated server's core on a scripted room: start-up, game selection, countdown, ready-up
// kicks, silent players, the empty-game end and rotation, room messages and administration,
// console lines, settings and the watchdog; the client host, the administration rights of new
// clients, the master-server listing, the results and the game's session hooks.
#include "core/diag/assertion.h"
#include "dedicated/server_core.h"
#include "dedicated/tests/scripted_net.h"
#include "net/online_services.h"
#include "platform/tests/support/temp_folder.h"
#include "session/game_clock.h"
#include "session/multi_def.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

// Runs a real TDedicatedServer against a scripted room, with simulated time and a fixed wall
// clock. A test fills in settings, calls Make or Started, changes the room, advances time with
// Run, and then compares what the room recorded and what the console log holds. Make must come
// before any use of the server, and settings must be complete before it, as they are handed over
// there. Started goes on until the room is hosted, which resets the player list, so tests add
// their players afterwards. Most waits stop just short of a limit and then step just past it.
class DediCore : public ::testing::Test {
protected:
    void Make(const TDediSettings& s = {}, bool managed = false, bool listing = false) {
        // The new server is built before the assignment destroys the previous one, so in tests
        // that call Make in a loop both briefly refer to the same room. They also share one log
        // path.
        server = std::make_unique<TDedicatedServer>(std::make_unique<test::TScriptedNet>(room), s,
                                                    dir / "consolelog.txt", managed, listing);
        // With the clock fixed at 9:05, each logged line starts with "09:05 ", six characters that
        // the expected texts and lengths count on.
        server->Hooks.LocalTime = [](int32_t& h, int32_t& m) { h = 9, m = 5; };
        TQVGame g;
        g.Map = "Hills";
        g.GameType = "DM";
        // A marker value: the start-up test looks for 42 under index 60 among the parameters sent
        // to the room.
        g.Settings[60] = 42;
        // Two games that differ in their map alone, so a change from game 0 to game 1 shows as
        // Hills turning into Dunes.
        server->Games().Games = {g, g};
        server->Games().Items(1).Map = "Dunes";
    }
    // Runs the server for `seconds` of its time in steps of dt.
    void Run(double seconds, double dt = 0.05) {
        // The small margin absorbs rounding in the repeated addition. Run(1.0) is 20 ticks of
        // 0.05; a sum that lands just under 1.0 would otherwise add a 21st and push a test past a
        // limit it means to stay under. A time that is no multiple of dt is rounded up to a whole
        // tick.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            server->Tick(dt);
    }
    void Started() {
        Make(settings);
        server->Tick(0); // the first pass only starts the clock
        // Just past the 2 s delay before the room is hosted.
        Run(2.1);
        // A fatal assertion in a helper ends the helper, not the test that called it.
        ASSERT_EQ(room.State, TGameState::ChatRoom);
    }
    std::string Log() { return test::ReadFile(dir / "consolelog.txt"); }
    int Count(const std::vector<std::string>& v, const std::string& s) {
        return int(std::count(v.begin(), v.end(), s));
    }
    static TChatMsg Msg(TMultiMsgType type, int32_t from, const std::string& text) {
        TChatMsg m;
        m.cType = type;
        // The sender's slot in the room: 0 is the server, and replies to commands go back to this
        // position.
        m.cParam1 = from;
        m.cMsg = text;
        return m;
    }

    // Members are destroyed in reverse order, so the server goes first, while the room its net
    // refers to and the folder of its log still exist. Keep server last.
    test::TempFolder dir;
    test::TScriptedRoom room;
    TDediSettings settings;
    std::unique_ptr<TDedicatedServer> server;
};

TEST_F(DediCore, StartsTheRoomAsSpectatorServerAndSendsTheGameSettingsLater) {
    settings.ServerName = "Srv <map>/<GAME>";
    settings.ServerPassword = "pw";
    settings.Port = 4000;
    Make(settings);
    // The game's description names its game type; the server's scripts read it as the players'.
    server->Hooks.MapGameType = [](const TQVGame& g) { return g.Map == "Hills" ? 3 : 0; };
    // MultiDef is global and may hold values from elsewhere; zeroed here, the 3 found later can
    // only have come from this start.
    MultiDef.GameType = 0;
    server->Tick(0);
    // 1.9 s and then 0.2 s more straddle the 2 s delay, so both a start that is too early and one
    // that is too late fail.
    Run(1.9);
    EXPECT_EQ(room.Hosted, 0) << "the room starts 2 s after the first pass";
    Run(0.2);
    ASSERT_EQ(room.Hosted, 1);
    EXPECT_EQ(room.HostedPort, 4000);
    EXPECT_EQ(room.HostedPassword, "pw");
    // Both placeholders are filled in although one is in lower case and the other in capitals.
    EXPECT_EQ(room.HostedName, "Srv Hills/DM");
    EXPECT_EQ(MultiDef.GameType, 3);
    using P = TCPParam;
    // Compared index by index, so the order of the messages is part of the expectation, including
    // the name that is sent twice.
    const std::vector<std::tuple<P, int32_t, int32_t, std::string>> expected = {
        {P::CpMyName, 0, 0, "SERVER"},
        {P::CpSettings, 1, 0, "0"},
        {P::CPAVATAR, 0, 0, "0;0;0;0;0;0;0;0;0;0;0;0;0;0;"},
        {P::CpMyName, 0, 0, "SERVER"},
        {P::CpMap, 0, 0, "Hills\\DM"},
        {P::CpMyNation, 1, 0, ""},
        {P::CpMySide, 0, 0, ""},
        {P::CpMyIsSpec, 1, 1, ""},
        {P::CpMyTeamAndPos, 0, 99, ""},
    };
    // Fatal on purpose: the loop below indexes Params by the size of the expected list.
    ASSERT_EQ(room.Params.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(room.Params[i].Type, std::get<0>(expected[i])) << i;
        EXPECT_EQ(room.Params[i].V1, std::get<1>(expected[i])) << i;
        EXPECT_EQ(room.Params[i].V2, std::get<2>(expected[i])) << i;
        EXPECT_EQ(room.Params[i].Text, std::get<3>(expected[i])) << i;
    }
    // Drops the start-up messages, so the count and the index below cover just the game settings
    // that follow.
    room.Params.clear();
    Run(0.6);
    ASSERT_EQ(room.Params.size(), 61u);
    // The last of the 61 messages carries index 60 and the 42 planted by Make.
    EXPECT_EQ(room.Params[60].Type, TCPParam::CpMapParam);
    EXPECT_EQ(room.Params[60].V1, 60);
    EXPECT_EQ(room.Params[60].V2, 42);
    // An exact match, so sending the settings must not write console lines of its own.
    EXPECT_EQ(Log(), "09:05 Running Server (Game 0)\n");
    EXPECT_EQ(server->StatusCopy().StatusLine, " TickQueue: 3, CmdsToSend: 0, TPS:0000");
}

TEST_F(DediCore, CountdownStartsRestartsAndAborts) {
    Started();
    room.Room(1);
    // Longer than a whole countdown, which takes little more than 6 s, so silence means none was
    // armed.
    Run(8);
    EXPECT_TRUE(room.ToAll.empty()) << "the server and one player start nothing";

    room.Room(2);
    Run(3.5); // armed at the next quarter-second step, the first number a second later
    EXPECT_EQ(room.ToAll, (std::vector<std::string>{"5", "4", "3"}));
    room.Room(3); // a player joins: back to 5 without a word
    // Armed again within 0.25 s, the numbers come at about 1.25, 2.25, 3.25, 4.25 and 5.25 s and
    // the start at 6.25 s. So 5.6 s ends between the "1" and the start, and the next second
    // includes the start.
    Run(5.6);
    EXPECT_EQ(room.ToAll, (std::vector<std::string>{"5", "4", "3", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(room.Starts, 0);
    Run(1.0);
    EXPECT_EQ(room.Starts, 1);
    EXPECT_TRUE(server->GameStarting());
    EXPECT_NE(Log().find("09:05 Starting Game 0\n"), std::string::npos);

    // A new room: a player leaving mid-countdown aborts it.
    room.State = TGameState::ChatRoom;
    server->StopServer();
    server->StartServer();
    // Set after StartServer, because hosting rebuilds the room with the server alone.
    room.Room(2);
    room.ToAll.clear();
    // Long enough for the "5" at about 1.25 s but not for the "4", so the countdown is running
    // when the player leaves.
    Run(2.1);
    room.Room(1);
    Run(1.0);
    EXPECT_EQ(room.ToAll.back(), "Countdown Aborted");
}

TEST_F(DediCore, ATeamErrorKeepsTheCountdownOffAndAbortsARunningOne) {
    Started();
    room.Room(2);
    room.TeamError = true;
    Run(8);
    EXPECT_TRUE(room.ToAll.empty()) << "a room whose teams do not resolve counts nothing";
    EXPECT_EQ(room.Starts, 0);

    room.TeamError = false;
    Run(2.1);
    EXPECT_EQ(room.ToAll, (std::vector<std::string>{"5"}));
    // Neither version number changes here, so the abort depends on the server asking TeamError
    // again during the countdown, not just when the players or the map change.
    room.TeamError = true; // the same players and map, the teams wrong now
    Run(1.0);
    EXPECT_EQ(room.ToAll, (std::vector<std::string>{"5", "Countdown Aborted"}));
    // Longer than a full countdown: the abort is announced once, and nothing is armed again while
    // the error lasts.
    Run(8);
    EXPECT_EQ(room.ToAll.size(), 2u);
    EXPECT_EQ(room.Starts, 0);
    EXPECT_FALSE(server->GameStarting());
}

TEST_F(DediCore, ReadyUpWarningAndKick) {
    // In minutes. The warning comes one minute before the kick, so 5 gives a warning at 240 s and
    // a kick at 300 s.
    settings.AutoKickTime = 5;
    Started();
    room.Room(2, false);
    // Slot 2 is ready, so any warning or kick has to concern slot 1.
    room.Players[2].Ready = true;
    // The four runs end at 239, 240.5, 298.5 and 300.5 s, on either side of the warning and of the
    // kick.
    Run(239.0, 0.5);
    EXPECT_TRUE(room.ToOne.empty());
    Run(1.5, 0.5);
    ASSERT_EQ(room.ToOne.size(), 1u);
    EXPECT_EQ(room.ToOne[0],
              (std::pair<int32_t, std::string>{
                  1, "Warning: You will be kicked in 1 minute if you do not Ready Up"}));
    Run(58.0, 0.5);
    EXPECT_EQ(room.ToOne.size(), 1u) << "warned once";
    const auto kicks = [&] {
        return std::count_if(room.Params.begin(), room.Params.end(),
                             [](const auto& p) { return p.Type == TCPParam::CpKickPlayer; });
    };
    EXPECT_EQ(kicks(), 0);
    Run(2.0, 0.5);
    ASSERT_EQ(kicks(), 1);
    const auto it = std::find_if(room.Params.begin(), room.Params.end(),
                                 [](const auto& p) { return p.Type == TCPParam::CpKickPlayer; });
    // The kick names the player by PLID, 101, whereas the warning went to slot 1. The two are
    // different numberings of the same player.
    EXPECT_EQ(it->V1, 101);

    // Getting ready in between starts the count again.
    room.ToOne.clear();
    // The net just records the kick, so player 1 is still in the room and is being timed afresh.
    // 230 s and 200 s unready add up to 430 s, well past the warning at 240 s; silence shows that
    // the second of being ready reset the count.
    Run(230.0, 0.5);
    room.Players[1].Ready = true;
    Run(1.0, 0.5);
    room.Players[1].Ready = false;
    Run(200.0, 0.5);
    EXPECT_TRUE(room.ToOne.empty());
}

TEST_F(DediCore, WithoutAutoKickOnlySilentPlayersInAGameAreDropped) {
    settings.AutoKickTime = 0;
    Started();
    room.Room(2, false);
    // Twice the default limit of 5 minutes: an AutoKickTime of 0 turns the kick off and does not
    // mean kicking at once.
    Run(600.0, 0.5);
    EXPECT_TRUE(room.ToOne.empty());
    EXPECT_EQ(std::count_if(room.Params.begin(), room.Params.end(),
                            [](const auto& p) { return p.Type == TCPParam::CpKickPlayer; }),
              0);
    room.State = TGameState::Game;
    room.Players[2].NoResponse = true;
    // The runs end at 29.5 and 30.5 s, around the 30 s a player in a game may stay silent.
    Run(29.5, 0.5);
    EXPECT_TRUE(room.Quits.empty());
    Run(1.0, 0.5);
    ASSERT_EQ(room.Quits.size(), 1u);
    // A silent player is dropped through PlayerQuit with a timeout reason, by PLID (102 is slot
    // 2), and not through the kick parameter.
    EXPECT_EQ(room.Quits[0],
              (std::pair<uint16_t, TMultiMsgType>{102, TMultiMsgType::MMT_PlayerTimeout}));
}

TEST_F(DediCore, EmptyGameEndsAndTheNextGameIsAnnounced) {
    Started();
    room.State = TGameState::Game;
    room.Room(2);
    room.TicksArriving = 7;
    Run(30.0);
    EXPECT_EQ(room.Left, 0) << "players present";
    // Two different ways of being absent, out of the game and not responding; together they leave
    // the game empty although both entries are still in the list.
    room.Players[1].OutOfGame = true;
    room.Players[2].NoResponse = true;
    // The runs end at 19.9 and 20.2 s, around the 20 s an empty game is kept. That is still below
    // the 30 s limit for silent players, so no drop takes part in this.
    Run(19.9);
    EXPECT_EQ(room.Left, 0);
    Run(0.3);
    EXPECT_EQ(room.Left, 1);
    EXPECT_EQ(room.Hosted, 2);
    EXPECT_EQ(server->CurrentGame(), 1);
    const std::string log = Log();
    // Searched as one string, so the three lines must follow each other directly. The ended line
    // already carries the new index: game 0 was played, and game 1 is named.
    EXPECT_NE(log.find("09:05 Game Ended - Game 1\n09:05 Stoped Server\n09:05 Running Server (Game "
                       "1)\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(room.Params.back().Type, TCPParam::CpMyTeamAndPos);
    // Searched from the back, because Params still holds the first start's map, Hills, ahead of
    // the second one's.
    const auto map = std::find_if(room.Params.rbegin(), room.Params.rend(),
                                  [](const auto& p) { return p.Type == TCPParam::CpMap; });
    EXPECT_EQ(map->Text, "Dunes\\DM");
}

TEST_F(DediCore, KeepRunningRestartsAFallenRoomAndHostFailureIsLogged) {
    Started();
    // The room falls without StopServer being called, so the server still means to run and hosts
    // again by itself.
    room.State = TGameState::NotConnected;
    Run(0.6);
    EXPECT_EQ(room.Hosted, 2);
    EXPECT_EQ(room.State, TGameState::ChatRoom);

    room.HostFails = true;
    room.State = TGameState::NotConnected;
    // StartStop is a toggle: the server has to be stopped first for the request to start it. The
    // request takes effect in a later tick, hence the Run after it.
    server->StopServer();
    server->Request(TConsoleRequest::StartStop);
    Run(0.3);
    EXPECT_NE(Log().find("Unable to create server on port 27963"), std::string::npos);
    EXPECT_FALSE(server->Running());
}

TEST_F(DediCore, RoomMessagesWelcomeNoticeAndLog) {
    Started();
    room.Room(1);
    room.Incoming = {Msg(TMultiMsgType::MMT_PlayerJoined, 0, "Bob"),
                     Msg(TMultiMsgType::MMT_PlayerJoined, 0, "server"),
                     Msg(TMultiMsgType::MMT_UserMsg, 1, "[Bob] #12hello {there}"),
                     Msg(TMultiMsgType::MMT_UserMsg, 0, "3"),
                     Msg(TMultiMsgType::MMT_PlayerDrop, 0, "Ann"),
                     Msg(TMultiMsgType::MMT_PlayerLeft, 0, "Bob")};
    Run(0.3);
    // After 0.3 s just the notice is out; the welcome and the waiting line follow within the next
    // second.
    EXPECT_EQ(room.ToAll,
              (std::vector<std::string>{"This is an automated Server. Waiting for more players."}));
    Run(1.0);
    EXPECT_EQ(room.ToAll, (std::vector<std::string>{
                              "This is an automated Server. Waiting for more players.",
                              "Welcome to DEDICATED SERVER Bob", "Waiting for more players."}));
    const std::string log = Log();
    // The chat line loses its colour code #12 and its braces. The two blanks after the time mark
    // it as chat, while the joined, dropped and left lines have one.
    EXPECT_NE(log.find("09:05 A player joined: Bob\n09:05  [Bob] hello there\n"
                       "09:05 PlayerDrop Ann\n09:05 A player left: Bob\n"),
              std::string::npos)
        << log;
    // The server's own joining, sent as "server" in small letters, is neither welcomed nor logged.
    // The search works because the log's other lines spell Server with a capital.
    EXPECT_EQ(log.find("server"), std::string::npos);
    EXPECT_EQ(log.find("09:05  3"), std::string::npos) << "countdown digits are not logged";
}

TEST_F(DediCore, AdministrationCommands) {
    // Each case gives the password, the chat lines from slot 1 and the replies expected. The login
    // word matches in any letter case but the password must match exactly: "+LOGIN wrong" gets as
    // far as the password check, and "Sec" is refused for "sec". Blanks around the password are
    // dropped. The game list counts from 1, so "1. Game 0" is index 0, and an accepted +game sends
    // no reply.
    const struct {
        const char* admin;
        std::vector<std::string> said;
        std::vector<std::string> replies;
    } cases[] = {
        {"", {"[Eve] +login x"}, {"Remote Login Disabled"}},
        {"", {"[Eve] +login "}, {"Remote Login Disabled"}},
        {"sec", {"[Eve] +LOGIN wrong"}, {"Incorrect Password"}},
        {"sec", {"[Eve] +gamelist"}, {"You need to login to be able to administrate the server"}},
        {"sec", {"[Eve] +game 1"}, {"You need to login to be able to administrate the server"}},
        {"sec",
         {"[Eve] +login sec", "[Eve] +gamelist"},
         {"Logged In", "Game List:", "1. Game 0", "2. Game 1"}},
        {"sec", {"[Eve] +login  sec ", "[Eve] +game 2"}, {"Logged In"}},
        {"sec", {"[Eve] +Login Sec"}, {"Incorrect Password"}},
        // The game's own chat: "[" name "#0]" and two blanks before the message.
        {"sec",
         {"[Eve#0]  +login sec", "[Eve#0]  +gamelist"},
         {"Logged In", "Game List:", "1. Game 0", "2. Game 1"}},
        {"sec", {"[Eve#0]  +login wrong"}, {"Incorrect Password"}},
        {"sec", {"[Eve]   +gamelist"}, {"You need to login to be able to administrate the server"}},
    };
    for (const auto& c : cases) {
        // Assigned in place, so the previous server's net still refers to a valid room until Make
        // replaces that server.
        room = {};
        settings.AdminPassword = c.admin;
        Started();
        room.Room(1);
        for (const auto& s : c.said)
            room.Incoming.push_back(Msg(TMultiMsgType::MMT_UserMsg, 1, s));
        // All lines of a case arrive in one step and are handled in order, so a login counts for
        // the command right after it.
        Run(0.3);
        std::vector<std::string> replies;
        for (const auto& [pos, text] : room.ToOne) {
            EXPECT_EQ(pos, 1);
            replies.push_back(text);
        }
        EXPECT_EQ(replies, c.replies) << c.said.front();
        EXPECT_TRUE(room.ToAll.empty()) << "commands get no automated notice";
        const std::string log = Log();
        EXPECT_EQ(log.find('+'), std::string::npos) << "commands are not logged: " << log;
        // Looks for the password itself, or, where none is set, for the "x" typed as one in the
        // first case.
        EXPECT_EQ(log.find(c.admin[0] ? c.admin : "x"), std::string::npos);
    }
}

TEST_F(DediCore, ChatThatIsNoCommandIsLoggedButNeverItsPassword) {
    settings.AdminPassword = "hunter2";
    Started();
    room.Room(1);
    // Near misses: a blank after the plus, the password in plain talk, a plus within a word, and
    // no blank before the plus. They go to the log as chat, which is why the password has to be
    // kept out of it there.
    room.Incoming = {Msg(TMultiMsgType::MMT_UserMsg, 1, "[Eve#0]  + login hunter2"),
                     Msg(TMultiMsgType::MMT_UserMsg, 1, "[Eve#0]  my pass is hunter2"),
                     Msg(TMultiMsgType::MMT_UserMsg, 1, "[Eve#0]  a+b"),
                     Msg(TMultiMsgType::MMT_UserMsg, 1, "[Eve#0]+login hunter2")};
    Run(0.3);
    EXPECT_TRUE(room.ToOne.empty()) << "none of these is a command";
    const std::string log = Log();
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
    EXPECT_NE(log.find("[Eve]  a+b"), std::string::npos) << log;

    // The result is the index just after the plus: in "[A] +x" the plus is at 4 and the result is
    // 5. At least one blank must stand between the bracket and the plus. A later bracket counts
    // too, so "[A] x] +y" gives 8, the index of y.
    const std::pair<std::string, size_t> starts[] = {{"[A] +x", 5},
                                                     {"[A]  +x", 6},
                                                     {"[A]+x", std::string::npos},
                                                     {"[A] x", std::string::npos},
                                                     {"[A] x] +y", 8},
                                                     {"[A]  ", std::string::npos},
                                                     {"", std::string::npos}};
    for (const auto& [text, at] : starts)
        EXPECT_EQ(AdminCommandStart(text), at) << text;
}

TEST_F(DediCore, ConsoleLinesScrollInPiecesAndReachTheManager) {
    Make();
    std::vector<std::string> pieces;
    server->Hooks.LogLine = [&](const std::string& p) { pieces.push_back(p); };
    // The six characters of "09:05 " and 114 more make 120, cut into 49, 49 and 22.
    server->AddConsoleLine(std::string(114, 'x')); // 120 with the time
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 49u);
    EXPECT_EQ(pieces[1].size(), 49u);
    EXPECT_EQ(pieces[2].size(), 22u);
    const TDediStatus s = server->StatusCopy();
    // The newest piece takes the last row, 11, and earlier ones move up: the three pieces fill
    // rows 9 to 11 and leave row 8 blank.
    EXPECT_EQ(s.Scroll[11], pieces[2]);
    EXPECT_EQ(s.Scroll[9], pieces[0]);
    EXPECT_EQ(s.Scroll[8], "");

    // The edges of the cut: an empty line still gives one empty piece, and a length that is an
    // exact multiple, such as 98, gives no empty piece at the end.
    const struct {
        size_t length;
        std::vector<size_t> pieces;
    } cases[] = {{0, {0}}, {49, {49}}, {50, {49, 1}}, {98, {49, 49}}, {99, {49, 49, 1}}};
    for (const auto& c : cases) {
        std::vector<size_t> got;
        for (const auto& p : ScrollPieces(std::string(c.length, 'y')))
            got.push_back(p.size());
        EXPECT_EQ(got, c.pieces) << c.length;
    }
}

TEST(DediText, ColourCodesNamesAndRows) {
    // A code is a # with digits, or with C and a digit in either letter case. Further C-digit
    // pairs belong to it, so "a#1C2C3b#" becomes "ab". A # without a number goes alone and leaves
    // the C: "#Cx" gives "Cx". Braces are removed just in texts that hold a code, so "{plain}"
    // stays whole while "{#1a}" gives "a".
    const std::pair<std::string, std::string> colour[] = {
        {"#12word", "word"}, {"#C5x", "x"},          {"#c5#C6y", "y"},
        {"#a", "a"},         {"{plain}", "{plain}"}, {"{#1a}", "a"},
        {"a#1C2C3b#", "ab"}, {"#Cx", "Cx"},          {"", ""},
        {"#123", ""},        {"x#C", "xC"},
    };
    for (const auto& [in, out] : colour)
        EXPECT_EQ(StripColourCodes(in), out) << in;

    TQVGame g;
    g.Map = "Hills";
    g.GameType = "CTF";
    EXPECT_EQ(DisplayName("<map> - <Game> <MAP>", &g), "Hills - CTF Hills");
    // Without a game there is nothing to fill in, and the placeholder stays as text.
    EXPECT_EQ(DisplayName("<map>", nullptr), "<map>");

    TDediPlayer p;
    EXPECT_EQ(PlayerRowText(p, true), "");
    p.Present = true;
    p.Name = " Ann ";
    p.Colour = 3;
    p.HostMark = true;
    // The row starts with the colour attribute in three digits, 204 for colour 3, followed by the
    // name without its outer blanks. The second argument decides whether the host mark is shown;
    // [NR] does not depend on it.
    EXPECT_EQ(PlayerRowText(p, false), "204Ann");
    p.NoResponse = true;
    EXPECT_EQ(PlayerRowText(p, true), "204Ann [H] [NR]");
    p.Colour = 9;
    EXPECT_EQ(PlayerRowText(p, false), "000Ann [NR]");
    // Indexed by colour number. Colours 0 and 9 both give 0, which the row writes as 000.
    const int32_t attributes[] = {0, 153, 238, 204, 187, 254, 221, 170, 255, 0};
    for (int32_t c = 0; c <= 9; ++c)
        EXPECT_EQ(ColourAttribute(c), attributes[c]) << c;
}

TEST(DediSettingsFile, DefaultsLimitsAndPaths) {
    test::TempFolder dir;
    const TDediSettings d = LoadServerSettings(dir / "none.ini");
    EXPECT_EQ(d.ServerName, "DEDICATED SERVER");
    EXPECT_EQ(d.AutoKickTime, 5u);
    EXPECT_EQ(d.Port, 27963);
    EXPECT_TRUE(d.StartOnLaunch);
    EXPECT_TRUE(d.KeepRunning);
    EXPECT_FALSE(d.AllowClientHost);
    EXPECT_EQ(d.WelcomeMsg, "Welcome to <SERVERNAME> <USERNAME>");

    // A port that is no number, is missing, is negative or does not fit 16 bits falls back to the
    // default instead of being cut down.
    const struct {
        const char* port;
        int32_t expected;
    } ports[] = {{"abc", 27963}, {"28000", 28000}, {"70000", 27963}, {"-1", 27963}, {"", 27963}};
    for (const auto& c : ports) {
        dir.Put("d.ini", std::string("[Main]\nPort=") + c.port +
                             "\nServerPassword=123456789012345678901234\nAutoKickTime=0\n");
        const TDediSettings s = LoadServerSettings(dir / "d.ini");
        EXPECT_EQ(s.Port, c.expected) << c.port;
        // 24 characters are cut to the first 20.
        EXPECT_EQ(s.ServerPassword, "12345678901234567890");
        // A written 0 is kept; the default of 5 applies when the file does not give the value.
        EXPECT_EQ(s.AutoKickTime, 0u);
    }
    // An empty name selects Dedicated.ini. Backslashes become slashes, and the joint gets exactly
    // one slash whether the folder ends in one or the name begins with one.
    EXPECT_EQ(SettingsPath("/srv/kelm", ""), "/srv/kelm/Dedicated.ini");
    EXPECT_EQ(SettingsPath("/srv/kelm/", "\\dedisettings\\server3.ini"),
              "/srv/kelm/dedisettings/server3.ini");
    // The log takes just the last part of the settings path, extension included, so servers whose
    // settings files have different names write to different logs in the same folder.
    EXPECT_EQ(ConsoleLogPath("/srv/kelm", "dedisettings\\server3.ini"),
              "/srv/kelm/consolelogserver3.ini.txt");
    EXPECT_EQ(ConsoleLogPath("/srv/kelm/", ""), "/srv/kelm/consolelogDedicated.ini.txt");
}

TEST_F(DediCore, WatchdogOnlyWithAManager) {
    for (bool managed : {false, true}) {
        room = {};
        Make({}, managed);
        // Set by hand, without hosting, to stand for a server stuck in loading.
        room.State = TGameState::Load;
        room.Joined = true;
        server->Tick(0);
        // The runs end at 599 and 601 s, around a limit of 600 s. The unmanaged server goes
        // through the same wait and must not expire.
        Run(599.0, 0.5);
        EXPECT_FALSE(server->WatchdogExpired());
        Run(2.0, 0.5);
        EXPECT_EQ(server->WatchdogExpired(), managed);
        EXPECT_TRUE(room.Loaded) << "loading is reported";
    }
}

TEST_F(DediCore, NoMultiplayerMapIsAnAssertion) {
    Make();
    server->Games().Clear();
    try {
        server->InitDedicated({}, dir.Str(), false);
        // Without this the test would pass when nothing is thrown.
        ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& e) {
        // rfind from position 0 compares the beginning alone, so the number after "line " may
        // change without breaking the test.
        EXPECT_EQ(e.Message().rfind("No multiplayer maps. How do you want to play? "
                                    "(STools\\SDedicated, line ",
                                    0),
                  0u)
            << e.Message();
    }
}

TEST_F(DediCore, GameListFileReplacesTheDefaultGame) {
    Make();
    // The path is relative to the folder given to InitDedicated. The one game listed replaces both
    // games from Make and wins over the map name Hills passed in.
    dir.Put("dedigames/default.QVGAME", "COUNT 1\nGAME 1\nMAP Listed\nGAMETYPE T\n");
    server->InitDedicated({"Hills"}, dir.Str(), false);
    ASSERT_EQ(server->Games().Count(), 1);
    EXPECT_EQ(server->Games().Items(0).Map, "Listed");
    // The room's start is the first console line: reading the list writes none.
    server->Tick(0);
    Run(2.1);
    EXPECT_EQ(Log(), "09:05 Running Server (Game 0)\n");
}

TEST_F(DediCore, PauseIsUndoneWhenNotAllowed) {
    settings.PauseAllowed = false;
    Started();
    room.State = TGameState::Game;
    room.Room(2);
    room.Paused = true;
    // The scripted Unpause does not clear Paused, so the room stays paused for all 20 ticks. One
    // call and one chat line show that the server acts once per pause and not at every step.
    Run(1.0);
    EXPECT_EQ(room.Unpauses, 1);
    EXPECT_EQ(Count(room.ToAll, "Server Does Not Allow Pausing"), 1);
}

TEST_F(DediCore, ClientHostChoice) {
    struct TPlayer {
        bool present, spectator;
        uint64_t steam;
    };
    // Two usable IDs among lines to be skipped; the last has blanks around it that must not spoil
    // it.
    const std::string listFile = "76561198000000002\nabc\n0\n  76561198000000003  \n";
    // Choices lists the changes and not just the result. Without a list the server steps through
    // the players present and makes each the host in turn, so three players give {1, 2, 3} and the
    // last one stays, spectator or not. A choice that no longer fits is first cleared to -1,
    // giving {-1, 1, 2}. With a list it goes straight to the first listed player who is no
    // spectator, or else to the first player who is none.
    const struct {
        const char* what;
        bool allow;
        std::string list; // DEDIVALIDSTEAMIDHOSTS.txt, none when empty
        std::vector<TPlayer> players;
        int32_t before;
        bool locked;
        std::vector<int32_t> choices; // every change, in order
        bool unlocked;
    } cases[] = {
        {"not allowed, no list",
         false,
         "",
         {{true, false, 0}, {true, false, 0}},
         -1,
         true,
         {},
         false},
        {"the last player",
         true,
         "",
         {{true, false, 0}, {true, false, 0}, {true, true, 0}},
         -1,
         false,
         {1, 2, 3},
         false},
        {"a choice is kept", true, "", {{true, false, 0}, {true, false, 0}}, 1, false, {}, false},
        {"beyond the room",
         true,
         "",
         {{true, false, 0}, {true, false, 0}},
         5,
         false,
         {-1, 1, 2},
         false},
        {"gone", true, "", {{true, false, 0}, {false, false, 0}}, 2, false, {-1, 1, 2}, false},
        {"nobody but the server", true, "", {}, -1, true, {}, true},
        {"listed, not a spectator",
         false,
         listFile,
         {{true, true, 76561198000000002}, {true, false, 5}, {true, false, 76561198000000003}},
         -1,
         false,
         {3},
         false},
        {"none listed: the first player",
         false,
         listFile,
         {{true, true, 0}, {true, false, 5}, {true, false, 6}},
         -1,
         false,
         {2},
         false},
        {"a listed choice is kept",
         true,
         listFile,
         {{true, false, 76561198000000002}, {true, false, 76561198000000003}},
         2,
         false,
         {},
         false},
        {"an unlisted choice gives way",
         true,
         listFile,
         {{true, false, 76561198000000002}, {true, false, 7}},
         2,
         false,
         {1},
         false},
        {"only spectators", false, listFile, {{true, true, 76561198000000002}}, -1, true, {}, true},
    };
    for (const auto& c : cases) {
        room = {};
        // A new folder for each case, so a list from an earlier one cannot be found again.
        test::TempFolder folder;
        if (!c.list.empty()) folder.Put("DEDIVALIDSTEAMIDHOSTS.txt", c.list);
        settings.AllowClientHost = c.allow;
        Make(settings);
        server->InitDedicated({"Hills"}, folder.Str(), false);
        server->Tick(0);
        Run(2.1);
        room.Room(int32_t(c.players.size()));
        for (size_t i = 0; i < c.players.size(); ++i) {
            room.Players[i + 1].Present = c.players[i].present;
            room.Players[i + 1].Spectator = c.players[i].spectator;
            room.Players[i + 1].SteamID = c.players[i].steam;
        }
        // The server asks to be a spectator at start, but the net just records that message, so
        // the flag is set here.
        room.Players[0].Spectator = true;
        // Written directly and not through SetClientHost, so the starting value does not appear
        // among the recorded choices.
        room.ClientHost = c.before;
        room.Locked = c.locked;
        room.Params.clear();
        Run(0.25);
        EXPECT_EQ(room.HostChoices, c.choices) << c.what;
        // A locked room is opened when no one can host, with nobody but the server or just
        // spectators in it. With client hosting off and no list, the lock stays.
        const bool unlocked = std::any_of(room.Params.begin(), room.Params.end(), [](auto& p) {
            return p.Type == TCPParam::CpServerLocked && p.V1 == 0;
        });
        EXPECT_EQ(unlocked, c.unlocked) << c.what;
        // With the server alone there is no slot 1 to mark.
        if (room.Players.size() < 2) continue;
        // The host mark shows whenever a client may host: allowed, or a list given.
        room.Players[1].HostMark = true;
        room.Players[1].Name = "Ann";
        Run(0.25);
        const std::string row = server->StatusCopy().PlayerRows[1];
        const bool marked = row.find(" [H]") != std::string::npos;
        EXPECT_EQ(marked, room.Players[1].Present && (c.allow || !c.list.empty()))
            << c.what << ": " << row;
    }
    // Asked of the server left from the last case, which was given the list. The 0 in the file
    // does not make 0 a valid ID.
    EXPECT_TRUE(server->IsValidHostSteamID(76561198000000003));
    EXPECT_FALSE(server->IsValidHostSteamID(0));
}

TEST_F(DediCore, AdministrationRightsStayWithThePlayerWhoLoggedIn) {
    settings.AdminPassword = "sec";
    Started();
    room.Room(2);
    // Sends one line and returns the first reply to it, or an empty string if there was none;
    // older replies are cleared first.
    auto say = [&](int32_t from, const std::string& text) {
        room.ToOne.clear();
        room.Incoming.push_back(Msg(TMultiMsgType::MMT_UserMsg, from, text));
        Run(0.25);
        return room.ToOne.empty() ? std::string() : room.ToOne.front().second;
    };
    const std::string refused = "You need to login to be able to administrate the server";
    ASSERT_EQ(say(1, "[P1] +login sec"), "Logged In");
    EXPECT_EQ(say(1, "[P1] +gamelist"), "Game List:");
    // P1 leaves: P2 moves up into the slot, a newcomer takes P2's; neither has the rights.
    room.Players.erase(room.Players.begin() + 1);
    TDediPlayer newcomer = room.Players[1];
    newcomer.PLID = 107;
    room.Players.push_back(newcomer);
    room.Added = {107};
    EXPECT_EQ(say(1, "[P2] +gamelist"), refused);
    EXPECT_EQ(say(2, "[New] +gamelist"), refused);
    // The host reports a new client with an ID that logged in: its rights are gone.
    ASSERT_EQ(say(2, "[New] +login sec"), "Logged In");
    // The ID is the same one that has just logged in, so comparing IDs cannot tell the two clients
    // apart; the report of an added client has to cancel the rights.
    room.Added = {107};
    EXPECT_EQ(say(2, "[New] +gamelist"), refused);
}

TEST_F(DediCore, ListingAndResultsGoToTheOnlineServices) {
    std::vector<std::pair<int32_t, TFormData>> posts;
    std::vector<std::tuple<int32_t, bool, bool>> league;
    // The hooks are global and capture local variables, so they are reset at the end of the test.
    OnlineServiceHooks.PostToMasterServer = [&](int32_t to, const TFormData& f) {
        posts.emplace_back(to, f);
    };
    OnlineServiceHooks.ClanbaseResult = [&](int32_t kind, bool trainer, bool sync,
                                            const std::string&) {
        league.emplace_back(kind, trainer, sync);
        // A text returned by the league counts as a refusal and ends up in the log.
        return std::string("busy");
    };
    auto value = [](const TFormData& f, const std::string& key) {
        for (const auto& [k, v] : f)
            if (k == key) return v;
        return std::string("(none)");
    };
    // The actions posted since the last look, each to both master servers.
    auto actions = [&] {
        std::vector<std::string> out;
        // Posts are read in pairs, service 0 and then service 1 with equal contents. ACTION and
        // LAUNCH are joined, so removing a launched room reads "DELETEGAME1" and a post without
        // LAUNCH ends in "(none)".
        for (size_t i = 0; i + 1 < posts.size(); i += 2) {
            EXPECT_EQ(posts[i].first, 0);
            EXPECT_EQ(posts[i + 1].first, 1);
            EXPECT_EQ(posts[i].second, posts[i + 1].second);
            const TFormData& f = posts[i].second;
            out.push_back(value(f, "ACTION") + value(f, "LAUNCH"));
        }
        posts.clear();
        return out;
    };
    settings.ServerName = "Srv <MAP>";
    settings.ServerPassword = "secretpw";
    settings.Port = 4000;
    Make(settings, false, true);
    server->Tick(0);
    Run(2.1);
    ASSERT_EQ(posts.size(), 2u);
    const TFormData listed = posts[0].second;
    EXPECT_EQ(actions(), std::vector<std::string>{"ADDGAME(none)"});
    EXPECT_EQ(value(listed, "USER"), "Srv Hills");
    EXPECT_EQ(value(listed, "DEDI"), "1");
    // Tells players that a password is needed; the loop below makes sure the password itself is in
    // none of the fields.
    EXPECT_EQ(value(listed, "PW"), "1");
    EXPECT_EQ(value(listed, "PORT"), "4000");
    for (const auto& [k, v] : listed)
        EXPECT_EQ(v.find("secretpw"), std::string::npos) << k;

    // Relisted every 10 minutes while players are in; an empty room is restarted instead.
    room.Room(1);
    Run(600.0, 0.5);
    EXPECT_EQ(actions(), std::vector<std::string>{"ADDGAME(none)"});
    room.Room(0);
    Run(600.0, 0.5);
    EXPECT_EQ(actions(), (std::vector<std::string>{"DELETEGAME0", "ADDGAME(none)"}));

    // The countdown's end unlists the room as launched.
    room.Room(2);
    // The start comes about 6.25 s after the players are set, so this run just includes it.
    Run(6.5);
    EXPECT_EQ(room.Starts, 1);
    EXPECT_EQ(actions(), std::vector<std::string>{"DELETEGAME1"});

    // A league game: a silent player's drop and the game's end report to the league, the end
    // to the statistics service as well; a refusal is logged.
    std::vector<std::string> session;
    server->Hooks.LoadGame = [&] { session.push_back("load"); };
    server->Hooks.GameStep = [&] {
        session.push_back("step");
        // Three ticks per step, so the rate in the status line checked at the end cannot be zero.
        return 3;
    };
    server->Hooks.CloseGame = [&] { session.push_back("close"); };
    room.State = TGameState::Load;
    Run(0.5);
    room.State = TGameState::Game;
    ClanbaseStarted = true;
    StatsGameLaunched = 2;
    MultiDef.QVSGameID = 5;
    room.Players[2].NoResponse = true;
    // Past the 30 s limit for silent players, so the drop of player 2 reaches the league.
    Run(31.0, 0.5);
    EXPECT_EQ(league, (std::vector<std::tuple<int32_t, bool, bool>>{{2, false, true}}));
    // Set again so that the end of the game has a league game to report, whatever the first report
    // did to the flag.
    ClanbaseStarted = true;
    // Global as well, and set just around StopServer, which reads the outcome while it closes the
    // game.
    end_of_mission = 11;
    server->StopServer();
    end_of_mission = 0;
    EXPECT_EQ(league.back(), (std::tuple<int32_t, bool, bool>{1, false, false}));
    ASSERT_FALSE(posts.empty());
    // The match ID posted is one less than QVSGameID: 5 gives 4. These two checks must come before
    // actions(), which clears the posts.
    EXPECT_EQ(value(posts[0].second, "QVSMATCHID"), "4");
    EXPECT_EQ(value(posts[0].second, "STATS_WINLOSS"), "1");
    EXPECT_EQ(actions(), std::vector<std::string>{"FINISHGAME(none)"});
    EXPECT_NE(Log().find("CLANBASE ERROR RETURNED: busy"), std::string::npos);
    ASSERT_GE(session.size(), 3u);
    EXPECT_EQ(session.front(), "load");
    // Loading and closing happen once each, at the two ends of the session, with the steps between
    // them.
    EXPECT_EQ(Count(session, "load"), 1);
    EXPECT_EQ(session.back(), "close");
    EXPECT_EQ(Count(session, "close"), 1);
    EXPECT_EQ(server->StatusCopy().StatusLine.find("TPS:0000"), std::string::npos)
        << "the ticks the session ran are counted";

    OnlineServiceHooks = {};
    ClanbaseStarted = false;
    StatsGameLaunched = 0;
    MultiDef = {};
}

TEST_F(DediCore, NoListingPostsNothingAndTheInterfaceRestartsFirstAtEveryStart) {
    int32_t posts = 0;
    OnlineServiceHooks.PostToMasterServer = [&](int32_t, const TFormData&) { ++posts; };
    Make();
    std::vector<int32_t> hostedBefore;
    // Notes how often the room had been hosted when the hook ran. The values 0 and 1, against 2 in
    // the end, put each restart of the interface before the hosting it belongs to; run afterwards,
    // it would have noted 1 and 2.
    server->Hooks.RestartInterface = [&] { hostedBefore.push_back(room.Hosted); };
    server->Tick(0);
    Run(2.1);
    // A fallen room, so the second start comes from the server itself and has to restart the
    // interface too.
    room.State = TGameState::NotConnected;
    Run(0.6);
    EXPECT_EQ(room.Hosted, 2);
    EXPECT_EQ(hostedBefore, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(posts, 0);
    OnlineServiceHooks = {};
}

} // namespace
} // namespace kelm

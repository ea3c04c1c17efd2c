// The dedicated server's core: settings, start and stop of the room, game selection, countdown,
// ready-up kicks, dropping silent players, the empty-game end, the room messages with their
// administration commands, the console lines and the shared status.
#include "dedicated/server_core.h"

#include "core/diag/assertion.h"
#include "core/text/ascii_text.h"
#include "core/text/ini_file.h"
#include "dedicated/master_listing.h"
#include "session/multi_def.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace kelm {

namespace {

// Every occurrence of `what` (any case) replaced by `with`.
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with) {
    // The search runs on lower-case copies while the output is cut from the original, so
    // AsciiLower has to keep the length. The search goes on behind each match in the old text, so
    // a tag inside the inserted text is not replaced again. `what` must not be empty, since an
    // empty key would match without moving on.
    const std::string lower = AsciiLower(text), key = AsciiLower(what);
    std::string out;
    size_t at = 0;
    for (size_t f; (f = lower.find(key, at)) != std::string::npos; at = f + key.size())
        out += text.substr(at, f - at) + with;
    return out + text.substr(at);
}

// These prefixes go before the exception text in pendingError_ and tell which timer handler caught
// it.
const char* const kCountdownError = "procedure StartGameTimerEvent(); ";
const char* const kMasterError =
    "procedure TFrmDedicated.UpdateMasterTimerTimer(Sender: TObject); ";

} // namespace

// ---- Settings and names ----

std::string ZeroPadded(int32_t value, int width) {
    // The width is a minimum: 7 with width 3 gives "007", while 1234 stays "1234".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Both kinds of separator count, and a path that ends in one gives an empty name.
std::string FileNamePart(const std::string& path) {
    const size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

TDediSettings LoadServerSettings(const std::string& path) {
    const TIniFile ini(path);
    TDediSettings s;
    s.ServerName = ini.ReadString("Main", "ServerName", s.ServerName);
    // A negative time becomes 0 before the unsigned cast, which would otherwise make it huge.
    // KickWarningStep takes 0 as no ready-up kicks at all.
    s.AutoKickTime = uint32_t(std::max(0, ini.ReadInteger("Main", "AutoKickTime", 5)));
    s.LastLoadedGames = ini.ReadString("Main", "LastLoadedGames", "");
    s.PauseAllowed = ini.ReadBool("Main", "PauseAllowed", true);
    s.LastLogID = ini.ReadInteger("Main", "LastLogID", 0);
    s.RelaunchOnError = ini.ReadBool("Main", "RelaunchOnError", true);
    s.StartOnLaunch = ini.ReadBool("Main", "StartOnLaunch", true);
    s.ServerPassword = ini.ReadString("Main", "ServerPassword", "").substr(0, 20);
    s.WelcomeMsg = ini.ReadString("Main", "WelcomeMsg", s.WelcomeMsg);
    s.KeepRunning = ini.ReadBool("Main", "KeepRunning", true);
    s.AdminPassword = ini.ReadString("Main", "AdminPassword", "");
    int32_t port = 0;
    // A port outside what UDP can bind is as good as no number.
    if (!IniStrToInt(ini.ReadString("Main", "Port", "27963"), port) || port < 0 || port > 65535)
        port = 27963;
    s.Port = port;
    s.AllowClientHost = ini.ReadBool("Main", "AllowClientHost", false);
    return s;
}

std::string SettingsPath(const std::string& programFolder, const std::string& customIni) {
    std::string name = customIni.empty() ? "Dedicated.ini" : customIni;
    // Slashes are unified and leading ones removed so that the name can be joined to the program
    // folder: "\cfg\a.ini" with the folder "/srv" gives "/srv/cfg/a.ini".
    std::replace(name.begin(), name.end(), '\\', '/');
    while (!name.empty() && name[0] == '/')
        name.erase(0, 1);
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

std::string ConsoleLogPath(const std::string& programFolder, const std::string& customIni) {
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Only the last part of the settings path enters the log's name, so "cfg/a.ini" logs to
    // "consoleloga.ini.txt" directly in the program folder.
    return folder + "consolelog" + FileNamePart(customIni.empty() ? "Dedicated.ini" : customIni) +
           ".txt";
}

std::string StripColourCodes(const std::string& text) {
    // Text without a '#' comes back untouched, braces included. Once there is a '#', every brace
    // in the text is dropped.
    if (text.find('#') == std::string::npos) return text;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            ++i;
        } else if (c == '#') {
            ++i;
            // Takes the whole run behind the '#': digits, and a C that has a digit after it. In
            // "{#12C3}Hi" it passes 1, 2 and C3 and stops at the brace, which leaves "Hi". In
            // "#1Cat" the C has no digit behind it, so "Cat" stays.
            while (i < text.size()) {
                if (digit(text[i]))
                    ++i;
                else if ((text[i] == 'C' || text[i] == 'c') && i + 1 < text.size() &&
                         digit(text[i + 1]))
                    i += 2;
                else
                    break;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string DisplayName(const std::string& nameTemplate, const TQVGame* game) {
    // With no game chosen the tags stay in the name as written.
    if (!game) return nameTemplate;
    return ReplaceAll(ReplaceAll(nameTemplate, "<MAP>", game->Map), "<GAME>", game->GameType);
}

std::vector<std::string> ScrollPieces(const std::string& line) {
    std::vector<std::string> pieces;
    size_t at = 0;
    // A line of 49 characters stays whole, one of 50 becomes 49 and 1, and one of 120 becomes 49,
    // 49 and 22. The rest is added even when it is empty, so the result has at least one piece.
    while (line.size() - at >= 50) {
        pieces.push_back(line.substr(at, 49));
        at += 49;
    }
    pieces.push_back(line.substr(at));
    return pieces;
}

int32_t ColourAttribute(int32_t colour) {
    static constexpr int32_t values[8] = {17, 102, 68, 51, 118, 85, 34, 119};
    // Colour 1 gives 17 | 0x88 = 153 and colour 8 gives 119 | 0x88 = 255; a colour outside 1 to 8
    // gives 0. The result therefore fits the three digits that PlayerRowText writes.
    return colour >= 1 && colour <= 8 ? (values[colour - 1] | 0x88) : 0;
}

std::string PlayerRowText(const TDediPlayer& p, bool clientHosting) {
    if (!p.Present) return {};
    // The row starts with the attribute as exactly three digits, directly followed by the name:
    // "153Ann [H]" for a hosting player of colour 1.
    std::string row = ZeroPadded(ColourAttribute(p.Colour), 3) + TrimBlanks(p.Name);
    if (p.HostMark && clientHosting) row += " [H]";
    if (p.NoResponse) row += " [NR]";
    return row;
}

// ---- The server ----

TDedicatedServer::TDedicatedServer(std::unique_ptr<TDediNet> net, TDediSettings settings,
                                   std::string logPath, bool managed, bool listing)
    : net_(std::move(net)), settings_(std::move(settings)), logPath_(std::move(logPath)),
      managed_(managed), listing_(listing), welcomeTimer_(
                                                &timers_, [this] { Welcome(); }, false, 1.0),
      chatNoticeTimer_(
          &timers_, [this] { chatNoticeTimer_.SetEnabled(false); }, false, 30.0),
      countdownTimer_(
          &timers_, [this] { Countdown(); }, false, 1.0),
      masterRefreshTimer_(
          &timers_, [this] { MasterRefresh(); }, false, 600.0),
      keepRunningTimer_(
          &timers_,
          [this] {
              keepRunningTimer_.SetEnabled(false);
              // The state is read again because the room may have come back between the step that
              // armed the timer and this call.
              const TGameState s = net_->State();
              if (settings_.KeepRunning &&
                  (s == TGameState::Undef || s == TGameState::NotConnected) && running_) {
                  running_ = false;
                  StartServer();
              }
          },
          false, 0.1),
      startOnLaunchTimer_(
          &timers_,
          [this] {
              startOnLaunchTimer_.SetEnabled(false);
              StartServer();
          },
          false, 2.0),
      mapParamsTimer_(
          &timers_, [this] { SendMapParams(); }, false, 0.5),
      emptyGameTimer_(
          &timers_,
          [this] {
              // The timer can fire after the game has already ended by another way; a room must
              // not be stopped then.
              if (net_->State() != TGameState::Game) return;
              // StopServer ends the game with busy_ set, so the StartServer at the end of GameEnd
              // returns at once. The restart is the separate call below, after the pause.
              StopServer();
              Pause(100);
              StartServer();
          },
          false, 20.0) {
    // The listing is put together at each call, so a refresh carries the current game's name. The
    // password enters only as a flag. With listing_ off, SendServerToMaster drops listings but
    // still posts removals.
    Hooks.MasterListing = [this](bool remove, bool launched) {
        TDediListing l;
        l.DisplayName = ServerDisplayName();
        l.Password = !settings_.ServerPassword.empty();
        l.Port = settings_.Port;
        l.NoListing = !listing_;
        SendServerToMaster(l, remove, launched);
    };
    Hooks.GameResults = PostServerGameResults;
    Hooks.SyncOutResult = PostSyncOutResult;
}

TDedicatedServer::~TDedicatedServer() = default;

void TDedicatedServer::Pause(uint32_t ms) {
    if (Hooks.Sleep) Hooks.Sleep(ms);
}

int32_t TDedicatedServer::PlayerCount() const {
    // This is the length of the list, absent entries included. The loops over other players start
    // at position 1, so the limit of 3 used for the countdown asks for two positions besides
    // position 0.
    return int32_t(net_->Players().size());
}

const TQVGame* TDedicatedServer::CurrentGameRecord() const {
    // The index may stand one past the last game after GameEnd has moved it on; callers get null
    // until StartServer sets it back to 0.
    return currentGame_ < games_.Count() ? &games_.Items(currentGame_) : nullptr;
}

std::string TDedicatedServer::ServerDisplayName() const {
    return DisplayName(settings_.ServerName, CurrentGameRecord());
}

TDediStatus TDedicatedServer::StatusCopy() {
    // The caller gets a copy made under the lock, so it can read it while the server's step writes
    // the next status.
    std::lock_guard lock(statusLock_);
    return status_;
}

std::string TDedicatedServer::TakePendingError() {
    std::string e;
    // The swap empties the stored text, so each error is handed out once.
    e.swap(pendingError_);
    return e;
}

void TDedicatedServer::InitDedicated(const std::vector<std::string>& maps,
                                     const std::string& programFolder, bool league) {
    gameStarting_ = false;
    currentGame_ = 0;
    if (maps.empty())
        AssertionFailure("No multiplayer maps. How do you want to play?", DediSourcePath, __LINE__);
    // The default game keeps the list filled when the file below does not exist.
    if (games_.Count() == 0) AddDefaultGame(games_, maps, league);
    LoadHostSteamIDs(programFolder);
    std::string list = settings_.LastLoadedGames;
    if (list.empty()) {
        list = programFolder;
        if (!list.empty() && list.back() != '/') list += '/';
        list += "dedigames/default.QVGAME";
    }
    std::replace(list.begin(), list.end(), '\\', '/');
    // Only a dot behind the last slash starts an extension: "a/my.txt" becomes "a/my.QVGAME",
    // while "games/v1.2/list" keeps its folder name and becomes "games/v1.2/list.QVGAME".
    const size_t dot = list.find_last_of('.');
    const size_t sep = list.find_last_of('/');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) list.erase(dot);
    list += ".QVGAME";
    if (std::ifstream(list).good()) games_.LoadFromFile(list);
}

// ---- The tick and the step ----

void TDedicatedServer::Tick(double dt) {
    // The first tick only arms the launch timer. Its time is thrown away, so a slow start of the
    // program does not count towards any timer.
    if (firstTick_) {
        firstTick_ = false;
        stepAccumulator_ = 0;
        if (settings_.StartOnLaunch) startOnLaunchTimer_.SetEnabled(true);
        return;
    }
    lastDt_ = dt;
    timers_.Tick(dt);
    KickWarningStep(dt);
    stepAccumulator_ += dt;
    // After a long stall one step is due, not a burst to catch up: 0.1 plus a tick of 3 seconds is
    // set back to 0.25.
    if (stepAccumulator_ > 1.0) stepAccumulator_ = 0.25;

    const TGameState state = net_->State();
    if (managed_) {
        // Counts the seconds spent in one state without a change. A load may take 600 and a game
        // 36000, a chat room has no limit, and other states get 120. Passing the limit only raises
        // the flag here; nothing is stopped.
        stateTime_ += dt;
        if (state != lastState_) {
            stateTime_ = 0;
            lastState_ = state;
        } else {
            double limit = 120;
            if (state == TGameState::ChatRoom) limit = -1;
            if (state == TGameState::Load) limit = 600;
            if (state == TGameState::Game) limit = 36000;
            if (limit >= 0 && stateTime_ > limit) watchdogExpired_ = true;
        }
    }
    if (state == TGameState::ChatRoom) Pause(1);
    if (state == TGameState::Game) {
        const int32_t ticks = Hooks.GameStep ? Hooks.GameStep() : net_->TakeTicks();
        gameTicks_ += ticks;
        tpsCount_ += ticks;
        // Answered once per pause: the host's confirmation takes a moment to come back.
        const bool paused = net_->Paused();
        if (!settings_.PauseAllowed && paused && !unpauseSent_) {
            net_->Unpause();
            net_->SendAllChat("Server Does Not Allow Pausing");
        }
        unpauseSent_ = paused && !settings_.PauseAllowed;
        EmptyGameCheck();
    }
    tpsTime_ += dt;
    // The rate is the number of ticks in a window of at least one second; it is not divided by the
    // window's true length.
    if (tpsTime_ >= 1.0) {
        tps_ = tpsCount_;
        tpsCount_ = 0;
        tpsTime_ = 0;
    }
    if (stepAccumulator_ >= 0.25) {
        // Subtracting keeps the remainder: at 0.3 the step runs and 0.05 counts towards the next.
        // One tick runs at most one step.
        stepAccumulator_ -= 0.25;
        ServerStep();
    }
}

void TDedicatedServer::ServerStep() {
    const TGameState state = net_->State();
    // The host's new clients first: rights held by their IDs go before any of their messages.
    for (uint16_t plid : net_->TakeAddedClients())
        ClearAdminFlag(plid);
    if (state == TGameState::ChatRoom) {
        ChooseClientHost();
        for (const TChatMsg& m : net_->RoomStep())
            HandleSessionMessage(m);
    } else if (state == TGameState::PeopleRoom || state == TGameState::Load ||
               state == TGameState::Game) {
        SessionStateStep();
    }
    if (settings_.KeepRunning &&
        (state == TGameState::Undef || state == TGameState::NotConnected) && running_)
        keepRunningTimer_.Enable();

    const int32_t count = PlayerCount();
    if (!gameStarting_ && state == TGameState::ChatRoom && count >= 3 && !net_->TeamError() &&
        !countdownTimer_.Enabled()) {
        countdown_ = 5;
        countdownTimer_.SetEnabled(true);
        // The versions of the player list and the map are noted, so that the check below can tell
        // whether the room is still the one the countdown began with.
        countdownPlayers_ = net_->PlayerListVersion();
        countdownMap_ = net_->MapVersion();
    }
    // A room that became too small is left to the countdown itself, which says it aborted.
    if (countdownTimer_.Enabled() && count >= 3 &&
        (net_->PlayerListVersion() != countdownPlayers_ || net_->MapVersion() != countdownMap_)) {
        // A changed room stops the countdown without a message. The next step can start it again
        // from 5 with the new versions.
        countdown_ = 5;
        countdownTimer_.SetEnabled(false);
    }
    // The flag stays up until the state has left the chat room. This covers the time between
    // StartGame and the change of state, in which a second countdown could otherwise begin.
    if (gameStarting_ && state != TGameState::ChatRoom) gameStarting_ = false;

    // The status is written before StepReport runs, so a report made there tells of this step and
    // not the last.
    UpdateStatus();
    if (Hooks.StepReport) Hooks.StepReport();

    // The exchange reads and clears the request in one go, so a request from another thread acts
    // once and is not lost between a read and a reset.
    const auto r = TConsoleRequest(request_.exchange(0));
    if (r == TConsoleRequest::StartStop) {
        if (running_)
            StopServer();
        else
            StartServer();
    } else if (r == TConsoleRequest::NextGame) {
        NextGame();
    }
}

void TDedicatedServer::UpdateStatus() {
    const std::vector<TDediPlayer> players = net_->Players();
    // A client may host when the settings allow it or when a host Steam ID list was given.
    const bool clientHosting = settings_.AllowClientHost || !hostSteamIDs_.empty();
    std::lock_guard lock(statusLock_);
    const TQVGame* game = CurrentGameRecord();
    status_.HasGame = game != nullptr;
    status_.Game = game ? *game : TQVGame{};
    status_.GameIndex = currentGame_;
    status_.DisplayName = ServerDisplayName();
    status_.RoomText = net_->RoomText();
    status_.StatusLine =
        net_->QueueText() + ", TPS:" + ZeroPadded(tps_, 4) + (net_->Paused() ? " **PAUSED**" : "");
    // Rows beyond the player list are set to empty, or players who left would stay on show.
    for (size_t i = 0; i < status_.PlayerRows.size(); ++i)
        status_.PlayerRows[i] = i < players.size() ? PlayerRowText(players[i], clientHosting) : "";
    status_.State = net_->State();
    status_.Running = running_;
    status_.PlayerCount = int32_t(players.size());
    status_.FrameMs = uint32_t(lastDt_ * 1000);
}

void TDedicatedServer::SessionStateStep() {
    const TGameState state = net_->State();
    if (!net_->Joined()) {
        // The room is gone under the game: the game ends as when its screen quits.
        if (running_ && !busy_) GameEnd();
        return;
    }
    if (state == TGameState::Load) {
        // The load state lasts for several steps, but the hook must run once for each game.
        // GameEnd uses the same flag to know that there is a session to report and close.
        if (!loading_) {
            loading_ = true;
            if (Hooks.LoadGame) Hooks.LoadGame();
        }
        net_->SetLoaded(true);
        Pause(100);
    }
}

void TDedicatedServer::EmptyGameCheck() {
    const std::vector<TDediPlayer> players = net_->Players();
    int32_t active = 0;
    // Position 0 is skipped, so the server's own entry cannot keep a deserted game alive.
    for (size_t p = 1; p < players.size(); ++p)
        if (players[p].Present && !players[p].OutOfGame && !players[p].NoResponse) ++active;
    if (active == 0)
        emptyGameTimer_.Enable();
    else if (emptyGameTimer_.Enabled())
        emptyGameTimer_.SetEnabled(false);
}

void TDedicatedServer::KickWarningStep(double dt) {
    const TGameState state = net_->State();
    if (state != TGameState::ChatRoom && state != TGameState::Game) return;
    const std::vector<TDediPlayer> players = net_->Players();
    const int32_t count = int32_t(players.size());
    if (count < 3) return;
    // An AutoKickTime of 0 switches off only the ready-up kicks in the room; silent players are
    // still dropped from a game.
    if (state == TGameState::ChatRoom && settings_.AutoKickTime == 0) return;
    kickAccumulator_ += dt;
    // The work is done about ten times a second. The whole time gathered since the last pass is
    // added to each record, so long ticks are not lost.
    if (kickAccumulator_ < 0.1) return;
    // Minutes become milliseconds: 5 gives 300000, with the warning due from 240000. A limit of 1
    // minute puts the warning at 0, so it is sent on the first pass.
    const double limit = double(settings_.AutoKickTime) * 60000.0;
    for (int32_t p = 1; p < count && p < DediSlots; ++p) {
        const TDediPlayer& pl = players[size_t(p)];
        TKickRecord& k = kicks_[size_t(p)];
        // A record belongs to a PLID, not to the slot, so a newcomer does not inherit the waiting
        // time or the warning of the player before.
        if (pl.PLID != k.PLID) k = TKickRecord{pl.PLID, 0, false};
        if (state == TGameState::ChatRoom) {
            if (!pl.Ready) {
                k.Elapsed += kickAccumulator_ * 1000;
                if (k.Elapsed >= limit) {
                    // Starting again from 0 keeps the kick from being sent on every pass while the
                    // player is still in the list.
                    k.Elapsed = 0;
                    k.Warned = false;
                    net_->ChangeParam(TCPParam::CpKickPlayer, pl.PLID, 0, 0, "");
                } else if (!k.Warned && k.Elapsed >= limit - 60000) {
                    net_->SendChatTo(p, "Warning: You will be kicked in 1 minute if you do not "
                                        "Ready Up");
                    k.Warned = true;
                }
            } else if (k.Elapsed > 0) {
                k.Elapsed = 0;
                k.Warned = false;
            }
        } else if (pl.NoResponse) {
            // In a game the same counter measures silence: 30 seconds without a break lead to the
            // drop, and one pass with an answer sets it back to 0.
            k.Elapsed += kickAccumulator_ * 1000;
            if (k.Elapsed >= 30000) {
                // Dropped once: the host marks the player out of the game.
                k.Elapsed = 0;
                net_->PlayerQuit(pl.PLID, TMultiMsgType::MMT_PlayerTimeout);
                const std::string reply = Hooks.SyncOutResult ? Hooks.SyncOutResult() : "";
                if (!reply.empty() && reply != "OK")
                    AddConsoleLine("CLANBASE ERROR RETURNED: " + reply);
            }
        } else {
            k.Elapsed = 0;
        }
    }
    kickAccumulator_ = 0;
}

// ---- Start, stop, games ----

void TDedicatedServer::StartServer() {
    // busy_ stops StartServer and StopServer from running inside each other, above all when
    // StopServer reaches StartServer through GameEnd.
    if (busy_) return;
    if (Hooks.RestartInterface) Hooks.RestartInterface();
    const TGameState state = net_->State();
    if (state == TGameState::Load) return;
    // An open room or running game is ended first. StopServer moves on to the next game only when
    // a game was running; a mere room keeps its selection.
    if (state != TGameState::Undef && state != TGameState::NotConnected) StopServer();
    busy_ = true;
    // Admin rights end with the old room, so everybody has to log in again.
    admin_.fill(0);
    if (!net_->Host(settings_.Port, settings_.ServerPassword, ServerDisplayName())) {
        // Retrying at once would fill the log; the keep-running check tries again later.
        AddConsoleLine("Unable to create server on port " + std::to_string(settings_.Port));
        busy_ = false;
        return;
    }
    net_->ChangeParam(TCPParam::CpMyName, 0, 0, 0, "SERVER");
    net_->ChangeParam(TCPParam::CpSettings, 1, 0, 0, "0");
    net_->ChangeParam(TCPParam::CPAVATAR, 0, 0, 0, "0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
    net_->ChangeParam(TCPParam::CpMyName, 0, 0, 0, "SERVER");
    // GameEnd counts on without a limit, so with three games index 3 comes back to 0 here and the
    // list starts over.
    if (currentGame_ >= games_.Count()) currentGame_ = 0;
    SelectGame(currentGame_);
    AddConsoleLine("Running Server (Game " + std::to_string(currentGame_) + ")");
    running_ = true;
    if (listing_) {
        // The ids of the last match are cleared before the listing, since AddMatchIds would
        // otherwise put them into the new room's form.
        MultiDef.QVSGameID = MultiDef.QVNGameID = 0;
        if (Hooks.MasterListing) Hooks.MasterListing(false, false);
    }
    masterRefreshTimer_.SetEnabled(false);
    if (listing_) masterRefreshTimer_.SetEnabled(true);
    busy_ = false;
}

void TDedicatedServer::StopServer() {
    if (busy_) return;
    const TGameState state = net_->State();
    // A loading game cannot be stopped; the call has no effect, and running_ stays as it is.
    if (state == TGameState::Undef || state == TGameState::Load ||
        state == TGameState::NotConnected)
        return;
    busy_ = true;
    countdownTimer_.SetEnabled(false);
    masterRefreshTimer_.SetEnabled(false);
    if (state == TGameState::Game) {
        // No unlisting here: Countdown already removed the room from the list when it launched the
        // game.
        GameEnd();
    } else {
        if (listing_ && Hooks.MasterListing) Hooks.MasterListing(true, false);
        net_->Leave();
        // Cleared only after the removal was posted, because that form still carries the match
        // ids.
        MultiDef.QVSGameID = MultiDef.QVNGameID = 0;
        gameStarting_ = false;
    }
    AddConsoleLine("Stoped Server");
    running_ = false;
    busy_ = false;
}

void TDedicatedServer::GameEnd() {
    // A game that ended before it began to load has no session, so it sends no results and closes
    // nothing.
    if (loading_) {
        // The results come from the session, so before it closes.
        const std::string reply = Hooks.GameResults ? Hooks.GameResults() : "";
        if (!reply.empty() && reply != "OK") AddConsoleLine("CLANBASE ERROR RETURNED: " + reply);
        if (Hooks.CloseGame) Hooks.CloseGame();
    }
    net_->Leave();
    AddConsoleLine("Game Ended - Game " + std::to_string(currentGame_ + 1));
    // Moved on before StartServer, which selects whatever game the index names.
    ++currentGame_;
    gameStarting_ = false;
    loading_ = false;
    emptyGameTimer_.SetEnabled(false);
    // Returns at once when StopServer made the call, since busy_ is set then. When the room was
    // lost under the game, this opens the next one.
    StartServer();
}

void TDedicatedServer::SelectGame(uint16_t index) {
    currentGame_ = index;
    const TQVGame* g = CurrentGameRecord();
    // An index outside the list is still stored, but no room parameter is sent for it.
    if (!g) return;
    net_->ChangeParam(TCPParam::CpMap, 0, 0, 0, (g->Map + "\\" + g->GameType).substr(0, 255));
    net_->ChangeParam(TCPParam::CpMyNation, 1, 0, 0, "");
    net_->ChangeParam(TCPParam::CpMySide, 0, 0, 0, "");
    net_->ChangeParam(TCPParam::CpMyIsSpec, 1, 1, 0, "");
    // A missing hook counts as a map without teams, and the game type becomes 0.
    const bool teams = Hooks.MapHasTeams && Hooks.MapHasTeams(*g);
    MultiDef.GameType = Hooks.MapGameType ? Hooks.MapGameType(*g) : 0;
    net_->ChangeParam(TCPParam::CpMyTeamAndPos, teams ? 1 : 0, 99, 0, "");
    // The game's settings follow half a second later through SendMapParams, which sends those of
    // the game selected at that time.
    mapParamsTimer_.SetEnabled(true);
}

void TDedicatedServer::SendMapParams() {
    mapParamsTimer_.SetEnabled(false);
    const TQVGame* g = CurrentGameRecord();
    // In the meantime the room may have closed or the game may be starting, and then the settings
    // are not sent.
    if (gameStarting_ || net_->State() != TGameState::ChatRoom || !g) return;
    for (int32_t i = 0; i < DediGameSettings; ++i)
        net_->ChangeParam(TCPParam::CpMapParam, i, g->Settings[size_t(i)], 0, "");
}

void TDedicatedServer::NextGame() {
    // The test for an empty list also protects the modulo below from dividing by 0. With three
    // games, index 2 is followed by 0.
    if (gameStarting_ || games_.Count() == 0) return;
    SelectGame(uint16_t((currentGame_ + 1) % games_.Count()));
}

// ---- Timers ----

void TDedicatedServer::Countdown() {
    // An exception must not leave the timer call and break off the tick, so its text is kept for
    // TakePendingError.
    try {
        if (gameStarting_) {
            countdownTimer_.SetEnabled(false);
            return;
        }
        // The conditions that started the countdown are tested again each second, because players
        // may leave at any moment.
        if (PlayerCount() < 3 || net_->TeamError() || net_->State() != TGameState::ChatRoom) {
            countdownTimer_.SetEnabled(false);
            net_->SendAllChat("Countdown Aborted");
            return;
        }
        // Five calls announce 5 down to 1, and the sixth finds 0 and starts the game.
        if (countdown_ != 0) {
            net_->SendAllChat(std::to_string(countdown_));
            --countdown_;
            return;
        }
        AddConsoleLine("Starting Game " + std::to_string(currentGame_));
        countdownTimer_.SetEnabled(false);
        masterRefreshTimer_.SetEnabled(false);
        // Set before StartGame, because the state may still be the chat room when the next step
        // looks at it.
        gameStarting_ = true;
        if (listing_ && Hooks.MasterListing) Hooks.MasterListing(true, true);
        gameTicks_ = 0;
        // Cleared so that the coming load state calls LoadGame again.
        loading_ = false;
        net_->StartGame();
    } catch (const std::exception& e) {
        pendingError_ = kCountdownError + std::string(e.what());
    }
}

void TDedicatedServer::MasterRefresh() {
    try {
        // With somebody besides the server in the room only the listing is renewed. An empty room
        // is closed and opened anew with the same game, as StopServer advances the index only
        // after a game.
        if (PlayerCount() > 1) {
            if (Hooks.MasterListing) Hooks.MasterListing(false, false);
        } else {
            StopServer();
            Pause(100);
            StartServer();
        }
    } catch (const std::exception& e) {
        pendingError_ = kMasterError + std::string(e.what());
    }
}

void TDedicatedServer::Welcome() {
    // One name is greeted per second. The timer goes off with the last name, and
    // HandleSessionMessage turns it on again at the next join.
    if (joinedNames_.size() <= 1) welcomeTimer_.SetEnabled(false);
    if (joinedNames_.empty()) return;
    const std::string& name = joinedNames_.front();
    if (!settings_.WelcomeMsg.empty())
        net_->SendAllChat(
            ReplaceAll(ReplaceAll(settings_.WelcomeMsg, "<SERVERNAME>", ServerDisplayName()),
                       "<USERNAME>", name));
    if (PlayerCount() < 3) net_->SendAllChat("Waiting for more players.");
    // Removed at the very end, because `name` refers to this entry.
    joinedNames_.pop_front();
}

// ---- Room messages ----

void TDedicatedServer::ClearAdminFlag(uint16_t plid) {
    const std::vector<TDediPlayer> players = net_->Players();
    // Clears the rights held under this PLID at any position, and those stored at the position the
    // PLID has now. A 0 means no rights.
    for (size_t i = 0; i < admin_.size(); ++i)
        if (admin_[i] == plid || (i < players.size() && players[i].PLID == plid)) admin_[i] = 0;
}

bool TDedicatedServer::IsAdmin(int32_t position, const std::vector<TDediPlayer>& players) const {
    const auto p = size_t(position);
    // A negative position becomes a huge number and fails the first test. The stored PLID must
    // match the player now in the slot, so rights do not pass to whoever takes the slot next.
    return p < players.size() && admin_[p] != 0 && admin_[p] == players[p].PLID;
}

// ---- The client host ----

void TDedicatedServer::LoadHostSteamIDs(const std::string& programFolder) {
    hostSteamIDs_.clear();
    std::string path = programFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    std::ifstream in(path + "DEDIVALIDSTEAMIDHOSTS.txt");
    for (std::string line; std::getline(in, line);) {
        line = TrimBlanks(line);
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it, so an old value would reject a
        // good line.
        errno = 0;
        const long long id = std::strtoll(line.c_str(), &end, 10);
        // The whole line must be one number other than 0; a comment behind the id makes the line
        // invalid. The id is kept as text because IsValidHostSteamID compares decimal text.
        if (line.empty() || *end != 0 || errno == ERANGE || id == 0) continue;
        hostSteamIDs_.push_back(line.substr(0, 20));
    }
}

bool TDedicatedServer::IsValidHostSteamID(uint64_t steamID) const {
    // The signed form matches the range strtoll accepts above: an id from 2^63 up is written as a
    // negative number.
    const std::string text = std::to_string(int64_t(steamID)).substr(0, 20);
    return std::find(hostSteamIDs_.begin(), hostSteamIDs_.end(), text) != hostSteamIDs_.end();
}

bool TDedicatedServer::IsClientValidHost(int32_t position) const {
    const std::vector<TDediPlayer> players = net_->Players();
    // A position of -1, meaning no host is chosen, gives false here, and ChooseClientHost then
    // looks for one.
    if (position < 0 || size_t(position) >= players.size()) return false;
    const TDediPlayer& p = players[size_t(position)];
    return p.Present && p.SteamID != 0 && IsValidHostSteamID(p.SteamID);
}

void TDedicatedServer::ChooseClientHost() {
    if (!settings_.AllowClientHost && hostSteamIDs_.empty()) return;
    const std::vector<TDediPlayer> players = net_->Players();
    const auto count = int32_t(players.size());
    const int32_t chosen = net_->ClientHost();
    if (hostSteamIDs_.empty()) {
        // A host who has left is dropped first, so that the next test sees there is none.
        if (chosen >= 0 && (chosen >= count || !players[size_t(chosen)].Present))
            net_->SetClientHost(-1);
        // Every position is chosen in turn, so the last one ends chosen.
        if (count > 1 && net_->ClientHost() < 0)
            for (int32_t p = 1; p < count; ++p)
                net_->SetClientHost(p);
    } else if (!IsClientValidHost(chosen)) {
        int32_t listed = -1, any = -1;
        for (int32_t p = 1; p < count; ++p) {
            const TDediPlayer& pl = players[size_t(p)];
            if (!pl.Present || pl.Spectator) continue;
            if (any < 0) any = p;
            if (listed < 0 && pl.SteamID != 0 && IsValidHostSteamID(pl.SteamID)) listed = p;
        }
        net_->SetClientHost(listed >= 0 ? listed : any);
    }
    // Without a client host the room is not left locked.
    if (net_->ClientHost() < 0 && net_->RoomLocked())
        net_->ChangeParam(TCPParam::CpServerLocked, 0, 0, 0, "");
}

void TDedicatedServer::HandleSessionMessage(const TChatMsg& message) {
    // Colour codes are removed before the command search and before the cut, so they use up none
    // of the 127 characters.
    const std::string text = StripColourCodes(message.cMsg).substr(0, 127);
    const bool admin =
        message.cType == TMultiMsgType::MMT_UserMsg && HandleAdminCommand(message, text);
    // A command that was handled ends here, which keeps the password of a login out of the log.
    if (admin) return;
    LogSessionMessage(message, text);
    // The server's own entry joins under the name "server" and gets no welcome.
    const bool joined =
        message.cType == TMultiMsgType::MMT_PlayerJoined && AsciiLower(text) != "server";
    if (joined) {
        joinedNames_.push_back(text);
        welcomeTimer_.SetEnabled(true);
    }
    // Applies to chat, and to a joining name that starts with a bracket, but not to the server's
    // own lines. The timer only marks a quiet time: for 30 seconds after a notice no other is
    // sent.
    if ((message.cType == TMultiMsgType::MMT_UserMsg || joined) && !text.empty() &&
        text[0] == '[' && AsciiLower(text.substr(0, 8)) != "[server]" && PlayerCount() < 3 &&
        !chatNoticeTimer_.Enabled()) {
        chatNoticeTimer_.SetEnabled(true);
        net_->SendAllChat("This is an automated Server. Waiting for more players.");
    }
}

void TDedicatedServer::LogSessionMessage(const TChatMsg& message, const std::string& text) {
    if (AsciiLower(text) == "server") return;
    // A mistyped command can still carry the admin password; such a line never reaches the log.
    if (!settings_.AdminPassword.empty() && text.find(settings_.AdminPassword) != std::string::npos)
        return;
    std::string line;
    auto event = [&](int32_t id, const char* english) {
        std::string t = Hooks.LangText ? Hooks.LangText(id) : "";
        if (t.empty()) t = english;
        // The name replaces the first "%s", or follows a colon when there is none: "%s left" gives
        // "Ann left", and "A player left" gives "A player left: Ann".
        const size_t s = t.find("%s");
        line = s != std::string::npos ? t.substr(0, s) + text + t.substr(s + 2) : t + ": " + text;
    };
    switch (message.cType) {
    case TMultiMsgType::MMT_PlayerJoined:
        event(885, "A player joined");
        break;
    case TMultiMsgType::MMT_PlayerLeft:
        event(886, "A player left");
        break;
    case TMultiMsgType::MMT_PlayerKick:
        event(888, "A player was kicked");
        break;
    case TMultiMsgType::MMT_PlayerTimeout:
        event(889, "A player timed out");
        break;
    case TMultiMsgType::MMT_PlayerDrop:
        line = "PlayerDrop " + text;
        break;
    case TMultiMsgType::MMT_ServerRelocated:
        line = "ServerRelocated " + text;
        break;
    default:
        line = " " + text;
        break;
    }
    // Only the first character is tested, so every text that begins with 1 to 5 stays out of the
    // log; the numbers Countdown sends are of that form.
    if (!text.empty() && !(text[0] >= '1' && text[0] <= '5')) AddConsoleLine(line);
}

size_t AdminCommandStart(const std::string& text) {
    // The game's own chat writes "[name#0]" and two blanks before the message, other clients
    // one blank: any run of blanks between the bracket and the "+" will do.
    for (size_t at = text.find(']'); at != std::string::npos; at = text.find(']', at + 1)) {
        // In "[Ann]  +login" the bracket is at 4 and the plus at 7, so the result is 8. At least
        // one blank is needed. When a bracket does not fit, the next is tried, since a name may
        // contain one.
        size_t i = at + 1;
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i > at + 1 && i < text.size() && text[i] == '+') return i + 1;
    }
    return std::string::npos;
}

bool TDedicatedServer::HandleAdminCommand(const TChatMsg& message, const std::string& text) {
    const size_t at = AdminCommandStart(text);
    if (at == std::string::npos) return false;
    const int32_t sender = message.cParam1;
    // The sender indexes admin_ below, so it has to be a valid slot.
    if (sender < 0 || sender >= DediSlots) return false;
    const std::vector<TDediPlayer> players = net_->Players();
    const std::string command = text.substr(at);
    std::string argument;
    auto word = [&](const std::string& w) {
        // Matches the beginning of the command in any case and leaves the trimmed rest in
        // `argument`. Longer words must be tested first: "game" would also match "gamelist".
        if (AsciiLower(command.substr(0, w.size())) != w) return false;
        argument = TrimBlanks(command.substr(w.size()));
        return true;
    };
    auto reply = [&](const std::string& r) { net_->SendChatTo(sender, r); };
    const char* const notLoggedIn = "You need to login to be able to administrate the server";
    if (word("login")) {
        if (settings_.AdminPassword.empty()) {
            reply("Remote Login Disabled");
        } else if (argument == settings_.AdminPassword && size_t(sender) < players.size()) {
            // The right is stored as the PLID at that position, which is what IsAdmin compares
            // with later.
            admin_[size_t(sender)] = players[size_t(sender)].PLID;
            reply("Logged In");
        } else {
            reply("Incorrect Password");
        }
    } else if (word("gamelist")) {
        if (!IsAdmin(sender, players)) {
            reply(notLoggedIn);
        } else if (games_.Count() == 0) {
            reply("ERROR: There are no games (This is imposible!)");
        } else {
            reply("Game List:");
            for (int32_t i = 0; i < games_.Count(); ++i)
                reply(std::to_string(i + 1) + ". Game " + std::to_string(i));
        }
    } else if (word("game")) {
        if (!IsAdmin(sender, players)) reply(notLoggedIn);
    } else {
        // An unknown word is no command, so the caller logs the line like other chat.
        return false;
    }
    return true;
}

// ---- Console lines ----

void TDedicatedServer::AddConsoleLine(const std::string& text) {
    int32_t h = 0, m = 0;
    if (Hooks.LocalTime) {
        Hooks.LocalTime(h, m);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        h = tm.tm_hour;
        m = tm.tm_min;
    }
    // The time always has two digits each, as in "07:05 Stoped Server".
    const std::string line = ZeroPadded(h, 2) + ":" + ZeroPadded(m, 2) + " " + text;
    if (!logPath_.empty()) {
        // The file is started afresh by the first line of a run and grows by a line each time.
        std::ofstream out(logPath_, logStarted_ ? std::ios::app : std::ios::trunc);
        out << line << '\n';
    }
    logStarted_ = true;
    PushScrollLine(line);
}

void TDedicatedServer::PushScrollLine(const std::string& line) {
    // The lock covers all pieces, so a reader does not see half a line. LogLine runs under it too,
    // which gives TManagerLink the same lock order as its Update.
    std::lock_guard lock(statusLock_);
    for (const std::string& piece : ScrollPieces(line)) {
        // The oldest row moves to the end and is overwritten there, so the scroll keeps its fixed
        // size.
        std::rotate(status_.Scroll.begin(), status_.Scroll.begin() + 1, status_.Scroll.end());
        status_.Scroll.back() = piece;
        if (Hooks.LogLine) Hooks.LogLine(piece);
    }
}

} // namespace kelm

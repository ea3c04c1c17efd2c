// The lobby chat on an IRC server: the scripts want it, give it two text boxes and two name lists
// and pass typed lines to it; the chat connects with a nickname made from the player's
// multiplayer name, joins the game's channel, turns server traffic into coloured lines per
// channel (tab), keeps each channel's names, learns other game clients' Steam IDs through CTCP
// VERSION requests and turns typed lines and slash commands into IRC commands. Game clients
// mark their nicknames with IRCQVPTAG. Everything runs on the main thread, driven once a frame.
#pragma once

#include "net/irc_client.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelm {

inline constexpr const char* IRCQVPTAG = "_QVP_";
inline constexpr const char* IRC_NAME = "QV IRC";
inline constexpr const char* IRC_VER = "3.0";
inline constexpr const char* IRCPORT = "6667";
// Lines a text box keeps.
inline constexpr int32_t MAXLINES = 3000;
// Lines a channel keeps.
inline constexpr size_t MaxChannelLines = 1000;
// Channels (tabs) the chat keeps, and name lines waiting for their end of names: a server that
// opens ever more tabs or never ends a name list cannot make the chat grow without bound.
inline constexpr size_t MaxChannels = 100;
inline constexpr size_t MaxPendingNameLines = 256;

// The colours as they are written into a line after "#C".
namespace irc_colour {
inline constexpr const char* Col_Default = "656A6E";
inline constexpr const char* Col_NONCRIT = "4C4C4C";
inline constexpr const char* Col_STATUS = "999999";
inline constexpr const char* Col_ERROR = "0000FF";
inline constexpr const char* Col_Notice = "939397";
inline constexpr const char* Col_Topic = "CEA939";
inline constexpr const char* Col_UnknownCommand = "A9B2BA";
inline constexpr const char* Col_User = "9B6014";
inline constexpr const char* Col_PM = "EA3EF5";
inline constexpr const char* Col_User_Text = "67676A";
inline constexpr const char* Col_User_Text2 = "A69278";
} // namespace irc_colour

// The player's name for the chat (UTF-8); whether the scripts want the chat; the four elements
// they gave it.
extern std::string IRCName;
extern bool WantIRCThread;
extern std::array<int32_t, 2> IRCTEXTBOX, IRCNAMELIST;

// Keeps 0-9, A-Z, a-z and "[]_{}"; with lower-casing, capitals after the first character become
// small.
std::string RemoveBadUsernameChars(const std::string& name, bool lowerCase);
// A nickname without "%", "&", "+" and "@" and without a leading IRCQVPTAG.
std::string IrcUserTag(const std::string& nick);
// A name-list item: {name='...',nick='...',isqvp=...,op='...',steamid='...'}, texts quoted so
// that no name can end the string early.
std::string IrcNameItem(const std::string& name, uint64_t steamId);

struct TIRCSteamData {
    std::u16string Name;
    uint8_t Status = 0; // 0 not asked, 1 asked, 2 answered
    uint64_t SteamID = 0;
    bool StillExists = false;
};

class TIRCChannel {
public:
    void AddLine(const std::u16string& line);

    std::string FName;
    std::deque<std::u16string> FLines;
    int32_t FLastAdd = 0;
    bool FIsMain = false;
    std::vector<std::u16string> FNames;
    std::vector<TIRCSteamData> FNamesSteam;
    bool FNamesDiff = false;
};

class TFakeTabControl {
public:
    std::vector<std::u16string> FCaptions;
    std::vector<bool> FFlashing;
    int32_t FActivePage = -1;
};

class TIRCThread_2016;

class TIRCChannelManager {
public:
    explicit TIRCChannelManager(TFakeTabControl& tabs) : FTabControl(tabs) {}

    TIRCChannel* Find(const std::string& name);
    // None once MaxChannels exist.
    TIRCChannel* FindOrMake(const std::string& name);
    TIRCChannel* ServerTab();
    TIRCChannel* Current() { return FCurrChannel; }
    void SetCurrent(TIRCChannel* c);
    void Remove(TIRCChannel* c);
    void Clear();
    // After an own part or leave: the channel at the last tab index when it is between 1 and the
    // count - 1, else the last channel.
    void ChooseAfterRemoval();
    void RebuildTabs();
    // Adds " " + "#C" + colour + the UTF-8 line.
    void AddLine(TIRCChannel* c, const std::string& line, const char* colour);
    void AddNamesLine(const std::string& line);
    void EndOfNames(const std::string& room);
    void Bind(const std::array<int32_t, 2>& textBoxes, const std::array<int32_t, 2>& names);
    void RequestClear() { FDoClear = true; }
    void RequestUpdateAll() { FUpdateAll = true; }
    // The per-frame update: boxes, tabs, names and one Steam ID request through send.
    void Update(const std::string& ownNick, const std::function<void(const std::string&)>& send);
    size_t Count() const { return FChannels.size(); }
    TIRCChannel* At(size_t i) { return FChannels[i].get(); }
    TIRCChannel* Last() { return FChannels.empty() ? nullptr : FChannels.back().get(); }
    std::recursive_mutex& Lock() { return FCritSec; }

private:
    void RefillTextBoxes();
    void RebuildNameLists(const std::string& ownNick);
    int32_t IndexOf(const TIRCChannel* c) const;

    std::vector<std::unique_ptr<TIRCChannel>> FChannels;
    std::recursive_mutex FCritSec;
    TIRCChannel* FCurrChannel = nullptr;
    TIRCChannel* FLastChannel = nullptr;
    std::vector<std::string> FNamesList;
    TFakeTabControl& FTabControl;
    std::array<int32_t, 2> FTextBox{0, 0}, FNames{0, 0};
    int32_t FLastAPage = -1;
    bool FDoClear = false;
    bool FUpdateAll = false;
};

class TIRCThread_2016 {
public:
    // socket: the connection to use (the platform's TCP when none is given).
    explicit TIRCThread_2016(std::unique_ptr<TIrcSocket> socket = nullptr);
    ~TIRCThread_2016();
    TIRCThread_2016(const TIRCThread_2016&) = delete;
    TIRCThread_2016& operator=(const TIRCThread_2016&) = delete;

    // Connects when not connected, pumps the socket and updates the channels.
    void Update();
    void Say(const std::string& text, const std::string& user);
    // Called when a game starts loading; the chat stays.
    void DestroyIRC(bool byThread) { (void)byThread; }
    std::string GetIRCName() const { return FSlyIrc->GetNick(); }

    TSlyIrc& Irc() { return *FSlyIrc; }
    TIRCChannelManager& Channels() { return FChannels; }
    TFakeTabControl& Tabs() { return FFakeTabControl; }
    const std::string& Version() const { return FVersion; }

private:
    void StateChanged(TSlyIrc& irc);
    void Response(const TIrcToken& t);
    void Numeric(int32_t number, const TIrcToken& t);
    void Ctcp(const TIrcToken& t, bool answer);
    void UserTalk(TIRCChannel* c, const std::string& nick, const std::string& text, bool priv,
                  bool own);
    void ApplyNick(const std::string& name);
    std::string OwnNick() const { return FSlyIrc->GetNick(); }
    bool IsOwn(const std::string& nick) const;
    void Send(const std::string& line) { FSlyIrc->Send(line); }

    TFakeTabControl FFakeTabControl;
    TIRCChannelManager FChannels{FFakeTabControl};
    std::unique_ptr<TSlyIrc> FSlyIrc;
    std::string FVersion;
};

extern std::unique_ptr<TIRCThread_2016> IRCThread;
// The current channel's name.
extern std::u16string CurrChanName;
// Each frame: makes, connects, frees and updates the chat as the scripts want it.
void UpdateIRCThread();
// Frees the chat: its boxes unbound, its connection closed.
void FreeIRCThread();
// Binds the chat's Lua functions.
void BindIRCChatLua();
// The chat's frame service: the wanted connection gets the player's name and is kept up.
void IRCChatFrame();

} // namespace kelm

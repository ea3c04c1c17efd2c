// The lobby chat; see irc_chat.h.
#include "front/irc_chat.h"

#include "core/diag/debug_log.h"
#include "core/startup/settings_files.h"
#include "core/text/wide_string.h"
#include "front/main_window.h"
#include "front/multi_room.h"
#include "kgui/kgui_edit.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "net/master_server.h"
#include "net/steam.h"
#include "platform/clipboard.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <lua5.2/lua.h>
#include <random>
#include <thread>

namespace kelm {

// Runs the lobby chat: scripts say whether it is wanted and which widgets show it, and
// IRCChatFrame creates, advances or frees the chat object accordingly. On each call the object
// connects if needed, pumps the socket, turns server messages into lines and names of channels,
// and then lets the channel manager bring the widgets up to date. Typed text takes the other way,
// through Say to the server, with an echo in the current tab. The channel data sits behind one
// recursive mutex, so methods that hold it can call each other. Channel 0 is the server tab and
// must be made first.
std::string IRCName;
// The scripts' wish only; UpdateIRCThread makes or frees IRCThread to match it.
bool WantIRCThread = false;
// Element ids of the two text boxes and the two name lists, 0 for none. They are kept apart from
// the chat object so that a chat created later can still bind them.
std::array<int32_t, 2> IRCTEXTBOX{0, 0}, IRCNAMELIST{0, 0};
std::unique_ptr<TIRCThread_2016> IRCThread;
// The current channel's name, set by SetCurrent. Say sends to this room when no user is given.
std::u16string CurrChanName;

using namespace irc_colour;

namespace {

constexpr char kCtcp = '\1';

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // the bytes of UTF-8 names can be.
    return s;
}

bool SameText(const std::string& a, const std::string& b) {
    return Upper(a) == Upper(b);
}

bool StartsWith(const std::string& s, const std::string& p) {
    return s.compare(0, p.size(), p) == 0;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    // The first search has found a character to keep, so the second search cannot fail.
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Removes the given characters wherever they stand, not only at the front. A zero byte goes too,
// since strchr also matches the end of chars.
std::string Strip(const std::string& s, const char* chars) {
    std::string out;
    for (const char c : s)
        if (!std::strchr(chars, c)) out += c;
    return out;
}

// Gives 0 to below - 1, so below must be at least 1. The generator is seeded once, on first use.
uint32_t Random(uint32_t below) {
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<uint32_t>(0, below - 1)(random);
}

std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.tm_hour, t.tm_min);
    return text;
}

std::string TimeStamp() {
    return "(" + LocalTime() + ") ";
}

// Joins the tokens from index from onwards with single spaces; the result is empty when from is
// past the last token.
std::string TokenLine(const TIrcToken& t, int32_t from) {
    std::string out;
    for (int32_t i = from; i < t.Count(); ++i) {
        if (i > from) out += ' ';
        out += t.GetTokens(i);
    }
    return out;
}

std::string Colour(const char* code) {
    return std::string("#C") + code;
}

// A text inside single quotes of a Lua table text: the quote, the backslash and every control
// byte written as a decimal escape, so a name from a server stays one string.
std::string QuoteSingle(const std::string& s) {
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // The escape has three digits in each case, a quote being \039, because Lua reads up to
        // three: with fewer, a digit that follows in the name would be taken into the escape.
        if (b < 32 || b == 127 || c == '\'' || c == '\\') {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03u", b);
            out += esc;
        } else {
            out += c;
        }
    }
    return out;
}

bool IsOp(char c) {
    return c == '%' || c == '&' || c == '+' || c == '@';
}

// Ids are looked up at each use instead of keeping pointers. Id 0, an id without an element and an
// element of another class all give null, which callers skip.
TKGUI_TextBox* TextBox(int32_t id) {
    return id ? dynamic_cast<TKGUI_TextBox*>(KGUI_Registry.GetElement(id)) : nullptr;
}

TKGUI_CustomListBox* NameList(int32_t id) {
    return id ? dynamic_cast<TKGUI_CustomListBox*>(KGUI_Registry.GetElement(id)) : nullptr;
}

// The name of an item text: after "{name='" up to the next "'".
std::string ItemName(const std::string& data) {
    // QuoteSingle has escaped the quotes within a name, so the next quote ends it. The result
    // stays in escaped form, which is enough for comparing two item texts.
    const std::string key = "{name='";
    const size_t at = data.find(key);
    if (at == std::string::npos) return {};
    const size_t from = at + key.size();
    const size_t end = data.find('\'', from);
    return data.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

} // namespace

// Keeps ASCII letters, digits and [ ] _ { }. With lowerCase the first kept character retains its
// case: "Big Bob!" gives "Bigbob". The result is empty when no character qualifies.
std::string RemoveBadUsernameChars(const std::string& name, bool lowerCase) {
    std::string out;
    for (const char c : name) {
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                          (c >= 'a' && c <= 'z') || c == '[' || c == ']' || c == '_' || c == '{' ||
                          c == '}';
        if (!keep) continue;
        if (lowerCase && !out.empty() && c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else
            out += c;
    }
    return out;
}

// The nick as shown to players: the status signs are removed first, since they stand before the
// tag and would hide it from the comparison.
std::string IrcUserTag(const std::string& nick) {
    std::string s = Strip(nick, "%&+@");
    if (StartsWith(s, IRCQVPTAG)) s.erase(0, std::strlen(IRCQVPTAG));
    return s;
}

// Builds the Lua table text for one row of a name list. Leading status signs go to op, so "@+Bob"
// gives op '@+' and name 'Bob'. The name keeps the tag, while nick loses it and isqvp records that
// it was there.
std::string IrcNameItem(const std::string& name, uint64_t steamId) {
    size_t ops = 0;
    while (ops < name.size() && IsOp(name[ops]))
        ++ops;
    const std::string bare = name.substr(ops);
    std::string nick = bare;
    const size_t tag = std::strlen(IRCQVPTAG);
    bool qvp = false;
    // The second branch covers a tag after one leading character that IsOp does not count as a
    // status sign; that character stays in front of the nick.
    if (StartsWith(bare, IRCQVPTAG)) {
        nick = bare.substr(tag);
        qvp = true;
    } else if (bare.size() > tag && bare.compare(1, tag, IRCQVPTAG) == 0) {
        nick = bare.substr(0, 1) + bare.substr(1 + tag);
        qvp = true;
    }
    return "{name='" + QuoteSingle(bare) + "',nick='" + QuoteSingle(nick) +
           "',isqvp=" + (qvp ? "true" : "false") + ",op='" + QuoteSingle(name.substr(0, ops)) +
           "',steamid='" + std::to_string(steamId) + "'}";
}

// --- channels ---

void TIRCChannel::AddLine(const std::u16string& line) {
    FLines.push_back(line);
    if (FLines.size() > MaxChannelLines) FLines.pop_front();
    ++FLastAdd;
}

int32_t TIRCChannelManager::IndexOf(const TIRCChannel* c) const {
    for (size_t i = 0; i < FChannels.size(); ++i)
        if (FChannels[i].get() == c) return static_cast<int32_t>(i);
    return -1;
}

// Names are compared without regard to ASCII case. The channel stays owned by the manager: the
// pointer survives added channels, but not Remove or Clear of that channel.
TIRCChannel* TIRCChannelManager::Find(const std::string& name) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    for (const auto& c : FChannels)
        if (SameText(c->FName, name)) return c.get();
    return nullptr;
}

// Returns null when MaxChannels are open, so callers must allow for it; AddLine and SetCurrent
// accept a null channel. The first channel made becomes the main one, and the tabs are rebuilt for
// each new channel.
TIRCChannel* TIRCChannelManager::FindOrMake(const std::string& name) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    if (TIRCChannel* c = Find(name)) return c;
    if (FChannels.size() >= MaxChannels) return nullptr;
    auto c = std::make_unique<TIRCChannel>();
    c->FName = name;
    c->FIsMain = FChannels.empty();
    FChannels.push_back(std::move(c));
    RebuildTabs();
    return FChannels.back().get();
}

TIRCChannel* TIRCChannelManager::ServerTab() {
    return FChannels.empty() ? nullptr : FChannels.front().get();
}

// Also stops the tab's flashing, as its lines are about to be seen. The widgets are not touched
// here: Update notices that FCurrChannel differs from FLastChannel and refills them. Null means no
// channel and empties CurrChanName.
void TIRCChannelManager::SetCurrent(TIRCChannel* c) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    FCurrChannel = c;
    CurrChanName = c ? Utf8ToUtf16(c->FName) : std::u16string();
    const int32_t i = IndexOf(c);
    if (i >= 0 && static_cast<size_t>(i) < FTabControl.FFlashing.size())
        FTabControl.FFlashing[static_cast<size_t>(i)] = false;
}

// Null or an unknown channel is ignored. The tabs still describe the old list afterwards, so
// callers go on with ChooseAfterRemoval and then RebuildTabs, in that order.
void TIRCChannelManager::Remove(TIRCChannel* c) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    const int32_t i = IndexOf(c);
    if (i < 0) return;
    // Both pointers are dropped before the erase destroys the channel they may point to.
    if (FCurrChannel == c) SetCurrent(nullptr);
    if (FLastChannel == c) FLastChannel = nullptr;
    FChannels.erase(FChannels.begin() + i);
}

void TIRCChannelManager::Clear() {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    SetCurrent(nullptr);
    FLastChannel = nullptr;
    FChannels.clear();
    FNamesList.clear();
    // Both channel pointers are null now and so look unchanged to Update; this flag makes it
    // refresh the widgets all the same.
    FUpdateAll = true;
    RebuildTabs();
}

// Picks a tab only if the current one went away. FLastAPage still holds the old page, so this must
// come before RebuildTabs, which overwrites it.
void TIRCChannelManager::ChooseAfterRemoval() {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    if (FCurrChannel) return;
    const auto count = static_cast<int32_t>(FChannels.size());
    // The channel that moved into the old place is taken, otherwise the last one. Of tabs 0 to 3,
    // removing 2 leaves three channels and selects the former 3; removing 3 selects the new last,
    // 2. Page 0 is not restored this way.
    if (FLastAPage >= 1 && FLastAPage <= count - 1)
        SetCurrent(FChannels[static_cast<size_t>(FLastAPage)].get());
    else
        SetCurrent(Last());
}

void TIRCChannelManager::RebuildTabs() {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    // Flashing flags are carried over by position, and tabs beyond the old count start without
    // flashing.
    std::vector<bool> flashing(FChannels.size(), false);
    for (size_t i = 0; i < FChannels.size() && i < FTabControl.FFlashing.size(); ++i)
        flashing[i] = FTabControl.FFlashing[i];
    FTabControl.FCaptions.clear();
    for (const auto& c : FChannels)
        FTabControl.FCaptions.push_back(Utf8ToUtf16(c->FName));
    FTabControl.FFlashing = flashing;
    FTabControl.FActivePage = IndexOf(FCurrChannel);
    // Recording the page here keeps Update from taking this change for a tab the player chose.
    FLastAPage = FTabControl.FActivePage;
}

// A null channel drops the line, so results of Find and FindOrMake can be passed in unchecked. A
// line for a channel other than the current one makes its tab flash.
void TIRCChannelManager::AddLine(TIRCChannel* c, const std::string& line, const char* colour) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    if (!c) return;
    c->AddLine(u" " + Utf8ToUtf16(Colour(colour) + line));
    DebugLog(LOG_DX, "IRC " + c->FName + ": " + line);
    const int32_t i = IndexOf(c);
    if (c != FCurrChannel && i >= 0 && static_cast<size_t>(i) < FTabControl.FFlashing.size())
        FTabControl.FFlashing[static_cast<size_t>(i)] = true;
}

// Holds the name lines of a reply until its end message arrives. When the buffer is full the
// oldest line is dropped, so replies that never end cannot make it grow without limit.
void TIRCChannelManager::AddNamesLine(const std::string& line) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    if (FNamesList.size() >= MaxPendingNameLines) FNamesList.erase(FNamesList.begin());
    FNamesList.push_back(line);
}

// Replaces the room's names with the buffered lines of its reply. Lines of other rooms go back
// into the buffer to wait for their own end message, and those of a room without a channel are
// printed in the current tab.
void TIRCChannelManager::EndOfNames(const std::string& room) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    TIRCChannel* c = Find(room);
    if (c) c->FNames.clear();
    std::vector<std::string> keep;
    for (const std::string& line : FNamesList) {
        if (line.compare(0, room.size(), room) != 0) {
            keep.push_back(line);
            continue;
        }
        if (!c) {
            AddLine(FCurrChannel, "(NAMES) " + line, Col_Default);
            continue;
        }
        const size_t colon = line.find(':');
        const std::string names =
            colon == std::string::npos ? std::string() : line.substr(colon + 1);
        size_t p = 0;
        while (p < names.size()) {
            // Without another space the name runs to the end, and p then lies past the size and
            // ends the loop. Doubled spaces give empty names, which are skipped.
            const size_t end = std::min(names.find(' ', p), names.size());
            const std::string name = names.substr(p, end - p);
            p = end + 1;
            if (name.empty()) continue;
            const std::u16string wide = Utf8ToUtf16(name);
            // The status signs stay in FNames, because IrcNameItem splits them off for the op
            // field. FNamesSteam below holds the bare name.
            c->FNames.push_back(wide);
            const std::string bare = Strip(name, "%&+@");
            if (!StartsWith(bare, IRCQVPTAG)) continue;
            const std::u16string wbare = Utf8ToUtf16(bare);
            // A name already known is left alone, so a refreshed list neither loses a Steam ID nor
            // asks the same player again.
            const bool known = std::any_of(c->FNamesSteam.begin(), c->FNamesSteam.end(),
                                           [&](const TIRCSteamData& d) { return d.Name == wbare; });
            if (!known) c->FNamesSteam.push_back({wbare, 0, 0, false});
        }
    }
    FNamesList = std::move(keep);
    if (c) c->FNamesDiff = true;
}

void TIRCChannelManager::Bind(const std::array<int32_t, 2>& textBoxes,
                              const std::array<int32_t, 2>& names) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    FTextBox = textBoxes;
    FNames = names;
}

// Shows the newest MAXLINES - 1 lines of the current channel, or empties the boxes when there is
// none. It takes no lock itself; Update calls it with the lock held.
void TIRCChannelManager::RefillTextBoxes() {
    for (const int32_t id : FTextBox) {
        TKGUI_TextBox* box = TextBox(id);
        if (!box) continue;
        std::u16string all;
        if (FCurrChannel) {
            const size_t n = FCurrChannel->FLines.size();
            const size_t from = n > static_cast<size_t>(MAXLINES - 1) ? n - (MAXLINES - 1) : 0;
            for (size_t i = from; i < n; ++i) {
                if (!all.empty()) all += u'\r';
                all += FCurrChannel->FLines[i];
            }
        }
        box->SetText(all);
    }
}

// Row 0 is the entry for everybody. Rows are overwritten in place, then added or deleted at the
// end to fit, and the selected name is found again afterwards because its row may have moved.
void TIRCChannelManager::RebuildNameLists(const std::string& ownNick) {
    std::vector<std::string> items{"{name='All'}"};
    if (FCurrChannel) {
        for (const std::u16string& wide : FCurrChannel->FNames) {
            const std::string name = Utf16ToUtf8(wide);
            const std::string bare = Strip(name, "%&+@");
            uint64_t id = 0;
            // The own ID comes straight from Steam, as Update sends no version question to the own
            // nick. Others show an ID only in status 2, once their answer has been read.
            if (SameText(bare, ownNick) && IsSteamInitialized) {
                id = Steam_GetSteamID();
            } else {
                const std::u16string wbare = Utf8ToUtf16(bare);
                for (const TIRCSteamData& d : FCurrChannel->FNamesSteam)
                    if (d.Name == wbare && d.Status == 2) id = d.SteamID;
            }
            items.push_back(IrcNameItem(name, id));
        }
        FCurrChannel->FNamesDiff = false;
    }
    for (const int32_t id : FNames) {
        TKGUI_CustomListBox* list = NameList(id);
        if (!list) continue;
        const int32_t selected = list->FItemIndex;
        // The selected name must be read before the loop below writes new texts into the rows.
        const std::string before = selected >= 0 && selected < list->GetItemCount()
                                       ? ItemName(list->GetItemData(selected))
                                       : "";
        for (size_t i = 0; i < items.size(); ++i) {
            const auto row = static_cast<int32_t>(i);
            if (row < list->GetItemCount())
                list->SetItemData(row, items[i]);
            else
                list->AddItem(items[i]);
            if (list->Destroyed()) return;
        }
        while (list->GetItemCount() > static_cast<int32_t>(items.size()) && !list->Destroyed())
            list->DeleteItem(list->GetItemCount() - 1);
        if (list->Destroyed()) continue;
        // If the selected name has left, the selection falls back to row 0.
        int32_t pick = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (!before.empty() && ItemName(items[i]) == before) pick = static_cast<int32_t>(i);
        list->SetItemIndex(pick);
    }
}

// Brings the widgets in line with the channels, in an order that matters: a pending clear, a
// changed tab, a full refresh if the channel changed, then new lines and changed names. At the end
// it may ask one player for a Steam ID.
void TIRCChannelManager::Update(const std::string& ownNick,
                                const std::function<void(const std::string&)>& send) {
    std::lock_guard<std::recursive_mutex> guard(FCritSec);
    if (FDoClear) {
        FDoClear = false;
        for (const int32_t id : FTextBox)
            if (TKGUI_TextBox* box = TextBox(id)) box->SetText(u"");
    }
    const int32_t page = FTabControl.FActivePage;
    // RebuildTabs keeps both numbers equal, so a difference means the page was changed elsewhere,
    // as by a click on a tab.
    if (page != FLastAPage && page >= 0 && page < static_cast<int32_t>(FChannels.size())) {
        SetCurrent(FChannels[static_cast<size_t>(page)].get());
        FLastAPage = page;
    }
    if (!FCurrChannel && !FLastChannel && !FChannels.empty()) SetCurrent(FChannels.front().get());
    if (FCurrChannel != FLastChannel || FUpdateAll) {
        bool fonts = true;
        for (const int32_t id : FTextBox)
            if (TKGUI_TextBox* box = TextBox(id)) fonts = fonts && box->FontAssigned();
        // As long as a box has no font, nothing is recorded as shown, so the refresh is tried
        // again at the next call.
        if (fonts) {
            FUpdateAll = false;
            FLastChannel = FCurrChannel;
            RefillTextBoxes();
            // The refill already contained the new lines; without this reset they would be added a
            // second time below.
            if (FCurrChannel) FCurrChannel->FLastAdd = 0;
            RebuildTabs();
            RebuildNameLists(ownNick);
        }
    }
    if (!FCurrChannel) return;
    TIRCChannel& c = *FCurrChannel;
    // The count can be larger than the list: after /clear the lines are gone but FLastAdd still
    // counts them. With FLastAdd 5 and one line held, one line is added.
    const size_t fresh = std::min(static_cast<size_t>(std::max(c.FLastAdd, 0)), c.FLines.size());
    if (fresh > 0 && FCurrChannel == FLastChannel) {
        for (const int32_t id : FTextBox) {
            TKGUI_TextBox* box = TextBox(id);
            if (!box) continue;
            for (size_t i = c.FLines.size() - fresh; i < c.FLines.size(); ++i) {
                box->AddText(c.FLines[i]);
                // Trimming starts only above MAXLINES and goes down to MAXLINES - 1, the same
                // number a refill shows.
                if (box->GetLineCount() > MAXLINES)
                    while (box->GetLineCount() > MAXLINES - 1)
                        box->DeleteLine(0);
            }
        }
    }
    if (FCurrChannel == FLastChannel) c.FLastAdd = 0;
    if (c.FNamesDiff) RebuildNameLists(ownNick);
    // Asks at most one player per call, which spreads the questions over many frames. Status 0 is
    // not asked, 1 is asked and 2 is answered; it moves to 1 before sending, so a player who never
    // answers is not asked again.
    for (TIRCSteamData& d : c.FNamesSteam) {
        if (d.Status != 0) continue;
        d.Status = 1;
        const std::string name = Utf16ToUtf8(d.Name);
        if (StartsWith(name, IRCQVPTAG) && !SameText(name, ownNick))
            send("PRIVMSG " + name + " :" + kCtcp + "VERSION:" + kCtcp);
        break;
    }
}

// --- the chat ---

TIRCThread_2016::TIRCThread_2016(std::unique_ptr<TIrcSocket> socket)
    : FSlyIrc(std::make_unique<TSlyIrc>(socket ? std::move(socket) : MakeTcpIrcSocket())) {
    // This text is the answer to a version question. The Steam ID follows as 16 hex digits between
    // two # signs, where Ctcp of the other player looks for it: ID 255 gives #00000000000000FF#.
    FVersion = std::string(IRC_NAME) + " v" + IRC_VER + ";";
    if (IsSteamInitialized) {
        // Sixteen digits and the closing zero.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llX",
                      static_cast<unsigned long long>(Steam_GetSteamID()));
        FVersion += std::string("#") + hex + "#";
    }
}

TIRCThread_2016::~TIRCThread_2016() {
    FChannels.Bind({0, 0}, {0, 0});
    // The callbacks capture this and write to the channels, so they are removed before Close can
    // change the state during destruction.
    FSlyIrc->FOnAfterStateChange = nullptr;
    FSlyIrc->FOnResponse = nullptr;
    if (FSlyIrc->State() != TSlyIrcState::isNotConnected) {
        FSlyIrc->Close();
        // The close and the quit leave before the socket goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        FSlyIrc->Pump();
    }
}

bool TIRCThread_2016::IsOwn(const std::string& nick) const {
    return SameText(nick, OwnNick());
}

// One step of the chat. While there is no connection it sets everything up and connects, so after
// a disconnect the next call starts again with a fresh set of channels.
void TIRCThread_2016::Update() {
    std::lock_guard<std::recursive_mutex> guard(FChannels.Lock());
    if (FSlyIrc->State() == TSlyIrcState::isNotConnected) {
        FSlyIrc->SetUsername(RemoveBadUsernameChars(IRCName, true));
        FSlyIrc->SetNick(IRCQVPTAG + RemoveBadUsernameChars(IRCName, false));
        FSlyIrc->SetAltNick(IRCQVPTAG + RemoveBadUsernameChars(IRCName, false));
        // The lower-case rule applies here too: for IRCName "Bob" the real name is "Rbobn".
        FSlyIrc->SetRealName(RemoveBadUsernameChars("R" + IRCName + "N", true));
        FSlyIrc->SetPassword("");
        FSlyIrc->SetUserModes(UserModeBit(TUserMode::umInvisible));
        FChannels.Bind(IRCTEXTBOX, IRCNAMELIST);
        // Set before Connect, so that the first state changes already reach the server tab.
        FSlyIrc->FOnAfterStateChange = [this](TSlyIrc& irc) { StateChanged(irc); };
        FSlyIrc->FOnResponse = [this](TSlyIrc&, const TIrcToken& t, bool&) { Response(t); };
        FChannels.Clear();
        // Made straight after Clear, so the host's channel is number 0 and serves as the server
        // tab.
        FChannels.SetCurrent(FChannels.FindOrMake(IRCHostName));
        FSlyIrc->SetHost(IRCHostName);
        FSlyIrc->SetPort(IRCPORT);
        FSlyIrc->Connect();
    }
    FSlyIrc->Pump();
    FChannels.Update(OwnNick(), [this](const std::string& line) { Send(line); });
}

void TIRCThread_2016::StateChanged(TSlyIrc& irc) {
    // Indexed by the state's number, so the texts must stay in the order of TSlyIrcState, with one
    // for each state.
    static const char* const kLines[] = {
        "Disconnected", "Resolving host", "Connecting to host",  "Connected to host",
        "Registering",  "Ready",          "Aborting connection", "Disconnecting"};
    const TSlyIrcState s = irc.State();
    FChannels.AddLine(FChannels.ServerTab(), kLines[static_cast<size_t>(s)], Col_Default);
    if (s == TSlyIrcState::isNotConnected) {
        FChannels.Clear();
    } else if (s == TSlyIrcState::isReady) {
        // The room is joined only once registration is complete; its tab appears when the server
        // reports the join back.
        Send("JOIN " + IRCChannelName);
    }
}

// A private text from Bob reads "(14:05) From Bob: hi", with the colour code between the colon and
// the text. Own private texts say "To" and name the receiver, which is why Say passes the other
// user as nick.
void TIRCThread_2016::UserTalk(TIRCChannel* c, const std::string& nick, const std::string& text,
                               bool priv, bool own) {
    std::string name = IrcUserTag(nick);
    if (priv) name = (own ? "To " : "From ") + name;
    const char* colour = priv ? Col_PM : own ? Col_User_Text : Col_User_Text2;
    FChannels.AddLine(c, TimeStamp() + name + ":" + Colour(colour) + " " + text, Col_User);
}

// Sorts one server message by its command, token 1; token 0 is the sender's prefix and token 2 is
// usually the target. Numeric replies and CTCP blocks have methods of their own.
void TIRCThread_2016::Response(const TIrcToken& t) {
    std::lock_guard<std::recursive_mutex> guard(FChannels.Lock());
    const std::string command = Upper(t.GetTokens(1));
    const std::string sender = IrcPrefixNick(t.GetTokens(0));
    if (!command.empty() &&
        std::all_of(command.begin(), command.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Only up to four digits are converted, since stoi throws on a number that does not fit.
        // Longer ones become -1 and end in the default case.
        Numeric(command.size() <= 4 ? std::stoi(command) : -1, t);
        return;
    }
    if (command == "JOIN") {
        const std::string room = t.GetTokens(2);
        TIRCChannel* c = FChannels.FindOrMake(room);
        if (!IsOwn(sender)) {
            FChannels.AddLine(c, TimeStamp() + IrcUserTag(sender) + " Joined", Col_Default);
            // A fresh name list is requested instead of editing the old one; EndOfNames swaps it
            // in when the reply is complete.
            Send("NAMES " + room);
        } else {
            FChannels.SetCurrent(c);
        }
        return;
    }
    if (command == "PART") {
        const std::string room = t.GetTokens(2);
        if (!IsOwn(sender)) {
            if (TIRCChannel* c = FChannels.Find(room))
                FChannels.AddLine(c, TimeStamp() + IrcUserTag(sender) + " Left", Col_Default);
            Send("NAMES " + room);
        } else {
            // The own departure, confirmed by the server, is the moment the tab goes away. /leave
            // on a room relies on this and only sends PART.
            FChannels.Remove(FChannels.Find(room));
            FChannels.ChooseAfterRemoval();
            FChannels.RebuildTabs();
        }
        return;
    }
    if (StartsWith(command, "QUIT")) {
        if (IsOwn(sender)) return;
        // A quit names no room, so each channel that lists the sender gets the line and a new name
        // list. The loop starts at 1 to pass over the server tab.
        for (size_t i = 1; i < FChannels.Count(); ++i) {
            TIRCChannel* c = FChannels.At(i);
            const bool holds =
                std::any_of(c->FNames.begin(), c->FNames.end(), [&](const std::u16string& n) {
                    return SameText(Strip(Utf16ToUtf8(n), "*+@"), sender);
                });
            if (!holds) continue;
            Send("NAMES " + c->FName);
            FChannels.AddLine(c, TimeStamp() + IrcUserTag(sender) + " Quit", Col_Default);
        }
        return;
    }
    if (command == "PRIVMSG" || command == "NOTICE") {
        const bool notice = command == "NOTICE";
        const std::string text = t.GetTokens(3);
        if (!text.empty() && text[0] == kCtcp) {
            Ctcp(t, notice);
            return;
        }
        // A message addressed to the own nick is private, and its conversation is then named after
        // the sender.
        const bool priv = IsOwn(t.GetTokens(2));
        const std::string room = priv ? sender : t.GetTokens(2);
        if (notice) {
            // The target * is used before a nick is registered, so such notices belong to the
            // server. Other notices open a tab for their room if there is none.
            TIRCChannel* c = room == "*" ? FChannels.ServerTab() : FChannels.FindOrMake(room);
            FChannels.AddLine(c, "(NOTICE) " + TokenLine(t, 3), Col_Notice);
            return;
        }
        // Unlike a notice, a message opens no tab. With only the server tab it goes there, and
        // without a matching tab it goes to the last one.
        TIRCChannel* c = FChannels.Count() < 2 ? FChannels.ServerTab() : FChannels.Find(room);
        if (!c) c = FChannels.Last();
        UserTalk(c, sender, text, priv, false);
        return;
    }
    if (command == "MODE") {
        FChannels.AddLine(FChannels.Current(),
                          "Mode Changed: " + IrcUserTag(t.GetTokens(2)) + " " + TokenLine(t, 3),
                          Col_NONCRIT);
        return;
    }
    // Nothing to show; without this line pings would be printed as unknown commands below.
    if (command == "PING") return;
    std::string all;
    for (int32_t i = 0; i < t.Count(); ++i)
        all += (i ? ", \"" : "\"") + t.GetTokens(i) + "\"";
    FChannels.AddLine(FChannels.ServerTab(), "Unknown Command: " + Colour(Col_Default) + all,
                      Col_UnknownCommand);
}

void TIRCThread_2016::Numeric(int32_t number, const TIrcToken& t) {
    TIRCChannel* server = FChannels.ServerTab();
    switch (number) {
    case 1:
        if (server) {
            // The first reply after registration: the tab takes the name of the host now in use.
            server->FName = FSlyIrc->GetHost();
            FChannels.RebuildTabs();
        }
        FChannels.AddLine(server, TokenLine(t, 3), Col_Default);
        return;
    case 2:
    case 3:
    case 250:
    case 251:
    case 252:
    case 253:
    case 254:
    case 255:
        FChannels.AddLine(server, TokenLine(t, 3), Col_NONCRIT);
        return;
    case 4:
    case 5:
    case 333:
    case 375:
    case 376:
        return;
    case 221:
        FChannels.AddLine(FChannels.Current(),
                          "Mode Changed: " + IrcUserTag(t.GetTokens(2)) + " " + TokenLine(t, 3),
                          Col_NONCRIT);
        return;
    case 265:
    case 266:
        // Only the last token is shown, because these replies repeat their numbers as separate
        // tokens before the text.
        FChannels.AddLine(server, t.GetTokens(t.Count() - 1), Col_NONCRIT);
        return;
    case 332:
        if (TIRCChannel* c = FChannels.Find(t.GetTokens(3)))
            FChannels.AddLine(c, TokenLine(t, 4), Col_Topic);
        return;
    case 353:
        // Stored as the room, a colon and the names, the form EndOfNames takes apart again.
        FChannels.AddNamesLine(t.GetTokens(4) + ":" + TokenLine(t, 5));
        return;
    case 366:
        FChannels.EndOfNames(t.GetTokens(3));
        return;
    case 372:
        FChannels.AddLine(server, TokenLine(t, 3), Col_Default);
        return;
    // The nick is taken. The username is cut to the refused nick's length less 7 and gets a number
    // from 0 to 98: with username "Bigbob" and a refused nick of 12 characters, five letters
    // remain, as in "Bigbo42". A nick of 7 or fewer leaves only the number.
    case 433: {
        const auto keep = static_cast<int64_t>(t.GetTokens(3).size()) - 7;
        const std::string base =
            FSlyIrc->Username().substr(0, static_cast<size_t>(std::max<int64_t>(keep, 0)));
        ApplyNick(base + std::to_string(Random(99)));
        return;
    }
    default: {
        std::string all;
        for (int32_t i = 0; i < t.Count(); ++i)
            all += (i ? ", \"" : "\"") + t.GetTokens(i) + "\"";
        FChannels.AddLine(server, "Unknown Command: " + Colour(Col_Default) + all,
                          Col_UnknownCommand);
        return;
    }
    }
}

// Handles a block between two \1 bytes. With answer false it is a request from a PRIVMSG; with
// answer true it came in a NOTICE and is only read. Replies go out as NOTICE and are never
// answered in turn, so two clients cannot keep replying to each other.
void TIRCThread_2016::Ctcp(const TIrcToken& t, bool answer) {
    std::string block = TokenLine(t, 3);
    if (!block.empty() && block.front() == kCtcp) block.erase(0, 1);
    const size_t end = block.find(kCtcp);
    if (end != std::string::npos) block.erase(end);
    block = Trim(block);
    const std::string sender = IrcPrefixNick(t.GetTokens(0));
    if (!answer) {
        if (SameText(block.substr(0, 7), "VERSION")) {
            Send("NOTICE " + sender + " :" + kCtcp + "VERSION " + FVersion + kCtcp);
        } else if (SameText(block.substr(0, 4), "PING")) {
            // The whole block goes back unchanged, including the sender's own argument, by which
            // the sender can measure the delay.
            Send("NOTICE " + sender + " :" + kCtcp + block + kCtcp);
        } else if (SameText(block.substr(0, 6), "ACTION")) {
            const std::string room = IsOwn(t.GetTokens(2)) ? sender : t.GetTokens(2);
            TIRCChannel* c = FChannels.FindOrMake(room);
            // Skips "ACTION " with its space, so "ACTION waves" gives "waves". The block was
            // trimmed, so a bare ACTION yields an empty text.
            const std::string text = block.size() > 7 ? block.substr(7) : "";
            FChannels.AddLine(c,
                              "** " + Colour(Col_User_Text2) + IrcUserTag(sender) + " " + text +
                                  Colour(Col_Default) + " **",
                              Col_Default);
        }
        return;
    }
    if (!SameText(block.substr(0, 7), "VERSION")) return;
    // Skips "VERSION" and the character after it. The min is needed because substr throws when the
    // start lies past the end, as 8 would for a bare "VERSION".
    const std::string version = Trim(block.substr(std::min<size_t>(8, block.size())));
    const std::string lead = std::string(IRC_NAME) + " v";
    if (!StartsWith(version, lead) || version.size() <= lead.size()) return;
    const char digit = version[lead.size()];
    // Only answers of this client's own form go on: its name, " v" and a version that starts with
    // a digit from 3 to 9.
    if (digit < '3' || digit > '9') return;
    const size_t a = version.find('#');
    const size_t b = a == std::string::npos ? a : version.find('#', a + 1);
    if (b == std::string::npos) return;
    const std::string hex = version.substr(a + 1, b - a - 1);
    // At most 16 hex digits fit a 64-bit number, so the stoull below can neither fail nor
    // overflow.
    if (hex.empty() || hex.size() > 16 || !std::all_of(hex.begin(), hex.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return;
    const uint64_t id = std::stoull(hex, nullptr, 16);
    const std::u16string who = Utf8ToUtf16(sender);
    // The same player can be listed in several channels, so the ID is entered in each. FNamesDiff
    // makes Update rebuild the visible list.
    for (size_t i = 0; i < FChannels.Count(); ++i) {
        TIRCChannel* c = FChannels.At(i);
        for (TIRCSteamData& d : c->FNamesSteam)
            if (d.Name == who) {
                d.SteamID = id;
                d.Status = 2;
                c->FNamesDiff = true;
            }
    }
}

// Used by /nick and after a refused nick. IRCName keeps the name as given, and the tag and
// character filter are applied only to what goes to the server.
void TIRCThread_2016::ApplyNick(const std::string& name) {
    IRCName = name;
    FSlyIrc->SetNick(IRCQVPTAG + RemoveBadUsernameChars(IRCName, false));
    FSlyIrc->SetUsername("");
    FSlyIrc->SetRealName("");
    FSlyIrc->SetPassword("");
    FSlyIrc->SetUserModes(UserModeBit(TUserMode::umInvisible));
    // Requests the names again, so that the list shows the new nick.
    if (TIRCChannel* c = FChannels.Current()) Send("NAMES " + c->FName);
}

// Handles one typed line: a private message when user is given, otherwise a text or slash command
// for the current channel. The line is echoed before it is examined, so commands appear in the tab
// too.
void TIRCThread_2016::Say(const std::string& typed, const std::string& user) {
    std::lock_guard<std::recursive_mutex> guard(FChannels.Lock());
    std::string text;
    for (size_t i = 0; i < typed.size(); ++i) {
        // The typed pair ^C or ^c becomes the single byte 3, which IRC clients use to start a
        // colour code.
        if (typed[i] == '^' && i + 1 < typed.size() &&
            (typed[i + 1] == 'C' || typed[i + 1] == 'c')) {
            text += '\3';
            ++i;
        } else {
            text += typed[i];
        }
    }
    TIRCChannel* current = FChannels.Current();
    if (current) UserTalk(current, user.empty() ? OwnNick() : user, text, !user.empty(), true);
    const std::string room = !user.empty() ? user : Utf16ToUtf8(CurrChanName);
    std::string out;
    if (!text.empty() && text[0] == '/') {
        const std::string rest = text.substr(1);
        const std::string word = Upper(rest);
        // The text after the command word and its space: "/me waves" has rest "me waves", and
        // after(3) gives "waves". Too short a rest gives an empty text instead of an exception.
        const auto after = [&](size_t n) {
            return rest.size() > n ? rest.substr(n) : std::string();
        };
        // Commands match by their beginning, so "/helpme" is also help. An unknown command matches
        // nothing, leaves out empty and is not sent to the room.
        if (StartsWith(word, "HELP")) {
            for (const char* line :
                 {"Commands", "  /clear - Clears irc log",
                  "  /nick [NEW NAME] - Changes your nick and multiplayer name",
                  "  /me [MESSAGE] - Displays your name then your message as an emote",
                  "  /myip - Displays your current IP and copies it to the clipboard",
                  "  /time - Displays your local time"})
                FChannels.AddLine(current, line, Col_STATUS);
        } else if (StartsWith(word, "MYIP")) {
            const std::string ip = GetMyIP();
            if (ip != "ERROR") {
                FChannels.AddLine(current, "Your IP is: " + ip, Col_STATUS);
                platform::SetClipboardText(ip);
            } else {
                FChannels.AddLine(current, "Error recieving IP from MasterServer", Col_ERROR);
            }
        } else if (StartsWith(word, "ME")) {
            const std::string action = after(3);
            out = "PRIVMSG " + room + " :" + kCtcp + "ACTION " + action + kCtcp;
            FChannels.AddLine(current,
                              "** " + Colour(Col_User_Text2) + IrcUserTag(OwnNick()) + " " +
                                  action + Colour(Col_Default) + " **",
                              Col_Default);
        } else if (StartsWith(word, "TOGGLESCREEN")) {
        } else if (StartsWith(word, "TIME")) {
            FChannels.AddLine(current, "Local Time: " + LocalTime(), Col_STATUS);
        } else if (StartsWith(word, "NICK")) {
            const std::string name = after(5);
            if (!name.empty()) ApplyNick(name);
        } else if (StartsWith(word, "CLEAR")) {
            if (current) current->FLines.clear();
            FChannels.RequestClear();
        } else if (StartsWith(word, "LEAVE")) {
            // For a room only PART is sent, and the tab goes when the server reports it. A tab
            // with another name has no such report to wait for and is removed at once.
            if (!room.empty() && std::strchr("#*+-", room[0])) {
                out = "PART " + room;
            } else {
                FChannels.Remove(FChannels.Find(room));
                FChannels.ChooseAfterRemoval();
                FChannels.RebuildTabs();
            }
        }
    } else if (!room.empty()) {
        out = "PRIVMSG " + room + " :" + text;
    }
    if (!out.empty()) Send(out);
}

// --- lifetime ---

void FreeIRCThread() {
    IRCThread.reset();
}

// The one place that creates or frees the chat to follow the wish. A script's destroy call
// therefore takes effect here and not in the middle of that call.
void UpdateIRCThread() {
    if (WantIRCThread && !IRCThread) IRCThread = std::make_unique<TIRCThread_2016>();
    if (IRCThread && !WantIRCThread) {
        FreeIRCThread();
        return;
    }
    if (IRCThread) IRCThread->Update();
}

namespace {

// An id the registry does not know becomes 0, which the chat treats as no widget.
int32_t ElementOrNone(lua_State* L, int index) {
    const int32_t id = LuaInt(L, index);
    return KGUI_Registry.GetElement(id) ? id : 0;
}

int L_irc_create(lua_State*) {
    WantIRCThread = true;
    return 0;
}

int L_irc_destroy(lua_State*) {
    WantIRCThread = false;
    return 0;
}

// The arguments come in pairs of text box and name list: 1 and 3 are the boxes, 2 and 4 the lists.
int L_irc_boxes(lua_State* L) {
    IRCTEXTBOX = {ElementOrNone(L, 1), ElementOrNone(L, 3)};
    IRCNAMELIST = {ElementOrNone(L, 2), ElementOrNone(L, 4)};
    if (IRCThread) {
        IRCThread->Channels().Bind(IRCTEXTBOX, IRCNAMELIST);
        // New widgets start without the chat's contents, and with an unchanged channel Update
        // would add only new lines, so a full refresh is requested.
        IRCThread->Channels().RequestUpdateAll();
    }
    return 0;
}

int L_irc_sendtext(lua_State* L) {
    const std::string text = LuaText(L, 1);
    // The second argument, the receiver of a private message, may be missing; lua_isstring also
    // accepts a number.
    if (!text.empty() && IRCThread) IRCThread->Say(text, lua_isstring(L, 2) ? LuaText(L, 2) : "");
    return 0;
}

} // namespace

void BindIRCChatLua() {
    SetLuaApiFunction("QV_IRC_CREATE", L_irc_create);
    SetLuaApiFunction("QV_IRC_DESTROY", L_irc_destroy);
    SetLuaApiFunction("QV_IRC_BOXES", L_irc_boxes);
    SetLuaApiFunction("QV_IRC_SENDTEXT", L_irc_sendtext);
}

void IRCChatFrame() {
    // The name is taken over only just before the chat is created. Doing it on each frame would
    // undo a nick changed by /nick or after a refusal.
    if (WantIRCThread && !IRCThread) IRCName = RemoveBadUsernameChars(ChosenMultiName(), false);
    UpdateIRCThread();
}

} // namespace kelm

// The running game's side of the lockstep; see lockstep.h.
#include "net/lockstep.h"

#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "core/startup/kelm_init.h"
#include "net/multi.h"
#include "net/online_services.h"
#include "net/wait_for.h"
#include "platform/clock.h"
#include "session/game_clock.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_hooks.h"

#include <string>

namespace kelm {

// Carries the host's ticks from the client to the game loop, one command at a time.
// MultiWaitForTick moves the commands of the current tick from the client's queue into Cmds, and
// MultiGetMsg drains Cmds from the front. The next wait throws when something is left there, so a
// tick's commands must be used up first. WaitTicks and LastOutOfTicks remember from wait to wait
// how often the queue ran dry, and ResetLockstep has to clear them before another game.
TTickList Cmds{"Cmds", 200};
int32_t WaitTicks = StartWaitTicks;
uint64_t LastOutOfTicks = 0;
int32_t MultiQTC = 0;
int32_t MultiQ = 0;
std::string MultiDebugString;
TLockstepHooks LockstepHooks;

namespace {

constexpr uint64_t kWaitLimitMs = 1000;
constexpr uint32_t kWaitStepMs = 50;
constexpr uint64_t kRunDryWindowMs = 30000;

// The host's pause as last handed to the game tick.
bool AppliedPause = false;
int32_t AppliedPauseTick = 0;

uint64_t Now() {
    return LockstepHooks.Clock ? LockstepHooks.Clock() : platform::GetTickCount64();
}

void Nap(uint32_t ms) {
    if (LockstepHooks.Sleep)
        LockstepHooks.Sleep(ms);
    else
        platform::Sleep(ms);
}

void RunLua(const std::string& statement) {
    if (LockstepHooks.RunLua) LockstepHooks.RunLua(statement);
}

// Pads to two characters: 7 gives "07", while 123 stays "123".
std::string AddZeros(int32_t n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// The host's pause reaches the game tick on the main thread: from the announced tick on the
// tick stops; a resume releases it at once.
void ApplyHostPause(const TMulti& m) {
    int32_t from = 0;
    const bool on = m.HostPauseTick(from);
    // A pause announced again for another tick is applied anew; an unchanged state leaves the
    // tick's variables alone.
    if (on == AppliedPause && (!on || from == AppliedPauseTick)) return;
    AppliedPause = on;
    AppliedPauseTick = from;
    if (on) {
        MultiPausedTicks = from;
        // With a pause from tick 120 and the game at 118, just the tick is recorded here.
        if (from <= tick) MultiPaused = true;
    } else {
        MultiPaused = false;
        MultiPausedTicks = 0;
    }
}

} // namespace

// Every leading digit is cut, so an order's own text has to begin with another character. A
// message of digits alone becomes empty, which SendGameString refuses.
void MultiAddMsg(TMulti& client, const std::string& message) {
    size_t n = 0;
    while (n < message.size() && message[n] >= '0' && message[n] <= '9')
        ++n;
    client.SendGameString(message.substr(n));
}

bool MultiGetMsg(std::string& message, size_t max_length) {
    if (Cmds.Count() == 0) return false;
    // The reference points into the list, so the text is copied out before Delete removes the
    // item.
    const TTickListItem& item = *Cmds.GetItem(0);
    message = item.MsgLen > 0 ? ("000000" + std::string(item.Text())).substr(0, max_length) : "";
    Cmds.Delete(0);
    return true;
}

bool MultiWaitForTick(TMulti& m) {
    ApplyHostPause(m);
    // A silent player, a lost host or an ended mission refuses the tick without any waiting.
    if (m.WaitingForPlayers() || m.HostLost() || end_of_mission != 0) return false;
    if (Cmds.Count() > 0) throw Exception("Multiplayer: CmdsCount>0 in MultiWaitForTick");
    const uint64_t start = Now();
    bool ranDry = false;
    bool result = false;
    while (!MultiPaused) {
        const int32_t ahead = m.MoveTickCommands(tick, Cmds);
        if (ahead >= 0)
            throw Exception("Multiplayer: Expected tick " + std::to_string(tick) +
                            ", queue contains tick " + std::to_string(ahead));
        // A tick without orders still brings one empty item, so an empty Cmds means that the tick
        // has not arrived.
        if (Cmds.Count() > 0) {
            // After running dry, let the buffer fill up again before going on.
            if (ranDry)
                while (m.QueuedCommands() + Cmds.Count() < WaitTicks &&
                       Now() - start <= kWaitLimitMs)
                    Nap(kWaitStepMs);
            result = true;
            break;
        }
        // Counted once per wait. Running dry at 100000 ms and again at 120000 ms lies within the
        // 30000 ms window, so WaitTicks goes from 5 to 6.
        if (!ranDry) {
            ranDry = true;
            const uint64_t now = Now();
            if (LastOutOfTicks > 0 && WaitTicks < MaxWaitTicks &&
                now - LastOutOfTicks < kRunDryWindowMs)
                ++WaitTicks;
            LastOutOfTicks = now;
        }
        if (Now() - start > kWaitLimitMs) break;
        Nap(kWaitStepMs);
    }
    MultiQTC = m.QueuedTicks();
    if (ConnLostForm) ConnLostForm->Hide();
    RunLua("FROMQV_MULTIPLAYER_WAITFOR_HIDE();");
    MultiQ = m.QueuedCommands();
    // Taken again after the wait, so that the window to the next dry run starts when this one
    // ended.
    if (ranDry) LastOutOfTicks = Now();
    if (!DisableFpsCounter)
        MultiDebugString =
            " TickQueue: " + AddZeros(MultiQ) + ", CmdsToSend: " + AddZeros(m.OwnPending());
    return result;
}

void MultiAddMsgHook(const std::string& message) {
    if (Multi) MultiAddMsg(*Multi, message);
}

bool MultiWaitForTickHook() {
    return Multi && MultiWaitForTick(*Multi);
}

void MultiLeaveGame() {
    bool league = false;
    if (Multi) {
        league = Multi->LeagueGame();
        Multi->LeaveServer([](uint32_t ms) { Nap(ms); });
    }
    const bool won = end_of_mission == 11;
    const bool syncLost = chybnymultiplayercrc != nullptr;
    if (league) {
        std::string reply;
        ClanbaseSendWinLoose_KeepTrying(won ? 1 : 2, false, syncLost, reply, "");
        if (reply != "OK" && LockstepHooks.PendingError)
            LockstepHooks.PendingError("CLANBASE ERROR RETURNED: " + reply);
    }
    SendWinLose(won ? 1 : 2, syncLost, "");
    if (LockstepHooks.ShowDebrief) LockstepHooks.ShowDebrief(syncLost, end_of_mission);
}

void ResetLockstep() {
    Cmds.Clear();
    WaitTicks = StartWaitTicks;
    LastOutOfTicks = 0;
    MultiQTC = MultiQ = 0;
    MultiDebugString.clear();
    // A pause left over here with the same tick would make ApplyHostPause take the new game's
    // pause for an old one.
    AppliedPause = false;
    AppliedPauseTick = 0;
}

bool MultiGetMsgHook(std::string& message) {
    return MultiGetMsg(message);
}

} // namespace kelm

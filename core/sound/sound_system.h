// The sound system of effects and speech. The game's threads never touch a sound buffer: every
// operation (play, stop, move, volume, pause) becomes a request record appended to the request
// list and signalled to the mixer thread (sfx_thread.h), which alone owns the playing channels.
// A started sound gets its id at once, before the thread has seen the request, so callers can
// stop, move or query it later; ids are 1, 2, 3 ... and never reused. Without a running mixer
// thread, dialogue sounds are still "played" silently for their exact length, so that scripts
// waiting for speech keep their timing.
//
// Locks: SfxMutex guards the request list and is held for one append or one removal;
// KanalyMutex guards the membership of Kanaly and all of Pripravovane. The two are never held
// together. PoslID and the simulated lists belong to the main thread; the listener position,
// the master volume, the mirror switch, the fade step and the clear request are single values
// the thread reads without a lock.
#pragma once

#include "core/diag/thread_errors.h"
#include "platform/audio.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelm {

namespace platform {
class Window;
}

class TSfxThread;
struct TKanal;

// Request kinds (`Akce`).
enum : int32_t {
    SFX_PLAY = 0,
    SFX_STOP = 1,
    SFX_MOVE = 2,
    SFX_END_LOOP = 3,
    SFX_STOP_ALL = 4,
    SFX_VOLUME = 5,
    SFX_FADE_OUT_FACTOR = 6,
    SFX_PAUSE = 7,
};

// One request; made by the poster, freed by the mixer thread after handling.
struct TSfxPozadavek {
    std::string WavJm; // at most 255 characters (kind 0)
    bool Looped = false;
    bool Zahodit = false;
    int32_t Akce = 0;
    int32_t PozX = 0; // map pixels / 10 (kinds 0 and 2)
    int32_t PozY = 0;
    int32_t ID = 0;
    int32_t* VyslDotazu = nullptr;
    int32_t Hlasitost = 0; // hundredths of a decibel (kinds 0 and 5)
    bool FadeIn = false;
    bool HasPosition = false;
    int32_t FadeOutFactor = 0; // kind 6
};

// The two auto-reset events the mixer thread waits on: the shutdown request and "a request was
// appended". Both signalled: the shutdown wins.
class TSfxEvents {
public:
    enum class Woken { Shutdown, Request, TimedOut };
    void SetShutdownReq();
    void SetSfxReq();
    Woken Wait(int timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool shutdownReq_ = false;
    bool sfxReq_ = false;
};

class TSoundSystem {
public:
    // Quality 1..4 divides the output rate of 44100 Hz (a value outside is taken as its nearer
    // end).
    explicit TSoundSystem(int32_t Quality = 1);
    // Destroy: with a device, switches the thread off and releases the device; requests still
    // queued are dropped unhandled.
    ~TSoundSystem();
    TSoundSystem(const TSoundSystem&) = delete;
    TSoundSystem& operator=(const TSoundSystem&) = delete;

    // Opens the device; any failure leaves the system without a device (and so without a
    // thread). Nothing when the device is already open.
    void Init();

    bool SfxEnabled() const { return FSfxEnabled; }
    // Starts or stops the mixer thread (see sound_system.cpp for the bounded waits).
    void SetSfxEnabled(bool Value);

    // Positioned (map pixels / 10) and unpositioned sounds. The id, 0 when nothing was started,
    // -1 when the position lies outside -1000..1000.
    int32_t PlayXY(const std::string& Jm, int32_t X, int32_t Y, bool Loop, int32_t Hlasitost,
                   bool FadeIn);
    int32_t Play(const std::string& Jm, bool Loop, int32_t Hlasitost, bool FadeIn);
    int32_t PlayInternal(const std::string& Jm, bool HasPosition, int32_t X, int32_t Y, bool Loop,
                         int32_t Hlasitost, bool FadeIn);

    void Stop(int32_t ID, bool ReservedParam = false);
    void StopLoop(int32_t ID);
    void Pause(int32_t ID);
    void SetFadeOutFactor(int32_t ID, int32_t Factor);
    void ZmenaPoz(int32_t ID, int32_t X, int32_t Y);
    void ZmenaHlasitosti(int32_t ID, int32_t Hlasitost);
    // Ends every sound; waits at most about a second for the channels to go.
    void StopAll();
    int32_t SimulateSound(int32_t Delay);
    bool Playing(int32_t ID);
    bool HasSounds();

    // Asks the mixer thread to drop every channel and waits until it has (the mod switch). Gives
    // up when the thread has died or does not answer within `timeoutMs`; true when done.
    bool ClearAllNow(int timeoutMs = 2000);
    // The running mixer thread has ended by itself (an error).
    bool ThreadDied() const;

    std::atomic<int32_t> SfxVolume{0}; // FSfxVolume
    bool FSfxEnabled = false;
    int32_t FQuality = 1;
    // The mixer thread sleeps a little more after a wait that timed out.
    bool AdditionalSleep = false;
    std::unique_ptr<platform::AudioDevice> IDS;
    std::unique_ptr<TSfxThread> SThr;
    std::unique_ptr<TSfxEvents> SfxEvents; // SfxShutdownReq and SfxReq; none before Init
    std::mutex SfxMutex;
    std::mutex KanalyMutex;
    std::deque<std::unique_ptr<TSfxPozadavek>> SfxFronta;
    std::unique_ptr<platform::AudioPrimaryBuffer> IDSPrim;
    platform::Window* DSHW = nullptr;
    std::atomic<bool> PrehodKanaly{false};
    std::atomic<bool> ClearSoundNow{false};
    // Tests: the mixer thread object runs no thread of its own; the test runs each cycle.
    bool ManualCycles = false;
    // Tests: called by the mixer thread before it opens a sound, to make a cycle fail.
    std::function<void(const std::string& name)> OpenProbe;

private:
    void Post(int32_t Akce, int32_t ID, const TSfxPozadavek& fields);
    bool ForgetSimulated(int32_t ID);
    int32_t NextID();
};

// Globals of the sound unit.
extern std::unique_ptr<TSoundSystem> Sound;
extern int32_t PoslID;
extern std::vector<int32_t> Pripravovane;
extern std::vector<std::unique_ptr<TKanal>> Kanaly;
extern std::vector<int32_t> SimulovaneID;
extern std::vector<uint32_t> SimulovaneTime;
extern std::atomic<int32_t> PlochaStredX;
extern std::atomic<int32_t> PlochaStredY;
extern std::atomic<int32_t> FadeDiff;
extern int32_t SfxBufSize;
extern std::atomic<int32_t> PocetZvuku;
// The mixer thread's error text, raised by the main loop as "Sound thread error:  " + text.
extern TThreadErrorText ExtrnExceptionSound;

constexpr int32_t NO_LISTENER = -9999;
constexpr int32_t SFX_BUF_SIZE = 325760;

// Registers ExtrnExceptionSound with the main loop's error check.
void RegisterSoundThreadError();
// The shared short pause of worker loops (1 ms).
void MySleep();

} // namespace kelm

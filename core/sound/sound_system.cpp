// The sound system object and its requests; see sound_system.h.
#include "core/sound/sound_system.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/wav_file.h"
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/sound/sfx_thread.h"
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace kelm {

std::unique_ptr<TSoundSystem> Sound;
int32_t PoslID = 0;
std::vector<int32_t> Pripravovane;
std::vector<std::unique_ptr<TKanal>> Kanaly;
std::vector<int32_t> SimulovaneID;
std::vector<uint32_t> SimulovaneTime;
std::atomic<int32_t> PlochaStredX{0};
std::atomic<int32_t> PlochaStredY{0};
std::atomic<int32_t> FadeDiff{0};
int32_t SfxBufSize = 0;
std::atomic<int32_t> PocetZvuku{0};
TThreadErrorText ExtrnExceptionSound;

namespace {

// A mixer thread asked to end that has not ended after this long is taken for hung: the game
// goes on without it rather than wait for ever.
constexpr int kThreadEndMs = 5000;
constexpr int kStopAllChecks = 100;
constexpr int kStopAllCheckMs = 10;

uint32_t IDSPrimRate(const platform::AudioPrimaryBuffer& primary) {
    return primary.Format().SamplesPerSec;
}

} // namespace

void RegisterSoundThreadError() {
    RegisterThreadErrorSlot("Sound thread", "Sound thread error:  ", &ExtrnExceptionSound);
}

void MySleep() {
    platform::Sleep(1);
}

// TSfxEvents

void TSfxEvents::SetShutdownReq() {
    {
        std::lock_guard lock(mutex_);
        shutdownReq_ = true;
    }
    cv_.notify_all();
}

void TSfxEvents::SetSfxReq() {
    {
        std::lock_guard lock(mutex_);
        sfxReq_ = true;
    }
    cv_.notify_all();
}

TSfxEvents::Woken TSfxEvents::Wait(int timeoutMs) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                 [&] { return shutdownReq_ || sfxReq_; });
    if (shutdownReq_) {
        shutdownReq_ = false;
        return Woken::Shutdown;
    }
    if (sfxReq_) {
        sfxReq_ = false;
        return Woken::Request;
    }
    return Woken::TimedOut;
}

// TSoundSystem

TSoundSystem::TSoundSystem(int32_t Quality) : FQuality(std::clamp(Quality, 1, 4)) {}

TSoundSystem::~TSoundSystem() {
    if (IDS) SetSfxEnabled(false);
    // Channels a dead thread left behind go before the device and the archives they read.
    if (SThr && SThr->Finished()) {
        SThr.reset();
        std::lock_guard lock(KanalyMutex);
        Kanaly.clear();
        Pripravovane.clear();
    }
    IDSPrim.reset();
    IDS.reset();
    SfxFronta.clear();
}

void TSoundSystem::Init() {
    if (IDS) return;
    auto device = platform::OpenAudioDevice();
    if (!device) return;
    // The cooperative level of the window has no counterpart: the output is shared with the
    // rest of the desktop by the sound server.
    auto primary = device->CreatePrimaryBuffer();
    if (!primary) return;
    platform::PcmFormat format;
    format.FormatTag = 1;
    format.Channels = 2;
    format.BitsPerSample = 16;
    format.SamplesPerSec = uint32_t(44100 / FQuality);
    if (primary->SetFormat(format) != platform::AudioResult::Ok)
        DebugLog(LOG_DX, "Sound: the output format was refused");
    DebugLog(LOG_DX, "Sound: output open, " + std::to_string(IDSPrimRate(*primary)) + " Hz");
    IDS = std::move(device);
    IDSPrim = std::move(primary);
    SfxEvents = std::make_unique<TSfxEvents>();
    SfxFronta.clear();
}

void TSoundSystem::SetSfxEnabled(bool Value) {
    if (Value == FSfxEnabled) return;
    FSfxEnabled = Value;
    if (!SfxEvents) return;
    if (Value) {
        SThr = std::make_unique<TSfxThread>(*this);
        return;
    }
    if (!SThr) return;
    SfxEvents->SetShutdownReq();
    if (!SThr->WaitFor(kThreadEndMs)) {
        // Hung: it may still hold our lists, so it is left to the process's end.
        DebugLog(LOG_DX, "Sound thread did not end; left behind");
        (void)SThr.release();
        return;
    }
    const bool died = SThr->Failed();
    SThr.reset();
    if (died) {
        // Ended by an error: its channels are still listed and still read the archives.
        std::lock_guard lock(KanalyMutex);
        Kanaly.clear();
        Pripravovane.clear();
    }
}

int32_t TSoundSystem::NextID() {
    int32_t next = 0;
    if (__builtin_add_overflow(PoslID, 1, &next)) throw Exception("Integer overflow");
    PoslID = next;
    return next;
}

int32_t TSoundSystem::PlayXY(const std::string& Jm, int32_t X, int32_t Y, bool Loop,
                             int32_t Hlasitost, bool FadeIn) {
    return PlayInternal(Jm, true, X, Y, Loop, Hlasitost, FadeIn);
}

int32_t TSoundSystem::Play(const std::string& Jm, bool Loop, int32_t Hlasitost, bool FadeIn) {
    return PlayInternal(Jm, false, 0, 0, Loop, Hlasitost, FadeIn);
}

int32_t TSoundSystem::PlayInternal(const std::string& Jm, bool HasPosition, int32_t X, int32_t Y,
                                   bool Loop, int32_t Hlasitost, bool FadeIn) {
    if (X < -1000 || X > 1000 || Y < -1000 || Y > 1000) return -1;
    const std::string name = Jm.substr(0, 255);
    if (SThr) {
        auto request = std::make_unique<TSfxPozadavek>();
        request->Akce = SFX_PLAY;
        request->WavJm = name;
        request->PozX = X;
        request->PozY = Y;
        request->Hlasitost = Hlasitost;
        request->HasPosition = HasPosition;
        request->Looped = Loop;
        request->FadeIn = FadeIn;
        request->Zahodit = false;
        const int32_t id = NextID();
        request->ID = id;
        {
            std::lock_guard lock(KanalyMutex);
            Pripravovane.push_back(id);
        }
        {
            std::lock_guard lock(SfxMutex);
            SfxFronta.push_back(std::move(request));
        }
        SfxEvents->SetSfxReq();
        return id;
    }
    // No thread: only speech is "played", silently, for its true length.
    if (LowerCase(name).find("dialogs\\") == std::string::npos) return 0;
    std::unique_ptr<TWavFile> wav;
    if (SoundPak) wav = SoundPak->OpenWav(name, false);
    if (!wav && UseMod && SoundPak_Dir) wav = SoundPak_Dir->OpenWav(name, false);
    if (!wav) return 0;
    // A file that claims no bytes per second has no length to wait for; one that claims a length
    // beyond the 32-bit milliseconds waits that long.
    int32_t duration = 0;
    if (wav->WF.nAvgBytesPerSec > 0)
        duration = int32_t(
            std::min(std::nearbyint(double(wav->DataSize) / wav->WF.nAvgBytesPerSec * 1000.0),
                     double(INT32_MAX)));
    wav.reset();
    return SimulateSound(duration);
}

bool TSoundSystem::ForgetSimulated(int32_t ID) {
    auto it = std::find(SimulovaneID.begin(), SimulovaneID.end(), ID);
    if (it == SimulovaneID.end()) return false;
    const auto index = it - SimulovaneID.begin();
    SimulovaneID.erase(it);
    SimulovaneTime.erase(SimulovaneTime.begin() + index);
    return true;
}

void TSoundSystem::Post(int32_t Akce, int32_t ID, const TSfxPozadavek& fields) {
    if (!SThr) return;
    auto request = std::make_unique<TSfxPozadavek>(fields);
    request->Akce = Akce;
    request->ID = ID;
    {
        std::lock_guard lock(SfxMutex);
        SfxFronta.push_back(std::move(request));
    }
    SfxEvents->SetSfxReq();
}

void TSoundSystem::Stop(int32_t ID, bool ReservedParam) {
    if (ForgetSimulated(ID)) return;
    Post(ReservedParam ? SFX_END_LOOP : SFX_STOP, ID, {});
}

void TSoundSystem::StopLoop(int32_t ID) {
    Stop(ID, true);
}

void TSoundSystem::Pause(int32_t ID) {
    if (ForgetSimulated(ID)) return;
    Post(SFX_PAUSE, ID, {});
}

void TSoundSystem::SetFadeOutFactor(int32_t ID, int32_t Factor) {
    TSfxPozadavek r;
    r.FadeOutFactor = Factor;
    Post(SFX_FADE_OUT_FACTOR, ID, r);
}

void TSoundSystem::ZmenaPoz(int32_t ID, int32_t X, int32_t Y) {
    TSfxPozadavek r;
    r.PozX = X;
    r.PozY = Y;
    Post(SFX_MOVE, ID, r);
}

void TSoundSystem::ZmenaHlasitosti(int32_t ID, int32_t Hlasitost) {
    TSfxPozadavek r;
    r.Hlasitost = Hlasitost;
    Post(SFX_VOLUME, ID, r);
}

void TSoundSystem::StopAll() {
    SimulovaneID.clear();
    SimulovaneTime.clear();
    if (!SThr) return;
    Post(SFX_STOP_ALL, -1, {});
    for (int i = 0; i < kStopAllChecks && HasSounds(); ++i) {
        if (ManualCycles)
            SThr->Cycle(0);
        else
            platform::Sleep(kStopAllCheckMs);
    }
}

int32_t TSoundSystem::SimulateSound(int32_t Delay) {
    const int32_t id = NextID();
    SimulovaneID.push_back(id);
    SimulovaneTime.push_back(platform::GetTickCount() + uint32_t(std::max(Delay, 0)));
    return id;
}

bool TSoundSystem::Playing(int32_t ID) {
    auto it = std::find(SimulovaneID.begin(), SimulovaneID.end(), ID);
    if (it != SimulovaneID.end()) {
        const auto index = size_t(it - SimulovaneID.begin());
        // Tick counts wrap: the end lies ahead while the difference is not negative.
        if (int32_t(SimulovaneTime[index] - platform::GetTickCount()) >= 0) return true;
        ForgetSimulated(ID);
        return false;
    }
    if (!SThr) return false;
    std::lock_guard lock(KanalyMutex);
    if (std::find(Pripravovane.begin(), Pripravovane.end(), ID) != Pripravovane.end()) return true;
    return std::any_of(Kanaly.begin(), Kanaly.end(), [&](const auto& k) { return k->ID == ID; });
}

bool TSoundSystem::HasSounds() {
    if (!SThr) return false;
    std::lock_guard lock(KanalyMutex);
    return !Kanaly.empty();
}

bool TSoundSystem::ThreadDied() const {
    return SThr && SThr->Finished();
}

bool TSoundSystem::ClearAllNow(int timeoutMs) {
    if (!SThr || SThr->Finished()) {
        // Nobody would answer: a dead thread's channels are freed here, since they read the
        // archives about to be replaced.
        if (SThr) SThr->WaitFor(0);
        std::lock_guard lock(KanalyMutex);
        Kanaly.clear();
        Pripravovane.clear();
        ClearSoundNow = false;
        return !SThr;
    }
    ClearSoundNow = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (ClearSoundNow) {
        if (SThr->Finished() || std::chrono::steady_clock::now() >= deadline) {
            ClearSoundNow = false;
            DebugLog(LOG_DX, "Sound thread did not clear its channels");
            return false;
        }
        // The hand-over waits without sleeping: the answer comes within one cycle.
        if (ManualCycles)
            SThr->Cycle(0);
        else
            std::this_thread::yield();
    }
    return true;
}

} // namespace kelm

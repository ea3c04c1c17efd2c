// The mixer thread; see sfx_thread.h.
#include "core/sound/sfx_thread.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/pak_vfs.h"
#include "core/diag/debug_log.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace kelm {

namespace {

// Runs the mixer in cycles: wait for an event, drain the owner's request queue, update the
// channels in Kanaly, then free those that have stopped. HandleRequest sends a play request to
// NovyZvuk, which opens the samples and builds the output buffer; most other requests just set
// fields that UpdateChannel acts on later in the same cycle. SfxMutex guards the queue, and
// KanalyMutex is held whenever Kanaly gains or loses a channel, but not for changes inside one.
// checkpoint_ is stored along the way, so an exception's text shows how far the cycle had got.
constexpr int kCycleWaitMs = 100;

// Callers add in 64 bits and saturate here, so repeated fade steps stop at the type's limit
// instead of wrapping round to a loud value.
int32_t ClampToInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The sample bytes the stream can really deliver: a header may claim more than its file holds,
// and nothing is allocated for bytes that are not there.
int32_t PlayableDataSize(TWavFile& wav) {
    int64_t stored = wav.PakObj->VFS->GetFileSize(wav.FH) - wav.DataStart;
    stored = std::max<int64_t>(stored, 0);
    int64_t limit = stored;
    // 518 * 4 is 2072, a little over 2048, so this bound never cuts samples off a complete block.
    if (wav.IsComp) {
        // Every stored block of 518 bytes gives 2048 bytes of samples.
        limit = std::min<int64_t>(stored, std::max(wav.CompDataSize, 0)) * 4;
    }
    return int32_t(std::clamp<int64_t>(wav.DataSize, 0, limit));
}

platform::PcmFormat FormatOf(const TWaveFormat& wf) {
    platform::PcmFormat f;
    f.FormatTag = wf.wFormatTag;
    f.Channels = wf.nChannels;
    f.SamplesPerSec = wf.nSamplesPerSec;
    f.BitsPerSample = wf.wBitsPerSample;
    return f;
}

} // namespace

// The thread starts in the body, not in the initialiser list, because unplayable_ is declared
// after thread_ and must exist before the first cycle uses it.
TSfxThread::TSfxThread(TSoundSystem& owner) : owner_(owner), useMod_(UseMod) {
    if (!owner_.ManualCycles) thread_ = std::thread([this] { Execute(); });
}

// The join has no time limit. After a successful WaitFor, or with cycles run by hand, nothing is
// left to join.
TSfxThread::~TSfxThread() {
    if (thread_.joinable()) thread_.join();
}

// The thread takes over both stacks before its first cycle, since NovyZvuk opens sounds from them.
// Cycle turns a std::exception into false, so SoundPak2 is given up after a failed cycle too.
void TSfxThread::Execute() {
    if (SoundPak2) SoundPak2->SetNewOwnerThread();
    if (SoundPak_Dir2) SoundPak_Dir2->SetNewOwnerThread();
    while (Cycle(kCycleWaitMs)) {
    }
    if (SoundPak2) SoundPak2->SetNewOwnerThread(std::thread::id());
}

// A timeout leaves the thread joinable, so the call can be repeated. Once joined, a further call
// takes the first branch and returns true without running a cycle.
bool TSfxThread::WaitFor(int timeoutMs) {
    if (!thread_.joinable()) {
        // Cycles run by hand: one cycle takes the shutdown request.
        if (!finished_) Cycle(0);
        return finished_;
    }
    const uint64_t start = platform::GetTickCount64();
    while (!finished_ && platform::GetTickCount64() - start < uint64_t(std::max(timeoutMs, 0)))
        platform::Sleep(1);
    if (!finished_) return false;
    // finished_ is set inside the last Cycle; the join also waits for the rest of Execute.
    thread_.join();
    return true;
}

bool TSfxThread::Cycle(int waitMs) {
    if (finished_) return false;
    bool leave = false;
    try {
        CycleBody(waitMs, leave);
    } catch (const std::exception& e) {
        // The checkpoint is the last one passed, perhaps in a caller: a read that throws in Refill
        // reports 382, set in UpdateChannel.
        ExtrnExceptionSound.Set("ERROR CODE: " + std::to_string(checkpoint_) + " : " + e.what());
        // The text and failed_ are stored before finished_, so a thread that sees Finished() can
        // rely on both.
        failed_ = true;
        leave = true;
    }
    if (leave) finished_ = true;
    return !leave;
}

void TSfxThread::CycleBody(int waitMs, bool& leave) {
    checkpoint_ = 300;
    PocetZvuku = int32_t(Kanaly.size());
    const TSfxEvents::Woken woken = owner_.SfxEvents->Wait(waitMs);
    if (woken == TSfxEvents::Woken::TimedOut && owner_.AdditionalSleep) MySleep();
    // Leaves without draining: requests still in SfxFronta stay there for a later thread.
    if (woken == TSfxEvents::Woken::Shutdown) {
        Shutdown();
        leave = true;
        return;
    }
    if (woken == TSfxEvents::Woken::Request) {
        // One wake-up may stand for several requests, so the loop runs until the queue is empty.
        // The lock covers just the removal, leaving other threads free to queue while a file is
        // opened.
        for (;;) {
            checkpoint_ = 310;
            std::unique_ptr<TSfxPozadavek> request;
            size_t count = 0;
            {
                std::lock_guard lock(owner_.SfxMutex);
                checkpoint_ = 312;
                count = owner_.SfxFronta.size();
                if (count > 0) {
                    checkpoint_ = 314;
                    request = std::move(owner_.SfxFronta.front());
                    checkpoint_ = 316;
                    owner_.SfxFronta.pop_front();
                    checkpoint_ = 318;
                }
                checkpoint_ = 320;
            }
            if (count == 0) break;
            checkpoint_ = 330;
            HandleRequest(std::move(request));
        }
    }
    checkpoint_ = 370;
    // Counted after the drain, so channels started in this cycle are updated too. A new stream
    // depends on that: its first Refill starts it, and FreeFinished would otherwise drop it as not
    // playing.
    const size_t n = Kanaly.size();
    for (size_t i = 0; i < n && i < Kanaly.size(); ++i) {
        checkpoint_ = 372;
        UpdateChannel(*Kanaly[i]);
    }
    checkpoint_ = 390;
    FreeFinished();
    checkpoint_ = 410;
}

void TSfxThread::Shutdown() {
    checkpoint_ = 412;
    std::lock_guard lock(owner_.KanalyMutex);
    checkpoint_ = 414;
    for (auto& k : Kanaly) {
        checkpoint_ = 416;
        if (k->IDSKanal) k->IDSKanal->Stop();
        k->IDSKanal.reset();
        k->WavFile.reset();
        checkpoint_ = 418;
    }
    Kanaly.clear();
    Pripravovane.clear();
    checkpoint_ = 430;
    checkpoint_ = 434;
}

void TSfxThread::HandleRequest(std::unique_ptr<TSfxPozadavek> request) {
    switch (request->Akce) {
    case SFX_PLAY: {
        checkpoint_ = 340;
        std::unique_ptr<TKanal> channel;
        // Opening and reading the file happens before KanalyMutex is taken, so threads that need
        // the list do not wait for it.
        const bool started = NovyZvuk(*request, channel);
        checkpoint_ = 342;
        std::lock_guard lock(owner_.KanalyMutex);
        checkpoint_ = 344;
        if (started) {
            channel->IsPaused = false;
            Kanaly.push_back(std::move(channel));
        }
        checkpoint_ = 346;
        // Done under the same lock as the push_back, so another thread holding the lock cannot
        // find a started sound in neither list. A sound that failed to start just leaves
        // Pripravovane.
        auto it = std::find(Pripravovane.begin(), Pripravovane.end(), request->ID);
        if (it != Pripravovane.end()) Pripravovane.erase(it);
        checkpoint_ = 348;
        break;
    }
    case SFX_STOP_ALL:
        for (auto& k : Kanaly) {
            // UpdateChannel does the stopping later in this cycle. IsPaused must be cleared
            // because FreeFinished spares paused channels.
            k->Konec2 = true;
            k->IsPaused = false;
        }
        break;
    case SFX_STOP:
    case SFX_MOVE:
    case SFX_END_LOOP:
    case SFX_VOLUME:
    case SFX_FADE_OUT_FACTOR:
    case SFX_PAUSE:
        checkpoint_ = 360;
        // An ID with no channel, such as a sound that has already ended, is ignored.
        for (auto& k : Kanaly) {
            checkpoint_ = 362;
            if (k->ID == request->ID) {
                ApplyToChannel(*k, *request);
                break;
            }
        }
        break;
    default:
        break;
    }
    if (request->Akce == SFX_PLAY) checkpoint_ = 350;
}

void TSfxThread::ApplyToChannel(TKanal& k, const TSfxPozadavek& r) {
    switch (r.Akce) {
    case SFX_STOP:
        k.Konec2 = true;
        k.IsPaused = false;
        break;
    case SFX_MOVE:
        k.PX = r.PozX;
        k.PY = r.PozY;
        break;
    case SFX_END_LOOP:
        // With HasMarkers cleared, Refill takes its plain branch and reads on from DataPos; what
        // the ring already holds is still played first.
        if (k.OneMarker)
            k.FadeOut = true;
        else if (k.HasMarkers)
            k.HasMarkers = false; // leaves the loop and plays on to the end of the data
        else
            k.FadeOut = true;
        break;
    case SFX_VOLUME:
        k.Hlasitost = r.Hlasitost;
        break;
    case SFX_FADE_OUT_FACTOR:
        // Sets the size of the fade step; it does not start a fade.
        k.FadeDiff = r.FadeOutFactor;
        break;
    case SFX_PAUSE:
        // The request is a toggle: a playing channel is stopped with its position kept, a paused
        // one resumes from there. A channel in neither state is left alone.
        k.Status = k.IDSKanal->GetStatus();
        if (k.Status & platform::BUFFER_PLAYING) {
            k.IDSKanal->GetCurrentPosition(k.LastPosR, k.LastPosW);
            k.IDSKanal->Stop();
            k.IsPaused = true;
        } else if (k.IsPaused) {
            k.IDSKanal->SetCurrentPosition(k.LastPosR);
            k.IDSKanal->Play(k.Looped && k.PlayLooping);
            k.IsPaused = false;
        }
        break;
    default:
        break;
    }
}

void TSfxThread::UpdateChannel(TKanal& k) {
    checkpoint_ = 374;
    // Fades move one step per cycle, so requests that wake the thread early speed them up. With a
    // step of 1000 a fade-out from 0 passes -5000, which is not yet below the limit, and ends at
    // -6000 in the sixth cycle. A fade-out takes precedence over an unfinished fade-in and
    // continues from its level.
    if (k.FadeOut) {
        k.Hlasitost2 = ClampToInt32(int64_t(k.Hlasitost2) - k.FadeDiff);
        if (k.Hlasitost2 < -5000) k.Konec2 = true;
    } else if (k.FadeIn) {
        k.Hlasitost2 = ClampToInt32(int64_t(k.Hlasitost2) + FadeDiff);
        if (k.Hlasitost2 >= 0) {
            k.Hlasitost2 = 0;
            k.FadeIn = false;
        }
    }
    // The stopped buffer is freed by FreeFinished at the end of this same cycle.
    if (k.Konec2) {
        k.IDSKanal->Stop();
        k.Konec = true;
        k.IsPaused = false;
        return;
    }
    checkpoint_ = 380;
    AktualizujKanal(k);
    // A whole sound has all its data in the buffer and its WavFile is already gone, so it must not
    // reach Refill.
    if (k.Looped) return;
    checkpoint_ = 382;
    uint32_t play = 0, write = 0;
    k.IDSKanal->GetCurrentPosition(play, write);
    const uint32_t half = uint32_t(k.BufSize / 2);
    // The half not being played is refilled, and PoslH ensures this happens once per pass. With a
    // BufSize of 88200, a play position of 50000 and PoslH 0, bytes 0 to 44099 are filled and
    // PoslH becomes 1.
    if (play < half && k.PoslH == 1) {
        k.PoslH = 0;
        Refill(k, half, half);
    } else if (play >= half && k.PoslH == 0) {
        k.PoslH = 1;
        Refill(k, 0, half);
    }
}

void TSfxThread::Refill(TKanal& k, uint32_t start, uint32_t length) {
    // Konec was set by the previous refill, which found no data left and wrote silence. By now the
    // half with the last samples has played out, so stopping cuts nothing off.
    if (k.Konec) {
        k.IDSKanal->Stop();
        k.IsPaused = false;
        return;
    }
    platform::AudioBuffer::Region region;
    if (k.IDSKanal->Lock(start, length, region) == platform::AudioResult::Ok) {
        // Silence goes in first, so a short last piece of data is followed by silence rather than
        // by old samples.
        std::memset(region.Ptr1, k.ZeroValue, region.Len1);
        if (region.Ptr2) std::memset(region.Ptr2, k.ZeroValue, region.Len2);
        // A half never wraps past the buffer's end, so the first part is the whole region.
        uint8_t* dest = region.Ptr1;
        const int32_t regionLen = int32_t(region.Len1);
        if (k.HasMarkers) {
            int32_t remaining = regionLen;
            int32_t filled = 0;
            // With markers 1000 and 5000, DataPos 4000 and a region of 6000, the pieces are 1000,
            // 4000 and 1000 bytes, leaving DataPos at 2000. NovyZvuk admits only Marker1 <
            // Marker2, so n is positive after the jump back and the loop ends. DataPos starts at
            // 0, so any lead-in before Marker1 plays once.
            while (remaining > 0) {
                int32_t n = std::min(k.Marker2 - k.DataPos, remaining);
                if (n <= 0) {
                    k.DataPos = k.Marker1;
                    k.WavFile->Seek(k.Marker1);
                    n = std::min(k.Marker2 - k.DataPos, remaining);
                }
                // Past the end of the data nothing is read and the region stays silent.
                k.WavFile->GetData(dest + filled, n);
                k.DataPos += n;
                remaining -= n;
                filled += n;
            }
        } else {
            const int32_t n = std::min(k.DataSize - k.DataPos, regionLen);
            if (n <= 0) {
                k.Konec = true;
            } else {
                const int32_t got = k.WavFile->GetData(dest, n);
                k.DataPos += got;
                // A read that delivers nothing counts as the end of the data; otherwise the stream
                // would play silence for ever.
                if (got == 0) k.DataPos = k.DataSize;
            }
        }
        k.IDSKanal->Unlock(region);
    }
    const uint32_t status = k.IDSKanal->GetStatus();
    // This is also where a new stream first starts, from 0, once its first half is filled.
    if (!(status & platform::BUFFER_PLAYING) && !k.IsPaused) {
        k.IDSKanal->SetCurrentPosition(0);
        k.IDSKanal->Play(true);
    }
}

void TSfxThread::Release(size_t index) {
    TKanal& k = *Kanaly[index];
    // Buffer and file are released before the lock is taken, which keeps the locked part down to
    // the erase. The reference k dangles after that erase.
    k.IDSKanal.reset();
    k.WavFile.reset();
    checkpoint_ = 400;
    std::lock_guard lock(owner_.KanalyMutex);
    Kanaly.erase(Kanaly.begin() + long(index));
    checkpoint_ = 402;
}

void TSfxThread::FreeFinished() {
    // Drops paused and playing channels alike, and the list of sounds being prepared.
    if (owner_.ClearSoundNow) {
        while (!Kanaly.empty()) {
            Kanaly.front()->IDSKanal->Stop();
            Release(0);
        }
        {
            std::lock_guard lock(owner_.KanalyMutex);
            Kanaly.clear();
            Pripravovane.clear();
        }
        // Last: the waiting thread goes on to replace the archives these channels read.
        owner_.ClearSoundNow = false;
        return;
    }
    // Release shifts the later indices, so the scan starts again after each one until a pass finds
    // nothing to free.
    for (bool found = true; found;) {
        found = false;
        for (size_t i = 0; i < Kanaly.size(); ++i) {
            checkpoint_ = 394;
            TKanal& k = *Kanaly[i];
            const uint32_t status = k.IDSKanal->GetStatus();
            checkpoint_ = 396;
            if (!(status & platform::BUFFER_PLAYING) && !k.IsPaused) {
                Release(i);
                found = true;
                break;
            }
        }
    }
}

// On failure `channel` stays empty, and the open file and half-made channel are freed by their
// owners.
bool TSfxThread::NovyZvuk(TSfxPozadavek& request, std::unique_ptr<TKanal>& channel) {
    checkpoint_ = 200;
    if (owner_.OpenProbe) owner_.OpenProbe(request.WavJm);
    std::unique_ptr<TWavFile> wav;
    // An entry the archive cannot read as a stream (a compressed entry in a mod's archive) is a
    // missing sound, said once in the log: the mixer and the game go on.
    try {
        // The mod's stack goes first, so its copy of a sound wins; the base stack is asked if that
        // gives nothing.
        if (useMod_ && SoundPak_Dir2) wav = SoundPak_Dir2->OpenWav(request.WavJm, request.Looped);
        if (!wav && SoundPak2) wav = SoundPak2->OpenWav(request.WavJm, request.Looped);
    } catch (const EPakException& e) {
        if (unplayable_.insert(request.WavJm).second)
            DebugLog(LOG_DX, "Sound " + request.WavJm + " cannot be played: " + e.what());
        return false;
    }
    if (!wav) return false;

    auto k = std::make_unique<TKanal>();
    // The cap at INT32_MAX / 2 keeps the doubling for a ring stream from overflowing. Rounding to
    // 8 keeps half a ring a multiple of 4, a whole frame of 16-bit stereo: 22050 becomes 22048.
    const int32_t dataSize = PlayableDataSize(*wav);
    const int32_t secondBytes =
        int32_t(std::min<uint32_t>(wav->WF.nAvgBytesPerSec, INT32_MAX / 2) / 8 * 8);
    // Loops come from raw sample data only: a compressed stream cannot seek back to its
    // marker, and a marker before the data start is no marker.
    const bool markers = request.Looped && wav->ValidMarkers && !wav->IsComp &&
                         wav->NewMarker1 >= 0 && wav->NewMarker1 < wav->NewMarker2;
    bool whole = false;
    bool looping = false;
    int32_t bufSize = 0;
    if (markers) {
        // The buffer's length only sets how far ahead the ring is filled; a loop that runs past
        // the data is filled with silence either way, so the data's length bounds it.
        const int32_t loopEnd = std::min(wav->NewMarker2, std::max(dataSize, secondBytes));
        bufSize = std::max((loopEnd - wav->NewMarker1) / 8 * 8, secondBytes);
    } else if (request.Looped) {
        whole = true;
        looping = true;
        bufSize = dataSize;
    } else if (dataSize <= SfxBufSize) {
        whole = true;
        bufSize = dataSize;
    } else {
        bufSize = secondBytes * 2;
    }

    const platform::PcmFormat format = FormatOf(wav->WF);
    uint32_t flags =
        platform::BUFFER_CTRL_PAN | platform::BUFFER_CTRL_VOLUME | platform::BUFFER_GLOBAL_FOCUS;
    platform::AudioResult result =
        owner_.IDS->CreateBuffer(format, uint32_t(std::max(bufSize, 0)), flags, k->IDSKanal);
    // Tried once more without global focus, for a device that rejects that flag; other errors give
    // up at once.
    if (result == platform::AudioResult::InvalidParam) {
        flags &= ~platform::BUFFER_GLOBAL_FOCUS;
        result =
            owner_.IDS->CreateBuffer(format, uint32_t(std::max(bufSize, 0)), flags, k->IDSKanal);
    }
    if (result != platform::AudioResult::Ok) return false;

    k->BufSize = bufSize;
    k->Looped = whole;
    k->PlayLooping = looping;
    k->ID = request.ID;
    k->PX = request.PozX;
    k->PY = request.PozY;
    k->Hlasitost = request.Hlasitost;
    k->Hlasitost2 = 0;
    k->HasPosition = request.HasPosition;
    k->HasMarkers = markers;
    k->OneMarker = markers && wav->NewOneMarker;
    k->Marker1 = markers ? wav->NewMarker1 : 0;
    k->Marker2 = markers ? wav->NewMarker2 : 0;
    k->FadeDiff = FadeDiff;
    checkpoint_ = 250;
    // Pan and volume are set before the buffer can start playing.
    AktualizujKanal(*k);
    checkpoint_ = 252;
    // 8-bit WAV samples are unsigned, so silence lies mid-range instead of at 0.
    k->ZeroValue = wav->WF.wBitsPerSample == 8 ? 127 : 0;

    if (whole) {
        checkpoint_ = 260;
        platform::AudioBuffer::Region region;
        if (k->IDSKanal->Lock(0, uint32_t(dataSize), region) == platform::AudioResult::Ok) {
            checkpoint_ = 262;
            wav->GetData(region.Ptr1, int32_t(region.Len1));
            checkpoint_ = 264;
            k->IDSKanal->Unlock(region);
        }
        checkpoint_ = 266;
        k->IDSKanal->Play(looping);
        k->DataSize = dataSize;
        checkpoint_ = 270;
        wav.reset();
        checkpoint_ = 272;
    } else {
        k->DataSize = dataSize;
        k->DataPos = 0;
        k->PoslH = 0;
        checkpoint_ = 276;
        // Placed in the second half with PoslH 0, the position makes the next UpdateChannel fill
        // the first half and start playback. For a buffer of 176400 it is 132300, past the half at
        // 88200.
        k->IDSKanal->SetCurrentPosition(uint32_t(bufSize / 4 * 3));
        checkpoint_ = 278;
    }
    checkpoint_ = 280;
    k->Konec = false;
    k->Konec2 = false;
    k->FadeOut = false;
    k->FadeIn = request.FadeIn;
    // With FadeDiff 1000 the level starts at -4000, and UpdateChannel brings it to 0 in four
    // cycles.
    if (k->FadeIn) k->Hlasitost2 = ClampToInt32(-4 * int64_t(FadeDiff));
    k->WavFile = std::move(wav);
    channel = std::move(k);
    checkpoint_ = 299;
    return true;
}

void TSfxThread::AktualizujKanal(TKanal& k) {
    try {
        checkpoint_ = 100;
        double distance = 0;
        if (k.HasPosition) {
            checkpoint_ = 101;
            // Copied once, so the NO_LISTENER test and the distance use the same values.
            const int32_t sx = PlochaStredX;
            const int32_t sy = PlochaStredY;
            // Without a listener a positioned sound is silenced but keeps running.
            if (sx == NO_LISTENER) {
                k.IDSKanal->SetVolume(platform::VOLUME_MIN);
                return;
            }
            const int64_t dx = int64_t(k.PX) - sx;
            const int64_t dy = int64_t(k.PY) - sy;
            // In reals: a moved sound's position is not bounded like a played one's.
            distance = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
            // Full pan is reached 16 units to the side: dx 10 gives 500, dx -20 gives -1000, cut
            // to -800.
            int64_t pan = std::clamp<int64_t>(dx * 50, -800, 800);
            if (owner_.PrehodKanaly) pan = -pan;
            checkpoint_ = 102;
            k.IDSKanal->SetPan(int32_t(pan));
            checkpoint_ = 103;
        }
        checkpoint_ = 105;
        // Halves round to even, as the rest of the game's arithmetic does.
        int64_t volume = int64_t(owner_.SfxVolume) + k.Hlasitost + k.Hlasitost2 -
                         int64_t(std::nearbyint(20.0 * distance));
        if (volume <= -5000) volume = platform::VOLUME_MIN;
        k.IDSKanal->SetVolume(ClampToInt32(volume));
        checkpoint_ = 110;
    } catch (...) {
        // Pan and volume never end the thread.
    }
}

} // namespace kelm

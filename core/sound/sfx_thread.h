// The mixer thread of the sound system. It alone creates, feeds, changes and frees the playing
// channels, one output buffer per sound. It wakes on every request and at least every 100 ms,
// drains the request list, advances fades, recomputes pan and volume from the listener, refills
// streamed buffers half by half and frees channels that have finished.
//
// Three kinds of channel follow from the request and the file:
//   marker stream  loop asked and the file has valid loop markers: a ring buffer of the loop's
//                  length (at least one second) repeating the marked part until the loop ends;
//   whole sound    loop asked without markers (played looping), or a sound played once whose
//                  data fits SfxBufSize (325760 bytes): the buffer holds all of it;
//   ring stream    a sound played once that is larger: two seconds of ring buffer refilled by
//                  halves until the data ends.
//
// An error in a cycle ends the thread with "ERROR CODE: <checkpoint> : <message>" left in
// ExtrnExceptionSound for the main loop; its channels are then not freed.
#pragma once

#include "core/archive/wav_file.h"
#include "core/sound/sound_system.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace kelm {

struct TKanal {
    int32_t ID = 0;
    int32_t DataSize = 0;
    int32_t DataPos = 0;
    int32_t BufSize = 0;
    int32_t PoslH = 0; // the half filled last: 1 the first, 0 the second
    int32_t PX = 0;
    int32_t PY = 0;
    std::unique_ptr<platform::AudioBuffer> IDSKanal;
    bool Looped = false; // whole-sound channel (also for sounds played once)
    bool Konec = false;
    bool Konec2 = false;
    int32_t Hlasitost = 0;
    int32_t Hlasitost2 = 0;
    uint8_t ZeroValue = 0;
    int32_t Marker1 = 0;
    int32_t Marker2 = 0;
    bool HasMarkers = false;
    bool OneMarker = false;
    bool EndLoop = false;
    bool HasPosition = false;
    bool FadeIn = false;
    bool FadeOut = false;
    std::unique_ptr<TWavFile> WavFile;
    int32_t FadeDiff = 0;
    uint32_t LastPosR = 0;
    uint32_t LastPosW = 0;
    uint32_t Status = 0;
    bool IsPaused = false;
    // A whole sound's own playing mode: a sound played once resumes once after a pause.
    bool PlayLooping = false;
};

class TSfxThread {
public:
    // Starts the thread at once, unless the sound system runs its cycles by hand (tests).
    explicit TSfxThread(TSoundSystem& owner);
    // Waits for the thread to end (it must have been asked to).
    ~TSfxThread();
    TSfxThread(const TSfxThread&) = delete;
    TSfxThread& operator=(const TSfxThread&) = delete;

    // The thread body.
    void Execute();
    // One cycle, waiting at most `waitMs` for an event; false when the thread must end
    // (shutdown or an error, whose text is then left in ExtrnExceptionSound).
    bool Cycle(int waitMs);
    // The body has ended (asked to, or by an error).
    bool Finished() const { return finished_; }
    // It ended by an error.
    bool Failed() const { return failed_; }
    // Waits up to `timeoutMs` for the body to end; true when it has (and was joined).
    bool WaitFor(int timeoutMs);
    int32_t Checkpoint() const { return checkpoint_; }

    bool NovyZvuk(TSfxPozadavek& request, std::unique_ptr<TKanal>& channel);
    void AktualizujKanal(TKanal& channel);

private:
    void CycleBody(int waitMs, bool& leave);
    void Shutdown();
    void HandleRequest(std::unique_ptr<TSfxPozadavek> request);
    void ApplyToChannel(TKanal& k, const TSfxPozadavek& request);
    void UpdateChannel(TKanal& k);
    void Refill(TKanal& k, uint32_t start, uint32_t length);
    void FreeFinished();
    void Release(size_t index);

    TSoundSystem& owner_;
    // The mod switch as it was when the thread was made: a change of mod reaches the mixer when
    // the mod's sound stacks are replaced, which starts a new thread; this one reads its copy.
    const bool useMod_;
    std::atomic<int32_t> checkpoint_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> failed_{false};
    std::thread thread_;
    // Names whose entries could not be opened as streams, logged once each.
    std::set<std::string> unplayable_;
};

} // namespace kelm

// Films through the outside decoder (FFmpeg, platform/media/video.h): ".avi" films played in real
// time by TAVI, and ".4xm" films (and films under the archive extension ".qvp") by T4XM, which
// opens a film paused, fetches its frames as 16-bit 5-6-5 pictures and reopens it to stop.
#pragma once

#include "platform/media/video.h"
#include "video/ogl_video.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// Seconds of the players' own clock; tests replace it.
extern std::function<double()> VideoClock;

// A player begins in aviNoFile and returns there when its film is released; in the other three
// states a file is open.
enum class TAVI_State : uint8_t { aviStopped = 0, aviPlaying = 1, aviPaused = 2, aviNoFile = 3 };

// Measures the seconds between two calls of Refresh. Calling it and ignoring the result drops the
// time passed so far, which is how TAVI leaves out pauses.
class TSimpleTimer {
public:
    TSimpleTimer() : FLastTime(VideoClock()) {}
    void Refresh() {
        const double now = VideoClock();
        FFrameTime = now - FLastTime;
        FLastTime = now;
    }
    double FrameTime() const { return FFrameTime; }

private:
    double FLastTime = 0;
    double FFrameTime = 0;
};

// Plays one ".avi" film by the clock: Idle adds the passed time, works out the frame due and
// decodes it into FBMP. The owner calls Idle regularly and fetches the picture when it returns
// true. The finish function gets the tag given at construction.
class TAVI {
public:
    using TOnFinish = std::function<void(int32_t Tag)>;
    explicit TAVI(int32_t Tag) : FTag(Tag) {}
    ~TAVI() { VidFree(); }

    // DoubleHeight doubles the rows of the picture, and Height then reports the doubled number.
    void VidInit(const std::string& Filename, bool Loop, bool DoubleHeight, TOnFinish AOnFinish,
                 int32_t VOLUME_ID);
    void VidFree();
    void Play();
    void Pause();
    void Stop();
    void Restart();
    bool Idle(bool Force);
    // True when FBMP holds a newly decoded picture; false when the frame is unchanged or could not
    // be decoded.
    bool GetFrame(bool Force);
    // The frame as blue, green, red bytes, bottom row first.
    std::vector<uint8_t> GetFrameRGB() const { return FBMP; }

    const std::string& Filename() const { return FFilename; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t FrameCount() const { return FFrameCount; }
    int32_t CurrentFrame() const { return FCurrFrame; }
    TAVI_State AVIState() const { return FAVIState; }
    int32_t Sound() const { return FSound; }
    const std::string& Error() const { return FError; }
    // Matters only with double height: true keeps the added rows black, false fills them with the
    // mean of their neighbours.
    bool FBlackLines = false;
    // Added to each colour byte of frames decoded from then on; 0 changes nothing.
    int8_t FBrightness = 0;

private:
    void Finish() {
        if (FOnFinish) FOnFinish(FTag);
    }

    std::string FFilename;
    std::vector<uint8_t> FBMP;
    std::unique_ptr<platform::VideoFile> FAVI;
    TAVI_State FAVIState = TAVI_State::aviNoFile;
    // Seconds per frame, despite the name; the play time is divided by it.
    double FFPS = 0;
    int32_t FCurrFrame = 0;
    // The frame last asked of the decoder; -1 makes the next one count as new.
    int32_t FLastFrame = -1;
    int32_t FFrameCount = 0;
    double FCurrentTime = 0;
    bool FLoop = false;
    TSimpleTimer FTimer;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FDoubleHeight = false;
    // The number in the sound system, or -1 for a film without sound; calls there are made only
    // for 0 and above.
    int32_t FSound = -1;
    TOnFinish FOnFinish;
    int32_t FTag = 0;
    std::string FError;
};

// Shows a TAVI player on the texture. An end found by the player comes back through its finish
// function into Stop, so the video's callback also runs for a film that ends by itself.
class TOGL_Video_AVI : public TOGL_Video {
public:
    TOGL_Video_AVI(const std::string& Filename, const std::string& LUACallback, bool Loop,
                   int32_t VOLUME_ID);
    TAVI* Video() const { return FVideo.get(); }

protected:
    void DoPlay() override;
    void DoStop() override;
    void DoPause() override;
    void DoUnPause() override;
    void DoIdle(double FrameTime) override;

private:
    std::unique_ptr<TAVI> FVideo;
};

// The outside decoder's handle of one open film: its eight operations.
class TVidHandle {
public:
    // Null on failure, with the reason in error; w and h are written only on success.
    static std::unique_ptr<TVidHandle> VidInit(const std::string& path, bool loop, int32_t& w,
                                               int32_t& h, std::string& error);
    int32_t VidReady() const;
    void VidPause();
    bool VidIsPaused() const { return paused_; }
    int32_t VidNextFrame();
    int32_t VidGetVideoFrame(int32_t w, int32_t h, uint8_t* dest, int32_t rowBytes) const;

private:
    double PlayTime() const;

    std::unique_ptr<platform::VideoFile> file_;
    bool loop_ = false;
    bool paused_ = false;
    double start_ = 0;
    // Holds a meaningful time only while paused_ is true.
    double pausedAt_ = 0;
    double frameTime_ = 0.04;
    // The number of the frame held in frame_, counted from the start of the current pass; with
    // start_ it decides when that frame is due.
    int64_t index_ = 0;
    std::vector<uint8_t> frame_;
};

// Keeps two copies of the picture: the decoder's rows from top to bottom, and the flipped ones for
// the texture. The handle can be lost when reopening fails, and Idle then returns false.
class T4XM {
public:
    T4XM(const std::string& Filename, bool Loop);
    void Play();
    void Pause();
    void Stop();
    // False at the end of the film, which is then open again at its start.
    bool Idle(bool& HasFrame);
    void DoFlip();

    bool Ready() const { return FReady; }
    int32_t W() const { return FW; }
    int32_t H() const { return FH; }
    // The last frame, bottom row first.
    const uint8_t* Buffer2() const { return FBuffer2.data(); }
    const uint8_t* Buffer() const { return FBuffer.data(); }
    const std::string& Error() const { return FError; }

private:
    std::unique_ptr<TVidHandle> FVideo;
    // Tells how the first opening went; a later failure to reopen does not change it.
    bool FReady = false;
    std::vector<uint8_t> FBuffer;
    std::vector<uint8_t> FBuffer2;
    int32_t FW = 0;
    int32_t FH = 0;
    std::string FFilename;
    bool FLoop = false;
    std::string FError;
};

// Pairs a film with a separate sound file, and starts, pauses and stops both together. The sound
// belongs to this object and is released by its destructor, also when the film itself did not
// open.
class TOGL_Video_Intro : public TOGL_Video {
public:
    TOGL_Video_Intro(const std::string& Filename, const std::string& LUACallback, bool Loop,
                     int32_t VOLUME_ID);
    ~TOGL_Video_Intro() override;
    T4XM* Video() const { return FVideo.get(); }

protected:
    void DoPlay() override;
    void DoStop() override;
    void DoPause() override;
    // T4XM::Play only lifts a pause, so the film goes on from where it stood.
    void DoUnPause() override { DoPlay(); }
    void DoIdle(double FrameTime) override;

private:
    std::unique_ptr<T4XM> FVideo;
    int32_t FSound = -1;
};

std::unique_ptr<TOGL_Video> VideoHandler_4XM(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop,
                                             int32_t VOLUME_ID);
std::unique_ptr<TOGL_Video> VideoHandler_AVI(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop,
                                             int32_t VOLUME_ID);

} // namespace kelm

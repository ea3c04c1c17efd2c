// Video objects: every film the game shows decodes into one OpenGL texture that a GUI element
// draws. The manager opens a file by asking its format handlers in turn (by the lower-cased
// extension) and keeps the open videos in numbered slots; the frame procedure advances them, and
// a video that stops runs its Lua callback once.
#pragma once

#include "core/text/stream.h"
#include "video/mirel_video.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

enum class TOGL_VideoState : uint8_t { vsStop = 0, vsPlay = 1, vsPause = 2 };

class TOGL_Video {
public:
    // Makes the 512 x 512 frame texture (when a renderer exists) and the stopped state.
    TOGL_Video(std::string Filename, std::string LUACallback, bool Loop, bool linearTexture = true);
    virtual ~TOGL_Video();
    TOGL_Video(const TOGL_Video&) = delete;
    TOGL_Video& operator=(const TOGL_Video&) = delete;

    // Restarts from the beginning and shows the first frame at once.
    void Play();
    // Runs the callback when the video was playing or paused.
    void Stop();
    void Pause() { DoPause(); }
    void UnPause() { DoUnPause(); }
    // Advances a ready, playing video by FrameTime seconds.
    void Idle(double FrameTime);

    uint32_t TextureID() const { return FTextureID; }
    const std::string& Filename() const { return FFilename; }
    bool Ready() const { return FReady; }
    bool Loop() const { return FLoop; }
    int32_t Width() const { return FVidWidth; }
    int32_t Height() const { return FVidHeight; }
    int32_t WidthA() const { return FVidWidthA; }
    int32_t HeightA() const { return FVidHeightA; }
    int32_t ID() const { return FID; }
    void SetID(int32_t id) { FID = id; }
    TOGL_VideoState State() const { return FState; }
    double Time() const { return FTime; }
    // Why the file did not open; empty when it did.
    const std::string& Error() const { return FError; }

protected:
    virtual void DoPlay() = 0;
    virtual void DoStop() = 0;
    virtual void DoPause() {}
    virtual void DoUnPause() {}
    virtual void DoIdle(double FrameTime) = 0;

    // Re-specifies the texture storage (RGB, 8 bits per channel) at w x h, from data or empty.
    void SpecifyTexture(int32_t w, int32_t h, const void* data);
    // Replaces the w x h area at (0, 0) from pixels of the given GL format and type.
    void UploadFrame(int32_t w, int32_t h, uint32_t format, uint32_t type, const void* data);

    std::string FFilename;
    uint32_t FTextureID = 0;
    std::string FCallback;
    double FTime = 0;
    int32_t FVidWidth = 0;
    int32_t FVidHeight = 0;
    int32_t FVidWidthA = 0;
    int32_t FVidHeightA = 0;
    bool FLoop = false;
    bool FReady = false;
    int32_t FID = 0;
    TOGL_VideoState FState = TOGL_VideoState::vsStop;
    std::string FError;
};

// A format handler: a new video object when it serves EXT (lower case, with its dot), else null.
using TVideoHandler = std::function<std::unique_ptr<TOGL_Video>(
    const std::string& EXT, const std::string& Filename, const std::string& LUACallback, bool Loop,
    int32_t VOLUME_ID)>;

class TOGL_Video_Manager {
public:
    ~TOGL_Video_Manager() { Clear(); }

    // The new video's slot holds it (ready or not); null when no handler serves the file.
    TOGL_Video* AddVideo(const std::string& Filename, const std::string& LUACallback, bool Loop,
                         int32_t VOLUME_ID);
    void StopVideo(int32_t ID, bool FreeVideo);
    void PauseVideo(int32_t ID);
    // The video afterwards; null when a callback it ran freed it.
    TOGL_Video* PlayVideo(int32_t ID);
    void Idle(double FrameTime);
    void Clear();
    // Handlers are asked in the order they were added; a name is added once.
    void AddHandler(const std::string& name, TVideoHandler Handler);

    TOGL_Video* Get(int32_t ID) const;
    size_t SlotCount() const { return FList.size(); }

private:
    // A video's callback may free videos, its own included, while that video's code still runs:
    // what is freed during a step of the manager is destroyed when the outermost step ends.
    class TBusy {
    public:
        explicit TBusy(TOGL_Video_Manager& manager) : manager_(manager) { ++manager_.FBusy; }
        ~TBusy();
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;

    private:
        TOGL_Video_Manager& manager_;
    };

    std::vector<std::unique_ptr<TOGL_Video>> FList;
    std::vector<std::pair<std::string, TVideoHandler>> FHandlers;
    int32_t FBusy = 0;
    std::vector<std::unique_ptr<TOGL_Video>> FFreed;
};

// Exists while the program can show videos; null otherwise, and every video operation is then
// skipped.
extern std::unique_ptr<TOGL_Video_Manager> OGL_Video_Manager;

// A sequence's video: the id of one that plays, or -1 when no handler serves the name or the file
// does not play. Such an object is freed again at once: a sequence waits while its video plays,
// and one that never advances would hold it for ever.
int32_t AddSequenceVideo(const std::string& Filename, int32_t VOLUME_ID);

// Makes the manager with the handlers of every format, in their order: ".4xm" and ".qvp", ".avi",
// ".ogv", ".prx", ".frm".
void CreateVideoManager();
void FreeVideoManager();

// The lower-cased extension with its dot; empty when the name has none.
std::string VideoFileExt(const std::string& name);

// A frame video (".prx" or ".frm") on its texture: power-of-two storage, the picture's area
// uploaded per new frame, a callback at each end and a new pass when looped; pausing changes
// nothing.
class TOGL_Video_Frames : public TOGL_Video {
public:
    TOGL_Video_Frames(const std::string& Filename, const std::string& LUACallback, bool Loop,
                      bool linearTexture, std::unique_ptr<TMirelVideo> decoder,
                      std::string openError);
    TMirelVideo* Video() const { return FVideo.get(); }

protected:
    void DoPlay() override;
    void DoStop() override;
    void DoIdle(double FrameTime) override;

private:
    std::unique_ptr<TMirelVideo> FVideo;
};

// A frame video object over the decoder the file builds (read through the game's loader, not
// localized); not ready, with the reason, when the file is missing or damaged.
template <class Decoder>
std::unique_ptr<TOGL_Video> OpenFrameVideo(const std::string& Filename,
                                           const std::string& LUACallback, bool Loop,
                                           bool linearTexture);

std::unique_ptr<TOGL_Video> VideoHandler_PRX(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop,
                                             int32_t VOLUME_ID);

// The game's loader for the frame videos' files; null when the file is missing.
std::unique_ptr<TStream> OpenFrameVideoFile(const std::string& Filename);

template <class Decoder>
std::unique_ptr<TOGL_Video> OpenFrameVideo(const std::string& Filename,
                                           const std::string& LUACallback, bool Loop,
                                           bool linearTexture) {
    std::unique_ptr<TStream> stream = OpenFrameVideoFile(Filename);
    if (!stream)
        return std::make_unique<TOGL_Video_Frames>(Filename, LUACallback, Loop, linearTexture,
                                                   nullptr, "the file is missing");
    auto decoder = std::make_unique<Decoder>(*stream);
    std::string error = decoder->Error();
    return std::make_unique<TOGL_Video_Frames>(Filename, LUACallback, Loop, linearTexture,
                                               std::move(decoder), std::move(error));
}

} // namespace kelm

// The base of the game's own frame videos (".prx" palette films and ".frm" character-cell
// films): the frame position at 25 frames per second, the end flag, and the timed subtitles that
// the interface scripts show through FROMQV_VIDEO_SUBTITLE.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

struct TSubtitleItem {
    int32_t FrameStart = 0;
    // The item covers FrameStart <= frame < FrameEnd.
    int32_t FrameEnd = 0;
    std::u16string SubTitle;
};

// Runs a statement of the videos (a subtitle, a stopped video's callback) in the main Lua
// instance; the default runs it in the game's Lua.
extern std::function<void(const std::string& statement)> VideoRunLua;

// The statements the subtitles run: the announcement of a text and the clear.
std::string SubtitleAnnounceText(const std::u16string& text);
constexpr const char* kSubtitleClearText = "FROMQV_VIDEO_SUBTITLE();";

// Frame videos play at 25 frames per second.
constexpr double kFrameVideoStep = 0.04;

class TMirelVideo {
public:
    TMirelVideo() = default;
    virtual ~TMirelVideo() = default;
    TMirelVideo(const TMirelVideo&) = delete;
    TMirelVideo& operator=(const TMirelVideo&) = delete;

    // Draws the picture of FrameID into the picture buffer.
    virtual void DrawFrame(int32_t FrameID) = 0;
    // The picture: Width x Height pixels of blue, green, red, bottom row first.
    virtual const uint8_t* GetRGB() const = 0;
    // True when a new picture was drawn.
    virtual bool Idle(double FrameTime) = 0;
    // Back to frame 0, not finished.
    virtual void Restart() {
        Stop();
        FFinished = false;
    }
    // Back to frame 0; the picture and the time remainder stay.
    virtual void Stop() {
        FFrame = 0;
        FLastFrame = -1;
    }

    // Reads the subtitle file once per video (a ".wri" UTF-16 text of lines
    // "start,end:text"); malformed lines are skipped. Clears the subtitle shown before.
    void LoadSubtitles(const std::string& Filename);
    // The same from lines already read.
    void LoadSubtitleLines(const std::vector<std::u16string>& lines);
    // Announces the subtitle of the current frame, or clears the one shown before.
    void SetSubtitle();

    uint16_t Width() const { return FWidth; }
    uint16_t Height() const { return FHeight; }
    bool Ready() const { return FReady; }
    bool Finished() const { return FFinished; }
    int32_t Frame() const { return FFrame; }
    int32_t LastFrame() const { return FLastFrame; }
    double Time() const { return FTime; }
    const std::u16string& LastSubtitleText() const { return FLastSubtitleText; }
    const std::vector<TSubtitleItem>& Subtitles() const { return FSubtitles; }
    virtual int32_t FrameCount() const = 0;

protected:
    // The playback step shared by the subclasses: advances the position by FrameTime at 25
    // frames per second and marks the end; true when the frame to show differs from the last.
    bool Advance(double FrameTime);

    std::vector<TSubtitleItem> FSubtitles;
    uint16_t FWidth = 0;
    uint16_t FHeight = 0;
    bool FReady = false;
    int32_t FFrame = 0;
    int32_t FLastFrame = -1;
    int32_t FLastSubtitle = -1;
    std::u16string FLastSubtitleText;
    double FTime = 0;
    bool FFinished = false;
};

} // namespace kelm

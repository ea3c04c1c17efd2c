// ".ogv" films: Ogg files with a Theora picture stream and usually a Vorbis sound track. The
// decoder reads Ogg pages in blocks of 4096 bytes, keeps the video clock from the frame times it
// is given (dropping late frames, never waiting) and converts a shown frame from Y'CbCr to BGR
// bottom row first through tables built once. Decoders are shared through a cache by name.
#pragma once

#include "core/text/stream.h"
#include "video/ogl_video.h"

#include <cstdint>
#include <memory>
#include <ogg/ogg.h>
#include <string>
#include <theora/theoradec.h>
#include <vector>

namespace kelm {

// The Y'CbCr to RGB tables: R[Y][Cr], G[Y][Cr][Cb], B[Y][Cb].
struct TYRGBDECODE {
    uint8_t R[256][256];
    uint8_t G[256][256][256];
    uint8_t B[256][256];
};
// Built on first use.
const TYRGBDECODE& YRGBDECODE();

// The program folder and the video folder, with the separator of the game's names.
std::string GetVideoPath();
bool IsAbsolutePath(const std::string& Path);
std::string GetAbsolutePathRet(const std::string& Path, const std::string& basepath);
std::string AddTrailer(const std::string& Path);

// A developer's switch: every film counts its frames as it opens (a read of the whole file), so
// that its frame count and length are known. Off, both are unknown (-1 and 0).
extern bool Debug_TheoraVideoFrameCount;

class TKRA_TheoraVideo {
public:
    // Takes both streams; AStream may be null. Without Stream the decoder does not load.
    TKRA_TheoraVideo(std::string Name, int32_t VOLUME_ID, std::unique_ptr<TStream> AStream,
                     std::unique_ptr<TStream> Stream);
    ~TKRA_TheoraVideo();
    TKRA_TheoraVideo(const TKRA_TheoraVideo&) = delete;
    TKRA_TheoraVideo& operator=(const TKRA_TheoraVideo&) = delete;

    void AddReference() { ++FCount; }
    // Drops one reference; destroys the decoder when none is left or Force is set.
    static void Free(TKRA_TheoraVideo* video, bool Force = false);

    // True at the end of the file; the decoder has then restarted at the beginning.
    bool Update(double FrameTime);
    void DecodeFrame();
    void Restart();
    int64_t GetFrameCount();

    bool Loaded() const { return FLoaded; }
    const std::string& Name() const { return FName; }
    int32_t Width() const { return FLoaded ? int32_t(FThInfo.pic_width) : 0; }
    int32_t Height() const { return FLoaded ? int32_t(FThInfo.pic_height) : 0; }
    int32_t WidthA() const { return FLoaded ? int32_t(FThInfo.frame_width) : 0; }
    int32_t HeightA() const { return FLoaded ? int32_t(FThInfo.frame_height) : 0; }
    int64_t FrameNum() const { return FFrameNum; }
    // The index of the last frame, -1 when not counted; the length in seconds, 0 then.
    int64_t FrameCount() const { return FFrameCount; }
    double Length() const { return FVideoLength; }
    const uint8_t* FrameBuffer() const { return FFrameBuffer.data(); }
    double FPS() const { return FVideoFPS; }
    double Time() const { return FVideoTime; }
    int32_t Sound() const { return FSound; }
    bool DupFrame() const { return FDupFrame; }
    const std::string& Error() const { return FError; }

private:
    int32_t ReadFromStream();
    bool ReadFirstHeaders();
    bool ReadSecondHeaders();
    bool ProcessNextFrame();
    void YUVToRGB(bool full444);
    void FeedPages();

    int32_t FCount = 1;
    std::string FName;
    bool FLoaded = false;
    std::unique_ptr<TStream> FStream;
    std::unique_ptr<TStream> FAStream;
    ogg_stream_state FThStreamState{};
    bool FHasStream = false;
    ogg_page FThPage{};
    ogg_sync_state FThSyncState{};
    th_comment FThComment{};
    th_setup_info* FThSetup = nullptr;
    th_dec_ctx* FThDecodeState = nullptr;
    th_info FThInfo{};
    ogg_packet FThPacket{};
    double FVideoTime = 0;
    int64_t FFrameNum = -1;
    int64_t FFrameCount = -1;
    double FVideoLength = 0;
    th_ycbcr_buffer FYUV{};
    std::vector<uint8_t> FFrameBuffer;
    double FVideoFPS = 0;
    double FVideoFrameTime = 0;
    double FVideoNextFrameTime = 0;
    bool FDupFrame = false;
    // A packet has decoded to a picture since the decoder was made.
    bool FHasPicture = false;
    int32_t FSound = -1;
    std::string FError;
};

class TKRA_TheoraVideoManager {
public:
    ~TKRA_TheoraVideoManager();
    void RegisterVideo(TKRA_TheoraVideo* Video);
    void UnRegisterVideo(TKRA_TheoraVideo* Video);
    TKRA_TheoraVideo* GetVideo(const std::string& Name, bool AddRef);
    // A decoder for Name: the cached one (one more reference; the streams given are released)
    // or a new one that takes them. It may not be loaded.
    TKRA_TheoraVideo* Load(std::unique_ptr<TStream> Stream, std::unique_ptr<TStream> AStream,
                           int32_t VOLUME_ID, const std::string& Name);
    const std::vector<TKRA_TheoraVideo*>& Videos() const { return FVideos; }

private:
    std::vector<TKRA_TheoraVideo*> FVideos;
};

extern std::unique_ptr<TKRA_TheoraVideoManager> VideoManager;

class TOGL_Video_Theora : public TOGL_Video {
public:
    TOGL_Video_Theora(const std::string& Filename, const std::string& LUACallback, bool Loop,
                      int32_t VOLUME_ID);
    ~TOGL_Video_Theora() override;
    TKRA_TheoraVideo* Video() const { return FVideo; }
    int64_t Frame() const { return FFrame; }

protected:
    void DoPlay() override;
    void DoStop() override;
    void DoPause() override;
    void DoUnPause() override;
    void DoIdle(double FrameTime) override;

private:
    TKRA_TheoraVideo* FVideo = nullptr;
    int64_t FFrame = -1;
};

std::unique_ptr<TOGL_Video> VideoHandler_OGV(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop,
                                             int32_t VOLUME_ID);

} // namespace kelm

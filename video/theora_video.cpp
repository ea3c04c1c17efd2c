// The Theora film decoder, its cache and its video object; see theora_video.h.
#include "video/theora_video.h"

#include "core/text/file_hooks.h"
#include "platform/path.h"
#include "sound/oal_sound_system.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <epoxy/gl.h>

namespace kelm {

// Plays Ogg Theora films into a texture. A video object opens its file twice, once for pictures
// and once for sound, and gets a reference-counted decoder from VideoManager. On each idle step
// the decoder advances its clock, takes packets until a frame is due, and reports when it has run
// off the end and rewound itself. The video object then stops or loops, or has the new frame
// converted through lookup tables and uploads it. VideoManager must exist before a film is opened,
// and a decoder that failed to load is freed without ever being registered there.
std::unique_ptr<TKRA_TheoraVideoManager> VideoManager;
bool Debug_TheoraVideoFrameCount = false;

namespace {

// The largest frame a file may ask for before anything is allocated for it.
constexpr int64_t kMaxTheoraPixels = 4096 * 4096;
constexpr int32_t kReadBlock = 4096;

uint8_t Clamp255(int32_t v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

std::unique_ptr<TYRGBDECODE> BuildDecodeTable() {
    // Trunc drops the fraction; the products are taken in double as the tables were made.
    int32_t Y[256], R[256], B[256];
    // Static because 256 x 256 ints take 256 KiB, a lot for a stack frame. The first index is Cr,
    // the second Cb.
    static int32_t G[256][256];
    for (int32_t v = 0; v < 256; ++v) {
        // Each term is cut toward zero on its own before the sums below, so v = 0 gives -18 (from
        // -18.624) and v = 255 gives 278 (from 278.196). Summing first and cutting once could
        // change a colour by one step.
        Y[v] = static_cast<int32_t>(std::trunc((v - 16) * 1.164));
        R[v] = static_cast<int32_t>(std::trunc((v - 128) * 1.596));
        B[v] = static_cast<int32_t>(std::trunc((v - 128) * 2.018));
        for (int32_t w = 0; w < 256; ++w)
            G[v][w] = static_cast<int32_t>(std::trunc((v - 128) * -0.813 - (w - 128) * 0.391));
    }
    // On the heap, since the G table alone takes 16 MiB.
    auto table = std::make_unique<TYRGBDECODE>();
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t c = 0; c < 256; ++c) {
            // Sums leave the byte range at both ends: Y = 0 with neutral Cr = 128 gives -18 and is
            // stored as 0, while Y = 255 gives 278 and is stored as 255.
            table->R[y][c] = Clamp255(Y[y] + R[c]);
            table->B[y][c] = Clamp255(Y[y] + B[c]);
            for (int32_t d = 0; d < 256; ++d)
                table->G[y][c][d] = Clamp255(Y[y] + G[c][d]);
        }
    return table;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char above 127 may be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

const TYRGBDECODE& YRGBDECODE() {
    static const std::unique_ptr<TYRGBDECODE> table = BuildDecodeTable();
    return *table;
}

std::string AddTrailer(const std::string& Path) {
    // Paths of up to three characters come back untouched, which keeps a bare drive root such as
    // "C:\" as it is, and an empty path empty.
    if (Path.size() <= 3) return Path;
    if (Path.back() == '\\') return Path;
    // Only the last separator is exchanged: "C:/films/" becomes "C:/films\".
    if (Path.back() == '/') return Path.substr(0, Path.size() - 1) + "\\";
    return Path + "\\";
}

std::string GetVideoPath() {
    return AddTrailer(EXEDir + "videos");
}

bool IsAbsolutePath(const std::string& Path) {
    // A drive path as the names were written, or a path from the root of this system.
    if (!Path.empty() && Path[0] == '/') return true;
    // At least one character must follow the drive root: "C:\a" is absolute, while "C:\" and
    // "C:/a" count as relative.
    return Path.size() >= 4 && std::isalpha(static_cast<unsigned char>(Path[0])) &&
           Path[1] == ':' && Path[2] == '\\';
}

std::string GetAbsolutePathRet(const std::string& Path, const std::string& basepath) {
    if (IsAbsolutePath(Path)) return Path;
    // Plain concatenation, so the base folder must already end in a separator.
    return (basepath.empty() ? EXEDir : basepath) + Path;
}

TKRA_TheoraVideo::TKRA_TheoraVideo(std::string Name, int32_t VOLUME_ID,
                                   std::unique_ptr<TStream> AStream,
                                   std::unique_ptr<TStream> Stream) {
    // Nothing of Ogg or Theora is initialised yet at this point. FLoaded stays false, and the
    // destructor and the playback methods check it before they touch that state.
    if (!Stream) return;
    FStream = std::move(Stream);
    FName = std::move(Name);
    FAStream = std::move(AStream);
    FStream->SetPosition(0);
    if (FAStream && OALSoundSystem) {
        // The stream is moved to a local, so whatever the sound system leaves in it is released at
        // the end of this block and FAStream is empty afterwards.
        std::unique_ptr<TStream> sound = std::move(FAStream);
        FSound = OALSoundSystem->LoadOGGStream(sound, false, VOLUME_ID, "", true);
    }
    FStream->SetPosition(0);
    // These three must be set up before any header is read; the failure branch below and the
    // destructor clear the same three.
    ogg_sync_init(&FThSyncState);
    th_comment_init(&FThComment);
    th_info_init(&FThInfo);
    bool ok = ReadFirstHeaders() && ReadSecondHeaders();
    if (ok) {
        // Widened before multiplying, so large header values cannot wrap past the check. The limit
        // is on area, not on each side: 8192 x 2048 passes, and a zero side is refused.
        const int64_t pixels = int64_t(FThInfo.frame_width) * FThInfo.frame_height;
        if (pixels <= 0 || pixels > kMaxTheoraPixels) {
            FError = "the frame of " + std::to_string(FThInfo.frame_width) + " x " +
                     std::to_string(FThInfo.frame_height) + " is outside what the game shows";
            // Both parts of the rate are used as divisors further down, directly or through
            // FVideoFPS.
            ok = false;
        } else if (FThInfo.fps_numerator == 0 || FThInfo.fps_denominator == 0) {
            FError = "the frame rate is zero";
            ok = false;
        }
    } else if (FError.empty()) {
        FError = "no Theora picture stream";
    }
    if (ok) FThDecodeState = th_decode_alloc(&FThInfo, FThSetup);
    // Every failure after the stream check ends here, because the decode state is still null when
    // the headers were refused. All that was acquired is released now; as FLoaded stays false, the
    // destructor will not release it a second time.
    if (!FThDecodeState) {
        if (ok) FError = "the picture stream's headers do not decode";
        if (FThSetup) th_setup_free(FThSetup);
        FThSetup = nullptr;
        if (FHasStream) ogg_stream_clear(&FThStreamState);
        FHasStream = false;
        ogg_sync_clear(&FThSyncState);
        th_info_clear(&FThInfo);
        th_comment_clear(&FThComment);
        if (FSound >= 0 && OALSoundSystem) OALSoundSystem->FreeSound(FSound);
        FSound = -1;
        FStream.reset();
        FAStream.reset();
        return;
    }
    // Three bytes per pixel for the whole coded frame, not just its visible part, starting out
    // black.
    FFrameBuffer.assign(size_t(FThInfo.frame_width) * FThInfo.frame_height * 3, 0);
    FVideoFPS = double(FThInfo.fps_numerator) / double(FThInfo.fps_denominator);
    FVideoFrameTime = 1.0 / FVideoFPS;
    // Must be set before GetFrameCount and Restart, which return at once on a decoder that is not
    // loaded.
    FLoaded = true;
    if (Debug_TheoraVideoFrameCount) {
        FFrameCount = GetFrameCount();
        FVideoLength = double(FFrameCount) / FVideoFPS;
    } else {
        FFrameCount = -1;
        FVideoLength = 0;
    }
    // Rewinds past the headers just read and decodes the first frame, so FrameNum is already 1 for
    // a film that has one.
    Restart();
    if (VideoManager) VideoManager->RegisterVideo(this);
}

TKRA_TheoraVideo::~TKRA_TheoraVideo() {
    // Runs for unloaded decoders too; taking out a pointer that was never registered changes
    // nothing.
    if (VideoManager) VideoManager->UnRegisterVideo(this);
    if (!FLoaded) return;
    th_decode_free(FThDecodeState);
    if (FThSetup) th_setup_free(FThSetup);
    if (FHasStream) ogg_stream_clear(&FThStreamState);
    ogg_sync_clear(&FThSyncState);
    th_info_clear(&FThInfo);
    th_comment_clear(&FThComment);
    if (FSound >= 0 && OALSoundSystem) OALSoundSystem->FreeSound(FSound);
}

void TKRA_TheoraVideo::Free(TKRA_TheoraVideo* video, bool Force) {
    if (!video) return;
    // Force skips the count altogether, so other holders of the decoder are left with a dangling
    // pointer.
    if (Force || --video->FCount <= 0) delete video;
}

int32_t TKRA_TheoraVideo::ReadFromStream() {
    char* buffer = ogg_sync_buffer(&FThSyncState, kReadBlock);
    if (!buffer) return 0;
    // A failed read counts as zero bytes, so callers treat it like the end of the file.
    const int32_t count = std::max(0, FStream->Read(buffer, kReadBlock));
    ogg_sync_wrote(&FThSyncState, count);
    return count;
}

// An Ogg file opens with one beginning-of-stream page per track. Each is tried in a temporary
// stream, and the first whose packet Theora accepts becomes the picture stream. The first page of
// another kind ends the search; the result is true even if no picture stream was found, which
// ReadSecondHeaders checks.
bool TKRA_TheoraVideo::ReadFirstHeaders() {
    for (;;) {
        if (ReadFromStream() == 0) return false;
        while (ogg_sync_pageout(&FThSyncState, &FThPage) > 0) {
            if (!ogg_page_bos(&FThPage)) {
                // This page may already carry the next headers, so it must not be lost. If it
                // belongs to another track, ogg_stream_pagein refuses it by its serial number.
                if (FHasStream) ogg_stream_pagein(&FThStreamState, &FThPage);
                return true;
            }
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&FThPage));
            ogg_stream_pagein(&test, &FThPage);
            const bool packet = ogg_stream_packetout(&test, &FThPacket) == 1;
            if (!FHasStream && packet &&
                th_decode_headerin(&FThInfo, &FThComment, &FThSetup, &FThPacket) >= 0) {
                // The struct copy takes over the buffers that test points to, so test must not be
                // cleared on this branch.
                FThStreamState = test;
                FHasStream = true;
            } else {
                ogg_stream_clear(&test);
            }
        }
    }
}

// Theora has three headers; this reads the remaining two, comment and setup. Pages already
// buffered are used up before another block is read.
bool TKRA_TheoraVideo::ReadSecondHeaders() {
    if (!FHasStream) return false;
    int32_t headers = 0;
    for (;;) {
        while (headers < 2) {
            const int result = ogg_stream_packetout(&FThStreamState, &FThPacket);
            if (result == 0) break;
            if (result < 0) return false;
            // Zero means that picture data came before the headers were complete, which is as
            // fatal as an error.
            if (th_decode_headerin(&FThInfo, &FThComment, &FThSetup, &FThPacket) <= 0) return false;
            ++headers;
        }
        if (headers == 2) return true;
        if (ogg_sync_pageout(&FThSyncState, &FThPage) > 0) {
            if (ogg_page_serialno(&FThPage) == FThStreamState.serialno)
                ogg_stream_pagein(&FThStreamState, &FThPage);
        } else if (ReadFromStream() == 0) {
            return false;
        }
    }
}

// Moves all complete buffered pages into the picture stream and drops those of other tracks, such
// as the sound.
void TKRA_TheoraVideo::FeedPages() {
    while (ogg_sync_pageout(&FThSyncState, &FThPage) > 0)
        if (ogg_page_serialno(&FThPage) == FThStreamState.serialno)
            ogg_stream_pagein(&FThStreamState, &FThPage);
}

// Decodes until a frame covers the current time. Returns true only when the file ran out and was
// restarted, and false both when a frame was decoded and when none was due yet.
bool TKRA_TheoraVideo::ProcessNextFrame() {
    if (FVideoTime < FVideoNextFrameTime) return false;
    for (;;) {
        const int result = ogg_stream_packetout(&FThStreamState, &FThPacket);
        // A gap in the data is reported once; the next call goes on with the packets behind it.
        if (result < 0) continue;
        if (result == 0) {
            if (ReadFromStream() == 0) {
                Restart();
                return true;
            }
            FeedPages();
            continue;
        }
        ogg_int64_t granule = 0;
        // Late frames go through the decoder as well, since later frames are predicted from
        // earlier ones. Only their conversion and upload are saved.
        const int decoded = th_decode_packetin(FThDecodeState, &FThPacket, &granule);
        // Headers met again after a restart, and packets the decoder refuses, are skipped.
        if (decoded != 0 && decoded != TH_DUPFRAME) continue;
        FDupFrame = decoded == TH_DUPFRAME;
        if (decoded == 0) FHasPicture = true;
        const double t = double(FFrameNum) / FVideoFPS;
        ++FFrameNum;
        // A frame whose time has fully passed is dropped. At 25 frames a second, with frame 0
        // decoded and the clock at 0.10, frame 1 ends at 0.08 and is dropped; frame 2 ends at 0.12
        // and is kept. FFrameNum is then 3 and the next frame is due at 0.12.
        if (t + FVideoFrameTime < FVideoTime) continue;
        FVideoNextFrameTime = t + FVideoFrameTime;
        return false;
    }
}

bool TKRA_TheoraVideo::Update(double FrameTime) {
    if (!FLoaded) return false;
    // Time left over at the end of the film is not carried into the next pass, because Restart
    // sets the clock to zero.
    FVideoTime += FrameTime;
    return ProcessNextFrame();
}

void TKRA_TheoraVideo::Restart() {
    if (!FLoaded) return;
    // The reset drops buffered data but keeps the serial number, by which FeedPages still
    // recognises the picture track.
    ogg_stream_reset(&FThStreamState);
    ogg_sync_reset(&FThSyncState);
    FStream->SetPosition(0);
    FVideoTime = 0;
    // Below the clock's zero, so the ProcessNextFrame call below decodes the first frame instead
    // of finding that none is due.
    FVideoNextFrameTime = -1;
    FFrameNum = 0;
    // A file without a single frame would restart for ever: its first pass ends it.
    static thread_local bool restarting = false;
    // ProcessNextFrame calls Restart at the end of the file. That nested call still rewinds, but
    // it returns here instead of decoding again.
    if (restarting) return;
    restarting = true;
    ProcessNextFrame();
    restarting = false;
}

void TKRA_TheoraVideo::DecodeFrame() {
    // Before the first picture the decoder's planes are not there to be read.
    if (!FLoaded || FDupFrame || !FHasPicture) return;
    // FYUV receives pointers into the decoder's own planes, not copies, so they are converted
    // before another packet goes in.
    if (th_decode_ycbcr_out(FThDecodeState, FYUV) != 0) return;
    YUVToRGB(FThInfo.pixel_fmt == TH_PF_444);
}

void TKRA_TheoraVideo::YUVToRGB(bool full444) {
    const TYRGBDECODE& t = YRGBDECODE();
    const th_img_plane& luma = FYUV[0];
    const th_img_plane& cbPlane = FYUV[1];
    const th_img_plane& crPlane = FYUV[2];
    if (!luma.data || !cbPlane.data || !crPlane.data) return;
    const int32_t w = std::min<int32_t>(luma.width, int32_t(FThInfo.frame_width));
    const int32_t h = std::min<int32_t>(luma.height, int32_t(FThInfo.frame_height));
    // 4:2:0 shares a chroma sample among 2 x 2 pixels, 4:2:2 among a pair of one row. The planes
    // the decoder hands out decide, whatever the header claims.
    const int xdec = !full444 && cbPlane.width < luma.width ? 1 : 0;
    const int ydec = !full444 && cbPlane.height < luma.height ? 1 : 0;
    const int32_t chromaW = std::min(cbPlane.width, crPlane.width);
    const int32_t chromaH = std::min(cbPlane.height, crPlane.height);
    // The last pixel's chroma sample must exist: for w = 160 with halved chroma, column 159 reads
    // sample 79, so at least 80 are needed. Otherwise the buffer keeps its former picture.
    if (((w - 1) >> xdec) >= chromaW || ((h - 1) >> ydec) >= chromaH) return;
    const size_t rowBytes = size_t(FThInfo.frame_width) * 3;
    for (int32_t r = 0; r < h; ++r) {
        // Strides are signed and may be wider than the row or negative, so the offsets are
        // computed in ptrdiff_t.
        const uint8_t* yrow = luma.data + ptrdiff_t(r) * luma.stride;
        const uint8_t* cbrow = cbPlane.data + ptrdiff_t(r >> ydec) * cbPlane.stride;
        const uint8_t* crrow = crPlane.data + ptrdiff_t(r >> ydec) * crPlane.stride;
        // Flips the picture: with h = 128, decoded row 0 is written to row 127.
        uint8_t* out = FFrameBuffer.data() + size_t(h - 1 - r) * rowBytes;
        for (int32_t c = 0; c < w; ++c, out += 3) {
            const uint8_t y = yrow[c], cb = cbrow[c >> xdec], cr = crrow[c >> xdec];
            // The byte order B, G, R has to match the GL_BGR given to UploadFrame.
            out[0] = t.B[y][cb];
            out[1] = t.G[y][cr][cb];
            out[2] = t.R[y][cr];
        }
    }
}

// Reads the whole file from the start and then restarts, so the playing position is lost. Returns
// the index of the last frame: 250 picture packets give 249, none gives -1.
int64_t TKRA_TheoraVideo::GetFrameCount() {
    if (!FLoaded) return -1;
    ogg_stream_reset(&FThStreamState);
    ogg_sync_reset(&FThSyncState);
    FStream->SetPosition(0);
    int64_t count = 0;
    while (ReadFromStream() > 0) {
        FeedPages();
        // Empty packets, which repeat the previous frame, are not headers and so count as frames.
        while (ogg_stream_packetout(&FThStreamState, &FThPacket) > 0)
            if (th_packet_isheader(&FThPacket) == 0) ++count;
    }
    Restart();
    return count - 1;
}

// Deletes the registered decoders whatever their reference count, so video objects that still hold
// one must be destroyed before the manager.
TKRA_TheoraVideoManager::~TKRA_TheoraVideoManager() {
    // Taken out first: each decoder unregisters itself as it goes.
    const std::vector<TKRA_TheoraVideo*> videos = std::move(FVideos);
    FVideos.clear();
    for (TKRA_TheoraVideo* video : videos)
        TKRA_TheoraVideo::Free(video, true);
}

void TKRA_TheoraVideoManager::RegisterVideo(TKRA_TheoraVideo* Video) {
    // Registering the same decoder twice leaves a single entry.
    if (std::find(FVideos.begin(), FVideos.end(), Video) == FVideos.end()) FVideos.push_back(Video);
}

void TKRA_TheoraVideoManager::UnRegisterVideo(TKRA_TheoraVideo* Video) {
    FVideos.erase(std::remove(FVideos.begin(), FVideos.end(), Video), FVideos.end());
}

TKRA_TheoraVideo* TKRA_TheoraVideoManager::GetVideo(const std::string& Name, bool AddRef) {
    const std::string key = Lower(GetAbsolutePathRet(Name, GetVideoPath())) + ".ogv";
    for (TKRA_TheoraVideo* video : FVideos)
        if (video->Name() == key) {
            // A caller that asks for a reference owes a matching Free; without AddRef the pointer
            // is only borrowed.
            if (AddRef) video->AddReference();
            return video;
        }
    return nullptr;
}

TKRA_TheoraVideo* TKRA_TheoraVideoManager::Load(std::unique_ptr<TStream> Stream,
                                                std::unique_ptr<TStream> AStream, int32_t VOLUME_ID,
                                                const std::string& Name) {
    if (TKRA_TheoraVideo* video = GetVideo(Name, true)) return video;
    // A new decoder starts with a count of one, so the caller owes one Free here just as for a
    // cached one.
    return new TKRA_TheoraVideo(platform::ChangeFileExtension(Name, ".ogv"), VOLUME_ID,
                                std::move(AStream), std::move(Stream));
}

TOGL_Video_Theora::TOGL_Video_Theora(const std::string& Filename, const std::string& LUACallback,
                                     bool Loop, int32_t VOLUME_ID)
    : TOGL_Video(Filename, LUACallback, Loop) {
    FReady = true;
    std::unique_ptr<TStream> picture =
        CustomFileLoader ? CustomFileLoader(Filename, true) : nullptr;
    // A second, separate stream on the same file, because pictures and sound are read at
    // independent positions.
    std::unique_ptr<TStream> sound = CustomFileLoader ? CustomFileLoader(Filename, true) : nullptr;
    if (!picture || !VideoManager) {
        FReady = false;
        FError = "the file is missing";
        Stop();
        return;
    }
    FVideo = VideoManager->Load(std::move(picture), std::move(sound), VOLUME_ID, Filename);
    if (!FVideo->Loaded()) {
        // The text is copied first, since the Free below deletes the failed decoder. FVideo must
        // then be null before Stop, or DoStop would use the deleted object.
        FError = FVideo->Error();
        TKRA_TheoraVideo::Free(FVideo);
        FVideo = nullptr;
        FReady = false;
        Stop();
        return;
    }
    FVidWidth = FVideo->Width();
    FVidHeight = FVideo->Height();
    FVidWidthA = FVideo->WidthA();
    // The width keeps the full coded size, but the height is cut to the picture: a picture of 160
    // x 120 in a frame of 160 x 128 gets a texture of 160 x 120.
    FVidHeightA = std::min(FVideo->HeightA(), FVidHeight);
    // No decoder reports frame number -1 once loaded, so the first idle step sees a change and
    // uploads.
    FFrame = -1;
    const std::vector<uint8_t> black(size_t(FVidWidthA) * FVidHeightA * 3, 0);
    SpecifyTexture(FVidWidthA, FVidHeightA, black.data());
    FState = TOGL_VideoState::vsStop;
}

TOGL_Video_Theora::~TOGL_Video_Theora() {
    if (!FVideo) return;
    // Must come before Free, which may delete the decoder and its sound with it. Sound index 0 is
    // valid; -1 means none.
    if (OALSoundSystem && FVideo->Sound() >= 0) OALSoundSystem->StopSound(FVideo->Sound());
    TKRA_TheoraVideo::Free(FVideo);
}

// Does not touch the film's position: after a stop it is at the start, and after a pause it is
// where the pause left it.
void TOGL_Video_Theora::DoPlay() {
    if (!FVideo) return;
    if (OALSoundSystem && FVideo->Sound() >= 0) OALSoundSystem->PlaySound(FVideo->Sound(), 0, 0, 0);
    FState = TOGL_VideoState::vsPlay;
}

void TOGL_Video_Theora::DoStop() {
    if (FVideo) {
        if (OALSoundSystem && FVideo->Sound() >= 0) OALSoundSystem->StopSound(FVideo->Sound());
        // At the natural end Update has already rewound the film; a stop in mid-film needs it
        // here.
        FVideo->Restart();
    }
    FState = TOGL_VideoState::vsStop;
    FFrame = -1;
}

void TOGL_Video_Theora::DoPause() {
    if (FState != TOGL_VideoState::vsPlay) return;
    FState = TOGL_VideoState::vsPause;
    if (FVideo && OALSoundSystem && FVideo->Sound() >= 0)
        OALSoundSystem->PauseSound(FVideo->Sound());
}

void TOGL_Video_Theora::DoUnPause() {
    // A stopped video is started by this as well, not only a paused one.
    if (FState != TOGL_VideoState::vsPlay) DoPlay();
}

void TOGL_Video_Theora::DoIdle(double FrameTime) {
    if (!FVideo) return;
    if (FVideo->Update(FrameTime)) {
        if (!FLoop) {
            // The callback run by a stop may free this very video, so no member may be touched
            // afterwards.
            Stop();
            return;
        }
        if (OALSoundSystem && FVideo->Sound() >= 0) {
            // The decoder has already rewound the pictures, so the sound is started over to keep
            // in step with them.
            OALSoundSystem->StopSound(FVideo->Sound());
            OALSoundSystem->PlaySound(FVideo->Sound(), 0, 0, 0);
        }
    }
    if (FVideo->FrameNum() == FFrame) return;
    // Recorded before the duplicate test, so a repeated frame is looked at once and the texture
    // keeps the picture it has.
    FFrame = FVideo->FrameNum();
    if (FVideo->DupFrame()) return;
    FVideo->DecodeFrame();
    // The picture is the top of the aligned frame, which is the end of the bottom-up buffer.
    const int32_t skip = std::max(0, FVideo->HeightA() - FVidHeightA);
    // With a coded height of 128 and 120 rows shown, 8 rows of 160 x 3 bytes are skipped, so the
    // upload starts at byte 3840.
    UploadFrame(FVidWidthA, FVidHeightA, GL_BGR, GL_UNSIGNED_BYTE,
                FVideo->FrameBuffer() + size_t(skip) * size_t(FVidWidthA) * 3);
}

std::unique_ptr<TOGL_Video> VideoHandler_OGV(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop,
                                             int32_t VOLUME_ID) {
    // The comparison is exact, so EXT must arrive in lower case and with its dot. Null means that
    // the extension is not handled here, whereas a file that fails to open still gives an object,
    // one that is not ready.
    if (EXT != ".ogv") return nullptr;
    return std::make_unique<TOGL_Video_Theora>(Filename, LUACallback, Loop, VOLUME_ID);
}

} // namespace kelm

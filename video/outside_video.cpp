// Films through the outside decoder; see outside_video.h.
#include "video/outside_video.h"

#include "core/text/file_hooks.h"
#include "platform/path.h"
#include "sound/oal_sound_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>

namespace kelm {

// The steady clock never runs backwards, so a change of the system's date cannot make a film jump.
// Its zero point has no meaning; the players use differences between two readings.
std::function<double()> VideoClock = [] {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
};

namespace {

// The film's path on disk (a name may be rewritten to the file found); empty when missing.
std::string DiskFile(const std::string& name) {
    std::string found = name;
    // When the hook is set it decides alone: a file it does not find is not looked for again by
    // the system check.
    const TCustomSystemFileExists exists =
        CustomSystemFileExists ? CustomSystemFileExists : SystemFileExists;
    if (!exists(found, false)) return {};
    return found;
}

} // namespace

// Opens the film stopped at frame 0. The state stays aviNoFile until the file, its sound and its
// sizes are settled, so each early return leaves a player on which Play, Pause and Stop do
// nothing. Finish can run inside this call, so whatever the finish function touches must already
// exist.
void TAVI::VidInit(const std::string& Filename, bool Loop, bool DoubleHeight, TOnFinish AOnFinish,
                   int32_t VOLUME_ID) {
    // Releases an earlier film and its sound first; otherwise the old sound's number would be lost
    // when FSound is reset below.
    VidFree();
    FLoop = Loop;
    FDoubleHeight = DoubleHeight;
    FLastFrame = -1;
    FOnFinish = std::move(AOnFinish);
    FFilename = platform::ChangeFileExtension(Filename, ".avi");
    FError.clear();
    const std::string path = DiskFile(FFilename);
    if (path.empty()) {
        FError = "the file is missing";
        Finish();
        return;
    }
    std::unique_ptr<platform::VideoFile> file = platform::VideoFile::Open(path, FError);
    if (!file) {
        Finish();
        return;
    }
    const platform::VideoTrack& track = file->Video();
    // Scale over rate gives seconds per frame: scale 1 and rate 25 make 0.04.
    FFPS = double(track.scale) / double(track.rate);
    // A film that claims more frames than 32 bits hold is cut there.
    FFrameCount = int32_t(std::min<int64_t>(track.frameCount, INT32_MAX));
    FSound = -1;
    if (file->HasAudio()) {
        platform::AudioTrack audio;
        // A film whose sound track cannot be read is not opened silently; it is refused, with the
        // reason in FError.
        if (!file->ReadAudio(audio, FError)) return;
        if (audio.channels != 1 && audio.channels != 2) {
            FError = "a sound track of " + std::to_string(audio.channels) + " channels";
            return;
        }
        const bool wide = audio.bitsPerSample == 16;
        const int32_t format = audio.channels == 1
                                   ? (wide ? AL_FORMAT_MONO16_VALUE : AL_FORMAT_MONO8_VALUE)
                                   : (wide ? AL_FORMAT_STEREO16_VALUE : AL_FORMAT_STEREO8_VALUE);
        // The sound system takes the byte count as a 32-bit number, so a longer track is left out
        // and the film plays without sound.
        if (OALSoundSystem && !audio.pcm.empty() && audio.pcm.size() <= INT32_MAX)
            FSound =
                OALSoundSystem->AddSound(FLoop, format, "", VOLUME_ID, nullptr, audio.pcm.data(),
                                         int32_t(audio.pcm.size()), audio.sampleRate);
    }
    FAVI = std::move(file);
    FWidth = track.width;
    FHeight = FDoubleHeight ? track.height * 2 : track.height;
    FCurrentTime = 0;
    FCurrFrame = 0;
    FAVIState = TAVI_State::aviStopped;
    // Decodes frame 0 at once, so GetFrameRGB has a picture before playing starts. FLastFrame then
    // goes back to -1 to make the first unforced Idle report that frame as new, and the owner
    // uploads it.
    GetFrame(true);
    FLastFrame = -1;
}

// Calls no finish function, so destroying a player or opening another film in it does not count as
// an end. The sound is released only while the sound system still exists.
void TAVI::VidFree() {
    if (FAVIState == TAVI_State::aviNoFile) return;
    FAVIState = TAVI_State::aviNoFile;
    FBMP.clear();
    FAVI.reset();
    if (FSound >= 0 && OALSoundSystem) OALSoundSystem->FreeSound(FSound);
    FSound = -1;
}

void TAVI::Play() {
    if (FAVIState == TAVI_State::aviPlaying || FAVIState == TAVI_State::aviNoFile) return;
    FAVIState = TAVI_State::aviPlaying;
    if (FSound >= 0 && OALSoundSystem) OALSoundSystem->PlaySound(FSound, 0, 0, 0);
    // Time spent stopped or paused does not count.
    FTimer.Refresh();
}

// Works as a switch: a playing film pauses and a paused one plays on through Play, which also
// refreshes the timer. A stopped film is left alone.
void TAVI::Pause() {
    if (FAVIState == TAVI_State::aviStopped || FAVIState == TAVI_State::aviNoFile) return;
    if (FAVIState == TAVI_State::aviPaused) {
        Play();
        return;
    }
    FAVIState = TAVI_State::aviPaused;
    if (FSound >= 0 && OALSoundSystem) OALSoundSystem->PauseSound(FSound);
}

// The state changes before Finish runs, because the finish function may call Stop again; that
// inner call sees aviStopped and returns at once. A looped film does not report its end here,
// which lets Restart pass through Stop unnoticed by the owner.
void TAVI::Stop() {
    if (FAVIState == TAVI_State::aviStopped || FAVIState == TAVI_State::aviNoFile) return;
    FAVIState = TAVI_State::aviStopped;
    FCurrentTime = 0;
    FCurrFrame = 0;
    FLastFrame = -1;
    if (FSound >= 0 && OALSoundSystem) OALSoundSystem->StopSound(FSound);
    if (!FLoop) Finish();
}

void TAVI::Restart() {
    Stop();
    Play();
}

bool TAVI::Idle(bool Force) {
    // Without playing, time stands still; Force only decodes the current frame again.
    if (FAVIState != TAVI_State::aviPlaying) return Force ? GetFrame(true) : false;
    FTimer.Refresh();
    FCurrentTime += FTimer.FrameTime();
    // Rounds to the nearest frame, so at 0.04 seconds per frame a time of 0.05 gives 1.25 and
    // shows frame 1, while 0.07 gives 1.75 and shows frame 2. A slow caller therefore skips frames
    // and stays in time with the sound. The limit comes before the cast, since converting a double
    // beyond the 32-bit range is undefined.
    FCurrFrame = int32_t(std::min(std::nearbyint(FCurrentTime / FFPS), double(INT32_MAX)));
    // Frames count from 0, so a film of 100 ends when the number reaches 100. No picture is
    // reported in this step; a looped film delivers frame 0 at a later Idle, as Stop set
    // FLastFrame to -1.
    if (FCurrFrame >= FFrameCount) {
        if (FLoop)
            Restart();
        else
            Stop();
        return false;
    }
    return GetFrame(Force);
}

bool TAVI::GetFrame(bool Force) {
    if (!FAVI) return false;
    if (!Force && FCurrFrame == FLastFrame) return false;
    // Noted before decoding: a frame that fails is not tried again on each unforced call, and the
    // former picture stays in FBMP until the number changes.
    FLastFrame = FCurrFrame;
    std::vector<uint8_t> picture;
    if (!FAVI->Frame(FCurrFrame, platform::VideoPixels::Bgr24BottomUp, picture)) return false;
    const size_t row = size_t(FWidth) * 3;
    if (FDoubleHeight) {
        // Picture row r (counted from the top) goes to row 2r + 1; each row 2r is black or the
        // mean of its neighbours. The buffers run bottom row first.
        const size_t h = size_t(FAVI->Video().height);
        // Filling with zeros makes the rows that are not written below black. With h = 2, picture
        // rows 0 and 1 go to rows 1 and 3 of four, leaving 0 and 2.
        FBMP.assign(row * h * 2, 0);
        // Turns a row counted from the top into its address in a bottom-up buffer: in four rows,
        // row 0 starts at 3 * row and row 3 at the buffer's start.
        auto top = [&](std::vector<uint8_t>& buf, size_t rows, size_t r) {
            return buf.data() + (rows - 1 - r) * row;
        };
        for (size_t r = 0; r < h; ++r)
            std::memcpy(top(FBMP, 2 * h, 2 * r + 1), top(picture, h, r), row);
        // Starts at 1 because row 0 has no neighbour above and stays black. The picture rows must
        // all be in place first, since each mean reads the row below too. Bytes 10 and 13 give 11.
        if (!FBlackLines)
            for (size_t r = 1; r < h; ++r) {
                uint8_t* out = top(FBMP, 2 * h, 2 * r);
                const uint8_t* a = top(FBMP, 2 * h, 2 * r - 1);
                const uint8_t* b = top(FBMP, 2 * h, 2 * r + 1);
                for (size_t i = 0; i < row; ++i)
                    out[i] = uint8_t((a[i] + b[i]) / 2);
            }
    } else {
        FBMP = std::move(picture);
    }
    // Works on freshly decoded bytes, so the change does not add up from frame to frame. The clamp
    // stops wrapping: 250 with brightness 10 becomes 255, not 4.
    if (FBrightness != 0)
        for (uint8_t& c : FBMP)
            c = uint8_t(std::clamp(int(c) + FBrightness, 0, 255));
    return true;
}

TOGL_Video_AVI::TOGL_Video_AVI(const std::string& Filename, const std::string& LUACallback,
                               bool Loop, int32_t VOLUME_ID)
    : TOGL_Video(Filename, LUACallback, Loop) {
    // The player is stored before VidInit runs, because a failed opening calls the finish function
    // straight away, and that reaches Stop on this object.
    FVideo = std::make_unique<TAVI>(0);
    FVideo->VidInit(
        Filename, Loop, false, [this](int32_t) { Stop(); }, VOLUME_ID);
    FReady = FVideo->AVIState() != TAVI_State::aviNoFile;
    FError = FVideo->Error();
    if (!FReady) return;
    FVidWidth = FVidWidthA = FVideo->Width();
    FVidHeight = FVidHeightA = FVideo->Height();
    SpecifyTexture(FVidWidth, FVidHeight, nullptr);
}

void TOGL_Video_AVI::DoPlay() {
    FVideo->Play();
    FState = TOGL_VideoState::vsPlay;
}

void TOGL_Video_AVI::DoStop() {
    // Stopped first: the player's own end reaches Stop again, which then has nothing to do, so
    // the callback runs once.
    FState = TOGL_VideoState::vsStop;
    FVideo->Stop();
}

void TOGL_Video_AVI::DoPause() {
    FVideo->Pause();
}

// TAVI::Pause is a switch, so the same call resumes a paused player.
void TOGL_Video_AVI::DoUnPause() {
    FVideo->Pause();
}

// The given time is not used: the player measures its own with VideoClock. The texture is touched
// only when a new frame was decoded.
void TOGL_Video_AVI::DoIdle(double) {
    if (!FVideo->Idle(false)) return;
    const std::vector<uint8_t> frame = FVideo->GetFrameRGB();
    UploadFrame(FVidWidth, FVidHeight, GL_BGR, GL_UNSIGNED_BYTE, frame.data());
}

std::unique_ptr<TVidHandle> TVidHandle::VidInit(const std::string& path, bool loop, int32_t& w,
                                                int32_t& h, std::string& error) {
    auto handle = std::make_unique<TVidHandle>();
    handle->file_ = platform::VideoFile::Open(path, error);
    if (!handle->file_) return nullptr;
    const platform::VideoTrack& track = handle->file_->Video();
    // The first frame is decoded here, so an open handle holds a picture from the start, with
    // index_ 0, and a file without one is refused.
    if (!handle->file_->NextFrame(platform::VideoPixels::Rgb565TopDown, handle->frame_)) {
        error = "the film has no frame";
        return nullptr;
    }
    w = track.width;
    h = track.height;
    handle->loop_ = loop;
    handle->frameTime_ = double(track.scale) / double(track.rate);
    handle->start_ = VideoClock();
    return handle;
}

// While paused the time stands at the moment of the pause, however often it is asked.
double TVidHandle::PlayTime() const {
    return (paused_ ? pausedAt_ : VideoClock()) - start_;
}

int32_t TVidHandle::VidReady() const {
    // Frame n is due at n times the frame time: at 0.04 seconds, frame 3 is due 0.12 seconds after
    // the start.
    return !paused_ && PlayTime() >= double(index_) * frameTime_ ? 1 : 0;
}

// Resuming moves the start forward by the length of the pause. Started at 10, paused at 12 and
// resumed at 15, the start becomes 13, so the play time goes on from 2.
void TVidHandle::VidPause() {
    if (paused_)
        start_ += VideoClock() - pausedAt_;
    else
        pausedAt_ = VideoClock();
    paused_ = !paused_;
}

int32_t TVidHandle::VidNextFrame() {
    if (file_->NextFrame(platform::VideoPixels::Rgb565TopDown, frame_)) {
        ++index_;
        return 1;
    }
    // A looped film rewinds and fetches its first frame in the same call, so its end is not
    // reported; 0 means that there is no further frame.
    if (!loop_ || !file_->Rewind() ||
        !file_->NextFrame(platform::VideoPixels::Rgb565TopDown, frame_))
        return 0;
    index_ = 0;
    start_ = VideoClock();
    return 1;
}

int32_t TVidHandle::VidGetVideoFrame(int32_t w, int32_t h, uint8_t* dest, int32_t rowBytes) const {
    const platform::VideoTrack& track = file_->Video();
    // The copy is made only when sizes and row length match exactly, at two bytes per pixel: 320 x
    // 200 needs rows of 640 bytes and 128000 in all.
    if (w != track.width || h != track.height || rowBytes != w * 2 ||
        frame_.size() != size_t(w) * size_t(h) * 2)
        return 0;
    std::memcpy(dest, frame_.data(), frame_.size());
    return 1;
}

T4XM::T4XM(const std::string& Filename, bool Loop) {
    FVideo = TVidHandle::VidInit(Filename, Loop, FW, FH, FError);
    FReady = FVideo != nullptr;
    if (!FVideo) return;
    // The clock started when the handle was made; pausing keeps the wait until Play from counting
    // as play time.
    FVideo->VidPause();
    FBuffer.assign(size_t(FW) * 2 * size_t(FH), 0);
    FBuffer2.assign(FBuffer.size(), 0);
    FFilename = Filename;
    FLoop = Loop;
}

void T4XM::Play() {
    if (FVideo && FVideo->VidIsPaused()) FVideo->VidPause();
}

void T4XM::Pause() {
    if (FVideo && !FVideo->VidIsPaused()) FVideo->VidPause();
}

// Opening the file anew takes the place of rewinding and replaces the former handle. The picture
// buffers are untouched, so the last frame can still be shown.
void T4XM::Stop() {
    int32_t w = 0, h = 0;
    FVideo = TVidHandle::VidInit(FFilename, FLoop, w, h, FError);
    // The buffers have the size of the first opening: a file that changed its size meanwhile
    // has nothing more to show in them.
    if (FVideo && (w != FW || h != FH)) {
        FError = "the film changed its picture size";
        FVideo.reset();
    }
}

bool T4XM::Idle(bool& HasFrame) {
    HasFrame = false;
    // A film that could not be opened again has nothing more to show.
    if (!FVideo) return false;
    int32_t got = 0, more = 1;
    // Delivers at most one frame per call. A late player does not skip: with several frames due,
    // each call shows the next until it has caught up. The loop repeats only past a frame that
    // could not be copied.
    do {
        if (FVideo->VidReady() == 0) break;
        got = FVideo->VidGetVideoFrame(FW, FH, FBuffer.data(), FW * 2);
        if (got != 0) DoFlip();
        more = FVideo->VidNextFrame();
    } while (got == 0 && more != 0);
    HasFrame = got != 0;
    // HasFrame may be true together with a false result: the last frame was copied before the end
    // was found.
    if (more == 0) {
        Stop();
        return false;
    }
    return true;
}

// Writes the rows in reverse order, since OpenGL takes the first row in memory as the bottom one.
void T4XM::DoFlip() {
    const size_t row = size_t(FW) * 2;
    for (size_t r = 0; r < size_t(FH); ++r)
        std::memcpy(FBuffer2.data() + (size_t(FH) - 1 - r) * row, FBuffer.data() + r * row, row);
}

TOGL_Video_Intro::TOGL_Video_Intro(const std::string& Filename, const std::string& LUACallback,
                                   bool Loop, int32_t VOLUME_ID)
    : TOGL_Video(Filename, LUACallback, Loop) {
    const std::string path = DiskFile(Filename);
    if (path.empty()) {
        FError = "the file is missing";
        return;
    }
    // The sound lies beside the film: a ".wav", else an ".ogg" of the same name.
    if (OALSoundSystem && CustomFileLoader) {
        if (std::unique_ptr<TStream> wav =
                CustomFileLoader(platform::ChangeFileExtension(Filename, ".wav"), false)) {
            FSound = OALSoundSystem->LoadWavStream(*wav, false, VOLUME_ID, "");
        } else if (std::unique_ptr<TStream> ogg =
                       CustomFileLoader(platform::ChangeFileExtension(Filename, ".ogg"), false)) {
            FSound = OALSoundSystem->LoadOGGStream(ogg, false, VOLUME_ID, "", true);
        }
    }
    FVideo = std::make_unique<T4XM>(path, Loop);
    FReady = FVideo->Ready();
    if (!FReady) {
        FError = FVideo->Error();
        FVideo.reset();
        return;
    }
    FVidWidth = FVidWidthA = FVideo->W();
    FVidHeight = FVidHeightA = FVideo->H();
    SpecifyTexture(FVidWidth, FVidHeight, nullptr);
}

TOGL_Video_Intro::~TOGL_Video_Intro() {
    if (FSound >= 0 && OALSoundSystem) {
        OALSoundSystem->StopSound(FSound);
        OALSoundSystem->FreeSound(FSound);
    }
}

void TOGL_Video_Intro::DoPlay() {
    if (FVideo) FVideo->Play();
    if (FSound >= 0 && OALSoundSystem) OALSoundSystem->PlaySound(FSound, 0, 0, 0);
    FState = TOGL_VideoState::vsPlay;
}

void TOGL_Video_Intro::DoStop() {
    if (FVideo) FVideo->Stop();
    if (FSound >= 0 && OALSoundSystem) OALSoundSystem->StopSound(FSound);
    FState = TOGL_VideoState::vsStop;
}

void TOGL_Video_Intro::DoPause() {
    if (FVideo) FVideo->Pause();
    if (FSound >= 0 && OALSoundSystem) OALSoundSystem->PauseSound(FSound);
    FState = TOGL_VideoState::vsPause;
}

void TOGL_Video_Intro::DoIdle(double) {
    if (!FVideo) return;
    bool hasFrame = false;
    // Stop may run a callback that frees this video, yet the last frame is still uploaded
    // afterwards. That relies on the manager keeping freed videos until its outermost step ends.
    if (!FVideo->Idle(hasFrame)) Stop();
    if (hasFrame)
        UploadFrame(FVidWidth, FVidHeight, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, FVideo->Buffer2());
}

std::unique_ptr<TOGL_Video> VideoHandler_4XM(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop,
                                             int32_t VOLUME_ID) {
    // Null lets the manager ask the next handler. For a served extension an object is returned
    // even when the film did not open, and Ready and Error tell the result.
    if (EXT != ".4xm" && EXT != ".qvp") return nullptr;
    return std::make_unique<TOGL_Video_Intro>(Filename, LUACallback, Loop, VOLUME_ID);
}

std::unique_ptr<TOGL_Video> VideoHandler_AVI(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop,
                                             int32_t VOLUME_ID) {
    if (EXT != ".avi") return nullptr;
    return std::make_unique<TOGL_Video_AVI>(Filename, LUACallback, Loop, VOLUME_ID);
}

} // namespace kelm

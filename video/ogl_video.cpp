// Video objects and the manager; see ogl_video.h.
#include "video/ogl_video.h"

#include "core/diag/debug_log.h"
#include "core/text/file_hooks.h"
#include "render/frame_digest.h"
#include "render/renderer.h"
#include "video/prcx.h"

#include <algorithm>
#include <cctype>
#include <epoxy/gl.h>

namespace kelm {

// Owns the videos that play into OpenGL textures and passes time and commands to them. The manager
// asks its handlers for a video, keeps it in a slot whose index is its ID, and drives it through
// Play, Idle and Stop. TOGL_Video_Frames fits a frame decoder into this by uploading its new
// pictures. Stopping can run a Lua callback that reaches the manager again, so removed videos wait
// in FFreed until the outermost TBusy ends.
std::unique_ptr<TOGL_Video_Manager> OGL_Video_Manager;

TOGL_Video::TOGL_Video(std::string Filename, std::string LUACallback, bool Loop, bool linearTexture)
    : FFilename(std::move(Filename)), FCallback(std::move(LUACallback)), FLoop(Loop) {
    if (!Renderer) return;
    FTextureID = linearTexture ? Renderer->CreateTextureLinear(512, 512, GL_RGBA, GL_BGRA, nullptr,
                                                               false, false, false)
                               : Renderer->CreateTexture(512, 512, GL_RGBA, GL_BGRA, nullptr, false,
                                                         false, false);
    // Without a context (no display at all) there is no texture, and nothing to bind.
    if (!FTextureID) return;
    glBindTexture(GL_TEXTURE_2D, FTextureID);
    ClampTexture(GL_TEXTURE_2D);
}

TOGL_Video::~TOGL_Video() {
    // Without the renderer its context is gone, and the texture with it.
    if (FTextureID && Renderer) glDeleteTextures(1, &FTextureID);
}

void TOGL_Video::Play() {
    FTime = 0;
    DoPlay();
    // A step of no length lets the first picture appear without waiting for Idle. If that step
    // already finishes the film, Stop and its callback run from inside Play.
    DoIdle(0);
}

void TOGL_Video::Stop() {
    const double played = FTime;
    FTime = 0;
    // A second Stop ends here, so the callback runs once per playback. DoStop sets the state
    // before the callback runs, which also covers a callback that stops this same video.
    if (FState == TOGL_VideoState::vsStop) return;
    DoStop();
    DebugLog(LOG_DX, "Video <" + FFilename + "> stopped after " + std::to_string(played) + " s");
    if (VideoRunLua && !FCallback.empty()) VideoRunLua(FCallback);
}

void TOGL_Video::Idle(double FrameTime) {
    if (!FReady || FState != TOGL_VideoState::vsPlay) return;
    FTime += FrameTime;
    DoIdle(FrameTime);
}

void TOGL_Video::SpecifyTexture(int32_t w, int32_t h, const void* data) {
    if (!FTextureID) return;
    glBindTexture(GL_TEXTURE_2D, FTextureID);
    // Rows are packed without padding. With GL's default alignment of 4, a 150 pixel row of 450
    // bytes would be read as 452 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    FrameDigest.Uploaded();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
}

void TOGL_Video::UploadFrame(int32_t w, int32_t h, uint32_t format, uint32_t type,
                             const void* data) {
    if (!FTextureID || !data) return;
    glBindTexture(GL_TEXTURE_2D, FTextureID);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    FrameDigest.Uploaded();
    // Writes into storage that SpecifyTexture has already allocated. The w x h area must fit in
    // it, or GL refuses the upload.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, type, data);
}

std::string VideoFileExt(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t sep = name.find_last_of("\\/");
    // A dot before the last separator belongs to a folder: "old.films\intro" has no extension.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
    std::string ext = name.substr(dot);
    // The dot is kept and the letters are lowered, so "A.PRX" gives ".prx", the form handlers
    // compare with. The unsigned char matters because tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

TOGL_Video* TOGL_Video_Manager::AddVideo(const std::string& Filename,
                                         const std::string& LUACallback, bool Loop,
                                         int32_t VOLUME_ID) {
    std::string name = Filename;
    std::replace(name.begin(), name.end(), '/', '\\');
    const std::string ext = VideoFileExt(name);
    std::unique_ptr<TOGL_Video> video;
    for (const auto& handler : FHandlers)
        if ((video = handler.second(ext, name, LUACallback, Loop, VOLUME_ID))) break;
    if (!video) return nullptr;
    // Emptied slots are used again, so an ID holds only until its video is freed; after that it
    // may name a newer one.
    auto slot = std::find(FList.begin(), FList.end(), nullptr);
    // Inserting can move the list's storage, so the iterator is taken from the result of insert.
    if (slot == FList.end()) slot = FList.insert(FList.end(), nullptr);
    video->SetID(static_cast<int32_t>(slot - FList.begin()));
    if (video->Ready())
        DebugLog(LOG_DX, "Video <" + name + "> opened as " + std::to_string(video->WidthA()) +
                             " x " + std::to_string(video->HeightA()));
    else
        DebugLog(LOG_DX, "Video <" + name + "> does not play: " + video->Error());
    *slot = std::move(video);
    return slot->get();
}

int32_t AddSequenceVideo(const std::string& Filename, int32_t VOLUME_ID) {
    if (!OGL_Video_Manager) return -1;
    TOGL_Video* video = OGL_Video_Manager->AddVideo(Filename, "", false, VOLUME_ID);
    if (!video) return -1;
    if (video->Ready()) return video->ID();
    // AddVideo also stores videos that failed to open. This one is removed so that it does not
    // keep a slot; not being ready, it is not stopped first.
    OGL_Video_Manager->StopVideo(video->ID(), true);
    return -1;
}

TOGL_Video* TOGL_Video_Manager::Get(int32_t ID) const {
    if (ID < 0 || static_cast<size_t>(ID) >= FList.size()) return nullptr;
    return FList[static_cast<size_t>(ID)].get();
}

TOGL_Video_Manager::TBusy::~TBusy() {
    // Calls nest when a callback uses the manager. Only the outermost one frees, because outer
    // calls may still be running inside a removed video.
    if (--manager_.FBusy > 0) return;
    // Moved out first: a video's destruction may reach the manager again.
    std::vector<std::unique_ptr<TOGL_Video>> freed = std::move(manager_.FFreed);
    // A moved-from vector has unspecified contents, so it is emptied before the local list is
    // destroyed and may add to it.
    manager_.FFreed.clear();
}

void TOGL_Video_Manager::StopVideo(int32_t ID, bool FreeVideo) {
    TOGL_Video* video = Get(ID);
    if (!video) return;
    const TBusy busy(*this);
    // The slot is emptied first, so a callback that opens a video may take it.
    if (FreeVideo) FFreed.push_back(std::move(FList[static_cast<size_t>(ID)]));
    // The raw pointer stays valid after the slot is emptied, because FFreed owns the video until
    // busy ends.
    if (video->Ready()) video->Stop();
}

void TOGL_Video_Manager::PauseVideo(int32_t ID) {
    TOGL_Video* video = Get(ID);
    if (!video) return;
    const TBusy busy(*this);
    // Works as a toggle: a video in any state but vsPlay goes to UnPause.
    if (video->State() == TOGL_VideoState::vsPlay)
        video->Pause();
    else
        video->UnPause();
}

TOGL_Video* TOGL_Video_Manager::PlayVideo(int32_t ID) {
    TOGL_Video* video = Get(ID);
    if (!video) return nullptr;
    {
        const TBusy busy(*this);
        video->Play();
    }
    // The callback may have freed the video or refilled its slot. The old pointer is compared
    // here, not followed.
    return Get(ID) == video ? video : nullptr;
}

void TOGL_Video_Manager::Idle(double FrameTime) {
    // Keeps a video alive until the pass is over when its own callback frees it.
    const TBusy busy(*this);
    // A callback may open or free videos: slots are visited by index.
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i]) FList[i]->Idle(FrameTime);
}

void TOGL_Video_Manager::Clear() {
    const TBusy busy(*this);
    // Videos are handed over without Stop, so clearing runs no end callbacks here. The handlers
    // stay registered.
    for (std::unique_ptr<TOGL_Video>& video : FList)
        if (video) FFreed.push_back(std::move(video));
    FList.clear();
}

void TOGL_Video_Manager::AddHandler(const std::string& name, TVideoHandler Handler) {
    // The first handler under a name stays, so registering it again changes nothing. Order matters
    // too, since AddVideo takes the first handler that returns a video.
    for (const auto& handler : FHandlers)
        if (handler.first == name) return;
    FHandlers.emplace_back(name, std::move(Handler));
}

TOGL_Video_Frames::TOGL_Video_Frames(const std::string& Filename, const std::string& LUACallback,
                                     bool Loop, bool linearTexture,
                                     std::unique_ptr<TMirelVideo> decoder, std::string openError)
    : TOGL_Video(Filename, LUACallback, Loop, linearTexture), FVideo(std::move(decoder)) {
    FError = std::move(openError);
    if (!FVideo) return;
    FReady = FVideo->Ready();
    if (FVideo->Width() > 0 && FVideo->Height() > 0) {
        // FVidWidth and FVidHeight are the texture's size and the A fields the picture's, so
        // uploads fill only one corner of the texture.
        FVidWidth = PowerOfTwo(FVideo->Width());
        FVidHeight = PowerOfTwo(FVideo->Height());
        FVidWidthA = FVideo->Width();
        FVidHeightA = FVideo->Height();
        if (FReady) SpecifyTexture(FVidWidth, FVidHeight, nullptr);
    }
    FState = TOGL_VideoState::vsStop;
}

void TOGL_Video_Frames::DoPlay() {
    // Restart rather than Stop: the base Stop leaves FFinished set, and a replay would end at its
    // first step.
    if (FVideo) FVideo->Restart();
    FState = TOGL_VideoState::vsPlay;
}

void TOGL_Video_Frames::DoStop() {
    if (FVideo) FVideo->Stop();
    FState = TOGL_VideoState::vsStop;
}

void TOGL_Video_Frames::DoIdle(double FrameTime) {
    // A file that did not open has no frames to reach the end of.
    if (!FVideo || !FReady) return;
    if (FVideo->Idle(FrameTime))
        UploadFrame(FVidWidthA, FVidHeightA, GL_BGR, GL_UNSIGNED_BYTE, FVideo->GetRGB());
    if (FVideo->Finished()) {
        // The last picture is uploaded by now. Stop runs the callback before any replay, so a
        // looped film reports the end of each round.
        Stop();
        // A film without frames ends as soon as it starts: looped, it would start again for
        // ever within this step.
        if (FLoop && FVideo->FrameCount() > 0) Play();
    }
}

std::unique_ptr<TStream> OpenFrameVideoFile(const std::string& Filename) {
    // Without a loader the result is null, so callers must test the stream.
    return CustomFileLoader ? CustomFileLoader(Filename, false) : nullptr;
}

std::unique_ptr<TOGL_Video> VideoHandler_PRX(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop, int32_t) {
    // Null tells AddVideo to ask the next handler. The comparison expects the lower-case extension
    // from VideoFileExt.
    if (EXT != ".prx") return nullptr;
    return OpenFrameVideo<TPrcX>(Filename, LUACallback, Loop, true);
}

} // namespace kelm

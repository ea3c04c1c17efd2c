// The manager's making with the handlers of every format the game shows.
#include "video/ascii_video.h"
#include "video/ogl_video.h"
#include "video/outside_video.h"
#include "video/theora_video.h"

namespace kelm {

// A repeat call keeps the managers that already exist, but still passes all five handlers to
// AddHandler again.
void CreateVideoManager() {
    if (!VideoManager) VideoManager = std::make_unique<TKRA_TheoraVideoManager>();
    if (!OGL_Video_Manager) OGL_Video_Manager = std::make_unique<TOGL_Video_Manager>();
    OGL_Video_Manager->AddHandler("4xm", VideoHandler_4XM);
    OGL_Video_Manager->AddHandler("avi", VideoHandler_AVI);
    OGL_Video_Manager->AddHandler("ogv", VideoHandler_OGV);
    OGL_Video_Manager->AddHandler("prx", VideoHandler_PRX);
    OGL_Video_Manager->AddHandler("frm", VideoHandler_FRM);
}

void FreeVideoManager() {
    // Released in reverse order of making. Once this pointer is null, VIDEO_LOAD returns -1 and
    // the play, pause and stop functions do nothing.
    OGL_Video_Manager.reset();
    VideoManager.reset();
}

} // namespace kelm

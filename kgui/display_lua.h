// The Lua functions of the game's state that know the display and the renderer: the display-mode
// and monitor lists, the OpenGL version the scripts read, and the frame buffer a Lua error report
// leaves, so that its console is drawn on the screen.
#pragma once

#include <string>
#include <vector>

namespace kelm {

// Binds GET_RESOLUTION_LIST, QV_GET_RESOLUTION_LIST and GET_MONITOR_LIST (SetLuaApiFunction).
void BindDisplayLuaFunctions();
// The display modes of the primary display as "WxH", each once, sorted as text without regard
// to case.
std::vector<std::string> ResolutionList();
// "OGL_VERSION={a,b,c,d,};" from the renderer, or "OGL_VERSION={0,0,0,0};" without one
// (OGLVersionTextHook).
std::string OGLVersionText();
// Ends a frame buffer a script left open, so that what comes next is drawn on the screen
// (EndScriptFrameBufferHook).
void EndScriptFrameBuffer();

} // namespace kelm

// OpenGL contexts over SDL2; see gl.h.
#include "platform/display/gl.h"

#include <SDL.h>

namespace kelm::platform {

namespace {

void ApplyAttributes(const GLPixelFormat& f) {
    SDL_GL_ResetAttributes();
    const int channel = f.colorBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, f.doubleBuffer ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, f.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, f.samples > 0 ? f.samples : 0);
    // The game's shaders and fixed calls need the compatibility profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The OpenGL driver is loaded once and stays for the process's life: SDL would otherwise unload
// it with the last OpenGL window and load it again for the next (the test windows, the probing
// windows of the multisample search), and an unloaded driver leaves its bookkeeping behind.
bool KeepGLLibrary() {
    static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    return loaded;
}

} // namespace

std::string LastGLError() {
    return SDL_GetError();
}

bool GLAvailable() {
    if (!DisplayAvailable() || !KeepGLLibrary()) return false;
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return false;
    SDL_DestroyWindow(w);
    return true;
}

bool GLFormatAvailable(const GLPixelFormat& format) {
    if (!DisplayAvailable() || !KeepGLLibrary()) return false;
    ApplyAttributes(format);
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return false;
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext c = SDL_GL_CreateContext(w);
    bool ok = c != nullptr;
    if (ok && format.samples > 0) {
        int samples = 0;
        ok = SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) == 0 && samples > 0;
    }
    if (c) SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
    return ok;
}

std::unique_ptr<GLContext> GLContext::Create(Window& window, const GLPixelFormat& format) {
    if (!DisplayAvailable() || !KeepGLLibrary()) return nullptr;
    ApplyAttributes(format);
    if (!window.Recreate(SDL_WINDOW_OPENGL)) {
        // Leave the player a window to see the message boxes over, even without OpenGL.
        std::string error = SDL_GetError();
        window.Recreate(0);
        SDL_SetError("%s", error.c_str());
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(window.sdl_);
    if (!c) return nullptr;
    std::unique_ptr<GLContext> ctx(new GLContext());
    ctx->window_ = &window;
    ctx->context_ = c;
    ctx->swapControl_ = SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0;
    return ctx;
}

GLContext::~GLContext() {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context_);
}

void GLContext::MakeCurrent() {
    SDL_GL_MakeCurrent(window_->sdl_, context_);
}

void GLContext::SwapBuffers() {
    SDL_GL_SwapWindow(window_->sdl_);
}

bool GLContext::SetSwapInterval(int32_t interval) {
    if (!swapControl_) return false;
    return SDL_GL_SetSwapInterval(interval) == 0;
}

int32_t GLContext::SwapInterval() const {
    return swapControl_ ? SDL_GL_GetSwapInterval() : 0;
}

int32_t GLContext::Samples() const {
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    return samples;
}

bool GLContext::CurrentOnItsWindow() const {
    return SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == window_->sdl_;
}

} // namespace kelm::platform

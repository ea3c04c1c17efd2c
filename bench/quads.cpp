// Quads per second through the quad renderer on Mesa's software OpenGL (SDL's offscreen driver,
// no X server needed): small textured quads of one colour (only the rectangles change), and
// quads that change colour each time (the uniform cache misses).
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "render/ogl.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace kelm;

// The quad shaders from the demo data's sources.
std::unique_ptr<TStream> SourceLoader(const std::string& name, bool) {
    std::string rel = name;
    // Names may arrive with backslashes, which are ordinary characters in a Linux path, so "a\b"
    // has to become "a/b" before the file can be found.
    for (char& c : rel)
        if (c == '\\') c = '/';
    std::ifstream in(std::filesystem::path(KELM_SOURCE_DIR) / "data/Data1" / rel, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    return std::make_unique<TMemoryStream>(std::vector<uint8_t>(s.begin(), s.end()));
}

bool Open() {
    // Both benchmarks share one window and context: whichever runs second returns here.
    if (OGL && OGL->IsCreated()) return true;
    // The final 0 keeps a driver already set in the environment; SDL reads the variable when its
    // video starts, so this precedes the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    CustomFileLoader = SourceLoader;
    CreateOpenGL(0.1, 40000, 45);
    platform::WindowOptions options;
    options.width = 1024;
    options.height = 768;
    platform::Window* window = nullptr;
    if (!OGL->CreateWindow(options, window)) return false;
    OGL->Init(window, SetPFD(PFD_GAME_FLAGS, 32, 16, 0), 1024, 768, 0);
    return OGL->IsCreated();
}

void Quads(benchmark::State& state, bool changeColour) {
    if (!Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const uint8_t px[4 * 4 * 4] = {255};
    uint32_t tex = OGL->CreateTexture(4, 4, GL_RGBA, GL_RGBA, px, false, true, false);
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true);
    OGL->QuadBegin2D(0, 0);
    glEnable(GL_BLEND);
    MainShaderUse();
    glBindTexture(GL_TEXTURE_2D, tex);
    int64_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i, ++n) {
            // Red steps through 0, 1/7 up to 6/7 and back to 0, so neighbouring quads always
            // differ in colour.
            if (changeColour) OGL->QuadColour4f((n % 7) / 7.0f, 0.5f, 0.5f, 1);
            // Quad 1700 lands at (700, 300). The largest corner, 999 + 24 by 699 + 24, still fits
            // the 1024 by 768 window.
            OGL->QuadRender(static_cast<float>(n % 1000), static_cast<float>(n % 700), 24, 24, 0, 0,
                            1, 1, false, false);
        }
        // Waits until the 1000 quads are drawn; otherwise the iteration could time only the
        // queuing of commands.
        glFinish();
    }
    OGL->EndFrame();
    glDeleteTextures(1, &tex);
    // n runs on across iterations, so the rate divides all quads drawn by the whole measured time.
    state.counters["quads/s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

void BM_QuadsOneColour(benchmark::State& state) {
    Quads(state, false);
}
void BM_QuadsChangingColour(benchmark::State& state) {
    Quads(state, true);
}
// Wall time also counts drawing done on Mesa's worker threads, which this thread's processor time
// would miss.
BENCHMARK(BM_QuadsOneColour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuadsChangingColour)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

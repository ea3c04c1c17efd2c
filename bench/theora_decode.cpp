// Frames per second of the game's Theora path against FFmpeg's own decoder on the same
// 1280 x 720 film (the demo film scaled up at build time): the game decodes each frame, converts
// it through its colour tables and uploads it into the film's texture on Mesa's software OpenGL;
// FFmpeg only decodes. The ratio of the two is the measure.
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "render/ogl.h"
#include "video/theora_video.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

using namespace kelm;

const char* const kFilm = KELM_BENCH_FILM;

std::unique_ptr<TStream> FilmLoader(const std::string& name, bool) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    return std::make_unique<TMemoryStream>(std::move(bytes));
}

bool Open() {
    if (OGL && OGL->IsCreated()) return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    CreateOpenGL(0.1, 40000, 45);
    platform::WindowOptions options;
    options.width = 320;
    options.height = 240;
    platform::Window* window = nullptr;
    if (!OGL->CreateWindow(options, window)) return false;
    OGL->Init(window, SetPFD(PFD_GAME_FLAGS, 32, 16, 0), 320, 240, 0);
    return OGL->IsCreated();
}

void GameDecodeAndUpload(benchmark::State& state) {
    if (!Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    CustomFileLoader = FilmLoader;
    VideoManager = std::make_unique<TKRA_TheoraVideoManager>();
    {
        TOGL_Video_Theora video(kFilm, "", true, 3);
        if (!video.Ready() || video.Width() != 1280) {
            state.SkipWithError(("the film does not open: " + video.Error()).c_str());
            return;
        }
        video.Play();
        int64_t frames = 0;
        for (auto _ : state) {
            // One frame's time: exactly one frame is decoded, converted and uploaded.
            const int64_t before = video.Frame();
            video.Idle(1.0 / video.Video()->FPS());
            frames += video.Frame() != before ? 1 : 0;
        }
        glFinish();
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    }
    VideoManager.reset();
}

void FfmpegDecode(benchmark::State& state) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, kFilm, nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
        state.SkipWithError("FFmpeg cannot open the film");
        return;
    }
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, format->streams[stream]->codecpar);
    ctx->thread_count = 1;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t frames = 0;
    for (auto _ : state) {
        // The next frame, from the start again at the end.
        for (;;) {
            if (avcodec_receive_frame(ctx, frame) == 0) {
                ++frames;
                break;
            }
            if (av_read_frame(format, packet) < 0) {
                av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(ctx);
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(ctx, packet);
            av_packet_unref(packet);
        }
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avformat_close_input(&format);
}

BENCHMARK(GameDecodeAndUpload)->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegDecode)->Unit(benchmark::kMillisecond);

} // namespace

// Films through FFmpeg; see video.h.
#include "platform/media/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace kelm::platform {

namespace {

// The largest sound track read into memory.
constexpr size_t kMaxAudioBytes = size_t(512) << 20;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Reads one sample at p. The bytes are copied out with memcpy because p need not be aligned for
// the wider types. 32-bit integers keep their top 16 bits, and a format not listed gives silence.
int16_t SampleToS16(const uint8_t* p, AVSampleFormat format) {
    switch (format) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_U8P:
        // Unsigned 8-bit sound rests at 128: 128 gives 0, 0 gives -32768 and 255 gives 32512.
        return int16_t((int(*p) - 128) << 8);
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return int16_t(v >> 16);
    }
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_FLTP: {
        float v;
        std::memcpy(&v, p, 4);
        // Clamped first, because decoded sound may pass full scale and a float outside the range
        // of int16_t has no defined conversion: 1.5 becomes 32767, -0.5 becomes -16383.
        return int16_t(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    }
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_DBLP: {
        double v;
        std::memcpy(&v, p, 8);
        return int16_t(std::clamp(v, -1.0, 1.0) * 32767.0);
    }
    default:
        return 0;
    }
}

// Reads one film through a single demuxer, format_, which pictures and sound share. NextFrame
// pulls packets forward from it, Frame builds on NextFrame, and Rewind takes the demuxer and the
// picture decoder back to the start. ReadAudio runs through the same file with a decoder of its
// own and then rewinds, so a run of NextFrame calls does not continue across it. Init must have
// succeeded before the other methods are used.
class FfmpegVideo final : public VideoFile {
public:
    // Init can stop at several points, so some of these may still be null; FFmpeg's free functions
    // accept that.
    ~FfmpegVideo() override {
        if (sws_) sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&video_);
        avformat_close_input(&format_);
    }

    bool Init(const std::string& path, std::string& error) {
        int code = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
        if (code < 0) {
            error = "cannot open the film: " + AvError(code);
            return false;
        }
        if ((code = avformat_find_stream_info(format_, nullptr)) < 0) {
            error = "cannot read the film's streams: " + AvError(code);
            return false;
        }
        // The first stream of each kind is taken; -1 marks a kind not found yet, so further
        // streams of that kind are passed over.
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            const AVMediaType type = format_->streams[i]->codecpar->codec_type;
            if (type == AVMEDIA_TYPE_VIDEO && videoStream_ < 0) videoStream_ = int(i);
            if (type == AVMEDIA_TYPE_AUDIO && audioStream_ < 0) audioStream_ = int(i);
        }
        if (videoStream_ < 0) {
            error = "the film has no picture stream";
            return false;
        }
        AVStream* st = format_->streams[videoStream_];
        const AVCodecParameters* par = st->codecpar;
        // Multiplied in 64 bits, as two large 32-bit sizes would overflow. A picture of 8192 x
        // 2048 is exactly at the limit and passes; 8192 x 2049 is refused.
        if (par->width <= 0 || par->height <= 0 ||
            int64_t(par->width) * par->height > kMaxVideoPixels) {
            error = "the picture of " + std::to_string(par->width) + " x " +
                    std::to_string(par->height) + " is outside what the game shows";
            return false;
        }
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        if (!codec) {
            error = "no decoder for the film's pictures";
            return false;
        }
        video_ = avcodec_alloc_context3(codec);
        // The stream's parameters go in before avcodec_open2, because many decoders need the size
        // and extra data at their start.
        if (!video_ || avcodec_parameters_to_context(video_, par) < 0 ||
            (code = avcodec_open2(video_, codec, nullptr)) < 0) {
            error = "the picture decoder does not start";
            return false;
        }
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        AVRational fps = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        // With neither rate known, 25 frames a second stands in, so that the inverse taken below
        // and the rate given to callers are never built on zero.
        if (fps.num <= 0 || fps.den <= 0) fps = {25, 1};
        track_.width = par->width;
        track_.height = par->height;
        track_.rate = fps.num;
        track_.scale = fps.den;
        track_.frameCount = st->nb_frames;
        // Without a stored count, the length is worked out from the duration in units of one
        // frame: 10000 ticks of 1/1000 s at 25 frames a second give 250. The stream's own duration
        // is tried before the whole file's.
        if (track_.frameCount <= 0 && st->duration > 0)
            track_.frameCount = av_rescale_q(st->duration, st->time_base, av_inv_q(fps));
        if (track_.frameCount <= 0 && format_->duration > 0)
            track_.frameCount = av_rescale_q(format_->duration, AV_TIME_BASE_Q, av_inv_q(fps));
        return frame_ && packet_;
    }

    const VideoTrack& Video() const override { return track_; }
    // Tells only that a sound stream exists; ReadAudio can still fail when no decoder for it
    // starts.
    bool HasAudio() const override { return audioStream_ >= 0; }

    bool NextFrame(VideoPixels pixels, std::vector<uint8_t>& out) override {
        // The decoder is asked for a picture before it is fed, since a packet may yield no picture
        // yet or complete several. Each round either returns or gives the decoder more input.
        for (;;) {
            const int got = avcodec_receive_frame(video_, frame_);
            if (got == 0) {
                const bool ok = Convert(pixels, out);
                av_frame_unref(frame_);
                if (ok) ++next_;
                return ok;
            }
            // EAGAIN means the decoder wants more input; any other code is the end of its pictures
            // or a decoding error.
            if (got != AVERROR(EAGAIN)) return false;
            if (flushed_) return false;
            const int read = av_read_frame(format_, packet_);
            if (read < 0) {
                // A null packet tells the decoder that no more input comes, so it releases the
                // pictures it held back for reordering. The loop then collects these until the
                // decoder reports its end.
                avcodec_send_packet(video_, nullptr);
                flushed_ = true;
                continue;
            }
            // The result is not looked at: a packet the decoder rejects is passed over, and the
            // loop reads on.
            if (packet_->stream_index == videoStream_) avcodec_send_packet(video_, packet_);
            // packet_ is reused for each read, so its data must be let go here, also for packets
            // of other streams.
            av_packet_unref(packet_);
        }
    }

    bool Frame(int64_t index, VideoPixels pixels, std::vector<uint8_t>& out) override {
        if (index < 0) return false;
        if (index == next_ - 1 && !last_.empty() && lastPixels_ == pixels) {
            out = last_;
            return true;
        }
        // Decoding only runs forward. With next_ at 8, a request for index 1 rewinds to 0 and
        // decodes frames 0 and 1, which leaves next_ at 2.
        if (index < next_ && !Rewind()) return false;
        while (next_ <= index)
            if (!NextFrame(pixels, last_)) return false;
        lastPixels_ = pixels;
        out = last_;
        return true;
    }

    bool Rewind() override {
        // When the seek on the picture stream is refused, the whole file is asked for a position
        // at or before time 0.
        if (av_seek_frame(format_, videoStream_, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(format_, -1, INT64_MIN, 0, 0, 0) < 0)
            return false;
        // Drops pictures from before the seek, and also takes the decoder out of the drained state
        // a null packet left it in; without this it would accept no further packets.
        avcodec_flush_buffers(video_);
        next_ = 0;
        flushed_ = false;
        last_.clear();
        return true;
    }

    bool ReadAudio(AudioTrack& out, std::string& error) override {
        if (audioStream_ < 0) {
            error = "the film has no sound";
            return false;
        }
        const AVCodecParameters* par = format_->streams[audioStream_]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        // The sound decoder lives only for this call. It is null when the codec is unknown, which
        // the check below catches along with a failed start.
        AVCodecContext* audio = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!audio || avcodec_parameters_to_context(audio, par) < 0 ||
            avcodec_open2(audio, codec, nullptr) < 0) {
            avcodec_free_context(&audio);
            error = "the sound decoder does not start";
            return false;
        }
        out.channels = audio->ch_layout.nb_channels;
        out.sampleRate = audio->sample_rate;
        // Only interleaved unsigned 8-bit sound stays at 8 bits; everything else, planar 8-bit
        // included, is written as 16-bit samples.
        const bool eight = audio->sample_fmt == AV_SAMPLE_FMT_U8;
        out.bitsPerSample = eight ? 8 : 16;
        out.pcm.clear();
        bool ok = out.channels > 0 && out.sampleRate > 0;
        // Earlier picture reads have moved the shared demuxer on, so it goes back first; otherwise
        // the sound packets already passed would be missing.
        if (ok) av_seek_frame(format_, audioStream_, 0, AVSEEK_FLAG_BACKWARD);
        // Appends every frame the decoder has ready, and so runs after each packet sent. Passing
        // the size limit clears ok, which also ends the reading loop below.
        auto drain = [&] {
            while (avcodec_receive_frame(audio, frame_) == 0) {
                const auto format = AVSampleFormat(frame_->format);
                const bool planar = av_sample_fmt_is_planar(format);
                const int bytes = av_get_bytes_per_sample(format);
                const int channels = std::min(frame_->ch_layout.nb_channels, out.channels);
                // A frame without channels or of no known sample size has nothing to read.
                if (channels <= 0 || bytes <= 0) {
                    av_frame_unref(frame_);
                    continue;
                }
                // Counted before anything is appended: 1024 samples in two channels at 16 bits add
                // 4096 bytes.
                const size_t add =
                    size_t(frame_->nb_samples) * size_t(out.channels) * (eight ? 1 : 2);
                if (out.pcm.size() + add > kMaxAudioBytes) {
                    ok = false;
                    break;
                }
                for (int s = 0; s < frame_->nb_samples; ++s)
                    for (int c = 0; c < out.channels; ++c) {
                        // A frame with fewer channels than the track repeats its last one, so the
                        // output keeps its layout: a mono frame in a stereo track fills both
                        // sides.
                        const int ch = std::min(c, channels - 1);
                        const uint8_t* p =
                            planar ? frame_->extended_data[ch] + size_t(s) * bytes
                                   : frame_->extended_data[0] + (size_t(s) * channels + ch) * bytes;
                        if (eight) {
                            out.pcm.push_back(*p);
                        } else {
                            const int16_t v = SampleToS16(p, format);
                            // Low byte first whatever the processor's own order: 0x1234 is stored
                            // as 0x34, 0x12.
                            out.pcm.push_back(uint8_t(v & 0xFF));
                            out.pcm.push_back(uint8_t((v >> 8) & 0xFF));
                        }
                    }
                av_frame_unref(frame_);
            }
        };
        while (ok && av_read_frame(format_, packet_) >= 0) {
            if (packet_->stream_index == audioStream_ && avcodec_send_packet(audio, packet_) >= 0)
                drain();
            av_packet_unref(packet_);
        }
        if (ok) {
            // The null packet brings out the frames the decoder still holds, which would otherwise
            // be cut from the end of the sound.
            avcodec_send_packet(audio, nullptr);
            drain();
        }
        avcodec_free_context(&audio);
        // The demuxer now stands somewhere in or after the sound, so pictures start again from the
        // first frame, on failure too.
        Rewind();
        if (!ok) error = "the sound track cannot be read";
        return ok;
    }

private:
    // Both refusals come before out is resized, so a frame that cannot be converted leaves the
    // caller's buffer as it was.
    bool Convert(VideoPixels pixels, std::vector<uint8_t>& out) {
        const int w = track_.width, h = track_.height;
        // A frame of another size than the stream declared is damaged.
        if (frame_->width != w || frame_->height != h) return false;
        const bool bgr = pixels == VideoPixels::Bgr24BottomUp;
        const AVPixelFormat target = bgr ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_RGB565LE;
        // The converter is kept while size, source format and layout stay the same, and is
        // replaced when one of them changes, as when a caller switches layouts.
        sws_ = sws_getCachedContext(sws_, w, h, AVPixelFormat(frame_->format), w, h, target,
                                    SWS_POINT, nullptr, nullptr, nullptr);
        if (!sws_) return false;
        // Rows are packed without padding: a picture 5 pixels wide has rows of 15 bytes in BGR and
        // 10 in 5-6-5.
        const int rowBytes = w * (bgr ? 3 : 2);
        out.resize(size_t(rowBytes) * size_t(h));
        if (bgr) {
            // Written bottom row first: the rows go upwards from the end of the buffer.
            uint8_t* dst[4] = {out.data() + size_t(rowBytes) * size_t(h - 1), nullptr, nullptr,
                               nullptr};
            // The negative stride walks back through the buffer: for 4 x 3 pixels the rows start
            // at bytes 24, 12 and 0.
            int stride[4] = {-rowBytes, 0, 0, 0};
            sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, stride);
        } else {
            uint8_t* dst[4] = {out.data(), nullptr, nullptr, nullptr};
            int stride[4] = {rowBytes, 0, 0, 0};
            sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, stride);
        }
        return true;
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    SwsContext* sws_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int videoStream_ = -1;
    int audioStream_ = -1;
    VideoTrack track_;
    // Counts the frames converted since the start or the last Rewind.
    int64_t next_ = 0;
    bool flushed_ = false;
    std::vector<uint8_t> last_;
    VideoPixels lastPixels_ = VideoPixels::Bgr24BottomUp;
};

} // namespace

std::unique_ptr<VideoFile> VideoFile::Open(const std::string& path, std::string& error) {
    // This setting is FFmpeg's own and holds for the whole process, not just for this film.
    av_log_set_level(AV_LOG_QUIET);
    auto video = std::make_unique<FfmpegVideo>();
    if (!video->Init(path, error)) return nullptr;
    return video;
}

} // namespace kelm::platform

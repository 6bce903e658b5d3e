#include "platform/movie.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/child_window.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sound.h"

namespace platform {

namespace {

int openCount = 0;
std::string lastPath;

// What is read: MPEG program and elementary streams with MPEG video and audio.
constexpr const char* kFormats = "mpeg,mpegvideo";
constexpr int kMaxSide = 4096;
// Frames later than this after the one before are damage: they follow it
// at the frame rate instead.
constexpr int64_t kMaxFrameGapMs = 5000;
// Packets read per call while looking for the frame due.
constexpr int kPacketBudget = 4096;
// Packets the video decoder refuses in a row before the picture ends.
constexpr int kMaxDecodeErrors = 64;
constexpr int64_t kMaxSoundSeconds = 600;
constexpr const char* kSoundName = "movie sound";

bool VideoCodecAllowed(AVCodecID id) { return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO; }
bool AudioCodecAllowed(AVCodecID id) {
    return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3;
}

// Bytes in memory as an FFmpeg input: reads and seeks stay inside them.
struct MemoryInput {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;

    static int Read(void* opaque, uint8_t* buf, int n) {
        auto* in = static_cast<MemoryInput*>(opaque);
        if (n <= 0) return 0;
        if (in->pos >= in->size) return AVERROR_EOF;
        const size_t take = std::min(static_cast<size_t>(n), in->size - in->pos);
        std::memcpy(buf, in->data + in->pos, take);
        in->pos += take;
        return static_cast<int>(take);
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* in = static_cast<MemoryInput*>(opaque);
        if (whence & AVSEEK_SIZE) return static_cast<int64_t>(in->size);
        int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = static_cast<int64_t>(in->pos); break;
            case SEEK_END: base = static_cast<int64_t>(in->size); break;
            default: return AVERROR(EINVAL);
        }
        if (offset > static_cast<int64_t>(in->size) || offset < -static_cast<int64_t>(in->size)) return AVERROR(EINVAL);
        const int64_t to = base + offset;
        if (to < 0 || to > static_cast<int64_t>(in->size)) return AVERROR(EINVAL);
        in->pos = static_cast<size_t>(to);
        return to;
    }
};

// One demuxer over the bytes, with the decoders of the streams asked for.
struct Reader {
    MemoryInput input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;
    AVPacket* packet = nullptr;

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        avcodec_free_context(&codec);
        av_packet_free(&packet);
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // Opens the container; false when the libraries refuse it.
    bool Open(const std::vector<uint8_t>& bytes) {
        input.data = bytes.data();
        input.size = bytes.size();
        constexpr int kBuffer = 32768;
        auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
        if (!buffer) return false;
        io = avio_alloc_context(buffer, kBuffer, 0, &input, &MemoryInput::Read, nullptr, &MemoryInput::Seek);
        if (!io) {
            av_free(buffer);
            return false;
        }
        format = avformat_alloc_context();
        packet = av_packet_alloc();
        if (!format || !packet) return false;
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->format_whitelist = av_strdup(kFormats);
        format->codec_whitelist = av_strdup("mpeg1video,mpeg2video,mp1,mp2,mp3,mp1float,mp2float,mp3float");
        if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) return false;  // frees format
        return avformat_find_stream_info(format, nullptr) >= 0;
    }

    // Opens the decoder of the best stream of a type; false when there is
    // none the player takes.
    bool OpenDecoder(AVMediaType type) {
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return false;
        const AVCodecParameters* par = format->streams[stream]->codecpar;
        if (type == AVMEDIA_TYPE_VIDEO) {
            if (!VideoCodecAllowed(par->codec_id)) return false;
            if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide) return false;
        } else if (!AudioCodecAllowed(par->codec_id)) {
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, par) < 0) return false;
        codec->thread_count = 1;
        // A damaged picture is an error, not a picture patched up.
        codec->err_recognition |= AV_EF_EXPLODE;
        return avcodec_open2(codec, decoder, nullptr) >= 0;
    }

    // A time stamp of the stream in milliseconds.
    int64_t ToMs(int64_t ts) const { return av_rescale_q(ts, format->streams[stream]->time_base, AVRational{1, 1000}); }
    // The stream's first time stamp in milliseconds (the container's when unknown).
    int64_t StartMs() const {
        const int64_t start = format->streams[stream]->start_time;
        if (start != AV_NOPTS_VALUE) return ToMs(start);
        return format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time / (AV_TIME_BASE / 1000);
    }
};

}  // namespace

struct MoviePlayer::State {
    std::vector<uint8_t> bytes;
    Reader video;
    AVFrame* shown = nullptr;   // the frame on screen
    AVFrame* next = nullptr;    // the one after it, once decoded
    bool hasNext = false;
    int64_t nextMs = 0;
    int64_t shownMs = 0;
    int64_t frameMs = 40;       // one frame's length
    int framesShown = 0;
    bool demuxDone = false;
    bool flushed = false;
    bool videoDone = false;
    int decodeErrors = 0;
    int64_t soundMs = 0;        // the sound's length
    int64_t baseMs = 0;         // the picture's first time stamp: the movie's start
    std::vector<float> sound;
    int voice = 0;
    DWORD startedAt = 0;
    bool ended = false;
    int child = 0;
    int presentedFrame = -1;
    // The shown frame converted: at its own size, and fitted to a target.
    FrameBuffer picture;
    int pictureFrame = -1;
    FrameBuffer fitted;
    int fittedFrame = -1;
    SwsContext* scaler = nullptr;
    // What the scaler writes: rows padded, room after the last, as it may
    // write a little past a row's end.
    std::vector<uint32_t> scaled;

    struct Client : ChildWindowClient {
        State* owner = nullptr;
        void Paint(FrameBuffer& target) override { owner->PaintInto(target); }
        bool OnInput(UINT, WPARAM, LPARAM) override { return false; }
    } client;

    State() { client.owner = this; }
    ~State() {
        if (child) DestroyChildWindow(child);
        if (voice && SoundStarted()) SoundMixer().Stop(voice);
        av_frame_free(&shown);
        av_frame_free(&next);
        sws_freeContext(scaler);
    }

    // Decodes the next picture into `next`; false when there is none yet
    // (the packet budget ran out) or none at all (videoDone).
    bool Decode(int* budget) {
        while (*budget > 0) {
            const int r = avcodec_receive_frame(video.codec, next);
            if (r == 0) {
                // A picture patched over damage is not shown.
                if (next->decode_error_flags == 0 && !(next->flags & AV_FRAME_FLAG_CORRUPT)) {
                    decodeErrors = 0;
                    return true;
                }
                av_frame_unref(next);
                if (++decodeErrors > kMaxDecodeErrors) demuxDone = true;
                continue;
            }
            if (r != AVERROR(EAGAIN)) {
                videoDone = true;
                return false;
            }
            if (demuxDone) {
                if (flushed) {
                    videoDone = true;
                    return false;
                }
                flushed = true;
                avcodec_send_packet(video.codec, nullptr);
                continue;
            }
            --*budget;
            if (av_read_frame(video.format, video.packet) < 0) {
                demuxDone = true;
                continue;
            }
            if (video.packet->stream_index == video.stream) {
                const int s = avcodec_send_packet(video.codec, video.packet);
                if (s < 0 && s != AVERROR(EAGAIN) && ++decodeErrors > kMaxDecodeErrors) demuxDone = true;
            }
            av_packet_unref(video.packet);
        }
        return false;
    }

    // The time of the frame just decoded.
    int64_t NextTime() const {
        const int64_t ts = next->best_effort_timestamp;
        if (framesShown == 0 && !hasNext && ts == AV_NOPTS_VALUE) return 0;
        const int64_t after = shownMs + frameMs;
        if (ts == AV_NOPTS_VALUE) return after;
        const int64_t at = video.ToMs(ts) - baseMs;
        if (framesShown > 0 && (at <= shownMs || at > shownMs + kMaxFrameGapMs)) return after;
        return std::max<int64_t>(0, at);
    }

    // Shows the frame due at the elapsed time.
    void Advance(int64_t elapsed) {
        int budget = kPacketBudget;
        for (;;) {
            if (!hasNext) {
                if (videoDone || !Decode(&budget)) break;
                hasNext = true;
                nextMs = NextTime();
            }
            if (framesShown > 0 && nextMs > elapsed) break;
            std::swap(shown, next);
            av_frame_unref(next);
            shownMs = nextMs;
            hasNext = false;
            ++framesShown;
        }
        if (videoDone && !hasNext && elapsed >= shownMs + frameMs && elapsed >= soundMs) ended = true;
    }

    // The shown frame in the player's pixels at the size given.
    bool Convert(FrameBuffer& into, int width, int height) {
        if (framesShown == 0 || width <= 0 || height <= 0) return false;
        if (into.Width() != width || into.Height() != height) into.Resize(width, height);
        scaler = sws_getCachedContext(scaler, shown->width, shown->height, static_cast<AVPixelFormat>(shown->format),
                                      width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        const size_t stride = (static_cast<size_t>(width) + 15) & ~size_t{15};
        scaled.assign(stride * (static_cast<size_t>(height) + 2), 0);
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(scaled.data()), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(stride * 4), 0, 0, 0};
        if (sws_scale(scaler, shown->data, shown->linesize, 0, shown->height, planes, strides) <= 0) return false;
        for (int y = 0; y < height; ++y) {
            const uint32_t* from = scaled.data() + stride * static_cast<size_t>(y);
            uint32_t* to = into.Pixels() + static_cast<size_t>(into.Pitch()) * y;
            for (int x = 0; x < width; ++x) to[x] = from[x] | 0xFF000000u;
        }
        return true;
    }

    void PaintInto(FrameBuffer& target) {
        target.Fill(nullptr, 0xFF000000u);
        if (framesShown == 0 || target.IsEmpty()) return;
        // Fitted whole inside the target, the picture's shape kept.
        const int w = shown->width, h = shown->height;
        int fw = target.Width(), fh = static_cast<int>(static_cast<int64_t>(fw) * h / w);
        if (fh > target.Height()) {
            fh = target.Height();
            fw = static_cast<int>(static_cast<int64_t>(fh) * w / h);
        }
        if (fittedFrame != framesShown || fitted.Width() != fw || fitted.Height() != fh) {
            if (!Convert(fitted, fw, fh)) return;
            fittedFrame = framesShown;
        }
        target.Blit((target.Width() - fw) / 2, (target.Height() - fh) / 2, fitted);
    }

    // All the sound, decoded at the start: mono at the mixer's rate.
    void DecodeSound() {
        Reader audio;
        if (!audio.Open(bytes) || !audio.OpenDecoder(AVMEDIA_TYPE_AUDIO)) return;
        SwrContext* swr = nullptr;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        // The converter is set up for the stream's first shape of sound.
        AVChannelLayout inLayout{};
        const int inFormat = audio.codec->sample_fmt, inRate = audio.codec->sample_rate;
        if (av_channel_layout_copy(&inLayout, &audio.codec->ch_layout) < 0) return;
        if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, kSoundRate, &inLayout, audio.codec->sample_fmt,
                                inRate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            av_channel_layout_uninit(&inLayout);
            return;
        }
        AVFrame* frame = av_frame_alloc();
        const size_t limit = static_cast<size_t>(kMaxSoundSeconds) * kSoundRate;
        bool first = true, done = false, flushed = false;
        std::vector<float> out;
        while (frame && !done && sound.size() < limit) {
            int r = avcodec_receive_frame(audio.codec, frame);
            if (r == 0) {
                // Sound that changes its channels, rate or sample format
                // part way is damage: the sound ends there.
                if (frame->format != inFormat || frame->sample_rate != inRate ||
                    av_channel_layout_compare(&frame->ch_layout, &inLayout) != 0) {
                    av_frame_unref(frame);
                    break;
                }
                if (first) {
                    // Silence before the sound's first sample.
                    first = false;
                    const int64_t ts = frame->best_effort_timestamp;
                    const int64_t at = ts == AV_NOPTS_VALUE ? 0 : std::clamp<int64_t>(audio.ToMs(ts) - baseMs, 0, 10000);
                    sound.assign(static_cast<size_t>(at * kSoundRate / 1000), 0.0f);
                }
                const int room = swr_get_out_samples(swr, frame->nb_samples);
                if (room <= 0) continue;
                out.resize(static_cast<size_t>(room));
                uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(out.data())};
                const int got = swr_convert(swr, dst, room, const_cast<const uint8_t**>(frame->extended_data),
                                            frame->nb_samples);
                if (got > 0) sound.insert(sound.end(), out.begin(), out.begin() + got);
                av_frame_unref(frame);
                continue;
            }
            if (r != AVERROR(EAGAIN)) break;
            if (flushed) break;
            if (av_read_frame(audio.format, audio.packet) < 0) {
                flushed = true;
                avcodec_send_packet(audio.codec, nullptr);
                continue;
            }
            if (audio.packet->stream_index == audio.stream) avcodec_send_packet(audio.codec, audio.packet);
            av_packet_unref(audio.packet);
        }
        av_frame_free(&frame);
        swr_free(&swr);
        av_channel_layout_uninit(&inLayout);
        if (sound.size() > limit) sound.resize(limit);
        soundMs = static_cast<int64_t>(sound.size()) * 1000 / kSoundRate;
    }

    MovieStatus Start(std::vector<uint8_t> data) {
        static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
        (void)quiet;
        bytes = std::move(data);
        shown = av_frame_alloc();
        next = av_frame_alloc();
        if (!shown || !next || !video.Open(bytes) || !video.OpenDecoder(AVMEDIA_TYPE_VIDEO))
            return MovieStatus::CannotPlay;
        baseMs = video.StartMs();
        const AVRational rate = video.format->streams[video.stream]->avg_frame_rate;
        if (rate.num > 0 && rate.den > 0) frameMs = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 10, 1000);
        // No picture that decodes: not a movie.
        int budget = kPacketBudget;
        if (!Decode(&budget)) return MovieStatus::CannotPlay;
        hasNext = true;
        nextMs = 0;
        Advance(0);
        DecodeSound();
        startedAt = Now();
        if (!sound.empty() && SoundStarted()) {
            SoundMixer().StopTagged(0x4D4F5649);
            SoundMixer().AddSound(kSoundName, sound);
            voice = PlaySound(kSoundName, SoundGroup::Effects, 1.0f, 0, false, 0x4D4F5649);
        }
        if (HWND main = detail::MainWindow()) {
            RECT r{0, 0, main->frameWidth, main->frameHeight};
            if (r.right <= 0 || r.bottom <= 0) GetClientRect(main, &r);
            child = CreateChildWindow(main, r, &client, false);
        }
        Present();
        return MovieStatus::Playing;
    }

    // Shows the frame on screen when it changed and the frame is looked at.
    void Present() {
        if (!child || presentedFrame == framesShown || !FrameWanted()) return;
        presentedFrame = framesShown;
        InvalidateChildWindow(child);
    }
};

MoviePlayer::MoviePlayer() = default;
MoviePlayer::~MoviePlayer() = default;

MovieStatus MoviePlayer::Open(const char* programPath) {
    ++openCount;
    lastPath = programPath ? programPath : "";
    state.reset();
    const std::string posix = ToPosixPath(lastPath);
    struct stat st{};
    if (lastPath.empty() || stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return MovieStatus::NotFound;
    if (st.st_size <= 0 || static_cast<uint64_t>(st.st_size) > kMaxMovieBytes) return MovieStatus::CannotPlay;
    FILE* f = std::fopen(posix.c_str(), "rb");
    if (!f) return MovieStatus::NotFound;
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (got != bytes.size()) return MovieStatus::CannotPlay;
    return OpenBytes(std::move(bytes));
}

MovieStatus MoviePlayer::OpenBytes(std::vector<uint8_t> bytes) {
    state.reset();
    if (bytes.empty() || bytes.size() > kMaxMovieBytes) return MovieStatus::CannotPlay;
    auto s = std::make_unique<State>();
    const MovieStatus status = s->Start(std::move(bytes));
    if (status == MovieStatus::Playing) state = std::move(s);
    return status;
}

bool MoviePlayer::WaitForCompletion(unsigned waitMs) {
    if (!state) return true;
    State& s = *state;
    s.Advance(static_cast<int64_t>(Now() - s.startedAt));
    s.Present();
    if (s.ended) return true;
    if (FixedStep() == 0 && s.hasNext) {
        const int64_t due = s.nextMs - static_cast<int64_t>(Now() - s.startedAt);
        if (due > 0 && due <= static_cast<int64_t>(waitMs)) {
            usleep(static_cast<useconds_t>(due) * 1000);
            s.Advance(static_cast<int64_t>(Now() - s.startedAt));
            s.Present();
        }
    }
    return s.ended;
}

void MoviePlayer::Close() { state.reset(); }
bool MoviePlayer::IsOpen() const { return state != nullptr; }
int MoviePlayer::FramesShown() const { return state ? state->framesShown : 0; }
int64_t MoviePlayer::FrameTimeMs() const { return state ? state->shownMs : 0; }
int MoviePlayer::Width() const { return state ? state->video.codec->width : 0; }
int MoviePlayer::Height() const { return state ? state->video.codec->height : 0; }
bool MoviePlayer::Ended() const { return !state || state->ended; }
size_t MoviePlayer::SoundSamples() const { return state ? state->sound.size() : 0; }

const FrameBuffer* MoviePlayer::Picture() {
    if (!state || state->framesShown == 0) return nullptr;
    State& s = *state;
    if (s.pictureFrame != s.framesShown) {
        if (!s.Convert(s.picture, s.shown->width, s.shown->height)) return nullptr;
        s.pictureFrame = s.framesShown;
    }
    return &s.picture;
}

void MoviePlayer::Paint(FrameBuffer& target) {
    if (state) {
        state->PaintInto(target);
    } else {
        target.Fill(nullptr, 0xFF000000u);
    }
}

int MovieOpenCount() { return openCount; }
const std::string& LastMoviePath() { return lastPath; }

}  // namespace platform

// Small movies made in memory (the movie player's tests and fuzz seeds): an
// MPEG-1 program stream of a few tiny intra-coded pictures at the time stamps
// asked for (each in its own pack), and an MPEG audio track of the length
// asked for at the mixer's rate. Header only: the fuzz programs use it too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include "platform/sound.h"

namespace testing_support {

struct SmallMovieShape {
    int width = 32, height = 32;
    int fps = 25;
    std::vector<int64_t> frameMs;  // each picture's time stamp, in order
    int soundMs = 0;               // 0: no sound track
    int soundChannels = 1;         // 1 or 2
    int channelsChangeAtMs = -1;   // the other number of channels from here on (-1: never)
    int sampleRate = platform::kSoundRate;
    bool mpeg2 = false;      // MPEG-2 pictures
    bool stampless = false;  // pictures with no time stamps
};

namespace small_movie {

struct Packet {
    int64_t ms;
    uint8_t streamId;
    std::vector<uint8_t> bytes;
};

// Encodes frames (null: the end) and keeps the packets with their stream's time.
inline bool Encode(AVCodecContext* codec, const AVFrame* frame, std::vector<std::vector<uint8_t>>* out,
                   std::vector<int64_t>* pts) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    if (!packet) return false;
    bool ok = true;
    for (;;) {
        const int r = avcodec_receive_packet(codec, packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) {
            ok = false;
            break;
        }
        out->emplace_back(packet->data, packet->data + packet->size);
        pts->push_back(packet->pts);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return ok;
}

// A 33-bit time in the 5 bytes of a pack or packet header, after its 4-bit prefix.
inline void PutTime(std::vector<uint8_t>& out, unsigned prefix, int64_t t) {
    out.push_back(static_cast<uint8_t>((prefix << 4) | (((t >> 30) & 7) << 1) | 1));
    out.push_back(static_cast<uint8_t>(t >> 22));
    out.push_back(static_cast<uint8_t>(((t >> 15) & 0x7F) << 1 | 1));
    out.push_back(static_cast<uint8_t>(t >> 7));
    out.push_back(static_cast<uint8_t>((t & 0x7F) << 1 | 1));
}

inline void Pictures(const SmallMovieShape& shape, std::vector<Packet>* packets) {
    const AVCodec* encoder = avcodec_find_encoder(shape.mpeg2 ? AV_CODEC_ID_MPEG2VIDEO : AV_CODEC_ID_MPEG1VIDEO);
    AVCodecContext* c = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    std::vector<std::vector<uint8_t>> out;
    std::vector<int64_t> pts;
    bool ok = c && frame;
    if (ok) {
        c->width = shape.width;
        c->height = shape.height;
        c->time_base = AVRational{1, shape.fps};
        c->framerate = AVRational{shape.fps, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = 0;  // every picture intra-coded
        c->max_b_frames = 0;
        c->thread_count = 1;
        frame->format = c->pix_fmt;
        frame->width = shape.width;
        frame->height = shape.height;
        ok = avcodec_open2(c, encoder, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0;
    }
    for (size_t i = 0; ok && i < shape.frameMs.size(); ++i) {
        ok = av_frame_make_writable(frame) >= 0;
        // Each picture its own shade, a bar across it.
        for (int p = 0; ok && p < 3; ++p) {
            const int h = p ? shape.height / 2 : shape.height, w = p ? shape.width / 2 : shape.width;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    frame->data[p][y * frame->linesize[p] + x] =
                        static_cast<uint8_t>(p ? 128 : ((y * 4 / h == static_cast<int>(i % 4)) ? 235 : 16 + 20 * (i % 8)));
        }
        frame->pts = static_cast<int64_t>(i);
        ok = ok && Encode(c, frame, &out, &pts);
    }
    ok = ok && Encode(c, nullptr, &out, &pts);
    for (size_t i = 0; ok && i < out.size() && i < shape.frameMs.size(); ++i)
        packets->push_back(Packet{shape.frameMs[i], 0xE0, std::move(out[i])});
    av_frame_free(&frame);
    avcodec_free_context(&c);
}

// Sound of a number of channels from one time to another, stamped as there.
inline void Track(const SmallMovieShape& shape, int channels, int64_t fromMs, int64_t toMs,
                  std::vector<Packet>* packets) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MP2);
    AVCodecContext* c = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    std::vector<std::vector<uint8_t>> out;
    std::vector<int64_t> pts;
    bool ok = c && frame;
    if (ok) {
        c->sample_rate = shape.sampleRate;
        c->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&c->ch_layout, channels);
        c->bit_rate = 32000;
        c->time_base = AVRational{1, shape.sampleRate};
        ok = avcodec_open2(c, encoder, nullptr) >= 0;
    }
    if (ok) {
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        frame->nb_samples = c->frame_size;
        ok = av_channel_layout_copy(&frame->ch_layout, &c->ch_layout) >= 0 && av_frame_get_buffer(frame, 0) >= 0;
    }
    const int64_t total = (toMs - fromMs) * shape.sampleRate / 1000;
    for (int64_t at = 0; ok && at < total; at += c->frame_size) {
        ok = av_frame_make_writable(frame) >= 0;
        auto* s = reinterpret_cast<int16_t*>(frame->data[0]);  // channels interleaved
        for (int i = 0; ok && i < c->frame_size * channels; ++i) {
            const int64_t n = at + i / channels;
            s[i] = n < total ? static_cast<int16_t>(8000.0 * std::sin(0.05 * static_cast<double>(n))) : 0;
        }
        frame->pts = at;
        ok = ok && Encode(c, frame, &out, &pts);
    }
    ok = ok && Encode(c, nullptr, &out, &pts);
    for (size_t i = 0; ok && i < out.size(); ++i)
        packets->push_back(Packet{fromMs + pts[i] * 1000 / shape.sampleRate, 0xC0, std::move(out[i])});
    av_frame_free(&frame);
    avcodec_free_context(&c);
}

inline void Sound(const SmallMovieShape& shape, std::vector<Packet>* packets) {
    if (shape.soundMs <= 0) return;
    const int64_t split = shape.channelsChangeAtMs < 0 ? shape.soundMs : std::min(shape.channelsChangeAtMs, shape.soundMs);
    Track(shape, shape.soundChannels, 0, split, packets);
    if (split < shape.soundMs) Track(shape, 3 - shape.soundChannels, split, shape.soundMs, packets);
}

}  // namespace small_movie

// The stream's bytes; empty when the encoders refuse the shape.
inline std::vector<uint8_t> MakeSmallMovie(const SmallMovieShape& shape) {
    using namespace small_movie;
    std::vector<Packet> packets;
    Pictures(shape, &packets);
    if (packets.size() != shape.frameMs.size()) return {};
    Sound(shape, &packets);
    // Sound interleaved with the pictures by time, pictures in their own order.
    std::stable_sort(packets.begin(), packets.end(), [](const Packet& a, const Packet& b) {
        if (a.streamId == b.streamId) return false;
        return a.ms < b.ms;
    });
    std::vector<uint8_t> out;
    constexpr int64_t kStart = 90000;  // time stamps from one second
    int64_t clock = kStart;
    for (const Packet& p : packets) {
        if (p.bytes.size() > 60000) return {};
        const int64_t stamp = kStart + p.ms * 90;
        clock = std::max(clock, stamp - 9000);
        // Pack header: its clock and a mux rate of 1 Mbit/s.
        for (uint8_t b : {0x00, 0x00, 0x01, 0xBA}) out.push_back(b);
        PutTime(out, 0x2, clock);
        const unsigned rate = 2500;
        out.push_back(static_cast<uint8_t>(0x80 | (rate >> 15)));
        out.push_back(static_cast<uint8_t>(rate >> 7));
        out.push_back(static_cast<uint8_t>((rate & 0x7F) << 1 | 1));
        // Packet: its presentation time (or a mark of none) and the bytes.
        const bool stamped = !(shape.stampless && p.streamId == 0xE0);
        const size_t length = (stamped ? 5 : 1) + p.bytes.size();
        for (uint8_t b : {uint8_t{0x00}, uint8_t{0x00}, uint8_t{0x01}, p.streamId}) out.push_back(b);
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(length));
        if (stamped) PutTime(out, 0x2, stamp);
        else out.push_back(0x0F);
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
        ++clock;
    }
    for (uint8_t b : {0x00, 0x00, 0x01, 0xB9}) out.push_back(b);  // end of the stream
    return out;
}

}  // namespace testing_support

// The demo's movies: short MPEG-1 program streams with MPEG audio, drawn by
// the course view and the golfer figure and scored with the game's own
// generated sounds. The intro, promo, after-game, career and advert movies
// fly over a hole of the demo course under a line of text; each touring pro
// offered a video swings a driver on the first tee.
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/GolferBody.h"
#include "engine/Player.h"
#include "engine/TextRes.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "libs/golfsim/sound/SoundEffects.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/GolferLooks.h"
#include "platform/framebuffer.h"

// Renders and encodes the demo's movies one picture at a time. WriteDemoMovies loads the course
// file and the golfer files from the install folder, so both must have been written before it
// runs. For each movie, MixTrack builds the whole sound track first; then a loop moves the camera
// or the swing, renders into a frame buffer, adds a caption and passes the picture with the track
// to MovieWriter. The writer must see Open, then AddFrame for each picture, then Finish, and it
// interleaves sound by comparing its picture and sample counts.
bool MakeDir(const std::string& p);

namespace {

namespace view = golfsim::view;
using view::Vec3;

// The frame buffer, the scaler and the encoder share this size, and both sides are even, as 4:2:0
// colour at half resolution wants.
constexpr int kWidth = 400, kHeight = 300, kFps = 25;
constexpr int kAudioRate = platform::kSoundRate;

// Writes one movie: pictures and a mono sound track, interleaved.
class MovieWriter {
public:
    // Also runs after Open gave up part way: members start null, and the free calls accept that.
    // The file is closed before the context is freed, because the context holds its handle.
    ~MovieWriter() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&picture);
        av_frame_free(&samples);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        if (out && out->pb) avio_closep(&out->pb);
        avformat_free_context(out);
    }

    bool Open(const std::string& path) {
        if (avformat_alloc_output_context2(&out, nullptr, "mpeg", path.c_str()) < 0 || !out) return false;
        const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
        const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
        if (!vcodec || !acodec) return false;
        vstream = avformat_new_stream(out, nullptr);
        astream = avformat_new_stream(out, nullptr);
        video = avcodec_alloc_context3(vcodec);
        audio = avcodec_alloc_context3(acodec);
        packet = av_packet_alloc();
        picture = av_frame_alloc();
        samples = av_frame_alloc();
        if (!vstream || !astream || !video || !audio || !packet || !picture || !samples) return false;

        video->width = kWidth;
        video->height = kHeight;
        video->time_base = AVRational{1, kFps};
        video->framerate = AVRational{kFps, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->bit_rate = 900000;
        video->rc_max_rate = 1500000;
        video->rc_buffer_size = 327680;
        video->gop_size = 12;
        video->max_b_frames = 0;
        video->thread_count = 1;
        if (out->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(video, vcodec, nullptr) < 0) return false;
        if (avcodec_parameters_from_context(vstream->codecpar, video) < 0) return false;
        // Only a request: avformat_write_header may choose another time base, which is why Send
        // rescales every packet.
        vstream->time_base = video->time_base;

        audio->sample_rate = kAudioRate;
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->bit_rate = 64000;
        audio->time_base = AVRational{1, kAudioRate};
        if (avcodec_open2(audio, acodec, nullptr) < 0) return false;
        if (avcodec_parameters_from_context(astream->codecpar, audio) < 0) return false;
        astream->time_base = audio->time_base;

        picture->format = video->pix_fmt;
        picture->width = kWidth;
        picture->height = kHeight;
        samples->format = audio->sample_fmt;
        samples->sample_rate = kAudioRate;
        // Known only once the encoder is open; MP2 takes 1152 samples a block.
        samples->nb_samples = audio->frame_size;
        if (av_channel_layout_copy(&samples->ch_layout, &audio->ch_layout) < 0) return false;
        // Buffers are sized from the format, dimensions, sample count and layout set above, so
        // those come first.
        if (av_frame_get_buffer(picture, 0) < 0 || av_frame_get_buffer(samples, 0) < 0) return false;
        scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                nullptr, nullptr, nullptr);
        if (!scaler) return false;
        // Opened last, so a failed encoder or scaler setup does not touch the file on disk.
        if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
        return avformat_write_header(out, nullptr) >= 0;
    }

    // One picture, then the sound up to its end.
    bool AddFrame(const platform::FrameBuffer& fb, const std::vector<float>& sound) {
        // The encoder may still hold a reference to the last picture; this gives a private copy
        // before it is overwritten.
        if (av_frame_make_writable(picture) < 0) return false;
        const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(fb.Pixels())};
        const int stride[1] = {fb.Pitch() * 4};
        sws_scale(scaler, src, stride, 0, kHeight, picture->data, picture->linesize);
        picture->pts = frames++;
        if (!Send(video, vstream, picture)) return false;
        // frames already counts this picture, so this is the sample where it ends. Working from
        // the total avoids rounding drift. At 44100 samples a second the first picture would end
        // at 1764: one block of 1152 goes out, and the second, ending at 2304, waits for the next
        // picture.
        const int64_t until = frames * kAudioRate / kFps;
        while (soundAt + audio->frame_size <= until) {
            if (!AddSamples(sound)) return false;
        }
        return true;
    }

    // Sends the sound AddFrame held back, padding the last block with silence, then drains both
    // encoders with null frames before the trailer. An encoder takes no more frames after that, so
    // this is the last call.
    bool Finish(const std::vector<float>& sound) {
        while (soundAt < static_cast<int64_t>(sound.size()))
            if (!AddSamples(sound)) return false;
        return Send(video, vstream, nullptr) && Send(audio, astream, nullptr) && av_write_trailer(out) >= 0;
    }

private:
    bool AddSamples(const std::vector<float>& sound) {
        if (av_frame_make_writable(samples) < 0) return false;
        auto* s = reinterpret_cast<int16_t*>(samples->data[0]);
        for (int i = 0; i < audio->frame_size; ++i) {
            const int64_t at = soundAt + i;
            float v = at < static_cast<int64_t>(sound.size()) ? sound[static_cast<size_t>(at)] : 0.0f;
            // Cues add up in MixTrack and can pass 1.0; unclamped, the product would not fit in 16
            // bits.
            v = std::fmax(-1.0f, std::fmin(1.0f, v));
            s[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
        samples->pts = soundAt;
        soundAt += audio->frame_size;
        return Send(audio, astream, samples);
    }

    // Hands one frame to an encoder and writes whatever packets are ready, which may be none. A
    // null frame starts the drain.
    bool Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
        if (avcodec_send_frame(codec, frame) < 0) return false;
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input, EOF that a drain is complete; both are
            // normal ends here.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // Encoder time counts pictures or samples, the stream its own units. With a stream
            // base of 1/90000, picture 25 becomes 90000, one second.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves it blank, so the same packet serves the next
            // receive.
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }

    // The object owns these and frees them once, so it must not be copied. The two streams belong
    // to out and go with it.
    AVFormatContext* out = nullptr;
    AVStream* vstream = nullptr;
    AVStream* astream = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int64_t frames = 0;
    // Samples sent so far, in whole blocks, so it can end past the track's length.
    int64_t soundAt = 0;
};

// A sound placed on the track at a time, at a gain, faded in and out over
// the fade's seconds.
struct Cue {
    const char* name;
    float at;
    float gain;
    float length = 0.0f;  // 0: as long as the sound is
    // 0: no fade. The fade lies inside the length, at both ends.
    float fade = 0.0f;
};

// Each sound is made once for all the movies.
const platform::SoundSamples& Sound(const std::string& name) {
    // Map entries stay put when others are added, so the returned reference holds while later
    // sounds are made.
    static std::map<std::string, platform::SoundSamples> made;
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, golfsim::sound::MakeSound(name)).first;
    return it->second;
}

std::vector<float> MixTrack(float seconds, const std::vector<Cue>& cues) {
    std::vector<float> track(static_cast<size_t>(seconds * kAudioRate), 0.0f);
    for (const Cue& c : cues) {
        const platform::SoundSamples& s = Sound(c.name);
        const size_t start = static_cast<size_t>(c.at * kAudioRate);
        size_t n = c.length > 0 ? static_cast<size_t>(c.length * kAudioRate) : s.size();
        // The empty test also protects the modulo below from a zero divisor.
        if (s.empty() || start >= track.size()) continue;
        // Cut before the fade is worked out, so a cue that runs past the track still fades to its
        // end.
        n = std::min(n, track.size() - start);
        const float fadeSamples = c.fade * kAudioRate;
        for (size_t i = 0; i < n; ++i) {
            float g = c.gain;
            // The nearer end sets the gain: with a fade of 0.5 seconds, a sample 0.25 seconds from
            // the start or the end plays at half.
            if (fadeSamples > 0) g *= std::fmin(1.0f, std::fmin(i / fadeSamples, (n - i) / fadeSamples));
            track[start + i] += s[i % s.size()] * g;
        }
    }
    return track;
}

// Text with a dark shadow, centred across the picture at a height.
void Caption(platform::FrameBuffer& fb, const std::string& text, int top, int size, float opacity) {
    if (text.empty() || opacity <= 0.0f) return;
    platform::FontSpec font;
    font.height = size;
    font.bold = true;
    const UINT format = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX;
    RECT shadow{2, top + 2, kWidth + 2, top + size * 2 + 2};
    fb.DrawText(text.c_str(), static_cast<int>(text.size()), &shadow, format, font, 0xC0000000u, opacity);
    RECT r{0, top, kWidth, top + size * 2};
    fb.DrawText(text.c_str(), static_cast<int>(text.size()), &r, format, font, 0xFFFFFFFFu, opacity);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

struct Hole {
    view::CourseView view;
    view::Scene scene;
    Vec3 tee, pin;
};

bool LoadHole(const coursestore::CourseDef& course, size_t index, Hole* hole) {
    if (index >= course.holes.size()) return false;
    const coursestore::HoleDef& h = course.holes[index];
    if (h.pins.empty() || !hole->view.SetHole(h, course.terrain)) return false;
    // The forward tee: Course.cpp places tee 0 at 0.80 of the back tee's yardage.
    hole->tee = {h.tees[0].x, h.tees[0].y, h.tees[0].z};
    hole->pin = {h.pins.front().x, h.pins.front().y, h.pins.front().z};
    hole->scene.hole = h.number;
    hole->scene.hasPin = true;
    hole->scene.pin = hole->pin;
    hole->scene.windX = 4.0f;
    return true;
}

// A flight from behind the tee down the hole towards the green.
bool WriteFlyover(const std::string& path, Hole& hole, const std::string& title, float seconds,
                  const std::vector<Cue>& cues) {
    MovieWriter writer;
    if (!writer.Open(path)) return false;
    const std::vector<float> sound = MixTrack(seconds, cues);
    platform::FrameBuffer fb(kWidth, kHeight);
    const int frames = static_cast<int>(seconds * kFps);
    const float dx = hole.pin.x - hole.tee.x, dz = hole.pin.z - hole.tee.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // 600 inches behind the tee on the line from the pin. The division needs tee and pin to be
    // apart on the ground.
    const Vec3 back{-dx / length * 600.0f, 0.0f, -dz / length * 600.0f};
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / frames;
        // Starts and ends slowly and covers 0.55 of the way: 0.275 at half time.
        const float along = 0.55f * t * t * (3.0f - 2.0f * t);  // eased
        view::Camera camera;
        camera.eye = Lerp(hole.tee, hole.pin, along);
        camera.eye = {camera.eye.x + back.x, camera.eye.y + 900.0f - 300.0f * t, camera.eye.z + back.z};
        // The target stays ahead of the eye, from 0.35 to nearly 0.95 of the line, so the view
        // keeps facing the green.
        camera.target = Lerp(hole.tee, hole.pin, 0.35f + 0.6f * t);
        camera.fovY = 50.0f;
        hole.scene.time = f / static_cast<float>(kFps);
        hole.view.Render(hole.scene, camera, &fb);
        // The title comes up over the first second and stays.
        Caption(fb, title, 28, 30, std::fmin(1.0f, t * seconds));
        if (!writer.AddFrame(fb, sound)) return false;
    }
    return writer.Finish(sound);
}

// The swing's 0..1 by seconds: address, the backswing, the downswing to
// impact, the follow-through, then the finish held.
float SwingAt(float s) {
    if (s < 0.4f) return view::kSwingAddress;
    if (s < 1.3f) return view::kSwingTop * (s - 0.4f) / 0.9f;
    // Covers top to impact in 0.25 seconds, reaching impact at 1.55; kImpactSeconds must keep the
    // same value, or the hit sound and the ball's flight fall out of step with the club.
    if (s < 1.55f) return view::kSwingTop + (view::kSwingImpact - view::kSwingTop) * (s - 1.3f) / 0.25f;
    if (s < 2.1f) return view::kSwingImpact + (1.0f - view::kSwingImpact) * (s - 1.55f) / 0.55f;
    return 1.0f;
}
constexpr float kImpactSeconds = 1.55f;

// A pro's swing on the tee, seen face on, with the name under it.
bool WriteProSwing(const std::string& path, Hole& hole, const CPlayer& pro) {
    const std::string name = static_cast<const char*>(pro.GetName());
    constexpr float kSeconds = 3.2f;
    const std::vector<Cue> cues = {{"birdsong", 0.0f, 0.35f, kSeconds, 0.3f},
                                   {"wind", 0.0f, 0.25f, kSeconds, 0.3f},
                                   {"swing", kImpactSeconds - 0.2f, 0.8f},
                                   {"impact_wood_pure", kImpactSeconds, 1.0f},
                                   {"applause_light", kImpactSeconds + 0.6f, 0.6f}};
    const std::vector<float> sound = MixTrack(kSeconds, cues);
    MovieWriter writer;
    if (!writer.Open(path)) return false;
    view::Golfer golfer;
    // atan2 takes x before z, so 0 faces along +z and the sine and cosine below are the x and z
    // parts of the aim.
    golfer.facing = std::atan2(hole.pin.x - hole.tee.x, hole.pin.z - hole.tee.z);
    const float c = std::cos(golfer.facing), s = std::sin(golfer.facing);
    // Steps sideways from the ball, at right angles to the aim (s, c), leaving the ball at the
    // tee.
    golfer.at = {hole.tee.x - view::kAddressStance * c, hole.tee.y, hole.tee.z + view::kAddressStance * s};
    golfer.pose = view::GolferPose::Swing;
    // The const_cast is there to call GetBodyTable on a const player; with no record the golfer
    // keeps the default look.
    if (const tagGolferBody* record = const_cast<CPlayer&>(pro).GetBodyTable()) view::DressFromRecord(*record, &golfer);
    const Vec3 ball{hole.tee.x, hole.tee.y + 0.84f, hole.tee.z};
    const Vec3 aim{s, 0.0f, c};
    view::Camera camera;
    // Face on, a little behind the ball's line, at chest height.
    camera.eye = {golfer.at.x + 170.0f * c - 40.0f * aim.x, golfer.at.y + 48.0f, golfer.at.z - 170.0f * s - 40.0f * aim.z};
    camera.target = {golfer.at.x + 15.0f * c, golfer.at.y + 36.0f, golfer.at.z - 15.0f * s};
    camera.fovY = 40.0f;
    platform::FrameBuffer fb(kWidth, kHeight);
    const int frames = static_cast<int>(kSeconds * kFps);
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / kFps;
        golfer.swing = SwingAt(t);
        hole.scene.golfers = {golfer};
        hole.scene.balls.clear();
        if (t < kImpactSeconds) {
            hole.scene.balls.push_back(ball);
        } else {
            // Away down the line, rising.
            const float d = (t - kImpactSeconds) * 2400.0f;
            // The ball moves 96 inches a picture, climbing 1 for each 4 forward; the first picture
            // after impact, at 1.56 seconds, shows it 24 inches out.
            hole.scene.balls.push_back({ball.x + aim.x * d, ball.y + d * 0.25f, ball.z + aim.z * d});
        }
        hole.scene.time = t;
        hole.view.Render(hole.scene, camera, &fb);
        Caption(fb, name, kHeight - 56, 22, 1.0f);
        if (!writer.AddFrame(fb, sound)) return false;
    }
    // The caller reuses this hole for the next golfer, so the scene is handed back without golfer
    // or ball.
    hole.scene.golfers.clear();
    hole.scene.balls.clear();
    return writer.Finish(sound);
}

// The file a movie text names, under the install folder.
std::string MoviePath(const std::string& root, UINT text) {
    std::string name = static_cast<const char*>(GetString(text));
    for (char& ch : name)
        if (ch == '\\') ch = '/';
    // With the slashes turned, data\Videos\x.mpg becomes Data/Videos/x.mpg under root; the capital
    // matters where file names are case-sensitive.
    if (name.rfind("data/", 0) == 0) name = "Data/" + name.substr(5);
    return root + "/" + name;
}

}  // namespace

bool WriteDemoMovies(const std::string& root) {
    av_log_set_level(AV_LOG_ERROR);
    if (!MakeDir(root + "/Data/Videos")) return false;
    coursestore::CourseDef course;
    std::string error;
    const std::string coursePath = root + "/Data/Courses/Heathfield.crs";
    if (!coursestore::LoadCourseFile(coursePath.c_str(), &course, &error)) {
        std::fprintf(stderr, "cannot read %s: %s\n", coursePath.c_str(), error.c_str());
        return false;
    }
    const std::vector<Cue> outdoors = {{"birdsong", 0.0f, 0.45f, 3.0f, 0.4f}, {"wind", 0.0f, 0.35f, 3.0f, 0.4f}};
    const std::vector<Cue> theme = {{"music_theme", 0.0f, 0.7f, 3.0f, 0.5f}, {"birdsong", 0.0f, 0.2f, 3.0f, 0.4f}};
    const std::string title = static_cast<const char*>(GetString(129));
    struct Flyover {
        UINT text;
        size_t hole;
        std::string caption;
        const std::vector<Cue>* cues;
    };
    // Holes here are indexed from 0, so 17 is the eighteenth. The 3.0 seconds passed below match
    // the cue lengths above.
    const Flyover flyovers[] = {
        {1271, 0, title, &theme},
        {1272, 1, static_cast<const char*>(GetString(24000)), &theme},
        {1275, 17, title, &outdoors},
        {1280, 8, title, &theme},
        {1279, 2, title, &outdoors},
        {1277, 3, title, &outdoors},
        {1276, 4, title, &outdoors},
        {1278, 5, title, &outdoors},
    };
    for (const Flyover& m : flyovers) {
        Hole hole;
        const std::string path = MoviePath(root, m.text);
        if (!LoadHole(course, m.hole, &hole) || !WriteFlyover(path, hole, m.caption, 3.0f, *m.cues)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }
    // The golfer list offers a video for every shipped golfer (the touring
    // pros) but three; the video is "data\Videos\<name>.mpg".
    const char* const noVideo[] = {"Lindqvist", "Moreau", "Okafor"};
    Hole tee;
    if (!LoadHole(course, 0, &tee)) return false;
    DIR* dir = opendir((root + "/Players").c_str());
    if (!dir) return false;
    std::vector<std::string> files;
    while (const dirent* e = readdir(dir)) {
        const std::string file = e->d_name;
        // Only names directly in Players are looked at; the career groups' folders are not
        // entered.
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".plr") == 0) files.push_back(file);
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes each run go through the golfers alike.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::unique_ptr<CPlayer> pro = golfsim::ReadPlayerFile((root + "/Players/" + file).c_str());
        // An unreadable file or a golfer who isn't shipped is passed over, not treated as a
        // failure.
        if (!pro || !pro->IsShippedPlayer()) continue;
        const std::string name = static_cast<const char*>(pro->GetName());
        if (std::find(std::begin(noVideo), std::end(noVideo), name) != std::end(noVideo)) continue;
        const std::string path = root + "/Data/Videos/" + name + ".mpg";
        if (!WriteProSwing(path, tee, *pro)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
